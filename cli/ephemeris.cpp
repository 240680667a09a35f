/*
 * Reads the orbits of a catalogue file, narrowed by an optional WDS number and name, and writes
 * one ephemeris row per orbit for a given date. ReadOrbits fills the NamedOrbit list that
 * WriteRows walks, and EphemerisColumns gives the matching header: eight columns for catalogue
 * orbits, four otherwise, the same counts WriteRows fills. WriteRows filters rows through
 * SeparationLimits, and LinePrefix starts each error line.
 */
#include "ephemeris.h"

#include <cmath>

#include "boxes.h"
#include "common/datafiles.h"
#include "common/numbers.h"
#include "common/sky/orbit_catalogue.h"

namespace dscalc::cli {

// On failure returns false with refusal set; on success returns true with orbits replaced.
// Passed-over lines are written to err even when nothing then matches.
bool ReadOrbits(const std::string& file, const std::optional<std::string>& wds,
                const std::optional<std::string>& name, std::vector<NamedOrbit>& orbits,
                std::string& refusal, std::ostream& err) {
    std::string text;
    try {
        text = ReadWholeFile(file, kMaxCatalogueBytes);
    } catch (const Fault& fault) {
        // A damaged-file fault is told as the size limit in whole megabytes, by integer division
        // of kMaxCatalogueBytes.
        refusal = file + " cannot be read: " +
                  (fault.FileCode() == kDamagedFileFault
                       ? "it is not a plain file of at most " +
                             std::to_string(kMaxCatalogueBytes / (1024 * 1024)) + " MB"
                       : fault.Message()) +
                  ".";
        return false;
    }
    const Catalogue catalogue = ParseCatalogue(text);
    // The asked-for WDS number is put in shown form once, then compared exactly with each orbit's;
    // without one it stays unused.
    const std::string wantedWds = wds ? Shown(*wds) : "";
    // An orbit is chosen only when every filter that was given holds; with no filters, all are
    // chosen.
    const auto chosen = [&](const std::string& orbitWds, const std::string& discoverer) {
        if (wds && orbitWds != wantedWds) return false;
        return !name || DesignationsHold(orbitWds, discoverer, *name);
    };
    // Nothing passed over in silence: a pair's line without an orbit is
    // told, in the file's order, before any row.
    for (const PassedOverLine& passed : catalogue.passedOver) {
        if (!chosen(passed.wds, passed.discoverer)) continue;
        err << "line " << passed.number << ": " << PassedOverDesignation(passed) << ": "
            << passed.reason << "; passed over\n";
    }
    orbits.clear();
    for (const CatalogueOrbit& orbit : catalogue.orbits) {
        if (!chosen(orbit.wds, orbit.discoverer)) continue;
        // As the window reads them once the orbit is picked: the texts the
        // fields are given, read back (the very doubles of the orbit).
        const CatalogueElementTexts texts = ElementTexts(orbit);
        // An orbit whose element texts fail to read is dropped without a message and does not
        // count toward the result.
        try {
            NamedOrbit named{OrbitDesignation(orbit),
                             ReadElements(texts.period, texts.semiMajorAxis, texts.inclination,
                                          texts.ascendingNode, texts.periastron, texts.eccentricity,
                                          texts.argumentOfPeriastron),
                             FrameOf(orbit),
                             true,
                             orbit.wds,
                             orbit.discoverer,
                             orbit.reference,
                             orbit.grade};
            orbits.push_back(std::move(named));
        } catch (const InputRefused&) {
            // ParseCatalogueLine refuses what the fields would refuse.
        } catch (const Fault&) {
        }
    }
    // The message says whether a filter left nothing or the file itself held nothing usable.
    if (orbits.empty()) {
        refusal = wds || name ? "No orbit of " + file + " is the one asked for."
                              : file + " holds no orbit that can be computed.";
        return false;
    }
    return true;
}

std::vector<std::string> EphemerisColumns(bool catalogue) {
    if (!catalogue) return {"name", "date", "pa", "sep"};
    return {"name", "wds", "discoverer", "reference", "grade", "date", "pa", "sep"};
}

// With no limit every row is kept, even one in eclipse; with either limit, a separation that does
// not parse as a number drops the row. Both bounds are inclusive: a minimum of 0.5 keeps a
// separation of 0.5.
bool SeparationLimits::Keeps(const EphemerisRow& row) const {
    if (!min && !max) return true;
    const std::optional<double> separation = ParseNumber(row.separation);
    if (!separation) return false;  // in eclipse
    return (!min || *separation >= *min) && (!max || *separation <= *max);
}

std::string LinePrefix(std::size_t line, const std::string& command) {
    return line ? "line " + std::to_string(line) + ": " : "dscalc " + command + ": ";
}

// Returns how many rows could not be computed; rows dropped by the limits are not counted. When
// ofDate is false the default OrbitFrame replaces the orbit's own.
std::size_t WriteRows(const std::vector<NamedOrbit>& orbits, Real date,
                      const SeparationLimits& limits, TableWriter& table, std::ostream& err,
                      std::size_t line, bool ofDate) {
    std::size_t refused = 0;
    // Kept from row to row: a long list allocates nothing for its cells.
    thread_local std::vector<std::string> cells;
    for (const NamedOrbit& orbit : orbits) {
        std::string box;
        try {
            const EphemerisRow row =
                EphemerisRowAt(orbit.elements, date, ofDate ? orbit.frame : OrbitFrame{});
            if (!limits.Keeps(row)) continue;
            // At 8 cells the separation lands in index 7, at 4 in index 3, so the last write does
            // not advance at.
            cells.resize(orbit.fromCatalogue ? 8 : 4);
            std::size_t at = 0;
            cells[at++] = orbit.name;
            if (orbit.fromCatalogue) {
                cells[at++] = orbit.wds;
                cells[at++] = orbit.discoverer;
                cells[at++] = orbit.reference;
                cells[at++] = orbit.grade;
            }
            ShownInto(cells[at++], row.date);
            ShownInto(cells[at++], row.positionAngle);
            ShownInto(cells[at], row.separation);
            table.Row(cells);
            // Skips the refusal handling below, which runs only after a catch.
            continue;
        } catch (const InputRefused& refusal) {
            box = OneLine(refusal.Text());
        } catch (const Fault& fault) {
            box = OneLine(WithFinalStop(fault.Message()));
        }
        ++refused;
        std::string who = orbit.name;
        if (orbit.fromCatalogue && !orbit.reference.empty()) who += " " + orbit.reference;
        // The orbit's name is added only when there are several orbits, so a single orbit's
        // message stays bare.
        err << LinePrefix(line, "ephemeris") << (orbits.size() > 1 ? who + ": " : "") << box
            << '\n';
    }
    return refused;
}

}  // namespace dscalc::cli
