/*
 * Tests the field readers by typing text into edits on small forms, scripting the boxes each
 * reading should show (text and caption, in order), calling the reader, then calling ExpectDone
 * and comparing the reading. A refused reading is written as a NaN expected value and checked as
 * an empty optional. The cases cover the calendar date check, the three sexagesimal readers with
 * their own stop rules and wordings, the one-field clock time, and the unknown-declination marker.
 */
#include "common/ui/field_readers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "common/faults.h"
#include "common/numbers.h"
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

// A fresh form for every call keeps one case's typed text from reaching the next; the date comes
// back by value, so the form may go when the call returns.
std::optional<CheckedDate> Check(const char* year, const char* month, const char* day) {
    TfrmDate form;
    form.edtYear.Type(year);
    form.edtMonth.Type(month);
    form.edtDay.Type(day);
    return CheckCalendarDate(form.edtYear, form.edtMonth, form.edtDay);
}

// No box is scripted here, so each case expects none. 2000, -4 and 0 pass 29 February as leap
// years, and ReadInteger trims " 1957 " and reads "$A" as 10, as the expected values show.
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

// Each case scripts exactly one box with the caption "Input Error", without the leading blank of
// the sexagesimal readers. Empty fields read as 0, so month 0 is refused. Month -1 also gets the
// month box, because a month in neither day-count group never reaches the day test. 1900 and -100
// are not leap years.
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
    // No box is scripted, because ReadInteger's refusal is thrown out of CheckCalendarDate rather
    // than shown by it; the catch compares its text and caption instead.
    testing::ScriptedDialogs dialogs;
    try {
        // The year is read first, so "19x7" is refused and "3.5" is never read.
        Check("19x7", "3.5", "1");
        ADD_FAILURE() << "the date was accepted";
    } catch (const InputRefused& refusal) {
        EXPECT_EQ(refusal.Text(), "'19x7' is not a valid whole number. ");
        EXPECT_EQ(refusal.Caption(), "Input Error");
    }
    dialogs.ExpectDone();
}

using testing::ScriptedDialogs;

// The sexagesimal readers' own boxes use this caption, with its leading blank; ReadNumber's
// refusals use "Input Error".
constexpr const char* kCaption = " Input Error";

// Three fields in a row, as the windows hold them.
class Row : public ui::Form {
public:
    Row() : ui::Form("row", "Row", 100, 100, 11) {}
    ui::Edit whole{*this, {0, 0, 10, 10}};
    ui::Edit minutes{*this, {10, 0, 10, 10}};
    ui::Edit seconds{*this, {20, 0, 10, 10}};
    void Type(const char* w, const char* m, const char* s) {
        whole.Type(w);
        minutes.Type(m);
        seconds.Type(s);
    }
};

struct Case {
    const char* whole;
    const char* minutes;
    const char* seconds;
    double value;                    // expected when valid
    std::vector<std::string> boxes;  // texts shown, in order, caption " Input Error"
};

// A text that starts with a quote is ReadNumber's "'<text>' is not a valid number. " box, which
// ReadField shows with the refusal's caption "Input Error"; every other text is one of the
// readers' own boxes.
void ExpectBoxes(ScriptedDialogs& dialogs, const std::vector<std::string>& boxes) {
    for (const auto& text : boxes) {
        if (text.front() == '\'') {
            dialogs.Message(text, "Input Error");
        } else {
            dialogs.Message(text, kCaption);
        }
    }
}

// A reading against a case: nothing for a refused one, else its value.
void ExpectReading(const std::optional<double>& reading, double expected) {
    // NaN marks a refused case because no value compares equal to it. The streamed *reading is
    // only formed when the expectation fails, that is, when a value came back.
    if (std::isnan(expected)) {
        EXPECT_FALSE(reading) << "read as " << *reading;
    } else {
        ASSERT_TRUE(reading);
        EXPECT_DOUBLE_EQ(*reading, expected);
    }
}

