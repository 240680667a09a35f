#include "run.h"

#include <optional>
#include <sstream>

#include "calculation.h"
#include "common/datafiles.h"
#include "common/numbers.h"
#include "common/sky/orbit_catalogue.h"
#include "ephemeris.h"
#include "frames.h"
#include "lines.h"
#include "log_export.h"
#include "options.h"
#include "plan.h"
#include "table.h"

#ifndef DSCALC_VERSION
#error "DSCALC_VERSION is set by the build"
#endif

namespace dscalc::cli {

namespace {

constexpr const char* kCommonOptions =
    "      --csv            CSV with a header line (RFC 4180)\n"
    "      --json           one JSON object a line, every figure a string\n"
    "      --input FORMAT   how a line separates its values: csv, or words (blanks\n"
    "                       and tabs); by default csv when the first line holds a\n"
    "                       comma or a quote\n"
    "  -h, --help           this help\n"
    "      --version        the version\n";

constexpr const char* kExitStatus =
    "Exit status: 0 every case gave its results, 1 some were refused (their boxes\n"
    "on standard error, \"line N: \" in front), 2 the command line is wrong.\n";

constexpr const char* kSiteOptions =
    "      --lat DEGREES    the site's latitude, north positive\n"
    "      --long DEGREES   the site's longitude, east positive\n"
    "      --zone HOURS     the time zone, east positive\n"
    "      --dst HOURS      daylight saving added to the zone time (1 or 0)\n"
    "                       Any of these stands in for the location file; those\n"
    "                       not given are 0.\n";

std::string TopUsage() {
    return "Usage: dscalc CALCULATION [OPTION]... [VALUE]...\n"
           "Try 'dscalc --help' for the calculations.\n";
}

std::string TopHelp() {
    std::string help =
        "Usage: dscalc CALCULATION [OPTION]... [VALUE]...\n"
        "The calculators' figures for whole lists: each line of standard input a case,\n"
        "each result a line of a table, the same figures as the windows show.\n\nCalculations:\n";
    const auto entry = [&](std::string name, const std::string& what) {
        name.resize(std::max<std::size_t>(name.size() + 1, 19), ' ');
        help += "  " + name + what + "\n";
    };
    entry("ephemeris", "PA and separation from orbits (orbitpos)");
    for (const FormCalculation& calculation : FormCalculations()) {
        std::string name = calculation.name;
        if (!calculation.flag.empty()) name += " --" + calculation.flag;
        entry(name, calculation.summary + " (" + calculation.program + ")");
    }
    entry("log export", "the measures log's exports (measurelog)");
    entry("plan", "the pairs worth measuring tonight (tonight)");
    entry("lookup", "the double-star catalogue's lines of a designation");
    entry("log add", "measures of a CSV file added to the measures log");
    entry("frames", "a pair measured on FITS frames (framemeasure)");
    help += "\n";
    help += "'dscalc CALCULATION --help' tells of each.\n\nOptions:\n";
    help += "  -h, --help           this help\n      --version        the version\n\n";
    help += kExitStatus;
    return help;
}

// A calculation's usage: its options, then the values of its cases.
void UsageError(std::ostream& err, const std::string& command, const std::string& what) {
    cli::UsageError(err, command, "[OPTION]... [VALUE]...", what);
}

std::vector<KnownOption> CommonOptions() {
    return {{"csv", false}, {"json", false}, {"input"}, {"help", false}, {"version", false}};
}

// --csv, --json and --input, or what is wrong with them.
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

// A number of an option that is not a case's value (a site, a limit).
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

// The lines of standard input that hold cases, each split into its values;
// lines that do not read are refused on the way, with their reasons.
class CaseLines {
public:
    CaseLines(std::istream& in, std::ostream& err, Separation separation)
        : reader_(in), err_(err), separation_(separation) {}

