#include "frmclosepair.h"

#include <cmath>
#include <filesystem>

#include "common/datafiles.h"
#include "common/faults.h"
#include "common/numbers.h"
#include "common/ui/add_to_log_prompt.h"
#include "common/ui/dialogs.h"

namespace dscalc {

namespace {

using frames::Calibration;
using speckle::CloseFigures;
using speckle::CloseMeasure;
using speckle::Method;

constexpr const char* kCaption = "Close Pairs from Speckle";
constexpr const char* kInputError = "Input Error";
// Frames a step: a few hundredths of a second of work on 256 x 256 frames,
// so that the window answers between steps.
constexpr long kFramesAStep = 16;

std::string Trimmed(const std::string& text) { return std::string(TrimBlanks(text)); }

// The files of a field: paths separated by ";", blanks at their ends dropped.
std::vector<std::filesystem::path> Paths(const std::string& text) {
    std::vector<std::filesystem::path> paths;
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t end = std::min(text.find(';', from), text.size());
        const std::string path = Trimmed(text.substr(from, end - from));
        if (!path.empty()) paths.emplace_back(path);
        from = end + 1;
    }
    return paths;
}

// A picture's mark at a pixel vector (x right, y up) from the centre of a
// picture of `width` x `height` (rows drawn top first).
ui::ImageMark MarkAt(double dx, double dy, int width, int height, std::string label) {
    return {width / 2 + dx, height - 1 - (height / 2 + dy), std::move(label)};
}

}  // namespace

TfrmClosePair::TfrmClosePair()
    : ui::Form(DSCALC_PROGRAM_NAME, kCaption, 916, 670, 13),
      cmdAddToLog(
          *this, measures::kAddToLogCaption, measures::kAddToLogShortcut, [this] { AddToLog(); },
          false),
      cmdExportSpectrum(
          *this, "Export the &Spectrum as PNG…", "",
          [this] { ExportPicture(measure_->spectrumPicture, "spectrum"); }, false),
      cmdExportAutocorrelation(
          *this, "Export the &Autocorrelation as PNG…", "",
          [this] { ExportPicture(measure_->autocorrelationPicture, "autocorrelation"); }, false),
      cmdExportImage(
          *this, "Export the &Image as PNG…", "",
          [this] { ExportPicture(measure_->imagePicture, "image"); }, false) {
    SetTabOrder({&edtPair,
                 &btnOpenPair,
                 &edtReference,
                 &btnOpenReference,
                 &edtDate,
                 &edtCamera,
                 &btnUseCamera,
                 &edtScale,
                 &edtWest,
                 &chkMirror,
                 &rbSpeckle,
                 &rbLucky,
                 &edtPercent,
                 &btnMeasure,
                 &btnCancel,
                 &imgSpectrum,
                 &imgAutocorrelation,
                 &imgImage,
                 &rbLinear,
                 &rbAsinh,
                 &edtBlack,
                 &edtWhite,
                 &btnShow});
    imgSpectrum.SetName("Mean power spectrum");
    imgAutocorrelation.SetName("Autocorrelation");
    imgImage.SetName("Shift-and-add image");
    edtPair.SetName("Pair: SER or FITS files");
    edtReference.SetName("Reference star");
    edtDate.SetName("UTC if no DATE-OBS");
    edtBlack.SetName("Black %");
    edtWhite.SetName("White %");
    edtPercent.SetName("Keep %");
    edtPair.PressOnEnter(btnMeasure);
    edtReference.PressOnEnter(btnMeasure);
    edtDate.PressOnEnter(btnMeasure);
    edtScale.PressOnEnter(btnMeasure);
    edtWest.PressOnEnter(btnMeasure);
    edtPercent.PressOnEnter(btnMeasure);
    edtCamera.PressOnEnter(btnUseCamera);
    edtBlack.PressOnEnter(btnShow);
    edtWhite.PressOnEnter(btnShow);
    lblPA.SetName("PA: degrees");
    lblPAError.SetName("PA: standard error");
    lblSep.SetName("Sep: secs of arc");
    lblSepError.SetName("Sep: standard error");
    lblDeltaM.SetName("Delta m: magnitudes");
    lblDeltaMError.SetName("Delta m: standard error");
    lblQuadrant.SetName("Quadrant");
    lblPAOther.SetName("Other PA: degrees");
    lblEpoch.SetName("Besselian Epoch");
    lblUsed.SetName("Frames used");
    lblDiscarded.SetName("Frames discarded");
    lblDiscards.SetName("Discarded frames");
    lblLogged.SetName("Measures log");
    lblHint.SetName("Hint");
    barProgress.SetName("Progress");
    edtBlack.SetText("1");
    edtWhite.SetText("99.9");
    edtPercent.SetText("10");
    SetTips();
}

