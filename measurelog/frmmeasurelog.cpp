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
#include "common/measures/orbit_residuals.h"
#include "common/numbers.h"
#include "common/ui/dialogs.h"

namespace dscalc {

namespace {

constexpr const char* kLogCaption = "Measures Log";
constexpr const char* kExportCaption = "Export";

// The figures every measure has: the calculators read an all-blank field as
// 0, but a cell emptied here would turn a measure into one of 0 without a
// word, so it is refused. (The standard deviations and the aperture may be
// empty: not known.)
bool NeedsFigure(measures::Column column) {
    using measures::Column;
    return column == Column::Epoch || column == Column::PositionAngle ||
           column == Column::Separation || column == Column::Latitude ||
           column == Column::Longitude;
}

std::string Fixed(double value, int decimals) { return FormatFixed(value, 0, decimals); }

}  // namespace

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
    tblLog.SetName("Measures");
    edtObserver.SetName("Observer");
    // Enter after the name exports; it must never press Delete, the first
    // button in Tab order.
    edtObserver.PressOnEnter(btnExport);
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
        "any text: your name as the catalogue should credit it; needed for the catalogue text");
}

void TfrmMeasureLog::LoadLog() {
    RunClick([this] { ReadRows(); });
}

void TfrmMeasureLog::ReadRows() {
    orbits_.clear();
    rows_.clear();
    undo_.clear();
    damaged_ = false;
    text_.clear();
    try {
        std::string text = measures::ReadLogText();
        rows_ = measures::ParseLog(text, measures::LogFilePath());
        text_ = std::move(text);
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
    std::vector<ui::Table::Cells> cells;
    cells.reserve(rows_.size());
    const measures::AttachedOrbitIndex orbits(orbits_);
    for (const measures::Row& row : rows_) cells.push_back(CellsOf(row, orbits));
    tblLog.SetRows(std::move(cells));
    ShowWhere();
    ShowCombined();
}

std::vector<measures::Row> TfrmMeasureLog::SelectedRows() const {
    std::vector<measures::Row> rows;
    const std::vector<std::size_t>& selected = tblLog.Selection();
    // In the order shown.
    for (std::size_t index : tblLog.Order()) {
        if (std::binary_search(selected.begin(), selected.end(), index) && index < rows_.size())
            rows.push_back(rows_[index]);
    }
    return rows;
}

void TfrmMeasureLog::ShowCombined() {
    const std::vector<measures::Row> rows = SelectedRows();
    std::set<std::string> pairs;
    for (const measures::Row& row : rows) pairs.insert(measures::PairKey(row));
    for (ui::ResultLabel* label :
         {&lblEpoch, &lblPA, &lblPASpread, &lblSep, &lblSepSpread, &lblNights})
        label->SetCaption("");
    if (pairs.size() != 1) {
        lblPair.SetCaption(pairs.empty() ? "" : "several pairs");
        return;
    }
    const measures::PairMean mean = measures::CombineRows(rows);
    lblPair.SetCaption(mean.discoverer.empty() ? mean.wds : mean.discoverer);
    lblEpoch.SetCaption(Fixed(mean.epoch, 3));
    lblPA.SetCaption(PositionAngleText(Real(mean.positionAngle), 0, 1));
    lblSep.SetCaption(Fixed(mean.separation, 2));
    // One row has no spread.
    if (mean.rows > 1) {
        lblPASpread.SetCaption(Fixed(mean.positionAngleSpread, 1));
        lblSepSpread.SetCaption(Fixed(mean.separationSpread, 2));
    }
    lblNights.SetCaption(std::to_string(mean.nights));
}

void TfrmMeasureLog::Save(const std::vector<measures::Row>& rows) {
    if (damaged_) {
        throw InputRefused("The measures log does not read; it is left as it is. ", kLogCaption);
    }
    std::optional<std::string> written = measures::ReplaceLog(text_, rows);
    if (!written) {
        // Another window added to the log since it was read: what it added
        // is kept, and the observer sees the log as it is now.
        ReadRows();
        throw InputRefused(
            "The measures log has changed since this window read it. It is shown again as it is "
            "now: make the change again. ",
            kLogCaption);
    }
    text_ = std::move(*written);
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
    if (row >= rows_.size() || *checked.value == rows_[row][column]) return *checked.value;
    std::vector<measures::Row> after = rows_;
    after[row][column] = *checked.value;
    Save(after);
    undo_.push_back({{}, row, column, rows_[row][column]});
    rows_ = std::move(after);
    // An edited epoch, measure or designation moves the measure against its
    // orbit, or to another orbit.
    const ui::Table::Cells cells = CellsOf(rows_[row], measures::AttachedOrbitIndex(orbits_));
    for (std::size_t c = measures::kColumnCount; c < cells.size(); ++c)
        tblLog.SetCell(row, c, cells[c]);
    ShowCombined();
    return *checked.value;
}

void TfrmMeasureLog::DeleteRows() {
    const std::vector<std::size_t> selected = tblLog.Selection();
    if (selected.empty()) throw InputRefused("Select the rows to delete. ", kLogCaption);
    Change change;
    std::vector<measures::Row> after;
    after.reserve(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (std::binary_search(selected.begin(), selected.end(), i)) {
            change.deleted.emplace_back(i, rows_[i]);
        } else {
            after.push_back(rows_[i]);
        }
    }
    Save(after);
    undo_.push_back(std::move(change));
    rows_ = std::move(after);
    ShowRows();
}

void TfrmMeasureLog::Undo() {
    if (undo_.empty()) throw InputRefused("Nothing to undo. ", kLogCaption);
    const Change& change = undo_.back();
    std::vector<measures::Row> after = rows_;
    std::vector<std::size_t> restored;
    if (!change.deleted.empty()) {
        // Back at their places, the earliest first, so that each index is
        // the one it had before the deletion.
        for (const auto& [index, row] : change.deleted) {
            const std::size_t at = std::min(index, after.size());
            after.insert(after.begin() + static_cast<std::ptrdiff_t>(at), row);
            restored.push_back(at);
        }
    } else if (change.row < after.size()) {
        after[change.row][change.column] = change.oldText;
    }
    Save(after);
    undo_.pop_back();
    rows_ = std::move(after);
    ShowRows();
    tblLog.Select(std::move(restored));
}

void TfrmMeasureLog::SelectPair() {
    const std::vector<measures::Row> rows = SelectedRows();
    if (rows.empty()) throw InputRefused("Select a row of the pair. ", kLogCaption);
    std::set<std::string> pairs;
    for (const measures::Row& row : rows) pairs.insert(measures::PairKey(row));
    std::vector<std::size_t> all;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (pairs.count(measures::PairKey(rows_[i]))) all.push_back(i);
    }
    tblLog.Select(std::move(all));
}

