// A long measures log for the benchmarks: a thousand pairs, their nights
// spread through the log in the order nights are added, every cell as a
// reduction writes it.
#pragma once

#include <string>

#include "common/measures/log.h"
#include "common/numbers.h"

namespace dscalc::bench {

inline measures::Row LongLogRow(int i) {
    using measures::Column;
    using measures::IndexOf;
    const int pair = static_cast<int>(i * 7919LL % 1000);
    measures::Row row;
    row[IndexOf(Column::Wds)] =
        FormatFixed(10000 + pair, 5, 0) + (pair % 2 ? "+" : "-") + FormatFixed(1000 + pair, 4, 0);
    row[IndexOf(Column::Discoverer)] = "STF " + std::to_string(pair + 1) + " AB";
    row[IndexOf(Column::Epoch)] = FormatFixed(2000.0 + i * 0.0003, 0, 4);
    row[IndexOf(Column::PositionAngle)] = FormatFixed(i * 37LL % 360 + 0.125, 0, 3);
    row[IndexOf(Column::PositionAngleSd)] = "0.500";
    row[IndexOf(Column::Separation)] = FormatFixed(1.0 + (i % 500) * 0.01, 0, 3);
    row[IndexOf(Column::SeparationSd)] = "0.100";
    row[IndexOf(Column::Count)] = "4";
    row[IndexOf(Column::Method)] = "filar micrometer";
    row[IndexOf(Column::Calculator)] = "filarobs";
    const int day = 1 + i % 28;
    row[IndexOf(Column::UtDate)] = (day < 10 ? "2026-01-0" : "2026-01-") + std::to_string(day);
    row[IndexOf(Column::UtTime)] = "21:30:00";
    row[IndexOf(Column::Latitude)] = "51.50000";
    row[IndexOf(Column::Longitude)] = "-0.12000";
    row[IndexOf(Column::Aperture)] = "203";
    row[IndexOf(Column::Notes)] = i % 10 ? "" : "seeing 3/5, \"steady\"";
    return row;
}

}  // namespace dscalc::bench
