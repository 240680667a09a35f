#include "frames.h"

#include <cmath>
#include <limits>
#include <optional>

#include "boxes.h"
#include "cases.h"
#include "common/angles.h"
#include "common/datafiles.h"
#include "common/frames/calibration.h"
#include "common/frames/fits.h"
#include "common/frames/measure.h"
#include "common/measures/csv.h"
#include "common/numbers.h"
#include "common/sky/orbit_catalogue.h"
#include "common/sky/wds_catalogue.h"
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
    "                       typed: arcseconds a pixel (above 0, at most 3600), the\n"
    "                       direction of west in degrees counter-clockwise from the\n"
    "                       +x axis (any number, taken within a turn), a mirror image\n"
    "      --date DATE      the UTC date and time (yyyy-mm-ddThh:mm:ss) of frames\n"
    "                       without DATE-OBS\n"
    "      --interval SEC   the time from one frame of a cube to the next (by default\n"
    "                       its EXPTIME)\n"
    "      --per-frame      a line for every frame instead of the measure\n\n"
    "Calibrating a camera instead (with --save NAME it goes into the camera file):\n"
    "      --drift --star X,Y --dec DEG\n"
    "                       a star drifting with the drive off, near X,Y on the\n"
    "                       first frame, at declination DEG\n"
    "      --dec-of DESIGNATION  instead of --dec: the declination of date of a pair\n"
    "                       of the double-star catalogue (wdsweb_summ2.txt in the\n"
    "                       data folder), or of the current pair with 'current'\n"
    "      --known-pa DEG --known-sep ARCSEC [--mirrored] with --primary, --companion\n"
    "                       a pair of known position angle and separation\n"
    "      --known-orbit DESIGNATION [--orbit-reference REF]\n"
    "                       instead of --known-pa and --known-sep: the pair's place\n"
    "                       at the frames' date from its orbit in the orbit catalogue\n"
    "                       (orb6orbits.txt in the data folder); REF picks one of\n"
    "                       several orbits by its reference\n"
    "      --north --star X,Y with --camera NAME or --scale, --west\n"
    "                       frames on which the telescope was moved north (drive\n"
    "                       on): whether the image is mirrored, from the star's motion\n"
    "      --save NAME      keep the calibration as camera NAME\n\n"
    "Options:\n"
    "      --csv            CSV with a header line (RFC 4180)\n"
    "      --json           one JSON object a line, every figure a string; a byte\n"
    "                       that is not UTF-8 is written as \\ufffd\n"
    "  -h, --help           this help\n"
    "      --version        the version\n\n"
    "Pixels X,Y lie within 1000000 of 0; --dec from -90 to 90; --interval above 0\n"
    "and at most 86400; --known-pa from 0 to 360; --known-sep above 0, at most 36000.\n\n"
    "The measure is one line: files, frames, used, rejected, epoch, pa, pa_sd, sep,\n"
    "sep_sd, camera, and the rejections by reason, the window's figures; the\n"
    "per-frame table is the window's export. Exit status: 0 measured, 1 the frames\n"
    "or the calibration could not give a measure (why on standard error), 2 the\n"
    "command line is wrong.\n";

// A pixel co-ordinate given is at most this far from the frame's origin:
// beyond any frame a camera makes, and far inside what an int counts.
constexpr double kMaxPixel = 1e6;

// "X,Y" in FITS pixels, as 0-based co-ordinates.
std::optional<std::pair<double, double>> ReadPoint(const std::string& text) {
    const auto comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    try {
        const auto x = ParseNumber(text.substr(0, comma));
        const auto y = ParseNumber(text.substr(comma + 1));
        if (!x || !y || !(std::abs(*x) <= kMaxPixel) || !(std::abs(*y) <= kMaxPixel)) {
            return std::nullopt;
        }
        return std::pair{*x - 1, *y - 1};
    } catch (const Fault&) {
        return std::nullopt;  // beyond the double range
    }
}

