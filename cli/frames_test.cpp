// dscalc frames on files written without CFITSIO, byte by byte as the FITS
// Standard lays them out, with a known truth.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>

#include "common/datafiles.h"
#include "common/frames/calibration.h"
#include "common/frames/measure.h"
#include "common/frames/synthetic.h"
#include "common/numbers.h"
#include "common/sky/current_pair.h"
#include "common/sky/orbit_catalogue.h"
#include "common/sky/wds_catalogue.h"
#include "common/testing/catalogue_lines.h"
#include "common/testing/wds_lines.h"
#include "common/timescales.h"
#include "run.h"

namespace dscalc::cli {
namespace {

namespace fs = std::filesystem;
using namespace dscalc::frames;

constexpr double kDegree = 3.14159265358979323846 / 180.0;

struct Result {
    int status;
    std::string out, err;
};

Result Dscalc(std::vector<std::string> arguments) {
    std::istringstream in;
    std::ostringstream out, err;
    const int status = Run(arguments, in, out, err);
    return {status, out.str(), err.str()};
}

std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream stream(line);
    std::string cell;
    while (std::getline(stream, cell, '\t')) cells.push_back(cell);
    return cells;
}

std::string Time(double seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "'2026-12-17T21:%02d:%07.4f'", static_cast<int>(seconds / 60),
                  std::fmod(seconds, 60.0));
    return text;
}

class FramesCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of its own: other builds' test runs share the temporary folder.
        std::random_device entropy;
        folder_ =
            fs::temp_directory_path() /
            ("dscalc_frames_cli_test-" + std::to_string(entropy()) + std::to_string(entropy()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        SetDataDirectoryForTesting(folder_ / "data");
        SetConfigDirectoryForTesting(folder_ / "config");
    }
    void TearDown() override {
        SetDataDirectoryForTesting({});
        SetConfigDirectoryForTesting({});
        std::error_code error;
        fs::remove_all(folder_, error);
    }

    // A pair of known PA and separation under `truth`: a 16-bit cube and
    // the same frames as single float files.
    void WritePair(const Calibration& truth, double pa, double sep, int count) {
        synthetic::Sky sky;
        sky.width = 120;
        sky.height = 100;
        sky.profile = synthetic::Profile::Moffat;
        std::mt19937_64 random(17);
        std::uniform_real_distribution<double> wander(-1, 1);
        PixelVector(pa, sep, truth, dx_, dy_);
        const double peak = synthetic::PeakForSnr(100, sky);
        std::vector<Frame> frames;
        for (int k = 0; k < count; ++k) {
            const double x = 60 - dx_ / 2 + wander(random), y = 50 - dy_ / 2 + wander(random);
            frames.push_back(
                synthetic::MakeFrame({{x, y, peak}, {x + dx_, y + dy_, peak * 0.7}}, sky, random));
            synthetic::WriteFitsByHand(
                folder_ / ("single" + std::to_string(100 + k) + ".fits"), {frames.back()}, -32,
                {synthetic::Card("DATE-OBS", Time(k * 2.0)), synthetic::Card("EXPTIME", "0.5")});
        }
        synthetic::WriteFitsByHand(folder_ / "cube.fits", frames, 16,
                                   {synthetic::Card("DATE-OBS", "'2026-12-17T21:00:00'"),
                                    synthetic::Card("EXPTIME", "0.5")});
        primary_ = std::to_string(static_cast<int>(std::lround(60 - dx_ / 2 + 1))) + "," +
                   std::to_string(static_cast<int>(std::lround(50 - dy_ / 2 + 1)));
        companion_ = std::to_string(static_cast<int>(std::lround(60 + dx_ / 2 + 1))) + "," +
                     std::to_string(static_cast<int>(std::lround(50 + dy_ / 2 + 1)));
    }

    std::vector<std::string> Singles(int count) const {
        std::vector<std::string> files;
        for (int k = 0; k < count; ++k) {
            files.push_back((folder_ / ("single" + std::to_string(100 + k) + ".fits")).string());
        }
        return files;
    }

    fs::path folder_;
    double dx_ = 0, dy_ = 0;
    std::string primary_, companion_;
};

