// The close-pair window in a real window: a measure runs between the
// window's events with its progress on a bar a screen reader names, Cancel
// stops it, and the pictures are shown as large as their views hold them.
#include <QAccessible>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>

#include "closepair/frmclosepair.h"
#include "common/frames/ser.h"
#include "common/speckle/simulate.h"
#include "common/testing/scripted_dialogs.h"
#include "qt/binding.h"

using namespace dscalc;

class ClosePairWindowTest : public QObject {
    Q_OBJECT

private:
    std::filesystem::path WriteVideo(const std::filesystem::path& folder, int count) {
        speckle::simulate::SpeckleCamera camera({}, 9);
        speckle::simulate::Scene pair;
        pair.dx = 4;
        pair.dy = 3;
        pair.deltaM = 0.6;
        const auto path = folder / "pair.ser";
        frames::SerWriter writer(path, 64, 64, 16);
        std::vector<double> stamps;
        for (int k = 0; k < count; ++k) {
            writer.Append(camera.Expose(pair));
            stamps.push_back(2461392.4 + k * 0.01 / 86400);
        }
        writer.Close(stamps);
        return path;
    }

private slots:
    void measuresWithoutBlockingAndCancels() {
        testing::TemporaryDataHome home;
        testing::ScriptedDialogs dialogs;
        TfrmClosePair form;
        qt::FormWindow window(form);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        form.edtPair.Type(WriteVideo(home.Root(), 600).string());
        form.edtScale.Type("0.2");
        form.edtWest.Type("0");
        auto* bar = qobject_cast<QProgressBar*>(window.WidgetFor(form.barProgress));
        QVERIFY(bar != nullptr);
        QCOMPARE(bar->accessibleName(), QString("Progress"));
        QVERIFY(!bar->isTextVisible());

        auto* measure = qobject_cast<QPushButton*>(window.WidgetFor(form.btnMeasure));
        auto* cancel = qobject_cast<QPushButton*>(window.WidgetFor(form.btnCancel));
        QTest::mouseClick(measure, Qt::LeftButton);
        // The click has returned with the work still to do; the bar fills.
        QVERIFY(form.imgImage.Stepping());
        QCOMPARE(form.lblPA.Caption(), std::string());
        QTRY_VERIFY(bar->value() > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!form.imgImage.Stepping(), 30000);
        QCOMPARE(bar->value(), 1000);
        QCOMPARE(bar->format(), QString("100 %"));
        QVERIFY(!form.lblPA.Caption().empty());
        QCOMPARE(form.lblUsed.Caption(), std::string("600"));
        // 64 x 64 pictures in views of 256: four screen pixels a pixel.
        auto* spectrum = qobject_cast<QScrollArea*>(window.WidgetFor(form.imgSpectrum));
        QVERIFY(spectrum != nullptr);
        QCOMPARE(spectrum->widget()->size(), QSize(256, 256));
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(spectrum);
        QVERIFY(node != nullptr);
        QCOMPARE(node->text(QAccessible::Name), QString("Mean power spectrum"));

        // Cancel, clicked while it runs: nothing measured, the bar empty.
        QTest::mouseClick(measure, Qt::LeftButton);
        QVERIFY(form.imgImage.Stepping());
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTRY_VERIFY(!form.imgImage.Stepping());
        QVERIFY(form.lblHint.Caption().rfind("Cancelled after ", 0) == 0);
        QCOMPARE(form.lblPA.Caption(), std::string());
        QCOMPARE(bar->value(), 0);
        dialogs.ExpectDone();
    }
};

QTEST_MAIN(ClosePairWindowTest)
#include "frmclosepair_qttest.moc"
