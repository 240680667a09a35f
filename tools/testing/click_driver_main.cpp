// Long runs of random clicks on every calculator window, or on one:
//
//     click_driver <clicks-per-program> [seed] [program]
//
// Without a seed one is drawn and printed. Prints one line of figures per
// program; a failure prints the seed and the click that replays it, and the
// exit status is 1.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "tools/build/windows.h"
#include "tools/testing/click_driver.h"

int main(int argc, char** argv) {
    using namespace dscalc::tools;
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: click_driver <clicks-per-program> [seed] [program]\n");
        return 2;
    }
    char* end = nullptr;
    const long clicks = std::strtol(argv[1], &end, 10);
    if (*end != '\0' || clicks < 0) {
        std::fprintf(stderr, "click_driver: '%s' is no number of clicks\n", argv[1]);
        return 2;
    }
    std::uint64_t seed = 0;
    if (argc >= 3) {
        seed = std::strtoull(argv[2], &end, 10);
        if (*end != '\0') {
            std::fprintf(stderr, "click_driver: '%s' is no seed\n", argv[2]);
            return 2;
        }
    } else {
        std::random_device entropy;
        seed = (static_cast<std::uint64_t>(entropy()) << 32) | entropy();
    }
    const std::string only = argc == 4 ? argv[3] : "";
    if (!only.empty() && FindWindow(only) == nullptr) {
        std::fprintf(stderr, "click_driver: no program called '%s'\n", only.c_str());
        return 2;
    }
    std::printf("click_driver: seed %llu, %ld clicks per program\n",
                static_cast<unsigned long long>(seed), clicks);
    int failures = 0;
    long total = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const WindowEntry& window : AllWindows()) {
        if (!only.empty() && window.program != only) continue;
        const auto begun = std::chrono::steady_clock::now();
        const ClickRun run = RunRandomClicks(window, seed, clicks);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
        std::printf("%s (%.1f s)\n", Summary(run).c_str(), seconds);
        std::fflush(stdout);
        total += run.clicks;
        if (run.failure) ++failures;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("click_driver: %ld clicks in %.1f s, %d failures\n", total, seconds, failures);
    return failures == 0 ? 0 : 1;
}
