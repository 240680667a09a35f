// The command line of dscalc: the calculations of the windows over lists.
#pragma once

#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "options.h"

namespace dscalc::cli {

// The exit statuses.
inline constexpr int kAllGiven = 0;  // every case gave its results
inline constexpr int kRefused = 1;   // some case was refused (or nothing could be read)
inline constexpr int kUsage = 2;     // the command line itself is wrong

// The one line on standard error when the results could not be written.
inline constexpr const char* kOutputFailed = "dscalc: the results could not be written\n";

// A command of dscalc as its --help lists it: its words ("log export",
// "julian --to-date"), what it works out, and the options it takes (those
// its --help, the bash completion and the manual page tell of).
struct Command {
    std::string name;
    std::string summary;
    std::vector<KnownOption> options;
    // Runs the command line whose first word is the command's first word.
    std::function<int(const std::vector<std::string>& arguments, std::istream& in,
                      std::ostream& out, std::ostream& err)>
        run;
};

// Every command, in the order --help lists them.
std::vector<Command> Commands();

// What --version prints, the windows' own form of it.
std::string VersionLine();

// A command line that is otherwise right and asks for --help or --version:
// the command's help or the version line told on `out`, and kAllGiven to end
// the run with; nothing when the run goes on (`wrong` says what is wrong).
std::optional<int> HelpOrVersion(const Options& options, const std::string& wrong,
                                 const std::string& help, std::ostream& out);

// Runs `dscalc <arguments>` (the program's name not among them): cases from
// `in` where the command line gives none, results on `out`, boxes and
// complaints on `err`. Returns the exit status; when `out` fails (its
// reader gone), the work stops at the row that found it, with kOutputFailed
// on `err` and kRefused.
int Run(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
        std::ostream& err);

}  // namespace dscalc::cli