TEST_F(FramesCommand, ACubeAndSingleFramesGiveThePairBack) {
    Calibration truth;
    truth.scale = 0.2;
    truth.west = 141.3;
    truth.mirrored = true;
    WritePair(truth, 17.25, 6.0, 40);
    std::vector<std::vector<std::string>> runs = {
        {"frames", "--primary", primary_, "--companion", companion_, "--scale", "0.2", "--west",
         "141.3", "--mirrored", (folder_ / "cube.fits").string()},
        {"frames", "--primary", primary_, "--companion", companion_, "--scale", "0.2", "--west",
         "141.3", "--mirrored"}};
    for (const std::string& file : Singles(40)) runs[1].push_back(file);
    for (const auto& arguments : runs) {
        const Result result = Dscalc(arguments);
        ASSERT_EQ(result.status, kAllGiven) << result.err;
        EXPECT_EQ(result.err, "");
        const auto cells = Cells(result.out.substr(0, result.out.find('\n')));
        ASSERT_EQ(cells.size(), 11u) << result.out;
        EXPECT_EQ(cells[1], "40");
        EXPECT_NEAR(std::stod(cells[5]), 17.25, 0.05);
        EXPECT_NEAR(std::stod(cells[7]) / 6.0, 1, 0.002);
        // 2026-12-17 21:00 UTC and a little after.
        EXPECT_NEAR(std::stod(cells[4]), BesselianEpoch(JulianDate(2026, 12, 17, 21)).Value(),
                    0.00006);
        EXPECT_EQ(cells[9], "0.2000\"/px, west 141.30°, mirrored, typed");
    }
    const Result perFrame = Dscalc({"frames", "--primary", primary_, "--companion", companion_,
                                    "--scale", "0.2", "--west", "141.3", "--mirrored",
                                    "--per-frame", "--csv", (folder_ / "cube.fits").string()});
    ASSERT_EQ(perFrame.status, kAllGiven);
    EXPECT_EQ(perFrame.out.substr(0, perFrame.out.find('\n')),
              "file,frame,jd,x1,y1,x2,y2,fwhm1,fwhm2,pa,sep,status\r");
    EXPECT_EQ(std::count(perFrame.out.begin(), perFrame.out.end(), '\n'), 41);
}

TEST_F(FramesCommand, ADriftCalibratesACameraThatThenMeasures) {
    // West 63.4 degrees from +x, 0.35"/px, at declination +41.
    const double west = 63.4, scale = 0.35, declination = 41;
    synthetic::Sky sky;
    sky.width = 200;
    sky.height = 200;
    std::mt19937_64 random(23);
    const double speed = kSiderealRate * std::cos(declination * kDegree) / scale;
    const double peak = synthetic::PeakForSnr(100, sky);
    std::vector<std::string> arguments = {"frames", "--drift", "--star", "31,21",
                                          "--dec",  "41",      "--save", "Mono 1"};
    for (int k = 0; k < 30; ++k) {
        const double t = k * 0.25;
        const double x = 30 + speed * t * std::cos(west * kDegree);
        const double y = 20 + speed * t * std::sin(west * kDegree);
        const fs::path path = folder_ / ("drift" + std::to_string(100 + k) + ".fits");
        synthetic::WriteFitsByHand(
            path, {synthetic::MakeFrame({{x, y, peak}}, sky, random)}, 16,
            {synthetic::Card("DATE-OBS", Time(t)), synthetic::Card("EXPTIME", "0.1")});
        arguments.push_back(path.string());
    }
    const Result drift = Dscalc(arguments);
    ASSERT_EQ(drift.status, kAllGiven) << drift.err;
    const auto cells = Cells(drift.out.substr(0, drift.out.find('\n')));
    ASSERT_EQ(cells.size(), 8u);
    EXPECT_NEAR(std::stod(cells[2]) / scale, 1, 0.0005);
    EXPECT_NEAR(std::stod(cells[4]), west, 0.02);
    const auto camera = FindCamera("Mono 1");
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->method, "drift");
    EXPECT_EQ(camera->date, "2026-12-17");

    Calibration truth = *camera;
    WritePair(truth, 300.0, 9.0, 25);
    const Result measure = Dscalc({"frames", "--primary", primary_, "--companion", companion_,
                                   "--camera", "Mono 1", (folder_ / "cube.fits").string()});
    ASSERT_EQ(measure.status, kAllGiven) << measure.err;
    const auto line = Cells(measure.out.substr(0, measure.out.find('\n')));
    EXPECT_NEAR(std::stod(line[5]), 300.0, 0.05);
    EXPECT_NEAR(std::stod(line[7]) / 9.0, 1, 0.002);
    EXPECT_EQ(line[9].rfind("Mono 1: 0.3500\"/px", 0), 0u) << line[9];
}

