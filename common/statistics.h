// Sums of a series of readings and the sample standard deviation from them.
#pragma once

#include "faults.h"

namespace dscalc {

struct RunningSums {
    Real sum;
    Real sumOfSquares;

    void Add(Real value) {
        sum += value;
        sumOfSquares += Sqr(value);
    }
    void Add(const RunningSums& other) {
        sum += other.sum;
        sumOfSquares += other.sumOfSquares;
    }
};

// √((Σx² − x̄²·n) / (n − 1)), the sample standard deviation from the sums.
// When all readings are equal the difference in the numerator is zero in
// theory but may come out a few units in the last place below it; that is
// taken as zero rather than as the square root of a negative number. A count
// of 1 still divides 0 by 0: the invalid operation.
inline Real SampleStandardDeviation(Real sumOfSquares, Real mean, Real count) {
    const Real meanSquared = Sqr(mean);
    Real spread = sumOfSquares - meanSquared * count;
    if (spread < 0.0) spread = 0.0;
    return Sqrt(spread / (count - 1.0));
}

}  // namespace dscalc
