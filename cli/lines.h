// Reading the cases of a list: one line each, from a stream of any length,
// in memory bounded by the longest line kept.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace dscalc::cli {

// A line longer than this is refused unread: a list of cases never needs
// more, and a file of one endless line must not fill the memory.
inline constexpr std::size_t kMaxLineBytes = 64 * 1024;

// Lines end at LF; a CR before it is dropped. The last line may have no LF.
class LineReader {
public:
    explicit LineReader(std::istream& in, std::size_t maxLineBytes = kMaxLineBytes);

    enum class Status {
        Line,     // `line` holds the next line
        TooLong,  // the next line was longer than the limit: passed over, `line` empty
        End,      // nothing more
    };
    Status Next(std::string& line);
    // The number of the line Next gave last, from 1.
    std::size_t Number() const { return number_; }

private:
    bool Fill();

    std::istream& in_;
    std::size_t maxLineBytes_;
    std::vector<char> buffer_;
    std::size_t next_ = 0;
    std::size_t end_ = 0;
    std::size_t number_ = 0;
};

// Why a line is not text ("a NUL byte", "control characters" (tab aside),
// "bytes that are not UTF-8"); nothing when it is text.
std::optional<std::string> NotText(const std::string& line);

// How the values of a line are separated.
enum class Separation {
    Auto,   // CSV when the first line with values holds a comma or a quote, else blanks
    Csv,    // RFC 4180, one record a line
    Words,  // blanks and tabs; "12,5" is one value
};

// A line with nothing to read: blank, or a comment from "#".
bool SkippedLine(const std::string& line);

// The values of one line, each without blanks at its ends; the reason when
// the line does not read (CSV that is not well-formed).
struct SplitLine {
    std::vector<std::string> values;
    std::string fault;
};
SplitLine SplitValues(const std::string& line, Separation separation);
// The same into `split`, whose strings are reused.
void SplitValues(const std::string& line, Separation separation, SplitLine& split);

// What Auto becomes for a list whose first line with values is `line`.
Separation Settle(Separation separation, const std::string& line);

}  // namespace dscalc::cli
