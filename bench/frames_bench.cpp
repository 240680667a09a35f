// A cube of 1 000 frames of 640 x 480 16-bit pixels, a pair on each, measured
// as dscalc frames and the frames window measure it: every frame read
// through CFITSIO, both stars found and fitted, the frames summarised.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "common/frames/calibration.h"
#include "common/frames/fits.h"
#include "common/frames/measure.h"
#include "common/frames/synthetic.h"

namespace {

using namespace dscalc::frames;

constexpr int kFrames = 1000;

// The cube's 614 MB go when the benchmark ends.
struct RemovedAtExit {
    std::filesystem::path path;
    ~RemovedAtExit() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

std::filesystem::path Cube() {
    static const RemovedAtExit cube{[] {
        const auto file = std::filesystem::temp_directory_path() / "dscalc_frames_bench.fits";
        synthetic::Sky sky;
        sky.width = 640;
        sky.height = 480;
        sky.fwhm = 3.5;
        std::mt19937_64 random(1);
        std::uniform_real_distribution<double> wander(-2, 2);
        const double peak = synthetic::PeakForSnr(100, sky);
        // 25 frames of their own, again and again: Poisson noise on every
        // pixel of a thousand frames would take longer than measuring them.
        std::vector<Frame> distinct;
        for (int k = 0; k < 25; ++k) {
            const double x = 300 + wander(random), y = 240 + wander(random);
            distinct.push_back(
                synthetic::MakeFrame({{x, y, peak}, {x + 14.3, y - 6.1, peak * 0.5}}, sky, random));
        }
        FrameFileHeader header;
        header.dateObs = "2026-12-17T22:00:00";
        header.exposure = 0.01;
        FrameFileWriter writer(file, sky.width, sky.height, kFrames, header);
        for (int k = 0; k < kFrames; ++k) writer.Append(distinct[k % distinct.size()]);
        writer.Close();
        return file;
    }()};
    return cube.path;
}

void MeasureCube(benchmark::State& state) {
    const FrameSeries series{{Cube()}, {}, {}};
    Calibration calibration;
    calibration.scale = 0.2;
    for (auto _ : state) {
        PairTracker tracker(301, 240, 314, 234);
        std::vector<FrameMeasure> frames;
        frames.reserve(kFrames);
        ForEachFrame(series,
                     [&](const Frame& frame, FrameMeasure& meta, std::optional<double> saturation) {
                         FrameMeasure measure = tracker.Measure(frame, saturation);
                         measure.julianDate = meta.julianDate;
                         frames.push_back(measure);
                         return true;
                     });
        const PairMeasure measure = Summarise(frames, calibration);
        if (measure.used < kFrames * 9 / 10) state.SkipWithError("frames rejected");
        benchmark::DoNotOptimize(measure);
    }
    state.counters["frames"] = kFrames;
}
BENCHMARK(MeasureCube)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
