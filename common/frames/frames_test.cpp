#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "common/datafiles.h"
#include "common/frames/calibration.h"
#include "common/frames/fits.h"
#include "common/frames/measure.h"
#include "common/frames/synthetic.h"
#include "common/measures/log.h"
#include "common/timescales.h"

namespace dscalc::frames {
namespace {

namespace fs = std::filesystem;
using synthetic::Profile;
using synthetic::Sky;
using synthetic::TrueStar;

constexpr double kDegree = 3.14159265358979323846 / 180.0;

fs::path Scratch(const std::string& name) {
    const fs::path folder = fs::temp_directory_path() / "dscalc_frames_test";
    fs::create_directories(folder);
    return folder / name;
}

Frame Ramp(int width, int height, double step) {
    Frame frame;
    frame.width = width;
    frame.height = height;
    for (int i = 0; i < width * height; ++i) frame.pixels.push_back(static_cast<float>(i * step));
    return frame;
}

// ---- FITS in ----

TEST(FitsDate, FormsOfTheStandard) {
    struct Case {
        const char* text;
        bool valid;
        int year, month, day;
        double hours;
    };
    const Case cases[] = {
        {"2026-12-17", true, 2026, 12, 17, 0},
        {"2026-12-17T03:04:05", true, 2026, 12, 17, 3 + 4 / 60.0 + 5 / 3600.0},
        {"2026-12-17T03:04:05.250", true, 2026, 12, 17, 3 + 4 / 60.0 + 5.25 / 3600.0},
        {"2024-02-29T00:00:00", true, 2024, 2, 29, 0},
        {"17/12/96", true, 1996, 12, 17, 0},
        {"2023-02-29", false, 0, 0, 0, 0},
        {"2026-13-01", false, 0, 0, 0, 0},
        {"2026-12-17T24:00:00", false, 0, 0, 0, 0},
        {"2026-12-17 03:04:05", false, 0, 0, 0, 0},
        {"2026-12-17T03:04", false, 0, 0, 0, 0},
        {"2026-12-17T03:04:05.", false, 0, 0, 0, 0},
        {"yesterday", false, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto instant = ParseFitsDate(c.text);
        ASSERT_EQ(instant.has_value(), c.valid);
        if (!c.valid) continue;
        EXPECT_EQ(instant->year, c.year);
        EXPECT_EQ(instant->month, c.month);
        EXPECT_EQ(instant->day, c.day);
        EXPECT_NEAR(instant->hours, c.hours, 1e-12);
    }
}

// Every date a FITS date can hold, years 0000 to 9999, comes back from its
// Julian date at any time of its day: the calibration's date is the day the
// frames were taken.
TEST(FitsDate, DateOfJulianDateIsTheDayOfTheDate) {
    EXPECT_EQ(DateOfJulianDate(2451545.0), "2000-01-01");
    EXPECT_EQ(DateOfJulianDate(2451544.5), "2000-01-01");
    EXPECT_EQ(DateOfJulianDate(2451544.49999), "1999-12-31");
    EXPECT_EQ(DateOfJulianDate(2299160.5), "1582-10-15");
    EXPECT_EQ(DateOfJulianDate(1757643.5), "0100-03-01");
    char text[16];
    for (int year = 0; year <= 9999; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day : {1, 28}) {
                std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
                const auto instant = ParseFitsDate(text);
                ASSERT_TRUE(instant) << text;
                const double midnight = JulianDateOf(*instant);
                ASSERT_EQ(DateOfJulianDate(midnight), text);
                ASSERT_EQ(DateOfJulianDate(midnight + 0.999), text);
            }
        }
    }
}

TEST(FitsFile, EveryPixelTypeReadsBackWithItsScaling) {
    struct Case {
        int bitpix;
        bool unsignedShort;
        double bscale, bzero;
        double step;  // of the ramp written
        std::optional<double> saturation;
    };
    const Case cases[] = {
        {8, false, 1, 0, 0.5, 255},
        {16, true, 1, 0, 30, 65535},
        {16, false, 1, 0, -7, 32767},
        {16, false, 0.5, 100, 0.5, 100 + 0.5 * 32767},
        {32, false, 1, 0, 1000.25 * 4, 2147483647.0},
        {-32, false, 1, 0, 0.125, std::nullopt},
        {-64, false, 1, 0, 1e-3, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bitpix);
        const fs::path path = Scratch("type.fits");
        FrameFileHeader header;
        header.bitpix = c.bitpix;
        header.unsignedShort = c.unsignedShort;
        header.bscale = c.bscale;
        header.bzero = c.bzero;
        header.dateObs = "2026-12-17T03:00:00";
        header.exposure = 120;
        std::vector<Frame> frames = {Ramp(7, 5, c.step), Ramp(7, 5, c.step / 2)};
        // What an integer BITPIX can hold of them: BZERO + BSCALE * a whole number.
        if (c.bitpix > 0) {
            for (Frame& frame : frames) {
                for (float& v : frame.pixels) {
                    v = static_cast<float>(c.bzero +
                                           c.bscale * std::round((v - c.bzero) / c.bscale));
                }
            }
        }
        WriteFrameFile(path, frames, header);
        FrameFile file(path);
        const FrameFileInfo& info = file.Info();
        EXPECT_EQ(info.width, 7);
        EXPECT_EQ(info.height, 5);
        EXPECT_EQ(info.frames, 2);
        EXPECT_EQ(info.saturation.has_value(), c.saturation.has_value());
        if (c.saturation) {
            EXPECT_DOUBLE_EQ(*info.saturation, *c.saturation);
        }
        // The middle of a 120 s exposure from 03:00:00.
        ASSERT_TRUE(info.midJulianDate);
        EXPECT_NEAR(*info.midJulianDate, JulianDate(2026, 12, 17, 3 + 1 / 60.0).Value(), 1e-8);
        Frame read;
        for (long k = 0; k < 2; ++k) {
            file.Read(k, read);
            ASSERT_EQ(read.pixels.size(), frames[k].pixels.size());
            for (std::size_t i = 0; i < read.pixels.size(); ++i) {
                EXPECT_NEAR(read.pixels[i], frames[k].pixels[i],
                            std::abs(frames[k].pixels[i]) * 1e-6 + 1e-6)
                    << "frame " << k << " pixel " << i;
            }
        }
        // A region only, into a frame of the right size.
        Frame region;
        file.ReadRegion(1, 2, 1, 5, 4, region);
        EXPECT_EQ(region.At(3, 2), frames[1].At(3, 2));
        EXPECT_EQ(region.At(0, 0), 0.0f);
    }
}

TEST(FitsFile, NaNPixelsStayUndefined) {
    const fs::path path = Scratch("nan.fits");
    Frame frame = Ramp(4, 4, 1);
    frame.pixels[5] = std::nanf("");
    FrameFileHeader header;
    header.bitpix = -32;
    WriteFrameFile(path, {frame}, header);
    FrameFile file(path);
    Frame read;
    file.Read(0, read);
    EXPECT_TRUE(std::isnan(read.pixels[5]));
    EXPECT_EQ(read.pixels[6], 6.0f);
    EXPECT_FALSE(file.Info().midJulianDate);
}

// The bytes of a valid 16-bit file of 8 x 8 pixels, as a test can spoil them.
std::string ValidFileBytes() {
    const fs::path path = Scratch("valid.fits");
    WriteFrameFile(path, {Ramp(8, 8, 1)}, FrameFileHeader{});
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Replace(std::string& bytes, const std::string& card, const std::string& by) {
    const auto at = bytes.find(card);
    ASSERT_NE(at, std::string::npos) << card;
    std::string padded = by;
    padded.resize(80, ' ');
    bytes.replace(at, 80, padded);
}

TEST(FitsFile, BadFilesAreRefusedNamingThem) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> spoil;
        const char* says;
    };
    const Case cases[] = {
        {"text.fits", [](std::string& b) { b = "Not an image at all, just some text.\n"; },
         "is not a FITS file"},
        {"empty.fits", [](std::string& b) { b.clear(); }, "is not a FITS file"},
        {"truncated.fits", [](std::string& b) { b.resize(2880 + 50); }, "is truncated"},
        {"headless.fits", [](std::string& b) { b.resize(1000); }, "is truncated"},
        {"huge.fits",
         [](std::string& b) {
             Replace(b, "NAXIS   =", "NAXIS   =                    3");
             Replace(b, "NAXIS1  =", "NAXIS1  =                30000");
             Replace(b, "NAXIS2  =", "NAXIS2  =                30000 / NAXIS3 = 6 below");
             // 30000 x 30000 x 6 x 2 bytes: 10.8 GB claimed of an 8 kB file.
             Replace(b, "EXTEND  =", "NAXIS3  =                    6");
         },
         "is truncated: its header claims 10800000000 bytes"},
        {"wide.fits",
         [](std::string& b) { Replace(b, "NAXIS1  =", "NAXIS1  =              1000000"); },
         "more than 32768 on a side"},
        {"bitpix.fits",
         [](std::string& b) { Replace(b, "BITPIX  =", "BITPIX  =                   12"); },
         "damaged"},
        {"date.fits", [](std::string& b) { Replace(b, "BZERO   =", "DATE-OBS= 'last night'"); },
         "has a DATE-OBS that is not a date ('last night')"},
        {"noaxes.fits",
         [](std::string& b) { Replace(b, "NAXIS   =", "NAXIS   =                    0"); },
         "holds no image"},
    };
    // A refused file is closed again: the descriptors open before and after
    // the whole table are the same.
    const auto openDescriptors = [] {
        std::error_code error;
        return std::distance(fs::directory_iterator("/proc/self/fd", error),
                             fs::directory_iterator());
    };
    const auto descriptorsBefore = openDescriptors();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = ValidFileBytes();
        c.spoil(bytes);
        const fs::path path = Scratch(c.name);
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << bytes;
        }
        try {
            FrameFile file(path);
            ADD_FAILURE() << "read";
        } catch (const FrameFileError& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find("'" + path.string() + "'"), std::string::npos) << text;
            EXPECT_NE(text.find(c.says), std::string::npos) << text;
        }
    }
    EXPECT_THROW(FrameFile(Scratch("missing.fits")), FrameFileError);
    EXPECT_THROW(FrameFile{fs::temp_directory_path()}, FrameFileError);
    EXPECT_EQ(openDescriptors(), descriptorsBefore);
}

