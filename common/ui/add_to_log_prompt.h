// The Add to Log command of the windows that reduce a measure: the prompt
// for the fields the observer types for it (designations, aperture, notes),
// and the row added. The row and the fields kept for the next one are the
// measures log's (common/measures/addtolog.h); the command keeps their
// namespace.
#pragma once

#include <string>

#include "common/measures/addtolog.h"

namespace dscalc::measures {

// The caption and shortcut of the command in both reductions.
inline constexpr const char* kAddToLogCaption = "Add to &Log…";
inline constexpr const char* kAddToLogShortcut = "Ctrl+L";

// Asks for the typed fields (PrefilledLogFields; the notes with the row's own
// note of this measure, empty from the reductions), checks them
// with CheckCell (a refused one: its box, then the same fields again as
// typed), keeps them for the next time, and appends the row. A designation
// typed alone gets the other from the double-star catalogue when it names
// one pair there (FillDesignation); when it names none or several, the box
// comes again with a line saying why, and OK with the same designations
// adds them as typed. A catalogue that is missing or cannot be read fills
// nothing and says nothing. `row` holds
// every other cell as the window shows it; a cell its column refuses ends
// the click with a box before anything is asked. Returns the line the
// window shows: "Added to the measures log: STF 1110 AB at 2026.1234", with
// " (WDS 07346+3153 from the double-star catalogue)" after it for a filled
// designation.
// Cancel ends the click silently; a log that cannot be read whole or
// written ends it with the log's box, and nothing is added.
std::string AskAndAddToLog(Row row);

}  // namespace dscalc::measures
