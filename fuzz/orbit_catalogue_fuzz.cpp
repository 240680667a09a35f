// One line of the orbit catalogue over any bytes. A line is either an orbit
// whose elements the ephemeris can take (all finite, a period other than 0,
// 0 <= e < 1, units and flags among those the catalogue lists, designations
// of printable characters no longer than their columns) with element texts
// that read back as numbers, or a fault sentence naming the columns. The
// same bytes as a whole file give one orbit, one line passed over or one
// skipped line per line.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/faults.h"
#include "common/numbers.h"
#include "common/sky/orbit_catalogue.h"
#include "fuzz/support.h"

namespace dscalc::fuzz {
namespace {

bool PrintableWithin(const std::string& text, std::size_t width) {
    if (text.size() > width) return false;
    for (const char c : text) {
        if (c < ' ' || c > '~') return false;
    }
    return text.empty() || (text.front() != ' ' && text.back() != ' ');
}

void CheckText(std::string_view line, const std::string& text, const char* what) {
    std::optional<double> value;
    try {
        value = ParseNumber(text);
    } catch (const Fault&) {
    }
    FUZZ_CHECK(value && std::isfinite(*value) && !text.empty(),
               Printable(line) + ": " + what + " shown as " + Printable(text));
}

void CheckLine(std::string_view line) {
    const ParsedCatalogueLine parsed = ParseCatalogueLine(line);
    if (!parsed.orbit) {
        const std::string& message = parsed.fault.message;
        FUZZ_CHECK((message.starts_with("Column") || message.starts_with("The line")) &&
                       message.ends_with(". "),
                   Printable(line) + " refused with " + Printable(message));
        return;
    }
    const CatalogueOrbit& orbit = *parsed.orbit;
    const OrbitElements& e = orbit.elements;
    FUZZ_CHECK(e.period.Value() != 0.0, Printable(line));
    FUZZ_CHECK(e.eccentricity.Value() >= 0.0 && e.eccentricity.Value() < 1.0, Printable(line));
    FUZZ_CHECK(std::string_view("mhdyc").find(orbit.periodUnit) != std::string_view::npos &&
                   std::string_view("amuM").find(orbit.axisUnit) != std::string_view::npos &&
                   std::string_view("ydmc").find(orbit.periastronUnit) != std::string_view::npos,
               Printable(line) + " units");
    FUZZ_CHECK(std::string_view(" *q").find(orbit.nodeFlag) != std::string_view::npos &&
                   (orbit.omegaFlag == ' ' || orbit.omegaFlag == 'q'),
               Printable(line) + " flags");
    FUZZ_CHECK(PrintableWithin(orbit.wds, 10) && PrintableWithin(orbit.discoverer, 14) &&
                   PrintableWithin(orbit.equinox, 4) && PrintableWithin(orbit.lastObservation, 4) &&
                   PrintableWithin(orbit.grade, 1) && PrintableWithin(orbit.reference, 8),
               Printable(line) + " designations");
    const CatalogueElementTexts texts = ElementTexts(orbit);
    CheckText(line, texts.period, "period");
    CheckText(line, texts.semiMajorAxis, "axis");
    CheckText(line, texts.inclination, "inclination");
    CheckText(line, texts.ascendingNode, "node");
    CheckText(line, texts.periastron, "periastron");
    CheckText(line, texts.eccentricity, "eccentricity");
    CheckText(line, texts.argumentOfPeriastron, "argument of periastron");
    // The texts read back to the very elements.
    FUZZ_CHECK(ParseNumber(texts.period) == e.period.Value() &&
                   ParseNumber(texts.semiMajorAxis) == e.semiMajorAxis.Value() &&
                   ParseNumber(texts.periastron) == e.periastronEpoch.Value(),
               Printable(line) + " texts that do not read back");
    FUZZ_CHECK(e.semiMajorAxis.Value() > 0.0, Printable(line) + " an axis not above 0");
    FUZZ_CHECK(!DescribeOrbit(orbit).empty() || (orbit.wds.empty() && orbit.discoverer.empty()),
               Printable(line));
}

void CheckFile(std::string_view text) {
    // Lines end at LF, CR LF or a lone CR.
    std::size_t lines = 0;
    for (std::size_t at = 0; at < text.size(); ++lines) {
        const std::size_t end = text.find_first_of("\r\n", at);
        at = end == std::string_view::npos ? text.size() : end + 1;
        if (end != std::string_view::npos && text[end] == '\r' && at < text.size() &&
            text[at] == '\n')
            ++at;
    }
    const Catalogue catalogue = ParseCatalogue(text);
    FUZZ_CHECK(
        catalogue.orbits.size() + catalogue.passedOver.size() + catalogue.skippedLines == lines &&
            catalogue.lines.size() == catalogue.orbits.size(),
        Printable(text) + ": " + std::to_string(catalogue.orbits.size()) + " orbits, " +
            std::to_string(catalogue.passedOver.size()) + " passed over and " +
            std::to_string(catalogue.skippedLines) + " skipped of " + std::to_string(lines) +
            " lines");
    for (const PassedOverLine& passed : catalogue.passedOver) {
        FUZZ_CHECK(passed.number >= 1 && passed.number <= lines && !passed.reason.empty(),
                   Printable(text) + ": a line passed over without its number or reason");
    }
}

}  // namespace
}  // namespace dscalc::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    dscalc::fuzz::CheckLine(text);
    dscalc::fuzz::CheckFile(text);
    return 0;
}
