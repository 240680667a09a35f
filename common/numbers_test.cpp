#include "common/numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "common/testing/scripted_dialogs.h"

namespace dscalc {
namespace {

struct NumberCase {
    const char* text;
    double value;
};

TEST(ReadNumber, ReadsWholeNumbers) {
    const NumberCase cases[] = {
        {"", 0.0},
        {"   ", 0.0},
        {"   -3.5", -3.5},
        {"-3.5 ", -3.5},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e2", 100.0},
        {"1E-2", 0.01},
        {"+7", 7.0},
        {"-0.25", -0.25},
        {"12.20", 12.2},
        {"  42  ", 42.0},
        {"1.5e+3", 1500},
        {"0.1", 0.1},
        {"359.999", 359.999},
        {"1e-400", 0.0},
        {"000123.4500", 123.45},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadNumber(c.text), c.value) << "'" << c.text << "'";
    }
}

TEST(ReadNumber, NegativeZeroKeepsItsSign) {
    EXPECT_TRUE(std::signbit(ReadNumber("-0")));
    EXPECT_TRUE(std::signbit(ReadNumber("-0.0")));
    EXPECT_FALSE(std::signbit(ReadNumber("0")));
}

TEST(ReadNumber, IsCorrectlyRounded) {
    EXPECT_EQ(ReadNumber("0.1"), 0.1);
    EXPECT_EQ(ReadNumber("2451545.0"), 2451545.0);
    EXPECT_EQ(ReadNumber("1.7976931348623157e308"), std::numeric_limits<double>::max());
}

TEST(ReadNumber, RefusesTextThatIsNotANumber) {
    const char* refused[] = {"12.5x", "1,5", "-3a", "5-",   "-",   "+",     ".",
                             "e5",    "1e",  "1e+", "1e5x", "--1", "1.2.3", "\t1",
                             "0x10",  "abc", "1 2", "nan",  "inf", "1..2"};
    for (const char* text : refused) {
        try {
            ReadNumber(text);
            ADD_FAILURE() << "'" << text << "' was read as a number";
        } catch (const InputRefused& refusal) {
            EXPECT_EQ(refusal.Text(), "'" + std::string(text) + "' is not a valid number. ");
            EXPECT_EQ(refusal.Caption(), "Input Error");
        }
    }
}

TEST(ReadNumber, BeyondTheDoubleRangeIsOverflow) {
    for (const char* text : {"1e309", "-1e400", "123456789e99999999999", "0.0001e313"}) {
        try {
            ReadNumber(text);
            ADD_FAILURE() << text;
        } catch (const Fault& fault) {
            EXPECT_EQ(fault.Kind(), FaultKind::Overflow) << text;
        }
    }
    EXPECT_EQ(ReadNumber("0e99999"), 0.0);
}

TEST(ParseNumber, TellsNumbersFromOtherText) {
    EXPECT_EQ(ParseNumber(" 12.5 "), 12.5);
    EXPECT_EQ(ParseNumber(""), 0.0);
    EXPECT_FALSE(ParseNumber("12.5x"));
}

TEST(ReadInteger, ReadsWholeNumbers) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"", 0},
        {" 42", 42},
        {"42 ", 42},
        {"-7", -7},
        {"+7", 7},
        {"$1F", 31},
        {"x1f", 31},
        {"X1F", 31},
        {"0x10", 16},
        {"0X10", 16},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"007", 7},
        {"   ", 0},
        {"$7FFFFFFF", 2147483647},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadInteger(c.text), c.value) << "'" << c.text << "'";
    }
}

TEST(ReadInteger, RefusesTextThatIsNotAWholeNumber) {
    const char* refused[] = {"3.7",
                             "-12a",
                             "12x",
                             "-",
                             "+",
                             "$",
                             "0x",
                             "-$1F",
                             "1e3",
                             "2147483648",
                             "-2147483649",
                             "$80000000",
                             "99999999999999999999",
                             "1 2",
                             "5-"};
    for (const char* text : refused) {
        try {
            ReadInteger(text);
            ADD_FAILURE() << "'" << text << "' was read as a whole number";
        } catch (const InputRefused& refusal) {
            EXPECT_EQ(refusal.Text(), "'" + std::string(text) + "' is not a valid whole number. ");
            EXPECT_EQ(refusal.Caption(), "Input Error");
        }
    }
}

struct FormatCase {
    double value;
    int width;
    int decimals;
    const char* text;
};

