// For the binding's Qt tests: the small forms they drive (a window with a
// control of each kind, columns that form a table, a log table with its
// buttons) and what they read back from the widgets.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPoint>
#include <QStringList>
#include <algorithm>
#include <string>
#include <vector>

#include "common/faults.h"
#include "common/ui/form.h"
#include "qt/binding.h"

namespace dscalc::testing {

inline QString MemoText(QWidget* widget) { return qt::ColumnText(widget); }
inline QString LabelText(QWidget* widget) { return static_cast<QLabel*>(widget)->text(); }

inline QPlainTextEdit* ColumnOf(qt::FormWindow& window, const ui::Memo& memo) {
    return static_cast<QPlainTextEdit*>(window.WidgetFor(memo));
}

// The row a column shows at its top.
inline int FirstRow(const QPlainTextEdit* column) {
    return column->cursorForPosition(QPoint(4, 4)).blockNumber();
}

// Three columns side by side, the first two editable, and a fourth standing
// below them in the same group box: a table of three and a lone column.
class TfrmTable : public ui::Form {
public:
    TfrmTable() : ui::Form("table", "Table", 320, 300, 13) {}
    ui::GroupBox grpTable{*this, " Table ", {8, 8, 300, 280}};
    ui::Memo memName{grpTable,
                     {8, 20, 100, 116},
                     {},
                     {.fontPixels = 13, .align = ui::Align::Left, .editable = true}};
    ui::Memo memPA{grpTable, {114, 20, 76, 116}, {}, {.fontPixels = 13, .editable = true}};
    ui::Memo memSep{grpTable, {196, 20, 76, 116}, {}, {.fontPixels = 13}};
    ui::Memo memNotes{grpTable, {8, 150, 264, 116}, {}, {.fontPixels = 13}};

    // One row as a handler writes it: a line to each column in turn.
    void AppendRow(int row) {
        memName.Append("name " + std::to_string(row));
        memPA.Append("pa " + std::to_string(row));
        memSep.Append("sep " + std::to_string(row));
    }
};

// A small window with a control of each kind the programs use: two fields
// in a group box, two columns, a pair of radio buttons, a result, and a
// button whose handler asks a question and fills the columns and the result.
class TfrmProbe : public ui::Form {
public:
    TfrmProbe() : ui::Form("probe", "Probe Window", 400, 330, 13) {
        // Not the declaration order: the window follows the form's.
        SetTabOrder({&edtSecond, &edtFirst, &radNo, &btnRun, &btnQuit});
    }

    ui::GroupBox grpReadings{*this, " Readings ", {8, 8, 220, 84}};
    ui::Label lblFirst{grpReadings, "First reading", {10, 24, 120, 21}};
    ui::Edit edtFirst{grpReadings, {140, 24, 63, 21}};
    ui::Label lblSecond{grpReadings, "Second reading", {10, 54, 120, 21}};
    ui::Edit edtSecond{grpReadings, {140, 54, 63, 21}};

    ui::GroupBox grpColumns{*this, "", {236, 8, 148, 140}};
    ui::Memo memFirst{grpColumns, {8, 12, 63, 120}};
    ui::Memo memSecond{grpColumns, {77, 12, 63, 120}};

    ui::GroupBox grpMode{*this, " Mode ", {8, 100, 220, 48}};
    ui::RadioButton radYes{grpMode, "Yes", {10, 20, 52, 21}, false};
    ui::RadioButton radNo{grpMode, "No", {80, 20, 52, 21}, true};

    ui::Label lblResult{*this, "Result", {8, 160, 120, 21}};
    ui::ResultLabel lblValue{*this, {140, 160, 80, 21}};

    ui::Button btnRun{*this, "&Run", {80, 260, 90, 27}, [this] { Run(); }};
    ui::Button btnQuit{*this, "&Quit", {220, 260, 90, 27}, [this] { Terminate(); }};

private:
    void Run() {
        if (edtFirst.Text().empty()) {
            ShowMessageBox("Type the first reading. ", "Input Error");
            return;
        }
        const std::string third = PromptForValue("Third Reading", "Enter the third reading");
        memFirst.Append(edtFirst.Text());
        memSecond.Append(edtSecond.Text());
        lblValue.SetCaption(third + (radYes.Checked() ? " yes" : " no"));
    }
};

// A log table with its buttons: a cell of the first column takes only
// digits; Delete removes the selected rows, Undo and Open count their
// presses (Open the Enter key's).
class TfrmLogTable : public ui::Form {
public:
    TfrmLogTable() : ui::Form("logtable", "Log Table", 420, 300, 13) {
        table.SetRows({{"2", "Stäf"}, {"10", "beta"}, {"1", "alpha"}});
        table.SetCellCheck([](std::size_t, std::size_t column, const std::string& typed) {
            if (column == 0 && typed.find_first_not_of("0123456789") != std::string::npos)
                throw InputRefused("'" + typed + "' is not a count. ", "Input Error");
            return typed;
        });
        table.PressOnDelete(btnDelete);
        table.PressOnUndo(btnUndo);
        table.PressOnEnter(btnOpen);
    }
    ui::Table table{*this, {8, 8, 400, 200}, {"Count", "Name"}, {.editable = true}};
    ui::Button btnDelete{*this, "&Delete", {8, 260, 90, 27}, [this] { Delete(); }};
    ui::Button btnUndo{*this, "&Undo", {110, 260, 90, 27}, [this] { ++undos; }};
    ui::Button btnOpen{*this, "&Open", {212, 260, 90, 27}, [this] { ++opens; }};
    int undos = 0;
    int opens = 0;

private:
    void Delete() {
        std::vector<ui::Table::Cells> kept;
        const auto& selected = table.Selection();
        for (std::size_t i = 0; i < table.RowCount(); ++i) {
            if (!std::binary_search(selected.begin(), selected.end(), i))
                kept.push_back(table.Rows()[i]);
        }
        table.SetRows(std::move(kept));
    }
};

// A box a test expected to close: closed, so that the test goes on.
inline void StillOpen(QDialog* dialog, const char* when, QStringList& problems) {
    if (!dialog->isVisible()) return;
    problems << QString("the box is still open ") + when;
    dialog->reject();
}

}  // namespace dscalc::testing
