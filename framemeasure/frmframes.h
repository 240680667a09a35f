// Measures from frames: a pair's position angle and separation measured on
// FITS frames from a camera (a cube or a series of files), the camera
// calibrated by a star's drift, by a pair of known PA and separation, or
// typed, and the measure added to the measures log.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/frames/calibration.h"
#include "common/frames/fits.h"
#include "common/frames/measure.h"
#include "common/measures/log.h"
#include "common/sky/wds_catalogue.h"
#include "common/ui/form.h"
#include "common/ui/image_view.h"

namespace dscalc {

class TfrmFrames : public ui::Form {
public:
    TfrmFrames();
    ~TfrmFrames() override;

    ui::ImageView imgFrame{*this, {8, 8, 600, 550}};
    ui::Button btnPrevious{*this, "<", {8, 566, 30, 25}, [this] { StepFrame(-1); }};
    ui::Edit edtFrame{*this, {42, 568, 60, 21}};
    ui::Button btnNext{*this, ">", {106, 566, 30, 25}, [this] { StepFrame(1); }};
    ui::Label lblFrameOf{*this, "of 0", {142, 570, 110, 16}};
    ui::Button btnZoomOut{*this, "Zoom &Out", {360, 566, 80, 25}, [this] { ZoomBy(0.5); }};
    ui::Button btnZoomIn{*this, "&Zoom In", {446, 566, 80, 25}, [this] { ZoomBy(2); }};

    ui::GroupBox grpStretch{*this, " Brightness ", {8, 598, 600, 56}};
    ui::RadioButton rbLinear{grpStretch, "Linear", {10, 24, 70, 20}, true};
    ui::RadioButton rbAsinh{grpStretch, "Asinh", {84, 24, 70, 20}, false};
    ui::Label lblBlack{grpStretch, "Black", {168, 26, 44, 16}};
    ui::Edit edtBlack{grpStretch, {214, 24, 80, 21}};
    ui::Label lblWhite{grpStretch, "White", {306, 26, 44, 16}};
    ui::Edit edtWhite{grpStretch, {352, 24, 80, 21}};
    ui::Button btnShow{grpStretch, "&Show", {446, 22, 70, 25}, [this] { ShowFrame(); }};
    ui::Button btnAuto{grpStretch, "&Auto", {522, 22, 70, 25}, [this] { AutoStretch(); }};

    ui::Label lblHint{
        *this,
        "Load frames; mark the primary, then the companion: click, or arrows and Enter.",
        {8, 662, 600, 16}};
    // Says which measure the last Add to Log added.
    ui::Label lblLogged{*this, "", {8, 684, 600, 16}};

    ui::GroupBox grpFrames{*this, " Frames ", {620, 8, 332, 148}};
    ui::Label lblFiles{grpFrames, "FITS file or folder", {10, 20, 200, 16}};
    ui::Edit edtFiles{grpFrames, {10, 38, 120, 21}};
    ui::Button btnOpen{grpFrames, "Op&en…", {134, 36, 60, 25}, [this] { Open(); }};
    ui::Button btnFolder{grpFrames, "&Folder…", {198, 36, 64, 25}, [this] { OpenFolder(); }};
    ui::Button btnLoad{grpFrames, "&Load", {266, 36, 56, 25}, [this] { Load(); }};
    ui::Label lblDate{grpFrames, "UTC if no DATE-OBS", {10, 68, 150, 16}};
    ui::Edit edtDate{grpFrames, {166, 66, 156, 21}};
    ui::Label lblInterval{grpFrames, "Frame interval: seconds", {10, 96, 150, 16}};
    ui::Edit edtInterval{grpFrames, {166, 94, 80, 21}};
    ui::Label lblLoaded{grpFrames, "", {10, 124, 312, 16}};

