#include "frmprecession.h"

#include "common/angles.h"
#include "common/faults.h"
#include "common/numbers.h"
#include "common/sexagesimal.h"

namespace dscalc {

TfrmPrecession::TfrmPrecession()
    : ui::Form(DSCALC_PROGRAM_NAME, "Position Angle Precession", 337, 367, 13) {
    edtRAhr.SetName("Right ascension: hours");
    edtRAmin.SetName("Right ascension: minutes");
    edtRasec.SetName("Right ascension: seconds");
    edtDecDeg.SetName("Declination: degrees");
    edtDecMin.SetName("Declination: minutes");
    edtDecSec.SetName("Declination: seconds");
    edtInitPA.SetName("Measured position angle: degrees");
    edtInitEp.SetName("Initial epoch");
    edtFinlEp.SetName("Final epoch");
    lblCpa.SetName("Position angle at the final epoch: degrees");
}

void TfrmPrecession::Exit() { Terminate(); }

void TfrmPrecession::Precess() {
    lblCpa.SetCaption("");
    // The right ascension is judged first; a refused one ends the click
    // before the declination is looked at, so at most one box is shown.
    const auto rightAscension = ReadRightAscension(edtRAhr, edtRAmin, edtRasec);  // hours
    if (!rightAscension) return;
    const Real alpha = DegreesToRadians(15.0 * Real(*rightAscension));
    const auto declination = ReadDeclination(edtDecDeg, edtDecMin, edtDecSec);  // degrees
    if (!declination) return;
    const Real delta = DegreesToRadians(*declination);

    const Real properMotion = ReadNumber(edtPM.Text());  // mas per year, in right ascension
    const Real initialPA = ReadNumber(edtInitPA.Text());
    const Real initialDate = ReadNumber(edtInitEp.Text());  // decimal years
    const Real finalDate = ReadNumber(edtFinlEp.Text());

    // The precession is taken from the final date (T, centuries from 2000)
    // over the interval back to the initial date (t, centuries); the star's
    // co-ordinates are those of the initial date.
    const Real T = (finalDate - 2000.0) / 100.0;
    const Real t = (initialDate - finalDate) / 100.0;

    // μ sin δ mas per year over 100 t years, in degrees.
    const Real properMotionTurn = properMotion * Sin(delta) * t / 36000.0;

    // The IAU 1976 precession angles z and θ in seconds of arc, in nested
    // form; the third angle, ζ, does not move the pole's direction at the
    // star.
    const Real zSeconds = ((0.018203 * t + (0.000066 * T + 1.09468)) * t +
                           ((-0.000139 * T + 1.39656) * T + 2306.2181)) *
                          t;
    const Real thetaSeconds = ((-0.041833 * t - (0.000217 * T + 0.42665)) * t +
                               (2004.3109 - (0.000217 * T + 0.8533) * T)) *
                              t;
    const Real z = DegreesToRadians(zSeconds / 3600.0);
    const Real theta = DegreesToRadians(thetaSeconds / 3600.0);

    // The angle p between the directions of the two poles at the star.
    const Real numerator = Sin(alpha - z) * Sin(theta);
    const Real denominator = Cos(delta) * Cos(theta) + Sin(delta) * Sin(theta) * Cos(alpha - z);
    Real p;
    if (denominator != 0.0) {
        p = ArcTan2(numerator, denominator);
        if (p < 0.0) p += 2.0 * kPi;
    } else {
        // With the numerator 0 too the direction is undefined: 0/0, the
        // invalid operation, and the default error box.
        p = (kPi / 2.0) * numerator / Abs(numerator);
    }

    const Real finalPA = initialPA - RadiansToDegrees(p) - properMotionTurn;
    lblCpa.SetCaption(PositionAngleText(finalPA, 3, 3));
}

}  // namespace dscalc
