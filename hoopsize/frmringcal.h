// Ring micrometer calibration: the radius of the ring in seconds of arc,
// from the transit times of two stars of known declination, a northerly and
// a southerly one, whose paths cut the ring in two parallel chords.
#pragma once

#include "common/ui/form.h"
#include "common/ui/readings.h"

namespace dscalc {

class TfrmRingCalibration : public ui::Form {
public:
    TfrmRingCalibration();

    ui::GroupBox GroupBox1{*this, " Declinations of the two stars ", {8, 8, 300, 122}};
    ui::Label lblNthnStar{GroupBox1, "Northerly Star: ±dd mm ss.s", {12, 20, 200, 17}};
    ui::Edit edtDecNdeg{GroupBox1, {12, 40, 48, 21}};
    ui::Edit edtDecNmin{GroupBox1, {66, 40, 40, 21}};
    ui::Edit edtDecNsec{GroupBox1, {112, 40, 56, 21}};
    ui::Label lblSthnStar{GroupBox1, "Southerly Star: ±dd mm ss.s", {12, 70, 200, 17}};
    ui::Edit edtDecSdeg{GroupBox1, {12, 90, 48, 21}};
    ui::Edit edtDecSmin{GroupBox1, {66, 90, 40, 21}};
    ui::Edit edtDecSsec{GroupBox1, {112, 90, 56, 21}};

    ui::GroupBox grpTimings{*this, " Star transit times ", {8, 138, 300, 54}};
    ui::Label lblNumTimes{grpTimings, "The number of timings", {12, 24, 160, 17}};
    ui::Edit edtTimings{grpTimings, {180, 22, 60, 21}};

    ui::GroupBox Results{*this, " Result ", {8, 198, 300, 54}};
    ui::Label lblRadius{Results, "Radius of the ring: arcsecs", {12, 24, 170, 17}};
    // The radius stands left-aligned just after its caption, in bold like
    // every result.
    ui::Label lblResult{Results, "", {184, 24, 106, 17}, {.bold = true}};

    ui::Button btnCalibrate{
        *this, "&Calibrate", {48, 264, 90, 27}, [this] { CalibrateTheRing(false); }};
    ui::Button btnQuit{*this, "&Quit", {178, 264, 90, 27}, [this] { Exit(); }};

    // The timings of the last calibration, one row a set, to be mended or
    // deleted and calibrated again.
    ui::GroupBox grpListed{*this, " Timings Listed ", {316, 8, 330, 284}};
    ui::Table tblTimings{grpListed,
                         {8, 20, 314, 220},
                         {"N in", "N out", "S in", "S out", ui::kMarkHeading},
                         {.editable = true}};
    ui::Command cmdCalibrateAgain;
    ui::Button btnCalibrateAgain{
        grpListed, "Calibrate &Again", {8, 248, 134, 27}, cmdCalibrateAgain};
    ui::Command cmdDeleteSet;
    ui::Button btnDeleteSet{grpListed, "&Delete Set", {188, 248, 134, 27}, cmdDeleteSet};

private:
    // The tooltip of every input field: its unit and format.
    void SetTips();
    // Again: the timings listed rather than prompts.
    void CalibrateTheRing(bool again);
    void DeleteSet();
    void Exit();
    // The radius shown goes out of date when a listed timing changes.
    ui::ListedResults listedResults_{Results, "Calibrate Again", {}};
};

}  // namespace dscalc
