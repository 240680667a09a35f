// The readings of a reduction listed for correction. After a reduction its
// readings stand in a table, one row a measurement, where the observer may
// mend a mistyped reading or delete a row and reduce the rows listed again
// without typing them all anew. A reading cell takes what the reading
// prompt takes, with the same boxes; the last column marks a row whose
// figure lies more than three standard deviations of the other rows from
// their mean.
// Such a row is only marked: the observer decides whether it goes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/faults.h"
#include "form.h"

namespace dscalc::ui {

// The heading of the mark column and what it holds for a marked figure.
inline constexpr const char* kMarkHeading = "Mark";
inline constexpr const char* kBeyondThreeSigma = "> 3σ";

// A reading as the table keeps it: to three decimals as the columns show
// it where that reads back as exactly the same number, else the shortest
// text that does, so a reduction of the rows listed gives the figures of
// the readings typed.
std::string ReadingText(Real reading);

// A typed reading cell checked as the reading prompt checks an answer: an
// empty one is refused with kEmptyReading, one that is not a number with the
// number box; otherwise the text without its blanks.
std::string CheckedReading(const std::string& typed);

// The readings of the first `columns` columns of every row, in the order
// given.
std::vector<std::vector<Real>> TableReadings(const Table& table, std::size_t columns);

// Which of the values lie more than three standard deviations from the
// mean of the other values: each is tested against the rest, left out of
// their mean and deviation, the deviation being that of one more value of
// their kind (their sample deviation widened by √(1 + 1/m) for m others).
// With fewer than three values none is marked; a value that differs from
// others that all agree is.
std::vector<bool> BeyondThreeSigma(const std::vector<Real>& values);

// The mark column's text for a row: the names of its figures that lie beyond
// three standard deviations ("PA > 3σ", "PA, Sep > 3σ"), or nothing.
std::string MarkText(const std::vector<std::string>& names);

// Deletes the selected rows of a table; whether there were any.
bool DeleteSelectedRows(Table& table);

// The results a window worked out from the readings it lists. Once a listed
// reading changes (a cell typed anew, a row deleted) they no longer are the
// results of the rows listed: the results group's caption says they are out
// of date and which command works them out again, the form marks its
// results so (dimmed, named so to a screen reader, not copied), and the
// commands that hand results on (Add to Log) are disabled, until the
// window's handler works them out again and calls Current.
class ListedResults {
public:
    // `again` is the caption of the command that works them out again
    // ("Reduce Again").
    ListedResults(GroupBox& results, std::string again, std::vector<Command*> handOn);
    ListedResults(const ListedResults&) = delete;
    ListedResults& operator=(const ListedResults&) = delete;

    // A cell of `table` typed anew marks the results out of date.
    void Watch(Table& table);
    void OutOfDate();
    void Current();

private:
    GroupBox& group_;
    std::string caption_;  // the group's own caption
    std::string again_;
    std::vector<Command*> handOn_;
};

}  // namespace dscalc::ui
