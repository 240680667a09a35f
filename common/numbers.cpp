#include "numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

namespace dscalc {

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

namespace {

constexpr const char* kInputErrorCaption = "Input Error";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Checks the shape [+-] (digits [. [digits]] | . digits) [(e|E) [+-] digits]
// and reports the power of ten of the leading significant digit, which tells
// an overflow from an underflow when the conversion is out of range.
bool IsNumberShape(std::string_view s, long long& leadingPower) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    long long integerDigits = 0;
    long long firstSignificantInteger = -1;  // index among the integer digits
    for (; i < s.size() && IsDigit(s[i]); ++i, ++integerDigits) {
        if (firstSignificantInteger < 0 && s[i] != '0') firstSignificantInteger = integerDigits;
    }
    long long fractionDigits = 0;
    long long firstSignificantFraction = 0;  // 1 for tenths, 2 for hundredths, ...
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && IsDigit(s[i]); ++i) {
            ++fractionDigits;
            if (firstSignificantInteger < 0 && firstSignificantFraction == 0 && s[i] != '0') {
                firstSignificantFraction = fractionDigits;
            }
        }
    }
    if (integerDigits + fractionDigits == 0) return false;
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
        if (i == s.size() || !IsDigit(s[i])) return false;
        for (; i < s.size() && IsDigit(s[i]); ++i) {
            // Saturate: an exponent this long is out of range either way.
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (s[i] - '0');
        }
        if (negative) exponent = -exponent;
    }
    if (i != s.size()) return false;
    if (firstSignificantInteger >= 0) {
        leadingPower = exponent + (integerDigits - firstSignificantInteger - 1);
    } else {
        leadingPower = exponent - firstSignificantFraction;
    }
    return true;
}

std::string NotANumber(std::string_view text, const char* what) {
    std::string message(1, '\'');
    message += text;
    message += "' is not a valid ";
    message += what;
    message += ". ";
    return message;
}

}  // namespace

std::optional<double> ParseNumber(std::string_view text) {
    std::string_view s = TrimBlanks(text);
    if (s.empty()) return 0.0;
    long long leadingPower = 0;
    if (!IsNumberShape(s, leadingPower)) return std::nullopt;
    const bool negative = s.front() == '-';
    if (s.front() == '+' || s.front() == '-') s.remove_prefix(1);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec == std::errc::result_out_of_range) {
        if (leadingPower > 0) RaiseFault(FaultKind::Overflow);
        value = 0.0;
    } else if (ec != std::errc() || end != s.data() + s.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

double ReadNumber(std::string_view text) {
    const auto value = ParseNumber(text);
    if (!value) throw InputRefused(NotANumber(text, "number"), kInputErrorCaption);
    return *value;
}

int ReadInteger(std::string_view text) {
    const std::string_view s = TrimBlanks(text);
    if (s.empty()) return 0;
    const auto refusal = [text] {
        return InputRefused(NotANumber(text, "whole number"), kInputErrorCaption);
    };
    std::size_t i = 0;
    int base = 10;
    bool negative = false;
    if (s[0] == '$' || s[0] == 'x' || s[0] == 'X') {
        base = 16;
        i = 1;
    } else if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        i = 2;
    } else if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        i = 1;
    }
    if (i == s.size()) throw refusal();
    // Accumulated as a magnitude up to 2^31, the largest a negative int holds.
    constexpr std::int64_t kLimit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (; i < s.size(); ++i) {
        const int digit = base == 16 ? HexValue(s[i]) : (IsDigit(s[i]) ? s[i] - '0' : -1);
        if (digit < 0) throw refusal();
        magnitude = magnitude * base + digit;
        if (magnitude > kLimit) throw refusal();
    }
    if (!negative && magnitude == kLimit) throw refusal();
    return static_cast<int>(negative ? -magnitude : magnitude);
}

