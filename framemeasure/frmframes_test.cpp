#include "framemeasure/frmframes.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>

#include "common/datafiles.h"
#include "common/frames/synthetic.h"
#include "common/measures/exports.h"
#include "common/measures/log.h"
#include "common/numbers.h"
#include "common/sky/current_pair.h"
#include "common/sky/orbit_catalogue.h"
#include "common/sky/wds_catalogue.h"
#include "common/testing/catalogue_lines.h"
#include "common/testing/measure_rows.h"
#include "common/testing/scripted_dialogs.h"
#include "common/testing/wds_lines.h"

namespace dscalc {
namespace {

namespace fs = std::filesystem;
using namespace frames;
using testing::ScriptedDialogs;

constexpr const char* kCaption = "Measures from Frames";
constexpr double kDegree = 3.14159265358979323846 / 180;

class FramesWindow : public ::testing::Test {
protected:
    testing::TemporaryDataHome home;
    TfrmFrames form;
    ScriptedDialogs dialogs;
    double dx = 0, dy = 0;

    // A cube of a pair at PA 140, 3.2" apart, under 0.25"/px and west 20
    // degrees from +x; the frames' pointing wanders by a pixel.
    fs::path WriteCube(int count, const std::string& date = "2026-12-17T21:00:00",
                       const std::function<void(int, Frame&)>& spoil = {}, double pa = 140,
                       double sep = 3.2) {
        const fs::path path = home.Root() / "pair.fits";
        FrameFileHeader header;
        header.dateObs = date;
        header.exposure = 0.1;
        WriteFrameFile(path, PairFrames(count, spoil, pa, sep), header);
        return path;
    }

    // The same frames as single files of a folder, f001.fits and on.
    fs::path WriteFolder(int count) {
        const fs::path folder = home.Root() / "night";
        fs::create_directories(folder);
        const std::vector<Frame> frames = PairFrames(count, {}, 140, 3.2);
        for (int k = 0; k < count; ++k) {
            FrameFileHeader header;
            header.dateObs =
                "2026-12-17T21:00:" + std::string(k % 60 < 10 ? "0" : "") + std::to_string(k % 60);
            header.exposure = 0.1;
            char name[32];
            std::snprintf(name, sizeof name, "f%03d.fits", k + 1);
            WriteFrameFile(folder / name, {frames[static_cast<std::size_t>(k)]}, header);
        }
        return folder;
    }

    std::vector<Frame> PairFrames(int count, const std::function<void(int, Frame&)>& spoil,
                                  double pa, double sep) {
        Calibration camera;
        camera.scale = 0.25;
        camera.west = 20;
        PixelVector(pa, sep, camera, dx, dy);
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
        return frames;
    }

    // A cube of one star moving (vx, vy) pixels a frame from (x, y).
    fs::path WriteMotion(const std::string& name, double x, double y, double vx, double vy,
                         int count, const FrameFileHeader& header) {
        synthetic::Sky sky;
        sky.width = 160;
        sky.height = 160;
        std::mt19937_64 random(9);
        const double peak = synthetic::PeakForSnr(100, sky);
        std::vector<Frame> frames;
        for (int k = 0; k < count; ++k) {
            frames.push_back(synthetic::MakeFrame({{x + vx * k, y + vy * k, peak}}, sky, random));
        }
        const fs::path path = home.Root() / name;
        WriteFrameFile(path, frames, header);
        return path;
    }

    // A drift along west 250 degrees from +x at 0.4"/px and `declination`,
    // frames 0.1 s apart.
    fs::path WriteDrift(double declination, const FrameFileHeader& header) {
        const double speed = kSiderealRate * std::cos(declination * kDegree) / 0.4 * 0.1;
        return WriteMotion("drift.fits", 120, 120, speed * std::cos(250 * kDegree),
                           speed * std::sin(250 * kDegree), 25, header);
    }

