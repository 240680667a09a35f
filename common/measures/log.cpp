#include "log.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "common/angles.h"
#include "common/calendar.h"
#include "common/datafiles.h"
#include "common/faults.h"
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

// A log this large is not one an observer made by hand or by night; the
// bound keeps a runaway file from filling the memory.
constexpr std::size_t kMaxLogBytes = 256u * 1024u * 1024u;

constexpr const char* kLogCaption = "Measures Log";

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

CheckedCell Refuse(std::string refusal) { return {std::nullopt, std::move(refusal)}; }
CheckedCell Keep(std::string value) { return {std::move(value), {}}; }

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
    return Keep(Trim(FormatFixed(*value, 0, decimals)));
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

// A line of nothing but blanks and tabs: one field, made of them (an empty
// line is no record at all).
bool IsBlankRecord(const csv::ReadRecord& record) {
    return record.fields.size() == 1 &&
           record.fields.front().find_first_not_of(" \t") == std::string::npos;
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
        return Keep(Trim(PositionAngleText(Real(*value), 0, 3)));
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
        return Keep(std::to_string(std::stoi(text)));
    }
    case Column::Nights: {
        // Empty: the row is the night of its UT date.
        const std::string text = Trim(typed);
        if (text.empty()) return Keep({});
        if (!AllDigits(text) || text.size() > 9 || std::stoi(text) < 1)
            return Refuse("'" + std::string(typed) +
                          "' is not a number of nights (a whole number from 1). ");
        return Keep(std::to_string(std::stoi(text)));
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

std::string LogText(const std::vector<Row>& rows) {
    csv::Record header;
    for (const ColumnInfo& info : kColumns) header.emplace_back(info.key);
    std::string text = csv::FormatRecord(header);
    csv::Record record(kColumnCount);
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < kColumnCount; ++i)
            record[i] = kColumns[i].text ? csv::GuardText(row[i]) : row[i];
        text += csv::FormatRecord(record);
    }
    return text;
}

