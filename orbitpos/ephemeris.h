// One row of an ephemeris as the window shows it, worked out from the
// elements as typed: shared by the window's Calculate and span of dates, and
// by the command line, so that every one of them shows the same figures and
// refuses the same elements with the same boxes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/faults.h"
#include "common/sky/orbit.h"
#include "common/sky/orbit_of_date.h"

namespace dscalc {

// The seven elements as typed into their fields (period in years, a in
// seconds of arc, i, node and ω in degrees, T a decimal year, e without
// unit), read whole as every number field is. A period of 0 or an
// eccentricity outside [0, 1) ends the click with its box (InputRefused);
// a text that is not a number, with the number box.
OrbitElements ReadElements(const std::string& period, const std::string& semiMajorAxis,
                           const std::string& inclination, const std::string& ascendingNode,
                           const std::string& periastron, const std::string& eccentricity,
                           const std::string& argumentOfPeriastron);

// The date, position angle and separation columns of one row.
struct EphemerisRow {
    std::string date;           // decimal year, 4 decimals
    std::string positionAngle;  // degrees, 3 decimals, [0, 360); "Stars in" in eclipse
    std::string separation;     // seconds of arc, 3 decimals; "eclipse" in eclipse
};

// The row for `date` (decimal years). Kepler's equation that cannot be
// solved for these elements ends the click with its box (InputRefused);
// arithmetic faults are thrown. With a frame that precesses, the position
// angle is of the equinox of the date (OrbitPositionOfDate), as the
// catalogue keepers publish their ephemerides; else of the orbit's own.
EphemerisRow EphemerisRowAt(const OrbitElements& elements, Real date, const OrbitFrame& frame = {});

// The star's J2000 place as typed into the optional RA and Dec fields:
// each a decimal number or up to three numbers apart by blanks or colons
// (hours, minutes, seconds of RA; degrees, minutes, seconds of Dec, the
// sign in front). Nothing when both are empty. One without the other, a
// part that is not a number (the number box), minutes or seconds outside
// [0, 60), RA outside [0, 24) h or Dec outside ±90° end the click with a box.
std::optional<J2000Position> ReadJ2000Position(const std::string& rightAscension,
                                               const std::string& declination);

// The most rows one span of dates may give.
inline constexpr std::size_t kMaxSpanRows = 10000;

// The number of dates of a span, decimal years: from, from + step, from +
// 2·step, ... up to `to` inclusive, with a slack of 1e-9 of a step at the
// end so that 1980 to 2020 by 10 ends on 2020 whatever the rounding. A step
// of 0 or below, `to` before `from` or more than `maxDates` dates end the
// click with a box (InputRefused) before anything is worked out.
std::size_t SpanLength(Real from, Real to, Real step, std::size_t maxDates = kMaxSpanRows);

// The k-th date of a span, worked out from `from` (not added up step by
// step), so that no error builds up along it.
inline Real SpanDate(Real from, Real step, std::size_t k) {
    return from + step * Real(static_cast<double>(k));
}

// Every date of a span of at most kMaxSpanRows dates, as SpanLength counts them.
std::vector<Real> SpanOfDates(Real from, Real to, Real step);

}  // namespace dscalc
