// julian: the day count window both ways.
#include "calculation.h"
#include "daycount/frmdaycount.h"

namespace dscalc::cli {

namespace {

// "10 :  4 : 48.9" as the window aligns it, "10 : 4 : 48.9" as a table
// writes it: every run of blanks one blank, the ends trimmed.
std::string WithoutAlignment(const std::string& text) {
    std::string single;
    for (const char c : Shown(text)) {
        if (c == ' ' && !single.empty() && single.back() == ' ') continue;
        single += c;
    }
    return single;
}

}  // namespace

Outcome RunJulian(const std::vector<std::string>& values) {
    CollectedBoxes boxes;
    TfrmDayCount form;
    TypeInto(
        {&form.edtYear, &form.edtMonth, &form.edtDay, &form.edtHour, &form.edtMin, &form.edtSec},
        values);
    form.btnCalc.Click();
    return Finish(boxes, {form.lblTimeClass.Caption(), form.lblGrnLoc.Caption(),
                          WithoutAlignment(form.lblLST.Caption()), form.lblDotY.Caption(),
                          form.edtJulDate.Text(), form.lblBE.Caption(), form.lblJE.Caption()});
}

Outcome RunJulianToDate(const std::vector<std::string>& values) {
    CollectedBoxes boxes;
    TfrmDayCount form;
    TypeInto({&form.edtJulDate}, values);
    form.btnCalDate.Click();
    return Finish(
        boxes, {form.edtYear.Text(), form.edtMonth.Text(), form.edtDay.Text(), form.edtHour.Text(),
                form.edtMin.Text(), form.edtSec.Text(), WithoutAlignment(form.lblLST.Caption()),
                form.lblDotY.Caption(), form.lblBE.Caption(), form.lblJE.Caption()});
}

}  // namespace dscalc::cli
