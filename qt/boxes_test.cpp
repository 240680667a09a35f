// The Qt binding's boxes through the real dialogs: a command's fields box,
// the save box, a fields box with a line to read, the pick box.
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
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
#include "qt/binding.h"
#include "qt/testing/binding_probes.h"
#include "qt/testing/dialog_driver.h"
#include "qt/testing/night_vision.h"
#include "qt/testing/offscreen.h"

using namespace dscalc;
using namespace dscalc::testing;

class BoxesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        testing::QuietenOffscreenPlatform();
        qt::InstallLook(*qApp);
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

    // A long text to read (an import's summary) stands in a read-only box
    // that Enter in it answers with OK, never a new line; a field of choices
    // is a drop-down of them that still takes what is typed.
    void aFieldsBoxOfChoicesAndALongTextThatEnterAccepts() {
        qt::QtDialogs dialogs;
        std::string summary = "12 measures of 3 pairs to add; 0 lines refused.";
        for (int i = 0; i < 40; ++i) summary += "\nline " + std::to_string(i + 2) + ": filled";
        QStringList problems;
        QTimer::singleShot(50, [&problems] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                problems << "no fields box";
                return;
            }
            auto* box = dialog->findChild<QComboBox*>();
            auto* text = dialog->findChild<QPlainTextEdit*>();
            if (!box || !text) {
                problems << "no drop-down or no text";
                dialog->reject();
                return;
            }
            if (box->count() != 3 || box->itemText(2) != "PA, deg" || !box->isEditable())
                problems << "the choices";
            box->setCurrentIndex(2);
            if (!text->isReadOnly()) problems << "the summary can be typed in";
            if (text->accessibleName() != "What OK adds") problems << text->accessibleName();
            text->setFocus();
            QTest::keyClick(text, Qt::Key_Return);
            if (dialog->isVisible()) {
                problems << "Enter did not press OK";
                dialog->reject();
            }
        });
        const auto answers = dialogs.FieldsBox(
            "Import", {{"&PA", "", "", false, false, {"", "Theta", "PA, deg"}},
                       {"What OK adds", summary, "", true, true}});
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
        QVERIFY(answers);
        QCOMPARE(*answers, (std::vector<std::string>{"PA, deg", summary}));
    }

    // A box of guidance: its text and an unticked "Do not show these again"
    // under it; OK answers whether it was ticked.
    void aGuidanceBoxAnswersItsCheckBox() {
        qt::QtDialogs dialogs;
        for (const bool tick : {false, true}) {
            QStringList problems;
            QTimer::singleShot(50, [&problems, tick] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box || !box->checkBox()) {
                    problems << "no box with a check box";
                    if (box) box->reject();
                    return;
                }
                if (box->text() != "Enter the position angle readings. ") problems << box->text();
                if (box->checkBox()->text() != "Do not show these again")
                    problems << box->checkBox()->text();
                if (box->checkBox()->isChecked()) problems << "ticked at first";
                box->checkBox()->setChecked(tick);
                box->button(QMessageBox::Ok)->click();
            });
            const bool ticked =
                dialogs.GuidanceBox("Enter the position angle readings. ", "  Calibration Readings",
                                    "Do not show these again");
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
            QCOMPARE(ticked, tick);
        }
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
};

int RunBoxesTest(int argc, char** argv) {
    BoxesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "boxes_test.moc"
