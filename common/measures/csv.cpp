#include "csv.h"

namespace dscalc::csv {

std::string QuoteField(std::string_view field) {
    if (!NeedsQuotes(field)) return std::string(field);
    std::string quoted = "\"";
    for (char c : field) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string FormatRecord(const Record& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) line += ',';
        line += QuoteField(fields[i]);
    }
    line += "\r\n";
    return line;
}

namespace detail {

namespace {

// CR LF, LF or a lone CR at `at`; the index after it.
std::size_t EndOfLine(std::string_view text, std::size_t at) {
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') return at + 2;
    return at + 1;
}

}  // namespace

std::size_t SkipBlankLines(std::string_view text, std::size_t i, std::size_t& line) {
    while (i < text.size() && (text[i] == '\r' || text[i] == '\n')) {
        i = EndOfLine(text, i);
        ++line;
    }
    return i;
}

void ReadRecordAt(std::string_view text, std::size_t& i, std::size_t& line, RecordView& record,
                  std::deque<std::string>& unquoted) {
    const std::size_t start = i;
    record.line = line;
    record.fields.clear();
    record.quoted.clear();
    std::size_t buffers = 0;
    for (;;) {
        const std::size_t fieldNumber = record.fields.size() + 1;
        if (i < text.size() && text[i] == '"') {
            const std::size_t openedOn = line;
            const std::size_t first = ++i;
            std::string* own = nullptr;  // once a doubled quote is met
            std::size_t copiedTo = first;
            bool closed = false;
            while (i < text.size()) {
                const char c = text[i];
                if (c == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        if (!own) {
                            if (unquoted.size() <= buffers) unquoted.emplace_back();
                            own = &unquoted[buffers++];
                            own->clear();
                        }
                        own->append(text.substr(copiedTo, i + 1 - copiedTo));
                        i += 2;
                        copiedTo = i;
                        continue;
                    }
                    closed = true;
                    break;
                }
                if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
                    ++line;
                ++i;
            }
            if (!closed)
                throw SyntaxError(openedOn, fieldNumber, "a quoted field that is never closed");
            if (own) {
                own->append(text.substr(copiedTo, i - copiedTo));
                record.fields.emplace_back(*own);
            } else {
                record.fields.push_back(text.substr(first, i - first));
            }
            record.quoted.push_back(true);
            ++i;
            if (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n')
                throw SyntaxError(line, fieldNumber, "text after the closing quote of a field");
        } else {
            const std::size_t first = i;
            while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                if (text[i] == '"')
                    throw SyntaxError(line, fieldNumber,
                                      "a quote inside a field that is not quoted");
                ++i;
            }
            record.fields.push_back(text.substr(first, i - first));
            record.quoted.push_back(false);
        }
        if (i < text.size() && text[i] == ',') {
            ++i;
            continue;
        }
        if (i < text.size()) {
            i = EndOfLine(text, i);
            ++line;
        }
        break;
    }
    record.raw = text.substr(start, i - start);
}

}  // namespace detail

std::vector<ReadRecord> ParseRecords(std::string_view text) {
    std::vector<ReadRecord> records;
    ForEachRecord(text, [&records](const RecordView& view) {
        ReadRecord record{view.line, {}};
        record.fields.reserve(view.fields.size());
        for (std::string_view field : view.fields) record.fields.emplace_back(field);
        records.push_back(std::move(record));
    });
    return records;
}

bool NeedsQuotes(std::string_view field) {
    return field.find_first_of(",\"\r\n") != std::string_view::npos;
}

bool NeedsGuard(std::string_view text) {
    if (text.empty()) return false;
    switch (text.front()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
    case '\'':
        return true;
    default:
        return false;
    }
}

std::string GuardText(std::string_view text) {
    return NeedsGuard(text) ? "'" + std::string(text) : std::string(text);
}

std::string UnguardText(std::string_view cell) {
    if (cell.size() >= 2 && cell.front() == '\'' && NeedsGuard(cell.substr(1)))
        return std::string(cell.substr(1));
    return std::string(cell);
}

}  // namespace dscalc::csv
