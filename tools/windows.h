// Every calculator window, by program name, in the order of the program
// lines in CMakeLists.txt: for the screenshot tool, the layout check and the
// desktop entries.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/ui/form.h"

namespace dscalc::tools {

struct WindowEntry {
    std::string program;
    std::function<std::unique_ptr<ui::Form>()> make;
    // Fills the fields, answers the prompts and clicks as the program's
    // worked example does (nothing for a program without one). Data files go
    // to the data folder in use, which the caller points somewhere private.
    std::function<void(ui::Form&)> example;
};

const std::vector<WindowEntry>& AllWindows();
const WindowEntry* FindWindow(const std::string& program);  // nullptr if none

}  // namespace dscalc::tools
