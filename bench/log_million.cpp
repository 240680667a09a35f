// The measures log at a million rows (about 139 MB), for the time and the
// memory the measures window takes with it. Each step runs in a process of
// its own, so that the peak resident size it prints is that step's:
//   log_million write <folder>   writes the log into <folder>
//   log_million open <folder>    opens the window on it
//   log_million edit <folder>    opens it and edits one cell
//   log_million add <folder>     adds one row as a reduction's Add to Log does
// (the figures: seconds of the step and the process's peak resident size;
// /usr/bin/time -v gives the same peak).
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "bench/long_log.h"
#include "common/datafiles.h"
#include "common/measures/log.h"
#include "common/ui/dialogs.h"
#include "measurelog/frmmeasurelog.h"

namespace {

using namespace dscalc;

constexpr int kRows = 1000000;

// Any box means the step did not do what it measures.
class NoBoxes final : public ui::Dialogs {
public:
    void MessageBox(const std::string& text, const std::string&) override { Fail(text); }
    std::optional<std::string> InputBox(const std::string&, const std::string& p) override {
        Fail(p);
        return std::nullopt;
    }
    void ErrorBox(const std::string& text, const std::string&) override { Fail(text); }

private:
    static void Fail(const std::string& text) {
        std::fprintf(stderr, "unexpected box: %s\n", text.c_str());
        std::exit(1);
    }
    ui::DialogsInstaller installed_{*this};
};

long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void Write() {
    std::ofstream out(measures::LogFilePath(), std::ios::binary);
    const std::string header = measures::LogText(std::vector<measures::Row>{});
    out << header;
    for (int i = 0; i < kRows; ++i)
        out << measures::LogText(std::vector<measures::Row>{bench::LongLogRow(i)})
                   .substr(header.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: log_million write|open|edit|add <folder>\n");
        return 2;
    }
    const std::string step = argv[1];
    SetDataDirectoryForTesting(argv[2]);
    NoBoxes boxes;
    const auto start = std::chrono::steady_clock::now();
    std::size_t rows = 0;
    if (step == "write") {
        Write();
        rows = kRows;
    } else if (step == "open" || step == "edit") {
        TfrmMeasureLog form;
        rows = form.tblLog.RowCount();
        if (step == "edit") {
            const auto opened = std::chrono::steady_clock::now();
            std::printf("opened in %.2f s\n",
                        std::chrono::duration<double>(opened - start).count());
            if (!form.tblLog.TypeCell(0, measures::IndexOf(measures::Column::Notes), "edited"))
                return 1;
        }
    } else if (step == "add") {
        measures::AppendToLog(bench::LongLogRow(kRows));
    } else {
        return 2;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %zu rows, %.2f s, peak %.0f MB\n", step.c_str(), rows, seconds,
                PeakKiB() / 1024.0);
    return 0;
}
