// The apparent orbit of a visual binary as a figure on the sky: the ellipse
// the companion traces around the primary, with the points a drawing of it
// marks (periastron, the line of nodes, the direction of motion).
//
// Everything is worked out from the Thiele–Innes constants of the Campbell
// elements, which turn the orbit's own co-ordinates
//   X = cos E − e,   Y = √(1 − e²) sin E        (in units of a)
// at eccentric anomaly E into offsets on the sky:
//   x (north) = A·X + F·Y,   y (east) = B·X + G·Y
// with
//   A = a ( cos ω cos Ω − sin ω sin Ω cos i)
//   B = a ( cos ω sin Ω + sin ω cos Ω cos i)
//   F = a (−sin ω cos Ω − cos ω sin Ω cos i)
//   G = a (−sin ω sin Ω + cos ω cos Ω cos i)
// which is the same construction OrbitPosition makes through the true
// anomaly, so a place here is the position angle and separation there.
#pragma once

#include <optional>
#include <vector>

#include "common/sky/orbit.h"

namespace dscalc {

// An offset from the primary on the sky, seconds of arc.
struct SkyOffset {
    double north = 0.0;
    double east = 0.0;
};

struct ThieleInnes {
    double A = 0.0, B = 0.0, F = 0.0, G = 0.0;  // seconds of arc
};

// The constants of the elements. An inclination of exactly 90° (or 270°,
// ...) takes cos i as 0 exactly, so that an edge-on orbit is a true segment
// and not an ellipse a few 1e-17 of a wide.
ThieleInnes ThieleInnesOf(const OrbitElements& elements);

// The place at eccentric anomaly E (radians) of an orbit of eccentricity e.
SkyOffset PlaceAt(const ThieleInnes& constants, double eccentricity, double eccentricAnomaly);

// The place at `date` (decimal years); nothing when Kepler's equation cannot
// be solved for the elements. Arithmetic faults of the date's mean anomaly
// (a period of 0) are thrown.
std::optional<SkyOffset> PlaceOnDate(const OrbitElements& elements, Real date);

// What the figure of the orbit is: a semi-major axis of 0 or below draws a
// point at the primary, an inclination of exactly 90° a segment along the
// line of nodes, anything else an ellipse (a circle among them).
enum class OrbitShape { Point, Segment, Ellipse };

struct ApparentOrbit {
    OrbitShape shape = OrbitShape::Point;
    // The curve at `points` eccentric anomalies evenly spaced from
    // periastron (E = 2πk/n), closed by joining the last to the first;
    // anomalies[k] is the E of curve[k].
    std::vector<SkyOffset> curve;
    std::vector<double> anomalies;
    SkyOffset periastron;  // E = 0
    SkyOffset apastron;    // E = π
    // The line of nodes through the primary, drawn from the descending node
    // (position angle Ω + 180°) to the ascending one (Ω), where the
    // companion crosses the plane of the sky; for an edge-on orbit the
    // whole segment lies on it, and the line spans all of it.
    SkyOffset ascendingNode;
    SkyOffset descendingNode;
    // Which way the companion goes round: +1 with increasing position angle
    // (direct), −1 with decreasing (retrograde), 0 to and fro along a
    // segment. It is the sign of cos i, turned for a negative period (an
    // orbit run backwards in time).
    int sense = 0;
    // A short arrow along the curve in the direction of motion: from a
    // quarter of a turn of E past periastron on an ellipse, from the
    // periastron itself on a segment. Both ends the same for a point.
    SkyOffset arrowFrom;
    SkyOffset arrowTo;
    // The extent of the curve, exact (not of the sampled points alone), with
    // the primary and the line of nodes inside it.
    double minNorth = 0.0, maxNorth = 0.0, minEast = 0.0, maxEast = 0.0;
};

// The figure of the orbit of these elements, the curve sampled at `points`
// anomalies (at least 4). Nothing when the elements are too large for a
// figure in doubles (a semi-major axis near 1e308): never a NaN or an
// infinity in what is returned.
std::optional<ApparentOrbit> ApparentOrbitOf(const OrbitElements& elements, int points = 360);

}  // namespace dscalc
