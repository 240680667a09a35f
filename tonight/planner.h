// The night's list of pairs: every pair of the double-star catalogue worked
// out once for the night and the site (its place of date, transit, altitude
// at transit, the orbit's prediction), then kept or passed over by the
// filters as they change. Shared by the window and `dscalc plan`, so that
// both give the same pairs in the same order.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/datafiles.h"
#include "common/sky/orbit.h"
#include "common/sky/orbit_catalogue.h"
#include "common/sky/sun.h"
#include "common/sky/wds_catalogue.h"

namespace dscalc {

// A local date.
struct PlanDate {
    int year = 2000;
    int month = 1;
    int day = 1;
};

// "2026-03-15" (blanks around it aside); anything else ends the click with
// the box "'<text>' is not a date: type it as yyyy-mm-dd. " ("Input Error").
// Years 1800 to 2200, whose Sun the formula gives.
PlanDate ReadPlanDate(std::string_view text);
// Today's date on the computer's clock.
PlanDate Today();
std::string DateText(const PlanDate& date);

// The filters; a limit not given does not filter.
struct PlanFilters {
    double minAltitude = 30;             // degrees, over the dark hours
    std::optional<double> aperture;      // mm: only pairs it splits
    std::optional<double> maxMagnitude;  // both stars at least this bright
    std::optional<double> maxDeltaMagnitude;
    std::optional<double> minSeparation;  // seconds of arc, the last measure
    std::optional<double> maxSeparation;
    std::optional<double> lastBefore;  // the last measure before this year
    bool orbitsOnly = false;
    std::optional<double> worstGrade;  // of the orbit, 1 (best) to 5
    std::string search;                // part of a WDS or discoverer designation
};

// The Dawes limit of an aperture in mm, 116″/D, times max(1, Δm): the
// closest separation, in seconds of arc, the aperture splits at this
// difference in magnitude (an unknown Δm taken as 1).
double SplitLimit(double aperture, std::optional<double> deltaMagnitude);

// The orbit's position angle and separation on a Besselian date, the angle
// carried from the orbit's equinox to the equinox of that date at the pair's
// J2000 place. Nothing in eclipse or where Kepler's equation has no solution.
struct OrbitPrediction {
    double positionAngle = 0;  // degrees, [0, 360)
    double separation = 0;     // seconds of arc
};
std::optional<OrbitPrediction> PredictOfDate(const CatalogueOrbit& orbit, const Equatorial& j2000,
                                             double besselianDate);

// A figure of a site as a field shows it: to the decimals it needs, at most
// six (0.1 m on the ground), without trailing zeros ("51.5", "-0.12").
std::string SiteFigure(double value);
// "Site 51.5, -0.12, UT+1.0": the site a night is worked out for, with its
// clock's offset from UT (daylight saving included).
std::string SiteText(const Site& site);

class NightPlan {
public:
    static std::vector<std::string> Headings();

    // The catalogues stay with the caller and must outlive the plan's use;
    // `orbits` may be null (no orbit catalogue).
    void Prepare(const WdsCatalogue& catalogue, const Catalogue* orbits, const PlanDate& date,
                 const Site& site);

    const Night& GetNight() const { return night_; }
    bool HasDarkHours() const { return night_.darkStart.has_value(); }
    std::size_t PairCount() const { return pairs_.size(); }

    // The pairs the filters keep, by their place in the catalogue, in order
    // of transit. The list without the search is kept between calls, so that
    // a change of the search alone looks only at it.
    const std::vector<std::size_t>& Select(const PlanFilters& filters);

    // The row of a pair as the table shows it (the headings' order).
    std::vector<std::string> Cells(std::size_t pair, const PlanFilters& filters) const;
    const WdsPair& Pair(std::size_t pair) const { return catalogue_->pairs[pair]; }

    // The night's times as a line: sunset, twilight ends, sunrise; or what
    // the Sun does instead.
    std::string NightLine() const;

private:
    struct Worked {
        StarOverNight star;
        double transitAltitude = 0;
        const CatalogueOrbit* orbit = nullptr;  // the best-graded orbit of the pair
        std::optional<OrbitPrediction> prediction;
        std::string key;  // the discoverer designation as the search compares it
    };
    bool Keeps(std::size_t index, const PlanFilters& filters) const;
    double HoursUp(std::size_t index, double minAltitude) const;

    const WdsCatalogue* catalogue_ = nullptr;
    Site site_{};
    Night night_;
    double sinLatitude_ = 0, cosLatitude_ = 1;
    std::vector<Worked> pairs_;
    std::vector<std::size_t> byTransit_;
    // The last selection without the search, and with it.
    std::optional<PlanFilters> baseFilters_;
    std::vector<std::size_t> base_;
    std::string lastSearch_;
    std::vector<std::size_t> selected_;
};

}  // namespace dscalc
