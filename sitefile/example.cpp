// Sydney: 33° 52' S, 151° 12' 30" E, ten hours east, no daylight saving.
#include <string>

#include "sitefile/frmlocation.h"
#include "tools/build/examples.h"

namespace dscalc::tools {

void Example(TfrmLocation& form) {
    Answers none{};
    // A fixed time, so that the picture is the same on every run.
    form.clock = [] { return std::string("2026-12-17 21:30"); };
    Type({{form.edtLatDeg, "-33"},
          {form.edtLatMin, "52"},
          {form.edtLatSec, "0"},
          {form.edtLongDeg, "151"},
          {form.edtLongMin, "12"},
          {form.edtLongSec, "30"},
          {form.edtTimeZone, "10"}});
    form.btnStore.Click();
}

}  // namespace dscalc::tools
