#include "windows.h"

// Each program's worked example (example.cpp), in its folder.
#define DSCALC_EXAMPLE(TForm)  \
    namespace dscalc::tools {  \
    void Example(TForm& form); \
    }
#define DSCALC_HELP(program)                  \
    namespace dscalc::ui {                    \
    extern const ProgramHelp kHelp_##program; \
    }
#include "window_list.inc"
#undef DSCALC_HELP
#undef DSCALC_EXAMPLE

namespace dscalc::tools {

namespace {

template <class TForm, bool kExample>
WindowEntry Entry(std::string program, const ui::ProgramHelp& help) {
    WindowEntry entry{std::move(program), [] { return std::make_unique<TForm>(); },
                      [](ui::Form&) {}, &help};
    if constexpr (kExample) {
        entry.example = [](ui::Form& form) { Example(static_cast<TForm&>(form)); };
    }
    return entry;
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