namespace {

// The value's 18 significant digits (rounded to nearest) and the power of
// ten of the first one: |value| = d0.d1d2...d17 × 10^exponent.
struct SignificantDigits {
    std::array<char, 18> digits{};
    int exponent = 0;
};

// The 18 digits of a magnitude from 10^-10 up to 10^17 (every figure a
// window shows), worked out exactly in integers: the double is m × 2^k, and
// m × 2^k × 10^(17 - exponent) = m × 5^(17 - exponent) × 2^(k + 17 - exponent)
// is rounded to the nearest integer, an exact tie to even, as to_chars
// rounds. About ten times as fast as to_chars with a precision, which long
// tables of figures feel. Nothing outside that range.
#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 Unsigned128;

// 5^0 to 5^27, the largest that fits 64 bits.
constexpr std::array<std::uint64_t, 28> kPowersOfFive = [] {
    std::array<std::uint64_t, 28> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& p : powers) {
        p = power;
        power *= 5;
    }
    return powers;
}();

// The nine digits of a number below 10^9, into `to`.
void NineDigits(std::uint32_t number, char* to) {
    for (int i = 8; i >= 0; --i) {
        to[i] = static_cast<char>('0' + number % 10);
        number /= 10;
    }
}

bool EighteenDigitsExactly(double magnitude, SignificantDigits& out) {
    if (!(magnitude >= 1e-10 && magnitude < 1e17)) return false;
    int binaryExponent = 0;
    const double fraction = std::frexp(magnitude, &binaryExponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));  // exact
    const int k = binaryExponent - 53;
    constexpr Unsigned128 kLow = 100000000000000000ULL;  // 10^17
    constexpr Unsigned128 kHigh = kLow * 10;             // 10^18
    // The magnitude lies in [2^(b-1), 2^b): its power of ten is that of
    // 2^(b-1) or one more (315653 / 2^20 is log10 2 from just below); a
    // power too low shows as a result of 19 digits, and is put right.
    int exponent = ((binaryExponent - 1) * 315653) >> 20;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int p = 17 - exponent;
        if (p < 0 || p > 27) return false;
        const Unsigned128 scaled =
            static_cast<Unsigned128>(mantissa) * kPowersOfFive[p];  // < 2^116
        const int shift = k + p;
        Unsigned128 whole = scaled;
        bool rounded = false;
        if (shift > 0) {
            if (shift > 10) return false;  // never in the range taken
            whole = scaled << shift;
        } else if (shift < 0) {
            if (-shift >= 127) return false;
            const Unsigned128 one = static_cast<Unsigned128>(1) << -shift;
            whole = scaled >> -shift;
            const Unsigned128 rest = scaled & (one - 1);
            const Unsigned128 half = one >> 1;
            rounded = rest > half || (rest == half && (whole & 1) != 0);
        }
        if (whole >= kHigh) {
            ++exponent;
            continue;
        }
        if (whole < kLow) {
            --exponent;
            continue;
        }
        if (rounded) ++whole;
        if (whole == kHigh) {
            // 9.99...95 and above round up to the next power of ten.
            whole = kLow;
            ++exponent;
        }
        const auto digits = static_cast<std::uint64_t>(whole);
        NineDigits(static_cast<std::uint32_t>(digits / 1000000000), out.digits.data());
        NineDigits(static_cast<std::uint32_t>(digits % 1000000000), out.digits.data() + 9);
        out.exponent = exponent;
        return true;
    }
    return false;
}
#else
bool EighteenDigitsExactly(double, SignificantDigits&) { return false; }
#endif

SignificantDigits EighteenDigits(double magnitude) {
    SignificantDigits out;
    if (magnitude == 0.0) {
        out.digits.fill('0');
        return out;
    }
    if (EighteenDigitsExactly(magnitude, out)) return out;
    // to_chars, unlike printf, never looks at the locale: its decimal mark
    // is always the single byte "." that is skipped here.
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 17);
    const std::string_view text(buffer, written.ptr - buffer);
    const auto e = text.find('e');
    out.digits[0] = text[0];
    text.copy(out.digits.data() + 1, std::min<std::size_t>(e - 2, 17), 2);
    std::string_view exponent = text.substr(e + 1);
    if (!exponent.empty() && exponent.front() == '+') exponent.remove_prefix(1);
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), out.exponent);
    return out;
}

