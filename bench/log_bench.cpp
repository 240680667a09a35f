// The measures log at 100 000 rows, a long life of observing: read, shown in
// the window, sorted, combined and exported, each through the code the
// measures window runs.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "bench/long_log.h"
#include "common/datafiles.h"
#include "common/measures/attached_orbits.h"
#include "common/measures/combine.h"
#include "common/measures/exports.h"
#include "common/measures/log.h"
#include "common/numbers.h"
#include "common/testing/catalogue_lines.h"
#include "common/ui/dialogs.h"
#include "measurelog/frmmeasurelog.h"

namespace {

using namespace dscalc;
using measures::Column;
using measures::IndexOf;

constexpr int kRows = 100000;

// Any box fails the benchmark: it has not done what it measures.
class NoBoxes final : public ui::Dialogs {
public:
    void MessageBox(const std::string& text, const std::string&) override { box = text; }
    std::optional<std::string> InputBox(const std::string&, const std::string& p) override {
        box = p;
        return std::nullopt;
    }
    void ErrorBox(const std::string& text, const std::string&) override { box = text; }
    std::optional<std::string> box;

private:
    ui::DialogsInstaller installed_{*this};
};

// A thousand pairs, a hundred nights each, the rows in the order nights are
// added: every pair's nights spread through the log.
std::vector<measures::Row> LongLog() {
    std::vector<measures::Row> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) rows.push_back(bench::LongLogRow(i));
    return rows;
}

const std::vector<measures::Row>& Rows() {
    static const std::vector<measures::Row> rows = LongLog();
    return rows;
}

// The same rows as the log reads them.
const std::vector<measures::Measure>& Measures() {
    static const std::vector<measures::Measure> measures =
        measures::ParseLog(measures::LogText(Rows()), "measures.csv");
    return measures;
}

// A private data folder holding the long log, for as long as it lives.
class LogFolder {
public:
    LogFolder() {
        char folder[] = "/tmp/dscalc-log-bench-XXXXXX";
        if (!mkdtemp(folder)) throw std::runtime_error("mkdtemp failed");
        folder_ = folder;
        SetDataDirectoryForTesting(folder_);
        std::ofstream(measures::LogFilePath(), std::ios::binary) << measures::LogText(Rows());
    }
    ~LogFolder() {
        SetDataDirectoryForTesting({});
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::filesystem::path folder_;
};

void BM_ParseLog(benchmark::State& state) {
    const std::string text = measures::LogText(Rows());
    for (auto _ : state) benchmark::DoNotOptimize(measures::ParseLog(text, "measures.csv"));
    state.SetLabel(std::to_string(text.size() / 1024) + " KiB");
}
BENCHMARK(BM_ParseLog)->Unit(benchmark::kMillisecond);

// The window opened on the log: read, checked and put in its table.
void BM_OpenWindow(benchmark::State& state) {
    LogFolder folder;
    NoBoxes boxes;
    for (auto _ : state) {
        TfrmMeasureLog form;
        benchmark::DoNotOptimize(form.tblLog.RowCount());
    }
    if (boxes.box) state.SkipWithError(boxes.box->c_str());
}
BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond);

// The same with an orbit attached to every one of the thousand pairs: each
// row also set against its orbit (Kepler's equation solved, O-C worked out).
void BM_OpenWindowWithOrbits(benchmark::State& state) {
    LogFolder folder;
    std::string orbits;
    for (int pair = 0; pair < 1000; ++pair) {
        std::string line = testing::CatalogueLine();
        testing::PutAt(line, 20,
                       FormatFixed(10000 + pair, 5, 0) + (pair % 2 ? "+" : "-") +
                           FormatFixed(1000 + pair, 4, 0));
        testing::PutAt(line, 31, "STF" + FormatFixed(pair + 1, 5, 0) + "AB   ");
        orbits += line + "\n";
    }
    std::ofstream(measures::AttachedOrbitsFilePath(), std::ios::binary) << orbits;
    NoBoxes boxes;
    bool compared = true;
    for (auto _ : state) {
        TfrmMeasureLog form;
        // Every row has its O-C, or the benchmark measures less than it says.
        compared = form.tblLog.Cell(form.tblLog.RowCount() - 1, measures::kColumnCount + 2) != "";
        benchmark::DoNotOptimize(form.tblLog.RowCount());
    }
    if (boxes.box) state.SkipWithError(boxes.box->c_str());
    if (!compared) state.SkipWithError("rows without their orbit");
}
BENCHMARK(BM_OpenWindowWithOrbits)->Unit(benchmark::kMillisecond);

