#include "orbit_of_date.h"

#include "common/angles.h"
#include "common/sky/precession.h"

namespace dscalc {

OrbitFrame FrameOf(const CatalogueOrbit& orbit) { return FrameOf(orbit.position); }

OrbitFrame FrameOf(const std::optional<J2000Position>& position) {
    OrbitFrame frame;
    frame.position = position;
    if (position) frame.equinox = kKeepersEquinox;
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
