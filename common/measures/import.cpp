#include "import.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <unordered_map>

#include "combine.h"
#include "common/datafiles.h"
#include "common/faults.h"
#include "common/sky/wds_catalogue.h"
#include "csv.h"

namespace dscalc::measures {

namespace {

constexpr const char* kImportCaption = "Import";

// A header's name as it is compared: letters and digits only, in lower case
// ("PA (err)" -> "paerr").
std::string Squeezed(std::string_view name) {
    std::string out;
    for (unsigned char c : name) {
        if (std::isalnum(c)) out += static_cast<char>(std::tolower(c));
    }
    return out;
}

bool StartsWith(const std::string& text, std::string_view start) {
    return text.compare(0, start.size(), start) == 0;
}

bool EndsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Whether a squeezed name names the uncertainty of what `bases` name:
// "paerr", "sigmatheta", "epa", "dpa", "pasd", "rhoerror".
bool IsErrorOf(const std::string& name, std::initializer_list<std::string_view> bases) {
    static constexpr std::string_view kMarks[] = {"err", "error", "sd", "sigma", "dev", "stddev",
                                                  "std", "unc",   "e",  "d",     "s"};
    for (std::string_view base : bases) {
        for (std::string_view mark : kMarks) {
            if (name == std::string(mark) + std::string(base) ||
                name == std::string(base) + std::string(mark))
                return true;
        }
    }
    return false;
}

std::optional<ImportField> FieldOfName(const std::string& name) {
    using F = ImportField;
    if (name.empty()) return std::nullopt;
    if (IsErrorOf(name, {"pa", "theta", "positionangle", "angle"})) return F::PositionAngleSd;
    if (IsErrorOf(name, {"sep", "rho", "separation", "distance"})) return F::SeparationSd;
    if (name == "wds" || StartsWith(name, "wdsdes") || name == "wdsid" || name == "wdsname")
        return F::Wds;
    if (name == "discoverer" || name == "designation" || name == "disc" || name == "name" ||
        name == "pair" || name == "star" || name == "discovererdesignation" ||
        name == "discoverercode" || name == "id" || name == "object" || name == "identifier")
        return F::Discoverer;
    // "...obs": the observed figure, as tables of measures beside an
    // orbit's prediction name it (Tobs, PAObs, SepObs).
    if (name == "epoch" || name == "year" || name == "besselianyear" || name == "epochbessel" ||
        name == "tobs" || name == "epochobs")
        return F::Epoch;
    if (name == "pa" || name == "theta" || name == "positionangle" || StartsWith(name, "padeg") ||
        StartsWith(name, "thetadeg") || name == "paobs" || name == "thetaobs")
        return F::PositionAngle;
    if (name == "sep" || name == "rho" || name == "separation" || StartsWith(name, "separc") ||
        StartsWith(name, "rhoarc") || StartsWith(name, "separationarc") || name == "sepobs" ||
        name == "rhoobs")
        return F::Separation;
    if (name == "nights" || name == "n" || name == "nn" || name == "nnights" ||
        name == "numberofnights" || name == "nobs")
        return F::Nights;
    if (name == "notes" || name == "note" || name == "comment" || name == "comments" ||
        name == "remarks")
        return F::Notes;
    if (name == "method" || name == "technique" || name == "tech" || name == "instrument")
        return F::Method;
    if (name == "observer" || name == "obs" || name == "observercode") return F::Observer;
    if (name == "utdate" || name == "dateut") return F::UtDate;
    if (name == "aperture" || StartsWith(name, "aperturemm") || name == "aper") return F::Aperture;
    if (EndsWith(name, "deg") && (StartsWith(name, "pa") || StartsWith(name, "theta")))
        return F::PositionAngle;
    return std::nullopt;
}

std::size_t IndexOf(ImportField field) { return static_cast<std::size_t>(field); }

std::string Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// The measures an import's rows are compared with: those of the log, and
// the file's rows taken so far. One is another's duplicate when it is of
// the same pair (IsOfPair: the discoverer designations where both have one,
// else the WDS ones) with the same epoch, position angle and separation as
// the log keeps them. Kept under the pair's designation with the figures,
// so that a look-up reads only the measures of that pair and those figures,
// however many measures share the figures alone.
class DuplicateIndex {
public:
    explicit DuplicateIndex(const std::vector<Measure>* log) {
        if (!log) return;
        for (const Measure& m : *log) Index(m, {&m, 0});
    }
    // 0 for a measure of the log, the file's line for one of the file;
    // nothing when it is new.
    std::optional<std::size_t> Find(const Measure& m) const {
        const std::string figures = FiguresOf(m);
        const std::string discoverer = NormalisedDesignation(m.Text(Column::Discoverer));
        const std::string wds = NormalisedDesignation(m.Text(Column::Wds));
        // Both with a discoverer designation: the same one.
        if (const auto found = byDiscoverer_.find(discoverer + figures);
            !discoverer.empty() && found != byDiscoverer_.end())
            return found->second.line;
        // Otherwise the WDS designation, where one of the two has no
        // discoverer designation.
        if (wds.empty()) return std::nullopt;
        const auto [first, last] = byWds_.equal_range(wds + figures);
        for (auto it = first; it != last; ++it) {
            const Measure& other =
                it->second.measure ? *it->second.measure : taken_.at(it->second.line);
            if (discoverer.empty() || other.Text(Column::Discoverer).empty())
                return it->second.line;
        }
        return std::nullopt;
    }
    void Add(const Measure& m, std::size_t line) {
        taken_.emplace(line, m);
        Index(m, {nullptr, line});
    }

private:
    struct Entry {
        const Measure* measure;  // of the log; none for a row of the file
        std::size_t line;
    };
    void Index(const Measure& m, Entry entry) {
        const std::string figures = FiguresOf(m);
        const std::string discoverer = NormalisedDesignation(m.Text(Column::Discoverer));
        const std::string wds = NormalisedDesignation(m.Text(Column::Wds));
        // The first of equal measures is the one named.
        if (!discoverer.empty()) byDiscoverer_.emplace(discoverer + figures, entry);
        if (!wds.empty()) byWds_.emplace(wds + figures, entry);
    }
    static std::string FiguresOf(const Measure& m) {
        return '|' + std::string(m.Text(Column::Epoch)) + '|' +
               std::string(m.Text(Column::PositionAngle)) + '|' +
               std::string(m.Text(Column::Separation));
    }
    std::unordered_map<std::string, Entry> byDiscoverer_;
    std::unordered_multimap<std::string, Entry> byWds_;
    std::map<std::size_t, Measure> taken_;
};

}  // namespace

const std::vector<ImportFieldInfo>& ImportFields() {
    static const std::vector<ImportFieldInfo> kFields{
        {ImportField::Wds, Column::Wds, "wds", "&WDS designation"},
        {ImportField::Discoverer, Column::Discoverer, "discoverer", "&Discoverer designation"},
        {ImportField::Epoch, Column::Epoch, "epoch", "&Epoch"},
        {ImportField::PositionAngle, Column::PositionAngle, "pa", "&PA"},
        {ImportField::PositionAngleSd, Column::PositionAngleSd, "pa_sd", "PA s.d."},
        {ImportField::Separation, Column::Separation, "sep", "&Sep"},
        {ImportField::SeparationSd, Column::SeparationSd, "sep_sd", "Sep s.d."},
        {ImportField::Nights, Column::Nights, "nights", "&Nights"},
        {ImportField::Notes, Column::Notes, "notes", "N&otes"},
        {ImportField::Method, Column::Method, "method", "&Method"},
        {ImportField::Observer, Column::Observer, "observer", "O&bserver"},
        {ImportField::UtDate, Column::UtDate, "ut_date", "&UT date"},
        {ImportField::Aperture, Column::Aperture, "aperture_mm", "&Aperture (mm)"},
    };
    return kFields;
}

ImportFile ReadImportFile(std::string_view text, const std::string& shownPath) {
    std::vector<csv::ReadRecord> records;
    try {
        records = csv::ParseRecords(text);
    } catch (const csv::SyntaxError& e) {
        throw InputRefused(shownPath + " is not a CSV file: line " + std::to_string(e.Line()) +
                               ", field " + std::to_string(e.Field()) + ": " + e.what() +
                               ". Nothing was added. ",
                           kImportCaption);
    }
    // An editor's last lines of blanks are no records.
    while (!records.empty() && records.back().fields.size() == 1 &&
           Trimmed(records.back().fields.front()).empty())
        records.pop_back();
    if (records.size() < 2) {
        throw InputRefused(shownPath +
                               " holds no measures: an import takes a CSV file with a header row "
                               "naming its columns, then a row a measure. Nothing was added. ",
                           kImportCaption);
    }
    ImportFile file;
    for (const std::string& name : records.front().fields) file.header.push_back(Trimmed(name));
    for (std::size_t r = 1; r < records.size(); ++r)
        file.records.push_back({records[r].line, std::move(records[r].fields)});
    return file;
}

ImportMapping GuessMapping(const std::vector<std::string>& header) {
    ImportMapping mapping{};
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::optional<ImportField> field = FieldOfName(Squeezed(header[i]));
        // The first column of a name wins.
        if (field && !mapping[IndexOf(*field)]) mapping[IndexOf(*field)] = i;
    }
    // A double-star table's "Date" is its epoch, the Besselian year, unless
    // an epoch column stands beside it.
    for (std::size_t i = 0; i < header.size() && !mapping[IndexOf(ImportField::Epoch)]; ++i) {
        if (Squeezed(header[i]) == "date") mapping[IndexOf(ImportField::Epoch)] = i;
    }
    return mapping;
}

