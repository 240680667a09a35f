#include "planner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <map>
#include <numbers>

#include "common/angles.h"
#include "common/calendar.h"
#include "common/faults.h"
#include "common/numbers.h"
#include "common/sky/orbit_of_date.h"
#include "common/timescales.h"

namespace dscalc {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

constexpr double kSiderealRate = 1.00273790935;

double Reduced24(double hours) {
    double r = std::fmod(hours, 24.0);
    if (r < 0) r += 24.0;
    return r >= 24.0 ? 0.0 : r;
}

// The rotation from the J2000 equator and equinox to those of one date,
// worked out once for every star of the night; the same IAU 1976 angles as
// PrecessFromJ2000.
class Precession {
public:
    explicit Precession(double julianDate) {
        const double t = (julianDate - 2451545.0) / 36525.0;
        const double arcsec = kDegree / 3600.0;
        const double zeta = (2306.2181 * t + 0.30188 * t * t + 0.017998 * t * t * t) * arcsec;
        const double z = (2306.2181 * t + 1.09468 * t * t + 0.018203 * t * t * t) * arcsec;
        const double theta = (2004.3109 * t - 0.42665 * t * t - 0.041833 * t * t * t) * arcsec;
        const double cz = std::cos(zeta), sz = std::sin(zeta), cZ = std::cos(z), sZ = std::sin(z);
        const double ct = std::cos(theta), st = std::sin(theta);
        m_[0][0] = cZ * ct * cz - sZ * sz;
        m_[0][1] = -cZ * ct * sz - sZ * cz;
        m_[0][2] = -cZ * st;
        m_[1][0] = sZ * ct * cz + cZ * sz;
        m_[1][1] = -sZ * ct * sz + cZ * cz;
        m_[1][2] = -sZ * st;
        m_[2][0] = st * cz;
        m_[2][1] = -st * sz;
        m_[2][2] = ct;
    }
    Equatorial Of(const Equatorial& j2000) const {
        const double a = j2000.rightAscension * 15.0 * kDegree, d = j2000.declination * kDegree;
        const double v[3] = {std::cos(d) * std::cos(a), std::cos(d) * std::sin(a), std::sin(d)};
        double r[3];
        for (int i = 0; i < 3; ++i) r[i] = m_[i][0] * v[0] + m_[i][1] * v[1] + m_[i][2] * v[2];
        return {Reduced24(std::atan2(r[1], r[0]) / kDegree / 15.0),
                std::atan2(r[2], std::hypot(r[0], r[1])) / kDegree};
    }

private:
    double m_[3][3];
};

std::string Fixed(double value, int decimals) { return FormatFixed(value, 0, decimals); }

std::string Figure(const CatalogueFigure& figure, int decimals) {
    return figure ? Fixed(*figure, decimals) : std::string();
}

std::optional<double> DeltaMagnitude(const WdsPair& pair) {
    if (!pair.primaryMagnitude || !pair.secondaryMagnitude) return std::nullopt;
    return std::abs(*pair.secondaryMagnitude - *pair.primaryMagnitude);
}

// "07 34 35.9", "+31 53 18": hours or degrees, minutes, seconds, rounded
// first so that no field shows 60.
std::string Sexagesimal(double value, int secondDecimals, bool sign) {
    const double scale = std::pow(10.0, secondDecimals);
    const long long units = std::llround(std::abs(value) * 3600.0 * scale);
    const long long perMinute = static_cast<long long>(60 * scale);
    const long long whole = units / (60 * perMinute);
    const long long minutes = units / perMinute % 60;
    const double seconds = static_cast<double>(units % perMinute) / scale;
    const auto two = [](long long v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    std::string text = sign ? (value < 0 ? "-" : "+") : "";
    std::string secondsText = FormatFixed(seconds, 0, secondDecimals);
    if (seconds < 10) secondsText = "0" + secondsText;
    return text + two(whole) + " " + two(minutes) + " " + secondsText;
}

std::optional<int> GradeOf(const CatalogueOrbit& orbit) {
    if (orbit.grade.size() != 1 || orbit.grade[0] < '0' || orbit.grade[0] > '9')
        return std::nullopt;
    return orbit.grade[0] - '0';
}

bool SameApartFromSearch(const PlanFilters& a, const PlanFilters& b) {
    return a.minAltitude == b.minAltitude && a.aperture == b.aperture &&
           a.maxMagnitude == b.maxMagnitude && a.maxDeltaMagnitude == b.maxDeltaMagnitude &&
           a.minSeparation == b.minSeparation && a.maxSeparation == b.maxSeparation &&
           a.lastBefore == b.lastBefore && a.orbitsOnly == b.orbitsOnly &&
           a.worstGrade == b.worstGrade;
}

}  // namespace

PlanDate ReadPlanDate(std::string_view text) {
    const std::string_view trimmed = TrimBlanks(text);
    const auto refuse = [&] {
        throw InputRefused("'" + std::string(text) + "' is not a date: type it as yyyy-mm-dd. ",
                           "Input Error");
    };
    if (trimmed.size() != 10 || trimmed[4] != '-' || trimmed[7] != '-') refuse();
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (trimmed[i] < '0' || trimmed[i] > '9') refuse();
    }
    const auto number = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i) value = value * 10 + (trimmed[i] - '0');
        return value;
    };
    PlanDate date{number(0, 4), number(5, 2), number(8, 2)};
    if (date.month < 1 || date.month > 12 || date.day < 1) refuse();
    if (date.day > DaysInMonth(date.year, date.month)) refuse();
    if (date.year < 1800 || date.year > 2200) {
        throw InputRefused("The date must lie between 1800 and 2200. ", "Input Error");
    }
    return date;
}

