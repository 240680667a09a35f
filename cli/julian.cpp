// julian: the day count window both ways.
#include "calculation.h"
#include "daycount/frmdaycount.h"

namespace dscalc::cli {

namespace {

using Form = TfrmDayCount;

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

FormCalculation JulianCalculation() {
    return CalculationOn<Form>({.name = "julian",
                                .program = "daycount",
                                .summary = "the Julian date, epochs and sidereal time of a date",
                                .usesSite = true},
                               {{"year", &Form::edtYear},
                                {"month", &Form::edtMonth},
                                {"day", &Form::edtDay},
                                {"hours", &Form::edtHour},
                                {"minutes", &Form::edtMin},
                                {"seconds", &Form::edtSec}},
                               &Form::btnCalc,
                               {{"time", &Form::lblTimeClass},
                                {"meridian", &Form::lblGrnLoc},
                                {"sidereal-time", &Form::lblLST, WithoutAlignment},
                                {"day-of-year", &Form::lblDotY},
                                {"jd", &Form::edtJulDate},
                                {"besselian-epoch", &Form::lblBE},
                                {"julian-epoch", &Form::lblJE}});
}

FormCalculation JulianToDateCalculation() {
    return CalculationOn<Form>({.name = "julian",
                                .flag = "to-date",
                                .flagHelp = "the other way: a case is a Julian date (--jd)",
                                .program = "daycount",
                                .summary = "the date and time of a Julian date"},
                               {{"jd", &Form::edtJulDate}}, &Form::btnCalDate,
                               {{"year", &Form::edtYear},
                                {"month", &Form::edtMonth},
                                {"day", &Form::edtDay},
                                {"hours", &Form::edtHour},
                                {"minutes", &Form::edtMin},
                                {"seconds", &Form::edtSec},
                                {"sidereal-time", &Form::lblLST, WithoutAlignment},
                                {"day-of-year", &Form::lblDotY},
                                {"besselian-epoch", &Form::lblBE},
                                {"julian-epoch", &Form::lblJE}});
}

}  // namespace dscalc::cli
