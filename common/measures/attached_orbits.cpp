/*
 * Keeps the orbits attached to logged pairs as a file of catalogue lines and finds a pair's orbit.
 * ParseAttachedOrbits splits the file's text into lines, has the catalogue reader take each one,
 * and stores each line with its orbit and the elements read back from ElementTexts. AttachOrbit
 * and DetachOrbit read the whole list under a LogLock, change it in memory and write it back whole
 * through WriteOrbits, so a refused read or line ends the call before anything is written.
 * AttachedOrbitIndex maps normalised designations to places in one such list, and
 * CatalogueOrbitsOf and IncompleteCatalogueOrbitsOf pick a pair's lines from the shared catalogue
 * cache.
 */
#include "attached_orbits.h"

#include <algorithm>
#include <system_error>

#include "common/datafiles.h"
#include "common/faults.h"
#include "common/numbers.h"
#include "orbit_residuals.h"

namespace dscalc::measures {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCaption = "Attached Orbits";
// As the largest size_t this loses every std::min in AttachedOrbitIndex::Of, so any place actually
// found wins over it.
constexpr std::size_t kNoOrbit = static_cast<std::size_t>(-1);

// The line without the CR a Windows editor or a paste leaves at its end.
std::string_view WithoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    return line;
}

OrbitElements AsTheFieldsTakeThem(const CatalogueOrbit& orbit) {
    // The elements come from the orbit's texts rather than its parsed numbers, so they equal what
    // the element fields read from the same line.
    const CatalogueElementTexts texts = ElementTexts(orbit);
    // The texts are the elements' shortest round trips: each reads back as
    // its value, and one that would not is refused, never taken as 0.
    const auto read = [](const std::string& text) {
        const std::optional<double> value = ParseNumber(text);
        if (!value) {
            throw InputRefused("The orbit's element '" + text + "' does not read as a number. ",
                               kCaption);
        }
        return *value;
    };
    return {read(texts.period),
            read(texts.semiMajorAxis),
            read(texts.inclination),
            read(texts.ascendingNode),
            read(texts.periastron),
            read(texts.eccentricity),
            read(texts.argumentOfPeriastron)};
}

AttachedOrbit Attached(std::string_view line, CatalogueOrbit orbit) {
    const OrbitElements elements = AsTheFieldsTakeThem(orbit);
    return {std::string(line), std::move(orbit), elements};
}

bool Blank(std::string_view line) { return line.find_first_not_of(" \t") == std::string::npos; }

std::string FileText(const std::vector<AttachedOrbit>& orbits) {
    std::string text;
    // Every line, the last included, ends in a bare LF, so a file read with CR LF or CR ends is
    // written back with LF ends.
    for (const AttachedOrbit& attached : orbits) text += attached.line + "\n";
    return text;
}

void WriteOrbits(const std::vector<AttachedOrbit>& orbits) {
    const fs::path path = AttachedOrbitsFilePath();
    try {
        WriteWholeFile(path, FileText(orbits));
    } catch (const Fault& fault) {
        throw InputRefused("The attached orbits " + path.string() + " could not be written: " +
                               fault.Message() + ". Nothing was changed. ",
                           kCaption);
    }
}

}  // namespace

fs::path AttachedOrbitsFilePath() { return DataDirectory() / "orbits.txt"; }

std::vector<AttachedOrbit> ParseAttachedOrbits(std::string_view text, const fs::path& shownPath) {
    std::vector<AttachedOrbit> orbits;
    std::size_t number = 0;
    while (!text.empty()) {
        // Lines end at LF, CR LF or a lone CR, as in the catalogue.
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view line =
            WithoutLineEnd(text.substr(0, end == std::string_view::npos ? text.size() : end));
        // For 'A\r\nB' the CR is at 1, next becomes 2 and then 3 past the LF, so CR LF is one line
        // end; for 'A\rB' next stays 2 and B is the second line.
        std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end != std::string_view::npos && text[end] == '\r' && next < text.size() &&
            text[next] == '\n')
            ++next;
        text.remove_prefix(next);
        ++number;
        if (Blank(line)) continue;
        // The first line that does not parse throws, so the file is taken whole or refused, never
        // read in part.
        ParsedCatalogueLine parsed = ParseCatalogueLine(line);
        if (!parsed.orbit) {
            throw InputRefused("Line " + std::to_string(number) + " of " + ShownPath(shownPath) +
                                   " is not an orbit of the catalogue: " + parsed.fault.message +
                                   "It is left as it is. ",
                               kCaption);
        }
        orbits.push_back(Attached(line, std::move(*parsed.orbit)));
    }
    return orbits;
}

