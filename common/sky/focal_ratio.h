// The slowest a telescope's focal ratio may be for the wires of a filar
// micrometer to be seen sharp and thin against the star images.
#pragma once

#include "common/faults.h"

namespace dscalc {

// Minimum focal ratio per millimetre of wire diameter: half the minutes of
// arc in a radian, 10800 / (2π) = 1718.8734..., cut to the six figures of the
// observers' rule. The ratios are shown to two decimals (wirescope and
// `dscalc focal`): the full value would move them by a hundredth and more
// for wires from 3 mm on, and at the rounding edges of thinner ones, away
// from the observers' tables and the figures the tests hold.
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
