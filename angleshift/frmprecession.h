// A double star's position angle carried from the equator and equinox of one
// date to those of another: precession turns the direction of the celestial
// pole at the star, and the star's proper motion in right ascension turns
// the direction of north as well.
#pragma once

#include "common/ui/form.h"

namespace dscalc {

class TfrmPrecession : public ui::Form {
public:
    TfrmPrecession();

    ui::GroupBox grpStar{*this, " Details of the Star ", {8, 8, 305, 150}};
    ui::Label lblRA{grpStar, "Right ascension: hh mm ss.s ", {8, 26, 170, 17}};
    ui::Edit edtRAhr{grpStar, {180, 24, 36, 21}, {.fontPixels = 11}};
    ui::Edit edtRAmin{grpStar, {220, 24, 36, 21}, {.fontPixels = 11}};
    ui::Edit edtRasec{grpStar, {260, 24, 36, 21}, {.fontPixels = 11}};
    ui::Label lblDec{grpStar, "Declination: ±dd mm ss.s", {8, 56, 170, 17}};
    ui::Edit edtDecDeg{grpStar, {180, 54, 36, 21}, {.fontPixels = 11}};
    ui::Edit edtDecMin{grpStar, {220, 54, 36, 21}, {.fontPixels = 11}};
    ui::Edit edtDecSec{grpStar, {260, 54, 36, 21}, {.fontPixels = 11}};
    ui::Label lblPM{grpStar, "Proper motion in RA: mas/yr ", {8, 86, 170, 17}};
    ui::Edit edtPM{grpStar, {180, 84, 76, 21}, {.fontPixels = 11}};
    ui::Label lblInitPA{grpStar, "Position angle: degrees", {8, 116, 170, 17}};
    ui::Edit edtInitPA{grpStar, {180, 114, 76, 21}, {.fontPixels = 11}};

    ui::GroupBox grpEpochs{*this, " Dates ", {8, 166, 305, 56}};
    ui::Label lblInitEp{grpEpochs, "Initial", {10, 26, 44, 17}};
    ui::Edit edtInitEp{grpEpochs, {58, 24, 76, 21}, {.fontPixels = 11}};
    ui::Label lblFinlEp{grpEpochs, "Final", {170, 26, 40, 17}};
    ui::Edit edtFinlEp{grpEpochs, {214, 24, 76, 21}, {.fontPixels = 11}};

    ui::GroupBox grpFinal{*this, " Corrected Value ", {8, 230, 305, 52}};
    ui::Label lblFinlPA{grpFinal, "Position angle: degrees", {8, 24, 170, 17}};
    ui::ResultLabel lblCpa{grpFinal, {180, 24, 76, 17}};

    ui::Button btnPrecess{
        *this, "&Precess", {56, 292, 90, 27}, [this] { Precess(); }, {.fontPixels = 11}};
    ui::Button btnExit{*this, "&Quit", {174, 292, 90, 27}, [this] { Exit(); }, {.fontPixels = 11}};
    // The pair chosen in Double Stars Tonight, whose position fills the
    // empty fields at the start.
    ui::Label lblCurrent{*this, "", {8, 326, 313, 16}, {.fontPixels = 11}};

private:
    // The tooltip of every input field: its unit and format.
    void SetTips();
    void Precess();
    void Exit();
};

}  // namespace dscalc
