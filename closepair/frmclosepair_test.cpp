#include "closepair/frmclosepair.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "common/datafiles.h"
#include "common/frames/ser.h"
#include "common/measures/log.h"
#include "common/speckle/simulate.h"
#include "common/testing/measure_rows.h"
#include "common/testing/scripted_dialogs.h"

namespace dscalc {
namespace {

namespace fs = std::filesystem;
using speckle::simulate::Scene;
using testing::ScriptedDialogs;

constexpr const char* kCaption = "Close Pairs from Speckle";

class ClosePairWindow : public ::testing::Test {
protected:
    testing::TemporaryDataHome home;
    TfrmClosePair form;
    ScriptedDialogs dialogs;

    // A video of 200 frames of 64 x 64: a pair at PA 300, 6 pixels apart
    // and 0.7 mag, under 0.1"/px and west along +x, or a single star.
    fs::path Video(const std::string& name, bool single, std::uint64_t seed) {
        Scene scene;
        const double pa = 300 * 3.14159265358979323846 / 180;
        scene.dx = -6 * std::sin(pa);
        scene.dy = 6 * std::cos(pa);
        scene.deltaM = 0.7;
        scene.single = single;
        speckle::simulate::SpeckleCamera camera({}, seed);
        const fs::path path = home.Root() / name;
        frames::SerWriter writer(path, 64, 64, 16);
        std::vector<double> stamps;
        for (int k = 0; k < 200; ++k) {
            writer.Append(camera.Expose(scene));
            stamps.push_back(2461392.416666667 + k * 0.01 / 86400);
        }
        writer.Close(stamps);
        return path;
    }
    speckle::CloseJob Job(const fs::path& pair, const std::optional<fs::path>& reference) {
        speckle::CloseJob job;
        job.pair.files = {pair};
        if (reference)
            job.reference = frames::FrameSeries{{*reference}, std::nullopt, std::nullopt};
        job.calibration.scale = 0.1;
        job.calibration.method = "typed";
        return job;
    }
};

TEST_F(ClosePairWindow, TheWindowShowsTheCommandLinesFiguresAndLogsThem) {
    const fs::path pair = Video("pair.ser", false, 1);
    const fs::path reference = Video("star.ser", true, 2);
    form.edtPair.Type(pair.string());
    form.edtReference.Type(" " + reference.string() + " ");
    form.edtScale.Type("0.1");
    form.edtWest.Type("0");
    form.btnMeasure.Click();
    dialogs.ExpectDone();
    // The figures the core gives the command line, as it prints them.
    const speckle::CloseFigures expected =
        speckle::FiguresOf(speckle::MeasureClosePair(Job(pair, reference)));
    EXPECT_EQ(form.lblPA.Caption(), expected.pa);
    EXPECT_EQ(form.lblPAError.Caption(), expected.paSe);
    EXPECT_EQ(form.lblSep.Caption(), expected.sep);
    EXPECT_EQ(form.lblSepError.Caption(), expected.sepSe);
    EXPECT_EQ(form.lblDeltaM.Caption(), expected.deltaM);
    EXPECT_EQ(form.lblEpoch.Caption(), expected.epoch);
    EXPECT_NEAR(std::stod(form.lblPA.Caption()), 300, 1);
    EXPECT_NEAR(std::stod(form.lblSep.Caption()), 0.6, 0.01);
    EXPECT_EQ(form.lblQuadrant.Caption(), "known");
    EXPECT_EQ(form.lblPAOther.Caption(), "");
    EXPECT_EQ(form.lblUsed.Caption(), "200");
    EXPECT_EQ(form.lblDiscarded.Caption(), "0");
    EXPECT_EQ(form.lblDiscards.Caption(), "none discarded");
    EXPECT_EQ(form.barProgress.Text(), "100 %");
    EXPECT_EQ(form.lblHint.Caption().rfind("Speckle against the reference star, 0.1000\"/px", 0),
              0u)
        << form.lblHint.Caption();
    // Three pictures, the companion marked on two.
    EXPECT_EQ(form.imgSpectrum.ImageWidth(), 64);
    EXPECT_EQ(form.imgAutocorrelation.Marks().size(), 2u);
    EXPECT_EQ(form.imgImage.Marks().size(), 2u);
    EXPECT_EQ(form.imgImage.Zoom(), 4);

    ASSERT_TRUE(form.cmdAddToLog.Enabled());
    dialogs.Fields(
        "Add to Log",
        {"", "", "",
         "dm " + expected.deltaM + ", reference star; Calibration 0.1000\"/px, west 0.00°, typed"},
        {"06451-1643", "STF 1110 AB", "250", ""});
    form.cmdAddToLog.Run();
    dialogs.ExpectDone();
    const auto log = testing::LoggedRows();
    ASSERT_EQ(log.size(), 1u);
    using measures::Column;
    using measures::IndexOf;
    EXPECT_EQ(log[0][IndexOf(Column::Method)], "speckle interferometry");
    EXPECT_EQ(log[0][IndexOf(Column::Calculator)], "closepair");
    EXPECT_EQ(log[0][IndexOf(Column::Count)], "200");
    EXPECT_EQ(log[0][IndexOf(Column::UtDate)], "2026-12-17");
    EXPECT_EQ(log[0][IndexOf(Column::UtTime)], "22:00:01");
    EXPECT_FALSE(form.cmdAddToLog.Enabled());

    // A picture as PNG.
    const fs::path png = home.Root() / "spectrum.png";
    dialogs.SaveFile("Export Picture", "spectrum.png", png.string());
    form.cmdExportSpectrum.Run();
    dialogs.ExpectDone();
    const std::string bytes = ReadWholeFile(png, 1 << 20);
    EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(bytes.substr(bytes.size() - 8), std::string("IEND\xAE\x42\x60\x82", 8));
}

TEST_F(ClosePairWindow, ASingleStarIsNoMeasure) {
    form.edtPair.Type(Video("star.ser", true, 5).string());
    form.edtScale.Type("0.1");
    form.edtWest.Type("0");
    form.btnMeasure.Click();
    EXPECT_EQ(form.lblPA.Caption(), "");
    EXPECT_NE(form.lblHint.Caption().find("no companion found"), std::string::npos);
    EXPECT_FALSE(form.cmdAddToLog.Enabled());
    EXPECT_TRUE(form.cmdExportSpectrum.Enabled());
}

TEST_F(ClosePairWindow, StepsRunBetweenEventsAndCancelStops) {
    form.edtPair.Type(Video("pair.ser", false, 1).string());
    form.edtScale.Type("0.1");
    form.edtWest.Type("0");
    form.rbLucky.SetChecked(true);
    bool scheduled = false;
    form.imgImage.OnSteps([&] { scheduled = true; });
    form.btnMeasure.Click();
    EXPECT_TRUE(scheduled);
    EXPECT_EQ(form.lblHint.Caption(), "Measuring: 0 of 400 frames");
    ASSERT_TRUE(form.imgImage.ContinueSteps(0));
    EXPECT_EQ(form.barProgress.Done(), 16);
    // A second Measure while it runs does nothing.
    form.btnMeasure.Click();
    form.btnCancel.Click();
    EXPECT_FALSE(form.imgImage.ContinueSteps(1000));
    EXPECT_EQ(form.lblHint.Caption(), "Cancelled after 16 of 400 frames: nothing measured.");
    EXPECT_EQ(form.barProgress.Text(), "");

    form.btnMeasure.Click();
    while (form.imgImage.ContinueSteps(1)) {
    }
    EXPECT_EQ(form.lblUsed.Caption(), "20");
    EXPECT_NEAR(std::stod(form.lblPA.Caption()), 300, 3);
    EXPECT_EQ(form.lblImage.Caption(), "Lucky-imaging stack");
    dialogs.ExpectDone();
}

TEST_F(ClosePairWindow, RefusalsComeWithBoxes) {
    const struct {
        const char* pair;
        const char* scale;
        const char* percent;
        const char* text;
        const char* caption;
    } cases[] = {
        {" ; ", "0.1", "10", "Type the path of the pair's SER video or FITS cube. ", kCaption},
        {"a.ser", "0", "10", "The scale must be above 0 seconds of arc a pixel. ", "Input Error"},
        {"a.ser", "x", "10", "'x' is not a valid number. ", "Input Error"},
        {"a.ser", "0.1", "150",
         "The share of frames kept must be above 0 and at most 100 percent. ", "Input Error"},
    };
    for (const auto& c : cases) {
        form.edtPair.Type(c.pair);
        form.edtScale.Type(c.scale);
        form.edtWest.Type("0");
        form.edtPercent.Type(c.percent);
        form.rbLucky.SetChecked(true);
        dialogs.Message(c.text, c.caption);
        form.btnMeasure.Click();
        dialogs.ExpectDone();
    }
    const fs::path missing = home.Root() / "missing.ser";
    form.edtPair.Type(missing.string());
    form.edtPercent.Type("10");
    dialogs.Message("'" + missing.string() + "' cannot be opened: file not found.", kCaption);
    form.btnMeasure.Click();
    dialogs.ExpectDone();
    form.edtCamera.Type("Mono 9");
    dialogs.Message("There is no camera called 'Mono 9' in the camera file " +
                        ShownPath(frames::CameraFilePath()) + ". ",
                    kCaption);
    form.btnUseCamera.Click();
    dialogs.ExpectDone();
}

}  // namespace
}  // namespace dscalc
