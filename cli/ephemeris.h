// ephemeris: rows of the orbit window's ephemeris for many dates and many
// orbits, worked out by the window's own row function.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/faults.h"
#include "common/sky/orbit.h"
#include "options.h"
#include "orbitpos/ephemeris.h"
#include "table.h"

namespace dscalc::cli {

struct NamedOrbit {
    std::string name;  // the window's Name field, or the pair's designation in a catalogue
    OrbitElements elements;
    // What its angles are reckoned from (the catalogue's EQNX and J2000
    // place, or the typed --ra --dec for 2000).
    OrbitFrame frame;
    // A catalogue orbit's line, which tells it from the pair's other orbits.
    bool fromCatalogue = false;
    std::string wds, discoverer, reference, grade;
};

// The orbits of a catalogue file (the orbit catalogue's text version), each
// with its elements as the orbit window's fields take them from the
// catalogue and read them, named by its designation; only those of the WDS
// designation `wds` and whose designations hold `name`, where given. A line
// of such a pair that names it but gives no orbit (incomplete elements, a
// refused column) is told on `err` ("line N: STT 547AB Pop1996b: the period
// is missing; passed over") and does not count as a refusal. False, with the
// reason, when the file cannot be read or no orbit is left.
bool ReadOrbits(const std::string& file, const std::optional<std::string>& wds,
                const std::optional<std::string>& name, std::vector<NamedOrbit>& orbits,
                std::string& refusal, std::ostream& err);

// A span of dates from --from --to --step holds at most this many: a
// mistyped step cannot run for hours.
inline constexpr std::size_t kMaxSpanDates = 1'000'000;

// A span's dates are counted and refused by the window's own rules
// (SpanLength in orbitpos/ephemeris.h), with the bound above.

// The rows kept: those whose separation, as shown, lies within the limits;
// with a limit, no row in eclipse.
struct SeparationLimits {
    std::optional<double> min;
    std::optional<double> max;
    bool Keeps(const EphemerisRow& row) const;
};

// Writes the row of every orbit at `date` that the limits keep: name, date,
// pa, sep, and for catalogue orbits wds, discoverer, reference and grade
// after the name (EphemerisColumns); the position angle of the equinox of
// the date when `ofDate`, else of the orbit's equinox. An orbit
// refused at this date (Kepler's equation unsolved, an arithmetic fault)
// gets its box on `err` after "line N: " (`line` N of standard input, or
// the program's name for 0) and the orbit's name when there are several;
// returns how many were refused.
std::size_t WriteRows(const std::vector<NamedOrbit>& orbits, Real date,
                      const SeparationLimits& limits, TableWriter& table, std::ostream& err,
                      std::size_t line, bool ofDate = false);

// The columns of the rows: with the catalogue's designations or without.
std::vector<std::string> EphemerisColumns(bool catalogue);

// The options of `dscalc ephemeris`.
std::vector<KnownOption> EphemerisOptions();

// `dscalc ephemeris [OPTION]...`; `arguments` start with "ephemeris".
int RunEphemerisCommand(const std::vector<std::string>& arguments, std::istream& in,
                        std::ostream& out, std::ostream& err);

// What a complaint about line `line` of standard input starts with, or the
// program's for 0 (a case of the command line).
std::string LinePrefix(std::size_t line, const std::string& command);

}  // namespace dscalc::cli
