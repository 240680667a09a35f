# Camera frames: FITS through CFITSIO, the profile fits on Eigen. A library
# of its own, so that only what measures frames opens CFITSIO.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CFITSIO REQUIRED cfitsio)
find_package(Eigen3 3.3 REQUIRED NO_MODULE)
add_library(dscalc_frames STATIC
  ${CMAKE_CURRENT_LIST_DIR}/fits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/measure.cpp
  ${CMAKE_CURRENT_LIST_DIR}/calibration.cpp
  # Frames with a known truth, for the tests, the benchmark and the worked example.
  ${CMAKE_CURRENT_LIST_DIR}/synthetic.cpp
)
# CFITSIO's headers only: the library is opened by its SONAME when the first
# frame file is read or written (fits.cpp), so the Debian package names it in
# its Depends.
target_include_directories(dscalc_frames SYSTEM PRIVATE ${CFITSIO_INCLUDE_DIRS})
target_link_libraries(dscalc_frames PUBLIC dscalc_core PRIVATE Eigen3::Eigen ${CMAKE_DL_LIBS})
find_library(DSCALC_CFITSIO_LIBRARY NAMES cfitsio HINTS ${CFITSIO_LIBRARY_DIRS} REQUIRED)
execute_process(COMMAND objdump -p ${DSCALC_CFITSIO_LIBRARY} OUTPUT_VARIABLE cfitsio_headers
                RESULT_VARIABLE cfitsio_read)
string(REGEX MATCH "SONAME +([^ \n]+)" cfitsio_soname_line "${cfitsio_headers}")
if(NOT cfitsio_read EQUAL 0 OR NOT CMAKE_MATCH_1)
  message(FATAL_ERROR "the SONAME of ${DSCALC_CFITSIO_LIBRARY} cannot be read (objdump)")
endif()
set(DSCALC_CFITSIO_SONAME ${CMAKE_MATCH_1})
target_compile_definitions(dscalc_frames PRIVATE DSCALC_CFITSIO_SONAME="${DSCALC_CFITSIO_SONAME}")
# libcfitsio.so.10 is Debian's libcfitsio10.
string(REGEX REPLACE "^(lib[a-z0-9]+)\\.so\\.([0-9]+)$" "\\1\\2" DSCALC_CFITSIO_PACKAGE
       ${DSCALC_CFITSIO_SONAME})
if(DSCALC_TESTS AND DSCALC_UNIT_TESTS)
  dscalc_gtest(frames_test ${CMAKE_CURRENT_LIST_DIR}/frames_test.cpp
               ${CMAKE_CURRENT_LIST_DIR}/ser_test.cpp)
  target_link_libraries(frames_test PRIVATE dscalc_frames)
  # The longest of the unit tests: the drifts draw and fit some hundreds of
  # frames. Run as two tests of one program, the drifts and the rest, each
  # started early, so that the other tests run beside them.
  add_test(NAME frames_drift_test COMMAND frames_test)
  set_tests_properties(frames_drift_test PROPERTIES
    ENVIRONMENT "${DSCALC_TEST_ENV};GTEST_FILTER=DriftCalibration.*"
    FIXTURES_REQUIRED test_locale COST 90)
  set_tests_properties(frames_test PROPERTIES
    ENVIRONMENT "${DSCALC_TEST_ENV};GTEST_FILTER=-DriftCalibration.*" COST 80)
endif()
if(DSCALC_SANITIZE AND NOT DSCALC_FUZZ)
  # Eigen's fits at -O1 even under the sanitizers: every access is still
  # checked, and at -O0 Eigen's small expression templates are not inlined,
  # which makes the pair fits of the frames' tests three times slower.
  target_compile_options(dscalc_frames PRIVATE -O1)
endif()
