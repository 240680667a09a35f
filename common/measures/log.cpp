#include "log.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <thread>

#include "common/angles.h"
#include "common/calendar.h"
#include "common/datafiles.h"
#include "common/faults.h"
#include "common/file_lock.h"
#include "common/numbers.h"
#include "csv.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace dscalc::measures {

namespace fs = std::filesystem;

namespace {

constexpr std::array<ColumnInfo, kColumnCount> kColumns{{
    {"wds", "WDS", true},
    {"discoverer", "Discoverer", true},
    {"epoch", "Epoch", false},
    {"pa", "PA", false},
    {"pa_sd", "PA s.d.", false},
    {"sep", "Sep", false},
    {"sep_sd", "Sep s.d.", false},
    {"n", "N", false},
    {"method", "Method", true},
    {"calculator", "Calculator", true},
    {"ut_date", "UT date", false},
    {"ut_time", "UT time", false},
    {"latitude", "Latitude", false},
    {"longitude", "Longitude", false},
    {"aperture_mm", "Aperture (mm)", false},
    {"notes", "Notes", true},
    {"nights", "Nights", false},
    {"observer", "Observer", true},
}};

constexpr const char* kLogCaption = "Measures Log";

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

CheckedCell Refuse(std::string refusal) { return {std::nullopt, std::move(refusal), {}}; }
CheckedCell Keep(std::string value) { return {std::move(value), {}, {}}; }
// A figure's text and the value it shows, read back from the text kept, so
// that the value is the figure as the log writes it.
CheckedCell KeepFigure(std::string value) {
    const std::optional<double> number = ParseNumber(value);
    return {std::move(value), {}, number};
}

std::string NotANumber(std::string_view typed) {
    return "'" + std::string(typed) + "' is not a valid number. ";
}

// A figure of a column: the number typed, or nothing when it is not one
// (a number beyond the double range is not one either).
std::optional<double> Figure(std::string_view typed) {
    try {
        return ParseNumber(typed);
    } catch (const Fault&) {
        return std::nullopt;
    }
}

CheckedCell FigureCell(std::string_view typed, int decimals, double low, double high,
                       const char* rangeRefusal) {
    const std::optional<double> value = Figure(typed);
    if (!value) return Refuse(NotANumber(typed));
    if (*value < low || *value > high) return Refuse(rangeRefusal);
    return KeepFigure(Trim(FormatFixed(*value, 0, decimals)));
}

bool AllDigits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return !text.empty();
}

CheckedCell DateCell(std::string_view typed) {
    const std::string text = Trim(typed);
    if (text.empty()) return Keep({});
    const CheckedCell refused =
        Refuse("'" + std::string(typed) + "' is not a date written as yyyy-mm-dd. ");
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return refused;
    const std::string_view v(text);
    if (!AllDigits(v.substr(0, 4)) || !AllDigits(v.substr(5, 2)) || !AllDigits(v.substr(8, 2)))
        return refused;
    const int year = std::stoi(text.substr(0, 4));
    const int month = std::stoi(text.substr(5, 2));
    const int day = std::stoi(text.substr(8, 2));
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return refused;
    return Keep(text);
}

CheckedCell TimeCell(std::string_view typed) {
    const std::string text = Trim(typed);
    if (text.empty()) return Keep({});
    const CheckedCell refused =
        Refuse("'" + std::string(typed) + "' is not a time written as hh:mm:ss. ");
    if (text.size() != 8 || text[2] != ':' || text[5] != ':') return refused;
    const std::string_view v(text);
    if (!AllDigits(v.substr(0, 2)) || !AllDigits(v.substr(3, 2)) || !AllDigits(v.substr(6, 2)))
        return refused;
    if (std::stoi(text.substr(0, 2)) > 23 || std::stoi(text.substr(3, 2)) > 59 ||
        std::stoi(text.substr(6, 2)) > 59)
        return refused;
    return Keep(text);
}

