#include "speckle.h"

#include <fftw3.h>

#include <Eigen/Cholesky>
#include <Eigen/Core>
#include <Eigen/LU>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <numeric>
#include <thread>

#include "common/numbers.h"
#include "common/timescales.h"

namespace dscalc::speckle {

namespace {

using frames::Calibration;
using frames::Frame;
using frames::FrameMeasureError;

constexpr double kPi = 3.14159265358979323846;
// The least fringe contrast 2 r / (1 + r^2) taken for a companion.
constexpr double kLeastVisibility = 0.1;

// FFTW's planner is not thread-safe: every plan is made and destroyed under
// this lock.
std::mutex& PlannerLock() {
    static std::mutex lock;
    return lock;
}

// The cosine taper of a side of `n` pixels: 1 in the middle, falling to 0
// over the outer eighth at each end.
std::vector<float> Taper(int n) {
    std::vector<float> taper(static_cast<std::size_t>(n), 1.0f);
    const int edge = std::max(1, n / 8);
    for (int i = 0; i < edge && i < n; ++i) {
        const double w = 0.5 * (1 - std::cos(kPi * (i + 0.5) / edge));
        taper[static_cast<std::size_t>(i)] = static_cast<float>(w);
        taper[static_cast<std::size_t>(n - 1 - i)] = static_cast<float>(w);
    }
    return taper;
}

double Median(std::vector<double>& values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// A frame's background and noise: the median of its outermost pixels all
// round, and their spread (1.4826 median absolute deviations).
void Background(const Frame& frame, std::vector<double>& scratch, double& level, double& noise) {
    scratch.clear();
    const int w = frame.width, h = frame.height;
    for (int x = 0; x < w; ++x) {
        scratch.push_back(frame.At(x, 0));
        scratch.push_back(frame.At(x, h - 1));
    }
    for (int y = 1; y + 1 < h; ++y) {
        scratch.push_back(frame.At(0, y));
        scratch.push_back(frame.At(w - 1, y));
    }
    level = Median(scratch);
    for (double& value : scratch) value = std::abs(value - level);
    noise = 1.4826 * Median(scratch);
}

// The brightest 3 x 3 pixels of a frame: their centre and their sum; and
// the frame's highest pixel.
void Brightest(const Frame& frame, std::vector<float>& rows, int& bx, int& by, double& sum,
               float& top) {
    const int w = frame.width, h = frame.height;
    rows.assign(static_cast<std::size_t>(w) * h, 0.0f);
    top = -1e30f;
    for (int y = 0; y < h; ++y) {
        const float* in = frame.pixels.data() + static_cast<std::size_t>(y) * w;
        float* out = rows.data() + static_cast<std::size_t>(y) * w;
        for (int x = 1; x + 1 < w; ++x) out[x] = in[x - 1] + in[x] + in[x + 1];
        for (int x = 0; x < w; ++x) top = std::max(top, in[x]);
    }
    bx = w / 2;
    by = h / 2;
    sum = -1e300;
    for (int y = 1; y + 1 < h; ++y) {
        const float* a = rows.data() + static_cast<std::size_t>(y - 1) * w;
        const float* b = a + w;
        const float* c = b + w;
        for (int x = 1; x + 1 < w; ++x) {
            const double box = static_cast<double>(a[x]) + b[x] + c[x];
            if (box > sum) {
                sum = box;
                bx = x;
                by = y;
            }
        }
    }
}

// Adds `frame` less `level`, moved by (mx, my), to `sums`; what falls
// outside is lost.
void AddShifted(const Frame& frame, double level, int mx, int my, std::vector<double>& sums) {
    const int w = frame.width, h = frame.height;
    for (int y = std::max(0, -my); y < std::min(h, h - my); ++y) {
        const float* in = frame.pixels.data() + static_cast<std::size_t>(y) * w;
        double* out = sums.data() + static_cast<std::size_t>(y + my) * w;
        for (int x = std::max(0, -mx); x < std::min(w, w - mx); ++x) out[x + mx] += in[x] - level;
    }
}

}  // namespace

const char* MethodName(Method method) { return method == Method::Lucky ? "lucky" : "speckle"; }

const char* DiscardText(Discard discard) {
    switch (discard) {
    case Discard::None:
        return "used";
    case Discard::Saturated:
        return "saturated";
    case Discard::NoSignal:
        return "no signal";
    case Discard::Edge:
        return "at the edge";
    }
    return "";
}

// One thread's share of the work, with its own arrays, plan and sums.
struct SeriesRun::Worker {
    int w, h, half;
    float* in = nullptr;
    fftwf_complex* out = nullptr;
    fftwf_plan plan = nullptr;
    std::vector<float> taperX, taperY;
    std::vector<double> power, saa, lucky;
    std::array<std::vector<double>, 4> parts;
    std::array<long, 4> partCounts{};
    long used = 0, luckyUsed = 0;
    std::array<long, kDiscardKinds> discarded{};
    double julianSum = 0;
    long julianCount = 0;
    std::vector<double> scratch;
    std::vector<float> rows;

