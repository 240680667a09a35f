#include "frmframes.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "common/angles.h"
#include "common/datafiles.h"
#include "common/measures/csv.h"
#include "common/numbers.h"
#include "common/sky/orbit_catalogue.h"
#include "common/timescales.h"
#include "common/ui/add_to_log_prompt.h"
#include "common/ui/dialogs.h"

namespace dscalc {

namespace {

using frames::Calibration;
using frames::FrameMeasure;
using frames::Rejection;

constexpr const char* kCaption = "Measures from Frames";
constexpr const char* kInputError = "Input Error";

// The file names a folder's frames go by, as cameras' programs write them.
bool IsFitsName(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".fits" || extension == ".fit" || extension == ".fts";
}

std::string Trimmed(const std::string& text) { return std::string(TrimBlanks(text)); }

}  // namespace

TfrmFrames::TfrmFrames()
    : ui::Form(DSCALC_PROGRAM_NAME, kCaption, 968, 746, 13),
      cmdAddToLog(
          *this, measures::kAddToLogCaption, measures::kAddToLogShortcut, [this] { AddToLog(); },
          false),
      cmdExport(
          *this, "&Export Frames as CSV…", "Ctrl+E", [this] { Export(); }, false) {
    // In reading order: the frame and the controls under it, then the
    // column on the right from the files down to Measure, and Quit.
    SetTabOrder(
        {&imgFrame,    &btnPrevious,  &edtFrame,      &btnNext,       &btnZoomOut,   &btnZoomIn,
         &rbLinear,    &rbAsinh,      &edtBlack,      &edtWhite,      &btnShow,      &btnAuto,
         &edtFiles,    &btnOpen,      &btnFolder,     &btnLoad,       &edtDate,      &edtInterval,
         &edtCamera,   &btnUseCamera, &btnSaveCamera, &edtScale,      &edtWest,      &chkMirror,
         &btnNorth,    &edtDec,       &btnDrift,      &btnDecCurrent, &btnDecLookUp, &edtKnownPA,
         &edtKnownSep, &btnPair,      &btnKnownOrbit, &btnMeasure,    &btnCancel,    &btnQuit});
    // A larger window is a larger frame: the image takes the added width and
    // height, the controls under it and the right-hand column move with its
    // right and bottom edges, the frames' and camera's boxes staying at the
    // top and the results and Measure at the bottom.
    GrowRowAt(465);
    GrowColumnAt(300);
    imgFrame.SetName("Frame");
    edtInterval.OnTextChanged([this] { intervalTypedFor_ = loadedPath_; });
    imgFrame.OnClick([this](double x, double y) { ClickAt(x, y); });
    // Said as the hints say them: FITS pixels, counted from 1, y upwards.
    imgFrame.SayPositionsAs([this](double x, double y) {
        return FormatFixed(x + 1, 0, 0) + ", " + FormatFixed(frame_.height - y, 0, 0);
    });
    btnPrevious.SetName("Previous frame");
    btnNext.SetName("Next frame");
    lblHint.MarkStatusLine();
    edtFrame.SetName("Frame number");
    edtDate.SetName("UTC if no DATE-OBS");
    edtFrame.PressOnEnter(btnShow);
    edtBlack.PressOnEnter(btnShow);
    edtWhite.PressOnEnter(btnShow);
    edtFiles.PressOnEnter(btnLoad);
    edtDate.PressOnEnter(btnLoad);
    edtInterval.SetName("Frame interval: seconds");
    edtInterval.PressOnEnter(btnLoad);
    edtCamera.PressOnEnter(btnUseCamera);
    edtDec.PressOnEnter(btnDrift);
    edtKnownPA.SetName("Known PA: degrees");
    edtKnownSep.SetName("Known Sep: secs of arc");
    edtKnownPA.PressOnEnter(btnPair);
    edtKnownSep.PressOnEnter(btnPair);
    edtScale.PressOnEnter(btnMeasure);
    edtWest.PressOnEnter(btnMeasure);
    lblCalibration.SetName("Calibration");
    lblLookedUp.SetName("Looked up");
    lblLoaded.SetName("Frames loaded");
    lblLogged.SetName("Measures log");
    lblEpoch.SetName("Besselian Epoch");
    lblUsed.SetName("Frames used");
    lblRejected.SetName("Frames rejected");
    lblRejections.SetName("Rejections");
    lblProgress.SetName("Progress");
    rbAsinh.SetChecked(true);
    calibration_.method = "typed";
    SetTips();
}

TfrmFrames::~TfrmFrames() = default;

void TfrmFrames::SetTips() {
    edtFiles.SetTip(
        "any text: the path of a FITS file (a frame or a cube of frames), of a SER video, or of "
        "a folder whose .fits, .fit and .fts files are the frames, in the order of their names");
    edtDate.SetTip(
        "the UTC year, month, day, hour, minute and second of the first frame as "
        "yyyy-mm-ddThh:mm:ss, for frames whose header has no DATE-OBS");
    edtFrame.SetTip("a whole number: the frame shown, from 1");
    edtBlack.SetTip("without unit: the pixel value shown black, in the frame's own values");
    edtWhite.SetTip("without unit: the pixel value shown white, in the frame's own values");
    edtCamera.SetTip(
        "any text: the name of a camera in the camera file, cameras.csv in the data folder");
    edtScale.SetTip("seconds of arc a pixel");
    edtWest.SetTip(
        "the direction a star drifts with the drive off: degrees counter-clockwise from the "
        "frame's +x axis (y up)");
    edtDec.SetTip("the declination of the drifting star, degrees, -0 for south of less than 1°");
    edtKnownPA.SetTip("the position angle of the known pair, degrees");
    edtKnownSep.SetTip("the separation of the known pair, seconds of arc");
    edtInterval.SetTip(
        "seconds from one frame to the next, for frames without usable times: a cube's frames, "
        "or single frames without DATE-OBS after the typed time; empty or 0 for the EXPTIME");
    chkMirror.SetTip(
        "checked for a mirror image of the sky (a star diagonal): position angles run clockwise "
        "in the frame");
    btnNorth.SetTip(
        "with frames of a star loaded on which the telescope was moved north (drive on) and the "
        "star clicked: finds whether the image is mirrored, from the direction of west");
    btnOpen.SetTip("a FITS file chosen in a box: its path into the field, and loaded");
    btnFolder.SetTip(
        "a folder of FITS frames chosen in a box: its path into the field, and loaded");
    btnDecCurrent.SetTip(
        "the declination of the current pair (chosen in tonight), for the frames' date");
    btnDecLookUp.SetTip(
        "the declination of a pair looked up by its designation in wdsweb_summ2.txt in the data "
        "folder, for the frames' date");
    btnKnownOrbit.SetTip(
        "the known pair's PA and separation at the frames' date from an orbit picked from "
        "orb6orbits.txt in the data folder");
}

void TfrmFrames::ClearResults() {
    for (ui::ResultLabel* label :
         {&lblMeanPA, &lblSdPA, &lblMeanSep, &lblSdSep, &lblEpoch, &lblUsed, &lblRejected}) {
        label->SetCaption("");
    }
    lblRejections.SetCaption("");
    lblLogged.SetCaption("");
    measure_.reset();
    cmdAddToLog.SetEnabled(false);
    cmdExport.SetEnabled(false);
}

void TfrmFrames::Open() {
    const auto path = ui::CurrentDialogs().OpenFileBox(
        "Open Frames", TypedFolder(),
        {"FITS frames and SER videos (*.fits *.fit *.fts *.ser)", "All files (*)"});
    if (!path) return;
    edtFiles.SetText(*path);
    Load();
}

void TfrmFrames::OpenFolder() {
    const auto path = ui::CurrentDialogs().OpenFolderBox("Open a Folder of Frames", TypedFolder());
    if (!path) return;
    edtFiles.SetText(*path);
    Load();
}

std::string TfrmFrames::TypedFolder() const {
    const std::filesystem::path typed(Trimmed(edtFiles.Text()));
    if (typed.empty()) return "";
    std::error_code error;
    if (std::filesystem::is_directory(typed, error)) return typed.string();
    return typed.parent_path().string();
}

bool TfrmFrames::ReadTimes(std::optional<double>& julianDate, std::optional<double>& interval) {
    julianDate.reset();
    if (const std::string date = Trimmed(edtDate.Text()); !date.empty()) {
        const auto instant = frames::ParseFitsDate(date);
        if (!instant) {
            ShowMessageBox("'" + date + "' is not a UTC date and time as 2026-12-17T21:30:00. ",
                           kInputError);
            return false;
        }
        julianDate = frames::JulianDateOf(*instant);
    }
    const double seconds = ReadNumber(edtInterval.Text());
    // A day between frames is no series of frames any more.
    if (seconds < 0 || seconds > 86400) {
        ShowMessageBox("The frame interval must lie between 0 and 86400 seconds. ", kInputError);
        return false;
    }
    interval = seconds > 0 ? std::optional<double>(seconds) : std::nullopt;
    return true;
}

void TfrmFrames::Load() {
    if (imgFrame.Stepping()) return;
    const std::string typed = Trimmed(edtFiles.Text());
    if (typed.empty()) {
        ShowMessageBox("Type the path of a FITS file or of a folder of frames. ", kCaption);
        return;
    }
    std::optional<double> typedJd, interval;
    if (!ReadTimes(typedJd, interval)) return;
    const std::filesystem::path path(typed);
    std::vector<std::filesystem::path> names;
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
            if (entry.is_regular_file(error) && IsFitsName(entry.path())) {
                names.push_back(entry.path());
            }
        }
        std::sort(names.begin(), names.end());
        if (names.empty()) {
            ShowMessageBox("'" + typed + "' holds no .fits, .fit or .fts file. ", kCaption);
            return;
        }
    } else {
        names.push_back(path);
    }
    // Every file's header is read before anything shown changes, one file
    // open at a time: a bad one is named in its box and the frames loaded
    // before stay.
    std::vector<frames::FrameFileInfo> files;
    std::vector<std::pair<std::size_t, long>> index;
    try {
        for (const auto& name : names) {
            files.push_back(frames::FrameFile(name).Info());
            const frames::FrameFileInfo& info = files.back();
            const frames::FrameFileInfo& first = files.front();
            if (info.width != first.width || info.height != first.height) {
                throw frames::FrameFileError(
                    "'" + name.string() + "' has frames of " + std::to_string(info.width) + " x " +
                    std::to_string(info.height) + " pixels, not " + std::to_string(first.width) +
                    " x " + std::to_string(first.height) + " as the first file.");
            }
            for (long k = 0; k < info.frames; ++k) index.emplace_back(files.size() - 1, k);
        }
    } catch (const frames::FrameFileError& fault) {
        ShowMessageBox(fault.what(), kCaption);
        return;
    }
    files_ = std::move(files);
    open_.reset();
    index_ = std::move(index);
    typedJulianDate_ = typedJd;
    interval_ = interval;
    loadedPath_ = typed;
    if (intervalTypedFor_.empty()) intervalTypedFor_ = typed;
    shown_ = 0;
    primary_.reset();
    companion_.reset();
    measured_.clear();
    ClearResults();
    lblProgress.SetCaption("");
    const frames::FrameFileInfo& info = files_.front();
    std::string loaded = std::to_string(index_.size()) +
                         (index_.size() == 1 ? " frame of " : " frames of ") +
                         std::to_string(info.width) + " x " + std::to_string(info.height);
    if (!info.dateText.empty()) {
        // To the second, as "2026-03-14 22:41:07".
        std::string date = info.dateText.substr(0, 19);
        std::replace(date.begin(), date.end(), 'T', ' ');
        loaded += ", " + date + " UTC";
    }
    if (interval_ && intervalTypedFor_ != typed) {
        loaded += "; interval " + FormatFixed(*interval_, 0, 3) + " s carried over from " +
                  std::filesystem::path(intervalTypedFor_).filename().string();
    }
    lblLoaded.SetCaption(loaded);
    lblFrameOf.SetCaption("of " + std::to_string(index_.size()));
    edtFrame.SetText("1");
    ReadFrame(0, frame_);
    AutoStretch();
    lblHint.SetCaption(
        "Click near the primary, or move the frame's cross with the arrows and Enter.");
}

