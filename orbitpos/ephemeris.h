// One row of an ephemeris as the window shows it, worked out from the
// elements as typed: shared by the window's Calculate and span of dates, and
// by the command line, so that every one of them shows the same figures and
// refuses the same elements with the same boxes.
#pragma once

#include <string>

#include "common/faults.h"
#include "common/sky/orbit.h"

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
// arithmetic faults are thrown.
EphemerisRow EphemerisRowAt(const OrbitElements& elements, Real date);

}  // namespace dscalc
