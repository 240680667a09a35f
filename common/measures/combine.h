// Several nights' measures of one pair made into one mean, as observers
// publish them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "log.h"

namespace dscalc::measures {

struct PairMean {
    std::string wds;
    std::string discoverer;
    double epoch = 0;                // mean Besselian year
    double positionAngle = 0;        // mean direction, degrees, 0 <= PA < 360
    double positionAngleSpread = 0;  // standard deviation of the nights, degrees
    double separation = 0;           // mean, seconds of arc
    double separationSpread = 0;     // standard deviation of the nights, seconds of arc
    // Distinct UT dates, a row without a date a night of its own, a row that
    // says how many nights it stands for (an imported mean) that many.
    int nights = 0;
    int rows = 0;
    // The standard deviations a journal prints: the spreads of several
    // rows, or the one row's own where it gives them; nothing when not known.
    std::optional<double> positionAngleSd;
    std::optional<double> separationSd;
    std::string method;    // the rows' method ("filar micrometer"), when they share one
    std::string observer;  // the rows' observer, when they share one (empty for the exporter)
    std::optional<double> aperture;  // mm, when every row gives the same; else nothing
    std::string notes;               // the rows' notes that are not empty, joined by "; "
};

// The mean of rows of one pair. Position angles are averaged as directions
// (the angle of the sum of unit vectors), so 359 and 1 give 0 and not 180;
// their spread is taken about that mean the short way round. The spreads
// are sample standard deviations, 0 for a single row.
PairMean CombineRows(const std::vector<Measure>& rows);

// A designation as the log's pairs are told apart: blanks dropped, letters
// in upper case ("STF 1937 AB" and "stf1937ab" are one pair).
std::string NormalisedDesignation(std::string_view text);

// The pair a row belongs to: its discoverer designation and components,
// blanks and case aside ("STF 1110 AB" and "stf1110ab" are one pair), or its
// WDS designation when it has none. (One WDS designation covers every pair
// of a multiple star; the components tell them apart.)
std::string PairKey(const Row& row);
std::string PairKey(const Measure& measure);

// How far apart in time nights are combined by default, in years: a pair
// that moves is not averaged over years of its motion.
inline constexpr double kDefaultSpanYears = 1.0;

// Rows grouped by pair (PairKey) and method, pairs in the order they first
// appear; each group's nights, in order of epoch, combined within spans:
// a span starts at its earliest night and takes every later night no more
// than `withinYears` after it, so a pair measured over many years is
// several lines, one a span, in order of epoch. (2008.50, 2009.20, 2019.40,
// 2026.30 within a year: three lines, the first of two nights.)
std::vector<PairMean> CombineByPair(const std::vector<Measure>& rows,
                                    double withinYears = kDefaultSpanYears);
// The same for rows held elsewhere (the rows a window shows selected).
std::vector<PairMean> CombineByPair(const std::vector<const Measure*>& rows, double withinYears);

// The text of a span typed in a field or an option: years, more than 0.
// Refuses anything else with the calculators' boxes (caption "Input Error").
double ReadSpanYears(const std::string& typed);

}  // namespace dscalc::measures
