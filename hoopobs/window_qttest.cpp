// The reduction through the real window: typed fields, the real prompts, and
// the companion's declination found from the chords.
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "common/datafiles.h"
#include "common/testing/scripted_dialogs.h"
#include "hoopobs/frmringobs.h"
#include "qt/binding.h"
#include "qt/testing/dialog_driver.h"
#include "qt/testing/offscreen.h"

using namespace dscalc;

class RingReductionWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        testing::QuietenOffscreenPlatform();
        qt::InstallLook(*qApp);
    }

    void anUnknownCompanionDeclination() {
        testing::TemporaryDataHome home;
        testing::WriteFileBytes(LocationFilePath(), "51.50000\r\n-0.12000\r\n0.0\r\n0\r\n");
        qt::QtDialogs dialogs;
        ui::DialogsInstaller installed(dialogs);
        TfrmRingReduction form;
        qt::FormWindow window(form);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const struct {
            ui::Edit* field;
            const char* text;
        } typed[] = {{&form.edtYear, "2000"},  {&form.edtMonth, "1"},     {&form.edtDay, "1"},
                     {&form.edtHour, "12.0"},  {&form.edtDecDegP, "+20"}, {&form.edtDecMinP, "00"},
                     {&form.edtDecSecP, "00"}, {&form.edtDecDegC, "X"},   {&form.edtRing, "60"},
                     {&form.edtNumObs, "1"}};
        for (const auto& t : typed) QTest::keyClicks(window.WidgetFor(*t.field), t.text);

        using K = testing::DialogDriver::Kind;
        const QString set1 = "Enter timing set 1";
        const QString sides = "Transit sides: N(orth), S(outh), O(pposite)";
        testing::DialogDriver driver;
        driver.Expect(K::Prompt, set1, "Primary ingress", "0")
            .Expect(K::Prompt, set1, "Primary egress", "8")
            .Expect(K::Prompt, set1, "Companion ingress", "1")
            .Expect(K::Prompt, set1, "Companion egress", "7")
            .Expect(K::Prompt, set1, sides, "north")
            .Expect(K::Message, "Input Error", "'north' is not N, S or O. ")
            .Expect(K::Prompt, set1, sides, "s");
        QTest::mouseClick(window.WidgetFor(form.btnCalc), Qt::LeftButton);
        QVERIFY2(driver.Problems().isEmpty(), qPrintable(driver.Problems().join("\n")));

        const auto text = [&](const ui::Control& c) {
            return static_cast<QLabel*>(window.WidgetFor(c))->text();
        };
        QCOMPARE(text(form.lblDifRA), QString("0.000"));
        QCOMPARE(text(form.lblDifDec), QString("-22.357"));
        QCOMPARE(text(form.lbltheta), QString("180.000"));
        QCOMPARE(text(form.lblRho), QString("22.357"));
        QCOMPARE(text(form.lblEpoch), QString("2000.001"));
        QCOMPARE(static_cast<QLineEdit*>(window.WidgetFor(form.edtDecDegC))->text(), QString("x"));
    }
};

QTEST_MAIN(RingReductionWindowTest)
#include "window_qttest.moc"
