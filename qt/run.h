// What a program's main() needs of the binding, without any Qt header, so
// that the mains compile in a moment.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>

namespace dscalc::ui {
class Form;
struct ProgramHelp;
}  // namespace dscalc::ui

namespace dscalc::qt {

// The command line before any window: --help (-h) prints the usage on out
// and --version the version, both giving 0; an unknown option or any other
// argument prints the usage on err and gives 2. Qt's own options (-platform
// NAME, -style NAME, -reverse, ...) pass, for QApplication to take. Nothing
// (nullopt) when the program should go on and open its window.
std::optional<int> HandleCommandLine(int argc, const char* const* argv, const ui::ProgramHelp& help,
                                     std::ostream& out, std::ostream& err);

// Handles the command line (above), then starts the application and its
// look, makes the form, shows its window centred, with F1 for the help, and
// runs the event loop until the window closes; returns the loop's exit code.
int RunApplication(int argc, char** argv, const ui::ProgramHelp& help,
                   const std::function<std::unique_ptr<ui::Form>()>& make);

template <class TForm>
int Run(int argc, char** argv, const ui::ProgramHelp& help) {
    return RunApplication(argc, argv, help, [] { return std::make_unique<TForm>(); });
}

}  // namespace dscalc::qt