std::string PadFront(std::string text, int width) {
    if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
    return text;
}

// Rounds a string of decimal digits to its first `keep` digits, half away
// from zero; returns true when the carry ran out of the front (99.9 -> 100).
bool RoundDigits(std::string& digits, std::size_t keep) {
    const bool up = keep < digits.size() && digits[keep] >= '5';
    digits.resize(keep);
    if (!up) return false;
    for (std::size_t i = keep; i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

std::string ExponentForm(bool negative, const SignificantDigits& sig, int width) {
    const int count = std::clamp(width - 8, 2, 18);
    std::string digits(sig.digits.begin(), sig.digits.end());
    int exponent = sig.exponent;
    if (RoundDigits(digits, count)) {
        ++exponent;
        digits.pop_back();
    }
    char exponentDigits[16];
    const auto written =
        std::to_chars(exponentDigits, exponentDigits + sizeof exponentDigits, std::abs(exponent));
    std::string exponentText(exponentDigits, written.ptr);
    if (exponentText.size() < 4) exponentText.insert(0, 4 - exponentText.size(), '0');
    std::string text = negative ? "-" : " ";
    text += digits.substr(0, 1) + "." + digits.substr(1) + "E" + (exponent < 0 ? '-' : '+') +
            exponentText;
    return PadFront(text, width);
}

}  // namespace

std::string FormatFixed(double value, int width, int decimals) {
    const bool negative = std::signbit(value);
    if (std::isnan(value)) return PadFront("NAN", width);
    if (std::isinf(value)) return PadFront(negative ? "-INF" : "INF", width);
    const double magnitude = std::fabs(value);
    const SignificantDigits sig = EighteenDigits(magnitude);
    if (magnitude >= 1e36) return ExponentForm(negative, sig, width);

    decimals = std::clamp(decimals, 0, 18);
    // Lay the digits out by power of ten, from the units (or the first
    // significant digit, whichever is higher) down to the first dropped place.
    // Below 10^36 that is at most 36 + 18 + 1 places, with one in front for
    // a carry: the work is done in place, for the long tables.
    const int top = std::max(sig.exponent, 0);
    const int bottom = -decimals - 1;
    char buffer[64];
    char* kept = buffer + 1;
    int length = 0;
    for (int power = top; power >= bottom; --power) {
        const int index = sig.exponent - power;
        kept[length++] = (index >= 0 && index < 18) ? sig.digits[index] : '0';
    }
    int integerDigits = top + 1;
    // Half away from zero at the last place kept; a carry out of the first
    // digit adds one in front.
    const bool up = kept[--length] >= '5';
    if (up) {
        int i = length;
        while (i-- > 0 && kept[i] == '9') kept[i] = '0';
        if (i < 0) {
            *--kept = '1';
            ++length;
            ++integerDigits;
        } else {
            ++kept[i];
        }
    }

    int firstShown = 0;
    while (firstShown < integerDigits - 1 && kept[firstShown] == '0') ++firstShown;
    // A value that shows as nothing but zeros is written as zero: -0.0004
    // at three decimals is "0.000", never "-0.000".
    bool shownZero = true;
    for (int i = 0; i < length && shownZero; ++i) shownZero = kept[i] == '0';
    const bool minus = negative && !shownZero;
    const int textLength =
        (minus ? 1 : 0) + (integerDigits - firstShown) + (decimals > 0 ? 1 + decimals : 0);
    std::string text;
    text.reserve(std::max(textLength, width));
    if (textLength < width) text.append(width - textLength, ' ');
    if (minus) text += '-';
    text.append(kept + firstShown, integerDigits - firstShown);
    if (decimals > 0) {
        text += '.';
        text.append(kept + integerDigits, decimals);
    }
    return text;
}

std::string FormatFixedSigned(double value, int width, int decimals) {
    if (!std::signbit(value) || std::isnan(value)) return FormatFixed(value, width, decimals);
    std::string text = FormatFixed(value, 0, decimals);
    if (text.front() != '-') text.insert(0, 1, '-');
    return PadFront(text, width);
}

}  // namespace dscalc
