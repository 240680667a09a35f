// Close pairs from speckle: a pair under the seeing disc measured on a
// video of short exposures (SER or a FITS cube) by speckle interferometry or
// lucky imaging, its pictures shown, and the measure added to the measures
// log.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/frames/calibration.h"
#include "common/measures/log.h"
#include "common/speckle/picture.h"
#include "common/speckle/speckle.h"
#include "common/ui/form.h"
#include "common/ui/image_view.h"

namespace dscalc {

class TfrmClosePair : public ui::Form {
public:
    TfrmClosePair();
    ~TfrmClosePair() override;

    ui::Label lblSpectrum{*this, "Mean power spectrum", {8, 8, 256, 16}};
    ui::ImageView imgSpectrum{*this, {8, 26, 256, 256}};
    ui::Label lblAutocorrelation{*this, "Autocorrelation, companion marked", {272, 8, 256, 16}};
    ui::ImageView imgAutocorrelation{*this, {272, 26, 256, 256}};
    ui::Label lblImage{*this, "Shift-and-add image", {8, 290, 256, 16}};
    ui::ImageView imgImage{*this, {8, 308, 256, 256}};

    ui::GroupBox grpStretch{*this, " Pictures ", {272, 290, 256, 112}};
    ui::RadioButton rbLinear{grpStretch, "Linear", {10, 24, 70, 20}, false};
    ui::RadioButton rbAsinh{grpStretch, "Asinh", {84, 24, 70, 20}, true};
    ui::Label lblBlack{grpStretch, "Black %", {10, 54, 56, 16}};
    ui::Edit edtBlack{grpStretch, {68, 52, 50, 21}};
    ui::Label lblWhite{grpStretch, "White %", {130, 54, 56, 16}};
    ui::Edit edtWhite{grpStretch, {188, 52, 50, 21}};
    ui::Button btnShow{grpStretch, "&Show", {10, 80, 70, 25}, [this] { ShowPictures(); }};

    ui::Label lblHint{*this,
                      "Type the video's path and the camera's scale, then press Measure.",
                      {8, 572, 520, 16}};
    // Says which measure the last Add to Log added, or where a picture went.
    ui::Label lblLogged{*this, "", {8, 594, 520, 16}};

    ui::GroupBox grpVideos{*this, " Videos ", {540, 8, 352, 146}};
    ui::Label lblPair{grpVideos, "Pair: SER or FITS files", {10, 20, 220, 16}};
    ui::Edit edtPair{grpVideos, {10, 38, 256, 21}};
    ui::Button btnOpenPair{grpVideos, "&Open…", {272, 36, 70, 25}, [this] { OpenVideo(edtPair); }};
    ui::Label lblReference{grpVideos, "Reference star (optional)", {10, 66, 220, 16}};
    ui::Edit edtReference{grpVideos, {10, 84, 256, 21}};
    ui::Button btnOpenReference{
        grpVideos, "Op&en…", {272, 82, 70, 25}, [this] { OpenVideo(edtReference); }};
    ui::Label lblDate{grpVideos, "UTC if no DATE-OBS", {10, 116, 150, 16}};
    ui::Edit edtDate{grpVideos, {166, 114, 176, 21}};

    ui::GroupBox grpCamera{*this, " Camera ", {540, 158, 352, 130}};
    ui::Label lblCamera{grpCamera, "Camera", {10, 24, 60, 16}};
    ui::Edit edtCamera{grpCamera, {70, 22, 200, 21}};
    ui::Button btnUseCamera{grpCamera, "&Use", {276, 20, 66, 25}, [this] { UseCamera(); }};
    ui::Label lblScale{grpCamera, "Scale: arcsec/pixel", {10, 54, 150, 16}};
    ui::Edit edtScale{grpCamera, {166, 52, 80, 21}};
    ui::Label lblWest{grpCamera, "West: degrees from +x", {10, 80, 150, 16}};
    ui::Edit edtWest{grpCamera, {166, 78, 80, 21}};
    ui::CheckBox chkMirror{grpCamera, "Mirror image", {10, 104, 130, 20}, false};

