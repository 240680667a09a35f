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

// Real lines of the catalogue's text version (a copy of 2009, as the keepers
// published it), each as the file holds it, trailing blanks kept:
// - GJ 13: P 411.4 d, a 20.98 mas, T 34233.3 d, no equinox; the keepers'
//   ephemeris gives 74.3°, 0.004" for 2009.0.
// - STT 547AB: two orbits of one pair, Pop1996b (equinox 2000) and Kiy2001.
// - SKW 1Aa,Ab: no time of periastron ("."); COU 66: node, T and ω blank.
// - 33 Psc, zet TrA: periods and T in days, axes in mas.
// - rho CrB: a period of 0.10924 y and an axis in mas.
// - GNT 1: the axis's unit right after its digits ("2.92750a").
inline constexpr const char* kGj13 =
    "001653.59-523905.7 00169-5239 GJ 13                  1273   1349   6.85    .      411.4   "
    "  d    .        20.98   m  0.56     74.7      2.1    352.3       3.3    34233.3     d    ."
    "       0.57      .         4.7       .          1992 9 n Jnc2005  wds00169-5239u.png";
inline constexpr const char* kStt547Pop1996b =
    "000540.28+454844.8 00057+4549 STT 547AB         48     38    473   8.98   9.15   1550.637 "
    "  y    .        11.7613 a   .       56.68      .     175.14       .      1970.438   y    ."
    "       0.4973    .       349.37      .     2000 1994 4 n Pop1996b wds00057+4549a.png";
inline constexpr const char* kStt547Kiy2001 =
    "000540.28+454844.8 00057+4549 STT 547AB         48     38    473   8.98   9.15    509.65  "
    "  y  96.99       6.21   a  0.77     54.9      2.4     13.5       2.3     2115.80    y 123."
    "47     0.22     0.04     267.2     27.4              4 n Kiy2001  wds00057+4549h.png";
inline constexpr const char* kSkw1Incomplete =
    "001125.97+584929.1 00114+5850 SKW   1Aa,Ab                        15.    19.      462.7   "
    "  y    .         0.14   a   .        0.3       .      31.         .          .           ."
    "       0.90      .       344.        .          2003 5 n SKW2005                    ";
inline constexpr const char* k33Psc =
    "000520.15-054228.2 00053-0542 33 Psc                   28    443   4.63    .       72.9300"
    "  d    .         4.57   m  1.08     35.97    37.26    66.30     25.28   48319.3281  d   5."
    "0119   0.2720    .       337.71      .          1991 9 n HIP1997d wds00053-0542p.png";
inline constexpr const char* kZetTrA =
    "162827.80-700504.8 16285-7005 zet TrA        .     147584  80686   4.91    .       12.9   "
    "  d    .         2.71   m  0.44     16.01     2.47     2.1       6.8    18103.6     d    ."
    "       0.06      .       274.5       .          1992 9   Jnc2005  wds16285-7005u.png";
inline constexpr const char* kCou66Incomplete =
    "154632.45+195714.4 15465+1957 COU  66                      77269  10.94  11.20    328.77  "
    "  y    .         0.885  a   .      180.        .                  .                      ."
    "       0.        .                   .               5   Cou1999b wds15465+1957a.png";
inline constexpr const char* kRhoCrB =
    "160102.80+331819.4 16010+3318 rho CrB              143761  78459   4.51    .        0.1092"
    "4 y    .         1.66   m  0.35      0.48      .      30.5      12.3     1997.5724  y    ."
    "       0.13      .        30.        .     2000      9 n Gat2001a wds16010+3318a.png";
inline constexpr const char* kGnt1 =
    "162924.47-262555.0 16294-2626 GNT   1        10074 148478  80763   0.96v  5.4    1217.536 "
    "  y  81.521      2.92750a  0.03447  80.750    0.072   90.990     1.788   1273.670   y  64."
    "033    0.07860  0.04429    0.010    5.226  2000 1997 5 n Pal2005b wds16294-2626a.png";

}  // namespace dscalc::testing
