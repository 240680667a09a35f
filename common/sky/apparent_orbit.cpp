#include "apparent_orbit.h"

#include <algorithm>
#include <cmath>

#include "common/angles.h"

namespace dscalc {

namespace {

// The cosine and sine of an angle in degrees, exact at the quarter turns
// the inclination is tested for.
struct CosSin {
    double cos;
    double sin;
};

CosSin OfDegrees(double degrees) {
    const double turn = std::fmod(degrees, 360.0);  // exact
    if (turn == 90.0 || turn == -270.0) return {0.0, 1.0};
    if (turn == -90.0 || turn == 270.0) return {0.0, -1.0};
    const double radians = DegreesToRadians(degrees).Value();
    return {std::cos(radians), std::sin(radians)};
}

// The range of c·cos E + s·sin E + k over a whole turn of E.
struct Range {
    double low;
    double high;
};
Range RangeOf(double c, double s, double k) {
    const double amplitude = std::hypot(c, s);
    return {k - amplitude, k + amplitude};
}

// The place at true anomaly v: r = a (1 − e²)/(1 + e cos v) along the
// projected direction of v + ω.
SkyOffset PlaceAtTrueAnomaly(const OrbitElements& elements, double v) {
    const double a = elements.semiMajorAxis.Value();
    const double e = elements.eccentricity.Value();
    const double r = a * (1.0 - e * e) / (1.0 + e * std::cos(v));
    const CosSin node = OfDegrees(elements.ascendingNode.Value());
    const CosSin incl = OfDegrees(elements.inclination.Value());
    const double u = v + DegreesToRadians(elements.argumentOfPeriastron).Value();
    const double along = r * std::cos(u);              // towards the ascending node
    const double across = r * std::sin(u) * incl.cos;  // towards increasing position angle
    return {along * node.cos - across * node.sin, along * node.sin + across * node.cos};
}

bool Finite(const SkyOffset& p) { return std::isfinite(p.north) && std::isfinite(p.east); }

}  // namespace

ThieleInnes ThieleInnesOf(const OrbitElements& elements) {
    const double a = elements.semiMajorAxis.Value();
    const CosSin w = OfDegrees(elements.argumentOfPeriastron.Value());
    const CosSin node = OfDegrees(elements.ascendingNode.Value());
    const double cosI = OfDegrees(elements.inclination.Value()).cos;
    return {a * (w.cos * node.cos - w.sin * node.sin * cosI),
            a * (w.cos * node.sin + w.sin * node.cos * cosI),
            a * (-w.sin * node.cos - w.cos * node.sin * cosI),
            a * (-w.sin * node.sin + w.cos * node.cos * cosI)};
}

SkyOffset PlaceAt(const ThieleInnes& c, double eccentricity, double eccentricAnomaly) {
    const double X = std::cos(eccentricAnomaly) - eccentricity;
    const double Y = std::sqrt(1.0 - eccentricity * eccentricity) * std::sin(eccentricAnomaly);
    return {c.A * X + c.F * Y, c.B * X + c.G * Y};
}

std::optional<SkyOffset> PlaceOnDate(const OrbitElements& elements, Real date) {
    // Kepler's equation is odd in M and E: solve for |M| and carry the sign.
    const Real M = MeanAnomaly(date, elements.periastronEpoch, elements.period);
    const std::optional<Real> E = SolveKepler(Abs(M), elements.eccentricity);
    if (!E) return std::nullopt;
    const double signedE = M < 0.0 ? -E->Value() : E->Value();
    return PlaceAt(ThieleInnesOf(elements), elements.eccentricity.Value(), signedE);
}

std::optional<ApparentOrbit> ApparentOrbitOf(const OrbitElements& elements, int points) {
    points = std::max(points, 4);
    const double a = elements.semiMajorAxis.Value();
    const double e = elements.eccentricity.Value();
    const CosSin incl = OfDegrees(elements.inclination.Value());
    // After periastron the companion goes to larger E when time runs
    // forward, to smaller E for a negative period.
    const double forward = elements.period < 0.0 ? -1.0 : 1.0;

    ApparentOrbit orbit;
    if (!(a > 0.0)) {
        // No orbit to draw: the companion stays at the primary.
        orbit.curve = {SkyOffset{}};
        orbit.anomalies = {0.0};
        return orbit;
    }
    orbit.shape = incl.cos == 0.0 ? OrbitShape::Segment : OrbitShape::Ellipse;
    orbit.sense = incl.cos == 0.0 ? 0 : (incl.cos > 0.0 ? 1 : -1) * static_cast<int>(forward);

    const ThieleInnes c = ThieleInnesOf(elements);
    orbit.curve.reserve(static_cast<std::size_t>(points));
    orbit.anomalies.reserve(static_cast<std::size_t>(points));
    for (int k = 0; k < points; ++k) {
        const double E = 2.0 * kPi * k / points;
        orbit.anomalies.push_back(E);
        orbit.curve.push_back(PlaceAt(c, e, E));
    }
    orbit.periastron = PlaceAt(c, e, 0.0);
    orbit.apastron = PlaceAt(c, e, kPi);
    // The nodes lie where u = v + ω is 0 (ascending) and 180°.
    const double omega = DegreesToRadians(elements.argumentOfPeriastron).Value();
    orbit.ascendingNode = PlaceAtTrueAnomaly(elements, -omega);
    orbit.descendingNode = PlaceAtTrueAnomaly(elements, kPi - omega);

    if (orbit.shape == OrbitShape::Segment) {
        orbit.arrowFrom = orbit.periastron;
        orbit.arrowTo = PlaceAt(c, e, forward * 0.5);
    } else {
        // A short chord, which stays on the curve to the eye.
        orbit.arrowFrom = PlaceAt(c, e, kPi / 2.0 - forward * 0.08);
        orbit.arrowTo = PlaceAt(c, e, kPi / 2.0 + forward * 0.08);
    }

    // x = A (cos E − e) + F √(1 − e²) sin E, and y alike: a sinusoid in E
    // about −A e (−B e), so its extremes follow without sampling.
    const double root = std::sqrt(1.0 - e * e);
    const Range north = RangeOf(c.A, c.F * root, -c.A * e);
    const Range east = RangeOf(c.B, c.G * root, -c.B * e);
    if (orbit.shape == OrbitShape::Segment) {
        // The line spans the whole segment, which lies along position angle
        // Ω: its reach each way along that direction.
        const CosSin node = OfDegrees(elements.ascendingNode.Value());
        const Range along =
            RangeOf(c.A * node.cos + c.B * node.sin, (c.F * node.cos + c.G * node.sin) * root,
                    -(c.A * node.cos + c.B * node.sin) * e);
        orbit.ascendingNode = {along.high * node.cos, along.high * node.sin};
        orbit.descendingNode = {along.low * node.cos, along.low * node.sin};
    }
    orbit.minNorth = std::min(north.low, 0.0);
    orbit.maxNorth = std::max(north.high, 0.0);
    orbit.minEast = std::min(east.low, 0.0);
    orbit.maxEast = std::max(east.high, 0.0);
    for (const SkyOffset& p : {orbit.ascendingNode, orbit.descendingNode}) {
        orbit.minNorth = std::min(orbit.minNorth, p.north);
        orbit.maxNorth = std::max(orbit.maxNorth, p.north);
        orbit.minEast = std::min(orbit.minEast, p.east);
        orbit.maxEast = std::max(orbit.maxEast, p.east);
    }

    const bool finite = std::all_of(orbit.curve.begin(), orbit.curve.end(), Finite) &&
                        Finite(orbit.periastron) && Finite(orbit.apastron) &&
                        Finite(orbit.ascendingNode) && Finite(orbit.descendingNode) &&
                        Finite(orbit.arrowFrom) && Finite(orbit.arrowTo) &&
                        std::isfinite(orbit.maxNorth - orbit.minNorth) &&
                        std::isfinite(orbit.maxEast - orbit.minEast);
    if (!finite) return std::nullopt;
    return orbit;
}

}  // namespace dscalc