void TfrmFrames::ReadFrame(std::size_t index, frames::Frame& frame) {
    const auto [file, k] = index_[index];
    if (!open_ || openFile_ != file) {
        open_.reset();
        auto opened = std::make_unique<frames::FrameFile>(files_[file].path);
        const frames::FrameFileInfo& now = opened->Info();
        if (now.width != files_[file].width || now.height != files_[file].height ||
            now.frames != files_[file].frames) {
            throw frames::FrameFileError("'" + files_[file].path.string() +
                                         "' has changed since it was loaded: load the frames "
                                         "again.");
        }
        open_ = std::move(opened);
        openFile_ = file;
    }
    open_->Read(k, frame);
}

std::optional<double> TfrmFrames::JulianDateOfFrame(std::size_t index) const {
    const auto [file, k] = index_[index];
    return frames::FrameJulianDate(files_[file], k, static_cast<long>(index), typedJulianDate_,
                                   interval_);
}

std::optional<double> TfrmFrames::MiddleJulianDate() const {
    if (index_.empty()) return std::nullopt;
    const auto first = JulianDateOfFrame(0);
    const auto last = JulianDateOfFrame(index_.size() - 1);
    if (!first || !last) return std::nullopt;
    return (*first + *last) / 2;
}

void TfrmFrames::AutoStretch() {
    if (index_.empty()) return;
    // Black a little below the sky, white at the brightest star.
    std::vector<float> sample;
    const std::size_t step = std::max<std::size_t>(1, frame_.pixels.size() / 200000);
    for (std::size_t i = 0; i < frame_.pixels.size(); i += step) {
        if (!std::isnan(frame_.pixels[i])) sample.push_back(frame_.pixels[i]);
    }
    float black = 0, white = 1;
    if (!sample.empty()) {
        std::sort(sample.begin(), sample.end());
        const float median = sample[sample.size() / 2];
        const float low = sample[sample.size() / 20];
        black = median - 2 * (median - low) / 1.645f;
        white = sample.back();
        if (!(white > black)) white = black + 1;
    }
    edtBlack.SetText(FormatFixed(black, 0, 1));
    edtWhite.SetText(FormatFixed(white, 0, 1));
    ShowFrame();
}