TEST(FitsFile, NamesAreNamesNotCfitsioSyntax) {
    // "[1]" would pick an extension, "!" overwrite, in CFITSIO's extended
    // file names; here they are just characters of the name.
    for (const char* name : {"frame.fits[1]", "!frame.fits"}) {
        const fs::path path = Scratch(name);
        fs::copy_file(Scratch("valid.fits"), path, fs::copy_options::overwrite_existing);
        FrameFile file(path);
        EXPECT_EQ(file.Info().width, 8);
    }
    EXPECT_THROW(FrameFile(Scratch("valid.fits").string() + "[0]"), FrameFileError);
}

// ---- centroids and the pair's measure ----

struct PairTruth {
    double pa, sep;  // degrees, arcseconds
};

// A pair measured on `count` synthetic frames whose pointing wanders by a
// pixel or two, as seeing and the drive move it.
struct PairRun {
    PairMeasure measure;
    double centroidRms = 0;  // pixels, both stars, frames used
    std::vector<FrameMeasure> frames;
};

PairRun MeasurePair(const Sky& sky, const Calibration& calibration, const PairTruth& truth,
                    double companionPeak, int count, std::uint64_t seed,
                    const std::function<void(int, Frame&)>& spoil = {}) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> wander(-1.5, 1.5);
    double dx = 0, dy = 0;
    PixelVector(truth.pa, truth.sep, calibration, dx, dy);
    const double peak = synthetic::PeakForSnr(100, sky);
    const double x0 = sky.width / 2.0 - dx / 2 + 0.3, y0 = sky.height / 2.0 - dy / 2 - 0.2;
    PairTracker tracker(std::round(x0) + 1, std::round(y0) - 1, std::round(x0 + dx),
                        std::round(y0 + dy) + 1);
    PairRun run;
    std::vector<std::array<double, 4>> truths;
    for (int k = 0; k < count; ++k) {
        const double x = x0 + wander(random), y = y0 + wander(random);
        Frame frame = synthetic::MakeFrame(
            {{x, y, peak}, {x + dx, y + dy, companionPeak > 0 ? companionPeak : peak}}, sky,
            random);
        if (spoil) spoil(k, frame);
        FrameMeasure measure = tracker.Measure(frame, 60000.0);
        measure.julianDate = 2461000.5 + k / 86400.0;
        run.frames.push_back(measure);
        truths.push_back({x, y, x + dx, y + dy});
    }
    run.measure = Summarise(run.frames, calibration);
    double squares = 0;
    int n = 0;
    for (int k = 0; k < count; ++k) {
        const FrameMeasure& f = run.frames[k];
        if (f.rejection != Rejection::None) continue;
        squares +=
            std::pow(f.primary.x - truths[k][0], 2) + std::pow(f.primary.y - truths[k][1], 2) +
            std::pow(f.companion.x - truths[k][2], 2) + std::pow(f.companion.y - truths[k][3], 2);
        n += 2;
    }
    run.centroidRms = std::sqrt(squares / n);
    return run;
}