    ui::GroupBox grpCamera{*this, " Camera ", {620, 162, 332, 300}};
    ui::Label lblCamera{grpCamera, "Camera", {10, 24, 60, 16}};
    ui::Edit edtCamera{grpCamera, {70, 22, 150, 21}};
    ui::Button btnUseCamera{grpCamera, "&Use", {226, 20, 46, 25}, [this] { UseCamera(); }};
    ui::Button btnSaveCamera{grpCamera, "Sa&ve", {276, 20, 46, 25}, [this] { SaveCameraFile(); }};
    ui::Label lblScale{grpCamera, "Scale: arcsec/pixel", {10, 54, 150, 16}};
    ui::Edit edtScale{grpCamera, {166, 52, 80, 21}};
    ui::Label lblWest{grpCamera, "West: degrees from +x", {10, 80, 150, 16}};
    ui::Edit edtWest{grpCamera, {166, 78, 80, 21}};
    ui::CheckBox chkMirror{grpCamera, "Mirror image", {10, 108, 130, 20}, false};
    ui::Button btnNorth{grpCamera, "Driven &North", {206, 104, 116, 25}, [this] { FindMirror(); }};
    ui::Label lblDec{grpCamera, "Declination: degrees", {10, 140, 150, 16}};
    ui::Edit edtDec{grpCamera, {166, 138, 80, 21}};
    ui::Button btnDrift{grpCamera, "&Drift", {252, 136, 70, 25}, [this] { CalibrateDrift(); }};
    ui::Label lblDecFrom{grpCamera, "Declination of", {10, 170, 100, 16}};
    ui::Button btnDecCurrent{
        grpCamera, "Current Pai&r", {112, 166, 104, 25}, [this] { DeclinationOfCurrentPair(); }};
    ui::Button btnDecLookUp{
        grpCamera, "Loo&k Up…", {222, 166, 100, 25}, [this] { LookUpDeclination(); }};
    ui::Label lblKnown{grpCamera, "Known PA, Sep", {10, 204, 100, 16}};
    ui::Edit edtKnownPA{grpCamera, {112, 202, 64, 21}};
    ui::Edit edtKnownSep{grpCamera, {182, 202, 64, 21}};
    ui::Button btnPair{grpCamera, "&Pair", {252, 200, 70, 25}, [this] { CalibratePair(); }};
    ui::Label lblKnownFrom{grpCamera, "Known pair from", {10, 236, 100, 16}};
    ui::Button btnKnownOrbit{
        grpCamera, "an Or&bit…", {112, 232, 104, 25}, [this] { KnownPairFromOrbit(); }};
    // Where the declination or the known pair's figures came from.
    ui::Label lblLookedUp{grpCamera, "", {10, 262, 312, 16}};
    ui::Label lblCalibration{grpCamera, "typed", {10, 280, 312, 16}};

    ui::GroupBox grpResults{*this, " Measure ", {620, 468, 332, 142}};
    ui::Label lblMean{grpResults, "Mean", {150, 18, 80, 16}, {.align = ui::Align::Right}};
    ui::Label lblStdDev{grpResults, "Std Dev", {240, 18, 80, 16}, {.align = ui::Align::Right}};
    ui::Label lblPosAngle{grpResults, "PA: degrees", {10, 38, 136, 21}};
    ui::ResultLabel lblMeanPA{grpResults, {150, 38, 80, 21}};
    ui::ResultLabel lblSdPA{grpResults, {240, 38, 80, 21}};
    ui::Label lblSeparation{grpResults, "Sep: secs of arc", {10, 62, 136, 21}};
    ui::ResultLabel lblMeanSep{grpResults, {150, 62, 80, 21}};
    ui::ResultLabel lblSdSep{grpResults, {240, 62, 80, 21}};
    ui::Label lblBesselian{grpResults, "Besselian Epoch", {10, 86, 136, 21}};
    ui::ResultLabel lblEpoch{grpResults, {150, 86, 80, 21}, {.color = ui::TextColor::MenuText}};
    ui::Label lblFrameCount{grpResults, "Frames used, rejected", {10, 110, 136, 21}};
    ui::ResultLabel lblUsed{grpResults, {150, 110, 80, 21}};
    ui::ResultLabel lblRejected{grpResults, {240, 110, 80, 21}};

    ui::Label lblRejections{*this, "", {620, 614, 332, 16}};
    ui::Label lblProgress{*this, "", {620, 636, 332, 16}};
    ui::Button btnMeasure{*this, "&Measure", {620, 660, 90, 27}, [this] { Measure(); }};
    ui::Button btnCancel{*this, "&Cancel", {716, 660, 90, 27}, [this] { Cancel(); }};
    ui::Button btnQuit{*this, "&Quit", {862, 660, 90, 27}, [this] { Terminate(); }};

