#include "common/speckle/speckle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/frames/calibration.h"
#include "common/frames/ser.h"
#include "common/speckle/picture.h"
#include "common/speckle/simulate.h"

namespace dscalc::speckle {
namespace {

namespace fs = std::filesystem;
using simulate::Scene;
using simulate::Seeing;

fs::path Scratch(const std::string& name) {
    const fs::path folder = fs::temp_directory_path() / "dscalc_speckle_test";
    fs::create_directories(folder);
    return folder / name;
}

// A SER video of `count` simulated frames, a frame every 10 ms from 2026-12-17 22:00 UTC.
fs::path Video(const std::string& name, const Seeing& seeing, const Scene& scene, int count,
               std::uint64_t seed) {
    const fs::path path = Scratch(name);
    simulate::SpeckleCamera camera(seeing, seed);
    frames::SerWriter writer(path, seeing.size, seeing.size, 16);
    std::vector<double> stamps;
    for (int k = 0; k < count; ++k) {
        writer.Append(camera.Expose(scene));
        stamps.push_back(2461392.416666667 + k * 0.01 / 86400);
    }
    writer.Close(stamps);
    return path;
}

// Scale 1"/px, west along +x, not mirrored: PA is the vector's angle from
// +y (north) towards -x (east).
frames::Calibration Plain() {
    frames::Calibration calibration;
    calibration.scale = 1;
    calibration.west = 0;
    return calibration;
}

double AngleDifference(double a, double b, double period) {
    double d = std::fmod(std::abs(a - b), period);
    return std::min(d, period - d);
}

TEST(Speckle, PairsAreMeasuredAgainstAReferenceStar) {
    struct Case {
        double separation;  // lambda/D
        double angle;       // degrees, PA of the companion
        double deltaM;
        double dOverR0;
        double paTolerance, sepTolerance;  // degrees, fraction
    };
    const Case cases[] = {
        {3.0, 30, 0.8, 6, 0.5, 0.01}, {2.0, 250, 1.5, 4, 0.5, 0.01},  {4.0, 115, 0.5, 9, 0.5, 0.01},
        {1.4, 75, 0.6, 5, 1.5, 0.03}, {1.25, 300, 1.0, 6, 1.5, 0.03}, {2.5, 160, 0.0, 6, 0.5, 0.01},
    };
    const Seeing base;
    std::map<double, SeriesSums> references;
    for (const Case& c : cases) {
        SCOPED_TRACE("sep " + std::to_string(c.separation) + " lambda/D, PA " +
                     std::to_string(c.angle) + ", dm " + std::to_string(c.deltaM) + ", D/r0 " +
                     std::to_string(c.dOverR0));
        Seeing seeing = base;
        seeing.dOverR0 = c.dOverR0;
        const double pixels = c.separation * seeing.pixelsPerResolution;
        const double pa = c.angle * 3.14159265358979323846 / 180;
        Scene scene;
        scene.dx = -pixels * std::sin(pa);
        scene.dy = pixels * std::cos(pa);
        scene.deltaM = c.deltaM;
        Scene star;
        star.single = true;
        const auto seed = static_cast<std::uint64_t>(c.angle * 10);
        const fs::path pair = Video("pair.ser", seeing, scene, 400, seed);
        const SeriesSums pairSums = SumSeries({{pair}, std::nullopt, std::nullopt}, {});
        // One reference star for each seeing.
        if (!references.count(c.dOverR0)) {
            const fs::path reference = Video("reference.ser", seeing, star, 400, seed + 1);
            references[c.dOverR0] = SumSeries({{reference}, std::nullopt, std::nullopt}, {});
        }
        const CloseMeasure measure = MeasureSpeckle(pairSums, &references[c.dOverR0], Plain());
        ASSERT_TRUE(measure.companion) << measure.note;
        EXPECT_TRUE(measure.referenceUsed);
        EXPECT_LT(AngleDifference(measure.pa, c.angle, 180), c.paTolerance);
        EXPECT_NEAR(measure.sep / pixels, 1, c.sepTolerance);
        if (c.deltaM >= 0.5) {
            EXPECT_FALSE(measure.ambiguous);
            EXPECT_LT(AngleDifference(measure.pa, c.angle, 360), c.paTolerance);
        }
        if (c.deltaM == 0) {
            EXPECT_TRUE(measure.ambiguous);
        }
        EXPECT_NEAR(measure.deltaM, c.deltaM, 0.3);
        EXPECT_EQ(measure.used, 400);
        ASSERT_TRUE(measure.epoch);
        EXPECT_NEAR(*measure.epoch, 2026.96, 0.01);
    }
}

Scene PairAt(double pixels, double angle, double deltaM) {
    const double pa = angle * 3.14159265358979323846 / 180;
    Scene scene;
    scene.dx = -pixels * std::sin(pa);
    scene.dy = pixels * std::cos(pa);
    scene.deltaM = deltaM;
    return scene;
}

TEST(Speckle, WithoutAReferenceTheEnvelopeStandsForTheSeeing) {
    const Seeing seeing;
    const fs::path pair = Video("envelope.ser", seeing, PairAt(7.5, 210, 0.7), 400, 7);
    const SeriesSums sums = SumSeries({{pair}, std::nullopt, std::nullopt}, {});
    const CloseMeasure measure = MeasureSpeckle(sums, nullptr, Plain());
    ASSERT_TRUE(measure.companion) << measure.note;
    EXPECT_FALSE(measure.referenceUsed);
    EXPECT_LT(AngleDifference(measure.pa, 210, 360), 1.0);
    EXPECT_NEAR(measure.sep, 7.5, 0.1);
    EXPECT_NEAR(measure.deltaM, 0.7, 0.5);
}

TEST(Speckle, ASingleStarGivesNoCompanion) {
    Seeing seeing;
    Scene star;
    star.single = true;
    for (double dOverR0 : {4.0, 8.0}) {
        seeing.dOverR0 = dOverR0;
        const fs::path single = Video("single.ser", seeing, star, 300, 11);
        const fs::path reference = Video("reference.ser", seeing, star, 300, 12);
        const SeriesSums sums = SumSeries({{single}, std::nullopt, std::nullopt}, {});
        const SeriesSums referenceSums = SumSeries({{reference}, std::nullopt, std::nullopt}, {});
        for (const SeriesSums* against :
             {&referenceSums, static_cast<const SeriesSums*>(nullptr)}) {
            const CloseMeasure measure = MeasureSpeckle(sums, against, Plain());
            EXPECT_FALSE(measure.companion)
                << "D/r0 " << dOverR0 << (against ? " reference" : " envelope");
            EXPECT_EQ(measure.note.rfind("no companion found", 0), 0u) << measure.note;
        }
    }
}

TEST(Lucky, TheSharpestFramesStackedShowThePairInItsQuadrant) {
    Seeing seeing;
    seeing.dOverR0 = 4;
    seeing.photons = 40000;
    const fs::path pair = Video("lucky.ser", seeing, PairAt(6.0, 140, 0.8), 400, 21);
    SeriesOptions options;
    options.method = Method::Lucky;
    options.luckyPercent = 10;
    SeriesRun run({{pair}, std::nullopt, std::nullopt}, options);
    EXPECT_EQ(run.Total(), 800);  // read twice
    while (run.Step(64)) {
    }
    const CloseMeasure measure = MeasureLucky(run.Sums(), Plain());
    ASSERT_TRUE(measure.companion) << measure.note;
    EXPECT_EQ(measure.used, 40);
    EXPECT_EQ(measure.frames, 400);
    EXPECT_FALSE(measure.ambiguous);
    EXPECT_LT(AngleDifference(measure.pa, 140, 360), 2.0);
    EXPECT_NEAR(measure.sep, 6.0, 0.2);
    EXPECT_GT(measure.paSe, 0);
}

TEST(Speckle, FramesThatCannotServeAreCountedByReason) {
    Seeing seeing;
    simulate::SpeckleCamera camera(seeing, 5);
    std::vector<frames::Frame> cube;
    const Scene pair = PairAt(7.5, 45, 0.5);
    for (int k = 0; k < 40; ++k) cube.push_back(camera.Expose(pair));
    // A saturated frame, an empty one, and a star at the edge.
    cube[3].pixels[2000] = 65535;
    cube[7].pixels.assign(cube[7].pixels.size(), 100.0f);
    // The star moved 30 pixels right: its centre 2 pixels from the edge.
    frames::Frame& edge = cube[9];
    for (int y = 0; y < edge.height; ++y) {
        for (int x = edge.width - 1; x >= 0; --x) {
            edge.pixels[static_cast<std::size_t>(y) * edge.width + x] =
                x >= 30 ? edge.At(x - 30, y) : 100.0f;
        }
    }
    const fs::path path = Scratch("cube.fits");
    frames::FrameFileHeader header;
    header.dateObs = "2026-12-17T22:00:00";
    header.exposure = 0.01;
    frames::WriteFrameFile(path, cube, header);
    const SeriesSums sums = SumSeries({{path}, std::nullopt, std::nullopt}, {});
    const CloseMeasure measure = MeasureSpeckle(sums, nullptr, Plain());
    EXPECT_EQ(measure.frames, 40);
    EXPECT_EQ(measure.used, 37);
    EXPECT_EQ(measure.discarded[static_cast<int>(Discard::Saturated)], 1);
    EXPECT_EQ(measure.discarded[static_cast<int>(Discard::NoSignal)], 1);
    EXPECT_EQ(measure.discarded[static_cast<int>(Discard::Edge)], 1);
    EXPECT_EQ(DiscardSummary(measure), "3 discarded: 1 saturated, 1 no signal, 1 at the edge");
    // Nothing usable is refused with the reasons.
    const fs::path empty = Scratch("empty.fits");
    frames::WriteFrameFile(empty, {cube[7], cube[7]}, header);
    const SeriesSums none = SumSeries({{empty}, std::nullopt, std::nullopt}, {});
    try {
        MeasureSpeckle(none, nullptr, Plain());
        ADD_FAILURE() << "measured";
    } catch (const frames::FrameMeasureError& error) {
        EXPECT_STREQ(error.what(), "No frame could be used: 2 discarded: 2 no signal.");
    }
}

TEST(Speckle, OneThreadAndTwoGiveOneSum) {
    const Seeing seeing;
    const fs::path pair = Video("threads.ser", seeing, PairAt(5, 10, 1), 50, 3);
    SeriesOptions one;
    one.threads = 1;
    const SeriesSums a = SumSeries({{pair}, std::nullopt, std::nullopt}, one);
    const SeriesSums b = SumSeries({{pair}, std::nullopt, std::nullopt}, {});
    ASSERT_EQ(a.power.size(), b.power.size());
    for (std::size_t i = 0; i < a.power.size(); ++i)
        ASSERT_NEAR(a.power[i], b.power[i], 1e-9 * a.power[0]);
    EXPECT_EQ(a.shiftAndAdd, b.shiftAndAdd);
}

TEST(Picture, GreyLevelsAndThePngOfThem) {
    // Row 0 the bottom in, the top row first out; black and white at the
    // percentiles, asinh lifting the faint end.
    const std::vector<float> values = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, std::nanf("")};
    const auto linear = StretchedGrey(values, 4, 3, Stretch::Linear, 0, 100);
    EXPECT_EQ(linear[8], 0);    // value 0, bottom left
    EXPECT_EQ(linear[2], 255);  // value 10, top row
    EXPECT_EQ(linear[3], 0);    // not a number: black
    const auto asinh = StretchedGrey(values, 4, 3, Stretch::Asinh, 0, 100);
    EXPECT_GT(asinh[9], 2 * linear[9]);
    EXPECT_EQ(asinh[2], 255);
    // The bytes a PNG reader (zlib's own) takes: checked once with Python's
    // zlib and png chunk CRCs.
    const std::string png = GreyPng({0, 128, 255, 10, 20, 30}, 3, 2);
    std::string hex;
    for (unsigned char c : png) {
        static const char digits[] = "0123456789abcdef";
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    EXPECT_EQ(hex,
              "89504e470d0a1a0a0000000d4948445200000003000000020800000000b81f39c6000000134944415478"
              "01010800f7ff000080ff000a141e086701bcce5d261d0000000049454e44ae426082");
}

}  // namespace
}  // namespace dscalc::speckle
