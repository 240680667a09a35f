#include "addtolog.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "common/calendar.h"
#include "common/datafiles.h"
#include "common/faults.h"
#include "common/numbers.h"
#include "common/sky/current_pair.h"
#include "common/sky/wds_catalogue.h"
#include "common/ui/dialogs.h"
#include "csv.h"

namespace dscalc::measures {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFieldsCaption = "Add to Log";
constexpr const char* kInputError = "Input Error";
constexpr const char* kLogCaption = "Measures Log";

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

// The checked text of a cell, or its refusal as a box under `caption`,
// after `lead`.
std::string Checked(Column column, const std::string& typed, const char* caption,
                    const std::string& lead = {}) {
    CheckedCell checked = CheckCell(column, typed);
    if (!checked.value) throw InputRefused(lead + checked.refusal, caption);
    return std::move(*checked.value);
}

// How the window names the measure added: its discoverer designation, else
// its WDS designation, on one line and cut to what the line has room for
// (the log keeps it whole).
std::string MeasureName(const Row& row) {
    constexpr std::size_t kRoom = 40;  // characters
    const std::string& given = !row[IndexOf(Column::Discoverer)].empty()
                                   ? row[IndexOf(Column::Discoverer)]
                                   : row[IndexOf(Column::Wds)];
    if (given.empty()) return "a measure";
    std::string name;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < given.size(); ++i) {
        const auto byte = static_cast<unsigned char>(given[i]);
        const bool starts = (byte & 0xC0) != 0x80;  // not a UTF-8 continuation byte
        if (starts && ++characters > kRoom) return name + "…";
        name += byte < 0x20 ? ' ' : given[i];
    }
    return name;
}

// The double-star catalogue for filling designations: read when first
// wanted and again only when the file changes; nothing when it is missing
// or cannot be read (filling is a convenience, and the row must not wait
// on it).
const WdsCatalogue* CatalogueForFilling() {
    static WdsCatalogueFile file;
    try {
        return &file.Get();
    } catch (const InputRefused&) {
    } catch (const Fault&) {
    }
    return nullptr;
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

std::string AskAndAddToLog(Row row) {
    // The window's own cells first: nothing is asked for a row that could
    // not be added.
    for (std::size_t i = 0; i < kColumnCount; ++i) {
        const Column column = ColumnAt(i);
        if (column == Column::Wds || column == Column::Discoverer || column == Column::Aperture ||
            column == Column::Notes)
            continue;
        row[i] = Checked(column, row[i], kLogCaption,
                         "These results cannot be added to the measures log. ");
    }

    const PrefilledFields prefilled = PrefilledLogFields();
    std::vector<ui::FieldRequest> requests{
        {"&WDS designation", prefilled.fields.wds,
         "five digits, a sign and four digits, as 06451-1643; may be left empty; typed alone, "
         "filled from the other by the double-star catalogue",
         false},
        {"&Discoverer and components", prefilled.fields.discoverer,
         "as STF 1110 AB; typed alone, filled from the other by the double-star catalogue", false},
        {"&Aperture: mm", prefilled.fields.aperture,
         "of the telescope, in millimetres; may be left empty", false},
        // A note belongs to the measure it was typed for: it is never
        // offered again for the next one. The window's own note of this
        // measure (the camera a frame measure was calibrated with) is.
        {"&Notes", row[IndexOf(Column::Notes)], "free text, kept in the log as typed", true}};
    constexpr std::size_t kTypedFields = 4;
    // A line under the fields, read-only: whence the designations came, or
    // why none was filled.
    const auto sayInBox = [&requests](std::string label, std::string line, std::string tip) {
        requests.resize(kTypedFields);
        requests.push_back({std::move(label), std::move(line), std::move(tip), false, true});
    };
    if (prefilled.fromCurrentPair)
        sayInBox("Current pair",
                 "The designations are the current pair's, chosen in Double Stars Tonight.",
                 "the pair chosen with Observe This Pair in Double Stars Tonight");

    std::vector<std::string> typed;
    std::string filledLine;
    std::vector<std::string> whySaidFor;  // the designations last told why
    for (;;) {
        typed =
            PromptForFields(kFieldsCaption, requests, [](const std::vector<std::string>& answers) {
                Checked(Column::Wds, answers[0], kInputError);
                Checked(Column::Aperture, answers[2], kInputError);
            });
        typed.resize(kTypedFields);
        const bool oneAlone = TrimBlanks(typed[0]).empty() != TrimBlanks(typed[1]).empty();
        const WdsCatalogue* catalogue = oneAlone ? CatalogueForFilling() : nullptr;
        if (!catalogue) break;
        const DesignationFill fill = FillDesignation(*catalogue, typed[0], typed[1]);
        if (!fill.wds.empty() && TrimBlanks(typed[0]).empty()) {
            typed[0] = fill.wds;
            filledLine = " (WDS " + fill.wds + " from the double-star catalogue)";
            break;
        }
        if (!fill.discoverer.empty() && TrimBlanks(typed[1]).empty()) {
            typed[1] = fill.discoverer;
            filledLine = " (" + fill.discoverer + " from the double-star catalogue)";
            break;
        }
        // Said once for these designations: OK again adds them as typed.
        const std::vector<std::string> designations{DesignationKey(typed[0]),
                                                    DesignationKey(typed[1])};
        if (fill.why.empty() || designations == whySaidFor) break;
        whySaidFor = designations;
        for (std::size_t i = 0; i < kTypedFields; ++i) requests[i].text = typed[i];
        sayInBox("Catalogue", fill.why + " OK adds it as typed.",
                 "why the double-star catalogue filled nothing");
    }
    row[IndexOf(Column::Wds)] = Checked(Column::Wds, typed[0], kInputError);
    row[IndexOf(Column::Discoverer)] = Checked(Column::Discoverer, typed[1], kInputError);
    row[IndexOf(Column::Aperture)] = Checked(Column::Aperture, typed[2], kInputError);
    row[IndexOf(Column::Notes)] = Checked(Column::Notes, typed[3], kInputError);
    SaveLogFields({row[IndexOf(Column::Wds)], row[IndexOf(Column::Discoverer)],
                   row[IndexOf(Column::Aperture)], ""});

    AppendToLog(row);
    return "Added to the measures log: " + MeasureName(row) + " at " + row[IndexOf(Column::Epoch)] +
           filledLine;
}

}  // namespace dscalc::measures
