// Comma-separated values as RFC 4180 describes them: fields separated by
// commas, records by CR LF, a field holding a comma, a quote, CR or LF
// enclosed in double quotes with its quotes doubled. The measures log and
// its exports are written this way and read back the same.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dscalc::csv {

using Record = std::vector<std::string>;

// A field as written: quoted only where it must be.
std::string QuoteField(std::string_view field);

// One record and its CR LF.
std::string FormatRecord(const Record& fields);

// Where a text is not well-formed CSV: the line of the file (from 1, counting
// line breaks inside quoted fields too) and the field (from 1) where reading
// stopped.
class SyntaxError : public std::runtime_error {
public:
    SyntaxError(std::size_t line, std::size_t field, const std::string& what)
        : std::runtime_error(what), line_(line), field_(field) {}
    std::size_t Line() const { return line_; }
    std::size_t Field() const { return field_; }

private:
    std::size_t line_;
    std::size_t field_;
};

// A record with the line of the file it starts on.
struct ReadRecord {
    std::size_t line;
    Record fields;
};

// Every record of a text. Records may end in CR LF, LF or CR; the last may
// have no line end. A UTF-8 byte-order mark at the start is passed over, and
// blank lines (no field at all) are skipped. Bytes are kept as they are.
// Throws SyntaxError for a quote inside an unquoted field, a quoted field
// that never closes, or anything but a comma or line end after a closing
// quote.
std::vector<ReadRecord> ParseRecords(std::string_view text);

// Spreadsheets run a cell that starts with =, +, -, @, a tab or a carriage
// return as a formula. A text cell (never a number) that starts with one of
// them, or with the apostrophe itself, is written with an apostrophe in
// front, which a spreadsheet shows as text; reading takes the apostrophe
// off again, so every text survives a round trip unchanged.
std::string GuardText(std::string_view text);
std::string UnguardText(std::string_view cell);

}  // namespace dscalc::csv