TEST_F(FramesCommand, WrongCommandLinesAndBadFilesAreRefused) {
    Calibration truth;
    truth.scale = 0.5;
    WritePair(truth, 90, 10, 3);
    const std::string cube = (folder_ / "cube.fits").string();
    const std::string text = (folder_ / "notes.fits").string();
    {
        std::FILE* file = std::fopen(text.c_str(), "w");
        std::fputs("not an image\n", file);
        std::fclose(file);
    }
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string says;
    };
    const std::vector<Case> cases = {
        {{"frames", "--scale", "1", "--west", "0", "--primary", "1,1", "--companion", "2,2"},
         kUsage,
         "no FITS file given"},
        {{"frames", "--scale", "1", "--west", "0", cube},
         kUsage,
         "--primary X,Y and --companion X,Y are needed"},
        {{"frames", "--primary", "1,1", "--companion", "2,2", cube},
         kUsage,
         "a calibration is needed"},
        {{"frames", "--primary", "1;1", "--companion", "2,2", "--scale", "1", "--west", "0", cube},
         kUsage,
         "--primary: '1;1' is not X,Y"},
        {{"frames", "--primary", "1,1", "--companion", "2,2", "--scale", "0", "--west", "0", cube},
         kUsage,
         "--scale must lie above 0 and at most 3600, not '0'"},
        {{"frames", "--drift", "--star", "1,1", cube},
         kUsage,
         "--drift needs --star X,Y and --dec DEG"},
        {{"frames", "--primary", primary_, "--companion", companion_, "--scale", "1", "--west", "0",
          cube, text},
         kRefused,
         "dscalc frames: '" + text + "' is not a FITS file.\n"},
        {{"frames", "--primary", primary_, "--companion", primary_, "--scale", "1", "--west", "0",
          cube},
         kRefused,
         "dscalc frames: Too few frames to measure: 3 rejected: 3 same star.\n"},
        {{"frames", "--drift", "--star", primary_, "--dec", "90", cube},
         kRefused,
         "A star at a pole does not drift"},
    };
    for (const Case& c : cases) {
        const Result result = Dscalc(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.says;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        if (c.status == kRefused) {
            EXPECT_EQ(result.out, "");
        }
    }
}

