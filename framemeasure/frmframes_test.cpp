#include "framemeasure/frmframes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>

#include "common/datafiles.h"
#include "common/frames/synthetic.h"
#include "common/measures/exports.h"
#include "common/measures/log.h"
#include "common/testing/measure_rows.h"
#include "common/testing/scripted_dialogs.h"

namespace dscalc {
namespace {

namespace fs = std::filesystem;
using namespace frames;
using testing::ScriptedDialogs;

constexpr const char* kCaption = "Measures from Frames";

class FramesWindow : public ::testing::Test {
protected:
    testing::TemporaryDataHome home;
    TfrmFrames form;
    ScriptedDialogs dialogs;
    double dx = 0, dy = 0;

    // A cube of a pair at PA 140, 3.2" apart, under 0.25"/px and west 20
    // degrees from +x; the frames' pointing wanders by a pixel.
    fs::path WriteCube(int count, const std::string& date = "2026-12-17T21:00:00",
                       const std::function<void(int, Frame&)>& spoil = {}) {
        Calibration camera;
        camera.scale = 0.25;
        camera.west = 20;
        PixelVector(140, 3.2, camera, dx, dy);
        synthetic::Sky sky;
        sky.width = 96;
        sky.height = 80;
        std::mt19937_64 random(3);
        std::uniform_real_distribution<double> wander(-1, 1);
        const double peak = synthetic::PeakForSnr(100, sky);
        std::vector<Frame> frames;
        for (int k = 0; k < count; ++k) {
            const double x = 40 + wander(random), y = 40 + wander(random);
            frames.push_back(
                synthetic::MakeFrame({{x, y, peak}, {x + dx, y + dy, peak * 0.8}}, sky, random));
            if (spoil) spoil(k, frames.back());
        }
        const fs::path path = home.Root() / "pair.fits";
        FrameFileHeader header;
        header.dateObs = date;
        header.exposure = 0.1;
        WriteFrameFile(path, frames, header);
        return path;
    }

    // Clicks as the window shows the frame: y down from the top row.
    void ClickFramePixel(double x, double y) {
        form.imgFrame.Click(x, form.imgFrame.ImageHeight() - 1 - y);
    }

