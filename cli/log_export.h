// log export: the measures log's exports on standard output.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "options.h"

namespace dscalc::cli {

// The options of `dscalc log export` and `dscalc log add`.
std::vector<KnownOption> LogExportOptions();
std::vector<KnownOption> LogAddOptions();

// `dscalc log export [OPTION]...`; `arguments` start with "log".
int RunLogCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace dscalc::cli