[[noreturn]] void RefuseLog(const fs::path& shownPath, std::size_t line, std::size_t field,
                            const std::string& why) {
    std::string where = "line " + std::to_string(line);
    if (field >= 1 && field <= kColumnCount) {
        where +=
            ", column " + std::to_string(field) + " (" + std::string(kColumns[field - 1].key) + ")";
    } else if (field > kColumnCount) {
        where += ", column " + std::to_string(field);
    }
    throw InputRefused("The measures log " + shownPath.string() + " does not read at " + where +
                           ": " + why +
                           "\nIt is left as it is: mend it in a text editor, "
                           "then try again. ",
                       kLogCaption);
}

std::string WithoutFinalBlank(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

const ColumnInfo& InfoOf(Column column) { return kColumns[IndexOf(column)]; }
Column ColumnAt(std::size_t index) { return static_cast<Column>(index); }

bool IsWdsDesignation(std::string_view text) {
    return text.size() == 10 && AllDigits(text.substr(0, 5)) &&
           (text[5] == '+' || text[5] == '-') && AllDigits(text.substr(6, 4));
}

CheckedCell CheckCell(Column column, std::string_view typed) {
    switch (column) {
    case Column::Wds: {
        const std::string text = Trim(typed);
        if (text.empty() || IsWdsDesignation(text)) return Keep(text);
        return Refuse("'" + std::string(typed) +
                      "' is not a WDS designation: five digits, a sign and four digits, as "
                      "06451-1643. ");
    }
    case Column::Discoverer:
    case Column::Observer:
    case Column::Method:
    case Column::Calculator:
        return Keep(Trim(typed));
    case Column::Notes:
        return Keep(std::string(typed));
    case Column::Epoch:
        return FigureCell(typed, 4, -1e6, 1e6, "An epoch is a year between -1000000 and 1000000. ");
    case Column::PositionAngle: {
        const std::optional<double> value = Figure(typed);
        if (!value) return Refuse(NotANumber(typed));
        if (std::abs(*value) > 1e9) return Refuse("A position angle is within a turn. ");
        // Any angle is a direction; it is kept within one turn.
        return KeepFigure(Trim(PositionAngleText(Real(*value), 0, 3)));
    }
    case Column::PositionAngleSd:
        // Left empty where the reduction gives none (the ring micrometer's).
        if (Trim(typed).empty()) return Keep({});
        return FigureCell(typed, 3, 0, 360,
                          "A standard deviation of a position angle is "
                          "between 0 and 360 degrees. ");
    case Column::SeparationSd:
        if (Trim(typed).empty()) return Keep({});
        [[fallthrough]];
    case Column::Separation:
        return FigureCell(typed, 3, 0, 1e9, "A separation is not negative. ");
    case Column::Count: {
        const std::string text = Trim(typed);
        // Empty when not known (an imported mean).
        if (text.empty()) return Keep({});
        if (!AllDigits(text) || text.size() > 9 || std::stoi(text) < 1)
            return Refuse("'" + std::string(typed) +
                          "' is not a number of measures (a whole number from 1). ");
        return KeepFigure(std::to_string(std::stoi(text)));
    }
    case Column::Nights: {
        // Empty: the row is the night of its UT date.
        const std::string text = Trim(typed);
        if (text.empty()) return Keep({});
        if (!AllDigits(text) || text.size() > 9 || std::stoi(text) < 1)
            return Refuse("'" + std::string(typed) +
                          "' is not a number of nights (a whole number from 1). ");
        return KeepFigure(std::to_string(std::stoi(text)));
    }
    case Column::UtDate:
        return DateCell(typed);
    case Column::UtTime:
        return TimeCell(typed);
    case Column::Latitude:
        // Empty for a measure without its site (an imported one).
        if (Trim(typed).empty()) return Keep({});
        return FigureCell(typed, 5, -90, 90, "A latitude is between -90 and 90 degrees. ");
    case Column::Longitude:
        if (Trim(typed).empty()) return Keep({});
        return FigureCell(typed, 5, -180, 360, "A longitude is between -180 and 360 degrees. ");
    case Column::Aperture:
        // Left empty when the observer did not say.
        if (Trim(typed).empty()) return Keep({});
        return FigureCell(typed, 0, 0, 1e5, "An aperture is between 0 and 100000 mm. ");
    }
    return Refuse("Unknown column. ");
}

fs::path LogFilePath() { return DataDirectory() / "measures.csv"; }

// Makes measures from checked cells: the one place that sets a measure's
// texts and figures.
class MeasureMaker {
public:
    using Numbers = std::array<std::optional<double>, kColumnCount>;

    // Cells that lie in `text` as they are: cell i ends at ends[i], and
    // starts one byte after the end of the one before (past its comma), or
    // at `start` for the first, one byte later for each quote around them.
    static Measure InText(std::shared_ptr<const std::string> text, std::size_t start,
                          const std::array<std::uint32_t, kColumnCount>& ends, std::uint32_t quoted,
                          const Numbers& numbers) {
        Measure measure;
        measure.text_ = std::move(text);
        measure.start_ = static_cast<std::uint32_t>(start);
        measure.ends_ = ends;
        measure.quoted_ = quoted;
        SetNumbers(measure, numbers);
        return measure;
    }

    // Cells kept in a text of the measure's own, one after another.
    static Measure OwnCells(const std::array<std::string_view, kColumnCount>& cells,
                            const Numbers& numbers) {
        auto text = std::make_shared<std::string>();
        std::size_t size = 0;
        for (std::string_view cell : cells) size += cell.size() + 1;
        text->reserve(size);
        Measure measure;
        for (std::size_t i = 0; i < kColumnCount; ++i) {
            if (i) *text += ',';
            *text += cells[i];
            measure.ends_[i] = static_cast<std::uint32_t>(text->size());
        }
        measure.text_ = std::move(text);
        SetNumbers(measure, numbers);
        return measure;
    }

private:
    static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

    // A figure every measure has: its cell is never empty once checked.
    static double Required(const Numbers& numbers, Column column) {
        const std::optional<double>& number = numbers[IndexOf(column)];
        if (!number) throw std::logic_error("a measure made from an unchecked cell");
        return *number;
    }
    static double Optional(const Numbers& numbers, Column column) {
        const std::optional<double>& number = numbers[IndexOf(column)];
        return number ? *number : kNone;
    }
    static std::int32_t Whole(const Numbers& numbers, Column column) {
        const std::optional<double>& number = numbers[IndexOf(column)];
        return number ? static_cast<std::int32_t>(*number) : 0;
    }
    static void SetNumbers(Measure& measure, const Numbers& numbers) {
        measure.epoch_ = Required(numbers, Column::Epoch);
        measure.pa_ = Required(numbers, Column::PositionAngle);
        measure.separation_ = Required(numbers, Column::Separation);
        measure.paSd_ = Optional(numbers, Column::PositionAngleSd);
        measure.separationSd_ = Optional(numbers, Column::SeparationSd);
        measure.latitude_ = Optional(numbers, Column::Latitude);
        measure.longitude_ = Optional(numbers, Column::Longitude);
        measure.aperture_ = Optional(numbers, Column::Aperture);
        measure.count_ = Whole(numbers, Column::Count);
        measure.nights_ = Whole(numbers, Column::Nights);
    }
};

std::string_view Measure::Text(Column column) const {
    if (!text_) return {};
    const std::size_t i = IndexOf(column);
    const auto quoted = [this](std::size_t k) -> std::size_t { return (quoted_ >> k) & 1u; };
    const std::size_t begin =
        i == 0 ? start_ + quoted(0) : ends_[i - 1] + 1 + quoted(i - 1) + quoted(i);
    return std::string_view(*text_).substr(begin, ends_[i] - begin);
}

Row Measure::Cells() const {
    Row row;
    for (std::size_t i = 0; i < kColumnCount; ++i) row[i] = std::string(Text(ColumnAt(i)));
    return row;
}

CheckedMeasure CheckMeasure(const Row& typed) {
    Row cells;
    std::array<std::string_view, kColumnCount> views;
    MeasureMaker::Numbers numbers;
    for (std::size_t i = 0; i < kColumnCount; ++i) {
        CheckedCell checked = CheckCell(ColumnAt(i), typed[i]);
        if (!checked.value) return {std::nullopt, ColumnAt(i), std::move(checked.refusal)};
        cells[i] = std::move(*checked.value);
        views[i] = cells[i];
        numbers[i] = checked.number;
    }
    return {MeasureMaker::OwnCells(views, numbers), Column::Wds, {}};
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int DigitsValue(std::string_view digits) {
    int value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

// A figure written as FormatFixed writes it at these decimals, within the
// range its column takes: an optional minus, the units without a leading
// zero, the point and exactly the decimals, never a negative zero. At most
// 15 digits, so that the figure's value written again at its decimals is
// this very text.
std::optional<double> AsFixed(std::string_view text, std::size_t decimals, double low,
                              double high) {
    std::size_t i = !text.empty() && text.front() == '-' ? 1 : 0;
    const std::size_t units = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    const std::size_t unitDigits = i - units;
    if (unitDigits == 0 || (unitDigits > 1 && text[units] == '0')) return std::nullopt;
    if (decimals > 0) {
        if (i >= text.size() || text[i] != '.') return std::nullopt;
        const std::size_t first = ++i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        if (i - first != decimals) return std::nullopt;
    }
    if (i != text.size() || unitDigits + decimals > 15) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if ((units == 1 && value == 0) || value < low || value > high) return std::nullopt;
    return value;
}

// A count written as CheckCell keeps it: a whole number from 1, no leading
// zero, at most 9 digits.
std::optional<double> AsCount(std::string_view text) {
    if (text.empty() || text.size() > 9 || text.front() == '0') return std::nullopt;
    for (char c : text) {
        if (!IsDigit(c)) return std::nullopt;
    }
    return DigitsValue(text);
}

bool HasEdgeBlanks(std::string_view text) {
    return !text.empty() && (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' ||
                             text.back() == '\t');
}

bool IsKeptDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (!IsDigit(text[i])) return false;
    }
    const int year = DigitsValue(text.substr(0, 4));
    const int month = DigitsValue(text.substr(5, 2));
    const int day = DigitsValue(text.substr(8, 2));
    return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

bool IsKeptTime(std::string_view text) {
    if (text.size() != 8 || text[2] != ':' || text[5] != ':') return false;
    for (std::size_t i : {0, 1, 3, 4, 6, 7}) {
        if (!IsDigit(text[i])) return false;
    }
    return DigitsValue(text.substr(0, 2)) <= 23 && DigitsValue(text.substr(3, 2)) <= 59 &&
           DigitsValue(text.substr(6, 2)) <= 59;
}

}  // namespace

// Told without rewriting the cell, for the log's own cells read by the
// million: CheckCell would keep this very text. Nothing where that is not
// plain at a glance (CheckCell then says).
std::optional<KeptCell> AsKept(Column column, std::string_view cell) {
    const auto figure = [](std::optional<double> value) -> std::optional<KeptCell> {
        if (!value) return std::nullopt;
        return KeptCell{value};
    };
    const KeptCell none{std::nullopt};
    switch (column) {
    case Column::Wds:
        if (cell.empty() || IsWdsDesignation(cell)) return none;
        return std::nullopt;
    case Column::Discoverer:
    case Column::Observer:
    case Column::Method:
    case Column::Calculator:
        if (HasEdgeBlanks(cell)) return std::nullopt;
        return none;
    case Column::Notes:
        return none;
    case Column::Epoch:
        return figure(AsFixed(cell, 4, -1e6, 1e6));
    case Column::PositionAngle:
        return figure(AsFixed(cell, 3, 0, 359.999));
    case Column::PositionAngleSd:
        if (cell.empty()) return none;
        return figure(AsFixed(cell, 3, 0, 360));
    case Column::SeparationSd:
        if (cell.empty()) return none;
        [[fallthrough]];
    case Column::Separation:
        return figure(AsFixed(cell, 3, 0, 1e9));
    case Column::Count:
    case Column::Nights:
        if (cell.empty()) return none;
        return figure(AsCount(cell));
    case Column::UtDate:
        if (cell.empty() || IsKeptDate(cell)) return none;
        return std::nullopt;
    case Column::UtTime:
        if (cell.empty() || IsKeptTime(cell)) return none;
        return std::nullopt;
    case Column::Latitude:
        if (cell.empty()) return none;
        return figure(AsFixed(cell, 5, -90, 90));
    case Column::Longitude:
        if (cell.empty()) return none;
        return figure(AsFixed(cell, 5, -180, 360));
    case Column::Aperture:
        if (cell.empty()) return none;
        return figure(AsFixed(cell, 0, 0, 1e5));
    }
    return std::nullopt;
}

namespace {

// A record of one field of nothing but blanks and tabs (an empty line is no
// record at all).
bool IsBlankRecord(const csv::RecordView& record) {
    return record.fields.size() == 1 &&
           record.fields.front().find_first_not_of(" \t") == std::string_view::npos;
}

// A cell written with an apostrophe in front (csv::GuardText).
bool IsGuarded(std::string_view field) {
    return field.size() >= 2 && field.front() == '\'' && csv::NeedsGuard(field.substr(1));
}

// Reads a log's text a record at a time into measures. A refusal waits until
// the text has been read to its end, so that a text that is not well-formed
// is named so first, wherever that is.
class LogReader {
public:
    LogReader(std::shared_ptr<const std::string> text, const fs::path& shownPath)
        : shared_(std::move(text)), text_(*shared_), shownPath_(shownPath) {}

    std::vector<Measure> Read() {
        // A row a line, as this program writes them.
        measures_.reserve(static_cast<std::size_t>(std::count(text_.begin(), text_.end(), '\n')));
        canonical_ = !text_.starts_with("\xEF\xBB\xBF");
        try {
            csv::ForEachRecord(text_, [this](const csv::RecordView& record) { Take(record); });
        } catch (const csv::SyntaxError& e) {
            RefuseLog(shownPath_, e.Line(), e.Field(), e.what());
        }
        // An editor's last lines of blanks or tabs are no records of the log.
        if (!pending_.empty()) canonical_ = false;
        if (refusal_) RefuseLog(shownPath_, refusal_->line, refusal_->field, refusal_->why);
        if (next_ != text_.size()) canonical_ = false;
        return std::move(measures_);
    }

    // Whether the text is exactly what LogText writes for its measures.
    bool Canonical() const { return canonical_; }

private:
    struct Refusal {
        std::size_t line;
        std::size_t field;
        std::string why;
    };
    struct Blank {
        std::size_t line;
        std::string field;
        std::size_t start;
    };

    void Refuse(std::size_t line, std::size_t field, std::string why) {
        if (!refusal_) refusal_ = Refusal{line, field, std::move(why)};
    }

    void Take(const csv::RecordView& record) {
        if (refusal_) return;  // only read on for a syntax error
        if (IsBlankRecord(record)) {
            pending_.push_back({record.line, std::string(record.fields.front()),
                                static_cast<std::size_t>(record.raw.data() - text_.data())});
            return;
        }
        // Blank lines before this record are not at the end: the first is
        // read as the header or refused as a row.
        for (const Blank& blank : pending_) {
            if (refusal_) return;
            csv::RecordView view{blank.line, {}, {blank.field}, {false}};
            if (!headerRead_) {
                Header(view);
            } else {
                Refuse(blank.line, 0,
                       "the line holds nothing but blanks or tabs, where a row of the log or its "
                       "end was expected");
            }
        }
        pending_.clear();
        if (refusal_) return;
        const std::size_t start = static_cast<std::size_t>(record.raw.data() - text_.data());
        if (start != next_ || !record.raw.ends_with("\r\n")) canonical_ = false;
        next_ = start + record.raw.size();
        if (!headerRead_) {
            Header(record);
        } else {
            TakeRow(record, start);
        }
    }

    void Header(const csv::RecordView& header) {
        headerRead_ = true;
        // A log written before the nights and the observer had columns has the
        // first columns only.
        columns_ = header.fields.size() == kFirstColumnCount ? kFirstColumnCount : kColumnCount;
        if (columns_ != kColumnCount) canonical_ = false;
        for (std::size_t i = 0; i < std::max(header.fields.size(), columns_); ++i) {
            if (i >= header.fields.size() || i >= columns_ || header.fields[i] != kColumns[i].key) {
                Refuse(header.line, i + 1,
                       "the header row is not the log's (" +
                           (i < columns_ ? "'" + std::string(kColumns[i].key) + "' expected"
                                         : std::string("a column too many")) +
                           ")");
                return;
            }
            if (header.quoted[i]) canonical_ = false;
        }
    }

    void TakeRow(const csv::RecordView& record, std::size_t start) {
        if (record.fields.size() != columns_) {
            Refuse(record.line, std::min(record.fields.size(), columns_) + 1,
                   std::to_string(record.fields.size()) + " columns where the log has " +
                       std::to_string(columns_));
            return;
        }
        // In the text as they are, unless a cell is not.
        bool inText = columns_ == kColumnCount;
        std::array<std::uint32_t, kColumnCount> ends{};
        std::uint32_t quoted = 0;
        MeasureMaker::Numbers numbers;
        std::array<std::string_view, kColumnCount> cells{};
        for (std::size_t i = 0; i < columns_; ++i) {
            const std::string_view field = record.fields[i];
            const bool guarded = kColumns[i].text && IsGuarded(field);
            const std::string_view cell = guarded ? field.substr(1) : field;
            bool same = true;
            if (const std::optional<KeptCell> kept = AsKept(ColumnAt(i), cell)) {
                numbers[i] = kept->number;
                cells[i] = cell;
            } else {
                CheckedCell checked = CheckCell(ColumnAt(i), cell);
                if (!checked.value) {
                    Refuse(record.line, i + 1, WithoutFinalBlank(checked.refusal));
                    return;
                }
                same = *checked.value == cell;
                numbers[i] = checked.number;
                rewritten_[i] = std::move(*checked.value);
                cells[i] = rewritten_[i];
            }
            const bool inPlace = !guarded && same && field.data() >= text_.data() &&
                                 field.data() + field.size() <= text_.data() + text_.size();
            if (!same || record.quoted[i] != csv::NeedsQuotes(field) ||
                (kColumns[i].text && !guarded && csv::NeedsGuard(field)))
                canonical_ = false;
            inText = inText && inPlace;
            if (inPlace)
                ends[i] = static_cast<std::uint32_t>(field.data() + field.size() - text_.data());
            if (record.quoted[i]) quoted |= 1u << i;
        }
        if (inText) {
            measures_.push_back(MeasureMaker::InText(shared_, start, ends, quoted, numbers));
        } else {
            measures_.push_back(MeasureMaker::OwnCells(cells, numbers));
        }
    }

    std::shared_ptr<const std::string> shared_;
    std::string_view text_;
    fs::path shownPath_;
    std::vector<Measure> measures_;
    std::vector<Blank> pending_;
    std::optional<Refusal> refusal_;
    measures::Row rewritten_;  // the cells of a row that the check rewrote
    std::size_t columns_ = kColumnCount;
    std::size_t next_ = 0;  // where the next record starts in a text as written
    bool headerRead_ = false;
    bool canonical_ = true;
};

constexpr std::uint64_t kFnvBasis = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

void Feed(LogStamp& stamp, std::string_view bytes) {
    std::uint64_t hash = stamp.hash;
    for (unsigned char c : bytes) hash = (hash ^ c) * kFnvPrime;
    stamp.hash = hash;
    stamp.size += bytes.size();
}

LogStamp EmptyStamp() { return {0, kFnvBasis}; }

// A record of the file, as LogText writes it.
void AppendRecord(std::string& out, const std::array<std::string_view, kColumnCount>& cells) {
    for (std::size_t i = 0; i < kColumnCount; ++i) {
        if (i) out += ',';
        const std::string_view cell = cells[i];
        const bool guard = kColumns[i].text && csv::NeedsGuard(cell);
        std::string guarded;
        if (guard) guarded = "'" + std::string(cell);
        const std::string_view field = guard ? std::string_view(guarded) : cell;
        if (csv::NeedsQuotes(field)) {
            out += csv::QuoteField(field);
        } else {
            out += field;
        }
    }
    out += "\r\n";
}

std::array<std::string_view, kColumnCount> ViewsOf(const Measure& measure) {
    std::array<std::string_view, kColumnCount> cells;
    for (std::size_t i = 0; i < kColumnCount; ++i) cells[i] = measure.Text(ColumnAt(i));
    return cells;
}

std::array<std::string_view, kColumnCount> ViewsOf(const Row& row) {
    std::array<std::string_view, kColumnCount> cells;
    for (std::size_t i = 0; i < kColumnCount; ++i) cells[i] = row[i];
    return cells;
}

std::string HeaderText() {
    csv::Record header;
    for (const ColumnInfo& info : kColumns) header.emplace_back(info.key);
    return csv::FormatRecord(header);
}

// What a rewrite of the log writes, in order: bytes as they are (the log
// as read, for an addition), the header, measures, then rows.
struct LogPieces {
    std::string_view before;
    bool header = true;
    const std::vector<const Measure*>* measures = nullptr;
    const std::vector<Row>* rows = nullptr;
};

// A piece is about this long: a long log is written without being held.
constexpr std::size_t kPieceBytes = 1 << 20;

}  // namespace

std::string LogText(const std::vector<Row>& rows) {
    std::string text = HeaderText();
    for (const Row& row : rows) AppendRecord(text, ViewsOf(row));
    return text;
}

std::string LogText(const std::vector<Measure>& measures) {
    std::string text = HeaderText();
    for (const Measure& measure : measures) AppendRecord(text, ViewsOf(measure));
    return text;
}

std::vector<Measure> ParseLog(std::shared_ptr<const std::string> text, const fs::path& shownPath) {
    return LogReader(std::move(text), shownPath).Read();
}

std::vector<Measure> ParseLog(std::string_view text, const fs::path& shownPath) {
    return ParseLog(std::make_shared<const std::string>(text), shownPath);
}

std::vector<Measure> ReadLog() {
    return ParseLog(std::make_shared<const std::string>(ReadLogText()), LogFilePath());
}

namespace {

[[noreturn]] void RefuseUnreadable(const fs::path& path, const std::string& why) {
    throw InputRefused(
        "The measures log " + path.string() + " cannot be read: " + why + ". Nothing was changed. ",
        kLogCaption);
}

}  // namespace

std::string ReadLogText() {
    const fs::path path = LogFilePath();
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return {};
    std::string text;
    try {
        text = ReadWholeFile(path, kMaxLogBytes);
    } catch (const Fault& fault) {
        RefuseUnreadable(path, fault.FileCode() == kDamagedFileFault
                                   ? "it is not a plain file of at most 256 MB"
                                   : fault.Message());
    }
    return text;
}

LogStamp StampOf(std::string_view bytes) {
    LogStamp stamp = EmptyStamp();
    Feed(stamp, bytes);
    return stamp;
}

namespace {

// The stamp of the log's bytes as they stand, read a piece at a time;
// refused as ReadLogText refuses a log that cannot be read.
LogStamp StampOfLog() {
    const fs::path path = LogFilePath();
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return EmptyStamp();
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) > kMaxLogBytes || ec)
        RefuseUnreadable(path, "it is not a plain file of at most 256 MB");
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) RefuseUnreadable(path, FaultMessage(FaultKind::File, FileFaultCode(errno)));
    LogStamp stamp = EmptyStamp();
    std::string piece(kPieceBytes, '\0');
    for (;;) {
        const std::size_t got = std::fread(piece.data(), 1, piece.size(), file);
        Feed(stamp, std::string_view(piece).substr(0, got));
        if (got < piece.size()) break;
    }
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed) RefuseUnreadable(path, FaultMessage(FaultKind::File, FileFaultCode(error)));
    return stamp;
}

