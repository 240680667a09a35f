// Every window's click data, from the clicks.cpp of its program's testing/
// folder, by registry entry.
#include "tools/testing/clicks.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "tools/build/windows.h"

// Declares, for each DSCALC_CLICKS entry in click_list.inc, the ClicksOf specialization defined in
// that program's own file, so the table below can call it.
#define DSCALC_CLICKS(TForm)         \
    namespace dscalc::tools {        \
    template <>                      \
    ProgramClicks ClicksOf<TForm>(); \
    }
#include "click_list.inc"
#undef DSCALC_CLICKS

namespace dscalc::tools {

namespace {

struct Known {
    std::string program;
    ProgramClicks clicks;
};

// With kClicks false, ClicksOf is never instantiated and the entry keeps default, empty
// ProgramClicks.
template <class TForm, bool kClicks>
Known Clicks(std::string program) {
    Known known{std::move(program), {}};
    if constexpr (kClicks) known.clicks = ClicksOf<TForm>();
    return known;
}

}  // namespace

const ProgramClicks& ClickDataOf(const WindowEntry& window) {
    // Built once, on first call. The search by program name is linear, the first match wins, and
    // an unlisted program throws.
    static const std::vector<Known> all = {
#define PROGRAM_ENTRIES
#include "click_list.inc"
#undef PROGRAM_ENTRIES
    };
    for (const Known& known : all) {
        if (known.program == window.program) return known.clicks;
    }
    throw std::logic_error("no click data for the window " + window.program);
}

}  // namespace dscalc::tools
