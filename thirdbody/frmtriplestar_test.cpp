#include "thirdbody/frmtriplestar.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "common/testing/scripted_dialogs.h"
#include "common/ui/names.h"

namespace dscalc {
namespace {

using testing::ScriptedDialogs;
using Shown = std::pair<std::string, std::string>;

// B from A, then C from the mid-point of AB: position angle and separation.
struct Measures {
    const char* paAB;
    const char* sepAB;
    const char* paMidC;
    const char* sepMidC;
};

class TripleStar : public ::testing::Test {
protected:
    TfrmTripleStar form;

    void Enter(const Measures& m) {
        form.edtABpa.Type(m.paAB);
        form.edtABsep.Type(m.sepAB);
        form.edtABCpa.Type(m.paMidC);
        form.edtABCsep.Type(m.sepMidC);
    }
    Shown Results() const { return {form.edtACpa.Text(), form.edtACsep.Text()}; }
    Shown CalculateQuietly(const Measures& m) {
        Enter(m);
        ScriptedDialogs none;
        form.btnCalc.Click();
        none.ExpectDone();
        return Results();
    }
};

TEST_F(TripleStar, CFromA) {
    const struct {
        const char* name;
        Measures measures;
        Shown shown;
    } cases[] = {
        {"worked example", {"45", "2", "90", "10"}, {"86.222", "10.730"}},
        {"C without a companion at the mid-point", {"30", "4", "123", "0"}, {"30.000", "2.000"}},
        {"C beyond B", {"10", "2", "10", "5"}, {"10.000", "6.000"}},
        {"C beyond A", {"10", "2", "190", "5"}, {"190.000", "4.000"}},
        {"past one turn", {"370", "2", "370", "0"}, {"10.000", "1.000"}},
        {"text as typed", {" 45 ", "2.0", "9e1", "+10"}, {"86.222", "10.730"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CalculateQuietly(c.measures), c.shown);
    }
}

// A position angle is written between 0 (included) and 360 (excluded):
// never with a minus sign, and never as 360.
TEST_F(TripleStar, PositionAnglesWithinOneTurn) {
    const struct {
        Measures measures;
        const char* pa;
    } cases[] = {
        {{"10", "2", "300", "5"}, "309.977"},   {{"720", "2", "720", "0"}, "0.000"},
        {{"360", "2", "0", "0"}, "0.000"},      {{"-30", "2", "-30", "0"}, "330.000"},
        {{"359.9999", "2", "0", "0"}, "0.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.measures.paAB);
        EXPECT_EQ(CalculateQuietly(c.measures).first, c.pa);
    }
    EXPECT_EQ(CalculateQuietly({"10", "2", "300", "5"}).second, "5.424");
}

TEST_F(TripleStar, AAndBTogetherGiveCsOwnMeasure) {
    EXPECT_EQ(CalculateQuietly({"0", "0", "45", "10"}), (Shown{"45.000", "10.000"}));
    EXPECT_EQ(CalculateQuietly({"200", "0", "45", "10"}), (Shown{"45.000", "10.000"}));
    EXPECT_EQ(CalculateQuietly({"", "", "", ""}), (Shown{"0.000", "0.000"}));
}

TEST_F(TripleStar, CFallingOnAIsASeparationOfZero) {
    // Half of AB exactly opposite the measure from the mid-point.
    EXPECT_EQ(CalculateQuietly({"20", "4", "200", "2"}).second, "0.000");
    // Rounding leaves the sum of squares a hair below zero here.
    EXPECT_EQ(CalculateQuietly({"0", "0.3", "180", "0.1500000000000001"}).second, "0.000");
}

TEST_F(TripleStar, RefusalsAndFaultsKeepThePreviousResults) {
    const Shown worked{"86.222", "10.730"};
    ASSERT_EQ(CalculateQuietly({"45", "2", "90", "10"}), worked);
    {
        Enter({"45", "2", "90", "1O"});
        ScriptedDialogs dialogs;
        dialogs.Message("'1O' is not a valid number. ", "Input Error");
        form.btnCalc.Click();
        dialogs.ExpectDone();
    }
    EXPECT_EQ(Results(), worked);
    {
        Enter({"45", "1e200", "90", "10"});
        ScriptedDialogs dialogs;
        dialogs.Error("Floating point overflow.", "thirdbody");
        form.btnCalc.Click();
        dialogs.ExpectDone();
    }
    EXPECT_EQ(Results(), worked);
}

// The two measures typed and the two worked out, each with its unit; the
// worked-out fields once, as results.
TEST_F(TripleStar, CopiedResults) {
    CalculateQuietly({"45", "2", "90", "10"});
    EXPECT_EQ(ui::ResultsText(form),
              "Triple Star Reduction\n"
              "AB: position angle: degrees\t45\n"
              "AB: separation: arcsecs\t2\n"
              "C from the mid-point of AB: position angle: degrees\t90\n"
              "C from the mid-point of AB: separation: arcsecs\t10\n"
              "\n"
              "AC: position angle: degrees\t86.222\n"
              "AC: separation: arcsecs\t10.730\n");
}

}  // namespace
}  // namespace dscalc
