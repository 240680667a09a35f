#include "speckle.h"

#include <limits>
#include <optional>

#include "common/faults.h"
#include "common/frames/calibration.h"
#include "common/frames/fits.h"
#include "common/frames/measure.h"
#include "common/numbers.h"
#include "common/speckle/speckle.h"
#include "cases.h"
#include "run.h"
#include "table.h"

namespace dscalc::cli {

namespace {

using namespace dscalc::frames;
using namespace dscalc::speckle;

constexpr const char* kHelp =
    "Usage: dscalc speckle [OPTION]... FILE...\n"
    "A close pair's position angle, separation and magnitude difference measured on\n"
    "SER videos or FITS cubes of short exposures (in the order given, as one series),\n"
    "as the Close Pairs from Speckle window measures it.\n\n"
    "      --method speckle|lucky\n"
    "                       speckle interferometry (the default), or lucky imaging:\n"
    "                       the sharpest frames shifted and added, then fitted\n"
    "      --reference FILE a single star's video through the same telescope and\n"
    "                       seeing, whose power spectrum the pair's is divided by\n"
    "                       (speckle; may be given more than once); without it the\n"
    "                       pair's own spectrum's azimuthal mean stands for it\n"
    "      --lucky-percent P  the share of the sharpest frames lucky imaging keeps\n"
    "                       (default 10)\n"
    "The calibration:\n"
    "      --camera NAME    a camera of the camera file (cameras.csv in the data folder)\n"
    "      --scale ARCSEC --west DEG [--mirrored]\n"
    "                       typed: arcseconds a pixel, the direction of west in\n"
    "                       degrees counter-clockwise from the +x axis, a mirror image\n"
    "      --date DATE      the UTC date and time (yyyy-mm-ddThh:mm:ss) of FITS frames\n"
    "                       without DATE-OBS\n"
    "      --interval SEC   the time from one frame of a cube to the next\n"
    "      --per-file       a line for every file, each measured alone\n\n"
    "Options:\n"
    "      --csv            CSV with a header line (RFC 4180)\n"
    "      --json           one JSON object a line, every figure a string\n"
    "  -h, --help           this help\n"
    "      --version        the version\n\n"
    "The measure is one line: files, frames, used, discarded, method, basis, epoch,\n"
    "pa, pa_se, sep, sep_se, quadrant, pa_other, delta_m, delta_m_se, residual,\n"
    "camera, discards, note. A pair too even for its quadrant to be told has\n"
    "quadrant 'quadrant ambiguous' and both angles, pa and pa_other. Exit status:\n"
    "0 measured, 1 a file or the frames could not give a measure (no companion\n"
    "found, or why on standard error), 2 the command line is wrong.\n";

}  // namespace

std::vector<KnownOption> SpeckleOptions() {
    return {{"method"},          {"reference", true, true},
            {"lucky-percent"},   {"camera"},
            {"scale"},           {"west"},
            {"mirrored", false}, {"date"},
            {"interval"},        {"per-file", false},
            {"csv", false},      {"json", false},
            {"help", false},     {"version", false}};
}

int RunSpeckleCommand(const std::vector<std::string>& arguments, std::ostream& out,
                      std::ostream& err) {
    Options options;
    std::string wrong = ParseOptions(arguments, 1, SpeckleOptions(), options);
    if (const auto end = HelpOrVersion(options, wrong, kHelp, out)) return *end;
    // Each number read whole and held to its range, as dscalc frames holds
    // the same options.
    const auto number = [&](const char* name, const OptionRange& range) -> std::optional<double> {
        std::optional<double> value;
        if (wrong.empty()) wrong = ReadOptionNumber(options, name, range, value);
        return value;
    };
    Method method = Method::Speckle;
    if (const auto text = options.Value("method"); text && wrong.empty()) {
        if (*text == "lucky") {
            method = Method::Lucky;
        } else if (*text != "speckle") {
            wrong = "--method: '" + *text + "' is neither speckle nor lucky";
        }
    }
    if (wrong.empty() && options.Has("csv") && options.Has("json")) {
        wrong = "--csv and --json exclude each other";
    }
    if (wrong.empty() && options.positional.empty()) wrong = "no SER or FITS file given";
    if (wrong.empty() && method == Method::Lucky && options.Has("reference")) {
        wrong = "--reference goes with --method speckle";
    }
    if (wrong.empty() && method == Method::Speckle && options.Has("lucky-percent")) {
        wrong = "--lucky-percent goes with --method lucky";
    }
    const bool typed = options.Has("scale") || options.Has("west");
    if (wrong.empty() && options.Has("camera") == typed) {
        wrong = typed ? "--camera and --scale/--west exclude each other"
                      : "a calibration is needed: --camera NAME, or --scale and --west";
    }
    if (wrong.empty() && typed && (!options.Has("scale") || !options.Has("west"))) {
        wrong = "--scale and --west go together";
    }
    if (wrong.empty() && options.Has("mirrored") && !typed) {
        wrong = "--mirrored goes with --scale and --west (a camera keeps its own)";
    }
    const auto scale = number("scale", {0, frames::kMaxScale, true, "above 0 and at most 3600"});
    const auto west = number("west", {-std::numeric_limits<double>::max(),
                                      std::numeric_limits<double>::max(), false, ""});
    const auto interval = number("interval", {0, 86400, true, "above 0 and at most 86400 (a day)"});
    const auto percent = number("lucky-percent", {0, 100, true, "above 0 and at most 100"});
    std::optional<double> typedJulianDate;
    if (wrong.empty()) {
        if (const auto date = options.Value("date")) {
            const auto instant = ParseFitsDate(*date);
            if (!instant) {
                wrong = "--date: '" + *date + "' is not yyyy-mm-ddThh:mm:ss";
            } else {
                typedJulianDate = JulianDateOf(*instant);
            }
        }
    }
    if (!wrong.empty()) {
        UsageError(err, "speckle", "[OPTION]... FILE...", wrong);
        return kUsage;
    }
    const Format format = options.Has("csv")    ? Format::Csv
                          : options.Has("json") ? Format::Json
                                                : Format::Tabs;
    const std::string prefix = "dscalc speckle: ";

    CloseJob job;
    job.options.method = method;
    job.options.luckyPercent = percent.value_or(10);
    if (const auto name = options.Value("camera")) {
        const auto camera = FindCamera(*name);
        if (!camera) {
            err << prefix << "no camera called '" << *name << "' in the camera file.\n";
            return kRefused;
        }
        job.calibration = *camera;
    } else {
        job.calibration.scale = *scale;
        job.calibration.west = *west;
        job.calibration.mirrored = options.Has("mirrored");
        job.calibration.method = "typed";
    }
    if (options.Has("reference")) {
        const auto& files = options.given.at("reference");
        job.reference = FrameSeries{{files.begin(), files.end()}, typedJulianDate, interval};
    }
    std::vector<std::vector<std::filesystem::path>> runs;
    if (options.Has("per-file")) {
        for (const std::string& file : options.positional) runs.push_back({file});
    } else {
        runs.emplace_back(options.positional.begin(), options.positional.end());
    }
    std::vector<std::string> columns = {
        "files",      "frames",   "used",   "discarded", "method",   "basis",    "epoch",
        "pa",         "pa_se",    "sep",    "sep_se",    "quadrant", "pa_other", "delta_m",
        "delta_m_se", "residual", "camera", "discards",  "note"};
    if (options.Has("per-file")) columns.insert(columns.begin(), "file");
    TableWriter table(out, format, columns);
    int status = kAllGiven;
    for (const auto& files : runs) {
        job.pair = FrameSeries{files, typedJulianDate, interval};
        try {
            const CloseMeasure measure = MeasureClosePair(job);
            const CloseFigures figures = FiguresOf(measure);
            long discarded = 0;
            for (int kind = 1; kind < kDiscardKinds; ++kind) discarded += measure.discarded[kind];
            std::vector<std::string> row = {std::to_string(files.size()),
                                            std::to_string(measure.frames),
                                            std::to_string(measure.used),
                                            std::to_string(discarded),
                                            MethodName(measure.method),
                                            figures.basis,
                                            figures.epoch,
                                            figures.pa,
                                            figures.paSe,
                                            figures.sep,
                                            figures.sepSe,
                                            figures.quadrant,
                                            figures.paOther,
                                            figures.deltaM,
                                            figures.deltaMSe,
                                            figures.residual,
                                            CalibrationText(job.calibration),
                                            DiscardSummary(measure),
                                            measure.note};
            if (options.Has("per-file")) row.insert(row.begin(), files.front().string());
            table.Row(row);
            if (!measure.companion) {
                err << prefix << (options.Has("per-file") ? files.front().string() + ": " : "")
                    << measure.note << ".\n";
                status = kRefused;
            } else if (!measure.epoch) {
                err << prefix
                    << "no epoch: the frames have no time (give --date for FITS frames "
                       "without DATE-OBS).\n";
            }
        } catch (const FrameFileError& error) {
            err << prefix << error.what() << '\n';
            status = kRefused;
        } catch (const FrameMeasureError& error) {
            err << prefix << (options.Has("per-file") ? files.front().string() + ": " : "")
                << error.what() << '\n';
            status = kRefused;
        } catch (const Fault& fault) {
            err << prefix << WithFinalStop(fault.Message()) << '\n';
            status = kRefused;
        }
    }
    return status;
}

}  // namespace dscalc::cli
