// What the random click driver knows of one program, kept in the program's
// folder (testing/clicks.cpp) as plain data: the numbers its handlers are
// delicate at, the boxes it may show, the words its results may show, the
// columns whose figures have a range. The driver itself knows no program.
#pragma once

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/faults.h"
#include "common/numbers.h"

namespace dscalc::tools {

struct BoxText {
    std::string text;
    std::string caption;
};

// A box whose text has a typed value in the middle: it starts with `front`
// and ends with `back`.
struct BoxPattern {
    std::string caption;
    std::string front;
    std::string back;
};

enum class ColumnKind {
    PositionAngle,  // degrees in [0, 360), never with a minus
    Separation,     // never negative
};

// A memo column whose lines are figures of one kind; with `after` set, only
// the lines that follow a line of that text are.
struct ColumnCheck {
    std::string column;  // its name (common/ui/names.h)
    ColumnKind kind;
    std::string after;
};

// A check of one control's text after a click, in place of the general ones:
// what is wrong, or nothing.
struct TextCheck {
    std::string control;  // its name
    std::function<std::optional<std::string>(const std::string& text)> judge;
};

struct ProgramClicks {
    // The bounds the handlers test and the values their formulas are
    // delicate at; clicks type these, nudged, most of the time.
    std::vector<double> anchors;
    // Shared refusals the program makes: the sexagesimal readers', the
    // calendar's, the negative count of measurements.
    bool sexagesimalBoxes = false;
    bool calendarBoxes = false;
    bool negativeCountBox = false;
    // The window adds to the measures log (a command, a fields box): the
    // log's boxes, the refusals of its typed cells, and the line that says
    // what was added, named "Measures log".
    bool addsToMeasuresLog = false;
    // Data files of its own it may write in the data folder (by file name).
    std::vector<std::string> ownFiles;
    std::vector<BoxText> boxes;
    std::vector<BoxPattern> boxPatterns;
    // Words a result or a column line may show in place of a figure.
    std::vector<std::string> words;
    // Results a handler clears on purpose and may leave empty after a click
    // that showed nothing, by the end of their names.
    std::vector<std::string> mayEmpty;
    // Results, by name, that are separations and never negative.
    std::vector<std::string> separations;
    std::vector<ColumnCheck> columns;
    // Prompts answered with words rather than numbers: the answers to pick
    // from, by prompt.
    std::map<std::string, std::vector<std::string>> promptAnswers;
    std::vector<TextCheck> checks;
};

// A shown figure read back. The exponent form rounds to as few as two
// digits, so the largest doubles show as 1.8E+0308, past the double range:
// still a figure, read as the largest one.
inline std::optional<double> ShownNumber(const std::string& text) {
    try {
        return ParseNumber(text);
    } catch (const Fault&) {
        const bool negative = text.find('-') < text.find_first_of("0123456789");
        return negative ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    }
}

// The line under a box about the location file that says what writes it,
// in every program that reads the file.
inline const std::string kLocationAdvice =
    "\nCreate it with Geographical Location File (sitefile).";

// Each program's data, in its folder's testing/clicks.cpp.
template <class TForm>
ProgramClicks ClicksOf();

struct WindowEntry;

// What the click driver knows of a registry window (empty where its program
// has no testing/clicks.cpp).
const ProgramClicks& ClickDataOf(const WindowEntry& window);

}  // namespace dscalc::tools
