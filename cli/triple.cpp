// triple: the triple star window.
#include "calculation.h"
#include "thirdbody/frmtriplestar.h"

namespace dscalc::cli {

FormCalculation TripleCalculation() {
    using Form = TfrmTripleStar;
    return CalculationOn<Form>({.name = "triple",
                                .program = "thirdbody",
                                .summary = "the measure of C from A, from C from AB's mid-point"},
                               {{"ab-pa", &Form::edtABpa},
                                {"ab-sep", &Form::edtABsep},
                                {"c-pa", &Form::edtABCpa},
                                {"c-sep", &Form::edtABCsep}},
                               &Form::btnCalc,
                               {{"ac-pa", &Form::edtACpa}, {"ac-sep", &Form::edtACsep}});
}

}  // namespace dscalc::cli
