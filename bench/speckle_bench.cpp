// A SER video of 10 000 frames of 256 x 256 16-bit pixels (1.3 GB), a close
// pair in speckle, measured as dscalc speckle and the close-pair window
// measure it: every frame read, its power spectrum and shift-and-add share
// summed on two threads, the fringes fitted, the quadrant told. Then one
// core of a straightforward reduction of the same frames: a plan made for
// every frame, a complex transform in double precision of the whole frame,
// no second thread. Each measure runs in a child process of its own, whose
// peak resident memory is reported; the video is read from the page cache
// (written just before), as a night's videos are when measured again.
//   speckle_bench [frames]
#include <fftw3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/frames/calibration.h"
#include "common/frames/ser.h"
#include "common/speckle/simulate.h"
#include "common/speckle/speckle.h"

namespace {

using namespace dscalc;

struct RemovedAtExit {
    std::filesystem::path path;
    ~RemovedAtExit() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

// Runs `job` in a child; its wall seconds, CPU seconds and peak memory (MB).
void Measured(const char* name, long frames, const std::function<std::string()>& job) {
    const auto start = std::chrono::steady_clock::now();
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) std::abort();
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const std::string result = job();
        if (write(pipeEnds[1], result.data(), result.size()) < 0) _exit(2);
        _exit(0);
    }
    close(pipeEnds[1]);
    char buffer[512] = {};
    const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer - 1);
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 +
                       usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
    std::printf("%-34s %6ld frames  wall %7.2f s  cpu %7.2f s  peak memory %6.1f MB  %s\n", name,
                frames, wall, cpu, usage.ru_maxrss / 1024.0, got > 0 ? buffer : "");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::atol(argv[1]) : 10000;
    const int side = 256;
    const RemovedAtExit video{std::filesystem::temp_directory_path() /
                              ("dscalc_speckle_bench_" + std::to_string(getpid()) + ".ser")};
    {
        // 100 frames of their own, again and again: simulating ten thousand
        // would take longer than measuring them.
        speckle::simulate::Seeing seeing;
        seeing.size = side;
        seeing.pixelsPerResolution = 4;
        seeing.dOverR0 = 8;
        seeing.photons = 200000;
        speckle::simulate::SpeckleCamera camera(seeing, 1);
        speckle::simulate::Scene scene;
        scene.dx = -8;
        scene.dy = 6;
        scene.deltaM = 0.8;
        std::vector<frames::Frame> distinct;
        for (int k = 0; k < 100; ++k) distinct.push_back(camera.Expose(scene));
        frames::SerWriter writer(video.path, side, side, 16);
        for (long k = 0; k < count; ++k) writer.Append(distinct[static_cast<std::size_t>(k % 100)]);
        writer.Close();
    }
    std::printf("%s: %ld frames of %d x %d, %.0f MB\n", video.path.c_str(), count, side, side,
                std::filesystem::file_size(video.path) / 1e6);
    frames::Calibration calibration;
    calibration.scale = 0.1;
    const frames::FrameSeries series{{video.path}, std::nullopt, std::nullopt};
    for (int threads : {2, 1}) {
        const std::string name =
            "speckle measure, " + std::to_string(threads) + " thread" + (threads > 1 ? "s" : "");
        Measured(name.c_str(), count, [&] {
            speckle::SeriesOptions options;
            options.threads = threads;
            const speckle::SeriesSums sums = speckle::SumSeries(series, options);
            const speckle::CloseMeasure measure =
                speckle::MeasureSpeckle(sums, nullptr, calibration);
            char text[200];
            std::snprintf(text, sizeof text, "PA %.2f sep %.3f\" dm %.2f%s", measure.pa,
                          measure.sep, measure.deltaM, measure.companion ? "" : " (no companion)");
            return std::string(text);
        });
    }
    // The straightforward reduction: a tenth of the frames, scaled.
    const long plainFrames = std::max(1L, count / 10);
    Measured("straightforward, 1 core (a tenth)", plainFrames, [&] {
        frames::SerFile file(video.path);
        frames::Frame frame;
        std::vector<double> power(static_cast<std::size_t>(side) * side, 0.0);
        fftw_complex* data = fftw_alloc_complex(power.size());
        for (long k = 0; k < plainFrames; ++k) {
            file.Read(k, frame);
            double mean = 0;
            for (float value : frame.pixels) mean += value;
            mean /= static_cast<double>(frame.pixels.size());
            for (std::size_t i = 0; i < power.size(); ++i) {
                data[i][0] = frame.pixels[i] - mean;
                data[i][1] = 0;
            }
            fftw_plan plan = fftw_plan_dft_2d(side, side, data, data, FFTW_FORWARD, FFTW_ESTIMATE);
            fftw_execute(plan);
            fftw_destroy_plan(plan);
            for (std::size_t i = 0; i < power.size(); ++i)
                power[i] += data[i][0] * data[i][0] + data[i][1] * data[i][1];
        }
        fftw_free(data);
        return std::string("(times ten for the whole video)");
    });
    return 0;
}
