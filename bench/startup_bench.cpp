// The start-up benchmark: each calculator, as built, against a bare Qt window
// of the same size (its menu bar included), started in turn (bare, program,
// bare, program, ...) so that whatever else the machine is doing falls on
// both alike.
//
// Time: from just before the process is spawned to its first frame drawn and
// flushed, as the first_frame plugin reports it. Memory: the process's peak
// resident set (VmHWM) at that frame. Both are taken from the unchanged
// executables; the plugin comes in through Qt's plugin variables only.
//
//     startup_bench [--runs N] [--only program] [--night]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "qt/binding.h"
#include "tools/build/windows.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Sample {
    double ms = 0;  // process start to first frame
    double mb = 0;  // peak resident set at the first frame, MiB
};

long long NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The environment of every started program: the caller's, with the plugin
// switched on, the offscreen platform unless a display was asked for, and a
// private data folder so that no observer's file is read.
std::vector<std::string> ChildEnvironment(const fs::path& pluginDir, const fs::path& home,
                                          bool onDisplay) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const auto name = entry.substr(0, entry.find('='));
        if (name == "QT_PLUGIN_PATH" || name == "QT_QPA_GENERIC_PLUGINS" ||
            name == "DSCALC_FIRST_FRAME_FD" || name == "HOME" || name == "XDG_DATA_HOME" ||
            name == "XDG_CONFIG_HOME" || name == "XDG_RUNTIME_DIR" ||
            (!onDisplay && name == "QT_QPA_PLATFORM")) {
            continue;
        }
        env.push_back(entry);
    }
    env.push_back("QT_PLUGIN_PATH=" + pluginDir.string());
    env.push_back("QT_QPA_GENERIC_PLUGINS=dscalcfirstframe");
    env.push_back("DSCALC_FIRST_FRAME_FD=3");
    env.push_back("HOME=" + home.string());
    env.push_back("XDG_DATA_HOME=" + (home / "data").string());
    env.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
    env.push_back("XDG_RUNTIME_DIR=" + (home / "runtime").string());
    if (!onDisplay) env.push_back("QT_QPA_PLATFORM=offscreen");
    return env;
}

// Starts the program and waits for its first frame; nothing when it ends or
// stalls without one.
std::optional<Sample> RunOnce(const std::vector<std::string>& argv,
                              const std::vector<std::string>& env) {
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, report[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    pid_t pid = 0;
    const long long started = NowNs();
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(report[1]);
    if (spawned != 0) {
        close(report[0]);
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(spawned));
    }

    std::string line;
    pollfd wait{report[0], POLLIN, 0};
    const long long deadline = started + 20'000'000'000LL;
    while (line.find('\n') == std::string::npos) {
        const long long left = (deadline - NowNs()) / 1'000'000;
        if (left <= 0 || poll(&wait, 1, static_cast<int>(left)) <= 0) break;
        char buffer[128];
        const ssize_t n = read(report[0], buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, static_cast<std::size_t>(n));
    }
    close(report[0]);
    if (line.find('\n') == std::string::npos) kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }

    long long framed = 0;
    long peakKb = -1;
    if (std::sscanf(line.c_str(), "%lld %ld", &framed, &peakKb) != 2) return std::nullopt;
    // Where /proc gives no high-water mark, the kernel's whole-life maximum
    // serves: the process ends right after the frame.
    if (peakKb < 0) peakKb = usage.ru_maxrss;
    return Sample{(framed - started) / 1e6, peakKb / 1024.0};
}

struct Row {
    std::string program;
    int width = 0, height = 0;
    std::vector<double> ms, mb, bareMs, bareMb, msRatio, mbRatio;
};

