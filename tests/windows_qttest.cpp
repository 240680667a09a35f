// Every program's window cases (testing/window_cases.cpp in its folder) played
// through the real window: typing into the real fields, clicking the real
// radio buttons and buttons, answering the real boxes and prompts, and
// reading back what the widgets show and the data files written. Then what
// holds for every window: the widgets draw the form as it is designed, and
// results can be selected but not typed over.
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QtTest>
#include <filesystem>

#include "common/datafiles.h"
#include "common/testing/scripted_dialogs.h"
#include "common/ui/names.h"
#include "qt/binding.h"
#include "qt/testing/dialog_driver.h"
#include "qt/testing/offscreen.h"
#include "tools/build/windows.h"
#include "tools/testing/window_cases.h"

using namespace dscalc;
using testing::DialogDriver;

namespace {

QString ToQ(const std::string& text) { return QString::fromStdString(text); }

QString Shown(QWidget* widget) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
    if (qobject_cast<QPlainTextEdit*>(widget)) return qt::ColumnText(widget);
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
        const QAbstractItemModel* model = view->model();
        QStringList rows;
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells << model->index(r, c).data().toString();
            rows << cells.join('\t');
        }
        return rows.join('\n');
    }
    // A picture (a plot) shows what a screen reader calls it.
    if (QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
        node && node->role() == QAccessible::Graphic)
        return node->text(QAccessible::Name);
    return "(a widget that shows no text)";
}

// Replaces a field's text as the observer does: all of it selected, then
// typed over or deleted.
void TypeOver(QWidget* widget, const std::string& text) {
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    if (text.empty()) {
        QTest::keyClick(widget, Qt::Key_Delete);
    } else {
        QTest::keyClicks(widget, ToQ(text));
    }
}

DialogDriver::Kind KindOf(tools::DialogKind kind) {
    switch (kind) {
    case tools::DialogKind::Message:
        return DialogDriver::Kind::Message;
    case tools::DialogKind::Error:
        return DialogDriver::Kind::Error;
    case tools::DialogKind::Prompt:
        return DialogDriver::Kind::Prompt;
    case tools::DialogKind::Fields:
        return DialogDriver::Kind::Fields;
    case tools::DialogKind::Cancel:
        break;
    }
    return DialogDriver::Kind::Cancel;
}

Qt::Alignment HorizontalOf(ui::Align align) {
    switch (align) {
    case ui::Align::Right:
        return Qt::AlignRight;
    case ui::Align::Center:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

Qt::Alignment AlignmentOf(QWidget* widget) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->alignment();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
        return memo->document()->defaultTextOption().alignment();
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->alignment();
    return {};
}

bool TakesTyping(QWidget* widget) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return !edit->isReadOnly();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) return !memo->isReadOnly();
    if (auto* table = qobject_cast<QAbstractItemView*>(widget))
        return table->editTriggers() != QAbstractItemView::NoEditTriggers;
    return false;
}

// Where a table's columns stand apart: the first column whose top row is
// not the first column's (empty: every table in step).
QString TableOutOfStep(const qt::FormWindow& window) {
    for (const std::vector<ui::Memo*>& table : qt::Tables(window.GetForm())) {
        const auto top = [&window](const ui::Memo* memo) {
            const auto* column = static_cast<QPlainTextEdit*>(window.WidgetFor(*memo));
            return column->cursorForPosition(QPoint(4, 4)).blockNumber();
        };
        for (const ui::Memo* memo : table) {
            if (top(memo) != top(table.front())) {
                return ToQ(ui::NameOf(*memo)) + " shows row " + QString::number(top(memo)) +
                       " at its top, " + ToQ(ui::NameOf(*table.front())) + " row " +
                       QString::number(top(table.front()));
            }
        }
    }
    return {};
}

}  // namespace

class WindowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        testing::QuietenOffscreenPlatform();
        qt::InstallLook(*qApp);
    }

    void cases_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("index");
        const auto& all = tools::AllWindows();
        for (std::size_t w = 0; w < all.size(); ++w) {
            const auto form = all[w].make();
            const auto cases = tools::WindowCasesOf(all[w], *form);
            for (std::size_t c = 0; c < cases.size(); ++c) {
                const std::string row = all[w].program + ": " + cases[c].name;
                QTest::newRow(row.c_str()) << static_cast<int>(w) << static_cast<int>(c);
            }
        }
    }

    void cases() {
        QFETCH(int, window);
        QFETCH(int, index);
        const tools::WindowEntry& entry = tools::AllWindows().at(window);
        testing::TemporaryDataHome home;
        qt::QtDialogs dialogs;
        ui::DialogsInstaller installed(dialogs);
        // The data files stand before the window is made, as a window may
        // read them when it opens: the case is looked up once on a form of
        // its own to learn them.
        const tools::WindowCase before = tools::WindowCasesOf(entry, *entry.make()).at(index);
        if (before.locationFile) testing::WriteFileBytes(LocationFilePath(), *before.locationFile);
        for (const tools::WrittenFile& file : before.dataFiles) {
            testing::WriteFileBytes(file.path(), file.bytes);
        }
        const auto form = entry.make();
        const tools::WindowCase c = tools::WindowCasesOf(entry, *form).at(index);

        qt::FormWindow shown(*form);
        shown.ShowCentred();
        QVERIFY(QTest::qWaitForWindowActive(&shown));
        if (!c.title.empty()) QCOMPARE(shown.windowTitle(), ToQ(c.title));

        int number = 0;
        for (const tools::WindowStep& step : c.steps) {
            const QString where = "step " + QString::number(++number) + ": ";
            for (const tools::TypedText& typed : step.typed) {
                TypeOver(shown.WidgetFor(*typed.field), typed.text);
            }
            for (ui::RadioButton* radio : step.check) {
                QTest::mouseClick(shown.WidgetFor(*radio), Qt::LeftButton);
                QVERIFY2(radio->Checked(),
                         qPrintable(where + ToQ(ui::NameOf(*radio)) + " is not checked"));
            }
            DialogDriver driver;
            for (const tools::ExpectedDialog& d : step.dialogs) {
                if (d.kind == tools::DialogKind::Fields) {
                    QStringList before, typed;
                    for (const std::string& text : d.shown) before << ToQ(text);
                    for (const std::string& text : d.typed) typed << ToQ(text);
                    driver.ExpectFields(ToQ(d.caption), before, typed);
                } else {
                    driver.Expect(KindOf(d.kind), ToQ(d.caption), ToQ(d.text), ToQ(d.answer));
                }
            }
            QVERIFY(step.click || step.command);
            if (step.command) {
                // Its shortcut, as the observer presses it in the window,
                // active again once the last box has closed.
                shown.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&shown));
                const QKeySequence keys(ToQ(step.command->Shortcut()), QKeySequence::PortableText);
                QTest::keySequence(&shown, keys);
            } else {
                QTest::mouseClick(shown.WidgetFor(*step.click), Qt::LeftButton);
            }
            QVERIFY2(driver.Problems().isEmpty(), qPrintable(where + driver.Problems().join("\n")));
            for (const tools::ShownText& expected : step.shown) {
                QWidget* widget = shown.WidgetFor(*expected.control);
                const QString name = ToQ(ui::NameOf(*expected.control));
                QVERIFY2(Shown(widget) == ToQ(expected.text),
                         qPrintable(where + "\"" + name + "\" shows \"" + Shown(widget) +
                                    "\", expected \"" + ToQ(expected.text) + "\""));
            }
            for (const tools::WrittenFile& file : step.written) {
                const std::filesystem::path path = file.path();
                QVERIFY2(std::filesystem::exists(path),
                         qPrintable(where + ToQ(path.string()) + " is not written"));
                QCOMPARE(ToQ(testing::ReadFileBytes(path)), ToQ(file.bytes));
            }
            const QString apart = TableOutOfStep(shown);
            QVERIFY2(apart.isEmpty(), qPrintable(where + apart));
            if (step.copied) {
                // The shortcut reaches the window once it is active again
                // after any box the step showed.
                shown.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&shown));
                QApplication::clipboard()->clear();
                QTest::keyClick(&shown, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
                QCOMPARE(QApplication::clipboard()->text(), ToQ(*step.copied));
            }
        }
        // Scrolled back in the first column of a table, the others follow.
        for (const std::vector<ui::Memo*>& table : qt::Tables(*form)) {
            static_cast<QPlainTextEdit*>(shown.WidgetFor(*table.front()))
                ->verticalScrollBar()
                ->setValue(0);
        }
        QVERIFY2(TableOutOfStep(shown).isEmpty(), qPrintable(TableOutOfStep(shown)));
        for (const tools::ControlLook& look : c.looks) {
            QWidget* widget = shown.WidgetFor(*look.control);
            const QString name = ToQ(ui::NameOf(*look.control));
            QVERIFY2((AlignmentOf(widget) & Qt::AlignHorizontal_Mask) == HorizontalOf(look.align),
                     qPrintable("alignment of " + name));
            QVERIFY2(widget->font().bold() == look.bold, qPrintable("boldness of " + name));
            QVERIFY2(TakesTyping(widget) == look.editable, qPrintable("editing of " + name));
        }
    }

    void everyWindow_data() {
        QTest::addColumn<int>("window");
        const auto& all = tools::AllWindows();
        for (std::size_t w = 0; w < all.size(); ++w) {
            QTest::newRow(all[w].program.c_str()) << static_cast<int>(w);
        }
    }

    // The widgets draw what the form designs: its caption as the title, bold
    // and aligned where it says; a result can be selected with the mouse and
    // copied, but not typed over.
    void everyWindow() {
        QFETCH(int, window);
        const auto form = tools::AllWindows().at(window).make();
        qt::FormWindow shown(*form);
        shown.ShowCentred();
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        QCOMPARE(shown.windowTitle(), ToQ(form->Caption()));
        for (ui::Control* control : form->Controls()) {
            QWidget* widget = shown.WidgetFor(*control);
            const QString name = ToQ(ui::NameOf(*control));
            QVERIFY2(widget->font().bold() == control->Bold(), qPrintable("boldness of " + name));
            switch (control->Kind()) {
            case ui::ControlKind::ResultLabel:
            case ui::ControlKind::Label: {
                auto* label = static_cast<QLabel*>(widget);
                QVERIFY2((label->alignment() & Qt::AlignHorizontal_Mask) ==
                             HorizontalOf(control->Alignment()),
                         qPrintable("alignment of " + name));
                if (control->Bold()) {
                    QVERIFY2(label->textInteractionFlags() & Qt::TextSelectableByMouse,
                             qPrintable(name + " cannot be selected"));
                }
                break;
            }
            case ui::ControlKind::ReadOnlyEdit: {
                auto* edit = static_cast<QLineEdit*>(widget);
                QVERIFY2(edit->isReadOnly(), qPrintable(name + " takes typing"));
                const QString before = edit->text();
                QTest::keyClicks(edit, "9");
                QCOMPARE(edit->text(), before);
                break;
            }
            case ui::ControlKind::Table:
                QVERIFY2(TakesTyping(widget) == control->GetStyle().editable,
                         qPrintable("editing of " + name));
                break;
            case ui::ControlKind::Memo:
                QVERIFY2(TakesTyping(widget) == control->GetStyle().editable,
                         qPrintable("editing of " + name));
                QVERIFY2((AlignmentOf(widget) & Qt::AlignHorizontal_Mask) ==
                             HorizontalOf(control->Alignment()),
                         qPrintable("alignment of " + name));
                break;
            default:
                break;
            }
        }
    }
};

QTEST_MAIN(WindowsTest)
#include "windows_qttest.moc"
