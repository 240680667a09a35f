#include "frmtonight.h"

#include <algorithm>

#include "common/datafiles.h"
#include "common/faults.h"
#include "common/measures/csv.h"
#include "common/numbers.h"
#include "common/sky/current_pair.h"
#include "common/ui/dialogs.h"

namespace dscalc {

namespace {

constexpr const char* kExportCaption = "Export";

// "+1.0": the clock's offset from UT in hours.
std::string UtcOffsetText(const Site& site) {
    const double offset = site.timeZone + site.daylightSaving;
    return (offset >= 0 ? "+" : "") + FormatFixed(offset, 0, 1);
}

std::optional<double> Limit(const ui::Edit& field) {
    if (TrimBlanks(field.Text()).empty()) return std::nullopt;
    return ReadNumber(field.Text());
}

}  // namespace

TfrmTonight::TfrmTonight() : ui::Form(DSCALC_PROGRAM_NAME, "Double Stars Tonight", 988, 664, 13) {
    // A larger window is a longer and wider list of pairs: the table takes
    // the added height and width, the filters' box widens with it, and the
    // count, the current pair and the buttons follow the bottom edge.
    GrowRowAt(300);
    GrowColumnAt(700);
    edtDate.SetName("Date");
    edtMinAlt.SetName("Min. altitude: degrees");
    edtAperture.SetName("Aperture: mm");
    edtMag.SetName("Brighter than mag.");
    edtDeltaMag.SetName("Δm at most");
    edtMinSep.SetName("Sep. from: arcsec");
    edtMaxSep.SetName("Sep. to: arcsec");
    edtLastBefore.SetName("Last measured before");
    edtGrade.SetName("Orbit grade at worst");
    edtSearch.SetName("Designation");
    tblPairs.SetName("Pairs tonight");
    tblPairs.PressOnEnter(btnObserve);
    lblNight.SetName("The night");
    lblCount.SetName("Pairs listed");
    SetTips();
    edtDate.SetText(DateText(Today()));
    edtMinAlt.SetText("30");
    for (ui::Edit* field : {&edtDate, &edtMinAlt, &edtAperture, &edtMag, &edtDeltaMag, &edtMinSep,
                            &edtMaxSep, &edtLastBefore, &edtGrade, &edtSearch}) {
        field->PressOnEnter(btnList);
    }
    for (ui::Edit* field : {&edtMinAlt, &edtAperture, &edtMag, &edtDeltaMag, &edtMinSep, &edtMaxSep,
                            &edtLastBefore, &edtGrade, &edtSearch}) {
        field->OnTextChanged([this] { Refilter(); });
    }
    // The site and the catalogue said in lines at the start; their boxes
    // come with List.
    try {
        const Site site = ReadSite();
        lblSite.SetCaption("Site " + FormatFixed(site.latitude, 0, 4) + ", " +
                           FormatFixed(site.longitude, 0, 4) + ", UT" + UtcOffsetText(site));
    } catch (const Fault&) {
        lblSite.SetCaption("No location file: create it with sitefile.");
    }
    lblCatalogue.SetCaption("Catalogue: " + WdsCatalogueFilePath().filename().string());
    lblNight.SetCaption("Press List to work out the night and list its pairs.");
    lblCurrent.SetName("Current pair");
    ShowCurrentPair();
}

void TfrmTonight::ShowCurrentPair() { lblCurrent.SetCaption(CurrentPairLine(ReadCurrentPair())); }

void TfrmTonight::ObservePair() {
    const std::vector<std::size_t>& selected = tblPairs.Selection();
    if (selected.size() != 1 || selected.front() >= shown_.size()) {
        throw InputRefused("Select the pair to observe. ", "Observe This Pair");
    }
    const ui::Table::Cells& row = tblPairs.Rows()[selected.front()];
    const CurrentPair pair{row[0], row[1], row[11], row[12]};
    try {
        WriteCurrentPair(pair);
    } catch (const Fault& fault) {
        throw InputRefused(ShownPath(CurrentPairFilePath()) + " could not be written: " +
                               fault.Message() + ". The current pair is as it was. ",
                           "Observe This Pair");
    }
    ShowCurrentPair();
}

void TfrmTonight::SetTips() {
    edtDate.SetTip(
        "the local date the night begins on: year-month-day as yyyy-mm-dd; today when the window "
        "opens");
    edtMinAlt.SetTip("degrees above the horizon the pair must reach in the dark hours; empty is 0");
    edtAperture.SetTip(
        "millimetres: only pairs at least 116/D × max(1, Δm) seconds of arc wide; empty: any "
        "separation");
    edtMag.SetTip("magnitude, without unit, both stars must be at least as bright as; empty: any");
    edtDeltaMag.SetTip("the largest difference in magnitude, without unit; empty: any");
    edtMinSep.SetTip("seconds of arc: the least separation of the last measure; empty: any");
    edtMaxSep.SetTip("seconds of arc: the largest separation of the last measure; empty: any");
    edtLastBefore.SetTip("a year: only pairs last measured before it; empty: any");
    edtGrade.SetTip(
        "a whole number, 1 (definitive) to 5: only pairs with an orbit of this grade or better; "
        "empty: any");
    edtSearch.SetTip("any text: part of a WDS or discoverer designation, blanks and case aside");
    tblPairs.SetTip(
        "the pairs above the minimum altitude in the dark hours, in order of transit; click a "
        "heading to sort");
}

PlanFilters TfrmTonight::ReadFilters() const {
    PlanFilters filters;
    filters.minAltitude = ReadNumber(edtMinAlt.Text());
    filters.aperture = Limit(edtAperture);
    filters.maxMagnitude = Limit(edtMag);
    filters.maxDeltaMagnitude = Limit(edtDeltaMag);
    filters.minSeparation = Limit(edtMinSep);
    filters.maxSeparation = Limit(edtMaxSep);
    filters.lastBefore = Limit(edtLastBefore);
    filters.worstGrade = Limit(edtGrade);
    filters.orbitsOnly = radOrbits.Checked();
    filters.search = edtSearch.Text();
    if (filters.aperture && *filters.aperture <= 0) {
        throw InputRefused("The aperture must be more than 0 mm. ", "Input Error");
    }
    if (filters.minAltitude < -90 || filters.minAltitude > 90) {
        throw InputRefused("The minimum altitude must lie between -90 and 90 degrees. ",
                           "Input Error");
    }
    return filters;
}

void TfrmTonight::List() {
    const PlanDate date = ReadPlanDate(edtDate.Text());
    const PlanFilters filters = ReadFilters();
    Site site{};
    try {
        site = ReadingDataFile(DataFile::Location, [] { return ReadSite(); });
    } catch (const Fault& fault) {
        throw InputRefused("The site is not known: there is no location file to read. " +
                               DataFileAdvice(fault, {{DataFile::Location,
                                                       "Geographical Location File", "sitefile"}}),
                           "Double Stars Tonight");
    }
    lblSite.SetCaption("Site " + FormatFixed(site.latitude, 0, 4) + ", " +
                       FormatFixed(site.longitude, 0, 4) + ", UT" + UtcOffsetText(site));
    const WdsCatalogue& catalogue = catalogueFile_.Get();
    const Catalogue* orbits = nullptr;
    std::string orbitNote;
    try {
        orbits = &orbitFile_.Get();
    } catch (const InputRefused&) {
        orbitNote = "; no orbit catalogue";
    }
    lblCatalogue.SetCaption(std::to_string(catalogue.pairs.size()) + " pairs" +
                            (catalogue.skippedLines
                                 ? ", " + std::to_string(catalogue.skippedLines) + " lines not read"
                                 : std::string()) +
                            orbitNote);
    plan_.Prepare(catalogue, orbits, date, site);
    prepared_ = true;
    lblNight.SetCaption(plan_.NightLine());
    ShowRows(filters);
}

void TfrmTonight::Refilter() {
    if (!prepared_) return;
    std::optional<PlanFilters> filters;
    try {
        filters = ReadFilters();
    } catch (const InputRefused& refusal) {
        lblCount.SetCaption(refusal.Text() + "The list is as it was.");
        return;
    }
    ShowRows(*filters);
}

void TfrmTonight::ShowRows(const PlanFilters& filters) {
    const std::vector<std::size_t>& selected = plan_.Select(filters);
    shown_.assign(selected.begin(), selected.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                           selected.size(), kMaxShownRows)));
    std::vector<ui::Table::Cells> rows;
    rows.reserve(shown_.size());
    for (const std::size_t index : shown_) rows.push_back(plan_.Cells(index, filters));
    tblPairs.SetRows(std::move(rows));
    std::string count;
    if (!plan_.HasDarkHours()) {
        count = "No pair is listed: the night has no dark hours.";
    } else if (selected.size() > shown_.size()) {
        count = std::to_string(selected.size()) + " pairs kept; the first " +
                std::to_string(shown_.size()) + " in order of transit are shown.";
    } else {
        count = std::to_string(selected.size()) +
                (selected.size() == 1 ? " pair kept." : " pairs kept.");
    }
    lblCount.SetCaption(count);
}

std::vector<std::size_t> TfrmTonight::ShownPairs() const {
    std::vector<std::size_t> pairs;
    for (const std::size_t row : tblPairs.Order()) {
        if (row < shown_.size()) pairs.push_back(shown_[row]);
    }
    return pairs;
}

void TfrmTonight::Export() {
    if (tblPairs.RowCount() == 0) throw InputRefused("No pair is listed. ", kExportCaption);
    std::string text = csv::FormatRecord(tblPairs.Headings());
    for (std::size_t place = 0; place < tblPairs.RowCount(); ++place)
        text += csv::FormatRecord(tblPairs.RowAt(place));
    const std::optional<std::string> path = ui::CurrentDialogs().SaveFileBox(
        "Export Pairs", "tonight.csv", {"CSV (*.csv)", "All files (*)"});
    if (!path) return;
    try {
        WriteWholeFile(*path, text);
    } catch (const Fault& fault) {
        throw InputRefused(
            *path + " could not be written: " + fault.Message() + ". Nothing was written. ",
            kExportCaption);
    }
}

}  // namespace dscalc