Calibration TestCalibration(double west, bool mirrored) {
    Calibration calibration;
    calibration.scale = 0.25;
    calibration.west = west;
    calibration.mirrored = mirrored;
    return calibration;
}

TEST(PairMeasure, SeparatedPairsToTheirTruth) {
    // Separations of 3 to 30 FWHM, both profiles, both senses, PA at random.
    struct Case {
        Profile profile;
        double fwhms;
        bool mirrored;
    };
    const Case cases[] = {
        {Profile::Gaussian, 3, false}, {Profile::Gaussian, 8, true}, {Profile::Gaussian, 30, false},
        {Profile::Moffat, 3, true},    {Profile::Moffat, 12, false}, {Profile::Moffat, 30, true},
    };
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> angle(0, 360);
    for (const Case& c : cases) {
        Sky sky;
        sky.profile = c.profile;
        sky.fwhm = 3;
        sky.width = sky.height = static_cast<int>(c.fwhms * sky.fwhm) + 60;
        const Calibration calibration = TestCalibration(angle(random), c.mirrored);
        const PairTruth truth{angle(random), c.fwhms * sky.fwhm * calibration.scale};
        SCOPED_TRACE(::testing::Message() << "profile " << static_cast<int>(c.profile) << ", "
                                          << c.fwhms << " FWHM, PA " << truth.pa);
        const PairRun run = MeasurePair(sky, calibration, truth, 0, 100, 7);
        EXPECT_LE(run.centroidRms, 0.02);
        EXPECT_NEAR(std::remainder(run.measure.pa - truth.pa, 360.0), 0, 0.05);
        EXPECT_NEAR(run.measure.sep / truth.sep, 1, 0.002);
        EXPECT_GE(run.measure.used, 95);
        EXPECT_GE(run.measure.pa, 0);
        EXPECT_LT(run.measure.pa, 360);
        ASSERT_TRUE(run.measure.epoch);
        EXPECT_NEAR(*run.measure.julianDate, 2461000.5 + 49.5 / 86400.0, 2 / 86400.0);
    }
}

