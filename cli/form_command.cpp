// The command line of a calculation on a program's form: reading its
// options, resolving the site, and running its cases through the form.
#include <algorithm>
#include <optional>
#include <sstream>

#include "calculation.h"
#include "cases.h"
#include "common/datafiles.h"
#include "common/faults.h"
#include "run.h"

namespace dscalc::cli {

namespace {

// Text broken between words into lines of at most 79 characters.
std::string Wrapped(const std::string& text) {
    std::string wrapped, line, word;
    std::istringstream words(text);
    while (words >> word) {
        if (!line.empty() && line.size() + 1 + word.size() > 79) {
            wrapped += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    return wrapped + line + "\n";
}

// What a command line asks of a calculation.
struct FormRequest {
    const FormCalculation* calculation = nullptr;
    Format format = Format::Tabs;
    Separation separation = Separation::Auto;
    // The value an option fixes, input by input; the inputs no option
    // fixes, which the VALUEs or each line of standard input give in order.
    std::vector<std::optional<std::string>> fixed;
    std::vector<std::size_t> open;
    std::vector<std::string> positional;  // the VALUEs
    GivenSite site;                       // the figures of the site's options
};

// Reads the command line of the calculation named by arguments[0] into
// `request`. Returns the exit status when the command line ends the run by
// itself (--help, --version, a usage error, told on `out` or `err`).
std::optional<int> ReadFormCommandLine(const std::vector<std::string>& arguments, std::ostream& out,
                                       std::ostream& err, FormRequest& request) {
    const std::string& name = arguments[0];
    // The site's options and every way's flag are read for every
    // calculation, so that "--lat" given to polar is told as not an option
    // of polar rather than as unknown; the values of every way of this one.
    std::vector<KnownOption> known = CaseOptions();
    for (const KnownOption& site : SiteOptions()) known.push_back(site);
    for (const FormCalculation& calculation : FormCalculations()) {
        if (!calculation.flag.empty()) known.push_back({calculation.flag, false});
    }
    for (const FormCalculation& calculation : FormCalculations()) {
        if (calculation.name != name) continue;
        for (const std::string& input : calculation.inputs) known.push_back({input});
    }
    Options options;
    std::string wrong = ParseOptions(arguments, 1, known, options);
    // The way chosen: the one whose flag is given, else the one without.
    for (const FormCalculation& calculation : FormCalculations()) {
        if (calculation.name == name &&
            (calculation.flag.empty() || options.Has(calculation.flag))) {
            request.calculation = &calculation;
        }
    }
    const FormCalculation& calculation = *request.calculation;
    const std::string command = calculation.Command();
    if (!wrong.empty()) {
        CaseUsageError(err, command, wrong);
        return kUsage;
    }
    if (options.Has("help")) {
        out << FormHelp(calculation);
        return kAllGiven;
    }
    if (options.Has("version")) {
        out << VersionLine();
        return kAllGiven;
    }
    const std::vector<KnownOption> taken = FormOptions(calculation);
    for (const auto& given : options.given) {
        const bool takes = std::any_of(taken.begin(), taken.end(), [&](const KnownOption& option) {
            return option.name == given.first;
        });
        if (takes) continue;
        CaseUsageError(err, command, "--" + given.first + " is not an option of " + command);
        return kUsage;
    }
    wrong = ReadFormats(options, request.format, request.separation);

    const std::vector<std::string>& inputs = calculation.inputs;
    request.fixed.assign(inputs.size(), std::nullopt);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        request.fixed[i] = options.Value(inputs[i]);
        if (!request.fixed[i]) request.open.push_back(i);
    }
    request.positional = options.positional;
    const std::size_t open = request.open.size();
    if (wrong.empty() && !request.positional.empty() && request.positional.size() != open) {
        wrong = "expected " + std::to_string(open) + (open == 1 ? " value" : " values") +
                ", found " + std::to_string(request.positional.size());
    }
    if (wrong.empty()) wrong = ReadSiteOptions(options, request.site);
    if (!wrong.empty()) {
        CaseUsageError(err, command, wrong);
        return kUsage;
    }
    return std::nullopt;
}

// The site of the whole list: the options' figures over the location
// file's, read once. Without any site option a file that cannot be read is
// left to the form, which says so as its window does, case by case; with
// some, the figures missing cannot come from anywhere, and the run is
// refused (an InputRefused).
void ResolveSite(const FormRequest& request, std::optional<SiteOverride>& site) {
    if (!request.calculation->usesSite) return;
    if (request.site.Any()) {
        site.emplace(CompleteSite(request.site));
        return;
    }
    try {
        site.emplace(ReadSite());
    } catch (const Fault&) {
        // the form's own box, case by case
    }
}

// The cases, each a row of the table or its boxes on `err`: the one of the
// command line, or one a line of `in`.
int RunCases(const FormRequest& request, std::istream& in, std::ostream& out, std::ostream& err) {
    const FormCalculation& calculation = *request.calculation;
    const std::string command = calculation.Command();
    std::vector<std::string> columns = calculation.inputs;
    columns.insert(columns.end(), calculation.outputs.begin(), calculation.outputs.end());
    TableWriter table(out, request.format, columns);
    std::size_t refused = 0;
    std::vector<std::string> values(calculation.inputs.size()), cells;
    const auto work = [&](const std::string& prefix) {
        const Outcome outcome = calculation.run(values);
        for (const std::string& box : outcome.boxes) err << prefix << box << '\n';
        if (!outcome.Given()) {
            ++refused;
            return;
        }
        cells = values;
        cells.insert(cells.end(), outcome.results.begin(), outcome.results.end());
        table.Row(cells);
    };
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = request.fixed[i].value_or("");
    const std::vector<std::size_t>& open = request.open;
    if (!request.positional.empty() || open.empty()) {
        for (std::size_t k = 0; k < request.positional.size(); ++k) {
            values[open[k]] = request.positional[k];
        }
        work("dscalc " + command + ": ");
    } else {
        CaseLines lines(in, err, request.separation);
        std::vector<std::string> lineValues;
        while (lines.Next(open.size(), lineValues)) {
            for (std::size_t k = 0; k < open.size(); ++k) values[open[k]] = lineValues[k];
            work(lines.Prefix());
        }
        refused += lines.Refused();
        if (!lines.Any()) {
            err << "dscalc " << command << ": no case on standard input\n";
            return kRefused;
        }
    }
    return refused ? kRefused : kAllGiven;
}

}  // namespace

std::vector<KnownOption> FormOptions(const FormCalculation& calculation) {
    std::vector<KnownOption> options = CaseOptions();
    if (!calculation.flag.empty()) options.push_back({calculation.flag, false});
    if (calculation.usesSite) {
        for (const KnownOption& site : SiteOptions()) options.push_back(site);
    }
    for (const std::string& input : calculation.inputs) options.push_back({input});
    return options;
}

std::string FormHelp(const FormCalculation& calculation) {
    std::string help = "Usage: dscalc " + calculation.Command() + " [OPTION]... [VALUE]...\n";
    help += Wrapped("Works out " + calculation.summary + " as the " + calculation.program +
                    " window does, for every case of a list.") +
            "\n";
    help += "A case is " + std::to_string(calculation.inputs.size()) +
            (calculation.inputs.size() == 1 ? " value" : " values") +
            ", in this order, each also an option of its name:\n ";
    std::size_t width = 1;
    for (const std::string& input : calculation.inputs) {
        if (width + input.size() + 3 > 79) {
            help += "\n ";
            width = 1;
        }
        help += " --" + input;
        width += input.size() + 3;
    }
    help +=
        "\nValues on the command line (as VALUEs or options) make one case; without\n"
        "them each line of standard input is a case, its values those no option gives.\n"
        "Blank lines and lines from '#' are passed over.\n\n";
    std::string results = "Each result is a line: the case's values, then";
    for (const std::string& output : calculation.outputs) results += " " + output;
    help += Wrapped(results + ", as the window shows them.") + "\nOptions:\n";
    // The way without a flag tells of the others.
    if (calculation.flag.empty()) {
        for (const FormCalculation& other : FormCalculations()) {
            if (other.name != calculation.name || other.flag.empty()) continue;
            std::string option = "      --" + other.flag;
            option.resize(std::max<std::size_t>(option.size() + 1, 23), ' ');
            help += option + other.flagHelp + "\n";
        }
    }
    if (calculation.usesSite) help += kSiteOptionsHelp;
    help += kCommonOptionsHelp;
    help += "\n";
    help += kExitStatusHelp;
    return help;
}

int RunFormCommand(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
                   std::ostream& err) {
    FormRequest request;
    if (const std::optional<int> status = ReadFormCommandLine(arguments, out, err, request)) {
        return *status;
    }
    std::optional<SiteOverride> site;
    try {
        ResolveSite(request, site);
    } catch (const InputRefused& refusal) {
        err << "dscalc " << request.calculation->Command() << ": " << OneLine(refusal.Text())
            << '\n';
        return kRefused;
    }
    return RunCases(request, in, out, err);
}

}  // namespace dscalc::cli
