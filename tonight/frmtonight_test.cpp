#include "tonight/frmtonight.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/datafiles.h"
#include "common/sky/current_pair.h"
#include "common/sky/sun.h"
#include "common/sky/wds_catalogue.h"
#include "common/testing/catalogue_lines.h"
#include "common/testing/scripted_dialogs.h"
#include "common/testing/wds_lines.h"
#include "common/timescales.h"

namespace dscalc {
namespace {

namespace fs = std::filesystem;

class Tonight : public ::testing::Test {
protected:
    testing::TemporaryDataHome home;
    testing::ScriptedDialogs dialogs;

    void WriteCatalogue(const std::string& text) {
        fs::create_directories(WdsCatalogueFilePath().parent_path());
        testing::WriteFileBytes(WdsCatalogueFilePath(), text);
    }
    void WriteLondon() { WriteLocationFile({"51.50000", "-0.12000", "0.00000", "0.00000"}); }
    static std::string Bright() {
        return testing::CastorLine() + "\n" + testing::GammaVirginisLine() + "\n" +
               testing::EpsilonLyrae12Line() + "\n" + testing::EpsilonLyrae34Line() + "\n";
    }
    static std::vector<std::string> Column(const TfrmTonight& form, std::size_t column) {
        std::vector<std::string> cells;
        for (std::size_t place = 0; place < form.tblPairs.RowCount(); ++place)
            cells.push_back(form.tblPairs.RowAt(place)[column]);
        return cells;
    }
};

TEST_F(Tonight, CastorInMarchAt51NorthTransitsAsItsPlaceOfDateSaysAndIsFilteredByAperture) {
    WriteLondon();
    WriteCatalogue(Bright() + "a header line\n" + testing::CastorLine().substr(0, 50) + "\n");
    TfrmTonight form;
    form.edtDate.SetText("2026-03-15");
    form.btnList.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.lblCatalogue.Caption(), "4 pairs, 2 lines not read; no orbit catalogue");
    EXPECT_EQ(Column(form, 1),
              (std::vector<std::string>{"STF1110 AB", "STF1670 AB", "STF2382 AB", "STF2383 CD"}))
        << "in order of transit";
    // Castor's transit from its place of the date, independently worked out.
    const double noon = JulianDate(2026, 3, 15, Real(12.0)).Value();
    const Equatorial ofDate =
        PrecessFromJ2000({7 + 34 / 60.0 + 35.86 / 3600, 31 + 53 / 60.0 + 17.8 / 3600}, noon + 0.5);
    const double transit = TransitAfter(ofDate.rightAscension, -0.12, noon);
    const ui::Table::Cells& castor = form.tblPairs.RowAt(0);
    EXPECT_EQ(castor[13], ClockTime(transit, 0));
    EXPECT_EQ(castor[13], "20:03");
    EXPECT_EQ(castor[14], "70");
    EXPECT_EQ(castor[4], "1.04");
    EXPECT_EQ(castor[11], "07 34 35.9");
    EXPECT_EQ(castor[12], "+31 53 18");
    // 100 mm splits 1.16″ × max(1, Δm): all four; 20 mm (5.8″) none of them.
    form.edtAperture.Type("100");
    EXPECT_EQ(form.tblPairs.RowCount(), 4u);
    EXPECT_EQ(form.tblPairs.RowAt(0)[16], "yes");
    form.edtAperture.Type("20");
    EXPECT_EQ(form.tblPairs.RowCount(), 0u);
    EXPECT_EQ(form.lblCount.Caption(), "0 pairs kept.");
    // A filter that is not a number leaves the list and says why.
    form.edtAperture.Type("");
    form.edtMag.Type("5,2");
    EXPECT_EQ(form.tblPairs.RowCount(), 4u);
    EXPECT_EQ(form.lblCount.Caption(), "'5,2' is not a valid number. The list is as it was.");
    form.edtMag.Type("5.2");
    EXPECT_EQ(Column(form, 1), (std::vector<std::string>{"STF1110 AB", "STF1670 AB"}));
    form.edtSearch.Type("stf 1670");
    EXPECT_EQ(Column(form, 1), (std::vector<std::string>{"STF1670 AB"}));
    form.edtSearch.Type("18443");
    EXPECT_EQ(form.tblPairs.RowCount(), 0u) << "epsilon Lyrae is fainter than 5.2";
    form.edtMag.Type("");
    EXPECT_EQ(Column(form, 1), (std::vector<std::string>{"STF2382 AB", "STF2383 CD"}));
}

TEST_F(Tonight, ThePredictedOrbitIsShownForAPairOfTheOrbitCatalogue) {
    WriteLondon();
    // The orbit catalogue's test line is that of a pair at 15232+3017.
    testing::WdsLineFields fields;
    fields.wds = "15232+3017";
    fields.discoverer = "TST  41";
    fields.position = "152312.00+301700.0";
    WriteCatalogue(testing::WdsLine(fields) + "\n" + testing::CastorLine() + "\n");
    testing::WriteFileBytes(OrbitCatalogueFilePath(), testing::CatalogueLine() + "\n");
    TfrmTonight form;
    form.edtDate.SetText("2026-03-15");
    form.radOrbits.SetChecked(true);
    form.radAll.SetChecked(false);
    form.btnList.Click();
    ASSERT_EQ(form.tblPairs.RowCount(), 1u);
    EXPECT_EQ(form.tblPairs.RowAt(0)[0], "15232+3017");
    EXPECT_FALSE(form.tblPairs.RowAt(0)[8].empty());
    EXPECT_FALSE(form.tblPairs.RowAt(0)[9].empty());
}

TEST_F(Tonight, WhatCannotBeReadGetsItsBox) {
    TfrmTonight form;
    EXPECT_EQ(form.lblSite.Caption(), "No location file: type the site.");
    form.edtDate.SetText("2026-02-30");
    dialogs.Message("'2026-02-30' is not a date: type it as yyyy-mm-dd. ", "Input Error");
    form.btnList.Click();
    form.edtDate.SetText("2026-03-15");
    dialogs.Message("The site is not known: there is no location file to read. \n" +
                        LocationFilePath().string() +
                        " is missing.\nCreate it with Geographical Location File (sitefile).",
                    "Double Stars Tonight");
    form.btnList.Click();
    WriteLondon();
    dialogs.Message("The double-star catalogue cannot be read. \n" +
                        WdsCatalogueFilePath().string() + " is missing.\n" +
                        WdsCatalogueFile::HowToGet(),
                    "Double Star Catalogue");
    form.btnList.Click();
    dialogs.ExpectDone();
}

// A second site planned from the window: typed for this plan, said on the
// night's line, the location file untouched; Location File brings the
// file's site back, and untouched fields follow the file as it changes.
TEST_F(Tonight, ASiteTypedForThisPlanLeavesTheLocationFileAsItIs) {
    WriteLondon();
    WriteCatalogue(Bright());
    const std::string london = testing::ReadFileBytes(LocationFilePath());
    TfrmTonight form;
    EXPECT_EQ((std::vector<std::string>{form.edtLatitude.Text(), form.edtLongitude.Text(),
                                        form.edtTimeZone.Text()}),
              (std::vector<std::string>{"51.5", "-0.12", "0"}));
    EXPECT_FALSE(form.chkDaylightSaving.Checked());
    EXPECT_EQ(form.lblSite.Caption(), "Site: the location file's");
    form.edtDate.SetText("2026-03-15");
    form.btnList.Click();
    EXPECT_TRUE(
        form.lblNight.Caption().starts_with("Site 51.5, -0.12, UT+0.0 (location file): Sunset "))
        << form.lblNight.Caption();
    const std::string londonNight = form.lblNight.Caption();

    // Cape Town: gamma Virginis up, the night's times two hours on the clock.
    form.edtLatitude.Type("-33.9");
    form.edtLongitude.Type("18.4");
    form.edtTimeZone.Type("2");
    form.btnList.Click();
    dialogs.ExpectDone();
    EXPECT_TRUE(form.lblNight.Caption().starts_with("Site -33.9, 18.4, UT+2.0 (typed): Sunset "))
        << form.lblNight.Caption();
    EXPECT_EQ(form.lblSite.Caption(), "Site: typed for this plan only");
    EXPECT_EQ(Column(form, 1), std::vector<std::string>{"STF1670 AB"})
        << "the one far enough south";
    EXPECT_EQ(testing::ReadFileBytes(LocationFilePath()), london);

    const struct {
        const char* field;
        const char* text;
        const char* box;
    } wrong[] = {
        {"latitude", "52,1", "'52,1' is not a valid number. "},
        {"latitude", "-90.5", "The latitude must lie between -90 and 90 degrees. "},
        {"longitude", "181", "The longitude must lie between -180 and 180 degrees. "},
        {"zone", "15", "The time zone must lie between -12 and 14 hours. "},
    };
    for (const auto& c : wrong) {
        ui::Edit& field = std::string(c.field) == "latitude"    ? form.edtLatitude
                          : std::string(c.field) == "longitude" ? form.edtLongitude
                                                                : form.edtTimeZone;
        const std::string before = field.Text();
        field.Type(c.text);
        dialogs.Message(c.box, "Input Error");
        form.btnList.Click();
        dialogs.ExpectDone();
        field.Type(before);
    }

    form.btnFileSite.Click();
    EXPECT_EQ(form.edtLatitude.Text(), "51.5");
    EXPECT_EQ(form.edtTimeZone.Text(), "0");
    // sitefile writes another site while the window is open: the file's
    // fields follow it at the next List.
    WriteLocationFile({"51.50000", "-0.12000", "0.00000", "1.00000"});
    form.btnList.Click();
    EXPECT_TRUE(form.chkDaylightSaving.Checked());
    EXPECT_TRUE(form.lblNight.Caption().starts_with("Site 51.5, -0.12, UT+1.0 (location file): "));
    EXPECT_NE(form.lblNight.Caption(), londonNight);
    std::filesystem::remove(LocationFilePath());
    dialogs.Message("There is no location file to read; the site is as it was. \n" +
                        LocationFilePath().string() +
                        " is missing.\nCreate it with Geographical Location File (sitefile).",
                    "Double Stars Tonight");
    form.btnFileSite.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.edtLatitude.Text(), "51.5");
}

