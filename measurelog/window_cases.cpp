// The measures window through its real buttons and boxes, with no log yet.
#include "tools/window_cases.h"

#include "measurelog/frmmeasurelog.h"

namespace dscalc::tools {

std::vector<WindowCase> WindowCases(TfrmMeasureLog& form) {
    return {{
        "no log yet: the line says how measures get there; the buttons say why they do nothing",
        "Double Star Measures",
        std::nullopt,
        {{{},
          &form.btnDelete,
          {{DialogKind::Message, "Measures Log", "Select the rows to delete. "}},
          {{&form.lblWhere,
            "No measures yet: reduce a night in filarobs or hoopobs and choose Add to Log… "
            "(Ctrl+L)."},
           {&form.lblPair, ""}}},
         {{}, &form.btnUndo, {{DialogKind::Message, "Measures Log", "Nothing to undo. "}}},
         {{{&form.edtObserver, "J. Smith"}},
          &form.btnExport,
          {{DialogKind::Message, "Export", "The log holds no measures yet. "}},
          {},
          std::nullopt,
          {&form.radCsv}}},
    }};
}

}  // namespace dscalc::tools
