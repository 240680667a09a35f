// focal: the focal ratio window.
#include "calculation.h"
#include "wirescope/frmfocalratio.h"

namespace dscalc::cli {

FormCalculation FocalCalculation() {
    using Form = TfrmFocalRatio;
    return CalculationOn<Form>({.name = "focal",
                                .program = "wirescope",
                                .summary = "the least focal ratio for micrometer wires"},
                               {{"wire", &Form::edtWireSize}}, &Form::btnCalcFRatio,
                               {{"f-ratio", &Form::lblNone},
                                {"f-ratio-2x", &Form::lblTwoTimes},
                                {"f-ratio-3x", &Form::lblThreeTimes}});
}

}  // namespace dscalc::cli
