// Field text to number and number to text. The decimal mark is always "."
// whatever the regional settings of the machine.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "faults.h"

namespace dscalc {

// The text without the blanks around it. Blanks only: a tab or any other
// character is part of the text (and makes it something other than a
// number).
std::string_view TrimBlanks(std::string_view text);

// The number a text stands for, or nothing when the text is not a number.
// Blanks at both ends are ignored and an all-blank text is 0. A number is an
// optional sign, digits with an optional point (".5" and "5." both count)
// and an optional exponent. A value beyond the double range is the overflow
// fault; one too small to hold becomes 0.
std::optional<double> ParseNumber(std::string_view text);

// ParseNumber for typed input: a text that is not a number ends the click
// with the box "'<text>' is not a valid number. " (caption "Input Error").
double ReadNumber(std::string_view text);

// A whole number: an optional sign and decimal digits, or hexadecimal digits
// after "$", "x", "X", "0x" or "0X" (never negated). Blanks at both ends are
// ignored, an all-blank text is 0. Any other text, and any number outside
// the 32-bit range, ends the click with the box
// "'<text>' is not a valid whole number. " (caption "Input Error").
int ReadInteger(std::string_view text);

// Fixed-point text: the value is first written to 18 significant digits,
// then rounded half away from zero to `decimals` places, and padded in front
// with blanks to `width` characters (never cut). A negative value shows its
// sign unless it rounds to zero at `decimals` places: negative zero and
// -0.0004 at three decimals are both "0.000". From 10^36 on the exponent form
// " 1.0E+0040" is used, with width - 8 significant digits (2 to 18).
std::string FormatFixed(double value, int width, int decimals);
inline std::string FormatFixed(Real value, int width, int decimals) {
    return FormatFixed(value.Value(), width, decimals);
}

// FormatFixed that writes the minus sign of every value below zero, negative
// zero included: for the whole units of a value split into units, minutes
// and seconds, where "-0" says that the value lies less than one unit below
// zero ("-0 30 00" is half a degree south).
std::string FormatFixedSigned(double value, int width, int decimals);

}  // namespace dscalc