std::optional<std::size_t> FindColumn(const std::string& column,
                                      const std::vector<std::string>& header,
                                      std::string_view key) {
    const std::string name = Trimmed(column);
    if (name.empty()) return std::nullopt;
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (header[i] == name) return i;
    }
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (!Squeezed(name).empty() && Squeezed(header[i]) == Squeezed(name)) return i;
    }
    if (name.find_first_not_of("0123456789") == std::string::npos && name.size() < 6) {
        const std::size_t number = std::stoul(name);
        if (number >= 1 && number <= header.size()) return number - 1;
    }
    throw InputRefused("The file has no column '" + name + "' for " + std::string(key) + ". ",
                       kImportCaption);
}

namespace {

const ImportFieldInfo* FieldOfKey(std::string_view key) {
    for (const ImportFieldInfo& f : ImportFields()) {
        if (f.key == key) return &f;
    }
    return nullptr;
}

// Where a new item of a written mapping starts: at a comma followed (blanks
// aside) by a key and "=". A comma anywhere else belongs to the column's
// name ("pa=PA, deg,sep=Sep" is two items), so that a header's own names
// are written as they stand.
bool StartsItem(std::string_view rest) {
    // An empty item (",," or a comma at the end) is one of its own.
    const std::string trimmed = Trimmed(rest);
    if (trimmed.empty() || trimmed.front() == ',') return true;
    const std::size_t equals = rest.find('=');
    if (equals == std::string_view::npos) return false;
    return FieldOfKey(Trimmed(rest.substr(0, equals))) != nullptr;
}

std::vector<std::string> MappingItems(const std::string& text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() &&
            (text[i] != ',' || !StartsItem(std::string_view(text).substr(i + 1))))
            continue;
        // The first item starts at the text's start whatever it holds.
        items.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    return items;
}