const FormatCase kFormatCases[] = {
    {1234.5678, 3, 3, "1234.568"},
    {0.5, 3, 3, "0.500"},
    {-0.0004, 3, 3, "0.000"},
    {-0.0, 3, 3, "0.000"},
    {0.0625, 3, 3, "0.063"},
    {1999.99999, 4, 3, "2000.000"},
    {-122.5, 4, 5, "-122.50000"},
    {1, 1, 0, "1"},
    {0, 1, 0, "0"},
    {-5.5, 3, 1, "-5.5"},
    {9.9996, 3, 3, "10.000"},
    {2.5, 1, 0, "3"},
    {-2.5, 1, 0, "-3"},
    {5, 2, 0, " 5"},
    {7.25, 3, 3, "7.250"},
    {0.6, 3, 3, "0.600"},
    {0.14142135623730953, 3, 3, "0.141"},
    {-33.866666666666667, 3, 5, "-33.86667"},
    {151.20833333333334, 4, 5, "151.20833"},
    {-179.99999972222223, 4, 5, "-180.00000"},
    {-3.75, 3, 1, "-3.8"},
    {10, 3, 1, "10.0"},
    {0.0005, 3, 3, "0.001"},
    {0.00049999, 3, 3, "0.000"},
    {2000.0012775, 4, 3, "2000.001"},
    {123456789012.5, 3, 0, "123456789013"},
    {1e20, 1, 0, "100000000000000000000"},
    {1e35, 1, 0, "99999999999999996900000000000000000"},  // 18 digits, then zeros
    {0.05, 8, 1, "     0.1"},
    {1e40, 3, 3, " 1.0E+0040"},
    {-1.25e-300, 3, 3, "0.000"},
};

void ExpectFormatCases() {
    for (const auto& c : kFormatCases) {
        EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), c.text)
            << c.value << " width " << c.width << " decimals " << c.decimals;
    }
}

TEST(FormatFixed, WritesFixedPointText) { ExpectFormatCases(); }

// A Qt program runs in the locale of its environment; the text of a number
// is the same in every one, and so is what a text reads as.
TEST(FormatFixed, NeitherWritingNorReadingFollowsTheLocale) {
    testing::ForeignLocale locale;
    ASSERT_TRUE(locale.Active());
    ExpectFormatCases();
    EXPECT_EQ(ReadNumber("0.5"), 0.5);
    EXPECT_EQ(ReadNumber(" -1.25e-2 "), -0.0125);
    EXPECT_FALSE(ParseNumber("0,5"));
    EXPECT_FALSE(
        ParseNumber("0\xd9\xab"
                    "5"))
        << "the locale's own decimal mark is not one";
    EXPECT_EQ(ReadInteger("-42"), -42);
}

// A figure that rounds to zero at the places shown has no sign, with the
// same padding as any other; one that keeps a digit keeps its sign.
TEST(FormatFixed, WritesNoSignOnAFigureThatRoundsToZero) {
    const FormatCase cases[] = {
        {-0.0004, 7, 3, "  0.000"},
        {-0.0005, 7, 3, " -0.001"},
        {-0.00049999, 1, 3, "0.000"},
        {-0.0, 2, 0, " 0"},
        {-0.4, 3, 0, "  0"},
        {-0.5, 3, 0, " -1"},
        {-0.04, 5, 1, "  0.0"},
        {-0.000001, 3, 5, "0.00000"},  // a latitude written to the location file
        {-1e-20, 0, 18, "0.000000000000000000"},
        {-1e-18, 0, 18, "-0.000000000000000001"},
        {-4.2e-320, 4, 3, "0.000"},  // below the normal doubles
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), c.text)
            << c.value << " width " << c.width << " decimals " << c.decimals;
    }
}

// The whole units of a sexagesimal value keep the sign of the value they
// came from, also when they are 0.
TEST(FormatFixedSigned, KeepsTheMinusSignOfNegativeZero) {
    const FormatCase cases[] = {
        {-0.0, 2, 0, "-0"},          {0.0, 2, 0, " 0"},  {-0.4, 3, 0, " -0"},
        {-7.0, 2, 0, "-7"},          {12.0, 2, 0, "12"}, {-0.0004, 0, 3, "-0.000"},
        {-1e40, 3, 3, "-1.0E+0040"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFixedSigned(c.value, c.width, c.decimals), c.text)
            << c.value << " width " << c.width << " decimals " << c.decimals;
    }
}

