// This calculator as the ones that read the micrometer file name it when the
// file is missing: its window caption (set from here) and its program name.
#pragma once

#include "common/datafiles.h"

namespace dscalc {

inline constexpr DataFileWriter kMicrometerFileWriter{DataFile::Micrometer,
                                                      "Micrometer Calibration", "filarcal"};

}  // namespace dscalc