void TfrmFrames::ShowFrame() {
    if (index_.empty()) return;
    const double number = ReadNumber(edtFrame.Text());
    if (number != std::floor(number) || number < 1 || number > static_cast<double>(index_.size())) {
        ShowMessageBox("There is no frame " + Trimmed(edtFrame.Text()) + ": the frames are 1 to " +
                           std::to_string(index_.size()) + ". ",
                       kInputError);
        return;
    }
    const double black = ReadNumber(edtBlack.Text());
    const double white = ReadNumber(edtWhite.Text());
    if (!(white > black)) {
        ShowMessageBox("The white point must be above the black point. ", kInputError);
        return;
    }
    const auto wanted = static_cast<std::size_t>(number) - 1;
    if (wanted != shown_ || frame_.pixels.empty()) {
        try {
            ReadFrame(wanted, frame_);
        } catch (const frames::FrameFileError& fault) {
            ShowMessageBox(fault.what(), kCaption);
            return;
        }
        shown_ = wanted;
    }
    const bool asinh = rbAsinh.Checked();
    const double range = white - black;
    const double soften = std::asinh(10.0);
    std::vector<std::uint8_t> grey(frame_.pixels.size());
    for (int y = 0; y < frame_.height; ++y) {
        // The first row of the file at the bottom, as FITS frames are shown.
        std::uint8_t* row = grey.data() + static_cast<std::size_t>(frame_.height - 1 - y) *
                                              static_cast<std::size_t>(frame_.width);
        for (int x = 0; x < frame_.width; ++x) {
            const float value = frame_.At(x, y);
            double level = std::isnan(value) ? 0.0 : std::clamp((value - black) / range, 0.0, 1.0);
            if (asinh) level = std::asinh(10 * level) / soften;
            row[x] = static_cast<std::uint8_t>(std::lround(255 * level));
        }
    }
    imgFrame.SetImage(frame_.width, frame_.height, std::move(grey),
                      "frame " + std::to_string(shown_ + 1) + " of " +
                          std::to_string(index_.size()) + ", " + std::to_string(frame_.width) +
                          " x " + std::to_string(frame_.height) + " pixels");
    ShowMarks();
}

