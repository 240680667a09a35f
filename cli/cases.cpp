#include "cases.h"

#include "common/faults.h"
#include "common/location_writer.h"
#include "common/numbers.h"

namespace dscalc::cli {

const char* const kCommonOptionsHelp =
    "      --csv            CSV with a header line (RFC 4180)\n"
    "      --json           one JSON object a line, every figure a string; a byte\n"
    "                       that is not UTF-8 is written as \\ufffd\n"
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
    "                       Each takes the place of the location file's figure;\n"
    "                       those not given are the file's. Latitude -90 to 90,\n"
    "                       longitude -180 to 180, zone -12 to 12, as sitefile.\n";

namespace {

// The site's options, each beside the figure of the site it gives, its
// place among the given ones and the range it is held to.
const struct {
    const char* option;
    double Site::*figure;
    std::optional<double> GivenSite::*given;
    const SiteLimit* limit;  // nothing: daylight saving, 1 or 0
} kSiteFigures[] = {
    {"lat", &Site::latitude, &GivenSite::latitude, &kLatitudeLimit},
    {"long", &Site::longitude, &GivenSite::longitude, &kLongitudeLimit},
    {"zone", &Site::timeZone, &GivenSite::timeZone, &kTimeZoneLimit},
    {"dst", &Site::daylightSaving, &GivenSite::daylightSaving, nullptr},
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

std::string ReadOptionNumber(const Options& options, const std::string& name,
                             const OptionRange& range, std::optional<double>& value) {
    if (std::string wrong = ReadOptionNumber(options, name, value); !wrong.empty() || !value)
        return wrong;
    const bool low = range.aboveLow ? *value > range.low : *value >= range.low;
    if (low && *value <= range.high) return "";
    return "--" + name + " must lie " + range.said + ", not '" + *options.Value(name) + "'";
}

std::string ReadSiteOptions(const Options& options, GivenSite& given) {
    for (const auto& figure : kSiteFigures) {
        std::optional<double> number;
        if (const std::string wrong = ReadOptionNumber(options, figure.option, number);
            !wrong.empty()) {
            return wrong;
        }
        if (!number) continue;
        const bool holds =
            figure.limit ? figure.limit->Holds(*number) : (*number == 0.0 || *number == 1.0);
        if (!holds) {
            const std::string refusal =
                figure.limit ? figure.limit->refusal : kDaylightSavingRefusal;
            return "--" + std::string(figure.option) + ": '" + *options.Value(figure.option) +
                   "': " + std::string(TrimBlanks(refusal));
        }
        given.*figure.given = *number;
    }
    return "";
}

Site CompleteSite(const GivenSite& given) {
    Site site{};
    if (!given.All()) {
        try {
            site = ReadingDataFile(DataFile::Location, [] { return ReadSite(); });
        } catch (const Fault& fault) {
            std::string missing;
            for (const auto& figure : kSiteFigures) {
                if (given.*figure.given) continue;
                missing += (missing.empty() ? "--" : ", --") + std::string(figure.option);
            }
            throw InputRefused("The site is not known: " + missing +
                                   " not given, and the location file cannot be read." +
                                   DataFileAdvice(fault, {kLocationFileWriter}),
                               kLocationFileWriter.caption);
        }
    }
    for (const auto& figure : kSiteFigures) {
        if (const auto value = given.*figure.given) site.*figure.figure = *value;
    }
    return site;
}

std::string SiteText(const Site& site, const GivenSite& given) {
    std::string source;
    if (given.All()) {
        source = "the options";
    } else if (!given.Any()) {
        source = "the location file";
    } else {
        for (const auto& figure : kSiteFigures) {
            if (!(given.*figure.given)) continue;
            source += (source.empty() ? "--" : ", --") + std::string(figure.option);
        }
        source += " given, the rest the location file";
    }
    return "latitude " + FormatFixed(site.latitude, 0, 5) + ", longitude " +
           FormatFixed(site.longitude, 0, 5) + ", time zone " + FormatFixed(site.timeZone, 0, 1) +
           ", daylight saving " + FormatFixed(site.daylightSaving, 0, 0) + " (" + source + ")";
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
