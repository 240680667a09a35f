#include "common/ui/form.h"

#include <gtest/gtest.h>

#include "common/faults.h"
#include "common/numbers.h"
#include "common/testing/scripted_dialogs.h"
#include "common/ui/dialogs.h"
#include "common/ui/readings.h"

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

TEST(Form, AnEmptyReadingIsAskedAgainAndZeroMustBeTyped) {
    testing::ScriptedDialogs dialogs;
    dialogs.Prompt("Readings", "Enter reading 1", "")
        .Message(kEmptyReading, "Input Error")
        .Prompt("Readings", "Enter reading 1", "   ")
        .Message(kEmptyReading, "Input Error")
        .Prompt("Readings", "Enter reading 1", "x")
        .Message("'x' is not a valid number. ", "Input Error")
        .Prompt("Readings", "Enter reading 1", "0");
    EXPECT_EQ(PromptForReading("Readings", "Enter reading 1"), 0.0);
    dialogs.ExpectDone();
}

TEST(Readings, ListedAsShownYetReadBackExactly) {
    const struct {
        double reading;
        const char* text;
    } cases[] = {{12.2, "12.200"},   {359, "359.000"}, {-0.5, "-0.500"},
                 {0.1234, "0.1234"}, {1e-7, "1e-07"},  {12.3456789012345, "12.3456789012345"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ui::ReadingText(c.reading), c.text);
        EXPECT_EQ(ReadNumber(ui::ReadingText(c.reading)), c.reading);
    }
}

TEST(Readings, AReadingIsMarkedAgainstTheOthers) {
    using Values = std::vector<Real>;
    using Marks = std::vector<bool>;
    // Screw readings of a night (mm): a transposed reading (12.757 for
    // 12.575) among 3 to 10 good ones is marked, and only it; the good
    // nights of up to 10 readings mark none.
    const Values good = {12.575, 12.581, 12.569, 12.590, 12.572,
                         12.566, 12.584, 12.578, 12.562, 12.587};
    for (std::size_t n = 3; n <= good.size(); ++n) {
        Values night(good.begin(), good.begin() + n);
        EXPECT_EQ(ui::BeyondThreeSigma(night), Marks(n, false)) << n;
        night.insert(night.begin() + 1, 12.757);
        Marks marked(n + 1, false);
        marked[1] = true;
        EXPECT_EQ(ui::BeyondThreeSigma(night), marked) << n;
    }
    // Orientations (degrees) of a calibration star, one 10° off.
    EXPECT_EQ(ui::BeyondThreeSigma(Values{0.6, 0.4, 0.5, 10.5, 0.7}),
              (Marks{false, false, false, true, false}));
    // Too few to tell, or no spread at all: nothing. One value off others
    // that agree exactly is marked.
    EXPECT_EQ(ui::BeyondThreeSigma(Values{}), Marks{});
    EXPECT_EQ(ui::BeyondThreeSigma(Values{1, 100}), (Marks{false, false}));
    EXPECT_EQ(ui::BeyondThreeSigma(Values(10, 5.0)), Marks(10, false));
    Values steps(9, 5.0);
    steps.push_back(5.1);
    Marks last(10, false);
    last.back() = true;
    EXPECT_EQ(ui::BeyondThreeSigma(steps), last);
    EXPECT_EQ(ui::MarkText({}), "");
    EXPECT_EQ(ui::MarkText({"PA", "Sep"}), "PA, Sep > 3σ");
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

// A window that keeps its prompts' answers holds those of the last click
// that asked and ran to its end: the answer taken, not the one refused.
TEST(Form, KeptAnswersAreThoseTheShownResultsRestOn) {
    using Answers = std::vector<ui::PromptAnswer>;
    const auto texts = [](const Answers& answers) {
        std::vector<std::string> kept;
        for (const auto& a : answers) kept.push_back(a.caption + "|" + a.prompt + "|" + a.text);
        return kept;
    };
    TfrmSample form;
    testing::ScriptedDialogs dialogs;
    form.edtValue.Type("1");
    dialogs.Prompt("Readings", "Enter reading 1", "2");
    form.btnGo.Click();  // no answers kept unless asked for
    EXPECT_TRUE(form.KeptAnswers().empty());

    form.KeepPromptAnswers();
    dialogs.Prompt("Readings", "Enter reading 1", "1,5")
        .Message("'1,5' is not a valid number. ", "Input Error")
        .Prompt("Readings", "Enter reading 1", " 1.5 ");
    form.btnGo.Click();
    const std::vector<std::string> taken = {"Readings|Enter reading 1| 1.5 "};
    EXPECT_EQ(texts(form.KeptAnswers()), taken);

    // A click cancelled, or stopped by a field before it asks, leaves the
    // results and the answers they rest on.
    dialogs.Cancel("Readings", "Enter reading 1");
    form.btnGo.Click();
    form.edtValue.Type("4x");
    dialogs.Message("'4x' is not a valid number. ", "Input Error");
    form.btnGo.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.lblResult.Caption(), "1.500");
    EXPECT_EQ(texts(form.KeptAnswers()), taken);
}

