// The focal ratio window as the observer uses it: typing the diameter,
// clicking Calculate and reading the bold results, and the zero-diameter box.
#include <QLabel>
#include <QtTest>

#include "qt/binding.h"
#include "qt/testing/dialog_driver.h"
#include "qt/testing/offscreen.h"
#include "wirescope/frmfocalratio.h"

using namespace dscalc;
using testing::DialogDriver;

class WireScopeWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        testing::QuietenOffscreenPlatform();
        qt::InstallLook(*qApp);
    }

    void theWorkedExampleAndTheZeroBox() {
        qt::QtDialogs dialogs;
        ui::DialogsInstaller installed(dialogs);
        TfrmFocalRatio form;
        qt::FormWindow window(form);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto label = [&](const ui::Control& c) {
            return static_cast<QLabel*>(window.WidgetFor(c))->text();
        };

        QTest::keyClicks(window.WidgetFor(form.edtWireSize), "0.01");
        QTest::mouseClick(window.WidgetFor(form.btnCalcFRatio), Qt::LeftButton);
        QCOMPARE(label(form.lblNone), QString("17.19"));
        QCOMPARE(label(form.lblTwoTimes), QString("8.59"));
        QCOMPARE(label(form.lblThreeTimes), QString("5.73"));
        QVERIFY(static_cast<QLabel*>(window.WidgetFor(form.lblNone))->font().bold());

        QTest::keyClick(window.WidgetFor(form.edtWireSize), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window.WidgetFor(form.edtWireSize), Qt::Key_Delete);
        DialogDriver driver;
        driver.Expect(DialogDriver::Kind::Message, "   Input Error",
                      "Can not have a wire diameter of zero!  ");
        QTest::mouseClick(window.WidgetFor(form.btnCalcFRatio), Qt::LeftButton);
        QVERIFY2(driver.Problems().isEmpty(), qPrintable(driver.Problems().join("\n")));
        QCOMPARE(label(form.lblNone), QString("17.19"));
        QCOMPARE(label(form.lblThreeTimes), QString("5.73"));
    }
};

QTEST_MAIN(WireScopeWindow)
#include "window_qttest.moc"
