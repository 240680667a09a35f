// What the controls of a window are called: for a screen reader, for a test
// driver working through the accessibility tree, and as the captions of the
// results copied from a window.
#pragma once

#include <string>

#include "form.h"

namespace dscalc::ui {

// Whether a control holds a value (an edit field, a read-only field, a
// result label, a memo column or a table) rather than a fixed caption.
bool HoldsValue(const Control& control);

// The control's name. A name set with SetName wins. A caption-bearing
// control is called by its caption (without the accelerator mark). A field
// is called by what the window shows beside it: the caption on its row to
// its left, run on through any captions between it and the field (a unit a
// handler shows there: "Separation: seconds of arc"), and the heading above
// its column ("Orientation correction: degrees: Mean"); failing both, by the
// caption just above it, or its group box's caption. Where two fields of one
// window would share a name, each is prefixed with its group's caption. A
// row of several fields under one caption (hours, minutes, seconds) needs
// names set by its form. A name that rests on a caption a handler changes
// changes with it; the binding reads it again at each change of a result.
std::string NameOf(const Control& control);

// The window's results as plain text, for pasting into an observing log or
// a spreadsheet, so that the text stands alone: lines end in LF, and every
// line but a table's is "name<TAB>value", named by NameOf and with the value
// as shown, without the blanks a figure is padded with.
//
//   the window's caption
//   a line per edit field, typed or filled in by the window (a Julian date
//     worked out from the date), in the order of the form; then a line
//     "box caption: prompt<TAB>answer" per answer the form keeps
//     (Form::KeepPromptAnswers)
//   a blank line
//   a line per result: result label, bold label, read-only field
//   per group of memo columns: a blank line, a line of column names and a
//     line per row that holds anything, cells separated by tabs
//   per table: a blank line, a line of its headings and a line per row in
//     the order shown, cells separated by tabs (a tab or line break within a
//     cell copied as a blank)
//   per plot: a blank line and a line "name<TAB>description", the plot's
//     description of what it draws
//
// Every line is there whether it holds a value or not, so that pastes of one
// window line up.
std::string ResultsText(const Form& form);

}  // namespace dscalc::ui
