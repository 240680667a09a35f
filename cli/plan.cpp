#include "plan.h"

#include "boxes.h"
#include "cases.h"
#include "common/datafiles.h"
#include "common/faults.h"
#include "common/numbers.h"
#include "common/sky/orbit_catalogue.h"
#include "common/sky/wds_catalogue.h"
#include "options.h"
#include "run.h"
#include "table.h"
#include "tonight/planner.h"

namespace dscalc::cli {

namespace {

std::string PlanHelp() {
    return "Usage: dscalc plan [OPTION]...\n"
           "The tonight window's list: the pairs of the double-star catalogue\n"
           "(wdsweb_summ2.txt in the data folder) above the minimum altitude in the dark\n"
           "hours of a night, in order of transit, one pair a line, the window's columns.\n\n"
           "The night and the filters (those not given do not filter):\n"
           "      --date YYYY-MM-DD  the local date the night begins on (today)\n"
           "      --min-alt DEG      the altitude to reach in the dark hours (30)\n"
           "      --aperture MM      only pairs it splits: sep >= 116/D * max(1, dm)\n"
           "      --mag MAG          both stars at least this bright\n"
           "      --delta-mag DM     the largest difference in magnitude\n"
           "      --min-sep ARCSEC, --max-sep ARCSEC\n"
           "                         the last measure's separation within\n"
           "      --last-before YEAR last measured before this year\n"
           "      --orbits-only      only pairs with an orbit in orb6orbits.txt\n"
           "      --grade N          only orbits of this grade or better\n"
           "      --search TEXT      part of a WDS or discoverer designation\n"
           "The site, each in place of the location file's figure:\n"
           "      --lat DEGREES --long DEGREES --zone HOURS --dst HOURS\n"
           "                         (east positive; those not given are the file's;\n"
           "                         latitude -90 to 90, longitude -180 to 180,\n"
           "                         zone -12 to 12, dst 1 or 0)\n\n"
           "Options:\n"
           "      --csv            CSV with a header line (RFC 4180)\n"
           "      --json           one JSON object a line, every figure a string; a byte\n"
           "                       that is not UTF-8 is written as \\ufffd\n"
           "  -h, --help           this help\n"
           "      --version        the version\n\n"
           "The site used and the night's times go to standard error.\n"
           "Exit status: 0 the list was given, 1 the catalogue, the site or the date\n"
           "could not be read, 2 the command line is wrong.\n";
}

std::string LookupHelp() {
    return "Usage: dscalc lookup DESIGNATION...\n"
           "The double-star catalogue's lines (wdsweb_summ2.txt in the data folder) of\n"
           "each designation: a WDS designation (07346+3153, every pair of the system) or a\n"
           "discoverer designation with or without components (STF1110AB, \"STF 1110 AB\",\n"
           "STF1110), blanks and case aside.\n\n"
           "Options:\n"
           "  -h, --help           this help\n"
           "      --version        the version\n\n"
           "Exit status: 0 every designation was found, 1 some were not (said on standard\n"
           "error) or the catalogue could not be read, 2 the command line is wrong.\n";
}

void Usage(std::ostream& err, const std::string& command, const std::string& what) {
    err << "dscalc " << command << ": " << what << '\n'
        << "Try 'dscalc " << command << " --help' for more.\n";
}

// The filters that are numbers, each option beside the filter it sets, in
// the order a wrong one is told.
const struct {
    const char* option;
    std::optional<double> PlanFilters::*filter;
} kNumberFilters[] = {
    {"aperture", &PlanFilters::aperture},
    {"mag", &PlanFilters::maxMagnitude},
    {"delta-mag", &PlanFilters::maxDeltaMagnitude},
    {"min-sep", &PlanFilters::minSeparation},
    {"max-sep", &PlanFilters::maxSeparation},
    {"last-before", &PlanFilters::lastBefore},
    {"grade", &PlanFilters::worstGrade},
};

}  // namespace

std::vector<KnownOption> PlanOptions() {
    std::vector<KnownOption> known = {{"csv", false},
                                      {"json", false},
                                      {"help", false},
                                      {"version", false},
                                      {"orbits-only", false}};
    for (const std::string name : {"date", "min-alt"}) known.push_back({name});
    for (const auto& number : kNumberFilters) known.push_back({number.option});
    known.push_back({"search"});
    for (const KnownOption& site : SiteOptions()) known.push_back(site);
    return known;
}

std::vector<KnownOption> LookupOptions() { return {{"help", false}, {"version", false}}; }

int RunPlanCommand(const std::vector<std::string>& arguments, std::ostream& out,
                   std::ostream& err) {
    Options options;
    std::string wrong = ParseOptions(arguments, 1, PlanOptions(), options);
    if (const auto end = HelpOrVersion(options, wrong, PlanHelp(), out)) return *end;
    if (wrong.empty() && !options.positional.empty())
        wrong = "'" + options.positional.front() + "': the filters are options";
    if (wrong.empty() && options.Has("csv") && options.Has("json"))
        wrong = "--csv and --json exclude each other";
    PlanFilters filters;
    std::optional<double> minAltitude;
    if (wrong.empty()) wrong = ReadOptionNumber(options, "min-alt", minAltitude);
    for (const auto& number : kNumberFilters) {
        if (wrong.empty()) wrong = ReadOptionNumber(options, number.option, filters.*number.filter);
    }
    GivenSite siteGiven;
    if (wrong.empty()) wrong = ReadSiteOptions(options, siteGiven);
    if (!wrong.empty()) {
        Usage(err, "plan", wrong);
        return kUsage;
    }
    filters.minAltitude = minAltitude.value_or(30.0);
    filters.orbitsOnly = options.Has("orbits-only");
    filters.search = options.Value("search").value_or("");
    const std::string prefix = "dscalc plan: ";
    try {
        const PlanDate date = options.Has("date") ? ReadPlanDate(*options.Value("date")) : Today();
        if (filters.aperture && *filters.aperture <= 0)
            throw InputRefused("The aperture must be more than 0 mm. ", "Input Error");
        if (filters.minAltitude < -90 || filters.minAltitude > 90) {
            throw InputRefused("The minimum altitude must lie between -90 and 90 degrees. ",
                               "Input Error");
        }
        const Site site = CompleteSite(siteGiven);
        WdsCatalogueFile catalogueFile;
        const WdsCatalogue& catalogue = catalogueFile.Get();
        CatalogueFile orbitFile;
        const Catalogue* orbits = nullptr;
        try {
            orbits = &orbitFile.Get();
        } catch (const InputRefused&) {
            if (filters.orbitsOnly || filters.worstGrade)
                err << prefix << "no orbit catalogue: no pair has an orbit\n";
        }
        if (catalogue.skippedLines) {
            err << prefix << catalogue.skippedLines
                << " lines of the catalogue not in its layout passed over\n";
        }
        NightPlan plan;
        plan.Prepare(catalogue, orbits, date, site);
        err << prefix << "At " << SiteText(site, siteGiven) << ": " << plan.NightLine() << '\n';
        const Format format = options.Has("csv")    ? Format::Csv
                              : options.Has("json") ? Format::Json
                                                    : Format::Tabs;
        TableWriter table(out, format, NightPlan::Headings());
        for (const std::size_t index : plan.Select(filters)) table.Row(plan.Cells(index, filters));
        return kAllGiven;
    } catch (const InputRefused& refusal) {
        err << prefix << OneLine(refusal.Text()) << '\n';
    } catch (const Fault& fault) {
        err << prefix << OneLine(WithFinalStop(fault.Message())) << '\n';
    }
    return kRefused;
}

int RunLookupCommand(const std::vector<std::string>& arguments, std::ostream& out,
                     std::ostream& err) {
    Options options;
    const std::string wrong = ParseOptions(arguments, 1, LookupOptions(), options);
    if (!wrong.empty()) {
        Usage(err, "lookup", wrong);
        return kUsage;
    }
    if (options.Has("help")) {
        out << LookupHelp();
        return kAllGiven;
    }
    if (options.Has("version")) {
        out << VersionLine();
        return kAllGiven;
    }
    if (options.positional.empty()) {
        Usage(err, "lookup", "no designation given");
        return kUsage;
    }
    const std::string prefix = "dscalc lookup: ";
    try {
        WdsCatalogueFile file;
        const WdsCatalogue& catalogue = file.Get();
        int status = kAllGiven;
        for (const std::string& designation : options.positional) {
            const std::vector<const WdsPair*> pairs = LookUpPairs(catalogue, designation);
            if (pairs.empty()) {
                err << prefix << "'" << designation << "' is not in the catalogue\n";
                status = kRefused;
            }
            for (const WdsPair* pair : pairs) {
                std::string_view line = catalogue.LineOf(*pair);
                if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
                out << line << '\n';
            }
        }
        return status;
    } catch (const InputRefused& refusal) {
        err << prefix << OneLine(refusal.Text()) << '\n';
    }
    return kRefused;
}

}  // namespace dscalc::cli
