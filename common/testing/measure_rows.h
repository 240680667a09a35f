// A measure of the log as a reduction adds one, for the tests and window
// cases that need a log to compare with: the pair, the epoch and the two
// figures as written, the rest filled in plausibly.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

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

// The measure of cells checked as the log checks them; cells that do not
// check are a fault of the test itself.
inline measures::Measure MeasureOf(const measures::Row& row) {
    measures::CheckedMeasure checked = measures::CheckMeasure(row);
    if (!checked.measure) throw std::invalid_argument("not a measure: " + checked.refusal);
    return std::move(*checked.measure);
}

inline std::vector<measures::Measure> MeasuresOf(const std::vector<measures::Row>& rows) {
    std::vector<measures::Measure> measures;
    for (const measures::Row& row : rows) measures.push_back(MeasureOf(row));
    return measures;
}

// The log's rows as text, as a window shows them.
inline std::vector<measures::Row> LoggedRows() {
    std::vector<measures::Row> rows;
    for (const measures::Measure& measure : measures::ReadLog()) rows.push_back(measure.Cells());
    return rows;
}

}  // namespace dscalc::testing
