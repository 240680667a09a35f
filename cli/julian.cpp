// julian: the day count window both ways.
#include "calculation.h"
#include "daycount/frmdaycount.h"

namespace dscalc::cli {

Outcome RunJulian(const std::vector<std::string>& values) {
    CollectedBoxes boxes;
    TfrmDayCount form;
    TypeInto(
        {&form.edtYear, &form.edtMonth, &form.edtDay, &form.edtHour, &form.edtMin, &form.edtSec},
        values);
    form.btnCalc.Click();
    return Finish(boxes, {form.lblTimeClass.Caption(), form.lblGrnLoc.Caption(),
                          form.lblLST.Caption(), form.lblDotY.Caption(), form.edtJulDate.Text(),
                          form.lblBE.Caption(), form.lblJE.Caption()});
}

Outcome RunJulianToDate(const std::vector<std::string>& values) {
    CollectedBoxes boxes;
    TfrmDayCount form;
    TypeInto({&form.edtJulDate}, values);
    form.btnCalDate.Click();
    return Finish(
        boxes, {form.edtYear.Text(), form.edtMonth.Text(), form.edtDay.Text(), form.edtHour.Text(),
                form.edtMin.Text(), form.edtSec.Text(), form.lblLST.Caption(),
                form.lblDotY.Caption(), form.lblBE.Caption(), form.lblJE.Caption()});
}

}  // namespace dscalc::cli
