// zenithtool through its real window: a measure typed, a warning answered.
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "common/datafiles.h"
#include "common/testing/scripted_dialogs.h"
#include "qt/binding.h"
#include "qt/testing/dialog_driver.h"
#include "qt/testing/offscreen.h"
#include "zenithtool/frmzenith.h"

using namespace dscalc;

// Drives the zenith tool's real window offscreen: a location file is written into a temporary data
// home, the form is shown, a measure is typed into its fields, and Calculate is clicked while a
// driver answers the expected negative-separation box. The result labels are then read back. The
// dialogs installer is created before the form, and the driver's expectation is registered before
// the click.
class ZenithWindowTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this once, before the test slot.
    void initTestCase() {
        testing::QuietenOffscreenPlatform();
        qt::InstallLook(*qApp);
    }

    void aMeasureCorrectedForRefraction() {
        testing::TemporaryDataHome home;
        // The location file is written inside the temporary home before the form is constructed.
        testing::WriteFileBytes(LocationFilePath(), "51.50000\r\n0.00000\r\n0.0\r\n0\r\n");
        qt::QtDialogs dialogs;
        ui::DialogsInstaller installed(dialogs);
        TfrmZenith form;
        qt::FormWindow window(form);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(),
                 QString("The Parallactic Angle and Differential Refraction"));

        const struct {
            ui::Edit* field;
            const char* typed;
        } typed[] = {{&form.edtYear, "2000"}, {&form.edtMonth, "1"},   {&form.edtDay, "1"},
                     {&form.edtHour, "22"},   {&form.edtMin, "0"},     {&form.edtSec, "0"},
                     {&form.edtRAh, "3"},     {&form.edtRAm, "0"},     {&form.edtRAs, "0"},
                     {&form.edtDecD, "40"},   {&form.edtDecM, "0"},    {&form.edtDecS, "0"},
                     {&form.edtTemp, "0"},    {&form.edtPres, "1000"}, {&form.edtPA, "120"},
                     {&form.edtSep, "-5"}};
        // The fields are typed into in array order, and each key goes through the widget bound to
        // that edit.
        for (const auto& t : typed) QTest::keyClicks(window.WidgetFor(*t.field), t.typed);

        // The warning lets the calculation go on with the separation as typed.
        testing::DialogDriver driver;
        // The box only appears while the click is handled, so the expectation has to be set first.
        driver.Expect(testing::DialogDriver::Kind::Message, "Data Error",
                      "This is a negative separation! ");
        QTest::mouseClick(window.WidgetFor(form.btnCalc), Qt::LeftButton);
        // Any problem the driver recorded fails the test, reported one per line.
        QVERIFY2(driver.Problems().isEmpty(), qPrintable(driver.Problems().join("\n")));

        auto text = [&](const ui::Control& control) {
            // This assumes each result control is shown by a QLabel.
            return static_cast<QLabel*>(window.WidgetFor(control))->text();
        };
        QCOMPARE(text(form.lblPara), QString("48.598"));
        QCOMPARE(text(form.lblRFR), QString("9.921"));
        QCOMPARE(text(form.lblBE), QString("2000.0024"));
        QCOMPARE(text(form.lblZ), QString("21.222"));
        QCOMPARE(text(form.lblCorPA), QString("119.995"));
        // The typed -5 comes back as -5.001, so the warning did not stop the calculation or change
        // the sign.
        QCOMPARE(text(form.lblCorSep), QString("-5.001"));
    }
};

QTEST_MAIN(ZenithWindowTest)
#include "window_qttest.moc"
