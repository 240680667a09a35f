#include "common/calendar.h"

#include <gtest/gtest.h>

#include <climits>

namespace dscalc {
namespace {

TEST(IsLeapYear, GregorianRuleOnAstronomicalYears) {
    const struct {
        int year;
        bool leap;
    } cases[] = {
        {2000, true},    {1900, false},    {2004, true},        {2005, false},
        {1600, true},    {1582, false},    {0, true},           {-4, true},
        {-1, false},     {-100, false},    {-400, true},        {-4712, true},
        {INT_MIN, true}, {INT_MAX, false}, {-2147483600, true}, {-2147483400, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
}

}  // namespace
}  // namespace dscalc