    Worker(int width, int height, bool measure) : w(width), h(height), half(width / 2 + 1) {
        const std::size_t spectrum = static_cast<std::size_t>(h) * half;
        in = fftwf_alloc_real(static_cast<std::size_t>(w) * h);
        out = fftwf_alloc_complex(spectrum);
        {
            std::lock_guard<std::mutex> lock(PlannerLock());
            plan = fftwf_plan_dft_r2c_2d(h, w, in, out, measure ? FFTW_MEASURE : FFTW_ESTIMATE);
        }
        taperX = Taper(w);
        taperY = Taper(h);
        power.assign(spectrum, 0.0);
        saa.assign(static_cast<std::size_t>(w) * h, 0.0);
    }
    ~Worker() {
        std::lock_guard<std::mutex> lock(PlannerLock());
        if (plan) fftwf_destroy_plan(plan);
        fftwf_free(in);
        fftwf_free(out);
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // The first pass over a frame: its power spectrum and shift-and-add
    // share, and its sharpness for lucky imaging (-1 when not used).
    float First(const Frame& frame, std::optional<double> julianDate,
                std::optional<double> saturation, double detection) {
        double level = 0, noise = 0;
        Background(frame, scratch, level, noise);
        const auto discard = [&](Discard why) {
            ++discarded[static_cast<std::size_t>(why)];
            return -1.0f;
        };
        int bx = 0, by = 0;
        double box = 0;
        float top = 0;
        Brightest(frame, rows, bx, by, box, top);
        if (saturation && top >= *saturation - 0.5) return discard(Discard::Saturated);
        // Nine pixels' noise, and at least one count's: a frame of one
        // constant value has no noise yet no star.
        if (box - 9 * level < detection * 3 * std::max(noise, 1.0))
            return discard(Discard::NoSignal);
        // In one sweep: the frame tapered for the transform, its flux, and
        // the light's centre from the pixels above three times the noise.
        double flux = 0, sx = 0, sy = 0, total = 0, windowed = 0;
        const float floor = static_cast<float>(3 * std::max(noise, 1.0));
        const auto background = static_cast<float>(level);
        for (int y = 0; y < h; ++y) {
            const float* row = frame.pixels.data() + static_cast<std::size_t>(y) * w;
            float* target = in + static_cast<std::size_t>(y) * w;
            const float ty = taperY[static_cast<std::size_t>(y)];
            float rowTotal = 0, rowWindowed = 0, rowFlux = 0, rowX = 0;
            for (int x = 0; x < w; ++x) {
                const float value = row[x] - background;
                const float tapered = value * ty * taperX[static_cast<std::size_t>(x)];
                target[x] = tapered;
                rowTotal += value;
                rowWindowed += tapered;
                const float bright = value >= floor ? value : 0.0f;
                rowFlux += bright;
                rowX += bright * static_cast<float>(x);
            }
            total += rowTotal;
            windowed += rowWindowed;
            flux += rowFlux;
            sx += rowX;
            sy += static_cast<double>(rowFlux) * y;
        }
        if (flux <= 0 || total <= 0) return discard(Discard::NoSignal);
        const double cx = sx / flux, cy = sy / flux;
        const double marginX = std::max(2, w / 8), marginY = std::max(2, h / 8);
        if (cx < marginX || cx > w - 1 - marginX || cy < marginY || cy > h - 1 - marginY) {
            return discard(Discard::Edge);
        }
        if (!(windowed > 0)) return discard(Discard::NoSignal);
        fftwf_execute_dft_r2c(plan, in, out);
        const double norm = 1.0 / (windowed * windowed);
        const std::size_t count = power.size();
        for (std::size_t i = 0; i < count; ++i) {
            power[i] += (static_cast<double>(out[i][0]) * out[i][0] +
                         static_cast<double>(out[i][1]) * out[i][1]) *
                        norm;
        }
        AddShifted(frame, level, w / 2 - bx, h / 2 - by, saa);
        ++used;
        if (julianDate) {
            julianSum += *julianDate;
            ++julianCount;
        }
        return static_cast<float>((box - 9 * level) / total);
    }

    // The second pass of lucky imaging: a frame chosen, into the stack and
    // its part.
    void Second(const Frame& frame, int part) {
        if (lucky.empty()) {
            lucky.assign(static_cast<std::size_t>(w) * h, 0.0);
            for (auto& each : parts) each.assign(lucky.size(), 0.0);
        }
        double level = 0, noise = 0;
        Background(frame, scratch, level, noise);
        int bx = 0, by = 0;
        double box = 0;
        float top = 0;
        Brightest(frame, rows, bx, by, box, top);
        AddShifted(frame, level, w / 2 - bx, h / 2 - by, lucky);
        AddShifted(frame, level, w / 2 - bx, h / 2 - by, parts[static_cast<std::size_t>(part)]);
        ++partCounts[static_cast<std::size_t>(part)];
        ++luckyUsed;
    }
};

// The frames of a series one after another, each file opened in its turn.
struct SeriesRun::Source {
    const frames::FrameSeries& series;
    std::size_t file = 0;
    std::unique_ptr<frames::FrameFile> open;
    long k = 0;
    long ordinal = 0;

