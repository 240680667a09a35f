#include "orbitplot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/angles.h"
#include "common/sky/apparent_orbit.h"

namespace dscalc {

namespace {

// Points along the ellipse: a degree of eccentric anomaly apart, which
// looks smooth at any size the window or an export draws it.
constexpr int kCurvePoints = 360;

ui::SkyPoint ToSky(const SkyOffset& p) { return {p.north, p.east}; }

// A figure in words, no padding: six significant digits, or as many as
// `digits` says (a date keeps its thousandths of a year).
std::string Figure(double value, int digits = 6) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}

std::string PositionAngleOf(const SkyOffset& p) {
    const double theta = RadiansToDegrees(std::atan2(p.east, p.north)).Value();
    std::string text = PositionAngleText(theta, 1, 1);
    return text + "\u00b0";
}

std::string SeparationOf(const SkyOffset& p) {
    return Figure(std::hypot(p.north, p.east), 4) + "\u2033";
}

std::string ShapeInWords(const ApparentOrbit& orbit, const OrbitElements& el) {
    const std::string axis = "semi-major axis " + Figure(el.semiMajorAxis.Value()) + "\u2033";
    switch (orbit.shape) {
    case OrbitShape::Point:
        return "a point at the primary (semi-major axis " + Figure(el.semiMajorAxis.Value()) +
               "\u2033)";
    case OrbitShape::Segment:
        return "a line segment along the line of nodes, the orbit seen edge on (inclination "
               "90\u00b0), " +
               axis;
    case OrbitShape::Ellipse:
        break;
    }
    const double cosI = std::cos(DegreesToRadians(el.inclination).Value());
    const bool circle = el.eccentricity == 0.0 && std::abs(std::abs(cosI) - 1.0) < 1e-15;
    return std::string(circle ? "a circle" : "an ellipse") + ", " + axis + ", inclination " +
           Figure(el.inclination.Value()) + "\u00b0, eccentricity " +
           Figure(el.eccentricity.Value());
}

std::string MotionInWords(int sense) {
    switch (sense) {
    case 1:
        return "The companion moves with increasing position angle (direct), as the arrow shows.";
    case -1:
        return "The companion moves with decreasing position angle (retrograde), as the arrow "
               "shows.";
    default:
        return "The companion moves to and fro along the segment; the arrow shows its way after "
               "periastron.";
    }
}

}  // namespace

std::string DateLabel(const std::string& dateText) {
    std::string label = dateText;
    label.erase(0, std::min(label.find_first_not_of(' '), label.size()));
    const auto point = label.find('.');
    if (point == std::string::npos) return label;
    while (label.size() > point + 2 && label.back() == '0') label.pop_back();
    return label;
}

OrbitFigure NoOrbit(const std::string& message) {
    OrbitFigure figure;
    figure.drawing.message = message;
    figure.description = message;
    return figure;
}

OrbitFigure DrawOrbit(const OrbitElements& elements, const std::vector<DatedRow>& rows) {
    const std::optional<ApparentOrbit> orbit = ApparentOrbitOf(elements, kCurvePoints);
    if (!orbit) return NoOrbit("No orbit drawn: the elements are too large to draw.");

    OrbitFigure figure;
    ui::Drawing& d = figure.drawing;
    ui::Polyline curve;
    curve.points.reserve(orbit->curve.size());
    for (const SkyOffset& p : orbit->curve) curve.points.push_back(ToSky(p));
    curve.closed = orbit->shape == OrbitShape::Ellipse;
    d.polylines.push_back(std::move(curve));
    d.marks.push_back({{0.0, 0.0}, ui::MarkKind::Primary, ""});
    if (orbit->shape != OrbitShape::Point) {
        d.lines.push_back({ToSky(orbit->descendingNode), ToSky(orbit->ascendingNode),
                           ui::Stroke::Dashed, "\u03a9"});
        d.marks.push_back({ToSky(orbit->periastron), ui::MarkKind::Periastron, "P"});
        d.arrows.push_back({ToSky(orbit->arrowFrom), ToSky(orbit->arrowTo)});
    }

    // The dots: where the orbit puts the companion on each row's date.
    std::size_t drawn = 0;
    std::string first, last;
    for (const DatedRow& row : rows) {
        const std::optional<SkyOffset> place = PlaceOnDate(elements, row.date);
        if (!place || !std::isfinite(place->north) || !std::isfinite(place->east)) continue;
        d.dots.push_back({ToSky(*place), row.label});
        if (drawn++ == 0) first = row.label;
        last = row.label;
    }

    const ui::SkyBounds bounds = ui::BoundsOf(d);
    const ui::ScaleBar bar = ui::ScaleBarFor(std::max(bounds.Width(), bounds.Height()));
    std::string& text = figure.description;
    text = "North up, east to the left, the primary at the centre. The apparent orbit is " +
           ShapeInWords(*orbit, elements) + ".";
    if (orbit->shape != OrbitShape::Point) {
        text += " " + MotionInWords(orbit->sense) + " Periastron (marked P) at position angle " +
                PositionAngleOf(orbit->periastron) + ", separation " +
                SeparationOf(orbit->periastron) + ", in " +
                Figure(elements.periastronEpoch.Value(), 10) +
                ". The line of nodes (dashed, \u03a9) at position angles " +
                PositionAngleText(elements.ascendingNode, 1, 1) + "\u00b0 and " +
                PositionAngleText(elements.ascendingNode + 180.0, 1, 1) + "\u00b0" + ".";
    }
    if (drawn == 0) {
        text += " No dates of the table drawn.";
    } else if (drawn == 1) {
        text += " 1 date of the table drawn as a dot: " + first + ".";
    } else {
        text += " " + std::to_string(drawn) + " dates of the table drawn as dots, from " + first +
                " to " + last + ".";
    }
    text += " Scale bar " + bar.text + ".";
    return figure;
}

}  // namespace dscalc
