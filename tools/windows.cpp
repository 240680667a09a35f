#include "windows.h"

#include "window_list.inc"

namespace dscalc::tools {

namespace {

template <class TForm>
WindowEntry Entry(std::string program) {
    return {std::move(program), [] { return std::make_unique<TForm>(); }};
}

}  // namespace

const std::vector<WindowEntry>& AllWindows() {
    static const std::vector<WindowEntry> windows = {
#define WINDOW_ENTRIES
#include "window_list.inc"
#undef WINDOW_ENTRIES
    };
    return windows;
}

const WindowEntry* FindWindow(const std::string& program) {
    for (const WindowEntry& entry : AllWindows()) {
        if (entry.program == program) return &entry;
    }
    return nullptr;
}

}  // namespace dscalc::tools