std::string KeysText() {
    std::string keys;
    for (const ImportFieldInfo& f : ImportFields())
        keys += (keys.empty() ? "" : ", ") + std::string(f.key);
    return keys;
}

}  // namespace

void CheckMappingColumns(const ImportMapping& mapping, const std::vector<std::string>& header) {
    for (std::size_t a = 0; a < kImportFieldCount; ++a) {
        for (std::size_t b = a + 1; b < kImportFieldCount; ++b) {
            if (!mapping[a] || mapping[a] != mapping[b]) continue;
            const std::string name =
                *mapping[a] < header.size() ? "'" + header[*mapping[a]] + "'" : "";
            throw InputRefused("The file's column " + std::to_string(*mapping[a] + 1) + " " +
                                   name + " is given for both " +
                                   std::string(ImportFields()[a].key) + " and " +
                                   std::string(ImportFields()[b].key) +
                                   ": a column holds one figure. ",
                               kImportCaption);
        }
    }
}

ImportMapping ParseMapping(const std::string& text, const std::vector<std::string>& header) {
    return ParseMapping(text, header, ImportMapping{});
}

ImportMapping ParseMapping(const std::string& text, const std::vector<std::string>& header,
                           ImportMapping mapping) {
    std::set<std::string_view> given;
    for (const std::string& raw : MappingItems(text)) {
        const std::string item = Trimmed(raw);
        if (item.empty()) continue;
        const std::size_t equals = item.find('=');
        const ImportFieldInfo* info =
            equals == std::string::npos ? nullptr : FieldOfKey(Trimmed(item.substr(0, equals)));
        if (!info) {
            throw InputRefused("'" + item +
                                   "' is not a field of the mapping: write key=column, "
                                   "the keys being " +
                                   KeysText() + ". ",
                               kImportCaption);
        }
        if (!given.insert(info->key).second) {
            throw InputRefused("The mapping gives " + std::string(info->key) +
                                   " twice: name each field once. ",
                               kImportCaption);
        }
        mapping[IndexOf(info->field)] = FindColumn(item.substr(equals + 1), header, info->key);
    }
    CheckMappingColumns(mapping, header);
    return mapping;
}