    // Adds the measure shown to the measures log; only while there is one.
    ui::Command cmdAddToLog;
    // Writes the per-frame table of the last measure as CSV.
    ui::Command cmdExport;

    // The frames' measures of the last run, for the table and tests.
    const std::vector<frames::FrameMeasure>& FrameMeasures() const { return measured_; }
    std::size_t FrameCount() const { return index_.size(); }

private:
    enum class Job { Measure, Drift, Pair, North };

    void SetTips();
    // A FITS file, or a folder of them, chosen in a box: into the field,
    // and loaded.
    void Open();
    void OpenFolder();
    // Where the boxes start: the folder of the path typed.
    std::string TypedFolder() const;
    void Load();
    // The date and interval fields as a run takes them, so that a changed
    // interval needs no new Load; false (after the box) when one is wrong.
    bool ReadTimes(std::optional<double>& julianDate, std::optional<double>& interval);
    void ShowFrame();
    void AutoStretch();
    void StepFrame(int by);
    void ZoomBy(double factor);
    void ClickAt(double x, double y);
    void UseCamera();
    void SaveCameraFile();
    void CalibrateDrift();
    void CalibratePair();
    void FindMirror();
    void DeclinationOfCurrentPair();
    void LookUpDeclination();
    void KnownPairFromOrbit();
    // The declination of date of a pair's J2000 place, into the declination field.
    void FillDeclination(const frames::PairPlace& place);
    // The middle of the loaded frames' times; nothing without frames or times.
    std::optional<double> MiddleJulianDate() const;
    void Measure();
    void Cancel();
    void AddToLog();
    void Export();

    // The calibration the fields hold.
    frames::Calibration TypedCalibration() const;
    void ShowCalibration(const frames::Calibration& calibration);
    void ShowMarks();
    void ClearResults();
    // Reads frame `index` (from 0, over every file) into frame_.
    void ReadFrame(std::size_t index, frames::Frame& frame);
    std::optional<double> JulianDateOfFrame(std::size_t index) const;
    void ShowArrows(const frames::Calibration& calibration);
    // Measures every frame from the one shown outwards, a frame a step.
    void Start(Job job);
    bool Step();
    void Finish();

    // What each file's header says; the files themselves are opened one at
    // a time, as a frame of one is read, so that a folder of thousands of
    // frames never holds more than one open.
    std::vector<frames::FrameFileInfo> files_;
    std::unique_ptr<frames::FrameFile> open_;
    std::size_t openFile_ = 0;                         // which of files_ open_ is
    std::vector<std::pair<std::size_t, long>> index_;  // file and frame of each frame
    std::optional<double> typedJulianDate_;
    std::optional<double> interval_;  // seconds from one frame to the next, as typed
    std::string loadedPath_;          // the file or folder loaded, as typed
    // The frames the interval was typed for (while they were loaded, or
    // the first loaded after it was typed): loaded with others, it carries
    // over, and the line under the path says so.
    std::string intervalTypedFor_;
    frames::Frame frame_;
    frames::Frame work_;  // the frame a run reads, apart from the one shown
    std::size_t shown_ = 0;
    double zoom_ = 1;
    std::optional<std::pair<double, double>> primary_, companion_;  // frame pixels
    frames::Calibration calibration_;  // the last one used, made or saved
    WdsCatalogueFile wdsCatalogue_;

    // A run over the frames.
    Job job_ = Job::Measure;
    bool cancelled_ = false;
    std::size_t done_ = 0;
    std::size_t runFrom_ = 0;  // the frame shown when the run started
    std::unique_ptr<frames::PairTracker> forward_, backward_;
    std::unique_ptr<frames::StarTracker> forwardStar_, backwardStar_;
    std::vector<frames::FrameMeasure> measured_;
    frames::Calibration runCalibration_;
    std::optional<frames::PairMeasure> measure_;
    measures::Row reducedRow_;
};

}  // namespace dscalc
