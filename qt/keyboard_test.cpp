// A window used without the mouse, with a screen reader: Tab leaves a table
// as it leaves any control, a status line is heard as it changes while the
// focus stays where it was, the help takes the keyboard, the prompts of one
// click keep it, the window's menu opens from the keyboard, a picture is
// marked with a cross moved by the arrows, and the focus is framed. Each is
// checked where a screen reader meets it, in the events of Qt's
// accessibility layer, besides the widgets themselves.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextBrowser>
#include <QtTest>
#include <functional>
#include <utility>

#include "common/ui/dialogs.h"
#include "common/ui/help.h"
#include "common/ui/image_view.h"
#include "qt/binding.h"
#include "qt/testing/dialog_driver.h"
#include "qt/testing/heard_events.h"
#include "qt/testing/offscreen.h"

using namespace dscalc;
using namespace dscalc::testing;

namespace {

// A field, an editable table, an editable column and a button after them.
class TfrmKeys : public ui::Form {
public:
    TfrmKeys() : ui::Form("keys", "Keys", 420, 330, 13) {
        table.SetRows({{"STF 1110", "67.4"}, {"STF 1111", "12.0"}});
        table.SetCellCheck(
            [](std::size_t, std::size_t, const std::string& typed) { return typed; });
    }
    ui::Label lblBefore{*this, "Before", {8, 8, 60, 21}};
    ui::Edit edtBefore{*this, {80, 8, 80, 21}};
    ui::Table table{*this, {8, 40, 400, 120}, {"Name", "PA"}, {.editable = true}};
    ui::Memo memNotes{*this, {8, 170, 200, 80}, {}, {.align = ui::Align::Left, .editable = true}};
    ui::Button btnAfter{*this, "&After", {8, 290, 90, 27}, [] {}};
};

// A button that writes a status line and a result, and one that asks
// three prompts in one click.
class TfrmStatus : public ui::Form {
public:
    TfrmStatus() : ui::Form("status", "Status", 420, 200, 13) {}
    ui::Label lblReading{*this, "Reading", {8, 8, 60, 21}};
    ui::Edit edtReading{*this, {80, 8, 80, 21}};
    ui::Label lblPA{*this, "Position angle", {8, 40, 100, 21}};
    ui::ResultLabel lblValue{*this, {120, 40, 80, 21}};
    ui::Label lblDone{*this, "", {8, 70, 400, 17}};
    ui::Button btnAdd{
        *this, "&Add", {8, 160, 90, 27}, [this] {
            lblDone.SetCaption("Added to the measures log: STF 1110 AB at " + edtReading.Text());
            lblValue.SetCaption("67.4");
        }};
    ui::Button btnAsk{*this, "As&k", {110, 160, 90, 27}, [this] {
                          for (const char* which : {"first", "second", "third"})
                              answers.push_back(PromptForValue(
                                  "Timing", std::string("Enter the ") + which + " timing"));
                      }};
    std::vector<std::string> answers;
};

// A picture of 100 x 80 pixels that records where it is marked.
class TfrmPicture : public ui::Form {
public:
    TfrmPicture() : ui::Form("picture", "Picture", 320, 260, 13) {
        imgFrame.SetName("Frame");
        imgFrame.SetImage(100, 80, std::vector<std::uint8_t>(8000, 40), "100 x 80 pixels");
        imgFrame.OnClick([this](double x, double y) { marked.emplace_back(x, y); });
    }
    ui::Edit edtBefore{*this, {8, 8, 80, 21}};
    ui::ImageView imgFrame{*this, {8, 40, 200, 160}};
    std::vector<std::pair<double, double>> marked;
};

// Whether the accessibility tree says the widget has the focus.
bool FocusedForAScreenReader(QWidget* widget) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
    return node && node->state().focused;
}

// The times a widget takes the focus while `counting` says so.
class FocusCount : public QObject {
public:
    FocusCount(QWidget* widget, std::function<bool()> counting) : counting_(std::move(counting)) {
        widget->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && counting_()) ++count;
        return false;
    }

