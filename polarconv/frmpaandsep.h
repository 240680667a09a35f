// The equatorial co-ordinates of the two stars of a pair, as a catalogue or
// an ephemeris gives them, turned into what the observer measures: the
// position angle of the companion from the primary (north through east) and
// their separation, with the plain differences in right ascension and
// declination.
#pragma once

#include "common/ui/form.h"

namespace dscalc {

class TfrmPAandSep : public ui::Form {
public:
    TfrmPAandSep();

    ui::GroupBox grpPrimary{*this, " Co-ordinates of the Primary Star ", {8, 8, 329, 112}};
    ui::Label lblRAp{grpPrimary, "Right Ascension: hh mm ss.ss", {12, 20, 220, 16}};
    ui::Edit edtRAhp{grpPrimary, {12, 38, 36, 21}};
    ui::Edit edtRAmp{grpPrimary, {54, 38, 36, 21}};
    ui::Edit edtRAsp{grpPrimary, {96, 38, 64, 21}};
    ui::Label lblDecP{grpPrimary, "Declination: \u00b1dd mm ss.s", {12, 64, 220, 16}};
    ui::Edit edtDecDp{grpPrimary, {12, 82, 36, 21}};
    ui::Edit edtDecMp{grpPrimary, {54, 82, 36, 21}};
    ui::Edit edtDecSp{grpPrimary, {96, 82, 64, 21}};

    ui::GroupBox grpCompanion{*this, " Co-ordinates of the Companion Star ", {8, 126, 329, 112}};
    ui::Label lblRAc{grpCompanion, "Right Ascension: hh mm ss.ss", {12, 20, 220, 16}};
    ui::Edit edtRAhc{grpCompanion, {12, 38, 36, 21}};
    ui::Edit edtRAmc{grpCompanion, {54, 38, 36, 21}};
    ui::Edit edtRAsc{grpCompanion, {96, 38, 64, 21}};
    ui::Label lblDecC{grpCompanion, "Declination: \u00b1dd mm ss.s", {12, 64, 220, 16}};
    ui::Edit edtDecDc{grpCompanion, {12, 82, 36, 21}};
    ui::Edit edtDecMc{grpCompanion, {54, 82, 36, 21}};
    ui::Edit edtDecSc{grpCompanion, {96, 82, 64, 21}};

    // Companion minus primary: hours, minutes and seconds of time, then
    // degrees, minutes and seconds of arc.
    ui::GroupBox grpDifferences{*this, " Differences ", {8, 244, 329, 76}};
    ui::Label lblDifRA{grpDifferences, "Right Ascension: h m s", {12, 22, 150, 16}};
    ui::ResultLabel lblDiffRAh{grpDifferences, {168, 22, 34, 16}};
    ui::ResultLabel lblDiffRAm{grpDifferences, {206, 22, 30, 16}};
    ui::ResultLabel lblDiffRAs{grpDifferences, {240, 22, 76, 16}};
    ui::Label lblDifDec{grpDifferences, "Declination: d m s", {12, 48, 150, 16}};
    ui::ResultLabel lblDiffDecD{grpDifferences, {168, 48, 34, 16}};
    ui::ResultLabel lblDiffDecM{grpDifferences, {206, 48, 30, 16}};
    ui::ResultLabel lblDiffDecS{grpDifferences, {240, 48, 76, 16}};

    ui::GroupBox grpPolar{*this, " Polar Co-ordinates ", {8, 326, 329, 76}};
    ui::Label lblPosAng{grpPolar, "Position Angle:", {12, 22, 90, 16}};
    ui::Label lblPAunits{grpPolar, "", {106, 22, 100, 16}};
    ui::ResultLabel lblPA{grpPolar, {236, 22, 80, 16}};
    ui::Label lblSeparatn{grpPolar, "Separation:", {12, 48, 90, 16}};
    ui::Label lblSepUnits{grpPolar, "", {106, 48, 100, 16}};
    ui::ResultLabel lblSep{grpPolar, {236, 48, 80, 16}};

    ui::Button btnConvert{
        *this, "&Convert", {76, 412, 90, 27}, [this] { ConvertRAandDecToPAandSep(); }};
    ui::Button btnQuit{*this, "&Quit", {180, 412, 90, 27}, [this] { Exit(); }};

private:
    // The tooltip of every input field: its unit and format.
    void SetTips();
    void ConvertRAandDecToPAandSep();
    void Exit();
};

}  // namespace dscalc
