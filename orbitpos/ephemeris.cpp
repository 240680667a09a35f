#include "ephemeris.h"

#include <optional>

#include "common/angles.h"
#include "common/numbers.h"

namespace dscalc {

OrbitElements ReadElements(const std::string& period, const std::string& semiMajorAxis,
                           const std::string& inclination, const std::string& ascendingNode,
                           const std::string& periastron, const std::string& eccentricity,
                           const std::string& argumentOfPeriastron) {
    // Read in the order of the fields, so that the first bad one is the one
    // named; the period is checked before the others are read, as always.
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

EphemerisRow EphemerisRowAt(const OrbitElements& elements, Real date) {
    EphemerisRow row{FormatFixed(date, 4, 4), "Stars in", "eclipse"};
    const std::optional<ApparentPosition> position = OrbitPosition(elements, date);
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

}  // namespace dscalc
