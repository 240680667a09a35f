// A camera's calibration: by a star's drift with the drive off, by a pair of
// known position angle and separation, or typed; kept by camera name in the
// camera file of the data folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/measures/log.h"
#include "common/sky/orbit_catalogue.h"
#include "common/sky/wds_catalogue.h"
#include "measure.h"

namespace dscalc::frames {

// The sky turns 15.0410686 arcseconds a second of mean solar time (360
// degrees in the sidereal day of 86164.0905 s): a star on the equator
// drifts that fast with the drive off, one at declination d that times
// cos d.
inline constexpr double kSiderealRate = 15.0410686;

// A star's centroid at a time (seconds from any origin).
struct DriftPoint {
    double seconds = 0;
    double x = 0;
    double y = 0;
};

// What a drift gives: the direction of west and the scale, with standard
// errors from the scatter about the fitted lines.
struct DriftCalibration {
    double west = 0;    // degrees counter-clockwise from +x, [0, 360)
    double westSe = 0;  // degrees
    double scale = 0;   // arcseconds per pixel
    double scaleSe = 0;
    double speed = 0;     // pixels per second
    double residual = 0;  // rms of the centroids about the line, pixels
    int used = 0;
};

// The largest scale a camera is taken with, seconds of arc a pixel: a
// degree a pixel, well beyond any camera behind a telescope (a wide-field
// guide camera is some tens). A typed scale and a calibration's are held to
// above 0 and at most this, so that every figure made from one is a number
// the tables can show.
inline constexpr double kMaxScale = 3600;
// Whether a scale lies in that range (a NaN does not).
inline bool ScaleInRange(double scale) { return scale > 0 && scale <= kMaxScale; }
// The box of a typed scale out of range.
inline constexpr const char* kScaleRangeText =
    "The scale must lie above 0 and at most 3600 seconds of arc a pixel. ";

// Fits x(t) and y(t) with straight lines. Throws FrameMeasureError when
// the drift cannot give a calibration: a declination at or beyond a pole,
// fewer than 3 points, under a second of time, or a motion under 5 pixels
// ("too short to fit"), or a scale beyond kMaxScale.
DriftCalibration CalibrateByDrift(const std::vector<DriftPoint>& points, double declination);

// The drift points of the frames a StarTracker measured (those used, with a
// time), seconds from the first frame's time.
std::vector<DriftPoint> DriftPoints(const std::vector<FrameMeasure>& frames);

// The calibration a pair of known PA (degrees) and separation (arcseconds)
// gives from its measure in pixels: `measured` as Summarise gives it with
// PixelCalibration(mirrored). Throws FrameMeasureError when the scale
// found is beyond kMaxScale.
Calibration CalibrateByPair(const PairMeasure& measured, double pa, double sep, bool mirrored);
// Scale 1 and west along +x: the PA and separation Summarise gives with it
// are the pixel vector's.
Calibration PixelCalibration(bool mirrored);

// Whether the frame is a mirror image, from the direction of west and that
// of a star's motion while the telescope is moved north (the star moves
// south in the field). Throws FrameMeasureError when that motion is not
// across the drift (within 45 degrees of west or east).
bool MirroredFromNorthMove(double west, double southX, double southY);

// The motion of a star tracked by a StarTracker while the telescope was
// moved north, drive on: from its first to its last frame used, pixels.
// Throws FrameMeasureError for fewer than two frames with the star, or a
// motion under 5 pixels.
void NorthMove(const std::vector<FrameMeasure>& frames, double& dx, double& dy);

// The declination (degrees) of date `julianDate` of a star whose J2000 place
// is (`rightAscension` hours, `declination` degrees): the mean place
// precessed by the IAU 1976 angles (Lieske 1977, as Meeus, Astronomical
// Algorithms, chapter 21, gives them). A drift's rate follows the star's
// declination of the night: the up to 0.14 degrees (20" a year) of a
// quarter century since 2000 would put up to 1.4 % on the scale at +80.
double DeclinationOfDate(double rightAscension, double declination, double julianDate);

// A pair's J2000 place, for the declination of a drift.
struct PairPlace {
    std::string name;           // "STF 1110 AB", or "WDS 07346+3153"
    double rightAscension = 0;  // hours
    double declination = 0;     // degrees
};
// The current pair's (chosen in tonight). Throws FrameMeasureError saying
// why when there is none, its file does not read or it has no place.
PairPlace CurrentPairPlace();
// A pair of the double-star catalogue by its designation (as LookUpPairs
// takes it; the pairs of one system share its primary's place, the first
// stands for them). Throws FrameMeasureError when the catalogue has none.
PairPlace CataloguePairPlace(const WdsCatalogue& catalogue, const std::string& designation);

// A known pair's position angle (degrees, [0, 360), equinox of date) and
// separation (arcseconds) from an orbit of the orbit catalogue at
// `julianDate` (UTC). Throws FrameMeasureError when the orbit gives no
// place then, or the companion is in eclipse.
struct KnownPair {
    double pa = 0;
    double sep = 0;
    double epoch = 0;  // Besselian
};
KnownPair KnownPairFromOrbit(const CatalogueOrbit& orbit, double julianDate);

// The camera file: DataDirectory() / "cameras.csv", a header row, then one
// CSV row (RFC 4180) per camera: name, scale, scale_se, west, west_se,
// mirrored (0 or 1), method, date.
std::filesystem::path CameraFilePath();
// Every camera of the file; none when there is no file. Throws
// FrameFileError naming the file when it is damaged.
std::vector<Calibration> ReadCameras();
// The camera of that name (names compared as typed, blanks at the ends
// aside); nothing when there is none.
std::optional<Calibration> FindCamera(const std::string& name);
// The camera a window's Camera field names, for its Use button: an empty
// field, a name the file has not, or a damaged file ends the click with its
// box, under the window's caption.
Calibration CameraNamed(const std::string& typed, const std::string& caption);
// Adds the camera, or replaces the one of the same name, writing the file
// whole (a temporary file, then a rename). A file fault when it cannot be
// written; a damaged file is refused (FrameFileError), never overwritten.
// The file is read and written under its lock (.cameras.csv.lock beside it),
// so that two processes saving at once each keep their camera; one that
// cannot be locked is an InputRefused.
void SaveCamera(const Calibration& camera);

// The UTC date, yyyy-mm-dd, of a Julian date: the civil date JulianDate counts
// from (the Gregorian calendar for every year).
std::string DateOfJulianDate(double julianDate);

// The measures log's row of a measure made on camera frames whose mean
// time is `julianDate` (UTC), every cell but the figures, the method and the
// notes: the UT date and time (to the second, carried into the next day at
// midnight), the calculator, and the site of the location file (0, 0 when
// there is none, as for a reduction without one).
measures::Row CameraMeasureRow(double julianDate, const std::string& calculator);

// The calibration as a line: "Mono 1: 0.1234"/px (±0.0001), west 271.23° (±0.01°),
// mirrored, by drift on 2026-12-17".
std::string CalibrationText(const Calibration& calibration);

}  // namespace dscalc::frames