TEST_F(Tonight, AtThePoleTheTableSaysWhatTheSunDoes) {
    WriteLocationFile({"89.00000", "0.00000", "0.00000", "0.00000"});
    WriteCatalogue(Bright());
    TfrmTonight form;
    form.edtDate.SetText("2026-06-21");
    form.btnList.Click();
    EXPECT_EQ(
        form.lblNight.Caption(),
        "Site 89, 0, UT+0.0 (location file): The Sun does not set this night: no dark hours.");
    EXPECT_EQ(form.tblPairs.RowCount(), 0u);
    EXPECT_EQ(form.lblCount.Caption(), "No pair is listed: the night has no dark hours.");
    form.edtDate.SetText("2026-12-21");
    form.btnList.Click();
    EXPECT_EQ(form.lblNight.Caption(),
              "Site 89, 0, UT+0.0 (location file): The Sun does not rise: dark all 24 hours.");
    // Castor (+31.9°) and epsilon Lyrae (+39.6°) stay above 30° all day,
    // gamma Virginis (−1.5°) never rises. In order of transit after noon.
    EXPECT_EQ(Column(form, 1),
              (std::vector<std::string>{"STF2382 AB", "STF2383 CD", "STF1110 AB"}));
    EXPECT_EQ(Column(form, 15), (std::vector<std::string>{"24.0", "24.0", "24.0"}));
}