TEST(PairMeasure, OverlappingPairsFittedTogether) {
    struct Case {
        Profile profile;
        double fwhms;
        double companion;  // of the primary's peak
    };
    const Case cases[] = {
        {Profile::Gaussian, 1.5, 1}, {Profile::Gaussian, 2, 0.6}, {Profile::Gaussian, 3, 1},
        {Profile::Moffat, 1.5, 1},   {Profile::Moffat, 2.5, 0.6},
    };
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> angle(0, 360);
    for (const Case& c : cases) {
        Sky sky;
        sky.profile = c.profile;
        sky.fwhm = 4;
        sky.width = sky.height = 64;
        const Calibration calibration = TestCalibration(angle(random), false);
        const PairTruth truth{angle(random), c.fwhms * sky.fwhm * calibration.scale};
        SCOPED_TRACE(::testing::Message() << "profile " << static_cast<int>(c.profile) << ", "
                                          << c.fwhms << " FWHM, PA " << truth.pa);
        const double peak = synthetic::PeakForSnr(100, sky) * c.companion;
        const PairRun run = MeasurePair(sky, calibration, truth, peak, 100, 3);
        EXPECT_NEAR(std::remainder(run.measure.pa - truth.pa, 360.0), 0, 0.3);
        EXPECT_NEAR(run.measure.sep / truth.sep, 1, 0.01);
        EXPECT_GE(run.measure.used, 90);
    }
}

TEST(PairMeasure, BadFramesAreRejectedWithTheirReasons) {
    Sky sky;
    sky.width = sky.height = 80;
    const Calibration calibration = TestCalibration(10, false);
    const PairTruth truth{123.4, 20 * calibration.scale};
    const PairRun run = MeasurePair(sky, calibration, truth, 0, 60, 9, [&](int k, Frame& frame) {
        if (k == 5) std::fill(frame.pixels.begin(), frame.pixels.end(), 0.0f);
        if (k == 6) std::fill(frame.pixels.begin(), frame.pixels.end(), std::nanf(""));
        if (k == 7) {
            // A saturated primary.
            for (float& v : frame.pixels) v = std::min(v * 10, 60000.0f);
        }
        if (k >= 20 && k < 25) {
            // The companion lost: everything on its side of the frame is sky.
            for (int y = 0; y < frame.height; ++y) {
                for (int x = 0; x < frame.width; ++x) {
                    double dx = 0, dy = 0;
                    PixelVector(truth.pa, truth.sep, calibration, dx, dy);
                    const double along =
                        (x - frame.width / 2.0) * dx + (y - frame.height / 2.0) * dy;
                    if (along > 0) frame.pixels[y * frame.width + x] = 100;
                }
            }
        }
        if (k == 30) {
            // A hole of undefined pixels on the primary.
            for (float& v : frame.pixels) {
                if (v > 5000) v = std::nanf("");
            }
        }
    });
    const auto& r = run.measure.rejections;
    EXPECT_EQ(r[static_cast<int>(Rejection::NoStar)], 1 + 1 + 5);
    EXPECT_EQ(r[static_cast<int>(Rejection::Saturated)], 1);
    EXPECT_EQ(r[static_cast<int>(Rejection::Undefined)], 1);
    EXPECT_EQ(run.frames[6].rejection, Rejection::NoStar);
    EXPECT_EQ(run.frames[22].rejection, Rejection::NoStar);
    EXPECT_GE(run.measure.used, 45);
    EXPECT_EQ(run.measure.used + run.measure.rejected, 60);
    EXPECT_NEAR(std::remainder(run.measure.pa - truth.pa, 360.0), 0, 0.1);
    EXPECT_NEAR(run.measure.sep / truth.sep, 1, 0.003);
    EXPECT_NE(RejectionSummary(run.measure).find("7 no star"), std::string::npos)
        << RejectionSummary(run.measure);
}

TEST(PairMeasure, WidthsOffTheMedianAndOutliersGo) {
    Sky sky;
    sky.width = sky.height = 80;
    const Calibration calibration = TestCalibration(200, true);
    const PairTruth truth{45, 15 * calibration.scale};
    std::mt19937_64 random(1);
    double dx = 0, dy = 0;
    PixelVector(truth.pa, truth.sep, calibration, dx, dy);
    const double peak = synthetic::PeakForSnr(100, sky);
    PairTracker tracker(30, 30, 30 + dx, 30 + dy);
    std::vector<FrameMeasure> frames;
    for (int k = 0; k < 40; ++k) {
        Sky frameSky = sky;
        if (k == 10) frameSky.fwhm = 7;  // a frame of bad seeing
        double cx = 30 + dx, cy = 30 + dy;
        if (k == 20) cx += 1.5;  // the companion smeared aside
        frames.push_back(tracker.Measure(
            synthetic::MakeFrame({{30, 30, peak}, {cx, cy, peak}}, frameSky, random), {}));
    }
    const PairMeasure measure = Summarise(frames, calibration);
    EXPECT_EQ(frames[10].rejection, Rejection::Width);
    EXPECT_EQ(frames[20].rejection, Rejection::Clipped);
    EXPECT_GE(measure.used, 36);
    EXPECT_FALSE(measure.epoch);  // the frames had no times
    EXPECT_NEAR(measure.pa, 45, 0.1);
}

