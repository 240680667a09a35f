// First-time guidance: boxes that tell a newcomer what the prompts after
// them ask for, until the observer ticks "Do not show these again". The
// choice is kept per program in the settings folder, and a window command
// shows them again.
#pragma once

#include <filesystem>
#include <string>

namespace dscalc::ui {

// ConfigDirectory() / "guidance-hidden.txt": the programs whose guidance is
// not shown, one name a line.
std::filesystem::path HiddenGuidanceFilePath();

bool GuidanceHidden(const std::string& program);
// Rewrites the file whole; one that cannot be written is passed over
// without a box (the guidance goes on showing): it is a convenience.
void SetGuidanceHidden(const std::string& program, bool hidden);

// The guidance box, unless the program's guidance is hidden; its tick
// hides the program's guidance from then on.
void ShowGuidance(const std::string& program, const std::string& text, const std::string& caption);

inline constexpr const char* kDoNotShowAgain = "Do not show these again";

}  // namespace dscalc::ui
