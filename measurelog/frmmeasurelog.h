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
    ui::Table tblLog{*this, {8, 30, 744, 260}, TableHeadings(), {.editable = true}};

    ui::GroupBox grpCombined{*this, " Nights Combined ", {8, 298, 300, 176}};
    ui::Label lblPairCaption{grpCombined, "Pair", {10, 22, 120, 17}};
    ui::ResultLabel lblPair{grpCombined, {134, 22, 150, 17}};
    ui::Label lblEpochCaption{grpCombined, "Mean epoch", {10, 44, 120, 17}};
    ui::ResultLabel lblEpoch{grpCombined, {134, 44, 150, 17}};
    ui::Label lblPACaption{grpCombined, "Mean PA: degrees", {10, 66, 120, 17}};
    ui::ResultLabel lblPA{grpCombined, {134, 66, 150, 17}};
    ui::Label lblPASpreadCaption{grpCombined, "PA spread: degrees", {10, 88, 120, 17}};
    ui::ResultLabel lblPASpread{grpCombined, {134, 88, 150, 17}};
    ui::Label lblSepCaption{grpCombined, "Mean Sep: arcsec", {10, 110, 120, 17}};
    ui::ResultLabel lblSep{grpCombined, {134, 110, 150, 17}};
    ui::Label lblSepSpreadCaption{grpCombined, "Sep spread: arcsec", {10, 132, 120, 17}};
    ui::ResultLabel lblSepSpread{grpCombined, {134, 132, 150, 17}};
    ui::Label lblNightsCaption{grpCombined, "Nights", {10, 154, 120, 17}};
    ui::ResultLabel lblNights{grpCombined, {134, 154, 150, 17}};

    ui::GroupBox grpFormat{*this, " Export As ", {316, 298, 200, 98}};
    ui::RadioButton radCatalogue{grpFormat, "Catalogue text", {10, 22, 180, 19}, true};
    ui::RadioButton radCsv{grpFormat, "Journal table, CSV", {10, 46, 180, 19}, false};
    ui::RadioButton radLatex{grpFormat, "Journal table, LaTeX", {10, 70, 180, 19}, false};

    ui::GroupBox grpNights{*this, " Nights ", {524, 298, 228, 50}};
    ui::RadioButton radCombined{grpNights, "Combined", {10, 22, 100, 19}, true};
    ui::RadioButton radEach{grpNights, "Each", {118, 22, 100, 19}, false};

    ui::GroupBox grpRows{*this, " Rows ", {524, 352, 228, 50}};
    ui::RadioButton radAll{grpRows, "All", {10, 22, 100, 19}, true};
    ui::RadioButton radSelected{grpRows, "Selected", {118, 22, 100, 19}, false};

    ui::Label lblObserver{*this, "Observer", {316, 410, 70, 17}};
    ui::Edit edtObserver{*this, {390, 408, 362, 21}};

    ui::Button btnDelete{*this, "&Delete", {8, 486, 90, 27}, [this] { DeleteRows(); }};
    ui::Button btnUndo{*this, "&Undo", {106, 486, 90, 27}, [this] { Undo(); }};
    ui::Button btnPair{*this, "Select &Pair", {204, 486, 110, 27}, [this] { SelectPair(); }};
    ui::Button btnExport{*this, "&Export...", {322, 486, 110, 27}, [this] { Export(); }};
    ui::Button btnExit{*this, "&Quit", {662, 486, 90, 27}, [this] { Terminate(); }};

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
    // One change the observer may take back: a cell's old text, or the rows
    // deleted with their places in the log.
    struct Change {
        std::vector<std::pair<std::size_t, measures::Row>> deleted;
        std::size_t row = 0;
        std::size_t column = 0;
        std::string oldText;
    };

    void SetTips();
    void ReadRows();
    std::string EditCell(std::size_t row, std::size_t column, const std::string& typed);
    void DeleteRows();
    void Undo();
    void SelectPair();
    void Export();
    void ShowCombined();
    void ShowRows();
    void ShowWhere();
    // Writes these rows as the whole log, or ends the click with the
    // writer's box, the window and the file as they were.
    void Save(const std::vector<measures::Row>& rows);
    std::vector<measures::Row> SelectedRows() const;

    // Measures against attached orbits.
    // The row's cells as the table shows them: the log's, then its O-C.
    ui::Table::Cells CellsOf(const measures::Row& row,
                             const measures::AttachedOrbitIndex& orbits) const;
    // Reads the attached orbits again; a file that does not read leaves none
    // attached, and its box is shown after the log.
    void ReadOrbits();
    // The one pair of the selected rows, or the box that asks for one.
    measures::Row SelectedPairRow() const;
    void AttachOrbit();
    void PickOrbit();
    void DetachOrbit();
    // After an attachment or a detachment: the orbits read again, the rows
    // shown with them, the selection kept.
    void ShowOrbitsAgain();

    std::vector<measures::Row> rows_;  // as in the file, in its order
    std::string text_;                 // the file's bytes as last read or written
    std::vector<Change> undo_;
    bool damaged_ = false;  // the log does not read whole: never rewritten

    // Measures against attached orbits.
    std::vector<measures::AttachedOrbit> orbits_;
};

}  // namespace dscalc