TEST(PairMeasure, BothClicksOnOneStarMeasureNothing) {
    Sky sky;
    sky.width = sky.height = 64;
    std::mt19937_64 random(2);
    const double peak = synthetic::PeakForSnr(100, sky);
    PairTracker tracker(30, 30, 31, 31);
    std::vector<FrameMeasure> frames;
    for (int k = 0; k < 5; ++k) {
        frames.push_back(tracker.Measure(
            synthetic::MakeFrame({{30.2, 30.4, peak}, {45, 40, peak}}, sky, random), {}));
        EXPECT_EQ(frames.back().rejection, Rejection::SameStar);
    }
    try {
        Summarise(frames, TestCalibration(0, false));
        ADD_FAILURE() << "measured";
    } catch (const FrameMeasureError& error) {
        EXPECT_STREQ(error.what(), "Too few frames to measure: 5 rejected: 5 same star.");
    }
}

TEST(PairMeasure, StarsAtTheEdgeAreRejected) {
    Sky sky;
    sky.width = sky.height = 64;
    std::mt19937_64 random(4);
    const double peak = synthetic::PeakForSnr(100, sky);
    PairTracker tracker(1, 30, 20, 30);
    const FrameMeasure measure =
        tracker.Measure(synthetic::MakeFrame({{0.6, 30, peak}, {20, 30, peak}}, sky, random), {});
    EXPECT_EQ(measure.rejection, Rejection::Edge);
}

// A place far off the frame, however far (beyond what an int counts, or
// not a number), finds no star there: nothing is counted past the frame.
TEST(PairMeasure, AClickFarOffTheFrameFindsNoStar) {
    Sky sky;
    sky.width = sky.height = 64;
    std::mt19937_64 random(6);
    const Frame frame =
        synthetic::MakeFrame({{30, 30, synthetic::PeakForSnr(100, sky)}}, sky, random);
    const double far[][2] = {
        {2147483647, 30}, {30, -1e300}, {1e300, 1e300}, {-2147483649.0, -5}, {std::nan(""), 30}};
    for (const auto& at : far) {
        PairTracker pair(at[0], at[1], 30, 30);
        EXPECT_EQ(pair.Measure(frame, {}).rejection, Rejection::NoStar) << at[0] << "," << at[1];
        StarTracker star(at[0], at[1]);
        EXPECT_EQ(star.Measure(frame, {}).rejection, Rejection::NoStar) << at[0] << "," << at[1];
    }
}

TEST(SkyVector, AnglesRunBothWaysAndBack) {
    for (bool mirrored : {false, true}) {
        Calibration calibration = TestCalibration(0, mirrored);
        double pa = 0, sep = 0;
        // West along +x: a companion to +x is west of the primary.
        SkyVector(4, 0, calibration, pa, sep);
        EXPECT_DOUBLE_EQ(pa, 270);
        EXPECT_DOUBLE_EQ(sep, 1);
        SkyVector(0, 4, calibration, pa, sep);
        EXPECT_NEAR(pa, mirrored ? 180 : 0, 1e-12);
        calibration.west = 123;
        for (double truth : {0.0, 0.01, 89.9, 180.0, 359.99}) {
            double dx = 0, dy = 0;
            PixelVector(truth, 3, calibration, dx, dy);
            SkyVector(dx, dy, calibration, pa, sep);
            EXPECT_NEAR(std::remainder(pa - truth, 360.0), 0, 1e-9);
            EXPECT_GE(pa, 0);
            EXPECT_LT(pa, 360);
            EXPECT_NEAR(sep, 3, 1e-12);
        }
    }
}

// ---- calibration ----

// A star drifting across a series of frames at `declination`, measured.
std::vector<FrameMeasure> Drift(double declination, double scale, double west, int count,
                                double seconds, std::uint64_t seed, Sky sky = {},
                                std::optional<double> startX = {}) {
    std::mt19937_64 random(seed);
    const double speed = kSiderealRate * std::cos(declination * kDegree) / scale;  // px/s
    const double vx = speed * std::cos(west * kDegree), vy = speed * std::sin(west * kDegree);
    const double peak = synthetic::PeakForSnr(100, sky);
    const double x0 = startX.value_or(sky.width / 2.0 - vx * seconds / 2);
    const double y0 = sky.height / 2.0 - vy * seconds / 2;
    StarTracker tracker(std::round(x0), std::round(y0));
    std::vector<FrameMeasure> frames;
    for (int k = 0; k < count; ++k) {
        const double t = seconds * k / (count - 1);
        FrameMeasure measure = tracker.Measure(
            synthetic::MakeFrame({{x0 + vx * t, y0 + vy * t, peak}}, sky, random), {});
        measure.julianDate = 2461000.25 + t / 86400.0;
        frames.push_back(measure);
    }
    return frames;
}

TEST(DriftCalibration, ScaleAndWestAtDeclinationsFromMinus60To80) {
    Sky sky;
    sky.width = 320;
    sky.height = 240;
    std::mt19937_64 random(8);
    std::uniform_real_distribution<double> angle(0, 360);
    for (double declination : {-60.0, -20.0, 0.0, 35.0, 62.5, 80.0}) {
        SCOPED_TRACE(declination);
        const double scale = 0.8, west = angle(random);
        const double speed = kSiderealRate * std::cos(declination * kDegree) / scale;
        // Across 200 pixels of the frame.
        const auto frames = Drift(declination, scale, west, 60, 200 / speed, 3, sky);
        const DriftCalibration drift = CalibrateByDrift(DriftPoints(frames), declination);
        EXPECT_EQ(drift.used, 60);
        EXPECT_NEAR(std::remainder(drift.west - west, 360.0), 0, 0.02);
        EXPECT_NEAR(drift.scale / scale, 1, 0.0005);
        EXPECT_GT(drift.westSe, 0);
        EXPECT_LT(drift.westSe, 0.02);
        EXPECT_GT(drift.scaleSe, 0);
        EXPECT_LT(drift.scaleSe, 0.0005 * scale);
    }
}

