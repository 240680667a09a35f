// What the controls of a window are called: for a screen reader, for a test
// driver working through the accessibility tree, and as the captions of the
// results copied from a window.
#pragma once

#include <string>

#include "form.h"

namespace dscalc::ui {

// Whether a control holds a value (an edit field, a read-only field, a
// result label or a memo column) rather than a fixed caption.
bool HoldsValue(const Control& control);

// The control's name. A name set with SetName wins. A caption-bearing
// control is called by its caption (without the accelerator mark). A field
// is called by what the window shows beside it: the caption on its row to
// its left, and the heading above its column ("Orientation correction:
// degrees: Mean"); failing both, by the caption just above it, or its group
// box's caption. Where two fields of one window would share a name, each is
// prefixed with its group's caption. A row of several fields under one
// caption (hours, minutes, seconds) needs names set by its form.
std::string NameOf(const Control& control);

// The window's results as plain text, for pasting into a log or a
// spreadsheet: the window's caption; one line "name<TAB>value" per result
// label and read-only field; then each group of memo columns as a table, a
// line of column names and a line per row, cells separated by tabs. Lines
// end in LF.
std::string ResultsText(const Form& form);

}  // namespace dscalc::ui
