// Ring micrometer reduction: a night's transits of a double star across a
// ring of known radius reduced to the companion's difference in right
// ascension and declination from the primary, its position angle and
// separation, and the Besselian epoch. When the companion's declination is
// not known it is found from the two chords and the sides of the ring's
// centre the stars crossed on.
#pragma once

#include "common/measures/log.h"
#include "common/ui/form.h"
#include "common/ui/readings.h"

namespace dscalc {

class TfrmRingReduction : public ui::Form {
public:
    TfrmRingReduction();

    ui::GroupBox grpDate{*this, " Date of Observation ", {8, 8, 321, 74}};
    ui::Label LblDate{grpDate, "yyyy mm dd hh.h", {10, 24, 110, 17}};
    ui::Edit edtYear{grpDate, {124, 22, 48, 21}};
    ui::Edit edtMonth{grpDate, {176, 22, 32, 21}};
    ui::Edit edtDay{grpDate, {212, 22, 32, 21}};
    ui::Edit edtHour{grpDate, {248, 22, 60, 21}};  // clock time, UT or local
    // How the clock was kept, for this observation alone.
    ui::RadioButton radUT{grpDate, "UT", {124, 48, 38, 17}, false};
    ui::RadioButton radLocal{grpDate, "Local", {164, 48, 48, 17}, true};
    ui::CheckBox chkSaving{grpDate, "Daylight saving", {214, 48, 104, 17}, false};

    ui::GroupBox grpStarDecs{*this, " The declinations of the two stars ", {8, 88, 321, 100}};
    ui::Label lblPrimary{grpStarDecs, "Primary: ±dd mm ss.s", {10, 24, 150, 17}};
    ui::Edit edtDecDegP{grpStarDecs, {164, 22, 44, 21}};
    ui::Edit edtDecMinP{grpStarDecs, {212, 22, 36, 21}};
    ui::Edit edtDecSecP{grpStarDecs, {252, 22, 56, 21}};
    ui::Label lblSecondary{grpStarDecs, "Companion: ±dd mm ss.s", {10, 56, 150, 17}};
    ui::Edit edtDecDegC{grpStarDecs, {164, 54, 44, 21}};
    ui::Edit edtDecMinC{grpStarDecs, {212, 54, 36, 21}};
    ui::Edit edtDecSecC{grpStarDecs, {252, 54, 56, 21}};
    ui::Label lblUnknown{
        grpStarDecs, " (Enter x degrees if not known)", {10, 76, 180, 15}, {.fontPixels = 11}};

    ui::GroupBox grpObservns{*this, "", {8, 194, 321, 76}};
    ui::Label lblRing{grpObservns, "Radius of Micrometer Ring : sec of arc", {10, 16, 232, 17}};
    ui::Edit edtRing{grpObservns, {248, 14, 60, 21}};
    ui::Label lblNoObs{grpObservns, "Enter the number of observations", {10, 46, 232, 17}};
    ui::Edit edtNumObs{grpObservns, {248, 44, 60, 21}};

    ui::GroupBox grpOutput{*this, " Results ", {8, 276, 321, 156}};
    ui::Label lbldRA{grpOutput, "Difference in Right Ascension: sec", {10, 24, 220, 17}};
    ui::ResultLabel lblDifRA{grpOutput, {232, 24, 78, 17}};
    ui::Label lbldDec{grpOutput, "Difference in Declination: arcsec", {10, 50, 220, 17}};
    ui::ResultLabel lblDifDec{grpOutput, {232, 50, 78, 17}};
    ui::Label lblPA{grpOutput, "Position Angle: degrees", {10, 76, 220, 17}};
    ui::ResultLabel lbltheta{grpOutput, {232, 76, 78, 17}};
    ui::Label lblSep{grpOutput, "Separation: sec of arc", {10, 102, 220, 17}};
    ui::ResultLabel lblRho{grpOutput, {232, 102, 78, 17}};
    ui::Label lblBEpoch{grpOutput, "Besselian Epoch", {10, 128, 220, 17}};
    ui::ResultLabel lblEpoch{grpOutput, {232, 128, 78, 17}};

    ui::Button btnCalc{*this, "&Reduce", {20, 446, 90, 27}, [this] { ReduceObservns(false); }};
    // Adds the results shown to the measures log, once, and only while
    // there are any: after a reduction, until a row is added.
    ui::Command cmdAddToLog;
    ui::Button btnAddToLog{*this, "Add to &Log", {120, 446, 100, 27}, cmdAddToLog};
    ui::Button btnExit{*this, "&Quit", {230, 446, 90, 27}, [this] { exit(); }};

    // Says which measure the last Add to Log added.
    ui::Label lblLogged{*this, "", {8, 476, 721, 15}, {.fontPixels = 11}};
    // The pair chosen in Double Stars Tonight, which Add to Log offers.
    ui::Label lblCurrent{*this, "", {8, 494, 721, 15}, {.fontPixels = 11}};

    // The timings of the last reduction, one row a set with its sides
    // answer, to be mended or deleted and reduced again.
    ui::GroupBox grpListed{*this, " Timings Listed ", {337, 8, 392, 466}};
    ui::Table tblTimings{grpListed,
                         {8, 20, 376, 400},
                         {"P in", "P out", "C in", "C out", "Sides", ui::kMarkHeading},
                         {.editable = true}};
    ui::Command cmdReduceAgain;
    ui::Button btnReduceAgain{grpListed, "Reduce &Again", {8, 430, 150, 27}, cmdReduceAgain};
    ui::Command cmdDeleteSet;
    ui::Button btnDeleteSet{grpListed, "&Delete Set", {234, 430, 150, 27}, cmdDeleteSet};

private:
    // The tooltip of every input field: its unit and format.
    void SetTips();
    // Again: the timings listed rather than prompts.
    void ReduceObservns(bool again);
    void Reduce(bool again);
    void DeleteSet();
    void exit();
    void AddToLog();

    // The log's row of the results shown, all but the cells the observer
    // types when adding it.
    measures::Row reducedRow_;
    // The results shown go out of date when a listed timing changes.
    ui::ListedResults listedResults_{grpOutput, "Reduce Again", {&cmdAddToLog}};
};

}  // namespace dscalc
