// Measures the observer already has, from a CSV file of his own (a
// spreadsheet saved as CSV), added to the measures log: which column of the
// file holds what (the mapping), every cell checked as the log checks it,
// and what will be added and what is refused, each refusal with its line,
// before anything is written.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "log.h"

namespace dscalc::measures {

// What an imported file may give, in the order the mapping lists them.
enum class ImportField {
    Wds,
    Discoverer,
    Epoch,
    PositionAngle,
    PositionAngleSd,
    Separation,
    SeparationSd,
    Nights,
    Notes,
    Method,
    Observer,
    UtDate,
    Aperture,
};
inline constexpr std::size_t kImportFieldCount = 13;

struct ImportFieldInfo {
    ImportField field;
    Column column;           // the log's column it fills
    std::string_view key;    // in a written mapping ("pa=Theta")
    std::string_view label;  // in the mapping box
};
const std::vector<ImportFieldInfo>& ImportFields();

// For each field, the file's column (from 0) that holds it, or none.
using ImportMapping = std::array<std::optional<std::size_t>, kImportFieldCount>;

// A file read for an import: its header row's names and the records below.
struct ImportFile {
    std::vector<std::string> header;
    struct Record {
        std::size_t line;  // of the file, from 1
        std::vector<std::string> fields;
    };
    std::vector<Record> records;
};

// The file's text as CSV (csv.h) with a header row. A text that is not
// well-formed, or has no header row, ends the click with a box (caption
// "Import") naming the line.
ImportFile ReadImportFile(std::string_view text, const std::string& shownPath);

// The mapping the header's names suggest: "Theta", "PA" or "Position angle"
// for the position angle, "PA err", "sigma theta" or "e_PA" for its
// standard deviation, "rho" or "Sep" for the separation, and so on; blanks,
// case and punctuation aside.
ImportMapping GuessMapping(const std::vector<std::string>& header);

// The mapping as written on a command line, "key=column,..." with the
// file's column names (or numbers from 1) and the keys of ImportFields; the
// fields it does not name are not imported. A name the file's header does
// not have ends the click with a box (caption "Import").
ImportMapping ParseMapping(const std::string& text, const std::vector<std::string>& header);
// The mapping written so, the fields it does not name left out.
std::string MappingText(const ImportMapping& mapping, const std::vector<std::string>& header);

// What the rows will be: those to add, and those refused with the file's
// line and why.
struct ImportRefusal {
    std::size_t line;
    std::string reason;
};
struct ImportPreview {
    std::vector<Measure> rows;
    std::vector<ImportRefusal> refused;
};

// Every record made into a row of the log: each cell checked as the log
// checks it. A row needs a designation (WDS or discoverer), an epoch, a
// position angle and a separation. `method` is the method of the rows the
// file gives none for. Imported rows have no site (the log's latitude and
// longitude empty) and say "import" as their calculator.
ImportPreview PreviewImport(const ImportFile& file, const ImportMapping& mapping,
                            const std::string& method);

// What the preview says, for the box and the command line: the mapping,
// how many rows will be added and of how many pairs, then each refusal
// with its line (the first `maxRefusals` of them, and how many more).
std::string PreviewText(const ImportFile& file, const ImportMapping& mapping,
                        const ImportPreview& preview, std::size_t maxRefusals);

}  // namespace dscalc::measures