// Writes the log's new bytes a piece at a time; their stamp.
LogStamp WritePieces(const LogPieces& pieces) {
    const fs::path path = LogFilePath();
    LogStamp stamp = EmptyStamp();
    std::string buffer;
    bool beforeGiven = pieces.before.empty();
    bool headerGiven = !pieces.header;
    std::size_t measure = 0, row = 0;
    const std::size_t measureCount = pieces.measures ? pieces.measures->size() : 0;
    const std::size_t rowCount = pieces.rows ? pieces.rows->size() : 0;
    // Never a log larger than its readers take: every measure would be out
    // of reach. Refused as it grows past the bound, before the rename, the
    // log as it was.
    std::uintmax_t written = 0;
    const auto counted = [&written, &path](std::string_view piece) {
        written += piece.size();
        if (written > kMaxLogBytes) {
            throw InputRefused("The measures log " + path.string() + " would grow past " +
                                   std::to_string(kMaxLogBytes >> 20) +
                                   " MB, the most it may hold and still be read. It is as it "
                                   "was before. ",
                               kLogCaption);
        }
        return piece;
    };
    const auto next = [&]() -> std::string_view {
        if (!beforeGiven) {
            beforeGiven = true;
            Feed(stamp, pieces.before);
            return counted(pieces.before);
        }
        buffer.clear();
        if (!headerGiven) {
            headerGiven = true;
            buffer = HeaderText();
        }
        while (buffer.size() < kPieceBytes && measure < measureCount)
            AppendRecord(buffer, ViewsOf(*(*pieces.measures)[measure++]));
        while (buffer.size() < kPieceBytes && row < rowCount)
            AppendRecord(buffer, ViewsOf((*pieces.rows)[row++]));
        Feed(stamp, buffer);
        return counted(buffer);
    };
    try {
        WriteWholeFileInPieces(path, next);
    } catch (const Fault& fault) {
        throw InputRefused("The measures log " + path.string() + " could not be written: " +
                               fault.Message() + ". It is as it was before. ",
                           kLogCaption);
    }
    return stamp;
}