    void Load(const fs::path& path) {
        form.edtFiles.Type(path.string());
        form.btnLoad.Click();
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
    dialogs.Message(kScaleRangeText, "Input Error");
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

TEST_F(FramesWindow, FramesWithoutTimesAreTimedByTheInterval) {
    // No DATE-OBS and no EXPTIME: the typed time, and the interval typed.
    const fs::path drift = WriteDrift(30, FrameFileHeader{});
    form.edtDate.Type("2026-12-17T20:00:00");
    Load(drift);
    ClickFramePixel(120, 120);
    form.edtDec.Type("30");
    dialogs.Message(
        "The frames all have one time: type the frame interval, the seconds from one frame to "
        "the next, and press Drift again. ",
        kCaption);
    form.btnDrift.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.lblCalibration.Caption(), "typed");

    for (const char* wrong : {"-0.1", "1e300"}) {
        form.edtInterval.Type(wrong);
        dialogs.Message("The frame interval must lie between 0 and 86400 seconds. ", "Input Error");
        form.btnLoad.Click();
        dialogs.Message("The frame interval must lie between 0 and 86400 seconds. ", "Input Error");
        form.btnDrift.Click();
        dialogs.ExpectDone();
    }
    // The interval typed applies at once: Drift again, without Load.
    form.edtInterval.Type("0.1");
    form.btnDrift.Click();
    EXPECT_NEAR(std::stod(form.edtScale.Text()) / 0.4, 1, 0.0005);
    EXPECT_NEAR(std::stod(form.edtWest.Text()), 250, 0.02);
}

// A cube's frames step by its EXPTIME when no interval is typed: a drift
// that seems to last a quarter of a second is said, not fitted. An interval
// typed for one file that carries over to the next is said on its line.
TEST_F(FramesWindow, ACubeTimedByItsExposureAsksForTheInterval) {
    FrameFileHeader header;
    header.dateObs = "2026-12-17T20:00:00";
    header.exposure = 0.01;
    const fs::path drift = WriteDrift(30, header);
    Load(drift);
    ClickFramePixel(120, 120);
    form.edtDec.Type("30");
    dialogs.Message(
        "The drift's frames span only 0.240 seconds: with no frame interval typed, each frame is "
        "taken to follow the one before by its exposure (EXPTIME 0.010 s). Type the Frame "
        "interval, the seconds from one frame to the next, and press Drift again. ",
        kCaption);
    form.btnDrift.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.lblCalibration.Caption(), "typed");
    form.edtInterval.Type("0.1");
    form.btnDrift.Click();
    dialogs.ExpectDone();
    EXPECT_NEAR(std::stod(form.edtScale.Text()) / 0.4, 1, 0.0005);
    EXPECT_EQ(form.lblLoaded.Caption().find("carried over"), std::string::npos);

    const fs::path other = home.Root() / "other.fits";
    fs::copy_file(drift, other);
    Load(other);
    EXPECT_NE(form.lblLoaded.Caption().find("; interval 0.100 s carried over from drift.fits"),
              std::string::npos)
        << form.lblLoaded.Caption();
    form.edtInterval.Type("0.2");
    Load(other);
    EXPECT_EQ(form.lblLoaded.Caption().find("carried over"), std::string::npos);
}

// Open… and Folder… put the path chosen into the field and load it;
// cancelled, the field keeps what was typed.
TEST_F(FramesWindow, OpenAndFolderLoadWhatIsChosen) {
    const fs::path drift = WriteDrift(30, FrameFileHeader{});
    form.edtFiles.Type("typed/before.fits");
    dialogs.OpenFile("Open Frames", std::nullopt);
    form.btnOpen.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.edtFiles.Text(), "typed/before.fits");
    dialogs.OpenFile("Open Frames", drift.string());
    form.btnOpen.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.edtFiles.Text(), drift.string());
    EXPECT_EQ(form.FrameCount(), 25u);
    dialogs.OpenFolder("Open a Folder of Frames", drift.parent_path().string());
    form.btnFolder.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.edtFiles.Text(), drift.parent_path().string());
    EXPECT_EQ(form.FrameCount(), 25u);
}

