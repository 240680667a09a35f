// The pair the observer chose to observe next (tonight's Observe This Pair):
// kept in the settings folder for the windows that reduce, date and correct
// a measure, which offer its designations and position.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace dscalc {

struct CurrentPair {
    std::string wds;             // "07346+3153"
    std::string discoverer;      // "STF 1110 AB", as the catalogue gives it
    std::string rightAscension;  // J2000, "07 34 35.9"
    std::string declination;     // J2000, "+31 53 18"
    // The primary's proper motion as the catalogue gives it, milliseconds of
    // arc a year ("-12", "3"); empty where it gives none.
    std::string properMotionRA = {};
    std::string properMotionDec = {};
};

// ConfigDirectory() / "current-pair.csv": a CSV header line and one record.
// A file written before the proper motion was kept (four columns) reads as
// a pair without it.
std::filesystem::path CurrentPairFilePath();

// The current pair, or nothing when none was chosen; `damaged` set when the
// file is there but does not read as one (it is then ignored, and rewritten
// whole at the next choice).
struct ReadCurrentPairResult {
    std::optional<CurrentPair> pair;
    bool damaged = false;
};
ReadCurrentPairResult ReadCurrentPair();

// Replaces the file whole (a temporary file, then a rename); a file fault
// when it cannot be written.
void WriteCurrentPair(const CurrentPair& pair);

// The line a window shows of it: "Current pair: STF 1110 AB (WDS 07346+3153)",
// "The current-pair file does not read; it is ignored until the next choice.",
// or "" for none.
std::string CurrentPairLine(const ReadCurrentPairResult& read);

}  // namespace dscalc
