/*
 * Turns logged measures into means per pair. NormalisedDesignation and PairKey give the key a pair
 * is grouped under; CombineByPair gathers pointers to the rows by pair and method in first-seen
 * order, sorts each group by epoch, cuts it into spans of at most the given years from each span's
 * first epoch, and has CombinePointers average each span into a PairMean. Rows are only pointed
 * to, so the vector they live in must outlast the call.
 */
#include "combine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

#include "common/angles.h"
#include "common/faults.h"
#include "common/numbers.h"

namespace dscalc::measures {

namespace {

double SampleSpread(const std::vector<double>& deviations) {
    if (deviations.size() < 2) return 0.0;
    double sum = 0.0;
    for (double d : deviations) sum += d * d;
    // Sample spread with n-1: deviations 1 and -1 give sqrt(2/1), about 1.41; fewer than two
    // deviations give 0.
    return std::sqrt(sum / static_cast<double>(deviations.size() - 1));
}

}  // namespace

std::string NormalisedDesignation(std::string_view text) {
    std::string key;
    for (unsigned char c : text) {
        // Drops all white space and upper-cases the rest: 'stf 60 ab' becomes 'STF60AB'.
        if (!std::isspace(c)) key += static_cast<char>(std::toupper(c));
    }
    return key;
}

namespace {

std::string KeyOf(std::string_view discoverer, std::string_view wds) {
    const std::string key = NormalisedDesignation(discoverer);
    // A pair with no discoverer designation is keyed on its WDS text as it stands, prefixed 'WDS '
    // with a space that no normalised designation can hold, so the two kinds of key never collide.
    return key.empty() ? "WDS " + std::string(wds) : key;
}

}  // namespace

std::string PairKey(const Row& row) {
    return KeyOf(row[IndexOf(Column::Discoverer)], row[IndexOf(Column::Wds)]);
}

std::string PairKey(const Measure& measure) {
    return KeyOf(measure.Text(Column::Discoverer), measure.Text(Column::Wds));
}

namespace {

// The mean of rows held elsewhere: grouping a long log by pair and span
// copies no row.
PairMean CombinePointers(const std::vector<const Measure*>& rows) {
    PairMean mean;
    if (rows.empty()) return mean;
    mean.rows = static_cast<int>(rows.size());
    const double n = static_cast<double>(rows.size());
    double epochs = 0.0, seps = 0.0, east = 0.0, north = 0.0;
    std::set<std::string_view> dates;
    const Measure& first = *rows.front();
    const std::string_view aperture = first.Text(Column::Aperture);
    const std::string_view method = first.Text(Column::Method);
    const std::string_view observer = first.Text(Column::Observer);
    bool sameAperture = true, sameMethod = true, sameObserver = true;
    for (const Measure* each : rows) {
        const Measure& row = *each;
        // Each designation is the first non-empty one among the rows.
        if (mean.wds.empty()) mean.wds = row.Text(Column::Wds);
        if (mean.discoverer.empty()) mean.discoverer = row.Text(Column::Discoverer);
        epochs += row.Epoch();
        seps += row.Separation();
        // Angles are averaged as unit vectors: 350 and 10 sum to a vector pointing at 0, not at
        // the arithmetic 180.
        const double theta = row.PositionAngle() * kPi / 180.0;
        east += std::sin(theta);
        north += std::cos(theta);
        const std::string_view date = row.Text(Column::UtDate);
        // An imported mean adds its own count of nights, a row without a date counts one night,
        // and dated rows count once per distinct date text.
        if (const std::optional<int> nights = row.Nights()) {
            // A mean of several nights already (an imported measure).
            mean.nights += *nights;
        } else if (date.empty()) {
            ++mean.nights;
        } else if (dates.insert(date).second) {
            ++mean.nights;
        }
        sameAperture = sameAperture && row.Text(Column::Aperture) == aperture;
        sameMethod = sameMethod && row.Text(Column::Method) == method;
        sameObserver = sameObserver && row.Text(Column::Observer) == observer;
        const std::string_view note = row.Text(Column::Notes);
        if (!note.empty()) {
            if (!mean.notes.empty()) mean.notes += "; ";
            mean.notes += note;
        }
    }
    // Aperture, method and observer are set only when every row agrees with the first; otherwise
    // they stay as PairMean gives them.
    if (sameAperture) mean.aperture = first.Aperture();
    if (sameMethod) mean.method = method;
    if (sameObserver) mean.observer = observer;
    mean.epoch = epochs / n;
    mean.separation = seps / n;
    // Directions that cancel (0 and 180) have no mean direction; the first
    // row's stands for it.
    const double direction = (std::hypot(east, north) < 1e-12 * n)
                                 ? first.PositionAngle()
                                 : std::atan2(east, north) * 180.0 / kPi;
    // atan2 can give a negative angle; ReduceDegrees brings it into its range before it is stored.
    mean.positionAngle = ReduceDegrees(Real(direction)).Value();
    std::vector<double> paDeviations, sepDeviations;
    for (const Measure* each : rows) {
        paDeviations.push_back(
            WithinHalfTurn(Real(each->PositionAngle() - mean.positionAngle)).Value());
        sepDeviations.push_back(each->Separation() - mean.separation);
    }
    mean.positionAngleSpread = SampleSpread(paDeviations);
    mean.separationSpread = SampleSpread(sepDeviations);
    // One row has no spread (SampleSpread gives 0), so its own standard deviations are carried
    // instead.
    if (rows.size() > 1) {
        mean.positionAngleSd = mean.positionAngleSpread;
        mean.separationSd = mean.separationSpread;
    } else {
        mean.positionAngleSd = first.PositionAngleSd();
        mean.separationSd = first.SeparationSd();
    }
    return mean;
}

std::vector<const Measure*> PointersTo(const std::vector<Measure>& rows) {
    std::vector<const Measure*> pointers;
    pointers.reserve(rows.size());
    for (const Measure& row : rows) pointers.push_back(&row);
    return pointers;
}

}  // namespace

PairMean CombineRows(const std::vector<Measure>& rows) { return CombinePointers(PointersTo(rows)); }

std::vector<PairMean> CombineByPair(const std::vector<Measure>& rows, double withinYears) {
    return CombineByPair(PointersTo(rows), withinYears);
}

std::vector<PairMean> CombineByPair(const std::vector<const Measure*>& rows, double withinYears) {
    // Each pair's rows with their epochs.
    using Dated = std::pair<double, const Measure*>;
    // order keeps keys in first-seen order, so means follow the log; the map only collects each
    // key's rows.
    std::vector<std::string> order;
    std::map<std::string, std::vector<Dated>> groups;
    for (const Measure* each : rows) {
        const Measure& row = *each;
        // Measures of different methods are different series for the
        // catalogue, never averaged together.
        const std::string key = PairKey(row) + '\n' + std::string(row.Text(Column::Method));
        auto [it, added] = groups.try_emplace(key);
        if (added) order.push_back(key);
        it->second.emplace_back(row.Epoch(), &row);
    }
    std::vector<PairMean> means;
    means.reserve(order.size());
    // A hair over the span, so that nights typed exactly a span apart (at
    // four decimals of a year) are still one span.
    const double reach = withinYears + 1e-9;
    std::vector<const Measure*> span;
    for (const std::string& key : order) {
        std::vector<Dated>& group = groups[key];
        // stable_sort keeps log order among rows of equal epoch.
        std::stable_sort(group.begin(), group.end(),
                         [](const Dated& a, const Dated& b) { return a.first < b.first; });
        std::size_t start = 0;
        while (start < group.size()) {
            const double first = group[start].first;
            span.clear();
            std::size_t end = start;
            // Spans are measured from their first epoch, not chained: at 1 year, epochs 2020.0,
            // 2020.8 and 2021.6 give spans {2020.0, 2020.8} and {2021.6}.
            for (; end < group.size() && group[end].first - first <= reach; ++end)
                span.push_back(group[end].second);
            means.push_back(CombinePointers(span));
            start = end;
        }
    }
    return means;
}

double ReadSpanYears(const std::string& typed) {
    const double years = ReadNumber(typed);
    // Written as !(years > 0) so that NaN is refused along with zero and negatives; more than 1e6
    // years is refused too.
    if (!(years > 0) || years > 1e6) {
        throw InputRefused(
            "Nights are combined within a span of more than 0 years: type, say, 1 for nights "
            "within a year of each other. ",
            "Input Error");
    }
    return years;
}

}  // namespace dscalc::measures