    explicit Source(const frames::FrameSeries& s) : series(s) {}
    // The next frame into `frame`; false after the last.
    bool Next(Frame& frame, std::optional<double>& julianDate, std::optional<double>& saturation) {
        while (file < series.files.size()) {
            if (!open) {
                open = std::make_unique<frames::FrameFile>(series.files[file]);
                k = 0;
            }
            const frames::FrameFileInfo& info = open->Info();
            if (k < info.frames) {
                open->Read(k, frame);
                julianDate = frames::FrameJulianDate(info, k, ordinal, series.typedJulianDate,
                                                     series.interval);
                saturation = info.saturation;
                ++k;
                ++ordinal;
                return true;
            }
            open.reset();
            ++file;
        }
        return false;
    }
};

struct SeriesRun::Item {
    Frame frame;
    std::optional<double> julianDate;
    std::optional<double> saturation;
    long index = 0;
};

SeriesRun::SeriesRun(const frames::FrameSeries& series, const SeriesOptions& options)
    : series_(series), options_(options) {
    if (series_.files.empty()) throw frames::FrameFileError("No file of frames given.");
    for (const auto& path : series_.files) {
        const frames::FrameFile file(path);
        const frames::FrameFileInfo& info = file.Info();
        if (sums_.width == 0) {
            sums_.width = info.width;
            sums_.height = info.height;
        } else if (info.width != sums_.width || info.height != sums_.height) {
            throw frames::FrameFileError(
                "'" + path.string() + "' has frames of " + std::to_string(info.width) + " x " +
                std::to_string(info.height) + " pixels, not " + std::to_string(sums_.width) +
                " x " + std::to_string(sums_.height) + " as the first file.");
        }
        total_ += info.frames;
    }
    if (sums_.width < 8 || sums_.height < 8) {
        throw frames::FrameFileError(
            "'" + series_.files.front().string() +
            "' has frames too small for a speckle measure (8 x 8 pixels at least).");
    }
    quality_.assign(static_cast<std::size_t>(total_), -1.0f);
    if (options_.method == Method::Lucky) total_ *= 2;
    const int threads = std::clamp(options_.threads, 1, 8);
    // Measuring the best plan pays from frames of 128 x 128 up.
    const bool measure = static_cast<long>(sums_.width) * sums_.height >= 128 * 128;
    for (int t = 0; t < threads; ++t) {
        workers_.push_back(std::make_unique<Worker>(sums_.width, sums_.height, measure));
    }
    source_ = std::make_unique<Source>(series_);
}

SeriesRun::~SeriesRun() {
    if (reader_.joinable()) reader_.join();
}

void SeriesRun::Fill(Batch& batch, long frames) {
    batch.items.resize(static_cast<std::size_t>(std::max(1L, frames)));
    batch.count = 0;
    batch.spent = false;
    batch.error = nullptr;
    try {
        const long passStart = pass_ == 1 ? 0 : total_ / 2;
        while (batch.count < batch.items.size()) {
            Item& item = batch.items[batch.count];
            if (!source_->Next(item.frame, item.julianDate, item.saturation)) {
                batch.spent = true;
                break;
            }
            item.index = read_ - passStart;
            ++read_;
            // The second pass keeps only the frames chosen.
            if (pass_ == 2 && quality_[static_cast<std::size_t>(item.index)] < luckyThreshold_)
                continue;
            ++batch.count;
        }
    } catch (...) {
        batch.error = std::current_exception();
    }
    batch.readAfter = read_;
}

bool SeriesRun::Step(long frames) {
    if (!source_) return false;
    // The batch read while the last was summed, or one read now; and the
    // next read while this one is summed, so that reading and summing
    // overlap.
    if (reader_.joinable()) {
        reader_.join();
        std::swap(current_, next_);
    } else {
        Fill(current_, frames);
    }
    if (current_.error) std::rethrow_exception(current_.error);
    if (!current_.spent) reader_ = std::thread([this, frames] { Fill(next_, frames); });
    const std::size_t count = current_.count;
    std::vector<Item>& items = current_.items;
    const std::size_t threads = std::min(workers_.size(), std::max<std::size_t>(count, 1));
    const auto work = [&](std::size_t t) {
        Worker& worker = *workers_[t];
        for (std::size_t i = t; i < count; i += threads) {
            Item& item = items[i];
            const auto at = static_cast<std::size_t>(item.index);
            if (pass_ == 1) {
                quality_[at] =
                    worker.First(item.frame, item.julianDate, item.saturation, options_.detection);
            } else {
                worker.Second(item.frame, static_cast<int>(rank_[at] % 4));
            }
        }
    };
    std::vector<std::thread> others;
    for (std::size_t t = 1; t < threads; ++t) others.emplace_back(work, t);
    work(0);
    for (std::thread& other : others) other.join();
    done_ = current_.readAfter;
    if (!current_.spent) return true;

    if (pass_ == 1 && options_.method == Method::Lucky) {
        std::vector<float> kept;
        for (float q : quality_) {
            if (q >= 0) kept.push_back(q);
        }
        if (!kept.empty()) {
            std::sort(kept.begin(), kept.end(), std::greater<float>());
            const double share =
                std::ceil(static_cast<double>(kept.size()) * options_.luckyPercent / 100.0);
            const auto chosen =
                static_cast<std::size_t>(std::clamp(share, 1.0, static_cast<double>(kept.size())));
            luckyThreshold_ = kept[chosen - 1];
            rank_.assign(quality_.size(), 0);
            long rank = 0;
            for (std::size_t i = 0; i < quality_.size(); ++i) {
                if (quality_[i] >= luckyThreshold_) rank_[i] = rank++;
            }
            pass_ = 2;
            done_ = read_ = total_ / 2;
            source_ = std::make_unique<Source>(series_);
            return true;
        }
    }
    Finish();
    return false;
}

void SeriesRun::Finish() {
    source_.reset();
    done_ = total_;
    const std::size_t spectrum = static_cast<std::size_t>(sums_.height) * (sums_.width / 2 + 1);
    const std::size_t image = static_cast<std::size_t>(sums_.width) * sums_.height;
    sums_.power.assign(spectrum, 0.0);
    sums_.shiftAndAdd.assign(image, 0.0);
    sums_.frames = options_.method == Method::Lucky ? total_ / 2 : total_;
    double julianSum = 0;
    long julianCount = 0;
    std::array<long, 4> partCounts{};
    for (const auto& worker : workers_) {
        sums_.used += worker->used;
        for (int kind = 0; kind < kDiscardKinds; ++kind)
            sums_.discarded[kind] += worker->discarded[kind];
        for (std::size_t i = 0; i < spectrum; ++i) sums_.power[i] += worker->power[i];
        for (std::size_t i = 0; i < image; ++i) sums_.shiftAndAdd[i] += worker->saa[i];
        julianSum += worker->julianSum;
        julianCount += worker->julianCount;
        if (!worker->lucky.empty()) {
            if (sums_.lucky.empty()) {
                sums_.lucky.assign(image, 0.0);
                for (auto& part : sums_.luckyParts) part.assign(image, 0.0);
            }
            for (std::size_t i = 0; i < image; ++i) sums_.lucky[i] += worker->lucky[i];
            for (std::size_t p = 0; p < 4; ++p) {
                for (std::size_t i = 0; i < image; ++i)
                    sums_.luckyParts[p][i] += worker->parts[p][i];
                partCounts[p] += worker->partCounts[p];
            }
            sums_.luckyUsed += worker->luckyUsed;
        }
    }
    sums_.discarded[0] = sums_.used;
    if (sums_.used > 0) {
        for (double& value : sums_.power) value /= static_cast<double>(sums_.used);
        for (double& value : sums_.shiftAndAdd) value /= static_cast<double>(sums_.used);
    }
    if (sums_.luckyUsed > 0) {
        for (double& value : sums_.lucky) value /= static_cast<double>(sums_.luckyUsed);
        for (std::size_t p = 0; p < 4; ++p) {
            if (partCounts[p] == 0) continue;
            for (double& value : sums_.luckyParts[p]) value /= static_cast<double>(partCounts[p]);
        }
    }
    if (julianCount > 0) sums_.julianDate = julianSum / static_cast<double>(julianCount);
    workers_.clear();
}

SeriesSums SumSeries(const frames::FrameSeries& series, const SeriesOptions& options) {
    SeriesRun run(series, options);
    while (run.Step(32)) {
    }
    return run.Sums();
}

namespace {

// The spectrum's frequency (cycles a pixel) of half-spectrum row ky, column kx.
void Frequency(int kx, int ky, int w, int h, double& u, double& v) {
    u = static_cast<double>(kx) / w;
    v = static_cast<double>(ky <= h / 2 ? ky : ky - h) / h;
}

// The white floor of a mean power spectrum: its median beyond 0.5 cycles a
// pixel, where a telescope sampled at 2 pixels or more a lambda/D passes no light.
double NoiseFloor(const std::vector<double>& power, int w, int h) {
    std::vector<double> corners;
    const int half = w / 2 + 1;
    for (int ky = 0; ky < h; ++ky) {
        for (int kx = 0; kx < half; ++kx) {
            double u = 0, v = 0;
            Frequency(kx, ky, w, h, u, v);
            if (u * u + v * v > 0.25)
                corners.push_back(power[static_cast<std::size_t>(ky) * half + kx]);
        }
    }
    return Median(corners);
}

// Radius bins of the frequency plane: radius in cycles a pixel times the
// larger side, rounded.
int RadiusBin(double u, double v, int w, int h) {
    return static_cast<int>(std::lround(std::hypot(u, v) * std::max(w, h)));
}

std::vector<double> RadialMean(const std::vector<double>& values, int w, int h) {
    const int half = w / 2 + 1;
    const int bins = std::max(w, h);
    std::vector<double> sum(static_cast<std::size_t>(bins) + 1, 0.0), count(sum.size(), 0.0);
    for (int ky = 0; ky < h; ++ky) {
        for (int kx = 0; kx < half; ++kx) {
            double u = 0, v = 0;
            Frequency(kx, ky, w, h, u, v);
            const int bin = RadiusBin(u, v, w, h);
            if (bin > bins) continue;
            sum[static_cast<std::size_t>(bin)] += values[static_cast<std::size_t>(ky) * half + kx];
            count[static_cast<std::size_t>(bin)] += 1;
        }
    }
    for (std::size_t b = 0; b < sum.size(); ++b) sum[b] = count[b] > 0 ? sum[b] / count[b] : 0;
    return sum;
}

// The picture of a half spectrum over the whole plane, zero frequency at
// (w / 2, h / 2), log10 of the value (the noise floor left in: beyond the
// cut-off it shows as an even grey, not as noise about zero).
std::vector<float> SpectrumPicture(const std::vector<double>& power, int w, int h) {
    const int half = w / 2 + 1;
    std::vector<float> picture(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int kx = x - w / 2, ky = y - h / 2;
            if (kx < 0) {
                kx = -kx;
                ky = -ky;
            }
            if (kx >= half) kx = half - 1;
            const int row = ((ky % h) + h) % h;
            const double value = power[static_cast<std::size_t>(row) * half + kx];
            picture[static_cast<std::size_t>(y) * w + x] =
                static_cast<float>(std::log10(std::max(value, 1e-30)));
        }
    }
    return picture;
}

double Bilinear(const std::vector<double>& image, int w, int h, double x, double y) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    if (x0 < 0 || y0 < 0 || x0 + 1 >= w || y0 + 1 >= h) return 0;
    const double fx = x - x0, fy = y - y0;
    const auto at = [&](int i, int j) { return image[static_cast<std::size_t>(j) * w + i]; };
    return (1 - fy) * ((1 - fx) * at(x0, y0) + fx * at(x0 + 1, y0)) +
           fy * ((1 - fx) * at(x0, y0 + 1) + fx * at(x0 + 1, y0 + 1));
}

// r from the visibility V = 2 r / (1 + r²), r <= 1.
double RatioOfVisibility(double visibility) {
    const double v = std::clamp(visibility, 1e-12, 1.0);
    return (1 - std::sqrt(1 - v * v)) / v;
}

void SetEpoch(CloseMeasure& measure, const std::optional<double>& julianDate) {
    measure.julianDate = julianDate;
    if (julianDate) measure.epoch = BesselianEpoch(Real(*julianDate)).Value();
}

void SetCounts(CloseMeasure& measure, const SeriesSums& sums) {
    measure.frames = sums.frames;
    measure.used = sums.used;
    measure.discarded = sums.discarded;
    measure.width = sums.width;
    measure.height = sums.height;
}

double Degrees(double radians) { return radians * 180 / kPi; }

double Angle360(double degrees) {
    double a = std::fmod(degrees, 360.0);
    if (a < 0) a += 360;
    if (a >= 360) a -= 360;
    return a;
}

// The sky vector of a pixel vector with its standard errors from the
// covariance (pixels²) of its components.
void SkyWithErrors(double dx, double dy, double cxx, double cxy, double cyy,
                   const Calibration& calibration, CloseMeasure& measure) {
    frames::SkyVector(dx, dy, calibration, measure.pa, measure.sep);
    measure.pa = Angle360(measure.pa);
    const double r2 = dx * dx + dy * dy;
    const double sepVar = (dx * dx * cxx + 2 * dx * dy * cxy + dy * dy * cyy) / r2;
    const double angleVar = (dy * dy * cxx - 2 * dx * dy * cxy + dx * dx * cyy) / (r2 * r2);
    measure.sepSe = std::sqrt(std::max(sepVar, 0.0)) * calibration.scale;
    measure.paSe = Degrees(std::sqrt(std::max(angleVar, 0.0)));
    measure.dx = dx;
    measure.dy = dy;
}

}  // namespace

CloseMeasure MeasureSpeckle(const SeriesSums& pair, const SeriesSums* reference,
                            const Calibration& calibration) {
    CloseMeasure measure;
    measure.method = Method::Speckle;
    SetCounts(measure, pair);
    SetEpoch(measure, pair.julianDate);
    if (pair.used == 0)
        throw FrameMeasureError("No frame could be used: " + DiscardSummary(measure) + ".");
    if (reference && reference->used == 0) {
        throw FrameMeasureError("No frame of the reference star could be used.");
    }
    if (reference && (reference->width != pair.width || reference->height != pair.height)) {
        throw FrameMeasureError(
            "The reference star's frames are of " + std::to_string(reference->width) + " x " +
            std::to_string(reference->height) + " pixels, the pair's of " +
            std::to_string(pair.width) + " x " + std::to_string(pair.height) + ".");
    }
    measure.referenceUsed = reference != nullptr;
    const int w = pair.width, h = pair.height, half = w / 2 + 1;
    const std::size_t spectrum = static_cast<std::size_t>(h) * half;
    const double floorPair = NoiseFloor(pair.power, w, h);
    measure.spectrumPicture = SpectrumPicture(pair.power, w, h);
    measure.imagePicture.assign(pair.shiftAndAdd.begin(), pair.shiftAndAdd.end());

    // The pair's signal and the transfer it is divided by, each with the
    // noise of a mean of exponentially spread speckle powers (its value over
    // the square root of the frames).
    std::vector<double> signal(spectrum), transfer(spectrum), transferNoise(spectrum, 0.0);
    for (std::size_t i = 0; i < spectrum; ++i) signal[i] = pair.power[i] - floorPair;
    const double pairFrames = static_cast<double>(pair.used);
    std::vector<double> envelope;
    if (reference) {
        const double floorReference = NoiseFloor(reference->power, w, h);
        const double referenceFrames = static_cast<double>(reference->used);
        for (std::size_t i = 0; i < spectrum; ++i) {
            transfer[i] = reference->power[i] - floorReference;
            transferNoise[i] = reference->power[i] / std::sqrt(referenceFrames);
        }
    } else {
        envelope = RadialMean(signal, w, h);
        for (int ky = 0; ky < h; ++ky) {
            for (int kx = 0; kx < half; ++kx) {
                double u = 0, v = 0;
                Frequency(kx, ky, w, h, u, v);
                const double r = std::hypot(u, v) * std::max(w, h);
                const auto b =
                    static_cast<std::size_t>(std::min<double>(std::floor(r), envelope.size() - 2));
                const double f = r - static_cast<double>(b);
                transfer[static_cast<std::size_t>(ky) * half + kx] =
                    (1 - f) * envelope[b] + f * envelope[b + 1];
            }
        }
    }
    // The frequencies the fit takes: from 2 frequency pixels out to 0.9 of
    // where the transfer's ring mean falls to 3 times its noise.
    const std::vector<double> transferRing = RadialMean(transfer, w, h);
    std::vector<double> powerRing = RadialMean(reference ? reference->power : pair.power, w, h);
    const double frames = reference ? static_cast<double>(reference->used) : pairFrames;
    int cutBin = 2;
    while (cutBin + 1 < static_cast<int>(transferRing.size()) &&
           transferRing[static_cast<std::size_t>(cutBin + 1)] >
               3 * powerRing[static_cast<std::size_t>(cutBin + 1)] / std::sqrt(frames)) {
        ++cutBin;
    }
    const double maxBin = 0.9 * cutBin;
    if (maxBin < 4) {
        measure.note =
            "no companion found: the frames carry no fine detail (the spectrum ends near zero "
            "frequency)";
        return measure;
    }
    const double cutoff = cutBin / static_cast<double>(std::max(w, h));  // cycles a pixel

    struct Point {
        double u, v, q, weight;
    };
    std::vector<Point> points;
    double qSum = 0, weightSum = 0;
    for (int ky = 0; ky < h; ++ky) {
        for (int kx = 0; kx < half; ++kx) {
            if (kx == 0 && ky > h / 2) continue;  // the conjugates of column 0
            double u = 0, v = 0;
            Frequency(kx, ky, w, h, u, v);
            const double bin = std::hypot(u, v) * std::max(w, h);
            if (bin < 2 || bin > maxBin) continue;
            const std::size_t i = static_cast<std::size_t>(ky) * half + kx;
            if (!(transfer[i] > 2 * transferNoise[i]) || transfer[i] <= 0) continue;
            const double q = signal[i] / transfer[i];
            const double qNoise =
                std::hypot(pair.power[i] / std::sqrt(pairFrames) / transfer[i],
                           std::clamp(q, 0.0, 2.0) * transferNoise[i] / transfer[i]);
            const double weight = 1 / (qNoise * qNoise);
            points.push_back({u, v, q, weight});
            qSum += q * weight;
            weightSum += weight;
        }
    }
    if (points.size() < 20) {
        measure.note = "no companion found: too few frequencies above the noise";
        return measure;
    }
    const double mean = qSum / weightSum;

    // The autocorrelation of the fringes: their deviation from the mean,
    // tapered to the cut-off, transformed back.
    std::vector<double> acf(static_cast<std::size_t>(w) * h);
    {
        float* image = fftwf_alloc_real(static_cast<std::size_t>(w) * h);
        fftwf_complex* spectrumIn = fftwf_alloc_complex(spectrum);
        for (std::size_t i = 0; i < spectrum; ++i) spectrumIn[i][0] = spectrumIn[i][1] = 0;
        for (int ky = 0; ky < h; ++ky) {
            for (int kx = 0; kx < half; ++kx) {
                double u = 0, v = 0;
                Frequency(kx, ky, w, h, u, v);
                const double bin = std::hypot(u, v) * std::max(w, h);
                const std::size_t i = static_cast<std::size_t>(ky) * half + kx;
                if (bin < 2 || bin > maxBin || !(transfer[i] > 2 * transferNoise[i]) ||
                    transfer[i] <= 0)
                    continue;
                const double taper = std::cos(kPi / 2 * bin / maxBin);
                spectrumIn[i][0] =
                    static_cast<float>((signal[i] / transfer[i] - mean) * taper * taper);
            }
        }
        fftwf_plan plan;
        {
            std::lock_guard<std::mutex> lock(PlannerLock());
            plan = fftwf_plan_dft_c2r_2d(h, w, spectrumIn, image, FFTW_ESTIMATE);
        }
        fftwf_execute(plan);
        for (std::size_t i = 0; i < acf.size(); ++i) acf[i] = image[i];
        {
            std::lock_guard<std::mutex> lock(PlannerLock());
            fftwf_destroy_plan(plan);
        }
        fftwf_free(image);
        fftwf_free(spectrumIn);
    }
    measure.autocorrelationPicture.resize(acf.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int sx = (x + w / 2) % w, sy = (y + h / 2) % h;
            measure.autocorrelationPicture[static_cast<std::size_t>(sy) * w + sx] =
                static_cast<float>(acf[static_cast<std::size_t>(y) * w + x]);
        }
    }
    // Its highest peak beyond 0.8 lambda/D (1 / cutoff pixels) from the centre.
    const double inner = 0.8 / cutoff;
    const double outer = std::min(w, h) / 2.0 - 2;
    double best = -1e300;
    int bestX = 0, bestY = 0;
    std::vector<double> annulus;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int dx = x <= w / 2 ? x : x - w, dy = y <= h / 2 ? y : y - h;
            const double r = std::hypot(dx, dy);
            if (r < inner || r > outer) continue;
            const double value = acf[static_cast<std::size_t>(y) * w + x];
            annulus.push_back(value);
            if (value > best) {
                best = value;
                bestX = dx;
                bestY = dy;
            }
        }
    }
    if (annulus.size() < 8) {
        measure.note = "no companion found: the frames are too small for the seeing";
        return measure;
    }
    std::vector<double> spread = annulus;
    const double middle = Median(spread);
    for (double& value : spread) value = std::abs(value - middle);
    const double acfNoise = 1.4826 * Median(spread);
    const double significance = acfNoise > 0 ? (best - middle) / acfNoise : 0;
    // The peak to a fraction of a pixel: a parabola through it and its
    // neighbours along each axis.
    const auto acfAt = [&](int dx, int dy) {
        return acf[static_cast<std::size_t>(((dy % h) + h) % h) * w + ((dx % w) + w) % w];
    };
    double startX = bestX, startY = bestY;
    {
        const double l = acfAt(bestX - 1, bestY), c = acfAt(bestX, bestY),
                     r = acfAt(bestX + 1, bestY);
        if (l - 2 * c + r < 0) startX += std::clamp(0.5 * (l - r) / (l - 2 * c + r), -0.5, 0.5);
        const double d = acfAt(bestX, bestY - 1), t = acfAt(bestX, bestY + 1);
        if (d - 2 * c + t < 0) startY += std::clamp(0.5 * (d - t) / (d - 2 * c + t), -0.5, 0.5);
    }

    // The fringes fitted: q = B + C cos(2 pi (u sx + v sy)).
    Eigen::Vector4d p(mean, 0.5 * mean, startX, startY);
    const auto chiSquare = [&](const Eigen::Vector4d& at) {
        double sum = 0;
        for (const Point& point : points) {
            const double d =
                point.q - at[0] - at[1] * std::cos(2 * kPi * (point.u * at[2] + point.v * at[3]));
            sum += d * d * point.weight;
        }
        return sum;
    };
    double chi = chiSquare(p);
    double lambda = 1e-3;
    Eigen::Matrix4d normal;
    for (int iteration = 0; iteration < 100; ++iteration) {
        normal.setZero();
        Eigen::Vector4d gradient = Eigen::Vector4d::Zero();
        for (const Point& point : points) {
            const double phase = 2 * kPi * (point.u * p[2] + point.v * p[3]);
            const double c = std::cos(phase), s = std::sin(phase);
            const Eigen::Vector4d j(1, c, -p[1] * s * 2 * kPi * point.u,
                                    -p[1] * s * 2 * kPi * point.v);
            const double d = point.q - p[0] - p[1] * c;
            normal.noalias() += point.weight * j * j.transpose();
            gradient += point.weight * d * j;
        }
        bool better = false;
        for (int tries = 0; tries < 12 && !better; ++tries) {
            Eigen::Matrix4d damped = normal;
            for (int k = 0; k < 4; ++k) damped(k, k) *= 1 + lambda;
            const Eigen::Vector4d next = p + damped.ldlt().solve(gradient);
            const double nextChi = chiSquare(next);
            if (std::isfinite(nextChi) && nextChi <= chi) {
                better = true;
                const bool done = chi - nextChi < 1e-10 * chi;
                p = next;
                chi = nextChi;
                lambda = std::max(lambda / 10, 1e-9);
                if (done) iteration = 1000;
            } else {
                lambda *= 10;
            }
        }
        if (!better) break;
    }
    const double dof = std::max<double>(static_cast<double>(points.size()) - 4, 1);
    const Eigen::Matrix4d covariance = normal.inverse() * (chi / dof);
    double residual = 0;
    for (const Point& point : points) {
        const double d =
            point.q - p[0] - p[1] * std::cos(2 * kPi * (point.u * p[2] + point.v * p[3]));
        residual += d * d;
    }
    measure.residual = std::sqrt(residual / static_cast<double>(points.size())) / std::abs(p[0]);

    const double visibility = p[1] / p[0];
    const double visibilityVar = (covariance(1, 1) - 2 * visibility * covariance(0, 1) +
                                  visibility * visibility * covariance(0, 0)) /
                                 (p[0] * p[0]);
    const double visibilitySe = std::sqrt(std::max(visibilityVar, 0.0));
    const double separation = std::hypot(p[2], p[3]);
    // A companion shows as fringes of a contrast well above its error, a
    // peak of the autocorrelation standing out of its noise, at least 0.5
    // lambda/D from the centre. A contrast under 0.1 (a companion fainter
    // by more than 3.3 magnitudes) is not taken: the ratio of two series'
    // spectra taken through different moments of seeing wavers by about
    // half that on a single star.
    if (!(p[0] > 0) || !(visibility > 5 * visibilitySe) || visibility < kLeastVisibility ||
        significance < 6 || separation * cutoff < 0.5) {
        measure.note =
            "no companion found: the spectrum shows no fringes of a second star (none within 3.3 "
            "magnitudes of the primary)";
        return measure;
    }
    measure.companion = true;
    measure.ratio = RatioOfVisibility(visibility);
    measure.deltaM = -2.5 * std::log10(measure.ratio);
    {
        // dr/dV of r = (1 - sqrt(1 - V²)) / V.
        const double v = std::clamp(visibility, 1e-6, 1 - 1e-6), root = std::sqrt(1 - v * v);
        const double slope = (v * v / root - 1 + root) / (v * v);
        measure.deltaMSe = 2.5 / std::log(10.0) * slope * visibilitySe / measure.ratio;
        if (visibility >= 1) measure.deltaMSe = 2.5 / std::log(10.0) * visibilitySe;
    }

    // The quadrant, from the shift-and-add image at +s and -s: the
    // companion's side stands above the ghost's.
    double sx = p[2], sy = p[3];
    const double cx = w / 2, cy = h / 2;
    const double plus = Bilinear(pair.shiftAndAdd, w, h, cx + sx, cy + sy);
    const double minus = Bilinear(pair.shiftAndAdd, w, h, cx - sx, cy - sy);
    std::vector<double> ring;
    const double direction = std::atan2(sy, sx);
    for (int k = 0; k < 72; ++k) {
        const double angle = 2 * kPi * k / 72;
        double off = std::fmod(std::abs(angle - direction), kPi);
        off = std::min(off, kPi - off);
        if (off < 40 * kPi / 180) continue;
        ring.push_back(Bilinear(pair.shiftAndAdd, w, h, cx + separation * std::cos(angle),
                                cy + separation * std::sin(angle)));
    }
    std::vector<double> ringSpread = ring;
    const double ringLevel = Median(ringSpread);
    for (double& value : ringSpread) value = std::abs(value - ringLevel);
    const double ringNoise = 1.4826 * Median(ringSpread);
    const double a = plus - ringLevel, b = minus - ringLevel;
    const double contrast = a + b > 0 ? (a - b) / (a + b) : 0;
    const bool told = std::abs(contrast) > 0.1 && std::abs(a - b) > 3 * ringNoise;
    if (told && contrast < 0) {
        sx = -sx;
        sy = -sy;
    }
    SkyWithErrors(sx, sy, covariance(2, 2), covariance(2, 3), covariance(3, 3), calibration,
                  measure);
    if (!told) {
        // Both angles, the one below 180 first.
        measure.ambiguous = true;
        if (measure.pa >= 180) {
            measure.pa -= 180;
            measure.dx = -measure.dx;
            measure.dy = -measure.dy;
        }
        measure.paOther = measure.pa + 180;
    }
    return measure;
}

