// speckle: close pairs measured on SER videos or FITS cubes of short
// exposures, by speckle interferometry or lucky imaging.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "options.h"

namespace dscalc::cli {

// The options of `dscalc speckle`.
std::vector<KnownOption> SpeckleOptions();

// `dscalc speckle [OPTION]... FILE...`; `arguments` start with "speckle".
int RunSpeckleCommand(const std::vector<std::string>& arguments, std::ostream& out,
                      std::ostream& err);

}  // namespace dscalc::cli
