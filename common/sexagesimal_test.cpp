#include "common/sexagesimal.h"

#include <gtest/gtest.h>

#include <string>

#include "common/numbers.h"

namespace dscalc {
namespace {

// Whole units, minutes and seconds as a row of a converter window shows them.
std::string Shown(const SexagesimalParts& p, int decimals) {
    return FormatFixedSigned(p.whole, 2, 0) + "|" + FormatFixed(p.minutes, 2, 0) + "|" +
           FormatFixed(p.seconds, 2, decimals);
}

TEST(SplitSexagesimal, NeverShowsSixtyAndKeepsTheSignOfASmallNegative) {
    const struct {
        double value;
        int decimals;
        double nudge;
        const char* shown;
    } cases[] = {
        {1.0 + 30.0 / 60.0 + 15.0 / 3600.0, 4, 1e-15, " 1|30|15.0000"},
        {-(7.0 + 58.0 / 60.0), 4, 1e-15, "-7|58|0.0000"},  // not -7 57 60.0000
        {0.1, 4, 1e-15, " 0| 6|0.0000"},
        {-0.5, 3, 5e-15, "-0|30|0.000"},
        {0.0, 3, 5e-15, " 0| 0|0.000"},
        {-0.0, 3, 5e-15, " 0| 0|0.000"},   // no difference has no sign
        {-1e-9, 3, 5e-15, " 0| 0|0.000"},  // nor has one that shows as none
        {-0.4 / 3600.0, 3, 5e-15, "-0| 0|0.400"},
        {59.0 / 60.0 + 59.99996 / 3600.0, 4, 0.0, " 1| 0|0.0000"},
        {-(59.0 / 60.0 + 59.99996 / 3600.0), 4, 0.0, "-1| 0|0.0000"},
        {23.0 + 59.0 / 60.0 + 59.96 / 3600.0, 1, 0.0, "24| 0|0.0"},
        {12.0 + 34.0 / 60.0 + 59.94 / 3600.0, 1, 0.0, "12|34|59.9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Shown(SplitSexagesimal(c.value, c.decimals, c.nudge), c.decimals), c.shown);
    }
}

}  // namespace
}  // namespace dscalc
