#include "sexagesimal.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "common/numbers.h"
#include "common/ui/dialogs.h"

namespace dscalc {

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

bool TypedNegative(std::string_view wholeUnitsText) {
    const auto first = wholeUnitsText.find_first_not_of(' ');
    return first != std::string_view::npos && wholeUnitsText[first] == '-';
}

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

SexagesimalParts SplitSexagesimal(Real value, int secondsDecimals, double nudge) {
    const bool negative = value < 0.0;
    const Real magnitude = Abs(value) + nudge;
    Real whole = Int(magnitude);
    const Real m = Frac(magnitude) * 60.0;
    Real minutes = Int(m);
    Real seconds = Frac(m) * 60.0;
    // Carry what the shown seconds would round up to a full minute.
    if (FormatFixed(seconds, 0, secondsDecimals) == FormatFixed(60.0, 0, secondsDecimals)) {
        seconds = 0.0;
        minutes += 1.0;
    }
    if (minutes >= 60.0) {
        minutes = 0.0;
        whole += 1.0;
    }
    // The sign goes with the whole units, shown even when they are 0 (-0 30
    // 00); a value that shows as 0 0 0 has none.
    const bool shownZero =
        whole == 0.0 && minutes == 0.0 &&
        FormatFixed(seconds, 0, secondsDecimals) == FormatFixed(0.0, 0, secondsDecimals);
    const bool keepsSign = negative && !shownZero;
    return {keepsSign ? -whole.Value() : whole.Value(), minutes.Value(), seconds.Value()};
}

}  // namespace dscalc
