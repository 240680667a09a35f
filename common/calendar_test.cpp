#include "common/calendar.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include "common/faults.h"
#include "common/sky/calendar_date.h"
#include "common/testing/scripted_dialogs.h"
#include "common/timescales.h"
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

TEST(DaysInMonth, LengthsOfTheMonths) {
    const int common[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 1; month <= 12; ++month) {
        EXPECT_EQ(DaysInMonth(2023, month), common[month - 1]) << month;
        EXPECT_EQ(DaysInMonth(2024, month), common[month - 1] + (month == 2)) << month;
    }
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(-4, 2), 29);
    EXPECT_EQ(DaysInMonth(-100, 2), 28);
}

// Day numbers worked out by another construction (Fliegel and Van
// Flandern's, with floor division) and, from year 1 on, by Python's
// proleptic Gregorian date ordinals + 1721425.
TEST(DayNumber, KnownDates) {
    const struct {
        std::int64_t year;
        int month, day;
        std::int64_t dayNumber;
    } cases[] = {
        {2000, 1, 1, 2451545},  // JD 2451545.0 is its noon
        {1970, 1, 1, 2440588},
        {1858, 11, 17, 2400001},  // MJD 0 begins at its 0 h
        {1582, 10, 15, 2299161},
        {1582, 10, 4, 2299150},  // eleven days before: no calendar change
        {1600, 2, 29, 2305507},
        {1700, 3, 1, 2342032},
        {2000, 2, 29, 2451604},
        {2100, 2, 28, 2488128},
        {2100, 3, 1, 2488129},
        {9999, 12, 31, 5373484},
        {400, 3, 1, 1867217},
        {333, 1, 28, 1842713},  // 333 January 27 of the Julian calendar
        {100, 3, 1, 1757644},
        {1, 1, 1, 1721426},
        {0, 3, 1, 1721120},
        {0, 2, 29, 1721119},  // year 0 (1 BC) is a leap year
        {0, 1, 1, 1721060},
        {-1, 12, 31, 1721059},
        {-100, 2, 28, 1684594},
        {-100, 3, 1, 1684595},  // -100 is not
        {-400, 2, 29, 1575022},
        {-4712, 1, 1, 38},   // JD 38.0 is its noon
        {-4713, 11, 24, 0},  // 4713 BC January 1 of the Julian calendar
        {2147483647, 12, 31, 784354017364},
        {-2147483648, 1, 1, -784350575245},
        // Years of the Julian dates up to 2^50 daycount takes, and beyond.
        {4000000000000, 3, 1, 1460970001721120},
        {-4000000000000, 3, 1, -1460969998278880},
        {8000000000000, 12, 31, 2921940001721425},
        {-8000000000000, 1, 1, -2921939998278940},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(DayNumber(c.year, c.month, c.day), c.dayNumber);
        EXPECT_EQ(CivilDateOf(c.dayNumber), (CivilDate{c.year, c.month, c.day}));
    }
}

// Every day number over a million days either side of JD 0 and of J2000 is
// one date of the calendar, the day after it is the next date, and the
// date gives the number back; JulianDate and CalendarDate put the same
// date at its noon.
TEST(DayNumber, RoundTripOverTwoMillionDays) {
    for (const std::int64_t centre : {std::int64_t{0}, std::int64_t{2451545}}) {
        CivilDate before = CivilDateOf(centre - 1000001);
        for (std::int64_t n = centre - 1000000; n <= centre + 1000000; ++n) {
            const CivilDate date = CivilDateOf(n);
            ASSERT_GE(date.month, 1) << n;
            ASSERT_LE(date.month, 12) << n;
            ASSERT_GE(date.day, 1) << n;
            ASSERT_LE(date.day, DaysInMonth(date.year, date.month)) << n;
            const bool nextDay = date.year == before.year && date.month == before.month &&
                                 date.day == before.day + 1;
            const bool nextMonth = date.year == before.year && date.month == before.month + 1 &&
                                   date.day == 1 &&
                                   before.day == DaysInMonth(before.year, before.month);
            const bool nextYear = date.year == before.year + 1 && date.month == 1 &&
                                  date.day == 1 && before.month == 12 && before.day == 31;
            ASSERT_TRUE(nextDay || nextMonth || nextYear) << n;
            ASSERT_EQ(DayNumber(date.year, date.month, date.day), n);
            ASSERT_EQ(DayOfYear(date.year, date.month, date.day),
                      n - DayNumber(date.year, 1, 1) + 1);
            const int year = static_cast<int>(date.year);
            ASSERT_EQ(JulianDate(year, date.month, date.day, 12.0), static_cast<double>(n)) << n;
            if (n >= 0) {
                const UniversalInstant noon = CalendarDate(static_cast<double>(n));
                ASSERT_EQ(noon.year, static_cast<double>(date.year)) << n;
                ASSERT_EQ(noon.month, date.month) << n;
                ASSERT_EQ(noon.day, date.day) << n;
                ASSERT_EQ(noon.hours, 12) << n;
            }
            before = date;
        }
    }
}

TEST(DayNumber, DaysOutsideTheMonthCountOn) {
    const struct {
        int year, month, day;
        int sameYear, sameMonth, sameDay;
    } cases[] = {
        {2000, 3, 0, 2000, 2, 29},  {2023, 3, 0, 2023, 2, 28},  {2024, 1, 0, 2023, 12, 31},
        {2000, 1, 32, 2000, 2, 1},  {2001, 2, 29, 2001, 3, 1},  {2005, 1, -5, 2004, 12, 26},
        {2025, 12, 32, 2026, 1, 1}, {2000, 1, 367, 2001, 1, 1}, {2000, 3, -60, 1999, 12, 31},
        {1, 1, 0, 0, 12, 31},       {0, 3, -365, -1, 3, 1},     {2024, 2, 30, 2024, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(DayNumber(c.year, c.month, c.day), DayNumber(c.sameYear, c.sameMonth, c.sameDay));
    }
}

TEST(DayOfYear, LeapYearsOnEveryYear) {
    const struct {
        std::int64_t year;
        int month, day;
        std::int64_t dayOfYear;
    } cases[] = {
        {2000, 1, 1, 1},
        {2000, 12, 31, 366},
        {1900, 12, 31, 365},
        {2023, 3, 1, 60},
        {2024, 3, 1, 61},
        {0, 3, 1, 61},
        {-100, 3, 1, 60},
        {1957, 10, 4, 277},
        {2024, 1, 0, 0},  // the Universal date stepped back from January 1
        // Years far beyond an int, as a Julian date near 2^50 gives them.
        {4000000000000, 3, 1, 61},
        {4000000000100, 3, 1, 60},
        {4000000000004, 3, 1, 61},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(DayOfYear(c.year, c.month, c.day), c.dayOfYear);
    }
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
