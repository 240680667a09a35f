#include "addtolog.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "common/calendar.h"
#include "common/datafiles.h"
#include "common/faults.h"
#include "common/numbers.h"
#include "common/sky/current_pair.h"
#include "csv.h"

namespace dscalc::measures {

namespace fs = std::filesystem;

namespace {

// Four fields of at most a few pages of notes each; a larger file is not
// one this program wrote.
constexpr std::size_t kMaxFieldsFileBytes = 1024 * 1024;

const csv::Record kFieldsHeader{"wds", "discoverer", "aperture_mm", "notes"};

long long FloorDiv(long long a, long long b) {
    const long long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::string TwoDigits(long long n) {
    char text[24];  // room for any long long, so the compiler sees no cut
    std::snprintf(text, sizeof text, "%02lld", n);
    return text;
}

// The modification time of a file, or nothing when it has none to give.
std::optional<fs::file_time_type> ModifiedTime(const fs::path& path) {
    std::error_code error;
    const fs::file_time_type time = fs::last_write_time(path, error);
    if (error) return std::nullopt;
    return time;
}

}  // namespace

fs::path LogFieldsFilePath() { return ConfigDirectory() / "log-fields.csv"; }

LogFields LastLogFields() {
    try {
        const std::vector<csv::ReadRecord> records =
            csv::ParseRecords(ReadWholeFile(LogFieldsFilePath(), kMaxFieldsFileBytes));
        if (records.size() != 2 || records[0].fields != kFieldsHeader ||
            records[1].fields.size() != kFieldsHeader.size())
            return {};
        const csv::Record& f = records[1].fields;
        return {f[0], f[1], f[2], f[3]};
    } catch (const Fault&) {
    } catch (const csv::SyntaxError&) {
    }
    return {};
}

void SaveLogFields(const LogFields& fields) {
    try {
        MakePrivateFolder(ConfigDirectory());
        WriteWholeFile(LogFieldsFilePath(), csv::FormatRecord(kFieldsHeader) +
                                                csv::FormatRecord({fields.wds, fields.discoverer,
                                                                   fields.aperture, fields.notes}));
    } catch (const Fault&) {
        // Only the prefill of the next row is lost.
    }
}

PrefilledFields PrefilledLogFields() {
    PrefilledFields prefilled{LastLogFields(), false};
    const ReadCurrentPairResult current = ReadCurrentPair();
    if (!current.pair) return prefilled;
    // The later of the two wins: a pair chosen after the last row, or the
    // designations of a row added after the choice (a neighbour measured
    // on the way stays the prefill until the next choice).
    const auto chosen = ModifiedTime(CurrentPairFilePath());
    const auto typed = ModifiedTime(LogFieldsFilePath());
    if (chosen && typed && *typed > *chosen) return prefilled;
    prefilled.fields.wds = current.pair->wds;
    prefilled.fields.discoverer = current.pair->discoverer;
    prefilled.fromCurrentPair = true;
    return prefilled;
}

std::optional<UniversalDateTime> UniversalDateTimeOf(int year, int month,
                                                     const ObservationTime& time) {
    // A UT of more than a thousand years from the typed day is no
    // observation's; the bound keeps the seconds well within range.
    const double hours = time.universalTime.Value();
    if (!(std::abs(hours) < 24.0 * 366 * 1000)) return std::nullopt;
    long long seconds = std::llround(hours * 3600);
    const long long carry = FloorDiv(seconds, 86400);
    seconds -= carry * 86400;
    const CivilDate civil = CivilDateOf(DayNumber(year, month, time.day) + carry);
    const long long y = civil.year, m = civil.month, d = civil.day;
    // The log keeps years 0 to 9999 (yyyy); others are refused by its
    // check of the cell.
    const std::string yearText =
        y >= 0 && y <= 9999 ? TwoDigits(y / 100) + TwoDigits(y % 100) : std::to_string(y);
    return UniversalDateTime{yearText + "-" + TwoDigits(m) + "-" + TwoDigits(d),
                             TwoDigits(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60) + ":" +
                                 TwoDigits(seconds % 60)};
}

Row ReducedRow(const ReducedMeasure& measure) {
    const auto universal = UniversalDateTimeOf(measure.year, measure.month, measure.time);
    Row row{};
    row[IndexOf(Column::Epoch)] = FormatFixed(measure.time.besselianEpoch, 0, 4);
    row[IndexOf(Column::PositionAngle)] = measure.positionAngle;
    row[IndexOf(Column::PositionAngleSd)] = measure.positionAngleSd;
    row[IndexOf(Column::Separation)] = measure.separation;
    row[IndexOf(Column::SeparationSd)] = measure.separationSd;
    row[IndexOf(Column::Count)] = std::to_string(measure.count);
    row[IndexOf(Column::Method)] = measure.method;
    row[IndexOf(Column::Calculator)] = measure.calculator;
    row[IndexOf(Column::UtDate)] = universal ? universal->date : "?";
    row[IndexOf(Column::UtTime)] = universal ? universal->time : "?";
    row[IndexOf(Column::Latitude)] = FormatFixed(measure.latitude, 0, 5);
    row[IndexOf(Column::Longitude)] = FormatFixed(measure.longitude, 0, 5);
    return row;
}

}  // namespace dscalc::measures