private:
    std::function<bool()> counting_;
};

QString AccessibleRoleOf(QWidget* widget) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
    return node ? QString::number(node->role()) : QString("none");
}

}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        testing::QuietenOffscreenPlatform();
        qt::InstallLook(*qApp);
    }

    // Tab, Shift+Tab, Ctrl+Tab and Escape leave a table for the controls
    // around it; the arrows stay within. A Tab typed in a cell is never
    // text: the cell keeps what was typed before it and the focus moves on.
    // An editable column passes Tab on too.
    void tabLeavesTablesAndColumns() {
        qt::QtDialogs dialogs;
        ui::DialogsInstaller installed(dialogs);
        TfrmKeys form;
        qt::FormWindow window(form);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        HeardEvents heard;
        auto* table = static_cast<QTableView*>(window.WidgetFor(form.table));
        QWidget* before = window.WidgetFor(form.edtBefore);
        QWidget* notes = window.WidgetFor(form.memNotes);

        struct Case {
            QKeyCombination keys;
            QWidget* lands;
        };
        for (const Case& c :
             {Case{Qt::Key_Tab, notes}, Case{Qt::SHIFT | Qt::Key_Backtab, before},
              Case{Qt::CTRL | Qt::Key_Tab, notes},
              Case{Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, before}, Case{Qt::Key_Escape, notes}}) {
            table->setFocus();
            QTRY_VERIFY(table->hasFocus());
            QTest::keyClick(table, c.keys.key(), c.keys.keyboardModifiers());
            QTRY_COMPARE(QApplication::focusWidget(), c.lands);
            QVERIFY(FocusedForAScreenReader(c.lands));
            if (HeardEvents::Working()) QCOMPARE(heard.LastFocus(), c.lands);
        }
        // The arrows move between the cells.
        table->setFocus();
        table->setCurrentIndex(table->model()->index(0, 0));
        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(table->currentIndex().row(), 1);
        QVERIFY(table->hasFocus());

        // Typing into a cell, then Tab.
        table->setCurrentIndex(table->model()->index(0, 0));
        QTest::keyClick(table, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != table && table->isAncestorOf(editor));
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, "STF 9");
        QTest::keyClick(editor, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), notes);
        QTRY_COMPARE(form.table.Rows()[0][0], std::string("STF 9"));

        // Tab in the column moves on to the button, the text untouched.
        QTest::keyClicks(notes, "a note");
        QTest::keyClick(notes, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), window.WidgetFor(form.btnAfter));
        QCOMPARE(form.memNotes.Lines(), (std::vector<std::string>{"a note"}));
    }

    // A status line is a status bar to a screen reader, read as text; each
    // change is heard as its old text going and its new one coming, and the
    // focus stays in the field typed in. A result is heard the same way,
    // and by its name with the value.
    void statusLinesAreHeardWithoutTakingTheFocus() {
        TfrmStatus form;
        qt::FormWindow window(form);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QWidget* status = window.WidgetFor(form.lblDone);
        QWidget* result = window.WidgetFor(form.lblValue);
        QCOMPARE(AccessibleRoleOf(status), QString::number(QAccessible::StatusBar));
        QCOMPARE(AccessibleRoleOf(window.WidgetFor(form.lblReading)),
                 QString::number(QAccessible::StaticText));

        QWidget* field = window.WidgetFor(form.edtReading);
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        HeardEvents heard;
        QTest::keyClicks(field, "2025.45");
        QTest::keyClick(&window, Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(form.lblDone.Caption(),
                     std::string("Added to the measures log: STF 1110 AB at 2025.45"));
        if (HeardEvents::Working()) {
            QCOMPARE(heard.Inserted(status),
                     QStringList{"Added to the measures log: STF 1110 AB at 2025.45"});
            QCOMPARE(heard.Inserted(result), QStringList{"67.4"});
            QVERIFY(heard.Count(QAccessible::NameChanged, result) >= 1);
            QCOMPARE(heard.Count(QAccessible::Focus), 0);
        }
        QVERIFY(field->hasFocus());
        QVERIFY(FocusedForAScreenReader(field));
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(status);
        QVERIFY(node && node->textInterface());
        QCOMPARE(node->textInterface()->text(0, node->textInterface()->characterCount()),
                 QString("Added to the measures log: STF 1110 AB at 2025.45"));
        QCOMPARE(node->text(QAccessible::Name), node->textInterface()->text(0, 50).left(50));

        // The next change: the old line goes, the new one comes.
        heard.Clear();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(&window, Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(form.lblDone.Caption(),
                     std::string("Added to the measures log: STF 1110 AB at 2025.4"));
        if (HeardEvents::Working()) {
            QCOMPARE(heard.Inserted(status),
                     QStringList{"Added to the measures log: STF 1110 AB at 2025.4"});
            QCOMPARE(heard.Count(QAccessible::TextRemoved, status), 1);
            // An unchanged result is not said again.
            QCOMPARE(heard.Inserted(result), QStringList{});
        }
    }

    // The prompts of one click come in one box: between them the focus
    // never goes back to the window (a screen reader would read its field
    // before each prompt); after the last, the field has it again.
    void thePromptsOfAClickKeepTheFocus() {
        qt::QtDialogs dialogs;
        ui::DialogsInstaller installed(dialogs);
        TfrmStatus form;
        qt::FormWindow window(form);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QWidget* field = window.WidgetFor(form.edtReading);
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        HeardEvents heard;
        // While the click is still asking.
        const std::vector<std::string>* answers = &form.answers;
        FocusCount arrivals(field, [answers] { return answers->size() < 3; });
        DialogDriver driver;
        driver.Expect(DialogDriver::Kind::Prompt, "Timing", "Enter the first timing", "1.5")
            .Expect(DialogDriver::Kind::Prompt, "Timing", "Enter the second timing", "2.5")
            .Expect(DialogDriver::Kind::Prompt, "Timing", "Enter the third timing", "3.5");
        // Its access key, so that the focus stays in the field.
        QTest::keyClick(&window, Qt::Key_K, Qt::AltModifier);
        QTRY_COMPARE(form.answers, (std::vector<std::string>{"1.5", "2.5", "3.5"}));
        QVERIFY2(driver.Problems().isEmpty(), qPrintable(driver.Problems().join("\n")));
        if (HeardEvents::Working()) QCOMPARE(heard.Count(QAccessible::Focus, field), 0);
        QCOMPARE(arrivals.count, 0);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QTRY_COMPARE(QApplication::focusWidget(), field);
    }

    // F1 opens the help with its text focused and a caret in it that the
    // arrows move; Escape closes it.
    void theHelpTakesTheKeyboard() {
        static const ui::ProgramHelp help{
            "keys",
            "a window of keys",
            "0.1.0",
            "MIT",
            "https://example.org",
            "# Keys\n\nThe first paragraph.\n\nThe second paragraph.\n"};
        TfrmKeys form;
        qt::FormWindow window(form);
        window.SetProgramHelp(help);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        HeardEvents heard;
        QTest::keyClick(&window, Qt::Key_F1);
        auto* text = qobject_cast<QTextBrowser*>(window.HelpWindow());
        QVERIFY(text);
        QTRY_COMPARE(QApplication::focusWidget(), text);
        QVERIFY(FocusedForAScreenReader(text));
        const int start = text->textCursor().position();
        QTest::keyClick(text, Qt::Key_Down);
        QVERIFY(text->textCursor().position() > start);
        if (HeardEvents::Working()) {
            QCOMPARE(heard.LastFocus(), text);
            QVERIFY(heard.Count(QAccessible::TextCaretMoved, text) >= 1);
        }
        QTest::keyClick(text, Qt::Key_Escape);
        QTRY_VERIFY(!text->isVisible());
    }

    // Shift+F10 opens the window's menu on its first command, from a field
    // too; the About box has a shortcut of its own.
    void theWindowMenuOpensFromTheKeyboard() {
        static const ui::ProgramHelp help{"keys", "a window of keys",    "0.1.0",
                                          "MIT",  "https://example.org", "# Keys\n"};
        TfrmKeys form;
        qt::FormWindow window(form);
        window.SetProgramHelp(help);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QWidget* field = window.WidgetFor(form.edtBefore);
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QStringList seen;
        QTimer::singleShot(50, [&seen] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* action : menu->actions()) seen << action->text();
                seen << "active: " + (menu->activeAction() ? menu->activeAction()->text() : "");
                menu->close();
            }
        });
        QTest::keyClick(field, Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(!seen.isEmpty());
        QVERIFY2(seen.contains("Copy &results") && seen.contains("&Help") &&
                     seen.contains("active: Copy &results"),
                 qPrintable(seen.join(", ")));
        bool aboutHasShortcut = false;
        for (QAction* action : window.actions()) {
            if (action->text().startsWith("&About"))
                aboutHasShortcut = !action->shortcut().isEmpty();
        }
        QVERIFY(aboutHasShortcut);
    }

    // In a picture, the arrows move a cross (Shift ten pixels at a time)
    // and Enter marks where it stands; a screen reader hears where it is.
    void aPictureIsMarkedFromTheKeyboard() {
        TfrmPicture form;
        qt::FormWindow window(form);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QWidget* picture = window.WidgetFor(form.imgFrame);
        QTest::keyClick(window.WidgetFor(form.edtBefore), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), picture);
        HeardEvents heard;
        // From the centre (49.5, 39.5): 3 right, 10 down.
        for (int i = 0; i < 3; ++i) QTest::keyClick(picture, Qt::Key_Right);
        QTest::keyClick(picture, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(picture->accessibleName(), QString("Frame, cross at x 53, y 50"));
        if (HeardEvents::Working()) QVERIFY(heard.Count(QAccessible::NameChanged, picture) >= 4);
        QTest::keyClick(picture, Qt::Key_Return);
        QCOMPARE(form.marked.size(), std::size_t{1});
        QCOMPARE(form.marked[0], (std::pair<double, double>{52.5, 49.5}));
        // Kept on the picture.
        for (int i = 0; i < 20; ++i) QTest::keyClick(picture, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(picture, Qt::Key_Space);
        QCOMPARE(form.marked.back().first, 0.0);
        // The marks and the arrows are described.
        form.imgFrame.SetMarks({{10, 20, "A"}, {30, 20, "B"}});
        form.imgFrame.SetArrows(std::array<double, 4>{0, -1, -1, 0});
        QCOMPARE(picture->accessibleDescription(),
                 QString("100 x 80 pixels. A at x 10, y 20. B at x 30, y 20. North up, east "
                         "left."));
    }

    // The control with the focus is framed, by day and at night; the frame
    // follows the focus and is nothing a screen reader reads.
    void theFocusIsFramed() {
        TfrmKeys form;
        qt::FormWindow window(form);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QWidget* frame = nullptr;
        for (QWidget* child : window.findChildren<QWidget*>()) {
            if (qt::FramedWidget(child) || child->property("dscalcUnseen").toBool()) frame = child;
        }
        QVERIFY(frame);
        for (ui::Control* control :
             {static_cast<ui::Control*>(&form.edtBefore), static_cast<ui::Control*>(&form.table),
              static_cast<ui::Control*>(&form.btnAfter)}) {
            QWidget* widget = window.WidgetFor(*control);
            widget->setFocus();
            QTRY_COMPARE(qt::FramedWidget(frame), widget);
            QVERIFY(frame->isVisible());
            const QRect around(widget->mapTo(&window, QPoint(0, 0)), widget->size());
            QVERIFY(frame->geometry().contains(around));
            QVERIFY(!frame->geometry().adjusted(3, 3, -3, -3).contains(around));
        }
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(frame);
        QVERIFY(!node || node->state().invisible);
    }
};

int RunKeyboardTest(int argc, char** argv) {
    KeyboardTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "keyboard_test.moc"
