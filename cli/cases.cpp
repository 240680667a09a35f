#include "cases.h"

#include "common/faults.h"
#include "common/numbers.h"

namespace dscalc::cli {

const char* const kCommonOptionsHelp =
    "      --csv            CSV with a header line (RFC 4180)\n"
    "      --json           one JSON object a line, every figure a string\n"
    "      --input FORMAT   how a line separates its values: csv, or words (blanks\n"
    "                       and tabs); by default csv when the first line holds a\n"
    "                       comma or a quote\n"
    "  -h, --help           this help\n"
    "      --version        the version\n";

const char* const kExitStatusHelp =
    "Exit status: 0 every case gave its results, 1 some were refused (their boxes\n"
    "on standard error, \"line N: \" in front), 2 the command line is wrong.\n";

const char* const kSiteOptionsHelp =
    "      --lat DEGREES    the site's latitude, north positive\n"
    "      --long DEGREES   the site's longitude, east positive\n"
    "      --zone HOURS     the time zone, east positive\n"
    "      --dst HOURS      daylight saving added to the zone time (1 or 0)\n"
    "                       Any of these stands in for the location file; those\n"
    "                       not given are 0.\n";

namespace {

// The site's options, each beside the figure of the site it gives.
const struct {
    const char* option;
    double Site::*figure;
} kSiteFigures[] = {
    {"lat", &Site::latitude},
    {"long", &Site::longitude},
    {"zone", &Site::timeZone},
    {"dst", &Site::daylightSaving},
};

}  // namespace

std::vector<KnownOption> SiteOptions() {
    std::vector<KnownOption> options;
    for (const auto& figure : kSiteFigures) options.push_back({figure.option});
    return options;
}

std::vector<KnownOption> CaseOptions() {
    return {{"csv", false}, {"json", false}, {"input"}, {"help", false}, {"version", false}};
}

std::string ReadFormats(const Options& options, Format& format, Separation& separation) {
    if (options.Has("csv") && options.Has("json")) return "--csv and --json exclude each other";
    format = options.Has("csv") ? Format::Csv : options.Has("json") ? Format::Json : Format::Tabs;
    separation = Separation::Auto;
    if (const auto input = options.Value("input")) {
        if (*input == "csv") {
            separation = Separation::Csv;
        } else if (*input == "words") {
            separation = Separation::Words;
        } else {
            return "--input is csv or words, not '" + *input + "'";
        }
    }
    return "";
}

std::string ReadOptionNumber(const Options& options, const std::string& name,
                             std::optional<double>& value) {
    const auto text = options.Value(name);
    if (!text) return "";
    try {
        const std::optional<double> number = ParseNumber(*text);
        if (number) {
            value = *number;
            return "";
        }
    } catch (const Fault&) {
        // beyond the double range
    }
    return "--" + name + ": '" + *text + "' is not a number";
}

std::string ReadSiteOptions(const Options& options, std::optional<Site>& site) {
    Site read{};
    bool given = false;
    for (const auto& figure : kSiteFigures) {
        std::optional<double> number;
        if (const std::string wrong = ReadOptionNumber(options, figure.option, number);
            !wrong.empty()) {
            return wrong;
        }
        if (number) {
            read.*figure.figure = *number;
            given = true;
        }
    }
    if (given) site = read;
    return "";
}

void CaseUsageError(std::ostream& err, const std::string& command, const std::string& what) {
    UsageError(err, command, "[OPTION]... [VALUE]...", what);
}

bool CaseLines::Next(std::size_t count, std::vector<std::string>& values) {
    std::string& line = line_;
    for (;;) {
        const LineReader::Status status = reader_.Next(line);
        if (status == LineReader::Status::End) return false;
        if (status == LineReader::Status::TooLong) {
            Refuse("longer than " + std::to_string(kMaxLineBytes) + " bytes");
            continue;
        }
        if (const auto notText = NotText(line)) {
            Refuse("not text (" + *notText + ")");
            continue;
        }
        if (SkippedLine(line)) continue;
        if (separation_ == Separation::Auto) separation_ = Settle(separation_, line);
        SplitLine& split = split_;
        SplitValues(line, separation_, split);
        if (!split.fault.empty()) {
            Refuse(split.fault);
            continue;
        }
        if (split.values.size() != count) {
            Refuse("expected " + std::to_string(count) + (count == 1 ? " value" : " values") +
                   ", found " + std::to_string(split.values.size()));
            continue;
        }
        values.swap(split.values);
        ++cases_;
        return true;
    }
}

void CaseLines::Refuse(const std::string& why) {
    err_ << Prefix() << why << '\n';
    ++refused_;
}

}  // namespace dscalc::cli
