// The two worked reductions of filarobs and hoopobs in the log, two nights
// of one pair near north, combined, and a measure of a pair with its orbit
// attached (the orbit of eta CrB), against it.
#include "common/measures/attached_orbits.h"
#include "common/measures/log.h"
#include "common/testing/catalogue_lines.h"
#include "measurelog/frmmeasurelog.h"
#include "tools/build/examples.h"

namespace dscalc::tools {

namespace {

measures::Row Measure(std::vector<std::string> cells) {
    measures::Row row;
    for (std::size_t i = 0; i < row.size() && i < cells.size(); ++i) row[i] = cells[i];
    return row;
}

}  // namespace

void Example(TfrmMeasureLog& form) {
    Answers none{};
    measures::RewriteLog({
        Measure({"07346+3153", "STF 1110 AB", "2025.4540", "0.767", "1.041", "9.300", "0.937", "3",
                 "filar micrometer", "filarobs", "2025-06-14", "23:30:00", "51.50000", "-0.12000",
                 "203", ""}),
        Measure({"18443+3940", "STF 2382 AB", "2000.0010", "64.686", "", "23.389", "", "2",
                 "ring micrometer", "hoopobs", "2000-01-01", "12:00:00", "51.50000", "0.00000",
                 "203", ""}),
        Measure({"00491+5749", "STF 60 AB", "2026.1000", "359.000", "0.500", "10.000", "0.100", "4",
                 "filar micrometer", "filarobs", "2026-02-06", "21:00:00", "51.50000", "-0.12000",
                 "203", "seeing 3/5"}),
        Measure({"00491+5749", "STF 60 AB", "2026.3000", "1.000", "0.600", "10.200", "0.120", "4",
                 "filar micrometer", "filarobs", "2026-04-20", "22:15:00", "51.50000", "-0.12000",
                 "203", "wind, \"B\" reddish"}),
        Measure({"15232+3017", "TST 41 AB", "2026.3000", "8.200", "0.700", "0.810", "0.050", "5",
                 "filar micrometer", "filarobs", "2026-04-20", "23:40:00", "51.50000", "-0.12000",
                 "203", ""}),
    });
    measures::AttachOrbit(testing::CatalogueLine());
    form.LoadLog();
    form.tblLog.Select({2});
    form.btnPair.Click();
}

}  // namespace dscalc::tools
