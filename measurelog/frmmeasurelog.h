// The measures log as a table: every reduced measure the filar and ring
// reductions added, sorted by any column, edited cell by cell with the
// calculators' number rules, deleted with undo; the nights of one pair
// combined (mean epoch, mean position angle as a direction, mean
// separation, their spreads); and exports for the catalogue's keepers and
// for a journal. The log file is rewritten whole after every change.
#pragma once

#include <string>
#include <vector>

#include "common/measures/attached_orbits.h"
#include "common/measures/log.h"
#include "common/measures/orbit_residuals.h"
#include "common/sky/wds_catalogue.h"
#include "common/ui/form.h"

namespace dscalc {

class TfrmMeasureLog : public ui::Form {
public:
    TfrmMeasureLog();

    // The log's column headings, in the file's order.
    static std::vector<std::string> LogHeadings();
    // The table's: the log's, then the columns of the attached orbits.
    static std::vector<std::string> TableHeadings();

    ui::Label lblWhere{*this, "", {8, 8, 744, 17}};
    ui::Table tblLog{*this,
                     {8, 30, 744, 260},
                     TableHeadings(),
                     {.editable = true}};

    // The selected rows' nights combined, a line for each span of nights of
    // each pair.
    ui::GroupBox grpCombined{*this,
                             " Nights Combined ",
                             {8, 298, 388, 180}};
    ui::Table tblCombined{grpCombined, {10, 22, 368, 122}, CombinedHeadings()};
    ui::Label lblWithin{grpCombined, "Combine nights within", {10, 154, 146, 17}};
    ui::Edit edtWithin{grpCombined, {160, 152, 50, 21}};
    ui::Label lblYears{grpCombined, "years", {216, 154, 60, 17}};

    ui::GroupBox grpFormat{*this,
                           " Export As ",
                           {404, 298, 172, 98},
                           {.color = ui::TextColor::Blue, .growY = ui::Grow::Move}};
    ui::RadioButton radCatalogue{grpFormat, "Catalogue text", {10, 22, 154, 19}, true};
    ui::RadioButton radCsv{grpFormat, "Journal table, CSV", {10, 46, 154, 19}, false};
    ui::RadioButton radLatex{grpFormat, "Journal table, LaTeX", {10, 70, 154, 19}, false};

    ui::GroupBox grpNights{*this,
                           " Nights ",
                           {580, 298, 172, 50},
                           {.color = ui::TextColor::Blue, .growY = ui::Grow::Move}};
    ui::RadioButton radCombined{grpNights, "Combined", {8, 22, 84, 19}, true};
    ui::RadioButton radEach{grpNights, "Each", {94, 22, 74, 19}, false};

    ui::GroupBox grpRows{*this,
                         " Rows ",
                         {580, 352, 172, 50},
                         {.color = ui::TextColor::Blue, .growY = ui::Grow::Move}};
    ui::RadioButton radAll{grpRows, "All", {8, 22, 84, 19}, true};
    ui::RadioButton radSelected{grpRows, "Selected", {94, 22, 74, 19}, false};

    ui::Label lblObserver{*this, "Observer", {404, 410, 70, 17}};
    ui::Edit edtObserver{*this, {478, 408, 274, 21}};
    // What the last export or import wrote, and where.
    ui::Label lblDone{*this, "", {404, 438, 348, 34}};

    ui::Button btnDelete{*this, "&Delete", {8, 490, 90, 27}, [this] { DeleteRows(); }};
    ui::Button btnUndo{*this, "&Undo", {106, 490, 90, 27}, [this] { Undo(); }};
    ui::Button btnPair{*this, "Select &Pair", {204, 490, 110, 27}, [this] { SelectPair(); }};
    ui::Button btnImport{*this, "&Import...", {322, 490, 110, 27}, [this] { Import(); }};
    ui::Button btnExport{*this, "&Export...", {440, 490, 110, 27}, [this] { Export(); }};
    ui::Button btnExit{*this, "&Quit", {662, 490, 90, 27}, [this] { Terminate(); }};