std::vector<AttachedOrbit> ReadAttachedOrbits() {
    const fs::path path = AttachedOrbitsFilePath();
    std::error_code ec;
    // Only a path with no entry means no orbits; anything else, a link included, goes on to
    // ReadWholeFile and its size limit.
    if (!fs::exists(fs::symlink_status(path, ec))) return {};
    std::string text;
    try {
        text = ReadWholeFile(path, kMaxAttachedOrbitsBytes);
    } catch (const Fault& fault) {
        const std::string why = fault.FileCode() == kDamagedFileFault
                                    ? "it is not a plain file of at most 4 MB"
                                    : fault.Message();
        throw InputRefused("The attached orbits " + ShownPath(path) + " cannot be read: " + why +
                               ". Nothing was changed. ",
                           kCaption);
    }
    return ParseAttachedOrbits(text, path);
}

// Discoverer designations decide alone when both orbits have one, whatever the WDS. Otherwise a's
// WDS designation must be non-blank and equal b's, so two orbits with no designation at all are
// never one pair.
bool SamePair(const CatalogueOrbit& a, const CatalogueOrbit& b) {
    const std::string discovererA = NormalisedDesignation(a.discoverer);
    const std::string discovererB = NormalisedDesignation(b.discoverer);
    if (!discovererA.empty() && !discovererB.empty()) return discovererA == discovererB;
    const std::string wds = NormalisedDesignation(a.wds);
    return !wds.empty() && wds == NormalisedDesignation(b.wds);
}

// try_emplace keeps the first place for a key, so each map points at the earliest orbit in file
// order with that designation, as a search from the top would find.
AttachedOrbitIndex::AttachedOrbitIndex(const std::vector<AttachedOrbit>& orbits) : orbits_(orbits) {
    for (std::size_t i = 0; i < orbits.size(); ++i) {
        const std::string discoverer = NormalisedDesignation(orbits[i].orbit.discoverer);
        const std::string wds = NormalisedDesignation(orbits[i].orbit.wds);
        if (!discoverer.empty()) byDiscoverer_.try_emplace(discoverer, i);
        if (!wds.empty()) {
            byWds_.try_emplace(wds, i);
            if (discoverer.empty()) byWdsAlone_.try_emplace(wds, i);
        }
    }
}

const AttachedOrbit* AttachedOrbitIndex::Of(const Measure& row) const {
    const auto find = [](const std::unordered_map<std::string, std::size_t>& map,
                         const std::string& key) {
        const auto found = key.empty() ? map.end() : map.find(key);
        return found == map.end() ? kNoOrbit : found->second;
    };
    const std::string discoverer = NormalisedDesignation(row.Text(Column::Discoverer));
    const std::string wds = NormalisedDesignation(row.Text(Column::Wds));
    // As IsOfPair: a measure with a discoverer designation is of an orbit
    // with the same one, or of an orbit that has none and the same WDS
    // designation; one without, of any orbit with its WDS designation.
    const std::size_t place =
        discoverer.empty() ? find(byWds_, wds)
                           : std::min(find(byDiscoverer_, discoverer), find(byWdsAlone_, wds));
    // The pointer is into the vector the index was built on, valid only while that vector lives
    // unchanged.
    return place == kNoOrbit ? nullptr : &orbits_[place];
}

