#include "common/calendar.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "common/faults.h"
#include "common/testing/scripted_dialogs.h"
#include "common/ui/form.h"

namespace dscalc {
namespace {

// The three date fields in a row, as the dating calculators have them.
class TfrmDate : public ui::Form {
public:
    TfrmDate() : ui::Form("DATE", "Date", 200, 60, 11) {}
    ui::Edit edtYear{*this, {8, 8, 40, 21}};
    ui::Edit edtMonth{*this, {56, 8, 24, 21}};
    ui::Edit edtDay{*this, {88, 8, 24, 21}};
};

std::optional<CheckedDate> Check(const char* year, const char* month, const char* day) {
    TfrmDate form;
    form.edtYear.Type(year);
    form.edtMonth.Type(month);
    form.edtDay.Type(day);
    return CheckCalendarDate(form.edtYear, form.edtMonth, form.edtDay);
}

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

TEST(CheckCalendarDate, DatesThatFitPassWithoutABox) {
    const struct {
        const char *year, *month, *day;
        int y, m, d;
    } cases[] = {
        {"2000", "2", "29", 2000, 2, 29},
        {"2005", "8", "31", 2005, 8, 31},
        {"2005", "4", "30", 2005, 4, 30},
        {"2005", "2", "28", 2005, 2, 28},
        {"2005", "12", "31", 2005, 12, 31},
        // Only the upper limit of the day is checked.
        {"2005", "1", "0", 2005, 1, 0},
        {"2005", "1", "-5", 2005, 1, -5},
        {"2005", "1", "-2147483648", 2005, 1, INT_MIN},
        {"-4", "2", "29", -4, 2, 29},
        {"0", "2", "29", 0, 2, 29},
        // The year is never checked.
        {"-2147483648", "3", "1", INT_MIN, 3, 1},
        {" 1957 ", "$A", "04", 1957, 10, 4},
    };
    for (const auto& c : cases) {
        testing::ScriptedDialogs dialogs;
        const auto got = Check(c.year, c.month, c.day);
        dialogs.ExpectDone();
        ASSERT_TRUE(got) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(got->year, c.y);
        EXPECT_EQ(got->month, c.m);
        EXPECT_EQ(got->day, c.d);
    }
}

TEST(CheckCalendarDate, ADayOrMonthOutOfRangeGetsOneBox) {
    const struct {
        const char *year, *month, *day;
        const char* message;
    } cases[] = {
        {"1900", "2", "29", "February has no more than 28 days in this year. "},
        {"-100", "2", "29", "February has no more than 28 days in this year. "},
        {"2004", "2", "30", "February has no more than 29 days in this year. "},
        {"2005", "4", "31", "This month does not have more than 30 days. "},
        {"2005", "11", "31", "This month does not have more than 30 days. "},
        {"2005", "8", "32", "This month does not have more than 31 days. "},
        {"2005", "12", "32", "This month does not have more than 31 days. "},
        {"2005", "13", "31", "The month must have a value from 1 to 12. "},
        {"2005", "0", "1", "The month must have a value from 1 to 12. "},
        {"2005", "-1", "-1", "The month must have a value from 1 to 12. "},
        {"", "", "", "The month must have a value from 1 to 12. "},
    };
    for (const auto& c : cases) {
        testing::ScriptedDialogs dialogs;
        dialogs.Message(c.message, "Input Error");
        EXPECT_FALSE(Check(c.year, c.month, c.day)) << c.year << "-" << c.month << "-" << c.day;
        dialogs.ExpectDone();
    }
}

// A field that is not a whole number is ReadInteger's refusal, which ends
// the click; the fields are read year first, so the year's text is refused.
TEST(CheckCalendarDate, AFieldThatIsNotAWholeNumberEndsTheClick) {
    testing::ScriptedDialogs dialogs;
    try {
        Check("19x7", "3.5", "1");
        ADD_FAILURE() << "the date was accepted";
    } catch (const InputRefused& refusal) {
        EXPECT_EQ(refusal.Text(), "'19x7' is not a valid whole number. ");
        EXPECT_EQ(refusal.Caption(), "Input Error");
    }
    dialogs.ExpectDone();
}

}  // namespace
}  // namespace dscalc