TfrmClosePair::~TfrmClosePair() = default;

void TfrmClosePair::SetTips() {
    edtPair.SetTip(
        "any text: the path of the pair's SER video or FITS cube; several, separated by ';', "
        "are one series");
    edtReference.SetTip(
        "any text: the path of a single star's video through the same telescope, camera and "
        "seeing (several separated by ';'); empty: the pair's own spectrum's azimuthal mean "
        "stands for it");
    edtDate.SetTip(
        "the UTC year, month, day, hour, minute and second of the first frame as "
        "yyyy-mm-ddThh:mm:ss, for FITS frames whose header has no DATE-OBS");
    edtCamera.SetTip(
        "any text: the name of a camera in the camera file, cameras.csv in the data folder");
    edtScale.SetTip("seconds of arc a pixel");
    edtWest.SetTip(
        "the direction a star drifts with the drive off: degrees counter-clockwise from the "
        "frame's +x axis (y up)");
    chkMirror.SetTip(
        "checked for a mirror image of the sky (a star diagonal): position angles run clockwise "
        "in the frame");
    edtPercent.SetTip(
        "a percentage without unit, above 0 and at most 100: the share of the sharpest frames "
        "lucky imaging keeps");
    edtBlack.SetTip(
        "a percentage without unit, 0 to 100: the share of each picture's pixels shown black");
    edtWhite.SetTip(
        "a percentage without unit, 0 to 100: the share of each picture's pixels below white");
}

void TfrmClosePair::OpenVideo(ui::Edit& field) {
    // The box starts in the folder of the last path the field holds.
    const std::string typed(Trimmed(field.Text()));
    const std::string last = typed.substr(
        typed.find_last_of(';') == std::string::npos ? 0 : typed.find_last_of(';') + 1);
    const std::filesystem::path folder = std::filesystem::path(Trimmed(last)).parent_path();
    const auto path = ui::CurrentDialogs().OpenFileBox(
        "Open a Video", folder.string(),
        {"SER videos and FITS cubes (*.ser *.fits *.fit *.fts)", "All files (*)"});
    if (!path) return;
    // Several videos of one pair stand in one field, apart by ";".
    field.SetText(typed.empty() ? *path : typed + "; " + *path);
}

void TfrmClosePair::UseCamera() {
    const Calibration camera = frames::CameraNamed(edtCamera.Text(), kCaption);
    camera_ = camera;
    edtScale.SetText(FormatFixed(camera.scale, 0, 5));
    edtWest.SetText(FormatFixed(camera.west, 0, 3));
    chkMirror.SetChecked(camera.mirrored);
}

