// The precession window as the observer uses it: the worked example typed
// into the real fields, Precess clicked, the bold result read back; and a
// refused right ascension answered through the real box.
#include <QLabel>
#include <QtTest>

#include "angleshift/frmprecession.h"
#include "qt/binding.h"
#include "qt/testing/dialog_driver.h"
#include "qt/testing/offscreen.h"

using namespace dscalc;
using testing::DialogDriver;

class AngleShiftWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        testing::QuietenOffscreenPlatform();
        qt::InstallLook(*qApp);
    }

    void theWorkedExample() {
        qt::QtDialogs dialogs;
        ui::DialogsInstaller installed(dialogs);
        TfrmPrecession form;
        qt::FormWindow window(form);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const struct {
            ui::Edit* field;
            const char* text;
        } typed[] = {{&form.edtRAhr, "06"},    {&form.edtRAmin, "00"},   {&form.edtRasec, "00"},
                     {&form.edtDecDeg, "60"},  {&form.edtDecMin, "00"},  {&form.edtDecSec, "00"},
                     {&form.edtPM, "0"},       {&form.edtInitPA, "100"}, {&form.edtInitEp, "1900"},
                     {&form.edtFinlEp, "2000"}};
        for (const auto& t : typed) QTest::keyClicks(window.WidgetFor(*t.field), t.text);
        QTest::mouseClick(window.WidgetFor(form.btnPrecess), Qt::LeftButton);
        auto* result = static_cast<QLabel*>(window.WidgetFor(form.lblCpa));
        QCOMPARE(result->text(), QString("101.113"));
        QVERIFY(result->font().bold());

        QTest::keyClicks(window.WidgetFor(form.edtRAhr), "0");  // 060 hours
        DialogDriver driver;
        driver.Expect(DialogDriver::Kind::Message, " Input Error",
                      "The hour value must be less than 24. ");
        QTest::mouseClick(window.WidgetFor(form.btnPrecess), Qt::LeftButton);
        QVERIFY2(driver.Problems().isEmpty(), qPrintable(driver.Problems().join("\n")));
        QCOMPARE(result->text(), QString());
    }
};

QTEST_MAIN(AngleShiftWindow)
#include "window_qttest.moc"
