// Sydney: 33° 52' S, 151° 12' 30" E, ten hours east, no daylight saving.
#include "sitefile/frmlocation.h"
#include "tools/examples.h"

namespace dscalc::tools {

void Example(TfrmLocation& form) {
    Answers none{};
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