// A drift at Castor's declination of date, along west 63.4 degrees from
// +x at 0.35"/px, as single frames 0.25 s apart without DATE-OBS.
TEST_F(FramesCommand, ADriftAtACataloguePairsDeclinationTimedByTheInterval) {
    const double jd = JulianDateOf(*ParseFitsDate("2026-12-17T21:00:00"));
    const double declination =
        DeclinationOfDate(7 + 34 / 60.0 + 35.86 / 3600, 31 + 53 / 60.0 + 17.8 / 3600, jd);
    const double west = 63.4, scale = 0.35;
    synthetic::Sky sky;
    sky.width = 200;
    sky.height = 200;
    std::mt19937_64 random(29);
    const double speed = kSiderealRate * std::cos(declination * kDegree) / scale;
    const double peak = synthetic::PeakForSnr(100, sky);
    std::vector<std::string> files;
    for (int k = 0; k < 30; ++k) {
        const double t = k * 0.25;
        const fs::path path = folder_ / ("drift" + std::to_string(100 + k) + ".fits");
        synthetic::WriteFitsByHand(
            path,
            {synthetic::MakeFrame({{30 + speed * t * std::cos(west * kDegree),
                                    20 + speed * t * std::sin(west * kDegree), peak}},
                                  sky, random)},
            16, {});
        files.push_back(path.string());
    }
    fs::create_directories(folder_ / "data");
    WriteWholeFile(WdsCatalogueFilePath(), testing::CastorLine() + "\n");
    WriteCurrentPair({"07346+3153", "STF 1110 AB", "07 34 35.86", "+31 53 17.8"});
    for (const std::string of : {"STF1110AB", "current"}) {
        std::vector<std::string> arguments = {
            "frames",   "--drift", "--star",     "31,21", "--date", "2026-12-17T21:00:00",
            "--dec-of", of,        "--interval", "0.25"};
        arguments.insert(arguments.end(), files.begin(), files.end());
        const Result drift = Dscalc(arguments);
        ASSERT_EQ(drift.status, kAllGiven) << drift.err;
        const auto cells = Cells(drift.out.substr(0, drift.out.find('\n')));
        ASSERT_GE(cells.size(), 7u);  // the camera, not saved, empty
        EXPECT_NEAR(std::stod(cells[2]) / scale, 1, 0.0005) << of;
        EXPECT_NEAR(std::stod(cells[4]), west, 0.02);
        EXPECT_NE(drift.err.find(" for 2026.96: " + FormatFixed(declination, 0, 4)),
                  std::string::npos)
            << drift.err;
    }
    // Without the interval the single frames share the typed time.
    std::vector<std::string> untimed = {
        "frames", "--drift", "--star", "31,21", "--date", "2026-12-17T21:00:00", "--dec", "31.8"};
    untimed.insert(untimed.end(), files.begin(), files.end());
    const Result refused = Dscalc(untimed);
    EXPECT_EQ(refused.status, kRefused);
    EXPECT_EQ(refused.err,
              "dscalc frames: the frames all have one time: give --interval, the seconds from "
              "one frame to the next.\n");
    std::vector<std::string> missing = {
        "frames",     "--drift", "--star",   "31,21",   "--date", "2026-12-17T21:00:00",
        "--interval", "0.25",    "--dec-of", "STF 9999"};
    missing.insert(missing.end(), files.begin(), files.end());
    const Result unknown = Dscalc(missing);
    EXPECT_EQ(unknown.status, kRefused);
    EXPECT_EQ(unknown.err, "dscalc frames: STF 9999 is not in the double-star catalogue.\n");
}

