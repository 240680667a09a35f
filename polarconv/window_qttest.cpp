// polarconv through its real window: typed fields, the Convert button, the
// readers' real boxes.
#include <QLabel>
#include <QtTest>

#include "polarconv/frmpaandsep.h"
#include "qt/binding.h"
#include "qt/testing/dialog_driver.h"
#include "qt/testing/offscreen.h"

using namespace dscalc;
using testing::DialogDriver;

class PolarconvWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        testing::QuietenOffscreenPlatform();
        qt::InstallLook(*qApp);
    }

    void convertThroughTheRealWindow() {
        qt::QtDialogs dialogs;
        ui::DialogsInstaller installed(dialogs);
        TfrmPAandSep form;
        qt::FormWindow window(form);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto label = [&](const ui::Control& c) {
            return static_cast<QLabel*>(window.WidgetFor(c))->text();
        };

        const char* typed[] = {"10", "00", "00", "+20", "00", "00",
                               "11", "00", "00", "+25", "00", "00"};
        ui::Edit* fields[] = {&form.edtRAhp,  &form.edtRAmp,  &form.edtRAsp,  &form.edtDecDp,
                              &form.edtDecMp, &form.edtDecSp, &form.edtRAhc,  &form.edtRAmc,
                              &form.edtRAsc,  &form.edtDecDc, &form.edtDecMc, &form.edtDecSc};
        for (int i = 0; i < 12; ++i) QTest::keyClicks(window.WidgetFor(*fields[i]), typed[i]);
        QTest::mouseClick(window.WidgetFor(form.btnConvert), Qt::LeftButton);
        QCOMPARE(label(form.lblDiffRAh), QString(" 1"));
        QCOMPARE(label(form.lblDiffDecD), QString(" 5"));
        QCOMPARE(label(form.lblPA), QString("67.384"));
        QCOMPARE(label(form.lblSep), QString("14.721"));
        QCOMPARE(label(form.lblSepUnits), QString("degrees"));

        // 24 hours in a right ascension: its box, and the labels stay.
        auto* hours = static_cast<QLineEdit*>(window.WidgetFor(form.edtRAhc));
        hours->selectAll();
        QTest::keyClicks(hours, "24");
        DialogDriver driver;
        driver.Expect(DialogDriver::Kind::Message, " Input Error",
                      "The hour value should be less than 24. ");
        QTest::mouseClick(window.WidgetFor(form.btnConvert), Qt::LeftButton);
        QVERIFY2(driver.Problems().isEmpty(), qPrintable(driver.Problems().join("\n")));
        QCOMPARE(label(form.lblPA), QString("67.384"));
    }
};

QTEST_MAIN(PolarconvWindow)
#include "window_qttest.moc"
