// The measures log turned into what observers submit: the fixed-column text
// the double-star catalogue's keepers take unpublished measures in, and a
// journal table as CSV and as LaTeX.
#pragma once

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
//   16-28  discoverer designation   (STF 1110 AB)
//   31-38  epoch, Besselian year    F8.3
//   41-46  position angle, degrees  F6.1
//   48-53  separation, arcseconds   F6.2
//   56     number of nights         (10 or more take the blanks before it)
//   59-    aperture in inches, method code, observer
// The method code is M, micrometer, for filar and ring measures alike.
// A designation too long for its columns, or a separation too wide for
// F6.2, ends the click with a box naming the pair: nothing is cut short.
std::string CatalogueText(const std::vector<ExportLine>& lines, const Submitter& submitter);

// The journal table: WDS designation, discoverer, epoch (3 decimals), PA
// (1 decimal), separation (2 decimals), number of nights, notes.
std::string JournalCsv(const std::vector<ExportLine>& lines);
std::string JournalLatex(const std::vector<ExportLine>& lines);

// LaTeX's special characters written so that they print as themselves.
std::string EscapeLatex(const std::string& text);

}  // namespace dscalc::measures
