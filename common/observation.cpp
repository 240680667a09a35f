#include "observation.h"

#include "timescales.h"

namespace dscalc {

ObservationTime DateObservation(int year, int month, int day, Real clockTime, Real timeZone,
                                Real daylightSaving) {
    ObservationTime time{};
    time.day = day;
    time.universalTime = ToUniversalTime(clockTime, timeZone, daylightSaving, time.day);
    // The Julian date of 0 h ends in .5 and is exact; the time of day is
    // added to it rather than folded into one call, so that 0 h of the day
    // stays at hand for the mean sidereal time.
    time.julianDateAt0h = JulianDate(year, month, time.day, 0);
    time.julianDate = time.julianDateAt0h + time.universalTime / 24;
    time.besselianEpoch = BesselianEpoch(time.julianDate);
    time.centuriesAt0h = JulianCenturies(time.julianDateAt0h);
    time.centuries = JulianCenturies(time.julianDate);
    return time;
}

ClockZone ClockZoneOf(bool universal, bool daylightSaving, double siteZone, double siteSaving) {
    if (universal) return {0.0, 0.0};
    if (!daylightSaving) return {siteZone, 0.0};
    return {siteZone, siteSaving != 0.0 ? siteSaving : 1.0};
}

Real LocalSiderealTime(const ObservationTime& time, Real longitude) {
    // Fifteen degrees of longitude to the hour.
    return ReduceHours(
        ApparentSiderealTime(time.universalTime, time.centuriesAt0h, time.centuries) +
        longitude / 15);
}

}  // namespace dscalc
