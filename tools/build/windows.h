// Every calculator window, by program name, in the order of the program
// lines in CMakeLists.txt: for the desktop entries and manual pages
// (describe), the screenshot tool, the click driver and the cross-window
// tests. Its worked example comes from the optional example.cpp in the
// program's folder, its help from help.md, which every program has; what
// only the tests know of it is in tools/testing/window_tests.h.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/ui/form.h"
#include "common/ui/help.h"

namespace dscalc::tools {

struct WindowEntry {
    std::string program;
    std::function<std::unique_ptr<ui::Form>()> make;
    // Fills the fields, answers the prompts and clicks as the program's
    // worked example does (nothing for a program without one). Data files go
    // to the data folder in use, which the caller points somewhere private.
    std::function<void(ui::Form&)> example;
    // Its help (help.md), summary, version and the like (never null).
    const ui::ProgramHelp* help;
};

const std::vector<WindowEntry>& AllWindows();
const WindowEntry* FindWindow(const std::string& program);  // nullptr if none

}  // namespace dscalc::tools