std::string MappingText(const ImportMapping& mapping, const std::vector<std::string>& header) {
    std::string text;
    for (const ImportFieldInfo& info : ImportFields()) {
        const auto& index = mapping[IndexOf(info.field)];
        if (!index || *index >= header.size()) continue;
        // A name that would not read back as itself (blanks at its ends, an
        // "=", or a comma before a key's "=") is written as its number.
        const std::string& name = header[*index];
        const bool plain = !name.empty() && Trimmed(name) == name &&
                           name.find('=') == std::string::npos &&
                           FindColumn(name, header, info.key) == index;
        text += (text.empty() ? "" : ",") + std::string(info.key) + "=" +
                (plain ? name : std::to_string(*index + 1));
    }
    return text;
}

ImportPreview PreviewImport(const ImportFile& file, const ImportMapping& mapping,
                            const std::string& method) {
    ImportChoices choices;
    choices.method = method;
    return PreviewImport(file, mapping, choices);
}

ImportPreview PreviewImport(const ImportFile& file, const ImportMapping& mapping,
                            const ImportChoices& choices) {
    ImportPreview preview;
    // The observer and aperture of rows without one, checked as the log's
    // cells are before any row is made.
    const auto given = [](Column column, const std::string& typed, const char* what) {
        if (Trimmed(typed).empty()) return std::string();
        const CheckedCell checked = CheckCell(column, typed);
        if (!checked.value)
            throw InputRefused("The " + std::string(what) + " of rows without one: " +
                                   checked.refusal,
                               kImportCaption);
        return *checked.value;
    };
    preview.observer = given(Column::Observer, choices.observer, "observer");
    preview.aperture = given(Column::Aperture, choices.aperture, "aperture");
    const std::string& method = choices.method;
    DuplicateIndex known(choices.log);
    const auto mapped = [&mapping](ImportField field) {
        return mapping[IndexOf(field)].has_value();
    };
    if (!mapped(ImportField::Wds) && !mapped(ImportField::Discoverer)) {
        throw InputRefused(
            "The mapping names no column of designations: name the column of the discoverer "
            "designations or of the WDS designations. ",
            kImportCaption);
    }
    for (ImportField needed :
         {ImportField::Epoch, ImportField::PositionAngle, ImportField::Separation}) {
        if (!mapped(needed)) {
            const auto& info = ImportFields()[IndexOf(needed)];
            std::string label;
            for (char c : info.label) {
                if (c != '&') label += c;
            }
            throw InputRefused(
                "The mapping names no column of the " + label + ": every measure has one. ",
                kImportCaption);
        }
    }
    for (const ImportFile::Record& record : file.records) {
        // A line of a spreadsheet left empty (every cell blank) is no measure.
        if (std::all_of(record.fields.begin(), record.fields.end(),
                        [](const std::string& f) { return Trimmed(f).empty(); }))
            continue;
        Row row{};
        row[measures::IndexOf(Column::Calculator)] = "import";
        row[measures::IndexOf(Column::Method)] = Trimmed(method);
        std::string refusal;
        for (const ImportFieldInfo& info : ImportFields()) {
            const auto& index = mapping[IndexOf(info.field)];
            if (!index) continue;
            const std::string typed = *index < record.fields.size() ? record.fields[*index] : "";
            const bool needed = info.field == ImportField::Epoch ||
                                info.field == ImportField::PositionAngle ||
                                info.field == ImportField::Separation;
            std::string heading(InfoOf(info.column).heading);
            if (needed && Trimmed(typed).empty()) {
                refusal = heading + " is empty. ";
                break;
            }
            // A method column left empty in a row: the method given for all.
            if (info.field == ImportField::Method && Trimmed(typed).empty()) continue;
            const CheckedCell checked =
                CheckCell(info.column, InfoOf(info.column).text ? csv::UnguardText(typed) : typed);
            if (!checked.value) {
                refusal = heading + ": " + checked.refusal;
                break;
            }
            row[measures::IndexOf(info.column)] = *checked.value;
        }
        std::string& wds = row[measures::IndexOf(Column::Wds)];
        std::string& discoverer = row[measures::IndexOf(Column::Discoverer)];
        if (refusal.empty() && wds.empty() && discoverer.empty())
            refusal = "the row has no designation. ";
        if (refusal.empty()) {
            std::string& observer = row[measures::IndexOf(Column::Observer)];
            if (observer.empty()) observer = preview.observer;
            std::string& aperture = row[measures::IndexOf(Column::Aperture)];
            if (aperture.empty()) aperture = preview.aperture;
            // The other designation, where the catalogue knows exactly one
            // such pair; said per row added, as Add to Log says it.
            std::optional<ImportNote> filled;
            if (choices.catalogue && (wds.empty() || discoverer.empty())) {
                const DesignationFill fill = FillDesignation(*choices.catalogue, wds, discoverer);
                if (!fill.why.empty()) {
                    filled = ImportNote{record.line, "not filled in: " + fill.why};
                } else if (fill.wds != wds || fill.discoverer != discoverer) {
                    // As the log keeps the cell; a designation it would
                    // refuse is not filled in.
                    const bool ofWds = wds.empty();
                    const CheckedCell found = CheckCell(ofWds ? Column::Wds : Column::Discoverer,
                                                        ofWds ? fill.wds : fill.discoverer);
                    if (found.value) {
                        filled = ImportNote{record.line, ofWds ? "WDS " + *found.value + " for " +
                                                                     discoverer
                                                               : *found.value + " for WDS " + wds};
                        (ofWds ? wds : discoverer) = *found.value;
                    }
                }
            }
            // Every cell is checked by now: the measure of them, with the
            // cells no column gave.
            CheckedMeasure measure = CheckMeasure(row);
            if (measure.measure) {
                if (const std::optional<std::size_t> line = known.Find(*measure.measure)) {
                    const bool skip = choices.duplicates == Duplicates::Skip;
                    preview.duplicates.push_back(
                        {record.line, (*line == 0 ? std::string("already in the measures log")
                                                  : "the same measure as line " +
                                                        std::to_string(*line)) +
                                          (skip ? "; left out" : "; added again")});
                    if (skip) {
                        ++preview.skipped;
                        continue;
                    }
                }
                known.Add(*measure.measure, record.line);
                preview.rows.push_back(std::move(*measure.measure));
                if (filled) preview.filled.push_back(std::move(*filled));
            } else {
                refusal = std::string(InfoOf(measure.column).heading) + ": " + measure.refusal;
            }
        }
        if (!refusal.empty()) {
            while (!refusal.empty() && refusal.back() == ' ') refusal.pop_back();
            preview.refused.push_back({record.line, refusal});
        }
    }
    return preview;
}

