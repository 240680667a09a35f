// What a calculator tells about itself: its help text (shown by F1), the
// one-line summary and version its command line prints, and what its About
// box shows. Each program's is written by CMake from the files in its
// folder (help.md, about.ini) and the project's version.
#pragma once

namespace dscalc::ui {

struct ProgramHelp {
    const char* program;   // the command's name
    const char* summary;   // one line, from the program's about.ini
    const char* version;   // the project's version, "0.1.0"
    const char* licence;   // the licence's name, "MIT"
    const char* homepage;  // the project's web site
    const char* text;      // the help, in Markdown
};

}  // namespace dscalc::ui