TEST_F(FramesWindow, TheMirrorIsFoundFromFramesMovedNorth) {
    FrameFileHeader header;
    header.dateObs = "2026-12-17T20:10:00";
    struct Case {
        double direction;  // of the star's motion, degrees from +x
        bool mirrored;
    };
    // West at 250: in a direct image south lies 90 degrees clockwise from it.
    for (const Case& c : {Case{160, false}, Case{340, true}, Case{160, false}}) {
        form.edtScale.Type("0.4");
        form.edtWest.Type("250");
        Load(WriteMotion("north.fits", 80, 80, 3 * std::cos(c.direction * kDegree),
                         3 * std::sin(c.direction * kDegree), 12, header));
        ClickFramePixel(80, 80);
        form.btnNorth.Click();
        EXPECT_EQ(form.chkMirror.Checked(), c.mirrored) << c.direction;
        EXPECT_EQ(form.lblProgress.Caption(), std::string("Moved north: the image is ") +
                                                  (c.mirrored ? "mirrored" : "direct") +
                                                  ", the star moved 33.0 pixels");
        EXPECT_EQ(form.lblCalibration.Caption().find("mirrored") != std::string::npos, c.mirrored);
    }
    // Along the drift, or hardly moving: no mirror can be told.
    struct Refusal {
        double vx, vy;
        std::string says;
    };
    for (const Refusal& r :
         {Refusal{3 * std::cos(250 * kDegree), 3 * std::sin(250 * kDegree),
                  "The star's motion as the telescope moved north is not across the drift."},
          Refusal{0.2, -0.2,
                  "The star moves less than 5 pixels on the frames moved north: the mirror "
                  "cannot be found."}}) {
        Load(WriteMotion("north.fits", 80, 80, r.vx, r.vy, 12, header));
        ClickFramePixel(80, 80);
        dialogs.Message(r.says, kCaption);
        form.btnNorth.Click();
        dialogs.ExpectDone();
        EXPECT_FALSE(form.chkMirror.Checked());
    }
    TfrmFrames fresh;
    dialogs.Message(
        "Load the frames on which the telescope was moved north and click near the star first. ",
        kCaption);
    fresh.btnNorth.Click();
    dialogs.ExpectDone();
}

TEST_F(FramesWindow, ADriftsDeclinationFromTheCurrentPairOrTheCatalogue) {
    // Castor's J2000 place, carried to the drift's night.
    FrameFileHeader header;
    header.dateObs = "2026-12-17T20:00:00";
    header.exposure = 0.1;
    const double jd = JulianDateOf(*ParseFitsDate("2026-12-17T20:00:01.25"));
    const double ofDate =
        DeclinationOfDate(7 + 34 / 60.0 + 35.86 / 3600, 31 + 53 / 60.0 + 17.8 / 3600, jd);
    // The pole's 20.04" a year times cos 113.65 degrees of right ascension, 27 years.
    EXPECT_NEAR(ofDate - (31 + 53 / 60.0 + 17.8 / 3600), -0.0607, 0.001);

    TfrmFrames early;
    WriteCurrentPair({"07346+3153", "STF 1110 AB", "07 34 35.86", "+31 53 17.8"});
    dialogs.Message(
        "Load the drift's frames with their times first: the declination is taken for their "
        "date. ",
        kCaption);
    early.btnDecCurrent.Click();
    dialogs.ExpectDone();

    Load(WriteDrift(ofDate, header));
    ClickFramePixel(120, 120);
    form.btnDecCurrent.Click();
    EXPECT_EQ(form.edtDec.Text(), FormatFixed(ofDate, 0, 4));
    EXPECT_EQ(form.lblLookedUp.Caption(), "Declination of STF 1110 AB for 2026.96");
    form.btnDrift.Click();
    EXPECT_NEAR(std::stod(form.edtScale.Text()) / 0.4, 1, 0.0005);

    // By designation in the double-star catalogue.
    MakePrivateFolder(DataDirectory());
    WriteWholeFile(WdsCatalogueFilePath(), testing::CastorLine() + "\n");
    form.edtDec.Type("");
    dialogs.Fields("Look Up", {""}, {"stf1110ab"});
    form.btnDecLookUp.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.edtDec.Text(), FormatFixed(ofDate, 0, 4));
    EXPECT_EQ(form.lblLookedUp.Caption(), "Declination of STF1110 AB for 2026.96");
    dialogs.Fields("Look Up", {""}, {"STF 9999"});
    dialogs.Message("STF 9999 is not in the double-star catalogue.", kCaption);
    form.btnDecLookUp.Click();
    dialogs.ExpectDone();

    // No current pair, or one whose file does not read.
    fs::remove(CurrentPairFilePath());
    dialogs.Message(
        "There is no current pair: choose one in tonight (Observe This Pair), or look the pair "
        "up.",
        kCaption);
    form.btnDecCurrent.Click();
    WriteWholeFile(CurrentPairFilePath(), "not a pair\n");
    dialogs.Message("The current-pair file does not read; it is ignored until the next choice.",
                    kCaption);
    form.btnDecCurrent.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.edtDec.Text(), FormatFixed(ofDate, 0, 4));
}

