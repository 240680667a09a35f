#include "log_export.h"

#include <algorithm>

#include "boxes.h"
#include "common/datafiles.h"
#include "common/faults.h"
#include "common/measures/exports.h"
#include "common/measures/import.h"
#include "common/measures/log.h"
#include "common/sky/wds_catalogue.h"
#include "options.h"
#include "run.h"

namespace dscalc::cli {

namespace {

constexpr const char* kHelp =
    "Usage: dscalc log export [OPTION]...\n"
    "The measures window's exports of the measures log, on standard output.\n\n"
    "Options:\n"
    "      --format FORMAT  catalogue (the fixed columns of unpublished measures),\n"
    "                       csv (the journal table, the default) or latex\n"
    "      --observer NAME  the observer the catalogue text credits (needed for it)\n"
    "      --wds WDS        only the measures of this WDS designation\n"
    "      --name NAME      only the measures of this pair (discoverer designation and\n"
    "                       components, blanks and case aside)\n"
    "      --combine        a pair's nights combined, one line a span of nights\n"
    "      --within YEARS   the span: nights within YEARS of the first of it\n"
    "                       (default 1)\n"
    "      --log FILE       this log rather than the one in the data folder\n"
    "  -h, --help           this help\n"
    "      --version        the version\n\n"
    "Exit status: 0 the export is written, 1 the log cannot be read or exported, 2 the\n"
    "command line is wrong.\n";

// A text as one word of the shell: between single quotes, each quote of
// its own written '\''.
std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string TrimmedBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

constexpr const char* kAddHelp =
    "Usage: dscalc log add [OPTION]... FILE\n"
    "Adds the measures of a CSV file (a header row naming its columns, then a row a\n"
    "measure) to the measures log, all in one write. What will be added and every\n"
    "line refused, with why, is shown on standard output first; nothing is added\n"
    "without --yes.\n\n"
    "Options:\n"
    "      --columns MAP    which column holds what, as key=column,... with the\n"
    "                       file's column names (commas and all) or numbers from 1;\n"
    "                       the keys: wds, discoverer, epoch, pa, pa_sd, sep, sep_sd,\n"
    "                       nights, notes, method, observer, ut_date, aperture_mm.\n"
    "                       The keys named take the place of the guessed ones (from\n"
    "                       the header's names, and shown); key= leaves one out\n"
    "      --method METHOD  the method of rows without one (filar micrometer, ring\n"
    "                       micrometer, CCD...)\n"
    "      --observer NAME  who measured the rows without an observer\n"
    "      --aperture MM    the aperture of the rows without one, mm\n"
    "      --duplicates skip|add\n"
    "                       measures the log holds already (same pair, epoch, PA and\n"
    "                       separation): left out (the default) or added again\n"
    "A row's missing WDS or discoverer designation is filled in from the\n"
    "double-star catalogue in the data folder where it knows exactly one such pair.\n"
    "      --yes            add the measures shown (refused lines are left out)\n"
    "  -h, --help           this help\n"
    "      --version        the version\n\n"
    "Exit status: 0 the preview is shown or the measures added, 1 the file or the log\n"
    "cannot be read or written, 2 the command line is wrong.\n";

// The largest file of measures read for an import.
constexpr std::size_t kMaxImportBytes = 64u * 1024u * 1024u;

int RunLogAdd(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    Options options;
    std::string wrong = ParseOptions(arguments, 2, LogAddOptions(), options);
    if (const auto end = HelpOrVersion(options, wrong, kAddHelp, out)) return *end;
    if (wrong.empty() && options.positional.size() != 1) {
        wrong = options.positional.empty() ? "the file of measures is missing"
                                           : "one file of measures at a time";
    }
    if (!wrong.empty()) {
        UsageError(err, "log add", "[OPTION]... FILE", wrong);
        return kUsage;
    }
    const std::string prefix = "dscalc log add: ";
    const std::string path = options.positional.front();
    try {
        std::string text;
        try {
            text = ReadWholeFile(path, kMaxImportBytes);
        } catch (const Fault& fault) {
            const std::string why = fault.FileCode() == kDamagedFileFault
                                        ? "it is not a plain file of at most 64 MB"
                                        : fault.Message();
            err << prefix << path << " cannot be read: " << why << ".\n";
            return kRefused;
        }
        const std::string duplicates = options.Value("duplicates").value_or("skip");
        if (duplicates != "skip" && duplicates != "add") {
            UsageError(err, "log add", "[OPTION]... FILE",
                       "--duplicates takes skip or add, not '" + duplicates + "'");
            return kUsage;
        }
        const measures::ImportFile file = measures::ReadImportFile(text, path);
        const measures::ImportMapping guessed = measures::GuessMapping(file.header);
        const measures::ImportMapping mapping =
            options.Value("columns")
                ? measures::ParseMapping(*options.Value("columns"), file.header, guessed)
                : guessed;
        // The log as it stands, for the duplicates and the room left.
        const std::string logText = measures::ReadLogText();
        const std::vector<measures::Measure> log =
            measures::ParseLog(logText, measures::LogFilePath());
        // Designations filled in where the catalogue is there to ask.
        WdsCatalogueFile catalogueFile;
        const WdsCatalogue* catalogue = nullptr;
        std::string noCatalogue;
        try {
            catalogue = &catalogueFile.Get();
        } catch (const InputRefused& refusal) {
            noCatalogue = OneLine(refusal.Text());
        }
        const measures::ImportPreview preview = measures::PreviewImport(
            file, mapping,
            {.method = options.Value("method").value_or(""),
             .observer = options.Value("observer").value_or(""),
             .aperture = options.Value("aperture").value_or(""),
             .duplicates = duplicates == "add" ? measures::Duplicates::Add
                                               : measures::Duplicates::Skip,
             .catalogue = catalogue,
             .log = &log});
        out << measures::PreviewText(file, mapping, preview,
                                     std::max({preview.refused.size(), preview.filled.size(),
                                               preview.duplicates.size()}))
            << '\n';
        if (!catalogue && measures::LacksADesignation(preview.rows))
            err << prefix << "no designation filled in: " << noCatalogue << '\n';
        if (!options.Has("yes")) {
            out << "Nothing was added: run again with --yes to add them"
                << " (--columns " << ShellQuoted(measures::MappingText(mapping, file.header))
                << ").\n";
            return kAllGiven;
        }
        if (preview.rows.empty() && preview.skipped > 0 && preview.refused.empty()) {
            // Run again over a file already imported: nothing to do.
            out << "Nothing was added: every measure of " << path
                << " is in the log already.\n";
            return kAllGiven;
        }
        if (preview.rows.empty()) {
            err << prefix << "No measure of " << path << " can be added.\n";
            return kRefused;
        }
        measures::CheckLogRoom(logText.size(), preview.rows);
        measures::AppendRowsToLog(preview.rows);
        out << preview.rows.size() << (preview.rows.size() == 1 ? " measure" : " measures")
            << " added to " << ShownPath(measures::LogFilePath()) << ".\n";
    } catch (const InputRefused& refusal) {
        err << prefix << OneLine(refusal.Text()) << '\n';
        return kRefused;
    } catch (const Fault& fault) {
        err << prefix << OneLine(WithFinalStop(fault.Message())) << '\n';
        return kRefused;
    }
    return kAllGiven;
}

}  // namespace

std::vector<KnownOption> LogExportOptions() {
    return {{"format"}, {"observer"}, {"wds"},         {"name"},          {"combine", false},
            {"within"}, {"log"},      {"help", false}, {"version", false}};
}

std::vector<KnownOption> LogAddOptions() {
    return {{"columns"}, {"method"},      {"observer"},    {"aperture"},
            {"duplicates"}, {"yes", false}, {"help", false}, {"version", false}};
}

int RunLogCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.size() >= 2 && arguments[1] == "add") return RunLogAdd(arguments, out, err);
    if (arguments.size() < 2 || arguments[1] != "export") {
        if (arguments.size() >= 2 && (arguments[1] == "--help" || arguments[1] == "-h")) {
            out << kHelp << '\n' << kAddHelp;
            return kAllGiven;
        }
        err << "dscalc log: the commands are export and add\n"
            << "Usage: dscalc log export [OPTION]...\n"
            << "       dscalc log add [OPTION]... FILE\n"
            << "Try 'dscalc log export --help' or 'dscalc log add --help' for more.\n";
        return kUsage;
    }
    Options options;
    std::string wrong = ParseOptions(arguments, 2, LogExportOptions(), options);
    if (const auto end = HelpOrVersion(options, wrong, kHelp, out)) return *end;
    if (wrong.empty() && !options.positional.empty()) {
        wrong = "'" + options.positional.front() + "' is not an option";
    }
    const std::string format = options.Value("format").value_or("csv");
    if (wrong.empty() && format != "catalogue" && format != "csv" && format != "latex") {
        wrong = "--format is catalogue, csv or latex, not '" + format + "'";
    }
    const std::string observer = options.Value("observer").value_or("");
    if (wrong.empty() && format == "catalogue" && TrimmedBlanks(observer).empty()) {
        wrong = "the catalogue text needs the observer's name (--observer NAME)";
    }
    double within = measures::kDefaultSpanYears;
    if (wrong.empty() && options.Value("within")) {
        if (!options.Has("combine")) {
            wrong = "--within is the span of --combine";
        } else {
            try {
                within = measures::ReadSpanYears(*options.Value("within"));
            } catch (const InputRefused& refusal) {
                wrong = "--within: " + OneLine(refusal.Text());
            } catch (const Fault& fault) {
                wrong = "--within: " + OneLine(WithFinalStop(fault.Message()));
            }
        }
    }
    if (!wrong.empty()) {
        UsageError(err, "log export", "[OPTION]...", wrong);
        return kUsage;
    }

    const std::string prefix = "dscalc log export: ";
    try {
        std::vector<measures::Measure> rows;
        if (const auto file = options.Value("log")) {
            std::string text;
            try {
                text = ReadWholeFile(*file, measures::kMaxLogBytes);
            } catch (const Fault& fault) {
                const std::string why = fault.FileCode() == kDamagedFileFault
                                            ? "it is not a plain file of at most 256 MB"
                                            : fault.Message();
                err << prefix << *file << " cannot be read: " << why << ".\n";
                return kRefused;
            }
            rows = measures::ParseLog(text, *file);
        } else {
            rows = measures::ReadLog();
        }
        if (rows.empty()) {
            err << prefix << "The log holds no measures yet.\n";
            return kRefused;
        }
        const auto wds = options.Value("wds");
        const auto name = options.Value("name");
        if (wds || name) {
            measures::Row wanted{};
            if (name) wanted[measures::IndexOf(measures::Column::Discoverer)] = *name;
            const std::string key = name ? measures::PairKey(wanted) : "";
            std::erase_if(rows, [&](const measures::Measure& row) {
                const std::string rowWds(row.Text(measures::Column::Wds));
                if (wds && TrimmedBlanks(rowWds) != TrimmedBlanks(*wds)) return true;
                return name && measures::PairKey(row) != key;
            });
            if (rows.empty()) {
                err << prefix << "The log holds no measures of that pair.\n";
                return kRefused;
            }
        }
        std::vector<measures::ExportLine> lines;
        if (options.Has("combine")) {
            lines = measures::CombineByPair(rows, within);
        } else {
            for (const measures::Measure& row : rows) lines.push_back(measures::CombineRows({row}));
        }
        if (format == "catalogue") {
            out << measures::CatalogueText(lines, {observer});
        } else if (format == "csv") {
            out << measures::JournalCsv(lines);
        } else {
            out << measures::JournalLatex(lines);
        }
    } catch (const InputRefused& refusal) {
        err << prefix << OneLine(refusal.Text()) << '\n';
        return kRefused;
    } catch (const Fault& fault) {
        err << prefix << OneLine(WithFinalStop(fault.Message())) << '\n';
        return kRefused;
    }
    return kAllGiven;
}

}  // namespace dscalc::cli
