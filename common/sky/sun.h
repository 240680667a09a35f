// The Sun and the stars over one night at the observer's site: sunset, the
// ends of nautical and astronomical twilight, sunrise; a star's place of
// date, its transit, its altitude at transit and the hours it stands above
// a given altitude while the sky is dark. Plain doubles throughout: the
// inputs come from the location file and the catalogue, already checked.
#pragma once

#include <optional>
#include <string>

namespace dscalc {

// Right ascension in hours and declination in degrees.
struct Equatorial {
    double rightAscension = 0;
    double declination = 0;
};

// The Sun's apparent place at a Julian date (UT, ΔT neglected: a minute of
// time moves the Sun by 0.0007°), from the low-precision formula of the
// Astronomical Almanac (section C, "Low precision formulas for the Sun"):
// with n = JD − 2451545.0,
//   L = 280.460° + 0.9856474° n      mean longitude, aberration included
//   g = 357.528° + 0.9856003° n      mean anomaly
//   λ = L + 1.915° sin g + 0.020° sin 2g,  ε = 23.439° − 0.0000004° n
//   α = atan2(cos ε sin λ, cos λ),   δ = asin(sin ε sin λ)
// good to 0.01° between 1950 and 2050 and a few hundredths of a degree over
// 1900-2100, which moves a sunset by well under a minute of time.
Equatorial SunPlace(double julianDate);

// Greenwich mean sidereal time in hours, 0 <= θ < 24 (IAU 1982, UT1 taken as
// UT). Against a place of date in mean co-ordinates the equation of the
// equinoxes cancels out of every hour angle here.
double GreenwichSiderealHours(double julianDate);

// A J2000 place carried to the mean equator and equinox of a date with the
// IAU 1976 precession angles (Lieske et al. 1977), t Julian centuries from
// J2000:
//   ζ = 2306.2181″ t + 0.30188″ t² + 0.017998″ t³
//   z = 2306.2181″ t + 1.09468″ t² + 0.018203″ t³
//   θ = 2004.3109″ t − 0.42665″ t² − 0.041833″ t³
// the rigorous rotation R3(−z) R2(θ) R3(−ζ) of the star's direction.
Equatorial PrecessFromJ2000(const Equatorial& j2000, double julianDate);

// The geometric altitude in degrees (no refraction) of a place of date seen
// from latitude and longitude (degrees, east positive) at a Julian date.
double AltitudeAt(const Equatorial& place, double latitude, double longitude, double julianDate);

// Altitude at upper culmination: 90° − |φ − δ|.
double TransitAltitude(double latitude, double declination);

// The Julian date of the first upper transit at or after `julianDate`.
double TransitAfter(double rightAscension, double longitude, double julianDate);

// Hours (of clock time) between `from` and `to` (Julian dates) during which
// a star of this place of date stands at or above `minAltitude` degrees.
// Exact for a fixed place: the star is up while its hour angle lies within
// ±H₀, cos H₀ = (sin h₀ − sin φ sin δ) / (cos φ cos δ), repeated every
// sidereal day; at a pole (or for a star at a pole) its altitude never
// changes and it is up the whole time or never.
double HoursAbove(const Equatorial& place, double latitude, double longitude, double from,
                  double to, double minAltitude);

// The same for a star whose sines and cosines are worked out once and its
// first transit after `from` known: the planner's form for many stars.
struct StarOverNight {
    double sinDeclination = 0;
    double cosDeclination = 1;
    double transit = 0;  // the first upper transit at or after `from`, Julian date
};
double HoursAbove(const StarOverNight& star, double sinLatitude, double cosLatitude, double from,
                  double to, double minAltitude);

// The Sun's heights that mark the night, degrees: the upper limb on the
// horizon with the standard refraction (34′ + 16′), the ends of nautical and
// astronomical twilight.
inline constexpr double kSunsetAltitude = -0.833;
inline constexpr double kNauticalAltitude = -12.0;
inline constexpr double kAstronomicalAltitude = -18.0;

// The night that begins on a local date: from local noon of that date to
// local noon of the next (clock time: zone and daylight saving included).
// Each event is a Julian date (UT), or nothing when the Sun does not cross
// that height within those 24 hours.
struct Night {
    double noon = 0;  // the Julian date of the local noon the night starts after
    std::optional<double> sunset, nauticalEnd, astronomicalEnd;       // evening
    std::optional<double> astronomicalStart, nauticalStart, sunrise;  // morning
    // The dark hours: the Sun below −18° where it gets there; otherwise
    // below −12°, otherwise below the horizon. Nothing when the Sun stays up
    // all night (midnight sun); all 24 hours when it never rises.
    std::optional<double> darkStart, darkEnd;
    double darkAltitude = kAstronomicalAltitude;  // the height the dark hours are below
    bool sunNeverSets = false;
    bool sunNeverRises = false;
};
// `utcOffset` is the clock's offset from UT in hours (zone + daylight
// saving), latitude and longitude in degrees (east positive).
Night NightOf(int year, int month, int day, double latitude, double longitude, double utcOffset);

// A Julian date as the local clock time "hh:mm", rounded to the minute.
std::string ClockTime(double julianDate, double utcOffset);

}  // namespace dscalc
