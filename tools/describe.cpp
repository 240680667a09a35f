// Fills one of a program's packaging templates (desktop entry, AppStream
// metainfo, manual page) from its window and its about.ini:
//   describe <program> <about.ini> <template> <output> [NAME=value ...]
// @DSCALC_PROGRAM@ becomes the program's name and @DSCALC_CAPTION@ its
// window's caption, so the caption is written only in the form; each
// key=value line of about.ini fills @DSCALC_<KEY>@ (key in capitals), and so
// does each NAME=value argument (the id, the homepage, the version). Values
// are escaped for the template's kind, told by its name: *.xml.in (XML),
// *.1.in (roff), anything else as it stands. A placeholder left unfilled is
// an error, so a missing key fails the build rather than the package.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "windows.h"

namespace {

using Values = std::map<std::string, std::string>;

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// key=value lines; blank lines and lines starting with '#' are skipped.
std::optional<Values> ReadAbout(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    Values values;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        const auto equals = line.find('=');
        if (equals == std::string::npos || equals == 0) {
            std::fprintf(stderr, "%s:%d: expected key=value\n", path, number);
            return std::nullopt;
        }
        values["DSCALC_" + Upper(Trim(line.substr(0, equals)))] = Trim(line.substr(equals + 1));
    }
    return values;
}

std::string EscapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Text inside a roff line: backslashes and hyphens escaped, and a leading
// '.' or '\'' (which roff would take for a request) made harmless.
std::string EscapeRoff(const std::string& text) {
    std::string out;
    if (!text.empty() && (text[0] == '.' || text[0] == '\'')) out = "\\&";
    for (char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(
            stderr, "usage: describe <program> <about.ini> <template> <output> [NAME=value ...]\n");
        return 2;
    }
    const auto* entry = dscalc::tools::FindWindow(argv[1]);
    if (!entry) {
        std::fprintf(stderr, "describe: no window called %s\n", argv[1]);
        return 2;
    }
    auto values = ReadAbout(argv[2]);
    if (!values) {
        std::fprintf(stderr, "describe: cannot read %s\n", argv[2]);
        return 1;
    }
    (*values)["DSCALC_PROGRAM"] = entry->program;
    (*values)["DSCALC_CAPTION"] = entry->make()->Caption();
    for (int i = 5; i < argc; ++i) {
        const std::string argument = argv[i];
        const auto equals = argument.find('=');
        if (equals == std::string::npos || equals == 0) {
            std::fprintf(stderr, "describe: expected NAME=value, got %s\n", argv[i]);
            return 2;
        }
        (*values)["DSCALC_" + argument.substr(0, equals)] = argument.substr(equals + 1);
    }

    const std::string templatePath = argv[3];
    std::ifstream in(templatePath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        std::fprintf(stderr, "describe: cannot read %s\n", argv[3]);
        return 1;
    }
    std::string (*escape)(const std::string&) = [](const std::string& s) { return s; };
    if (EndsWith(templatePath, ".xml.in")) escape = EscapeXml;
    if (EndsWith(templatePath, ".1.in")) escape = EscapeRoff;

    // One pass from left to right, so a value that happens to hold '@' is
    // never read as a placeholder.
    const std::string source = text.str();
    std::string filled;
    std::size_t at = 0;
    while (true) {
        const auto open = source.find("@DSCALC_", at);
        if (open == std::string::npos) break;
        const auto close = source.find('@', open + 1);
        if (close == std::string::npos) break;
        const std::string name = source.substr(open + 1, close - open - 1);
        const auto value = values->find(name);
        if (value == values->end()) {
            std::fprintf(stderr, "describe: %s: nothing fills @%s@ for %s\n", argv[3], name.c_str(),
                         argv[1]);
            return 1;
        }
        filled += source.substr(at, open - at);
        filled += escape(value->second);
        at = close + 1;
    }
    filled += source.substr(at);

    std::ofstream out(argv[4], std::ios::binary);
    out << filled;
    return out ? 0 : 1;
}
