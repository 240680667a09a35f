// Measures the observer already has, from a CSV file of his own (a
// spreadsheet saved as CSV), added to the measures log: which column of the
// file holds what (the mapping), every cell checked as the log checks it,
// and what will be added and what is refused, each refusal with its line,
// before anything is written.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "log.h"

namespace dscalc {
struct WdsCatalogue;
}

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
// fields it does not name are not imported. A column name may hold commas
// or quotes: it is written as a CSV field ("pa=\"PA, deg\""). A name the
// file's header does not have, a key given twice, or one column given for
// two fields ends the click with a box (caption "Import").
ImportMapping ParseMapping(const std::string& text, const std::vector<std::string>& header);
// The same over a mapping already made (the guessed one): the keys the text
// names take the place of theirs, the others stay; a key given an empty
// column is left out.
ImportMapping ParseMapping(const std::string& text, const std::vector<std::string>& header,
                           ImportMapping base);
// The mapping written so, the fields it does not name left out; a name with
// a comma, a quote or blanks at its ends is quoted as a CSV field, so that
// ParseMapping reads the text back to the same mapping.
std::string MappingText(const ImportMapping& mapping, const std::vector<std::string>& header);
// One column given for two fields: a box (caption "Import") naming both.
void CheckMappingColumns(const ImportMapping& mapping, const std::vector<std::string>& header);
// The file's column a name or number (from 1) gives for `key`: the header's
// name as it stands, or blanks, case and punctuation aside, or the number.
// Nothing for an empty one; a box (caption "Import") for one the file has
// not.
std::optional<std::size_t> FindColumn(const std::string& column,
                                      const std::vector<std::string>& header,
                                      std::string_view key);

// What the rows will be: those to add, and those refused with the file's
// line and why.
struct ImportRefusal {
    std::size_t line;
    std::string reason;
};
// A row of the file and what was made of it: a designation filled in from
// the double-star catalogue, or a measure the log holds already.
struct ImportNote {
    std::size_t line;
    std::string text;
};
struct ImportPreview {
    std::vector<Measure> rows;  // to add
    std::vector<ImportRefusal> refused;
    std::vector<ImportNote> filled;      // a designation filled in, or why not
    std::vector<ImportNote> duplicates;  // already in the log (or earlier in the file)
    std::size_t skipped = 0;             // duplicates left out
    std::string observer;                // given to the rows without one
    std::string aperture;                // mm, given to the rows without one
};

// What an import gives the rows of its file that say nothing of it, and
// what it does with the measures the log holds already.
enum class Duplicates { Skip, Add };
struct ImportChoices {
    std::string method;    // of the rows without one
    std::string observer;  // who measured the rows without an observer
    std::string aperture;  // mm, of the rows without one; checked as the log's cell
    Duplicates duplicates = Duplicates::Skip;
    // Fills a row's missing WDS or discoverer designation where the
    // catalogue knows exactly one such pair (as Add to Log does); none: not
    // filled.
    const WdsCatalogue* catalogue = nullptr;
    // The measures of the log: a row of the same pair, epoch, position
    // angle and separation (as the log keeps them) is named a duplicate.
    const std::vector<Measure>* log = nullptr;
};

// Every record made into a row of the log: each cell checked as the log
// checks it. A row needs a designation (WDS or discoverer), an epoch, a
// position angle and a separation. Imported rows have no site (the log's
// latitude and longitude empty) and say "import" as their calculator. An
// observer or aperture given that the log's cell refuses ends the click
// with a box.
ImportPreview PreviewImport(const ImportFile& file, const ImportMapping& mapping,
                            const ImportChoices& choices);
// With `method` alone: nothing filled in, no duplicates looked for.
ImportPreview PreviewImport(const ImportFile& file, const ImportMapping& mapping,
                            const std::string& method);

// Whether any of the rows lacks its WDS or its discoverer designation: what
// the catalogue would have filled in.
bool LacksADesignation(const std::vector<Measure>& rows);

// The size the log would grow to with these rows added to `logBytes`, and
// the box (caption "Import") when that is more than the readers take
// (kMaxLogBytes): said before anything is written.
void CheckLogRoom(std::uintmax_t logBytes, const std::vector<Measure>& added);

// The choices of the last import of a file with the same column names,
// kept for the next such file so that nothing is typed twice: the mapping
// (as MappingText writes it), the method, observer and aperture of rows
// without one. ConfigDirectory() / "import-choices.csv", one record a set of
// column names, the latest first, the 50 latest kept. A missing or damaged
// file remembers nothing; one that cannot be written is passed over (the
// import itself does not wait on it).
struct RememberedImport {
    std::string mapping;
    std::string method;
    std::string observer;
    std::string aperture;
};
std::filesystem::path ImportChoicesFilePath();
std::optional<RememberedImport> RememberedFor(const std::vector<std::string>& header);
// The last import's method, observer and aperture, of any file: the first
// guess for a file of new column names.
RememberedImport LastImportChoices();
void RememberImport(const std::vector<std::string>& header, const RememberedImport& choices);

// What the preview says, for the box and the command line: the mapping,
// how many rows will be added and of how many pairs, the observer and
// aperture given to rows without one, each designation filled in and each
// duplicate with its line, then each refusal with its line (at most
// `maxRefusals` lines of each kind, and how many more).
std::string PreviewText(const ImportFile& file, const ImportMapping& mapping,
                        const ImportPreview& preview, std::size_t maxRefusals);

}  // namespace dscalc::measures