// The numbers of the options, each with the range it is held to; the west
// any finite number, reduced to a turn as the window reduces it.
const struct {
    const char* option;
    OptionRange range;
} kNumberRanges[] = {
    {"scale", {0, kMaxScale, true, "above 0 and at most 3600"}},
    {"west", {-std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), false, ""}},
    {"dec", {-90, 90, false, "from -90 to 90"}},
    {"interval", {0, 86400, true, "above 0 and at most 86400 (a day)"}},
    {"known-pa", {0, 360, false, "from 0 to 360"}},
    {"known-sep", {0, 36000, true, "above 0 and at most 36000"}},
};

std::string Fixed(double value, int decimals) { return FormatFixed(value, 0, decimals); }

// The one orbit of the catalogue a designation (and a reference) names;
// an InputRefused saying which there are when it names none or several.
const CatalogueOrbit& ChosenOrbit(const Catalogue& catalogue, const std::string& designation,
                                  const std::optional<std::string>& reference) {
    std::vector<const CatalogueOrbit*> chosen;
    for (const CatalogueOrbit* orbit :
         FindOrbits(catalogue, designation, std::numeric_limits<std::size_t>::max())) {
        if (!reference || DesignationKey(orbit->reference) == DesignationKey(*reference)) {
            chosen.push_back(orbit);
        }
    }
    const std::string file = ShownPath(OrbitCatalogueFilePath());
    if (chosen.empty()) {
        throw InputRefused("The orbit catalogue " + file + " holds no orbit of " + designation +
                               (reference ? " by " + *reference : std::string()) + ".",
                           "Orbit Catalogue");
    }
    if (chosen.size() > 1) {
        std::string which;
        for (const CatalogueOrbit* orbit : chosen) {
            which += (which.empty() ? "" : ", ") + OrbitDesignation(*orbit) + " " +
                     (orbit->reference.empty() ? "(no reference)" : orbit->reference);
        }
        throw InputRefused("'" + designation + "' names " + std::to_string(chosen.size()) +
                               " orbits of the orbit catalogue (" + which +
                               "): give --orbit-reference REF, or the pair's full designation.",
                           "Orbit Catalogue");
    }
    return *chosen.front();
}

}  // namespace

std::vector<KnownOption> FramesOptions() {
    return {{"primary"},
            {"companion"},
            {"camera"},
            {"scale"},
            {"west"},
            {"mirrored", false},
            {"date"},
            {"interval"},
            {"per-frame", false},
            {"drift", false},
            {"star"},
            {"dec"},
            {"known-pa"},
            {"known-sep"},
            {"save"},
            {"known-orbit"},
            {"orbit-reference"},
            {"dec-of"},
            {"north", false},
            {"csv", false},
            {"json", false},
            {"help", false},
            {"version", false}};
}

