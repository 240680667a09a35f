// The measures log: every reduced measure of a double star the observer
// keeps, one row each, in measures.csv in the data folder. The filar and
// ring reductions add to it; the measures window shows, edits, combines and
// exports it.
//
// The file is UTF-8 CSV (csv.h) with a header row of the column keys below.
// Every cell holds text exactly as a window showed it (figures at their
// column's decimals), so the log says what the observer saw. It is always
// replaced whole through the data folder's atomic writer, under a lock, so
// that two windows adding at the same moment never lose a row; a log that
// does not read whole is never rewritten.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dscalc::measures {

enum class Column {
    Wds,              // WDS designation, "06451-1643", may be empty
    Discoverer,       // discoverer designation and components, "STF 1110 AB"
    Epoch,            // Besselian year, 4 decimals
    PositionAngle,    // degrees, 3 decimals, 0 <= PA < 360
    PositionAngleSd,  // its standard deviation, degrees, 3 decimals; empty when not known
    Separation,       // seconds of arc, 3 decimals
    SeparationSd,     // its standard deviation, seconds of arc, 3 decimals; empty when not known
    Count,            // number of measures, a whole number from 1; empty when not known
    Method,           // "filar micrometer" or "ring micrometer"
    Calculator,       // the program that reduced it
    UtDate,           // date of the observation, UT, yyyy-mm-dd
    UtTime,           // time of the observation, UT, hh:mm:ss
    Latitude,         // of the site, degrees north, 5 decimals; empty when not known
    Longitude,        // of the site, degrees east, 5 decimals; empty when not known
    Aperture,         // of the telescope, mm
    Notes,            // free text
    Nights,           // nights the row's measure stands for, a whole number from 1; empty: its
                      // own night (one a UT date)
    Observer,         // who measured it, when not the one exporting (an imported measure)
};
inline constexpr std::size_t kColumnCount = 18;
// The columns of a log written before the last two were added; such a log
// reads with them empty and is written with them.
inline constexpr std::size_t kFirstColumnCount = 16;

struct ColumnInfo {
    std::string_view key;      // in the file's header row
    std::string_view heading;  // in the measures window
    bool text;                 // free text (guarded against formulas), not a figure
};
const ColumnInfo& InfoOf(Column column);
inline std::size_t IndexOf(Column column) { return static_cast<std::size_t>(column); }
Column ColumnAt(std::size_t index);

// A row's cells as text: as a window makes them or an observer types them,
// before they are checked.
using Row = std::array<std::string, kColumnCount>;

// A cell as typed, checked for its column: the text to keep (figures
// rewritten at their column's decimals) or the reason it is refused, worded
// as the calculators' boxes are ("'12,5' is not a valid number. "); for a
// figure that is not empty, also its value (of the text kept).
struct CheckedCell {
    std::optional<std::string> value;
    std::string refusal;
    std::optional<double> number;
};
CheckedCell CheckCell(Column column, std::string_view typed);

// One row of the log as read once: every cell's text as the log holds it
// and shows it, and the value of every figure, so that nothing that sums,
// exports or compares measures reads a cell's text again. Only checked
// cells make a measure (CheckMeasure, ParseLog): a figure that must be
// there always is.
//
// The texts of a log's measures stay in the log's bytes as they were read,
// shared, so that a long log costs little more than its file; a measure
// whose cells the file does not hold as they are (quoted with doubled
// quotes, guarded, or rewritten by the check) keeps its own.
class Measure {
public:
    std::string_view Text(Column column) const;
    std::string_view operator[](std::size_t index) const { return Text(ColumnAt(index)); }
    // The cells as text, in the log's order.
    Row Cells() const;

    double Epoch() const { return epoch_; }            // Besselian year
    double PositionAngle() const { return pa_; }       // degrees, 0 <= PA < 360
    double Separation() const { return separation_; }  // seconds of arc
    // Nothing where the cell is empty (not known).
    std::optional<double> PositionAngleSd() const { return Known(paSd_); }
    std::optional<double> SeparationSd() const { return Known(separationSd_); }
    std::optional<double> Latitude() const { return Known(latitude_); }
    std::optional<double> Longitude() const { return Known(longitude_); }
    std::optional<double> Aperture() const { return Known(aperture_); }  // mm
    std::optional<int> Count() const { return Whole(count_); }
    // The nights the row stands for when it says (an imported mean).
    std::optional<int> Nights() const { return Whole(nights_); }

private:
    friend class MeasureMaker;
    static std::optional<double> Known(double value) {
        return value == value ? std::optional<double>(value) : std::nullopt;
    }
    static std::optional<int> Whole(std::int32_t value) {
        return value > 0 ? std::optional<int>(value) : std::nullopt;
    }

