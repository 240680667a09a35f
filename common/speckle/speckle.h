// Close pairs from short exposures: speckle interferometry and lucky imaging.
//
// Speckle: every frame's background is removed, the frame apodized (a
// cosine taper over the outer eighth of each side) and its power spectrum,
// normalised by the frame's flux squared, added to the series' mean. The
// mean power spectrum of a pair is the telescope-and-atmosphere transfer
// times the pair's own fringes,
//     |O(f)|^2 = (1 + r^2 + 2 r cos(2 pi f.s)) / (1 + r)^2,
// with s the vector from one star to the other (pixels) and r their flux
// ratio (Labeyrie 1970; Gezari, Labeyrie and Stachnik 1972). Dividing by a
// single star's mean power spectrum taken through the same seeing (the
// reference) leaves the fringes; without a reference, the azimuthal mean of
// the pair's own spectrum stands for the transfer (the fringes average out
// over a ring of frequencies). The white noise floor of photon and read
// noise is measured beyond the telescope's cut-off (the corners of the
// spectrum beyond 0.5 cycles a pixel; the frames should sample lambda/D by
// 2 pixels or more) and removed. The fringes are fitted by least squares
// (Gauss-Newton with Levenberg-Marquardt damping) for the separation vector
// and the visibility V = 2r / (1 + r^2), from a start at the highest
// secondary peak of the autocorrelation (the inverse transform of the
// fringes). The fringes fix the vector modulo 180 degrees.
//
// The quadrant: a shift-and-add image (every frame moved so that its
// brightest speckle lies at the centre, and added; Bates and Cady 1980)
// shows the companion at +s stronger than its ghost at -s where the
// companion is the fainter star. Where the two differ too little to tell,
// the measure says so and gives both angles.
//
// Lucky imaging: the sharpest frames (the highest share of their flux in
// the brightest 3 x 3 pixels), a given percentage of those kept, are moved
// so that their brightest speckle lies at the centre and added; the stacked
// image is measured with the profile fit of the frames' measure (two
// Gaussians and a common background). The standard errors come from four
// stacks of every fourth frame chosen.
//
// The Fourier transforms are FFTW 3's real-to-complex and complex-to-real
// transforms in single precision (fftwf_plan_dft_r2c_2d, "Real-data DFTs"
// and "Real-data DFT Array Format" of the FFTW 3 manual: an n0 x n1 real
// array gives n0 x (n1/2 + 1) complex values, the rest being the conjugates).
// Plans are made once for a series, one a worker, and executed on that
// worker's own arrays (fftwf_execute_dft_r2c), since only the execution of a
// plan is thread-safe, not the planner ("Thread safety" in the manual).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/frames/fits.h"
#include "common/frames/measure.h"