PlanDate Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string DateText(const PlanDate& date) {
    const auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return std::to_string(date.year) + "-" + two(date.month) + "-" + two(date.day);
}

double SplitLimit(double aperture, std::optional<double> deltaMagnitude) {
    return 116.0 / aperture * std::max(1.0, deltaMagnitude.value_or(1.0));
}

std::optional<OrbitPrediction> PredictOfDate(const CatalogueOrbit& orbit, const Equatorial& j2000,
                                             double besselianDate) {
    try {
        // The orbit line's own J2000 place, as dscalc ephemeris takes it;
        // the summary catalogue's where the orbit line gives none.
        const OrbitFrame frame =
            FrameOf(orbit.position ? orbit.position
                                   : J2000Position{j2000.rightAscension, j2000.declination});
        const std::optional<ApparentPosition> position =
            OrbitPositionOfDate(orbit.elements, frame, Real(besselianDate));
        if (!position || position->eclipse) return std::nullopt;
        return OrbitPrediction{position->positionAngle.Value(), position->separation.Value()};
    } catch (const Fault&) {
        return std::nullopt;
    }
}

std::string SiteFigure(double value) {
    std::string text = FormatFixed(value, 0, 6);
    while (text.ends_with('0')) text.pop_back();
    if (text.ends_with('.')) text.pop_back();
    return text == "-0" ? "0" : text;
}

std::string SiteText(const Site& site) {
    const double offset = site.timeZone + site.daylightSaving;
    return "Site " + SiteFigure(site.latitude) + ", " + SiteFigure(site.longitude) + ", UT" +
           (offset >= 0 ? "+" : "") + FormatFixed(offset, 0, 1);
}

std::vector<std::string> NightPlan::Headings() {
    return {"WDS",      "Discoverer", "Mag A",    "Mag B",      "Δm",
            "PA",       "Sep",        "Year",     "PA (orbit)", "Sep (orbit)",
            "Grade",    "RA 2000",    "Dec 2000", "Transit",    "Alt. at transit",
            "Hours up", "Splits",     "Obs.",     "Notes"};
}