Calibration TfrmClosePair::TypedCalibration() const {
    const double scale = ReadNumber(edtScale.Text());
    const double west = ReadNumber(edtWest.Text());
    if (!(scale > 0)) {
        throw InputRefused("The scale must be above 0 seconds of arc a pixel. ", kInputError);
    }
    // The camera's own name and errors stay while its figures are those shown.
    Calibration calibration;
    calibration.method = "typed";
    if (camera_ && FormatFixed(camera_->scale, 0, 5) == Trimmed(edtScale.Text()) &&
        FormatFixed(camera_->west, 0, 3) == Trimmed(edtWest.Text()) &&
        camera_->mirrored == chkMirror.Checked()) {
        calibration = *camera_;
    }
    calibration.scale = scale;
    double turned = std::fmod(west, 360.0);
    if (turned < 0) turned += 360;
    calibration.west = turned >= 360 ? 0 : turned;
    calibration.mirrored = chkMirror.Checked();
    return calibration;
}

void TfrmClosePair::ClearResults() {
    for (ui::ResultLabel* label :
         {&lblPA, &lblPAError, &lblSep, &lblSepError, &lblDeltaM, &lblDeltaMError, &lblQuadrant,
          &lblPAOther, &lblEpoch, &lblUsed, &lblDiscarded}) {
        label->SetCaption("");
    }
    lblDiscards.SetCaption("");
    lblLogged.SetCaption("");
    measure_.reset();
    for (ui::Command* command :
         {&cmdAddToLog, &cmdExportSpectrum, &cmdExportAutocorrelation, &cmdExportImage}) {
        command->SetEnabled(false);
    }
}

void TfrmClosePair::Measure() {
    if (imgImage.Stepping()) return;
    speckle::CloseJob job;
    job.pair.files = Paths(edtPair.Text());
    if (job.pair.files.empty()) {
        ShowMessageBox("Type the path of the pair's SER video or FITS cube. ", kCaption);
        return;
    }
    if (const std::string date = Trimmed(edtDate.Text()); !date.empty()) {
        const auto instant = frames::ParseFitsDate(date);
        if (!instant) {
            ShowMessageBox("'" + date + "' is not a UTC date and time as 2026-12-17T21:30:00. ",
                           kInputError);
            return;
        }
        job.pair.typedJulianDate = frames::JulianDateOf(*instant);
    }
    job.calibration = TypedCalibration();
    job.options.method = rbLucky.Checked() ? Method::Lucky : Method::Speckle;
    if (job.options.method == Method::Lucky) {
        const double percent = ReadNumber(edtPercent.Text());
        if (!(percent > 0 && percent <= 100)) {
            ShowMessageBox("The share of frames kept must be above 0 and at most 100 percent. ",
                           kInputError);
            return;
        }
        job.options.luckyPercent = percent;
    }
    const auto reference = Paths(edtReference.Text());
    if (!reference.empty() && job.options.method == Method::Speckle) {
        job.reference = frames::FrameSeries{reference, job.pair.typedJulianDate, std::nullopt};
    }
    ClearResults();
    try {
        run_ = std::make_unique<speckle::CloseRun>(job);
    } catch (const frames::FrameFileError& error) {
        ShowMessageBox(error.what(), kCaption);
        return;
    }
    runCalibration_ = job.calibration;
    cancelled_ = false;
    barProgress.SetProgress(0, run_->Total());
    lblHint.SetCaption("Measuring: 0 of " + std::to_string(run_->Total()) + " frames");
    imgImage.RunSteps([this] { return Step(); });
}

bool TfrmClosePair::Step() {
    if (cancelled_) {
        lblHint.SetCaption("Cancelled after " + std::to_string(run_->Done()) + " of " +
                           std::to_string(run_->Total()) + " frames: nothing measured.");
        barProgress.SetProgress(0, 0);
        run_.reset();
        return false;
    }
    bool more = false;
    try {
        more = run_->Step(kFramesAStep);
    } catch (const frames::FrameFileError& error) {
        barProgress.SetProgress(0, 0);
        lblHint.SetCaption("");
        run_.reset();
        ShowMessageBox(error.what(), kCaption);
        return false;
    } catch (const frames::FrameMeasureError& error) {
        barProgress.SetProgress(0, 0);
        lblHint.SetCaption("");
        run_.reset();
        ShowMessageBox(error.what(), kCaption);
        return false;
    }
    barProgress.SetProgress(run_->Done(), run_->Total());
    if (more) {
        lblHint.SetCaption("Measuring: " + std::to_string(run_->Done()) + " of " +
                           std::to_string(run_->Total()) + " frames");
        return true;
    }
    measure_ = run_->Result();
    run_.reset();
    ShowResult();
    return false;
}

