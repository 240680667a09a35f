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

double Value(const Row& row, Column column) {
    return ParseNumber(row[IndexOf(column)]).value_or(0.0);
}

std::optional<double> Given(const Row& row, Column column) {
    const std::string& text = row[IndexOf(column)];
    if (text.empty()) return std::nullopt;
    return ParseNumber(text);
}

double SampleSpread(const std::vector<double>& deviations) {
    if (deviations.size() < 2) return 0.0;
    double sum = 0.0;
    for (double d : deviations) sum += d * d;
    return std::sqrt(sum / static_cast<double>(deviations.size() - 1));
}

}  // namespace

std::string NormalisedDesignation(std::string_view text) {
    std::string key;
    for (unsigned char c : text) {
        if (!std::isspace(c)) key += static_cast<char>(std::toupper(c));
    }
    return key;
}

std::string PairKey(const Row& row) {
    const std::string key = NormalisedDesignation(row[IndexOf(Column::Discoverer)]);
    return key.empty() ? "WDS " + row[IndexOf(Column::Wds)] : key;
}

namespace {

// The mean of rows held elsewhere: grouping a long log by pair and span
// copies no row.
PairMean CombinePointers(const std::vector<const Row*>& rows) {
    PairMean mean;
    if (rows.empty()) return mean;
    mean.rows = static_cast<int>(rows.size());
    const double n = static_cast<double>(rows.size());
    double epochs = 0.0, seps = 0.0, east = 0.0, north = 0.0;
    std::set<std::string> dates;
    const Row& first = *rows.front();
    mean.aperture = first[IndexOf(Column::Aperture)];
    mean.method = first[IndexOf(Column::Method)];
    mean.observer = first[IndexOf(Column::Observer)];
    for (const Row* each : rows) {
        const Row& row = *each;
        if (mean.wds.empty()) mean.wds = row[IndexOf(Column::Wds)];
        if (mean.discoverer.empty()) mean.discoverer = row[IndexOf(Column::Discoverer)];
        epochs += Value(row, Column::Epoch);
        seps += Value(row, Column::Separation);
        const double theta = Value(row, Column::PositionAngle) * kPi / 180.0;
        east += std::sin(theta);
        north += std::cos(theta);
        const std::string& date = row[IndexOf(Column::UtDate)];
        if (const std::string& nights = row[IndexOf(Column::Nights)]; !nights.empty()) {
            // A mean of several nights already (an imported measure).
            mean.nights += std::stoi(nights);
        } else if (date.empty()) {
            ++mean.nights;
        } else if (dates.insert(date).second) {
            ++mean.nights;
        }
        if (row[IndexOf(Column::Aperture)] != mean.aperture) mean.aperture.clear();
        if (row[IndexOf(Column::Method)] != mean.method) mean.method.clear();
        if (row[IndexOf(Column::Observer)] != mean.observer) mean.observer.clear();
        const std::string& note = row[IndexOf(Column::Notes)];
        if (!note.empty()) mean.notes += (mean.notes.empty() ? "" : "; ") + note;
    }
    mean.epoch = epochs / n;
    mean.separation = seps / n;
    // Directions that cancel (0 and 180) have no mean direction; the first
    // row's stands for it.
    const double direction = (std::hypot(east, north) < 1e-12 * n)
                                 ? Value(first, Column::PositionAngle)
                                 : std::atan2(east, north) * 180.0 / kPi;
    mean.positionAngle = ReduceDegrees(Real(direction)).Value();
    std::vector<double> paDeviations, sepDeviations;
    for (const Row* each : rows) {
        const Row& row = *each;
        paDeviations.push_back(
            WithinHalfTurn(Real(Value(row, Column::PositionAngle) - mean.positionAngle)).Value());
        sepDeviations.push_back(Value(row, Column::Separation) - mean.separation);
    }
    mean.positionAngleSpread = SampleSpread(paDeviations);
    mean.separationSpread = SampleSpread(sepDeviations);
    if (rows.size() > 1) {
        mean.positionAngleSd = mean.positionAngleSpread;
        mean.separationSd = mean.separationSpread;
    } else {
        mean.positionAngleSd = Given(first, Column::PositionAngleSd);
        mean.separationSd = Given(first, Column::SeparationSd);
    }
    return mean;
}

}  // namespace

PairMean CombineRows(const std::vector<Row>& rows) {
    std::vector<const Row*> pointers;
    pointers.reserve(rows.size());
    for (const Row& row : rows) pointers.push_back(&row);
    return CombinePointers(pointers);
}

std::vector<PairMean> CombineByPair(const std::vector<Row>& rows, double withinYears) {
    std::vector<const Row*> pointers;
    pointers.reserve(rows.size());
    for (const Row& row : rows) pointers.push_back(&row);
    return CombineByPair(pointers, withinYears);
}

std::vector<PairMean> CombineByPair(const std::vector<const Row*>& rows, double withinYears) {
    // Each pair's rows with their epochs, read once.
    using Dated = std::pair<double, const Row*>;
    std::vector<std::string> order;
    std::map<std::string, std::vector<Dated>> groups;
    for (const Row* each : rows) {
        const Row& row = *each;
        // Measures of different methods are different series for the
        // catalogue, never averaged together.
        const std::string key = PairKey(row) + '\n' + row[IndexOf(Column::Method)];
        auto [it, added] = groups.try_emplace(key);
        if (added) order.push_back(key);
        it->second.emplace_back(Value(row, Column::Epoch), &row);
    }
    std::vector<PairMean> means;
    means.reserve(order.size());
    // A hair over the span, so that nights typed exactly a span apart (at
    // four decimals of a year) are still one span.
    const double reach = withinYears + 1e-9;
    std::vector<const Row*> span;
    for (const std::string& key : order) {
        std::vector<Dated>& group = groups[key];
        std::stable_sort(group.begin(), group.end(),
                         [](const Dated& a, const Dated& b) { return a.first < b.first; });
        std::size_t start = 0;
        while (start < group.size()) {
            const double first = group[start].first;
            span.clear();
            std::size_t end = start;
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
    if (!(years > 0) || years > 1e6) {
        throw InputRefused(
            "Nights are combined within a span of more than 0 years: type, say, 1 for nights "
            "within a year of each other. ",
            "Input Error");
    }
    return years;
}

}  // namespace dscalc::measures
