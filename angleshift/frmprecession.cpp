#include "frmprecession.h"

#include "common/angles.h"
#include "common/faults.h"
#include "common/numbers.h"
#include "common/sky/precession.h"
#include "common/ui/current_pair_fields.h"
#include "common/ui/dialogs.h"
#include "common/ui/field_readers.h"

namespace dscalc {

TfrmPrecession::TfrmPrecession()
    : ui::Form(DSCALC_PROGRAM_NAME, "Position Angle Precession", 337, 387, 13) {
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
    SetTips();
    lblCurrent.SetName("Current pair");
    ui::OfferCurrentPair(lblCurrent, {.rightAscension = {&edtRAhr, &edtRAmin, &edtRasec},
                                      .declination = {&edtDecDeg, &edtDecMin, &edtDecSec},
                                      .properMotionRA = &edtPM});
}

void TfrmPrecession::SetTips() {
    edtRAhr.SetTip("hours of right ascension, 0 to below 24");
    edtRAmin.SetTip("minutes of time, 0 to below 60");
    edtRasec.SetTip("seconds of time, 0 to below 60; decimals allowed");
    edtDecDeg.SetTip(
        "degrees, -90 to +90 (a minus sign for the south; -0 for less than a degree south)");
    edtDecMin.SetTip("minutes of arc, 0 to below 60");
    edtDecSec.SetTip("seconds of arc, 0 to below 60; decimals allowed");
    edtPM.SetTip("proper motion in right ascension, milliseconds of arc per year (mas/yr)");
    edtInitPA.SetTip("position angle at the initial date, degrees");
    edtInitEp.SetTip("initial date, a decimal year (1900.0)");
    edtFinlEp.SetTip("final date, a decimal year (2000.0)");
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
    // Degrees, minutes and seconds that add up to more than 90 name no place
    // on the sky.
    if (Abs(Real(*declination)) > 90.0) {
        ShowMessageBox("The declination must lie between -90 and +90 degrees. ", " Input Error");
        return;
    }
    const Real delta = DegreesToRadians(*declination);

    const Real properMotion = ReadNumber(edtPM.Text());  // mas per year, in right ascension
    const Real initialPA = ReadNumber(edtInitPA.Text());
    const Real initialDate = ReadNumber(edtInitEp.Text());  // decimal years
    const Real finalDate = ReadNumber(edtFinlEp.Text());

    // The precession is taken from the final date over the interval back
    // to the initial date; the star's co-ordinates are those of the initial
    // date.
    lblCpa.SetCaption(PositionAngleText(
        PrecessPositionAngle(alpha, delta, properMotion, initialPA, initialDate, finalDate), 3, 3));
}

}  // namespace dscalc
