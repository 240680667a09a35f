#include "frmdaycount.h"

#include <string>

#include "common/calendar.h"
#include "common/datafiles.h"
#include "common/faults.h"
#include "common/numbers.h"
#include "common/observation.h"
#include "common/sexagesimal.h"
#include "common/timescales.h"
#include "common/ui/dialogs.h"

namespace dscalc {

namespace {

constexpr double kMillisecondsPerDay = 86400000.0;

// From 2^50 days on, 1461·C (the days of C years of 365.25 days, times 4)
// passes 2^53 and the day counts below are no longer whole in a double: the
// month and the day would come out as figures no date has.
constexpr double kLargestJulianDate = 1125899906842624.0;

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

bool DivisibleBy(Real year, int divisor) { return Frac(year / divisor) == 0.0; }

// The Universal date and time a Julian date stands for, Gregorian for every
// year (the inverse of JulianDate). The year is carried in a double: a
// Julian date may be typed far beyond the years an int holds.
struct UniversalInstant {
    Real year;
    Real month;
    Real day;           // of the month, whole
    Real milliseconds;  // since 0 h UT, whole, below one day
    Real dayFraction;   // since 0 h UT, as the Julian date has it, unrounded
};

UniversalInstant CalendarDate(Real julianDate) {
    if (julianDate >= kLargestJulianDate) RaiseFault(FaultKind::Overflow);
    // A Julian date begins at noon: the civil day begins half a day earlier.
    Real wholeDays = Int(julianDate);
    Real fraction = Frac(julianDate) + 0.5;
    if (fraction >= 1.0) {
        fraction = fraction - 1.0;
        wholeDays = wholeDays + 1.0;
    }
    // The shown time is the time the date stands for: 2451545.3 holds
    // 19 h 12 m a few microseconds late or early in binary, and rounding to
    // the millisecond before the time is cut into hours, minutes and seconds
    // keeps that noise out of the seconds. A day fraction that rounds to a
    // whole day is 0 h of the next day.
    Real milliseconds = Floor(fraction * kMillisecondsPerDay + 0.5);
    Real civilDays = wholeDays;
    if (milliseconds >= kMillisecondsPerDay) {
        milliseconds = milliseconds - kMillisecondsPerDay;
        civilDays = civilDays + 1.0;
    }

    // Days counted from a March-based year, so that the leap day falls at
    // the end of the count; alpha takes out the Gregorian century days.
    const Real alpha = Floor(civilDays / 36524.25 - 51.12264);
    const Real a = civilDays + 1 + alpha - Floor(alpha / 4);
    const Real b = a + 1524;
    const Real c = Floor(b / 365.25 - 0.33429);
    const Real p = Floor(365.25 * c);
    const Real e = Floor((b - p) / 30.6001);
    const Real day = b - p - Floor(30.6001 * e);
    const Real month = e < 14 ? e - 1 : e - 13;
    const Real year = month > 2 ? c - 4716 : c - 4715;
    return {year, month, day, milliseconds, fraction};
}

}  // namespace

TfrmDayCount::TfrmDayCount()
    : ui::Form(DSCALC_PROGRAM_NAME, "Julian date and Epochs", 457, 322, 11) {
    edtYear.SetName("Year");
    edtMonth.SetName("Month");
    edtDay.SetName("Day");
    edtHour.SetName("Time: hours");
    edtMin.SetName("Time: minutes");
    edtSec.SetName("Time: seconds");
    lblLST.SetName("Apparent sidereal time");
    edtJulDate.SetName("Julian date");
}

void TfrmDayCount::Exit() { Terminate(); }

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
    WithFaultBoxes({{FaultKind::File,
                     "Geographical Location file missing.  Longitude = 0, time zone = 0 assumed. ",
                     "File not found"}},
                   [&] {
                       const Site site = ReadSite();
                       longitude = site.longitude;
                       zone = site.timeZone;
                       saving = site.daylightSaving;
                   });
    // The typed time is Universal Time only when neither the zone nor the
    // daylight saving changes it; the sidereal time is Greenwich's only at
    // longitude 0 in zone 0.
    lblTimeClass.SetCaption(zone != 0.0 || saving != 0.0 ? "Local Time" : "Universal Time");
    lblGrnLoc.SetCaption(zone != 0.0 || longitude != 0.0 ? "Local" : "Greenwich");

    const auto date = CheckCalendarDate(edtYear, edtMonth, edtDay);
    const auto typedTime = ReadTimeOfDay(edtHour, edtMin, edtSec);
    if (!date || !typedTime) return;
    const auto [year, month, day] = *date;
    const double clockTime = *typedTime;  // hours

    const ObservationTime time = DateObservation(year, month, day, clockTime, zone, saving);
    // Counted from 0 January (the last day of the year before) of the typed
    // year to the Universal date, which may be the day before the typed one.
    const Real dayOfYear = time.julianDateAt0h - JulianDate(year, 1, 0, 0);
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

    const Real hours = Int(instant.milliseconds / 3600000.0);
    const Real minutes = Int((instant.milliseconds - hours * 3600000.0) / 60000.0);
    const Real seconds =
        Int((instant.milliseconds - hours * 3600000.0 - minutes * 60000.0) / 1000.0);

    // Int(275·M / 9) counts the days before the month as if February had 30
    // days; K takes out the one or two it lacks from March on.
    const bool leap = DivisibleBy(instant.year, 4) &&
                      (!DivisibleBy(instant.year, 100) || DivisibleBy(instant.year, 400));
    const Real k = leap ? 1 : 2;
    const Real dayOfYear =
        Int(275 * instant.month / 9) - k * Int((instant.month + 9) / 12) + instant.day - 30;

    // The sidereal time of the instant itself, unrounded: the mean sidereal
    // time at 0 h UT of the day, carried on by the time since then.
    const Real sinceMidnight = instant.dayFraction * 24;
    const Real centuriesAt0h = (julianDate - 2451545 - instant.dayFraction) / 36525;
    const Real sidereal = ReduceHours(
        ApparentSiderealTime(sinceMidnight, centuriesAt0h, JulianCenturies(julianDate)));

    edtYear.SetText(FormatFixed(instant.year, 4, 0));
    edtMonth.SetText(FormatFixed(instant.month, 2, 0));
    edtDay.SetText(FormatFixed(instant.day, 2, 0));
    edtHour.SetText(FormatFixed(hours, 2, 0));
    edtMin.SetText(FormatFixed(minutes, 2, 0));
    edtSec.SetText(FormatFixed(seconds, 2, 0));
    lblTimeClass.SetCaption("Universal Time");
    lblGrnLoc.SetCaption("Greenwich");
    lblLST.SetCaption(SiderealTimeText(sidereal));
    lblDotY.SetCaption(FormatFixed(dayOfYear, 4, 0));
    lblBE.SetCaption(FormatFixed(BesselianEpoch(julianDate), 5, 4));
    lblJE.SetCaption(FormatFixed(JulianEpoch(julianDate), 5, 4));
}

}  // namespace dscalc
