// Comma-separated values as RFC 4180 describes them: fields separated by
// commas, records by CR LF, a field holding a comma, a quote, CR or LF
// enclosed in double quotes with its quotes doubled. The measures log and
// its exports are written this way and read back the same.
#pragma once

#include <cstddef>
#include <deque>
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

// A record as ParseRecords reads it, without a copy of its fields: each
// field lies in the text (unquoted, or quoted without a doubled quote:
// then the bytes between the quotes), or else in a buffer of the reader
// that holds it until the next record; `raw` is the record's bytes in the
// text, its line end included.
struct RecordView {
    std::size_t line;
    std::string_view raw;
    std::vector<std::string_view> fields;
    std::vector<bool> quoted;  // whether each field was written in quotes
};

// ParseRecords one record at a time, in the text's order, for a long text
// (the measures log): `each` sees every record, and the SyntaxError is the
// same, thrown when reading reaches it.
template <typename Each>
void ForEachRecord(std::string_view text, Each&& each);

// Whether a field that QuoteField or GuardText would write otherwise.
bool NeedsQuotes(std::string_view field);
bool NeedsGuard(std::string_view text);

// Spreadsheets run a cell that starts with =, +, -, @, a tab or a carriage
// return as a formula. A text cell (never a number) that starts with one of
// them, or with the apostrophe itself, is written with an apostrophe in
// front, which a spreadsheet shows as text; reading takes the apostrophe
// off again, so every text survives a round trip unchanged.
std::string GuardText(std::string_view text);
std::string UnguardText(std::string_view cell);

namespace detail {

// Reads the record at `i`, moving `i` and `line` past it.
void ReadRecordAt(std::string_view text, std::size_t& i, std::size_t& line, RecordView& record,
                  std::deque<std::string>& unquoted);
std::size_t SkipBlankLines(std::string_view text, std::size_t i, std::size_t& line);

}  // namespace detail

template <typename Each>
void ForEachRecord(std::string_view text, Each&& each) {
    std::size_t i = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    std::size_t line = 1;
    RecordView record;
    std::deque<std::string> unquoted;
    for (i = detail::SkipBlankLines(text, i, line); i < text.size();
         i = detail::SkipBlankLines(text, i, line)) {
        detail::ReadRecordAt(text, i, line, record, unquoted);
        each(static_cast<const RecordView&>(record));
    }
}

}  // namespace dscalc::csv