TEST_F(Tonight, ObserveThisPairKeepsTheSelectedPairAndADamagedFileIsIgnoredThenRewritten) {
    WriteLondon();
    WriteCatalogue(Bright());
    TfrmTonight form;
    EXPECT_EQ(form.lblCurrent.Caption(), "");
    form.edtDate.SetText("2026-03-15");
    form.btnList.Click();
    // Enter on a row presses Observe This Pair.
    EXPECT_EQ(form.tblPairs.EnterButton(), &form.btnObserve);
    dialogs.Message("Select the pair to observe. ", "Observe This Pair");
    form.btnObserve.Click();
    dialogs.ExpectDone();
    form.tblPairs.Select({1});
    form.btnObserve.Click();
    EXPECT_EQ(form.lblCurrent.Caption(), "Current pair: STF1670 AB (WDS 12417-0127)");
    EXPECT_EQ(testing::ReadFileBytes(CurrentPairFilePath()),
              "wds,discoverer,ra2000,dec2000,pmra,pmdec\r\n"
              "12417-0127,STF1670 AB,12 41 41.5,-01 26 57,-615,61\r\n");
    const ReadCurrentPairResult read = ReadCurrentPair();
    ASSERT_TRUE(read.pair);
    EXPECT_EQ(read.pair->declination, "-01 26 57");
    EXPECT_EQ(read.pair->properMotionRA, "-615");
    // A file of the four columns written before the proper motion was kept.
    testing::WriteFileBytes(CurrentPairFilePath(),
                            "wds,discoverer,ra2000,dec2000\r\n"
                            "12417-0127,STF1670 AB,12 41 41.5,-01 26 57\r\n");
    const ReadCurrentPairResult older = ReadCurrentPair();
    ASSERT_TRUE(older.pair);
    EXPECT_EQ(older.pair->declination, "-01 26 57");
    EXPECT_EQ(older.pair->properMotionRA, "");
    // Damaged: said, ignored, and replaced whole at the next choice.
    testing::WriteFileBytes(CurrentPairFilePath(), "wds,discoverer\r\n\"broken");
    TfrmTonight again;
    EXPECT_EQ(again.lblCurrent.Caption(),
              "The current-pair file does not read; it is ignored until the next choice.");
    EXPECT_FALSE(ReadCurrentPair().pair);
    again.edtDate.SetText("2026-03-15");
    again.btnList.Click();
    again.tblPairs.Select({0});
    again.btnObserve.Click();
    EXPECT_EQ(again.lblCurrent.Caption(), "Current pair: STF1110 AB (WDS 07346+3153)");
    EXPECT_FALSE(ReadCurrentPair().damaged);
}

}  // namespace
}  // namespace dscalc
