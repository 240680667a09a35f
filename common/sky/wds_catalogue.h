// The double-star catalogue's summary file, as its keepers publish it for
// the web: wdsweb_summ2.txt, one pair to a line in fixed columns. The layout
// followed is the keepers' own description of the file, wdsweb_format.txt:
//   http://www.astro.gsu.edu/wds/Webtextfiles/wdsweb_format.txt
//   (also https://crf.usno.navy.mil/data_products/WDS/, "WDS format")
// Columns counted from 1:
//     1- 10  A10   WDS designation from the J2000 position, "07346+3153"
//    11- 17  A7    discoverer code and number, "STF1110"
//    18- 22  A5    components, "AB" (blank for the only pair of a system)
//    24- 27  I4    date of the first satisfactory observation, year
//    29- 32  I4    date of the last one
//    34- 37  I4    number of observations
//    39- 41  I3    position angle at the first date, degrees
//    43- 45  I3    position angle at the last date
//    47- 51  F5.1  separation at the first date, seconds of arc
//    53- 57  F5.1  separation at the last date
//    59- 63  F5.2  magnitude of the primary
//    65- 69  F5.2  magnitude of the secondary
//    71- 79  A9    spectral type (primary/secondary)
//    81- 84  I4    primary's proper motion in RA, milliseconds of arc a year
//    85- 88  I4    primary's proper motion in Dec
//    90- 93  I4    secondary's proper motion in RA
//    94- 97  I4    secondary's proper motion in Dec
//    99-106  A8    Durchmusterung number
//   108-111  A4    note codes ("O" an orbit in the orbit catalogue, "N" a
//                  note in the notes file, ...)
//   113-130  A18   J2000 position to the second of arc: hhmmss.ss±ddmmss.s
// A figure the keepers do not know is left blank or written ".". The file's
// header lines and any line that does not follow the layout are counted and
// passed over.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dscalc {

// A figure of the catalogue, or nothing where the line has a blank or ".":
// an optional number kept in the 8 bytes of the number itself (a NaN for
// nothing), since every pair has thirteen of them.
class CatalogueFigure {
public:
    CatalogueFigure() = default;
    CatalogueFigure(double value) : value_(value) {}  // NOLINT: read as a number is
    explicit operator bool() const { return !std::isnan(value_); }
    bool has_value() const { return !std::isnan(value_); }
    double operator*() const { return value_; }
    void reset() { value_ = std::numeric_limits<double>::quiet_NaN(); }
    friend bool operator==(const CatalogueFigure& figure, double value) {
        return figure.has_value() && *figure == value;
    }

private:
    double value_ = std::numeric_limits<double>::quiet_NaN();
};

struct WdsPair {
    std::string wds;         // "07346+3153"
    std::string discoverer;  // "STF1110", blanks trimmed
    std::string components;  // "AB", blanks trimmed; may be empty
    CatalogueFigure firstYear, lastYear, observations;
    CatalogueFigure firstPositionAngle, lastPositionAngle;  // degrees
    CatalogueFigure firstSeparation, lastSeparation;        // seconds of arc
    CatalogueFigure primaryMagnitude, secondaryMagnitude;
    std::string spectrum;
    CatalogueFigure primaryMotionRA, primaryMotionDec;  // mas a year
    CatalogueFigure secondaryMotionRA, secondaryMotionDec;
    std::string durchmusterung;
    std::string notes;  // the note codes, blanks trimmed
    // The J2000 position: from columns 113-130, or from the designation
    // (to a tenth of a minute of time and a minute of arc) where those are
    // blank, positionFromDesignation then saying so.
    double rightAscension = 0;  // hours, 0 <= α < 24
    double declination = 0;     // degrees
    bool positionFromDesignation = false;
    // Where the pair's line stands in the file's text.
    std::size_t lineStart = 0;
    std::size_t lineLength = 0;

    // "STF1110AB", what the orbit catalogue and the measures log call it.
    std::string DiscovererAndComponents() const { return discoverer + components; }
    bool HasOrbitNote() const { return notes.find('O') != std::string::npos; }
};

// Reads one line; nothing when it does not follow the layout: shorter than
// the note codes (column 111), a designation that is not hhmmm±ddmm, letters
// in a number column, a position out of its range.
std::optional<WdsPair> ParseWdsLine(std::string_view line);

struct WdsCatalogue {
    std::string text;  // the file's bytes, which the pairs' lines point into
    std::vector<WdsPair> pairs;
    std::size_t skippedLines = 0;  // not blank and not a pair: headers, damaged lines

    std::string_view LineOf(const WdsPair& pair) const {
        return std::string_view(text).substr(pair.lineStart, pair.lineLength);
    }
};
WdsCatalogue ParseWdsCatalogue(std::string text);

// The observer's copy in the data folder: DataDirectory() / "wdsweb_summ2.txt".
std::filesystem::path WdsCatalogueFilePath();

// The file is about 23 MB; anything larger than this is refused unread.
inline constexpr std::size_t kMaxWdsCatalogueBytes = 64 * 1024 * 1024;

// The catalogue read whole and parsed when first wanted, and again only when
// the file's size or modification time has changed.
class WdsCatalogueFile {
public:
    // A file that is missing, not a plain file, larger than
    // kMaxWdsCatalogueBytes, unreadable or without a single pair ends the
    // click with a box (caption "Double Star Catalogue") naming its full path
    // and how to get it.
    const WdsCatalogue& Get();
    // The box's text and caption for a catalogue that cannot be read, for
    // the callers that say it in a line instead.
    static std::string HowToGet();

private:
    std::filesystem::path path_;
    std::uintmax_t size_ = 0;
    std::filesystem::file_time_type modified_;
    std::optional<WdsCatalogue> catalogue_;
};

// A designation as the look-ups compare it: blanks dropped, upper case.
std::string DesignationKey(std::string_view designation);

// The pairs a designation names: a WDS designation ("07346+3153", every pair
// of the system), a discoverer designation with its components ("STF1110AB",
// "STF 1110 AB") or without them ("STF1110", every pair of it). Blanks and
// case aside. In file order.
std::vector<const WdsPair*> LookUpPairs(const WdsCatalogue& catalogue,
                                        std::string_view designation);

// The other designation of a pair typed with one alone, for the fields that
// take both (Add to Log, the measures log): a discoverer designation with its
// components gives its WDS designation, a WDS designation its discoverer
// designation ("STF1110 AB"), when the catalogue holds exactly one such pair.
// Otherwise nothing is filled and `why` says so: "STF 9999 AB is not in the
// double-star catalogue.", "WDS 18443+3940 has 2 pairs in the double-star
// catalogue: type the discoverer designation.", or for a discoverer
// designation typed without the components the catalogue has "STF1670 is in
// the double-star catalogue only with its components (STF1670 AB): type
// them." Both typed, or neither:
// nothing to do, nothing said.
struct DesignationFill {
    std::string wds;
    std::string discoverer;
    std::string why;
};
DesignationFill FillDesignation(const WdsCatalogue& catalogue, std::string_view wds,
                                std::string_view discoverer);

}  // namespace dscalc
