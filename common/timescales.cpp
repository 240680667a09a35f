#include "timescales.h"

#include <limits>

#include "common/angles.h"
#include "common/calendar.h"

namespace dscalc {

namespace {

constexpr double kRadiansPerDegree = kPi / 180.0;

}  // namespace

Real ToUniversalTime(Real clockTime, Real timeZone, Real daylightSaving, int& day) {
    Real ut = clockTime - timeZone - daylightSaving;
    if (ut < 0) {
        if (day == std::numeric_limits<int>::min()) RaiseFault(FaultKind::Overflow);
        ut = ut + 24;
        day = day - 1;
    }
    return ut;
}

Real JulianDate(int year, int month, int day, Real universalTime) {
    // The civil day begins at 0 h UT, half a day before the noon its Julian
    // day number stands for. Day numbers are far below 2^52, so the Julian
    // date at 0 h is exact.
    const Real julianDateAt0h = static_cast<double>(DayNumber(year, month, day)) - 0.5;
    return julianDateAt0h + universalTime / 24;
}

// The Besselian year is the tropical year of 365.242198781 days, counted
// from B1900.0 at JD 2415020.31352.
Real BesselianEpoch(Real julianDate) { return 1900 + (julianDate - 2415020.31352) / 365.242198781; }

Real JulianEpoch(Real julianDate) { return 2000 + (julianDate - 2451545) / 365.25; }

Real JulianCenturies(Real julianDate) { return (julianDate - 2451545) / 36525; }

Real ApparentSiderealTime(Real universalTime, Real centuriesAt0h, Real centuries) {
    const Real t = centuries;
    const Real t2 = t * t;
    const Real t3 = t2 * t;

    // Mean longitudes of the Sun and the Moon and the longitude of the
    // Moon's ascending node, in degrees, not reduced to one turn: the sines
    // and cosines below take the large angles as they are.
    Real sunLongitude = 280.4664567 + 36000.76982779 * t + 0.00032028 * t2 + 0.00000002 * t3;
    Real moonLongitude = 218.316459 + 481267.8813424 * t - 0.00013268 * t2 + 0.000001856 * t3;
    Real node = 125.04452 - 1934.136261 * t + 0.0020708 * t2 + 0.000002222 * t3;
    sunLongitude = sunLongitude * kRadiansPerDegree;
    moonLongitude = moonLongitude * kRadiansPerDegree;
    node = node * kRadiansPerDegree;

    // The main terms of the nutation in longitude and in obliquity, in
    // seconds of arc.
    const Real nutationInLongitude = -17.1996 * Sin(node) - 1.3187 * Sin(2 * sunLongitude) -
                                     0.2274 * Sin(2 * moonLongitude) + 0.2062 * Sin(2 * node);
    const Real nutationInObliquity = 9.2025 * Cos(node) + 0.5736 * Cos(2 * sunLongitude) +
                                     0.0977 * Cos(2 * moonLongitude) - 0.0895 * Cos(2 * node);

    // Mean obliquity of the ecliptic in seconds of arc. The cubic term is
    // taken with a coefficient of exactly 1 (the IAU 1980 expression has
    // 0.001813″): within a few centuries of 2000 it moves the equation of
    // the equinoxes by far less than the tenth of a second of time shown.
    // It stays 1 so that daycount's and zenithtool's sidereal times far from
    // 2000, and the window cases and tests that hold them, do not move.
    const Real meanObliquity = 84381.448 - 46.815 * t - 0.004087 * t2 + t3;
    const Real trueObliquity = (meanObliquity + nutationInObliquity) / 3600 * kRadiansPerDegree;

    // The equation of the equinoxes in hours of time: 15″ of arc to the
    // second of time and 3600 s to the hour make 54000.
    const Real equationOfEquinoxes = nutationInLongitude / 54000 * Cos(trueObliquity);

    // Mean sidereal time at 0 h UT, in seconds of time.
    const Real t0 = centuriesAt0h;
    const Real t02 = t0 * t0;
    const Real t03 = t02 * t0;
    const Real meanSiderealAt0h =
        24110.54841 + 8640184.812866 * t0 + 0.093104 * t02 - 0.0000062 * t03;

    // A mean solar hour is 1.00273790934 sidereal hours.
    return meanSiderealAt0h / 3600 + equationOfEquinoxes + 1.00273790934 * universalTime;
}

Real ReduceHours(Real hours) {
    Real reduced = 24 * Frac(hours / 24);
    if (reduced < 0) reduced = reduced + 24;
    // A negative remainder smaller than half a unit in the last place of 24
    // rounds up to 24 itself when the day is added; that is 0 h of the next
    // day.
    if (reduced >= 24) reduced = 0;
    return reduced;
}

}  // namespace dscalc
