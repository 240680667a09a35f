#include "calibration.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>

#include "common/angles.h"
#include "common/calendar.h"
#include "common/datafiles.h"
#include "common/file_lock.h"
#include "common/measures/csv.h"
#include "common/numbers.h"
#include "common/sky/current_pair.h"
#include "common/sky/orbit_of_date.h"
#include "common/timescales.h"

namespace dscalc::frames {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;

// A straight line y = a + b t by least squares, with the standard error of
// b from the residuals.
struct Line {
    double a = 0, b = 0, bSe = 0, rms = 0;
};

Line FitLine(const std::vector<DriftPoint>& points, double DriftPoint::*value) {
    const double n = static_cast<double>(points.size());
    double meanT = 0, meanV = 0;
    for (const DriftPoint& point : points) {
        meanT += point.seconds;
        meanV += point.*value;
    }
    meanT /= n;
    meanV /= n;
    double stt = 0, stv = 0;
    for (const DriftPoint& point : points) {
        stt += (point.seconds - meanT) * (point.seconds - meanT);
        stv += (point.seconds - meanT) * (point.*value - meanV);
    }
    Line line;
    line.b = stv / stt;
    line.a = meanV - line.b * meanT;
    double squares = 0;
    for (const DriftPoint& point : points) {
        const double r = point.*value - (line.a + line.b * point.seconds);
        squares += r * r;
    }
    line.rms = std::sqrt(squares / n);
    line.bSe = std::sqrt(squares / (n - 2) / stt);
    return line;
}

// A figure of a calibration as the tables show it ("." whatever the
// locale). The figures are bounded where they are made (the scale by
// kMaxScale, west within a turn); one read from an older camera file may
// still be large, which the formatter writes in its exponent form.
std::string Number(double value, int decimals) {
    if (!std::isfinite(value)) return "?";
    return std::string(TrimBlanks(FormatFixed(value, 0, decimals)));
}

// The shortest text that reads back as the same double: a calibration is
// kept as it was made, and one near a bound (a west of 359.99999999) never
// rounds onto it.
std::string Exact(double value) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end.ptr);
}

std::optional<double> ReadNumber(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

const csv::Record kHeader = {"name",    "scale",    "scale_se", "west",
                             "west_se", "mirrored", "method",   "date"};

// The camera file is small: a few hundred cameras at most.
constexpr std::size_t kMaxCameraFileBytes = 256 * 1024;

}  // namespace

DriftCalibration CalibrateByDrift(const std::vector<DriftPoint>& points, double declination) {
    if (!(std::abs(declination) < 90)) {
        throw FrameMeasureError(
            "A star at a pole does not drift: calibrate this camera by a known pair.");
    }
    if (points.size() < 3) {
        throw FrameMeasureError("The drift is too short to fit: " + std::to_string(points.size()) +
                                " frames with the star, at least 3 are needed.");
    }
    const double span = points.back().seconds - points.front().seconds;
    if (!(std::abs(span) >= 1)) {
        throw FrameMeasureError(
            "The drift is too short to fit: its frames span less than a second.");
    }
    const Line x = FitLine(points, &DriftPoint::x);
    const Line y = FitLine(points, &DriftPoint::y);
    const double speed = std::hypot(x.b, y.b);
    if (!(speed * std::abs(span) >= 5)) {
        throw FrameMeasureError(
            "The drift is too short to fit: the star moves less than 5 pixels.");
    }
    DriftCalibration result;
    result.speed = speed;
    result.used = static_cast<int>(points.size());
    double west = std::atan2(y.b, x.b) / kDegree;
    if (west < 0) west += 360;
    result.west = west >= 360 ? west - 360 : west;
    // Errors of the angle and length of the velocity (vx, vy), the two
    // slopes' errors taken as independent.
    result.westSe =
        std::sqrt(std::pow(y.b * x.bSe, 2) + std::pow(x.b * y.bSe, 2)) / (speed * speed) / kDegree;
    const double speedSe = std::sqrt(std::pow(x.b * x.bSe, 2) + std::pow(y.b * y.bSe, 2)) / speed;
    result.scale = kSiderealRate * std::cos(declination * kDegree) / speed;
    result.scaleSe = result.scale * speedSe / speed;
    if (!ScaleInRange(result.scale)) {
        throw FrameMeasureError("The drift gives " + Number(result.scale, 1) +
                                "\"/px, beyond the " + Number(kMaxScale, 0) +
                                "\"/px a camera is taken with: the star moves too slowly.");
    }
    result.residual = std::hypot(x.rms, y.rms);
    return result;
}