std::string PreviewText(const ImportFile& file, const ImportMapping& mapping,
                        const ImportPreview& preview, std::size_t maxRefusals) {
    std::string text = "Columns:";
    for (const ImportFieldInfo& info : ImportFields()) {
        const auto& index = mapping[IndexOf(info.field)];
        if (!index || *index >= file.header.size()) continue;
        text += " " + std::string(InfoOf(info.column).heading) + " <- '" + file.header[*index] +
                "' (column " + std::to_string(*index + 1) + ");";
    }
    if (text.back() == ';') text.back() = '.';
    std::set<std::string> pairs;
    for (const Measure& row : preview.rows) pairs.insert(PairKey(row));
    text += "\n" + std::to_string(preview.rows.size()) +
            (preview.rows.size() == 1 ? " measure" : " measures") + " of " +
            std::to_string(pairs.size()) + (pairs.size() == 1 ? " pair" : " pairs") + " to add; " +
            std::to_string(preview.refused.size()) +
            (preview.refused.size() == 1 ? " line refused" : " lines refused") +
            (preview.refused.empty() ? "." : ":");
    for (std::size_t i = 0; i < preview.refused.size() && i < maxRefusals; ++i) {
        text +=
            "\nline " + std::to_string(preview.refused[i].line) + ": " + preview.refused[i].reason;
    }
    if (preview.refused.size() > maxRefusals) {
        text += "\n... and " + std::to_string(preview.refused.size() - maxRefusals) + " more.";
    }
    if (!preview.observer.empty() || !preview.aperture.empty()) {
        text += "\nRows without one are given";
        if (!preview.observer.empty()) text += " the observer " + preview.observer;
        if (!preview.observer.empty() && !preview.aperture.empty()) text += " and";
        if (!preview.aperture.empty()) text += " the aperture " + preview.aperture + " mm";
        text += ".";
    }
    const auto notes = [&text, maxRefusals](const std::vector<ImportNote>& said,
                                            const std::string& heading) {
        if (said.empty()) return;
        text += "\n" + heading;
        for (std::size_t i = 0; i < said.size() && i < maxRefusals; ++i)
            text += "\nline " + std::to_string(said[i].line) + ": " + said[i].text;
        if (said.size() > maxRefusals)
            text += "\n... and " + std::to_string(said.size() - maxRefusals) + " more.";
    };
    notes(preview.duplicates,
          std::to_string(preview.duplicates.size()) +
              (preview.duplicates.size() == 1 ? " measure is" : " measures are") +
              " in the log already" +
              (preview.skipped ? " (left out):" : " (added again, as asked):"));
    notes(preview.filled, "Designations from the double-star catalogue:");
    return text;
}

