// The program that writes the micrometer file, filarcal, as the calculators that
// read the file name it when the file is missing: its window caption
// (filarcal's window is captioned from here) and its program name.
#pragma once

#include "common/datafiles.h"

namespace dscalc {

inline constexpr DataFileWriter kMicrometerFileWriter{DataFile::Micrometer,
                                                      "Micrometer Calibration", "filarcal"};

}  // namespace dscalc
