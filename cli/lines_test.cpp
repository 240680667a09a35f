#include "cli/lines.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/table.h"

namespace dscalc::cli {
namespace {

// Every line a reader gives, a too-long one as "<too long>".
std::vector<std::string> ReadAll(const std::string& text, std::size_t max) {
    std::istringstream in(text);
    LineReader reader(in, max);
    std::vector<std::string> lines;
    std::string line;
    for (;;) {
        const LineReader::Status status = reader.Next(line);
        if (status == LineReader::Status::End) break;
        lines.push_back(status == LineReader::Status::TooLong ? "<too long>" : line);
        EXPECT_EQ(reader.Number(), lines.size());
    }
    return lines;
}

using Lines = std::vector<std::string>;

TEST(LineReader, SplitsAtLineFeedsAndDropsTheCarriageReturnBeforeOne) {
    struct Case {
        std::string text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"\n", {""}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\n", {"a\rb"}},  // a lone CR is a byte of the line (and refused as not text)
        {"\n\nx\n", {"", "", "x"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadAll(c.text, 100), c.lines) << c.text;
}

TEST(LineReader, RefusesALineOverTheLimitAndGoesOnWithTheNext) {
    EXPECT_EQ(ReadAll("12345678\n123456789\nok\n", 8), (Lines{"12345678", "<too long>", "ok"}));
    // The CR of a CR LF does not count; a line at the limit with it is kept.
    EXPECT_EQ(ReadAll("12345678\r\n123456789\r\n", 8), (Lines{"12345678", "<too long>"}));
    EXPECT_EQ(ReadAll("123456789", 8), (Lines{"<too long>"}));
    // Lines across the reader's buffer of 64 KiB, one far longer than it.
    const std::string longer(200 * 1024, 'x');
    const std::string kept(kMaxLineBytes, 'y');
    EXPECT_EQ(ReadAll(longer + "\n" + kept + "\nz", kMaxLineBytes),
              (Lines{"<too long>", kept, "z"}));
}

TEST(LineText, RefusesControlCharactersAndWhatIsNotUtf8) {
    struct Case {
        std::string line;
        const char* why;  // nullptr: text
    } cases[] = {
        {"1957 10 4\t19", nullptr},
        {"\xc2\xb0 \xe2\x80\x9d \xf0\x9f\x8c\x9f", nullptr},  // °, ”, a star
        {std::string("12\0 5", 5), "a NUL byte"},
        {"a\rb", "control characters"},
        {"\x1b[1m", "control characters"},
        {"\x7f", "control characters"},
        {"\xff\xfe", "bytes that are not UTF-8"},
        {"\xc0\xaf", "bytes that are not UTF-8"},          // an overlong "/"
        {"\xed\xa0\x80", "bytes that are not UTF-8"},      // a surrogate
        {"\xe2\x80", "bytes that are not UTF-8"},          // cut short at the end
        {"\xf4\x90\x80\x80", "bytes that are not UTF-8"},  // beyond U+10FFFF
    };
    for (const Case& c : cases) {
        const auto why = NotText(c.line);
        if (c.why) {
            EXPECT_EQ(why.value_or("text"), c.why) << c.line;
        } else {
            EXPECT_FALSE(why) << c.line << ": " << *why;
        }
    }
}

TEST(LineValues, SplitByBlanksOrAsCsv) {
    struct Case {
        std::string line;
        Separation separation;
        std::vector<std::string> values;
        std::string fault;
    } cases[] = {
        {"  1957 10\t4  ", Separation::Auto, {"1957", "10", "4"}, ""},
        {"12,5 3", Separation::Words, {"12,5", "3"}, ""},
        {"12,5 3", Separation::Auto, {"12", "5 3"}, ""},
        {"1,\"12,5\",, 7 ", Separation::Csv, {"1", "12,5", "", "7"}, ""},
        {"1,\"2", Separation::Csv, {}, "not well-formed CSV"},
    };
    for (const Case& c : cases) {
        const SplitLine split = SplitValues(c.line, c.separation);
        EXPECT_EQ(split.values, c.values) << c.line;
        EXPECT_EQ(split.fault.substr(0, c.fault.size()), c.fault) << c.line;
    }
    for (const char* skipped : {"", "   ", "# a comment", "  \t# 1 2 3"}) {
        EXPECT_TRUE(SkippedLine(skipped)) << skipped;
    }
    EXPECT_FALSE(SkippedLine("1 # 2"));
}

// JSON text is UTF-8: well-formed sequences pass as they are, every other
// byte is the replacement character, one for each byte.
TEST(JsonString, EachByteThatIsNotUtf8IsTheReplacementCharacter) {
    const struct {
        std::string text, json;
    } cases[] = {
        {"plain \"quoted\" \\ \t", R"("plain \"quoted\" \\ \u0009")"},
        {"M\xC3\xB6ller \xE2\x80\xB3 \xF0\x9F\x94\xAD",
         "\"M\xC3\xB6ller \xE2\x80\xB3 \xF0\x9F\x94\xAD\""},
        {"f\xFF"
         "01.fits",
         R"("f\ufffd01.fits")"},                                // Latin-1 ÿ, a lone byte
        {"\xC0\xAF", R"("\ufffd\ufffd")"},                      // an overlong '/'
        {"\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"},            // a surrogate
        {"\xF4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},  // beyond U+10FFFF
        {"end \xE2\x82", R"("end \ufffd\ufffd")"},              // cut short at the end
        {"\x80"
         "a",
         R"("\ufffda")"},  // a continuation alone
    };
    for (const auto& c : cases) {
        std::string json;
        AppendJsonString(json, c.text);
        EXPECT_EQ(json, c.json);
    }
}

}  // namespace
}  // namespace dscalc::cli
