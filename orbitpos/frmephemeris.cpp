#include "frmephemeris.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "common/angles.h"
#include "common/faults.h"
#include "common/numbers.h"
#include "common/ui/dialogs.h"

namespace dscalc {

namespace {

// Newton's iteration on Kepler's equation stops once a step is no larger
// than this, in radians; the eclipse threshold, in seconds of arc, is its
// square root.
constexpr double kKeplerTolerance = 3e-8;
const double kEclipseSeparation = std::sqrt(kKeplerTolerance);

// Ordinary orbits need a handful of steps. With an eccentricity very near 1
// a step can land on a nearly flat part of the curve and the iteration
// wanders before it settles; this many steps leaves room for that.
constexpr int kMaxNewtonSteps = 100000;

// The mean anomaly of the date, radians, within half a turn of periastron:
// -π < M <= π. Only the fraction of a period matters, and reducing it before
// the iteration keeps an enormous number of elapsed periods from leaving M
// too coarse for the tolerance.
Real MeanAnomaly(Real date, Real periastron, Real period) {
    Real phase = Frac((date - periastron) / period);
    if (phase > 0.5) phase -= 1.0;
    if (phase <= -0.5) phase += 1.0;
    return 2.0 * kPi * phase;
}

// The eccentric anomaly E solving Kepler's equation E - e sin E = M for
// 0 <= M <= π, or nothing when Newton's iteration does not settle (including
// a step that runs off to infinity or onto a flat point of the curve).
std::optional<Real> SolveKepler(Real meanAnomaly, Real e) {
    const Real& m = meanAnomaly;
    try {
        Real E = m + e * Sin(m) / (1.0 + Sin(m) - Sin(m + e));
        for (int step = 0; step < kMaxNewtonSteps; ++step) {
            const Real correction = (m - E + e * Sin(E)) / (1.0 - e * Cos(E));
            E += correction;
            if (Abs(correction) <= kKeplerTolerance) return E;
        }
    } catch (const Fault&) {
    }
    return std::nullopt;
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

TfrmEphemeris::TfrmEphemeris()
    : ui::Form(DSCALC_PROGRAM_NAME, "Position Angle & Separation of a Double Star", 393, 537, 11) {
    SetTabOrder({&edtName, &edtPeriod, &edtSMaxis, &edtInclin, &edtAscNode, &edtEpPeri, &edtEccen,
                 &edtArgPeri, &edtDateObs, &btnCalc, &btnExit, &memName, &memDate, &memPA,
                 &memSep});
}

void TfrmEphemeris::Exit() { Terminate(); }

void TfrmEphemeris::Calculate() {
    const Real period = ReadNumber(edtPeriod.Text());  // years
    if (period == 0.0) {
        ShowMessageBox("The period can not be zero", "Divide by zero error");
        return;
    }
    const Real semiMajorAxis = ReadNumber(edtSMaxis.Text());   // seconds of arc
    const Real inclination = ReadNumber(edtInclin.Text());     // degrees
    const Real ascendingNode = ReadNumber(edtAscNode.Text());  // degrees, position angle
    const Real periastron = ReadNumber(edtEpPeri.Text());      // decimal year
    const Real e = ReadNumber(edtEccen.Text());
    if (Floor(e) != 0.0) {
        ShowMessageBox("The eccentricity must lie in the range [0,1) ", "Erroneous input value");
        return;
    }
    const Real argumentOfPeriastron = ReadNumber(edtArgPeri.Text());  // degrees
    const Real date = ReadNumber(edtDateObs.Text());                  // decimal year

    // The whole row is worked out before any column is written, so that a
    // fault or a refusal leaves the four columns in step.
    const std::string dateText = FormatFixed(date, 4, 4);
    const Real i = DegreesToRadians(inclination);
    const Real omega = DegreesToRadians(argumentOfPeriastron);

    // Kepler's equation is odd in M and E: solve for |M| and carry the sign.
    const Real meanAnomaly = MeanAnomaly(date, periastron, period);
    const std::optional<Real> solved = SolveKepler(Abs(meanAnomaly), e);
    if (!solved) {
        ShowMessageBox("Kepler's equation did not converge for these elements. ",
                       "Erroneous input value");
        return;
    }
    const Real E = meanAnomaly < 0.0 ? -*solved : *solved;

    const Real trueAnomaly = 2.0 * ArcTan(Sqrt((1.0 + e) / (1.0 - e)) * Tan(E / 2.0));
    // The companion's direction projected on the sky: x towards increasing
    // position angle, y along the line of nodes.
    const Real x = Sin(trueAnomaly + omega) * Cos(i);
    const Real y = Cos(trueAnomaly + omega);
    const Real radiusVector = semiMajorAxis * (1.0 - e * Cos(E));  // seconds of arc
    const Real separation = radiusVector * Hypotenuse(x, y);

    std::string paText;
    std::string sepText;
    if (separation < kEclipseSeparation) {
        // Not made positive: a semi-major axis of 0 or below is an eclipse.
        paText = "Stars in";
        sepText = "eclipse";
    } else {
        Real fromNode;  // radians, 0 <= θ < 2π
        if (y != 0.0) {
            fromNode = ArcTan2(x, y);
            if (fromNode < 0.0) fromNode += 2.0 * kPi;
        } else {
            fromNode = x > 0.0 ? kPi / 2.0 : 3.0 * kPi / 2.0;
        }
        paText = PositionAngleText(ascendingNode + RadiansToDegrees(fromNode), 3, 3);
        sepText = FormatFixed(separation, 3, 3);
    }

    memName.Append(edtName.Text());
    memDate.Append(dateText);
    memPA.Append(paText);
    memSep.Append(sepText);
}

}  // namespace dscalc