TEST_F(FramesCommand, AKnownPairFromAnOrbitAndTheMirrorFromAMoveNorth) {
    testing::CatalogueFields fields;
    fields.axis = "  4.00000";
    const std::string line = testing::CatalogueLine(fields);
    std::string other = line;
    testing::PutAt(other, 238, "Tst2027");
    // The cube's 25 frames, 0.5 s apart from 21:00:00.25: their mean time.
    const double jd = JulianDateOf(*ParseFitsDate("2026-12-17T21:00:06.25"));
    const KnownPair known = KnownPairFromOrbit(*ParseCatalogueLine(line).orbit, jd);
    Calibration truth;
    truth.scale = 0.15;
    truth.west = 200;
    WritePair(truth, known.pa, known.sep, 25);
    const std::string cube = (folder_ / "cube.fits").string();
    const std::vector<std::string> byOrbit = {
        "frames",        "--primary", primary_, "--companion", companion_,
        "--known-orbit", "TST 41",    "--save", "Mono 2",      cube};
    // No catalogue yet, then one with two orbits of the pair.
    const Result none = Dscalc(byOrbit);
    EXPECT_EQ(none.status, kRefused);
    EXPECT_EQ(none.err.rfind("dscalc frames: The orbit catalogue cannot be read.", 0), 0u)
        << none.err;
    fs::create_directories(folder_ / "data");
    WriteWholeFile(OrbitCatalogueFilePath(), line + "\n" + other + "\n");
    const Result two = Dscalc(byOrbit);
    EXPECT_EQ(two.status, kRefused);
    EXPECT_EQ(two.err,
              "dscalc frames: 'TST 41' names 2 orbits of the orbit catalogue (TST  41AB Tst2026, "
              "TST  41AB Tst2027): give --orbit-reference REF, or the pair's full designation.\n");
    std::vector<std::string> chosen = byOrbit;
    chosen.insert(chosen.end() - 1, {"--orbit-reference", "tst2026"});
    const Result found = Dscalc(chosen);
    ASSERT_EQ(found.status, kAllGiven) << found.err;
    const auto cells = Cells(found.out.substr(0, found.out.find('\n')));
    ASSERT_EQ(cells.size(), 7u);
    EXPECT_NEAR(std::stod(cells[2]) / 0.15, 1, 0.002);
    EXPECT_NEAR(std::stod(cells[4]), 200, 0.05);
    EXPECT_EQ(found.err, "dscalc frames: the orbit of TST  41AB Tst2026 at 2026.9625: PA " +
                             FormatFixed(known.pa, 0, 3) + ", sep " + FormatFixed(known.sep, 0, 4) +
                             "\n");
    ASSERT_TRUE(FindCamera("Mono 2"));
    EXPECT_FALSE(FindCamera("Mono 2")->mirrored);

    // Frames moved north: the star runs 90 degrees counter-clockwise from
    // west (a mirror image), and the camera kept mirrored.
    synthetic::Sky sky;
    sky.width = 120;
    sky.height = 120;
    std::mt19937_64 random(31);
    const double peak = synthetic::PeakForSnr(100, sky);
    std::vector<Frame> moved;
    for (int k = 0; k < 10; ++k) {
        moved.push_back(synthetic::MakeFrame(
            {{60 + 3 * k * std::cos(290 * kDegree), 60 + 3 * k * std::sin(290 * kDegree), peak}},
            sky, random));
    }
    const std::string north = (folder_ / "north.fits").string();
    synthetic::WriteFitsByHand(north, moved, 16, {});
    const Result mirror = Dscalc(
        {"frames", "--north", "--star", "61,61", "--camera", "Mono 2", "--save", "Mono 2", north});
    ASSERT_EQ(mirror.status, kAllGiven) << mirror.err;
    EXPECT_EQ(mirror.out, "10\t10\t27.0\t1\tMono 2\n");
    ASSERT_TRUE(FindCamera("Mono 2"));
    EXPECT_TRUE(FindCamera("Mono 2")->mirrored);
    EXPECT_EQ(FindCamera("Mono 2")->method, "pair");
    const Result direct =
        Dscalc({"frames", "--north", "--star", "61,61", "--scale", "1", "--west", "20", north});
    EXPECT_EQ(direct.out, "10\t10\t27.0\t0\t\n");
    const Result along =
        Dscalc({"frames", "--north", "--star", "61,61", "--scale", "1", "--west", "110", north});
    EXPECT_EQ(along.status, kRefused);
    EXPECT_NE(along.err.find("not across the drift"), std::string::npos);
}

TEST_F(FramesCommand, WrongCalibrationOptionsAreRefused) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"frames", "--north", "--scale", "1", "--west", "0", "f.fits"},
         "--north needs --star X,Y"},
        {{"frames", "--north", "--star", "1,1", "f.fits"}, "a calibration is needed"},
        {{"frames", "--drift", "--star", "1,1", "--dec", "3", "--dec-of", "current", "f.fits"},
         "--dec and --dec-of exclude each other"},
        {{"frames", "--primary", "1,1", "--companion", "2,2", "--known-orbit", "X", "--known-pa",
          "1", "f.fits"},
         "--known-orbit and --known-pa/--known-sep exclude each other"},
        {{"frames", "--drift", "--star", "1,1", "--dec", "3", "--north", "f.fits"},
         "exclude each other"},
        {{"frames", "--primary", "1,1", "--companion", "2,2", "--scale", "1", "--west", "0",
          "--orbit-reference", "X", "f.fits"},
         "--orbit-reference goes with --known-orbit"},
        {{"frames", "--primary", "1,1", "--companion", "2,2", "--scale", "1", "--west", "0",
          "--interval", "1e300", "f.fits"},
         "--interval must lie above 0 and at most 86400 (a day), not '1e300'"},
    };
    for (const auto& [arguments, says] : cases) {
        const Result result = Dscalc(arguments);
        EXPECT_EQ(result.status, kUsage) << says;
        EXPECT_NE(result.err.find(says), std::string::npos) << result.err;
    }
}

