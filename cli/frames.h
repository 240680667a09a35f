// frames: a pair measured on FITS frames, or a camera calibrated on them.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "options.h"

namespace dscalc::cli {

// The options of `dscalc frames`.
std::vector<KnownOption> FramesOptions();

// `dscalc frames [OPTION]... FILE...`; `arguments` start with "frames".
int RunFramesCommand(const std::vector<std::string>& arguments, std::ostream& out,
                     std::ostream& err);

}  // namespace dscalc::cli
