// plan and lookup: the night's list of pairs and the double-star
// catalogue's rows of a designation.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "options.h"

namespace dscalc::cli {

// The options of `dscalc plan` and `dscalc lookup`.
std::vector<KnownOption> PlanOptions();
std::vector<KnownOption> LookupOptions();

// `dscalc plan [OPTION]...`; `arguments` start with "plan".
int RunPlanCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
// `dscalc lookup DESIGNATION...`; `arguments` start with "lookup".
int RunLookupCommand(const std::vector<std::string>& arguments, std::ostream& out,
                     std::ostream& err);

}  // namespace dscalc::cli
