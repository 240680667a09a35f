#include "frmdaycount.h"

#include <string>

#include "common/datafiles.h"
#include "common/faults.h"
#include "common/location_writer.h"
#include "common/numbers.h"
#include "common/observation.h"
#include "common/sexagesimal.h"
#include "common/sky/calendar_date.h"
#include "common/timescales.h"
#include "common/ui/clock_kept.h"
#include "common/ui/dialogs.h"
#include "common/ui/field_readers.h"
#include "common/ui/tips.h"

namespace dscalc {

namespace {

// Hours, minutes and seconds joined by " : ", the seconds to a tenth.
// Hours and minutes below 10 keep a blank in front so that the separators
// stand still from one click to the next.
std::string SiderealTimeText(Real hours) {
    SexagesimalParts parts = SplitSexagesimal(hours, 1);
    // 23 h 59 m 59.95 s and more carry into 0 h of the next sidereal day.
    if (parts.whole >= 24.0) parts.whole = 0.0;
    return FormatFixed(parts.whole, 2, 0) + " : " + FormatFixed(parts.minutes, 2, 0) + " : " +
           FormatFixed(parts.seconds, 2, 1);
}

}  // namespace

TfrmDayCount::TfrmDayCount()
    : ui::Form(DSCALC_PROGRAM_NAME, "Julian date and Epochs", 457, 330, 11) {
    edtYear.SetName("Year");
    edtMonth.SetName("Month");
    edtDay.SetName("Day");
    edtHour.SetName("Time: hours");
    edtMin.SetName("Time: minutes");
    edtSec.SetName("Time: seconds");
    chkSaving.SetName("Daylight saving in force");
    ui::FollowSiteSaving(chkSaving);
    lblLST.SetName("Apparent sidereal time");
    edtJulDate.SetName("Julian date");
    // A Julian date typed is turned back into a calendar date.
    edtJulDate.PressOnEnter(btnCalDate);
    SetTips();
}

void TfrmDayCount::SetTips() {
    ui::SetDateTips(edtYear, edtMonth, edtDay);
    ui::SetClockTips(edtHour, edtMin, edtSec);
    edtHour.SetTip(
        "hours of the clock, 0 to below 24; or the whole time here, as 22:15 or 22 15 30, with "
        "minutes and seconds left empty");
    ui::SetClockKeptTips(radUT, radLocal, chkSaving);
    edtJulDate.SetTip("Julian date in days, 0 or more (2451545.0); typed for Find Calendar Date");
}

void TfrmDayCount::Exit() { Terminate(); }

// The sidereal time is named for the meridian it belongs to, as the caption
// before it says: "Greenwich apparent sidereal time" or "Local apparent
// sidereal time".
void TfrmDayCount::NameSiderealTime() { lblLST.SetName(lblGrnLoc.Caption() + lblAST.Caption()); }

void TfrmDayCount::CalcJDandEp() {
    lblLST.SetCaption("");
    lblDotY.SetCaption("");
    edtJulDate.SetText("");
    lblBE.SetCaption("");
    lblJE.SetCaption("");

    // The site: longitude (degrees, east positive), time zone (hours, east
    // positive) and daylight saving (hours). Without a readable file the
    // calculation goes on for Greenwich.
    Real longitude = 0, zone = 0, saving = 0;
    WithFaultBoxes(
        {{FaultKind::File,
          "Geographical Location file missing.  Longitude = 0, time zone = 0 assumed. ",
          "File not found",
          [](const Fault& fault) { return DataFileAdvice(fault, {kLocationFileWriter}); }}},
        [&] {
            const Site site = ReadSite();
            ui::FollowSiteSaving(chkSaving, site);
            longitude = site.longitude;
            const ClockZone kept = ClockZoneOf(radUT.Checked(), chkSaving.Checked(), site.timeZone,
                                               site.daylightSaving);
            zone = kept.timeZone;
            saving = kept.daylightSaving;
        });
    // The typed time is Universal Time when marked so, or when neither the
    // zone nor the daylight saving changes it; the sidereal time is
    // Greenwich's only at longitude 0.
    lblTimeClass.SetCaption(zone != 0.0 || saving != 0.0 ? "Local Time" : "Universal Time");
    lblGrnLoc.SetCaption(zone != 0.0 || longitude != 0.0 ? "Local" : "Greenwich");
    NameSiderealTime();

    const auto date = CheckCalendarDate(edtYear, edtMonth, edtDay);
    const auto typedTime = ReadClockTimeOfDay(edtHour, edtMin, edtSec);
    if (!date || !typedTime) return;
    const auto [year, month, day] = *date;
    const double clockTime = *typedTime;  // hours

    const ObservationTime time = DateObservation(year, month, day, clockTime, zone, saving);
    // Of the Universal date, which may be the day before the typed one
    // (January 0 of the typed year, day 0, when that is 31 December).
    const Real dayOfYear = static_cast<double>(DayOfYear(year, month, time.day));
    const Real sidereal = LocalSiderealTime(time, longitude);

    lblLST.SetCaption(SiderealTimeText(sidereal));
    lblDotY.SetCaption(FormatFixed(dayOfYear, 4, 0));
    edtJulDate.SetText(FormatFixed(time.julianDate, 8, 5));
    lblBE.SetCaption(FormatFixed(time.besselianEpoch, 5, 4));
    lblJE.SetCaption(FormatFixed(JulianEpoch(time.julianDate), 5, 4));
}

void TfrmDayCount::CalcCalDate() {
    for (ui::Edit* field : {&edtYear, &edtMonth, &edtDay, &edtHour, &edtMin, &edtSec}) {
        field->SetText("");
    }
    lblLST.SetCaption("");
    lblDotY.SetCaption("");
    lblBE.SetCaption("");
    lblJE.SetCaption("");

    const Real julianDate = ReadNumber(edtJulDate.Text());
    if (!(julianDate >= 0.0)) {
        ShowMessageBox("Valid only for non-negative Julian dates", "Invalid data");
        return;
    }
    const UniversalInstant instant = CalendarDate(julianDate);

    // The sidereal time of the instant itself, unrounded: the mean sidereal
    // time at 0 h UT of the day, carried on by the time since then.
    const Real sinceMidnight = instant.dayFraction * 24;
    const Real centuriesAt0h = (julianDate - 2451545 - instant.dayFraction) / 36525;
    const Real sidereal = ReduceHours(
        ApparentSiderealTime(sinceMidnight, centuriesAt0h, JulianCenturies(julianDate)));

    edtYear.SetText(FormatFixed(instant.year, 4, 0));
    edtMonth.SetText(FormatFixed(instant.month, 2, 0));
    edtDay.SetText(FormatFixed(instant.day, 2, 0));
    edtHour.SetText(FormatFixed(instant.hours, 2, 0));
    edtMin.SetText(FormatFixed(instant.minutes, 2, 0));
    edtSec.SetText(FormatFixed(instant.seconds, 2, 0));
    lblTimeClass.SetCaption("Universal Time");
    // The time shown is UT: a second click on Find JD takes it as such.
    radUT.SetChecked(true);
    lblGrnLoc.SetCaption("Greenwich");
    NameSiderealTime();
    lblLST.SetCaption(SiderealTimeText(sidereal));
    lblDotY.SetCaption(FormatFixed(instant.dayOfYear, 4, 0));
    lblBE.SetCaption(FormatFixed(BesselianEpoch(julianDate), 5, 4));
    lblJE.SetCaption(FormatFixed(JulianEpoch(julianDate), 5, 4));
}

}  // namespace dscalc