std::vector<const Measure*> PointersTo(const std::vector<Measure>& measures) {
    std::vector<const Measure*> pointers;
    pointers.reserve(measures.size());
    for (const Measure& measure : measures) pointers.push_back(&measure);
    return pointers;
}

// Adds at the end under the lock, the log read and checked once: a log
// written as LogText writes it keeps its bytes, the added rows after them.
void Append(const std::vector<Row>& rows, const std::vector<Measure>& added) {
    LogLock lock;
    const auto text = std::make_shared<const std::string>(ReadLogText());
    LogReader reader(text, LogFilePath());
    const std::vector<Measure> measures = reader.Read();
    const std::vector<const Measure*> addedPointers = PointersTo(added);
    if (reader.Canonical() && !text->empty()) {
        WritePieces({*text, false, &addedPointers, &rows});
        return;
    }
    std::vector<const Measure*> all = PointersTo(measures);
    all.insert(all.end(), addedPointers.begin(), addedPointers.end());
    WritePieces({{}, true, &all, &rows});
}

}  // namespace

void AppendToLog(const Row& row) { Append({row}, {}); }

void AppendRowsToLog(const std::vector<Measure>& added) { Append({}, added); }

void RewriteLog(const std::vector<Row>& rows) {
    LogLock lock;
    WritePieces({{}, true, nullptr, &rows});
}

std::optional<LogStamp> ReplaceLog(const LogStamp& before,
                                   const std::vector<const Measure*>& after) {
    LogLock lock;
    if (StampOfLog() != before) return std::nullopt;
    return WritePieces({{}, true, &after, nullptr});
}

LogLock::LogLock()
    : fd_(LockDataFile(DataDirectory() / ".measures.csv.lock", "measures log", kLogCaption)) {}

LogLock::~LogLock() { UnlockDataFile(fd_); }

}  // namespace dscalc::measures
