// The options of a calculation's command line.
#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace dscalc::cli {

struct KnownOption {
    std::string name;  // without "--"
    bool takesValue = true;
    bool repeats = false;  // may be given more than once
};

struct Options {
    std::map<std::string, std::vector<std::string>> given;  // by name, in order given
    std::vector<std::string> positional;

    bool Has(const std::string& name) const { return given.count(name) != 0; }
    // The (last) value of an option.
    std::optional<std::string> Value(const std::string& name) const;
};

// The complaint about a wrong command line, on standard error: the command
// and what is wrong with it, its usage (what follows the command's name, as
// "[OPTION]... FILE..."), and where to read more.
void UsageError(std::ostream& err, const std::string& command, const std::string& arguments,
                const std::string& what);

// Reads `--name value`, `--name=value`, flags, and the values between them
// (a value may start with "-": "-0", "-12.5"; "--" ends the options).
// Returns what is wrong with the command line, or "" when nothing is.
std::string ParseOptions(const std::vector<std::string>& arguments, std::size_t first,
                         const std::vector<KnownOption>& known, Options& options);

}  // namespace dscalc::cli