CloseMeasure MeasureLucky(const SeriesSums& pair, const Calibration& calibration) {
    CloseMeasure measure;
    measure.method = Method::Lucky;
    SetCounts(measure, pair);
    SetEpoch(measure, pair.julianDate);
    if (pair.used == 0 || pair.luckyUsed == 0) {
        throw FrameMeasureError("No frame could be used: " + DiscardSummary(measure) + ".");
    }
    measure.used = pair.luckyUsed;
    const int w = pair.width, h = pair.height;
    measure.imagePicture.assign(pair.lucky.begin(), pair.lucky.end());
    const auto asFrame = [&](const std::vector<double>& image) {
        Frame frame;
        frame.width = w;
        frame.height = h;
        frame.pixels.assign(image.begin(), image.end());
        return frame;
    };
    const Frame stack = asFrame(pair.lucky);
    const int cx = w / 2, cy = h / 2;
    // The companion's start: the highest local maximum 2.5 pixels or more
    // from the centre, within the inner half of the frame.
    double best = -1e300;
    int bx = cx, by = cy;
    for (int y = h / 4; y < 3 * h / 4; ++y) {
        for (int x = w / 4; x < 3 * w / 4; ++x) {
            if (std::hypot(x - cx, y - cy) < 2.5) continue;
            const float value = stack.At(x, y);
            bool peak = true;
            for (int j = -1; j <= 1 && peak; ++j) {
                for (int i = -1; i <= 1; ++i) {
                    if ((i || j) && stack.At(x + i, y + j) > value) peak = false;
                }
            }
            if (peak && value > best) {
                best = value;
                bx = x;
                by = y;
            }
        }
    }
    const double primaryPeak = stack.At(cx, cy);
    const auto fit = [&](const Frame& image, double px, double py, double qx, double qy, double p1,
                         double p2, double sigma, frames::Star& first, frames::Star& second) {
        std::vector<frames::Star> stars = {{px, py, p1, sigma}, {qx, qy, p2, sigma}};
        double background = 0;
        const int reach = static_cast<int>(std::ceil(std::hypot(qx - px, qy - py) + 4 * sigma));
        const int x0 = std::max(0, cx - reach), x1 = std::min(w, cx + reach + 1);
        const int y0 = std::max(0, cy - reach), y1 = std::min(h, cy + reach + 1);
        if (!frames::FitStars(image, x0, y0, x1, y1, stars, background)) return false;
        first = stars[0];
        second = stars[1];
        return true;
    };
    frames::Star primary, companion;
    if (!(best > 0) || !fit(stack, cx, cy, bx, by, primaryPeak, best, 1.5, primary, companion)) {
        measure.note = "no companion found: the stacked image shows one star";
        return measure;
    }
    const auto flux = [](const frames::Star& star) {
        return star.amplitude * star.sigma * star.sigma;
    };
    if (flux(companion) > flux(primary)) std::swap(primary, companion);
    const double dx = companion.x - primary.x, dy = companion.y - primary.y;
    measure.ratio = flux(companion) / flux(primary);
    measure.deltaM = -2.5 * std::log10(measure.ratio);
    // The four stacks of every fourth frame, fitted from the whole stack's
    // stars: the spread of their vectors gives the errors.
    std::vector<double> xs, ys, ms;
    for (const auto& part : pair.luckyParts) {
        if (part.empty()) continue;
        frames::Star a, b;
        if (!fit(asFrame(part), primary.x, primary.y, companion.x, companion.y, primary.amplitude,
                 companion.amplitude, primary.sigma, a, b)) {
            continue;
        }
        if (flux(b) > flux(a)) std::swap(a, b);
        xs.push_back(b.x - a.x);
        ys.push_back(b.y - a.y);
        ms.push_back(-2.5 * std::log10(flux(b) / flux(a)));
    }
    double cxx = 0, cxy = 0, cyy = 0;
    if (xs.size() >= 2) {
        const double n = static_cast<double>(xs.size());
        const double mx = std::accumulate(xs.begin(), xs.end(), 0.0) / n;
        const double my = std::accumulate(ys.begin(), ys.end(), 0.0) / n;
        const double mm = std::accumulate(ms.begin(), ms.end(), 0.0) / n;
        double smm = 0;
        for (std::size_t k = 0; k < xs.size(); ++k) {
            cxx += (xs[k] - mx) * (xs[k] - mx);
            cxy += (xs[k] - mx) * (ys[k] - my);
            cyy += (ys[k] - my) * (ys[k] - my);
            smm += (ms[k] - mm) * (ms[k] - mm);
        }
        // The variance of the mean of n stacks each of 1/n of the frames is
        // that of one stack over n; the whole stack's is about the same.
        cxx /= (n - 1) * n;
        cxy /= (n - 1) * n;
        cyy /= (n - 1) * n;
        measure.deltaMSe = std::sqrt(smm / ((n - 1) * n));
    }
    measure.companion = true;
    SkyWithErrors(dx, dy, cxx, cxy, cyy, calibration, measure);
    // Stars within 0.1 mag (and their error) are too even to say which is the primary.
    if (measure.deltaM < std::max(0.1, 2 * measure.deltaMSe)) {
        measure.ambiguous = true;
        if (measure.pa >= 180) {
            measure.pa -= 180;
            measure.dx = -measure.dx;
            measure.dy = -measure.dy;
        }
        measure.paOther = measure.pa + 180;
    }
    return measure;
}

