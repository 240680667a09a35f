// The measures window through its real buttons and boxes, with no log yet.
#include "tools/testing/window_cases.h"

#include "common/measures/attached_orbits.h"
#include "common/testing/catalogue_lines.h"
#include "common/testing/measure_rows.h"
#include "measurelog/frmmeasurelog.h"

namespace dscalc::tools {

namespace {

// Measures against attached orbits.

measures::Row LoggedMeasure(std::string wds, std::string discoverer, std::string epoch,
                            std::string pa, std::string sep) {
    return testing::LoggedMeasureRow(std::move(wds), std::move(discoverer), std::move(epoch),
                                     std::move(pa), std::move(sep), "filarobs");
}

std::string Shown(const measures::Row& row, const std::string& orbitCells) {
    std::string text;
    for (const std::string& cell : row) text += cell + "\t";
    return text + orbitCells;
}

// A measure at 2026.3 of a pair on the orbit of eta CrB, whose ephemeris row
// for 2026.3 reads 7.031 / 0.834 in the orbit's equinox 2000, 6.900 in that
// of the measure's date; a pair without an orbit beside it.
WindowCase MeasuresAgainstAttachedOrbits(TfrmMeasureLog& form) {
    const measures::Row measured =
        LoggedMeasure("15232+3017", "TST 41 AB", "2026.3000", "8.200", "0.810");
    const measures::Row other =
        LoggedMeasure("00491+5749", "STF 60 AB", "2026.3000", "1.000", "10.200");
    WindowCase c{
        "a measure at 2026.3 against the orbit attached to its pair", "", std::nullopt, {}};
    c.dataFiles = {{measures::LogFilePath, measures::LogText({measured, other})},
                   {measures::AttachedOrbitsFilePath, testing::CatalogueLine() + "\n"}};
    c.steps = {{{},
                nullptr,
                {{DialogKind::Message, "Attached Orbits", "Select a row of the pair. "}},
                {{&form.tblLog, Shown(measured, "6.900\t0.834\t1.300\t-0.024\t") + "\n" +
                                    Shown(other, "\t\t\t\t")}},
                std::nullopt,
                {},
                {},
                &form.cmdDetachOrbit}};
    return c;
}

}  // namespace

std::vector<WindowCase> WindowCases(TfrmMeasureLog& form) {
    std::vector<WindowCase> cases = {{
        "no log yet: the line says how measures get there; the buttons say why they do nothing",
        "Double Star Measures",
        std::nullopt,
        {{{},
          &form.btnDelete,
          {{DialogKind::Message, "Measures Log", "Select the rows to delete. "}},
          {{&form.lblWhere,
            "No measures yet: reduce a night in filarobs or hoopobs and choose Add to Log… "
            "(Ctrl+L)."},
           {&form.tblCombined, ""}}},
         {{}, &form.btnUndo, {{DialogKind::Message, "Measures Log", "Nothing to undo. "}}},
         {{{&form.edtObserver, "J. Smith"}},
          &form.btnExport,
          {{DialogKind::Message, "Export", "The log holds no measures yet. "}},
          {},
          std::nullopt,
          {&form.radCsv}}},
    }};
    cases.push_back(MeasuresAgainstAttachedOrbits(form));
    return cases;
}

}  // namespace dscalc::tools
