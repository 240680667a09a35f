#include "calendar.h"

#include "common/numbers.h"
#include "common/ui/dialogs.h"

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

// The remainders are only compared with 0, so the sign C++ gives a negative
// year's remainder does not matter (and no divisor here is -1).
bool IsLeapYear(std::int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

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

}  // namespace dscalc
