// A modest run of random clicks on every window: no crash, no click without
// end, nothing shown that no window may show, every data file whole.
#include "tools/testing/click_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "tools/build/windows.h"
#include "tools/testing/clicks.h"

namespace dscalc {
namespace {

// A fixed seed, so that the run is the same on every machine; another may be
// given in DSCALC_CLICK_SEED to try more.
std::uint64_t Seed() {
    const char* given = std::getenv("DSCALC_CLICK_SEED");
    return given != nullptr ? std::strtoull(given, nullptr, 10) : 20240611;
}

TEST(RandomClicks, EveryWindowTakesTwoHundredClicks) {
    for (const auto& window : tools::AllWindows()) {
        const tools::ClickRun run = tools::RunRandomClicks(window, Seed(), 200);
        EXPECT_FALSE(run.failure) << tools::Summary(run);
        EXPECT_EQ(run.clicks, 200) << window.program;
    }
}

TEST(RandomClicks, TheSameSeedMakesTheSameClicks) {
    // A window whose clicks ask for prompts and read data files, if any does.
    const auto& all = tools::AllWindows();
    const auto prompting = std::find_if(all.begin(), all.end(), [](const tools::WindowEntry& w) {
        return tools::ClickDataOf(w).negativeCountBox;
    });
    const tools::WindowEntry& window = prompting != all.end() ? *prompting : all.front();
    const tools::ClickRun first = tools::RunRandomClicks(window, 7, 200);
    const tools::ClickRun second = tools::RunRandomClicks(window, 7, 200);
    EXPECT_EQ(tools::Summary(first), tools::Summary(second));
}

}  // namespace
}  // namespace dscalc
