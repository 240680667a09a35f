// The ring micrometer: stars drift across a ring in the focal plane with the
// diurnal motion, and the time from ingress to egress measures the chord
// their path cuts across the ring.
#pragma once

namespace dscalc {

// The Earth turns once relative to the fixed stars in one stellar day of
// 86164.0989 seconds of time, so a star on the equator drifts 1296000″ in
// that time: 15.041067178656 seconds of arc per second of time. A star of
// declination δ drifts at that rate times cos δ, and since the ring is timed
// from ingress to egress, half the rate times the duration is HALF the chord:
//   half chord (″) = kHalfChordRate · cos δ · (egress − ingress) (s).
// Kept to these digits, the value ring reductions have always used, so that
// results agree with earlier ones to the last shown decimal.
inline constexpr double kHalfChordRate = 15.041067178656 / 2.0;  // 7.520533589328 ″/s

}  // namespace dscalc
