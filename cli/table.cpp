#include "table.h"

#include "common/measures/csv.h"

namespace dscalc::cli {

TableWriter::TableWriter(std::ostream& out, Format format, std::vector<std::string> columns)
    : out_(out), format_(format), columns_(std::move(columns)) {
    if (format_ == Format::Csv) out_ << csv::FormatRecord(columns_);
    if (!out_) throw OutputClosed{};
}

namespace {

// The length of the well-formed UTF-8 sequence at text[i], or 0 when the byte
// there starts none (RFC 3629, section 4: no overlong forms, no surrogates,
// nothing beyond U+10FFFF).
std::size_t Utf8Sequence(const std::string& text, std::size_t i) {
    const auto byte = [&](std::size_t at) {
        return at < text.size() ? static_cast<unsigned char>(text[at]) : 0u;
    };
    const unsigned first = byte(i);
    const auto tail = [&](std::size_t at) { return (byte(at) & 0xC0u) == 0x80u; };
    if (first < 0x80) return 1;
    if (first >= 0xC2 && first <= 0xDF) return tail(i + 1) ? 2 : 0;
    if (first >= 0xE0 && first <= 0xEF) {
        const unsigned second = byte(i + 1);
        const unsigned low = first == 0xE0 ? 0xA0 : 0x80, high = first == 0xED ? 0x9F : 0xBF;
        return second >= low && second <= high && tail(i + 2) ? 3 : 0;
    }
    if (first >= 0xF0 && first <= 0xF4) {
        const unsigned second = byte(i + 1);
        const unsigned low = first == 0xF0 ? 0x90 : 0x80, high = first == 0xF4 ? 0x8F : 0xBF;
        return second >= low && second <= high && tail(i + 2) && tail(i + 3) ? 4 : 0;
    }
    return 0;
}

}  // namespace

void AppendJsonString(std::string& to, const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    to += '"';
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            to += '\\';
            to += c;
        } else if (byte < 0x20) {
            to += "\\u00";
            to += kHex[byte >> 4];
            to += kHex[byte & 0xf];
        } else if (const std::size_t length = Utf8Sequence(text, i); length > 1) {
            to.append(text, i, length);
            i += length;
            continue;
        } else if (length == 0) {
            // JSON text is Unicode (RFC 8259, section 8.1): a byte of no
            // character is the replacement character, one for each byte.
            to += "\\ufffd";
        } else {
            to += c;
        }
        ++i;
    }
    to += '"';
}

void TableWriter::Row(const std::vector<std::string>& cells) {
    line_.clear();
    switch (format_) {
    case Format::Tabs:
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i) line_ += '\t';
            // A tab or line break inside a cell (a name) would split it.
            const std::size_t start = line_.size();
            line_ += cells[i];
            for (std::size_t at = line_.find_first_of("\t\n\r", start); at != std::string::npos;
                 at = line_.find_first_of("\t\n\r", at + 1)) {
                line_[at] = ' ';
            }
        }
        line_ += '\n';
        break;
    case Format::Csv:
        line_ = csv::FormatRecord(cells);
        break;
    case Format::Json:
        line_ += '{';
        for (std::size_t i = 0; i < cells.size() && i < columns_.size(); ++i) {
            if (i) line_ += ',';
            AppendJsonString(line_, columns_[i]);
            line_ += ':';
            AppendJsonString(line_, cells[i]);
        }
        line_ += "}\n";
        break;
    }
    out_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
    if (!out_) throw OutputClosed{};
}

}  // namespace dscalc::cli
