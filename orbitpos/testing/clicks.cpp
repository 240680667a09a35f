// What the random clicks know of this window: the values its handlers test
// or are delicate at, and the boxes and texts it may show.
#include "tools/testing/clicks.h"

#include "orbitpos/frmephemeris.h"

namespace dscalc::tools {

template <>
ProgramClicks ClicksOf<TfrmEphemeris>() {
    ProgramClicks p;
    p.anchors = {0, 1e-300, 0.99, 0.999999999, 0.9999999, 0.99999999, 0.9999999999999999,
                 1, 1e-12,  2000, 1900.5,      50,        1e6,        1e-6};
    // Kepler's equation is solved for every finite orbit: its box is not
    // among those a click may show.
    p.boxes = {{"The period can not be zero", "Divide by zero error"},
               {"The eccentricity must lie in the range [0,1) ", "Erroneous input value"},
               // The span of dates.
               {"The step of the span can not be zero", "Erroneous input value"},
               {"The step of the span must be positive", "Erroneous input value"},
               {"The span ends (To) before it starts (From)", "Erroneous input value"},
               {"A span gives at most 10000 rows at a time: take a longer step or a shorter span",
                "Erroneous input value"}};
    // Orbit from the catalogue: a line that is not an orbit, and the
    // catalogue file the test's data folder does not hold.
    p.boxPatterns = {
        {"Orbit Catalogue", "Column", ". "},
        {"Orbit Catalogue", "The line ", ". "},
        {"Orbit Catalogue", "The orbit catalogue cannot be read. \n", " under that name."}};
    // Stars too close to tell apart.
    p.words = {"Stars in", "eclipse"};
    p.columns = {{"PA", ColumnKind::PositionAngle, ""}, {"Sep", ColumnKind::Separation, ""}};
    return p;
}

}  // namespace dscalc::tools
