// Number reading over any text. The oracle is the C library: a text made only
// of digits, signs, points and exponent letters that strtod reads to its end
// is a number, and nothing else is (inf, nan, hexadecimal floats and other
// white space are not). An accepted text has strtod's value, and comes back
// from FormatFixed with enough decimals to the same double (negative zero as
// zero, which is written without a sign).
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "common/faults.h"
#include "common/numbers.h"
#include "fuzz/support.h"

namespace dscalc::fuzz {
namespace {

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

bool SameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string Describe(std::string_view text, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return Printable(text) + " -> " + buffer;
}

// strtod's reading of the whole trimmed text, or nothing when the text is not
// a decimal number from end to end.
std::optional<double> Expected(std::string_view trimmed) {
    if (trimmed.empty()) return 0.0;
    if (trimmed.find_first_not_of("0123456789+-.eE") != std::string_view::npos) return std::nullopt;
    const std::string text(trimmed);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

// FormatFixed's text read back gives the same double wherever it shows 18
// significant digits: from 0.1 on with 17 - (power of ten) decimals, and in
// the exponent form with a width of 26.
void CheckRoundTrip(std::string_view text, double value) {
    const double magnitude = std::fabs(value);
    std::string shown;
    if (magnitude >= 1e36) {
        shown = FormatFixed(value, 26, 0);
    } else if (magnitude >= 0.1 || magnitude == 0.0) {
        const int power =
            magnitude == 0.0 ? 0 : static_cast<int>(std::floor(std::log10(magnitude)));
        const int decimals = power >= 17 ? 0 : (17 - power > 18 ? 18 : 17 - power);
        shown = FormatFixed(value, 0, decimals);
    } else {
        return;  // fewer than 18 digits after 18 decimals: the FormatFixed target bounds it
    }
    const std::optional<double> back = ParseNumber(shown);
    // Zero is written without a sign, so negative zero reads back as +0.
    FUZZ_CHECK(back && (SameDouble(*back, value) || (value == 0.0 && *back == 0.0)),
               Describe(text, value) + " shown as " + Printable(shown));
}

void CheckNumber(std::string_view text) {
    const std::optional<double> expected = Expected(TrimBlanks(text));
    std::optional<double> parsed;
    try {
        parsed = ParseNumber(text);
    } catch (const Fault& fault) {
        FUZZ_CHECK(fault.Kind() == FaultKind::Overflow && expected && std::isinf(*expected),
                   Printable(text) + " raised " + fault.Message());
        return;
    }
    FUZZ_CHECK(parsed.has_value() == expected.has_value(),
               Printable(text) + (parsed ? " accepted" : " refused"));
    if (!parsed) {
        try {
            ReadNumber(text);
            FUZZ_CHECK(false, Printable(text) + " refused by ParseNumber but read by ReadNumber");
        } catch (const InputRefused& refused) {
            const std::string box = "'" + std::string(text) + "' is not a valid number. ";
            FUZZ_CHECK(refused.Text() == box && refused.Caption() == "Input Error",
                       Printable(text) + " box " + Printable(refused.Text()));
        }
        return;
    }
    FUZZ_CHECK(std::isfinite(*parsed), Describe(text, *parsed));
    FUZZ_CHECK(SameDouble(*parsed, *expected),
               Describe(text, *parsed) + ", strtod " + Describe(text, *expected));
    FUZZ_CHECK(SameDouble(ReadNumber(text), *parsed), Describe(text, *parsed));
    CheckRoundTrip(text, *parsed);
}

// An optional sign and decimal digits, or hexadecimal digits after "$", "x",
// "X", "0x" or "0X", within the 32-bit range; read by strtoll.
std::optional<long long> ExpectedInteger(std::string_view trimmed) {
    if (trimmed.empty()) return 0;
    int base = 10;
    std::string_view digits = trimmed;
    std::string sign;
    if (digits.starts_with("0x") || digits.starts_with("0X")) {
        base = 16;
        digits.remove_prefix(2);
    } else if (digits.front() == '$' || digits.front() == 'x' || digits.front() == 'X') {
        base = 16;
        digits.remove_prefix(1);
    } else if (digits.front() == '+' || digits.front() == '-') {
        sign = digits.front();
        digits.remove_prefix(1);
    }
    const char* allowed = base == 16 ? "0123456789abcdefABCDEF" : "0123456789";
    if (digits.empty() || digits.find_first_not_of(allowed) != std::string_view::npos) {
        return std::nullopt;
    }
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    if (digits.size() > 12) return std::nullopt;
    const long long value = std::strtoll((sign + std::string(digits)).c_str(), nullptr, base);
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return value;
}

void CheckInteger(std::string_view text) {
    const std::optional<long long> expected = ExpectedInteger(TrimBlanks(text));
    try {
        const int value = ReadInteger(text);
        FUZZ_CHECK(expected && *expected == value,
                   Printable(text) + " read as " + std::to_string(value));
    } catch (const InputRefused& refused) {
        FUZZ_CHECK(!expected,
                   Printable(text) + " refused, expected " + std::to_string(expected.value_or(0)));
        const std::string box = "'" + std::string(text) + "' is not a valid whole number. ";
        FUZZ_CHECK(refused.Text() == box && refused.Caption() == "Input Error",
                   Printable(text) + " box " + Printable(refused.Text()));
    }
}

}  // namespace
}  // namespace dscalc::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    dscalc::fuzz::CheckNumber(text);
    dscalc::fuzz::CheckInteger(text);
    return 0;
}