TEST(Form, TitleIsTheProgramNameWithLaterLettersInLowerCase) {
    EXPECT_EQ(ui::ProgramTitleOf("starcalc"), "starcalc");
    EXPECT_EQ(ui::ProgramTitleOf("STARCALC"), "Starcalc");
    EXPECT_EQ(ui::ProgramTitleOf("StarCalc"), "Starcalc");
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
    const std::vector<ui::Control*> expected{&form.edtValue,    &form.radYes,    &form.radNo,
                                             &form.memReadings, &form.lblResult, &form.btnGo};
    EXPECT_EQ(form.TabOrder(), expected);
}

// A control a form's own order leaves out (a result, mostly) is a stop
// where it is read: after what stands above it or left of it on its row.
TEST(Form, TabOrderPutsWhatTheOrderLeavesOutWhereItIsRead) {
    class TfrmOrdered : public ui::Form {
    public:
        TfrmOrdered() : ui::Form("ordered", "Ordered", 300, 200, 11) {
            SetTabOrder({&edtSecond, &edtFirst, &btnGo});
        }
        ui::GroupBox grpBox{*this, " Box ", {8, 8, 280, 80}};
        ui::Edit edtFirst{grpBox, {8, 20, 60, 21}};
        ui::ResultLabel lblFirst{grpBox, {80, 20, 60, 16}};  // beside the first field
        ui::Edit edtSecond{grpBox, {8, 48, 60, 21}};
        ui::Label lblBold{*this, "", {8, 100, 100, 16}, {.bold = true}};  // a result too
        ui::Label lblPlain{*this, "", {8, 120, 250, 16}};
        ui::Button btnGo{*this, "&Go", {8, 150, 40, 25}, [] {}};
    } form;
    const std::vector<ui::Control*> expected{&form.edtSecond, &form.edtFirst, &form.lblFirst,
                                             &form.lblBold, &form.btnGo};
    EXPECT_EQ(form.TabOrder(), expected);
    // A plain label a line wide, designed empty, is a status line; a word
    // wide (a unit), or bold (a result), is not, unless a form says so.
    EXPECT_TRUE(form.lblPlain.IsStatusLine());
    EXPECT_FALSE(form.lblBold.IsStatusLine());
    EXPECT_FALSE(form.lblFirst.IsStatusLine());
    ui::Label unit{form, "", {8, 180, 60, 16}};
    EXPECT_FALSE(unit.IsStatusLine());
    unit.MarkStatusLine();
    EXPECT_TRUE(unit.IsStatusLine());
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

TEST(Form, AlignmentFollowsTheKindUnlessTheStyleSaysOtherwise) {
    TfrmSample form;
    ui::Memo names{form, {0, 0, 10, 10}, {}, {.align = ui::Align::Left, .editable = true}};
    ui::Label heading{form, "PA", {0, 0, 10, 10}, {.align = ui::Align::Right}};
    EXPECT_EQ(form.memReadings.Alignment(), ui::Align::Right);  // a column of figures
    EXPECT_EQ(names.Alignment(), ui::Align::Left);              // a column of names
    EXPECT_EQ(form.lblResult.Alignment(), ui::Align::Right);
    EXPECT_EQ(form.edtValue.Alignment(), ui::Align::Left);
    EXPECT_EQ(heading.Alignment(), ui::Align::Right);
}

TEST(Form, AnEditableMemoTakesTypedTextAndAppendsBelowIt) {
    TfrmSample form;
    ui::Memo names{form, {0, 0, 10, 10}, {}, {.align = ui::Align::Left, .editable = true}};
    int changes = 0;
    names.Observe([&] { ++changes; });
    names.Type("Alpha\nBeta");
    EXPECT_EQ(names.Lines(), (std::vector<std::string>{"Alpha", "Beta"}));
    names.Append(std::vector<std::string>{"Gamma", "Delta"});
    EXPECT_EQ(names.Lines(), (std::vector<std::string>{"Alpha", "Beta", "Gamma", "Delta"}));
    EXPECT_EQ(changes, 1);  // the rows arrive together
    names.Type("");
    EXPECT_TRUE(names.Lines().empty());
    names.Type("\n");
    EXPECT_EQ(names.Lines(), (std::vector<std::string>{"", ""}));
}

TEST(Form, AnEditIsInputAndOutput) {
    TfrmSample form;
    form.edtValue.Type("2451545.3");
    EXPECT_EQ(form.edtValue.Text(), "2451545.3");
    int changes = 0;
    form.edtValue.Observe([&] { ++changes; });
    form.edtValue.SetText("2451545.00000");
    EXPECT_EQ(form.edtValue.Text(), "2451545.00000");
    EXPECT_EQ(changes, 1);
}

// The field's own hook hears typing and a handler's change alike, once
// each; the binding's echo of a handler's text is no change.
TEST(Form, AnEditTellsOfEachChangeOfItsText) {
    TfrmSample form;
    int changes = 0;
    form.edtValue.OnTextChanged([&] { ++changes; });
    form.edtValue.Type("1");
    form.edtValue.Type("1");
    EXPECT_EQ(changes, 1);
    form.edtValue.SetText("2");
    form.edtValue.Type("2");  // the binding's echo
    EXPECT_EQ(changes, 2);
    form.edtValue.SetText("2");
    EXPECT_EQ(changes, 2);
    // A second listener hears the changes as well.
    int second = 0;
    form.edtValue.OnTextChanged([&] { ++second; });
    form.edtValue.Type("3");
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(second, 1);
}

TEST(Form, APlotChangesAsOne) {
    TfrmSample form;
    ui::Plot plot{form, {8, 140, 100, 100}};
    int changes = 0;
    plot.Observe([&] { ++changes; });
    ui::Drawing drawing;
    drawing.dots = {{{1, 2}, "2025.0"}, {{3, 4}, "2026.0"}};
    plot.SetDrawing(drawing, "two dates");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(plot.GetDrawing().dots.size(), 2u);
    EXPECT_EQ(plot.Description(), "two dates");
    EXPECT_TRUE(plot.GetDrawing().HasFigure());
    drawing.message = "nothing to draw";
    plot.SetDrawing(drawing, "");
    EXPECT_FALSE(plot.GetDrawing().HasFigure());
    EXPECT_TRUE(plot.TakesFocus());
}

// The bar's length is a round figure no longer than a quarter of the plot,
// written in the unit that keeps it a plain number, from a micro-arcsecond
// orbit to a mega-arcsecond one.
TEST(ScaleBar, RoundLengthInItsUnit) {
    struct Case {
        double span;
        double length;
        const char* text;
    };
    for (const Case c :
         {Case{4, 1, "1″"}, Case{3.9, 0.5, "500 mas"}, Case{1.8, 0.2, "200 mas"},
          Case{2.0, 0.5, "500 mas"}, Case{9, 2, "2″"}, Case{25, 5, "5″"},
          Case{4e6, 1e6, "1000000″"}, Case{3e6, 5e5, "500000″"}, Case{0.004, 0.001, "1 mas"},
          Case{0.0039, 5e-4, "500 µas"}, Case{4e-6, 1e-6, "1 µas"}, Case{2e-6, 5e-7, "0.5 µas"},
          Case{0, 1, "1″"}}) {
        SCOPED_TRACE(c.span);
        const ui::ScaleBar bar = ui::ScaleBarFor(c.span);
        EXPECT_NEAR(bar.length, c.length, c.length * 1e-12);
        EXPECT_EQ(bar.text, c.text);
    }
}

TEST(Drawing, BoundsHoldThePrimaryAndEveryPrimitive) {
    ui::Drawing drawing;
    drawing.polylines = {{{{1, 1}, {2, 3}}, true, ui::Stroke::Solid}};
    drawing.measures = {{{-4, 0.5}, {1, 1}, "2026.3"}};
    const ui::SkyBounds b = ui::BoundsOf(drawing);
    EXPECT_EQ(b.minNorth, -4);
    EXPECT_EQ(b.maxNorth, 2);
    EXPECT_EQ(b.minEast, 0);  // the primary
    EXPECT_EQ(b.maxEast, 3);
    // Without a renderer (no display) an image is refused in words.
    EXPECT_FALSE(ui::RenderDrawing(drawing, "", "", 10, 10, ui::ImageFormat::Png).Ok());
}

TEST(WithFaultBoxes, ListedFaultsGetTheirBoxesTheRestGoOn) {
    testing::ScriptedDialogs dialogs;
    dialogs.Message("file missing. ", "File not found.")
        .Message("zero count ", "Division by zero error");
    const auto run = [](FaultKind kind) {
        WithFaultBoxes({{FaultKind::File, "file missing. ", "File not found."},
                        {FaultKind::InvalidOperation, "zero count ", "Division by zero error"}},
                       [kind] { throw Fault(kind, kind == FaultKind::File ? 2 : 0); });
    };
    run(FaultKind::File);
    run(FaultKind::InvalidOperation);
    EXPECT_THROW(run(FaultKind::ZeroDivide), Fault);
    // A box may add lines about the very fault under its text.
    dialogs.Message("file missing. \nfault 5", "File not found.");
    WithFaultBoxes(
        {{FaultKind::File, "file missing. ", "File not found.",
          [](const Fault& fault) { return "\nfault " + std::to_string(fault.FileCode()); }}},
        [] { throw Fault(FaultKind::File, 5); });
    dialogs.ExpectDone();
    EXPECT_THROW(WithFaultBoxes({}, [] { throw ClickCancelled(); }), ClickCancelled);
    bool ran = false;
    WithFaultBoxes({}, [&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(DialogsDeathTest, ABoxWithNoBackendAbortsLoudly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(ShowMessageBox("lost", "Caption"), "message box \"lost\" with no dialogs backend");
    EXPECT_DEATH(PromptForValue("Caption", "Enter"), "prompt \"Enter\"");
}

// A log of three rows: figures, an empty cell and text in one column.
class TfrmLog : public ui::Form {
public:
    TfrmLog() : ui::Form("LOG", "Log", 300, 200, 11) {
        table.SetRows({{"b", "10.5", "x"}, {"a", "", "y"}, {"c", "9", "z"}, {"d", "STF 2", "w"}});
    }
    ui::Table table{*this, {8, 8, 280, 150}, {"Name", "Sep", "Note"}, {.editable = true}};
};

TEST(Table, SortingChangesTheOrderShownNotTheRows) {
    TfrmLog form;
    const auto rows = form.table.Rows();
    struct Case {
        int column;
        bool descending;
        std::vector<std::size_t> order;
    };
    // Empty first, numbers by value (9 before 10.5), then text.
    for (const Case& c : std::vector<Case>{{1, false, {1, 2, 0, 3}},
                                           {1, true, {3, 0, 2, 1}},
                                           {0, false, {1, 0, 2, 3}},
                                           {-1, false, {0, 1, 2, 3}}}) {
        form.table.SortBy(c.column, c.descending);
        EXPECT_EQ(form.table.Order(), c.order) << c.column << c.descending;
        EXPECT_EQ(form.table.Rows(), rows);
    }
    form.table.SortBy(1);
    EXPECT_EQ(form.table.RowAt(0)[0], "a");
    // A sort column beyond the table shows the given order.
    form.table.SortBy(7);
    EXPECT_EQ(form.table.SortColumn(), -1);
    EXPECT_EQ(form.table.Order(), (std::vector<std::size_t>{0, 1, 2, 3}));
}

TEST(Table, ATypedCellGoesThroughTheCheck) {
    TfrmLog form;
    testing::ScriptedDialogs dialogs;
    dialogs.Message("'12,5' is not a valid number. ", "Input Error");
    int changes = 0;
    form.table.Observe([&changes] { ++changes; });
    form.table.SetCellCheck([](std::size_t, std::size_t, const std::string& typed) {
        return FormatFixed(ReadNumber(typed), 0, 2);
    });
    form.table.SortBy(1);
    EXPECT_FALSE(form.table.TypeCell(0, 1, "12,5"));
    EXPECT_EQ(form.table.Rows()[0][1], "10.5");
    // The binding is told even of a refusal, to show the old text again.
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(form.table.TypeCell(0, 1, " 8 "));
    EXPECT_EQ(form.table.Rows()[0][1], "8.00");
    // The sorted column sorts again.
    EXPECT_EQ(form.table.Order(), (std::vector<std::size_t>{1, 0, 2, 3}));
    EXPECT_FALSE(form.table.TypeCell(9, 1, "1"));
}

TEST(Table, SelectionIsOfRowsInTheGivenOrder) {
    TfrmLog form;
    int told = 0;
    form.table.OnSelectionChanged([&told] { ++told; });
    form.table.Select({3, 0, 3, 12});
    EXPECT_EQ(form.table.Selection(), (std::vector<std::size_t>{0, 3}));
    form.table.Select({0, 3});  // no change, nothing told
    EXPECT_EQ(told, 1);
    form.table.SetRows({{"e", "1", ""}});
    EXPECT_TRUE(form.table.Selection().empty());
    EXPECT_EQ(told, 2);
}

// A table whose cells its form keeps shows, sorts and checks them as one
// that holds them, and asks only for the cells it needs.
TEST(Table, ASourceOfCellsShowsAndSortsAsHeldRows) {
    TfrmLog held;
    TfrmLog sourced;
    std::vector<ui::Table::Cells> kept = held.table.Rows();
    int asked = 0;
    sourced.table.SetSource(kept.size(), [&](std::size_t row, std::size_t column) {
        ++asked;
        return kept[row][column];
    });
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(sourced.table.RowCount(), 4u);
    EXPECT_EQ(sourced.table.Cell(3, 1), "STF 2");
    EXPECT_EQ(sourced.table.RowCells(0), held.table.Rows()[0]);
    EXPECT_EQ(sourced.table.Cell(4, 0), "");
    for (const int column : {0, 1, 2}) {
        for (const bool descending : {false, true}) {
            held.table.SortBy(column, descending);
            sourced.table.SortBy(column, descending);
            EXPECT_EQ(sourced.table.Order(), held.table.Order()) << column << descending;
        }
    }
    // The check keeps a typed cell in the source; the table only shows it.
    sourced.table.SetCellCheck([&](std::size_t row, std::size_t column, const std::string& typed) {
        kept[row][column] = typed;
        return typed;
    });
    sourced.table.SortBy(0);
    EXPECT_TRUE(sourced.table.TypeCell(2, 0, "0"));
    EXPECT_EQ(sourced.table.Cell(2, 0), "0");
    EXPECT_EQ(sourced.table.Order().front(), 2u);
    // Rows of its own again: the source is let go.
    sourced.table.SetRows({{"e", "1", ""}});
    EXPECT_EQ(sourced.table.RowCount(), 1u);
    EXPECT_EQ(sourced.table.Cell(0, 0), "e");
}

TEST(Command, RunsAsAClickOnlyWhileEnabledAndTellsOfChanges) {
    TfrmSample form;
    int runs = 0;
    ui::Command command(form, "Do &It…", "Ctrl+I", [&] {
        ++runs;
        throw InputRefused("Not now. ", "Input Error");
    });
    EXPECT_EQ(form.Commands(), std::vector<ui::Command*>{&command});
    int changes = 0;
    command.Observe([&] { ++changes; });

    testing::ScriptedDialogs dialogs;
    dialogs.Message("Not now. ", "Input Error");
    command.Run();  // a refusal ends it with its box, as a click
    dialogs.ExpectDone();
    command.SetEnabled(false);
    command.SetEnabled(false);
    command.Run();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(changes, 1) << "only a change is told";

    {
        ui::Command passing(form, "&Other", "", [] {});
        EXPECT_EQ(form.Commands().size(), 2u);
    }
    EXPECT_EQ(form.Commands(), std::vector<ui::Command*>{&command}) << "a command gone is no more";
}

TEST(PromptForFields, ARefusalShowsItsBoxThenTheFieldsAsTyped) {
    testing::ScriptedDialogs dialogs;
    const std::vector<ui::FieldRequest> fields = {{"&A", "a0", "", false}, {"&B", "b0", "", true}};
    const auto check = [](const std::vector<std::string>& typed) {
        if (typed[0] != "ok") throw InputRefused("'" + typed[0] + "' will not do. ", "Input Error");
    };
    dialogs.Fields("Ask", {"a0", "b0"}, {"bad", "b\nc"})
        .Message("'bad' will not do. ", "Input Error")
        .Fields("Ask", {"bad", "b\nc"}, {"ok", "b\nc"});
    EXPECT_EQ(PromptForFields("Ask", fields, check), (std::vector<std::string>{"ok", "b\nc"}));
    dialogs.ExpectDone();

    dialogs.CancelFields("Ask", {"a0", "b0"});
    EXPECT_THROW(PromptForFields("Ask", fields, check), ClickCancelled);
}

TEST(Form, AGrowingRowAndColumnSayHowEachControlFollowsTheWindow) {
    // A window 300 x 200 whose row at y 100 and column at x 150 grow, with a
    // group box that spans both and has a column of its own at x 60.
    class TfrmGrowing : public ui::Form {
    public:
        TfrmGrowing() : ui::Form("probe", "Growing", 300, 200, 13) {
            GrowRowAt(100);
            GrowColumnAt(150);
            grpMiddle.GrowColumnAt(60);
        }
        ui::Label lblTop{*this, "top", {8, 8, 100, 17}};
        ui::Edit edtAcross{*this, {8, 30, 280, 21}};
        ui::Button btnRight{*this, "Right", {200, 30, 80, 25}, [] {}};
        ui::GroupBox grpMiddle{*this, "Middle", {8, 60, 280, 80}};
        ui::Label lblLeft{grpMiddle, "left", {8, 20, 40, 17}};
        ui::Edit edtWide{grpMiddle, {8, 40, 200, 21}};
        ui::Button btnBelow{*this, "Below", {8, 150, 80, 25}, [] {}};
        ui::Button btnCorner{*this, "Corner", {200, 150, 80, 25}, [] {}};
        ui::Label lblEdge{*this, "edge", {8, 100, 40, 17}};
        ui::Label lblOwn{*this, "own", {8, 180, 40, 17}, {.growX = ui::Grow::Stretch}};
    };
    TfrmGrowing form;
    using G = ui::Grow;
    const struct {
        const ui::Control& control;
        G x, y;
    } cases[] = {
        {form.lblTop, G::Fixed, G::Fixed},       // above the row, left of the column
        {form.edtAcross, G::Stretch, G::Fixed},  // spans the column
        {form.btnRight, G::Move, G::Fixed},      // wholly right of it
        {form.grpMiddle, G::Stretch, G::Stretch},
        {form.lblLeft, G::Fixed, G::Fixed},  // the group's column is at 60; it has no row
        {form.edtWide, G::Stretch, G::Fixed},
        {form.btnBelow, G::Fixed, G::Move},
        {form.btnCorner, G::Move, G::Move},
        {form.lblEdge, G::Fixed, G::Move},   // starting on the row is below it
        {form.lblOwn, G::Stretch, G::Move},  // its style first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control.Text());
        EXPECT_EQ(c.control.GrowX(), c.x);
        EXPECT_EQ(c.control.GrowY(), c.y);
    }
    EXPECT_TRUE(form.Resizable());
    EXPECT_FALSE(TfrmSample().Resizable());
}

TEST(Form, RowsThatShareTheGrowthGrowEachTableByItsShare) {
    // Two tables one above the other, rows at y 50 and 150 sharing what the
    // window grows by; a box between them, one below.
    class TfrmTwoTables : public ui::Form {
    public:
        TfrmTwoTables() : ui::Form("probe", "Two", 300, 260, 13) { GrowRowsAt({50, 150}); }
        ui::Table tblUpper{*this, {8, 8, 280, 90}, {"A"}};
        ui::Edit edtBetween{*this, {8, 104, 100, 21}};
        ui::Table tblLower{*this, {8, 130, 280, 90}, {"B"}};
        ui::Button btnBelow{*this, "Below", {8, 226, 80, 25}, [] {}};
    };
    TfrmTwoTables form;
    const struct {
        const ui::Control& control;
        int growth, move, stretch;
    } cases[] = {
        {form.tblUpper, 100, 0, 50},  {form.edtBetween, 100, 50, 0},
        {form.tblLower, 100, 50, 50}, {form.btnBelow, 100, 100, 0},
        {form.tblUpper, 101, 0, 50},  {form.tblLower, 101, 50, 51},  // the odd pixel below
        {form.btnBelow, 101, 101, 0}, {form.tblLower, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control.Text() + " by " + std::to_string(c.growth));
        const ui::Following y = c.control.FollowY(c.growth);
        EXPECT_EQ(y.move, c.move);
        EXPECT_EQ(y.stretch, c.stretch);
        EXPECT_EQ(c.control.FollowX(c.growth).stretch, 0) << "no growing column";
    }
}

}  // namespace
}  // namespace dscalc
