// Every calculator window, by program name: for the screenshot tool and the
// layout check.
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
};

const std::vector<WindowEntry>& AllWindows();

}  // namespace dscalc::tools
