// Filar micrometer calibration: the orientation correction of the position
// angle circle and the image scale of the screw, each with its standard
// deviation, pooled from the readings of two stars of known position angle
// and separation. The results go to the micrometer file for filarobs.
#pragma once

#include <string>
#include <vector>

#include "common/statistics.h"
#include "common/ui/form.h"
#include "common/ui/readings.h"

namespace dscalc {

class TfrmCalibration : public ui::Form {
public:
    TfrmCalibration();

    ui::GroupBox grpFirstStar{*this, " First Calibration Star ", {8, 8, 241, 140}};
    ui::Label lblCalbPAb{grpFirstStar, "Position Angle: degrees", {10, 28, 156, 21}};
    ui::Edit edtCalbPAa{grpFirstStar, {168, 28, 63, 21}};
    ui::Label lblCalbSepB{grpFirstStar, "Separation: secs of arc", {10, 64, 156, 21}};
    ui::Edit edtCalbSepA{grpFirstStar, {168, 64, 63, 21}};
    ui::Label lblNumMeasB{grpFirstStar, "Number of measurements", {10, 100, 156, 21}};
    ui::Edit edtNumMeasA{grpFirstStar, {168, 100, 63, 21}};

    ui::GroupBox grpFirstReadings{*this, "", {256, 8, 217, 140}};
    // Headings stand over the right-aligned figures of their columns.
    ui::Label lblPA{grpFirstReadings, "PA", {8, 10, 59, 16}, {.align = ui::Align::Right}};
    ui::Label lblSep1{grpFirstReadings, "Sep1", {77, 10, 59, 16}, {.align = ui::Align::Right}};
    ui::Label lblSep2{grpFirstReadings, "Sep2", {146, 10, 59, 16}, {.align = ui::Align::Right}};
    ui::Memo memPAa{grpFirstReadings, {8, 28, 63, 104}};
    ui::Memo memSep1a{grpFirstReadings, {77, 28, 63, 104}};
    ui::Memo memSep2a{grpFirstReadings, {146, 28, 63, 104}};

    ui::GroupBox grpSecondStar{*this, " Second Calibration Star ", {8, 156, 241, 140}};
    ui::Label lblCalbPAe{grpSecondStar, "Position Angle: degrees", {10, 28, 156, 21}};
    ui::Edit edtCalbPAb{grpSecondStar, {168, 28, 63, 21}};
    ui::Label lblCalbSepE{grpSecondStar, "Separation: secs of arc", {10, 64, 156, 21}};
    ui::Edit edtCalbSepB{grpSecondStar, {168, 64, 63, 21}};
    ui::Label lblNumMeasE{grpSecondStar, "Number of measurements ", {10, 100, 156, 21}};
    ui::Edit edtNumMeasB{grpSecondStar, {168, 100, 63, 21}};

    ui::GroupBox grpSecondReadings{*this, "", {256, 156, 217, 140}};
    ui::Memo memPAb{grpSecondReadings, {8, 12, 63, 120}};
    ui::Memo memSep1b{grpSecondReadings, {77, 12, 63, 120}};
    ui::Memo memSep2b{grpSecondReadings, {146, 12, 63, 120}};

    ui::GroupBox grpResults{*this, " Scale and Orientation ", {8, 304, 465, 108}};
    ui::Label lblMean{grpResults, "Mean", {226, 20, 80, 16}, {.align = ui::Align::Right}};
    ui::Label lblStdDev{grpResults, "Std Dev", {336, 20, 80, 16}, {.align = ui::Align::Right}};
    ui::Label lblAngle{grpResults, "Orientation correction: degrees ", {10, 44, 210, 21}};
    ui::ResultLabel lblMeanAngle{grpResults, {226, 44, 80, 21}};
    ui::ResultLabel lblStDvAngle{grpResults, {336, 44, 80, 21}};
    ui::Label lblScale{grpResults, "Image scale: seconds of arc", {10, 76, 210, 21}};
    ui::ResultLabel lblMeanScale{grpResults, {226, 76, 80, 21}};
    ui::ResultLabel lblStDvScale{grpResults, {336, 76, 80, 21}};

    ui::Button btnCalibrate{*this, "&Calibrate", {120, 428, 90, 27}, [this] { Calibrate(false); }};
    ui::Button btnQuit{*this, "&Quit", {272, 428, 90, 27}, [this] { exit(); }};

    // The readings of the last calibration, one row a measurement of each
    // star, to be mended or deleted and calibrated again.
    ui::GroupBox grpListed{*this, " Readings Listed ", {480, 8, 272, 404}};
    ui::Label lblFirstListed{grpListed, "First star", {8, 20, 200, 17}};
    ui::Table tblFirstReadings{
        grpListed, {8, 40, 256, 150}, {"PA", "Sep1", "Sep2", ui::kMarkHeading}, {.editable = true}};
    ui::Label lblSecondListed{grpListed, "Second star", {8, 196, 200, 17}};
    ui::Table tblSecondReadings{grpListed,
                                {8, 216, 256, 150},
                                {"PA", "Sep1", "Sep2", ui::kMarkHeading},
                                {.editable = true}};
    ui::Command cmdCalibrateAgain;
    ui::Button btnCalibrateAgain{
        grpListed, "Calibrate &Again", {8, 372, 124, 27}, cmdCalibrateAgain};
    ui::Command cmdDeleteReading;
    ui::Button btnDeleteReading{
        grpListed, "&Delete Reading", {140, 372, 124, 27}, cmdDeleteReading};
    // The boxes before the prompts ("Enter the position angle readings.")
    // shown again after the observer ticked "Do not show these again".
    ui::Command cmdShowGuidance;

private:
    // The tooltip of every input field: its unit and format.
    void SetTips();
    // Again: the readings listed rather than prompts.
    void Calibrate(bool again);
    void DeleteReading();
    // The check of a typed reading cell of either table.
    std::string CheckCell(const ui::Table& table, std::size_t row, std::size_t column,
                          const std::string& typed) const;
    // A box of first-time guidance, unless the observer hid them.
    void Guide(const std::string& text);
    void ShowGuidanceAgain();
    void exit();  // lower case: the calibration window's own name for its Quit handler

    // One star's position angle readings and double-distance pairs, asked
    // for or, again, taken from its table, appended to its columns; o =
    // catalogue angle − reading (within ±180°), k = separation / (|a − b| /
    // 2). A pair is listed once both its readings are in. The readings go
    // to its table at the end, each row marked where its o or k lies beyond
    // three standard deviations of the star's.
    struct StarReadings {
        std::vector<ui::Table::Cells> rows;
        std::vector<Real> orientations, scales;
    };
    // `star` names it in the prompts' captions ("First Star").
    StarReadings ReadStar(const std::string& star, Real catalogueAngle, Real catalogueSeparation,
                          int count, const ui::Table* listed, ui::Memo& pa, ui::Memo& sep1,
                          ui::Memo& sep2, RunningSums& orientation, RunningSums& scale);
    static void ListReadings(ui::Table& table, StarReadings readings);
    // The calibration shown goes out of date when a listed reading changes.
    ui::ListedResults listedResults_{grpResults, "Calibrate Again", {}};
};

}  // namespace dscalc
