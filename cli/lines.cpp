#include "lines.h"

#include <cstring>

#include "common/measures/csv.h"

namespace dscalc::cli {

namespace {
constexpr std::size_t kChunkBytes = 64 * 1024;

bool Blank(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(const std::string& text) {
    std::size_t first = 0, last = text.size();
    while (first < last && Blank(text[first])) ++first;
    while (last > first && Blank(text[last - 1])) --last;
    return text.substr(first, last - first);
}
}  // namespace

LineReader::LineReader(std::istream& in, std::size_t maxLineBytes)
    : in_(in), maxLineBytes_(maxLineBytes), buffer_(kChunkBytes) {}

bool LineReader::Fill() {
    next_ = 0;
    end_ = 0;
    if (!in_) return false;
    in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    end_ = static_cast<std::size_t>(in_.gcount());
    return end_ > 0;
}

LineReader::Status LineReader::Next(std::string& line) {
    line.clear();
    bool tooLong = false;
    bool any = false;  // a byte of this line, or its LF, has been seen
    for (;;) {
        if (next_ == end_ && !Fill()) {
            if (!any) return Status::End;
            break;
        }
        any = true;
        const char* start = buffer_.data() + next_;
        const std::size_t available = end_ - next_;
        const void* lf = std::memchr(start, '\n', available);
        const std::size_t length =
            lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - start) : available;
        if (!tooLong) {
            if (line.size() + length > maxLineBytes_ + 1) {
                // One byte over is kept for a CR before the LF.
                tooLong = true;
                line.clear();
                line.shrink_to_fit();
            } else {
                line.append(start, length);
            }
        }
        next_ += length;
        if (lf) {
            ++next_;
            break;
        }
    }
    ++number_;
    if (!tooLong && !line.empty() && line.back() == '\r') line.pop_back();
    if (!tooLong && line.size() > maxLineBytes_) tooLong = true;
    if (tooLong) {
        line.clear();
        return Status::TooLong;
    }
    return Status::Line;
}

std::optional<std::string> NotText(const std::string& line) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
    const std::size_t size = line.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char c = bytes[i];
        if (c == 0) return "a NUL byte";
        if ((c < 0x20 && c != '\t') || c == 0x7f) return "control characters";
        if (c < 0x80) {
            ++i;
            continue;
        }
        // A UTF-8 sequence: its length from the lead byte, then continuation
        // bytes, the shortest form only and no surrogates.
        std::size_t more = 0;
        unsigned int code = 0;
        if (c >= 0xc2 && c <= 0xdf) {
            more = 1;
            code = c & 0x1f;
        } else if (c >= 0xe0 && c <= 0xef) {
            more = 2;
            code = c & 0x0f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            more = 3;
            code = c & 0x07;
        } else {
            return "bytes that are not UTF-8";
        }
        if (i + more >= size) return "bytes that are not UTF-8";
        for (std::size_t k = 1; k <= more; ++k) {
            if ((bytes[i + k] & 0xc0) != 0x80) return "bytes that are not UTF-8";
            code = (code << 6) | (bytes[i + k] & 0x3f);
        }
        if ((more == 2 && (code < 0x800 || (code >= 0xd800 && code <= 0xdfff))) ||
            (more == 3 && (code < 0x10000 || code > 0x10ffff))) {
            return "bytes that are not UTF-8";
        }
        i += more + 1;
    }
    return std::nullopt;
}

bool SkippedLine(const std::string& line) {
    for (char c : line) {
        if (Blank(c)) continue;
        return c == '#';
    }
    return true;
}

Separation Settle(Separation separation, const std::string& line) {
    if (separation != Separation::Auto) return separation;
    return line.find_first_of(",\"") != std::string::npos ? Separation::Csv : Separation::Words;
}

SplitLine SplitValues(const std::string& line, Separation separation) {
    SplitLine split;
    SplitValues(line, separation, split);
    return split;
}

void SplitValues(const std::string& line, Separation separation, SplitLine& split) {
    split.fault.clear();
    std::size_t count = 0;
    const auto add = [&](const char* text, std::size_t length) {
        if (split.values.size() <= count) split.values.emplace_back();
        split.values[count++].assign(text, length);
    };
    if (Settle(separation, line) == Separation::Csv) {
        try {
            const std::vector<csv::ReadRecord> records = csv::ParseRecords(line);
            if (!records.empty()) {
                for (const std::string& field : records.front().fields) {
                    const std::string trimmed = Trimmed(field);
                    add(trimmed.data(), trimmed.size());
                }
            }
        } catch (const csv::SyntaxError& error) {
            split.fault = "not well-formed CSV (" + std::string(error.what()) + ")";
        }
    } else {
        std::size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && Blank(line[i])) ++i;
            const std::size_t start = i;
            while (i < line.size() && !Blank(line[i])) ++i;
            if (i > start) add(line.data() + start, i - start);
        }
    }
    split.values.resize(count);
}

}  // namespace dscalc::cli
