// Orbits of visual binaries as the orbit catalogue's keepers publish them:
// the text version of the Sixth Catalog of Orbits of Visual Binary Stars,
// one orbit to a line in fixed columns. The layout followed is the keepers'
// own description of the text version:
//   http://www.astro.gsu.edu/wds/orb6/orb6format.txt
//   (also https://crf.usno.navy.mil/showtxthtml.php?source_path=
//    %2Fdata_products%2FWDS%2Forb6%2Forb6format.txt)
// Columns used, counted from 1 (Fortran T positions):
//   20-29  A10    WDS designation
//   31-44  A14    discoverer designation and components
//   82-92  F11.6  period P, then 93 its unit: m minutes, h hours, d days,
//                 y years, c centuries
//  106-114 F9.5   semi-major axis a, then 115 its unit: a seconds of arc,
//                 m milliarcseconds, M minutes of arc, u microarcseconds
//  126-133 F8.4   inclination i, degrees
//  144-151 F8.4   node Ω, degrees, then 152 a flag: '*' the ascending node
//                 is identified (from radial velocities), 'q' it was
//                 flipped by 180° after publication
//  163-174 F12.6  time of periastron T0, then 175 its unit: y Besselian
//                 year, d truncated Julian date (JD − 2 400 000),
//                 m modified Julian date (JD − 2 400 000.5), c centuries
//                 (Besselian year / 100)
//  188-195 F8.6   eccentricity e
//  206-213 F8.4   argument (longitude) of periastron ω, degrees, reckoned
//                 from the node as listed, then 214 a flag: 'q' ω was
//                 flipped by 180° into its right quadrant
//  224-227 I4     equinox of the node, if any
//  229-232 I4     date of the last observation used, if published
//  234     I1     grade, 1 (definitive) to 5 (indeterminate); 8 and 9 for
//                 orbits without measures of position angle and separation
//  238-245 A8     reference code (first author and year)
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/sky/orbit.h"

namespace dscalc {

// One orbit of the catalogue, its elements in the units the ephemeris
// takes (years, seconds of arc, degrees, Besselian years).
struct CatalogueOrbit {
    std::string wds;         // "16147+3352", blanks trimmed
    std::string discoverer;  // "STF1937AB", as the line holds it, blanks trimmed
    OrbitElements elements;
    // The digits each element was given to on the line, after the point, so
    // that a converted value can be shown to the precision the line holds.
    int periodDecimals = 0;
    int axisDecimals = 0;
    int periastronDecimals = 0;
    // The significant digits of the period and the axis on the line, which
    // a value converted by a factor keeps; and the decimals of the angles
    // and of e.
    int periodDigits = 0;
    int axisDigits = 0;
    int inclinationDecimals = 0;
    int nodeDecimals = 0;
    int eccentricityDecimals = 0;
    int omegaDecimals = 0;
    char periodUnit = 'y';      // as on the line: m h d y c
    char axisUnit = 'a';        // a m M u
    char periastronUnit = 'y';  // y d m c
    char nodeFlag = ' ';        // ' ', '*' or 'q'
    char omegaFlag = ' ';       // ' ' or 'q'
    std::string equinox;        // "2000", or empty
    std::string lastObservation;
    std::string grade;      // "1" to "5", "8", "9", or empty
    std::string reference;  // "Msn2006", blanks trimmed
};

// A line that does not follow the layout: the box text names the column
// (by its first and last positions and what it holds) and what is wrong.
struct CatalogueLineFault {
    std::string message;  // e.g. "Columns 82-92 (the period) hold 'l2.5', which is not a number. "
};

// Reads one line of the text version. Trailing blanks and a CR may be
// missing or present; columns after the reference are ignored. Refused:
// a line too short to hold the elements, letters in a number column, a
// unit code the layout does not list, a period of 0, e outside [0, 1),
// any value that is not finite.
struct ParsedCatalogueLine {
    std::optional<CatalogueOrbit> orbit;
    CatalogueLineFault fault;  // when no orbit
};
ParsedCatalogueLine ParseCatalogueLine(std::string_view line);

// The seven elements as the element fields take them (years, seconds of
// arc, degrees, Besselian year), each to the digits the line gave it, with
// trailing zeros after the point dropped:
// - a value in the unit the fields take, and i, Ω, e and ω: the line's
//   decimals;
// - a period or an axis converted by a factor: the line's significant
//   digits (15202.476 d is 41.62300 y, shown "41.623");
// - a time of periastron given as a day number: three more decimals than
//   the line's, one day being 0.0027 year; in centuries: two fewer.
struct CatalogueElementTexts {
    std::string period;
    std::string semiMajorAxis;
    std::string inclination;
    std::string ascendingNode;
    std::string periastron;
    std::string eccentricity;
    std::string argumentOfPeriastron;
};
CatalogueElementTexts ElementTexts(const CatalogueOrbit& orbit);

// The pair's designation for a name field: the discoverer designation, or
// the WDS one when the line has none.
std::string OrbitDesignation(const CatalogueOrbit& orbit);

// Where the orbit comes from, in words: designations, grade, reference and
// what the flags beside the node and ω say ("ascending node identified",
// "node flipped by 180°", "ω flipped by 180°": a flip made after the orbit
// was published), e.g.
// "STF1937AB, WDS 16147+3352, grade 1, Msn2006; ascending node identified".
std::string DescribeOrbit(const CatalogueOrbit& orbit);

// The observer's copy of the catalogue in the data folder:
// DataDirectory() / "orb6orbits.txt".
std::filesystem::path OrbitCatalogueFilePath();

// The whole catalogue file is about 1 MB; a file larger than this is
// refused rather than read.
inline constexpr std::size_t kMaxCatalogueBytes = 16 * 1024 * 1024;

// Every orbit of a catalogue file's text (header lines, blank lines and
// lines that are not orbits are skipped and counted).
struct Catalogue {
    std::vector<CatalogueOrbit> orbits;
    std::size_t skippedLines = 0;
};
Catalogue ParseCatalogue(std::string_view text);

// The observer's copy of the catalogue, read whole and parsed when first
// wanted, and again only when the file's path, size or modification time
// has changed since, so that the picker opens at once after the first time.
class CatalogueFile {
public:
    // The catalogue at OrbitCatalogueFilePath(). A file that is missing,
    // larger than kMaxCatalogueBytes, not a plain file, unreadable or
    // without a single orbit ends the click with a box (InputRefused,
    // caption "Orbit Catalogue") naming the full path and how to get the
    // file.
    const Catalogue& Get();

private:
    std::filesystem::path path_;
    std::uintmax_t size_ = 0;
    std::filesystem::file_time_type modified_;
    std::optional<Catalogue> catalogue_;
};

// The orbits whose WDS designation or discoverer designation contains
// `search` (case and blanks ignored), at most `limit` of them, in file order.
std::vector<const CatalogueOrbit*> FindOrbits(const Catalogue& catalogue, std::string_view search,
                                              std::size_t limit);

}  // namespace dscalc