    void LoadAndClick(const fs::path& path) {
        form.edtFiles.Type(path.string());
        form.btnLoad.Click();
        ClickFramePixel(40, 40);
        ClickFramePixel(40 + dx, 40 + dy);
    }
};

TEST_F(FramesWindow, MeasuresACubeAndAddsItToTheLog) {
    LoadAndClick(WriteCube(30));
    EXPECT_EQ(form.lblLoaded.Caption(), "30 frames of 96 x 80, 2026-12-17 21:00:00 UTC");
    EXPECT_EQ(form.lblFrameOf.Caption(), "of 30");
    ASSERT_EQ(form.imgFrame.Marks().size(), 2u);
    EXPECT_FALSE(form.cmdAddToLog.Enabled());
    form.edtScale.Type("0.25");
    form.edtWest.Type("20");
    form.btnMeasure.Click();
    EXPECT_NEAR(std::stod(form.lblMeanPA.Caption()), 140, 0.1);
    EXPECT_NEAR(std::stod(form.lblMeanSep.Caption()), 3.2, 0.01);
    EXPECT_EQ(form.lblUsed.Caption(), "30");
    EXPECT_EQ(form.lblRejected.Caption(), "0");
    EXPECT_EQ(form.lblRejections.Caption(), "none rejected");
    EXPECT_EQ(form.lblEpoch.Caption(), "2026.9625");
    ASSERT_TRUE(form.imgFrame.Arrows());
    EXPECT_TRUE(form.cmdAddToLog.Enabled());

    // The notes open with the calibration the measure stands on.
    dialogs.Fields("Add to Log", {"", "", "", "Calibration 0.2500\"/px, west 20.00°, typed"},
                   {"06451-1643", "STF 1110 AB", "200", "night 1"});
    form.cmdAddToLog.Run();
    dialogs.ExpectDone();
    EXPECT_FALSE(form.cmdAddToLog.Enabled());
    const auto log = testing::LoggedRows();
    ASSERT_EQ(log.size(), 1u);
    const auto& row = log[0];
    EXPECT_EQ(row[measures::IndexOf(measures::Column::Method)], "CCD");
    EXPECT_EQ(row[measures::IndexOf(measures::Column::Calculator)], "framemeasure");
    EXPECT_EQ(row[measures::IndexOf(measures::Column::Count)], "30");
    EXPECT_EQ(row[measures::IndexOf(measures::Column::UtDate)], "2026-12-17");
    EXPECT_EQ(row[measures::IndexOf(measures::Column::UtTime)], "21:00:02");
    EXPECT_NEAR(std::stod(row[measures::IndexOf(measures::Column::PositionAngle)]), 140, 0.1);
    EXPECT_EQ(form.lblLogged.Caption(), "Added to the measures log: STF 1110 AB at 2026.9625");

    // The per-frame table.
    const fs::path csv = home.Root() / "frames.csv";
    dialogs.SaveFile("Export Frames", "frames.csv", csv.string());
    form.cmdExport.Run();
    const std::string table = ReadWholeFile(csv, 1 << 20);
    EXPECT_EQ(table.substr(0, table.find('\n')),
              "file,frame,jd,x1,y1,x2,y2,fwhm1,fwhm2,pa,sep,status\r");
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 31);
}

TEST_F(FramesWindow, BadFramesAreCountedAndABadFileNamed) {
    LoadAndClick(WriteCube(20, "2026-12-17T21:00:00", [](int k, Frame& frame) {
        if (k == 4) std::fill(frame.pixels.begin(), frame.pixels.end(), std::nanf(""));
        if (k == 9) std::fill(frame.pixels.begin(), frame.pixels.end(), 0.0f);
    }));
    form.edtScale.Type("0.25");
    form.edtWest.Type("20");
    form.btnMeasure.Click();
    EXPECT_EQ(form.lblUsed.Caption(), "18");
    EXPECT_EQ(form.lblRejections.Caption(), "2 rejected: 2 no star");

    // A file that is not FITS: its box, and the frames loaded stay.
    const fs::path text = home.Root() / "notes.fits";
    WriteWholeFile(text, "not an image\n");
    dialogs.Message("'" + text.string() + "' is not a FITS file.", kCaption);
    form.edtFiles.Type(text.string());
    form.btnLoad.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.FrameCount(), 20u);
    EXPECT_EQ(form.lblUsed.Caption(), "18");
}

TEST_F(FramesWindow, RefusalsComeWithBoxes) {
    dialogs.Message("Load the frames and click near the primary and near the companion first. ",
                    kCaption);
    form.btnMeasure.Click();
    const fs::path cube = WriteCube(6);
    form.edtFiles.Type(cube.string());
    form.btnLoad.Click();
    ClickFramePixel(40, 40);
    ClickFramePixel(40.5, 40.5);  // the primary again
    form.edtScale.Type("0.25");
    form.edtWest.Type("20");
    dialogs.Message("Too few frames to measure: 6 rejected: 6 same star.", kCaption);
    form.btnMeasure.Click();
    EXPECT_EQ(form.lblMeanPA.Caption(), "");
    EXPECT_FALSE(form.cmdAddToLog.Enabled());
    form.edtScale.Type("0");
    dialogs.Message("The scale must be above 0 seconds of arc a pixel. ", "Input Error");
    form.btnMeasure.Click();
    form.edtScale.Type("0,25");
    dialogs.Message("'0,25' is not a valid number. ", "Input Error");
    form.btnMeasure.Click();
    form.edtFrame.Type("7");
    dialogs.Message("There is no frame 7: the frames are 1 to 6. ", "Input Error");
    form.btnShow.Click();
    dialogs.ExpectDone();
}