bool LacksADesignation(const std::vector<Measure>& rows) {
    return std::any_of(rows.begin(), rows.end(), [](const Measure& row) {
        return row.Text(Column::Wds).empty() || row.Text(Column::Discoverer).empty();
    });
}

void CheckLogRoom(std::uintmax_t logBytes, const std::vector<Measure>& added) {
    // The log's text of the rows alone: its header is there already.
    const std::uintmax_t grown =
        logBytes + LogText(added).size() - (logBytes == 0 ? 0 : LogText(std::vector<Row>{}).size());
    if (grown <= kMaxLogBytes) return;
    throw InputRefused("These measures would take the measures log to " +
                           std::to_string((grown + (1u << 20) - 1) >> 20) + " MB, more than the " +
                           std::to_string(kMaxLogBytes >> 20) +
                           " MB it may hold and still be read. Nothing was added. ",
                       kImportCaption);
}

namespace {

const csv::Record kChoicesHeader{"columns", "mapping", "method", "observer", "aperture_mm"};
constexpr std::size_t kRememberedSets = 50;
constexpr std::size_t kMaxChoicesBytes = 4u * 1024u * 1024u;

// A file's column names as one cell: each name as a CSV field, joined.
std::string HeaderKey(const std::vector<std::string>& header) {
    std::string key = csv::FormatRecord(csv::Record(header.begin(), header.end()));
    while (!key.empty() && (key.back() == '\n' || key.back() == '\r')) key.pop_back();
    return key;
}

std::vector<csv::Record> RememberedRecords() {
    try {
        std::vector<csv::ReadRecord> read =
            csv::ParseRecords(ReadWholeFile(ImportChoicesFilePath(), kMaxChoicesBytes));
        if (read.empty() || read[0].fields != kChoicesHeader) return {};
        std::vector<csv::Record> records;
        for (std::size_t i = 1; i < read.size(); ++i) {
            if (read[i].fields.size() == kChoicesHeader.size())
                records.push_back(std::move(read[i].fields));
        }
        return records;
    } catch (const Fault&) {
    } catch (const csv::SyntaxError&) {
    }
    return {};
}

RememberedImport ChoicesOf(const csv::Record& record) {
    return {record[1], record[2], record[3], record[4]};
}

}  // namespace

std::filesystem::path ImportChoicesFilePath() { return ConfigDirectory() / "import-choices.csv"; }

std::optional<RememberedImport> RememberedFor(const std::vector<std::string>& header) {
    const std::string key = HeaderKey(header);
    for (const csv::Record& record : RememberedRecords()) {
        if (record[0] == key) return ChoicesOf(record);
    }
    return std::nullopt;
}

RememberedImport LastImportChoices() {
    const std::vector<csv::Record> records = RememberedRecords();
    if (records.empty()) return {};
    RememberedImport last = ChoicesOf(records.front());
    last.mapping.clear();
    return last;
}

void RememberImport(const std::vector<std::string>& header, const RememberedImport& choices) {
    const std::string key = HeaderKey(header);
    std::string text = csv::FormatRecord(kChoicesHeader) +
                       csv::FormatRecord({key, choices.mapping, choices.method, choices.observer,
                                          choices.aperture});
    std::size_t kept = 1;
    for (const csv::Record& record : RememberedRecords()) {
        if (record[0] == key || kept == kRememberedSets) continue;
        text += csv::FormatRecord(record);
        ++kept;
    }
    try {
        MakePrivateFolder(ConfigDirectory());
        WriteWholeFile(ImportChoicesFilePath(), text);
    } catch (const Fault&) {
        // Only the next import's prefill is lost.
    }
}

}  // namespace dscalc::measures
