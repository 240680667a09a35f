#include "frames.h"

#include <cmath>
#include <optional>

#include "common/frames/calibration.h"
#include "common/frames/fits.h"
#include "common/frames/measure.h"
#include "common/numbers.h"
#include "common/timescales.h"
#include "options.h"
#include "run.h"
#include "table.h"

namespace dscalc::cli {

namespace {

using namespace dscalc::frames;

constexpr const char* kHelp =
    "Usage: dscalc frames [OPTION]... FILE...\n"
    "A pair's position angle and separation measured on FITS frames (single frames\n"
    "or cubes, in the order given), as the Measures from Frames window measures it;\n"
    "or a camera calibrated on them.\n\n"
    "The pair (pixel co-ordinates as FITS counts them, the first pixel 1,1):\n"
    "      --primary X,Y    near the primary on the first frame\n"
    "      --companion X,Y  near the companion on the first frame\n"
    "The calibration:\n"
    "      --camera NAME    a camera of the camera file (cameras.csv in the data folder)\n"
    "      --scale ARCSEC --west DEG [--mirrored]\n"
    "                       typed: arcseconds a pixel, the direction of west in\n"
    "                       degrees counter-clockwise from the +x axis, a mirror image\n"
    "      --date DATE      the UTC date and time (yyyy-mm-ddThh:mm:ss) of frames\n"
    "                       without DATE-OBS\n"
    "      --interval SEC   the time from one frame of a cube to the next (by default\n"
    "                       its EXPTIME)\n"
    "      --per-frame      a line for every frame instead of the measure\n\n"
    "Calibrating a camera instead (with --save NAME it goes into the camera file):\n"
    "      --drift --star X,Y --dec DEG\n"
    "                       a star drifting with the drive off, near X,Y on the\n"
    "                       first frame, at declination DEG\n"
    "      --known-pa DEG --known-sep ARCSEC [--mirrored] with --primary, --companion\n"
    "                       a pair of known position angle and separation\n"
    "      --save NAME      keep the calibration as camera NAME\n\n"
    "Options:\n"
    "      --csv            CSV with a header line (RFC 4180)\n"
    "      --json           one JSON object a line, every figure a string\n"
    "  -h, --help           this help\n"
    "      --version        the version\n\n"
    "The measure is one line: files, frames, used, rejected, epoch, pa, pa_sd, sep,\n"
    "sep_sd, camera, and the rejections by reason. Exit status: 0 measured, 1 the\n"
    "frames or the calibration could not give a measure (why on standard error),\n"
    "2 the command line is wrong.\n";

// "X,Y" in FITS pixels, as 0-based co-ordinates.
std::optional<std::pair<double, double>> ReadPoint(const std::string& text) {
    const auto comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const auto x = ParseNumber(text.substr(0, comma));
    const auto y = ParseNumber(text.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return std::pair{*x - 1, *y - 1};
}

std::string Fixed(double value, int decimals) { return FormatFixed(value, 0, decimals); }

}  // namespace

std::vector<KnownOption> FramesOptions() {
    return {{"primary"},       {"companion"},   {"camera"},
            {"scale"},         {"west"},        {"mirrored", false},
            {"date"},          {"interval"},    {"per-frame", false},
            {"drift", false},  {"star"},        {"dec"},
            {"known-pa"},      {"known-sep"},   {"save"},
            {"csv", false},    {"json", false}, {"help", false},
            {"version", false}};
}

int RunFramesCommand(const std::vector<std::string>& arguments, std::ostream& out,
                     std::ostream& err) {
    Options options;
    std::string wrong = ParseOptions(arguments, 1, FramesOptions(), options);
    if (wrong.empty() && options.Has("help")) {
        out << kHelp;
        return kAllGiven;
    }
    if (wrong.empty() && options.Has("version")) {
        out << VersionLine();
        return kAllGiven;
    }
    const bool drift = options.Has("drift");
    const bool byPair = options.Has("known-pa") || options.Has("known-sep");
    const auto number = [&](const char* name) -> std::optional<double> {
        const auto text = options.Value(name);
        if (!text || !wrong.empty()) return std::nullopt;
        const auto value = ParseNumber(*text);
        if (!value) wrong = "--" + std::string(name) + ": '" + *text + "' is not a number";
        return value;
    };
    const auto point = [&](const char* name) -> std::optional<std::pair<double, double>> {
        const auto text = options.Value(name);
        if (!text || !wrong.empty()) return std::nullopt;
        const auto value = ReadPoint(*text);
        if (!value) wrong = "--" + std::string(name) + ": '" + *text + "' is not X,Y";
        return value;
    };
    if (wrong.empty() && options.Has("csv") && options.Has("json")) {
        wrong = "--csv and --json exclude each other";
    }
    if (wrong.empty() && options.positional.empty()) wrong = "no FITS file given";
    if (wrong.empty() && drift && byPair) wrong = "--drift and --known-pa exclude each other";
    if (wrong.empty() && drift && (!options.Has("star") || !options.Has("dec"))) {
        wrong = "--drift needs --star X,Y and --dec DEG";
    }
    if (wrong.empty() && !drift && (!options.Has("primary") || !options.Has("companion"))) {
        wrong = "--primary X,Y and --companion X,Y are needed";
    }
    if (wrong.empty() && byPair && (!options.Has("known-pa") || !options.Has("known-sep"))) {
        wrong = "--known-pa and --known-sep go together";
    }
    const bool typed = options.Has("scale") || options.Has("west");
    if (wrong.empty() && !drift && !byPair && options.Has("camera") == typed) {
        wrong = typed ? "--camera and --scale/--west exclude each other"
                      : "a calibration is needed: --camera NAME, or --scale and --west";
    }
    if (wrong.empty() && typed && (!options.Has("scale") || !options.Has("west"))) {
        wrong = "--scale and --west go together";
    }
    if (wrong.empty() && options.Has("save") && !drift && !byPair) {
        wrong = "--save keeps a calibration: with --drift or --known-pa";
    }
    const auto primary = point("primary");
    const auto companion = point("companion");
    const auto star = point("star");
    const auto scale = number("scale");
    const auto west = number("west");
    const auto declination = number("dec");
    const auto interval = number("interval");
    const auto knownPa = number("known-pa");
    const auto knownSep = number("known-sep");
    FrameSeries source;
    source.files.assign(options.positional.begin(), options.positional.end());
    source.interval = interval;
    if (wrong.empty()) {
        if (const auto date = options.Value("date")) {
            const auto instant = ParseFitsDate(*date);
            if (!instant) {
                wrong = "--date: '" + *date + "' is not yyyy-mm-ddThh:mm:ss";
            } else {
                source.typedJulianDate = JulianDateOf(*instant);
            }
        }
    }
    if (wrong.empty() && scale && !(*scale > 0)) wrong = "--scale must be above 0";
    if (wrong.empty() && interval && !(*interval > 0)) wrong = "--interval must be above 0";
    if (!wrong.empty()) {
        UsageError(err, "frames", "[OPTION]... FILE...", wrong);
        return kUsage;
    }
    const Format format = options.Has("csv")    ? Format::Csv
                          : options.Has("json") ? Format::Json
                                                : Format::Tabs;
    const std::string prefix = "dscalc frames: ";
    try {
        if (drift) {
            StarTracker tracker(star->first, star->second);
            std::vector<FrameMeasure> frames;
            bool timed = true;
            ForEachFrame(source, [&](const Frame& frame, FrameMeasure& meta,
                                     std::optional<double> saturation) {
                FrameMeasure measure = tracker.Measure(frame, saturation);
                measure.file = meta.file;
                measure.index = meta.index;
                measure.julianDate = meta.julianDate;
                timed = timed && meta.julianDate.has_value();
                frames.push_back(measure);
                return true;
            });
            if (!timed) {
                err << prefix
                    << "a frame has no time: give --date for frames without DATE-OBS, and "
                       "--interval for a cube without EXPTIME.\n";
                return kRefused;
            }
            const DriftCalibration found = CalibrateByDrift(DriftPoints(frames), *declination);
            Calibration calibration;
            calibration.camera = options.Value("save").value_or("");
            calibration.scale = found.scale;
            calibration.scaleSe = found.scaleSe;
            calibration.west = found.west;
            calibration.westSe = found.westSe;
            calibration.mirrored = options.Has("mirrored");
            calibration.method = "drift";
            calibration.date = DateOfJulianDate(*frames.front().julianDate);
            TableWriter table(
                out, format,
                {"frames", "used", "scale", "scale_se", "west", "west_se", "residual", "camera"});
            table.Row({std::to_string(frames.size()), std::to_string(found.used),
                       Fixed(found.scale, 5), Fixed(found.scaleSe, 5), Fixed(found.west, 3),
                       Fixed(found.westSe, 3), Fixed(found.residual, 3), calibration.camera});
            if (options.Has("save")) SaveCamera(calibration);
            return kAllGiven;
        }
        Calibration calibration;
        if (byPair) {
            calibration = PixelCalibration(options.Has("mirrored"));
        } else if (const auto name = options.Value("camera")) {
            const auto camera = FindCamera(*name);
            if (!camera) {
                err << prefix << "no camera called '" << *name << "' in the camera file.\n";
                return kRefused;
            }
            calibration = *camera;
        } else {
            calibration.scale = *scale;
            calibration.west = *west;
            calibration.mirrored = options.Has("mirrored");
            calibration.method = "typed";
        }
        PairTracker tracker(primary->first, primary->second, companion->first, companion->second);
        std::vector<FrameMeasure> frames;
        ForEachFrame(source,
                     [&](const Frame& frame, FrameMeasure& meta, std::optional<double> saturation) {
                         FrameMeasure measure = tracker.Measure(frame, saturation);
                         measure.file = meta.file;
                         measure.index = meta.index;
                         measure.julianDate = meta.julianDate;
                         frames.push_back(measure);
                         return true;
                     });
        std::optional<PairMeasure> measure;
        std::string refusal;
        try {
            measure = Summarise(frames, calibration);
        } catch (const FrameMeasureError& error) {
            refusal = error.what();
        }
        if (byPair && measure) {
            Calibration found =
                CalibrateByPair(*measure, *knownPa, *knownSep, options.Has("mirrored"));
            found.camera = options.Value("save").value_or("");
            if (measure->julianDate) found.date = DateOfJulianDate(*measure->julianDate);
            TableWriter table(out, format,
                              {"frames", "used", "scale", "scale_se", "west", "west_se", "camera"});
            table.Row({std::to_string(frames.size()), std::to_string(measure->used),
                       Fixed(found.scale, 5), Fixed(found.scaleSe, 5), Fixed(found.west, 3),
                       Fixed(found.westSe, 3), found.camera});
            if (options.Has("save")) SaveCamera(found);
            return kAllGiven;
        }
        if (options.Has("per-frame")) {
            TableWriter table(out, format,
                              {"file", "frame", "jd", "x1", "y1", "x2", "y2", "fwhm1", "fwhm2",
                               "pa", "sep", "status"});
            for (const FrameMeasure& frame : frames) {
                const bool used = frame.rejection == Rejection::None;
                const bool fitted = used || frame.rejection == Rejection::Width ||
                                    frame.rejection == Rejection::Clipped;
                const auto shown = [&](double value, int decimals) {
                    return fitted ? Fixed(value, decimals) : std::string();
                };
                table.Row({frame.file, std::to_string(frame.index + 1),
                           frame.julianDate ? Fixed(*frame.julianDate, 6) : "",
                           shown(frame.primary.x + 1, 3), shown(frame.primary.y + 1, 3),
                           shown(frame.companion.x + 1, 3), shown(frame.companion.y + 1, 3),
                           shown(frame.primary.sigma * kFwhmPerSigma, 2),
                           shown(frame.companion.sigma * kFwhmPerSigma, 2),
                           fitted && frame.rejection != Rejection::Width ? Fixed(frame.pa, 2) : "",
                           fitted && frame.rejection != Rejection::Width ? Fixed(frame.sep, 3) : "",
                           RejectionText(frame.rejection)});
            }
            if (!refusal.empty()) err << prefix << refusal << '\n';
            return refusal.empty() ? kAllGiven : kRefused;
        }
        if (!refusal.empty()) {
            err << prefix << refusal << '\n';
            return kRefused;
        }
        TableWriter table(out, format,
                          {"files", "frames", "used", "rejected", "epoch", "pa", "pa_sd", "sep",
                           "sep_sd", "camera", "rejections"});
        table.Row({std::to_string(source.files.size()), std::to_string(frames.size()),
                   std::to_string(measure->used), std::to_string(measure->rejected),
                   measure->epoch ? Fixed(*measure->epoch, 4) : "", Fixed(measure->pa, 2),
                   Fixed(measure->paSd, 2), Fixed(measure->sep, 3), Fixed(measure->sepSd, 3),
                   CalibrationText(calibration), RejectionSummary(*measure)});
        if (!measure->epoch) {
            err << prefix << "no epoch: a frame has no DATE-OBS (give --date).\n";
        }
        return kAllGiven;
    } catch (const FrameFileError& error) {
        err << prefix << error.what() << '\n';
    } catch (const FrameMeasureError& error) {
        err << prefix << error.what() << '\n';
    } catch (const Fault& fault) {
        err << prefix << WithFinalStop(fault.Message()) << '\n';
    }
    return kRefused;
}

}  // namespace dscalc::cli
