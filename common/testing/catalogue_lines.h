// Lines of the orbit catalogue's text version for tests, written field by
// field at the catalogue's columns: a made-up pair on the orbit of eta CrB
// (P 41.623 y, a 0.907", i 59.025, Ω 23.717, T 1934.008, e 0.2763,
// ω 219.907), each number right-aligned in its field as the catalogue
// writes it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dscalc::testing {

// Writes `text` into `line` from column `column` (counted from 1), the
// line padded with blanks as far as it needs.
inline void PutAt(std::string& line, std::size_t column, std::string_view text) {
    if (line.size() < column - 1 + text.size()) line.resize(column - 1 + text.size(), ' ');
    line.replace(column - 1, text.size(), text);
}

// The fields a test varies: the period, axis and periastron with their units.
struct CatalogueFields {
    std::string period = "  41.623000";  // columns 82-92
    char periodUnit = 'y';
    std::string axis = "  0.90700";  // 106-114
    char axisUnit = 'a';
    std::string periastron = " 1934.008000";  // 163-174
    char periastronUnit = 'y';
};

inline std::string CatalogueLine(const CatalogueFields& f = {}) {
    std::string line;
    PutAt(line, 1, "152320.00+301740.0");
    PutAt(line, 20, "15232+3017");
    PutAt(line, 31, "TST  41AB");
    PutAt(line, 82, f.period);
    PutAt(line, 93, std::string(1, f.periodUnit));
    PutAt(line, 106, f.axis);
    PutAt(line, 115, std::string(1, f.axisUnit));
    PutAt(line, 126, " 59.0250");
    PutAt(line, 144, " 23.7170");
    PutAt(line, 152, "*");
    PutAt(line, 163, f.periastron);
    PutAt(line, 175, std::string(1, f.periastronUnit));
    PutAt(line, 188, "0.276300");
    PutAt(line, 206, "219.9070");
    PutAt(line, 224, "2000");
    PutAt(line, 229, "2025");
    PutAt(line, 234, "1");
    PutAt(line, 238, "Tst2026");
    PutAt(line, 248, "tst41.png");
    return line;
}

}  // namespace dscalc::testing
