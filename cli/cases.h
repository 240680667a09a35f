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

// --lat --long --zone --dst: figures of the site that take the place of the
// location file's, one by one.
std::vector<KnownOption> SiteOptions();
extern const char* const kSiteOptionsHelp;

// The figures of the site the options give, each checked as the site window
// checks it (latitude -90 to 90, longitude -180 to 180, time zone -12 to 12,
// daylight saving 1 or 0).
struct GivenSite {
    std::optional<double> latitude, longitude, timeZone, daylightSaving;
    bool Any() const { return latitude || longitude || timeZone || daylightSaving; }
    bool All() const { return latitude && longitude && timeZone && daylightSaving; }
};
// Reads them; what is wrong with them (a usage error), the first in the
// order above.
std::string ReadSiteOptions(const Options& options, GivenSite& given);

// The site: the figures given, the others from the location file (read only
// when some are not given). A location file that cannot be read is an
// InputRefused saying which figures were missing and the file's own fault,
// as the windows' box says it.
Site CompleteSite(const GivenSite& given);

// The site as a line of standard error says which one was used:
// "latitude 51.50000, longitude -0.12000, time zone 1.0, daylight saving 0
// (the location file)", the source "the options", "the location file", or
// "--zone given, the rest the location file".
std::string SiteText(const Site& site, const GivenSite& given);

// --csv, --json and --input, or what is wrong with them.
std::string ReadFormats(const Options& options, Format& format, Separation& separation);

// A number of an option that is not a case's value (a site, a limit), or
// what is wrong with it; nothing when the option is not given.
std::string ReadOptionNumber(const Options& options, const std::string& name,
                             std::optional<double>& value);

// The range an option's number is held to: the high end taken, the low end
// too unless `aboveLow` (a scale, a time, a separation above 0).
struct OptionRange {
    double low, high;
    bool aboveLow;
    const char* said;  // what the usage error says: "above 0 and at most 3600"
};
// ReadOptionNumber, then the range: "--scale must lie above 0 and at most
// 3600, not '1e300'".
std::string ReadOptionNumber(const Options& options, const std::string& name,
                             const OptionRange& range, std::optional<double>& value);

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
