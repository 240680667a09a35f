// The observing geometry of a measure and its correction for differential
// refraction: hour angle, zenith distance, parallactic angle and rate of
// field rotation of the pair at the time of the measure, and the position
// angle and separation as they would be seen without the atmosphere.
#pragma once

#include <string>

#include "common/faults.h"
#include "common/ui/form.h"

namespace dscalc {

class TfrmZenith : public ui::Form {
public:
    TfrmZenith();

    ui::GroupBox grpDandT{*this, "", {8, 8, 441, 162}};
    ui::Label lblDate{grpDandT, "Date: yyyy mm dd", {8, 18, 112, 17}};
    ui::Edit edtYear{grpDandT, {122, 16, 40, 21}};
    ui::Edit edtMonth{grpDandT, {164, 16, 28, 21}};
    ui::Edit edtDay{grpDandT, {194, 16, 28, 21}};
    ui::Label lblTime{grpDandT, "Time: hh mm ss.s", {232, 18, 110, 17}};
    ui::Edit edtHour{grpDandT, {344, 16, 26, 21}};
    ui::Edit edtMin{grpDandT, {372, 16, 26, 21}};
    ui::Edit edtSec{grpDandT, {400, 16, 34, 21}};

    ui::Label lblRA{grpDandT, "RA: hh mm ss.s", {8, 48, 112, 17}};
    ui::Edit edtRAh{grpDandT, {122, 46, 28, 21}};
    ui::Edit edtRAm{grpDandT, {152, 46, 28, 21}};
    ui::Edit edtRAs{grpDandT, {182, 46, 40, 21}};
    ui::Label lblDec{grpDandT, "Dec:\u00b1dd mm ss.s", {232, 48, 110, 17}};
    ui::Edit edtDecD{grpDandT, {344, 46, 26, 21}};
    ui::Edit edtDecM{grpDandT, {372, 46, 26, 21}};
    ui::Edit edtDecS{grpDandT, {400, 46, 34, 21}};

    ui::Label lblTemp{grpDandT, "Air Temperature: \u00b0C", {8, 78, 130, 17}};
    ui::Edit edtTemp{grpDandT, {162, 76, 60, 21}};
    ui::Label lblPres{grpDandT, "Air Pressure: millibars", {232, 78, 140, 17}};
    ui::Edit edtPres{grpDandT, {374, 76, 60, 21}};

    ui::Label lblPA{grpDandT, "Position Angle: deg", {8, 108, 130, 17}};
    ui::Edit edtPA{grpDandT, {162, 106, 60, 21}};
    ui::Label lblSep{grpDandT, "Separation: sec of arc", {232, 108, 140, 17}};
    ui::Edit edtSep{grpDandT, {374, 106, 60, 21}};

    // How the clock was kept, for this measure alone.
    ui::RadioButton radUT{grpDandT, "UT", {8, 136, 48, 19}, false};
    ui::RadioButton radLocal{grpDandT, "Local", {60, 136, 64, 19}, true};
    ui::CheckBox chkSaving{grpDandT, "Daylight saving", {128, 136, 136, 19}, false};

    ui::GroupBox grpIntermediateR{*this, "", {8, 178, 441, 112}};
    ui::Label lblParaltc{grpIntermediateR, "Parallactic angle: deg ", {8, 18, 140, 17}};
    ui::ResultLabel lblPara{grpIntermediateR, {150, 18, 70, 17}};
    ui::Label lblFRR{grpIntermediateR, "Field Rotation: deg/hr", {232, 18, 140, 17}};
    ui::ResultLabel lblRFR{grpIntermediateR, {374, 18, 60, 17}};
    ui::Label lblEpoch{grpIntermediateR, "Besselian epoch", {8, 50, 140, 17}};
    ui::ResultLabel lblBE{grpIntermediateR, {150, 50, 70, 17}};
    ui::Label lblZD{grpIntermediateR, "Zenith distance: deg  ", {232, 50, 140, 17}};
    ui::ResultLabel lblZ{grpIntermediateR, {374, 50, 60, 17}};
    ui::Label lblCpa{grpIntermediateR, "Position Angle: deg", {8, 82, 140, 17}};
    ui::ResultLabel lblCorPA{grpIntermediateR, {150, 82, 70, 17}};
    ui::Label lblCsep{grpIntermediateR, "Separation: sec of arc", {232, 82, 140, 17}};
    ui::ResultLabel lblCorSep{grpIntermediateR, {374, 82, 60, 17}};

    ui::Button btnCalc{*this, "&Calculate", {110, 310, 90, 27}, [this] { AtmRefrCorrectn(); }};
    ui::Button btnExit{*this, "&Quit", {256, 310, 90, 27}, [this] { Exit(); }};
    // The pair chosen in Double Stars Tonight, whose position fills the
    // empty fields at the start; under it, while the fields hold its J2000
    // place, that the place is carried to the date of the measure.
    ui::Label lblCurrent{*this, "", {8, 344, 449, 34}};

private:
    // The tooltip of every input field: its unit and format.
    void SetTips();
    void AtmRefrCorrectn();
    void Correct();
    void Exit();

    // The fields hold the current pair's J2000 place as filled in, no
    // figure of it changed since: it is precessed to the date of the
    // measure before use. Typed, a place is of the date.
    bool placeOfJ2000_ = false;
    std::string pairLine_;  // the current pair's line, without the place's
};

}  // namespace dscalc
