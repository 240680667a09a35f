// The Qt binding driven as an observer drives it: typing into real fields,
// clicking real buttons and answering real modal boxes.
#include "qt/binding.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

#include "common/faults.h"
#include "common/ui/dialogs.h"
#include "qt/testing/dialog_driver.h"
#include "qt/testing/night_vision.h"
#include "qt/testing/offscreen.h"

using namespace dscalc;

namespace {

using testing::DialogDriver;

QString MemoText(QWidget* widget) { return qt::ColumnText(widget); }
QString LabelText(QWidget* widget) { return static_cast<QLabel*>(widget)->text(); }

QPlainTextEdit* ColumnOf(qt::FormWindow& window, const ui::Memo& memo) {
    return static_cast<QPlainTextEdit*>(window.WidgetFor(memo));
}

// The row a column shows at its top.
int FirstRow(const QPlainTextEdit* column) {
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
void StillOpen(QDialog* dialog, const char* when, QStringList& problems) {
    if (!dialog->isVisible()) return;
    problems << QString("the box is still open ") + when;
    dialog->reject();
}

}  // namespace

class BindingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        testing::QuietenOffscreenPlatform();
        qt::InstallLook(*qApp);
    }

    // Typed text reaches the form, a click runs its handler, the handler's
    // boxes and prompts are real ones, and what it writes shows at once.
    // A table: headings sort, a cell is edited through the form's check,
    // rows are selected, Delete and Ctrl+Z press their buttons, and a screen
    // reader reads the cells.
    void aTableSortsEditsSelectsAndDeletes() {
        qt::QtDialogs dialogs;
        ui::DialogsInstaller installed(dialogs);
        TfrmLogTable form;
        qt::FormWindow window(form);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* view = qobject_cast<QTableView*>(window.WidgetFor(form.table));
        QVERIFY(view);
        const auto shown = [view](int row, int column) {
            return view->model()->index(row, column).data().toString();
        };
        QCOMPARE(view->model()->rowCount(), 3);
        QCOMPARE(shown(0, 1), QString("Stäf"));

        // Ascending by value, descending, then the log's own order again.
        QHeaderView* header = view->horizontalHeader();
        const int x = header->sectionViewportPosition(0) + 5;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
        QCOMPARE(shown(0, 0) + shown(1, 0) + shown(2, 0), QString("1210"));
        QCOMPARE(header->sortIndicatorSection(), 0);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
        QCOMPARE(shown(0, 0) + shown(1, 0) + shown(2, 0), QString("1021"));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
        QCOMPARE(form.table.SortColumn(), -1);
        QCOMPARE(shown(0, 0) + shown(1, 0) + shown(2, 0), QString("2101"));
        QCOMPARE(form.table.Rows()[0][0], std::string("2"));

        // Typed through the cell's editor: refused with its box and the old
        // text back, then taken.
        const auto typeInto = [view](int row, int column, const QString& text) {
            view->setCurrentIndex(view->model()->index(row, column));
            view->edit(view->currentIndex());
            auto* editor = view->viewport()->findChild<QLineEdit*>();
            QVERIFY(editor);
            editor->selectAll();
            QTest::keyClicks(editor, text);
            QTest::keyClick(editor, Qt::Key_Return);
        };
        {
            DialogDriver driver;
            driver.Expect(DialogDriver::Kind::Message, "Input Error", "'12,5' is not a count. ");
            typeInto(1, 0, "12,5");
            QTRY_VERIFY2(driver.Problems().isEmpty(), qPrintable(driver.Problems().join("\n")));
        }
        QCOMPARE(form.table.Rows()[1][0], std::string("10"));
        QCOMPARE(shown(1, 0), QString("10"));
        typeInto(1, 1, "ß, \"q\"");
        QTRY_COMPARE(form.table.Rows()[1][1], std::string("ß, \"q\""));

        // A screen reader reads the cells and the headings.
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(view);
        QVERIFY(access && access->tableInterface());
        QCOMPARE(access->tableInterface()->cellAt(0, 1)->text(QAccessible::Name), QString("Stäf"));
        QCOMPARE(access->tableInterface()->columnDescription(1), QString("Name"));

        // Rows selected on screen are the form's selection; Delete presses
        // Delete, Ctrl+Z Undo, Enter Open.
        view->setFocus();
        view->selectRow(0);
        view->selectionModel()->select(view->model()->index(2, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCOMPARE(form.table.Selection(), (std::vector<std::size_t>{0, 2}));
        QTest::keyClick(view, Qt::Key_Delete);
        QCOMPARE(form.table.RowCount(), std::size_t{1});
        QCOMPARE(view->model()->rowCount(), 1);
        QCOMPARE(shown(0, 1), QString("ß, \"q\""));
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form.undos, 1);
        QTest::keyClick(view, Qt::Key_Return);
        QTest::keyClick(view, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(form.opens, 2);
        // A handler's selection shows on screen.
        form.table.Select({0});
        QCOMPARE(view->selectionModel()->selectedRows().size(), 1);
    }

    void aClickThroughTheRealWindow() {
        qt::QtDialogs dialogs;
        ui::DialogsInstaller installed(dialogs);
        TfrmProbe form;
        qt::FormWindow window(form);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        using K = DialogDriver::Kind;
        {
            DialogDriver driver;
            driver.Expect(K::Message, "Input Error", "Type the first reading. ");
            QTest::mouseClick(window.WidgetFor(form.btnRun), Qt::LeftButton);
            QVERIFY2(driver.Problems().isEmpty(), qPrintable(driver.Problems().join("\n")));
        }

        QTest::keyClicks(window.WidgetFor(form.edtFirst), "12.5");
        QTest::keyClicks(window.WidgetFor(form.edtSecond), "-3");
        QCOMPARE(form.edtFirst.Text(), std::string("12.5"));
        {
            DialogDriver driver;
            driver.Expect(K::Prompt, "Third Reading", "Enter the third reading", "7.25");
            QTest::mouseClick(window.WidgetFor(form.btnRun), Qt::LeftButton);
            QVERIFY2(driver.Problems().isEmpty(), qPrintable(driver.Problems().join("\n")));
        }
        QCOMPARE(MemoText(window.WidgetFor(form.memFirst)), QString("12.5"));
        QCOMPARE(MemoText(window.WidgetFor(form.memSecond)), QString("-3"));
        QCOMPARE(LabelText(window.WidgetFor(form.lblValue)), QString("7.25 no"));

        // Alt and the underlined letter click the button; Escape in its
        // prompt ends the click quietly.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        DialogDriver cancelled;
        cancelled.Expect(K::Cancel, "Third Reading", "Enter the third reading");
        QTest::keyClick(&window, Qt::Key_R, Qt::AltModifier);
        QTRY_VERIFY2(cancelled.Problems().isEmpty(), qPrintable(cancelled.Problems().join("\n")));
        QCOMPARE(MemoText(window.WidgetFor(form.memFirst)), QString("12.5"));
        QCOMPARE(LabelText(window.WidgetFor(form.lblValue)), QString("7.25 no"));
    }

    void faultsReachTheErrorBoxUnderTheProgramTitle() {
        qt::QtDialogs dialogs;
        ui::DialogsInstaller installed(dialogs);
        TfrmProbe form;
        form.SetProgramName("PROBE");
        qt::FormWindow window(form);
        window.show();
        DialogDriver error;
        error.Expect(DialogDriver::Kind::Error, "Probe", "Floating point division by zero.");
        form.RunClick([] { (void)(Real(1.0) / Real(0.0)); });
        QVERIFY2(error.Problems().isEmpty(), qPrintable(error.Problems().join("\n")));
    }

    void theWindowLooksAsDesigned() {
        TfrmProbe form;
        qt::FormWindow window(form);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QString("Probe Window"));
        // The form's size is the outer one, frame included.
        QTRY_COMPARE(window.frameGeometry().size(), QSize(form.Width(), form.Height()));

        const QString family = QFontInfo(window.font()).family();
        QVERIFY2(family == "Liberation Sans" || family.contains("MS Sans Serif"),
                 qPrintable(family));
        QCOMPARE(window.font().pixelSize(), 13);

        auto* group = static_cast<QGroupBox*>(window.WidgetFor(form.grpReadings));
        QCOMPARE(group->title(), QString(" Readings "));
        QCOMPARE(group->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        auto* label = static_cast<QLabel*>(window.WidgetFor(form.lblFirst));
        QCOMPARE(label->text(), QString("First reading"));
        QVERIFY(label->palette().color(QPalette::WindowText) != QColor(0, 0, 255));

        // A result label is bold and right-aligned, and a long text grows to
        // the left from the fixed right edge.
        auto* result = static_cast<QLabel*>(window.WidgetFor(form.lblValue));
        QVERIFY(result->font().bold());
        QVERIFY(result->alignment() & Qt::AlignRight);
        const int right = result->geometry().right();
        const QPoint beside = window.WidgetFor(form.lblResult)->pos();
        form.lblValue.SetCaption(" 1.234567890123456789E+0040");
        QCOMPARE(result->text(), QString(" 1.234567890123456789E+0040"));
        QCOMPARE(result->geometry().right(), right);
        QVERIFY(result->width() > form.lblValue.Geometry().width);
        QCOMPARE(window.WidgetFor(form.lblResult)->pos(), beside);

        // Controls keep their design places when the window is resized.
        const QPoint before = window.WidgetFor(form.btnQuit)->pos();
        window.resize(700, 700);
        QCOMPARE(window.WidgetFor(form.btnQuit)->pos(), before);

        // Memo columns are right-aligned and show appended lines at once.
        auto* memo = static_cast<QPlainTextEdit*>(window.WidgetFor(form.memSecond));
        QVERIFY(memo->document()->defaultTextOption().alignment() & Qt::AlignRight);
        form.memSecond.Append("1.000");
        form.memSecond.Append("-----------");
        QCOMPARE(memo->toPlainText(), QString("1.000\n-----------"));

        // The keyboard order is the form's.
        QWidget* focus = window.WidgetFor(form.edtSecond);
        const ui::Control* order[] = {&form.edtFirst, &form.radNo, &form.btnRun, &form.btnQuit};
        for (const ui::Control* next : order) {
            focus = focus->nextInFocusChain();
            while (focus->focusPolicy() == Qt::NoFocus) focus = focus->nextInFocusChain();
            QCOMPARE(focus, window.WidgetFor(*next));
        }
    }

    void quitAndTheCloseButtonEndTheProgram() {
        {
            TfrmProbe form;
            qt::FormWindow window(form);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QTest::keyClick(&window, Qt::Key_Q, Qt::AltModifier);
            QTRY_VERIFY(!window.isVisible());
            QVERIFY(form.Terminated());
        }
        {
            TfrmProbe form;
            qt::FormWindow window(form);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // The close button is never refused; the last window closed
            // ends the program.
            QVERIFY(window.close());
            QVERIFY(!window.isVisible());
            QVERIFY(window.testAttribute(Qt::WA_QuitOnClose));
        }
    }

    void radioButtonsThroughTheRealWindow() {
        TfrmProbe form;
        qt::FormWindow window(form);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* yes = static_cast<QRadioButton*>(window.WidgetFor(form.radYes));
        auto* no = static_cast<QRadioButton*>(window.WidgetFor(form.radNo));
        QCOMPARE(yes->text(), QString("Yes"));
        QVERIFY(no->isChecked() && !yes->isChecked());

        QTest::mouseClick(yes, Qt::LeftButton);
        QVERIFY(yes->isChecked() && !no->isChecked());
        QVERIFY(form.radYes.Checked() && !form.radNo.Checked());

        // A handler's change shows on the widgets too.
        form.radNo.SetChecked(true);
        QVERIFY(no->isChecked() && !yes->isChecked());
    }

    // A check box: the observer's click reaches the form and counts as the
    // observer's; a handler's change shows and does not. A button that fires
    // a command is enabled exactly while the command is, and runs it.
    void aCheckBoxAndAButtonThatFollowsItsCommand() {
        class TfrmFollow : public ui::Form {
        public:
            TfrmFollow()
                : ui::Form("follow", "Follow", 300, 120, 13),
                  cmdAdd(
                      *this, "&Add…", "Ctrl+L", [this] { ++added; }, false) {}
            ui::CheckBox chkSaving{*this, "Daylight saving", {8, 8, 160, 19}, false};
            ui::Command cmdAdd;
            ui::Button btnAdd{*this, "&Add", {8, 40, 90, 27}, cmdAdd};
            int added = 0;
        };
        TfrmFollow form;
        qt::FormWindow window(form);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* box = static_cast<QCheckBox*>(window.WidgetFor(form.chkSaving));
        QCOMPARE(box->text(), QString("Daylight saving"));
        form.chkSaving.SetChecked(true);
        QVERIFY(box->isChecked());
        QVERIFY(!form.chkSaving.Changed());
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(!box->isChecked() && !form.chkSaving.Checked());
        QVERIFY(form.chkSaving.Changed());

        auto* button = static_cast<QPushButton*>(window.WidgetFor(form.btnAdd));
        QVERIFY(!button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(form.added, 0);
        form.cmdAdd.SetEnabled(true);
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(form.added, 1);
        form.cmdAdd.SetEnabled(false);
        QVERIFY(!button->isEnabled());
    }

    // A screen reader hears a result's name with its value, also after the
    // value changes (and its name with it); an empty result is called by its
    // name alone.
    void resultsAreReadWithTheirValues() {
        class TfrmHeard : public ui::Form {
        public:
            TfrmHeard() : ui::Form("heard", "Heard", 300, 200, 13) {}
            ui::Label lblPA{*this, "Position angle", {8, 8, 100, 21}};
            ui::ResultLabel lblValue{*this, {120, 8, 80, 21}};
            ui::Label lblSep{*this, "Separation", {8, 36, 64, 21}};
            ui::Label lblSepUnits{*this, "", {72, 36, 44, 21}};
            ui::ReadOnlyEdit edtSep{*this, {120, 36, 80, 21}};
            ui::Label lblInput{*this, "Reading", {8, 64, 100, 21}};
            ui::Edit edtInput{*this, {120, 64, 80, 21}};
        } form;
        form.lblValue.SetName("Position angle");
        qt::FormWindow window(form);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto nameOf = [&window](const ui::Control& control) {
            QAccessibleInterface* node =
                QAccessible::queryAccessibleInterface(window.WidgetFor(control));
            return node ? node->text(QAccessible::Name) : QString("(not accessible)");
        };
        QCOMPARE(nameOf(form.lblValue), QString("Position angle"));
        QCOMPARE(nameOf(form.edtSep), QString("Separation"));

        form.lblValue.SetCaption("  67.384");
        form.edtSep.SetText("1.25");
        form.edtInput.SetText("3");
        QCOMPARE(nameOf(form.lblValue), QString("Position angle: 67.384"));
        form.lblValue.SetCaption("");
        QCOMPARE(nameOf(form.lblValue), QString("Position angle"));
        QCOMPARE(nameOf(form.edtSep), QString("Separation: 1.25"));
        // A field the observer types into keeps its name; its text is its value.
        QCOMPARE(nameOf(form.edtInput), QString("Reading"));
        // A unit the handler shows beside the caption joins the name.
        form.lblSepUnits.SetCaption("arcsecs");
        form.edtSep.SetText("1.5");
        QCOMPARE(nameOf(form.edtSep), QString("Separation: arcsecs: 1.5"));
    }

    // Enter in a one-line field presses the window's calculate button, never
    // Quit, or the button the field names; in an editable column it starts
    // a new line.
    void enterPressesTheCalculateButton() {
        class TfrmEnter : public ui::Form {
        public:
            TfrmEnter() : ui::Form("enter", "Enter", 300, 240, 13) {
                SetTabOrder({&edtFirst, &memNotes, &btnQuit, &btnAdd, &btnHalve, &edtSecond});
                edtSecond.PressOnEnter(btnHalve);
            }
            ui::Edit edtFirst{*this, {8, 8, 80, 21}};
            ui::Edit edtSecond{*this, {8, 36, 80, 21}};
            ui::Memo memNotes{
                *this, {100, 8, 80, 100}, {}, {.align = ui::Align::Left, .editable = true}};
            ui::Button btnQuit{*this, "&Quit", {8, 200, 80, 27}, [this] { Terminate(); }};
            ui::Button btnAdd{*this, "&Add", {100, 200, 80, 27}, [this] { ++adds; }};
            ui::Button btnHalve{*this, "&Halve", {200, 200, 80, 27}, [this] { ++halves; }};
            int adds = 0;
            int halves = 0;
        } form;
        qt::FormWindow window(form);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.EnterButton(form.edtFirst), &form.btnAdd);

        QWidget* first = window.WidgetFor(form.edtFirst);
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Return);
        QTest::keyClick(first, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(form.adds, 2);
        QWidget* second = window.WidgetFor(form.edtSecond);
        second->setFocus();
        QTest::keyClick(second, Qt::Key_Return);
        QCOMPARE(form.halves, 1);
        QCOMPARE(form.adds, 2);

        QWidget* notes = window.WidgetFor(form.memNotes);
        notes->setFocus();
        QTest::keyClicks(notes, "STF 1");
        QTest::keyClick(notes, Qt::Key_Return);
        QTest::keyClicks(notes, "STF 2");
        QCOMPARE(form.memNotes.Lines(), (std::vector<std::string>{"STF 1", "STF 2"}));
        QCOMPARE(form.adds, 2);
        QCOMPARE(form.halves, 1);
        QVERIFY(!form.Terminated());
    }

    void aMemoThatStartsWithAnEmptyLine() {
        class TfrmMemo : public ui::Form {
        public:
            TfrmMemo() : ui::Form("memo", "Memo", 200, 200, 13) {}
            ui::Memo memData{*this, {8, 8, 80, 100}, {""}};
        } form;
        qt::FormWindow window(form);
        form.memData.Append("12.000");
        QCOMPARE(MemoText(window.WidgetFor(form.memData)), QString("\n12.000"));
    }

    void anEditableNameColumnBesideAColumnOfFigures() {
        class TfrmColumns : public ui::Form {
        public:
            TfrmColumns() : ui::Form("columns", "Columns", 200, 200, 11) {}
            ui::Memo memName{
                *this, {8, 8, 80, 100}, {}, {.align = ui::Align::Left, .editable = true}};
            ui::Memo memPA{*this, {96, 8, 80, 100}};
            ui::Label lblTime{
                *this, "Local Time", {8, 120, 80, 16}, {.color = ui::TextColor::Magenta}};
            ui::ReadOnlyEdit edtResult{*this, {96, 120, 80, 21}};
        } form;
        qt::FormWindow window(form);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* names = static_cast<QPlainTextEdit*>(window.WidgetFor(form.memName));
        auto* figures = static_cast<QPlainTextEdit*>(window.WidgetFor(form.memPA));
        QVERIFY(!names->isReadOnly());
        QVERIFY(figures->isReadOnly());
        QCOMPARE(names->document()->defaultTextOption().alignment(), Qt::AlignLeft);
        QCOMPARE(figures->document()->defaultTextOption().alignment(), Qt::AlignRight);

        // The observer types a name; the next row is appended below it.
        names->setFocus();
        QTest::keyClicks(names, "STF 1234");
        QCOMPARE(form.memName.Lines(), std::vector<std::string>{"STF 1234"});
        form.memName.Append("");
        form.memPA.Append("275.052");
        QCOMPARE(names->toPlainText(), QString("STF 1234\n"));
        QCOMPARE(MemoText(figures), QString("275.052"));

        QCOMPARE(window.WidgetFor(form.lblTime)->palette().color(QPalette::WindowText),
                 QColor(255, 0, 255));
        auto* result = static_cast<QLineEdit*>(window.WidgetFor(form.edtResult));
        QVERIFY(result->isReadOnly());
        form.edtResult.SetText("86.222");
        QCOMPARE(result->text(), QString("86.222"));
    }

    void columnsSideBySideFormOneTable() {
        TfrmTable form;
        const auto tables = qt::Tables(form);
        QCOMPARE(tables.size(), std::size_t{1});
        QCOMPARE(tables[0], (std::vector<ui::Memo*>{&form.memName, &form.memPA, &form.memSep}));

        // Overlapping the rows of two tables joins them; another parent is
        // another table.
        class TfrmBridged : public ui::Form {
        public:
            TfrmBridged() : ui::Form("bridged", "Bridged", 400, 400, 13) {}
            ui::Memo memHigh{*this, {8, 8, 60, 60}};
            ui::Memo memLow{*this, {76, 100, 60, 60}};
            ui::Memo memTall{*this, {144, 8, 60, 160}};
            ui::GroupBox grpOther{*this, "", {8, 200, 300, 100}};
            ui::Memo memOther{grpOther, {8, 8, 60, 60}};
            ui::Memo memBeside{grpOther, {76, 8, 60, 60}};
        } bridged;
        const auto bridgedTables = qt::Tables(bridged);
        QCOMPARE(bridgedTables.size(), std::size_t{2});
        for (const auto& table : bridgedTables) {
            if (table.front() == &bridged.memHigh) {
                QCOMPARE(table, (std::vector<ui::Memo*>{&bridged.memHigh, &bridged.memLow,
                                                        &bridged.memTall}));
            } else {
                QCOMPARE(table, (std::vector<ui::Memo*>{&bridged.memOther, &bridged.memBeside}));
            }
        }
    }

    void theColumnsOfATableScrollAsOne_data() {
        QTest::addColumn<QString>("how");
        for (const char* how : {"scroll bar", "wheel", "keys", "page keys", "read-only keys",
                                "Enter", "typing past the end"}) {
            QTest::newRow(how) << QString(how);
        }
    }

    // Scrolled in one column by any means, every column of the table shows
    // the same first row; a column outside the table stays where it was.
    void theColumnsOfATableScrollAsOne() {
        QFETCH(QString, how);
        TfrmTable form;
        qt::FormWindow window(form);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (int row = 0; row < 40; ++row) form.AppendRow(row);
        for (int row = 0; row < 40; ++row) form.memNotes.Append("note " + std::to_string(row));
        auto* name = ColumnOf(window, form.memName);
        auto* pa = ColumnOf(window, form.memPA);
        auto* sep = ColumnOf(window, form.memSep);
        auto* notes = ColumnOf(window, form.memNotes);
        const auto inStep = [&] {
            return FirstRow(pa) == FirstRow(name) && FirstRow(sep) == FirstRow(name);
        };
        // The newest row in view, in every column.
        const int bottom = FirstRow(name);
        QVERIFY(bottom > 30);
        QVERIFY(inStep());
        notes->verticalScrollBar()->setValue(7);

        if (how == "scroll bar") {
            pa->verticalScrollBar()->setValue(12);
            QCOMPARE(FirstRow(name), 12);
        } else if (how == "wheel") {
            QWheelEvent up(QPointF(10, 10), sep->mapToGlobal(QPointF(10, 10)), QPoint(),
                           QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(sep->viewport(), &up);
            QVERIFY(FirstRow(sep) < bottom);
        } else if (how == "keys" || how == "page keys") {
            name->setFocus();
            QTest::keyClick(name, Qt::Key_Home, Qt::ControlModifier);
            QCOMPARE(FirstRow(pa), 0);
            if (how == "keys") {
                for (int i = 0; i < 20; ++i) QTest::keyClick(name, Qt::Key_Down);
            } else {
                QTest::keyClick(name, Qt::Key_PageDown);
                QTest::keyClick(name, Qt::Key_PageDown);
            }
            QVERIFY(FirstRow(name) > 0);
        } else if (how == "read-only keys") {
            sep->setFocus();
            QTest::keyClick(sep, Qt::Key_PageUp);
            QVERIFY(FirstRow(sep) < bottom);
        } else if (how == "Enter") {
            // A new line in the typed column only; the others scroll with it.
            name->setFocus();
            name->moveCursor(QTextCursor::End);
            QTest::keyClick(name, Qt::Key_Return);
            QCOMPARE(form.memName.Lines().size(), std::size_t{41});
            QCOMPARE(form.memPA.Lines().size(), std::size_t{40});
            QCOMPARE(form.memSep.Lines().size(), std::size_t{40});
            QCOMPARE(FirstRow(name), bottom + 1);
        } else if (how == "typing past the end") {
            pa->setFocus();
            pa->moveCursor(QTextCursor::End);
            for (int i = 0; i < 12; ++i) QTest::keyClick(pa, Qt::Key_Return);
            QTest::keyClicks(pa, "275.052");
            QCOMPARE(form.memPA.Lines().size(), std::size_t{52});
            QCOMPARE(form.memPA.Lines().back(), std::string("275.052"));
            QCOMPARE(FirstRow(pa), bottom + 12);
        }
        // Typed lines pad the others once the typing is done.
        QTRY_VERIFY2(
            inStep(),
            qPrintable(
                QString("%1 %2 %3").arg(FirstRow(name)).arg(FirstRow(pa)).arg(FirstRow(sep))));
        QCOMPARE(notes->verticalScrollBar()->value(), 7);
        // The rows of the form are untouched by the scrolling.
        QCOMPARE(form.memSep.Lines().size(), std::size_t{40});
        QCOMPARE(qt::ColumnText(sep).count('\n'), 39);
    }

    // A shorter column scrolls as far as the longest, without the form's
    // lines or the column's own text changing; a line appended to it comes
    // right below its own last line.
    void aShortColumnScrollsAsFarAsTheLongest() {
        TfrmTable form;
        qt::FormWindow window(form);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (int row = 0; row < 40; ++row) {
            form.memName.Append("name " + std::to_string(row));
            form.memPA.Append("pa " + std::to_string(row));
            if (row < 10) form.memSep.Append("sep " + std::to_string(row));
        }
        auto* name = ColumnOf(window, form.memName);
        auto* sep = ColumnOf(window, form.memSep);
        const int bottom = FirstRow(name);
        QVERIFY(bottom > 30);
        QCOMPARE(FirstRow(sep), bottom);
        QCOMPARE(form.memSep.Lines().size(), std::size_t{10});
        QCOMPARE(qt::ColumnText(sep), QString("sep 0\nsep 1\nsep 2\nsep 3\nsep 4\nsep 5\nsep 6\n"
                                              "sep 7\nsep 8\nsep 9"));

        // Its text cursor stays below its own text as the others grow.
        QCOMPARE(sep->textCursor().blockNumber(), 9);
        // The whole column copied is its own text alone.
        sep->selectAll();
        sep->copy();
        QCOMPARE(QApplication::clipboard()->text(), qt::ColumnText(sep));
        sep->moveCursor(QTextCursor::Start);
        sep->moveCursor(QTextCursor::Down, QTextCursor::KeepAnchor);
        sep->copy();
        QCOMPARE(QApplication::clipboard()->text(), QString("sep 0\n"));
        sep->moveCursor(QTextCursor::End);

        // Scrolled by the short column's own bar, to the very end.
        sep->verticalScrollBar()->setValue(0);
        QCOMPARE(FirstRow(name), 0);
        sep->verticalScrollBar()->setValue(sep->verticalScrollBar()->maximum());
        QCOMPARE(FirstRow(name), bottom);

        form.memSep.Append("sep 10");
        QCOMPARE(sep->document()->findBlockByNumber(10).text(), QString("sep 10"));
        QVERIFY(qt::ColumnText(sep).endsWith("sep 9\nsep 10"));
        // Its newest line in view, and the others with it.
        QVERIFY(FirstRow(sep) <= 10);
        QCOMPARE(FirstRow(name), FirstRow(sep));

        // The longest column shortened by the observer: the others lose the
        // lines they were padded with.
        name->setFocus();
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, "AB");
        QCOMPARE(form.memName.Lines(), std::vector<std::string>{"AB"});
        QTRY_COMPARE(sep->document()->blockCount(), 40);  // the figures' 40 rows
        QCOMPARE(form.memSep.Lines().size(), std::size_t{11});
        // An undo takes back the typing, padding or not.
        QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(form.memName.Lines() != std::vector<std::string>{"AB"});
    }

    // A command is an action of the window: its shortcut, an item of the
    // context menu, and enabled only while the form says so. Its fields box
    // is a real dialog whose fields are named by their labels.
    void aCommandAndItsFieldsBox() {
        class TfrmCommand : public ui::Form {
        public:
            TfrmCommand() : ui::Form("probe", "Command", 300, 120, 13) {}
            ui::Label lblSaid{*this, "", {8, 8, 280, 16}};
            ui::Command cmdAsk{
                *this, "Ask &Fields…", "Ctrl+L",
                [this] {
                    const auto typed = PromptForFields(
                        "Two Fields",
                        {{"&Name", "old", "a name", false}, {"N&otes", "", "free text", true}},
                        [](const std::vector<std::string>&) {});
                    lblSaid.SetCaption(typed[0] + "|" + typed[1]);
                },
                false};
        };
        qt::QtDialogs dialogs;
        ui::DialogsInstaller installed(dialogs);
        TfrmCommand form;
        qt::FormWindow window(form);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        QCOMPARE(window.CommandActions().size(), std::size_t(1));
        QAction* action = window.CommandActions().front();
        QCOMPARE(action->text(), QString("Ask &Fields…"));
        QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
        QVERIFY(window.actions().contains(action));
        QVERIFY(!action->isEnabled());
        form.cmdAsk.SetEnabled(true);
        QVERIFY(action->isEnabled());

        // In the context menu, beside the window's other commands.
        QStringList items;
        QTimer::singleShot(50, [&items] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* item : menu->actions()) items << item->text();
                menu->close();
            }
        });
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(10, 10),
                                    window.mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(&window, &menuEvent);
        QVERIFY2(items.contains("Ask &Fields…"), qPrintable(items.join(", ")));
        QVERIFY(items.contains("Copy &results"));

        QStringList problems;
        QTimer::singleShot(50, [&problems] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                problems << "no fields box";
                return;
            }
            if (dialog->windowTitle() != "Two Fields") problems << dialog->windowTitle();
            const auto labels = dialog->findChildren<QLabel*>();
            auto* name = dialog->findChild<QLineEdit*>();
            auto* notes = dialog->findChild<QPlainTextEdit*>();
            if (labels.size() != 2 || !name || !notes) {
                problems << "not a name field and a notes field";
                dialog->reject();
                return;
            }
            if (labels[0]->buddy() != name || labels[1]->buddy() != notes) problems << "buddies";
            if (name->accessibleName() != "Name" || notes->accessibleName() != "Notes")
                problems << "names " + name->accessibleName() + ", " + notes->accessibleName();
            if (name->text() != "old" || name->toolTip() != "a name") problems << "prefill/tip";
            name->setText("Σ, \"new\"");
            notes->setPlainText("one\ntwo");
            for (auto* button : dialog->findChildren<QPushButton*>()) {
                if (button->text() == "OK") button->click();
            }
        });
        QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);
        QTRY_COMPARE(form.lblSaid.Caption(), std::string("Σ, \"new\"|one\ntwo"));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));

        // Disabled, the shortcut does nothing.
        form.cmdAsk.SetEnabled(false);
        QVERIFY(!action->isEnabled());
        form.lblSaid.SetCaption("");
        QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);
        QTest::qWait(100);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(form.lblSaid.Caption(), std::string());
    }

    // A window with a menu bar that grows: every command in its menu, the
    // shortcuts fired from a field, the table and a stretched field growing
    // with the window, a moved button keeping its distance to the corner,
    // and the figures of the table right-aligned.
    void aMenuBarShortcutsFromAFieldAndAWindowThatGrows() {
        class TfrmGrowing : public ui::Form {
        public:
            TfrmGrowing() : ui::Form("probe", "Growing", 400, 300, 13) { ShowMenuBar(); }
            ui::Table table{*this,
                            {8, 8, 384, 200},
                            {"Name", "Figure"},
                            {.growX = ui::Grow::Stretch, .growY = ui::Grow::Stretch}};
            ui::GroupBox group{*this,
                               " Group ",
                               {8, 216, 384, 50},
                               {.color = ui::TextColor::Blue,
                                .growX = ui::Grow::Stretch,
                                .growY = ui::Grow::Move}};
            ui::Edit edit{group, {8, 20, 100, 21}, {.growX = ui::Grow::Stretch}};
            ui::Button quit{*this,
                            "&Quit",
                            {300, 270, 90, 27},
                            [this] { Terminate(); },
                            {.growX = ui::Grow::Move, .growY = ui::Grow::Move}};
            ui::Command exportCommand{*this, "&Export…",    "Ctrl+E", [this] { ++exports; },
                                      true,  ui::Menu::File};
            ui::Command other{*this, "&Other", "Ctrl+Shift+O", [] {}};
            int exports = 0;
        };
        TfrmGrowing form;
        form.table.SetRows({{"STF 60 AB", "1.250"}, {"12.5 AB", "-10.000"}});
        qt::FormWindow window(form);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        auto* bar = window.findChild<QMenuBar*>();
        QVERIFY(bar);
        QStringList menus;
        for (QAction* menu : bar->actions()) menus << menu->text();
        QCOMPARE(menus, (QStringList{"&File", "&Edit", "&View", "&Help"}));
        const auto items = [bar](int menu) {
            QStringList texts;
            for (QAction* item : bar->actions()[menu]->menu()->actions())
                if (!item->isSeparator()) texts << item->text();
            return texts;
        };
        QCOMPARE(items(0), (QStringList{"&Export…", "&Quit"}));
        QCOMPARE(items(1), (QStringList{"&Other", "Copy &results"}));
        QCOMPARE(items(2), (QStringList{"&Night vision"}));
        // The controls stand below the bar.
        QVERIFY(window.WidgetFor(form.table)->y() >= bar->height());
        // The button for menus that do not fit across the window has its
        // style's icon, made when first asked for: here after night vision
        // has put another style in the place of the one it came from.
        auto* overflow = bar->findChild<QToolButton*>();
        QVERIFY(overflow);
        qt::SetNightVision(true);
        QVERIFY(!overflow->icon().pixmap(16, 16).isNull());
        qt::SetNightVision(false);
        QVERIFY(!overflow->icon().pixmap(16, 16).isNull());

        // Ctrl+E from the field runs the command (a line edit would take it
        // to move its cursor); Ctrl+A stays the field's.
        auto* field = qobject_cast<QLineEdit*>(window.WidgetFor(form.edit));
        field->setFocus();
        QTest::keyClicks(field, "abc");
        QTest::keyClick(field, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(form.exports, 1);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(field->selectedText(), QString("abc"));
        QCOMPARE(form.exports, 1);

        // Figures right-aligned, names left-aligned.
        auto* view = qobject_cast<QTableView*>(window.WidgetFor(form.table));
        const auto alignment = [view](int row, int column) {
            return Qt::Alignment(
                       view->model()->index(row, column).data(Qt::TextAlignmentRole).toInt()) &
                   Qt::AlignHorizontal_Mask;
        };
        QCOMPARE(alignment(0, 1), Qt::AlignRight);
        QCOMPARE(alignment(1, 1), Qt::AlignRight);
        QCOMPARE(alignment(0, 0), Qt::AlignLeft);
        QCOMPARE(alignment(1, 0), Qt::AlignLeft);

        // 200 pixels wider and 100 taller: the table grows both ways, the
        // group and its field across and down, the button keeps its corner.
        const QRect table = window.WidgetFor(form.table)->geometry();
        const QRect edit = window.WidgetFor(form.edit)->geometry();
        const QRect group = window.WidgetFor(form.group)->geometry();
        const QRect quit = window.WidgetFor(form.quit)->geometry();
        QTest::qWait(300);  // the window framed at its design size first
        window.resize(window.width() + 200, window.height() + 100);
        QTRY_COMPARE(window.WidgetFor(form.table)->geometry(), table.adjusted(0, 0, 200, 100));
        QCOMPARE(window.WidgetFor(form.group)->geometry(),
                 group.translated(0, 100).adjusted(0, 0, 200, 0));
        QCOMPARE(window.WidgetFor(form.edit)->geometry(), edit.adjusted(0, 0, 200, 0));
        QCOMPARE(window.WidgetFor(form.quit)->geometry(), quit.translated(200, 100));
        // Never smaller than designed.
        QVERIFY(window.minimumWidth() > 0);
        QVERIFY(window.minimumHeight() >= bar->height());
    }

    // A name typed without its suffix gets the chosen kind's before the box
    // looks for a file of that name, so that it asks before replacing it.
    void theSaveBoxAsksBeforeReplacingANameCompletedWithItsSuffix() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile existing(folder.filePath("orbit.png"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("old");
        existing.close();
        qt::QtDialogs dialogs;
        QStringList seen;
        bool asked = false;
        QTimer::singleShot(100, [&] {
            auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!box) {
                seen << "no save box";
                return;
            }
            auto* name = box->findChild<QLineEdit*>("fileNameEdit");
            if (!name) {
                seen << "no name field";
                box->reject();
                return;
            }
            name->setText("orbit");
            QTimer::singleShot(100, [&asked, &seen, box] {
                auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                asked = question != nullptr;
                if (question) {
                    seen << question->text();
                    question->button(QMessageBox::No) ? question->button(QMessageBox::No)->click()
                                                      : question->reject();
                }
                QTimer::singleShot(100, [box] { box->reject(); });
            });
            QMetaObject::invokeMethod(box, "accept", Qt::QueuedConnection);
        });
        const std::optional<std::string> chosen =
            dialogs.SaveFileBox("Export Plot", folder.filePath("orbit.png").toStdString(),
                                {"PNG image (*.png)", "SVG image (*.svg)"});
        QVERIFY2(asked, qPrintable(seen.join("\n")));
        QVERIFY(!chosen);
        QVERIFY(seen.join(" ").contains("orbit.png"));
    }

    // A line the box says (why a designation was not filled) stands in it
    // whole under the fields, and comes back with the answers.
    void aFieldsBoxSaysALineReadOnly() {
        qt::QtDialogs dialogs;
        const std::string why =
            "WDS 18443+3940 has 2 pairs in the double-star catalogue: type the discoverer "
            "designation. OK adds it as typed.";
        QStringList problems;
        QTimer::singleShot(50, [&problems, &why] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                problems << "no fields box";
                return;
            }
            QLabel* said = nullptr;
            for (auto* label : dialog->findChildren<QLabel*>()) {
                if (label->text().toStdString() == why) said = label;
            }
            if (dialog->findChildren<QLineEdit*>().size() != 1 || !said) {
                problems << "not one field and the line said";
                dialog->reject();
                return;
            }
            if (said->accessibleName() != "Catalogue") problems << said->accessibleName();
            // Whole: wrapped within the box, never cut.
            if (!said->wordWrap() || said->width() > dialog->width() ||
                said->height() < said->heightForWidth(said->width()))
                problems << "cut";
            for (auto* button : dialog->findChildren<QPushButton*>()) {
                if (button->text() == "OK") button->click();
            }
        });
        const auto answers = dialogs.FieldsBox(
            "Add to Log", {{"&WDS designation", "18443+3940", "", false},
                           {"Catalogue", why, "what the catalogue found", false, true}});
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
        QVERIFY(answers);
        QCOMPARE(*answers, (std::vector<std::string>{"18443+3940", why}));
    }

    // A pick box: a search field over the list it finds, listed anew as
    // the observer types and bounded with a line saying how many more
    // matched; the arrow keys in the field move through the list, Enter or
    // a double click takes an item, Escape cancels; it follows night vision.
    void aPickBoxSearchesAsTyped() {
        qt::QtDialogs dialogs;
        std::vector<std::string> names;
        for (int i = 0; i < 250; ++i)
            names.push_back(QString("Pair %1").arg(i, 3, 10, QChar('0')).toStdString());
        const ui::PickSearch search = [&names](const std::string& text) {
            ui::PickItems found;
            for (const std::string& name : names) {
                if (name.find(text) == std::string::npos) continue;
                if (found.items.size() < 200) {
                    found.items.push_back(name);
                } else {
                    ++found.more;
                }
            }
            return found;
        };
        struct Parts {
            QDialog* dialog = nullptr;
            QLineEdit* field = nullptr;
            QListWidget* list = nullptr;
        };
        const auto parts = [] {
            Parts p;
            p.dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (p.dialog) {
                p.field = p.dialog->findChild<QLineEdit*>();
                p.list = p.dialog->findChild<QListWidget*>();
            }
            return p;
        };

        QStringList problems;
        QTimer::singleShot(50, [&] {
            const Parts p = parts();
            if (!p.field || !p.list) {
                problems << "no pick box";
                if (p.dialog) p.dialog->reject();
                return;
            }
            if (p.dialog->windowTitle() != "Pick a Pair") problems << p.dialog->windowTitle();
            if (p.field->accessibleName() != "Pair:")
                problems << "field " + p.field->accessibleName();
            if (!p.list->accessibleName().startsWith("Pick a Pair")) problems << "list name";
            if (p.field->text() != "Pair") problems << "initial search " + p.field->text();
            if (p.list->count() != 201) problems << "listed " + QString::number(p.list->count());
            const QListWidgetItem* more = p.list->item(200);
            if (!more || more->text() != QString::fromStdString(ui::MoreMatchedLine(50)) ||
                (more->flags() & Qt::ItemIsSelectable))
                problems << "the more-matched line";
            p.field->selectAll();
            QTest::keyClicks(p.field, "Pair 01");
            if (p.list->count() != 10 || p.list->currentRow() != 0)
                problems << "after typing: " + QString::number(p.list->count());
            QTest::keyClick(p.field, Qt::Key_Down);
            if (p.list->currentItem()->text() != "Pair 011") problems << "Down";
            QTest::keyClick(p.field, Qt::Key_Return);
            StillOpen(p.dialog, "after Enter", problems);
        });
        auto answer = dialogs.PickBox("Pick a Pair", "&Pair:", search, "Pair");
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
        QVERIFY(answer);
        QCOMPARE(answer->search, std::string("Pair 01"));
        QCOMPARE(answer->index, std::size_t(1));

        // A double click on an item takes it.
        QTimer::singleShot(50, [&] {
            const Parts p = parts();
            if (!p.list) return;
            QListWidgetItem* item = p.list->item(2);
            const QPoint at = p.list->visualItemRect(item).center();
            QTest::mouseClick(p.list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(p.list->viewport(), Qt::LeftButton, {}, at);
            StillOpen(p.dialog, "after a double click", problems);
        });
        answer = dialogs.PickBox("Pick a Pair", "&Pair:", search, "Pair 1");
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
        QVERIFY(answer);
        QCOMPARE(answer->search, std::string("Pair 1"));
        QCOMPARE(answer->index, std::size_t(2));

        // Escape cancels; so does Enter when nothing matched.
        QTimer::singleShot(50, [&] {
            if (const Parts p = parts(); p.field) {
                QTest::keyClick(p.field, Qt::Key_Escape);
                StillOpen(p.dialog, "after Escape", problems);
            }
        });
        QVERIFY(!dialogs.PickBox("Pick a Pair", "&Pair:", search, ""));
        QTimer::singleShot(50, [&] {
            if (const Parts p = parts(); p.field) {
                QTest::keyClick(p.field, Qt::Key_Return);
                StillOpen(p.dialog, "after Enter with nothing listed", problems);
            }
        });
        QVERIFY(!dialogs.PickBox("Pick a Pair", "&Pair:", search, "nothing"));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));

        // At night: red on black, like every box.
        qt::SetNightVision(true);
        int brightest = -1;
        QTimer::singleShot(100, [&] {
            const Parts p = parts();
            if (!p.dialog) return;
            brightest = testing::BrightestGreenOrBlue(p.dialog->grab().toImage());
            p.dialog->reject();
        });
        dialogs.PickBox("Pick a Pair", "&Pair:", search, "Pair");
        qt::SetNightVision(false);
        QVERIFY2(brightest >= 0 && brightest <= 16, qPrintable(QString::number(brightest)));
    }

    // A plot: north up and east to the left, every dot drawn in the dots'
    // colour, read by a screen reader as a named and described picture, in
    // reds alone at night, and made into PNG and SVG images.
    void aPlotIsPaintedNamedAndExported() {
        class TfrmPlot : public ui::Form {
        public:
            TfrmPlot() : ui::Form("probe", "Plot", 340, 320, 13) {
                pltSky.SetName("Apparent orbit of probe");
            }
            ui::Plot pltSky{*this, {10, 10, 300, 280}};
        };
        TfrmPlot form;
        qt::FormWindow window(form);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* widget = window.WidgetFor(form.pltSky);
        QVERIFY(widget);

        // The orbit of one second of arc with one dot on it; where the dot
        // shows, against the primary at the centre of the circle.
        const auto drawingWithDot = [](ui::SkyPoint dot) {
            ui::Drawing d;
            ui::Polyline circle;
            for (int k = 0; k < 72; ++k)
                circle.points.push_back({std::cos(k * 0.0872664626), std::sin(k * 0.0872664626)});
            circle.closed = true;
            d.polylines.push_back(circle);
            d.lines.push_back({{-1, 0}, {1, 0}, ui::Stroke::Dashed, "\u03a9"});
            d.marks.push_back({{0, 0}, ui::MarkKind::Primary, ""});
            d.marks.push_back({{1, 0}, ui::MarkKind::Periastron, "P"});
            d.arrows.push_back({{0, 1}, {0.3, 0.95}});
            d.dots.push_back({dot, "2025.0"});
            return d;
        };
        const auto dotCentre = [&]() {
            const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
            double x = 0, y = 0;
            int count = 0;
            for (int row = 0; row < image.height(); ++row) {
                for (int column = 0; column < image.width(); ++column) {
                    const QColor c = image.pixelColor(column, row);
                    if (c.blue() > c.red() + 80 && c.blue() > c.green() + 40) {
                        x += column;
                        y += row;
                        ++count;
                    }
                }
            }
            return count
                       ? QPointF(x / count - image.width() / 2.0, y / count - image.height() / 2.0)
                       : QPointF(1e9, 1e9);
        };
        form.pltSky.SetDrawing(drawingWithDot({1, 0}), "a dot north");
        QPointF at = dotCentre();
        QVERIFY2(at.y() < -60 && std::abs(at.x()) < 6,
                 qPrintable(QString("north dot at %1, %2").arg(at.x()).arg(at.y())));
        form.pltSky.SetDrawing(drawingWithDot({0, 1}), "a dot east");
        at = dotCentre();
        QVERIFY2(at.x() < -60 && std::abs(at.y()) < 6,
                 qPrintable(QString("east dot at %1, %2").arg(at.x()).arg(at.y())));

        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(node);
        QCOMPARE(node->role(), QAccessible::Graphic);
        QCOMPARE(node->text(QAccessible::Name), QString("Apparent orbit of probe"));
        QCOMPARE(node->text(QAccessible::Description), QString("a dot east"));
        QVERIFY(widget->focusPolicy() & Qt::TabFocus);

        // At night: reds on black, the dots too.
        qt::SetNightVision(true);
        window.Recolour();
        QTRY_VERIFY(testing::BrightestGreenOrBlue(widget->grab().toImage()) <= 16);
        qt::SetNightVision(false);
        window.Recolour();

        // A message in place of a figure, and images of either kind.
        ui::Drawing said;
        said.message = "No orbit drawn: 'x' is not a valid number.";
        form.pltSky.SetDrawing(said, said.message);
        QVERIFY(!widget->grab().isNull());
        qt::QtRenderer renderer;
        const ui::ImageBytes png = renderer.Render(drawingWithDot({0.5, 0.5}), "Orbit", "A circle",
                                                   400, 300, ui::ImageFormat::Png);
        QVERIFY(png.Ok());
        const QImage image = QImage::fromData(QByteArray::fromStdString(png.bytes), "PNG");
        QCOMPARE(image.size(), QSize(800, 600));                    // twice the pixels, for print
        QCOMPARE(image.pixelColor(3, 300), QColor(255, 255, 255));  // printed on white
        const ui::ImageBytes svg = renderer.Render(drawingWithDot({0.5, 0.5}), "Orbit & co",
                                                   "A circle", 400, 300, ui::ImageFormat::Svg);
        QVERIFY(svg.Ok());
        const QByteArray bytes = QByteArray::fromStdString(svg.bytes);
        QVERIFY(bytes.contains("<title>Orbit &amp; co</title>"));
        QVERIFY(QSvgRenderer(bytes).isValid());
    }
};

QTEST_MAIN(BindingTest)
#include "binding_test.moc"
