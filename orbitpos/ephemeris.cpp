#include "ephemeris.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "common/angles.h"
#include "common/numbers.h"

namespace dscalc {

OrbitElements ReadElements(const std::string& period, const std::string& semiMajorAxis,
                           const std::string& inclination, const std::string& ascendingNode,
                           const std::string& periastron, const std::string& eccentricity,
                           const std::string& argumentOfPeriastron) {
    // Read in the order of the fields, so that the first bad one is the one
    // named; the period is checked before the others are read, so that a
    // period of 0 gets its own box even when a later field is bad too.
    OrbitElements elements{};
    elements.period = ReadNumber(period);  // years
    if (elements.period == 0.0) {
        throw InputRefused("The period can not be zero", "Divide by zero error");
    }
    elements.semiMajorAxis = ReadNumber(semiMajorAxis);  // seconds of arc
    elements.inclination = ReadNumber(inclination);      // degrees
    elements.ascendingNode = ReadNumber(ascendingNode);  // degrees, position angle
    elements.periastronEpoch = ReadNumber(periastron);   // decimal year
    elements.eccentricity = ReadNumber(eccentricity);
    if (Floor(elements.eccentricity) != 0.0) {
        throw InputRefused("The eccentricity must lie in the range [0,1) ",
                           "Erroneous input value");
    }
    elements.argumentOfPeriastron = ReadNumber(argumentOfPeriastron);  // degrees
    return elements;
}

EphemerisRow EphemerisRowAt(const OrbitElements& elements, Real date, const OrbitFrame& frame) {
    EphemerisRow row{FormatFixed(date, 4, 4), "Stars in", "eclipse"};
    const std::optional<ApparentPosition> position = OrbitPositionOfDate(elements, frame, date);
    if (!position) {
        throw InputRefused("Kepler's equation did not converge for these elements. ",
                           "Erroneous input value");
    }
    if (!position->eclipse) {
        row.positionAngle = PositionAngleText(position->positionAngle, 3, 3);
        row.separation = FormatFixed(position->separation, 3, 3);
    }
    return row;
}

namespace {

// "15 23 20.0", "15:23:20", "15.389", "-05 30": the value in the first
// part's unit, the sign of the text on the whole.
double ReadSexagesimal(const std::string& typed, const char* what) {
    std::string text(TrimBlanks(typed));
    for (char& c : text) {
        if (c == ':') c = ' ';
    }
    std::vector<std::string> parts;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        if (end > at) parts.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    constexpr const char* kCaption = "Erroneous input value";
    if (parts.empty() || parts.size() > 3) {
        throw InputRefused(
            std::string(what) + " is one number, or up to three apart by blanks: '" + typed + "'",
            kCaption);
    }
    const bool negative = parts[0].front() == '-';
    double value = std::abs(ReadNumber(parts[0]));
    double scale = 1.0;
    for (std::size_t k = 1; k < parts.size(); ++k) {
        const double part = ReadNumber(parts[k]);
        if (!(part >= 0.0 && part < 60.0)) {
            throw InputRefused(std::string(what) + ": minutes and seconds lie in [0, 60)",
                               kCaption);
        }
        scale /= 60.0;
        value += part * scale;
    }
    return negative ? -value : value;
}

}  // namespace

std::optional<J2000Position> ReadJ2000Position(const std::string& rightAscension,
                                               const std::string& declination) {
    const bool hasRa = !TrimBlanks(rightAscension).empty();
    const bool hasDec = !TrimBlanks(declination).empty();
    if (!hasRa && !hasDec) return std::nullopt;
    constexpr const char* kCaption = "Erroneous input value";
    if (!hasRa || !hasDec) {
        throw InputRefused("Type both the RA and the Dec of the star, or neither", kCaption);
    }
    J2000Position position;
    position.rightAscension = ReadSexagesimal(rightAscension, "The RA");
    position.declination = ReadSexagesimal(declination, "The Dec");
    if (!(position.rightAscension >= 0.0 && position.rightAscension < 24.0)) {
        throw InputRefused("The RA lies in [0, 24) hours", kCaption);
    }
    if (!(std::abs(position.declination) <= 90.0)) {
        throw InputRefused("The Dec lies within ±90 degrees", kCaption);
    }
    return position;
}

std::size_t SpanLength(Real from, Real to, Real step, std::size_t maxDates) {
    constexpr const char* kCaption = "Erroneous input value";
    if (step == 0.0) throw InputRefused("The step of the span can not be zero", kCaption);
    if (step < 0.0) throw InputRefused("The step of the span must be positive", kCaption);
    if (to < from) throw InputRefused("The span ends (To) before it starts (From)", kCaption);
    // Steps that fit in the span, a hair of slack for the rounding of the
    // division; the division may overflow for a tiny step, which is a span
    // far too long all the same.
    double steps = 0.0;
    try {
        steps = std::floor(((to - from) / step).Value() + 1e-9);
    } catch (const Fault&) {
        steps = static_cast<double>(maxDates);
    }
    if (steps + 1.0 > static_cast<double>(maxDates)) {
        throw InputRefused("A span gives at most " + std::to_string(maxDates) +
                               " rows at a time: take a longer step or a shorter span",
                           kCaption);
    }
    return static_cast<std::size_t>(steps) + 1;
}

std::vector<Real> SpanOfDates(Real from, Real to, Real step) {
    const std::size_t count = SpanLength(from, to, step);
    std::vector<Real> dates;
    dates.reserve(count);
    for (std::size_t k = 0; k < count; ++k) dates.push_back(SpanDate(from, step, k));
    return dates;
}

}  // namespace dscalc
