// The current pair (Double Stars Tonight's Observe This Pair) as a window
// that uses it says it, and its position offered to a window's fields.
#pragma once

#include <array>
#include <string>

#include "form.h"

namespace dscalc::ui {

// Shows the current pair in `line`: empty for none, and the damaged file
// said.
void ShowCurrentPair(Label& line);

// The fields of a window the current pair's catalogue line can fill; those
// a window lacks stay null.
struct CurrentPairFields {
    std::array<Edit*, 3> rightAscension{};  // hours, minutes, seconds
    std::array<Edit*, 3> declination{};     // degrees, minutes, seconds
    Edit* properMotionRA = nullptr;         // the primary's, mas a year
};

// Fills the window's fields from the current pair where they are empty, so
// that nothing the observer typed is overwritten: the J2000 position (the
// right ascension and declination fields together, when all are empty) and
// the primary's proper motion in right ascension, when the pair has them.
// Shows the pair in `line`, and what was filled from it. Whether the
// position was filled.
bool OfferCurrentPair(Label& line, const CurrentPairFields& fields);

// The position alone (zenithtool): whether it filled the fields.
inline bool OfferCurrentPairPosition(Label& line, const std::array<Edit*, 3>& rightAscension,
                                     const std::array<Edit*, 3>& declination) {
    return OfferCurrentPair(line, {rightAscension, declination});
}

}  // namespace dscalc::ui