CloseRun::CloseRun(const CloseJob& job) : job_(job) {
    if (job_.reference && job_.options.method == Method::Speckle) {
        SeriesOptions options = job_.options;
        reference_ = std::make_unique<SeriesRun>(*job_.reference, options);
    }
    pair_ = std::make_unique<SeriesRun>(job_.pair, job_.options);
}

long CloseRun::Done() const { return (reference_ ? reference_->Done() : 0) + pair_->Done(); }

long CloseRun::Total() const { return (reference_ ? reference_->Total() : 0) + pair_->Total(); }

bool CloseRun::Step(long frames) {
    if (finished_) return false;
    if (reference_ && !referenceSums_) {
        if (!reference_->Step(frames)) referenceSums_ = reference_->Sums();
        return true;
    }
    if (pair_->Step(frames)) return true;
    const SeriesSums& sums = pair_->Sums();
    result_ =
        job_.options.method == Method::Lucky
            ? MeasureLucky(sums, job_.calibration)
            : MeasureSpeckle(sums, referenceSums_ ? &*referenceSums_ : nullptr, job_.calibration);
    finished_ = true;
    return false;
}

CloseMeasure MeasureClosePair(const CloseJob& job) {
    CloseRun run(job);
    while (run.Step(32)) {
    }
    return run.Result();
}

