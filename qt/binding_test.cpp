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
#include "qt/testing/binding_probes.h"
#include "qt/testing/dialog_driver.h"
#include "qt/testing/night_vision.h"
#include "qt/testing/offscreen.h"

using namespace dscalc;
using namespace dscalc::testing;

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
        // Its controls keep their places: it keeps its size, neither shrunk
        // over them nor grown to room it leaves empty.
        QTRY_COMPARE(window.minimumSize(), window.size());
        QCOMPARE(window.maximumSize(), window.size());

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

        // A line too long for its place ends after its last whole word with
        // " …", and shows whole in its tooltip and to a screen reader; one
        // that fits again shows as it is.
        const QString whole = "First reading refused: not a number";
        form.lblFirst.SetCaption(whole.toStdString());
        QVERIFY2(label->text().endsWith(QString(" \u2026")), qPrintable(label->text()));
        const QString kept = label->text().chopped(2);
        QVERIFY2(whole.startsWith(kept) && whole[kept.size()] == ' ', qPrintable(kept));
        QVERIFY(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width());
        QCOMPARE(label->toolTip(), whole);
        QCOMPARE(label->accessibleName(), whole);
        form.lblFirst.SetCaption("First reading");
        QCOMPARE(label->text(), QString("First reading"));
        QCOMPARE(label->accessibleName(), QString());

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

        // The keyboard order is the form's, with what it leaves out where it
        // is read: the columns beside the first field, the result below the
        // radio pair and above the buttons.
        QWidget* focus = window.WidgetFor(form.edtSecond);
        const ui::Control* order[] = {&form.edtFirst, &form.memFirst, &form.memSecond, &form.radNo,
                                      &form.lblValue, &form.btnRun,   &form.btnQuit};
        for (const ui::Control* next : order) {
            focus = focus->nextInFocusChain();
            while (!(focus->focusPolicy() & Qt::TabFocus)) focus = focus->nextInFocusChain();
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

    // Results out of date (a listed reading changed since) are dimmed, said
    // so to a screen reader with their value, and not copied; the group's
    // caption follows the form.
    void resultsOutOfDateAreDimmedSaidAndNotCopied() {
        class TfrmStale : public ui::Form {
        public:
            TfrmStale() : ui::Form("stale", "Stale", 300, 200, 13) {}
            ui::GroupBox grpResults{*this, " Results ", {8, 8, 280, 60}};
            ui::Label lblPA{grpResults, "Position angle", {8, 20, 100, 21}};
            ui::ResultLabel lblValue{grpResults, {120, 20, 80, 21}};
        } form;
        form.lblValue.SetName("Position angle");
        form.lblValue.SetCaption("67.384");
        qt::FormWindow window(form);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* value = window.WidgetFor(form.lblValue);
        const auto nameOf = [value] {
            return QAccessible::queryAccessibleInterface(value)->text(QAccessible::Name);
        };
        QAction* copy = nullptr;
        for (QAction* action : window.actions()) {
            if (action->text() == "Copy &results") copy = action;
        }
        QVERIFY(copy);
        QVERIFY(copy->isEnabled());
        const auto ink = [value] { return value->palette().color(QPalette::WindowText); };
        const QColor current = ink();

        form.SetResultsOutOfDate(true);
        form.grpResults.SetCaption(" Results: out of date ");
        QVERIFY(!copy->isEnabled());
        // Dimmed, yet still enabled: a Tab stop whose figure can be copied.
        QVERIFY(value->isEnabled());
        QVERIFY(ink() != current);
        QCOMPARE(nameOf(), QString("Position angle: 67.384, out of date"));
        QCOMPARE(static_cast<QGroupBox*>(window.WidgetFor(form.grpResults))->title(),
                 QString(" Results: out of date "));

        form.SetResultsOutOfDate(false);
        QVERIFY(copy->isEnabled());
        QCOMPARE(ink(), current);
        QCOMPARE(nameOf(), QString("Position angle: 67.384"));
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
};

// The binding's tests of the files of qt/ in one program: the window and its
// controls here, then the columns, the boxes, the menu bar and the plot.
int RunColumnsTest(int argc, char** argv);
int RunBoxesTest(int argc, char** argv);
int RunMenuBarTest(int argc, char** argv);
int RunPlotTest(int argc, char** argv);
int RunLookTest(int argc, char** argv);
int RunKeyboardTest(int argc, char** argv);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    int failed = 0;
    {
        BindingTest test;
        failed += QTest::qExec(&test, argc, argv);
    }
    failed += RunColumnsTest(argc, argv);
    failed += RunBoxesTest(argc, argv);
    failed += RunMenuBarTest(argc, argv);
    failed += RunPlotTest(argc, argv);
    failed += RunLookTest(argc, argv);
    failed += RunKeyboardTest(argc, argv);
    return failed;
}

#include "binding_test.moc"