void NightPlan::Prepare(const WdsCatalogue& catalogue, const Catalogue* orbits,
                        const PlanDate& date, const Site& site) {
    catalogue_ = &catalogue;
    site_ = site;
    night_ = NightOf(date.year, date.month, date.day, site.latitude, site.longitude,
                     site.timeZone + site.daylightSaving);
    sinLatitude_ = std::sin(site.latitude * kDegree);
    cosLatitude_ = std::cos(site.latitude * kDegree);
    // The orbits of each pair by WDS designation; the best grade kept.
    std::multimap<std::string, const CatalogueOrbit*> orbitsOf;
    if (orbits) {
        for (const CatalogueOrbit& orbit : orbits->orbits) orbitsOf.emplace(orbit.wds, &orbit);
    }
    // The middle of the night, for the place of date and the orbits.
    const double middle = night_.noon + 0.5;
    const double epoch = BesselianEpoch(Real(middle)).Value();
    pairs_.assign(catalogue.pairs.size(), {});
    const Precession precession(middle);
    const double siderealAtNoon = GreenwichSiderealHours(night_.noon) + site.longitude / 15.0;
    for (std::size_t i = 0; i < catalogue.pairs.size(); ++i) {
        const WdsPair& pair = catalogue.pairs[i];
        Worked& worked = pairs_[i];
        const Equatorial j2000{pair.rightAscension, pair.declination};
        const Equatorial ofDate = precession.Of(j2000);
        worked.star.sinDeclination = std::sin(ofDate.declination * kDegree);
        worked.star.cosDeclination = std::cos(ofDate.declination * kDegree);
        worked.star.transit =
            night_.noon + Reduced24(ofDate.rightAscension - siderealAtNoon) / kSiderealRate / 24.0;
        worked.transitAltitude = TransitAltitude(site.latitude, ofDate.declination);
        worked.key = DesignationKey(pair.DiscovererAndComponents());
        if (orbitsOf.empty()) continue;
        const auto [from, to] = orbitsOf.equal_range(pair.wds);
        const std::string& name = worked.key;
        for (auto it = from; it != to; ++it) {
            const CatalogueOrbit& orbit = *it->second;
            const std::string orbitName = DesignationKey(orbit.discoverer);
            // The orbit catalogue names the pair as "STF1110AB"; a system's
            // only pair may be named without its components there or here.
            if (orbitName != name && orbitName != DesignationKey(pair.discoverer)) continue;
            const std::optional<int> grade = GradeOf(orbit),
                                     best = worked.orbit ? GradeOf(*worked.orbit) : std::nullopt;
            if (!worked.orbit || (grade && (!best || *grade < *best))) worked.orbit = &orbit;
        }
        if (worked.orbit) worked.prediction = PredictOfDate(*worked.orbit, j2000, epoch);
    }
    byTransit_.resize(pairs_.size());
    for (std::size_t i = 0; i < byTransit_.size(); ++i) byTransit_[i] = i;
    std::stable_sort(byTransit_.begin(), byTransit_.end(), [this](std::size_t a, std::size_t b) {
        return pairs_[a].star.transit < pairs_[b].star.transit;
    });
    baseFilters_.reset();
    base_.clear();
    selected_.clear();
}

double NightPlan::HoursUp(std::size_t index, double minAltitude) const {
    if (!night_.darkStart || !night_.darkEnd) return 0;
    return HoursAbove(pairs_[index].star, sinLatitude_, cosLatitude_, *night_.darkStart,
                      *night_.darkEnd, minAltitude);
}

bool NightPlan::Keeps(std::size_t index, const PlanFilters& filters) const {
    const WdsPair& pair = catalogue_->pairs[index];
    const Worked& worked = pairs_[index];
    if (filters.maxMagnitude) {
        if (!pair.primaryMagnitude || !pair.secondaryMagnitude ||
            *pair.primaryMagnitude > *filters.maxMagnitude ||
            *pair.secondaryMagnitude > *filters.maxMagnitude)
            return false;
    }
    const std::optional<double> delta = DeltaMagnitude(pair);
    if (filters.maxDeltaMagnitude && (!delta || *delta > *filters.maxDeltaMagnitude)) return false;
    const CatalogueFigure& separation = pair.lastSeparation;
    if ((filters.minSeparation || filters.maxSeparation || filters.aperture) && !separation)
        return false;
    if (filters.minSeparation && *separation < *filters.minSeparation) return false;
    if (filters.maxSeparation && *separation > *filters.maxSeparation) return false;
    if (filters.aperture && *separation < SplitLimit(*filters.aperture, delta)) return false;
    if (filters.lastBefore && (!pair.lastYear || *pair.lastYear >= *filters.lastBefore))
        return false;
    if (filters.orbitsOnly && !worked.orbit) return false;
    if (filters.worstGrade) {
        const std::optional<int> grade = worked.orbit ? GradeOf(*worked.orbit) : std::nullopt;
        if (!grade || *grade > *filters.worstGrade) return false;
    }
    // Cheapest first: the altitude over the night last.
    if (worked.transitAltitude < filters.minAltitude) return false;
    return HoursUp(index, filters.minAltitude) > 0;
}

