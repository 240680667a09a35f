// The sexagesimal readers over any three field texts. The input is a reader
// byte and then the three texts separated by line feeds (a one-line field
// cannot hold one). A reading is valid exactly when each field is a number
// within its range (hours 0 to under 24, degrees -90 to 90, minutes and
// seconds 0 to under 60); then its value is the fields put together, signed
// by the whole-units text for a declination. A refused reading always comes
// with a box, and the boxes are exactly those of the refused fields in order
// (every field's for the time of day, the first refused one's for the others).
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/faults.h"
#include "common/numbers.h"
#include "common/sexagesimal.h"
#include "common/ui/dialogs.h"
#include "common/ui/field_readers.h"
#include "common/ui/form.h"
#include "fuzz/support.h"

namespace dscalc::fuzz {
namespace {

struct Box {
    std::string text;
    std::string caption;
    bool operator==(const Box&) const = default;
};

// Counts the boxes; a reader never prompts and never shows the error box.
class CountingDialogs final : public ui::Dialogs {
public:
    void MessageBox(const std::string& text, const std::string& caption) override {
        boxes.push_back({text, caption});
    }
    std::optional<std::string> InputBox(const std::string& caption, const std::string&) override {
        Fail(__FILE__, __LINE__, "no prompt", "a reader prompted: " + caption);
    }
    void ErrorBox(const std::string& text, const std::string&) override {
        Fail(__FILE__, __LINE__, "no error box", "a reader showed the error box: " + text);
    }
    std::vector<Box> boxes;
};

enum class Reader { TimeOfDay, Declination, DeclinationOrUnknown, RightAscension };

struct FieldRange {
    double low;  // the lowest valid value
    double high;
    bool highIncluded;
};

// A field's box when it is refused, or nothing when it is valid; `value` is
// its number then.
std::optional<Box> FieldBox(std::string_view text, FieldRange range, const char* tooLow,
                            const char* tooHigh, double& value) {
    const std::optional<double> parsed = ParseNumber(text);
    if (!parsed) return Box{"'" + std::string(text) + "' is not a valid number. ", "Input Error"};
    value = *parsed;
    const bool high = range.highIncluded ? value > range.high : value >= range.high;
    if (value < range.low) return Box{tooLow, " Input Error"};
    if (high) return Box{tooHigh, " Input Error"};
    return std::nullopt;
}

struct Expected {
    std::vector<Box> boxes;
    std::optional<double> value;
};

Expected Expect(Reader reader, std::string_view whole, std::string_view minutes,
                std::string_view seconds) {
    const bool time = reader == Reader::TimeOfDay || reader == Reader::RightAscension;
    const bool should = reader == Reader::TimeOfDay;
    const bool unknown = reader == Reader::DeclinationOrUnknown && (whole == "x" || whole == "X");
    if (unknown) whole = "0";
    const char* degrees = "The degree value must lie between -90 and +90. ";
    double w = 0, m = 0, s = 0;
    // Field by field, as far as the reader goes.
    Expected expected;
    const auto field = [&](std::optional<Box> box) {
        if (box) expected.boxes.push_back(*box);
        return should || expected.boxes.empty();
    };
    const bool goOn =
        field(time ? FieldBox(whole, {0, 24, false},
                              should ? "The hour value should be greater than or equal to zero. "
                                     : "The hour value must be greater than or equal to zero. ",
                              should ? "The hour value should be less than 24. "
                                     : "The hour value must be less than 24. ",
                              w)
                   : FieldBox(whole, {-90, 90, true}, degrees, degrees, w)) &&
        field(FieldBox(minutes, {0, 60, false}, "The minute value can not be less than zero. ",
                       should ? "The minute value should be less than 60. "
                              : "The minute value must be less than 60. ",
                       m)) &&
        field(FieldBox(seconds, {0, 60, false}, "The seconds value can not be less than zero. ",
                       should ? "The seconds value should be less than 60. "
                              : "The seconds value must be less than 60. ",
                       s));
    if (!goOn) return expected;
    if (!expected.boxes.empty()) return expected;
    const double magnitude = std::fabs(w) + (m + s / 60.0) / 60.0;
    expected.value = !time && TypedNegative(whole) ? -magnitude : magnitude;
    return expected;
}

void Check(Reader reader, const std::string& whole, const std::string& minutes,
           const std::string& seconds) {
    ui::Form form("fuzz", "fuzz", 100, 100, 11);
    ui::Edit edits[3] = {{form, {0, 0, 10, 10}}, {form, {0, 10, 10, 10}}, {form, {0, 20, 10, 10}}};
    edits[0].Type(whole);
    edits[1].Type(minutes);
    edits[2].Type(seconds);
    const std::string what = "reader " + std::to_string(static_cast<int>(reader)) + " " +
                             Printable(whole) + " " + Printable(minutes) + " " + Printable(seconds);

    // The fields the reader reaches may hold a number beyond the double
    // range: then it raises the overflow fault, after the boxes before it.
    std::optional<Expected> expected;
    try {
        expected = Expect(reader, whole, minutes, seconds);
    } catch (const Fault&) {
    }

    CountingDialogs dialogs;
    ui::DialogsInstaller installed(dialogs);
    std::optional<double> value;
    bool unknown = false;
    try {
        switch (reader) {
        case Reader::TimeOfDay:
            value = ReadTimeOfDay(edits[0], edits[1], edits[2]);
            break;
        case Reader::Declination:
            value = ReadDeclination(edits[0], edits[1], edits[2]);
            break;
        case Reader::DeclinationOrUnknown:
            if (const auto reading = ReadDeclinationOrUnknown(edits[0], edits[1], edits[2])) {
                value = reading->degrees;
                unknown = reading->unknown;
            }
            break;
        case Reader::RightAscension:
            value = ReadRightAscension(edits[0], edits[1], edits[2]);
            break;
        }
    } catch (const Fault& fault) {
        FUZZ_CHECK(fault.Kind() == FaultKind::Overflow && !expected,
                   what + " raised " + fault.Message());
        return;
    }
    FUZZ_CHECK(expected.has_value(), what + " read past a number beyond the double range");
    if (reader == Reader::DeclinationOrUnknown && value) {
        FUZZ_CHECK(unknown == (whole == "x" || whole == "X"), what + " unknown flag");
    }
    FUZZ_CHECK(dialogs.boxes == expected->boxes,
               what + ": " + std::to_string(dialogs.boxes.size()) + " boxes, expected " +
                   std::to_string(expected->boxes.size()) +
                   (dialogs.boxes.empty() ? "" : ", first " + Printable(dialogs.boxes[0].text)));
    FUZZ_CHECK(value.has_value() == expected->value.has_value(), what + " refused or not");
    if (!value) {
        FUZZ_CHECK(!dialogs.boxes.empty(), what + " refused without a box");
        return;
    }
    FUZZ_CHECK(std::isfinite(*value), what);
    FUZZ_CHECK(std::fabs(*value - *expected->value) <= 1e-12 * std::fabs(*expected->value) &&
                   std::signbit(*value) == std::signbit(*expected->value),
               what + " value " + std::to_string(*value));
    const bool time = reader == Reader::TimeOfDay || reader == Reader::RightAscension;
    // Each field under its bound: at most one unit and one minute over.
    FUZZ_CHECK(time ? *value >= 0.0 && *value < 24.0 + 1.0 + 1.0 / 60.0
                    : std::fabs(*value) <= 90.0 + 1.0 + 1.0 / 60.0,
               what + " value " + std::to_string(*value));
}

}  // namespace
}  // namespace dscalc::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto reader = static_cast<dscalc::fuzz::Reader>(data[0] % 4);
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string fields[3];
    for (int i = 0; i < 3; ++i) {
        const auto end = i < 2 ? rest.find('\n') : std::string_view::npos;
        fields[i] = std::string(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    dscalc::fuzz::Check(reader, fields[0], fields[1], fields[2]);
    return 0;
}