// Every number an option gives is read whole and held to its range before
// anything is measured: a usage error, never an abort or a figure of a
// number beyond the double range.
TEST_F(FramesCommand, EveryNumberIsBoundedBeforeUse) {
    const std::vector<std::string> typed = {"--primary", "1,1", "--companion", "2,2"};
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--scale", "1e400", "--west", "0"}, "--scale: '1e400' is not a number"},
        {{"--scale", "1", "--west", "1e400"}, "--west: '1e400' is not a number"},
        {{"--scale", "1", "--west", "0", "--interval", "1e400"},
         "--interval: '1e400' is not a number"},
        {{"--scale", "1e300", "--west", "0"},
         "--scale must lie above 0 and at most 3600, not '1e300'"},
        {{"--scale", "-1", "--west", "0"}, "--scale must lie above 0 and at most 3600, not '-1'"},
        {{"--scale", "nan", "--west", "0"}, "--scale: 'nan' is not a number"},
        {{"--known-pa", "1e400", "--known-sep", "5"}, "--known-pa: '1e400' is not a number"},
        {{"--known-pa", "400", "--known-sep", "5"}, "--known-pa must lie from 0 to 360, not '400'"},
        {{"--known-pa", "40", "--known-sep", "1e400"}, "--known-sep: '1e400' is not a number"},
        {{"--known-pa", "40", "--known-sep", "0"},
         "--known-sep must lie above 0 and at most 36000, not '0'"},
        {{"--known-pa", "40", "--known-sep", "5", "--save", ""},
         "--save needs the name to keep the calibration under"},
        {{"--known-pa", "40", "--known-sep", "5", "--save", "  "},
         "--save needs the name to keep the calibration under"},
    };
    for (const auto& [options, says] : cases) {
        std::vector<std::string> arguments = {"frames"};
        arguments.insert(arguments.end(), typed.begin(), typed.end());
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back("f.fits");
        const Result result = Dscalc(arguments);
        EXPECT_EQ(result.status, kUsage) << says;
        EXPECT_NE(result.err.find("dscalc frames: " + says + "\n"), std::string::npos)
            << result.err;
    }
    // The pixels of a point, and the drift's star and declination.
    const std::vector<std::pair<std::vector<std::string>, std::string>> points = {
        {{"--primary", "2147483648,31", "--companion", "2,2", "--scale", "1", "--west", "0"},
         "--primary: '2147483648,31' is not X,Y"},
        {{"--primary", "1,1", "--companion", "1e400,2", "--scale", "1", "--west", "0"},
         "--companion: '1e400,2' is not X,Y"},
        {{"--drift", "--star", "1,-1e7", "--dec", "10"}, "--star: '1,-1e7' is not X,Y"},
        {{"--drift", "--star", "1,1", "--dec", "1e400"}, "--dec: '1e400' is not a number"},
        {{"--drift", "--star", "1,1", "--dec", "91"}, "--dec must lie from -90 to 90, not '91'"},
    };
    for (const auto& [options, says] : points) {
        std::vector<std::string> arguments = {"frames"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back("f.fits");
        const Result result = Dscalc(arguments);
        EXPECT_EQ(result.status, kUsage) << says;
        EXPECT_NE(result.err.find("dscalc frames: " + says), std::string::npos) << result.err;
    }
}