    // The cells lie in `text_`, each ending at its `ends_` and the next one
    // starting one byte later (past a comma in the log's bytes), or one more
    // for each quote around a cell that `quoted_` marks.
    std::shared_ptr<const std::string> text_;
    std::uint32_t start_ = 0;
    std::uint32_t quoted_ = 0;  // bit i: cell i stands between quotes
    std::array<std::uint32_t, kColumnCount> ends_{};
    double epoch_ = 0, pa_ = 0, separation_ = 0;
    // NaN where the cell is empty.
    double paSd_ = 0, separationSd_ = 0, latitude_ = 0, longitude_ = 0, aperture_ = 0;
    std::int32_t count_ = 0, nights_ = 0;  // 0 where the cell is empty
};

// A row's cells checked for their columns (CheckCell) into a measure, or
// the first cell refused, its column and why.
struct CheckedMeasure {
    std::optional<Measure> measure;
    Column column = Column::Wds;
    std::string refusal;
};
CheckedMeasure CheckMeasure(const Row& typed);

// A cell of the log's own, told as CheckCell would keep it without
// rewriting it (a log is read by the million): its figure's value, or
// nothing for an empty cell or one of text. Nothing at all where that is
// not plain at a glance: CheckCell then says.
struct KeptCell {
    std::optional<double> number;
};
std::optional<KeptCell> AsKept(Column column, std::string_view cell);

// A WDS designation: five digits, a sign and four digits ("06451-1643").
bool IsWdsDesignation(std::string_view text);

std::filesystem::path LogFilePath();  // DataDirectory() / "measures.csv"

// The largest log that is read: every writer refuses to write a larger one
// (a box, the log as it was), so that no write leaves measures out of reach.
inline constexpr std::size_t kMaxLogBytes = 256u * 1024u * 1024u;

// The file's text for these rows, header first.
std::string LogText(const std::vector<Row>& rows);
std::string LogText(const std::vector<Measure>& measures);

// The measures of a log's text. A text that is not well-formed, has a header
// other than the log's, a row with too few or too many cells or a cell its
// column refuses ends the click with a box (caption "Measures Log") naming
// the line and the column (a text that is not well-formed is named so
// first, wherever it stops reading). Lines of nothing but blanks and tabs
// at the end (an editor's leftovers) are read as if the text ended before
// them. The measures keep `text` (shared) for their cells.
std::vector<Measure> ParseLog(std::shared_ptr<const std::string> text,
                              const std::filesystem::path& shownPath);
std::vector<Measure> ParseLog(std::string_view text, const std::filesystem::path& shownPath);

// The log's measures; a missing log is empty. A log that cannot be read is a
// file fault; one that does not read whole, as ParseLog.
std::vector<Measure> ReadLog();

// Adds a row at the end, and replaces the whole log, holding the log's lock
// from reading to the rename, so that no other window's row is lost. The log
// is read and checked once; one written as this program writes it gets the
// row's line after its bytes, any other is written whole again. The log is
// left as it was when it does not read whole or cannot be written.
void AppendToLog(const Row& row);

// Replaces the whole log with these rows, under the lock (the measures
// window after an edit, a deletion or an undo).
void RewriteLog(const std::vector<Row>& rows);

// The log's bytes as they stand (empty when there is no log), refused as
// ReadLog refuses a log that cannot be read.
std::string ReadLogText();

// What tells one state of the log's bytes from another without keeping
// them: their length and a 64-bit FNV-1a hash.
struct LogStamp {
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    bool operator==(const LogStamp&) const = default;
};
LogStamp StampOf(std::string_view bytes);

// Replaces the whole log with `after`, under the lock, only when the file
// still holds the bytes a window read (or last wrote) and shows, as their
// stamp `before` tells; returns the stamp of the bytes written, or nothing,
// the log untouched, when another window has changed it since. The file is
// read and written a piece at a time: a long log is never held twice.
std::optional<LogStamp> ReplaceLog(const LogStamp& before,
                                   const std::vector<const Measure*>& after);

// Adds rows at the end in one write, holding the lock from reading to the
// rename (an import): all of them or, the log left as it was, none.
void AppendRowsToLog(const std::vector<Measure>& measures);

// The lock's file beside the log; held by one process at a time. Waits a few
// seconds for another window to finish, then ends the click with a box.
class LogLock {
public:
    LogLock();
    ~LogLock();
    LogLock(const LogLock&) = delete;
    LogLock& operator=(const LogLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace dscalc::measures