void TfrmClosePair::Cancel() { cancelled_ = true; }

void TfrmClosePair::ShowResult() {
    const CloseMeasure& measure = *measure_;
    const CloseFigures figures = speckle::FiguresOf(measure);
    lblPA.SetCaption(figures.pa);
    lblPAError.SetCaption(figures.paSe);
    lblSep.SetCaption(figures.sep);
    lblSepError.SetCaption(figures.sepSe);
    lblDeltaM.SetCaption(figures.deltaM);
    lblDeltaMError.SetCaption(figures.deltaMSe);
    lblQuadrant.SetCaption(figures.quadrant);
    lblPAOther.SetCaption(figures.paOther);
    lblEpoch.SetCaption(figures.epoch);
    long discarded = 0;
    for (int kind = 1; kind < speckle::kDiscardKinds; ++kind) discarded += measure.discarded[kind];
    lblUsed.SetCaption(std::to_string(measure.used));
    lblDiscarded.SetCaption(std::to_string(discarded));
    lblDiscards.SetCaption(speckle::DiscardSummary(measure));
    const std::string method =
        measure.method == Method::Lucky
            ? "Lucky imaging of the sharpest frames"
            : std::string("Speckle against the ") +
                  (measure.referenceUsed ? "reference star" : "spectrum's envelope (no reference)");
    lblHint.SetCaption(measure.companion ? method + ", " + frames::CalibrationText(runCalibration_)
                                         : method + ": " + measure.note + ".");
    lblImage.SetCaption(measure.method == Method::Lucky ? "Lucky-imaging stack"
                                                        : "Shift-and-add image");
    ShowPictures();
    cmdExportSpectrum.SetEnabled(!measure.spectrumPicture.empty());
    cmdExportAutocorrelation.SetEnabled(!measure.autocorrelationPicture.empty());
    cmdExportImage.SetEnabled(!measure.imagePicture.empty());
    if (!measure.companion) return;
    if (!measure.epoch) {
        ShowMessageBox(
            "The frames have no time: type the UTC date and time of the first frame to log "
            "this measure. ",
            kCaption);
        return;
    }
    cmdAddToLog.SetEnabled(true);
}

void TfrmClosePair::ShowPictures() {
    if (!measure_) return;
    const double black = ReadNumber(edtBlack.Text());
    const double white = ReadNumber(edtWhite.Text());
    if (!(black >= 0 && white <= 100 && black < white)) {
        ShowMessageBox("Black and white are percentiles from 0 to 100, black below white. ",
                       kInputError);
        return;
    }
    const speckle::Stretch stretch =
        rbLinear.Checked() ? speckle::Stretch::Linear : speckle::Stretch::Asinh;
    const CloseMeasure& measure = *measure_;
    const int w = measure.width, h = measure.height;
    const std::string size = std::to_string(w) + " x " + std::to_string(h) + " pixels";
    const auto show = [&](ui::ImageView& view, const std::vector<float>& values,
                          const std::string& what) {
        if (values.empty()) {
            view.SetImage(0, 0, {}, what + ": none");
            return;
        }
        view.SetImage(w, h, speckle::StretchedGrey(values, w, h, stretch, black, white),
                      what + ", " + size);
        // The picture as large as the view holds it, by whole or halved steps.
        const double fits = std::min(view.Geometry().width, view.Geometry().height) /
                            static_cast<double>(std::max(w, h));
        view.SetZoom(fits >= 1 ? std::floor(fits) : 1 / std::ceil(1 / fits));
    };
    show(imgSpectrum, measure.spectrumPicture,
         "the mean power spectrum, zero frequency at the centre");
    show(imgAutocorrelation, measure.autocorrelationPicture,
         "the autocorrelation of the fringes, zero shift at the centre");
    show(imgImage, measure.imagePicture,
         measure.method == Method::Lucky
             ? "the stack of the sharpest frames"
             : "the shift-and-add image, brightest speckle at the centre");
    std::vector<ui::ImageMark> fitted, image;
    if (measure.companion) {
        fitted.push_back(MarkAt(measure.dx, measure.dy, w, h, "B"));
        fitted.push_back(MarkAt(-measure.dx, -measure.dy, w, h, measure.ambiguous ? "B?" : ""));
        image.push_back(MarkAt(0, 0, w, h, "A"));
        image.push_back(MarkAt(measure.dx, measure.dy, w, h, "B"));
        if (measure.ambiguous) image.push_back(MarkAt(-measure.dx, -measure.dy, w, h, "B?"));
    }
    imgAutocorrelation.SetMarks(fitted);
    imgImage.SetMarks(image);
}

