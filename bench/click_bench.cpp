// Compute time of the heaviest clicks, through the form model as a click on
// the window runs them (fields read, calculation, results written), with a
// silent dialogs backend. A click that shows any box has not calculated, and
// its benchmark reports an error instead of a time.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "common/datafiles.h"
#include "common/numbers.h"
#include "common/timescales.h"
#include "common/ui/dialogs.h"
#include "daycount/frmdaycount.h"
#include "orbitpos/frmephemeris.h"
#include "zenithtool/frmzenith.h"

namespace {

using namespace dscalc;

// Counts boxes and cancels every prompt.
class SilentDialogs final : public ui::Dialogs {
public:
    void MessageBox(const std::string& text, const std::string&) override { Shown(text); }
    std::optional<std::string> InputBox(const std::string&, const std::string& prompt) override {
        Shown(prompt);
        return std::nullopt;
    }
    void ErrorBox(const std::string& text, const std::string&) override { Shown(text); }

    // The first box of the run, if any.
    const std::optional<std::string>& FirstBox() const { return first_; }

private:
    void Shown(const std::string& text) {
        if (!first_) first_ = text;
    }
    std::optional<std::string> first_;
    ui::DialogsInstaller installed_{*this};
};

bool EndedWithoutBox(benchmark::State& state, const SilentDialogs& dialogs) {
    if (!dialogs.FirstBox()) return true;
    state.SkipWithError(("the click showed a box: " + *dialogs.FirstBox()).c_str());
    return false;
}

// A private data folder holding a location file, for as long as it lives.
class PrivateDataFolder {
public:
    PrivateDataFolder() {
        char folder[] = "/tmp/dscalc-click-bench-XXXXXX";
        if (!mkdtemp(folder)) throw std::runtime_error("mkdtemp failed");
        folder_ = folder;
        SetDataDirectoryForTesting(folder_);
        // Latitude, longitude (east positive), time zone and daylight saving.
        std::ofstream(LocationFilePath(), std::ios::binary)
            << "51.50000\r\n0.00000\r\n0.0\r\n0\r\n";
    }
    ~PrivateDataFolder() {
        SetDataDirectoryForTesting({});
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::filesystem::path folder_;
};

// orbitpos: eccentricity state.range(0) ten-millionths, the date
// state.range(1) ten-thousandths of the period after periastron. Near
// periastron Newton's iteration on Kepler's equation has its hardest start,
// and an eccentricity closer still to 1 (0.9999999) needs more steps.
void BM_OrbitposClick(benchmark::State& state) {
    const std::string eccentricity = "0." + std::to_string(state.range(0));
    const double phase = static_cast<double>(state.range(1)) / 10000.0;
    SilentDialogs dialogs;
    std::unique_ptr<TfrmEphemeris> form;
    auto fresh = [&] {
        form = std::make_unique<TfrmEphemeris>();
        form->edtPeriod.Type("100");
        form->edtSMaxis.Type("1");
        form->edtInclin.Type("60");
        form->edtAscNode.Type("100");
        form->edtEpPeri.Type("2000");
        form->edtEccen.Type(eccentricity);
        form->edtArgPeri.Type("30");
        form->edtDateObs.Type(FormatFixed(2000.0 + 100.0 * phase, 1, 4));
    };
    fresh();
    std::size_t clicks = 0;
    for (auto _ : state) {
        form->btnCalc.Click();
        // Every click adds a row; a fresh window now and then keeps the
        // columns from growing without bound.
        if (++clicks % 4096 == 0) {
            state.PauseTiming();
            fresh();
            state.ResumeTiming();
        }
    }
    if (EndedWithoutBox(state, dialogs)) {
        state.SetLabel("e " + eccentricity + ", " + std::to_string(state.range(1)) +
                       "/10000 of the period");
    }
}
BENCHMARK(BM_OrbitposClick)
    ->Args({9900000, 0})
    ->Args({9900000, 5})
    ->Args({9900000, 100})
    ->Args({9900000, 2500})
    ->Args({9900000, 5000})
    ->Args({9999999, 5})
    ->Unit(benchmark::kMicrosecond);

// zenithtool's Calculate, the location file read from a private data folder.
void BM_ZenithtoolClick(benchmark::State& state) {
    PrivateDataFolder data;
    SilentDialogs dialogs;
    TfrmZenith form;
    const std::pair<ui::Edit*, const char*> fields[] = {
        {&form.edtYear, "2000"}, {&form.edtMonth, "1"},   {&form.edtDay, "1"},
        {&form.edtHour, "22"},   {&form.edtMin, "0"},     {&form.edtSec, "0"},
        {&form.edtRAh, "3"},     {&form.edtRAm, "0"},     {&form.edtRAs, "0"},
        {&form.edtDecD, "40"},   {&form.edtDecM, "0"},    {&form.edtDecS, "0"},
        {&form.edtTemp, "0"},    {&form.edtPres, "1000"}, {&form.edtPA, "120"},
        {&form.edtSep, "5"}};
    for (const auto& [edit, text] : fields) edit->Type(text);
    for (auto _ : state) form.btnCalc.Click();
    EndedWithoutBox(state, dialogs);
}
BENCHMARK(BM_ZenithtoolClick)->Unit(benchmark::kMicrosecond);

// daycount's Julian date back to the calendar date (CalcCalDate).
void BM_DaycountCalDateClick(benchmark::State& state) {
    SilentDialogs dialogs;
    TfrmDayCount form;
    form.edtJulDate.Type("2436116.31");
    for (auto _ : state) form.btnCalDate.Click();
    EndedWithoutBox(state, dialogs);
}
BENCHMARK(BM_DaycountCalDateClick)->Unit(benchmark::kMicrosecond);

// daycount's date to Julian date, epochs and sidereal time (CalcJDandEp),
// the location file read from a private data folder.
void BM_DaycountJDandEpClick(benchmark::State& state) {
    PrivateDataFolder data;
    SilentDialogs dialogs;
    TfrmDayCount form;
    form.edtYear.Type("1957");
    form.edtMonth.Type("10");
    form.edtDay.Type("4");
    form.edtHour.Type("19");
    form.edtMin.Type("26");
    form.edtSec.Type("24");
    for (auto _ : state) form.btnCalc.Click();
    EndedWithoutBox(state, dialogs);
}
BENCHMARK(BM_DaycountJDandEpClick)->Unit(benchmark::kMicrosecond);

void BM_JulianDate(benchmark::State& state) {
    int day = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(JulianDate(1957, 10, day, 19.44));
        day = day % 28 + 1;
    }
}
BENCHMARK(BM_JulianDate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
