// The apparent orbit as the window draws it: the ellipse from the elements,
// its periastron, line of nodes and direction of motion, and the dates of
// the ephemeris as dots, with a description of all of it in words.
#pragma once

#include <string>
#include <vector>

#include "common/sky/orbit.h"
#include "common/ui/drawing.h"

namespace dscalc {

// A row of the ephemeris to show on the orbit: its date (decimal years) and
// the label its dot gets.
struct DatedRow {
    Real date;
    std::string label;
};

struct OrbitFigure {
    ui::Drawing drawing;
    std::string description;
};

// The figure of the orbit with a dot per row. Elements too large to draw
// (a near 1e308) give a figure of a message alone.
OrbitFigure DrawOrbit(const OrbitElements& elements, const std::vector<DatedRow>& rows);

// A figure without an orbit: the message in its place, said as it is.
OrbitFigure NoOrbit(const std::string& message);

// A date as a dot's label: the table's text without the zeros that end it,
// one decimal kept ("1980.0000" -> "1980.0", "2025.2500" -> "2025.25").
std::string DateLabel(const std::string& dateText);

}  // namespace dscalc
