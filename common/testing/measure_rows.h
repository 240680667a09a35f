// A measure of the log as a reduction adds one, for the tests and window
// cases that need a log to compare with: the pair, the epoch and the two
// figures as written, the rest filled in plausibly.
#pragma once

#include <string>
#include <utility>

#include "common/measures/log.h"

namespace dscalc::testing {

// `calculator` is the program that reduced the measure, as the log's
// Calculator column names it.
inline measures::Row LoggedMeasureRow(std::string wds, std::string discoverer, std::string epoch,
                                      std::string pa, std::string sep, std::string calculator) {
    using measures::Column;
    using measures::IndexOf;
    measures::Row row;
    row[IndexOf(Column::Wds)] = std::move(wds);
    row[IndexOf(Column::Discoverer)] = std::move(discoverer);
    row[IndexOf(Column::Epoch)] = std::move(epoch);
    row[IndexOf(Column::PositionAngle)] = std::move(pa);
    row[IndexOf(Column::Separation)] = std::move(sep);
    row[IndexOf(Column::Count)] = "3";
    row[IndexOf(Column::Method)] = "filar micrometer";
    row[IndexOf(Column::Calculator)] = std::move(calculator);
    row[IndexOf(Column::UtDate)] = "2026-04-20";
    row[IndexOf(Column::Latitude)] = "51.50000";
    row[IndexOf(Column::Longitude)] = "-0.12000";
    return row;
}

}  // namespace dscalc::testing
