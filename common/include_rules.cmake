# The include rules of the tree, a test of its own (ctest -R include_rules):
#
#  - the core, every file of common/ but those of common/ui/ (the form model)
#    and common/testing/ (the tests' support), includes nothing of the form
#    model, so that dscalc_core is a library of the calculations alone;
#  - nothing in common/ includes Qt: the binding in qt/ is its one place;
#  - no program folder includes a file of another's: what two programs
#    share lives in common/ (cli/, which drives the programs' forms, is no
#    program folder).
#
# Every include that breaks a rule is listed with its file, and the test
# fails. The linker holds the core to the first rule too (core_link_check);
# this names the include that does it.
#
#   cmake -DSOURCE_DIR=<top of the tree> -DPROGRAMS=<name,name,...> -P include_rules.cmake

cmake_minimum_required(VERSION 3.25)
if(NOT IS_DIRECTORY "${SOURCE_DIR}/common" OR NOT PROGRAMS)
  message(FATAL_ERROR "include_rules.cmake needs -DSOURCE_DIR=<top> and -DPROGRAMS=<names>")
endif()
string(REPLACE "," ";" programs "${PROGRAMS}")

set(broken 0)

# The include lines of `file` (relative to SOURCE_DIR) that match `pattern`,
# each reported under `rule`.
function(check_includes file pattern rule)
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "${pattern}")
      string(STRIP "${line}" line)
      message("${file}: ${line}: ${rule}")
      set(broken 1 PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

# A header of the form model, by its full name or relative to a file of
# common/ ("ui/form.h", "../ui/form.h").
set(form_model "^[ \t]*#[ \t]*include[ \t]*[\"<](common/|(\\.\\./)*)ui/")
set(qt "^[ \t]*#[ \t]*include[ \t]*<Q[A-Za-z0-9_]*[>/]")

file(GLOB_RECURSE common_files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/common/*.h"
     "${SOURCE_DIR}/common/*.cpp")
list(SORT common_files)
foreach(file IN LISTS common_files)
  if(NOT file MATCHES "^common/(ui|testing)/")
    check_includes("${file}" "${form_model}" "the core includes the form model")
  endif()
  check_includes("${file}" "${qt}" "Qt outside the binding")
endforeach()

foreach(program IN LISTS programs)
  set(others ${programs})
  list(REMOVE_ITEM others ${program})
  list(JOIN others "|" others)
  file(GLOB_RECURSE program_files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${program}/*.h"
       "${SOURCE_DIR}/${program}/*.cpp")
  list(SORT program_files)
  foreach(file IN LISTS program_files)
    check_includes("${file}" "^[ \t]*#[ \t]*include[ \t]*[\"<](\\.\\./)*(${others})/"
                   "a program includes another's file")
  endforeach()
endforeach()

if(broken)
  message(FATAL_ERROR "includes against the rules above")
endif()