std::vector<DriftPoint> DriftPoints(const std::vector<FrameMeasure>& frames) {
    std::vector<DriftPoint> points;
    std::optional<double> origin;
    for (const FrameMeasure& frame : frames) {
        if (frame.rejection != Rejection::None || !frame.julianDate) continue;
        if (!origin) origin = *frame.julianDate;
        points.push_back(
            {(*frame.julianDate - *origin) * 86400.0, frame.primary.x, frame.primary.y});
    }
    return points;
}

Calibration PixelCalibration(bool mirrored) {
    Calibration calibration;
    calibration.scale = 1;
    calibration.west = 0;
    calibration.mirrored = mirrored;
    return calibration;
}

Calibration CalibrateByPair(const PairMeasure& measured, double pa, double sep, bool mirrored) {
    if (!(sep > 0) || !(measured.sep > 0)) {
        throw FrameMeasureError("A pair calibrates only with a separation above 0.");
    }
    Calibration calibration;
    calibration.mirrored = mirrored;
    calibration.method = "pair";
    calibration.scale = sep / measured.sep;
    if (!ScaleInRange(calibration.scale)) {
        throw FrameMeasureError("The known pair gives " + Number(calibration.scale, 1) +
                                "\"/px, beyond the " + Number(kMaxScale, 0) +
                                "\"/px a camera is taken with.");
    }
    const double root = std::sqrt(static_cast<double>(std::max(measured.used, 1)));
    calibration.scaleSe = calibration.scale * (measured.sepSd / root) / measured.sep;
    // measured.pa is 270 + the pixel angle (mirrored: 270 - it), so the
    // pixel angle of the pair is known, and west lies pa - 270 from it.
    const double pixelAngle = mirrored ? 270 - measured.pa : measured.pa - 270;
    double west = mirrored ? pixelAngle + (pa - 270) : pixelAngle - (pa - 270);
    west = std::fmod(west, 360.0);
    if (west < 0) west += 360;
    calibration.west = west >= 360 ? west - 360 : west;
    calibration.westSe = measured.paSd / root;
    return calibration;
}

bool MirroredFromNorthMove(double west, double southX, double southY) {
    const double angle = std::remainder(std::atan2(southY, southX) / kDegree - west, 360.0);
    if (std::abs(angle) < 45 || std::abs(angle) > 135) {
        throw FrameMeasureError(
            "The star's motion as the telescope moved north is not across the drift.");
    }
    // Direct image: north 90 degrees counter-clockwise from west, so south
    // lies 90 degrees clockwise from it.
    return angle > 0;
}

void NorthMove(const std::vector<FrameMeasure>& frames, double& dx, double& dy) {
    const FrameMeasure* first = nullptr;
    const FrameMeasure* last = nullptr;
    for (const FrameMeasure& frame : frames) {
        if (frame.rejection != Rejection::None) continue;
        if (!first) first = &frame;
        last = &frame;
    }
    if (!first || first == last) {
        throw FrameMeasureError(
            "The star is on fewer than two of the frames moved north: the mirror cannot be found.");
    }
    dx = last->primary.x - first->primary.x;
    dy = last->primary.y - first->primary.y;
    if (!(std::hypot(dx, dy) >= 5)) {
        throw FrameMeasureError(
            "The star moves less than 5 pixels on the frames moved north: the mirror cannot be "
            "found.");
    }
}

double DeclinationOfDate(double rightAscension, double declination, double julianDate) {
    const double t = (julianDate - 2451545.0) / 36525.0;  // Julian centuries from J2000
    const double arcsecond = kDegree / 3600;
    const double zeta = (2306.2181 + (0.30188 + 0.017998 * t) * t) * t * arcsecond;
    const double theta = (2004.3109 - (0.42665 + 0.041833 * t) * t) * t * arcsecond;
    const double alpha = rightAscension * 15 * kDegree + zeta;
    const double delta = declination * kDegree;
    const double c =
        std::sin(theta) * std::cos(delta) * std::cos(alpha) + std::cos(theta) * std::sin(delta);
    return std::asin(std::clamp(c, -1.0, 1.0)) / kDegree;
}

namespace {

// "07 34 35.9" or "+31 53 18", as the current-pair file keeps a J2000 place:
// hours or degrees; nothing when it is not three figures within `bound`.
std::optional<double> SexagesimalFigure(const std::string& text, double bound) {
    std::istringstream words(text);
    std::array<std::string, 3> figures;
    for (std::string& figure : figures) {
        if (!(words >> figure)) return std::nullopt;
    }
    std::string more;
    if (words >> more) return std::nullopt;
    const bool south = figures[0].front() == '-';
    if (figures[0].front() == '-' || figures[0].front() == '+') figures[0].erase(0, 1);
    double value = 0, unit = 1;
    for (const std::string& figure : figures) {
        const auto number = ParseNumber(figure);
        if (!number || *number < 0 || (unit < 1 && *number >= 60)) return std::nullopt;
        value += *number * unit;
        unit /= 60;
    }
    if (!(value <= bound)) return std::nullopt;
    return south ? -value : value;
}

}  // namespace

