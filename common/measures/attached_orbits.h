// The orbits the observer has attached to pairs of the measures log, kept
// beside it in orbits.txt in the data folder: one line of the orbit
// catalogue's text version per pair, exactly as it was pasted or picked, so
// that the file reads like the catalogue itself. The file is optional; a
// pair without a line has no orbit.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/sky/orbit_catalogue.h"
#include "log.h"

namespace dscalc::measures {

struct AttachedOrbit {
    std::string line;  // as pasted, without its line end
    CatalogueOrbit orbit;
    // The elements as the ephemeris window's fields take them from the line
    // (ElementTexts, read back), so that the O-C worked out here is the one
    // that window shows for the same line, digit for digit.
    OrbitElements elements;
};

std::filesystem::path AttachedOrbitsFilePath();  // DataDirectory() / "orbits.txt"

// A few thousand orbits at most; a larger file is refused rather than read.
inline constexpr std::size_t kMaxAttachedOrbitsBytes = 4 * 1024 * 1024;

// The orbits of the file's text, in its order; blank lines are passed over.
// A line that is not a catalogue line ends the click with a box (caption
// "Attached Orbits") naming the line, the file and the column that failed.
std::vector<AttachedOrbit> ParseAttachedOrbits(std::string_view text,
                                               const std::filesystem::path& shownPath);

// The file's orbits; a missing file is none. One that cannot be read, or
// does not read whole, ends the click with its box.
std::vector<AttachedOrbit> ReadAttachedOrbits();

// Whether two orbits are of one pair: their discoverer designations with
// components when both have one, else their WDS designations.
bool SamePair(const CatalogueOrbit& a, const CatalogueOrbit& b);

// The orbit attached to the pair of a logged measure, or none: the first in
// the file's order that IsOfPair takes the measure to be of. Looked up by
// designation rather than orbit by orbit: a log of 100 000 rows with an
// orbit for each of its thousand pairs would otherwise compare a hundred
// million designations.
class AttachedOrbitIndex {
public:
    // The orbits must outlive the index.
    explicit AttachedOrbitIndex(const std::vector<AttachedOrbit>& orbits);
    const AttachedOrbit* Of(const Measure& row) const;

private:
    const std::vector<AttachedOrbit>& orbits_;
    // The first orbit (its place in the file) with this discoverer
    // designation; with this WDS designation and no discoverer; with this
    // WDS designation, whatever its discoverer. Designations normalised.
    std::unordered_map<std::string, std::size_t> byDiscoverer_;
    std::unordered_map<std::string, std::size_t> byWdsAlone_;
    std::unordered_map<std::string, std::size_t> byWds_;
};

// The orbits of the pair of a logged measure in the observer's copy of the
// orbit catalogue (OrbitCatalogueFilePath()), read through the process's
// one cache of it (SharedCatalogueFile()), with their lines as the file
// holds them, in its order; lines that are not orbits are passed over. A
// file that is missing, larger than kMaxCatalogueBytes or unreadable ends
// the click with a box (caption "Attached Orbits") naming its path.
std::vector<AttachedOrbit> CatalogueOrbitsOf(const Measure& row);

// The lines of the same copy that name the pair but whose elements are
// incomplete; none when the file does not read.
std::vector<PassedOverLine> IncompleteCatalogueOrbitsOf(const Measure& row);

// Attaches the orbit of one catalogue line to its pair, in place of the
// pair's earlier one, and rewrites the file whole under the log's lock. A
// line the catalogue reader refuses, or more than one line, ends the click
// with a box and nothing is written. Returns the orbit attached.
CatalogueOrbit AttachOrbit(std::string_view line);

// Removes the orbit attached to the pair of this measure; whether there was
// one. The file is rewritten whole under the log's lock.
bool DetachOrbit(const Measure& row);

}  // namespace dscalc::measures
