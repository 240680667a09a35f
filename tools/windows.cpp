#include "windows.h"

// Each program's worked example, in its folder's example.cpp.
#define DSCALC_EXAMPLE(TForm)  \
    namespace dscalc::tools {  \
    void Example(TForm& form); \
    }
#include "window_list.inc"
#undef DSCALC_EXAMPLE

namespace dscalc::tools {

namespace {

template <class TForm>
WindowEntry Entry(std::string program) {
    return {std::move(program), [] { return std::make_unique<TForm>(); }, [](ui::Form&) {}};
}

template <class TForm>
WindowEntry EntryWithExample(std::string program) {
    return {std::move(program), [] { return std::make_unique<TForm>(); },
            [](ui::Form& form) { Example(static_cast<TForm&>(form)); }};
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
