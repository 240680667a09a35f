#include "import.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "combine.h"
#include "common/faults.h"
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
        name == "discoverercode" || name == "id" || name == "object")
        return F::Discoverer;
    if (name == "epoch" || name == "year" || name == "besselianyear" || name == "epochbessel")
        return F::Epoch;
    if (name == "pa" || name == "theta" || name == "positionangle" || StartsWith(name, "padeg") ||
        StartsWith(name, "thetadeg"))
        return F::PositionAngle;
    if (name == "sep" || name == "rho" || name == "separation" || StartsWith(name, "separc") ||
        StartsWith(name, "rhoarc") || StartsWith(name, "separationarc"))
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

ImportMapping ParseMapping(const std::string& text, const std::vector<std::string>& header) {
    ImportMapping mapping{};
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        const std::string item = Trimmed(std::string_view(text).substr(start, end - start));
        start = end + 1;
        if (item.empty()) continue;
        const std::size_t equals = item.find('=');
        const std::string key = Trimmed(item.substr(0, equals));
        const auto info = std::find_if(ImportFields().begin(), ImportFields().end(),
                                       [&key](const ImportFieldInfo& f) { return f.key == key; });
        if (equals == std::string::npos || info == ImportFields().end()) {
            std::string keys;
            for (const ImportFieldInfo& f : ImportFields())
                keys += (keys.empty() ? "" : ", ") + std::string(f.key);
            throw InputRefused("'" + item +
                                   "' is not a field of the mapping: write key=column, "
                                   "the keys being " +
                                   keys + ". ",
                               kImportCaption);
        }
        const std::string column = Trimmed(item.substr(equals + 1));
        std::optional<std::size_t> index;
        for (std::size_t i = 0; i < header.size() && !index; ++i) {
            if (header[i] == column) index = i;
        }
        for (std::size_t i = 0; i < header.size() && !index; ++i) {
            if (Squeezed(header[i]) == Squeezed(column) && !Squeezed(column).empty()) index = i;
        }
        if (!index && !column.empty() &&
            column.find_first_not_of("0123456789") == std::string::npos && column.size() < 6) {
            const std::size_t number = std::stoul(column);
            if (number >= 1 && number <= header.size()) index = number - 1;
        }
        if (!index && !column.empty()) {
            throw InputRefused(
                "The file has no column '" + column + "' for " + std::string(info->key) + ". ",
                kImportCaption);
        }
        mapping[IndexOf(info->field)] = index;
    }
    return mapping;
}

std::string MappingText(const ImportMapping& mapping, const std::vector<std::string>& header) {
    std::string text;
    for (const ImportFieldInfo& info : ImportFields()) {
        const auto& index = mapping[IndexOf(info.field)];
        if (!index || *index >= header.size()) continue;
        text += (text.empty() ? "" : ",") + std::string(info.key) + "=" + header[*index];
    }
    return text;
}

ImportPreview PreviewImport(const ImportFile& file, const ImportMapping& mapping,
                            const std::string& method) {
    ImportPreview preview;
    const auto given = [&mapping](ImportField field) {
        return mapping[IndexOf(field)].has_value();
    };
    if (!given(ImportField::Wds) && !given(ImportField::Discoverer)) {
        throw InputRefused(
            "The mapping names no column of designations: name the column of the discoverer "
            "designations or of the WDS designations. ",
            kImportCaption);
    }
    for (ImportField needed :
         {ImportField::Epoch, ImportField::PositionAngle, ImportField::Separation}) {
        if (!given(needed)) {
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
        if (refusal.empty() && row[measures::IndexOf(Column::Wds)].empty() &&
            row[measures::IndexOf(Column::Discoverer)].empty())
            refusal = "the row has no designation. ";
        if (refusal.empty()) {
            // Every cell is checked by now: the measure of them, with the
            // cells no column gave.
            CheckedMeasure measure = CheckMeasure(row);
            if (measure.measure) {
                preview.rows.push_back(std::move(*measure.measure));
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
    return text;
}

}  // namespace dscalc::measures
