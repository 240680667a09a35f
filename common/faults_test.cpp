#include "common/faults.h"

#include <gtest/gtest.h>

#include <limits>

namespace dscalc {
namespace {

FaultKind KindOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const Fault& fault) {
        return fault.Kind();
    }
    ADD_FAILURE() << "no fault";
    return FaultKind::File;
}

TEST(Fault, MessagesAreTheSystemsOwn) {
    const struct {
        FaultKind kind;
        int code;
        const char* message;
    } cases[] = {
        {FaultKind::InvalidOperation, 0, "Invalid floating point operation"},
        {FaultKind::ZeroDivide, 0, "Floating point division by zero"},
        {FaultKind::Overflow, 0, "Floating point overflow"},
        {FaultKind::IntegerZeroDivide, 0, "Division by zero"},
        {FaultKind::File, 2, "File not found"},
        {FaultKind::File, 3, "Invalid filename"},
        {FaultKind::File, 4, "Too many open files"},
        {FaultKind::File, 5, "File access denied"},
        {FaultKind::File, 100, "Read beyond end of file"},
        {FaultKind::File, 101, "Disk full"},
        {FaultKind::File, 106, "Invalid numeric input"},
        {FaultKind::File, 32, "I/O error 32"},
    };
    for (const auto& c : cases) EXPECT_EQ(Fault(c.kind, c.code).Message(), c.message);
}

TEST(Fault, TheErrorBoxAddsAFinalStop) {
    EXPECT_EQ(WithFinalStop("Floating point division by zero"), "Floating point division by zero.");
    EXPECT_EQ(WithFinalStop("I/O error 32"), "I/O error 32.");
    EXPECT_EQ(WithFinalStop("Ends in a stop."), "Ends in a stop.");
    // A character sorting below "." already closes the message.
    EXPECT_EQ(WithFinalStop("Ends in a blank "), "Ends in a blank ");
    EXPECT_EQ(WithFinalStop("Ends in a hyphen-"), "Ends in a hyphen-");
    EXPECT_EQ(WithFinalStop(""), ".");
}

TEST(Real, FaultsStopAtTheOperation) {
    const Real zero = 0.0, one = 1.0, big = 1e300;
    EXPECT_EQ(KindOf([&] { (void)(zero / zero); }), FaultKind::InvalidOperation);
    EXPECT_EQ(KindOf([&] { (void)(one / zero); }), FaultKind::ZeroDivide);
    EXPECT_EQ(KindOf([&] { (void)(-one / zero); }), FaultKind::ZeroDivide);
    EXPECT_EQ(KindOf([&] { (void)(big * big); }), FaultKind::Overflow);
    EXPECT_EQ(KindOf([&] { (void)(-big * big); }), FaultKind::Overflow);
    EXPECT_EQ(KindOf([&] { (void)(big / 1e-300); }), FaultKind::Overflow);
    EXPECT_EQ(KindOf([&] { (void)Sqrt(-1e-20); }), FaultKind::InvalidOperation);
    EXPECT_EQ(KindOf([&] { (void)ArcCos(-2.0); }), FaultKind::InvalidOperation);
    EXPECT_EQ(KindOf([] { (void)Real(std::numeric_limits<double>::infinity()); }),
              FaultKind::Overflow);
    EXPECT_EQ(KindOf([] { (void)Real(std::numeric_limits<double>::quiet_NaN()); }),
              FaultKind::InvalidOperation);
}

TEST(Real, TheFirstFaultWins) {
    Real reached = 0.0;
    const Real zero = 0.0;
    EXPECT_EQ(KindOf([&] {
                  const Real a = zero / zero;  // invalid operation: stops here
                  reached = 1.0;
                  (void)(a / zero);
              }),
              FaultKind::InvalidOperation);
    EXPECT_EQ(reached, 0.0);
}

TEST(Real, UnderflowIsNotAFault) {
    const Real tiny = 1e-300;
    EXPECT_EQ((tiny * tiny).Value(), 0.0);
    EXPECT_EQ(Sqrt(-0.0).Value(), 0.0);
}

TEST(Real, FloorTruncationAndFractionAreDifferent) {
    EXPECT_EQ(Floor(-1.25).Value(), -2.0);
    EXPECT_EQ(Int(-1.25).Value(), -1.0);
    EXPECT_EQ(Frac(-1.25).Value(), -0.25);
    EXPECT_EQ(Floor(1.75).Value(), 1.0);
    EXPECT_EQ(Int(1.75).Value(), 1.0);
    EXPECT_EQ(Frac(1.75).Value(), 0.75);
}

}  // namespace
}  // namespace dscalc
