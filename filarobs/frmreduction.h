// Filar micrometer reduction: one night's position angle readings of the
// circle and double-distance readings of the screw, reduced with the
// calibration (orientation correction and image scale) to the mean position
// angle and separation with their standard deviations, and the Besselian
// epoch of the observation.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/measures/log.h"
#include "common/ui/form.h"
#include "common/ui/readings.h"

namespace dscalc {

class TfrmReduction : public ui::Form {
public:
    TfrmReduction();

    ui::GroupBox grpDateTime{*this, " Date and Time ", {8, 8, 241, 96}};
    ui::Label lblDateTime{grpDateTime, "yyyy mm dd hh.h", {12, 22, 200, 16}};
    ui::Edit edtYear{grpDateTime, {10, 44, 52, 21}};
    ui::Edit edtMonth{grpDateTime, {68, 44, 34, 21}};
    ui::Edit edtDay{grpDateTime, {108, 44, 34, 21}};
    ui::Edit edtHour{grpDateTime, {148, 44, 82, 21}};  // clock time, UT or local
    // How the clock was kept, for this observation alone.
    ui::RadioButton radUT{grpDateTime, "UT", {10, 72, 44, 17}, false};
    ui::RadioButton radLocal{grpDateTime, "Local", {58, 72, 58, 17}, true};
    ui::CheckBox chkSaving{grpDateTime, "Daylight saving", {118, 72, 116, 17}, false};

    ui::GroupBox grpCount{*this, "", {8, 110, 241, 46}};
    ui::Label lblNumMeas{grpCount, "Number of Measurements", {10, 14, 160, 21}};
    ui::Edit edtNumMeas{grpCount, {172, 14, 57, 21}};

    ui::GroupBox grpOrientScale{*this, " Orientation and Scale ", {8, 162, 241, 90}};
    ui::Label lblOrientn{grpOrientScale, "PA Correction: degrees", {10, 28, 158, 21}};
    ui::Edit edtPAcorr{grpOrientScale, {172, 28, 57, 21}};
    ui::Label lblImgScale{grpOrientScale, "Image Scale: arcsec/mm", {10, 58, 158, 21}};
    ui::Edit edtImageScale{grpOrientScale, {172, 58, 57, 21}};

    ui::GroupBox grpData{*this, " Data ", {256, 8, 265, 244}};
    ui::Label lblPA{grpData, "PA", {8, 20, 71, 16}, {.align = ui::Align::Right}};
    ui::Label lblSep1{grpData, "Sep1", {95, 20, 71, 16}, {.align = ui::Align::Right}};
    ui::Label lblSep2{grpData, "Sep2", {182, 20, 71, 16}, {.align = ui::Align::Right}};
    // Each column opens with an empty line, so the first figure stands on
    // the second.
    ui::Memo memPA{grpData, {8, 40, 75, 196}, {""}};
    ui::Memo memSep1{grpData, {95, 40, 75, 196}, {""}};
    ui::Memo memSep2{grpData, {182, 40, 75, 196}, {""}};

    ui::GroupBox grpResults{*this, " Results ", {8, 260, 513, 122}};
    ui::Label lblMean{grpResults, "Mean", {230, 20, 90, 16}, {.align = ui::Align::Right}};
    ui::Label lblStdDev{grpResults, "Std Dev", {350, 20, 90, 16}, {.align = ui::Align::Right}};
    ui::Label lblPosAngle{grpResults, "Position Angle: degrees", {10, 40, 200, 21}};
    ui::ResultLabel lblMeanPA{grpResults, {230, 40, 90, 21}};
    ui::ResultLabel lblStDvPA{grpResults, {350, 40, 90, 21}};
    ui::Label lblSeparation{grpResults, "Separation: secs of arc", {10, 66, 200, 21}};
    ui::ResultLabel lblMeanSep{grpResults, {230, 66, 90, 21}};
    ui::ResultLabel lblStDvSep{grpResults, {350, 66, 90, 21}};
    ui::Label lblBesselian{grpResults, "Besselian Epoch", {10, 92, 200, 21}};
    ui::ResultLabel lblEpoch{grpResults, {230, 92, 90, 21}, {.color = ui::TextColor::MenuText}};

    ui::Button btnReduce{
        *this, "&Reduce", {96, 394, 90, 27}, [this] { ReduceObservations(false); }};
    // Adds the results shown to the measures log, once, and only while
    // there are any: after a reduction, until a row is added.
    ui::Command cmdAddToLog;
    ui::Button btnAddToLog{*this, "Add to &Log", {200, 394, 110, 27}, cmdAddToLog};
    ui::Button btnQuit{*this, "&Quit", {324, 394, 90, 27}, [this] { Exit(); }};

    // Says which measure the last Add to Log added.
    ui::Label lblLogged{*this, "", {8, 426, 800, 16}};
    // The pair chosen in Double Stars Tonight, which Add to Log offers.
    ui::Label lblCurrent{*this, "", {8, 446, 800, 16}};

    // The readings of the last reduction, one row a measurement, to be
    // mended or deleted and reduced again with the fields as they stand.
    ui::GroupBox grpReadings{*this, " Readings Listed ", {528, 8, 280, 374}};
    ui::Table tblReadings{grpReadings,
                          {8, 20, 264, 306},
                          {"PA", "Sep1", "Sep2", ui::kMarkHeading},
                          {.editable = true}};
    ui::Command cmdReduceAgain;
    ui::Button btnReduceAgain{grpReadings, "Reduce &Again", {8, 336, 124, 27}, cmdReduceAgain};
    ui::Command cmdDeleteReading;
    ui::Button btnDeleteReading{
        grpReadings, "&Delete Reading", {140, 336, 132, 27}, cmdDeleteReading};

private:
    // The tooltip of every input field: its unit and format.
    void SetTips();
    // Again: the readings listed rather than prompts.
    void ReduceObservations(bool again);
    void Reduce(bool again);
    // Lists the readings reduced, each row marked where its angle or
    // separation lies beyond three standard deviations of the night's.
    void ListReadings(const std::vector<Real>& angles, const std::vector<Real>& angleOffsets,
                      const std::vector<std::array<Real, 2>>& screw,
                      const std::vector<Real>& separations);
    void DeleteReading();
    void Exit();
    void AddToLog();

    // The log's row of the results shown, all but the cells the observer
    // types when adding it.
    measures::Row reducedRow_;
    // The results shown go out of date when a listed reading changes.
    ui::ListedResults listedResults_{grpResults, "Reduce Again", {&cmdAddToLog}};
};

}  // namespace dscalc
