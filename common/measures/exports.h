// The measures log turned into what observers submit: the fixed-column text
// the double-star catalogue's keepers take unpublished measures in, and a
// journal table as CSV and as LaTeX.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "combine.h"

namespace dscalc::measures {

// One line of an export: a pair's mean over several nights, or one row of
// the log on its own (CombineRows of that row).
using ExportLine = PairMean;

// What the catalogue's keepers need beside the measures.
struct Submitter {
    std::string observer;  // the observer's name, as the catalogue should credit it
};

// The fixed columns of the catalogue's unpublished-measures layout, as the
// Washington Double Star Catalog's keepers print it at the head of their
// lists of unpublished measures
// (http://www.astro.gsu.edu/wds/unpublished/oaghead.html):
//   1-14   WDS designation          (06451-1643)
//   16-28  discoverer designation   (STF1110AB, CatalogueDesignation)
//   31-38  epoch, Besselian year    F8.3
//   41-46  position angle, degrees  F6.1
//   48-53  separation, arcseconds   F6.2
//   56     number of nights         (one column: 1 to 9)
//   59-61  aperture, inches         F3.1 below ten, I3 from ten; blank when
//                                   not known
//   63-    method code (one letter, or two), a blank, the observer
// A designation too long for its columns, a separation too wide for F6.2,
// an aperture of 1000 inches or more,
// more nights than the one column holds or a method without a code ends the
// click with a box naming the pair: nothing is cut short or guessed. A
// line's own observer (an imported measure) is written where it has one,
// the submitter otherwise.
std::string CatalogueText(const std::vector<ExportLine>& lines, const Submitter& submitter);

// The discoverer designation as the catalogue spells it: the discoverer's
// code and the number as one field of seven, the code on the left and the
// number on the right ("STF1110", "STF  60", "A   88", "STFA 10"), then the
// components without a blank ("STF 1110 AB" -> "STF1110AB"). A text that is
// not a code and a number (a star's name) is kept as typed.
std::string CatalogueDesignation(const std::string& discoverer);

// The keepers' code of a method as the log names it: M for any micrometer
// (filar, ring, double-image), C for CCD and other electronic imaging, S for
// speckle, Cl for lucky imaging (short exposures, only the sharpest kept),
// P for photography, A for adaptive optics, D for the heliometer;
// a code already (one capital, maybe a small letter after it) is kept. The
// codes are those of the catalogue's list of methods
// (http://www.astro.gsu.edu/wds/orb6/Catalog/wds.codes). Nothing for a
// method the list has no code for, or an empty one.
std::optional<std::string> MethodCode(const std::string& method);

// The journal table: WDS designation, discoverer, epoch (3 decimals), PA
// (1 decimal) and its standard deviation, separation (2 decimals) and its
// standard deviation, number of nights, notes. A standard deviation not
// known is an empty cell.
std::string JournalCsv(const std::vector<ExportLine>& lines);
std::string JournalLatex(const std::vector<ExportLine>& lines);

// LaTeX's special characters written so that they print as themselves, and
// every text pdflatex compiles: a control character is shown as its code
// ([0x01]), a Greek letter as the math letter, a letter its default fonts
// have no glyph for as its code point ([U+0263]).
std::string EscapeLatex(const std::string& text);

}  // namespace dscalc::measures
