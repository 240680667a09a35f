// The calibration through the real window: typed fields, the real prompts.
#include <QLabel>
#include <QtTest>

#include "common/testing/scripted_dialogs.h"
#include "hoopsize/frmringcal.h"
#include "qt/binding.h"
#include "qt/testing/dialog_driver.h"
#include "qt/testing/offscreen.h"

using namespace dscalc;

class RingCalibrationWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        testing::QuietenOffscreenPlatform();
        qt::InstallLook(*qApp);
    }

    void aWorkedExample() {
        testing::TemporaryDataHome home;
        qt::QtDialogs dialogs;
        ui::DialogsInstaller installed(dialogs);
        TfrmRingCalibration form;
        qt::FormWindow window(form);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const struct {
            ui::Edit* field;
            const char* text;
        } typed[] = {{&form.edtDecNdeg, "+10"}, {&form.edtDecNmin, "00"}, {&form.edtDecNsec, "00"},
                     {&form.edtDecSdeg, "+9"},  {&form.edtDecSmin, "59"}, {&form.edtDecSsec, "00"},
                     {&form.edtTimings, "1"}};
        for (const auto& t : typed) QTest::keyClicks(window.WidgetFor(*t.field), t.text);

        using K = testing::DialogDriver::Kind;
        const QString set1 = "Enter the timings of set 1";
        testing::DialogDriver driver;
        driver.Expect(K::Prompt, set1, "Northerly: ingress ", "0")
            .Expect(K::Prompt, set1, "Northerly: egress ", "8")
            .Expect(K::Prompt, set1, "Southerly: ingress ", "0")
            .Expect(K::Prompt, set1, "Southerly: egress ", "10");
        QTest::mouseClick(window.WidgetFor(form.btnCalibrate), Qt::LeftButton);
        QVERIFY2(driver.Problems().isEmpty(), qPrintable(driver.Problems().join("\n")));

        auto* result = static_cast<QLabel*>(window.WidgetFor(form.lblResult));
        QCOMPARE(result->text(), QString("75.294"));
        QVERIFY(result->font().bold());
        QVERIFY(result->alignment() & Qt::AlignLeft);
    }
};

QTEST_MAIN(RingCalibrationWindowTest)
#include "window_qttest.moc"
