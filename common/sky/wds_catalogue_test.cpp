#include "common/sky/wds_catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "common/datafiles.h"
#include "common/faults.h"
#include "common/testing/scripted_dialogs.h"
#include "common/testing/wds_lines.h"

namespace dscalc {
namespace {

namespace fs = std::filesystem;
using testing::WdsLine;
using testing::WdsLineFields;

TEST(ParseWdsLine, ReadsEveryColumnOfCastor) {
    const std::optional<WdsPair> pair = ParseWdsLine(testing::CastorLine());
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->wds, "07346+3153");
    EXPECT_EQ(pair->discoverer, "STF1110");
    EXPECT_EQ(pair->components, "AB");
    EXPECT_EQ(pair->DiscovererAndComponents(), "STF1110AB");
    EXPECT_EQ(pair->firstYear, 1778);
    EXPECT_EQ(pair->lastYear, 2026);
    EXPECT_EQ(pair->observations, 1577);
    EXPECT_EQ(pair->firstPositionAngle, 303);
    EXPECT_EQ(pair->lastPositionAngle, 49);
    EXPECT_EQ(pair->firstSeparation, 5.2);
    EXPECT_EQ(pair->lastSeparation, 5.7);
    EXPECT_EQ(pair->primaryMagnitude, 1.93);
    EXPECT_EQ(pair->secondaryMagnitude, 2.97);
    EXPECT_EQ(pair->spectrum, "A1V+A4Vm");
    EXPECT_EQ(pair->primaryMotionRA, -206);
    EXPECT_EQ(pair->primaryMotionDec, -148);
    EXPECT_EQ(pair->durchmusterung, "+32 1581");
    EXPECT_EQ(pair->notes, "NO V");
    EXPECT_TRUE(pair->HasOrbitNote());
    EXPECT_NEAR(pair->rightAscension, 7 + 34 / 60.0 + 35.86 / 3600, 1e-12);
    EXPECT_NEAR(pair->declination, 31 + 53 / 60.0 + 17.8 / 3600, 1e-12);
    EXPECT_FALSE(pair->positionFromDesignation);
}

TEST(ParseWdsLine, UnknownFiguresAreDotsOrBlanksAndThePositionFallsBackToTheDesignation) {
    WdsLineFields fields;
    fields.wds = "00123-2729";
    fields.components = "";
    fields.magB = ".";
    fields.lastSep = "";
    fields.motionA = "";
    fields.position = "      .         .";
    const std::optional<WdsPair> pair = ParseWdsLine(WdsLine(fields));
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->components, "");
    EXPECT_FALSE(pair->secondaryMagnitude);
    EXPECT_FALSE(pair->lastSeparation);
    EXPECT_FALSE(pair->primaryMotionRA);
    EXPECT_TRUE(pair->positionFromDesignation);
    EXPECT_NEAR(pair->rightAscension, 0 + 12.3 / 60, 1e-12);
    EXPECT_NEAR(pair->declination, -(27 + 29 / 60.0), 1e-12);
    // A line whose trailing blanks (and the position) were cut, with CR LF.
    const std::string cut = testing::CastorLine().substr(0, 111) + "\r";
    ASSERT_TRUE(ParseWdsLine(cut));
    EXPECT_TRUE(ParseWdsLine(cut)->positionFromDesignation);
}

TEST(ParseWdsLine, RefusesLinesThatDoNotFollowTheLayout) {
    const std::string castor = testing::CastorLine();
    const auto with = [](auto change) {
        WdsLineFields fields;
        change(fields);
        return WdsLine(fields);
    };
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"cut short before the notes", castor.substr(0, 80)},
        {"empty", ""},
        {"a header", std::string(130, '-')},
        {"letters in a magnitude", with([](WdsLineFields& f) { f.magA = "l.93"; })},
        {"letters in the count", with([](WdsLineFields& f) { f.observations = "12a"; })},
        {"a designation that is not one", with([](WdsLineFields& f) { f.wds = "0734A+3153"; })},
        {"an hour of 24", with([](WdsLineFields& f) { f.wds = "24000+3153"; })},
        {"a position angle of 400", with([](WdsLineFields& f) { f.lastPA = "400"; })},
        {"a negative separation", with([](WdsLineFields& f) { f.lastSep = "-1.0"; })},
        {"60 seconds in the position",
         with([](WdsLineFields& f) { f.position = "073460.00+315317.8"; })},
        {"letters in the position",
         with([](WdsLineFields& f) { f.position = "07h435.86+315317.8"; })},
        {"a shifted line", " " + castor},
        {"binary bytes", std::string(130, '\0')},
    };
    for (const auto& [what, line] : cases) EXPECT_FALSE(ParseWdsLine(line)) << what;
}

