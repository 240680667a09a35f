#include "frmlocation.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/datafiles.h"
#include "common/faults.h"
#include "common/location_writer.h"
#include "common/numbers.h"
#include "common/sexagesimal.h"
#include "common/ui/dialogs.h"

namespace dscalc {

namespace {

// The degree and time zone boxes are captioned "Input error", the minute and
// second boxes "Input Error", as the site program's boxes have read from its
// first version; its click cases (clicks.cpp) and tests hold each box to its
// caption letter for letter, so one caption for all five would be a change
// the observer sees.
constexpr const char* kDegreesCaption = "Input error";
constexpr const char* kSexagesimalCaption = "Input Error";

// Minutes of arc and seconds of arc alike: no sign, and less than a whole
// unit of the next larger kind.
bool InSexagesimalRange(Real value) { return value >= 0.0 && value < 60.0; }

}  // namespace

// A co-ordinate's sign is that of its degrees field as typed, not of the
// number read, so that a site less than a degree south or west is entered as
// -0 degrees with its minutes.
Real DecimalDegrees(Real degrees, Real minutes, Real seconds, std::string_view degreesText) {
    const Real magnitude = Abs(degrees) + (seconds / 3600.0 + minutes / 60.0);
    return TypedNegative(degreesText) ? -magnitude : magnitude;
}

SexagesimalTexts FieldTexts(double degrees, int width) {
    const std::string stored = FormatFixed(degrees, width, 5);
    const bool negative = std::signbit(degrees);
    // The file holds hundred-thousandths of a degree, 0.036 seconds of arc
    // each. Whole seconds (3.6 file units apart) hit only some of them, and
    // tenths (2.8 apart) still miss many: hundredths (0.28 apart) always land
    // within half a unit, so the shortest seconds that give the stored text
    // back are taken, with at most two decimals.
    const long long units = std::llround(std::fabs(degrees) * 1e5);
    SexagesimalTexts texts;
    long long perSecond = 1;
    for (int decimals = 0; decimals <= 2; ++decimals, perSecond *= 10) {
        // Seconds of arc counted in steps of 1 / perSecond, to the nearest.
        const long long steps = (units * 36 * perSecond + 500) / 1000;
        const long long perMinute = 60 * perSecond;
        const long long perDegree = 60 * perMinute;
        texts.degrees = (negative ? "-" : "") + std::to_string(steps / perDegree);
        texts.minutes = std::to_string(steps % perDegree / perMinute);
        texts.seconds = FormatFixed(
            static_cast<double>(steps % perMinute) / static_cast<double>(perSecond), 1, decimals);
        const Real back = DecimalDegrees(ReadNumber(texts.degrees), ReadNumber(texts.minutes),
                                         ReadNumber(texts.seconds), texts.degrees);
        if (FormatFixed(back, width, 5) == stored) break;
    }
    return texts;
}

TfrmLocation::TfrmLocation()
    : ui::Form(DSCALC_PROGRAM_NAME, kLocationFileWriter.caption, 429, 448, 11) {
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
    lblWritten.SetName("Location file written");
    ShowStoredSite();
    SetTips();
}

std::string TfrmLocation::LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

void TfrmLocation::ShowStoredSite() {
    // Only a file of four numbers, each on its line, that this window could
    // write again: anything else leaves the fields empty, without a box.
    std::string lines[4];
    Site site{};
    try {
        DataFileReader file(LocationFilePath());
        for (std::string& line : lines) {
            line = file.TakeLine();
            if (line.empty()) return;
        }
        site = {LineValue(lines[0]), LineValue(lines[1]), LineValue(lines[2]), LineValue(lines[3])};
    } catch (const Fault&) {
        return;
    }
    // Past 91 and 181 degrees no fields this window accepts could give the
    // co-ordinate; the fields' own degrees are checked once they are known.
    if (std::fabs(site.latitude) >= 91.0 || std::fabs(site.longitude) >= 181.0) return;
    if (std::fabs(site.timeZone) > 12.0) return;
    if (site.daylightSaving != 0.0 && site.daylightSaving != 1.0) return;
    const SexagesimalTexts latitude = FieldTexts(site.latitude, 3);
    const SexagesimalTexts longitude = FieldTexts(site.longitude, 4);
    if (std::fabs(ReadNumber(latitude.degrees)) > 90.0) return;
    if (std::fabs(ReadNumber(longitude.degrees)) > 180.0) return;

    edtLatDeg.SetText(latitude.degrees);
    edtLatMin.SetText(latitude.minutes);
    edtLatSec.SetText(latitude.seconds);
    edtLongDeg.SetText(longitude.degrees);
    edtLongMin.SetText(longitude.minutes);
    edtLongSec.SetText(longitude.seconds);
    // Whole hours without the file's ".0"; written back, 10 is 10.0 again.
    std::string zone = FormatFixed(site.timeZone, 1, 1);
    if (zone.ends_with(".0")) zone.resize(zone.size() - 2);
    edtTimeZone.SetText(zone);
    (site.daylightSaving == 1.0 ? radYes : radNo).SetChecked(true);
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
    if (Abs(latDegrees) > kLatitudeLimit.limit) {
        ShowMessageBox(kLatitudeLimit.refusal, kDegreesCaption);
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
    if (Abs(longDegrees) > kLongitudeLimit.limit) {
        ShowMessageBox(kLongitudeLimit.refusal, kDegreesCaption);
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
    if (Abs(timeZone) > kTimeZoneLimit.limit) {
        ShowMessageBox(kTimeZoneLimit.refusal, kDegreesCaption);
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
    lblWritten.SetCaption("Location file written " + clock() + " to\n" +
                          ShownPath(LocationFilePath()));
}

}  // namespace dscalc
