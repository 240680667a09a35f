# Camera frames: FITS through CFITSIO, the profile fits on Eigen. A library
# of its own, so that only what measures frames links CFITSIO.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CFITSIO REQUIRED IMPORTED_TARGET cfitsio)
find_package(Eigen3 3.3 REQUIRED NO_MODULE)
add_library(dscalc_frames STATIC
  ${CMAKE_CURRENT_LIST_DIR}/fits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/measure.cpp
  ${CMAKE_CURRENT_LIST_DIR}/calibration.cpp
  # Frames with a known truth, for the tests, the benchmark and the worked example.
  ${CMAKE_CURRENT_LIST_DIR}/synthetic.cpp
)
target_link_libraries(dscalc_frames PUBLIC dscalc_core PRIVATE PkgConfig::CFITSIO Eigen3::Eigen)
if(DSCALC_TESTS AND DSCALC_UNIT_TESTS)
  dscalc_gtest(frames_test ${CMAKE_CURRENT_LIST_DIR}/frames_test.cpp)
  target_link_libraries(frames_test PRIVATE dscalc_frames)
  # The longest of the unit tests (some hundreds of frames drawn and fitted):
  # started first, so that the others run beside it.
  set_tests_properties(frames_test PROPERTIES COST 90)
endif()
if(DSCALC_SANITIZE AND NOT DSCALC_FUZZ)
  # Eigen's fits at -O1 even under the sanitizers: every access is still
  # checked, and at -O0 Eigen's small expression templates are not inlined,
  # which makes the pair fits of the frames' tests three times slower.
  target_compile_options(dscalc_frames PRIVATE -O1)
endif()
