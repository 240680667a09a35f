// The checked floating type the calculations are written in.
//
// A calculation never relies on hardware floating-point traps: every
// arithmetic step is done on `Real`, whose operators test their result and
// throw the fault at the very operation that produced it. The first fault
// therefore wins and nothing after it runs, the same on every platform. The
// faults are those of faults.h: invalid operation, division by zero and
// overflow.
#pragma once

#include <compare>

namespace dscalc {

// A double that is always finite. Every operation that would make it
// infinite or not-a-number throws the matching fault instead.
class Real {
public:
    constexpr Real() = default;
    // Implicit, so that literals and plain doubles mix into formulas. A
    // non-finite double cannot enter: it is the fault it stands for.
    Real(double v);         // NOLINT(google-explicit-constructor)
    Real(int v) : v_(v) {}  // NOLINT(google-explicit-constructor)

    double Value() const { return v_; }

    Real operator-() const { return Real(-v_); }
    Real& operator+=(Real other);
    Real& operator-=(Real other);
    Real& operator*=(Real other);
    Real& operator/=(Real other);

    friend Real operator+(Real a, Real b);
    friend Real operator-(Real a, Real b);
    friend Real operator*(Real a, Real b);
    friend Real operator/(Real a, Real b);
    friend bool operator==(Real a, Real b) { return a.v_ == b.v_; }
    friend std::partial_ordering operator<=>(Real a, Real b) { return a.v_ <=> b.v_; }

private:
    double v_ = 0.0;
};

Real Abs(Real x);
Real Sqrt(Real x);  // invalid operation below zero
Real Sqr(Real x);   // x·x, with the overflow check
Real Sin(Real x);   // radians
Real Cos(Real x);
Real Tan(Real x);
Real ArcTan(Real x);
Real ArcTan2(Real y, Real x);
Real ArcCos(Real x);  // invalid operation outside [-1, 1]
Real Floor(Real x);   // largest whole number not above x: Floor(-1.25) = -2
Real Int(Real x);     // truncation toward zero: Int(-1.25) = -1
Real Frac(Real x);    // x - Int(x), with the sign of x: Frac(-1.25) = -0.25

}  // namespace dscalc
