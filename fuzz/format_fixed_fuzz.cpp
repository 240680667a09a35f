// FormatFixed for any finite double, width 0 to 40 and 0 to 18 decimals. The
// input is a width byte, a decimals byte and then either the double's eight
// bytes (when the width byte's top bit is set) or a decimal text for strtod,
// which reaches the halfway cases (2.675, 0.125, 999.9995) more easily.
//
// The text is blanks in front of a body; the body is "-" for a value with its
// sign bit set that does not show as zero (no "-0.000"), then the whole part
// without leading zeros, and a point with
// exactly `decimals` digits when there are any; from 10^36 on it is the
// exponent form " d.dddE+dddd" with width - 8 digits (2 to 18). Blanks only
// pad the body to the width, which never cuts it. Read back, the text is
// within half a unit of its last digit of the value (the value is first
// taken to 18 significant digits, which adds up to half a unit of the 18th).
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

bool AllDigits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// Whether the body has the fixed layout for this many decimals.
bool FixedBody(std::string_view body, bool negative, int decimals) {
    if (negative != body.starts_with('-')) return false;
    if (negative) body.remove_prefix(1);
    const auto point = body.find('.');
    const std::string_view whole = body.substr(0, point);
    if (!AllDigits(whole) || (whole.size() > 1 && whole.front() == '0')) return false;
    if (decimals == 0) return point == std::string_view::npos;
    if (point == std::string_view::npos) return false;
    const std::string_view fraction = body.substr(point + 1);
    return AllDigits(fraction) && static_cast<int>(fraction.size()) == decimals;
}

bool ExponentBody(std::string_view body, bool negative, int digits) {
    if (body.size() < 3 || body.front() != (negative ? '-' : ' ')) return false;
    body.remove_prefix(1);
    const auto e = body.find('E');
    if (e == std::string_view::npos || e < 2) return false;
    const std::string_view mantissa = body.substr(0, e);
    std::string_view exponent = body.substr(e + 1);
    if (mantissa[1] != '.' || !AllDigits(mantissa.substr(0, 1)) || mantissa[0] == '0' ||
        !AllDigits(mantissa.substr(2)) || static_cast<int>(mantissa.size()) - 1 != digits) {
        return false;
    }
    if (exponent.empty() || (exponent.front() != '+' && exponent.front() != '-')) return false;
    exponent.remove_prefix(1);
    return AllDigits(exponent) && exponent.size() >= 4;
}

void Check(double value, int width, int decimals) {
    const std::string text = FormatFixed(value, width, decimals);
    char shownValue[64];
    std::snprintf(shownValue, sizeof shownValue, "%.17g", value);
    const std::string what = std::string("FormatFixed(") + shownValue + ", " +
                             std::to_string(width) + ", " + std::to_string(decimals) +
                             ") = " + Printable(text);

    for (const char* word : {"nan", "NAN", "inf", "INF", "Nan", "Inf"}) {
        FUZZ_CHECK(text.find(word) == std::string::npos, what);
    }
    const bool negative = std::signbit(value);
    const bool exponentForm = std::fabs(value) >= 1e36;
    const int exponentDigits = width - 8 < 2 ? 2 : (width - 8 > 18 ? 18 : width - 8);

    // Strip the padding: every blank in front, but the exponent form's own
    // sign blank stays with its body.
    std::size_t padding = text.find_first_not_of(' ');
    FUZZ_CHECK(padding != std::string::npos, what);
    if (exponentForm && !negative) --padding;
    const std::string_view body = std::string_view(text).substr(padding);
    // Only digits other than 0 carry a sign.
    const bool shownZero = !exponentForm && body.find_first_of("123456789") == std::string::npos;
    FUZZ_CHECK(exponentForm ? ExponentBody(body, negative, exponentDigits)
                            : FixedBody(body, negative && !shownZero, decimals),
               what);
    const std::size_t expectedSize = body.size() < static_cast<std::size_t>(width)
                                         ? static_cast<std::size_t>(width)
                                         : body.size();
    FUZZ_CHECK(text.size() == expectedSize, what);

    std::optional<double> back;
    try {
        back = ParseNumber(text);
    } catch (const Fault& fault) {
        // Only the exponent form rounds up past the largest double.
        FUZZ_CHECK(exponentForm && std::fabs(value) >= 1e308, what + " " + fault.Message());
        return;
    }
    FUZZ_CHECK(back.has_value(), what + " does not read back");
    const double unit = exponentForm ? std::fabs(value) * std::pow(10.0, 1 - exponentDigits)
                                     : std::pow(10.0, -decimals);
    const double allowed = 0.5 * unit * (1 + 1e-12) + 2e-16 * (std::fabs(value) + std::fabs(*back));
    FUZZ_CHECK(std::fabs(*back - value) <= allowed, what + " reads back too far off");
    if (*back == 0.0) FUZZ_CHECK(!std::signbit(*back), what + " shows a sign on zero");
}

}  // namespace
}  // namespace dscalc::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const int width = (data[0] & 0x7F) % 41;
    const int decimals = data[1] % 19;
    double value = 0.0;
    if (data[0] & 0x80) {
        unsigned char bytes[sizeof value] = {};
        std::memcpy(bytes, data + 2, size - 2 < sizeof bytes ? size - 2 : sizeof bytes);
        std::memcpy(&value, bytes, sizeof value);
    } else {
        const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
        value = std::strtod(text.c_str(), nullptr);
    }
    if (!std::isfinite(value)) return 0;
    dscalc::fuzz::Check(value, width, decimals);
    return 0;
}
