// Orbits of visual binaries as the orbit catalogue's keepers publish them:
// the text version of the Sixth Catalog of Orbits of Visual Binary Stars,
// one orbit to a line in fixed columns. The layout followed is the keepers'
// own description of the text version:
//   http://www.astro.gsu.edu/wds/orb6/orb6format.txt
//   (also https://crf.usno.navy.mil/showtxthtml.php?source_path=
//    %2Fdata_products%2FWDS%2Forb6%2Forb6format.txt)
// Columns used, counted from 1 (Fortran T positions):
//    1-9   2I2,F5.2  right ascension for the epoch and equinox 2000, hhmmss.ss
//   10-18  A1,2I2,F4.1  declination for 2000, sign then ddmmss.s
//   20-29  A10    WDS designation
//   31-44  A14    discoverer designation and components
//   82-92  F11.6  period P, then 93 its unit: m minutes, h hours, d days,
//                 y years, c centuries
//  106-114 F9.5   semi-major axis a, then 115 its unit: a seconds of arc,
//                 m milliarcseconds, M minutes of arc, u microarcseconds;
//                 the keepers compute a negative a algebraically: the
//                 companion at |a| on the opposite side, its position
//                 angle turned by 180°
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

// The place of a star for the epoch and equinox 2000.
struct J2000Position {
    double rightAscension = 0.0;  // hours, 0 <= α < 24
    double declination = 0.0;     // degrees, -90 <= δ <= 90
};

// One orbit of the catalogue, its elements in the units the ephemeris
// takes (years, seconds of arc, degrees, Besselian years), each converted
// value carried at full double precision.
struct CatalogueOrbit {
    std::string wds;         // "16147+3352", blanks trimmed
    std::string discoverer;  // "STF1937AB", as the line holds it, blanks trimmed
    OrbitElements elements;
    // The line's J2000 co-ordinates, when its first columns hold them.
    std::optional<J2000Position> position;
    // The line gave a negative semi-major axis: the elements hold |a| and
    // the node turned by 180°, which gives every date the keepers' place.
    bool axisNegative = false;
    std::string axisText;       // the axis as the line writes it, e.g. "-4.52000"
    std::string periodText;     // the period as the line writes it, e.g. "499.800000"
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
// unit code the layout does not list, a period or a semi-major axis that
// is 0 to the six or five decimals of its field (1e-20, 1.5e-320), e
// outside [0, 1), any value that is not finite.
struct ParsedCatalogueLine {
    std::optional<CatalogueOrbit> orbit;
    CatalogueLineFault fault;  // when no orbit
    // When no orbit because an element's columns are blank, "." or cut off
    // with the line: which ("the period", "the semi-major axis", ...), the
    // first in the order of the columns.
    std::string missing;
};
ParsedCatalogueLine ParseCatalogueLine(std::string_view line);

// The seven elements as the element fields take them (years, seconds of
// arc, degrees, Besselian year), each the shortest decimal text that reads
// back to the very double the orbit holds, never in exponent form: a value
// the line gives in the fields' unit shows as the line writes it (trailing
// zeros dropped), a converted one with the digits it takes (411.4 d is
// "1.1263848717178727" y), so that the fields read back give the same rows.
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

// The period for a person to read, to the digits the line gives and in
// its own unit: "499.8 d", "40 y" (the line's trailing zeros dropped).
// The element fields and the ephemeris take the full value (ElementTexts).
std::string ListedPeriod(const CatalogueOrbit& orbit);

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

// Whether a text is a WDS designation: five digits, a sign, four digits
// ("16147+3352"), which is how an orbit's line is told from a header.
bool IsWdsDesignation(std::string_view text);

// A line of a catalogue file that names a pair (its WDS columns hold a
// designation) but gives no orbit.
struct PassedOverLine {
    std::size_t number = 0;  // the line's number in the file, from 1
    std::string wds, discoverer, reference, grade;
    // "the period is missing" for incomplete elements, else the reader's
    // refusal as its box words it.
    std::string reason;
    bool incomplete = false;  // an element is blank or "."
};

// Every orbit of a catalogue file's text, each with its line (without its
// line end). Lines end at LF, CR LF or a lone CR. Lines that name a pair
// but give no orbit are kept in `passedOver`; header lines, blank lines
// and other lines that are not orbits are skipped and counted, blank and
// short ones without the cost of a refusal.
struct Catalogue {
    std::vector<CatalogueOrbit> orbits;
    std::vector<std::string> lines;  // lines[k] is the line of orbits[k]
    std::vector<PassedOverLine> passedOver;
    std::size_t skippedLines = 0;
};
Catalogue ParseCatalogue(std::string_view text);

// "STT 547AB Pop1996b": a passed-over line's discoverer designation (its
// WDS one when it has none) and reference.
std::string PassedOverDesignation(const PassedOverLine& line);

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
    // The same without the box: nothing, with `why` ("it is missing", "it
    // is not a plain file", ...) when the file does not give a catalogue.
    const Catalogue* TryGet(std::string& why);

private:
    std::filesystem::path path_;
    std::uintmax_t size_ = 0;
    std::filesystem::file_time_type modified_;
    std::optional<Catalogue> catalogue_;
};

// The one copy every window of the process reads the catalogue through.
CatalogueFile& SharedCatalogueFile();

// Whether a WDS or a discoverer designation contains `search` (case and
// blanks ignored), as FindOrbits matches.
bool DesignationsHold(std::string_view wds, std::string_view discoverer, std::string_view search);

// The orbits whose WDS designation or discoverer designation contains
// `search` (case and blanks ignored), at most `limit` of them, in file order.
std::vector<const CatalogueOrbit*> FindOrbits(const Catalogue& catalogue, std::string_view search,
                                              std::size_t limit);

}  // namespace dscalc