TEST(FormatFixed, UsesExponentFormFrom1e36) {
    EXPECT_EQ(FormatFixed(1e40, 3, 3), " 1.0E+0040");
    EXPECT_EQ(FormatFixed(-1e40, 3, 3), "-1.0E+0040");
    EXPECT_EQ(FormatFixed(1e36, 3, 0), " 1.0E+0036");
    EXPECT_EQ(FormatFixed(1.25e300, 12, 3), " 1.250E+0300");
    EXPECT_EQ(FormatFixed(9.96e40, 3, 3), " 1.0E+0041");
    EXPECT_EQ(FormatFixed(1e40, 14, 3), " 1.00000E+0040");
}

TEST(FormatFixed, RoundsTheEighteenDigitTextNotTheBinaryValue) {
    // 1.0005 is held as 1.0004999999999999893...; at 18 digits it is
    // 1.00049999999999999, which rounds down; 0.0625 is exact and rounds up.
    EXPECT_EQ(FormatFixed(1.0005, 1, 3), "1.000");
    EXPECT_EQ(FormatFixed(0.0625, 1, 3), "0.063");
    // 2.675 is 2.67499999999999982236431605997495353221893310546875.
    EXPECT_EQ(FormatFixed(2.675, 1, 2), "2.67");
}

// The 18 digits are worked out in integers for the figures windows show;
// the cases where that could go wrong: an exact tie at the 18th digit (to
// even, as to_chars has it), the last double below a power of ten, and the
// ends of the range.
TEST(FormatFixed, EighteenDigitsOfTiesAndPowersOfTen) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {1000 + 1.0 / 32768, 15, "1000.000030517578120"},  // ...578125: 2 stays
        {1000 + 3.0 / 32768, 15, "1000.000091552734380"},  // ...734375: 7 goes up
        {std::nextafter(1000.0, 0.0), 14, "999.99999999999989"},
        {std::nextafter(1e-5, 0.0), 18, "0.000010000000000000"},
        {std::nextafter(1e16, 0.0), 3, "9999999999999998.000"},
        {1e17, 0, "100000000000000000"},
        {1e-10, 18, "0.000000000100000000"},
        {0.1, 18, "0.100000000000000006"},
        {123456789.0000005, 6, "123456789.000001"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFixed(c.value, 0, c.decimals), c.text) << c.text;
    }
}

// The text FormatFixed has always written, worked out the plain way: the
// 18 significant digits from to_chars, laid out by power of ten and rounded
// half away from zero at the last decimal kept. The integer shortcut for
// the usual magnitudes must agree with it on every figure.
std::string PlainFixed(double value, int decimals) {
    const double magnitude = std::fabs(value);
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 17);
    const std::string text(buffer, written.ptr);
    const auto e = text.find('e');
    const std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    const int exponent = magnitude == 0.0 ? 0 : std::stoi(text.substr(e + 1));
    const int top = std::max(exponent, 0);
    std::string laid;
    for (int power = top; power >= -decimals - 1; --power) {
        const int index = exponent - power;
        laid += (index >= 0 && index < 18) ? digits[index] : '0';
    }
    const bool up = laid.back() >= '5';
    laid.pop_back();
    int integerDigits = top + 1;
    if (up) {
        std::size_t i = laid.size();
        while (i > 0 && laid[i - 1] == '9') laid[--i] = '0';
        if (i == 0) {
            laid.insert(laid.begin(), '1');
            ++integerDigits;
        } else {
            ++laid[i - 1];
        }
    }
    std::string whole = laid.substr(0, integerDigits);
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    const bool shownZero = laid.find_first_not_of('0') == std::string::npos;
    std::string out = std::signbit(value) && !shownZero ? "-" : "";
    out += whole;
    if (decimals > 0) out += "." + laid.substr(integerDigits);
    return out;
}

TEST(FormatFixed, AgreesWithThePlainLayoutOfEighteenDigits) {
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> power(-12.0, 20.0);
    std::uniform_int_distribution<int> places(0, 18);
    std::uniform_int_distribution<std::int64_t> numerator(-(std::int64_t{1} << 40),
                                                          std::int64_t{1} << 40);
    std::uniform_int_distribution<int> shift(0, 50);
    for (int i = 0; i < 300000; ++i) {
        // Values spread over every magnitude, and dyadic fractions, whose
        // decimal expansions end and so tie at some digit.
        const double value =
            i % 2 == 0 ? std::pow(10.0, power(random)) * (i % 4 == 0 ? 1 : -1)
                       : std::ldexp(static_cast<double>(numerator(random)), -shift(random));
        const int decimals = places(random);
        ASSERT_EQ(FormatFixed(value, 0, decimals), PlainFixed(value, decimals))
            << std::hexfloat << value << " at " << decimals << " decimals";
    }
}

}  // namespace
}  // namespace dscalc