TEST(DriftCalibration, ADriftLeavingTheFrameKeepsWhatItHas) {
    Sky sky;
    sky.width = 200;
    sky.height = 100;
    // 300 pixels of motion in a frame of 200: the last third is off it.
    const double speed = kSiderealRate / 0.5;
    const auto frames = Drift(0, 0.5, 0, 90, 300 / speed, 6, sky, 20.0);
    int lost = 0;
    for (const FrameMeasure& frame : frames) lost += frame.rejection != Rejection::None;
    EXPECT_GT(lost, 20);
    const DriftCalibration drift = CalibrateByDrift(DriftPoints(frames), 0);
    EXPECT_NEAR(std::remainder(drift.west, 360.0), 0, 0.02);
    EXPECT_NEAR(drift.scale / 0.5, 1, 0.0005);
}

TEST(DriftCalibration, DriftsThatCannotCalibrateSaySo) {
    const std::vector<DriftPoint> line = {{0, 10, 10}, {10, 60, 10}, {20, 110, 10}};
    struct Case {
        std::vector<DriftPoint> points;
        double declination;
        const char* says;
    };
    const Case cases[] = {
        {line, 90, "A star at a pole does not drift: calibrate this camera by a known pair."},
        {line, -90, "A star at a pole does not drift: calibrate this camera by a known pair."},
        {{line[0], line[1]},
         0,
         "The drift is too short to fit: 2 frames with the star, at least 3 are needed."},
        {{{0, 10, 10}, {0.2, 11, 10}, {0.4, 12, 10}},
         0,
         "The drift is too short to fit: its frames span less than a second."},
        {{{0, 10, 10}, {10, 11, 10}, {20, 12, 10}},
         0,
         "The drift is too short to fit: the star moves less than 5 pixels."},
    };
    for (const Case& c : cases) {
        try {
            CalibrateByDrift(c.points, c.declination);
            ADD_FAILURE() << c.says;
        } catch (const FrameMeasureError& error) {
            EXPECT_STREQ(error.what(), c.says);
        }
    }
    // Near the pole a drift still calibrates, if slowly.
    const DriftCalibration slow = CalibrateByDrift(line, 89);
    EXPECT_NEAR(slow.scale, kSiderealRate * std::cos(89 * kDegree) / 5, 1e-9);
}

TEST(PairCalibration, AKnownPairGivesScaleAndWestBack) {
    for (bool mirrored : {false, true}) {
        Sky sky;
        sky.width = sky.height = 96;
        const Calibration truth = TestCalibration(77.7, mirrored);
        const PairTruth pair{301.5, 30 * truth.scale};
        const PairRun run = MeasurePair(sky, PixelCalibration(mirrored), pair, 0, 50, 21, {});
        // MeasurePair placed the pair by the pixel calibration; measure it in
        // pixels and calibrate from the pair's own truth.
        double dx = 0, dy = 0;
        PixelVector(pair.pa, pair.sep, PixelCalibration(mirrored), dx, dy);
        double pa = 0, sep = 0;
        SkyVector(dx, dy, truth, pa, sep);
        const Calibration found = CalibrateByPair(run.measure, pa, sep, mirrored);
        EXPECT_NEAR(std::remainder(found.west - truth.west, 360.0), 0, 0.05);
        EXPECT_NEAR(found.scale / truth.scale, 1, 0.002);
        EXPECT_GT(found.westSe, 0);
        EXPECT_EQ(found.method, "pair");
    }
}

TEST(Mirror, FoundFromTheMotionNorth) {
    // West along +x; north up (+y) in a direct image: moving the telescope
    // north sends the star down.
    EXPECT_FALSE(MirroredFromNorthMove(0, 0, -5));
    EXPECT_TRUE(MirroredFromNorthMove(0, 0, 5));
    EXPECT_FALSE(MirroredFromNorthMove(90, 5, 0.2));
    EXPECT_THROW(MirroredFromNorthMove(0, 5, 1), FrameMeasureError);
}

TEST(Mirror, TheMotionNorthFromTheFramesTheStarIsOn) {
    std::vector<FrameMeasure> frames(5);
    for (int k = 0; k < 5; ++k) {
        frames[k].primary.x = 10 + 2.0 * k;
        frames[k].primary.y = 20 - 3.0 * k;
    }
    frames[0].rejection = Rejection::NoStar;  // the star was not found on the first
    double dx = 0, dy = 0;
    NorthMove(frames, dx, dy);
    EXPECT_DOUBLE_EQ(dx, 6);
    EXPECT_DOUBLE_EQ(dy, -9);
    // Fewer than two frames with the star, or a motion under 5 pixels.
    for (int k = 1; k < 4; ++k) frames[k].rejection = Rejection::Saturated;
    EXPECT_THROW(NorthMove(frames, dx, dy), FrameMeasureError);
    frames[3].rejection = Rejection::None;
    frames[4].primary = frames[3].primary;
    frames[4].primary.y -= 4.9;
    EXPECT_THROW(NorthMove(frames, dx, dy), FrameMeasureError);
}

