// Orbits read from the catalogue: a pasted line or a pair picked from the
// observer's copy fills the element fields, and the figures they get give
// the rows the published elements give, whatever units the line uses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/datafiles.h"
#include "common/sky/orbit_catalogue.h"
#include "common/testing/catalogue_lines.h"
#include "common/testing/scripted_dialogs.h"
#include "orbitpos/ephemeris.h"
#include "orbitpos/frmephemeris.h"

namespace dscalc {
namespace {

using testing::CatalogueFields;
using testing::CatalogueLine;
using testing::PutAt;
using testing::ScriptedDialogs;
using Texts = std::vector<std::string>;

TEST(CatalogueOrbitRows, EveryUnitGivesTheRowsOfTheElements) {
    const std::vector<CatalogueFields> lines = {
        {},
        {.period = "15202.47604", .periodUnit = 'd'},
        {.period = "   0.416230", .periodUnit = 'c'},
        {.axis = "907.00000", .axisUnit = 'm'},
        {.axis = "   907000", .axisUnit = 'u'},
        {.periastron = "27441.470216", .periastronUnit = 'd'},
        {.periastron = "2427441.4702", .periastronUnit = 'd'},
        {.periastron = "27440.970216", .periastronUnit = 'm'},
        {.period = "15202.476",
         .periodUnit = 'd',
         .axis = "907.0",
         .axisUnit = 'm',
         .periastron = " 27440.97",
         .periastronUnit = 'm'},
    };
    for (const CatalogueFields& fields : lines) {
        const ParsedCatalogueLine parsed = ParseCatalogueLine(CatalogueLine(fields));
        ASSERT_TRUE(parsed.orbit) << parsed.fault.message;
        const CatalogueElementTexts t = ElementTexts(*parsed.orbit);
        SCOPED_TRACE(t.period + " " + t.semiMajorAxis + " " + t.periastron);
        const OrbitElements elements =
            ReadElements(t.period, t.semiMajorAxis, t.inclination, t.ascendingNode, t.periastron,
                         t.eccentricity, t.argumentOfPeriastron);
        const EphemerisRow row = EphemerisRowAt(elements, 1980.0);
        EXPECT_EQ(row.positionAngle, "318.424");
        EXPECT_EQ(row.separation, "0.411");
        EXPECT_EQ(EphemerisRowAt(elements, 2026.3).positionAngle,
                  EphemerisRowAt(ReadElements("41.623", "0.907", "59.025", "23.717", "1934.008",
                                              "0.2763", "219.907"),
                                 2026.3)
                      .positionAngle);
    }
}

class CatalogueOrbits : public ::testing::Test {
protected:
    testing::TemporaryDataHome home;
    TfrmEphemeris form;

