// Measuring a pair on camera frames: each star's centroid from a fitted
// profile, the pair followed from frame to frame, frames that cannot be
// trusted rejected with their reasons, and the position angle and separation
// from what is left, through the camera's calibration.
//
// Pixel co-ordinates here are from 0: pixel (x, y) covers [x - 0.5, x + 0.5)
// and is the FITS pixel (x + 1, y + 1).
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fits.h"

namespace dscalc::frames {

// FWHM of a Gaussian = 2 sqrt(2 ln 2) sigma.
inline constexpr double kFwhmPerSigma = 2.3548200450309493;

// One star of a fit: its centre (pixels), peak above the background, and
// sigma of the circular Gaussian (pixels).
struct Star {
    double x = 0;
    double y = 0;
    double amplitude = 0;
    double sigma = 0;
};

// Fits circular Gaussians with one common constant background to the
// pixels of the box [x0, x1) x [y0, y1) (clipped to the frame), all stars
// at once, by Levenberg-Marquardt on the normal equations (Eigen's LDLT
// for each step). Undefined (NaN) pixels are left out. `stars` holds the
// starting values and receives the fit. False when the fit does not
// converge or ends on a star that cannot be (sigma below 0.3 px or above
// the box, amplitude not positive, centre outside the box).
bool FitStars(const Frame& frame, int x0, int y0, int x1, int y1, std::vector<Star>& stars,
              double& background);

// Why a frame was not used.
enum class Rejection {
    None,
    NoStar,     // no star above the noise where one was expected
    SameStar,   // both positions ended on one star
    Edge,       // a star too near the frame's edge
    Undefined,  // undefined (NaN) pixels on a star
    Saturated,  // a star's peak at the camera's saturation
    FitFailed,  // the profile fit did not converge
    Width,      // a star's width far from its median over the frames
    Clipped,    // PA or separation beyond 3 sigma of the frames' mean
};
inline constexpr int kRejectionKinds = 9;
// "no star", "same star", "at the edge", ... as the tables show it.
const char* RejectionText(Rejection rejection);

// A camera's orientation and scale.
struct Calibration {
    std::string camera;  // its name in the camera file
    double scale = 0;    // arcseconds per pixel
    double scaleSe = 0;  // standard error, 0 when unknown
    // The direction of west in the frame: degrees counter-clockwise from the
    // +x axis (y up), as a star drifts with the drive off.
    double west = 0;
    double westSe = 0;
    // The frame is the mirror image of the sky (a star diagonal): position
    // angles run clockwise in it.
    bool mirrored = false;
    std::string method;  // "drift", "pair" or "typed"
    std::string date;    // yyyy-mm-dd it was made
};

// The position angle (degrees, [0, 360)) and separation (arcseconds) of the
// pixel vector (dx, dy) from the primary to the companion.
void SkyVector(double dx, double dy, const Calibration& calibration, double& pa, double& sep);
// The other way: the pixel vector of a given PA and separation.
void PixelVector(double pa, double sep, const Calibration& calibration, double& dx, double& dy);

// One frame's measure.
struct FrameMeasure {
    std::string file;
    long index = 0;                    // frame in its file, from 0
    std::optional<double> julianDate;  // middle of the exposure, UTC
    Star primary;
    Star companion;
    double background = 0;
    double pa = 0;   // degrees
    double sep = 0;  // arcseconds
    Rejection rejection = Rejection::None;
};

struct TrackOptions {
    // How far from the position expected (the click, or the last frame's)
    // a star is looked for, pixels.
    double searchRadius = 12;
    // A star's peak must stand this many times the background's noise above it.
    double detection = 5;
    // A frame whose star's FWHM is beyond this factor of (or below its
    // inverse times) the median FWHM of that star is rejected.
    double widthRatio = 1.5;
    double clipSigma = 3;
};

// Follows a pair through frames given one after another.
class PairTracker {
public:
    // The positions clicked near the primary and the companion on the
    // first frame.
    PairTracker(double primaryX, double primaryY, double companionX, double companionY,
                TrackOptions options = {});
    // Measures one frame (in pixels; PA and separation are set by Summarise).
    FrameMeasure Measure(const Frame& frame, std::optional<double> saturation);

private:
    TrackOptions options_;
    double px_, py_, cx_, cy_;        // expected positions
    double sigma1_ = 0, sigma2_ = 0;  // the last good widths; 0 before the first
    bool first_ = true;
};

// One star followed through frames (a drift).
class StarTracker {
public:
    StarTracker(double x, double y, TrackOptions options = {});
    FrameMeasure Measure(const Frame& frame, std::optional<double> saturation);

private:
    TrackOptions options_;
    double x_, y_;
    double vx_ = 0, vy_ = 0;  // pixels per frame, from the last two good frames
    double sigma_ = 0;
    int good_ = 0;
};

// The measure of a pair from its frames.
struct PairMeasure {
    double pa = 0, paSd = 0;    // degrees
    double sep = 0, sepSd = 0;  // arcseconds
    int used = 0;
    int rejected = 0;
    std::array<int, kRejectionKinds> rejections{};  // by Rejection
    std::optional<double> julianDate;               // mean of the frames used
    std::optional<double> epoch;                    // Besselian
};

// Rejects the frames whose widths are off their median, sets every frame's
// PA and separation through the calibration, clips at 3 sigma (again until
// none goes) and averages what is left, PA as angles. Throws
// FrameMeasureError when fewer than two frames are left.
class FrameMeasureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
PairMeasure Summarise(std::vector<FrameMeasure>& frames, const Calibration& calibration,
                      const TrackOptions& options = {});

// The frames of several files, single frames or cubes, in the order given,
// each with the middle of its exposure: the file's DATE-OBS (or the typed
// UTC Julian date where it has none) plus EXPTIME / 2, and for frame k of a
// cube k times the frame interval (typed, or the EXPTIME) after that.
struct FrameSeries {
    std::vector<std::filesystem::path> files;
    std::optional<double> typedJulianDate;
    std::optional<double> interval;  // seconds
};
// Calls `each` for every frame, with a FrameMeasure holding its file, index
// and time, and the file's saturation; `each` returns false to stop (a
// Cancel), and so does ForEachFrame. A file that cannot be read throws its
// FrameFileError; the frames before it have been given.
// The middle of the exposure of frame `k` of a file that is frame `ordinal`
// of the series (both from 0), UTC: the file's own time (DATE-OBS plus half
// its EXPTIME) and k frame intervals after it; for a file without DATE-OBS
// the typed time of the series' first frame and `ordinal` frame intervals
// after it, so that single frames without times follow one another. The
// frame interval is `interval` where given, else the file's EXPTIME.
std::optional<double> FrameJulianDate(const FrameFileInfo& info, long k, long ordinal,
                                      std::optional<double> typedJulianDate,
                                      std::optional<double> interval);
using EachFrame =
    std::function<bool(const Frame&, FrameMeasure&, std::optional<double> saturation)>;
bool ForEachFrame(const FrameSeries& series, const EachFrame& each);

// Rejected frames as "12 rejected: 9 no star, 3 saturated", or "none rejected".
std::string RejectionSummary(const PairMeasure& measure);

// The table of the frames of a measure, one row a frame, as the window
// exports it and the command line writes it: the columns' names, and a
// frame's cells. The positions (FITS pixels, from 1), widths, PA and
// separation are blank for a frame with no fit to stand on (rejected for
// anything but the 3-sigma clip, a width off the median included); the PA
// is shown within 0..360. The file name is as it is: a CSV writer guards it.
const std::vector<std::string>& FrameTableColumns();
std::vector<std::string> FrameTableCells(const FrameMeasure& frame);

}  // namespace dscalc::frames
