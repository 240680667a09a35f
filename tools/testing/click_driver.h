// Randomized clicks through the form model: every calculator window, with
// random field texts, random prompt answers, random radio buttons and
// present, missing or damaged data files, checked after every click for what
// no window may ever show. Seeded, so that a failure can be replayed.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "tools/build/windows.h"

namespace dscalc::tools {

// A click handler that has asked this many prompts has not ended: the
// dialogs cancel every further prompt and the run fails.
inline constexpr long kMaxPromptsPerClick = 10000;

struct ClickRun {
    std::string program;
    std::uint64_t seed = 0;
    long clicks = 0;   // button clicks made
    long prompts = 0;  // prompts answered, cancels included
    long boxes = 0;    // message and error boxes shown
    long results = 0;  // clicks that ended without a box or a cancel
    // Default error boxes by text, for judging which faults a program can
    // reach from typed input.
    std::map<std::string, long> errorBoxes;
    // The first failure: what was wrong, where, and the click that led to it.
    std::optional<std::string> failure;
    long failedClick = 0;
};

// Makes `clicks` random clicks on a fresh window of the program, in a
// private data folder (it must be called without one in place: it sets its
// own), stopping at the first failure. The same program, seed and count
// always make the same clicks.
ClickRun RunRandomClicks(const WindowEntry& window, std::uint64_t seed, long clicks);

// One line of figures, or the failure with the seed and the click that
// replays it.
std::string Summary(const ClickRun& run);

}  // namespace dscalc::tools
