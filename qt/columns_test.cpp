// The memo columns of the Qt binding: a column of its own, and columns side
// by side that scroll as one table, typed into and appended to.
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
#include "qt/binding.h"
#include "qt/testing/binding_probes.h"
#include "qt/testing/dialog_driver.h"
#include "qt/testing/night_vision.h"
#include "qt/testing/offscreen.h"

using namespace dscalc;
using namespace dscalc::testing;

class ColumnsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        testing::QuietenOffscreenPlatform();
        qt::InstallLook(*qApp);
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
};

int RunColumnsTest(int argc, char** argv) {
    ColumnsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "columns_test.moc"
