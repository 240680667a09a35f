#include "wirescope/frmfocalratio.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "common/testing/scripted_dialogs.h"

namespace dscalc {
namespace {

using testing::ScriptedDialogs;
using Results = std::array<std::string, 3>;

class FocalRatio : public ::testing::Test {
protected:
    TfrmFocalRatio form;

    Results Shown() const {
        return {form.lblNone.Caption(), form.lblTwoTimes.Caption(), form.lblThreeTimes.Caption()};
    }
    void CalculateQuietly(const char* diameter) {
        form.edtWireSize.Type(diameter);
        ScriptedDialogs none;
        form.btnCalcFRatio.Click();
        none.ExpectDone();
    }
};

TEST_F(FocalRatio, ResultsWithoutAndWithBarlowLenses) {
    const struct {
        const char* diameter;
        Results shown;
    } cases[] = {
        {"0.01", {"17.19", "8.59", "5.73"}},
        {"1", {"1718.87", "859.43", "572.96"}},
        // Four characters already: no blank is put in front.
        {"0.001", {"1.72", "0.86", "0.57"}},
        // A negative diameter is not refused.
        {"-0.01", {"-17.19", "-8.59", "-5.73"}},
        {" 2e-2 ", {"34.38", "17.19", "11.46"}},
    };
    EXPECT_EQ(Shown(), (Results{"", "", ""}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.diameter);
        CalculateQuietly(c.diameter);
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(FocalRatio, AZeroOrUnreadableDiameterLeavesTheResults) {
    CalculateQuietly("0.01");
    const Results before{"17.19", "8.59", "5.73"};
    ASSERT_EQ(Shown(), before);

    constexpr const char* kZero = "Can not have a wire diameter of zero!  ";
    const struct {
        const char* diameter;
        const char* text;
        const char* caption;
    } cases[] = {
        {"", kZero, "   Input Error"},
        {"0", kZero, "   Input Error"},
        {"-0.0", kZero, "   Input Error"},
        {"   ", kZero, "   Input Error"},
        {"0,01", "'0,01' is not a valid number. ", "Input Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.diameter);
        form.edtWireSize.Type(c.diameter);
        ScriptedDialogs dialogs;
        dialogs.Message(c.text, c.caption);
        form.btnCalcFRatio.Click();
        dialogs.ExpectDone();
        EXPECT_EQ(Shown(), before);
    }
}

TEST_F(FocalRatio, AnOverflowReachesTheErrorBox) {
    CalculateQuietly("1");
    form.edtWireSize.Type("1e307");
    ScriptedDialogs dialogs;
    dialogs.Error("Floating point overflow.", "wirescope");
    form.btnCalcFRatio.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(Shown(), (Results{"1718.87", "859.43", "572.96"}));
}

}  // namespace
}  // namespace dscalc
