// The orbit catalogue as the picker reads and searches it: the real file is
// about 1 MB (some 3 000 orbits); the largest file the picker reads is
// 16 MB, some 60 000 lines. Parsed once per change of the file, searched at
// every key typed into the pick box.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <limits>
#include <string>

#include "common/sky/orbit_catalogue.h"
#include "common/testing/catalogue_lines.h"

namespace {

using namespace dscalc;

// `lines` orbits, each pair with a designation of its own.
std::string CatalogueText(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        std::string line = testing::CatalogueLine();
        testing::PutAt(line, 20, std::to_string(10000 + i % 90000) + "+3017");
        testing::PutAt(line, 31, "TST" + std::to_string(i) + "AB");
        text += line + "\r\n";
    }
    return text;
}

void BM_ParseCatalogue(benchmark::State& state) {
    const std::string text = CatalogueText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Catalogue catalogue = ParseCatalogue(text);
        benchmark::DoNotOptimize(catalogue);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseCatalogue)->Arg(3000)->Arg(60000)->Unit(benchmark::kMillisecond);

// A damaged file of the largest size read: 16 MB of blank lines (or of
// one-letter lines) around one orbit, which must read in well under a
// second (a blank or short line costs no refusal).
void BM_ParseDamagedCatalogue(benchmark::State& state) {
    const std::string filler = state.range(0) == 0 ? "\n" : "x\n";
    std::string text;
    text.reserve(16u << 20);
    while (text.size() + filler.size() < (16u << 20) - 400) text += filler;
    text += std::string(testing::kGj13) + "\n";
    for (auto _ : state) {
        Catalogue catalogue = ParseCatalogue(text);
        benchmark::DoNotOptimize(catalogue);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseDamagedCatalogue)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One key typed: every orbit matched against the search, all the matches
// kept (the picker counts those it does not show).
void BM_FindOrbits(benchmark::State& state) {
    const Catalogue catalogue = ParseCatalogue(CatalogueText(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        auto found = FindOrbits(catalogue, "tst12", std::numeric_limits<std::size_t>::max());
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindOrbits)->Arg(3000)->Arg(60000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
