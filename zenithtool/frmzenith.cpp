#include "frmzenith.h"

#include "common/angles.h"
#include "common/calendar.h"
#include "common/datafiles.h"
#include "common/numbers.h"
#include "common/observation.h"
#include "common/sexagesimal.h"
#include "common/ui/dialogs.h"

namespace dscalc {

namespace {

constexpr const char* kDataError = "Data Error";
constexpr double kHighRotation = 999.999;  // degrees per hour

}  // namespace

ObservingGeometry GeometryOf(Real latitude, Real declination, Real hourAngle) {
    const Real sinPhi = Sin(latitude), cosPhi = Cos(latitude);
    const Real sinDelta = Sin(declination), cosDelta = Cos(declination);
    const Real sinH = Sin(hourAngle);
    // 1 − cos H and sin(φ − δ), taken as they are rather than as differences
    // of numbers next to 1 and of equal products: near the zenith both are
    // small, and the angle and the rate there are their ratios.
    const Real versine = 2 * Sqr(Sin(hourAngle / 2));
    const Real offMeridian = Sin(latitude - declination);

    // The zenith distance from the spherical triangle pole, zenith, star:
    // cos ζ = sin δ sin φ + cos δ cos φ cos H. Next to the zenith rounding
    // can carry the cosine a hair past 1.
    Real cosZeta = Cos(latitude - declination) - cosDelta * cosPhi * versine;
    if (cosZeta > 1.0) cosZeta = 1.0;
    if (cosZeta < -1.0) cosZeta = -1.0;

    // The parallactic angle q = atan2(sin H, D), D = tan φ cos δ − sin δ cos H,
    // with both arguments taken times |cos φ|.
    const Real side = cosPhi < 0.0 ? -1.0 : 1.0;
    const Real y = Abs(cosPhi) * sinH;
    const Real x = side * (offMeridian + cosPhi * sinDelta * versine);
    Real q = 0.0;
    // At the zenith itself the angle has no value; 0 is what the formula
    // gives all along the meridian on the equator's side of the zenith.
    if (x != 0.0 || y != 0.0) q = ArcTan2(y, x);
    if (q < 0.0) q = q + 2 * kPi;

    // dq/dH = (tan φ cos δ cos H − sin δ) / (sin²H + D²), taken times
    // cos²φ above and below, and 15° of hour angle to the hour. Compared
    // before dividing: next to the zenith both terms vanish together.
    const Real numerator = 15 * (offMeridian - sinPhi * cosDelta * versine) * cosPhi;
    const Real denominator = Sqr(x) + Sqr(y);
    std::optional<Real> rotation;
    if (Abs(numerator) < kHighRotation * denominator) rotation = numerator / denominator;
    return {ArcCos(cosZeta), q, rotation};
}

TfrmZenith::TfrmZenith()
    : ui::Form(DSCALC_PROGRAM_NAME, "The Parallactic Angle and Differential Refraction", 473, 386,
               13) {
    edtYear.SetName("Year");
    edtMonth.SetName("Month");
    edtDay.SetName("Day");
    edtHour.SetName("Local time: hours");
    edtMin.SetName("Local time: minutes");
    edtSec.SetName("Local time: seconds");
    edtRAh.SetName("Right ascension: hours");
    edtRAm.SetName("Right ascension: minutes");
    edtRAs.SetName("Right ascension: seconds");
    edtDecD.SetName("Declination: degrees");
    edtDecM.SetName("Declination: minutes");
    edtDecS.SetName("Declination: seconds");
    edtPA.SetName("Measured position angle: degrees");
    edtSep.SetName("Measured separation: seconds of arc");
    lblCorPA.SetName("Corrected position angle: degrees");
    lblCorSep.SetName("Corrected separation: seconds of arc");
}

void TfrmZenith::Exit() { Terminate(); }

void TfrmZenith::AtmRefrCorrectn() {
    WithFaultBoxes({{FaultKind::File, "Geographical location file missing. ", "File not found."}},
                   [this] { Correct(); });
}

void TfrmZenith::Correct() {
    for (ui::ResultLabel* result : {&lblPara, &lblRFR, &lblBE, &lblZ, &lblCorPA, &lblCorSep}) {
        result->SetCaption("");
    }

    // The site: latitude and longitude (degrees, north and east positive),
    // time zone (hours, east positive), daylight saving (hours).
    const Site site = ReadSite();
    const Real latitude = DegreesToRadians(site.latitude);
    const Real longitude = site.longitude;
    const Real zone = site.timeZone;
    const Real saving = site.daylightSaving;

    const auto date = CheckCalendarDate(edtYear, edtMonth, edtDay);
    const auto typedTime = ReadTimeOfDay(edtHour, edtMin, edtSec);
    const auto typedRightAscension = ReadTimeOfDay(edtRAh, edtRAm, edtRAs);
    const auto typedDeclination = ReadDeclination(edtDecD, edtDecM, edtDecS);
    if (!date || !typedTime || !typedRightAscension || !typedDeclination) return;
    const auto [year, month, day] = *date;
    const double clockTime = *typedTime;                 // hours
    const double rightAscension = *typedRightAscension;  // hours
    const Real declination = DegreesToRadians(*typedDeclination);

    // The measure and the air. The warnings only warn: the figures are used
    // as typed.
    const Real positionAngle = ReadNumber(edtPA.Text());  // degrees
    const Real separation = ReadNumber(edtSep.Text());    // seconds of arc
    WarnIf(separation < 0.0, "This is a negative separation! ", kDataError);
    const Real temperature = ReadNumber(edtTemp.Text());  // degrees Celsius
    WarnIf(temperature < -273.16, "This temperature is below absolute zero! ", kDataError);
    const Real pressure = ReadNumber(edtPres.Text());  // millibars
    WarnIf(pressure < 0.0, "This is a negative air pressure. ", kDataError);

    const ObservationTime time = DateObservation(year, month, day, clockTime, zone, saving);
    const Real sidereal = LocalSiderealTime(time, longitude);
    // Not reduced: between -24 h and +24 h, as the trigonometry takes it.
    const Real hourAngle = (sidereal - rightAscension) * kPi / 12;
    const ObservingGeometry geometry = GeometryOf(latitude, declination, hourAngle);
    const Real zeta = geometry.zenithDistance;
    const Real q = geometry.parallacticAngle;
    Real zenithDistance = RadiansToDegrees(zeta);

    lblRFR.SetCaption(geometry.fieldRotation ? FormatFixed(*geometry.fieldRotation + 0.0, 4, 3)
                                             : "HIGH");

    if (zenithDistance >= 75.0) {
        // The refraction formula holds no lower in the sky; the zenith
        // distance is shown as computed, without refraction.
        lblCorPA.SetCaption(" z > 75\u00b0");
        lblCorSep.SetCaption(" z > 75\u00b0");
    } else {
        // R = A tan ζ + B tan³ζ, in seconds of arc, from the pressure in
        // millimetres of mercury and the temperature.
        const Real p = pressure / 1.33322;
        const Real tau = temperature / (temperature + 273);
        const Real a = 0.024 + 0.079017 * p - 0.0826 * p * tau;
        const Real b = 0.004 - 0.0001101 * p + 0.000028 * p * tau;
        const Real tanZeta = Tan(zeta);
        // The pair's angle against the vertical circle through the star.
        const Real psi = DegreesToRadians(positionAngle) - q;
        const Real sinPsi = Sin(psi), cosPsi = Cos(psi);
        // Refraction shortens the component along the vertical most; 648000
        // seconds of arc are π radians.
        const Real separationChange =
            separation * (a + b) * (1 + Sqr(tanZeta) * Sqr(cosPsi)) * kPi / 648000;
        // The pair turns, and north at the lifted star turns with it.
        const Real angleChange =
            -(a + b) * (Sqr(tanZeta) * sinPsi * cosPsi + Tan(declination) * tanZeta * Sin(q)) /
            3600;
        lblCorPA.SetCaption(PositionAngleText(positionAngle + angleChange, 3, 3));
        lblCorSep.SetCaption(FormatFixed(separation + separationChange, 4, 3));
        // The apparent zenith distance, lifted by the refraction.
        zenithDistance = zenithDistance - (a * tanZeta + b * tanZeta * Sqr(tanZeta)) / 3600;
    }

    lblBE.SetCaption(FormatFixed(time.besselianEpoch, 4, 4));
    lblZ.SetCaption(FormatFixed(zenithDistance, 3, 3));
    lblPara.SetCaption(PositionAngleText(RadiansToDegrees(q), 4, 3));
}

}  // namespace dscalc
