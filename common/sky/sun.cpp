#include "sun.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "common/numbers.h"
#include "common/timescales.h"

namespace dscalc {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kSiderealRate = 1.00273790935;  // sidereal hours in an hour of UT

double Reduced(double value, double turn) {
    double r = std::fmod(value, turn);
    if (r < 0) r += turn;
    return r >= turn ? 0.0 : r;
}

double SunAltitude(double latitude, double longitude, double julianDate) {
    return AltitudeAt(SunPlace(julianDate), latitude, longitude, julianDate);
}

// The moment within (a, b) where the Sun's altitude crosses `height`,
// bracketed by the signs at a and b, to a fraction of a second.
double Crossing(double latitude, double longitude, double a, double b, double height) {
    double fa = SunAltitude(latitude, longitude, a) - height;
    for (int i = 0; i < 40 && b - a > 1e-6; ++i) {
        const double m = 0.5 * (a + b);
        const double fm = SunAltitude(latitude, longitude, m) - height;
        if ((fm < 0) == (fa < 0)) {
            a = m;
            fa = fm;
        } else {
            b = m;
        }
    }
    return 0.5 * (a + b);
}

}  // namespace

Equatorial SunPlace(double julianDate) {
    const double n = julianDate - 2451545.0;
    const double L = 280.460 + 0.9856474 * n;
    const double g = Reduced(357.528 + 0.9856003 * n, 360.0) * kDegree;
    const double lambda = (L + 1.915 * std::sin(g) + 0.020 * std::sin(2 * g)) * kDegree;
    const double epsilon = (23.439 - 0.0000004 * n) * kDegree;
    const double alpha = std::atan2(std::cos(epsilon) * std::sin(lambda), std::cos(lambda));
    const double delta = std::asin(std::sin(epsilon) * std::sin(lambda));
    return {Reduced(alpha / kDegree / 15.0, 24.0), delta / kDegree};
}

double GreenwichSiderealHours(double julianDate) {
    const double d = julianDate - 2451545.0;
    const double t = d / 36525.0;
    return Reduced(18.697374558 + 24.06570982441908 * d + 0.000026 * t * t, 24.0);
}

Equatorial PrecessFromJ2000(const Equatorial& j2000, double julianDate) {
    const double t = (julianDate - 2451545.0) / 36525.0;
    const double arcsec = kDegree / 3600.0;
    const double zeta = (2306.2181 * t + 0.30188 * t * t + 0.017998 * t * t * t) * arcsec;
    const double z = (2306.2181 * t + 1.09468 * t * t + 0.018203 * t * t * t) * arcsec;
    const double theta = (2004.3109 * t - 0.42665 * t * t - 0.041833 * t * t * t) * arcsec;
    const double alpha0 = j2000.rightAscension * 15.0 * kDegree;
    const double delta0 = j2000.declination * kDegree;
    const double a = std::cos(delta0) * std::sin(alpha0 + zeta);
    const double b = std::cos(theta) * std::cos(delta0) * std::cos(alpha0 + zeta) -
                     std::sin(theta) * std::sin(delta0);
    const double c = std::sin(theta) * std::cos(delta0) * std::cos(alpha0 + zeta) +
                     std::cos(theta) * std::sin(delta0);
    const double alpha = std::atan2(a, b) + z;
    const double delta = std::atan2(c, std::hypot(a, b));
    return {Reduced(alpha / kDegree / 15.0, 24.0), delta / kDegree};
}

double AltitudeAt(const Equatorial& place, double latitude, double longitude, double julianDate) {
    const double hourAngle =
        (GreenwichSiderealHours(julianDate) + longitude / 15.0 - place.rightAscension) * 15.0 *
        kDegree;
    const double phi = latitude * kDegree;
    const double delta = place.declination * kDegree;
    const double s =
        std::sin(phi) * std::sin(delta) + std::cos(phi) * std::cos(delta) * std::cos(hourAngle);
    return std::asin(std::clamp(s, -1.0, 1.0)) / kDegree;
}

double TransitAltitude(double latitude, double declination) {
    return 90.0 - std::abs(latitude - declination);
}

double TransitAfter(double rightAscension, double longitude, double julianDate) {
    const double localSidereal = GreenwichSiderealHours(julianDate) + longitude / 15.0;
    const double wait = Reduced(rightAscension - localSidereal, 24.0) / kSiderealRate;
    return julianDate + wait / 24.0;
}