PairPlace CurrentPairPlace() {
    const ReadCurrentPairResult read = ReadCurrentPair();
    if (!read.pair) {
        throw FrameMeasureError(read.damaged ? CurrentPairLine(read)
                                             : "There is no current pair: choose one in tonight "
                                               "(Observe This Pair), or look the pair up.");
    }
    const CurrentPair& pair = *read.pair;
    PairPlace place;
    place.name = pair.discoverer.empty() ? "WDS " + pair.wds : pair.discoverer;
    const auto ra = SexagesimalFigure(pair.rightAscension, 24);
    const auto dec = SexagesimalFigure(pair.declination, 90);
    if (!ra || !dec || *ra >= 24) {
        throw FrameMeasureError("The current pair " + place.name +
                                " has no position in the current-pair file.");
    }
    place.rightAscension = *ra;
    place.declination = *dec;
    return place;
}

PairPlace CataloguePairPlace(const WdsCatalogue& catalogue, const std::string& designation) {
    const std::vector<const WdsPair*> pairs = LookUpPairs(catalogue, designation);
    if (pairs.empty()) {
        throw FrameMeasureError(designation + " is not in the double-star catalogue.");
    }
    const WdsPair& pair = *pairs.front();
    PairPlace place;
    place.name = pair.discoverer.empty()
                     ? "WDS " + pair.wds
                     : pair.discoverer + (pair.components.empty() ? "" : " ") + pair.components;
    place.rightAscension = pair.rightAscension;
    place.declination = pair.declination;
    return place;
}

KnownPair KnownPairFromOrbit(const CatalogueOrbit& orbit, double julianDate) {
    const std::string name = OrbitDesignation(orbit);
    KnownPair known;
    known.epoch = BesselianEpoch(julianDate).Value();
    std::optional<ApparentPosition> place;
    try {
        place = OrbitPositionOfDate(orbit, known.epoch);
    } catch (const Fault&) {
        place.reset();
    }
    if (!place) {
        throw FrameMeasureError("The orbit of " + name + " gives no place at " +
                                Number(known.epoch, 4) + ".");
    }
    if (place->eclipse) {
        throw FrameMeasureError("The orbit of " + name + " puts the companion in eclipse at " +
                                Number(known.epoch, 4) + ": it cannot calibrate.");
    }
    known.pa = place->positionAngle.Value();
    known.sep = place->separation.Value();
    return known;
}

std::filesystem::path CameraFilePath() { return DataDirectory() / "cameras.csv"; }

std::vector<Calibration> ReadCameras() {
    const std::filesystem::path path = CameraFilePath();
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) return {};
    const std::string damaged = "The camera file '" + ShownPath(path) + "' is damaged";
    std::string bytes;
    try {
        bytes = ReadWholeFile(path, kMaxCameraFileBytes);
    } catch (const Fault& fault) {
        throw FrameFileError("The camera file '" + ShownPath(path) +
                             "' cannot be read: " + fault.Message() + ".");
    }
    std::vector<csv::ReadRecord> records;
    try {
        records = csv::ParseRecords(bytes);
    } catch (const csv::SyntaxError& syntax) {
        throw FrameFileError(damaged + " (line " + std::to_string(syntax.Line()) + ").");
    }
    if (records.empty() || records[0].fields != kHeader) {
        throw FrameFileError(damaged + " (its first line is not its header).");
    }
    std::vector<Calibration> cameras;
    for (std::size_t i = 1; i < records.size(); ++i) {
        const csv::Record& fields = records[i].fields;
        const std::string where = damaged + " (line " + std::to_string(records[i].line) + ").";
        if (fields.size() != kHeader.size()) throw FrameFileError(where);
        Calibration camera;
        camera.camera = csv::UnguardText(fields[0]);
        const auto scale = ReadNumber(fields[1]);
        const auto scaleSe = ReadNumber(fields[2]);
        const auto west = ReadNumber(fields[3]);
        const auto westSe = ReadNumber(fields[4]);
        if (!scale || !scaleSe || !west || !westSe || !(*scale > 0) || *scaleSe < 0 || *west < 0 ||
            *west >= 360 || *westSe < 0 || (fields[5] != "0" && fields[5] != "1")) {
            throw FrameFileError(where);
        }
        camera.scale = *scale;
        camera.scaleSe = *scaleSe;
        camera.west = *west;
        camera.westSe = *westSe;
        camera.mirrored = fields[5] == "1";
        camera.method = csv::UnguardText(fields[6]);
        camera.date = csv::UnguardText(fields[7]);
        cameras.push_back(camera);
    }
    return cameras;
}