namespace dscalc::speckle {

enum class Method { Speckle, Lucky };
// "speckle" and "lucky", as the command line takes them.
const char* MethodName(Method method);

// Why a frame was not used.
enum class Discard {
    None,
    Saturated,  // a pixel at the camera's saturation
    NoSignal,   // no star above the noise
    Edge,       // the star's light centred near the frame's edge
};
inline constexpr int kDiscardKinds = 4;
// "saturated", "no signal", "at the edge".
const char* DiscardText(Discard discard);

struct SeriesOptions {
    Method method = Method::Speckle;
    double luckyPercent = 10;  // of the frames used, for lucky imaging
    int threads = 2;
    // A frame's brightest 3 x 3 pixels must stand this many times their
    // noise above the background.
    double detection = 5;
};

// What the frames of one series (a pair's or a reference's) add up to.
struct SeriesSums {
    int width = 0;
    int height = 0;
    long frames = 0;
    long used = 0;
    std::array<long, kDiscardKinds> discarded{};
    // The mean normalised power spectrum, height rows of width / 2 + 1
    // (FFTW's half spectrum: row ky, column kx, frequency (kx / width,
    // ky / height) cycles a pixel, ky above height / 2 standing for ky - height).
    std::vector<double> power;
    // The mean shift-and-add image, the brightest speckle at (width / 2,
    // height / 2); background removed.
    std::vector<double> shiftAndAdd;
    // Lucky imaging: the stack of the frames kept, and the four stacks of
    // every fourth frame kept, same centre.
    std::vector<double> lucky;
    std::array<std::vector<double>, 4> luckyParts;
    long luckyUsed = 0;
    std::optional<double> julianDate;  // mean of the frames used, UTC
};

// One series' frames through the sums, a step at a time so that a window
// stays live between steps. Opening checks every file's header (a
// FrameFileError naming the first that is refused) and that all have
// frames of one size.
class SeriesRun {
public:
    SeriesRun(const frames::FrameSeries& series, const SeriesOptions& options);
    ~SeriesRun();
    SeriesRun(const SeriesRun&) = delete;
    SeriesRun& operator=(const SeriesRun&) = delete;
    // Reads and sums up to `frames` frames; false once every frame is in
    // (and for lucky imaging, its second pass done). Throws FrameFileError
    // when a frame cannot be read.
    bool Step(long frames);
    // Frames read of all the run reads (lucky imaging reads its frames twice).
    long Done() const { return done_; }
    long Total() const { return total_; }
    // The sums, once Step has returned false.
    const SeriesSums& Sums() const { return sums_; }

private:
    struct Worker;
    struct Source;
    struct Item;
    void Finish();
    frames::FrameSeries series_;
    SeriesOptions options_;
    std::vector<std::unique_ptr<Worker>> workers_;
    std::unique_ptr<Source> source_;
    SeriesSums sums_;
    long done_ = 0;
    long total_ = 0;
    int pass_ = 1;
    double luckyThreshold_ = 0;
    std::vector<float> quality_;  // per frame, -1 for a frame not used
    std::vector<long> rank_;      // lucky imaging: a chosen frame's rank among those chosen
    // Frames read into a batch by one thread while the last batch is summed.
    struct Batch {
        std::vector<Item> items;
        std::size_t count = 0;  // items kept
        bool spent = false;     // the pass's last frame read
        long readAfter = 0;
        std::exception_ptr error;
    };
    void Fill(Batch& batch, long frames);
    Batch current_, next_;
    long read_ = 0;
    std::thread reader_;
};

// All of a series at once.
SeriesSums SumSeries(const frames::FrameSeries& series, const SeriesOptions& options);

// The measure of a close pair.
struct CloseMeasure {
    Method method = Method::Speckle;
    bool referenceUsed = false;  // speckle: a reference star's spectrum, else the envelope
    bool companion = false;      // false: no companion found (`note` says why)
    std::string note;
    double pa = 0, paSe = 0;    // degrees [0, 360); standard errors
    double sep = 0, sepSe = 0;  // arcseconds
    // The quadrant could not be told: `pa` and `paOther` (pa + 180) both fit.
    bool ambiguous = false;
    double paOther = 0;
    double deltaM = 0, deltaMSe = 0;  // magnitudes
    double ratio = 0;                 // flux ratio, companion / primary
    double residual = 0;              // rms of the fit's residuals, of the mean level
    double dx = 0, dy = 0;            // pixels, primary to companion
    long frames = 0, used = 0;
    std::array<long, kDiscardKinds> discarded{};
    std::optional<double> julianDate;
    std::optional<double> epoch;  // Besselian
    // The pictures: the mean power spectrum (zero frequency at the centre,
    // log scaled), the autocorrelation (zero shift at the centre) and the
    // shift-and-add or lucky image, each width x height, row 0 the bottom.
    int width = 0, height = 0;
    std::vector<float> spectrumPicture, autocorrelationPicture, imagePicture;
};

// The speckle measure of a pair, with a reference star's sums or without
// (nullptr); the calibration turns pixels into PA and separation. Throws
// frames::FrameMeasureError when no frame was used or the reference's
// frames differ in size from the pair's.
CloseMeasure MeasureSpeckle(const SeriesSums& pair, const SeriesSums* reference,
                            const frames::Calibration& calibration);
// The lucky-imaging measure of the stack.
CloseMeasure MeasureLucky(const SeriesSums& pair, const frames::Calibration& calibration);

// A close pair's whole measure, as the window and the command line run it:
// the reference star's series (speckle only, where given), then the pair's,
// then the measure.
struct CloseJob {
    frames::FrameSeries pair;
    std::optional<frames::FrameSeries> reference;
    SeriesOptions options;  // its method decides the measure
    frames::Calibration calibration;
};
class CloseRun {
public:
    // Opens every file (a FrameFileError for the first refused).
    explicit CloseRun(const CloseJob& job);
    // Up to `frames` frames further; false once the measure is made. Throws
    // FrameFileError for a frame that cannot be read and FrameMeasureError
    // when the frames give no measure.
    bool Step(long frames);
    // Frames read of all to be read.
    long Done() const;
    long Total() const;
    // Once Step has returned false.
    const CloseMeasure& Result() const { return result_; }

private:
    CloseJob job_;
    std::unique_ptr<SeriesRun> reference_, pair_;
    std::optional<SeriesSums> referenceSums_;
    CloseMeasure result_;
    bool finished_ = false;
};
// All of it at once.
CloseMeasure MeasureClosePair(const CloseJob& job);

// The measure's figures as the window, the command line and the measures
// log show them: angles to 0.001 degree (as the log keeps them),
// separations to 0.001 arcsecond, magnitudes to 0.01; empty where the
// measure has none (no companion, no time).
struct CloseFigures {
    std::string epoch;     // Besselian, 4 decimals
    std::string pa, paSe;  // degrees
    std::string paOther;   // the other quadrant's angle where ambiguous
    std::string sep, sepSe;
    std::string deltaM, deltaMSe;
    std::string residual;
    std::string quadrant;  // "known", "quadrant ambiguous", or empty
    std::string basis;     // "reference star", "envelope" or "lucky stack"
};
CloseFigures FiguresOf(const CloseMeasure& measure);

// "12 discarded: 9 no signal, 3 saturated", or "none discarded".
std::string DiscardSummary(const CloseMeasure& measure);

}  // namespace dscalc::speckle
