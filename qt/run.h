// What a program's main() needs of the binding, without any Qt header, so
// that the twelve mains compile in a moment.
#pragma once

#include <functional>
#include <memory>

namespace dscalc::ui {
class Form;
}

namespace dscalc::qt {

// Starts the application and its look, then makes the form, shows its window
// centred and runs the event loop until the window closes; returns the
// loop's exit code.
int RunApplication(int argc, char** argv, const std::function<std::unique_ptr<ui::Form>()>& make);

template <class TForm>
int Run(int argc, char** argv) {
    return RunApplication(argc, argv, [] { return std::make_unique<TForm>(); });
}

}  // namespace dscalc::qt
