#include "faults.h"

#include <cmath>
#include <string>
#include <utility>

namespace dscalc {

std::string FaultMessage(FaultKind kind, int fileCode) {
    switch (kind) {
    case FaultKind::InvalidOperation:
        return "Invalid floating point operation";
    case FaultKind::ZeroDivide:
        return "Floating point division by zero";
    case FaultKind::Overflow:
        return "Floating point overflow";
    case FaultKind::IntegerZeroDivide:
        return "Division by zero";
    case FaultKind::File:
        break;
    }
    switch (fileCode) {
    case 2:
        return "File not found";
    case 3:
        return "Invalid filename";
    case 4:
        return "Too many open files";
    case 5:
        return "File access denied";
    case 100:
        return "Read beyond end of file";
    case 101:
        return "Disk full";
    case 106:
        return "Invalid numeric input";
    default:
        return "I/O error " + std::to_string(fileCode);
    }
}

std::string WithFinalStop(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) <= '.') {
        return message;
    }
    return message + ".";
}

Fault::Fault(FaultKind kind, int fileCode)
    : kind_(kind), fileCode_(fileCode), message_(FaultMessage(kind, fileCode)) {}

InputRefused::InputRefused(std::string text, std::string caption)
    : text_(std::move(text)), caption_(std::move(caption)) {}

void RaiseFault(FaultKind kind) { throw Fault(kind); }

namespace {

// Operands are always finite, so a NaN result is an invalid operation and an
// infinite one an overflow.
Real Checked(double result) {
    if (std::isnan(result)) RaiseFault(FaultKind::InvalidOperation);
    if (std::isinf(result)) RaiseFault(FaultKind::Overflow);
    return Real(result);
}

}  // namespace

Real::Real(double v) : v_(v) {
    if (std::isnan(v)) RaiseFault(FaultKind::InvalidOperation);
    if (std::isinf(v)) RaiseFault(FaultKind::Overflow);
}

Real operator+(Real a, Real b) { return Checked(a.v_ + b.v_); }
Real operator-(Real a, Real b) { return Checked(a.v_ - b.v_); }
Real operator*(Real a, Real b) { return Checked(a.v_ * b.v_); }

Real operator/(Real a, Real b) {
    if (b.v_ == 0.0) {
        RaiseFault(a.v_ == 0.0 ? FaultKind::InvalidOperation : FaultKind::ZeroDivide);
    }
    return Checked(a.v_ / b.v_);
}

Real& Real::operator+=(Real other) { return *this = *this + other; }
Real& Real::operator-=(Real other) { return *this = *this - other; }
Real& Real::operator*=(Real other) { return *this = *this * other; }
Real& Real::operator/=(Real other) { return *this = *this / other; }

Real Abs(Real x) { return Real(std::fabs(x.Value())); }

Real Sqrt(Real x) {
    if (x.Value() < 0.0) RaiseFault(FaultKind::InvalidOperation);
    return Real(std::sqrt(x.Value()));
}

Real Sqr(Real x) { return x * x; }
Real Sin(Real x) { return Checked(std::sin(x.Value())); }
Real Cos(Real x) { return Checked(std::cos(x.Value())); }
Real Tan(Real x) { return Checked(std::tan(x.Value())); }
Real ArcTan(Real x) { return Checked(std::atan(x.Value())); }
Real ArcTan2(Real y, Real x) { return Checked(std::atan2(y.Value(), x.Value())); }

Real ArcCos(Real x) {
    if (std::fabs(x.Value()) > 1.0) RaiseFault(FaultKind::InvalidOperation);
    return Real(std::acos(x.Value()));
}

Real Floor(Real x) { return Real(std::floor(x.Value())); }
Real Int(Real x) { return Real(std::trunc(x.Value())); }
Real Frac(Real x) { return x - Int(x); }

}  // namespace dscalc
