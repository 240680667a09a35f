#include "calendar.h"

namespace dscalc {

// The remainders are only compared with 0, so the sign C++ gives a negative
// year's remainder does not matter (and no divisor here is -1).
bool IsLeapYear(std::int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

}  // namespace dscalc