void TfrmFrames::StepFrame(int by) {
    if (index_.empty()) return;
    const long next =
        std::clamp(static_cast<long>(shown_) + by, 0L, static_cast<long>(index_.size()) - 1);
    edtFrame.SetText(std::to_string(next + 1));
    ShowFrame();
}

void TfrmFrames::ZoomBy(double factor) {
    zoom_ = std::clamp(zoom_ * factor, 0.25, 8.0);
    imgFrame.SetZoom(zoom_);
}

void TfrmFrames::ShowMarks() {
    std::vector<ui::ImageMark> marks;
    const auto mark = [&](const std::optional<std::pair<double, double>>& at, const char* label) {
        if (at) marks.push_back({at->first, frame_.height - 1 - at->second, label});
    };
    mark(primary_, "A");
    mark(companion_, "B");
    imgFrame.SetMarks(std::move(marks));
}

void TfrmFrames::ClickAt(double x, double y) {
    if (index_.empty() || imgFrame.Stepping()) return;
    const std::pair<double, double> at{x, frame_.height - 1 - y};
    if (!primary_ || companion_) {
        primary_ = at;
        companion_.reset();
        lblHint.SetCaption("Primary near " + FormatFixed(at.first + 1, 0, 0) + ", " +
                           FormatFixed(at.second + 1, 0, 0) +
                           " (FITS pixels); click (or press Enter) near the companion.");
    } else {
        companion_ = at;
        lblHint.SetCaption("Companion near " + FormatFixed(at.first + 1, 0, 0) + ", " +
                           FormatFixed(at.second + 1, 0, 0) +
                           "; press Measure, or mark again for another primary.");
    }
    ShowMarks();
}

