#include "focal_ratio.h"

namespace dscalc {

FocalRatios MinimumFocalRatios(Real wireDiameter) {
    const Real none = kFocalRatioPerMillimetre * wireDiameter;
    return {none, none / 2.0, none / 3.0};
}

}  // namespace dscalc
