// dscalc plan and dscalc lookup against the tonight window.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run.h"
#include "common/datafiles.h"
#include "common/sky/wds_catalogue.h"
#include "common/testing/scripted_dialogs.h"
#include "common/testing/wds_lines.h"
#include "tonight/frmtonight.h"

namespace dscalc {
namespace {

struct Result {
    int status;
    std::string out, err;
};

Result Dscalc(const std::vector<std::string>& arguments) {
    std::istringstream in;
    std::ostringstream out, err;
    const int status = cli::Run(arguments, in, out, err);
    return {status, out.str(), err.str()};
}

class PlanCommand : public ::testing::Test {
protected:
    PlanCommand() {
        WriteLocationFile({"51.50000", "-0.12000", "1.00000", "0.00000"});
        std::filesystem::create_directories(WdsCatalogueFilePath().parent_path());
        std::string text = "a header\n";
        // Bright pairs and generated ones all over the sky.
        text += testing::CastorLine() + "\n" + testing::GammaVirginisLine() + "\n" +
                testing::EpsilonLyrae12Line() + "\n" + testing::EpsilonLyrae34Line() + "\n";
        for (int i = 0; i < 240; ++i) {
            testing::WdsLineFields f;
            const int hours = i % 24, degrees = (i * 7) % 90 - 30;
            const auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
            const std::string sign = degrees < 0 ? "-" : "+";
            f.wds = two(hours) + "000" + sign + two(std::abs(degrees)) + "00";
            f.discoverer = "TST" + std::to_string(i);
            f.lastSep = std::to_string(i % 30) + ".5";
            f.magA = std::to_string(4 + i % 6) + ".00";
            f.magB = std::to_string(5 + i % 7) + ".50";
            f.lastYear = std::to_string(1950 + i % 70);
            f.position = two(hours) + "0000.00" + sign + two(std::abs(degrees)) + "0000.0";
            text += testing::WdsLine(f) + "\n";
        }
        testing::WriteFileBytes(WdsCatalogueFilePath(), text);
    }
    testing::TemporaryDataHome home;
    testing::ScriptedDialogs dialogs;
};

TEST_F(PlanCommand, GivesTheWindowsPairsInTheWindowsOrder) {
    TfrmTonight form;
    form.edtDate.SetText("2026-03-15");
    form.btnList.Click();
    const struct {
        std::vector<std::pair<ui::Edit*, std::string>> typed;
        std::vector<std::string> options;
    } cases[] = {
        {{}, {}},
        {{{&form.edtMinAlt, "45"}, {&form.edtAperture, "60"}},
         {"--min-alt", "45", "--aperture", "60"}},
        {{{&form.edtMag, "7.5"},
          {&form.edtDeltaMag, "1.2"},
          {&form.edtMinSep, "3"},
          {&form.edtMaxSep, "20"}},
         {"--mag", "7.5", "--delta-mag", "1.2", "--min-sep", "3", "--max-sep", "20"}},
        {{{&form.edtLastBefore, "1990"}, {&form.edtSearch, "tst 1"}},
         {"--last-before", "1990", "--search", "tst 1"}},
    };
    for (const auto& c : cases) {
        for (ui::Edit* field :
             {&form.edtMinAlt, &form.edtAperture, &form.edtMag, &form.edtDeltaMag, &form.edtMinSep,
              &form.edtMaxSep, &form.edtLastBefore, &form.edtSearch})
            field->Type(field == &form.edtMinAlt ? "30" : "");
        for (const auto& [field, text] : c.typed) field->Type(text);
        std::string shown;
        for (std::size_t place = 0; place < form.tblPairs.RowCount(); ++place) {
            const ui::Table::Cells& row = form.tblPairs.RowAt(place);
            for (std::size_t i = 0; i < row.size(); ++i) shown += (i ? "\t" : "") + row[i];
            shown += "\n";
        }
        std::vector<std::string> arguments = {"plan", "--date", "2026-03-15"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const Result plan = Dscalc(arguments);
        EXPECT_EQ(plan.status, cli::kAllGiven) << plan.err;
        EXPECT_EQ(plan.out, shown) << c.options.size();
        EXPECT_GT(form.tblPairs.RowCount(), 0u) << c.options.size();
    }
    const Result plan = Dscalc({"plan", "--date", "2026-03-15", "--lat", "51.5", "--long", "-0.12",
                                "--zone", "1", "--aperture", "20"});
    EXPECT_EQ(
        plan.err,
        "dscalc plan: 1 lines of the catalogue not in its layout passed over\n"
        "dscalc plan: At latitude 51.50000, longitude -0.12000, time zone 1.0, daylight saving 0 "
        "(--lat, --long, --zone given, the rest the location file): Sunset 19:05, nautical "
        "twilight ends 20:17, astronomical 20:58; it begins "
        "05:20, nautical 06:00, sunrise 07:12. Dark (Sun below -18°) 20:58 to 05:20.\n");
    EXPECT_EQ(plan.out.find("STF1110"), std::string::npos) << "Castor's 5.7″ is below 20 mm's";
}

TEST_F(PlanCommand, RefusesWhatItCannotRead) {
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string err;
    } cases[] = {
        {{"plan", "--date", "2026-13-01"},
         cli::kRefused,
         "dscalc plan: '2026-13-01' is not a date: type it as yyyy-mm-dd.\n"},
        {{"plan", "--mag", "x"},
         cli::kUsage,
         "dscalc plan: --mag: 'x' is not a number\nTry 'dscalc plan --help' for more.\n"},
        {{"plan", "--aperture", "0"},
         cli::kRefused,
         "dscalc plan: The aperture must be more than 0 mm.\n"},
        {{"plan", "stray"},
         cli::kUsage,
         "dscalc plan: 'stray': the filters are options\nTry 'dscalc plan --help' for more.\n"},
        {{"lookup"},
         cli::kUsage,
         "dscalc lookup: no designation given\nTry 'dscalc lookup --help' for more.\n"},
    };
    for (const auto& c : cases) {
        const Result result = Dscalc(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.arguments[1];
        EXPECT_EQ(result.err, c.err);
    }
    std::filesystem::remove(WdsCatalogueFilePath());
    const Result result = Dscalc({"plan", "--date", "2026-03-15"});
    EXPECT_EQ(result.status, cli::kRefused);
    EXPECT_EQ(result.err, "dscalc plan: The double-star catalogue cannot be read.  " +
                              WdsCatalogueFilePath().string() + " is missing. " +
                              WdsCatalogueFile::HowToGet() + "\n");
}

TEST_F(PlanCommand, LookupPrintsTheCataloguesLinesOfEachDesignation) {
    Result result = Dscalc({"lookup", "stf 1110 ab", "18443+3940"});
    EXPECT_EQ(result.out, testing::CastorLine() + "\n" + testing::EpsilonLyrae12Line() + "\n" +
                              testing::EpsilonLyrae34Line() + "\n");
    EXPECT_EQ(result.status, cli::kAllGiven);
    // A catalogue saved with a lone CR a line end: each line its pair's alone.
    testing::WriteFileBytes(WdsCatalogueFilePath(), "a header\r" + testing::CastorLine() + "\r" +
                                                        testing::GammaVirginisLine() + "\r");
    result = Dscalc({"lookup", "STF1110AB"});
    EXPECT_EQ(result.out, testing::CastorLine() + "\n");
    EXPECT_EQ(result.status, cli::kAllGiven);
    testing::WriteFileBytes(WdsCatalogueFilePath(), testing::GammaVirginisLine() + "\n");
    result = Dscalc({"lookup", "STF9999", "STF1670"});
    EXPECT_EQ(result.out, testing::GammaVirginisLine() + "\n");
    EXPECT_EQ(result.err, "dscalc lookup: 'STF9999' is not in the catalogue\n");
    EXPECT_EQ(result.status, cli::kRefused);
}

}  // namespace
}  // namespace dscalc
