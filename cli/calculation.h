// A calculation of the command line that drives a program's own form: the
// values of a case typed into its fields, its button pressed, its results
// read as the window shows them, and its boxes collected.
//
// Each calculation is one row (polar.cpp, julian.cpp, ...): every option
// written beside the field it types into, every result column beside the
// control it is read from. The options, the columns, --help and the order of
// a case's values all come from that row.
#pragma once

#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "boxes.h"
#include "common/ui/form.h"
#include "options.h"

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

// The outcome of a click: the results with the blanks that only align them
// dropped, or none when any of them is empty (the click was refused before
// it showed them all).
Outcome Finish(const CollectedBoxes& boxes, const std::vector<std::string>& shown);

// A value of a case: the option that names it (without "--") and the field
// of `Form` it is typed into.
template <typename Form>
struct FieldOption {
    const char* option;
    ui::Edit Form::*field;
};

// A result: its column's name and the control of `Form` it is read from
// (a label's caption or a field's text), with an optional rewriting of the
// text the window shows.
template <typename Form>
struct ResultColumn {
    template <typename Control>
    ResultColumn(const char* name, Control Form::*control,
                 std::string (*rewrite)(const std::string&) = nullptr)
        : column(name), read([control, rewrite](const Form& form) {
              const std::string& text = (form.*control).Text();
              return rewrite ? rewrite(text) : text;
          }) {}

    const char* column;
    std::function<std::string(const Form&)> read;
};

// Every member has its initialiser, so that a row names only what it has:
// {.name = "focal", .program = "wirescope", .summary = ...}.
struct FormCalculation {
    std::string name{};      // the word after dscalc: "polar"
    std::string flag{};      // an option that picks this way of the calculation ("to-date"), or ""
    std::string flagHelp{};  // what the flag does, for the help of the way without it
    std::string program{};   // the window it drives: "polarconv"
    std::string summary{};   // what it works out, in a few words, for --help
    bool usesSite = false;   // --lat --long --zone --dst stand in for the location file
    // The values of a case, as option names (without "--") in the order a
    // line gives them; the results' columns.
    std::vector<std::string> inputs{};
    std::vector<std::string> outputs{};
    // One case through a fresh form, as a window just opened shows it.
    std::function<Outcome(const std::vector<std::string>& values)> run{};

    // "julian --to-date": the command as --help and the complaints name it.
    std::string Command() const { return flag.empty() ? name : name + " --" + flag; }
};

// The row of a calculation on `Form`: `about` with its inputs, outputs and
// run filled in from the fields typed, the button pressed and the results
// read, in the order given. `prepare`, where given, is done to each fresh
// form before its case is typed (what a window offers as it opens that a
// case given in full must not inherit).
template <typename Form>
FormCalculation CalculationOn(FormCalculation about, std::vector<FieldOption<Form>> fields,
                              ui::Button Form::*button, std::vector<ResultColumn<Form>> results,
                              void (*prepare)(Form&) = nullptr) {
    for (const FieldOption<Form>& field : fields) about.inputs.push_back(field.option);
    for (const ResultColumn<Form>& result : results) about.outputs.push_back(result.column);
    about.run = [fields = std::move(fields), button, results = std::move(results),
                 prepare](const std::vector<std::string>& values) {
        CollectedBoxes boxes;
        Form form;
        if (prepare) prepare(form);
        for (std::size_t i = 0; i < fields.size() && i < values.size(); ++i) {
            (form.*fields[i].field).Type(values[i]);
        }
        (form.*button).Click();
        std::vector<std::string> shown;
        shown.reserve(results.size());
        for (const ResultColumn<Form>& result : results) shown.push_back(result.read(form));
        return Finish(boxes, shown);
    };
    return about;
}

// The calculations' rows, one file each.
FormCalculation JulianCalculation();
FormCalculation JulianToDateCalculation();
FormCalculation PolarCalculation();
FormCalculation PrecessCalculation();
FormCalculation TripleCalculation();
FormCalculation FocalCalculation();
FormCalculation ZenithCalculation();

// Every calculation of this kind, "julian" before "julian --to-date".
const std::vector<FormCalculation>& FormCalculations();

// The options a way of a calculation takes: the common ones, its flag, the
// site's where it uses one, and its values'.
std::vector<KnownOption> FormOptions(const FormCalculation& calculation);

// What its --help says.
std::string FormHelp(const FormCalculation& calculation);

// `dscalc NAME [OPTION]... [VALUE]...` for a calculation of this kind;
// `arguments` start with its name.
int RunFormCommand(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
                   std::ostream& err);

}  // namespace dscalc::cli