TEST(ReadTimeOfDay, ReadsEveryFieldAndBoxesEachRefusal) {
    // ReadTimeOfDay never stops early: "25", "-1", "75" shows all three boxes in field order.
    // Worked value: "12 30 15" gives 12 + (30 + 15/60)/60 = 12.50417 hours.
    const std::vector<Case> cases = {
        {"12", "30", "15", 12.0 + (30.0 + 15.0 / 60.0) / 60.0, {}},
        {"23", "59", "59.99", 23.0 + (59.0 + 59.99 / 60.0) / 60.0, {}},
        {"", "", "", 0.0, {}},
        {" 6 ", "0", "0", 6.0, {}},
        // A bound itself is refused, and now says so.
        {"24", "0", "0", NAN, {"The hour value should be less than 24. "}},
        {"24.5", "0", "0", NAN, {"The hour value should be less than 24. "}},
        {"1", "60", "0", NAN, {"The minute value should be less than 60. "}},
        {"1", "0", "60", NAN, {"The seconds value should be less than 60. "}},
        {"25",
         "-1",
         "75",
         NAN,
         {"The hour value should be less than 24. ", "The minute value can not be less than zero. ",
          "The seconds value should be less than 60. "}},
        {"-1",
         "0",
         "-0.5",
         NAN,
         {"The hour value should be greater than or equal to zero. ",
          "The seconds value can not be less than zero. "}},
        // Read whole: a stray character is a refusal with its own box, and
        // the fields after it are still read.
        {"12,5",
         "61",
         "0",
         NAN,
         {"'12,5' is not a valid number. ", "The minute value should be less than 60. "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.whole) + " " + c.minutes + " " + c.seconds);
        Row row;
        row.Type(c.whole, c.minutes, c.seconds);
        // The boxes are scripted before the call, since they must appear in exactly this order.
        ScriptedDialogs dialogs;
        ExpectBoxes(dialogs, c.boxes);
        const auto reading = ReadTimeOfDay(row.whole, row.minutes, row.seconds);
        dialogs.ExpectDone();
        ExpectReading(reading, c.value);
    }
}

// Blanks in a row count as one separator, so "23  59   59.9" has three parts. "22:" and "22::15"
// leave an empty part, which ClockPart refuses. "-1:30", "22.5:10", "22 1e1" and "22h 15" hold a
// character other than digits (and, in the seconds only, a point). "22:15:30:1" has four parts,
// not two or three.
TEST(ReadClockTime, DecimalHoursOrHoursMinutesAndSeconds) {
    const double nan = std::nan("");
    const struct {
        const char* text;
        double value;  // nan: refused with the clock box
    } cases[] = {
        {"21.5", 21.5},
        {"", 0.0},
        {" 22:15 ", 22.25},
        {"22 15", 22.25},
        {"22 15 30", 22.0 + 15.0 / 60 + 30.0 / 3600},
        {"22:15:30.5", 22.0 + 15.0 / 60 + 30.5 / 3600},
        {"0:00", 0.0},
        {"23  59   59.9", 23.0 + 59.0 / 60 + 59.9 / 3600},
        {"24:00", nan},
        {"22:60", nan},
        {"22:15:60", nan},
        {"22:", nan},
        {"22::15", nan},
        {"-1:30", nan},
        {"22.5:10", nan},
        {"22:15:30:1", nan},
        {"22 1e1", nan},
        {"22h 15", nan},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Row row;
        ScriptedDialogs dialogs;
        // The box quotes the field's text untrimmed; no refused case here has blanks around it.
        if (std::isnan(c.value)) {
            dialogs.Message("'" + std::string(c.text) +
                                "' is not a time: type 22:15, 22 15 30 or decimal hours. ",
                            "Input Error");
        }
        row.whole.Type(c.text);
        ExpectReading(ReadClockTime(row.whole), c.value);
        dialogs.ExpectDone();
    }
    // Decimal hours are read as any number field is.
    Row row;
    row.whole.Type("22,5");
    // "22,5" has no colon or blank, so it goes straight to ReadNumber, and its refusal is thrown
    // here rather than shown as a box, unlike in the three-field readers.
    EXPECT_THROW(ReadClockTime(row.whole), InputRefused);
}