TEST(DeclinationOfDate, PrecessedFromJ2000) {
    // Meeus, Astronomical Algorithms, example 21.b: theta Persei (its J2000
    // place carried by its proper motion to the date) at JD 2462088.69.
    EXPECT_NEAR(DeclinationOfDate(41.054063 / 15, 49.227750, 2462088.69), 49.348483, 2e-6);
    EXPECT_NEAR(DeclinationOfDate(7.5766, 31.888, 2451545.0), 31.888, 1e-12);
}

class CameraFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = Scratch("data");
        fs::remove_all(folder_);
        SetDataDirectoryForTesting(folder_);
    }
    void TearDown() override { SetDataDirectoryForTesting({}); }
    fs::path folder_;
};

TEST_F(CameraFile, CamerasByNameWrittenWhole) {
    EXPECT_TRUE(ReadCameras().empty());
    EXPECT_FALSE(FindCamera("Mono"));
    Calibration one{"Mono 290", 0.123456, 0.0001, 271.25, 0.01, false, "drift", "2026-12-17"};
    Calibration two{"=Mono, 2x", 0.5, 0, 10, 0, true, "typed", "2026-12-18"};
    SaveCamera(one);
    SaveCamera(two);
    one.scale = 0.2;
    SaveCamera(one);
    const auto cameras = ReadCameras();
    ASSERT_EQ(cameras.size(), 2u);
    EXPECT_EQ(cameras[0].camera, "Mono 290");
    EXPECT_DOUBLE_EQ(cameras[0].scale, 0.2);
    EXPECT_EQ(cameras[1].camera, "=Mono, 2x");
    EXPECT_TRUE(cameras[1].mirrored);
    const auto found = FindCamera(" Mono 290 ");
    ASSERT_TRUE(found);
    EXPECT_DOUBLE_EQ(found->west, 271.25);
    EXPECT_EQ(found->date, "2026-12-17");
    EXPECT_EQ(CalibrationText(*found),
              "Mono 290: 0.2000\"/px (±0.0001), west 271.25° (±0.01°), by drift on 2026-12-17");
    // Kept exactly: a west just short of a turn and a tiny scale read back
    // as they were, never rounded onto a bound the reading refuses.
    SaveCamera({"Edge", 1e-9, 0, 359.99999999, 0, false, "typed", ""});
    const auto edge = FindCamera("Edge");
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->scale, 1e-9);
    EXPECT_EQ(edge->west, 359.99999999);
}

TEST_F(CameraFile, ADamagedFileIsRefusedAndKept) {
    fs::create_directories(folder_);
    const std::string damaged = "name,scale\r\nx,1\r\n";
    {
        std::ofstream out(CameraFilePath(), std::ios::binary);
        out << damaged;
    }
    EXPECT_THROW(ReadCameras(), FrameFileError);
    EXPECT_THROW(SaveCamera(Calibration{"A", 1, 0, 0, 0, false, "typed", ""}), FrameFileError);
    EXPECT_EQ(ReadWholeFile(CameraFilePath(), 1000), damaged);
}

#ifndef _WIN32
// Processes saving at the same moment each keep their cameras: the file is
// read and rewritten under its lock, as the measures log is.
TEST_F(CameraFile, SavesAtTheSameMomentKeepEveryCamera) {
    constexpr int kProcesses = 4, kEach = 8;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int failed = 0;
            try {
                for (int k = 0; k < kEach; ++k) {
                    SaveCamera({"Camera " + std::to_string(p) + "." + std::to_string(k), 0.1 + k, 0,
                                10.0 * p, 0, false, "typed", ""});
                }
            } catch (...) {
                failed = 1;
            }
            _exit(failed);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(ReadCameras().size(), static_cast<std::size_t>(kProcesses * kEach));
    EXPECT_TRUE(fs::exists(folder_ / ".cameras.csv.lock"));
}
#endif

// The camera file and the measures log are locked the same way: a link
// put where a lock file belongs is never followed, nothing is written, and
// the box names the file.
TEST_F(CameraFile, ALockFileThatIsALinkIsNeverFollowed) {
    fs::create_directories(folder_);
    const fs::path target = folder_ / "elsewhere";
    const struct {
        const char* lock;
        void (*write)();
        std::string says;
    } cases[] = {
        {".cameras.csv.lock",
         [] {
             SaveCamera({"A", 1, 0, 0, 0, false, "typed", ""});
         },
         "The camera file cannot be locked: its lock file "},
        {".measures.csv.lock", [] { measures::AppendToLog(measures::Row{}); },
         "The measures log cannot be locked: its lock file "},
    };
    for (const auto& c : cases) {
        fs::create_symlink(target, folder_ / c.lock);
        try {
            c.write();
            ADD_FAILURE() << c.lock << " written through";
        } catch (const InputRefused& refusal) {
            EXPECT_EQ(refusal.Text().rfind(c.says, 0), 0u) << refusal.Text();
        }
        EXPECT_FALSE(fs::exists(target));
        fs::remove(folder_ / c.lock);
    }
    EXPECT_FALSE(fs::exists(CameraFilePath()));
    EXPECT_FALSE(fs::exists(measures::LogFilePath()));
}