std::vector<Row> ParseLog(std::string_view text, const fs::path& shownPath) {
    std::vector<csv::ReadRecord> records;
    try {
        records = csv::ParseRecords(text);
    } catch (const csv::SyntaxError& e) {
        RefuseLog(shownPath, e.Line(), e.Field(), e.what());
    }
    // An editor's last line of blanks or tabs is no record of the log.
    while (!records.empty() && IsBlankRecord(records.back())) records.pop_back();
    if (records.empty()) return {};
    const csv::ReadRecord& header = records.front();
    // A log written before the nights and the observer had columns has the
    // first columns only.
    const std::size_t columns =
        header.fields.size() == kFirstColumnCount ? kFirstColumnCount : kColumnCount;
    for (std::size_t i = 0; i < std::max(header.fields.size(), columns); ++i) {
        if (i >= header.fields.size() || i >= columns || header.fields[i] != kColumns[i].key)
            RefuseLog(shownPath, header.line, i + 1,
                      "the header row is not the log's (" +
                          (i < columns ? "'" + std::string(kColumns[i].key) + "' expected"
                                       : std::string("a column too many")) +
                          ")");
    }
    std::vector<Row> rows;
    rows.reserve(records.size() - 1);
    for (std::size_t r = 1; r < records.size(); ++r) {
        const csv::ReadRecord& record = records[r];
        if (IsBlankRecord(record))
            RefuseLog(shownPath, record.line, 0,
                      "the line holds nothing but blanks or tabs, where a row of the log or its "
                      "end was expected");
        if (record.fields.size() != columns)
            RefuseLog(shownPath, record.line, std::min(record.fields.size(), columns) + 1,
                      std::to_string(record.fields.size()) + " columns where the log has " +
                          std::to_string(columns));
        Row row;
        for (std::size_t i = 0; i < columns; ++i) {
            const std::string cell =
                kColumns[i].text ? csv::UnguardText(record.fields[i]) : record.fields[i];
            CheckedCell checked = CheckCell(ColumnAt(i), cell);
            if (!checked.value)
                RefuseLog(shownPath, record.line, i + 1, WithoutFinalBlank(checked.refusal));
            row[i] = std::move(*checked.value);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<Row> ReadLog() { return ParseLog(ReadLogText(), LogFilePath()); }

std::string ReadLogText() {
    const fs::path path = LogFilePath();
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return {};
    std::string text;
    try {
        text = ReadWholeFile(path, kMaxLogBytes);
    } catch (const Fault& fault) {
        const std::string why = fault.FileCode() == kDamagedFileFault
                                    ? "it is not a plain file of at most 256 MB"
                                    : fault.Message();
        throw InputRefused("The measures log " + path.string() + " cannot be read: " + why +
                               ". Nothing was changed. ",
                           kLogCaption);
    }
    return text;
}

namespace {

void WriteText(std::string_view text) {
    const fs::path path = LogFilePath();
    try {
        WriteWholeFile(path, text);
    } catch (const Fault& fault) {
        throw InputRefused("The measures log " + path.string() + " could not be written: " +
                               fault.Message() + ". It is as it was before. ",
                           kLogCaption);
    }
}

void WriteLog(const std::vector<Row>& rows) { WriteText(LogText(rows)); }

}  // namespace

void AppendToLog(const Row& row) {
    LogLock lock;
    std::vector<Row> rows = ReadLog();
    rows.push_back(row);
    WriteLog(rows);
}

void AppendRowsToLog(const std::vector<Row>& added) {
    LogLock lock;
    std::vector<Row> rows = ReadLog();
    rows.insert(rows.end(), added.begin(), added.end());
    WriteLog(rows);
}

void RewriteLog(const std::vector<Row>& rows) {
    LogLock lock;
    WriteLog(rows);
}

std::optional<std::string> ReplaceLog(std::string_view before, const std::vector<Row>& after) {
    LogLock lock;
    if (ReadLogText() != before) return std::nullopt;
    std::string text = LogText(after);
    WriteText(text);
    return text;
}

#ifndef _WIN32
LogLock::LogLock() {
    const fs::path folder = DataDirectory();
    try {
        MakePrivateFolder(folder);
    } catch (const Fault& fault) {
        throw InputRefused("The folder of the measures log, " + folder.string() +
                               ", cannot be made: " + fault.Message() + ". Nothing was changed. ",
                           kLogCaption);
    }
    const fs::path path = folder / ".measures.csv.lock";
    do {
        fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0 && errno == ELOOP) {
        // Never followed: a link there may point anywhere.
        throw InputRefused("The measures log cannot be locked: its lock file " + path.string() +
                               " is a symbolic link, which is never followed. Remove the link "
                               "and try again. Nothing was changed. ",
                           kLogCaption);
    }
    if (fd_ < 0) {
        throw InputRefused("The measures log cannot be locked: " +
                               FaultMessage(FaultKind::File, FileFaultCode(errno)) + " (" +
                               path.string() + "). Nothing was changed. ",
                           kLogCaption);
    }
    // Another window holds the log for as long as a read and a rewrite take:
    // a moment, even for a long log. Wait for it, but not for ever.
    using namespace std::chrono;
    const auto giveUp = steady_clock::now() + seconds(10);
    while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || steady_clock::now() > giveUp) {
            close(fd_);
            throw InputRefused("The measures log is in use by another window. Try again. ",
                               kLogCaption);
        }
        std::this_thread::sleep_for(milliseconds(20));
    }
}

LogLock::~LogLock() { close(fd_); }  // closing releases the lock
#else
// Not locked on Windows yet: two windows adding there at the same moment
// could still lose a row.
LogLock::LogLock() = default;
LogLock::~LogLock() = default;
#endif

}  // namespace dscalc::measures