TEST(ReadDeclination, StopsAtTheFirstRefusalAndTakesItsSignFromTheText) {
    // The sign comes from the text, so "-0" with 30 minutes gives -0.5 even though the magnitude
    // of -0 plus 0.5 is 0.5. "90 30 00" passes because only the degrees field is held to 90. The
    // first refusal ends the reading: "91", "75", "-3" shows one box.
    const std::vector<Case> cases = {
        {"-0", "30", "00", -0.5, {}},
        {" -00", "30", "", -0.5, {}},
        {"-12", "30", "0", -12.5, {}},
        {"+12", "30", "0", 12.5, {}},
        {"12", "30", "0", 12.5, {}},
        {"5e-1", "0", "0", 0.5, {}},  // the minus of an exponent is no sign
        {"90", "30", "00", 90.5, {}},
        {"-90", "30", "0", -90.5, {}},
        {"45", "", "", 45.0, {}},
        {"91", "75", "-3", NAN, {"The degree value must lie between -90 and +90. "}},
        {"10", "-5", "99", NAN, {"The minute value can not be less than zero. "}},
        {"10", "60", "0", NAN, {"The minute value must be less than 60. "}},
        {"10", "0", "60", NAN, {"The seconds value must be less than 60. "}},
        {"10", "0", "-1", NAN, {"The seconds value can not be less than zero. "}},
        {"1O", "61", "0", NAN, {"'1O' is not a valid number. "}},
        {"x", "0", "0", NAN, {"'x' is not a valid number. "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.whole) + " " + c.minutes + " " + c.seconds);
        Row row;
        row.Type(c.whole, c.minutes, c.seconds);
        ScriptedDialogs dialogs;
        ExpectBoxes(dialogs, c.boxes);
        const auto reading = ReadDeclination(row.whole, row.minutes, row.seconds);
        dialogs.ExpectDone();
        ExpectReading(reading, c.value);
        // A known declination read by the reader that allows an unknown one
        // makes the same tests with the same boxes.
        if (c.whole == std::string("x")) continue;
        // The same row is read again under a new script, so the second reader must show the same
        // boxes from the same text.
        ScriptedDialogs again;
        ExpectBoxes(again, c.boxes);
        const auto orUnknown = ReadDeclinationOrUnknown(row.whole, row.minutes, row.seconds);
        again.ExpectDone();
        // Only the degrees of a DeclinationReading are compared, so ExpectReading can serve both
        // readers.
        ExpectReading(orUnknown ? std::optional(orUnknown->degrees) : std::nullopt, c.value);
        if (orUnknown) {
            EXPECT_FALSE(orUnknown->unknown);
        }
    }
}

TEST(ReadDeclinationOrUnknown, AnXInTheDegreesMeansUnknown) {
    for (const char* x : {"x", "X"}) {
        Row row;
        // The empty minutes read as 0, so the reading is 0 + (0 + 30/60)/60 = 30/3600 degrees.
        row.Type(x, "", "30");
        ScriptedDialogs dialogs;
        const auto reading = ReadDeclinationOrUnknown(row.whole, row.minutes, row.seconds);
        ASSERT_TRUE(reading);
        EXPECT_TRUE(reading->unknown);
        EXPECT_DOUBLE_EQ(reading->degrees, 30.0 / 3600.0);
    }
    // The minutes and seconds of an unknown declination are still tested.
    Row row;
    // Even with an unknown declination, 60 minutes gets the "must" box of the declination rules.
    row.Type("x", "60", "0");
    ScriptedDialogs dialogs;
    dialogs.Message("The minute value must be less than 60. ", kCaption);
    EXPECT_FALSE(ReadDeclinationOrUnknown(row.whole, row.minutes, row.seconds));
    dialogs.ExpectDone();
}

TEST(ReadRightAscension, SaysMustAndStopsAtTheFirstRefusal) {
    // RightAscension stops at the first refused field: "24 61 0" shows only the hour box. With "1
    // a -1", the box for "a" is shown and "-1" is never tested.
    const std::vector<Case> cases = {
        {"6", "0", "0", 6.0, {}},
        {"23", "59", "59.9", 23.0 + (59.0 + 59.9 / 60.0) / 60.0, {}},
        {"24", "61", "0", NAN, {"The hour value must be less than 24. "}},
        {"-1", "61", "0", NAN, {"The hour value must be greater than or equal to zero. "}},
        {"1", "60", "-1", NAN, {"The minute value must be less than 60. "}},
        {"1", "0", "60", NAN, {"The seconds value must be less than 60. "}},
        {"1", "a", "-1", NAN, {"'a' is not a valid number. "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.whole) + " " + c.minutes + " " + c.seconds);
        Row row;
        row.Type(c.whole, c.minutes, c.seconds);
        ScriptedDialogs dialogs;
        ExpectBoxes(dialogs, c.boxes);
        const auto reading = ReadRightAscension(row.whole, row.minutes, row.seconds);
        dialogs.ExpectDone();
        ExpectReading(reading, c.value);
    }
}

TEST(SexagesimalReaders, AValueBeyondTheDoubleRangeIsStillTheOverflowFault) {
    Row row;
    // 1e999 is beyond the double range. The test checks only that a Fault leaves ReadTimeOfDay; it
    // scripts no box for it.
    row.Type("1e999", "0", "0");
    ScriptedDialogs dialogs;
    EXPECT_THROW(ReadTimeOfDay(row.whole, row.minutes, row.seconds), Fault);
}

}  // namespace
}  // namespace dscalc
