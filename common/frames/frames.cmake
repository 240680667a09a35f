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
endif()
