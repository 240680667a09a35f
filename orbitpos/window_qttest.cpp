// The ephemeris window as the observer uses it: the worked example typed into
// the real fields, Calculate clicked twice, the four columns read back.
#include <QPlainTextEdit>
#include <QtTest>

#include "orbitpos/frmephemeris.h"
#include "qt/binding.h"
#include "qt/testing/dialog_driver.h"
#include "qt/testing/offscreen.h"

using namespace dscalc;
using testing::DialogDriver;

class OrbitPosWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        testing::QuietenOffscreenPlatform();
        qt::InstallLook(*qApp);
    }

    void twoDatesOfTheWorkedExample() {
        qt::QtDialogs dialogs;
        ui::DialogsInstaller installed(dialogs);
        TfrmEphemeris form;
        qt::FormWindow window(form);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto column = [&](const ui::Memo& m) {
            return static_cast<QPlainTextEdit*>(window.WidgetFor(m))->toPlainText();
        };

        const struct {
            ui::Edit* field;
            const char* text;
        } typed[] = {{&form.edtPeriod, "100"},  {&form.edtSMaxis, "1"},    {&form.edtInclin, "60"},
                     {&form.edtAscNode, "100"}, {&form.edtEpPeri, "2000"}, {&form.edtEccen, "0.5"},
                     {&form.edtArgPeri, "30"},  {&form.edtDateObs, "2025"}};
        for (const auto& t : typed) QTest::keyClicks(window.WidgetFor(*t.field), t.text);
        QTest::mouseClick(window.WidgetFor(form.btnCalc), Qt::LeftButton);

        QTest::keyClicks(window.WidgetFor(form.edtName), "AB");
        QLineEdit* date = static_cast<QLineEdit*>(window.WidgetFor(form.edtDateObs));
        date->selectAll();
        QTest::keyClicks(date, "2030");
        QTest::mouseClick(window.WidgetFor(form.btnCalc), Qt::LeftButton);

        QCOMPARE(column(form.memName), QString("\nAB"));
        QCOMPARE(column(form.memDate), QString("2025.0000\n2030.0000"));
        QCOMPARE(column(form.memPA), QString("275.052\n279.918"));
        QCOMPARE(column(form.memSep), QString("1.204\n1.321"));

        // The period box through the real dialog; the columns stay as they are.
        static_cast<QLineEdit*>(window.WidgetFor(form.edtPeriod))->clear();
        DialogDriver driver;
        driver.Expect(DialogDriver::Kind::Message, "Divide by zero error",
                      "The period can not be zero");
        QTest::mouseClick(window.WidgetFor(form.btnCalc), Qt::LeftButton);
        QVERIFY2(driver.Problems().isEmpty(), qPrintable(driver.Problems().join("\n")));
        QCOMPARE(column(form.memSep), QString("1.204\n1.321"));

        // The name column is left-aligned, the figures right-aligned; the
        // observer may edit every column.
        auto* names = static_cast<QPlainTextEdit*>(window.WidgetFor(form.memName));
        auto* seps = static_cast<QPlainTextEdit*>(window.WidgetFor(form.memSep));
        QVERIFY(names->document()->defaultTextOption().alignment() & Qt::AlignLeft);
        QVERIFY(seps->document()->defaultTextOption().alignment() & Qt::AlignRight);
        QVERIFY(!names->isReadOnly() && !seps->isReadOnly());
    }
};

QTEST_MAIN(OrbitPosWindow)
#include "window_qttest.moc"
