// The Qt binding's menu bar, and a window that grows as it is resized.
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
#include <QSettings>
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

class MenuBarTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        testing::QuietenOffscreenPlatform();
        qt::InstallLook(*qApp);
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
        QCOMPARE(items(2), (QStringList{"&Night vision", "Night &brightness"}));
        // The controls stand below the bar, after night vision is switched
        // too (the window's widgets are made again).
        QVERIFY(window.WidgetFor(form.table)->y() >= bar->height());
        QTemporaryDir config;  // the setting saved there, and forgotten
        const QByteArray home = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        for (int i = 0; i < 2; ++i) {
            window.ToggleNightVision();
            QVERIFY(window.WidgetFor(form.table)->y() >= bar->height());
        }
        qputenv("XDG_CONFIG_HOME", home);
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

    // A table's columns as wide as their widest cell, however far down it
    // stands; the widths the observer drags are kept for the next window of
    // the same program and table, and a saved list that does not fit the
    // columns is passed over.
    void columnsFitTheirWidestCellAndKeepTheWidthsDragged() {
        class TfrmLong : public ui::Form {
        public:
            TfrmLong() : ui::Form("probe", "Long", 400, 300, 13) {}
            ui::Table table{*this, {8, 8, 384, 280}, {"Pair", "Sep"}};
        };
        QSettings(qt::SettingsFilePath(), QSettings::IniFormat).remove("columns/probe");
        std::vector<ui::Table::Cells> rows(600, ui::Table::Cells{"A 1", "1.23"});
        rows[500] = {"STF1196AB,C", "70.123"};
        TfrmLong form;
        form.table.SetName("Measures");
        form.table.SetRows(rows);
        int dragged = 0;
        {
            qt::FormWindow window(form);
            window.show();
            auto* view = qobject_cast<QTableView*>(window.WidgetFor(form.table));
            const QFontMetrics metrics(view->font());
            QVERIFY(view->columnWidth(0) > metrics.horizontalAdvance("STF1196AB,C"));
            QVERIFY(view->columnWidth(1) > metrics.horizontalAdvance("70.123"));
            dragged = view->columnWidth(0) + 40;
            view->horizontalHeader()->resizeSection(0, dragged);
            QTest::qWait(600);  // kept once the drag has ended
        }
        {
            qt::FormWindow again(form);
            auto* view = qobject_cast<QTableView*>(again.WidgetFor(form.table));
            QCOMPARE(view->columnWidth(0), dragged);
        }
        QSettings(qt::SettingsFilePath(), QSettings::IniFormat)
            .setValue("columns/probe/Measures", QVariantList{120});
        qt::FormWindow other(form);
        auto* view = qobject_cast<QTableView*>(other.WidgetFor(form.table));
        QVERIFY(view->columnWidth(0) != 120);
        QSettings(qt::SettingsFilePath(), QSettings::IniFormat).remove("columns/probe");
    }
};

int RunMenuBarTest(int argc, char** argv) {
    MenuBarTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "menu_bar_test.moc"