CloseFigures FiguresOf(const CloseMeasure& measure) {
    CloseFigures figures;
    const auto fixed = [](double value, int decimals) { return FormatFixed(value, 0, decimals); };
    if (measure.epoch) figures.epoch = fixed(*measure.epoch, 4);
    figures.basis = measure.method == Method::Lucky ? "lucky stack"
                    : measure.referenceUsed         ? "reference star"
                                                    : "envelope";
    if (!measure.companion) return figures;
    // Rounded to 360.000 an angle is shown as 0.000.
    const auto angle = [&](double degrees) {
        std::string text = fixed(degrees, 3);
        return text == "360.000" ? std::string("0.000") : text;
    };
    figures.pa = angle(measure.pa);
    figures.paSe = fixed(measure.paSe, 3);
    if (measure.ambiguous) figures.paOther = angle(measure.paOther);
    figures.sep = fixed(measure.sep, 3);
    figures.sepSe = fixed(measure.sepSe, 3);
    figures.deltaM = fixed(measure.deltaM, 2);
    figures.deltaMSe = fixed(measure.deltaMSe, 2);
    if (measure.method == Method::Speckle) figures.residual = fixed(measure.residual, 3);
    figures.quadrant = measure.ambiguous ? "quadrant ambiguous" : "known";
    return figures;
}

std::string DiscardSummary(const CloseMeasure& measure) {
    long discarded = 0;
    for (int kind = 1; kind < kDiscardKinds; ++kind)
        discarded += measure.discarded[static_cast<std::size_t>(kind)];
    if (discarded == 0) return "none discarded";
    std::string text = std::to_string(discarded) + " discarded:";
    bool first = true;
    for (int kind = 1; kind < kDiscardKinds; ++kind) {
        const long count = measure.discarded[static_cast<std::size_t>(kind)];
        if (count == 0) continue;
        text += std::string(first ? " " : ", ") + std::to_string(count) + " " +
                DiscardText(static_cast<Discard>(kind));
        first = false;
    }
    return text;
}

}  // namespace dscalc::speckle
