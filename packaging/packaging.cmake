# What a program gives the desktop: a menu entry, AppStream metainfo, a
# manual page and an icon, all under one reverse-DNS id per program
# (${DSCALC_ID_PREFIX}.<program>, DSCALC_ID_PREFIX set in CMakeLists.txt);
# and the Debian package that ships them.
# Included from CMakeLists.txt after the program lines; `programs` lists them.

# The project's web site (DSCALC_HOMEPAGE) is set in CMakeLists.txt.
set(DSCALC_MAINTAINER "The dscalc developers <dscalc@users.noreply.github.com>" CACHE STRING
    "Maintainer of the Debian package")

# The release version and date come from the changelog, whose newest entry
# must be this version.
set(changelog ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
file(STRINGS ${changelog} changelog_lines)
list(GET changelog_lines 0 changelog_head)
if(NOT changelog_head MATCHES "^dscalc \\(([^)]+)\\)")
  message(FATAL_ERROR "packaging/changelog: the first line does not name a version")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR
    "packaging/changelog: the newest entry is ${CMAKE_MATCH_1}, the project is ${PROJECT_VERSION}")
endif()
foreach(line IN LISTS changelog_lines)
  if(line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(day ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_3})
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(FIND months ${CMAKE_MATCH_2} month)
    math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
    if(month LESS 10)
      set(month "0${month}")
    endif()
    set(DSCALC_RELEASE_DATE "${year}-${month}-${day}")
    break()
  endif()
endforeach()
if(NOT DSCALC_RELEASE_DATE)
  message(FATAL_ERROR "packaging/changelog: no dated trailer line in the newest entry")
endif()

find_program(DSCALC_GZIP gzip)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
add_executable(describe tools/build/describe.cpp)
target_link_libraries(describe PRIVATE dscalc_registry)
target_compile_options(describe PRIVATE ${DSCALC_TEST_OPTIONS})

# describe_program(<program> <template> <output>): fill a template from the
# program's window and its about.ini.
function(describe_program program template output)
  set(about ${CMAKE_CURRENT_SOURCE_DIR}/${program}/about.ini)
  string(TOUPPER ${program} manname)
  add_custom_command(
    OUTPUT ${output}
    COMMAND describe ${program} ${about} ${CMAKE_CURRENT_SOURCE_DIR}/packaging/${template}
            ${output} ID=${DSCALC_ID_PREFIX}.${program} HOMEPAGE=${DSCALC_HOMEPAGE}
            VERSION=${PROJECT_VERSION} RELEASE_DATE=${DSCALC_RELEASE_DATE} MANNAME=${manname}
    DEPENDS describe ${about} ${CMAKE_CURRENT_SOURCE_DIR}/packaging/${template}
    COMMENT "${template} of ${program}")
endfunction()

set(packaging_outputs)
foreach(program IN LISTS programs)
  foreach(file about.ini icon.svg)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${program}/${file})
      message(FATAL_ERROR "${program}/${file} is missing: every program has one")
    endif()
  endforeach()
  set(id ${DSCALC_ID_PREFIX}.${program})
  set(out ${CMAKE_BINARY_DIR}/packaging/${program})
  file(MAKE_DIRECTORY ${out})

  describe_program(${program} program.desktop.in ${out}/${id}.desktop)
  install(FILES ${out}/${id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  describe_program(${program} program.metainfo.xml.in ${out}/${id}.metainfo.xml)
  install(FILES ${out}/${id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  list(APPEND packaging_outputs ${out}/${id}.desktop ${out}/${id}.metainfo.xml)

  install(FILES ${program}/icon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME ${id}.svg)

  if(DSCALC_GZIP)
    describe_program(${program} program.1.in ${out}/${program}.1)
    add_custom_command(
      OUTPUT ${out}/${program}.1.gz
      COMMAND ${DSCALC_GZIP} -9 -n -f -k ${out}/${program}.1
      DEPENDS ${out}/${program}.1)
    install(FILES ${out}/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    list(APPEND packaging_outputs ${out}/${program}.1.gz)
  endif()
endforeach()
# dscalc, the calculators from the command line (CMakeLists.txt), has a
# manual page of its own, dated and numbered as the programs' are.
set(DSCALC_VERSION ${PROJECT_VERSION})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_SOURCE_DIR}/cli/dscalc.1.in)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/cli/dscalc.1.in ${CMAKE_BINARY_DIR}/packaging/dscalc.1
               @ONLY)
if(DSCALC_GZIP)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/packaging/dscalc.1.gz
    COMMAND ${DSCALC_GZIP} -9 -n -f -k ${CMAKE_BINARY_DIR}/packaging/dscalc.1
    DEPENDS ${CMAKE_BINARY_DIR}/packaging/dscalc.1)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/dscalc.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  list(APPEND packaging_outputs ${CMAKE_BINARY_DIR}/packaging/dscalc.1.gz)
endif()
add_custom_target(packaging_files ALL DEPENDS ${packaging_outputs})

# The copyright file in Debian's machine-readable form, from LICENSE.
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE license)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
if(NOT license MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.*)$")
  message(FATAL_ERROR "LICENSE: no copyright line")