// The measure's figures as the window shows them: the PA to three decimals
// within 0..360, a typed west taken within a turn as the window takes it;
// the per-frame CSV guards a file name a spreadsheet would run.
TEST_F(FramesCommand, TheWindowsFiguresAndColumns) {
    Calibration truth;
    truth.scale = 0.2;
    truth.west = 296;
    WritePair(truth, 117.25, 6.0, 12);
    const std::string cube = (folder_ / "cube.fits").string();
    const auto measure = [&](const std::string& west) {
        return Dscalc({"frames", "--primary", primary_, "--companion", companion_, "--scale", "0.2",
                       "--west", west, cube});
    };
    const Result turned = measure("296");
    ASSERT_EQ(turned.status, kAllGiven) << turned.err;
    const auto cells = Cells(turned.out.substr(0, turned.out.find('\n')));
    ASSERT_EQ(cells.size(), 11u);
    // 1e308 is 296 degrees past a whole number of turns.
    for (const std::string west : {"1e308", "-64", "656"}) {
        EXPECT_EQ(measure(west).out, turned.out) << west;
    }
    for (const std::size_t figure : {5, 6, 7, 8}) {
        const std::string& text = cells[figure];
        EXPECT_EQ(text.size() - text.find('.'), 4u) << figure << ": " << text;
    }
    EXPECT_NEAR(std::stod(cells[5]), 117.25, 0.05);

    const fs::path guarded = folder_ / "=cube.fits";
    fs::copy_file(cube, guarded);
    const fs::path current = fs::current_path();
    fs::current_path(folder_);
    const Result csv =
        Dscalc({"frames", "--primary", primary_, "--companion", companion_, "--scale", "0.2",
                "--west", "296", "--per-frame", "--csv", "=cube.fits"});
    const Result tabs = Dscalc({"frames", "--primary", primary_, "--companion", companion_,
                                "--scale", "0.2", "--west", "296", "--per-frame", "=cube.fits"});
    fs::current_path(current);
    ASSERT_EQ(csv.status, kAllGiven) << csv.err;
    const std::string second = csv.out.substr(csv.out.find('\n') + 1);
    EXPECT_EQ(second.rfind("'=cube.fits,1,", 0), 0u) << second;
    EXPECT_EQ(tabs.out.rfind("=cube.fits\t1\t", 0), 0u) << tabs.out;
}

// The per-frame table of the window's export and of --per-frame: no
// position where no fit stands, a frame off the median width included.
TEST(FrameTable, BlanksWhatNoFitStandsOn) {
    FrameMeasure frame;
    frame.file = "f.fits";
    frame.index = 2;
    frame.julianDate = 2461392.375;
    frame.primary = {9.5, 19.25, 1000, 1.5};
    frame.companion = {29.5, 39.25, 700, 1.5};
    frame.pa = 359.9996;
    frame.sep = 5.5;
    const struct {
        Rejection rejection;
        bool shown;
    } cases[] = {
        {Rejection::None, true},    {Rejection::Clipped, true}, {Rejection::Width, false},
        {Rejection::NoStar, false}, {Rejection::Edge, false},   {Rejection::Saturated, false},
    };
    ASSERT_EQ(FrameTableColumns().size(), 12u);
    for (const auto& c : cases) {
        frame.rejection = c.rejection;
        const std::vector<std::string> cells = FrameTableCells(frame);
        ASSERT_EQ(cells.size(), 12u);
        EXPECT_EQ(cells[0], "f.fits");
        EXPECT_EQ(cells[1], "3");
        EXPECT_EQ(cells[2], "2461392.375000");
        for (std::size_t i = 3; i <= 10; ++i) {
            EXPECT_EQ(cells[i].empty(), !c.shown) << RejectionText(c.rejection) << " " << i;
        }
        if (c.shown) {
            EXPECT_EQ(cells[3], "10.500");
            EXPECT_EQ(cells[9], "0.00");  // 359.9996 shown within the turn
            EXPECT_EQ(cells[10], "5.500");
        }
        EXPECT_EQ(cells[11], RejectionText(c.rejection));
    }
}

}  // namespace
}  // namespace dscalc::cli
