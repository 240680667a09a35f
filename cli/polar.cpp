// polar: the co-ordinates conversion window.
#include "calculation.h"
#include "polarconv/frmpaandsep.h"

namespace dscalc::cli {

FormCalculation PolarCalculation() {
    using Form = TfrmPAandSep;
    return CalculationOn<Form>({.name = "polar",
                                .program = "polarconv",
                                .summary = "PA and separation from the two stars' co-ordinates"},
                               {{"ra1-h", &Form::edtRAhp},
                                {"ra1-m", &Form::edtRAmp},
                                {"ra1-s", &Form::edtRAsp},
                                {"dec1-d", &Form::edtDecDp},
                                {"dec1-m", &Form::edtDecMp},
                                {"dec1-s", &Form::edtDecSp},
                                {"ra2-h", &Form::edtRAhc},
                                {"ra2-m", &Form::edtRAmc},
                                {"ra2-s", &Form::edtRAsc},
                                {"dec2-d", &Form::edtDecDc},
                                {"dec2-m", &Form::edtDecMc},
                                {"dec2-s", &Form::edtDecSc}},
                               &Form::btnConvert,
                               {{"ra-diff-h", &Form::lblDiffRAh},
                                {"ra-diff-m", &Form::lblDiffRAm},
                                {"ra-diff-s", &Form::lblDiffRAs},
                                {"dec-diff-d", &Form::lblDiffDecD},
                                {"dec-diff-m", &Form::lblDiffDecM},
                                {"dec-diff-s", &Form::lblDiffDecS},
                                {"pa", &Form::lblPA},
                                {"sep", &Form::lblSep},
                                {"sep-unit", &Form::lblSepUnits}});
}

}  // namespace dscalc::cli
