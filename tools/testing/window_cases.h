// Cases played through a program's real window by the window test
// (tests/windows_qttest.cpp), kept in the program's folder
// (testing/window_cases.cpp) as plain data over its form: the fields typed,
// the radio buttons and the button clicked, the boxes and prompts expected in
// order with the answers typed into them, the texts shown and the data files
// written afterwards, and how some controls are drawn.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/ui/form.h"

namespace dscalc::tools {

enum class DialogKind { Message, Error, Prompt, Cancel, Fields };

struct ExpectedDialog {
    DialogKind kind;
    std::string caption;
    std::string text;
    std::string answer = {};  // typed into a prompt
    // A fields box: the texts its fields show when it opens, and those typed
    // over them before OK.
    std::vector<std::string> shown = {};
    std::vector<std::string> typed = {};
};

// A field's text replaced by typing (an empty text clears it).
struct TypedText {
    ui::Edit* field;
    std::string text;
};

struct ShownText {
    const ui::Control* control;
    std::string text;  // a memo's lines joined by LF; a table's rows as shown, cells by tabs;
                       // a plot's accessible name
};

// A data file's bytes (LocationFilePath, MicrometerFilePath, ...).
struct WrittenFile {
    std::filesystem::path (*path)();
    std::string bytes;
};

struct WindowStep {
    std::vector<TypedText> typed;
    ui::Button* click = nullptr;
    std::vector<ExpectedDialog> dialogs = {};
    std::vector<ShownText> shown = {};
    // What the copy-results shortcut puts on the clipboard afterwards;
    // nothing: not looked at.
    std::optional<std::string> copied = {};
    // Radio buttons clicked through their widgets after the typing, before
    // the button.
    std::vector<ui::RadioButton*> check = {};
    // Data files as they stand after the step.
    std::vector<WrittenFile> written = {};
    // A window command run by its shortcut instead of a click.
    ui::Command* command = nullptr;
};

// How a control is drawn in the real window.
struct ControlLook {
    const ui::Control* control;
    ui::Align align;  // Left, Right or Center
    bool bold;
    bool editable;  // takes what the observer types
};

struct WindowCase {
    std::string name;
    // The window's title; empty: not looked at.
    std::string title;
    // The location file's bytes before the window is made; nothing: no file.
    std::optional<std::string> locationFile;
    std::vector<WindowStep> steps;
    // Looked at after the last step.
    std::vector<ControlLook> looks = {};
    // Other data files' bytes before the window is made (the measures log).
    std::vector<WrittenFile> dataFiles = {};
};

struct WindowEntry;

// The cases of a registry window over a form its `make` made (none where its
// program has no testing/window_cases.cpp).
std::vector<WindowCase> WindowCasesOf(const WindowEntry& window, ui::Form& form);

}  // namespace dscalc::tools
