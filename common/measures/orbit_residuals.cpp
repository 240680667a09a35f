/*
 * Sets a logged measure against an orbit's place at the measure's epoch. Both ResidualOf and
 * OnTheSky ask OrbitPositionOfDate for that place. ResidualOf writes the place as the ephemeris
 * row's text, reads those texts back, and subtracts them from the measure in whole thousandths.
 * OnTheSky turns the measure and the place into north/east offsets for drawing. IsOfPair and
 * IsNamed match rows against a pair or a typed name by comparing designations passed through
 * NormalisedDesignation.
 */
#include "orbit_residuals.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "common/angles.h"
#include "common/faults.h"
#include "common/numbers.h"

namespace dscalc::measures {

namespace {

// Figures are compared in thousandths, the log's last decimal, as whole
// numbers: the difference of two 3-decimal texts is then exact, and a
// negative zero or a rounding of the difference cannot arise. Beyond this
// many thousandths a figure is not compared at all.
constexpr double kLargestThousandths = 1e15;

// A figure in thousandths, or nothing beyond the bound.
std::optional<long long> Thousandths(double value) {
    // The bound is checked before llround, whose result is unspecified past the range of long
    // long, and NaN and infinities are refused too. Example: 318.424 scales to about 318424 and
    // rounds to 318424, even when the product lands a hair below.
    const double scaled = value * 1000.0;
    if (!std::isfinite(scaled) || std::fabs(scaled) >= kLargestThousandths) return std::nullopt;
    return std::llround(scaled);
}

// The thousandths of a predicted figure as shown (never a cell of the log).
std::optional<long long> Thousandths(std::string_view shown) {
    try {
        // ParseNumber gives nothing for text that is not shaped like a number, and the Fault
        // caught below also gives nothing.
        if (const std::optional<double> value = ParseNumber(shown)) return Thousandths(*value);
    } catch (const Fault&) {
        // beyond the range of a double
    }
    return std::nullopt;
}

// Writes thousandths back as a decimal. -111 gives magnitude 111 and the text "-0.111", and 5
// gives "0.005" after zero padding. Zero carries no sign, so "-0.000" cannot appear. Inputs stay
// far below the range of long long, so llabs cannot overflow.
std::string ThousandthsText(long long value) {
    const long long magnitude = std::llabs(value);
    std::string decimals = std::to_string(magnitude % 1000);
    decimals.insert(0, 3 - decimals.size(), '0');
    return (value < 0 ? "-" : "") + std::to_string(magnitude / 1000) + "." + decimals;
}

}  // namespace

Residual ResidualOf(const Measure& measure, const OrbitElements& elements,
                    const OrbitFrame& frame) {
    Residual residual;
    std::optional<ApparentPosition> position;
    try {
        // A Fault from the prediction becomes the note, and both predicted cells are left empty.
        position = OrbitPositionOfDate(elements, frame, measure.Epoch());
    } catch (const Fault& fault) {
        residual.note = "no prediction: " + fault.Message();
        return residual;
    }
    if (!position) {
        residual.note = "Kepler's equation did not converge for these elements";
        return residual;
    }
    if (position->eclipse) {
        residual.positionAngle = "Stars in";
        residual.separation = "eclipse";
        residual.note = "the orbit puts the stars in eclipse";
        return residual;
    }
    // The widths and decimals of the ephemeris window's row.
    residual.positionAngle = PositionAngleText(position->positionAngle, 3, 3);
    residual.separation = FormatFixed(position->separation, 3, 3);

    // The predicted figures are read back from the texts just written. O-C is therefore exactly
    // the logged figure minus the shown one: a predicted 0.4114, shown as "0.411", is compared as
    // 411.
    const auto measuredPA = Thousandths(measure.PositionAngle());
    const auto measuredSep = Thousandths(measure.Separation());
    const auto predictedPA = Thousandths(residual.positionAngle);
    const auto predictedSep = Thousandths(residual.separation);
    if (!measuredPA || !measuredSep) {
        residual.note = "the measure is too large to compare";
        return residual;
    }
    if (!predictedPA || !predictedSep) {
        residual.note = "the predicted separation is too large to compare";
        return residual;
    }
    // Into (-180°, 180°]: 359.5 measured against 0.5 predicted is -1, not 359.
    long long pa = (*measuredPA - *predictedPA) % 360000;
    if (pa <= -180000) pa += 360000;
    if (pa > 180000) pa -= 360000;
    residual.positionAngleOC = ThousandthsText(pa);
    residual.separationOC = ThousandthsText(*measuredSep - *predictedSep);
    return residual;
}

std::optional<MeasureOnTheSky> OnTheSky(const Measure& measure, const OrbitElements& elements,
                                        const OrbitFrame& frame) {
    // Here the logged figures are used unrounded, unlike the thousandths compared in ResidualOf.
    const double pa = measure.PositionAngle();
    const double sep = measure.Separation();
    std::optional<ApparentPosition> position;
    try {
        position = OrbitPositionOfDate(elements, frame, measure.Epoch());
    } catch (const Fault&) {
        return std::nullopt;
    }
    if (!position) return std::nullopt;
    constexpr double kRadians = 3.14159265358979323846 / 180.0;
    MeasureOnTheSky sky;
    sky.measuredNorth = sep * std::cos(pa * kRadians);
    sky.measuredEast = sep * std::sin(pa * kRadians);
    // In eclipse the predicted offsets stay at 0, which is the primary's place.
    if (!position->eclipse) {
        const double theta = position->positionAngle.Value() * kRadians;
        sky.predictedNorth = position->separation.Value() * std::cos(theta);
        sky.predictedEast = position->separation.Value() * std::sin(theta);
    }
    // If a huge figure makes any offset non-finite, the function returns nothing rather than a
    // point that cannot be drawn.
    if (!std::isfinite(sky.measuredNorth) || !std::isfinite(sky.measuredEast) ||
        !std::isfinite(sky.predictedNorth) || !std::isfinite(sky.predictedEast))
        return std::nullopt;
    return sky;
}

bool IsOfPair(const Measure& measure, std::string_view wds, std::string_view discoverer) {
    const std::string rowDiscoverer = NormalisedDesignation(measure.Text(Column::Discoverer));
    const std::string pairDiscoverer = NormalisedDesignation(discoverer);
    // When both sides give a discoverer designation, that alone decides, so a matching WDS cannot
    // pair a row with other components.
    if (!rowDiscoverer.empty() && !pairDiscoverer.empty()) return rowDiscoverer == pairDiscoverer;
    const std::string rowWds = NormalisedDesignation(measure.Text(Column::Wds));
    // An empty row WDS never matches, so two rows with blank designations do not pair.
    return !rowWds.empty() && rowWds == NormalisedDesignation(wds);
}

bool IsNamed(const Measure& measure, std::string_view name) {
    // An empty name matches nothing, even a row whose designations are blank.
    const std::string key = NormalisedDesignation(name);
    return !key.empty() && (key == NormalisedDesignation(measure.Text(Column::Discoverer)) ||
                            key == NormalisedDesignation(measure.Text(Column::Wds)));
}

}  // namespace dscalc::measures