Calibration TfrmFrames::TypedCalibration() const {
    // The fields as the last calibration left them stand for it whole, its
    // figures to the last digit and not as rounded for the fields.
    if (edtScale.Text() == FormatFixed(calibration_.scale, 0, 5) &&
        edtWest.Text() == FormatFixed(calibration_.west, 0, 3) &&
        chkMirror.Checked() == calibration_.mirrored) {
        // A camera kept by an older version may hold a scale out of range.
        if (!frames::ScaleInRange(calibration_.scale)) {
            throw InputRefused(frames::kScaleRangeText, kInputError);
        }
        return calibration_;
    }
    const double scale = ReadNumber(edtScale.Text());
    const double west = ReadNumber(edtWest.Text());
    if (!frames::ScaleInRange(scale)) throw InputRefused(frames::kScaleRangeText, kInputError);
    Calibration calibration;
    calibration.method = "typed";
    calibration.scale = scale;
    double turned = std::fmod(west, 360.0);
    if (turned < 0) turned += 360;
    calibration.west = turned >= 360 ? 0 : turned;
    calibration.mirrored = chkMirror.Checked();
    return calibration;
}

void TfrmFrames::ShowCalibration(const Calibration& calibration) {
    // Kept as made: the fields show it rounded, and are never read back.
    calibration_ = calibration;
    edtScale.SetText(FormatFixed(calibration.scale, 0, 5));
    edtWest.SetText(FormatFixed(calibration.west, 0, 3));
    chkMirror.SetChecked(calibration.mirrored);
    lblCalibration.SetCaption(frames::CalibrationText(calibration_));
    ShowArrows(calibration_);
}

void TfrmFrames::ShowArrows(const Calibration& calibration) {
    if (!(calibration.scale > 0)) return;
    double nx = 0, ny = 0, ex = 0, ey = 0;
    frames::PixelVector(0, 1, calibration, nx, ny);
    frames::PixelVector(90, 1, calibration, ex, ey);
    const double n = std::hypot(nx, ny), e = std::hypot(ex, ey);
    // The picture's y runs down.
    imgFrame.SetArrows(std::array<double, 4>{nx / n, -ny / n, ex / e, -ey / e});
}

void TfrmFrames::UseCamera() { ShowCalibration(frames::CameraNamed(edtCamera.Text(), kCaption)); }

void TfrmFrames::SaveCameraFile() {
    const std::string name = Trimmed(edtCamera.Text());
    if (name.empty()) {
        ShowMessageBox("Type the name to keep this calibration under. ", kCaption);
        return;
    }
    Calibration calibration = TypedCalibration();
    calibration.camera = name;
    if (calibration.date.empty() && !index_.empty()) {
        if (const auto jd = JulianDateOfFrame(shown_)) {
            calibration.date = frames::DateOfJulianDate(*jd);
        }
    }
    try {
        frames::SaveCamera(calibration);
    } catch (const frames::FrameFileError& fault) {
        ShowMessageBox(fault.what(), kCaption);
        return;
    }
    ShowCalibration(calibration);
}

void TfrmFrames::CalibrateDrift() {
    if (imgFrame.Stepping()) return;
    if (index_.empty() || !primary_) {
        ShowMessageBox("Load the drift's frames and click near the star first. ", kCaption);
        return;
    }
    ReadNumber(edtDec.Text());
    Start(Job::Drift);
}

void TfrmFrames::CalibratePair() {
    if (imgFrame.Stepping()) return;
    if (index_.empty() || !primary_ || !companion_) {
        ShowMessageBox("Load the frames of the known pair and click near both stars first. ",
                       kCaption);
        return;
    }
    ReadNumber(edtKnownPA.Text());
    if (!(ReadNumber(edtKnownSep.Text()) > 0)) {
        ShowMessageBox("The known separation must be above 0. ", kInputError);
        return;
    }
    Start(Job::Pair);
}

void TfrmFrames::FindMirror() {
    if (imgFrame.Stepping()) return;
    if (index_.empty() || !primary_) {
        ShowMessageBox(
            "Load the frames on which the telescope was moved north and click near the star "
            "first. ",
            kCaption);
        return;
    }
    runCalibration_ = TypedCalibration();
    Start(Job::North);
}

void TfrmFrames::FillDeclination(const frames::PairPlace& place) {
    const auto jd = MiddleJulianDate();
    if (!jd) {
        ShowMessageBox(
            "Load the drift's frames with their times first: the declination is taken for their "
            "date. ",
            kCaption);
        return;
    }
    const double ofDate = frames::DeclinationOfDate(place.rightAscension, place.declination, *jd);
    edtDec.SetText(FormatFixed(ofDate, 0, 4));
    lblLookedUp.SetCaption("Declination of " + place.name + " for " +
                           FormatFixed(BesselianEpoch(*jd).Value(), 0, 2));
}