double HoursAbove(const StarOverNight& star, double sinLatitude, double cosLatitude, double from,
                  double to, double minAltitude) {
    if (!(to > from)) return 0;
    const double span = (to - from) * 24.0;
    const double sinMin = std::sin(minAltitude * kDegree);
    const double denominator = cosLatitude * star.cosDeclination;
    const double constant = sinLatitude * star.sinDeclination;
    if (std::abs(denominator) < 1e-12) return constant >= sinMin ? span : 0.0;
    const double cosH0 = (sinMin - constant) / denominator;
    if (cosH0 <= -1) return span;
    if (cosH0 > 1) return 0;
    // Half the time above, in hours of clock time, and the sidereal day.
    const double half = std::acos(cosH0) / kDegree / 15.0 / kSiderealRate;
    const double day = 24.0 / kSiderealRate;
    // Transits measured in hours from `from`: the one after it, and the one
    // before, whose rising part may still reach into the interval.
    double hours = 0;
    for (double transit = (star.transit - from) * 24.0 - day; transit - half < span;
         transit += day) {
        const double a = std::max(0.0, transit - half);
        const double b = std::min(span, transit + half);
        if (b > a) hours += b - a;
    }
    return std::min(hours, span);
}

double HoursAbove(const Equatorial& place, double latitude, double longitude, double from,
                  double to, double minAltitude) {
    const double delta = place.declination * kDegree;
    const StarOverNight star{std::sin(delta), std::cos(delta),
                             TransitAfter(place.rightAscension, longitude, from)};
    return HoursAbove(star, std::sin(latitude * kDegree), std::cos(latitude * kDegree), from, to,
                      minAltitude);
}

Night NightOf(int year, int month, int day, double latitude, double longitude, double utcOffset) {
    Night night;
    night.noon = JulianDate(year, month, day, Real(12.0 - utcOffset)).Value();
    // The Sun's altitude every 10 minutes through the 24 hours.
    constexpr int kSteps = 144;
    std::vector<double> times(kSteps + 1), heights(kSteps + 1);
    for (int i = 0; i <= kSteps; ++i) {
        times[i] = night.noon + i / static_cast<double>(kSteps);
        heights[i] = SunAltitude(latitude, longitude, times[i]);
    }
    // The first crossing downwards and the last upwards of a height.
    const auto setting = [&](double height) -> std::optional<double> {
        for (int i = 0; i < kSteps; ++i) {
            if (heights[i] >= height && heights[i + 1] < height)
                return Crossing(latitude, longitude, times[i], times[i + 1], height);
        }
        return std::nullopt;
    };
    const auto rising = [&](double height) -> std::optional<double> {
        for (int i = kSteps; i > 0; --i) {
            if (heights[i - 1] < height && heights[i] >= height)
                return Crossing(latitude, longitude, times[i - 1], times[i], height);
        }
        return std::nullopt;
    };
    night.sunset = setting(kSunsetAltitude);
    night.nauticalEnd = setting(kNauticalAltitude);
    night.astronomicalEnd = setting(kAstronomicalAltitude);
    night.astronomicalStart = rising(kAstronomicalAltitude);
    night.nauticalStart = rising(kNauticalAltitude);
    night.sunrise = rising(kSunsetAltitude);
    double lowest = heights[0], highest = heights[0];
    for (double h : heights) {
        lowest = std::min(lowest, h);
        highest = std::max(highest, h);
    }
    night.sunNeverSets = lowest >= kSunsetAltitude;
    night.sunNeverRises = highest < kSunsetAltitude;
    for (const double height : {kAstronomicalAltitude, kNauticalAltitude, kSunsetAltitude}) {
        if (lowest >= height) continue;
        night.darkAltitude = height;
        // From the Sun's going below the height (or the start, when it is
        // already below) to its coming back (or the end).
        std::optional<double> start =
            heights[0] < height ? std::optional(night.noon) : setting(height);
        std::optional<double> end =
            heights[kSteps] < height ? std::optional(times[kSteps]) : std::nullopt;
        if (start) {
            for (int i = 0; i < kSteps && !end; ++i) {
                if (times[i + 1] > *start && heights[i] < height && heights[i + 1] >= height)
                    end = Crossing(latitude, longitude, times[i], times[i + 1], height);
            }
        }
        if (start && end) {
            night.darkStart = start;
            night.darkEnd = end;
        }
        break;
    }
    return night;
}

std::string ClockTime(double julianDate, double utcOffset) {
    // Minutes since the local midnight the date's day began at.
    const double local = julianDate + 0.5 + utcOffset / 24.0;
    long long minutes = std::llround((local - std::floor(local)) * 1440.0);
    if (minutes >= 1440) minutes -= 1440;
    const auto two = [](long long v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return two(minutes / 60) + ":" + two(minutes % 60);
}

}  // namespace dscalc
