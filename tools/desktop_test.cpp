// The calculators as desktop programs: results copied as text, night vision
// for the window and its boxes, every field named for the accessibility
// tree, and the keyboard entering a radio pair on its checked button.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include "orbitpos/frmephemeris.h"
#include "qt/binding.h"
#include "qt/testing/offscreen.h"
#include "sitefile/frmlocation.h"
#include "thirdbody/frmtriplestar.h"
#include "tools/windows.h"
#include "wirescope/frmfocalratio.h"

using namespace dscalc;

namespace {

void Type(qt::FormWindow& window, const ui::Control& field, const char* text) {
    QTest::keyClicks(window.WidgetFor(field), text);
}

QString CopiedAfterShortcut(qt::FormWindow& window) {
    QApplication::clipboard()->clear();
    QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    return QApplication::clipboard()->text();
}

// The largest green or blue channel of any pixel: night vision allows none
// beyond a trace from anti-aliasing.
int BrightestGreenOrBlue(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    int most = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            most = std::max({most, qGreen(line[x]), qBlue(line[x])});
        }
    }
    return most;
}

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

    void copiesResultLabels() {
        TfrmFocalRatio form;
        qt::FormWindow window(form);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        Type(window, form.edtWireSize, "0.01");
        QTest::mouseClick(window.WidgetFor(form.btnCalcFRatio), Qt::LeftButton);
        QCOMPARE(CopiedAfterShortcut(window),
                 QString("A Suitable Focal Ratio\n"
                         "Minimum focal ratio without a Barlow lens\t17.19\n"
                         "Minimum focal ratio with a 2x Barlow lens\t8.59\n"
                         "Minimum focal ratio with a 3x Barlow lens\t5.73\n"));
        // A single result can be selected with the mouse.
        auto* label = static_cast<QLabel*>(window.WidgetFor(form.lblNone));
        QVERIFY(label->textInteractionFlags() & Qt::TextSelectableByMouse);
    }

    void copiesReadOnlyFields() {
        TfrmTripleStar form;
        qt::FormWindow window(form);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        Type(window, form.edtABpa, "45");
        Type(window, form.edtABsep, "2");
        Type(window, form.edtABCpa, "90");
        Type(window, form.edtABCsep, "10");
        QTest::mouseClick(window.WidgetFor(form.btnCalc), Qt::LeftButton);
        QCOMPARE(CopiedAfterShortcut(window), QString("Triple Star Reduction\n"
                                                      "AC: position angle\t86.222\n"
                                                      "AC: separation\t10.730\n"));
    }

    void copiesColumnsAsATable() {
        TfrmEphemeris form;
        qt::FormWindow window(form);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const struct {
            const ui::Edit* field;
            const char* text;
        } typed[] = {{&form.edtPeriod, "100"},  {&form.edtSMaxis, "1"},    {&form.edtInclin, "60"},
                     {&form.edtAscNode, "100"}, {&form.edtEpPeri, "2000"}, {&form.edtEccen, "0.5"},
                     {&form.edtArgPeri, "30"},  {&form.edtDateObs, "2025"}};
        for (const auto& t : typed) Type(window, *t.field, t.text);
        Type(window, form.edtName, "STF 1234");
        QTest::mouseClick(window.WidgetFor(form.btnCalc), Qt::LeftButton);
        const QString copied = CopiedAfterShortcut(window);
        QVERIFY2(copied.startsWith("Position Angle & Separation of a Double Star\n"),
                 qPrintable(copied));
        QVERIFY2(copied.endsWith("\nName\tDate\tPA\tSep\nSTF 1234\t2025.0000\t275.052\t1.204\n"),
                 qPrintable(copied));
    }

    void nightVisionIsRedOnBlackAndRemembered() {
        TfrmLocation form;
        qt::FormWindow window(form);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(BrightestGreenOrBlue(window.grab().toImage()) > 200);  // day: white and blue

        QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(qt::NightVision());
        QVERIFY(qt::SavedNightVision());
        QVERIFY(QFile::exists(qt::SettingsFilePath()));
        QVERIFY(qt::SettingsFilePath().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
        // The window itself takes the new palette once its events are seen.
        QTRY_VERIFY2(BrightestGreenOrBlue(window.grab().toImage()) <= 16,
                     qPrintable(QString::number(BrightestGreenOrBlue(window.grab().toImage()))));

        // The boxes it opens, the error box's stop icon included.
        qt::QtDialogs dialogs;
        ui::DialogsInstaller installed(dialogs);
        for (bool error : {false, true}) {
            int brightest = -1;
            QTimer::singleShot(100, [&brightest] {
                if (QWidget* box = QApplication::activeModalWidget()) {
                    brightest = BrightestGreenOrBlue(box->grab().toImage());
                    static_cast<QDialog*>(box)->accept();
                }
            });
            if (error) {
                dialogs.ErrorBox("Floating point overflow.", "sitefile");
            } else {
                dialogs.MessageBox("Latitude must lie between -90 and 90 degrees ", "Input error");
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
    }

    void tabEntersARadioPairOnItsCheckedButton() {
        TfrmLocation form;
        qt::FormWindow window(form);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        for (bool yes : {false, true}) {
            form.radYes.SetChecked(yes);
            auto* zone = window.WidgetFor(form.edtTimeZone);
            zone->setFocus();
            QTRY_VERIFY(zone->hasFocus());
            QTest::keyClick(zone, Qt::Key_Tab);
            QWidget* expected = window.WidgetFor(yes ? static_cast<ui::Control&>(form.radYes)
                                                     : static_cast<ui::Control&>(form.radNo));
            QTRY_COMPARE(QApplication::focusWidget(), expected);
        }
        // The arrow keys move within the pair, and check as they go.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTRY_COMPARE(QApplication::focusWidget(), window.WidgetFor(form.radNo));
        QVERIFY(form.radNo.Checked());
        // Tab leaves the pair for the next stop.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), window.WidgetFor(form.btnStore));
    }

private:
    QTemporaryDir config_;
};

QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
