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
    // Each value is set against the others, left out of their mean and
    // deviation: a value taken into them pulls the mean towards itself and
    // widens the deviation, so that with n values none could lie more than
    // (n − 1) / √n deviations out, and below 11 values none was ever marked.
    // The deviation a further reading of the others' kind has from their
    // mean is theirs widened by √(1 + 1/m) for the m others, since their
    // mean is itself uncertain; two others at least give one. Others that
    // agree exactly mark any value that differs from them.
    if (values.size() < 3) return beyond;
    const Real others = static_cast<double>(values.size() - 1);
    for (std::size_t i = 0; i < values.size(); ++i) {
        Real sum;
        for (std::size_t j = 0; j < values.size(); ++j) {
            if (j != i) sum += values[j];
        }
        const Real mean = sum / others;
        Real squares;
        for (std::size_t j = 0; j < values.size(); ++j) {
            if (j != i) squares += Sqr(values[j] - mean);
        }
        const Real deviation = Sqrt(squares / (others - 1.0) * (1.0 + 1.0 / others));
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

ListedResults::ListedResults(GroupBox& results, std::string again, std::vector<Command*> handOn)
    : group_(results), caption_(results.Text()), again_(std::move(again)),
      handOn_(std::move(handOn)) {}

void ListedResults::Watch(Table& table) {
    table.OnCellChanged([this] { OutOfDate(); });
}

void ListedResults::OutOfDate() {
    for (Command* command : handOn_) command->SetEnabled(false);
    // " Results " -> " Results: out of date, press Reduce Again ".
    const std::string_view own = TrimBlanks(caption_);
    group_.SetCaption(" " + std::string(own) + ": out of date, press " + again_ + " ");
    group_.OwnerForm().SetResultsOutOfDate(true);
}

void ListedResults::Current() {
    group_.SetCaption(caption_);
    group_.OwnerForm().SetResultsOutOfDate(false);
}

}  // namespace dscalc::ui
