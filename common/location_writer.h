// The program that writes the location file, sitefile, as the calculators that
// read the file name it when the file is missing: its window caption
// (sitefile's window is captioned from here) and its program name.
#pragma once

#include "common/datafiles.h"

namespace dscalc {

inline constexpr DataFileWriter kLocationFileWriter{DataFile::Location,
                                                    "Geographical Location File", "sitefile"};

}  // namespace dscalc