// A known pair or a drift that gives a scale beyond any camera's is refused
// with its figure, never kept.
TEST(PairCalibration, AScaleBeyondAnyCamerasIsRefused) {
    PairMeasure tiny;
    tiny.sep = 0.001;  // pixels: the two clicks on one star
    tiny.used = 5;
    try {
        CalibrateByPair(tiny, 30, 10, false);
        ADD_FAILURE() << "calibrated";
    } catch (const FrameMeasureError& error) {
        EXPECT_STREQ(error.what(),
                     "The known pair gives 10000.0\"/px, beyond the 3600\"/px a camera is taken "
                     "with.");
    }
    tiny.sep = 10.0 / 3600;  // just within
    EXPECT_NEAR(CalibrateByPair(tiny, 30, 10, false).scale, 3600, 1e-9);
}

// The figures of a calibration as its line shows them, whatever it holds:
// through the suite's formatter, the decimals bounded.
TEST(CalibrationText, FiguresThroughTheFormatter) {
    const struct {
        Calibration calibration;
        std::string text;
    } cases[] = {
        {{"", 0.25, 0, 20, 0, false, "typed", ""}, "0.2500\"/px, west 20.00°, typed"},
        {{"Old", 1e59, 1e300, 359.999, 0.004, true, "pair", ""},
         "Old: 1.0E+0059\"/px (±1.0E+0300), west 0.00° (±0.00°), mirrored, by a known pair"},
        {{"", 1.7976931348623157e308, 0, 0, 0, false, "drift", "2026-12-17"},
         "1.8E+0308\"/px, west 0.00°, by drift on 2026-12-17"},
    };
    for (const auto& c : cases) EXPECT_EQ(CalibrationText(c.calibration), c.text);
}

// ---- through files ----

TEST(FramesFromFiles, FramesWithoutTimesFollowTheTypedTimeByTheInterval) {
    FrameFileInfo timed;
    timed.midJulianDate = 2461000.5;
    timed.exposure = 0.5;
    FrameFileInfo untimed;
    untimed.exposure = 0.5;
    const double typed = 2461027.25, second = 1 / 86400.0;
    struct Case {
        const FrameFileInfo* info;
        long k, ordinal;
        std::optional<double> typed, interval, expected;
    };
    const std::vector<Case> cases = {
        // A file's own time, its frames EXPTIME or the interval apart.
        {&timed, 3, 10, typed, std::nullopt, 2461000.5 + 1.5 * second},
        {&timed, 3, 10, typed, 2.0, 2461000.5 + 6 * second},
        // Without one, the frame's place in the series from the typed time:
        // the fourth single frame of a series two seconds apart.
        {&untimed, 0, 3, typed, 2.0, typed + 0.25 * second + 6 * second},
        {&untimed, 2, 2, typed, std::nullopt, typed + 0.25 * second + 1 * second},
        {&untimed, 0, 3, std::nullopt, 2.0, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto jd = FrameJulianDate(*c.info, c.k, c.ordinal, c.typed, c.interval);
        ASSERT_EQ(jd.has_value(), c.expected.has_value());
        if (jd) {
            EXPECT_NEAR(*jd, *c.expected, 1e-9) << c.k << " " << c.ordinal;
        }
    }
}

TEST(FramesFromFiles, ACubeMeasuredWithItsEpoch) {
    Sky sky;
    sky.width = sky.height = 64;
    const Calibration calibration = TestCalibration(33, false);
    double dx = 0, dy = 0;
    PixelVector(250, 4, calibration, dx, dy);
    std::mt19937_64 random(12);
    const double peak = synthetic::PeakForSnr(100, sky);
    std::vector<Frame> frames;
    for (int k = 0; k < 20; ++k) {
        frames.push_back(
            synthetic::MakeFrame({{25, 30, peak}, {25 + dx, 30 + dy, peak}}, sky, random));
    }
    const fs::path path = Scratch("cube.fits");
    FrameFileHeader header;
    header.dateObs = "2026-12-17T22:10:00.5";
    header.exposure = 0.02;
    WriteFrameFile(path, frames, header);
    FrameFile file(path);
    PairTracker tracker(25, 30, 25 + dx, 30 + dy);
    std::vector<FrameMeasure> measures;
    Frame frame;
    for (long k = 0; k < file.Info().frames; ++k) {
        file.Read(k, frame);
        measures.push_back(tracker.Measure(frame, file.Info().saturation));
        measures.back().julianDate = *file.Info().midJulianDate;
    }
    const PairMeasure measure = Summarise(measures, calibration);
    EXPECT_EQ(measure.used, 20);
    EXPECT_NEAR(std::remainder(measure.pa - 250, 360.0), 0, 0.2);
    EXPECT_NEAR(measure.sep, 4, 0.02);
    ASSERT_TRUE(measure.epoch);
    EXPECT_NEAR(*measure.epoch,
                BesselianEpoch(JulianDate(2026, 12, 17, 22 + 10 / 60.0 + 0.51 / 3600)).Value(),
                1e-9);
}

}  // namespace
}  // namespace dscalc::frames