TEST_F(FramesWindow, AKnownPairFromAnOrbitOfTheCatalogue) {
    // An orbit of 4" about the frames' date; the pair drawn at its place then.
    testing::CatalogueFields fields;
    fields.axis = "  4.00000";
    const std::string line = testing::CatalogueLine(fields);
    const CatalogueOrbit orbit = *ParseCatalogueLine(line).orbit;
    // 15 frames 0.1 s apart from 21:00:00, each timed at its middle.
    const double jd = JulianDateOf(*ParseFitsDate("2026-12-17T21:00:00.75"));
    const KnownPair known = KnownPairFromOrbit(orbit, jd);
    ASSERT_GT(known.sep, 2);

    TfrmFrames early;
    dialogs.Message(
        "Load the known pair's frames with their times first: the orbit is taken at their date. ",
        kCaption);
    early.btnKnownOrbit.Click();
    dialogs.ExpectDone();

    LoadAndClick(WriteCube(15, "2026-12-17T21:00:00", {}, known.pa, known.sep));
    MakePrivateFolder(DataDirectory());
    WriteWholeFile(OrbitCatalogueFilePath(), line + "\n");
    dialogs.Pick("Known Pair from an Orbit", "tst41",
                 "TST  41AB       15232+3017  grade 1, Tst2026, P 41.623 y");
    form.btnKnownOrbit.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.edtKnownPA.Text(), FormatFixed(known.pa, 0, 3));
    EXPECT_EQ(form.edtKnownSep.Text(), FormatFixed(known.sep, 0, 4));
    EXPECT_EQ(form.lblLookedUp.Caption(), "Known pair TST  41AB (Tst2026) at 2026.9625");
    form.btnPair.Click();
    EXPECT_NEAR(std::stod(form.edtScale.Text()) / 0.25, 1, 0.005);
    EXPECT_NEAR(std::stod(form.edtWest.Text()), 20, 0.2);

    // Cancelled, the fields stay as they are.
    form.edtKnownPA.Type("1");
    dialogs.CancelPick("Known Pair from an Orbit", "TST");
    form.btnKnownOrbit.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.edtKnownPA.Text(), "1");
}

