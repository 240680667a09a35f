// precess: the precession window.
#include "angleshift/frmprecession.h"
#include "calculation.h"

namespace dscalc::cli {

FormCalculation PrecessCalculation() {
    using Form = TfrmPrecession;
    return CalculationOn<Form>({.name = "precess",
                                .program = "angleshift",
                                .summary = "a position angle carried to another equinox"},
                               {{"ra-h", &Form::edtRAhr},
                                {"ra-m", &Form::edtRAmin},
                                {"ra-s", &Form::edtRasec},
                                {"dec-d", &Form::edtDecDeg},
                                {"dec-m", &Form::edtDecMin},
                                {"dec-s", &Form::edtDecSec},
                                {"pm", &Form::edtPM},
                                {"pa", &Form::edtInitPA},
                                {"from", &Form::edtInitEp},
                                {"to", &Form::edtFinlEp}},
                               &Form::btnPrecess,
                               // Every column its own name: JSON readers keep one value a key.
                               {{"pa-out", &Form::lblCpa}});
}

}  // namespace dscalc::cli
