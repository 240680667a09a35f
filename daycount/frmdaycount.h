// Day counts and epochs of an observation: a civil date and clock time to
// the day of the year, the Julian date, the Besselian and Julian epochs and
// the apparent sidereal time (local when the site is known), and a Julian
// date back to the Universal date and time.
#pragma once

#include "common/ui/form.h"

namespace dscalc {

class TfrmDayCount : public ui::Form {
public:
    TfrmDayCount();

    ui::GroupBox grpDateTime{*this, " Date and Time  ", {8, 8, 425, 96}};
    ui::Label lblDate{grpDateTime, "Date: yyyy mm dd ", {12, 22, 140, 17}};
    ui::Edit edtYear{grpDateTime, {12, 44, 48, 21}};
    ui::Edit edtMonth{grpDateTime, {64, 44, 32, 21}};
    ui::Edit edtDay{grpDateTime, {100, 44, 32, 21}};
    ui::Label lblTime{grpDateTime, "Time:  hh mm ss", {176, 22, 140, 17}};
    // Wide enough for a clock time typed whole ("22 15 30").
    ui::Edit edtHour{grpDateTime, {176, 44, 60, 21}};
    ui::Edit edtMin{grpDateTime, {240, 44, 32, 21}};
    ui::Edit edtSec{grpDateTime, {276, 44, 44, 21}};
    ui::Label lblTimeClass{grpDateTime, "", {326, 46, 92, 17}, {.color = ui::TextColor::Magenta}};
    // How the clock was kept, for this time alone.
    ui::RadioButton radUT{grpDateTime, "UT", {176, 72, 40, 17}, false};
    ui::RadioButton radLocal{grpDateTime, "Local", {218, 72, 52, 17}, true};
    ui::CheckBox chkSaving{grpDateTime, "Daylight saving", {274, 72, 110, 17}, false};

    ui::GroupBox grpSidTime{*this, "", {8, 110, 425, 44}};
    ui::Label lblGrnLoc{grpSidTime, "", {10, 16, 76, 17}, {.align = ui::Align::Right}};
    ui::Label lblAST{grpSidTime, " apparent sidereal time", {86, 16, 154, 17}};
    ui::ResultLabel lblLST{grpSidTime, {244, 16, 110, 17}};

    ui::GroupBox grpDayCounts{*this, " Day Counts ", {8, 160, 208, 84}};
    ui::Label lblDayOfYear{grpDayCounts, "Day of the year", {10, 26, 100, 17}};
    ui::ResultLabel lblDotY{grpDayCounts, {112, 26, 84, 17}};
    ui::Label lblJdate{grpDayCounts, "Julian date", {10, 54, 80, 17}};
    ui::Edit edtJulDate{grpDayCounts, {96, 52, 100, 21}};

    ui::GroupBox grpJDandBE{*this, " Epochs ", {224, 160, 209, 84}};
    ui::Label lblBepoch{grpJDandBE, "Besselian epoch", {10, 26, 106, 17}};
    ui::ResultLabel lblBE{grpJDandBE, {118, 26, 78, 17}};
    ui::Label lblJepoch{grpJDandBE, "Julian epoch", {10, 54, 106, 17}};
    ui::ResultLabel lblJE{grpJDandBE, {118, 54, 78, 17}};

    ui::Button btnCalc{*this, "Find &JD && Epoch", {28, 254, 124, 27}, [this] { CalcJDandEp(); }};
    ui::Button btnCalDate{
        *this, "Find &Calendar Date", {164, 254, 124, 27}, [this] { CalcCalDate(); }};
    ui::Button btnExit{*this, "&Quit", {318, 254, 90, 27}, [this] { Exit(); }};

private:
    // The tooltip of every input field: its unit and format.
    void SetTips();
    void CalcJDandEp();
    void CalcCalDate();
    void NameSiderealTime();
    void Exit();
};

}  // namespace dscalc
