#include "options.h"

namespace dscalc::cli {

std::optional<std::string> Options::Value(const std::string& name) const {
    const auto found = given.find(name);
    if (found == given.end() || found->second.empty()) return std::nullopt;
    return found->second.back();
}

namespace {
// "-5", "-.5", "-0": a negative figure, not an option.
bool NegativeFigure(const std::string& argument) {
    return argument.size() > 1 && argument[0] == '-' &&
           ((argument[1] >= '0' && argument[1] <= '9') || argument[1] == '.');
}
}  // namespace

std::string ParseOptions(const std::vector<std::string>& arguments, std::size_t first,
                         const std::vector<KnownOption>& known, Options& options) {
    bool optionsEnded = false;
    for (std::size_t i = first; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-' ||
            NegativeFigure(argument)) {
            options.positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "-h") {
            options.given["help"].push_back("");
            continue;
        }
        if (argument.rfind("--", 0) != 0) return "unknown option '" + argument + "'";
        std::string name = argument.substr(2);
        std::optional<std::string> value;
        if (const std::size_t equals = name.find('='); equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        const KnownOption* match = nullptr;
        for (const KnownOption& candidate : known) {
            if (candidate.name == name) match = &candidate;
        }
        if (!match) return "unknown option '--" + name + "'";
        if (match->takesValue && !value) {
            if (i + 1 >= arguments.size()) return "--" + name + " needs a value";
            value = arguments[++i];
        }
        if (!match->takesValue && value) return "--" + name + " takes no value";
        std::vector<std::string>& values = options.given[name];
        if (!values.empty() && !match->repeats) return "--" + name + " is given twice";
        values.push_back(value.value_or(""));
    }
    return "";
}

void UsageError(std::ostream& err, const std::string& command, const std::string& arguments,
                const std::string& what) {
    err << "dscalc " << command << ": " << what << '\n'
        << "Usage: dscalc " << command << " " << arguments << '\n'
        << "Try 'dscalc " << command << " --help' for more.\n";
}

}  // namespace dscalc::cli
