// Adding a reduced measure to the measures log from a reduction's window:
// the row the window's results make, and the few fields the observer types
// for it (designations, aperture, notes) kept for the next row. The prompt
// that asks for them and adds the row is the form model's
// (common/ui/add_to_log_prompt.h).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "common/observation.h"
#include "log.h"

namespace dscalc::measures {

// The fields the observer types for a row, each as typed.
struct LogFields {
    std::string wds;
    std::string discoverer;
    std::string aperture;  // mm
    std::string notes;
};

// The last fields typed, shared by every window that adds to the log, so
// that a night's second measure of the same pair or with the same telescope
// needs no typing (the notes are kept empty: they belong to one measure): ConfigDirectory() /
// "log-fields.csv", one CSV record under its header.
std::filesystem::path LogFieldsFilePath();
// A missing, damaged or foreign file gives empty fields.
LogFields LastLogFields();
// Replaces the file whole; a file that cannot be written is passed over
// (the prefill is a convenience, and the row itself must not wait on it).
void SaveLogFields(const LogFields& fields);

// The fields the dialog opens with: the last ones, with the designations of
// the current pair (Double Stars Tonight's Observe This Pair) over them when
// it was chosen after the last row was added, since the observer then turns
// to it; `fromCurrentPair` says so.
struct PrefilledFields {
    LogFields fields;
    bool fromCurrentPair = false;
};
PrefilledFields PrefilledLogFields();

// The Universal date (yyyy-mm-dd) and time (hh:mm:ss, to the nearest
// second) of an observation, from the year and month typed and the day and
// UT the observation's time worked out (which may run past either end of
// the day). Nothing for a time beyond any calendar the log keeps.
struct UniversalDateTime {
    std::string date;
    std::string time;
};
std::optional<UniversalDateTime> UniversalDateTimeOf(int year, int month,
                                                     const ObservationTime& time);

// A reduction's results as its window shows them.
struct ReducedMeasure {
    int year = 0;  // as typed
    int month = 0;
    ObservationTime time;         // the observation's day, UT and Besselian epoch
    std::string positionAngle;    // the shown texts
    std::string positionAngleSd;  // empty where the reduction gives none
    std::string separation;
    std::string separationSd;
    int count = 0;
    std::string method;      // "filar micrometer" or "ring micrometer"
    std::string calculator;  // the program's name
    double latitude = 0;     // of the site, degrees
    double longitude = 0;
};

// The row of the log for a reduction, every cell but the typed ones. The
// log keeps the epoch to a ten-thousandth of a year, one figure more than
// the windows show, from the same value.
Row ReducedRow(const ReducedMeasure& measure);

}  // namespace dscalc::measures
