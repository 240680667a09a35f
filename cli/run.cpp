#include "run.h"

#include <algorithm>

#include "calculation.h"
#include "cases.h"
#include "ephemeris.h"
#include "frames.h"
#include "speckle.h"
#include "log_export.h"
#include "plan.h"
#include "table.h"

#ifndef DSCALC_VERSION
#error "DSCALC_VERSION is set by the build"
#endif

namespace dscalc::cli {

namespace {

std::string TopUsage() {
    return "Usage: dscalc CALCULATION [OPTION]... [VALUE]...\n"
           "Try 'dscalc --help' for the calculations.\n";
}

std::string TopHelp() {
    std::string help =
        "Usage: dscalc CALCULATION [OPTION]... [VALUE]...\n"
        "The calculators' figures for whole lists: each line of standard input a case,\n"
        "each result a line of a table, the same figures as the windows show.\n\nCalculations:\n";
    for (const Command& command : Commands()) {
        std::string name = command.name;
        name.resize(std::max<std::size_t>(name.size() + 1, 19), ' ');
        help += "  " + name + command.summary + "\n";
    }
    help += "\n";
    help += "'dscalc CALCULATION --help' tells of each.\n\nOptions:\n";
    help += "  -h, --help           this help\n      --version        the version\n\n";
    help += kExitStatusHelp;
    return help;
}

int RunCommand(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
               std::ostream& err) {
    if (arguments.empty()) {
        err << "dscalc: no calculation named\n" << TopUsage();
        return kUsage;
    }
    const std::string& first = arguments[0];
    if (first == "--help" || first == "-h") {
        out << TopHelp();
        return kAllGiven;
    }
    if (first == "--version") {
        out << VersionLine();
        return kAllGiven;
    }
    for (const Command& command : Commands()) {
        if (command.name.substr(0, command.name.find(' ')) == first) {
            return command.run(arguments, in, out, err);
        }
    }
    err << "dscalc: no calculation called '" << first << "'\n" << TopUsage();
    return kUsage;
}

}  // namespace

std::vector<Command> Commands() {
    // The commands that read no cases from standard input.
    using Runs = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);
    const auto withoutInput = [](Runs runs) {
        return [runs](const std::vector<std::string>& arguments, std::istream&, std::ostream& out,
                      std::ostream& err) { return runs(arguments, out, err); };
    };
    std::vector<Command> commands = {{"ephemeris", "PA and separation from orbits (orbitpos)",
                                      EphemerisOptions(), RunEphemerisCommand}};
    for (const FormCalculation& calculation : FormCalculations()) {
        commands.push_back({calculation.Command(),
                            calculation.summary + " (" + calculation.program + ")",
                            FormOptions(calculation), RunFormCommand});
    }
    commands.push_back({"log export", "the measures log's exports (measurelog)", LogExportOptions(),
                        withoutInput(RunLogCommand)});
    commands.push_back({"plan", "the pairs worth measuring tonight (tonight)", PlanOptions(),
                        withoutInput(RunPlanCommand)});
    commands.push_back({"lookup", "the double-star catalogue's lines of a designation",
                        LookupOptions(), withoutInput(RunLookupCommand)});
    commands.push_back({"log add", "measures of a CSV file added to the measures log",
                        LogAddOptions(), withoutInput(RunLogCommand)});
    commands.push_back({"frames", "a pair measured on FITS frames (framemeasure)", FramesOptions(),
                        withoutInput(RunFramesCommand)});
    commands.push_back({"speckle", "a close pair measured on speckle videos (closepair)",
                        SpeckleOptions(), withoutInput(RunSpeckleCommand)});
    return commands;
}

int Run(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
        std::ostream& err) {
    try {
        return RunCommand(arguments, in, out, err);
    } catch (const OutputClosed&) {
        err << kOutputFailed;
        return kRefused;
    }
}

std::string VersionLine() { return "dscalc (dscalc) " DSCALC_VERSION "\n"; }

std::optional<int> HelpOrVersion(const Options& options, const std::string& wrong,
                                 const std::string& help, std::ostream& out) {
    if (!wrong.empty()) return std::nullopt;
    if (options.Has("help")) {
        out << help;
        return kAllGiven;
    }
    if (options.Has("version")) {
        out << VersionLine();
        return kAllGiven;
    }
    return std::nullopt;
}

}  // namespace dscalc::cli