    Texts Elements() const {
        return {form.edtName.Text(),   form.edtPeriod.Text(),  form.edtSMaxis.Text(),
                form.edtInclin.Text(), form.edtAscNode.Text(), form.edtEpPeri.Text(),
                form.edtEccen.Text(),  form.edtArgPeri.Text()};
    }
    void Paste(const std::string& line) {
        ScriptedDialogs dialogs;
        dialogs.Fields("Catalogue Line", {""}, {line});
        form.btnCatalogueLine.Click();
    }
    std::string Row(const char* date) {
        form.edtDateObs.Type(date);
        ScriptedDialogs none;
        form.btnCalc.Click();
        return form.memName.Lines().back() + " " + form.memPA.Lines().back() + " " +
               form.memSep.Lines().back();
    }
};

const Texts kEtaCrB = {"TST  41AB", "41.623",   "0.907",  "59.025",
                       "23.717",    "1934.008", "0.2763", "219.907"};

TEST_F(CatalogueOrbits, APastedLineFillsTheElementsUntilOneIsTypedOver) {
    EXPECT_EQ(form.lblOrbitSource.Caption(), "Elements typed");
    Paste(CatalogueLine({.period = "15202.47604",
                         .periodUnit = 'd',
                         .axis = "907.00000",
                         .axisUnit = 'm',
                         .periastron = "27440.970216",
                         .periastronUnit = 'm'}));
    // The converted values whole: the shortest texts that read back to them.
    EXPECT_EQ(Elements(), (Texts{"TST  41AB", "41.62300000037902", "0.907", "59.025", "23.717",
                                 "1934.0079999996055", "0.2763", "219.907"}));
    EXPECT_EQ(form.edtRA.Text(), "15 23 20.00");
    EXPECT_EQ(form.edtDec.Text(), "+30 17 40.0");
    EXPECT_EQ(form.lblOrbitSource.Caption(),
              "TST  41AB, WDS 15232+3017, grade 1, Tst2026, EQNX 2000; ascending node identified");
    ASSERT_TRUE(form.LoadedOrbit());
    EXPECT_EQ(form.LoadedOrbit()->reference, "Tst2026");
    EXPECT_EQ(form.LoadedOrbit()->periodUnit, 'd');
    EXPECT_EQ(Row("1980"), "TST  41AB 318.424 0.411");
    // The box on: the angle of the equinox of 1980, as the keepers publish.
    form.chkOfDate.SetChecked(true);
    EXPECT_EQ(Row("1980"), "TST  41AB 318.524 0.411");
    form.chkOfDate.SetChecked(false);

    // The name and the date are not elements; an element typed over is.
    form.edtName.Type("eta CrB");
    EXPECT_TRUE(form.LoadedOrbit());
    form.edtEccen.Type("0.2763");  // the same figure again
    EXPECT_TRUE(form.LoadedOrbit());
    form.edtEccen.Type("0.27630");
    EXPECT_FALSE(form.LoadedOrbit());
    EXPECT_EQ(form.lblOrbitSource.Caption(), "Elements typed");
    form.edtEccen.Type("0.2763");  // back as it was: still typed
    EXPECT_FALSE(form.LoadedOrbit());
}

// GJ 13 (P 411.4 d, T 34233.3 d): the fields' figures, typed back by hand,
// give the keepers' 74.3° and 0.004" for 2009.0, as the line does.
TEST_F(CatalogueOrbits, ARealLineTypedBackGivesTheSameRows) {
    Paste(testing::kGj13);
    EXPECT_EQ(Elements(), (Texts{"GJ 13", "1.1263758716080785", "0.02098", "74.7", "352.3",
                                 "1952.603413691308", "0.57", "4.7"}));
    EXPECT_EQ(Row("2009.0"), "GJ 13 74.239 0.004");
    const Texts typed = Elements();
    for (ui::Edit* field : {&form.edtPeriod, &form.edtSMaxis, &form.edtInclin, &form.edtAscNode,
                            &form.edtEpPeri, &form.edtEccen, &form.edtArgPeri}) {
        const std::string text = field->Text();
        field->Type("");
        field->Type(text);
    }
    EXPECT_FALSE(form.LoadedOrbit());
    EXPECT_EQ(Elements(), typed);
    EXPECT_EQ(Row("2009.0"), "GJ 13 74.239 0.004");
    // A line without an equinox is turned from 2000 all the same, as the
    // keepers turn every orbit: 0.006° at 0 h 17 m, -52° over nine years.
    Paste(testing::kGj13);
    form.chkOfDate.SetChecked(true);
    EXPECT_EQ(Row("2009.0"), "GJ 13 74.245 0.004");
}

// Typed elements are taken to be of 2000; with the box on they need the
// star's place, typed as a decimal or in parts.
TEST_F(CatalogueOrbits, ThePaOfDateOfTypedElements) {
    Paste(CatalogueLine());
    form.edtEccen.Type("0.27630");  // typed over: no catalogue orbit
    form.edtRA.Type("");
    form.edtDec.Type("");
    form.chkOfDate.SetChecked(true);
    form.edtDateObs.Type("1980");
    {
        ScriptedDialogs dialogs;
        dialogs.Message(
            "The PA for the equinox of date needs the star's place: type its RA and Dec for 2000, "
            "or take the orbit from the catalogue",
            "Erroneous input value");
        form.btnCalc.Click();
        dialogs.ExpectDone();
    }
    form.edtRA.Type("15.388888888888889");
    form.edtDec.Type("30:17:40");
    EXPECT_EQ(Row("1980"), "TST  41AB 318.524 0.411");
    form.edtDec.Type("30 61 0");
    ScriptedDialogs dialogs;
    dialogs.Message("The Dec: minutes and seconds lie in [0, 60)", "Erroneous input value");
    form.btnCalc.Click();
    dialogs.ExpectDone();
}

// A line that is not an orbit: its box, and nothing has changed.
TEST_F(CatalogueOrbits, ALineThatIsNotAnOrbitChangesNothing) {
    Paste(CatalogueLine());
    const Texts before = Elements();
    std::string bad = CatalogueLine();
    PutAt(bad, 93, "x");
    ScriptedDialogs dialogs;
    dialogs.Fields("Catalogue Line", {""}, {bad})
        .Message(
            "Column 93 (the period's unit) holds 'x': the catalogue's units are m, h, d, y "
            "and c. ",
            "Orbit Catalogue");
    form.btnCatalogueLine.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(Elements(), before);
    EXPECT_TRUE(form.LoadedOrbit());
    EXPECT_EQ(form.LoadedOrbit()->periodUnit, 'y');

    // Cancelled, nothing either.
    dialogs.CancelFields("Catalogue Line", {""});
    form.btnCatalogueLine.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(Elements(), before);
}

// A small catalogue: the made-up pair with two orbits, and two more pairs.
std::string SmallCatalogue() {
    std::string second = CatalogueLine({.period = "  42.000000"});
    PutAt(second, 229, "2024");
    PutAt(second, 234, "2");
    PutAt(second, 238, "Oth2020");
    std::string other = CatalogueLine({.period = "    100.000"});
    PutAt(other, 20, "00001-0001");
    PutAt(other, 31, "XYZ   7       ");
    std::string noDiscoverer = CatalogueLine({.period = "    200.000"});
    PutAt(noDiscoverer, 20, "00002+0002");
    PutAt(noDiscoverer, 31, std::string(14, ' '));
    return "Sixth catalogue of orbits, made up for a test\r\n\r\n" + CatalogueLine() + "\r\n" +
           second + "\r\n" + other + "\r\n" + noDiscoverer + "\r\n";
}

TEST_F(CatalogueOrbits, APairPickedWithTheOrbitChosen) {
    testing::WriteFileBytes(OrbitCatalogueFilePath(), SmallCatalogue());
    {
        ScriptedDialogs dialogs;
        dialogs.Pick("Pick from Catalogue", "xyz7",
                     "XYZ   7         00001-0001  grade 1, Tst2026, P 100 y, last observed 2025");
        form.btnPickOrbit.Click();
        dialogs.ExpectDone();
        EXPECT_EQ(dialogs.LastPickList().items.size(), 1u);
    }
    EXPECT_EQ(form.edtName.Text(), "XYZ   7");
    EXPECT_EQ(form.edtPeriod.Text(), "100");
    {
        ScriptedDialogs dialogs;
        dialogs.Pick("Pick from Catalogue", "15232", "TST  41AB       15232+3017  2 orbits")
            .Pick("Orbits of TST  41AB", "", "grade 2, Oth2020, P 42 y, last observed 2024");
        form.btnPickOrbit.Click();
        dialogs.ExpectDone();
        EXPECT_EQ(dialogs.LastPickList().items,
                  (Texts{"grade 1, Tst2026, P 41.623 y, last observed 2025",
                         "grade 2, Oth2020, P 42 y, last observed 2024"}));
    }
    EXPECT_EQ(form.edtPeriod.Text(), "42");
    ASSERT_TRUE(form.LoadedOrbit());
    EXPECT_EQ(form.LoadedOrbit()->reference, "Oth2020");
    EXPECT_EQ(form.lblOrbitSource.Caption(),
              "TST  41AB, WDS 15232+3017, grade 2, Oth2020, EQNX 2000; ascending node identified");
    {
        // A pair without a discoverer designation is named by its WDS one;
        // the orbits of a pair can be searched.
        ScriptedDialogs dialogs;
        dialogs.Pick("Pick from Catalogue", "00002",
                     "                00002+0002  grade 1, "
                     "Tst2026, P 200 y, last observed 2025");
        form.btnPickOrbit.Click();
        dialogs.Pick("Pick from Catalogue", "tst41", "TST  41AB       15232+3017  2 orbits")
            .Pick("Orbits of TST  41AB", "TST2026",
                  "grade 1, Tst2026, P 41.623 y, last observed 2025");
        form.btnPickOrbit.Click();
        dialogs.ExpectDone();
        EXPECT_EQ(dialogs.LastPickList().items.size(), 1u);
    }
    EXPECT_EQ(Elements(), kEtaCrB);
    EXPECT_EQ(Row("1980"), "TST  41AB 318.424 0.411");
}

// Lines of incomplete elements are listed, never left out, but give no
// orbit when picked.
TEST_F(CatalogueOrbits, IncompleteElementsAreListedButNotPicked) {
    testing::WriteFileBytes(OrbitCatalogueFilePath(), SmallCatalogue() + testing::kSkw1Incomplete +
                                                          "\n" + testing::kCou66Incomplete + "\n");
    ScriptedDialogs dialogs;
    const std::string skw =
        "SKW   1Aa,Ab    00114+5850  grade 5, SKW2005, incomplete elements (the time of "
        "periastron is missing)";
    dialogs.Pick("Pick from Catalogue", "skw", skw)
        .Message(
            "SKW   1Aa,Ab SKW2005 (line 7 of the catalogue) has incomplete elements: the "
            "time of periastron is missing. It gives no ephemeris. ",
            "Orbit Catalogue");
    form.btnPickOrbit.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(dialogs.LastPickList().items, Texts{skw});
    EXPECT_FALSE(form.LoadedOrbit());
}

TEST_F(CatalogueOrbits, CancelledPicksChangeNothing) {
    testing::WriteFileBytes(OrbitCatalogueFilePath(), SmallCatalogue());
    const Texts before = Elements();
    ScriptedDialogs dialogs;
    dialogs.CancelPick("Pick from Catalogue", "TST");
    form.btnPickOrbit.Click();
    dialogs.Pick("Pick from Catalogue", "TST", "TST  41AB       15232+3017  2 orbits")
        .CancelPick("Orbits of TST  41AB", "");
    form.btnPickOrbit.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(Elements(), before);
    EXPECT_FALSE(form.LoadedOrbit());
}

// However many pairs match, the list holds at most 200 and says how many
// more matched.
TEST_F(CatalogueOrbits, TheListIsBounded) {
    std::string text;
    for (int i = 0; i < 250; ++i) {
        std::string line = CatalogueLine();
        PutAt(line, 31, "ZZZ" + std::to_string(1000 + i));
        text += line + "\n";
    }
    testing::WriteFileBytes(OrbitCatalogueFilePath(), text);
    ScriptedDialogs dialogs;
    dialogs.CancelPick("Pick from Catalogue", "zzz");
    form.btnPickOrbit.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(dialogs.LastPickList().items.size(), 200u);
    EXPECT_EQ(dialogs.LastPickList().more, 50u);
    EXPECT_EQ(ui::MoreMatchedLine(50), "… and 50 more matched: type more to narrow the list");
}

// The file is read again only when it has changed.
TEST_F(CatalogueOrbits, TheCatalogueIsKeptWhileTheFileStaysTheSame) {
    const std::filesystem::path path = OrbitCatalogueFilePath();
    testing::WriteFileBytes(path, SmallCatalogue());
    const auto listed = [this](const std::string& search) {
        ScriptedDialogs dialogs;
        dialogs.CancelPick("Pick from Catalogue", search);
        form.btnPickOrbit.Click();
        return dialogs.LastPickList().items.size();
    };
    EXPECT_EQ(listed("xyz"), 1u);
    // The same bytes but for one letter, with the old modification time: kept.
    const auto modified = std::filesystem::last_write_time(path);
    std::string renamed = SmallCatalogue();
    renamed.replace(renamed.find("XYZ"), 3, "QQQ");
    testing::WriteFileBytes(path, renamed);
    std::filesystem::last_write_time(path, modified);
    EXPECT_EQ(listed("xyz"), 1u);
    // Its time changed: read again.
    std::filesystem::last_write_time(path, modified + std::chrono::seconds(2));
    EXPECT_EQ(listed("xyz"), 0u);
    EXPECT_EQ(listed("qqq"), 1u);
}

// A catalogue file that cannot be read: a box naming its full path and how
// to get it, and nothing changes.
TEST_F(CatalogueOrbits, AFileThatCannotBeReadGetsItsBox) {
    const std::filesystem::path path = OrbitCatalogueFilePath();
    const std::string advice =
        "\nSave the catalogue keepers' text version of the orbit catalogue (the Sixth Catalog "
        "of Orbits of Visual Binary Stars) under that name.";
    const auto refused = [&](const std::string& problem) {
        const Texts before = Elements();
        ScriptedDialogs dialogs;
        dialogs.Message("The orbit catalogue cannot be read. \n" + path.string() + problem + advice,
                        "Orbit Catalogue");
        form.btnPickOrbit.Click();
        dialogs.ExpectDone();
        EXPECT_EQ(Elements(), before);
    };
    refused(" is missing.");
    testing::WriteFileBytes(path, "no orbit here\n");
    refused(" holds no orbit of the catalogue.");
    // 100 MB, sparse: never read.
    std::filesystem::resize_file(path, 100u * 1024 * 1024);
    refused(" is too large to be the orbit catalogue (over 16 MB; the catalogue is about 1 MB).");
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    refused(" is not a plain file.");
}

}  // namespace
}  // namespace dscalc
