#include "field_readers.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "common/numbers.h"
#include "common/sexagesimal.h"
#include "dialogs.h"

namespace dscalc {

namespace {

constexpr const char* kInputErrorCaption = "Input Error";

bool HasThirtyDays(int month) { return month == 4 || month == 6 || month == 9 || month == 11; }

bool HasThirtyOneDays(int month) {
    return month == 1 || month == 3 || month == 5 || month == 7 || month == 8 || month == 10 ||
           month == 12;
}

// The box of a date that does not fit.
std::optional<CheckedDate> Refuse(const char* message) {
    ShowMessageBox(message, kInputErrorCaption);
    return std::nullopt;
}

}  // namespace

std::optional<CheckedDate> CheckCalendarDate(const ui::Edit& yearField, const ui::Edit& monthField,
                                             const ui::Edit& dayField) {
    CheckedDate date{};
    date.year = ReadInteger(yearField.Text());
    date.month = ReadInteger(monthField.Text());
    date.day = ReadInteger(dayField.Text());

    const int month = date.month;
    const int day = date.day;
    if (HasThirtyDays(month)) {
        if (day > 30) return Refuse("This month does not have more than 30 days. ");
    } else if (month == 2) {
        if (IsLeapYear(date.year)) {
            if (day > 29) return Refuse("February has no more than 29 days in this year. ");
        } else {
            if (day > 28) return Refuse("February has no more than 28 days in this year. ");
        }
    } else if (HasThirtyOneDays(month)) {
        if (day > 31) return Refuse("This month does not have more than 31 days. ");
    } else {
        return Refuse("The month must have a value from 1 to 12. ");
    }
    return date;
}

namespace {

constexpr const char* kCaption = " Input Error";

// One field's tests: below zero (unless only the magnitude is held), and the
// upper bound, which the valid value stays under (or, for degrees, at or
// under).
struct FieldRule {
    double bound;
    bool magnitudeOnly;  // degrees: |value| <= bound, no below-zero test
    const char* belowZero;
    const char* aboveBound;
};

struct ReaderRules {
    FieldRule whole;
    FieldRule minutes;
    FieldRule seconds;
    bool stopAtFirstRefusal;
    bool signFromText;
};

const FieldRule kMinutesShould{60.0, false, "The minute value can not be less than zero. ",
                               "The minute value should be less than 60. "};
const FieldRule kSecondsShould{60.0, false, "The seconds value can not be less than zero. ",
                               "The seconds value should be less than 60. "};
const FieldRule kMinutesMust{60.0, false, "The minute value can not be less than zero. ",
                             "The minute value must be less than 60. "};
const FieldRule kSecondsMust{60.0, false, "The seconds value can not be less than zero. ",
                             "The seconds value must be less than 60. "};
const FieldRule kDegrees{90.0, true, nullptr, "The degree value must lie between -90 and +90. "};

const ReaderRules kTimeOfDay{
    {24.0, false, "The hour value should be greater than or equal to zero. ",
     "The hour value should be less than 24. "},
    kMinutesShould,
    kSecondsShould,
    false,
    false};
const ReaderRules kRightAscension{
    {24.0, false, "The hour value must be greater than or equal to zero. ",
     "The hour value must be less than 24. "},
    kMinutesMust,
    kSecondsMust,
    true,
    false};
const ReaderRules kDeclination{kDegrees, kMinutesMust, kSecondsMust, true, true};

// The field's number when it passes its tests; otherwise its box has been
// shown. Degrees are held to |value| <= 90, everything else to
// 0 <= value < bound, and a value at the bound gets the bound's box.
std::optional<double> ReadField(const FieldRule& rule, std::string_view text) {
    // A refused field shows the box any refused number does, and the reading
    // goes on to the next field instead of ending the click.
    double value = 0.0;
    try {
        value = ReadNumber(text);
    } catch (const InputRefused& refused) {
        ShowMessageBox(refused.Text(), refused.Caption());
        return std::nullopt;
    }
    if (rule.magnitudeOnly) {
        if (std::fabs(value) > rule.bound) {
            ShowMessageBox(rule.aboveBound, kCaption);
            return std::nullopt;
        }
    } else if (value < 0.0) {
        ShowMessageBox(rule.belowZero, kCaption);
        return std::nullopt;
    } else if (value >= rule.bound) {
        ShowMessageBox(rule.aboveBound, kCaption);
        return std::nullopt;
    }
    return value;
}

// The three fields read by the rules; nothing when any was refused. The
// whole-units text may be replaced (the unknown declination reads "0").
std::optional<double> ReadThreeFields(const ReaderRules& rules, std::string_view wholeText,
                                      const ui::Edit& minutes, const ui::Edit& seconds) {
    const auto w = ReadField(rules.whole, wholeText);
    if (!w && rules.stopAtFirstRefusal) return std::nullopt;
    const auto m = ReadField(rules.minutes, minutes.Text());
    if (!m && rules.stopAtFirstRefusal) return std::nullopt;
    const auto s = ReadField(rules.seconds, seconds.Text());
    if (!w || !m || !s) return std::nullopt;
    // Innermost first: seconds to minutes, then minutes to whole units.
    const Real fraction = (Real(*m) + Real(*s) / 60.0) / 60.0;
    const Real magnitude = Abs(Real(*w)) + fraction;
    if (rules.signFromText && TypedNegative(wholeText)) return (-magnitude).Value();
    return magnitude.Value();
}

}  // namespace

std::optional<double> ReadTimeOfDay(const ui::Edit& hours, const ui::Edit& minutes,
                                    const ui::Edit& seconds) {
    return ReadThreeFields(kTimeOfDay, hours.Text(), minutes, seconds);
}

std::optional<double> ReadDeclination(const ui::Edit& degrees, const ui::Edit& minutes,
                                      const ui::Edit& seconds) {
    return ReadThreeFields(kDeclination, degrees.Text(), minutes, seconds);
}

std::optional<DeclinationReading> ReadDeclinationOrUnknown(const ui::Edit& degrees,
                                                           const ui::Edit& minutes,
                                                           const ui::Edit& seconds) {
    const bool unknown = degrees.Text() == "x" || degrees.Text() == "X";
    const auto value = ReadThreeFields(
        kDeclination, unknown ? std::string_view("0") : std::string_view(degrees.Text()), minutes,
        seconds);
    if (!value) return std::nullopt;
    return DeclinationReading{*value, unknown};
}

std::optional<double> ReadRightAscension(const ui::Edit& hours, const ui::Edit& minutes,
                                         const ui::Edit& seconds) {
    return ReadThreeFields(kRightAscension, hours.Text(), minutes, seconds);
}

namespace {

// The parts of "22:15:30" or "22 15 30", or nothing when the text holds no
// colon and no blank within it (decimal hours).
std::optional<std::vector<std::string_view>> ClockParts(std::string_view text) {
    const bool colons = text.find(':') != std::string_view::npos;
    if (!colons && text.find(' ') == std::string_view::npos) return std::nullopt;
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(colons ? ':' : ' ', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view part = TrimBlanks(text.substr(start, end - start));
        // Blanks in a row are one separator; an empty part between colons
        // ("22::15") is not.
        if (colons || !part.empty()) parts.push_back(part);
        start = end + 1;
    }
    return parts;
}

// A part of a clock time: plain digits with, for the seconds, a decimal point.
std::optional<double> ClockPart(std::string_view part, bool decimals, double bound) {
    if (part.empty()) return std::nullopt;
    for (const char c : part) {
        if (!(c >= '0' && c <= '9') && !(decimals && c == '.')) return std::nullopt;
    }
    const std::optional<double> value = ParseNumber(part);
    if (!value || *value >= bound) return std::nullopt;
    return value;
}

}  // namespace

std::optional<double> ReadClockTime(const ui::Edit& field) {
    const std::string_view text = TrimBlanks(field.Text());
    const auto parts = ClockParts(text);
    if (!parts) return ReadNumber(text);
    std::optional<double> hours, minutes, seconds = 0.0;
    if (parts->size() == 2 || parts->size() == 3) {
        hours = ClockPart((*parts)[0], false, 24);
        minutes = ClockPart((*parts)[1], false, 60);
        if (parts->size() == 3) seconds = ClockPart((*parts)[2], true, 60);
    }
    if (!hours || !minutes || !seconds) {
        ShowMessageBox(
            "'" + field.Text() + "' is not a time: type 22:15, 22 15 30 or decimal hours. ",
            "Input Error");
        return std::nullopt;
    }
    return *hours + *minutes / 60 + *seconds / 3600;
}

std::optional<double> ReadClockTimeOfDay(const ui::Edit& hours, const ui::Edit& minutes,
                                         const ui::Edit& seconds) {
    if (ClockParts(TrimBlanks(hours.Text())) && TrimBlanks(minutes.Text()).empty() &&
        TrimBlanks(seconds.Text()).empty())
        return ReadClockTime(hours);
    return ReadTimeOfDay(hours, minutes, seconds);
}

}  // namespace dscalc
