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

// Fills the right ascension (hours, minutes, seconds) and declination
// (degrees, minutes, seconds) fields with the current pair's J2000 position
// when all six are empty, so that nothing the observer typed is overwritten;
// shows the pair in `line`. Whether it filled them.
bool OfferCurrentPairPosition(Label& line, const std::array<Edit*, 3>& rightAscension,
                              const std::array<Edit*, 3>& declination);

}  // namespace dscalc::ui