const std::vector<std::size_t>& NightPlan::Select(const PlanFilters& filters) {
    if (!baseFilters_ || !SameApartFromSearch(*baseFilters_, filters)) {
        base_.clear();
        if (HasDarkHours()) {
            for (const std::size_t index : byTransit_) {
                if (Keeps(index, filters)) base_.push_back(index);
            }
        }
        baseFilters_ = filters;
        lastSearch_.clear();
        selected_ = base_;
    }
    const std::string search = DesignationKey(filters.search);
    if (search != lastSearch_) {
        // A search that only adds to the last one narrows its list.
        const bool narrows = !lastSearch_.empty() && search.starts_with(lastSearch_);
        std::vector<std::size_t> from = narrows ? std::move(selected_) : base_;
        selected_.clear();
        for (const std::size_t index : from) {
            if (search.empty() || pairs_[index].key.find(search) != std::string::npos ||
                catalogue_->pairs[index].wds.find(search) != std::string::npos)
                selected_.push_back(index);
        }
        lastSearch_ = search;
    }
    return selected_;
}

std::vector<std::string> NightPlan::Cells(std::size_t index, const PlanFilters& filters) const {
    const WdsPair& pair = catalogue_->pairs[index];
    const Worked& worked = pairs_[index];
    const double offset = site_.timeZone + site_.daylightSaving;
    const std::optional<double> delta = DeltaMagnitude(pair);
    std::string discoverer = pair.discoverer;
    if (!pair.components.empty()) discoverer += " " + pair.components;
    std::string splits;
    if (filters.aperture && pair.lastSeparation) {
        splits = *pair.lastSeparation >= SplitLimit(*filters.aperture, delta) ? "yes" : "no";
    }
    const std::string grade = worked.orbit ? worked.orbit->grade : "";
    return {
        pair.wds,
        discoverer,
        Figure(pair.primaryMagnitude, 2),
        Figure(pair.secondaryMagnitude, 2),
        delta ? Fixed(*delta, 2) : "",
        Figure(pair.lastPositionAngle, 0),
        Figure(pair.lastSeparation, 1),
        Figure(pair.lastYear, 0),
        worked.prediction ? PositionAngleText(Real(worked.prediction->positionAngle), 0, 3) : "",
        worked.prediction ? Fixed(worked.prediction->separation, 3) : "",
        grade,
        Sexagesimal(pair.rightAscension, 1, false),
        Sexagesimal(pair.declination, 0, true),
        ClockTime(worked.star.transit, offset),
        Fixed(worked.transitAltitude, 0),
        Fixed(HoursUp(index, filters.minAltitude), 1),
        splits,
        Figure(pair.observations, 0),
        pair.notes};
}

std::string NightPlan::NightLine() const {
    const double offset = site_.timeZone + site_.daylightSaving;
    if (night_.sunNeverSets) return "The Sun does not set this night: no dark hours.";
    const auto time = [offset](const std::optional<double>& at) {
        return at ? ClockTime(*at, offset) : std::string("none");
    };
    std::string line;
    if (night_.sunNeverRises) {
        line = "The Sun does not rise: dark all 24 hours";
    } else {
        line = "Sunset " + time(night_.sunset) + ", nautical twilight ends " +
               time(night_.nauticalEnd) + ", astronomical " + time(night_.astronomicalEnd) +
               "; it begins " + time(night_.astronomicalStart) + ", nautical " +
               time(night_.nauticalStart) + ", sunrise " + time(night_.sunrise);
    }
    if (!night_.darkStart) return line + ". No dark hours.";
    std::string below = night_.darkAltitude == kAstronomicalAltitude ? "-18"
                        : night_.darkAltitude == kNauticalAltitude   ? "-12"
                                                                     : "the horizon";
    if (night_.sunNeverRises) return line + ".";
    return line + ". Dark (Sun below " + below + (below[0] == '-' ? "°" : "") + ") " +
           ClockTime(*night_.darkStart, offset) + " to " + ClockTime(*night_.darkEnd, offset) + ".";
}

}  // namespace dscalc
