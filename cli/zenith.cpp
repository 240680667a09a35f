// zenith: the zenith distance and refraction window.
#include "calculation.h"
#include "zenithtool/frmzenith.h"

namespace dscalc::cli {

namespace {

// A case's place is of the date, as typed: the current pair's J2000 place
// the window fills in as it opens is cleared, never precessed.
void ClearPlace(TfrmZenith& form) {
    for (ui::Edit* field :
         {&form.edtRAh, &form.edtRAm, &form.edtRAs, &form.edtDecD, &form.edtDecM, &form.edtDecS}) {
        field->SetText("");
    }
}

}  // namespace

FormCalculation ZenithCalculation() {
    using Form = TfrmZenith;
    return CalculationOn<Form>({.name = "zenith",
                                .program = "zenithtool",
                                .summary = "zenith distance, parallactic angle, refraction",
                                .usesSite = true},
                               {{"year", &Form::edtYear},
                                {"month", &Form::edtMonth},
                                {"day", &Form::edtDay},
                                {"hours", &Form::edtHour},
                                {"minutes", &Form::edtMin},
                                {"seconds", &Form::edtSec},
                                {"ra-h", &Form::edtRAh},
                                {"ra-m", &Form::edtRAm},
                                {"ra-s", &Form::edtRAs},
                                {"dec-d", &Form::edtDecD},
                                {"dec-m", &Form::edtDecM},
                                {"dec-s", &Form::edtDecS},
                                {"temp", &Form::edtTemp},
                                {"pressure", &Form::edtPres},
                                {"pa", &Form::edtPA},
                                {"sep", &Form::edtSep}},
                               &Form::btnCalc,
                               {{"parallactic-angle", &Form::lblPara},
                                {"field-rotation", &Form::lblRFR},
                                {"besselian-epoch", &Form::lblBE},
                                {"zenith-distance", &Form::lblZ},
                                {"pa-out", &Form::lblCorPA},
                                {"sep-out", &Form::lblCorSep}},
                               ClearPlace);
}

}  // namespace dscalc::cli
