#include "add_to_log_prompt.h"

#include <cstddef>
#include <optional>
#include <vector>

#include "common/faults.h"
#include "common/measures/log.h"
#include "common/numbers.h"
#include "common/sky/wds_catalogue.h"
#include "dialogs.h"

namespace dscalc::measures {

namespace {

constexpr const char* kFieldsCaption = "Add to Log";
constexpr const char* kInputError = "Input Error";
constexpr const char* kLogCaption = "Measures Log";

// The checked text of a cell, or its refusal as a box under `caption`,
// after `lead`.
std::string Checked(Column column, const std::string& typed, const char* caption,
                    const std::string& lead = {}) {
    CheckedCell checked = CheckCell(column, typed);
    if (!checked.value) throw InputRefused(lead + checked.refusal, caption);
    return std::move(*checked.value);
}

// How the window names the measure added: its discoverer designation, else
// its WDS designation, on one line and cut to what the line has room for
// (the log keeps it whole).
std::string MeasureName(const Row& row) {
    constexpr std::size_t kRoom = 40;  // characters
    const std::string& given = !row[IndexOf(Column::Discoverer)].empty()
                                   ? row[IndexOf(Column::Discoverer)]
                                   : row[IndexOf(Column::Wds)];
    if (given.empty()) return "a measure";
    std::string name;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < given.size(); ++i) {
        const auto byte = static_cast<unsigned char>(given[i]);
        const bool starts = (byte & 0xC0) != 0x80;  // not a UTF-8 continuation byte
        if (starts && ++characters > kRoom) return name + "…";
        name += byte < 0x20 ? ' ' : given[i];
    }
    return name;
}

// The double-star catalogue for filling designations: read when first
// wanted and again only when the file changes; nothing when it is missing
// or cannot be read (filling is a convenience, and the row must not wait
// on it).
const WdsCatalogue* CatalogueForFilling() {
    static WdsCatalogueFile file;
    try {
        return &file.Get();
    } catch (const InputRefused&) {
    } catch (const Fault&) {
    }
    return nullptr;
}

}  // namespace

std::string AskAndAddToLog(Row row) {
    // The window's own cells first: nothing is asked for a row that could
    // not be added.
    for (std::size_t i = 0; i < kColumnCount; ++i) {
        const Column column = ColumnAt(i);
        if (column == Column::Wds || column == Column::Discoverer || column == Column::Aperture ||
            column == Column::Notes)
            continue;
        row[i] = Checked(column, row[i], kLogCaption,
                         "These results cannot be added to the measures log. ");
    }

    const PrefilledFields prefilled = PrefilledLogFields();
    std::vector<ui::FieldRequest> requests{
        {"&WDS designation", prefilled.fields.wds,
         "five digits, a sign and four digits, as 06451-1643; may be left empty; typed alone, "
         "filled from the other by the double-star catalogue",
         false},
        {"&Discoverer and components", prefilled.fields.discoverer,
         "as STF 1110 AB; typed alone, filled from the other by the double-star catalogue", false},
        {"&Aperture: mm", prefilled.fields.aperture,
         "of the telescope, in millimetres; may be left empty", false},
        // A note belongs to the measure it was typed for: it is never
        // offered again for the next one. The window's own note of this
        // measure (the camera a frame measure was calibrated with) is.
        {"&Notes", row[IndexOf(Column::Notes)], "free text, kept in the log as typed", true}};
    constexpr std::size_t kTypedFields = 4;
    // A line under the fields, read-only: whence the designations came, or
    // why none was filled.
    const auto sayInBox = [&requests](std::string label, std::string line, std::string tip) {
        requests.resize(kTypedFields);
        requests.push_back({std::move(label), std::move(line), std::move(tip), false, true});
    };
    if (prefilled.fromCurrentPair)
        sayInBox("Current pair",
                 "The designations are the current pair's, chosen in Double Stars Tonight.",
                 "the pair chosen with Observe This Pair in Double Stars Tonight");

    std::vector<std::string> typed;
    std::string filledLine;
    std::vector<std::string> whySaidFor;  // the designations last told why
    for (;;) {
        typed =
            PromptForFields(kFieldsCaption, requests, [](const std::vector<std::string>& answers) {
                Checked(Column::Wds, answers[0], kInputError);
                Checked(Column::Aperture, answers[2], kInputError);
            });
        typed.resize(kTypedFields);
        const bool oneAlone = TrimBlanks(typed[0]).empty() != TrimBlanks(typed[1]).empty();
        const WdsCatalogue* catalogue = oneAlone ? CatalogueForFilling() : nullptr;
        if (!catalogue) break;
        const DesignationFill fill = FillDesignation(*catalogue, typed[0], typed[1]);
        if (!fill.wds.empty() && TrimBlanks(typed[0]).empty()) {
            typed[0] = fill.wds;
            filledLine = " (WDS " + fill.wds + " from the double-star catalogue)";
            break;
        }
        if (!fill.discoverer.empty() && TrimBlanks(typed[1]).empty()) {
            typed[1] = fill.discoverer;
            filledLine = " (" + fill.discoverer + " from the double-star catalogue)";
            break;
        }
        // Said once for these designations: OK again adds them as typed.
        const std::vector<std::string> designations{DesignationKey(typed[0]),
                                                    DesignationKey(typed[1])};
        if (fill.why.empty() || designations == whySaidFor) break;
        whySaidFor = designations;
        for (std::size_t i = 0; i < kTypedFields; ++i) requests[i].text = typed[i];
        sayInBox("Catalogue", fill.why + " OK adds it as typed.",
                 "why the double-star catalogue filled nothing");
    }
    row[IndexOf(Column::Wds)] = Checked(Column::Wds, typed[0], kInputError);
    row[IndexOf(Column::Discoverer)] = Checked(Column::Discoverer, typed[1], kInputError);
    row[IndexOf(Column::Aperture)] = Checked(Column::Aperture, typed[2], kInputError);
    row[IndexOf(Column::Notes)] = Checked(Column::Notes, typed[3], kInputError);
    SaveLogFields({row[IndexOf(Column::Wds)], row[IndexOf(Column::Discoverer)],
                   row[IndexOf(Column::Aperture)], ""});

    AppendToLog(row);
    return "Added to the measures log: " + MeasureName(row) + " at " + row[IndexOf(Column::Epoch)] +
           filledLine;
}

}  // namespace dscalc::measures
