#include "table.h"

#include "common/measures/csv.h"

namespace dscalc::cli {

TableWriter::TableWriter(std::ostream& out, Format format, std::vector<std::string> columns)
    : out_(out), format_(format), columns_(std::move(columns)) {
    if (format_ == Format::Csv) out_ << csv::FormatRecord(columns_);
    if (!out_) throw OutputClosed{};
}

void AppendJsonString(std::string& to, const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    to += '"';
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            to += '\\';
            to += c;
        } else if (byte < 0x20) {
            to += "\\u00";
            to += kHex[byte >> 4];
            to += kHex[byte & 0xf];
        } else {
            to += c;
        }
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
