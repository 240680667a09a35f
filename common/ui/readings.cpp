#include "readings.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "common/numbers.h"
#include "dialogs.h"

namespace dscalc::ui {

std::string ReadingText(Real reading) {
    // Three decimals, as the columns show readings, so the figures of a
    // column stand on one decimal point; a reading typed finer keeps every
    // figure it needs.
    std::string shown = FormatFixed(reading, 0, 3);
    if (ParseNumber(shown) == reading.Value()) return shown;
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, reading.Value());
    return std::string(text, result.ptr);
}

std::string CheckedReading(const std::string& typed) {
    const std::string_view trimmed = TrimBlanks(typed);
    if (trimmed.empty()) throw InputRefused(kEmptyReading, "Input Error");
    ReadNumber(trimmed);
    return std::string(trimmed);
}

std::vector<std::vector<Real>> TableReadings(const Table& table, std::size_t columns) {
    std::vector<std::vector<Real>> readings;
    readings.reserve(table.RowCount());
    for (const Table::Cells& row : table.Rows()) {
        std::vector<Real> values;
        for (std::size_t i = 0; i < columns; ++i) values.push_back(ReadNumber(row.at(i)));
        readings.push_back(std::move(values));
    }
    return readings;
}

std::vector<bool> BeyondThreeSigma(const std::vector<Real>& values) {
    std::vector<bool> beyond(values.size(), false);
    // With n values none can lie more than (n − 1) / √n sample deviations
    // from the mean: below 11 values nothing is ever marked, and with fewer
    // than three there is no spread worth the name.
    if (values.size() < 3) return beyond;
    const Real n = static_cast<double>(values.size());
    Real sum;
    for (const Real& v : values) sum += v;
    const Real mean = sum / n;
    Real squares;
    for (const Real& v : values) squares += Sqr(v - mean);
    const Real deviation = Sqrt(squares / (n - 1.0));
    if (deviation == 0.0) return beyond;
    for (std::size_t i = 0; i < values.size(); ++i) {
        beyond[i] = Abs(values[i] - mean) > 3.0 * deviation;
    }
    return beyond;
}

std::string MarkText(const std::vector<std::string>& names) {
    if (names.empty()) return {};
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text + " " + kBeyondThreeSigma;
}

bool DeleteSelectedRows(Table& table) {
    if (table.Selection().empty()) return false;
    std::vector<Table::Cells> kept;
    const std::vector<std::size_t>& selected = table.Selection();
    for (std::size_t i = 0; i < table.RowCount(); ++i) {
        if (!std::binary_search(selected.begin(), selected.end(), i))
            kept.push_back(table.Rows()[i]);
    }
    table.SetRows(std::move(kept));
    return true;
}

}  // namespace dscalc::ui
