// log export: the measures log's exports on standard output.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace dscalc::cli {

// `dscalc log export [OPTION]...`; `arguments` start with "log".
int RunLogCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace dscalc::cli