int RunFramesCommand(const std::vector<std::string>& arguments, std::ostream& out,
                     std::ostream& err) {
    Options options;
    std::string wrong = ParseOptions(arguments, 1, FramesOptions(), options);
    if (const auto end = HelpOrVersion(options, wrong, kHelp, out)) return *end;
    const bool drift = options.Has("drift");
    const bool north = options.Has("north");
    const bool byOrbit = options.Has("known-orbit");
    const bool byPair = options.Has("known-pa") || options.Has("known-sep") || byOrbit;
    const auto number = [&](const char* name) -> std::optional<double> {
        std::optional<double> value;
        if (!wrong.empty()) return value;
        for (const auto& bound : kNumberRanges) {
            if (name == std::string(bound.option))
                wrong = ReadOptionNumber(options, name, bound.range, value);
        }
        return value;
    };
    const auto point = [&](const char* name) -> std::optional<std::pair<double, double>> {
        const auto text = options.Value(name);
        if (!text || !wrong.empty()) return std::nullopt;
        const auto value = ReadPoint(*text);
        if (!value) {
            wrong = "--" + std::string(name) + ": '" + *text +
                    "' is not X,Y (pixels, each within 1000000 of 0)";
        }
        return value;
    };
    if (wrong.empty() && options.Has("csv") && options.Has("json")) {
        wrong = "--csv and --json exclude each other";
    }
    if (wrong.empty() && options.positional.empty()) wrong = "no FITS file given";
    if (wrong.empty() && (drift ? 1 : 0) + (byPair ? 1 : 0) + (north ? 1 : 0) > 1) {
        wrong = "--drift, --known-pa (or --known-orbit) and --north exclude each other";
    }
    if (wrong.empty() && options.Has("dec") && options.Has("dec-of")) {
        wrong = "--dec and --dec-of exclude each other";
    }
    if (wrong.empty() && drift &&
        (!options.Has("star") || !(options.Has("dec") || options.Has("dec-of")))) {
        wrong = "--drift needs --star X,Y and --dec DEG (or --dec-of DESIGNATION)";
    }
    if (wrong.empty() && north && !options.Has("star")) wrong = "--north needs --star X,Y";
    if (wrong.empty() && !drift && !north &&
        (!options.Has("primary") || !options.Has("companion"))) {
        wrong = "--primary X,Y and --companion X,Y are needed";
    }
    if (wrong.empty() && byOrbit && (options.Has("known-pa") || options.Has("known-sep"))) {
        wrong = "--known-orbit and --known-pa/--known-sep exclude each other";
    }
    if (wrong.empty() && !byOrbit && byPair &&
        (!options.Has("known-pa") || !options.Has("known-sep"))) {
        wrong = "--known-pa and --known-sep go together";
    }
    if (wrong.empty() && options.Has("orbit-reference") && !byOrbit) {
        wrong = "--orbit-reference goes with --known-orbit";
    }
    if (wrong.empty() && options.Has("dec-of") && !drift) wrong = "--dec-of goes with --drift";
    const bool typed = options.Has("scale") || options.Has("west");
    if (wrong.empty() && !drift && !byPair && options.Has("camera") == typed) {
        wrong = typed ? "--camera and --scale/--west exclude each other"
                      : "a calibration is needed: --camera NAME, or --scale and --west";
    }
    if (wrong.empty() && typed && (!options.Has("scale") || !options.Has("west"))) {
        wrong = "--scale and --west go together";
    }
    if (wrong.empty() && options.Has("save") && !drift && !byPair && !north) {
        wrong = "--save keeps a calibration: with --drift, --known-pa or --north";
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
    if (const auto name = options.Value("save");
        wrong.empty() && name && TrimBlanks(*name).empty()) {
        wrong = "--save needs the name to keep the calibration under";
    }
    if (!wrong.empty()) {
        UsageError(err, "frames", "[OPTION]... FILE...", wrong);
        return kUsage;
    }
    const Format format = options.Has("csv")    ? Format::Csv
                          : options.Has("json") ? Format::Json
                                                : Format::Tabs;
    const std::string prefix = "dscalc frames: ";
    // The camera named in the camera file, or the scale and west typed (with
    // --mirrored); nothing, told on `err`, when no camera has that name.
    const auto namedOrTyped = [&]() -> std::optional<Calibration> {
        if (const auto name = options.Value("camera")) {
            const auto camera = FindCamera(*name);
            if (!camera)
                err << prefix << "no camera called '" << *name << "' in the camera file.\n";
            return camera;
        }
        Calibration typed;
        typed.scale = *scale;
        // Within a turn, as the window takes a typed west.
        double turned = std::fmod(*west, 360.0);
        if (turned < 0) turned += 360;
        typed.west = turned >= 360 ? 0 : turned;
        typed.mirrored = options.Has("mirrored");
        typed.method = "typed";
        return typed;
    };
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
            if (frames.size() > 1 && *frames.front().julianDate == *frames.back().julianDate) {
                err << prefix
                    << "the frames all have one time: give --interval, the seconds from one "
                       "frame to the next.\n";
                return kRefused;
            }
            double dec = declination.value_or(0);
            if (const auto of = options.Value("dec-of")) {
                // The declination of the drift's night, from the pair's J2000 place.
                WdsCatalogueFile catalogue;
                const PairPlace place = *of == "current" ? CurrentPairPlace()
                                                         : CataloguePairPlace(catalogue.Get(), *of);
                const double middle = (*frames.front().julianDate + *frames.back().julianDate) / 2;
                dec = DeclinationOfDate(place.rightAscension, place.declination, middle);
                err << prefix << "the declination of " << place.name << " for "
                    << Fixed(BesselianEpoch(middle).Value(), 2) << ": " << Fixed(dec, 4) << '\n';
            }
            const DriftCalibration found = CalibrateByDrift(DriftPoints(frames), dec);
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
        if (north) {
            const auto found = namedOrTyped();
            if (!found) return kRefused;
            Calibration calibration = *found;
            StarTracker tracker(star->first, star->second);
            std::vector<FrameMeasure> frames;
            ForEachFrame(source, [&](const Frame& frame, FrameMeasure& meta,
                                     std::optional<double> saturation) {
                frames.push_back(tracker.Measure(frame, saturation));
                frames.back().file = meta.file;
                frames.back().index = meta.index;
                return true;
            });
            double dx = 0, dy = 0;
            NorthMove(frames, dx, dy);
            // Moved north, the telescope carries the star south in the frame.
            calibration.mirrored = MirroredFromNorthMove(calibration.west, dx, dy);
            if (const auto name = options.Value("save")) calibration.camera = *name;
            int used = 0;
            for (const FrameMeasure& frame : frames) used += frame.rejection == Rejection::None;
            TableWriter table(out, format, {"frames", "used", "motion", "mirrored", "camera"});
            table.Row({std::to_string(frames.size()), std::to_string(used),
                       Fixed(std::hypot(dx, dy), 1), calibration.mirrored ? "1" : "0",
                       options.Has("save") ? calibration.camera : ""});
            if (options.Has("save")) SaveCamera(calibration);
            return kAllGiven;
        }
        Calibration calibration;
        if (byPair) {
            calibration = PixelCalibration(options.Has("mirrored"));
        } else if (const auto found = namedOrTyped()) {
            calibration = *found;
        } else {
            return kRefused;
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
            double pa = knownPa.value_or(0), sep = knownSep.value_or(0);
            if (byOrbit) {
                if (!measure->julianDate) {
                    err << prefix
                        << "the frames have no date for the orbit: give --date for frames "
                           "without DATE-OBS.\n";
                    return kRefused;
                }
                const CatalogueOrbit& orbit =
                    ChosenOrbit(SharedCatalogueFile().Get(), *options.Value("known-orbit"),
                                options.Value("orbit-reference"));
                const KnownPair known = KnownPairFromOrbit(orbit, *measure->julianDate);
                pa = known.pa;
                sep = known.sep;
                err << prefix << "the orbit of " << OrbitDesignation(orbit)
                    << (orbit.reference.empty() ? "" : " " + orbit.reference) << " at "
                    << Fixed(known.epoch, 4) << ": PA " << Fixed(pa, 3) << ", sep " << Fixed(sep, 4)
                    << '\n';
            }
            Calibration found = CalibrateByPair(*measure, pa, sep, options.Has("mirrored"));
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
            TableWriter table(out, format, FrameTableColumns());
            for (const FrameMeasure& frame : frames) {
                std::vector<std::string> cells = FrameTableCells(frame);
                // A spreadsheet opening the CSV never runs a file name.
                if (format == Format::Csv) cells[0] = csv::GuardText(cells[0]);
                table.Row(cells);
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
                   measure->epoch ? Fixed(*measure->epoch, 4) : "",
                   PositionAngleText(measure->pa, 0, 3), Fixed(measure->paSd, 3),
                   Fixed(measure->sep, 3), Fixed(measure->sepSd, 3), CalibrationText(calibration),
                   RejectionSummary(*measure)});
        if (!measure->epoch) {
            err << prefix << "no epoch: a frame has no DATE-OBS (give --date).\n";
        }
        return kAllGiven;
    } catch (const InputRefused& refusal) {
        err << prefix << OneLine(refusal.Text()) << '\n';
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