// A typed scale is held to its range as it is typed, and a calibration keeps
// its own figures to the last digit: the fields show them rounded and are
// never read back while they are left as shown.
TEST_F(FramesWindow, ACalibrationKeepsItsFiguresAndATypedScaleIsBounded) {
    form.edtCamera.Type("Huge");
    form.edtWest.Type("20");
    for (const char* scale : {"1.7976931348623157e308", "1.234e40", "3600.001", "-0.5"}) {
        form.edtScale.Type(scale);
        dialogs.Message(kScaleRangeText, "Input Error");
        form.btnSaveCamera.Click();
        dialogs.ExpectDone();
        EXPECT_FALSE(FindCamera("Huge")) << scale;
    }
    form.edtScale.Type("3600");
    form.btnSaveCamera.Click();
    ASSERT_TRUE(FindCamera("Huge"));
    EXPECT_EQ(FindCamera("Huge")->scale, 3600);

    SaveCamera({"Fine", 0.123456789, 0.0001, 12.3456789, 0.01, true, "drift", "2026-12-17"});
    form.edtCamera.Type("Fine");
    form.btnUseCamera.Click();
    EXPECT_EQ(form.edtScale.Text(), "0.12346");
    EXPECT_EQ(form.edtWest.Text(), "12.346");
    // Kept under another name as it was made, not as the fields round it.
    form.edtCamera.Type("Fine copy");
    form.btnSaveCamera.Click();
    dialogs.ExpectDone();
    const auto copy = FindCamera("Fine copy");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->scale, 0.123456789);
    EXPECT_EQ(copy->west, 12.3456789);
    EXPECT_EQ(copy->scaleSe, 0.0001);
    EXPECT_EQ(copy->method, "drift");
    EXPECT_TRUE(copy->mirrored);
    // A figure typed over makes a typed calibration.
    form.edtScale.Type("0.2");
    form.edtCamera.Type("Typed");
    form.btnSaveCamera.Click();
    ASSERT_TRUE(FindCamera("Typed"));
    EXPECT_EQ(FindCamera("Typed")->scale, 0.2);
    EXPECT_EQ(FindCamera("Typed")->west, 12.346);
    EXPECT_EQ(FindCamera("Typed")->method, "typed");
    EXPECT_EQ(FindCamera("Typed")->scaleSe, 0);
}

#ifndef _WIN32
// The process may hold only a few files open at once (as under a low
// open-file limit): the frames of a folder with more files than that load
// and measure, each file opened only while a frame of it is read.
TEST_F(FramesWindow, AFolderOfMoreFilesThanMayBeOpenAtOnce) {
    const fs::path folder = WriteFolder(72);
    struct LowerLimit {
        rlimit before{};
        bool lowered = false;
        LowerLimit() {
            if (getrlimit(RLIMIT_NOFILE, &before) != 0) return;
            rlimit low = before;
            low.rlim_cur = std::min<rlim_t>(before.rlim_cur, 48);
            lowered = setrlimit(RLIMIT_NOFILE, &low) == 0;
        }
        ~LowerLimit() {
            if (lowered) setrlimit(RLIMIT_NOFILE, &before);
        }
    } limit;
    ASSERT_TRUE(limit.lowered);
    form.edtScale.Type("0.25");
    form.edtWest.Type("20");
    LoadAndClick(folder);
    dialogs.ExpectDone();
    ASSERT_EQ(form.FrameCount(), 72u);
    form.btnMeasure.Click();
    EXPECT_EQ(form.lblUsed.Caption(), "72");
    EXPECT_NEAR(std::stod(form.lblMeanPA.Caption()), 140, 0.2);
}
#endif

// A frame that cannot be read in the middle of a run ends it: its box, and
// the progress line says where it stopped rather than the count it showed.
TEST_F(FramesWindow, AFrameThatFailsMidMeasureEndsTheRunAndSaysWhere) {
    const fs::path folder = WriteFolder(5);
    form.edtScale.Type("0.25");
    form.edtWest.Type("20");
    LoadAndClick(folder);
    ASSERT_EQ(form.FrameCount(), 5u);
    const fs::path third = folder / "f003.fits";
    WriteWholeFile(third, "not an image any more\n");
    dialogs.Message("'" + third.string() + "' is not a FITS file.", kCaption);
    form.btnMeasure.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.lblProgress.Caption(),
              "Stopped at frame 3 of 5: it cannot be read; nothing measured.");
    EXPECT_EQ(form.lblMeanPA.Caption(), "");
    EXPECT_FALSE(form.cmdAddToLog.Enabled());
}

}  // namespace
}  // namespace dscalc