std::string CpuModel() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
    }
    return "unknown CPU";
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 20;
    std::string only;
    bool night = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--only" && i + 1 < argc) {
            only = argv[++i];
        } else if (arg == "--night") {
            night = true;
        } else {
            std::fprintf(stderr, "usage: %s [--runs N] [--only program] [--night]\n", argv[0]);
            return 2;
        }
    }
    const fs::path binDir = DSCALC_BENCH_BINARY_DIR;
    const fs::path pluginDir = DSCALC_BENCH_PLUGIN_DIR;
    const fs::path bare = DSCALC_BENCH_BARE_WINDOW;
    const char* display = std::getenv("DISPLAY");
    const bool onDisplay = std::getenv("QT_QPA_PLATFORM") == nullptr && display && *display;

    char homeTemplate[] = "/tmp/dscalc-bench-XXXXXX";
    if (!mkdtemp(homeTemplate)) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path home = homeTemplate;
    fs::create_directories(home / "data");
    fs::create_directories(home / "runtime");
    fs::permissions(home / "runtime", fs::perms::owner_all);
    if (night) {
        // The programs start in night vision when their settings say so; the
        // bare window keeps Qt's own look.
        fs::create_directories(home / "config" / "dscalc");
        std::ofstream(home / "config" / "dscalc" / "dscalc.conf")
            << "[General]\nnight-vision=true\n";
    }
    const auto env = ChildEnvironment(pluginDir, home, onDisplay);

    // Each bare window as large as the program's window opens: its design
    // size and, where it shows one, the menu bar above the controls. The
    // windows are made offscreen here, in the look the programs start in
    // (the private settings hold night vision only with --night).
    qputenv("XDG_CONFIG_HOME", (home / "config").c_str());
    int qtArgc = 3;
    char platform[] = "-platform";
    char offscreen[] = "offscreen";
    char* qtArgv[] = {argv[0], platform, offscreen, nullptr};
    QApplication app(qtArgc, qtArgv);
    dscalc::qt::InstallLook(app);
    std::vector<Row> rows;
    for (const auto& entry : dscalc::tools::AllWindows()) {
        if (!only.empty() && entry.program != only) continue;
        const auto form = entry.make();
        const dscalc::qt::FormWindow window(*form);
        rows.push_back({entry.program, window.width(), window.height(), {}, {}, {}, {}, {}, {}});
    }
    if (rows.empty()) {
        std::fprintf(stderr, "no program called '%s'\n", only.c_str());
        return 2;
    }

    std::printf("dscalc start-up: %d interleaved runs per program, platform %s, %s\n", runs,
                onDisplay ? "xcb (DISPLAY)" : "offscreen", night ? "night vision" : "by day");
    std::printf("machine: %ld cores, %s\n", sysconf(_SC_NPROCESSORS_ONLN), CpuModel().c_str());
    std::fflush(stdout);

    int failures = 0;
    // One round more than asked: the first warms the file cache and is not counted.
    for (int round = 0; round <= runs; ++round) {
        for (Row& row : rows) {
            const std::vector<std::string> bareArgs = {bare.string(), std::to_string(row.width),
                                                       std::to_string(row.height)};
            const std::vector<std::string> programArgs = {(binDir / row.program).string()};
            // Which of the pair goes first alternates from round to round.
            std::optional<Sample> a, b;
            if (round % 2 == 0) {
                a = RunOnce(bareArgs, env);
                b = RunOnce(programArgs, env);
            } else {
                b = RunOnce(programArgs, env);
                a = RunOnce(bareArgs, env);
            }
            if (!a || !b) {
                ++failures;
                std::fprintf(stderr, "%s: no first frame (%s)\n", row.program.c_str(),
                             !b ? "program" : "bare window");
                continue;
            }
            if (round == 0) continue;
            row.ms.push_back(b->ms);
            row.mb.push_back(b->mb);
            row.bareMs.push_back(a->ms);
            row.bareMb.push_back(a->mb);
            row.msRatio.push_back(b->ms / a->ms);
            row.mbRatio.push_back(b->mb / a->mb);
        }
    }
    fs::remove_all(home);

    constexpr double kGoal = 1.15;
    std::printf("\n%-11s %9s %8s %8s %6s %8s %8s %6s  %s\n", "program", "size", "start", "bare",
                "ratio", "peak", "bare", "ratio", "within 1.15");
    std::printf("%-11s %9s %8s %8s %6s %8s %8s %6s\n", "", "", "ms", "ms", "", "MiB", "MiB", "");
    int over = 0;
    for (const Row& row : rows) {
        const double msRatio = Median(row.msRatio);
        const double mbRatio = Median(row.mbRatio);
        const bool within = msRatio <= kGoal && mbRatio <= kGoal;
        if (!within) ++over;
        const std::string size = std::to_string(row.width) + "x" + std::to_string(row.height);
        std::printf("%-11s %9s %8.1f %8.1f %6.3f %8.1f %8.1f %6.3f  %s\n", row.program.c_str(),
                    size.c_str(), Median(row.ms), Median(row.bareMs), msRatio, Median(row.mb),
                    Median(row.bareMb), mbRatio,
                    within                               ? "yes"
                    : msRatio > kGoal && mbRatio > kGoal ? "no (time, memory)"
                    : msRatio > kGoal                    ? "no (time)"
                                                         : "no (memory)");
    }
    std::printf("\nmedians over %d runs; a ratio is the median of the program/bare pairs.\n", runs);
    if (failures) std::printf("%d runs without a first frame\n", failures);
    return failures ? 1 : 0;
}
