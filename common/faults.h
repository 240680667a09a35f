// Faults that stop a click handler where they happen, and the checked
// floating type the calculations are written in.
//
// A calculation never relies on hardware floating-point traps: every
// arithmetic step is done on `Real`, whose operators test their result and
// throw the fault at the very operation that produced it. The first fault
// therefore wins and nothing after it runs, the same on every platform.
#pragma once

#include <compare>
#include <exception>
#include <string>

namespace dscalc {

enum class FaultKind {
    InvalidOperation,   // 0/0, square root of a negative number, ...
    ZeroDivide,         // a non-zero number divided by zero
    Overflow,           // a result beyond the double range
    IntegerZeroDivide,  // whole-number division by zero
    File,               // a data file could not be opened, read or written
};

// An arithmetic or file fault. File faults carry an error code in one
// numbering for the whole suite (2 file not found, 5 access denied, 106
// invalid numeric input, ...). The default error box words each code
// (FaultMessage: "I/O error <code>" for those without words of their own),
// and the readers of the data files, the catalogues and the log tell a
// missing file (2) and a damaged one (kDamagedFileFault) by it.
class Fault : public std::exception {
public:
    explicit Fault(FaultKind kind, int fileCode = 0);
    FaultKind Kind() const { return kind_; }
    int FileCode() const { return fileCode_; }
    // The fault's message as the default error box words it, before the
    // final full stop is added.
    const std::string& Message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    FaultKind kind_;
    int fileCode_;
    std::string message_;
};

std::string FaultMessage(FaultKind kind, int fileCode = 0);

// The text of the default error box: the message with "." added unless it
// already ends in "." or in a character that sorts below it.
std::string WithFinalStop(const std::string& message);

// Typed input that is not a number: not a fault, but the end of the click
// after a box with this text and caption.
class InputRefused : public std::exception {
public:
    InputRefused(std::string text, std::string caption);
    const std::string& Text() const { return text_; }
    const std::string& Caption() const { return caption_; }
    const char* what() const noexcept override { return text_.c_str(); }

private:
    std::string text_;
    std::string caption_;
};

// The observer cancelled an input box: the click ends silently.
class ClickCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

[[noreturn]] void RaiseFault(FaultKind kind);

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
