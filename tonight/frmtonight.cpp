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

std::optional<double> Limit(const ui::Edit& field) {
    if (TrimBlanks(field.Text()).empty()) return std::nullopt;
    return ReadNumber(field.Text());
}

}  // namespace

TfrmTonight::TfrmTonight() : ui::Form(DSCALC_PROGRAM_NAME, "Double Stars Tonight", 988, 724, 13) {
    // A larger window is a longer and wider list of pairs: the table takes
    // the added height and width, the filters' box widens with it, and the
    // count, the current pair and the buttons follow the bottom edge.
    GrowRowAt(360);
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
    edtLatitude.SetName("Latitude");
    edtLongitude.SetName("Longitude");
    edtTimeZone.SetName("Time zone");
    for (ui::Edit* field : {&edtLatitude, &edtLongitude, &edtTimeZone})
        field->PressOnEnter(btnList);
    // The site and the catalogue said in lines at the start; their boxes
    // come with List.
    if (!FillSiteFromFile()) lblSite.SetCaption("No location file: type the site.");
    lblNight.SetCaption("Press List to work out the night and list its pairs.");
    lblCurrent.SetName("Current pair");
    ShowCurrentPair();
}

bool TfrmTonight::FillSiteFromFile() {
    Site site{};
    try {
        site = ReadSite();
    } catch (const Fault&) {
        return false;
    }
    edtLatitude.SetText(SiteFigure(site.latitude));
    edtLongitude.SetText(SiteFigure(site.longitude));
    edtTimeZone.SetText(SiteFigure(site.timeZone));
    chkDaylightSaving.SetChecked(site.daylightSaving != 0);
    fileSiteTexts_ = {edtLatitude.Text(), edtLongitude.Text(), edtTimeZone.Text(),
                      chkDaylightSaving.Checked() ? "1" : "0"};
    lblSite.SetCaption("Site: the location file's");
    return true;
}

void TfrmTonight::FileSite() {
    try {
        ReadingDataFile(DataFile::Location, [] { return ReadSite(); });
    } catch (const Fault& fault) {
        throw InputRefused("There is no location file to read; the site is as it was. " +
                               DataFileAdvice(fault, {{DataFile::Location,
                                                       "Geographical Location File", "sitefile"}}),
                           "Double Stars Tonight");
    }
    FillSiteFromFile();
}

Site TfrmTonight::ReadSiteFields(bool& fromFile) {
    const std::vector<std::string> texts = {edtLatitude.Text(), edtLongitude.Text(),
                                            edtTimeZone.Text(),
                                            chkDaylightSaving.Checked() ? "1" : "0"};
    const bool empty = TrimBlanks(texts[0]).empty() && TrimBlanks(texts[1]).empty() &&
                       TrimBlanks(texts[2]).empty();
    // Untouched since they were filled from the file, or never filled: the
    // file as it is now, which sitefile may have changed since.
    if (empty || texts == fileSiteTexts_) {
        std::optional<Site> file;
        try {
            file = ReadingDataFile(DataFile::Location, [] { return ReadSite(); });
        } catch (const Fault& fault) {
            if (empty) {
                throw InputRefused(
                    "The site is not known: there is no location file to read. " +
                        DataFileAdvice(fault, {{DataFile::Location, "Geographical Location File",
                                                "sitefile"}}),
                    "Double Stars Tonight");
            }
        }
        if (file) {
            FillSiteFromFile();
            fromFile = true;
            return *file;
        }
    }
    fromFile = false;
    Site site{};
    site.latitude = ReadNumber(edtLatitude.Text());
    site.longitude = ReadNumber(edtLongitude.Text());
    site.timeZone = ReadNumber(edtTimeZone.Text());
    site.daylightSaving = chkDaylightSaving.Checked() ? 1 : 0;
    if (site.latitude < -90 || site.latitude > 90)
        throw InputRefused("The latitude must lie between -90 and 90 degrees. ", "Input Error");
    if (site.longitude < -180 || site.longitude > 180) {
        throw InputRefused("The longitude must lie between -180 and 180 degrees. ", "Input Error");
    }
    if (site.timeZone < -12 || site.timeZone > 14)
        throw InputRefused("The time zone must lie between -12 and 14 hours. ", "Input Error");
    lblSite.SetCaption("Site: typed for this plan only");
    return site;
}

void TfrmTonight::ShowCurrentPair() { lblCurrent.SetCaption(CurrentPairLine(ReadCurrentPair())); }

void TfrmTonight::ObservePair() {
    const std::vector<std::size_t>& selected = tblPairs.Selection();
    if (selected.size() != 1 || selected.front() >= shown_.size()) {
        throw InputRefused("Select the pair to observe. ", "Observe This Pair");
    }
    const ui::Table::Cells& row = tblPairs.Rows()[selected.front()];
    CurrentPair pair{row[0], row[1], row[11], row[12]};
    // The primary's proper motion, for the windows that carry a position
    // from one epoch to another.
    const WdsPair& listed = plan_.Pair(shown_[selected.front()]);
    if (listed.primaryMotionRA) pair.properMotionRA = FormatFixed(*listed.primaryMotionRA, 0, 0);
    if (listed.primaryMotionDec) pair.properMotionDec = FormatFixed(*listed.primaryMotionDec, 0, 0);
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
    edtLatitude.SetTip(
        "degrees, north positive, -90 to 90: the site of this plan; the location file's when the "
        "window opens");
    edtLongitude.SetTip("degrees, east positive, -180 to 180");
    edtTimeZone.SetTip("hours east of Greenwich, -12 to 14, without daylight saving");
    btnFileSite.SetTip("the location file's site back into the fields");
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
    bool fromFile = false;
    const Site site = ReadSiteFields(fromFile);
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
    lblNight.SetCaption(SiteText(site) + (fromFile ? " (location file)" : " (typed)") + ": " +
                        plan_.NightLine());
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