endif()
set(DSCALC_COPYRIGHT ${CMAKE_MATCH_1})
string(STRIP "${CMAKE_MATCH_2}" license_text)
string(REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REPLACE "\n" "\n " license_text "${license_text}")
set(DSCALC_LICENSE_TEXT " ${license_text}")
configure_file(packaging/copyright.in ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(DSCALC_GZIP)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    COMMAND ${DSCALC_GZIP} -9 -n -c ${changelog} > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    DEPENDS ${changelog})
  add_custom_target(changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# The Debian package: cpack -G DEB in a build configured with
# CMAKE_INSTALL_PREFIX=/usr (./dev package does both).
set(CPACK_PACKAGE_NAME dscalc)
set(CPACK_PACKAGE_VENDOR "The dscalc developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculators for the double-star observer")
# The synopsis line comes from the summary above. The description lists
# what each program does, from the package= line of its about.ini, wrapped
# for the Debian control file.
set(package_phrases)
foreach(program IN LISTS programs)
  set(about ${CMAKE_CURRENT_SOURCE_DIR}/${program}/about.ini)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${about})
  file(STRINGS ${about} phrase REGEX "^package=")
  string(REGEX REPLACE "^package=[ \t]*" "" phrase "${phrase}")
  string(STRIP "${phrase}" phrase)
  if(phrase STREQUAL "")
    message(FATAL_ERROR "${program}/about.ini: no package= line (what it does, for the package)")
  endif()
  list(APPEND package_phrases "${phrase}")
endforeach()
list(POP_BACK package_phrases last_phrase)
list(JOIN package_phrases ", " package_list)
if(package_list)
  set(package_list "${package_list} and ${last_phrase}")
else()
  set(package_list "${last_phrase}")
endif()
set(description "Small desktop calculators for the visual observer of double stars, one \
window each: ${package_list}.")
# Lines of at most 76 characters, broken between words.
string(REPLACE " " ";" words "${description}")
set(wrapped "")
set(line "")
foreach(word IN LISTS words)
  string(LENGTH "${line} ${word}" length)
  if(line STREQUAL "")
    set(line "${word}")
  elseif(length GREATER 76)
    string(APPEND wrapped "${line}\n")
    set(line "${word}")
  else()
    string(APPEND line " ${word}")
  endif()
endforeach()
string(APPEND wrapped "${line}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${wrapped}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DSCALC_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${DSCALC_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The Qt libraries come from the linked libraries (dpkg-shlibdeps: Qt SVG
# among them, which writes the plots' SVG exports); what is loaded at run time
# is named here: the window-system plugins (xcb, Wayland), the SVG plugins for
# the programs' icons, and the fonts the windows are designed with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# CFITSIO is opened by framemeasure and dscalc when a frame is, so the
# library dependencies found from the executables do not name it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-liberation, qt6-qpa-plugins, libqt6svg6, ${DSCALC_CFITSIO_PACKAGE}")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_GENERATOR DEB)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
include(CPack)

# Checks of the package's contents, run when cpack has made it in this build
# tree (./dev test does, before the tests); without it they are skipped. A
# package lying elsewhere, such as the copy ./dev package leaves in the source
# folder, is never what they check.
if(DSCALC_TESTS AND NOT DSCALC_SANITIZE AND UNIX AND NOT APPLE)
  execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE deb_arch
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(deb_arch)
    set(deb ${CPACK_OUTPUT_FILE_PREFIX}/dscalc_${PROJECT_VERSION}_${deb_arch}.deb)
    foreach(check contents desktop metainfo start lintian)
      add_test(NAME package_${check}
               COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/packaging/check-package ${check} ${deb}
                       ${DSCALC_ID_PREFIX} ${programs})
      set_tests_properties(package_${check} PROPERTIES
        SKIP_RETURN_CODE 77 LABELS package ENVIRONMENT "${DSCALC_TEST_ENV}")
    endforeach()
    # lintian takes longest of all the tests: started first.
    set_tests_properties(package_lintian PROPERTIES COST 100)
  endif()
endif()
