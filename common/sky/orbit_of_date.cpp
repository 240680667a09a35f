#include "orbit_of_date.h"

#include "common/angles.h"
#include "common/sky/precession.h"

namespace dscalc {

OrbitFrame FrameOf(const CatalogueOrbit& orbit) {
    OrbitFrame frame;
    frame.position = orbit.position;
    // Four digits, as the column holds them; anything else is no equinox.
    if (orbit.equinox.size() == 4 &&
        orbit.equinox.find_first_not_of("0123456789") == std::string::npos) {
        frame.equinox = std::stod(orbit.equinox);
    }
    return frame;
}

Real PositionAngleOfDate(Real positionAngle, const OrbitFrame& frame, Real date) {
    if (!frame.Precesses()) return ReduceDegrees(positionAngle);
    const J2000Position& at = *frame.position;
    return PrecessPositionAngle(DegreesToRadians(at.rightAscension * 15.0),
                                DegreesToRadians(at.declination), 0.0, positionAngle,
                                *frame.equinox, date);
}

std::optional<ApparentPosition> OrbitPositionOfDate(const OrbitElements& elements,
                                                    const OrbitFrame& frame, Real date) {
    std::optional<ApparentPosition> position = OrbitPosition(elements, date);
    if (position && !position->eclipse) {
        position->positionAngle = PositionAngleOfDate(position->positionAngle, frame, date);
    }
    return position;
}

std::optional<ApparentPosition> OrbitPositionOfDate(const CatalogueOrbit& orbit, Real date) {
    return OrbitPositionOfDate(orbit.elements, FrameOf(orbit), date);
}

}  // namespace dscalc
