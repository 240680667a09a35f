#include "frmpaandsep.h"

#include <string>

#include "common/angles.h"
#include "common/numbers.h"
#include "common/sexagesimal.h"
#include "common/ui/field_readers.h"

namespace dscalc {

namespace {

// Below this a separation is shown in seconds of arc: 999.99972", a little
// under 1000, so that the seconds always fit the label's three integer
// digits.
constexpr double kArcsecondThreshold = 0.2777777;  // degrees

}  // namespace

TfrmPAandSep::TfrmPAandSep()
    : ui::Form(DSCALC_PROGRAM_NAME, "Conversion of RAs & Decs to PA & Sep", 361, 488, 11) {
    edtRAhp.SetName("Right ascension of the primary: hours");
    edtRAmp.SetName("Right ascension of the primary: minutes");
    edtRAsp.SetName("Right ascension of the primary: seconds");
    edtDecDp.SetName("Declination of the primary: degrees");
    edtDecMp.SetName("Declination of the primary: minutes");
    edtDecSp.SetName("Declination of the primary: seconds");
    edtRAhc.SetName("Right ascension of the companion: hours");
    edtRAmc.SetName("Right ascension of the companion: minutes");
    edtRAsc.SetName("Right ascension of the companion: seconds");
    edtDecDc.SetName("Declination of the companion: degrees");
    edtDecMc.SetName("Declination of the companion: minutes");
    edtDecSc.SetName("Declination of the companion: seconds");
    lblDiffRAh.SetName("Difference in right ascension: hours");
    lblDiffRAm.SetName("Difference in right ascension: minutes");
    lblDiffRAs.SetName("Difference in right ascension: seconds");
    lblDiffDecD.SetName("Difference in declination: degrees");
    lblDiffDecM.SetName("Difference in declination: minutes");
    lblDiffDecS.SetName("Difference in declination: seconds");
    SetTips();
}

void TfrmPAandSep::SetTips() {
    edtRAhp.SetTip("primary's right ascension, hours of right ascension, 0 to below 24");
    edtRAmp.SetTip("minutes of time, 0 to below 60");
    edtRAsp.SetTip("seconds of time, 0 to below 60; decimals allowed");
    edtDecDp.SetTip(
        "primary's declination, degrees, -90 to +90 (a minus sign for the south; -0 for less than "
        "a degree south)");
    edtDecMp.SetTip("minutes of arc, 0 to below 60");
    edtDecSp.SetTip("seconds of arc, 0 to below 60; decimals allowed");
    edtRAhc.SetTip("companion's right ascension, hours of right ascension, 0 to below 24");
    edtRAmc.SetTip("minutes of time, 0 to below 60");
    edtRAsc.SetTip("seconds of time, 0 to below 60; decimals allowed");
    edtDecDc.SetTip(
        "companion's declination, degrees, -90 to +90 (a minus sign for the south; -0 for less "
        "than a degree south)");
    edtDecMc.SetTip("minutes of arc, 0 to below 60");
    edtDecSc.SetTip("seconds of arc, 0 to below 60; decimals allowed");
}

void TfrmPAandSep::Exit() { Terminate(); }

void TfrmPAandSep::ConvertRAandDecToPAandSep() {
    // Every row is read, so the boxes of all bad rows come in one click.
    const auto typedRaPrimary = ReadTimeOfDay(edtRAhp, edtRAmp, edtRAsp);
    const auto typedDecPrimary = ReadDeclination(edtDecDp, edtDecMp, edtDecSp);
    const auto typedRaCompanion = ReadTimeOfDay(edtRAhc, edtRAmc, edtRAsc);
    const auto typedDecCompanion = ReadDeclination(edtDecDc, edtDecMc, edtDecSc);
    if (!typedRaPrimary || !typedDecPrimary || !typedRaCompanion || !typedDecCompanion) return;
    // Hours and degrees.
    const double raPrimary = *typedRaPrimary, decPrimary = *typedDecPrimary;
    const double raCompanion = *typedRaCompanion, decCompanion = *typedDecCompanion;

    // The short way round the sky: 23h 30m to 0h 30m is one hour east.
    Real hours = Real(raCompanion) - raPrimary;
    if (hours > 12.0) {
        hours -= 24.0;
    } else if (hours < -12.0) {
        hours += 24.0;
    }
    const Real degrees = Real(decCompanion) - decPrimary;
    const PolarCoordinates polar =
        PolarFromEquatorial(DegreesToRadians(hours * 15.0), DegreesToRadians(decPrimary),
                            DegreesToRadians(decCompanion));

    Real separation = polar.separation;
    std::string separationUnits = "degrees";
    if (separation < kArcsecondThreshold) {
        separation *= 3600.0;
        separationUnits = "seconds of arc";
    }

    // The nudges lift a difference held a hair below its decimal (0.1 h is
    // 0.09999...) over it before it is cut into minutes and seconds.
    const SexagesimalParts ra = SplitSexagesimal(hours, 4, 1e-15);
    const SexagesimalParts dec = SplitSexagesimal(degrees, 3, 5e-15);

    const std::string raHours = FormatFixedSigned(ra.whole, 2, 0);
    const std::string raMinutes = FormatFixed(ra.minutes, 2, 0);
    const std::string raSeconds = FormatFixed(ra.seconds, 2, 4);
    const std::string decDegrees = FormatFixedSigned(dec.whole, 2, 0);
    const std::string decMinutes = FormatFixed(dec.minutes, 2, 0);
    const std::string decSeconds = FormatFixed(dec.seconds, 2, 3);
    const std::string positionAngle = PositionAngleText(polar.positionAngle, 4, 3);
    const std::string separationText = FormatFixed(separation, 4, 3);

    lblDiffRAh.SetCaption(raHours);
    lblDiffRAm.SetCaption(raMinutes);
    lblDiffRAs.SetCaption(raSeconds);
    lblDiffDecD.SetCaption(decDegrees);
    lblDiffDecM.SetCaption(decMinutes);
    lblDiffDecS.SetCaption(decSeconds);
    lblPAunits.SetCaption("degrees");
    lblPA.SetCaption(positionAngle);
    lblSepUnits.SetCaption(separationUnits);
    lblSep.SetCaption(separationText);
}

}  // namespace dscalc
