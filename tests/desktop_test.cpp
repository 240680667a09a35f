// The calculators as desktop programs: night vision for the window and its
// boxes, every field named for the accessibility tree and every result read
// with its value, the keyboard entering a radio pair on its checked button,
// Enter pressing the calculate button, and the copied results naming every
// field and result as the screen reader does. (The copied text of particular
// cases is in the programs' window cases, tests/windows_qttest.cpp.)
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QWheelEvent>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "common/testing/scripted_dialogs.h"
#include "common/ui/names.h"
#include "qt/binding.h"
#include "qt/testing/heard_events.h"
#include "qt/testing/night_vision.h"
#include "qt/testing/offscreen.h"
#include "tools/build/windows.h"

using namespace dscalc;

namespace {

// Every accessible object under `root` whose widget holds a value.
void CollectFields(QAccessibleInterface* node, QList<QAccessibleInterface*>& fields) {
    if (!node) return;
    const auto role = node->role();
    if (role == QAccessible::EditableText ||
        (role == QAccessible::StaticText &&
         node->object()->property("font").value<QFont>().bold())) {
        fields << node;
    }
    for (int i = 0; i < node->childCount(); ++i) CollectFields(node->child(i), fields);
}

// The radio buttons of each group box (or of the window itself) that holds
// two or more, in the order of the form.
std::vector<std::vector<ui::RadioButton*>> RadioGroups(const ui::Form& form) {
    std::map<const ui::GroupBox*, std::vector<ui::RadioButton*>> byParent;
    std::vector<const ui::GroupBox*> parents;
    for (ui::Control* c : form.Controls()) {
        if (c->Kind() != ui::ControlKind::RadioButton) continue;
        auto& group = byParent[c->Parent()];
        if (group.empty()) parents.push_back(c->Parent());
        group.push_back(static_cast<ui::RadioButton*>(c));
    }
    std::vector<std::vector<ui::RadioButton*>> groups;
    for (const ui::GroupBox* parent : parents) {
        if (byParent[parent].size() >= 2) groups.push_back(byParent[parent]);
    }
    return groups;
}

// Boxes pass and prompts are cancelled, so that a click on empty fields
// ends at once whatever it asks.
class CancelEverything final : public ui::Dialogs {
public:
    void MessageBox(const std::string&, const std::string&) override {}
    std::optional<std::string> InputBox(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    void ErrorBox(const std::string&, const std::string&) override {}

private:
    ui::DialogsInstaller installed_{*this};
};

void AddWindowRows() {
    QTest::addColumn<int>("index");
    const auto& all = tools::AllWindows();
    for (std::size_t i = 0; i < all.size(); ++i) {
        QTest::newRow(all[i].program.c_str()) << static_cast<int>(i);
    }
}

}  // namespace

class DesktopTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The night vision setting this test saves stays in a folder of its
        // own, away from the other tests running beside it.
        QVERIFY(config_.isValid());
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
        testing::QuietenOffscreenPlatform();
        qt::InstallLook(*qApp);
        QVERIFY(!qt::NightVision());
    }

    void nightVisionIsRedOnBlackAndRemembered() {
        const tools::WindowEntry& entry = tools::AllWindows().front();
        const auto form = entry.make();
        qt::FormWindow window(*form);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(testing::BrightestGreenOrBlue(window.grab().toImage()) >
                200);  // day: white and blue

        QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(qt::NightVision());
        QVERIFY(qt::SavedNightVision());
        QVERIFY(QFile::exists(qt::SettingsFilePath()));
        QVERIFY(qt::SettingsFilePath().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
        // The window itself takes the new palette once its events are seen.
        QTRY_VERIFY2(
            testing::BrightestGreenOrBlue(window.grab().toImage()) <= 16,
            qPrintable(QString::number(testing::BrightestGreenOrBlue(window.grab().toImage()))));

        // Every plot, after its window's worked example has drawn on it.
        for (const tools::WindowEntry& other : tools::AllWindows()) {
            const auto plotted = other.make();
            const auto& controls = plotted->Controls();
            if (std::none_of(controls.begin(), controls.end(), [](const ui::Control* c) {
                    return c->Kind() == ui::ControlKind::Plot;
                }))
                continue;
            other.example(*plotted);
            for (const ui::Control* c : controls) {
                if (c->Kind() != ui::ControlKind::Plot) continue;
                qt::FormWindow shown(*plotted);
                shown.show();
                QVERIFY(QTest::qWaitForWindowExposed(&shown));
                const QImage plot = shown.WidgetFor(*c)->grab().toImage();
                QVERIFY2(testing::BrightestGreenOrBlue(plot) <= 16,
                         qPrintable(QString::fromStdString(other.program + ": " + ui::NameOf(*c))));
            }
        }

        // The boxes it opens, the error box's stop icon included.
        qt::QtDialogs dialogs;
        ui::DialogsInstaller installed(dialogs);
        for (bool error : {false, true}) {
            int brightest = -1;
            QTimer::singleShot(100, [&brightest] {
                if (QWidget* box = QApplication::activeModalWidget()) {
                    brightest = testing::BrightestGreenOrBlue(box->grab().toImage());
                    static_cast<QDialog*>(box)->accept();
                }
            });
            if (error) {
                dialogs.ErrorBox("Floating point overflow.", ui::ProgramTitleOf(entry.program));
            } else {
                dialogs.MessageBox("The minutes must lie between 0 and 60 ", "Input Error");
            }
            QVERIFY2(brightest >= 0 && brightest <= 16, qPrintable(QString::number(brightest)));
        }

        // Back to day, and remembered so.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!qt::NightVision());
        QVERIFY(!qt::SavedNightVision());
    }

    void everyFieldHasAnAccessibleNameOfItsOwn_data() {
        QTest::addColumn<int>("index");
        const auto& all = tools::AllWindows();
        for (std::size_t i = 0; i < all.size(); ++i) {
            QTest::newRow(all[i].program.c_str()) << static_cast<int>(i);
        }
    }

    void everyFieldHasAnAccessibleNameOfItsOwn() {
        QFETCH(int, index);
        auto form = tools::AllWindows().at(index).make();
        qt::FormWindow window(*form);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QList<QAccessibleInterface*> fields;
        CollectFields(QAccessible::queryAccessibleInterface(&window), fields);
        QVERIFY(!fields.isEmpty());
        QSet<QString> names;
        for (QAccessibleInterface* field : fields) {
            const QString name = field->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty(), "a field without a name");
            QVERIFY2(!names.contains(name), qPrintable("two fields called " + name));
            names << name;
        }
        // DSCALC_SHOW_NAMES=1 lists them, as a screen reader reads them.
        if (qEnvironmentVariableIsSet("DSCALC_SHOW_NAMES")) {
            std::printf("%s\n", tools::AllWindows().at(index).program.c_str());
            for (QAccessibleInterface* field : fields) {
                std::printf("  %s\n", qPrintable(field->text(QAccessible::Name)));
            }
        }
    }

    void everyResultIsReadWithItsValue_data() { AddWindowRows(); }

    // After the worked example, a screen reader reading any result hears
    // the figure the window shows.
    void everyResultIsReadWithItsValue() {
        QFETCH(int, index);
        const tools::WindowEntry& entry = tools::AllWindows().at(index);
        testing::TemporaryDataHome home;
        const auto form = entry.make();
        qt::FormWindow window(*form);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        entry.example(*form);
        QList<QAccessibleInterface*> fields;
        CollectFields(QAccessible::queryAccessibleInterface(&window), fields);
        for (QAccessibleInterface* field : fields) {
            QString shown;
            if (auto* label = qobject_cast<QLabel*>(field->object())) {
                shown = label->text().trimmed();
            } else if (auto* edit = qobject_cast<QLineEdit*>(field->object());
                       edit && edit->isReadOnly()) {
                shown = edit->text().trimmed();
            }
            if (shown.isEmpty()) continue;
            const QString name = field->text(QAccessible::Name);
            QVERIFY2(name.contains(shown), qPrintable(name + " does not say " + shown));
        }
    }

    void copiedResultsNameEveryFieldAndResult_data() { AddWindowRows(); }

    // After the worked example, Copy results puts every field and every
    // result on the clipboard, each on a line of its own under the name a
    // screen reader calls it by, no name twice; and every column of a table
    // under its name.
    void copiedResultsNameEveryFieldAndResult() {
        QFETCH(int, index);
        const tools::WindowEntry& entry = tools::AllWindows().at(index);
        testing::TemporaryDataHome home;
        const auto form = entry.make();
        qt::FormWindow window(*form);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        entry.example(*form);
        QApplication::clipboard()->clear();
        QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        const QString copied = QApplication::clipboard()->text();
        QCOMPARE(copied, QString::fromStdString(ui::ResultsText(*form)));

        // The caption, the fields, a blank line, the results; then tables,
        // each after a blank line with its column names first.
        QStringList all = copied.split('\n');
        QCOMPARE(all.takeFirst(), QString::fromStdString(form->Caption()));
        QCOMPARE(all.takeLast(), QString());  // the last line ends in LF too
        QStringList lines;
        QStringList headings;
        int blanks = 0;
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (all[i].isEmpty()) {
                ++blanks;
                if (blanks >= 2 && i + 1 < all.size()) headings += all[i + 1].split('\t');
            } else if (blanks < 2) {
                lines << all[i];
            }
        }
        QVERIFY(blanks >= 1);
        QSet<QString> names;
        for (const QString& line : lines) {
            const QString name = line.section('\t', 0, 0);
            QVERIFY2(!name.isEmpty() && line.count('\t') == 1, qPrintable("a line " + line));
            QVERIFY2(!names.contains(name), qPrintable("two lines called " + name));
            names << name;
        }
        for (const ui::Control* c : form->Controls()) {
            if (!ui::HoldsValue(*c)) continue;
            const QString name = QString::fromStdString(ui::NameOf(*c));
            QVERIFY2(!name.isEmpty(), "a value without a name");
            if (c->Kind() == ui::ControlKind::Memo) {
                QVERIFY2(headings.contains(name), qPrintable("no column " + name));
                continue;
            }
            if (c->Kind() == ui::ControlKind::Table) {
                for (const std::string& heading : static_cast<const ui::Table*>(c)->Headings()) {
                    QVERIFY2(headings.contains(QString::fromStdString(heading)),
                             qPrintable("no column " + QString::fromStdString(heading)));
                }
                QCOMPARE(QAccessible::queryAccessibleInterface(window.WidgetFor(*c))
                             ->text(QAccessible::Name),
                         name);
                continue;
            }
            const QString value = QString::fromStdString(c->Text()).trimmed();
            QVERIFY2(lines.contains(name + "\t" + value),
                     qPrintable("no line " + name + " with " + value));
            // The screen reader's name is the copied one.
            QAccessibleInterface* node =
                QAccessible::queryAccessibleInterface(window.WidgetFor(*c));
            QVERIFY(node);
            const bool spoken = c->Bold() || c->Kind() == ui::ControlKind::ReadOnlyEdit;
            const QString expected = spoken && !value.isEmpty() ? name + ": " + value : name;
            QCOMPARE(node->text(QAccessible::Name), expected);
        }
    }

    void enterPressesTheCalculateButton_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("field");   // empty: the first field in Tab order
        QTest::addColumn<QString>("button");  // empty: the first that is not Quit
        const auto& all = tools::AllWindows();
        for (std::size_t i = 0; i < all.size(); ++i) {
            QTest::newRow(all[i].program.c_str()) << static_cast<int>(i) << QString() << QString();
            // A field that names its own button presses that one.
            const auto form = all[i].make();
            for (const ui::Control* c : form->Controls()) {
                if (c->Kind() != ui::ControlKind::Edit) continue;
                const ui::Button* own = static_cast<const ui::Edit*>(c)->EnterButton();
                if (!own) continue;
                const std::string row = all[i].program + ", " + ui::NameOf(*c);
                QTest::newRow(row.c_str())
                    << static_cast<int>(i) << QString::fromStdString(ui::NameOf(*c))
                    << QString::fromStdString(own->Text());
            }
        }
    }

    // Return and the keypad's Enter in a field click the calculate button
    // (and never Quit), whatever the handler then asks.
    void enterPressesTheCalculateButton() {
        QFETCH(int, index);
        QFETCH(QString, field);
        QFETCH(QString, button);
        testing::TemporaryDataHome home;
        CancelEverything dialogs;
        const auto form = tools::AllWindows().at(index).make();
        qt::FormWindow window(*form);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        ui::Control* typed = nullptr;
        ui::Control* pressed = nullptr;
        ui::Control* quit = nullptr;
        for (ui::Control* c : form->TabOrder()) {
            const QString text = QString::fromStdString(c->Text());
            const QString name = QString::fromStdString(ui::NameOf(*c));
            if (c->Kind() == ui::ControlKind::Edit && !typed &&
                (field.isEmpty() || name == field)) {
                typed = c;
            }
            if (c->Kind() == ui::ControlKind::Button && text != "&Quit" && !pressed &&
                !static_cast<ui::Button*>(c)->FiresCommand() &&
                (button.isEmpty() || text == button)) {
                pressed = c;
            }
        }
        // Quit may be out of the Tab order.
        for (ui::Control* c : form->Controls()) {
            if (c->Kind() == ui::ControlKind::Button && c->Text() == "&Quit") quit = c;
        }
        // The first field may name its own button.
        if (typed && button.isEmpty()) {
            if (ui::Button* own = static_cast<ui::Edit*>(typed)->EnterButton()) pressed = own;
        }
        QVERIFY(typed && pressed && quit);
        QSignalSpy clicks(static_cast<QPushButton*>(window.WidgetFor(*pressed)),
                          &QPushButton::clicked);
        QSignalSpy quits(static_cast<QPushButton*>(window.WidgetFor(*quit)), &QPushButton::clicked);
        QWidget* edit = window.WidgetFor(*typed);
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(clicks.count(), 1);
        QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(clicks.count(), 2);
        QCOMPARE(quits.count(), 0);
        QVERIFY(!form->Terminated());
    }

    void tabReachesEveryControlAndLeavesEveryTable_data() { AddWindowRows(); }

    // From the first stop, Tab visits every control that takes the focus
    // (fields, columns, tables, results, buttons, the checked button of each
    // radio pair) in the form's Tab order, once each, and comes back round;
    // Shift+Tab walks the same stops backwards. A screen reader hears each
    // stop as a focus event. DSCALC_SHOW_TAB_ORDER=1 lists the stops.
    void tabReachesEveryControlAndLeavesEveryTable() {
        QFETCH(int, index);
        const tools::WindowEntry& entry = tools::AllWindows().at(index);
        testing::TemporaryDataHome home;
        const auto form = entry.make();
        qt::FormWindow window(*form);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The stops expected: the form's order, a radio pair by its checked
        // button, what shows and is enabled.
        QList<QWidget*> expected;
        QStringList names;
        for (ui::Control* control : form->TabOrder()) {
            QWidget* widget = window.WidgetFor(*control);
            if (!widget->isVisibleTo(&window) || !widget->isEnabled()) continue;
            if (control->Kind() == ui::ControlKind::RadioButton &&
                !static_cast<ui::RadioButton*>(control)->Checked())
                continue;
            expected << widget;
            names << QString::fromStdString(control->Kind() == ui::ControlKind::Button
                                                ? control->Text()
                                                : ui::NameOf(*control));
        }
        QVERIFY(expected.size() >= 2);
        testing::HeardEvents heard;
        expected.front()->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), expected.front());
        QList<QWidget*> visited{expected.front()};
        for (qsizetype i = 1; i <= expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            QVERIFY(now);
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(now);
            QVERIFY(node && node->state().focused);
            if (testing::HeardEvents::Working()) QCOMPARE(heard.LastFocus(), now);
            visited << now;
        }
        const auto nameOf = [&](QWidget* widget) {
            const qsizetype at = expected.indexOf(widget);
            return at < 0
                       ? QString("a widget outside the order: ") + widget->metaObject()->className()
                       : names[at];
        };
        QStringList walked;
        for (QWidget* widget : visited) walked << nameOf(widget);
        QVERIFY2(visited.mid(0, expected.size()) == expected && visited.back() == expected.front(),
                 qPrintable("Tab went " + walked.join(" | ") + "\nexpected " + names.join(" | ")));
        QList<QWidget*> back{expected.front()};
        for (qsizetype i = 1; i <= expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            back << QApplication::focusWidget();
        }
        std::reverse(back.begin(), back.end());
        QVERIFY2(back.mid(0, expected.size()) == expected,
                 qPrintable(QString("Shift+Tab does not walk the order backwards")));
        if (qEnvironmentVariableIsSet("DSCALC_SHOW_TAB_ORDER"))
            std::printf("%s: %s\n", entry.program.c_str(), qPrintable(names.join(", ")));
    }

    void tabEntersARadioGroupOnItsCheckedButton_data() {
        QTest::addColumn<int>("index");
        const auto& all = tools::AllWindows();
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (!RadioGroups(*all[i].make()).empty()) {
                QTest::newRow(all[i].program.c_str()) << static_cast<int>(i);
            }
        }
    }

    // Tab from the stop before a group of radio buttons lands on its checked
    // button, whichever it is; the arrow keys move within the group and
    // check as they go; Tab leaves the group for the stop after it.
    void tabEntersARadioGroupOnItsCheckedButton() {
        QFETCH(int, index);
        const auto form = tools::AllWindows().at(index).make();
        qt::FormWindow window(*form);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const std::vector<ui::Control*> order = form->TabOrder();
        for (const std::vector<ui::RadioButton*>& group : RadioGroups(*form)) {
            const auto first = std::find(order.begin(), order.end(), group.front());
            const auto last = std::find(order.begin(), order.end(), group.back());
            QVERIFY(first != order.begin() && first != order.end() && last != order.end());
            QVERIFY(last + 1 != order.end());
            ui::Control* before = *(first - 1);
            ui::Control* after = *(last + 1);
            for (ui::RadioButton* radio : group) {
                radio->SetChecked(true);
                QWidget* from = window.WidgetFor(*before);
                from->setFocus();
                QTRY_VERIFY(from->hasFocus());
                QTest::keyClick(from, Qt::Key_Tab);
                QTRY_COMPARE(QApplication::focusWidget(), window.WidgetFor(*radio));
            }
            // From the first button, the arrow key moves to the second.
            group.front()->SetChecked(true);
            QWidget* from = window.WidgetFor(*before);
            from->setFocus();
            QTest::keyClick(from, Qt::Key_Tab);
            QTRY_COMPARE(QApplication::focusWidget(), window.WidgetFor(*group.front()));
            const bool across = group[1]->Geometry().left > group[0]->Geometry().left;
            QTest::keyClick(QApplication::focusWidget(), across ? Qt::Key_Right : Qt::Key_Down);
            QTRY_COMPARE(QApplication::focusWidget(), window.WidgetFor(*group[1]));
            QVERIFY(group[1]->Checked());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTRY_COMPARE(QApplication::focusWidget(), window.WidgetFor(*after));
        }
    }

    void theColumnsOfEveryTableScrollAsOne_data() {
        QTest::addColumn<int>("index");
        const auto& all = tools::AllWindows();
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (!qt::Tables(*all[i].make()).empty()) {
                QTest::newRow(all[i].program.c_str()) << static_cast<int>(i);
            }
        }
    }

    // Every table of columns side by side, 40 rows long: scrolled in its
    // first column, the other columns show the same rows.
    void theColumnsOfEveryTableScrollAsOne() {
        QFETCH(int, index);
        const auto form = tools::AllWindows().at(index).make();
        const auto tables = qt::Tables(*form);
        qt::FormWindow window(*form);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (const std::vector<ui::Memo*>& table : tables) {
            std::vector<QPlainTextEdit*> columns;
            for (const ui::Memo* memo : table) {
                columns.push_back(qobject_cast<QPlainTextEdit*>(window.WidgetFor(*memo)));
                QVERIFY(columns.back());
            }
            // A handler's rows: one line to each column in turn.
            for (int row = 0; row < 40; ++row) {
                for (ui::Memo* memo : table) memo->Append(std::to_string(row));
            }
            // The row at a column's top, and what it shows there.
            const auto top = [](const QPlainTextEdit* column) {
                const QTextBlock row = column->cursorForPosition(QPoint(4, 4)).block();
                return QString::number(row.blockNumber()) + ": " + row.text();
            };
            const auto inStep = [&] {
                return std::all_of(columns.begin(), columns.end(), [&](const QPlainTextEdit* c) {
                    return top(c) == top(columns[0]);
                });
            };
            QVERIFY2(inStep(), qPrintable(top(columns[0])));
            QPlainTextEdit* first = columns.front();
            first->verticalScrollBar()->setValue(0);
            QVERIFY2(inStep(), qPrintable(top(first)));
            QWheelEvent down(QPointF(10, 10), first->mapToGlobal(QPointF(10, 10)), QPoint(),
                             QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                             false);
            QApplication::sendEvent(first->viewport(), &down);
            QVERIFY(first->verticalScrollBar()->value() > 0);
            QVERIFY2(inStep(), qPrintable(top(first)));
        }
    }

private:
    QTemporaryDir config_;
};

QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