void TfrmFrames::DeclinationOfCurrentPair() {
    if (imgFrame.Stepping()) return;
    frames::PairPlace place;
    try {
        place = frames::CurrentPairPlace();
    } catch (const frames::FrameMeasureError& refusal) {
        ShowMessageBox(refusal.what(), kCaption);
        return;
    }
    FillDeclination(place);
}

void TfrmFrames::LookUpDeclination() {
    if (imgFrame.Stepping()) return;
    const std::vector<std::string> typed = PromptForFields(
        "Look Up",
        {{"&WDS or discoverer designation", "",
          "as 07346+3153, STF 1110 AB or STF1110: the pair in wdsweb_summ2.txt in the data "
          "folder"}},
        [](const std::vector<std::string>& texts) {
            if (Trimmed(texts[0]).empty()) {
                throw InputRefused("Type the designation of a pair. ", "Look Up");
            }
        });
    const WdsCatalogue& catalogue = wdsCatalogue_.Get();
    frames::PairPlace place;
    try {
        place = frames::CataloguePairPlace(catalogue, Trimmed(typed[0]));
    } catch (const frames::FrameMeasureError& refusal) {
        ShowMessageBox(refusal.what(), kCaption);
        return;
    }
    FillDeclination(place);
}

void TfrmFrames::KnownPairFromOrbit() {
    if (imgFrame.Stepping()) return;
    const auto jd = MiddleJulianDate();
    if (!jd) {
        ShowMessageBox(
            "Load the known pair's frames with their times first: the orbit is taken at their "
            "date. ",
            kCaption);
        return;
    }
    const Catalogue& catalogue = SharedCatalogueFile().Get();
    constexpr std::size_t kListed = 200;
    const auto item = [](const CatalogueOrbit& orbit) {
        std::string text = OrbitDesignation(orbit);
        text.resize(std::max<std::size_t>(text.size(), 14), ' ');
        text += "  " + orbit.wds + "  grade " + (orbit.grade.empty() ? "?" : orbit.grade) + ", " +
                (orbit.reference.empty() ? std::string("no reference") : orbit.reference) + ", P " +
                ListedPeriod(orbit);
        return text;
    };
    const auto list = [&](const std::string& search) {
        ui::PickItems found;
        const auto orbits = FindOrbits(catalogue, search, std::numeric_limits<std::size_t>::max());
        for (std::size_t i = 0; i < orbits.size() && i < kListed; ++i) {
            found.items.push_back(item(*orbits[i]));
        }
        found.more = orbits.size() - found.items.size();
        return found;
    };
    const auto picked =
        PickFromList("Known Pair from an Orbit", "&WDS or discoverer designation:", list, "");
    if (!picked) return;
    const CatalogueOrbit& orbit = *FindOrbits(catalogue, picked->search, kListed)[picked->index];
    frames::KnownPair known;
    try {
        known = frames::KnownPairFromOrbit(orbit, *jd);
    } catch (const frames::FrameMeasureError& refusal) {
        ShowMessageBox(refusal.what(), kCaption);
        return;
    }
    edtKnownPA.SetText(PositionAngleText(known.pa, 0, 3));
    edtKnownSep.SetText(FormatFixed(known.sep, 0, 4));
    lblLookedUp.SetCaption("Known pair " + OrbitDesignation(orbit) +
                           (orbit.reference.empty() ? "" : " (" + orbit.reference + ")") + " at " +
                           FormatFixed(known.epoch, 0, 4));
}

void TfrmFrames::Measure() {
    if (imgFrame.Stepping()) return;
    if (index_.empty() || !primary_ || !companion_) {
        ShowMessageBox("Load the frames and click near the primary and near the companion first. ",
                       kCaption);
        return;
    }
    runCalibration_ = TypedCalibration();
    Start(Job::Measure);
}

void TfrmFrames::Start(Job job) {
    // The times as the fields give them now: a corrected interval or date
    // applies without a new Load.
    std::optional<double> julianDate, interval;
    if (!ReadTimes(julianDate, interval)) return;
    if (interval != interval_) intervalTypedFor_ = loadedPath_;
    typedJulianDate_ = julianDate;
    interval_ = interval;
    job_ = job;
    ClearResults();
    cancelled_ = false;
    done_ = 0;
    runFrom_ = shown_;
    measured_.assign(index_.size(), FrameMeasure{});
    const auto [px, py] = *primary_;
    forward_.reset();
    backward_.reset();
    forwardStar_.reset();
    backwardStar_.reset();
    if (job == Job::Drift || job == Job::North) {
        forwardStar_ = std::make_unique<frames::StarTracker>(px, py);
        backwardStar_ = std::make_unique<frames::StarTracker>(px, py);
    } else {
        const auto [cx, cy] = *companion_;
        forward_ = std::make_unique<frames::PairTracker>(px, py, cx, cy);
        backward_ = std::make_unique<frames::PairTracker>(px, py, cx, cy);
    }
    lblProgress.SetCaption("Measuring: 0 of " + std::to_string(index_.size()) + " frames");
    imgFrame.RunSteps([this] { return Step(); });
}

