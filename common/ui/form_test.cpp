#include "common/ui/form.h"

#include <gtest/gtest.h>

#include "common/faults.h"
#include "common/numbers.h"
#include "common/testing/scripted_dialogs.h"
#include "common/ui/dialogs.h"

namespace dscalc {
namespace {

// A small calculator: it reads a field, asks for one reading, appends it and
// divides by the field, so every way a click can end is reachable.
class TfrmSample : public ui::Form {
public:
    TfrmSample() : ui::Form("SAMPLE", "Sample & Test", 200, 150, 11) {}
    ui::GroupBox grpBox{*this, " Box ", {8, 8, 180, 80}};
    ui::Edit edtValue{grpBox, {8, 20, 60, 21}};
    ui::RadioButton radYes{grpBox, "Yes", {8, 48, 40, 17}, false};
    ui::RadioButton radNo{grpBox, "No", {60, 48, 40, 17}, true};
    ui::Memo memReadings{*this, {8, 90, 60, 40}, {""}};
    ui::ResultLabel lblResult{*this, {80, 90, 60, 16}};
    ui::Button btnGo{*this, "&Go", {100, 110, 40, 25}, [this] { Go(); }};
    ui::Button btnQuit{
        *this, "&Quit", {150, 110, 40, 25}, [this] { Terminate(); }, {.tabStop = false}};

private:
    void Go() {
        const Real divisor = ReadNumber(edtValue.Text());
        const Real reading = PromptForNumber("Readings", "Enter reading 1");
        memReadings.Append(FormatFixed(reading, 3, 3));
        lblResult.SetCaption(FormatFixed(reading / divisor, 3, 3));
    }
};

TEST(Form, AClickRunsToItsEnd) {
    TfrmSample form;
    testing::ScriptedDialogs dialogs;
    dialogs.Prompt("Readings", "Enter reading 1", "10");
    form.edtValue.Type("4");
    form.btnGo.Click();
    EXPECT_EQ(form.memReadings.Lines(), (std::vector<std::string>{"", "10.000"}));
    EXPECT_EQ(form.lblResult.Caption(), "2.500");
}

TEST(Form, AFaultReachesTheDefaultErrorBoxAndKeepsWhatWasWritten) {
    TfrmSample form;
    testing::ScriptedDialogs dialogs;
    dialogs.Prompt("Readings", "Enter reading 1", "10")
        .Error("Floating point division by zero.", "Sample")
        .Prompt("Readings", "Enter reading 1", "0")
        .Error("Invalid floating point operation.", "Sample");
    form.lblResult.SetCaption("old");
    form.btnGo.Click();
    form.btnGo.Click();
    EXPECT_EQ(form.memReadings.Lines(), (std::vector<std::string>{"", "10.000", "0.000"}));
    EXPECT_EQ(form.lblResult.Caption(), "old");
}

TEST(Form, RefusedFieldStopsTheClickWithABox) {
    TfrmSample form;
    testing::ScriptedDialogs dialogs;
    dialogs.Message("'4x' is not a valid number. ", "Input Error");
    form.edtValue.Type("4x");
    form.btnGo.Click();
    EXPECT_EQ(form.memReadings.Lines().size(), 1u);
}

TEST(Form, RefusedAnswerIsAskedAgain) {
    TfrmSample form;
    testing::ScriptedDialogs dialogs;
    dialogs.Prompt("Readings", "Enter reading 1", "1,5")
        .Message("'1,5' is not a valid number. ", "Input Error")
        .Prompt("Readings", "Enter reading 1", " 1.5 ");
    form.edtValue.Type("1");
    form.btnGo.Click();
    EXPECT_EQ(form.lblResult.Caption(), "1.500");
}

TEST(Form, CancelEndsTheClickSilently) {
    TfrmSample form;
    testing::ScriptedDialogs dialogs;
    dialogs.Cancel("Readings", "Enter reading 1").Prompt("Readings", "Enter reading 1", "");
    form.edtValue.Type("2");
    form.btnGo.Click();
    EXPECT_EQ(form.memReadings.Lines().size(), 1u);
    form.btnGo.Click();  // OK on an empty answer is still the reading 0
    EXPECT_EQ(form.lblResult.Caption(), "0.000");
}

TEST(Form, TitleIsTheProgramNameWithLaterLettersInLowerCase) {
    EXPECT_EQ(ui::ProgramTitleOf("filarobs"), "filarobs");
    EXPECT_EQ(ui::ProgramTitleOf("FILARCAL"), "Filarcal");
    EXPECT_EQ(ui::ProgramTitleOf("SiteFile"), "Sitefile");
    TfrmSample form;
    EXPECT_EQ(form.ProgramTitle(), "Sample");
    form.SetProgramName("sample-copy");
    EXPECT_EQ(form.ProgramTitle(), "sample-copy");
}

TEST(Form, RadioButtonsOfAGroupExcludeEachOther) {
    TfrmSample form;
    form.radYes.SetChecked(true);
    EXPECT_FALSE(form.radNo.Checked());
    form.radNo.SetChecked(true);
    EXPECT_FALSE(form.radYes.Checked());
}

TEST(Form, ChangesReachTheObserver) {
    TfrmSample form;
    int changes = 0;
    form.lblResult.Observe([&] { ++changes; });
    form.memReadings.Observe([&] { ++changes; });
    form.lblResult.SetCaption("1");
    form.memReadings.Append("2");
    form.edtValue.Type("typed text is not echoed back");
    EXPECT_EQ(changes, 2);
}

TEST(Form, TabOrderSkipsLabelsAndControlsWithoutTabStop) {
    TfrmSample form;
    const std::vector<ui::Control*> expected{&form.edtValue, &form.radYes, &form.radNo,
                                             &form.memReadings, &form.btnGo};
    EXPECT_EQ(form.TabOrder(), expected);
}

TEST(Form, QuitTerminates) {
    TfrmSample form;
    bool closed = false;
    form.OnTerminate([&] { closed = true; });
    form.btnQuit.Click();
    EXPECT_TRUE(form.Terminated());
    EXPECT_TRUE(closed);
}

TEST(Form, FontsFollowTheKindUnlessSet) {
    TfrmSample form;
    EXPECT_EQ(form.edtValue.FontPixels(), 11);
    EXPECT_EQ(form.grpBox.FontPixels(), 13);
    EXPECT_EQ(form.lblResult.FontPixels(), 13);
    EXPECT_TRUE(form.lblResult.Bold());
    EXPECT_EQ(form.grpBox.GetStyle().color, ui::TextColor::Blue);
}

}  // namespace
}  // namespace dscalc
