#include "common/sky/focal_ratio.h"

#include <gtest/gtest.h>

namespace dscalc {
namespace {

TEST(MinimumFocalRatios, WithoutAndWithBarlowLenses) {
    const struct {
        double diameter, none, twoTimes, threeTimes;
    } cases[] = {
        {0.01, 17.1887, 8.59435, 5.7295667},
        {1.0, 1718.87, 859.435, 572.95667},
        {-0.01, -17.1887, -8.59435, -5.7295667},
        {0.0, 0.0, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.diameter);
        const FocalRatios r = MinimumFocalRatios(c.diameter);
        EXPECT_NEAR(r.none.Value(), c.none, 1e-9);
        EXPECT_NEAR(r.twoTimes.Value(), c.twoTimes, 1e-9);
        EXPECT_NEAR(r.threeTimes.Value(), c.threeTimes, 1e-5);
    }
}

}  // namespace
}  // namespace dscalc
