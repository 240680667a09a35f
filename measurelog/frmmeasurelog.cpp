#include "frmmeasurelog.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "common/angles.h"
#include "common/datafiles.h"
#include "common/faults.h"
#include "common/measures/combine.h"
#include "common/measures/exports.h"
#include "common/measures/import.h"
#include "common/measures/orbit_residuals.h"
#include "common/numbers.h"
#include "common/ui/dialogs.h"

namespace dscalc {

namespace {

constexpr const char* kLogCaption = "Measures Log";
constexpr const char* kExportCaption = "Export";

// The figures every measure has: the calculators read an all-blank field as
// 0, but a cell emptied here would turn a measure into one of 0 without a
// word, so it is refused. (The standard deviations, the count, the aperture
// and the site may be empty: not known.)
bool NeedsFigure(measures::Column column) {
    using measures::Column;
    return column == Column::Epoch || column == Column::PositionAngle ||
           column == Column::Separation;
}

std::string Fixed(double value, int decimals) { return FormatFixed(value, 0, decimals); }

// The observer's name for the catalogue, kept from one export to the next
// beside the other settings.
std::filesystem::path ObserverFilePath() { return ConfigDirectory() / "observer.txt"; }

std::string SavedObserver() {
    try {
        std::string text = ReadWholeFile(ObserverFilePath(), 4096);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        // One line of text; anything else is no name of ours.
        if (text.find_first_of("\r\n") != std::string::npos) return {};
        return text;
    } catch (const Fault&) {
        return {};  // none saved yet, or not readable: the field starts empty
    }
}

void SaveObserver(const std::string& name) {
    try {
        if (name != SavedObserver()) WriteWholeFile(ObserverFilePath(), name + "\n");
    } catch (const Fault&) {
        // The export is written; only the name is not kept for next time.
    }
}

// A line for the label under the export options, which is two lines high
// and does not wrap: a text longer than one line holds is broken at the
// blank nearest its middle.
std::string InTwoLines(std::string text) {
    constexpr std::size_t kOneLine = 56;  // characters, at the window's first width
    if (text.size() <= kOneLine) return text;
    const std::size_t middle = text.size() / 2;
    const std::size_t before = text.rfind(' ', middle);
    const std::size_t after = text.find(' ', middle);
    std::size_t at = before;
    if (before == std::string::npos ||
        (after != std::string::npos && after - middle < middle - before))
        at = after;
    if (at != std::string::npos) text[at] = '\n';
    return text;
}

std::string Plural(std::size_t count, const std::string& one, const std::string& many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::vector<std::string> TfrmMeasureLog::CombinedHeadings() {
    return {"Pair", "Epoch", "PA", "PA s.d.", "Sep", "Sep s.d.", "Nights"};
}

std::vector<std::string> TfrmMeasureLog::LogHeadings() {
    std::vector<std::string> headings;
    for (std::size_t i = 0; i < measures::kColumnCount; ++i)
        headings.emplace_back(measures::InfoOf(measures::ColumnAt(i)).heading);
    return headings;
}

std::vector<std::string> TfrmMeasureLog::TableHeadings() {
    std::vector<std::string> headings = LogHeadings();
    headings.insert(headings.end(), {"PA of date", "Sep (orbit)", "O-C PA", "O-C Sep", "O-C note"});
    return headings;
}

TfrmMeasureLog::TfrmMeasureLog()
    : ui::Form(DSCALC_PROGRAM_NAME, "Double Star Measures", 768, 560, 13) {
    ShowMenuBar();
    // A larger window is a larger log and more nights combined: the two
    // tables share the added height, the log takes the added width; the
    // export's choices keep to the bottom right beside Observer and Quit.
    GrowRowsAt({160, 404});
    grpCombined.GrowRowAt(106);
    GrowColumnAt(578);
    tblLog.SetName("Measures");
    tblCombined.SetName("Nights Combined");
    edtObserver.SetName("Observer");
    edtWithin.SetName("Combine nights within: years");
    edtWithin.SetText("1");
    edtWithin.OnTextChanged([this] { ShowCombined(); });
    edtObserver.SetText(SavedObserver());
    // Enter after the name exports; it must never press Delete, the first
    // button in Tab order.
    edtObserver.PressOnEnter(btnExport);
    edtWithin.PressOnEnter(btnExport);
    tblLog.SetCellCheck([this](std::size_t row, std::size_t column, const std::string& typed) {
        return EditCell(row, column, typed);
    });
    tblLog.OnSelectionChanged([this] { ShowCombined(); });
    tblLog.PressOnDelete(btnDelete);
    tblLog.PressOnUndo(btnUndo);
    SetTips();
    LoadLog();
}

void TfrmMeasureLog::SetTips() {
    tblLog.SetTip(
        "the measures log, a row per reduced night; click a heading to sort, "
        "double-click a cell to edit it");
    edtObserver.SetTip(
        "any text: your name as the catalogue should credit it; needed for the catalogue text, "
        "and kept for the next time");
    edtWithin.SetTip(
        "years, more than 0: a pair's nights within this span of the first of them are one "
        "line; 1 by default");
}

void TfrmMeasureLog::LoadLog() {
    RunClick([this] { ReadRows(); });
}

void TfrmMeasureLog::ReadRows() {
    orbits_.clear();
    rows_.clear();
    undo_.clear();
    damaged_ = false;
    residuals_.clear();
    stamp_ = {};
    try {
        const auto text = std::make_shared<const std::string>(measures::ReadLogText());
        rows_ = measures::ParseLog(text, measures::LogFilePath());
        stamp_ = measures::StampOf(*text);
    } catch (...) {
        // Shown empty and never rewritten until it reads whole again.
        damaged_ = true;
        ShowRows();
        throw;
    }
    ReadOrbits();
}

void TfrmMeasureLog::ShowWhere() {
    const std::string path = ShownPath(measures::LogFilePath());
    if (damaged_) {
        lblWhere.SetCaption("The measures log " + path + " does not read; it is left as it is.");
    } else if (rows_.empty()) {
        lblWhere.SetCaption(
            "No measures yet: reduce a night in filarobs or hoopobs and choose Add to Log… "
            "(Ctrl+L).");
    } else {
        std::string orbits;
        if (!orbits_.empty()) {
            orbits = "; " + std::to_string(orbits_.size()) +
                     (orbits_.size() == 1 ? " orbit attached: " : " orbits attached: ") +
                     ShownPath(measures::AttachedOrbitsFilePath());
        }
        lblWhere.SetCaption("Measures log: " + path + " (" + std::to_string(rows_.size()) +
                            (rows_.size() == 1 ? " row)" : " rows)") + orbits);
    }
}

void TfrmMeasureLog::ShowRows() {
    residuals_.clear();
    if (!orbits_.empty()) {
        const measures::AttachedOrbitIndex orbits(orbits_);
        residuals_.reserve(rows_.size());
        for (const measures::Measure& row : rows_) residuals_.push_back(ResidualOfRow(row, orbits));
    }
    // The table asks for the cells it shows: a long log is not copied.
    tblLog.SetSource(rows_.size(),
                     [this](std::size_t row, std::size_t column) { return CellText(row, column); });
    ShowWhere();
    ShowCombined();
}

std::vector<const measures::Measure*> TfrmMeasureLog::SelectedRows() const {
    std::vector<const measures::Measure*> rows;
    const std::vector<std::size_t>& selected = tblLog.Selection();
    // In the order shown.
    for (std::size_t index : tblLog.Order()) {
        if (std::binary_search(selected.begin(), selected.end(), index) && index < rows_.size())
            rows.push_back(&rows_[index]);
    }
    return rows;
}

std::vector<const measures::Measure*> TfrmMeasureLog::RowsWith(
    std::size_t row, const measures::Measure* measure) const {
    std::vector<const measures::Measure*> rows;
    rows.reserve(rows_.size());
    for (const measures::Measure& each : rows_) rows.push_back(&each);
    if (row < rows.size()) rows[row] = measure;
    return rows;
}

double TfrmMeasureLog::SpanYears() const { return measures::ReadSpanYears(edtWithin.Text()); }

void TfrmMeasureLog::ShowCombined() {
    // The selected rows where they are, in the order shown: a selection of
    // a whole long log is not copied for this.
    const std::vector<const measures::Measure*> rows = SelectedRows();
    std::vector<ui::Table::Cells> lines;
    double span = measures::kDefaultSpanYears;
    try {
        span = SpanYears();
    } catch (const InputRefused&) {
        // Shown once the span reads; Export says why it does not.
        tblCombined.SetRows({});
        return;
    } catch (const Fault&) {
        // A span beyond the range of a number ("1e400"): as above.
        tblCombined.SetRows({});
        return;
    }
    for (const measures::PairMean& mean : measures::CombineByPair(rows, span)) {
        const bool several = mean.rows > 1;
        lines.push_back({mean.discoverer.empty() ? mean.wds : mean.discoverer, Fixed(mean.epoch, 3),
                         PositionAngleText(Real(mean.positionAngle), 0, 1),
                         // One row has no spread.
                         several ? Fixed(mean.positionAngleSpread, 1) : "",
                         Fixed(mean.separation, 2), several ? Fixed(mean.separationSpread, 2) : "",
                         std::to_string(mean.nights)});
    }
    tblCombined.SetRows(std::move(lines));
}

void TfrmMeasureLog::Save(const std::vector<const measures::Measure*>& rows) {
    if (damaged_) {
        throw InputRefused("The measures log does not read; it is left as it is. ", kLogCaption);
    }
    const std::optional<measures::LogStamp> written = measures::ReplaceLog(stamp_, rows);
    if (!written) {
        // Another window added to the log since it was read: what it added
        // is kept, and the observer sees the log as it is now.
        ReadRows();
        throw InputRefused(
            "The measures log has changed since this window read it. It is shown again as it is "
            "now: make the change again. ",
            kLogCaption);
    }
    stamp_ = *written;
}

std::string TfrmMeasureLog::EditCell(std::size_t row, std::size_t column,
                                     const std::string& typed) {
    if (column >= measures::kColumnCount) {
        throw InputRefused(
            "The orbit's columns are worked out from the attached orbit: edit the measure, or "
            "attach another orbit. ",
            "Input Error");
    }
    const measures::Column which = measures::ColumnAt(column);
    if (NeedsFigure(which) && typed.find_first_not_of(" \t") == std::string::npos) {
        throw InputRefused(
            std::string(measures::InfoOf(which).heading) + " cannot be empty: type a number. ",
            "Input Error");
    }
    const measures::CheckedCell checked = measures::CheckCell(which, typed);
    if (!checked.value) throw InputRefused(checked.refusal, "Input Error");
    if (row >= rows_.size() || *checked.value == rows_[row].Text(which)) return *checked.value;
    measures::Row cells = rows_[row].Cells();
    cells[column] = *checked.value;
    const std::string filled = FillDesignation(row, which, cells);
    measures::CheckedMeasure edited = measures::CheckMeasure(cells);
    if (!edited.measure) throw InputRefused(edited.refusal, "Input Error");
    Save(RowsWith(row, &*edited.measure));
    if (!filled.empty()) lblDone.SetCaption(InTwoLines(filled));
    Change change;
    change.edited.emplace_back(row, std::move(rows_[row]));
    undo_.push_back(std::move(change));
    rows_[row] = std::move(*edited.measure);
    // An edited epoch, measure or designation moves the measure against its
    // orbit, or to another orbit.
    if (!residuals_.empty()) {
        residuals_[row] = ResidualOfRow(rows_[row], measures::AttachedOrbitIndex(orbits_));
        for (std::size_t c = measures::kColumnCount; c < tblLog.Headings().size(); ++c)
            tblLog.SetCell(row, c, CellText(row, c));
    }
    ShowCombined();
    return *checked.value;
}

std::string TfrmMeasureLog::FillDesignation(std::size_t row, measures::Column typed,
                                            measures::Row& cells) {
    using measures::Column;
    using measures::IndexOf;
    if (typed != Column::Wds && typed != Column::Discoverer) return {};
    const Column other = typed == Column::Wds ? Column::Discoverer : Column::Wds;
    if (cells[IndexOf(typed)].empty() || !cells[IndexOf(other)].empty()) return {};
    const WdsCatalogue* catalogue = nullptr;
    try {
        catalogue = &wdsCatalogue_.Get();
    } catch (const InputRefused&) {
        return {};  // filling is a convenience: a missing catalogue says nothing
    } catch (const Fault&) {
        return {};
    }
    const DesignationFill fill = ::dscalc::FillDesignation(*catalogue, cells[IndexOf(Column::Wds)],
                                                           cells[IndexOf(Column::Discoverer)]);
    const std::string& found = typed == Column::Wds ? fill.discoverer : fill.wds;
    const std::string where = "Row " + std::to_string(row + 1) + ": ";
    if (found.empty()) return fill.why.empty() ? "" : where + fill.why;
    const measures::CheckedCell checked = measures::CheckCell(other, found);
    if (!checked.value) return {};
    cells[IndexOf(other)] = *checked.value;
    return where + (other == Column::Wds ? "WDS " : "") + *checked.value +
           " from the double-star catalogue.";
}

void TfrmMeasureLog::DeleteRows() {
    const std::vector<std::size_t> selected = tblLog.Selection();
    if (selected.empty()) throw InputRefused("Select the rows to delete. ", kLogCaption);
    std::vector<const measures::Measure*> after;
    after.reserve(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (!std::binary_search(selected.begin(), selected.end(), i)) after.push_back(&rows_[i]);
    }
    Save(after);
    after = {};
    // The rows that stay moved up in place: a long log is never held twice.
    Change change;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (std::binary_search(selected.begin(), selected.end(), i)) {
            change.deleted.emplace_back(i, std::move(rows_[i]));
        } else {
            if (kept != i) rows_[kept] = std::move(rows_[i]);
            ++kept;
        }
    }
    rows_.resize(kept);
    undo_.push_back(std::move(change));
    ShowRows();
}

void TfrmMeasureLog::Undo() {
    if (undo_.empty()) throw InputRefused("Nothing to undo. ", kLogCaption);
    Change& change = undo_.back();
    std::vector<std::size_t> restored;
    if (!change.added.empty()) {
        // An import taken back: the rows it added, at the end of the log.
        const std::size_t first = std::min(rows_.size(), change.added.front());
        std::vector<const measures::Measure*> after = RowsWith(rows_.size(), nullptr);
        after.resize(first);
        Save(after);
        rows_.resize(first);
    } else if (!change.deleted.empty()) {
        // Back at their places, merged with the rows that stayed in one pass
        // (an insertion a row made undoing the deletion of a long log take
        // minutes): each index is the one the row had before the deletion.
        std::vector<const measures::Measure*> merged;
        merged.reserve(rows_.size() + change.deleted.size());
        std::size_t kept = 0;
        for (const auto& [index, row] : change.deleted) {
            while (merged.size() < index && kept < rows_.size()) merged.push_back(&rows_[kept++]);
            restored.push_back(merged.size());
            merged.push_back(&row);
        }
        while (kept < rows_.size()) merged.push_back(&rows_[kept++]);
        Save(merged);
        merged = {};
        // The same merge in place, from the end.
        const std::size_t stayed = rows_.size();
        rows_.resize(stayed + change.deleted.size());
        std::size_t from = stayed;
        std::size_t next = change.deleted.size();
        for (std::size_t place = rows_.size(); place-- > 0;) {
            if (next > 0 && restored[next - 1] == place) {
                rows_[place] = std::move(change.deleted[--next].second);
            } else {
                rows_[place] = std::move(rows_[--from]);
            }
        }
    } else {
        std::vector<const measures::Measure*> after = RowsWith(rows_.size(), nullptr);
        for (const auto& [index, row] : change.edited) {
            if (index < after.size()) after[index] = &row;
        }
        Save(after);
        for (auto& [index, row] : change.edited) {
            if (index < rows_.size()) rows_[index] = std::move(row);
        }
    }
    undo_.pop_back();
    ShowRows();
    tblLog.Select(std::move(restored));
}

void TfrmMeasureLog::SelectPair() {
    const std::vector<const measures::Measure*> rows = SelectedRows();
    if (rows.empty()) throw InputRefused("Select a row of the pair. ", kLogCaption);
    std::set<std::string> pairs;
    for (const measures::Measure* row : rows) pairs.insert(measures::PairKey(*row));
    std::vector<std::size_t> all;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (pairs.count(measures::PairKey(rows_[i]))) all.push_back(i);
    }
    tblLog.Select(std::move(all));
}

void TfrmMeasureLog::Export() {
    std::vector<const measures::Measure*> rows;
    if (radSelected.Checked()) {
        rows = SelectedRows();
        if (rows.empty())
            throw InputRefused("Select the rows to export, or choose All. ", kExportCaption);
    } else {
        for (std::size_t index : tblLog.Order()) rows.push_back(&rows_[index]);
        if (rows.empty()) throw InputRefused("The log holds no measures yet. ", kExportCaption);
    }
    std::vector<measures::ExportLine> lines;
    if (radCombined.Checked()) {
        lines = measures::CombineByPair(rows, SpanYears());
    } else {
        for (const measures::Measure* row : rows) lines.push_back(measures::CombineRows({*row}));
    }
    std::string text, suggested, filter, what;
    if (radCatalogue.Checked()) {
        if (edtObserver.Text().find_first_not_of(" ") == std::string::npos)
            throw InputRefused("Type the observer's name for the catalogue. ", kExportCaption);
        text = measures::CatalogueText(lines, {edtObserver.Text()});
        suggested = "measures.txt";
        filter = "Text (*.txt)";
        what = "catalogue text";
    } else if (radCsv.Checked()) {
        text = measures::JournalCsv(lines);
        suggested = "measures.csv";
        filter = "CSV (*.csv)";
        what = "journal table (CSV)";
    } else {
        text = measures::JournalLatex(lines);
        suggested = "measures.tex";
        filter = "LaTeX (*.tex)";
        what = "journal table (LaTeX)";
    }
    const std::optional<std::string> path =
        ui::CurrentDialogs().SaveFileBox("Export Measures", suggested, {filter, "All files (*)"});
    if (!path) return;
    try {
        WriteWholeFile(*path, text);
    } catch (const Fault& fault) {
        throw InputRefused(
            *path + " could not be written: " + fault.Message() + ". Nothing was written. ",
            kExportCaption);
    }
    if (radCatalogue.Checked()) SaveObserver(edtObserver.Text());
    lblDone.SetCaption("Wrote the " + what + ", " + Plural(lines.size(), "line", "lines") + " of " +
                       Plural(rows.size(), "measure", "measures") + ", to " + ShownPath(*path) +
                       ".");
}

void TfrmMeasureLog::Import() {
    if (damaged_) {
        throw InputRefused("The measures log does not read; it is left as it is. ", kLogCaption);
    }
    constexpr const char* kImportCaption = "Import Measures";
    const std::optional<std::string> path = ui::CurrentDialogs().OpenFileBox(
        kImportCaption, "", {"CSV (*.csv)", "Text (*.txt)", "All files (*)"});
    if (!path) return;
    std::string text;
    try {
        text = ReadWholeFile(*path, 64u * 1024u * 1024u);
    } catch (const Fault& fault) {
        const std::string why = fault.FileCode() == kDamagedFileFault
                                    ? "it is not a plain file of at most 64 MB"
                                    : fault.Message();
        throw InputRefused(*path + " cannot be read: " + why + ". Nothing was added. ",
                           kImportCaption);
    }
    const measures::ImportFile file = measures::ReadImportFile(text, ShownPath(*path));
    // The mapping first: a field a measure's figure, offering the file's
    // column names; as the last import of a file of these names mapped it,
    // or as the names suggest.
    const std::optional<measures::RememberedImport> remembered =
        measures::RememberedFor(file.header);
    measures::ImportMapping shown = measures::GuessMapping(file.header);
    if (remembered) {
        try {
            shown = measures::ParseMapping(remembered->mapping, file.header);
        } catch (const InputRefused&) {
            // A remembered mapping that no longer reads: the guess stands.
        }
    }
    const measures::RememberedImport last =
        remembered ? *remembered : measures::LastImportChoices();
    std::vector<std::string> choices{""};
    choices.insert(choices.end(), file.header.begin(), file.header.end());
    std::vector<ui::FieldRequest> fields;
    for (const measures::ImportFieldInfo& info : measures::ImportFields()) {
        const auto& index = shown[static_cast<std::size_t>(info.field)];
        fields.push_back({std::string(info.label), index ? file.header[*index] : "",
                          "the file's column for this (its name or number), or empty for none",
                          false, false, choices});
    }
    fields.push_back({"Method of rows without one", last.method,
                      "filar micrometer, ring micrometer, CCD...: the method of the rows the "
                      "file gives none for",
                      false});
    fields.push_back({"Observer of rows without one", last.observer,
                      "who measured the rows the file names no observer for; empty: you",
                      false});
    fields.push_back({"Aperture (mm) of rows without one", last.aperture,
                      "the telescope's aperture in mm for the rows the file gives none for; "
                      "empty: not known",
                      false});
    constexpr const char* kSkip = "leave them out";
    constexpr const char* kAddAgain = "add them again";
    fields.push_back({"Measures already in the log", kSkip,
                      "rows of the same pair, epoch, position angle and separation as a measure "
                      "of the log (an import made twice)",
                      false, false, {kSkip, kAddAgain}});
    constexpr std::size_t kMethod = measures::kImportFieldCount;
    measures::ImportMapping mapping{};
    measures::ImportChoices chosen;
    // Designations filled in from the double-star catalogue where it is
    // there to ask.
    std::string noCatalogue;
    try {
        chosen.catalogue = &wdsCatalogue_.Get();
    } catch (const InputRefused& refusal) {
        noCatalogue = refusal.Text();
    } catch (const Fault& fault) {
        noCatalogue = fault.Message();
    }
    chosen.log = &rows_;
    (void)PromptForFields(
        kImportCaption + std::string(": Columns"), fields,
        [&](const std::vector<std::string>& answers) {
            measures::ImportMapping typed{};
            for (std::size_t i = 0; i < measures::kImportFieldCount; ++i) {
                typed[i] = measures::FindColumn(answers[i], file.header,
                                                measures::ImportFields()[i].key);
            }
            measures::CheckMappingColumns(typed, file.header);
            if (answers[kMethod + 3] != kSkip && answers[kMethod + 3] != kAddAgain) {
                throw InputRefused("Measures already in the log are either left out or added "
                                   "again, not '" +
                                       answers[kMethod + 3] + "'. ",
                                   kImportCaption);
            }
            mapping = typed;
            chosen.method = answers[kMethod];
            chosen.observer = answers[kMethod + 1];
            chosen.aperture = answers[kMethod + 2];
            chosen.duplicates = answers[kMethod + 3] == kSkip ? measures::Duplicates::Skip
                                                               : measures::Duplicates::Add;
            // Refuses a mapping without a designation or a figure, and an
            // observer or aperture the log would not keep.
            (void)measures::PreviewImport(file, mapping, chosen);
        });
    measures::RememberImport(file.header,
                             {measures::MappingText(mapping, file.header), chosen.method,
                              chosen.observer, chosen.aperture});
    const measures::ImportPreview preview = measures::PreviewImport(file, mapping, chosen);
    std::string said = measures::PreviewText(file, mapping, preview, 200);
    if (!chosen.catalogue && measures::LacksADesignation(preview.rows))
        said += "\nNo designation filled in: " + noCatalogue;
    if (preview.rows.empty()) {
        throw InputRefused("No line of " + ShownPath(*path) + " can be added.\n" + said,
                           kImportCaption);
    }
    std::error_code sizeError;
    const std::uintmax_t logBytes = std::filesystem::file_size(measures::LogFilePath(), sizeError);
    measures::CheckLogRoom(sizeError ? 0 : logBytes, preview.rows);
    // What will be added and what is refused, before anything is: OK (or
    // Enter) adds.
    const std::optional<std::vector<std::string>> confirmed = ui::CurrentDialogs().FieldsBox(
        kImportCaption + std::string(": Add?"),
        {{"What OK adds (Cancel adds nothing)", said, "", true, true}});
    if (!confirmed) return;
    std::vector<const measures::Measure*> after = RowsWith(rows_.size(), nullptr);
    for (const measures::Measure& row : preview.rows) after.push_back(&row);
    Save(after);
    after = {};
    const std::size_t first = rows_.size();
    rows_.insert(rows_.end(), preview.rows.begin(), preview.rows.end());
    Change change;
    for (std::size_t i = first; i < rows_.size(); ++i) change.added.push_back(i);
    undo_.push_back(std::move(change));
    ShowRows();
    std::vector<std::size_t> added;
    for (std::size_t i = first; i < rows_.size(); ++i) added.push_back(i);
    tblLog.Select(std::move(added));
    lblDone.SetCaption(
        "Imported " + Plural(preview.rows.size(), "measure", "measures") + " from " +
        ShownPath(*path) +
        (preview.refused.empty()
             ? std::string(".")
             : "; " + Plural(preview.refused.size(), "line", "lines") + " refused."));
}

// Measures against attached orbits.

namespace {

constexpr const char* kOrbitCaption = "Attached Orbits";

std::string PairName(const measures::Measure& row) {
    const std::string_view discoverer = row.Text(measures::Column::Discoverer);
    return std::string(discoverer.empty() ? row.Text(measures::Column::Wds) : discoverer);
}

}  // namespace

measures::Residual TfrmMeasureLog::ResidualOfRow(const measures::Measure& row,
                                                 const measures::AttachedOrbitIndex& orbits) const {
    // Empty orbit cells for a pair without an orbit, so that an edit that
    // takes a measure away from its orbit empties them.
    const measures::AttachedOrbit* attached = orbits.Of(row);
    if (!attached) return {};
    return measures::ResidualOf(row, attached->elements, FrameOf(attached->orbit));
}

std::string TfrmMeasureLog::CellText(std::size_t row, std::size_t column) const {
    if (row >= rows_.size()) return {};
    if (column < measures::kColumnCount)
        return std::string(rows_[row].Text(measures::ColumnAt(column)));
    if (row >= residuals_.size()) return {};
    const measures::Residual& r = residuals_[row];
    switch (column - measures::kColumnCount) {
    case 0:
        return r.positionAngle;
    case 1:
        return r.separation;
    case 2:
        return r.positionAngleOC;
    case 3:
        return r.separationOC;
    case 4:
        return r.note;
    default:
        return {};
    }
}

void TfrmMeasureLog::ReadOrbits() {
    orbits_.clear();
    try {
        orbits_ = measures::ReadAttachedOrbits();
    } catch (const InputRefused&) {
        // The log is shown without orbits; the box says why.
        ShowRows();
        throw;
    }
    ShowRows();
}

measures::Measure TfrmMeasureLog::SelectedPairRow() const {
    const std::vector<const measures::Measure*> rows = SelectedRows();
    if (rows.empty()) throw InputRefused("Select a row of the pair. ", kOrbitCaption);
    std::set<std::string> pairs;
    for (const measures::Measure* row : rows) pairs.insert(measures::PairKey(*row));
    if (pairs.size() > 1) throw InputRefused("Select rows of one pair only. ", kOrbitCaption);
    return *rows.front();
}

void TfrmMeasureLog::AttachOrbit() {
    const measures::Measure row = SelectedPairRow();
    const std::string pair = PairName(row);
    const std::string line =
        PromptForValue(kOrbitCaption, "Paste the orbit catalogue's line for " + pair + ":");
    const ParsedCatalogueLine parsed = ParseCatalogueLine(line);
    if (parsed.orbit && !measures::IsOfPair(row, parsed.orbit->wds, parsed.orbit->discoverer)) {
        throw InputRefused("The line is the orbit of " + OrbitDesignation(*parsed.orbit) +
                               ", not of " + pair + ". Nothing was attached. ",
                           kOrbitCaption);
    }
    measures::AttachOrbit(line);
    ShowOrbitsAgain();
}

void TfrmMeasureLog::PickOrbit() {
    const measures::Measure row = SelectedPairRow();
    const std::string pair = PairName(row);
    const std::vector<measures::AttachedOrbit> orbits = measures::CatalogueOrbitsOf(row);
    // The pair's lines of incomplete elements are listed after its orbits,
    // so that none is left out in silence, but give no orbit when picked.
    const std::vector<PassedOverLine> incomplete = measures::IncompleteCatalogueOrbitsOf(row);
    if (orbits.empty() && incomplete.empty()) {
        throw InputRefused("The orbit catalogue " + ShownPath(OrbitCatalogueFilePath()) +
                               " holds no orbit of " + pair + ". ",
                           kOrbitCaption);
    }
    // The pair's orbits told apart as the catalogue grades and cites them.
    const auto item = [&](std::size_t i) {
        if (i >= orbits.size()) {
            const PassedOverLine& line = incomplete[i - orbits.size()];
            return "grade " + (line.grade.empty() ? std::string("?") : line.grade) + ", " +
                   (line.reference.empty() ? std::string("no reference") : line.reference) +
                   ", incomplete elements (" + line.reason + ")";
        }
        const CatalogueOrbit& orbit = orbits[i].orbit;
        std::string text = "grade " + (orbit.grade.empty() ? std::string("?") : orbit.grade);
        text += ", " + (orbit.reference.empty() ? std::string("no reference") : orbit.reference);
        text += ", P " + ListedPeriod(orbit);
        if (!orbit.lastObservation.empty()) text += ", last observed " + orbit.lastObservation;
        return text;
    };
    const auto matching = [&](const std::string& search) {
        std::vector<std::size_t> places;
        const std::string wanted = measures::NormalisedDesignation(search);
        for (std::size_t i = 0; i < orbits.size() + incomplete.size(); ++i) {
            if (measures::NormalisedDesignation(item(i)).find(wanted) != std::string::npos)
                places.push_back(i);
        }
        return places;
    };
    const auto list = [&](const std::string& search) {
        ui::PickItems found;
        for (std::size_t i : matching(search)) found.items.push_back(item(i));
        return found;
    };
    const std::optional<ui::PickAnswer> picked =
        PickFromList("Orbits of " + pair,
                     "&Grade, reference, period or year of the last observation:", list, "");
    if (!picked) return;
    const std::size_t chosen = matching(picked->search)[picked->index];
    if (chosen >= orbits.size()) {
        const PassedOverLine& line = incomplete[chosen - orbits.size()];
        throw InputRefused(PassedOverDesignation(line) + " (line " + std::to_string(line.number) +
                               " of the catalogue) has incomplete elements: " + line.reason +
                               ". Nothing was attached. ",
                           kOrbitCaption);
    }
    measures::AttachOrbit(orbits[chosen].line);
    ShowOrbitsAgain();
}

void TfrmMeasureLog::ShowOrbitsAgain() {
    const std::vector<std::size_t> selected = tblLog.Selection();
    ReadOrbits();
    tblLog.Select(selected);
}

void TfrmMeasureLog::DetachOrbit() {
    const measures::Measure row = SelectedPairRow();
    if (!measures::DetachOrbit(row)) {
        throw InputRefused("No orbit is attached to " + PairName(row) + ". ", kOrbitCaption);
    }
    ShowOrbitsAgain();
}

}  // namespace dscalc
