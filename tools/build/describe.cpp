// Fills one of a program's packaging templates (desktop entry, AppStream
// metainfo, manual page) from its window and its about.ini:
//   describe <program> <about.ini> <template> <output> [NAME=value ...]
// @DSCALC_PROGRAM@ becomes the program's name and @DSCALC_CAPTION@ its
// window's caption, so the caption is written only in the form; each
// key=value line of about.ini fills @DSCALC_<KEY>@ (key in capitals), and so
// does each NAME=value argument (the id, the homepage, the version). Values
// are escaped for the template's kind, told by its name: *.xml.in (XML),
// *.1.in (roff), anything else as it stands. A manual page also gets
// @DSCALC_MANFILES@, the FILES entries of the data files that about.ini's
// reads= and writes= lines name, and @DSCALC_SEEALSO@, the other
// calculators. A placeholder left unfilled is an error, so a missing key
// fails the build rather than the package.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tools/build/windows.h"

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

// What each data file a program may name in its about.ini (reads=, writes=,
// space-separated) holds, and its file name; the folder is the one every
// calculator shares.
struct DataFileInfo {
    const char* file;
    const char* holds;
};
const std::map<std::string, DataFileInfo> kDataFiles = {
    {"location",
     {"location.txt",
      "the observing site (latitude and longitude in degrees, time zone in hours, east "
      "positive, and daylight saving, 1 or 0)"}},
    {"micrometer",
     {"micrometer.txt",
      "the filar micrometer calibration (orientation correction and its standard deviation in "
      "degrees, image scale and its standard deviation in arcsec/mm)"}},
    {"measures",
     {"measures.csv",
      "the measures log, a CSV row per reduced night of a double star (designations, epoch, "
      "position angle, separation, their standard deviations, date, site, aperture, notes)"}},
    {"orbits",
     {"orb6orbits.txt",
      "the observer's copy of the orbit catalogue's text version, one orbit a line in the "
      "catalogue's fixed columns, as its keepers publish it"}},
    {"wds",
     {"wdsweb_summ2.txt",
      "the observer's copy of the double-star catalogue's summary file, one pair a line in the "
      "catalogue's fixed columns, as its keepers publish it"}},
    {"attached-orbits",
     {"orbits.txt",
      "the orbits attached to pairs of the measures log, one line of the orbit catalogue's "
      "text version per pair, as it was pasted"}},
};

// The files of its own a program keeps beside the shared settings file
// (about.ini: settings=, space-separated), in $XDG_CONFIG_HOME/dscalc.
const std::map<std::string, DataFileInfo> kSettingsFiles = {
    {"log-fields",
     {"log-fields.csv",
      "the designations, aperture and notes last typed for Add to Log, offered again the "
      "next time"}},
};

// The FILES entries of a manual page for the data files the program reads
// and writes and the settings it keeps, as roff (one .TP paragraph each;
// nothing for none).
std::optional<std::string> ManFiles(const Values& about) {
    // Each file once, in the order named; one both read and written says so.
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& [key, verb] :
         {std::pair{"DSCALC_READS", "Read"}, {"DSCALC_WRITES", "Written"}}) {
        const auto found = about.find(key);
        if (found == about.end()) continue;
        std::istringstream names(found->second);
        std::string name;
        while (names >> name) {
            if (kDataFiles.find(name) == kDataFiles.end()) {
                std::fprintf(stderr, "describe: no data file called %s\n", name.c_str());
                return std::nullopt;
            }
            const auto named = std::find_if(files.begin(), files.end(),
                                            [&](const auto& file) { return file.first == name; });
            if (named == files.end()) {
                files.emplace_back(name, verb);
            } else {
                named->second = "Read and rewritten";
            }
        }
    }
    std::string roff;
    for (const auto& [name, verb] : files) {
        const DataFileInfo& file = kDataFiles.at(name);
        roff += std::string(".TP\n.I $XDG_DATA_HOME/dscalc/") + file.file + "\n" + verb + ": " +
                EscapeRoff(file.holds) + ".\n";
    }
    if (const auto found = about.find("DSCALC_SETTINGS"); found != about.end()) {
        std::istringstream names(found->second);
        for (std::string name; names >> name;) {
            const auto file = kSettingsFiles.find(name);
            if (file == kSettingsFiles.end()) {
                std::fprintf(stderr, "describe: no settings file called %s\n", name.c_str());
                return std::nullopt;
            }
            roff += std::string(".TP\n.I $XDG_CONFIG_HOME/dscalc/") + file->second.file +
                    "\nRead and rewritten: " + EscapeRoff(file->second.holds) + ".\n";
        }
    }
    if (roff.empty()) return std::string(".\\\" no data file");
    roff.pop_back();  // the template's line ends the last
    return roff;
}

// SEE ALSO of a manual page: every other calculator with its section.
std::string SeeAlso(const std::string& program) {
    std::vector<std::string> others;
    for (const auto& entry : dscalc::tools::AllWindows()) {
        if (entry.program != program) others.push_back(entry.program);
    }
    std::string roff;
    for (std::size_t i = 0; i < others.size(); ++i) {
        if (i > 0) roff += "\n";
        roff += ".BR " + others[i] + " (1)" + (i + 1 < others.size() ? "," : "");
    }
    return roff;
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
    // Whole roff paragraphs, made here and put in as they stand.
    Values roff;
    if (EndsWith(templatePath, ".1.in")) {
        const auto files = ManFiles(*values);
        if (!files) return 1;
        roff["DSCALC_MANFILES"] = *files;
        roff["DSCALC_SEEALSO"] = SeeAlso(entry->program);
    }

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
        if (const auto made = roff.find(name); made != roff.end()) {
            filled += source.substr(at, open - at);
            filled += made->second;
            at = close + 1;
            continue;
        }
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