    ui::GroupBox grpMethod{*this, " Method ", {540, 292, 352, 56}};
    ui::RadioButton rbSpeckle{grpMethod, "Speckle", {10, 24, 80, 20}, true};
    ui::RadioButton rbLucky{grpMethod, "Lucky imaging", {96, 24, 112, 20}, false};
    ui::Label lblPercent{grpMethod, "Keep %", {214, 26, 52, 16}};
    ui::Edit edtPercent{grpMethod, {272, 24, 70, 21}};

    ui::GroupBox grpResults{*this, " Measure ", {540, 352, 352, 196}};
    ui::Label lblValue{grpResults, "Value", {170, 18, 80, 16}, {.align = ui::Align::Right}};
    ui::Label lblError{grpResults, "Std Error", {260, 18, 80, 16}, {.align = ui::Align::Right}};
    ui::Label lblPosAngle{grpResults, "PA: degrees", {10, 38, 156, 21}};
    ui::ResultLabel lblPA{grpResults, {170, 38, 80, 21}};
    ui::ResultLabel lblPAError{grpResults, {260, 38, 80, 21}};
    ui::Label lblSeparation{grpResults, "Sep: secs of arc", {10, 62, 156, 21}};
    ui::ResultLabel lblSep{grpResults, {170, 62, 80, 21}};
    ui::ResultLabel lblSepError{grpResults, {260, 62, 80, 21}};
    ui::Label lblMagnitude{grpResults, "Delta m: magnitudes", {10, 86, 156, 21}};
    ui::ResultLabel lblDeltaM{grpResults, {170, 86, 80, 21}};
    ui::ResultLabel lblDeltaMError{grpResults, {260, 86, 80, 21}};
    ui::Label lblQuadrantTitle{grpResults, "Quadrant", {10, 110, 66, 21}};
    ui::ResultLabel lblQuadrant{grpResults, {80, 110, 170, 21}};
    ui::ResultLabel lblPAOther{grpResults, {260, 110, 80, 21}};
    ui::Label lblBesselian{grpResults, "Besselian Epoch", {10, 134, 156, 21}};
    ui::ResultLabel lblEpoch{grpResults, {170, 134, 80, 21}, {.color = ui::TextColor::MenuText}};
    ui::Label lblFrameCount{grpResults, "Frames used, discarded", {10, 158, 156, 21}};
    ui::ResultLabel lblUsed{grpResults, {170, 158, 80, 21}};
    ui::ResultLabel lblDiscarded{grpResults, {260, 158, 80, 21}};

    ui::Label lblDiscards{*this, "", {540, 552, 352, 16}};
    ui::ProgressBar barProgress{*this, {540, 572, 352, 18}};
    ui::Button btnMeasure{*this, "&Measure", {540, 596, 90, 27}, [this] { Measure(); }};
    ui::Button btnCancel{*this, "&Cancel", {636, 596, 90, 27}, [this] { Cancel(); }};
    ui::Button btnQuit{
        *this, "&Quit", {802, 596, 90, 27}, [this] { Terminate(); }, {.tabStop = false}};

    // Adds the measure shown to the measures log; only while there is one.
    ui::Command cmdAddToLog;
    // Each picture as a PNG file.
    ui::Command cmdExportSpectrum;
    ui::Command cmdExportAutocorrelation;
    ui::Command cmdExportImage;

    // The last measure, for the tests.
    const std::optional<speckle::CloseMeasure>& Result() const { return measure_; }

private:
    void SetTips();
    // A video chosen in a file box, added to the field's list of paths.
    void OpenVideo(ui::Edit& field);
    void UseCamera();
    frames::Calibration TypedCalibration() const;
    void Measure();
    bool Step();
    void Cancel();
    void ShowResult();
    void ClearResults();
    void ShowPictures();
    void AddToLog();
    void ExportPicture(const std::vector<float>& values, const std::string& name);

    std::unique_ptr<speckle::CloseRun> run_;
    bool cancelled_ = false;
    std::optional<frames::Calibration> camera_;  // the camera used, while its figures stand
    frames::Calibration runCalibration_;
    std::optional<speckle::CloseMeasure> measure_;
};

}  // namespace dscalc