std::vector<AttachedOrbit> CatalogueOrbitsOf(const Measure& row) {
    std::string why;
    // TryGet fills why when it returns null; the reasons below are matched by exact wording, and
    // rfind at 0 is a prefix test for 'it is too large'.
    const Catalogue* catalogue = SharedCatalogueFile().TryGet(why);
    if (!catalogue) {
        // A catalogue with no orbit line is no error: the pair then has no catalogue orbits.
        if (why == "it holds no orbit of the catalogue") return {};
        if (why == "it is not a plain file" || why == "it does not read as the orbit catalogue" ||
            why.rfind("it is too large", 0) == 0) {
            why = "it is not a plain file of at most 16 MB";
        }
        throw InputRefused("The orbit catalogue " + ShownPath(OrbitCatalogueFilePath()) +
                               " cannot be read: " + why +
                               ". Save the catalogue keepers' text version of the orbit "
                               "catalogue under that name. ",
                           kCaption);
    }
    std::vector<AttachedOrbit> orbits;
    for (std::size_t k = 0; k < catalogue->orbits.size(); ++k) {
        const CatalogueOrbit& orbit = catalogue->orbits[k];
        if (IsOfPair(row, orbit.wds, orbit.discoverer))
            orbits.push_back(Attached(catalogue->lines[k], orbit));
    }
    return orbits;
}

std::vector<PassedOverLine> IncompleteCatalogueOrbitsOf(const Measure& row) {
    std::string why;
    const Catalogue* catalogue = SharedCatalogueFile().TryGet(why);
    std::vector<PassedOverLine> lines;
    // A catalogue that does not read gives an empty list here, with why unused, so this call never
    // raises a box.
    if (!catalogue) return lines;
    for (const PassedOverLine& line : catalogue->passedOver) {
        if (line.incomplete && IsOfPair(row, line.wds, line.discoverer)) lines.push_back(line);
    }
    return lines;
}

CatalogueOrbit AttachOrbit(std::string_view line) {
    line = WithoutLineEnd(line);
    if (line.find_first_of("\r\n") != std::string_view::npos) {
        throw InputRefused("Paste one line of the orbit catalogue, not several. ", kCaption);
    }
    if (Blank(line)) throw InputRefused("Paste a line of the orbit catalogue. ", kCaption);
    ParsedCatalogueLine parsed = ParseCatalogueLine(line);
    if (!parsed.orbit) throw InputRefused(parsed.fault.message, kCaption);
    // SamePair could never match a line without either designation, so a later attachment could
    // never replace it; it is refused before the file is read.
    if (NormalisedDesignation(parsed.orbit->wds).empty() &&
        NormalisedDesignation(parsed.orbit->discoverer).empty()) {
        throw InputRefused("The line names no pair: its WDS and discoverer columns are blank. ",
                           kCaption);
    }
    // The lock spans the read and the write, so the list rewritten is the one just read; a damaged
    // file makes ReadAttachedOrbits throw here, before anything is written.
    LogLock lock;
    std::vector<AttachedOrbit> orbits = ReadAttachedOrbits();
    // An orbit without a discoverer designation stands for its WDS pair only
    // where nothing more precise is attached: it replaces the one of the same
    // WDS designation and no discoverer, never the orbits of the WDS
    // designation's other pairs.
    const bool wdsAlone = NormalisedDesignation(parsed.orbit->discoverer).empty();
    // With a discoverer, every orbit SamePair matches goes, duplicates included; the new line is
    // then appended, so a replaced pair moves to the end of the file.
    std::erase_if(orbits, [&](const AttachedOrbit& other) {
        if (wdsAlone) {
            return NormalisedDesignation(other.orbit.discoverer).empty() &&
                   NormalisedDesignation(other.orbit.wds) ==
                       NormalisedDesignation(parsed.orbit->wds);
        }
        return SamePair(other.orbit, *parsed.orbit);
    });
    orbits.push_back(Attached(line, *parsed.orbit));
    WriteOrbits(orbits);
    return *parsed.orbit;
}

bool DetachOrbit(const Measure& row) {
    LogLock lock;
    std::vector<AttachedOrbit> orbits = ReadAttachedOrbits();
    const std::size_t before = orbits.size();
    // Every orbit IsOfPair takes the row to be of is removed, not only the one the index would
    // find; when none is, the file is not rewritten and false is returned.
    std::erase_if(orbits, [&](const AttachedOrbit& attached) {
        return IsOfPair(row, attached.orbit.wds, attached.orbit.discoverer);
    });
    if (orbits.size() == before) return false;
    WriteOrbits(orbits);
    return true;
}

}  // namespace dscalc::measures
