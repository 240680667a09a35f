#include "sexagesimal.h"

#include "common/numbers.h"

namespace dscalc {

bool TypedNegative(std::string_view wholeUnitsText) {
    const auto first = wholeUnitsText.find_first_not_of(' ');
    return first != std::string_view::npos && wholeUnitsText[first] == '-';
}

SexagesimalParts SplitSexagesimal(Real value, int secondsDecimals, double nudge) {
    const bool negative = value < 0.0;
    const Real magnitude = Abs(value) + nudge;
    Real whole = Int(magnitude);
    const Real m = Frac(magnitude) * 60.0;
    Real minutes = Int(m);
    Real seconds = Frac(m) * 60.0;
    // Carry what the shown seconds would round up to a full minute.
    if (FormatFixed(seconds, 0, secondsDecimals) == FormatFixed(60.0, 0, secondsDecimals)) {
        seconds = 0.0;
        minutes += 1.0;
    }
    if (minutes >= 60.0) {
        minutes = 0.0;
        whole += 1.0;
    }
    // The sign goes with the whole units, shown even when they are 0 (-0 30
    // 00); a value that shows as 0 0 0 has none.
    const bool shownZero =
        whole == 0.0 && minutes == 0.0 &&
        FormatFixed(seconds, 0, secondsDecimals) == FormatFixed(0.0, 0, secondsDecimals);
    const bool keepsSign = negative && !shownZero;
    return {keepsSign ? -whole.Value() : whole.Value(), minutes.Value(), seconds.Value()};
}

}  // namespace dscalc
