// The triple star window as the observer uses it: the worked example typed
// into the real fields, Calculate clicked, the read-only results read back.
#include <QLineEdit>
#include <QtTest>

#include "qt/binding.h"
#include "qt/testing/offscreen.h"
#include "thirdbody/frmtriplestar.h"

using namespace dscalc;

class ThirdBodyWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        testing::QuietenOffscreenPlatform();
        qt::InstallLook(*qApp);
    }

    void theWorkedExample() {
        qt::QtDialogs dialogs;
        ui::DialogsInstaller installed(dialogs);
        TfrmTripleStar form;
        qt::FormWindow window(form);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto field = [&](const ui::Control& c) {
            return static_cast<QLineEdit*>(window.WidgetFor(c));
        };

        QTest::keyClicks(field(form.edtABpa), "45");
        QTest::keyClicks(field(form.edtABsep), "2");
        QTest::keyClicks(field(form.edtABCpa), "90");
        QTest::keyClicks(field(form.edtABCsep), "10");
        QTest::mouseClick(window.WidgetFor(form.btnCalc), Qt::LeftButton);
        QCOMPARE(field(form.edtACpa)->text(), QString("86.222"));
        QCOMPARE(field(form.edtACsep)->text(), QString("10.730"));

        // The observer can copy the results but not type over them.
        QVERIFY(field(form.edtACpa)->isReadOnly());
        QTest::keyClicks(field(form.edtACsep), "9");
        QCOMPARE(field(form.edtACsep)->text(), QString("10.730"));
    }
};

QTEST_MAIN(ThirdBodyWindow)
#include "window_qttest.moc"
