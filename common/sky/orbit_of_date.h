// An orbit's predicted place in the equinox of the date asked for, as the
// catalogue keepers publish their ephemerides and as a measure is made.
//
// A measure's position angle is reckoned from the north of its own date.
// North at the star turns with the precession of the pole by about
// 0.00557° sin α sec δ a year, so a predicted angle is carried to the date
// by PrecessPositionAngle, the one precession of a position angle of the
// suite.
//
// The catalogue keepers carry every orbit's angles from 2000 to the date,
// whatever the line's EQNX column holds: a blank EQNX, 1900 or 1950 alike.
// Their published ephemerides are reproduced only that way (a node of 1950
// turned from 1950 misses them by up to a degree), so the suite does the
// same; the EQNX stays a column of the line, shown with the orbit.
#pragma once

#include <optional>

#include "common/faults.h"
#include "common/sky/orbit.h"
#include "common/sky/orbit_catalogue.h"

namespace dscalc {

// What the position angles of an orbit are reckoned from: the equinox of
// its node (a year) and the star's J2000 place. Without either, the
// orbit's angles stay as they are.
struct OrbitFrame {
    std::optional<double> equinox;  // year, e.g. 2000
    std::optional<J2000Position> position;
    bool Precesses() const { return equinox && position; }
};

// The year the keepers turn every orbit's position angles from.
inline constexpr double kKeepersEquinox = 2000.0;

// The frame of a catalogue orbit: its J2000 co-ordinates, and the keepers'
// equinox 2000 whatever its EQNX column holds.
OrbitFrame FrameOf(const CatalogueOrbit& orbit);

// The frame of elements with a J2000 place of their own (typed elements):
// of 2000 when there is a place, not turned without one.
OrbitFrame FrameOf(const std::optional<J2000Position>& position);

// The companion's place at `date` (a Besselian year) with its position
// angle in the equinox of that date: OrbitPosition, then the angle carried
// from the frame's equinox to the date. The star's J2000 place stands for
// its place at the orbit's equinox: for an equinox within a century of
// 2000 the turn it gives differs by well under 0.001°. A frame that does
// not precess gives OrbitPosition's place unchanged; so does an eclipse.
// Nothing, and the faults thrown, as OrbitPosition.
std::optional<ApparentPosition> OrbitPositionOfDate(const OrbitElements& elements,
                                                    const OrbitFrame& frame, Real date);

// The same for a catalogue orbit: its elements in its own frame.
std::optional<ApparentPosition> OrbitPositionOfDate(const CatalogueOrbit& orbit, Real date);

// A position angle (degrees) of the frame's equinox carried to the equinox
// of `date`; the angle reduced into [0, 360) when the frame does not
// precess.
Real PositionAngleOfDate(Real positionAngle, const OrbitFrame& frame, Real date);

}  // namespace dscalc
