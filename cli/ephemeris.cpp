#include "ephemeris.h"

#include <cmath>

#include "boxes.h"
#include "common/datafiles.h"
#include "common/numbers.h"
#include "common/sky/orbit_catalogue.h"

namespace dscalc::cli {

bool ReadOrbits(const std::string& file, const std::optional<std::string>& wds,
                const std::optional<std::string>& name, std::vector<NamedOrbit>& orbits,
                std::string& refusal) {
    std::string text;
    try {
        text = ReadWholeFile(file, kMaxCatalogueBytes);
    } catch (const Fault& fault) {
        refusal = file + " cannot be read: " +
                  (fault.FileCode() == kDamagedFileFault
                       ? "it is not a plain file of at most " +
                             std::to_string(kMaxCatalogueBytes / (1024 * 1024)) + " MB"
                       : fault.Message()) +
                  ".";
        return false;
    }
    const Catalogue catalogue = ParseCatalogue(text);
    std::vector<const CatalogueOrbit*> chosen;
    if (name) {
        chosen = FindOrbits(catalogue, *name, catalogue.orbits.size());
    } else {
        for (const CatalogueOrbit& orbit : catalogue.orbits) chosen.push_back(&orbit);
    }
    if (wds) {
        const std::string wanted = Shown(*wds);
        std::erase_if(chosen, [&](const CatalogueOrbit* orbit) { return orbit->wds != wanted; });
    }
    orbits.clear();
    orbits.reserve(chosen.size());
    for (const CatalogueOrbit* orbit : chosen) {
        // As the window reads them once the orbit is picked: the texts the
        // fields are given, read back.
        const CatalogueElementTexts texts = ElementTexts(*orbit);
        try {
            orbits.push_back({OrbitDesignation(*orbit),
                              ReadElements(texts.period, texts.semiMajorAxis, texts.inclination,
                                           texts.ascendingNode, texts.periastron,
                                           texts.eccentricity, texts.argumentOfPeriastron)});
        } catch (const InputRefused&) {
            // ParseCatalogueLine refuses what the fields would refuse.
        } catch (const Fault&) {
        }
    }
    if (orbits.empty()) {
        refusal = catalogue.orbits.empty() ? file + " holds no orbit."
                                           : "No orbit of " + file + " is the one asked for.";
        return false;
    }
    return true;
}

bool SeparationLimits::Keeps(const EphemerisRow& row) const {
    if (!min && !max) return true;
    const std::optional<double> separation = ParseNumber(row.separation);
    if (!separation) return false;  // in eclipse
    return (!min || *separation >= *min) && (!max || *separation <= *max);
}

std::string LinePrefix(std::size_t line, const std::string& command) {
    return line ? "line " + std::to_string(line) + ": " : "dscalc " + command + ": ";
}

std::size_t WriteRows(const std::vector<NamedOrbit>& orbits, Real date,
                      const SeparationLimits& limits, TableWriter& table, std::ostream& err,
                      std::size_t line) {
    std::size_t refused = 0;
    // Kept from row to row: a long list allocates nothing for its cells.
    thread_local std::vector<std::string> cells(4);
    for (const NamedOrbit& orbit : orbits) {
        std::string box;
        try {
            const EphemerisRow row = EphemerisRowAt(orbit.elements, date);
            if (!limits.Keeps(row)) continue;
            cells[0] = orbit.name;
            ShownInto(cells[1], row.date);
            ShownInto(cells[2], row.positionAngle);
            ShownInto(cells[3], row.separation);
            table.Row(cells);
            continue;
        } catch (const InputRefused& refusal) {
            box = OneLine(refusal.Text());
        } catch (const Fault& fault) {
            box = OneLine(WithFinalStop(fault.Message()));
        }
        ++refused;
        err << LinePrefix(line, "ephemeris") << (orbits.size() > 1 ? orbit.name + ": " : "") << box
            << '\n';
    }
    return refused;
}

}  // namespace dscalc::cli