TEST(ParseWdsCatalogue, CountsWhatIsNotAPairAndKeepsEachPairsLine) {
    const std::string text = "WDS summary file\n\n" + testing::CastorLine() + "\n" +
                             testing::CastorLine().substr(0, 60) + "\n" +
                             testing::GammaVirginisLine() + "\r\n" +
                             testing::EpsilonLyrae12Line();  // no line end
    const WdsCatalogue catalogue = ParseWdsCatalogue(text);
    ASSERT_EQ(catalogue.pairs.size(), 3u);
    EXPECT_EQ(catalogue.skippedLines, 2u) << "the header and the line cut short; blank lines aside";
    EXPECT_EQ(catalogue.LineOf(catalogue.pairs[0]), testing::CastorLine());
    EXPECT_EQ(catalogue.LineOf(catalogue.pairs[1]), testing::GammaVirginisLine());
    EXPECT_EQ(catalogue.LineOf(catalogue.pairs[2]), testing::EpsilonLyrae12Line());
}

// Every line end an editor saves ends a line: LF, CR LF and a lone CR (an
// old Mac's), mixed in one file too; a blank line of any of them is blank.
TEST(ParseWdsCatalogue, ALoneCarriageReturnEndsALine) {
    const std::string lines[] = {"WDS summary file", "", testing::CastorLine(),
                                 testing::GammaVirginisLine(), testing::EpsilonLyrae12Line()};
    for (const std::string ends : {"\n", "\r\n", "\r", "\r\r\n"}) {
        std::string text;
        for (const std::string& line : lines) text += line + ends;
        const WdsCatalogue catalogue = ParseWdsCatalogue(text);
        ASSERT_EQ(catalogue.pairs.size(), 3u) << ::testing::PrintToString(ends);
        EXPECT_EQ(catalogue.skippedLines, 1u);
        EXPECT_EQ(catalogue.LineOf(catalogue.pairs[0]), testing::CastorLine());
        EXPECT_EQ(catalogue.LineOf(catalogue.pairs[2]), testing::EpsilonLyrae12Line());
    }
    const WdsCatalogue mixed =
        ParseWdsCatalogue(testing::CastorLine() + "\r" + testing::GammaVirginisLine() + "\n\r\n" +
                          testing::EpsilonLyrae12Line());
    ASSERT_EQ(mixed.pairs.size(), 3u);
    EXPECT_EQ(mixed.LineOf(mixed.pairs[1]), testing::GammaVirginisLine());
}

TEST(LookUpPairs, FindsBothKindsOfDesignationBlanksAndCaseAside) {
    const WdsCatalogue catalogue =
        ParseWdsCatalogue(testing::CastorLine() + "\n" + testing::EpsilonLyrae12Line() + "\n" +
                          testing::EpsilonLyrae34Line() + "\n");
    const auto names = [&](const std::string& designation) {
        std::string found;
        for (const WdsPair* pair : LookUpPairs(catalogue, designation))
            found += pair->DiscovererAndComponents() + " ";
        return found;
    };
    EXPECT_EQ(names("STF1110AB"), "STF1110AB ");
    EXPECT_EQ(names("stf 1110 ab"), "STF1110AB ");
    EXPECT_EQ(names("STF1110"), "STF1110AB ");
    EXPECT_EQ(names("18443+3940"), "STF2382AB STF2383CD ");
    EXPECT_EQ(names("STF2383 CD"), "STF2383CD ");
    EXPECT_EQ(names("STF2383AB"), "");
    EXPECT_EQ(names("STF111"), "") << "a designation whole, not a part of one";
    EXPECT_EQ(names(""), "");
}

