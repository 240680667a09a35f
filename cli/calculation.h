// A calculation of the command line that drives a program's own form: the
// values of a case typed into its fields, its button pressed, its results
// read as the window shows them, and its boxes collected.
#pragma once

#include <string>
#include <vector>

#include "boxes.h"
#include "common/ui/form.h"

namespace dscalc::cli {

// What one case gave.
struct Outcome {
    // The results as the window shows them, one for each output column;
    // empty when the case was refused.
    std::vector<std::string> results;
    // The boxes the case showed, in order: the refusal, or warnings about a
    // case that still gave its results.
    std::vector<std::string> boxes;
    bool Given() const { return !results.empty(); }
};

struct FormCalculation {
    std::string name;     // the word after dscalc: "polar"
    std::string flag;     // an option that picks this way of the calculation ("to-date"), or ""
    std::string program;  // the window it drives: "polarconv"
    std::string summary;  // what it works out, in a few words, for --help
    // The values of a case, as option names (without "--") in the order a
    // line gives them.
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
    bool usesSite = false;  // --lat --long --zone --dst stand in for the location file
    // One case through a fresh form, as a window just opened shows it.
    Outcome (*run)(const std::vector<std::string>& values);
};

// Every calculation of this kind, "julian" before "julian --to-date".
const std::vector<FormCalculation>& FormCalculations();

// The calculations' cases, one file each.
Outcome RunJulian(const std::vector<std::string>& values);
Outcome RunJulianToDate(const std::vector<std::string>& values);
Outcome RunPolar(const std::vector<std::string>& values);
Outcome RunPrecess(const std::vector<std::string>& values);
Outcome RunTriple(const std::vector<std::string>& values);
Outcome RunFocal(const std::vector<std::string>& values);
Outcome RunZenith(const std::vector<std::string>& values);

// Types the values into the fields, in order (there are as many of each).
void TypeInto(const std::vector<ui::Edit*>& fields, const std::vector<std::string>& values);

// The outcome of a click: the results with the blanks that only align them
// dropped, or none when any of them is empty (the click was refused before
// it showed them all).
Outcome Finish(const CollectedBoxes& boxes, const std::vector<std::string>& shown);

}  // namespace dscalc::cli
