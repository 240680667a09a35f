// Fills a program's template (its desktop entry) from its window:
//   describe <program> <template> <output>
// replaces @DSCALC_PROGRAM@ with the program's name and @DSCALC_CAPTION@
// with its window's caption, so the caption is written only in the form.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "windows.h"

namespace {

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (auto at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: describe <program> <template> <output>\n");
        return 2;
    }
    const auto* entry = dscalc::tools::FindWindow(argv[1]);
    if (!entry) {
        std::fprintf(stderr, "describe: no window called %s\n", argv[1]);
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        std::fprintf(stderr, "describe: cannot read %s\n", argv[2]);
        return 1;
    }
    std::string filled = text.str();
    ReplaceAll(filled, "@DSCALC_PROGRAM@", entry->program);
    ReplaceAll(filled, "@DSCALC_CAPTION@", entry->make()->Caption());
    std::ofstream out(argv[3], std::ios::binary);
    out << filled;
    return out ? 0 : 1;
}