bool TfrmFrames::Step() {
    const std::size_t count = index_.size();
    if (cancelled_) {
        lblProgress.SetCaption("Cancelled after " + std::to_string(done_) + " of " +
                               std::to_string(count) + " frames: nothing measured.");
        return false;
    }
    // The frame shown and those after it, then those before it backwards:
    // each tracker starts from the clicks.
    const std::size_t after = count - runFrom_;
    const bool forward = done_ < after;
    const std::size_t at = forward ? runFrom_ + done_ : runFrom_ - 1 - (done_ - after);
    try {
        ReadFrame(at, work_);
    } catch (const frames::FrameFileError& fault) {
        // The run ends here, and the line says so rather than the count it
        // last showed.
        lblProgress.SetCaption("Stopped at frame " + std::to_string(at + 1) + " of " +
                               std::to_string(count) + ": it cannot be read; nothing measured.");
        ShowMessageBox(fault.what(), kCaption);
        return false;
    }
    const auto [file, k] = index_[at];
    const auto saturation = files_[file].saturation;
    FrameMeasure measure;
    if (job_ == Job::Drift || job_ == Job::North) {
        measure = (forward ? forwardStar_ : backwardStar_)->Measure(work_, saturation);
    } else {
        measure = (forward ? forward_ : backward_)->Measure(work_, saturation);
    }
    measure.file = files_[file].path.string();
    measure.index = k;
    measure.julianDate = JulianDateOfFrame(at);
    measured_[at] = measure;
    ++done_;
    if (done_ % 25 == 0 || done_ == count) {
        lblProgress.SetCaption("Measuring: " + std::to_string(done_) + " of " +
                               std::to_string(count) + " frames");
    }
    if (done_ < count) return true;
    Finish();
    return false;
}

