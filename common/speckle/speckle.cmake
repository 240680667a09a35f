# Close pairs from short exposures: the speckle and lucky-imaging measures on
# FFTW 3 (single precision for the frames, double for the simulator).
pkg_check_modules(FFTW3 REQUIRED IMPORTED_TARGET fftw3f fftw3)
find_package(Threads REQUIRED)
add_library(dscalc_speckle STATIC
  ${CMAKE_CURRENT_LIST_DIR}/speckle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture.cpp
  # Speckle frames with a known truth, for the tests, the benchmark and the worked example.
  ${CMAKE_CURRENT_LIST_DIR}/simulate.cpp
)
target_link_libraries(dscalc_speckle PUBLIC dscalc_frames PRIVATE PkgConfig::FFTW3 Eigen3::Eigen
                      Threads::Threads)
if(DSCALC_TESTS AND DSCALC_UNIT_TESTS)
  dscalc_gtest(speckle_test ${CMAKE_CURRENT_LIST_DIR}/speckle_test.cpp)
  target_link_libraries(speckle_test PRIVATE dscalc_speckle)
  set_tests_properties(speckle_test PROPERTIES COST 70)
endif()
if(DSCALC_SANITIZE AND NOT DSCALC_FUZZ)
  # As the frames' fits: every access still checked, the sums not slowed
  # threefold by unoptimised loops.
  target_compile_options(dscalc_speckle PRIVATE -O1)
endif()