    // The next line of `count` values; false at the end.
    bool Next(std::size_t count, std::vector<std::string>& values) {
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
    std::string Prefix() const { return "line " + std::to_string(reader_.Number()) + ": "; }
    std::size_t Number() const { return reader_.Number(); }
    std::size_t Refused() const { return refused_; }
    // Whether any line held a case or was refused.
    bool Any() const { return cases_ + refused_ > 0; }

private:
    void Refuse(const std::string& why) {
        err_ << Prefix() << why << '\n';
        ++refused_;
    }

    LineReader reader_;
    // Kept from line to line, so that a long list allocates little.
    std::string line_;
    SplitLine split_;
    std::ostream& err_;
    Separation separation_;
    std::size_t cases_ = 0;
    std::size_t refused_ = 0;
};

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

std::string FormHelp(const FormCalculation& calculation) {
    std::string command = calculation.name;
    if (!calculation.flag.empty()) command += " --" + calculation.flag;
    std::string help = "Usage: dscalc " + command + " [OPTION]... [VALUE]...\n";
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
    if (calculation.name == "julian" && calculation.flag.empty()) {
        help += "      --to-date        the other way: a case is a Julian date (--jd)\n";
    }
    if (calculation.usesSite) help += kSiteOptions;
    help += kCommonOptions;
    help += "\n";
    help += kExitStatus;
    return help;
}

int RunForm(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
            std::ostream& err) {
    const std::string& name = arguments[0];
    std::vector<KnownOption> known = CommonOptions();
    for (const std::string site : {"lat", "long", "zone", "dst"}) known.push_back({site});
    known.push_back({"to-date", false});
    // Every input of every way of the calculation; the way chosen is checked below.
    for (const FormCalculation& calculation : FormCalculations()) {
        if (calculation.name != name) continue;
        for (const std::string& input : calculation.inputs) known.push_back({input});
    }
    Options options;
    std::string wrong = ParseOptions(arguments, 1, known, options);
    const FormCalculation* chosen = nullptr;
    for (const FormCalculation& calculation : FormCalculations()) {
        if (calculation.name == name &&
            (calculation.flag.empty() || options.Has(calculation.flag))) {
            chosen = &calculation;
        }
    }
    const FormCalculation& calculation = *chosen;
    std::string command = name;
    if (!calculation.flag.empty()) command += " --" + calculation.flag;
    if (!wrong.empty()) {
        UsageError(err, command, wrong);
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
    for (const auto& [given, values] : options.given) {
        const auto& inputs = calculation.inputs;
        const bool common =
            given == "csv" || given == "json" || given == "input" || given == calculation.flag;
        const bool site = given == "lat" || given == "long" || given == "zone" || given == "dst";
        if (common || (site && calculation.usesSite) ||
            std::find(inputs.begin(), inputs.end(), given) != inputs.end()) {
            continue;
        }
        UsageError(err, command, "--" + given + " is not an option of " + command);
        return kUsage;
    }
    Format format;
    Separation separation;
    wrong = ReadFormats(options, format, separation);

    // The values the options fix; the others come from the command line's
    // VALUEs or from each line.
    const std::size_t inputCount = calculation.inputs.size();
    std::vector<std::optional<std::string>> fixed(inputCount);
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < inputCount; ++i) {
        fixed[i] = options.Value(calculation.inputs[i]);
        if (!fixed[i]) open.push_back(i);
    }
    const bool fromCommandLine = !options.positional.empty() || open.empty();
    if (wrong.empty() && !options.positional.empty() && options.positional.size() != open.size()) {
        wrong = "expected " + std::to_string(open.size()) +
                (open.size() == 1 ? " value" : " values") + ", found " +
                std::to_string(options.positional.size());
    }
    Site site{};
    bool siteGiven = false;
    for (const auto& [field, value] :
         {std::pair{"lat", &site.latitude}, std::pair{"long", &site.longitude},
          std::pair{"zone", &site.timeZone}, std::pair{"dst", &site.daylightSaving}}) {
        std::optional<double> number;
        if (wrong.empty()) wrong = ReadOptionNumber(options, field, number);
        if (number) {
            *value = *number;
            siteGiven = true;
        }
    }
    if (!wrong.empty()) {
        UsageError(err, command, wrong);
        return kUsage;
    }

    // The site: the options, or the location file read once for the whole
    // list. A file that cannot be read is left to the form, which says so
    // as its window does.
    std::optional<SiteOverride> siteOverride;
    if (calculation.usesSite) {
        if (siteGiven) {
            siteOverride.emplace(site);
        } else {
            try {
                siteOverride.emplace(ReadSite());
            } catch (const Fault&) {
                // the form's own box, case by case
            }
        }
    }

    std::vector<std::string> columns = calculation.inputs;
    columns.insert(columns.end(), calculation.outputs.begin(), calculation.outputs.end());
    TableWriter table(out, format, columns);
    std::size_t refused = 0;
    std::vector<std::string> values(inputCount), cells;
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
    for (std::size_t i = 0; i < inputCount; ++i) values[i] = fixed[i].value_or("");
    if (fromCommandLine) {
        for (std::size_t k = 0; k < options.positional.size(); ++k) {
            values[open[k]] = options.positional[k];
        }
        work("dscalc " + command + ": ");
    } else {
        CaseLines lines(in, err, separation);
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

std::string EphemerisHelp() {
    return "Usage: dscalc ephemeris [OPTION]...\n"
           "The orbitpos window's ephemeris: the position angle and separation of a binary\n"
           "on each date, from the seven elements of its orbit.\n\n"
           "The orbit:\n"
           "      --period YEARS --axis ARCSEC --inclination DEG --node DEG\n"
           "      --periastron YEAR --eccentricity E --omega DEG\n"
           "                       the elements, read as the window's fields read them\n"
           "      --name TEXT      the name the rows show\n"
           "      --ra HOURS --dec DEGREES\n"
           "                       the star's place for 2000 (each a number or up to\n"
           "                       three apart by blanks or colons), for\n"
           "                       --equinox-of-date; the elements are then of 2000\n"
           "      --orbits FILE    every orbit of a catalogue file (the orbit catalogue's\n"
           "                       text version) instead; the rows show the pairs'\n"
           "                       designations, WDS, discoverer, reference and grade.\n"
           "                       A pair's line without an orbit (incomplete elements)\n"
           "                       is told on standard error and passed over. Of them\n"
           "                       only:\n"
           "      --wds WDS        the orbits of this WDS designation\n"
           "      --name TEXT      those whose designations hold TEXT (case and blanks\n"
           "                       aside)\n"
           "      --equinox-of-date\n"
           "                       position angles of the equinox of each date, as the\n"
           "                       catalogue keepers publish ephemerides and as a measure\n"
           "                       is made, carried from the orbit's equinox with the\n"
           "                       star's place; without it, of the orbit's equinox\n"
           "The dates (decimal years), any of:\n"
           "      --date YEAR      a date; may be given again\n"
           "      --from YEAR --to YEAR --step YEARS\n"
           "                       every step from the first date to the last, at most " +
           std::to_string(kMaxSpanDates) +
           "\n"
           "                       dates\n"
           "                       without them, each line of standard input is a date\n"
           "The rows kept:\n"
           "      --min-sep ARCSEC, --max-sep ARCSEC\n"
           "                       only rows whose separation, as shown, lies within\n"
           "                       (rows in eclipse are left out)\n\n"
           "Each row is a line: name, date, pa, sep, as the window shows them; from a\n"
           "catalogue: name, wds, discoverer, reference, grade, date, pa, sep.\n\n"
           "Options:\n" +
           std::string(kCommonOptions) + "\n" + kExitStatus;
}

// The rows of a date or a span, counting those refused; a refusal or a
// fault of the whole (a date that is not a number, a span refused) goes to
// `err` after `prefix`, on one line, and counts as one.
template <typename Rows>
std::size_t RowsOrRefusal(std::ostream& err, const std::string& prefix, Rows rows) {
    try {
        return rows();
    } catch (const InputRefused& refusal) {
        err << prefix << OneLine(refusal.Text()) << '\n';
    } catch (const Fault& fault) {
        err << prefix << OneLine(WithFinalStop(fault.Message())) << '\n';
    }
    return 1;
}

int RunEphemerisCommand(const std::vector<std::string>& arguments, std::istream& in,
                        std::ostream& out, std::ostream& err) {
    static const std::vector<std::string> kElements = {
        "period", "axis", "inclination", "node", "periastron", "eccentricity", "omega"};
    std::vector<KnownOption> known = CommonOptions();
    for (const std::string& element : kElements) known.push_back({element});
    for (const std::string other :
         {"name", "from", "to", "step", "min-sep", "max-sep", "orbits", "wds", "ra", "dec"}) {
        known.push_back({other});
    }
    known.push_back({"equinox-of-date", false});
    known.push_back({"date", true, true});
    Options options;
    std::string wrong = ParseOptions(arguments, 1, known, options);
    if (wrong.empty() && options.Has("help")) {
        out << EphemerisHelp();
        return kAllGiven;
    }
    if (wrong.empty() && options.Has("version")) {
        out << VersionLine();
        return kAllGiven;
    }
    if (wrong.empty() && !options.positional.empty()) {
        wrong = "'" + options.positional.front() + "': the dates are options (--date)";
    }
    Format format = Format::Tabs;
    Separation separation = Separation::Auto;
    if (wrong.empty()) wrong = ReadFormats(options, format, separation);
    const int spanParts = options.Has("from") + options.Has("to") + options.Has("step");
    if (wrong.empty() && spanParts != 0 && spanParts != 3) {
        wrong = "--from, --to and --step go together";
    }
    SeparationLimits limits;
    if (wrong.empty()) wrong = ReadOptionNumber(options, "min-sep", limits.min);
    if (wrong.empty()) wrong = ReadOptionNumber(options, "max-sep", limits.max);
    if (wrong.empty() && options.Has("orbits")) {
        for (const std::string& element : kElements) {
            if (options.Has(element)) {
                wrong = "--" + element + " and --orbits exclude each other";
                break;
            }
        }
    }
    if (wrong.empty() && options.Has("wds") && !options.Has("orbits")) {
        wrong = "--wds picks orbits of a catalogue (--orbits FILE)";
    }
    if (wrong.empty() && options.Has("orbits") && (options.Has("ra") || options.Has("dec"))) {
        wrong = "--ra and --dec are the typed orbit's; a catalogue line holds its own";
    }
    if (!wrong.empty()) {
        UsageError(err, "ephemeris", wrong);
        return kUsage;
    }

    const std::string prefix = "dscalc ephemeris: ";
    std::vector<NamedOrbit> orbits;
    if (const auto file = options.Value("orbits")) {
        std::string refusal;
        if (!ReadOrbits(*file, options.Value("wds"), options.Value("name"), orbits, refusal, err)) {
            err << prefix << refusal << '\n';
            return kRefused;
        }
    } else {
        try {
            std::vector<std::string> typed;
            for (const std::string& element : kElements) {
                typed.push_back(options.Value(element).value_or(""));
            }
            NamedOrbit typedOrbit;
            typedOrbit.name = options.Value("name").value_or("");
            typedOrbit.elements =
                ReadElements(typed[0], typed[1], typed[2], typed[3], typed[4], typed[5], typed[6]);
            // A typed orbit's elements are taken to be of 2000, as the
            // catalogue's nearly all are.
            typedOrbit.frame.position = ReadJ2000Position(options.Value("ra").value_or(""),
                                                          options.Value("dec").value_or(""));
            if (typedOrbit.frame.position) typedOrbit.frame.equinox = 2000.0;
            orbits.push_back(std::move(typedOrbit));
        } catch (const InputRefused& refusal) {
            err << prefix << OneLine(refusal.Text()) << '\n';
            return kRefused;
        } catch (const Fault& fault) {
            err << prefix << OneLine(WithFinalStop(fault.Message())) << '\n';
            return kRefused;
        }
    }

    TableWriter table(out, format, EphemerisColumns(options.Has("orbits")));
    const bool ofDate = options.Has("equinox-of-date");
    std::size_t refused = 0;
    const bool datesGiven = options.Has("date") || spanParts == 3;
    if (options.Has("date")) {
        for (const std::string& text : options.given.at("date")) {
            refused += RowsOrRefusal(err, prefix, [&] {
                return WriteRows(orbits, ReadNumber(text), limits, table, err, 0, ofDate);
            });
        }
    }
    if (spanParts == 3) {
        refused += RowsOrRefusal(err, prefix, [&] {
            const double from = ReadNumber(*options.Value("from"));
            const double to = ReadNumber(*options.Value("to"));
            const double step = ReadNumber(*options.Value("step"));
            const std::size_t count = SpanLength(from, to, step, kMaxSpanDates);
            std::size_t refusedRows = 0;
            for (std::size_t i = 0; i < count; ++i) {
                refusedRows +=
                    WriteRows(orbits, SpanDate(from, step, i), limits, table, err, 0, ofDate);
            }
            return refusedRows;
        });
    }
    if (!datesGiven) {
        CaseLines lines(in, err, separation);
        std::vector<std::string> date;
        while (lines.Next(1, date)) {
            refused += RowsOrRefusal(err, lines.Prefix(), [&] {
                return WriteRows(orbits, ReadNumber(date[0]), limits, table, err, lines.Number(),
                                 ofDate);
            });
        }
        refused += lines.Refused();
        if (!lines.Any()) {
            err << prefix << "no date on standard input\n";
            return kRefused;
        }
    }
    return refused ? kRefused : kAllGiven;
}

}  // namespace

namespace {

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
    if (first == "ephemeris") return RunEphemerisCommand(arguments, in, out, err);
    if (first == "log") return RunLogCommand(arguments, out, err);
    if (first == "plan") return RunPlanCommand(arguments, out, err);
    if (first == "lookup") return RunLookupCommand(arguments, out, err);
    if (first == "frames") return RunFramesCommand(arguments, out, err);
    for (const FormCalculation& calculation : FormCalculations()) {
        if (calculation.name == first) return RunForm(arguments, in, out, err);
    }
    err << "dscalc: no calculation called '" << first << "'\n" << TopUsage();
    return kUsage;
}

}  // namespace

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

}  // namespace dscalc::cli
