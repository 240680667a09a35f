// The whole double-star catalogue as the tonight window reads and filters
// it: the real summary file holds about 158 000 pairs (about 23 MB); here
// 160 000 generated lines in its columns, spread over the sky, the
// magnitudes and the separations. Parsed once per change of the file;
// every pair re-evaluated (its hours above the minimum altitude over the
// night included) at each change of a filter; the kept list searched at
// each key typed into the designation search.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "common/sky/wds_catalogue.h"
#include "common/testing/wds_lines.h"
#include "tonight/planner.h"

namespace {

using namespace dscalc;

std::string Two(unsigned v) { return (v < 10 ? "0" : "") + std::to_string(v); }

std::string GeneratedCatalogue(int lines) {
    std::string text;
    text.reserve(static_cast<std::size_t>(lines) * 132);
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int i = 0; i < lines; ++i) {
        testing::WdsLineFields f;
        const unsigned hours = next() % 24, minutes = next() % 60, seconds = next() % 60;
        const unsigned degrees = next() % 90, arcmin = next() % 60, arcsec = next() % 60;
        const bool south = next() % 2;
        f.wds = Two(hours) + Two(minutes) + std::to_string(seconds / 6) + (south ? "-" : "+") +
                Two(degrees) + Two(arcmin);
        f.discoverer = "TST" + std::to_string(i % 9999);
        f.components = i % 3 ? "AB" : "AC";
        f.lastYear = std::to_string(1900 + next() % 126);
        f.lastSep = std::to_string(next() % 300) + "." + std::to_string(next() % 10);
        f.magA = std::to_string(4 + next() % 8) + "." + Two(next() % 100);
        f.magB = std::to_string(6 + next() % 8) + "." + Two(next() % 100);
        f.notes = i % 50 ? "" : "O";
        f.position = Two(hours) + Two(minutes) + Two(seconds) + ".00" + (south ? "-" : "+") +
                     Two(degrees) + Two(arcmin) + Two(arcsec) + ".0";
        text += testing::WdsLine(f) + "\n";
    }
    return text;
}

const std::string& Text() {
    static const std::string text = GeneratedCatalogue(160000);
    return text;
}

const WdsCatalogue& Parsed() {
    static const WdsCatalogue catalogue = ParseWdsCatalogue(Text());
    return catalogue;
}

const Site kSite{51.5, -0.12, 0, 0};
const PlanDate kDate{2026, 3, 15};

void BM_ParseWdsCatalogue(benchmark::State& state) {
    for (auto _ : state) {
        WdsCatalogue catalogue = ParseWdsCatalogue(Text());
        benchmark::DoNotOptimize(catalogue);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Text().size()));
}
BENCHMARK(BM_ParseWdsCatalogue)->Unit(benchmark::kMillisecond);

// A new date or site: every pair's place of date, transit and orbit.
void BM_PrepareNight(benchmark::State& state) {
    NightPlan plan;
    for (auto _ : state) plan.Prepare(Parsed(), nullptr, kDate, kSite);
}
BENCHMARK(BM_PrepareNight)->Unit(benchmark::kMillisecond);

// One change of a filter (the minimum altitude, so that every pair's hours
// over the night are worked out again), and the rows the window shows.
void BM_FilterChange(benchmark::State& state) {
    NightPlan plan;
    plan.Prepare(Parsed(), nullptr, kDate, kSite);
    PlanFilters filters;
    filters.maxMagnitude = 11;
    int step = 0;
    for (auto _ : state) {
        filters.minAltitude = 30 + (step++ % 2);
        const std::vector<std::size_t>& kept = plan.Select(filters);
        for (std::size_t i = 0; i < kept.size() && i < 2000; ++i)
            benchmark::DoNotOptimize(plan.Cells(kept[i], filters));
    }
}
BENCHMARK(BM_FilterChange)->Unit(benchmark::kMillisecond);

// One key typed into the search, or taken back, and the rows shown.
void BM_SearchKeystroke(benchmark::State& state) {
    NightPlan plan;
    plan.Prepare(Parsed(), nullptr, kDate, kSite);
    PlanFilters filters;
    plan.Select(filters);
    const char* const typed[] = {"t", "ts", "tst", "tst1", "tst12", "tst1", "tst", "ts", "t", ""};
    int step = 0;
    for (auto _ : state) {
        filters.search = typed[step++ % 10];
        const std::vector<std::size_t>& kept = plan.Select(filters);
        for (std::size_t i = 0; i < kept.size() && i < 2000; ++i)
            benchmark::DoNotOptimize(plan.Cells(kept[i], filters));
    }
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
