// Every window's cases, from the window_cases.cpp of its program's testing/
// folder, by registry entry.
#include "tools/testing/window_cases.h"

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "tools/build/windows.h"

// Declares, for each form listed with DSCALC_WINDOW_CASES in window_case_list.inc, the WindowCases
// overload defined in its program's own file, so the lambdas below can call it.
#define DSCALC_WINDOW_CASES(TForm)                    \
    namespace dscalc::tools {                         \
    std::vector<WindowCase> WindowCases(TForm& form); \
    }
#include "window_case_list.inc"
#undef DSCALC_WINDOW_CASES

namespace dscalc::tools {

namespace {

struct Known {
    std::string program;
    std::function<std::vector<WindowCase>(ui::Form&)> cases;
};

template <class TForm, bool kCases>
Known Cases(std::string program) {
    // Without cases the callable returns an empty list. With them it casts the form down to TForm,
    // so the form passed in must be one that the same program's entry made.
    Known known{std::move(program), [](ui::Form&) { return std::vector<WindowCase>{}; }};
    if constexpr (kCases) {
        known.cases = [](ui::Form& form) { return WindowCases(static_cast<TForm&>(form)); };
    }
    return known;
}

}  // namespace

std::vector<WindowCase> WindowCasesOf(const WindowEntry& window, ui::Form& form) {
    // Built once, on first call. The search by program name is linear and the first match wins.
    static const std::vector<Known> all = {
#define PROGRAM_ENTRIES
#include "window_case_list.inc"
#undef PROGRAM_ENTRIES
    };
    for (const Known& known : all) {
        if (known.program == window.program) return known.cases(form);
    }
    throw std::logic_error("no window cases for the window " + window.program);
}

}  // namespace dscalc::tools
