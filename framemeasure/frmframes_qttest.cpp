// The frames window in a real window: a measure runs between the window's
// events (the window repaints, Cancel is clicked), a click on the frame
// lands on the frame's pixel, and the frame is a picture to a screen reader.
#include <QAccessible>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>
#include <random>

#include "common/frames/synthetic.h"
#include "common/testing/scripted_dialogs.h"
#include "framemeasure/frmframes.h"
#include "qt/binding.h"

using namespace dscalc;

class FramesWindowTest : public QObject {
    Q_OBJECT

private:
    std::filesystem::path WriteCube(const std::filesystem::path& folder, int count) {
        frames::synthetic::Sky sky;
        sky.width = 200;
        sky.height = 150;
        std::mt19937_64 random(5);
        const double peak = frames::synthetic::PeakForSnr(100, sky);
        std::vector<frames::Frame> cube;
        for (int k = 0; k < count; ++k) {
            cube.push_back(
                frames::synthetic::MakeFrame({{80, 70, peak}, {95, 78, peak * 0.6}}, sky, random));
        }
        const auto path = folder / "cube.fits";
        frames::FrameFileHeader header;
        header.dateObs = "2026-12-17T21:00:00";
        frames::WriteFrameFile(path, cube, header);
        return path;
    }

    // The picture's widget: the scroll area, and the canvas in it.
    QScrollArea* Picture(qt::FormWindow& window, TfrmFrames& form) {
        return qobject_cast<QScrollArea*>(window.WidgetFor(form.imgFrame));
    }

private slots:
    void measuresWithoutBlockingAndCancels() {
        testing::TemporaryDataHome home;
        testing::ScriptedDialogs dialogs;
        TfrmFrames form;
        qt::FormWindow window(form);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        form.edtFiles.Type(WriteCube(home.Root(), 400).string());
        form.btnLoad.Click();
        QScrollArea* picture = Picture(window, form);
        QVERIFY(picture != nullptr);
        QCOMPARE(picture->widget()->size(), QSize(200, 150));
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(picture);
        QVERIFY(node != nullptr);
        QCOMPARE(node->role(), QAccessible::Graphic);
        // With the keyboard in it, the name says where its cross is.
        QVERIFY(node->text(QAccessible::Name).startsWith("Frame"));

        // Clicks on the picture: y down on screen, up in the frame.
        QTest::mouseClick(picture->widget(), Qt::LeftButton, {}, QPoint(80, 149 - 70));
        QTest::mouseClick(picture->widget(), Qt::LeftButton, {}, QPoint(95, 149 - 78));
        QCOMPARE(form.imgFrame.Marks().size(), std::size_t{2});
        QCOMPARE(form.imgFrame.Marks()[1].x, 95.0 - 0.5);
        form.edtScale.Type("0.3");
        form.edtWest.Type("0");

        auto* measure = qobject_cast<QPushButton*>(window.WidgetFor(form.btnMeasure));
        auto* cancel = qobject_cast<QPushButton*>(window.WidgetFor(form.btnCancel));
        QTest::mouseClick(measure, Qt::LeftButton);
        // The click has returned with the work still to do; the window shows
        // the frames counted as they are measured.
        QVERIFY(form.imgFrame.Stepping());
        QCOMPARE(form.lblMeanPA.Caption(), std::string());
        QTRY_VERIFY(form.lblProgress.Caption() != "Measuring: 0 of 400 frames");
        QTRY_VERIFY_WITH_TIMEOUT(!form.imgFrame.Stepping(), 30000);
        QVERIFY(!form.lblMeanPA.Caption().empty());
        // A few may go at 3 sigma; none for a reason of its own.
        QVERIFY(std::stoi(form.lblUsed.Caption()) >= 390);
        QCOMPARE(std::stoi(form.lblUsed.Caption()) + std::stoi(form.lblRejected.Caption()), 400);
        QVERIFY(form.imgFrame.Arrows().has_value());

        // Cancel, clicked while it runs: nothing measured.
        QTest::mouseClick(measure, Qt::LeftButton);
        QVERIFY(form.imgFrame.Stepping());
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTRY_VERIFY(!form.imgFrame.Stepping());
        QVERIFY(form.lblProgress.Caption().rfind("Cancelled after ", 0) == 0);
        QCOMPARE(form.lblMeanPA.Caption(), std::string());
        dialogs.ExpectDone();
    }
};

QTEST_MAIN(FramesWindowTest)
#include "frmframes_qttest.moc"