void TfrmClosePair::AddToLog() {
    if (!measure_ || !measure_->companion || !measure_->julianDate) return;
    const CloseMeasure& measure = *measure_;
    const CloseFigures figures = speckle::FiguresOf(measure);
    using measures::Column;
    using measures::IndexOf;
    measures::Row row = frames::CameraMeasureRow(*measure.julianDate, ProgramName());
    row[IndexOf(Column::Epoch)] = figures.epoch;
    row[IndexOf(Column::PositionAngle)] = figures.pa;
    row[IndexOf(Column::PositionAngleSd)] = figures.paSe;
    row[IndexOf(Column::Separation)] = figures.sep;
    row[IndexOf(Column::SeparationSd)] = figures.sepSe;
    row[IndexOf(Column::Count)] = std::to_string(measure.used);
    // The catalogue's codes: S for speckle interferometry, Cl for lucky
    // imaging (MethodCode).
    row[IndexOf(Column::Method)] =
        measure.method == Method::Lucky ? "lucky imaging" : "speckle interferometry";
    std::string notes = "dm " + figures.deltaM + ", " + figures.basis;
    if (measure.ambiguous)
        notes += ", quadrant ambiguous (PA " + figures.pa + " or " + figures.paOther + ")";
    notes += "; " + std::string(runCalibration_.camera.empty() ? "Calibration " : "Camera ") +
             frames::CalibrationText(runCalibration_);
    row[IndexOf(Column::Notes)] = notes;
    lblLogged.SetCaption(measures::AskAndAddToLog(row));
    // One row a measure: a second Ctrl+L would add the same measure again.
    cmdAddToLog.SetEnabled(false);
}

void TfrmClosePair::ExportPicture(const std::vector<float>& values, const std::string& name) {
    if (!measure_ || values.empty()) return;
    const double black = ReadNumber(edtBlack.Text());
    const double white = ReadNumber(edtWhite.Text());
    if (!(black >= 0 && white <= 100 && black < white)) {
        ShowMessageBox("Black and white are percentiles from 0 to 100, black below white. ",
                       kInputError);
        return;
    }
    const auto path = ui::CurrentDialogs().SaveFileBox("Export Picture", name + ".png",
                                                       {"PNG (*.png)", "All files (*)"});
    if (!path) return;
    const int w = measure_->width, h = measure_->height;
    const auto grey = speckle::StretchedGrey(
        values, w, h, rbLinear.Checked() ? speckle::Stretch::Linear : speckle::Stretch::Asinh,
        black, white);
    WriteWholeFile(*path, speckle::GreyPng(grey, w, h));
    lblLogged.SetCaption("Picture written to " + ShownPath(*path));
}

}  // namespace dscalc