void TfrmMeasureLog::Export() {
    std::vector<measures::Row> rows;
    if (radSelected.Checked()) {
        rows = SelectedRows();
        if (rows.empty())
            throw InputRefused("Select the rows to export, or choose All. ", kExportCaption);
    } else {
        for (std::size_t index : tblLog.Order()) rows.push_back(rows_[index]);
        if (rows.empty()) throw InputRefused("The log holds no measures yet. ", kExportCaption);
    }
    std::vector<measures::ExportLine> lines;
    if (radCombined.Checked()) {
        lines = measures::CombineByPair(rows);
    } else {
        for (const measures::Row& row : rows) lines.push_back(measures::CombineRows({row}));
    }
    std::string text, suggested, filter;
    if (radCatalogue.Checked()) {
        if (edtObserver.Text().find_first_not_of(" ") == std::string::npos)
            throw InputRefused("Type the observer's name for the catalogue. ", kExportCaption);
        text = measures::CatalogueText(lines, {edtObserver.Text()});
        suggested = "measures.txt";
        filter = "Text (*.txt)";
    } else if (radCsv.Checked()) {
        text = measures::JournalCsv(lines);
        suggested = "measures.csv";
        filter = "CSV (*.csv)";
    } else {
        text = measures::JournalLatex(lines);
        suggested = "measures.tex";
        filter = "LaTeX (*.tex)";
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
}

// Measures against attached orbits.

namespace {

constexpr const char* kOrbitCaption = "Attached Orbits";

std::string PairName(const measures::Row& row) {
    const std::string& discoverer = row[measures::IndexOf(measures::Column::Discoverer)];
    return discoverer.empty() ? row[measures::IndexOf(measures::Column::Wds)] : discoverer;
}

}  // namespace

ui::Table::Cells TfrmMeasureLog::CellsOf(const measures::Row& row,
                                         const measures::AttachedOrbitIndex& orbits) const {
    ui::Table::Cells cells(row.begin(), row.end());
    if (const measures::AttachedOrbit* attached = orbits.Of(row)) {
        const measures::Residual r =
            measures::ResidualOf(row, attached->elements, FrameOf(attached->orbit));
        cells.insert(cells.end(),
                     {r.positionAngle, r.separation, r.positionAngleOC, r.separationOC, r.note});
    }
    // Empty orbit cells for a pair without an orbit, so that an edit that
    // takes a measure away from its orbit empties them.
    cells.resize(tblLog.Headings().size());
    return cells;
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

measures::Row TfrmMeasureLog::SelectedPairRow() const {
    const std::vector<measures::Row> rows = SelectedRows();
    if (rows.empty()) throw InputRefused("Select a row of the pair. ", kOrbitCaption);
    std::set<std::string> pairs;
    for (const measures::Row& row : rows) pairs.insert(measures::PairKey(row));
    if (pairs.size() > 1) throw InputRefused("Select rows of one pair only. ", kOrbitCaption);
    return rows.front();
}

void TfrmMeasureLog::AttachOrbit() {
    const measures::Row row = SelectedPairRow();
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
    const measures::Row row = SelectedPairRow();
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
        text += ", P " + ElementTexts(orbit).period + " y";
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
    const measures::Row row = SelectedPairRow();
    if (!measures::DetachOrbit(row)) {
        throw InputRefused("No orbit is attached to " + PairName(row) + ". ", kOrbitCaption);
    }
    ShowOrbitsAgain();
}

}  // namespace dscalc