// A heading clicked: the figures of a column, then a text column.
void BM_SortTable(benchmark::State& state) {
    LogFolder folder;
    NoBoxes boxes;
    TfrmMeasureLog form;
    const int column = static_cast<int>(state.range(0));
    for (auto _ : state) {
        form.tblLog.SortBy(column);
        form.tblLog.SortBy(-1);
    }
    state.SetLabel(form.tblLog.Headings()[static_cast<std::size_t>(column)]);
}
BENCHMARK(BM_SortTable)
    ->Arg(static_cast<int>(IndexOf(Column::Epoch)))
    ->Arg(static_cast<int>(IndexOf(Column::Separation)))
    ->Arg(static_cast<int>(IndexOf(Column::Discoverer)))
    ->Unit(benchmark::kMillisecond);

// One cell edited: checked, the log read again under its lock to see that
// no other window changed it, and rewritten whole.
void BM_EditCell(benchmark::State& state) {
    LogFolder folder;
    NoBoxes boxes;
    TfrmMeasureLog form;
    int n = 0;
    for (auto _ : state) {
        form.tblLog.TypeCell(0, IndexOf(Column::Notes), "note " + std::to_string(++n));
    }
    if (boxes.box) state.SkipWithError(boxes.box->c_str());
}
BENCHMARK(BM_EditCell)->Unit(benchmark::kMillisecond);

// Every row but one of the log deleted, then the deletion taken back: the
// undo alone is timed (the rows merged back at their places, the log
// rewritten whole, the table shown again).
void BM_UndoDeletion(benchmark::State& state) {
    LogFolder folder;
    NoBoxes boxes;
    TfrmMeasureLog form;
    std::vector<std::size_t> all;
    for (std::size_t i = 1; i < form.tblLog.RowCount(); ++i) all.push_back(i);
    for (auto _ : state) {
        state.PauseTiming();
        form.tblLog.Select(all);
        form.btnDelete.Click();
        state.ResumeTiming();
        form.btnUndo.Click();
    }
    if (boxes.box) state.SkipWithError(boxes.box->c_str());
    if (form.tblLog.RowCount() != Rows().size()) state.SkipWithError("rows not restored");
}
BENCHMARK(BM_UndoDeletion)->Unit(benchmark::kMillisecond);

// The exports of the whole log: its nights combined per pair (1000 lines),
// or every row on its own (100 000 lines).
void BM_Export(benchmark::State& state) {
    const bool combined = state.range(0) == 1;
    const int format = static_cast<int>(state.range(1));
    for (auto _ : state) {
        std::vector<measures::ExportLine> lines;
        if (combined) {
            lines = measures::CombineByPair(Measures());
        } else {
            lines.reserve(Measures().size());
            for (const measures::Measure& row : Measures())
                lines.push_back(measures::CombineRows({row}));
        }
        std::string text = format == 0   ? measures::CatalogueText(lines, {"A. Observer"})
                           : format == 1 ? measures::JournalCsv(lines)
                                         : measures::JournalLatex(lines);
        benchmark::DoNotOptimize(text);
    }
    static const char* const kFormats[] = {"catalogue text", "journal CSV", "journal LaTeX"};
    state.SetLabel(std::string(kFormats[format]) + (combined ? ", combined" : ", each row"));
}
BENCHMARK(BM_Export)->Args({1, 0})->Args({0, 0})->Args({0, 1})->Args({0, 2})->Unit(
    benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
