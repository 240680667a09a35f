#include "guidance.h"

#include <set>
#include <sstream>

#include "common/datafiles.h"
#include "common/faults.h"
#include "dialogs.h"

namespace dscalc::ui {

namespace {

constexpr std::size_t kMaxBytes = 4096;

std::set<std::string> HiddenPrograms() {
    std::set<std::string> programs;
    try {
        std::istringstream lines(ReadWholeFile(HiddenGuidanceFilePath(), kMaxBytes));
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) programs.insert(line);
        }
    } catch (const Fault&) {
        // None hidden: a missing or damaged file shows the guidance.
    }
    return programs;
}

}  // namespace

std::filesystem::path HiddenGuidanceFilePath() { return ConfigDirectory() / "guidance-hidden.txt"; }

bool GuidanceHidden(const std::string& program) { return HiddenPrograms().contains(program); }

void SetGuidanceHidden(const std::string& program, bool hidden) {
    std::set<std::string> programs = HiddenPrograms();
    if (hidden) {
        programs.insert(program);
    } else {
        programs.erase(program);
    }
    std::string text;
    for (const std::string& name : programs) text += name + "\n";
    try {
        MakePrivateFolder(ConfigDirectory());
        WriteWholeFile(HiddenGuidanceFilePath(), text);
    } catch (const Fault&) {
        // The guidance goes on showing.
    }
}

void ShowGuidance(const std::string& program, const std::string& text, const std::string& caption) {
    if (GuidanceHidden(program)) return;
    if (CurrentDialogs().GuidanceBox(text, caption, kDoNotShowAgain))
        SetGuidanceHidden(program, true);
}

}  // namespace dscalc::ui
