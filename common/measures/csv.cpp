#include "csv.h"

namespace dscalc::csv {

std::string QuoteField(std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(field);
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

std::vector<ReadRecord> ParseRecords(std::string_view text) {
    std::vector<ReadRecord> records;
    std::size_t i = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    std::size_t line = 1;
    const auto endOfLine = [&](std::size_t at) {
        // CR LF, LF or a lone CR; returns the index after it.
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') return at + 2;
        return at + 1;
    };
    while (i < text.size()) {
        if (text[i] == '\r' || text[i] == '\n') {  // a blank line
            i = endOfLine(i);
            ++line;
            continue;
        }
        ReadRecord record{line, {}};
        bool recordDone = false;
        while (!recordDone) {
            std::string field;
            const std::size_t fieldNumber = record.fields.size() + 1;
            if (i < text.size() && text[i] == '"') {
                const std::size_t openedOn = line;
                ++i;
                bool closed = false;
                while (i < text.size()) {
                    const char c = text[i];
                    if (c == '"') {
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
                        ++line;
                    field += c;
                    ++i;
                }
                if (!closed)
                    throw SyntaxError(openedOn, fieldNumber, "a quoted field that is never closed");
                if (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n')
                    throw SyntaxError(line, fieldNumber, "text after the closing quote of a field");
            } else {
                while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                    if (text[i] == '"')
                        throw SyntaxError(line, fieldNumber,
                                          "a quote inside a field that is not quoted");
                    field += text[i++];
                }
            }
            record.fields.push_back(std::move(field));
            if (i < text.size() && text[i] == ',') {
                ++i;
            } else {
                if (i < text.size()) {
                    i = endOfLine(i);
                    ++line;
                }
                recordDone = true;
            }
        }
        records.push_back(std::move(record));
    }
    return records;
}

namespace {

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

}  // namespace

std::string GuardText(std::string_view text) {
    return NeedsGuard(text) ? "'" + std::string(text) : std::string(text);
}

std::string UnguardText(std::string_view cell) {
    if (cell.size() >= 2 && cell.front() == '\'' && NeedsGuard(cell.substr(1)))
        return std::string(cell.substr(1));
    return std::string(cell);
}

}  // namespace dscalc::csv
