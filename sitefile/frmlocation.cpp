#include "frmlocation.h"

#include <string>
#include <string_view>

#include "common/datafiles.h"
#include "common/faults.h"
#include "common/numbers.h"
#include "common/sexagesimal.h"
#include "common/ui/dialogs.h"

namespace dscalc {

namespace {

// The degree and time zone checks say "error", the minute and second checks
// "Error": the two captions have always differed and observers know them so.
constexpr const char* kDegreesCaption = "Input error";
constexpr const char* kSexagesimalCaption = "Input Error";

// Minutes of arc and seconds of arc alike: no sign, and less than a whole
// unit of the next larger kind.
bool InSexagesimalRange(Real value) { return value >= 0.0 && value < 60.0; }

// A co-ordinate's sign is that of its degrees field as typed, not of the
// number read, so that a site less than a degree south or west is entered as
// -0 degrees with its minutes.
// Decimal degrees from degrees, minutes and seconds of arc, signed by the text.
Real DecimalDegrees(Real degrees, Real minutes, Real seconds, std::string_view degreesText) {
    const Real magnitude = Abs(degrees) + (seconds / 3600.0 + minutes / 60.0);
    return TypedNegative(degreesText) ? -magnitude : magnitude;
}

}  // namespace

TfrmLocation::TfrmLocation()
    : ui::Form(DSCALC_PROGRAM_NAME, "Geographical Location File", 429, 416, 11) {
    SetTabOrder({&edtLatDeg, &edtLatMin, &edtLatSec, &edtLongDeg, &edtLongMin, &edtLongSec,
                 &edtTimeZone, &radYes, &radNo, &btnStore, &btnExit});
    edtLatDeg.SetName("Latitude: degrees");
    edtLatMin.SetName("Latitude: minutes");
    edtLatSec.SetName("Latitude: seconds");
    edtLongDeg.SetName("Longitude: degrees");
    edtLongMin.SetName("Longitude: minutes");
    edtLongSec.SetName("Longitude: seconds");
    lblLatDeci.SetName("Latitude: decimal degrees");
    lblLongDeci.SetName("Longitude: decimal degrees");
    SetTips();
}

void TfrmLocation::SetTips() {
    edtLatDeg.SetTip(
        "latitude, degrees, -90 to 90 (a minus sign for south; -0 for less than a degree south)");
    edtLatMin.SetTip("latitude, minutes of arc, 0 to below 60");
    edtLatSec.SetTip("latitude, seconds of arc, 0 to below 60");
    edtLongDeg.SetTip(
        "longitude, degrees, -180 to 180 (a minus sign for west; -0 for less than a degree west)");
    edtLongMin.SetTip("longitude, minutes of arc, 0 to below 60");
    edtLongSec.SetTip("longitude, seconds of arc, 0 to below 60");
    edtTimeZone.SetTip("time zone in hours, -12 to 12, east positive (10 for UT+10, -5 for UT-5)");
}

void TfrmLocation::Exit() { Terminate(); }

void TfrmLocation::ProcessData() {
    // Each field is read only once the checks before it have passed, so the
    // observer hears about the first wrong field and nothing after it.
    const Real latDegrees = ReadNumber(edtLatDeg.Text());
    if (Abs(latDegrees) > 90.0) {
        ShowMessageBox("Latitude must lie between -90 and 90 degrees ", kDegreesCaption);
        return;
    }
    const Real latMinutes = ReadNumber(edtLatMin.Text());
    if (!InSexagesimalRange(latMinutes)) {
        ShowMessageBox("The minutes must lie between 0 and 60 ", kSexagesimalCaption);
        return;
    }
    const Real latSeconds = ReadNumber(edtLatSec.Text());
    if (!InSexagesimalRange(latSeconds)) {
        ShowMessageBox("The seconds must lie between 0 and 60 ", kSexagesimalCaption);
        return;
    }
    const Real longDegrees = ReadNumber(edtLongDeg.Text());
    if (Abs(longDegrees) > 180.0) {
        ShowMessageBox("Longitude must lie between -180 and 180 deg ", kDegreesCaption);
        return;
    }
    const Real longMinutes = ReadNumber(edtLongMin.Text());
    if (!InSexagesimalRange(longMinutes)) {
        ShowMessageBox("The minutes must lie between 0 and 60 ", kSexagesimalCaption);
        return;
    }
    const Real longSeconds = ReadNumber(edtLongSec.Text());
    if (!InSexagesimalRange(longSeconds)) {
        ShowMessageBox("The seconds must lie between 0 and 60 ", kSexagesimalCaption);
        return;
    }
    const Real timeZone = ReadNumber(edtTimeZone.Text());  // hours, positive east
    if (Abs(timeZone) > 12.0) {
        ShowMessageBox("Time zone must lie between -12 and 12 hours ", kDegreesCaption);
        return;
    }
    const Real daylightSaving = radYes.Checked() ? 1.0 : 0.0;

    // The range checks look at the degrees alone, so minutes and seconds may
    // carry a co-ordinate a little past 90 or 180 degrees (90 30 is 90.5).
    const Real latitude = DecimalDegrees(latDegrees, latMinutes, latSeconds, edtLatDeg.Text());
    const Real longitude = DecimalDegrees(longDegrees, longMinutes, longSeconds, edtLongDeg.Text());

    // The writer cuts each line to 10 characters; for every site accepted
    // above the texts are at most that long (-181.01667 is the longest), so
    // the labels show exactly what the file holds.
    const std::string latitudeText = FormatFixed(latitude, 3, 5);
    const std::string longitudeText = FormatFixed(longitude, 4, 5);
    WriteLocationFile({latitudeText, longitudeText, FormatFixed(timeZone, 3, 1),
                       FormatFixed(daylightSaving, 1, 0)});
    lblLatDeci.SetCaption(latitudeText);
    lblLongDeci.SetCaption(longitudeText);
}

}  // namespace dscalc