void TfrmFrames::Finish() {
    try {
        if (job_ == Job::Drift) {
            for (const FrameMeasure& frame : measured_) {
                if (frame.rejection == Rejection::None && !frame.julianDate) {
                    ShowMessageBox(
                        "The frames have no times: type the UTC date and time of the first "
                        "frame and press Drift again. ",
                        kCaption);
                    lblProgress.SetCaption("");
                    return;
                }
            }
            const std::vector<frames::DriftPoint> points = frames::DriftPoints(measured_);
            if (points.size() >= 2 && points.front().seconds == points.back().seconds) {
                ShowMessageBox(
                    "The frames all have one time: type the frame interval, the seconds from "
                    "one frame to the next, and press Drift again. ",
                    kCaption);
                lblProgress.SetCaption("");
                return;
            }
            // A cube's frames step by its EXPTIME when no interval is typed:
            // a drift of a few seconds then seems to last a fraction of one,
            // and its scale would come out hundreds of times too large.
            const double span = points.back().seconds - points.front().seconds;
            const bool cube = std::any_of(files_.begin(), files_.end(),
                                          [](const auto& file) { return file.frames > 1; });
            if (points.size() >= 2 && !interval_ && cube && span < 1.0) {
                ShowMessageBox("The drift's frames span only " + FormatFixed(span, 0, 3) +
                                   " seconds: with no frame interval typed, each frame is taken "
                                   "to follow the one before by its exposure (EXPTIME " +
                                   FormatFixed(files_.front().exposure, 0, 3) +
                                   " s). Type the Frame interval, the seconds from one frame to "
                                   "the next, and press Drift again. ",
                               kCaption);
                lblProgress.SetCaption("");
                return;
            }
            const auto drift = frames::CalibrateByDrift(points, ReadNumber(edtDec.Text()));
            Calibration calibration;
            calibration.scale = drift.scale;
            calibration.scaleSe = drift.scaleSe;
            calibration.west = drift.west;
            calibration.westSe = drift.westSe;
            calibration.mirrored = chkMirror.Checked();
            calibration.method = "drift";
            if (const auto jd = measured_.front().julianDate) {
                calibration.date = frames::DateOfJulianDate(*jd);
            }
            const std::size_t lost = measured_.size() - static_cast<std::size_t>(drift.used);
            lblProgress.SetCaption("Drift: " + std::to_string(drift.used) + " frames fitted, " +
                                   std::to_string(lost) + " without the star");
            ShowCalibration(calibration);
            return;
        }
        if (job_ == Job::North) {
            double dx = 0, dy = 0;
            frames::NorthMove(measured_, dx, dy);
            // Moved north, the telescope carries the star south in the frame.
            const bool mirrored = frames::MirroredFromNorthMove(runCalibration_.west, dx, dy);
            Calibration calibration = runCalibration_;
            calibration.mirrored = mirrored;
            lblProgress.SetCaption(std::string("Moved north: the image is ") +
                                   (mirrored ? "mirrored" : "direct") + ", the star moved " +
                                   FormatFixed(std::hypot(dx, dy), 0, 1) + " pixels");
            ShowCalibration(calibration);
            return;
        }
        if (job_ == Job::Pair) {
            const bool mirrored = chkMirror.Checked();
            const frames::PairMeasure pixels =
                frames::Summarise(measured_, frames::PixelCalibration(mirrored));
            Calibration calibration = frames::CalibrateByPair(
                pixels, ReadNumber(edtKnownPA.Text()), ReadNumber(edtKnownSep.Text()), mirrored);
            if (pixels.julianDate) calibration.date = frames::DateOfJulianDate(*pixels.julianDate);
            lblProgress.SetCaption("Known pair: " + frames::RejectionSummary(pixels));
            ShowCalibration(calibration);
            return;
        }
        const frames::PairMeasure measure = frames::Summarise(measured_, runCalibration_);
        measure_ = measure;
        lblMeanPA.SetCaption(PositionAngleText(measure.pa, 3, 3));
        lblSdPA.SetCaption(FormatFixed(measure.paSd, 3, 3));
        lblMeanSep.SetCaption(FormatFixed(measure.sep, 3, 3));
        lblSdSep.SetCaption(FormatFixed(measure.sepSd, 3, 3));
        lblEpoch.SetCaption(measure.epoch ? FormatFixed(*measure.epoch, 4, 4) : "");
        lblUsed.SetCaption(std::to_string(measure.used));
        lblRejected.SetCaption(std::to_string(measure.rejected));
        lblRejections.SetCaption(frames::RejectionSummary(measure));
        lblProgress.SetCaption("Measured with " + frames::CalibrationText(runCalibration_));
        ShowArrows(runCalibration_);
        cmdExport.SetEnabled(true);
        if (!measure.epoch) {
            ShowMessageBox(
                "The frames have no DATE-OBS: type the UTC date and time of the first frame "
                "and press Measure again to log this measure. ",
                kCaption);
            return;
        }
        // The log's row: the measure as shown, dated by the frames' mean time.
        using measures::Column;
        using measures::IndexOf;
        measures::Row row = frames::CameraMeasureRow(*measure.julianDate, ProgramName());
        row[IndexOf(Column::Epoch)] = FormatFixed(*measure.epoch, 0, 4);
        // The figures the window shows, from the measure's own values.
        row[IndexOf(Column::PositionAngle)] = PositionAngleText(measure.pa, 0, 3);
        row[IndexOf(Column::PositionAngleSd)] = FormatFixed(measure.paSd, 0, 3);
        row[IndexOf(Column::Separation)] = FormatFixed(measure.sep, 0, 3);
        row[IndexOf(Column::SeparationSd)] = FormatFixed(measure.sepSd, 0, 3);
        row[IndexOf(Column::Count)] = std::to_string(measure.used);
        row[IndexOf(Column::Method)] = "CCD";
        // The calibration the measure stands on goes with it into the log.
        row[IndexOf(Column::Notes)] =
            (runCalibration_.camera.empty() ? "Calibration " : "Camera ") +
            frames::CalibrationText(runCalibration_);
        reducedRow_ = row;
        cmdAddToLog.SetEnabled(true);
    } catch (const frames::FrameMeasureError& refusal) {
        lblProgress.SetCaption("");
        ShowMessageBox(refusal.what(), kCaption);
    }
}

void TfrmFrames::Cancel() { cancelled_ = true; }

void TfrmFrames::AddToLog() {
    lblLogged.SetCaption(measures::AskAndAddToLog(reducedRow_));
    // One row a measure: a second Ctrl+L would add the same measure again.
    cmdAddToLog.SetEnabled(false);
}

void TfrmFrames::Export() {
    const auto path = ui::CurrentDialogs().SaveFileBox("Export Frames", "frames.csv",
                                                       {"CSV (*.csv)", "All files (*)"});
    if (!path) return;
    std::string text = csv::FormatRecord(frames::FrameTableColumns());
    for (const FrameMeasure& frame : measured_) {
        std::vector<std::string> cells = frames::FrameTableCells(frame);
        cells[0] = csv::GuardText(cells[0]);
        text += csv::FormatRecord(cells);
    }
    WriteWholeFile(*path, text);
    lblLogged.SetCaption("Frames written to " + ShownPath(*path));
}

}  // namespace dscalc
