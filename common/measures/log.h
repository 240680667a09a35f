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
#include <filesystem>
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

using Row = std::array<std::string, kColumnCount>;

// A cell as typed, checked for its column: the text to keep (figures
// rewritten at their column's decimals) or the reason it is refused, worded
// as the calculators' boxes are ("'12,5' is not a valid number. ").
struct CheckedCell {
    std::optional<std::string> value;
    std::string refusal;
};
CheckedCell CheckCell(Column column, std::string_view typed);

// A WDS designation: five digits, a sign and four digits ("06451-1643").
bool IsWdsDesignation(std::string_view text);

std::filesystem::path LogFilePath();  // DataDirectory() / "measures.csv"

// The file's text for these rows, header first.
std::string LogText(const std::vector<Row>& rows);

// The rows of a log's text. A text that is not well-formed, has a header
// other than the log's, a row with too few or too many cells or a cell its
// column refuses ends the click with a box (caption "Measures Log") naming
// the line and the column. Lines of nothing but blanks and tabs at the end
// (an editor's leftovers) are read as if the text ended before them.
std::vector<Row> ParseLog(std::string_view text, const std::filesystem::path& shownPath);

// The log's rows; a missing log is empty. A log that cannot be read is a
// file fault; one that does not read whole, as ParseLog.
std::vector<Row> ReadLog();

// Adds a row at the end, and replaces the whole log, holding the log's lock
// from reading to the rename, so that no other window's row is lost. The log
// is left as it was when it does not read whole or cannot be written.
void AppendToLog(const Row& row);

// Replaces the whole log with these rows, under the lock (the measures
// window after an edit, a deletion or an undo).
void RewriteLog(const std::vector<Row>& rows);

// The log's bytes as they stand (empty when there is no log), refused as
// ReadLog refuses a log that cannot be read.
std::string ReadLogText();

// Replaces the whole log with `after`, under the lock, only when the file
// still holds `before`, the bytes a window read (or last wrote) and shows;
// returns the bytes written, or nothing, the log untouched, when another
// window has changed it since. Comparing bytes rather than rows spares a
// long log a second parse on every change.
std::optional<std::string> ReplaceLog(std::string_view before, const std::vector<Row>& after);

// Adds rows at the end in one write, holding the lock from reading to the
// rename (an import): all of them or, the log left as it was, none.
void AppendRowsToLog(const std::vector<Row>& rows);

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
