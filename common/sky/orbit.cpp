#include "orbit.h"

#include <algorithm>
#include <utility>

#include "common/angles.h"

namespace dscalc {

namespace {

// Newton's first phase stops once a step is no larger than this, radians.
constexpr double kNewtonStep = 3e-8;
constexpr int kMaxNewtonSteps = 50;
// What a solution must meet: |E − e sin E − M|, radians, and the error in E
// the residual implies through the slope 1 − e cos E.
constexpr double kResidualBound = 1e-12;

// E − sin E without the loss of digits of the difference for small E: its
// series E³/3! − E⁵/5! + E⁷/7! − ..., summed until the terms no longer count.
double EMinusSinE(double E) {
    if (E > 0.5) return E - std::sin(E);
    const double E2 = E * E;
    double term = E * E2 / 6.0;
    double sum = 0.0;
    for (int k = 4; term != 0.0 && std::abs(term) > 1e-18 * std::abs(sum); k += 2) {
        sum += term;
        term = -term * E2 / (k * (k + 1.0));
    }
    return sum;
}

// Kepler's residual E − e sin E − M written as (1 − e) E + e (E − sin E) − M,
// and its slope 1 − e cos E as (1 − e) + 2e sin²(E/2): near periastron with e
// next to 1 both are small differences of numbers near E and near 1, and
// these forms keep their digits. 1 − e is exact for e >= 1/2.
double Residual(double E, double e, double M) { return (1.0 - e) * E + e * EMinusSinE(E) - M; }
double Slope(double E, double e) {
    const double s = std::sin(E / 2.0);
    return (1.0 - e) + 2.0 * e * s * s;
}

// The real root of (1 − e) E + e E³/6 = M, by Cardano: E³ + pE − q = 0 with
// p, q >= 0 has one real root, w − p/(3w) with w = ∛(q/2 + √(q²/4 + p³/27)).
double CubicStart(double M, double e) {
    const double p = 6.0 * (1.0 - e) / e;
    const double q = 6.0 * M / e;
    const double w = std::cbrt(q / 2.0 + std::sqrt(q * q / 4.0 + p * p * p / 27.0));
    return w - p / (3.0 * w);
}

// The first of the two solvers: Newton's iteration on the checked type from
// the starting value M + e sin M / (1 + sin M − sin(M + e)). The safeguarded
// solver below would settle every orbit alone; this one stays first because
// for ordinary orbits it gives E to the last bit as orbitpos's rows, the O−C
// residuals and the ephemeris of the command line were first computed, and
// their window cases, screenshots and tests hold those figures. Nothing when
// it does not settle or runs into a fault.
std::optional<Real> ClassicNewton(Real m, Real e) {
    try {
        Real E = m + e * Sin(m) / (1.0 + Sin(m) - Sin(m + e));
        for (int step = 0; step < kMaxNewtonSteps; ++step) {
            const Real correction = (m - E + e * Sin(E)) / (1.0 - e * Cos(E));
            E += correction;
            if (Abs(correction) <= kNewtonStep) return E;
        }
    } catch (const Fault&) {
    }
    return std::nullopt;
}

// Newton steps kept inside a bracket [lo, hi] with Residual(lo) <= 0 <=
// Residual(hi); a step that would leave it is replaced by bisection.
double SafeguardedNewton(double M, double e) {
    double lo = M;  // E − M = e sin E >= 0 on [0, π]
    double hi = std::min(M + e, kPi);
    if (Residual(hi, e, M) <= 0.0) return hi;  // M = π, to the last bit
    double E = M + e * std::sin(M);
    if (e > 0.5 && M < 1.0) E = CubicStart(M, e);
    if (!(E > lo && E < hi)) E = (lo + hi) / 2.0;
    for (int step = 0; step < 500; ++step) {
        const double f = Residual(E, e, M);
        if (f == 0.0) return E;
        if (f < 0.0) {
            lo = E;
        } else {
            hi = E;
        }
        double next = E - f / Slope(E, e);
        if (!(next > lo && next < hi)) next = lo + (hi - lo) / 2.0;
        if (next == E || next == lo || next == hi) return next;
        E = next;
    }
    return E;
}

bool Solves(double E, double e, double M) {
    const double r = std::abs(Residual(E, e, M));
    return r <= kResidualBound && r <= kResidualBound * Slope(E, e);
}

// √(x² + y²) without overflow in the squares.
Real Hypotenuse(Real x, Real y) {
    Real larger = Abs(x);
    Real smaller = Abs(y);
    if (smaller > larger) std::swap(larger, smaller);
    if (larger == 0.0) return 0.0;
    return larger * Sqrt(1.0 + Sqr(smaller / larger));
}

}  // namespace

Real MeanAnomaly(Real date, Real periastronEpoch, Real period) {
    Real phase = Frac((date - periastronEpoch) / period);
    if (phase > 0.5) phase -= 1.0;
    if (phase <= -0.5) phase += 1.0;
    return 2.0 * kPi * phase;
}

std::optional<Real> SolveKepler(Real meanAnomaly, Real eccentricity) {
    const double M = meanAnomaly.Value();
    const double e = eccentricity.Value();
    if (!(M >= 0.0 && M <= kPi && e >= 0.0 && e < 1.0)) return std::nullopt;
    if (M == 0.0) return Real(0.0);
    if (const auto E = ClassicNewton(meanAnomaly, eccentricity);
        E && E->Value() >= 0.0 && Solves(E->Value(), e, M)) {
        return E;
    }
    const double E = SafeguardedNewton(M, e);
    if (!std::isfinite(E) || std::abs(E - e * std::sin(E) - M) > kResidualBound) {
        return std::nullopt;
    }
    return Real(E);
}

std::optional<ApparentPosition> OrbitPosition(const OrbitElements& elements, Real date) {
    const Real& e = elements.eccentricity;
    const Real i = DegreesToRadians(elements.inclination);
    const Real omega = DegreesToRadians(elements.argumentOfPeriastron);

    // Kepler's equation is odd in M and E: solve for |M| and carry the sign.
    const Real meanAnomaly = MeanAnomaly(date, elements.periastronEpoch, elements.period);
    const std::optional<Real> solved = SolveKepler(Abs(meanAnomaly), e);
    if (!solved) return std::nullopt;
    const Real E = meanAnomaly < 0.0 ? -*solved : *solved;

    const Real trueAnomaly = 2.0 * ArcTan(Sqrt((1.0 + e) / (1.0 - e)) * Tan(E / 2.0));
    // The companion's direction projected on the sky: x towards increasing
    // position angle, y along the line of nodes.
    const Real x = Sin(trueAnomaly + omega) * Cos(i);
    const Real y = Cos(trueAnomaly + omega);
    const Real radiusVector = elements.semiMajorAxis * (1.0 - e * Cos(E));  // seconds of arc
    const Real separation = radiusVector * Hypotenuse(x, y);

    // Not made positive: a semi-major axis of 0 or below is an eclipse.
    if (elements.semiMajorAxis <= 0.0 || separation < kEclipseFraction * elements.semiMajorAxis) {
        return ApparentPosition{true, 0.0, separation};
    }
    Real fromNode;  // radians, 0 <= θ − Ω < 2π
    if (y != 0.0) {
        fromNode = ArcTan2(x, y);
        if (fromNode < 0.0) fromNode += 2.0 * kPi;
    } else {
        fromNode = x > 0.0 ? kPi / 2.0 : 3.0 * kPi / 2.0;
    }
    return ApparentPosition{
        false, ReduceDegrees(elements.ascendingNode + RadiansToDegrees(fromNode)), separation};
}

}  // namespace dscalc
