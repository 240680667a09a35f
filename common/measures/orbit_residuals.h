// Logged measures set against an orbit: where the orbit puts the companion
// at each measure's epoch, and the measure minus that place (O-C, observed
// minus computed), as observers check a pair against its published orbit.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combine.h"
#include "common/sky/orbit.h"
#include "common/sky/orbit_of_date.h"
#include "log.h"

namespace dscalc::measures {

// One measure against the orbit. The predicted position angle is of the
// equinox of the measure's date, as the measure's own is (the orbit's angle
// carried from its equinox by the star's precession, where the orbit's
// frame gives both). The predicted figures are written exactly
// as the ephemeris window writes its row for the same date (position angle
// and separation to 3 decimals, "Stars in" / "eclipse" when the orbit puts
// the two stars together); O-C is the logged figure minus the predicted one
// as shown, so that it can be checked by hand from the two columns, to the
// 3 decimals of the log's columns. When there is nothing to compare, the O-C
// cells are empty and `note` says why; no figure is ever made up.
struct Residual {
    std::string positionAngle;    // predicted, degrees, 0 <= PA < 360
    std::string separation;       // predicted, seconds of arc
    std::string positionAngleOC;  // degrees, -180 < O-C <= 180, the short way round
    std::string separationOC;     // seconds of arc
    std::string note;             // empty when both O-C cells hold a figure
};

// The measure (its Besselian epoch as written, its position angle and
// separation) against the orbit of these elements, whose angles are of
// `frame`'s equinox.
Residual ResidualOf(const Measure& measure, const OrbitElements& elements,
                    const OrbitFrame& frame = {});

// A measure and the orbit's place at its epoch as offsets from the primary
// on the sky, seconds of arc north and east (position angle θ from north
// through east: north = ρ cos θ, east = ρ sin θ), to draw the one against
// the other. The orbit in eclipse puts the companion on the primary.
struct MeasureOnTheSky {
    double measuredNorth = 0;
    double measuredEast = 0;
    double predictedNorth = 0;
    double predictedEast = 0;
};
// Nothing when the orbit gives no place.
// The orbit's place is of the date's equinox, as in ResidualOf.
std::optional<MeasureOnTheSky> OnTheSky(const Measure& measure, const OrbitElements& elements,
                                        const OrbitFrame& frame = {});

// Whether a logged measure is of the pair with these designations (an
// orbit's): the discoverer designations with their components when both
// have one (one WDS designation covers every pair of a multiple star), else
// the WDS designations; never when neither pair of designations is there.
bool IsOfPair(const Measure& measure, std::string_view wds, std::string_view discoverer);

// Whether a name typed for a star is the row's discoverer designation or
// its WDS designation, blanks and case aside.
bool IsNamed(const Measure& measure, std::string_view name);

}  // namespace dscalc::measures