std::optional<Calibration> FindCamera(const std::string& name) {
    const std::string wanted = Trimmed(name);
    for (const Calibration& camera : ReadCameras()) {
        if (Trimmed(camera.camera) == wanted) return camera;
    }
    return std::nullopt;
}

Calibration CameraNamed(const std::string& typed, const std::string& caption) {
    const std::string name = Trimmed(typed);
    if (name.empty()) throw InputRefused("Type the name of a camera of the camera file. ", caption);
    std::optional<Calibration> camera;
    try {
        camera = FindCamera(name);
    } catch (const FrameFileError& fault) {
        throw InputRefused(fault.what(), caption);
    }
    if (!camera) {
        throw InputRefused("There is no camera called '" + name + "' in the camera file " +
                               ShownPath(CameraFilePath()) + ". ",
                           caption);
    }
    return *camera;
}

void SaveCamera(const Calibration& camera) {
    const DataFileLock lock(DataDirectory() / ".cameras.csv.lock", "camera file",
                            "Measures from Frames");
    std::vector<Calibration> cameras = ReadCameras();
    const std::string name = Trimmed(camera.camera);
    bool replaced = false;
    for (Calibration& kept : cameras) {
        if (Trimmed(kept.camera) == name) {
            kept = camera;
            kept.camera = name;
            replaced = true;
        }
    }
    if (!replaced) {
        cameras.push_back(camera);
        cameras.back().camera = name;
    }
    std::string bytes = csv::FormatRecord(kHeader);
    for (const Calibration& kept : cameras) {
        bytes +=
            csv::FormatRecord({csv::GuardText(kept.camera), Exact(kept.scale), Exact(kept.scaleSe),
                               Exact(kept.west), Exact(kept.westSe), kept.mirrored ? "1" : "0",
                               csv::GuardText(kept.method), csv::GuardText(kept.date)});
    }
    WriteWholeFile(CameraFilePath(), bytes);
}

std::string DateOfJulianDate(double julianDate) {
    // The civil day begins at 0 h UT, half a day before its Julian date.
    const CivilDate date = CivilDateOf(static_cast<std::int64_t>(std::floor(julianDate + 0.5)));
    char text[80];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d", static_cast<long long>(date.year),
                  date.month, date.day);
    return text;
}

measures::Row CameraMeasureRow(double julianDate, const std::string& calculator) {
    using measures::Column;
    using measures::IndexOf;
    measures::Row row{};
    const double dayFraction = julianDate + 0.5 - std::floor(julianDate + 0.5);
    long long seconds = std::llround(dayFraction * 86400);
    std::string date = DateOfJulianDate(julianDate);
    if (seconds >= 86400) {
        seconds -= 86400;
        date = DateOfJulianDate(julianDate + 0.5);
    }
    const auto two = [](long long value) {
        return std::string(value < 10 ? "0" : "") + std::to_string(value);
    };
    row[IndexOf(Column::Calculator)] = calculator;
    row[IndexOf(Column::UtDate)] = date;
    row[IndexOf(Column::UtTime)] =
        two(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
    double latitude = 0, longitude = 0;
    try {
        const Site site = ReadSite();
        latitude = site.latitude;
        longitude = site.longitude;
    } catch (const Fault&) {
        // No site: the log keeps 0, as for a reduction without one.
    }
    row[IndexOf(Column::Latitude)] = FormatFixed(latitude, 0, 5);
    row[IndexOf(Column::Longitude)] = FormatFixed(longitude, 0, 5);
    return row;
}

std::string CalibrationText(const Calibration& calibration) {
    std::string text = calibration.camera.empty() ? std::string() : calibration.camera + ": ";
    text += Number(calibration.scale, 4) + "\"/px";
    if (calibration.scaleSe > 0) text += " (±" + Number(calibration.scaleSe, 4) + ")";
    // West is a direction: 359.999 shows as 0.00, never 360.00.
    text += ", west " +
            (std::isfinite(calibration.west) ? PositionAngleText(calibration.west, 0, 2) : "?") +
            "°";
    if (calibration.westSe > 0) text += " (±" + Number(calibration.westSe, 2) + "°)";
    if (calibration.mirrored) text += ", mirrored";
    if (calibration.method == "typed") {
        text += ", typed";
    } else if (calibration.method == "pair") {
        text += ", by a known pair";
    } else if (!calibration.method.empty()) {
        text += ", by " + calibration.method;
    }
    if (!calibration.date.empty()) text += " on " + calibration.date;
    return text;
}

}  // namespace dscalc::frames
