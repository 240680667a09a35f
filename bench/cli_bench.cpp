// dscalc at its two long tasks: the whole orbit catalogue at one date, the
// program's process time as a shell sees it; and an ephemeris of a million
// dates from a list, rows a second on one core (read the date, work out the
// row, write it to a buffer).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run.h"

namespace {

constexpr int kOrbits = 3500;
constexpr int kDates = 1'000'000;
constexpr int kCatalogueRuns = 20;

// `text` right-aligned in the columns from `first` to `last` (counted from 1).
void PutAt(std::string& line, std::size_t first, std::size_t last, const std::string& text) {
    const std::size_t width = last - first + 1;
    if (line.size() < last) line.resize(last, ' ');
    const std::string field =
        text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
    line.replace(first - 1, width, field, 0, width);
}

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A catalogue of made-up orbits in the text version's columns, of every
// size and shape and with every unit the layout lists.
std::string SyntheticCatalogue() {
    std::mt19937 random(1);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::string text = "Synthetic orbits for the benchmark\n\n";
    for (int i = 0; i < kOrbits; ++i) {
        std::string line(250, ' ');
        const int ra = i * 24 * 60 / kOrbits;
        char wds[16];
        std::snprintf(wds, sizeof wds, "%02d%03d%c%04d", ra / 60, (ra % 60) * 10, i % 2 ? '+' : '-',
                      (i * 37) % 9000);
        PutAt(line, 20, 29, wds);
        PutAt(line, 31, 44, "BEN" + std::to_string(i) + "AB");
        const double years = 2.0 + 500.0 * unit(random) * unit(random);
        switch (i % 3) {
        case 0:
            PutAt(line, 82, 93, Fixed(years, 6) + "y");
            break;
        case 1:
            PutAt(line, 82, 93, Fixed(years * 365.25, 3) + "d");
            break;
        default:
            PutAt(line, 82, 93, Fixed(years / 100, 6) + "c");
            break;
        }
        const double axis = 0.05 + 5.0 * unit(random);
        PutAt(line, 106, 115, i % 4 ? Fixed(axis, 5) + "a" : Fixed(axis * 1000, 3) + "m");
        PutAt(line, 126, 133, Fixed(180.0 * unit(random), 4));
        PutAt(line, 144, 151, Fixed(360.0 * unit(random), 4));
        const double periastron = 1900.0 + 125.0 * unit(random);
        PutAt(line, 163, 175,
              i % 5 ? Fixed(periastron, 6) + "y"
                    : Fixed((periastron - 1900.0) * 365.2422 + 15020.3135, 4) + "d");
        PutAt(line, 188, 195, Fixed(0.95 * unit(random), 6));
        PutAt(line, 206, 213, Fixed(360.0 * unit(random), 4));
        PutAt(line, 224, 227, "2000");
        PutAt(line, 234, 234, std::to_string(1 + i % 5));
        PutAt(line, 238, 245, "Ben2026");
        line.resize(245);
        text += line + "\n";
    }
    return text;
}

// The process time, user and system, of one run of dscalc with these
// arguments, standard output to /dev/null.
double ProcessSeconds(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (!std::freopen("/dev/null", "w", stdout)) _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "cli_bench: dscalc ended with status %d\n", status);
        std::exit(1);
    }
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

}  // namespace

int main() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dscalc-cli-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path catalogue = folder / "orbits.txt";
    std::ofstream(catalogue) << SyntheticCatalogue();

    std::vector<double> times;
    for (int run = 0; run < kCatalogueRuns; ++run) {
        times.push_back(ProcessSeconds({DSCALC_BENCH_DSCALC, "ephemeris", "--orbits",
                                        catalogue.string(), "--date", "2026.5"}));
    }
    std::sort(times.begin(), times.end());
    std::printf(
        "The catalogue of %d orbits at one date: process time %.1f ms (median of %d runs, "
        "fastest %.1f ms, slowest %.1f ms; bound 50 ms)\n",
        kOrbits, times[times.size() / 2] * 1e3, kCatalogueRuns, times.front() * 1e3,
        times.back() * 1e3);
    std::filesystem::remove_all(folder);

    // A million dates across two centuries, one a line as a list holds them.
    std::mt19937 random(2);
    std::uniform_real_distribution<double> year(1900.0, 2100.0);
    std::string dates;
    for (int i = 0; i < kDates; ++i) dates += Fixed(year(random), 4) + "\n";
    const std::vector<std::string> arguments = {
        "ephemeris", "--period", "41.623",  "--axis",       "0.907",    "--inclination",
        "59.025",    "--node",   "23.717",  "--periastron", "1934.008", "--eccentricity",
        "0.2763",    "--omega",  "219.907", "--name",       "eta CrB"};
    double best = 1e9;
    std::size_t bytes = 0;
    for (int run = 0; run < 5; ++run) {
        std::istringstream in(dates);
        std::ostringstream out, err;
        const double start = CpuSeconds();
        const int status = dscalc::cli::Run(arguments, in, out, err);
        const double seconds = CpuSeconds() - start;
        if (status != 0) {
            std::fprintf(stderr, "cli_bench: the ephemeris ended with %d: %s\n", status,
                         err.str().substr(0, 200).c_str());
            return 1;
        }
        bytes = out.str().size();
        best = std::min(best, seconds);
    }
    std::printf(
        "An ephemeris of %d dates from a list: %.2f million rows a second on one core "
        "(%.0f ns a row, best of 5; %zu bytes written; bound 1 million)\n",
        kDates, kDates / best / 1e6, best / kDates * 1e9, bytes);
    return 0;
}
