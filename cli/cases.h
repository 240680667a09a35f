// What the calculations that read lists of cases share: their common options
// (--csv --json --input --help --version) and their help, and the lines of
// standard input read as cases.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/datafiles.h"
#include "lines.h"
#include "options.h"
#include "table.h"

namespace dscalc::cli {

// The help of the common options and of the exit status.
extern const char* const kCommonOptionsHelp;
extern const char* const kExitStatusHelp;

// --csv --json --input --help --version.
std::vector<KnownOption> CaseOptions();

// --lat --long --zone --dst: a site that stands in for the location file.
std::vector<KnownOption> SiteOptions();
extern const char* const kSiteOptionsHelp;

// The site of the site's options, those not given 0, when any is given;
// what is wrong with them, the first in the order above.
std::string ReadSiteOptions(const Options& options, std::optional<Site>& site);

// --csv, --json and --input, or what is wrong with them.
std::string ReadFormats(const Options& options, Format& format, Separation& separation);

// A number of an option that is not a case's value (a site, a limit), or
// what is wrong with it; nothing when the option is not given.
std::string ReadOptionNumber(const Options& options, const std::string& name,
                             std::optional<double>& value);

// A calculation's usage error: its options, then the values of its cases.
void CaseUsageError(std::ostream& err, const std::string& command, const std::string& what);

// The lines of standard input that hold cases, each split into its values;
// lines that do not read are refused on the way, with their reasons.
class CaseLines {
public:
    CaseLines(std::istream& in, std::ostream& err, Separation separation)
        : reader_(in), err_(err), separation_(separation) {}

    // The next line of `count` values; false at the end.
    bool Next(std::size_t count, std::vector<std::string>& values);
    std::string Prefix() const { return "line " + std::to_string(reader_.Number()) + ": "; }
    std::size_t Number() const { return reader_.Number(); }
    std::size_t Refused() const { return refused_; }
    // Whether any line held a case or was refused.
    bool Any() const { return cases_ + refused_ > 0; }

private:
    void Refuse(const std::string& why);

    LineReader reader_;
    // Kept from line to line, so that a long list allocates little.
    std::string line_;
    SplitLine split_;
    std::ostream& err_;
    Separation separation_;
    std::size_t cases_ = 0;
    std::size_t refused_ = 0;
};

}  // namespace dscalc::cli
