#include "combine.h"

#include <cctype>
#include <cmath>
#include <map>
#include <set>

#include "common/angles.h"
#include "common/numbers.h"

namespace dscalc::measures {

namespace {

double Value(const Row& row, Column column) {
    return ParseNumber(row[IndexOf(column)]).value_or(0.0);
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

PairMean CombineRows(const std::vector<Row>& rows) {
    PairMean mean;
    if (rows.empty()) return mean;
    mean.rows = static_cast<int>(rows.size());
    const double n = static_cast<double>(rows.size());
    double epochs = 0.0, seps = 0.0, east = 0.0, north = 0.0;
    std::set<std::string> dates;
    mean.aperture = rows.front()[IndexOf(Column::Aperture)];
    for (const Row& row : rows) {
        if (mean.wds.empty()) mean.wds = row[IndexOf(Column::Wds)];
        if (mean.discoverer.empty()) mean.discoverer = row[IndexOf(Column::Discoverer)];
        epochs += Value(row, Column::Epoch);
        seps += Value(row, Column::Separation);
        const double theta = Value(row, Column::PositionAngle) * kPi / 180.0;
        east += std::sin(theta);
        north += std::cos(theta);
        const std::string& date = row[IndexOf(Column::UtDate)];
        if (date.empty()) {
            ++mean.nights;
        } else if (dates.insert(date).second) {
            ++mean.nights;
        }
        if (row[IndexOf(Column::Aperture)] != mean.aperture) mean.aperture.clear();
        const std::string& note = row[IndexOf(Column::Notes)];
        if (!note.empty()) mean.notes += (mean.notes.empty() ? "" : "; ") + note;
    }
    mean.epoch = epochs / n;
    mean.separation = seps / n;
    // Directions that cancel (0 and 180) have no mean direction; the first
    // row's stands for it.
    const double direction = (std::hypot(east, north) < 1e-12 * n)
                                 ? Value(rows.front(), Column::PositionAngle)
                                 : std::atan2(east, north) * 180.0 / kPi;
    mean.positionAngle = ReduceDegrees(Real(direction)).Value();
    std::vector<double> paDeviations, sepDeviations;
    for (const Row& row : rows) {
        paDeviations.push_back(
            WithinHalfTurn(Real(Value(row, Column::PositionAngle) - mean.positionAngle)).Value());
        sepDeviations.push_back(Value(row, Column::Separation) - mean.separation);
    }
    mean.positionAngleSpread = SampleSpread(paDeviations);
    mean.separationSpread = SampleSpread(sepDeviations);
    return mean;
}

std::vector<PairMean> CombineByPair(const std::vector<Row>& rows) {
    std::vector<std::string> order;
    std::map<std::string, std::vector<Row>> groups;
    for (const Row& row : rows) {
        const std::string key = PairKey(row);
        auto [it, added] = groups.try_emplace(key);
        if (added) order.push_back(key);
        it->second.push_back(row);
    }
    std::vector<PairMean> means;
    means.reserve(order.size());
    for (const std::string& key : order) means.push_back(CombineRows(groups[key]));
    return means;
}

}  // namespace dscalc::measures
