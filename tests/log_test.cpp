// Every window that adds to the measures log, after its worked example:
// each adds one row, below the rows the others added, holding the figures
// the window shows.
#include "common/measures/log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/measures/addtolog.h"
#include "common/testing/measure_rows.h"
#include "common/testing/scripted_dialogs.h"
#include "common/ui/add_to_log_prompt.h"
#include "common/ui/names.h"
#include "tools/build/windows.h"

namespace dscalc {
namespace {

using measures::Column;
using measures::IndexOf;

ui::Command* AddToLogCommand(const ui::Form& form) {
    for (ui::Command* command : form.Commands()) {
        if (command->Caption() == measures::kAddToLogCaption) return command;
    }
    return nullptr;
}

// Whether the copied results list this figure as a value of their own.
bool Shows(const std::string& results, const std::string& figure) {
    return results.find("\t" + figure + "\n") != std::string::npos;
}

TEST(MeasuresLog, EachWorkedReductionAddsItsRowAsTheWindowShowsIt) {
    testing::TemporaryDataHome home;
    std::vector<std::string> programs;
    for (const tools::WindowEntry& window : tools::AllWindows()) {
        const std::unique_ptr<ui::Form> form = window.make();
        ui::Command* add = AddToLogCommand(*form);
        if (!add || !window.example) continue;
        SCOPED_TRACE(window.program);
        EXPECT_FALSE(add->Enabled()) << "nothing to add before a reduction";
        window.example(*form);
        ASSERT_TRUE(add->Enabled()) << "the worked example ends with results";

        // A designation of each window's own, so that the rows tell apart.
        const std::string wds = "0000" + std::to_string(programs.size() + 1) + "+0000";
        const measures::LogFields last = measures::LastLogFields();
        testing::ScriptedDialogs dialogs;
        // The notes open empty, but for the camera measures: with the
        // calibration they stand on (and the speckle measure's Δm and reference).
        const std::string ownNote =
            window.program == "framemeasure" ? "Calibration 0.2100\"/px, west 98.50°, typed"
            : window.program == "closepair"
                ? "dm 0.79, reference star; Calibration 0.1800\"/px, west 0.00°, typed"
                : last.notes;
        dialogs.Fields("Add to Log", {last.wds, last.discoverer, last.aperture, ownNote},
                       {wds, "STF 1110 AB", "200", ""});
        add->Run();
        dialogs.ExpectDone();
        programs.push_back(window.program);

        const std::vector<measures::Row> log = testing::LoggedRows();
        ASSERT_EQ(log.size(), programs.size());
        const measures::Row& row = log.back();
        EXPECT_EQ(row[IndexOf(Column::Wds)], wds);
        EXPECT_EQ(row[IndexOf(Column::Calculator)], window.program);
        const std::string results = ui::ResultsText(*form);
        for (Column shown : {Column::PositionAngle, Column::Separation})
            EXPECT_TRUE(Shows(results, row[IndexOf(shown)]))
                << row[IndexOf(shown)] << " not among\n"
                << results;
        // The epoch to one figure more than the window shows it.
        const std::string epoch = row[IndexOf(Column::Epoch)];
        const std::size_t at = results.find("Epoch\t");
        ASSERT_NE(at, std::string::npos) << results;
        const double shown = std::stod(results.substr(at + 6));
        EXPECT_LE(std::abs(std::stod(epoch) - shown), 0.00051) << epoch << " against " << shown;
    }
    EXPECT_GE(programs.size(), 2u) << "the filar and the ring reduction both add to the log";
    for (std::size_t i = 0; i < programs.size(); ++i) {
        EXPECT_EQ(measures::ReadLog().at(i)[IndexOf(Column::Calculator)], programs[i]);
    }
}

}  // namespace
}  // namespace dscalc
