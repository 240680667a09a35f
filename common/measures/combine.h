// Several nights' measures of one pair made into one mean, as observers
// publish them.
#pragma once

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
    int nights = 0;  // distinct UT dates (a row without a date is a night of its own)
    int rows = 0;
    std::string aperture;  // mm, when every row gives the same; else empty
    std::string notes;     // the rows' notes that are not empty, joined by "; "
};

// The mean of rows of one pair. Position angles are averaged as directions
// (the angle of the sum of unit vectors), so 359 and 1 give 0 and not 180;
// their spread is taken about that mean the short way round. The spreads
// are sample standard deviations, 0 for a single row.
PairMean CombineRows(const std::vector<Row>& rows);

// A designation as the log's pairs are told apart: blanks dropped, letters
// in upper case ("STF 1937 AB" and "stf1937ab" are one pair).
std::string NormalisedDesignation(std::string_view text);

// The pair a row belongs to: its discoverer designation and components,
// blanks and case aside ("STF 1110 AB" and "stf1110ab" are one pair), or its
// WDS designation when it has none. (One WDS designation covers every pair
// of a multiple star; the components tell them apart.)
std::string PairKey(const Row& row);

// Rows grouped by pair (PairKey), pairs in the order they first appear.
std::vector<PairMean> CombineByPair(const std::vector<Row>& rows);

}  // namespace dscalc::measures
