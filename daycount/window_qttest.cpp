// daycount through its real window: typing, both buttons, the real box.
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "common/datafiles.h"
#include "common/testing/scripted_dialogs.h"
#include "daycount/frmdaycount.h"
#include "qt/binding.h"
#include "qt/testing/dialog_driver.h"
#include "qt/testing/offscreen.h"

using namespace dscalc;

class DayCountWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        testing::QuietenOffscreenPlatform();
        qt::InstallLook(*qApp);
    }

    void aDateToItsJulianDateAndBack() {
        testing::TemporaryDataHome home;
        qt::QtDialogs dialogs;
        ui::DialogsInstaller installed(dialogs);
        TfrmDayCount form;
        qt::FormWindow window(form);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QString("Julian date and Epochs"));

        auto text = [&](const ui::Control& control) {
            QWidget* widget = window.WidgetFor(control);
            if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
            return static_cast<QLabel*>(widget)->text();
        };
        const struct {
            ui::Edit* field;
            const char* typed;
        } typed[] = {{&form.edtYear, "1957"}, {&form.edtMonth, "10"}, {&form.edtDay, "4"},
                     {&form.edtHour, "19"},   {&form.edtMin, "26"},   {&form.edtSec, "24"}};
        for (const auto& t : typed) QTest::keyClicks(window.WidgetFor(*t.field), t.typed);

        // No location file yet: the box, then Greenwich and Universal Time.
        testing::DialogDriver driver;
        driver.Expect(testing::DialogDriver::Kind::Message, "File not found",
                      "Geographical Location file missing.  Longitude = 0, time zone = 0 "
                      "assumed. ");
        QTest::mouseClick(window.WidgetFor(form.btnCalc), Qt::LeftButton);
        QVERIFY2(driver.Problems().isEmpty(), qPrintable(driver.Problems().join("\n")));
        QCOMPARE(text(form.lblTimeClass), QString("Universal Time"));
        QCOMPARE(text(form.lblGrnLoc), QString("Greenwich"));
        QCOMPARE(text(form.lblLST), QString("20 : 19 : 15.8"));
        QCOMPARE(text(form.lblDotY), QString(" 277"));
        QCOMPARE(text(form.edtJulDate), QString("2436116.31000"));
        QCOMPARE(text(form.lblBE), QString("1957.7589"));
        QCOMPARE(text(form.lblJE), QString("1957.7585"));

        // The Julian date field is the other button's input.
        auto* julianDate = static_cast<QLineEdit*>(window.WidgetFor(form.edtJulDate));
        julianDate->clear();
        QTest::keyClicks(julianDate, "2451545.3");
        QTest::mouseClick(window.WidgetFor(form.btnCalDate), Qt::LeftButton);
        const QStringList fields = {text(form.edtYear), text(form.edtMonth), text(form.edtDay),
                                    text(form.edtHour), text(form.edtMin),   text(form.edtSec)};
        QCOMPARE(fields, (QStringList{"2000", " 1", " 1", "19", "12", " 0"}));
        QCOMPARE(text(form.lblDotY), QString("   1"));
    }
};

QTEST_MAIN(DayCountWindowTest)
#include "window_qttest.moc"
