// Every calculator window, by program name, in the order of the program
// lines in CMakeLists.txt: for the screenshot tool, the click driver, the
// cross-window tests and the desktop entries. What a program adds to its
// entry comes from optional files in its folder: example.cpp, clicks.cpp,
// window_cases.cpp; its help from help.md, which every program has.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/ui/form.h"
#include "common/ui/help.h"
#include "tools/clicks.h"
#include "tools/window_cases.h"

namespace dscalc::tools {

struct WindowEntry {
    std::string program;
    std::function<std::unique_ptr<ui::Form>()> make;
    // Fills the fields, answers the prompts and clicks as the program's
    // worked example does (nothing for a program without one). Data files go
    // to the data folder in use, which the caller points somewhere private.
    std::function<void(ui::Form&)> example;
    // What the click driver knows of the program (empty without clicks.cpp).
    ProgramClicks clicks;
    // The cases played through the real window, over a form that `make`
    // made (none without window_cases.cpp).
    std::function<std::vector<WindowCase>(ui::Form&)> windowCases;
    // Its help (help.md), summary, version and the like (never null).
    const ui::ProgramHelp* help;
};

const std::vector<WindowEntry>& AllWindows();
const WindowEntry* FindWindow(const std::string& program);  // nullptr if none

}  // namespace dscalc::tools
