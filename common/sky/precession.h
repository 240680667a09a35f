// A position angle carried from the equinox of one date to that of another.
#pragma once

#include "common/faults.h"

namespace dscalc {

// The position angle (degrees, 0 <= θ < 360) at the final date of a pair
// measured at θ₀ (degrees) at the initial date, for a star at right
// ascension α and declination δ (radians, of the initial date, |δ| <= π/2)
// with proper motion μ in right ascension (milliseconds of arc per year).
// Dates are decimal years. North at the star turns with the pole; with the
// IAU 1976 precession angles (Lieske et al. 1977), for T centuries from 2000
// to the final date and t centuries from the final date back to the initial
// one,
//   z = (2306.2181 + 1.39656 T − 0.000139 T²) t + (1.09468 + 0.000066 T) t² + 0.018203 t³,
//   θ = (2004.3109 − 0.8533 T − 0.000217 T²) t − (0.42665 + 0.000217 T) t² − 0.041833 t³
// (seconds of arc), the turn p between the directions of the two poles at
// the star follows from the spherical triangle of the two poles and the star:
//   tan p = sin(α − z) sin θ / (cos δ cos θ + sin δ sin θ cos(α − z)),
// p taken in the quadrant of numerator and denominator, in [0, 2π). ζ, the
// third angle, does not move the pole's direction at the star. The star's
// own motion in right ascension turns north by μ sin δ · 100 t / 3600000
// degrees. Then θ = θ₀ − p − that turn, reduced into one turn. Edges: equal
// dates give back θ₀ reduced (t = 0, so z = θ = p = 0, for every |δ| <= 90°,
// where cos δ is not negative); a denominator of exactly 0 with
// a non-zero numerator gives p = ±90° after the numerator's sign; both 0 is
// a direction without a value, the invalid operation.
Real PrecessPositionAngle(Real rightAscension, Real declination, Real properMotion,
                          Real positionAngle, Real initialDate, Real finalDate);

// A star's mean place of the equinox of date from its J2000 place: right
// ascension in hours (0 <= α < 24), declination in degrees, at the Julian
// date `julianDate`. With T centuries from J2000 to the date and the IAU 1976
// angles (Lieske et al. 1977; Meeus, Astronomical Algorithms, 2nd ed., 1998,
// eq. 21.3 and 21.4)
//   ζ = 2306.2181 T + 0.30188 T² + 0.017998 T³,
//   z = 2306.2181 T + 1.09468 T² + 0.018203 T³,
//   θ = 2004.3109 T − 0.42665 T² − 0.041833 T³   (seconds of arc),
//   A = cos δ₀ sin(α₀ + ζ),
//   B = cos θ cos δ₀ cos(α₀ + ζ) − sin θ sin δ₀,
//   C = sin θ cos δ₀ cos(α₀ + ζ) + cos θ sin δ₀,
//   α = atan2(A, B) + z,  δ = asin C.
// Neither nutation nor aberration: the place of the catalogue carried to
// the date, as a field "of date" takes a place.
struct EquatorialPlace {
    double rightAscension;  // hours
    double declination;     // degrees
};
EquatorialPlace PlaceOfDate(double rightAscension, double declination, double julianDate);

}  // namespace dscalc
