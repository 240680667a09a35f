// The night planned: the pairs of the double-star catalogue worth measuring
// from this site on a night: up high enough in the dark hours, wide enough
// for the aperture, bright enough, not measured for years or with an orbit
// to check. The filters apply as they are typed; the list is in order of
// transit unless a heading is clicked.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/sky/orbit_catalogue.h"
#include "common/sky/wds_catalogue.h"
#include "common/ui/form.h"
#include "tonight/planner.h"

namespace dscalc {

class TfrmTonight : public ui::Form {
public:
    TfrmTonight();

    // The most rows the table shows; the line under it says how many more
    // the filters keep.
    static constexpr std::size_t kMaxShownRows = 2000;

    ui::GroupBox grpNight{*this, " Night ", {8, 8, 300, 108}};
    ui::Label lblDate{grpNight, "Date: yyyy-mm-dd", {10, 26, 120, 17}};
    ui::Edit edtDate{grpNight, {134, 24, 90, 21}, {.fontPixels = 11}};
    ui::Label lblSite{grpNight, "", {10, 52, 282, 17}};
    ui::Label lblCatalogue{grpNight, "", {10, 76, 282, 17}};

    ui::GroupBox grpFilters{*this, " Filters ", {316, 8, 656, 108}};
    ui::Label lblMinAlt{grpFilters, "Min. altitude: °", {10, 26, 104, 17}};
    ui::Edit edtMinAlt{grpFilters, {116, 24, 44, 21}, {.fontPixels = 11}};
    ui::Label lblAperture{grpFilters, "Aperture: mm", {170, 26, 96, 17}};
    ui::Edit edtAperture{grpFilters, {268, 24, 44, 21}, {.fontPixels = 11}};
    ui::Label lblMag{grpFilters, "Brighter than mag.", {322, 26, 128, 17}};
    ui::Edit edtMag{grpFilters, {452, 24, 40, 21}, {.fontPixels = 11}};
    ui::Label lblDeltaMag{grpFilters, "Δm at most", {498, 26, 116, 17}};
    ui::Edit edtDeltaMag{grpFilters, {616, 24, 32, 21}, {.fontPixels = 11}};
    ui::Label lblMinSep{grpFilters, "Sep. from: arcsec", {10, 52, 104, 17}};
    ui::Edit edtMinSep{grpFilters, {116, 50, 44, 21}, {.fontPixels = 11}};
    ui::Label lblMaxSep{grpFilters, "Sep. to: arcsec", {170, 52, 96, 17}};
    ui::Edit edtMaxSep{grpFilters, {268, 50, 44, 21}, {.fontPixels = 11}};
    ui::Label lblLastBefore{grpFilters, "Last measured before", {322, 52, 128, 17}};
    ui::Edit edtLastBefore{grpFilters, {452, 50, 40, 21}, {.fontPixels = 11}};
    ui::Label lblGrade{grpFilters, "Orbit grade at worst", {498, 52, 116, 17}};
    ui::Edit edtGrade{grpFilters, {616, 50, 32, 21}, {.fontPixels = 11}};
    ui::Label lblSearch{grpFilters, "Designation", {10, 78, 104, 17}};
    ui::Edit edtSearch{grpFilters, {116, 76, 196, 21}, {.fontPixels = 11}};
    ui::RadioButton radAll{grpFilters, "All pairs", {322, 78, 120, 19}, true};
    ui::RadioButton radOrbits{grpFilters, "With an orbit only", {444, 78, 200, 19}, false};

    // The site of this plan: the location file's when the window opens,
    // another typed for this plan alone (the file stays as it is).
    ui::GroupBox grpSite{*this, " Site ", {8, 122, 964, 54}};
    ui::Label lblLatitude{grpSite, "Latitude: ° (+ N)", {10, 26, 112, 17}};
    ui::Edit edtLatitude{grpSite, {124, 24, 76, 21}, {.fontPixels = 11}};
    ui::Label lblLongitude{grpSite, "Longitude: ° (+ E)", {214, 26, 118, 17}};
    ui::Edit edtLongitude{grpSite, {334, 24, 76, 21}, {.fontPixels = 11}};
    ui::Label lblTimeZone{grpSite, "Time zone: h (+ E)", {424, 26, 118, 17}};
    ui::Edit edtTimeZone{grpSite, {544, 24, 44, 21}, {.fontPixels = 11}};
    ui::CheckBox chkDaylightSaving{grpSite, "Daylight saving", {602, 25, 130, 19}, false};
    ui::Button btnFileSite{grpSite, "Location &File", {742, 21, 120, 27}, [this] { FileSite(); }};

    // Two rows: the site's figures and the night's times together.
    ui::Label lblNight{*this, "", {8, 180, 964, 34}};
    ui::Table tblPairs{*this, {8, 218, 964, 406}, NightPlan::Headings()};
    ui::Label lblCount{*this, "", {8, 630, 480, 17}};
    ui::Label lblCurrent{*this, "", {496, 630, 476, 17}};

    ui::Button btnList{*this, "&List", {8, 656, 90, 27}, [this] { List(); }};
    ui::Button btnExport{*this, "&Export CSV...", {106, 656, 120, 27}, [this] { Export(); }};
    ui::Button btnObserve{
        *this, "&Observe This Pair", {234, 656, 150, 27}, [this] { ObservePair(); }};
    ui::Button btnExit{*this, "&Quit", {882, 656, 90, 27}, [this] { Terminate(); }};

    // The filters as the fields give them; a field that is not a number ends
    // the click with its box. Empty fields do not filter.
    PlanFilters ReadFilters() const;
    // The pairs shown, by their place in the catalogue, in the order shown.
    std::vector<std::size_t> ShownPairs() const;

private:
    void SetTips();
    // Reads the date, the site and the catalogues (boxes for what is wrong),
    // works the night out and lists the pairs.
    void List();
    // The list again after a filter was typed: quietly, a field that is not
    // a number said in the line under the table.
    void Refilter();
    void ShowRows(const PlanFilters& filters);
    void Export();
    // Makes the selected pair the current one, for the windows that reduce,
    // date and correct its measures.
    void ObservePair();
    void ShowCurrentPair();
    // The site fields filled from the location file (false: there is none
    // that reads, and the fields are left as they were).
    bool FillSiteFromFile();
    // Location File: the fields back to the file's site, or its box.
    void FileSite();
    // The site of the fields, each read whole and in its range; the
    // location file's when all are empty. Sets `fromFile`.
    Site ReadSiteFields(bool& fromFile);

    // The site fields' texts as last filled from the file, so that a plan
    // whose fields are untouched follows a file changed since.
    std::vector<std::string> fileSiteTexts_;

    WdsCatalogueFile catalogueFile_;
    CatalogueFile orbitFile_;
    NightPlan plan_;
    bool prepared_ = false;
    std::vector<std::size_t> shown_;
};

}  // namespace dscalc
