// The observing site: latitude and longitude in degrees, minutes and seconds,
// the time zone and daylight saving, checked and written to the location file
// that the reductions, the Julian date and the parallactic angle programs read.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "common/faults.h"
#include "common/ui/form.h"

namespace dscalc {

// At start the fields show the site of the location file, when there is one
// that reads whole, so that a change (daylight saving on or off) is one click
// and Create File.
class TfrmLocation : public ui::Form {
public:
    TfrmLocation();

    ui::GroupBox grpCoordinates{*this, " Geographical Co-ordinates ", {8, 8, 397, 100}};
    ui::Label lblLatitude{grpCoordinates, "Latitude    (+ North, - South)", {10, 30, 184, 17}};
    ui::Edit edtLatDeg{grpCoordinates, {204, 28, 44, 21}};
    ui::Label lblLatD{grpCoordinates, "d", {251, 30, 10, 17}};
    ui::Edit edtLatMin{grpCoordinates, {267, 28, 44, 21}};
    ui::Label lblLatM{grpCoordinates, "m", {314, 30, 12, 17}};
    ui::Edit edtLatSec{grpCoordinates, {332, 28, 44, 21}};
    ui::Label lblLatS{grpCoordinates, "s", {379, 30, 10, 17}};
    ui::Label lblLongitude{grpCoordinates, "Longitude  (+ East, - West)", {10, 66, 184, 17}};
    ui::Edit edtLongDeg{grpCoordinates, {204, 64, 44, 21}};
    ui::Label lblLongD{grpCoordinates, "d", {251, 66, 10, 17}};
    ui::Edit edtLongMin{grpCoordinates, {267, 64, 44, 21}};
    ui::Label lblLongM{grpCoordinates, "m", {314, 66, 12, 17}};
    ui::Edit edtLongSec{grpCoordinates, {332, 64, 44, 21}};
    ui::Label lblLongS{grpCoordinates, "s", {379, 66, 10, 17}};

    ui::GroupBox grpLocalTime{*this, "  Local time details  ", {8, 116, 397, 92}};
    ui::Label lblTimeZone{grpLocalTime, "Time Zone (Hrs: + East, - West)", {10, 30, 184, 17}};
    ui::Edit edtTimeZone{grpLocalTime, {204, 28, 44, 21}};
    ui::Label lblDLST{grpLocalTime, "Daylight saving time in effect: ", {10, 62, 184, 17}};
    ui::RadioButton radYes{grpLocalTime, "Yes", {204, 60, 52, 21}, false};
    ui::RadioButton radNo{grpLocalTime, "No", {267, 60, 52, 21}, true};

    ui::GroupBox grpDecimal{*this, " Decimal Values ", {8, 216, 397, 92}};
    ui::Label lblDecLatitude{grpDecimal, "Latitude ", {10, 30, 80, 17}};
    ui::ResultLabel lblLatDeci{grpDecimal, {145, 28, 103, 21}};
    ui::Label lblLatDegrees{grpDecimal, "degrees", {254, 30, 60, 17}};
    ui::Label lblDecLongitude{grpDecimal, "Longitude", {10, 62, 80, 17}};
    ui::ResultLabel lblLongDeci{grpDecimal, {145, 60, 103, 21}};
    ui::Label lblLongDegrees{grpDecimal, "degrees", {254, 62, 60, 17}};

    ui::Button btnStore{*this, "&Create File", {96, 328, 90, 27}, [this] { ProcessData(); }};
    ui::Button btnExit{*this, "&Quit", {228, 328, 90, 27}, [this] { Exit(); }};

    // Where and when the last click wrote the file, on two lines.
    ui::Label lblWritten{*this, "", {8, 366, 405, 34}};

    // The local date and time of a write, as "2026-12-17 08:15"; the worked
    // example fixes it so that its picture is the same on every run.
    std::function<std::string()> clock = LocalTimeNow;
    static std::string LocalTimeNow();

private:
    void ShowStoredSite();
    // The tooltip of every input field: its unit and format.
    void SetTips();
    void ProcessData();
    void Exit();
};

// Decimal degrees from degrees, minutes and seconds of arc, signed by the
// degrees field's text.
Real DecimalDegrees(Real degrees, Real minutes, Real seconds, std::string_view degreesText);

// A co-ordinate of the location file (decimal degrees, stored to 5 decimals
// at least `width` wide) as the three fields show it: minutes and seconds
// below 60, the seconds to at most two decimals, a site less than a degree
// south or west as -0 degrees. Typed back, they store the same text. For a
// co-ordinate on the sphere: |degrees| well below 10^9.
struct SexagesimalTexts {
    std::string degrees;
    std::string minutes;
    std::string seconds;
};
SexagesimalTexts FieldTexts(double degrees, int width);

}  // namespace dscalc