    // The buttons' commands in the menu bar, with their shortcuts.
    ui::Command cmdImport{*this, "&Import Measures…", "Ctrl+I", [this] { Import(); },
                          true,  ui::Menu::File};
    ui::Command cmdExport{*this, "&Export…", "Ctrl+E", [this] { Export(); }, true, ui::Menu::File};
    ui::Command cmdUndo{*this, "&Undo", "Ctrl+Z", [this] { Undo(); }};
    ui::Command cmdDelete{*this, "&Delete Rows", "", [this] { DeleteRows(); }};
    ui::Command cmdSelectPair{*this, "Select &Pair", "Ctrl+P", [this] { SelectPair(); }};

    // The headings of the nights combined.
    static std::vector<std::string> CombinedHeadings();

    // Reads the log again and shows it (at the start, and after a change
    // another window made); a log that does not read gets its box.
    void LoadLog();

    // Measures against attached orbits: the orbit of the selected row's
    // pair, from one line of the orbit catalogue, or taken away.
    ui::Command cmdAttachOrbit{*this, "Attach &Orbit…", "Ctrl+Shift+O", [this] { AttachOrbit(); }};
    ui::Command cmdPickOrbit{*this, "Attach Orbit from &Catalogue…", "Ctrl+Shift+K",
                             [this] { PickOrbit(); }};
    ui::Command cmdDetachOrbit{*this, "De&tach Orbit", "Ctrl+Shift+T", [this] { DetachOrbit(); }};

private:
    // One change the observer may take back: the rows edited as they were
    // before (every cell one edit changed), the rows deleted with their
    // places in the log, or the rows an import added.
    struct Change {
        std::vector<std::pair<std::size_t, measures::Measure>> edited;
        std::vector<std::pair<std::size_t, measures::Measure>> deleted;
        std::vector<std::size_t> added;
    };

    void SetTips();
    void ReadRows();
    std::string EditCell(std::size_t row, std::size_t column, const std::string& typed);
    // A designation typed into a row without the other: the other from the
    // double-star catalogue into `cells` when it names one pair there; the
    // line that says what was filled, or why nothing was (nothing when the
    // catalogue cannot be read).
    std::string FillDesignation(std::size_t row, measures::Column typed, measures::Row& cells);
    void DeleteRows();
    void Undo();
    void SelectPair();
    void Export();
    void Import();
    // The span typed for combining nights, in years (its box when it is not
    // one).
    double SpanYears() const;
    void ShowCombined();
    void ShowRows();
    void ShowWhere();
    // Writes these rows as the whole log, or ends the click with the
    // writer's box, the window and the file as they were.
    void Save(const std::vector<const measures::Measure*>& rows);
    // The rows as they stand, the row at `row` replaced by `measure`.
    std::vector<const measures::Measure*> RowsWith(std::size_t row,
                                                   const measures::Measure* measure) const;
    std::vector<const measures::Measure*> SelectedRows() const;

    // Measures against attached orbits.
    // A cell as the table shows it: the log's, then the row's O-C.
    std::string CellText(std::size_t row, std::size_t column) const;
    // The row's O-C against its pair's orbit, empty without one.
    measures::Residual ResidualOfRow(const measures::Measure& row,
                                     const measures::AttachedOrbitIndex& orbits) const;
    // Reads the attached orbits again; a file that does not read leaves none
    // attached, and its box is shown after the log.
    void ReadOrbits();
    // The one pair of the selected rows, or the box that asks for one.
    measures::Measure SelectedPairRow() const;
    void AttachOrbit();
    void PickOrbit();
    void DetachOrbit();
    // After an attachment or a detachment: the orbits read again, the rows
    // shown with them, the selection kept.
    void ShowOrbitsAgain();

    std::vector<measures::Measure> rows_;  // as in the file, in its order
    measures::LogStamp stamp_;             // of the file's bytes as last read or written
    std::vector<Change> undo_;
    bool damaged_ = false;  // the log does not read whole: never rewritten

    // Measures against attached orbits.
    std::vector<measures::AttachedOrbit> orbits_;
    // Each row's O-C, while any orbit is attached.
    std::vector<measures::Residual> residuals_;

    // The double-star catalogue for filling designations, read when first
    // wanted and again when the file changes.
    WdsCatalogueFile wdsCatalogue_;
};

}  // namespace dscalc
