// The slowest a telescope's focal ratio may be for the wires of a filar
// micrometer to be seen sharp and thin against the star images.
#pragma once

#include "common/faults.h"

namespace dscalc {

// Minimum focal ratio per millimetre of wire diameter. Kept to the six
// figures observers have always worked with (not 1718.87338...), so that the
// results match their tables to the last shown digit.
inline constexpr double kFocalRatioPerMillimetre = 1718.87;

struct FocalRatios {
    Real none;        // without a Barlow lens
    Real twoTimes;    // with a 2× Barlow lens
    Real threeTimes;  // with a 3× Barlow lens
};

// The minimum focal ratios for wires of diameter d (millimetres): N₁ =
// kFocalRatioPerMillimetre · d without a Barlow lens; a Barlow lens of power
// k multiplies the focal length by k, so the telescope itself needs only
// N₁ / k. A diameter of 0 gives ratios of 0, a negative one negative ratios.
FocalRatios MinimumFocalRatios(Real wireDiameter);

}  // namespace dscalc