TEST(FillDesignation, GivesTheOtherDesignationOfAUniquePairOrSaysWhyNot) {
    WdsLineFields twin;  // a second catalogue line of STF1110AB, under another designation
    twin.wds = "07347+3153";
    const WdsCatalogue catalogue = ParseWdsCatalogue(
        testing::GammaVirginisLine() + "\n" + testing::EpsilonLyrae12Line() + "\n" +
        testing::EpsilonLyrae34Line() + "\n" + testing::CastorLine() + "\n" + WdsLine(twin) + "\n");
    const struct {
        std::string wds, discoverer;
        DesignationFill expected;
    } cases[] = {
        {"", "stf 1670 ab", {"12417-0127", "stf 1670 ab", ""}},
        {" 12417-0127 ", "", {"12417-0127", "STF1670 AB", ""}},
        {"", "STF2383CD", {"18443+3940", "STF2383CD", ""}},
        {"18443+3940",
         "",
         {"18443+3940", "",
          "WDS 18443+3940 has 2 pairs in the double-star catalogue: type the discoverer "
          "designation."}},
        {"",
         "STF1110AB",
         {"", "STF1110AB",
          "STF1110AB has 2 pairs in the double-star catalogue: type the WDS designation."}},
        {"",
         "STF 9999 AB",
         {"", "STF 9999 AB", "STF 9999 AB is not in the double-star catalogue."}},
        {"",
         "STF1670",
         {"", "STF1670",
          "STF1670 is in the double-star catalogue only with its components (STF1670 AB): type "
          "them."}},
        {"12417-0127", "STF 1 AB", {"12417-0127", "STF 1 AB", ""}},
        {"", "", {"", "", ""}},
    };
    for (const auto& c : cases) {
        const DesignationFill fill = FillDesignation(catalogue, c.wds, c.discoverer);
        EXPECT_EQ(fill.wds, c.expected.wds) << c.wds << "|" << c.discoverer;
        EXPECT_EQ(fill.discoverer, c.expected.discoverer) << c.wds << "|" << c.discoverer;
        EXPECT_EQ(fill.why, c.expected.why) << c.wds << "|" << c.discoverer;
    }
}

class WdsFile : public ::testing::Test {
protected:
    testing::TemporaryDataHome home;
    WdsCatalogueFile file;

    void Write(const std::string& bytes) {
        fs::create_directories(WdsCatalogueFilePath().parent_path());
        testing::WriteFileBytes(WdsCatalogueFilePath(), bytes);
    }
    std::string Refusal() {
        try {
            file.Get();
        } catch (const InputRefused& refusal) {
            EXPECT_EQ(refusal.Caption(), "Double Star Catalogue");
            return refusal.Text();
        }
        return "read";
    }
};

TEST_F(WdsFile, AFileThatIsNotTheCatalogueGetsABoxWithItsPathAndHowToGetIt) {
    const std::string head =
        "The double-star catalogue cannot be read. \n" + WdsCatalogueFilePath().string();
    const std::string tail = "\n" + WdsCatalogueFile::HowToGet();
    EXPECT_EQ(Refusal(), head + " is missing." + tail);
    Write("");
    EXPECT_EQ(Refusal(), head + " holds no pair of the catalogue." + tail);
    Write(std::string(4096, '\x01') + "\n\xff\xfe");
    EXPECT_EQ(Refusal(), head + " holds no pair of the catalogue." + tail);
    fs::remove(WdsCatalogueFilePath());
    fs::create_directory(WdsCatalogueFilePath());
    EXPECT_EQ(Refusal(), head + " is not a plain file." + tail);
    fs::remove(WdsCatalogueFilePath());
    // Larger than any catalogue: refused by its size, never read.
    Write("");
    fs::resize_file(WdsCatalogueFilePath(), kMaxWdsCatalogueBytes + 1);
    EXPECT_EQ(Refusal(), head +
                             " is too large to be the catalogue (over 64 MB; the catalogue is "
                             "about 23 MB)." +
                             tail);
}

TEST_F(WdsFile, IsParsedAgainOnlyWhenItsSizeOrTimeChanges) {
    Write(testing::CastorLine() + "\n");
    const WdsCatalogue* first = &file.Get();
    ASSERT_EQ(first->pairs.size(), 1u);
    EXPECT_EQ(&file.Get(), first);
    EXPECT_EQ(file.Get().pairs.size(), 1u);
    Write(testing::CastorLine() + "\n" + testing::GammaVirginisLine() + "\n");
    EXPECT_EQ(file.Get().pairs.size(), 2u);
}

}  // namespace
}  // namespace dscalc
