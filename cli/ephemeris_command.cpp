// The command line of the orbit window's ephemeris: reading its options,
// resolving the orbits (typed or from a catalogue), and writing the rows of
// every date.
#include <optional>

#include "boxes.h"
#include "cases.h"
#include "common/numbers.h"
#include "common/sky/orbit_catalogue.h"
#include "ephemeris.h"
#include "run.h"

namespace dscalc::cli {

namespace {

// The seven elements' options, each beside the text of the element it gives.
const struct {
    const char* option;
    std::string CatalogueElementTexts::*text;
} kElementOptions[] = {
    {"period", &CatalogueElementTexts::period},
    {"axis", &CatalogueElementTexts::semiMajorAxis},
    {"inclination", &CatalogueElementTexts::inclination},
    {"node", &CatalogueElementTexts::ascendingNode},
    {"periastron", &CatalogueElementTexts::periastron},
    {"eccentricity", &CatalogueElementTexts::eccentricity},
    {"omega", &CatalogueElementTexts::argumentOfPeriastron},
};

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
           "                       is made: turned from 2000 with the star's place, as\n"
           "                       the keepers turn every orbit whatever its EQNX;\n"
           "                       without it, of the orbit's own node\n"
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
           std::string(kCommonOptionsHelp) + "\n" + kExitStatusHelp;
}

// What a command line asks of the ephemeris.
struct EphemerisRequest {
    Format format = Format::Tabs;
    Separation separation = Separation::Auto;
    // The orbit: typed, or the catalogue file's of --wds and --name.
    CatalogueElementTexts elements;
    std::optional<std::string> name, ra, dec;
    std::optional<std::string> catalogue, wds;
    bool ofDate = false;  // position angles of the equinox of each date
    // The dates: each --date, a span, or else standard input's lines.
    std::vector<std::string> dates;
    struct Span {
        std::string from, to, step;
    };
    std::optional<Span> span;
    SeparationLimits limits;
};

// Reads the command line into `request`. Returns the exit status when the
// command line ends the run by itself (--help, --version, a usage error,
// told on `out` or `err`).
std::optional<int> ReadEphemerisCommandLine(const std::vector<std::string>& arguments,
                                            std::ostream& out, std::ostream& err,
                                            EphemerisRequest& request) {
    Options options;
    std::string wrong = ParseOptions(arguments, 1, EphemerisOptions(), options);
    if (const auto end = HelpOrVersion(options, wrong, EphemerisHelp(), out)) return *end;
    if (wrong.empty() && !options.positional.empty()) {
        wrong = "'" + options.positional.front() + "': the dates are options (--date)";
    }
    if (wrong.empty()) wrong = ReadFormats(options, request.format, request.separation);
    const int spanParts = options.Has("from") + options.Has("to") + options.Has("step");
    if (wrong.empty() && spanParts != 0 && spanParts != 3) {
        wrong = "--from, --to and --step go together";
    }
    if (wrong.empty()) wrong = ReadOptionNumber(options, "min-sep", request.limits.min);
    if (wrong.empty()) wrong = ReadOptionNumber(options, "max-sep", request.limits.max);
    if (wrong.empty() && options.Has("orbits")) {
        for (const auto& element : kElementOptions) {
            if (options.Has(element.option)) {
                wrong = "--" + std::string(element.option) + " and --orbits exclude each other";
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
        CaseUsageError(err, "ephemeris", wrong);
        return kUsage;
    }
    for (const auto& element : kElementOptions) {
        request.elements.*element.text = options.Value(element.option).value_or("");
    }
    request.name = options.Value("name");
    request.ra = options.Value("ra");
    request.dec = options.Value("dec");
    request.catalogue = options.Value("orbits");
    request.wds = options.Value("wds");
    request.ofDate = options.Has("equinox-of-date");
    if (options.Has("date")) request.dates = options.given.at("date");
    if (spanParts == 3) {
        request.span = EphemerisRequest::Span{*options.Value("from"), *options.Value("to"),
                                              *options.Value("step")};
    }
    return std::nullopt;
}

// The orbits asked for, read from the catalogue file or from the typed
// elements; false when there are none, the reason told on `err`.
bool ResolveOrbits(const EphemerisRequest& request, std::vector<NamedOrbit>& orbits,
                   std::ostream& err) {
    const std::string prefix = "dscalc ephemeris: ";
    if (request.catalogue) {
        std::string refusal;
        if (!ReadOrbits(*request.catalogue, request.wds, request.name, orbits, refusal, err)) {
            err << prefix << refusal << '\n';
            return false;
        }
        return true;
    }
    try {
        const CatalogueElementTexts& typed = request.elements;
        NamedOrbit typedOrbit;
        typedOrbit.name = request.name.value_or("");
        typedOrbit.elements =
            ReadElements(typed.period, typed.semiMajorAxis, typed.inclination, typed.ascendingNode,
                         typed.periastron, typed.eccentricity, typed.argumentOfPeriastron);
        // A typed orbit's elements are taken to be of 2000, as the
        // catalogue's nearly all are.
        typedOrbit.frame =
            FrameOf(ReadJ2000Position(request.ra.value_or(""), request.dec.value_or("")));
        orbits.push_back(std::move(typedOrbit));
        return true;
    } catch (const InputRefused& refusal) {
        err << prefix << OneLine(refusal.Text()) << '\n';
    } catch (const Fault& fault) {
        err << prefix << OneLine(WithFinalStop(fault.Message())) << '\n';
    }
    return false;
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

// The rows of every orbit at every date: the --date ones, then the span's,
// or else one date a line of `in`.
int RunDates(const EphemerisRequest& request, const std::vector<NamedOrbit>& orbits,
             std::istream& in, std::ostream& out, std::ostream& err) {
    const std::string prefix = "dscalc ephemeris: ";
    TableWriter table(out, request.format, EphemerisColumns(request.catalogue.has_value()));
    const SeparationLimits& limits = request.limits;
    const bool ofDate = request.ofDate;
    std::size_t refused = 0;
    for (const std::string& text : request.dates) {
        refused += RowsOrRefusal(err, prefix, [&] {
            return WriteRows(orbits, ReadNumber(text), limits, table, err, 0, ofDate);
        });
    }
    if (request.span) {
        refused += RowsOrRefusal(err, prefix, [&] {
            const double from = ReadNumber(request.span->from);
            const double to = ReadNumber(request.span->to);
            const double step = ReadNumber(request.span->step);
            const std::size_t count = SpanLength(from, to, step, kMaxSpanDates);
            std::size_t refusedRows = 0;
            for (std::size_t i = 0; i < count; ++i) {
                refusedRows +=
                    WriteRows(orbits, SpanDate(from, step, i), limits, table, err, 0, ofDate);
            }
            return refusedRows;
        });
    }
    if (request.dates.empty() && !request.span) {
        CaseLines lines(in, err, request.separation);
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

std::vector<KnownOption> EphemerisOptions() {
    std::vector<KnownOption> known = CaseOptions();
    for (const auto& element : kElementOptions) known.push_back({element.option});
    for (const std::string other :
         {"name", "from", "to", "step", "min-sep", "max-sep", "orbits", "wds", "ra", "dec"}) {
        known.push_back({other});
    }
    known.push_back({"equinox-of-date", false});
    known.push_back({"date", true, true});
    return known;
}

int RunEphemerisCommand(const std::vector<std::string>& arguments, std::istream& in,
                        std::ostream& out, std::ostream& err) {
    EphemerisRequest request;
    if (const std::optional<int> status = ReadEphemerisCommandLine(arguments, out, err, request)) {
        return *status;
    }
    std::vector<NamedOrbit> orbits;
    if (!ResolveOrbits(request, orbits, err)) return kRefused;
    return RunDates(request, orbits, in, out, err);
}

}  // namespace dscalc::cli