TEST_F(FramesWindow, ADriftCalibratesAndIsKeptByName) {
    // A star drifting along west 250 degrees from +x at 0.4"/px, dec +30.
    const double west = 250, scale = 0.4, declination = 30;
    const double speed = kSiderealRate * std::cos(declination * 3.14159265358979 / 180) / scale;
    synthetic::Sky sky;
    sky.width = 160;
    sky.height = 160;
    std::mt19937_64 random(9);
    const double peak = synthetic::PeakForSnr(100, sky);
    std::vector<Frame> frames;
    for (int k = 0; k < 25; ++k) {
        const double t = k * 0.1;
        frames.push_back(synthetic::MakeFrame(
            {{120 + speed * t * std::cos(west * 3.14159265358979 / 180),
              120 + speed * t * std::sin(west * 3.14159265358979 / 180), peak}},
            sky, random));
    }
    const fs::path path = home.Root() / "drift.fits";
    FrameFileHeader header;
    header.dateObs = "2026-12-17T20:00:00";
    header.exposure = 0.1;
    WriteFrameFile(path, frames, header);
    form.edtFiles.Type(path.string());
    form.btnLoad.Click();
    ClickFramePixel(120, 120);
    form.edtDec.Type("30");
    form.btnDrift.Click();
    EXPECT_NEAR(std::stod(form.edtScale.Text()) / scale, 1, 0.0005);
    EXPECT_NEAR(std::stod(form.edtWest.Text()), west, 0.02);
    EXPECT_NE(form.lblCalibration.Caption().find("by drift on 2026-12-17"), std::string::npos)
        << form.lblCalibration.Caption();

    form.edtCamera.Type("Mono 1");
    form.btnSaveCamera.Click();
    const auto camera = FindCamera("Mono 1");
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->method, "drift");
    EXPECT_GT(camera->scaleSe, 0);

    TfrmFrames other;
    other.edtCamera.Type("Mono 1");
    other.btnUseCamera.Click();
    EXPECT_EQ(other.edtScale.Text(), form.edtScale.Text());
    EXPECT_EQ(other.lblCalibration.Caption().rfind("Mono 1: ", 0), 0u);
    other.edtCamera.Type("Nothing");
    dialogs.Message("There is no camera called 'Nothing' in the camera file " +
                        ShownPath(CameraFilePath()) + ". ",
                    kCaption);
    other.btnUseCamera.Click();

    // At the pole a drift cannot calibrate.
    form.edtDec.Type("90");
    dialogs.Message("A star at a pole does not drift: calibrate this camera by a known pair.",
                    kCaption);
    form.btnDrift.Click();
    dialogs.ExpectDone();
}

TEST_F(FramesWindow, AKnownPairCalibrates) {
    LoadAndClick(WriteCube(15));
    form.edtKnownPA.Type("140");
    form.edtKnownSep.Type("3.2");
    form.btnPair.Click();
    EXPECT_NEAR(std::stod(form.edtScale.Text()) / 0.25, 1, 0.005);
    EXPECT_NEAR(std::stod(form.edtWest.Text()), 20, 0.2);
    EXPECT_NE(form.lblCalibration.Caption().find("by a known pair"), std::string::npos);
}

TEST_F(FramesWindow, StepsRunBetweenEventsAndCancelStops) {
    LoadAndClick(WriteCube(10));
    form.edtScale.Type("0.25");
    form.edtWest.Type("20");
    // As the window's binding does: steps wait to be run.
    bool scheduled = false;
    form.imgFrame.OnSteps([&] { scheduled = true; });
    form.btnMeasure.Click();
    EXPECT_TRUE(scheduled);
    EXPECT_TRUE(form.imgFrame.Stepping());
    EXPECT_EQ(form.lblProgress.Caption(), "Measuring: 0 of 10 frames");
    // A click on the frame while it runs changes nothing.
    const auto marks = form.imgFrame.Marks();
    ClickFramePixel(5, 5);
    EXPECT_EQ(form.imgFrame.Marks().size(), marks.size());
    form.btnCancel.Click();
    EXPECT_FALSE(form.imgFrame.ContinueSteps(1000));
    EXPECT_EQ(form.lblProgress.Caption(), "Cancelled after 0 of 10 frames: nothing measured.");
    EXPECT_EQ(form.lblMeanPA.Caption(), "");

    form.btnMeasure.Click();
    while (form.imgFrame.ContinueSteps(1)) {
    }
    EXPECT_NEAR(std::stod(form.lblMeanPA.Caption()), 140, 0.2);
}

}  // namespace
}  // namespace dscalc
