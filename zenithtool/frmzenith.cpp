#include "frmzenith.h"

#include <cmath>

#include "common/angles.h"
#include "common/datafiles.h"
#include "common/location_writer.h"
#include "common/numbers.h"
#include "common/observation.h"
#include "common/sexagesimal.h"
#include "common/sky/precession.h"
#include "common/sky/refraction.h"
#include "common/ui/clock_kept.h"
#include "common/ui/current_pair_fields.h"
#include "common/ui/dialogs.h"
#include "common/ui/field_readers.h"
#include "common/ui/tips.h"

namespace dscalc {

namespace {

constexpr const char* kDataError = "Data Error";

}  // namespace

TfrmZenith::TfrmZenith()
    : ui::Form(DSCALC_PROGRAM_NAME, "The Parallactic Angle and Differential Refraction", 473, 428,
               13) {
    edtYear.SetName("Year");
    edtMonth.SetName("Month");
    edtDay.SetName("Day");
    edtHour.SetName("Time: hours");
    edtMin.SetName("Time: minutes");
    edtSec.SetName("Time: seconds");
    chkSaving.SetName("Daylight saving in force");
    ui::FollowSiteSaving(chkSaving);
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
    SetTips();
    lblCurrent.SetName("Current pair");
    placeOfJ2000_ = ui::OfferCurrentPairPosition(lblCurrent, {&edtRAh, &edtRAm, &edtRAs},
                                                 {&edtDecD, &edtDecM, &edtDecS});
    pairLine_ = lblCurrent.Caption();
    if (placeOfJ2000_) {
        lblCurrent.SetCaption(pairLine_ +
                              "\nIts J2000 place is carried to the date of the measure.");
    }
    // Any figure of the place typed makes it a place of the date.
    for (ui::Edit* field : {&edtRAh, &edtRAm, &edtRAs, &edtDecD, &edtDecM, &edtDecS}) {
        field->OnTextChanged([this] {
            if (!placeOfJ2000_) return;
            placeOfJ2000_ = false;
            lblCurrent.SetCaption(pairLine_);
        });
    }
}

void TfrmZenith::SetTips() {
    ui::SetDateTips(edtYear, edtMonth, edtDay);
    ui::SetClockTips(edtHour, edtMin, edtSec);
    edtHour.SetTip(
        "hours of the clock, 0 to below 24; or the whole time here, as 22:15 or 22 15 30, with "
        "minutes and seconds left empty");
    ui::SetClockKeptTips(radUT, radLocal, chkSaving);
    edtRAh.SetTip(
        "hours of right ascension of the date of the measure, 0 to below 24 (the current pair's "
        "J2000 place, filled in, is carried to the date)");
    edtRAm.SetTip("minutes of time, 0 to below 60");
    edtRAs.SetTip("seconds of time, 0 to below 60; decimals allowed");
    edtDecD.SetTip(
        "degrees, -90 to +90 (a minus sign for the south; -0 for less than a degree south)");
    edtDecM.SetTip("minutes of arc, 0 to below 60");
    edtDecS.SetTip("seconds of arc, 0 to below 60; decimals allowed");
    edtTemp.SetTip("air temperature in degrees Celsius (°C)");
    edtPres.SetTip("air pressure in millibars (hPa); about 1013 at sea level");
    edtPA.SetTip("measured position angle, degrees");
    edtSep.SetTip("measured separation, seconds of arc");
}

void TfrmZenith::Exit() { Terminate(); }

void TfrmZenith::AtmRefrCorrectn() {
    // The box says where the file should be and what writes it.
    WithFaultBoxes(
        {{FaultKind::File, "Geographical location file missing. ", "File not found.",
          [](const Fault& fault) { return DataFileAdvice(fault, {kLocationFileWriter}); }}},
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
    ui::FollowSiteSaving(chkSaving, site);
    const ClockZone kept =
        ClockZoneOf(radUT.Checked(), chkSaving.Checked(), site.timeZone, site.daylightSaving);
    const Real zone = kept.timeZone;
    const Real saving = kept.daylightSaving;

    const auto date = CheckCalendarDate(edtYear, edtMonth, edtDay);
    const auto typedTime = ReadClockTimeOfDay(edtHour, edtMin, edtSec);
    const auto typedRightAscension = ReadTimeOfDay(edtRAh, edtRAm, edtRAs);
    const auto typedDeclination = ReadDeclination(edtDecD, edtDecM, edtDecS);
    if (!date || !typedTime || !typedRightAscension || !typedDeclination) return;
    const auto [year, month, day] = *date;
    const double clockTime = *typedTime;  // hours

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
    // The place of the date: as typed, or the current pair's J2000 place
    // carried to the instant of the measure.
    double rightAscension = *typedRightAscension;  // hours
    double declinationDegrees = *typedDeclination;
    if (placeOfJ2000_) {
        const EquatorialPlace place =
            PlaceOfDate(rightAscension, declinationDegrees, time.julianDate.Value());
        rightAscension = place.rightAscension;
        declinationDegrees = place.declination;
        // As the catalogue writes a place: "07 35 53.2 +31 50 34".
        const auto padded = [](double value, int decimals) {
            return (value < 10 ? "0" : "") + FormatFixed(value, 0, decimals);
        };
        const SexagesimalParts ra = SplitSexagesimal(place.rightAscension, 1);
        const SexagesimalParts dec = SplitSexagesimal(place.declination, 0);
        lblCurrent.SetCaption(
            pairLine_ + "\nIts J2000 place carried to " + FormatFixed(time.besselianEpoch, 0, 4) +
            ": " + padded(ra.whole, 0) + " " + padded(ra.minutes, 0) + " " + padded(ra.seconds, 1) +
            " " + (std::signbit(dec.whole) ? "-" : "+") + padded(std::fabs(dec.whole), 0) + " " +
            padded(dec.minutes, 0) + " " + padded(dec.seconds, 0) + ".");
    }
    const Real declination = DegreesToRadians(declinationDegrees);
    const Real sidereal = LocalSiderealTime(time, longitude);
    // Not reduced: between -24 h and +24 h, as the trigonometry takes it.
    const Real hourAngle = (sidereal - rightAscension) * kPi / 12;
    const ObservingGeometry geometry = GeometryOf(latitude, declination, hourAngle);
    const Real zeta = geometry.zenithDistance;
    const Real q = geometry.parallacticAngle;
    Real zenithDistance = RadiansToDegrees(zeta);

    lblRFR.SetCaption(geometry.fieldRotation ? FormatFixed(*geometry.fieldRotation + 0.0, 4, 3)
                                             : "HIGH");

    if (zenithDistance >= kRefractionLimit) {
        // The refraction formula holds no lower in the sky; the zenith
        // distance is shown as computed, without refraction.
        lblCorPA.SetCaption(" z > 75\u00b0");
        lblCorSep.SetCaption(" z > 75\u00b0");
    } else {
        const RefractionConstants constants = RefractionConstantsFor(temperature, pressure);
        const DifferentialRefraction change =
            DifferentialRefractionOf(constants, positionAngle, separation, zeta, q, declination);
        lblCorPA.SetCaption(PositionAngleText(positionAngle + change.positionAngleChange, 3, 3));
        lblCorSep.SetCaption(FormatFixed(separation + change.separationChange, 4, 3));
        // The apparent zenith distance, lifted by the refraction.
        zenithDistance = zenithDistance - Refraction(constants, zeta);
    }

    lblBE.SetCaption(FormatFixed(time.besselianEpoch, 4, 4));
    lblZ.SetCaption(FormatFixed(zenithDistance, 3, 3));
    lblPara.SetCaption(PositionAngleText(RadiansToDegrees(q), 4, 3));
}

}  // namespace dscalc
