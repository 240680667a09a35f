#include "common/measures/import.h"

#include <gtest/gtest.h>

#include "common/faults.h"
#include "common/measures/combine.h"
#include "common/measures/log.h"
#include "common/sky/wds_catalogue.h"
#include "common/testing/scripted_dialogs.h"
#include "common/testing/wds_lines.h"

namespace dscalc::measures {
namespace {

using testing::Refusal;

// An amateur's spreadsheet: designation, epoch, PA, separation and their
// errors, as columns named in his own way, saved as CSV.
std::string Spreadsheet(int pairs, int measuresEach) {
    std::string text = "Name,WDS,Date,Theta,err theta,Rho,err rho,N,Remarks\r\n";
    for (int p = 0; p < pairs; ++p) {
        for (int m = 0; m < measuresEach; ++m) {
            text += "STF " + std::to_string(100 + p) + " AB,," + std::to_string(2000 + 2 * m) +
                    ".5," + std::to_string((p * 7 + m) % 360) + ".2,0.4," +
                    std::to_string(2 + p % 5) + ".25,0.05," + std::to_string(1 + m % 3) +
                    ",\"seeing 3, wind\"\r\n";
        }
    }
    return text;
}

TEST(Import, AnAmateursSpreadsheetGoesInWithTheMappingItsHeaderSuggests) {
    const ImportFile file = ReadImportFile(Spreadsheet(30, 10), "measures.csv");
    ASSERT_EQ(file.records.size(), 300u);
    const ImportMapping mapping = GuessMapping(file.header);
    EXPECT_EQ(MappingText(mapping, file.header),
              "wds=WDS,discoverer=Name,epoch=Date,pa=Theta,pa_sd=err theta,sep=Rho,sep_sd=err "
              "rho,nights=N,notes=Remarks");
    const ImportPreview preview = PreviewImport(file, mapping, "filar micrometer");
    EXPECT_TRUE(preview.refused.empty());
    ASSERT_EQ(preview.rows.size(), 300u);
    const Measure& row = preview.rows[11];
    EXPECT_EQ(row[IndexOf(Column::Discoverer)], "STF 101 AB");
    EXPECT_EQ(row[IndexOf(Column::Epoch)], "2002.5000");
    EXPECT_EQ(row[IndexOf(Column::PositionAngle)], "8.200");
    EXPECT_EQ(row[IndexOf(Column::PositionAngleSd)], "0.400");
    EXPECT_EQ(row[IndexOf(Column::SeparationSd)], "0.050");
    EXPECT_EQ(row[IndexOf(Column::Nights)], "2");
    EXPECT_EQ(row[IndexOf(Column::Notes)], "seeing 3, wind");
    EXPECT_EQ(row[IndexOf(Column::Method)], "filar micrometer");
    EXPECT_EQ(row[IndexOf(Column::Calculator)], "import");
    // No site: the log takes the row as it is.
    EXPECT_EQ(row[IndexOf(Column::Latitude)], "");
    EXPECT_EQ(ParseLog(LogText(preview.rows), "log").size(), 300u);
    EXPECT_NE(PreviewText(file, mapping, preview, 10)
                  .find("300 measures of 30 pairs to add; 0 lines refused."),
              std::string::npos);
}

TEST(Import, EveryCellIsCheckedAndARefusedLineNamed) {
    const std::string text =
        "pair,epoch,pa,sep,method\n"
        "STF 1110 AB,2026.1,10.5,5.2,\n"        // line 2: fine, the method given for all
        "STF 1110 AB,2026.2,abc,5.2,CCD\n"      // 3: PA not a number
        ",2026.2,10,5.2,\n"                     // 4: no designation
        "STF 1110 AB,,10,5.2,\n"                // 5: no epoch
        "STF 1110 AB,2026.2,10,-1,\n"           // 6: negative separation
        ",,,,\n"                                // 7: an empty line of the sheet
        "\"STF 1110 AB\",2026.3,370,5.3,CCD\n"  // 8: fine, 10 degrees, its own method
        "STF 1110 AB,2026.4,10\n";              // 9: too few cells: the separation empty
    const ImportFile file = ReadImportFile(text, "m.csv");
    const ImportMapping mapping = GuessMapping(file.header);
    const ImportPreview preview = PreviewImport(file, mapping, "ring micrometer");
    ASSERT_EQ(preview.rows.size(), 2u);
    EXPECT_EQ(preview.rows[0][IndexOf(Column::Method)], "ring micrometer");
    EXPECT_EQ(preview.rows[1][IndexOf(Column::Method)], "CCD");
    EXPECT_EQ(preview.rows[1][IndexOf(Column::PositionAngle)], "10.000");
    std::vector<std::pair<std::size_t, std::string>> refused;
    for (const ImportRefusal& r : preview.refused) refused.emplace_back(r.line, r.reason);
    EXPECT_EQ(refused, (std::vector<std::pair<std::size_t, std::string>>{
                           {3, "PA: 'abc' is not a valid number."},
                           {4, "the row has no designation."},
                           {5, "Epoch is empty."},
                           {6, "Sep: A separation is not negative."},
                           {9, "Sep is empty."}}));
    const std::string shown = PreviewText(file, mapping, preview, 2);
    EXPECT_NE(shown.find("2 measures of 1 pair to add; 5 lines refused:\nline 3: PA: 'abc' is not "
                         "a valid number.\nline 4: the row has no designation.\n... and 3 more."),
              std::string::npos)
        << shown;
}

TEST(Import, AMappingTypedNamesTheFilesColumns) {
    const std::vector<std::string> header = {"Star", "Year", "PA (deg)", "Sep (\")", "Obs"};
    EXPECT_EQ(
        MappingText(ParseMapping("discoverer=Star, epoch=2,pa=pa (deg),sep=4,observer=Obs", header),
                    header),
        "discoverer=Star,epoch=Year,pa=PA (deg),sep=Sep (\"),observer=Obs");
    EXPECT_NE(Refusal([&] {
                  ParseMapping("pa=Theta", header);
              }).find("The file has no column 'Theta' for pa."),
              std::string::npos);
    EXPECT_NE(Refusal([&] { ParseMapping("angle=Star", header); }).find("is not a field"),
              std::string::npos);
    EXPECT_NE(Refusal([&] { ParseMapping("sep=9", header); }).find("no column '9'"),
              std::string::npos);
    // A mapping without what every measure has is refused before any row.
    const ImportFile file = ReadImportFile("a,b\n1,2\n", "x.csv");
    EXPECT_NE(Refusal([&] {
                  PreviewImport(file, GuessMapping(file.header), "");
              }).find("no column of designations"),
              std::string::npos);
    EXPECT_NE(Refusal([&] {
                  PreviewImport(file, ParseMapping("discoverer=a,epoch=b", file.header), "");
              }).find("no column of the PA"),
              std::string::npos);
    // A file that is not CSV, or has nothing under its header.
    EXPECT_NE(Refusal([] { ReadImportFile("a,\"b\n", "x.csv"); }).find("x.csv is not a CSV file"),
              std::string::npos);
    EXPECT_NE(Refusal([] { ReadImportFile("a,b\n  \n", "x.csv"); }).find("holds no measures"),
              std::string::npos);
}

TEST(Import, AddsInOneWriteToTheLog) {
    testing::TemporaryDataHome home;
    const ImportFile file = ReadImportFile(Spreadsheet(3, 4), "m.csv");
    AppendRowsToLog(PreviewImport(file, GuessMapping(file.header), "").rows);
    const std::vector<Measure> rows = ReadLog();
    EXPECT_EQ(rows.size(), 12u);
    // Four measures of each pair, two years apart, each with its own count
    // of nights: combined within a year they stay four lines a pair.
    EXPECT_EQ(CombineByPair(rows).size(), 12u);
    EXPECT_EQ(CombineByPair(rows, 5.0).front().nights, 1 + 2 + 3);
}

TEST(Import, AWrittenMappingReadsNamesWithCommasAndRefusesWhatItCannotMean) {
    const std::vector<std::string> header = {"Pair", "Epoch", "PA, deg", "Sep, \"", "PA err",
                                             "x=y"};
    // Names with commas as the header has them; a mapping written by
    // MappingText reads back to itself.
    const ImportMapping mapping =
        ParseMapping("discoverer=Pair,epoch=Epoch,pa=PA, deg,sep=Sep, \",pa_sd=PA err", header);
    EXPECT_EQ(mapping[static_cast<std::size_t>(ImportField::PositionAngle)], 2u);
    EXPECT_EQ(mapping[static_cast<std::size_t>(ImportField::Separation)], 3u);
    EXPECT_EQ(ParseMapping(MappingText(mapping, header), header), mapping);
    const ImportMapping odd = ParseMapping("discoverer=6,epoch=2", header);
    EXPECT_EQ(MappingText(odd, header), "discoverer=6,epoch=Epoch");
    EXPECT_EQ(ParseMapping(MappingText(odd, header), header), odd);
    // The guess reads such a header too.
    EXPECT_EQ(GuessMapping(header)[static_cast<std::size_t>(ImportField::PositionAngle)], 2u);

    const struct {
        const char* text;
        const char* refusal;
    } refused[] = {
        {"pa=3,sep=3", "column 3 'PA, deg' is given for both pa and sep"},
        {"pa=3,pa=4", "gives pa twice"},
        {"pa=PA, deg,sep=PA, deg", "given for both pa and sep"},
        {"pa=Theta", "no column 'Theta' for pa"},
        {"angle=3", "is not a field of the mapping"},
    };
    for (const auto& c : refused) {
        EXPECT_NE(Refusal([&] { ParseMapping(c.text, header); }).find(c.refusal),
                  std::string::npos)
            << c.text;
    }
    // Over the guessed mapping: the keys named take their place, the others
    // stay; key= leaves one out; a clash with a guessed one is refused.
    const std::vector<std::string> named = {"Identifier", "Tobs", "PAObs", "SepObs", "PAErr",
                                            "SepErr"};
    const ImportMapping guessed = GuessMapping(named);
    EXPECT_EQ(MappingText(guessed, named),
              "discoverer=Identifier,epoch=Tobs,pa=PAObs,pa_sd=PAErr,sep=SepObs,sep_sd=SepErr");
    const ImportMapping over =
        ParseMapping("discoverer=Identifier,epoch=Tobs,pa=PAObs,sep=SepObs", named, guessed);
    EXPECT_EQ(MappingText(over, named),
              "discoverer=Identifier,epoch=Tobs,pa=PAObs,pa_sd=PAErr,sep=SepObs,sep_sd=SepErr");
    EXPECT_EQ(MappingText(ParseMapping("pa_sd=,discoverer=1,epoch=2,pa=3,sep=4", named, guessed),
                          named),
              "discoverer=Identifier,epoch=Tobs,pa=PAObs,sep=SepObs,sep_sd=SepErr");
    EXPECT_NE(Refusal([&] { ParseMapping("notes=PAErr", named, guessed); })
                  .find("given for both pa_sd and notes"),
              std::string::npos);
}

TEST(Import, RowsAreMadeWholeFromTheCatalogueTheChoicesAndTheLog) {
    testing::WdsLineFields gammaAC;
    gammaAC.wds = "12417-0127";
    gammaAC.discoverer = "STF1670";
    gammaAC.components = "AC";
    const std::string catalogueText = testing::CastorLine() + "\n" +
                                      testing::GammaVirginisLine() + "\n" +
                                      testing::WdsLine(gammaAC) + "\n";
    const WdsCatalogue catalogue = ParseWdsCatalogue(catalogueText);
    const std::string text =
        "pair,wds,epoch,pa,sep,observer,aperture_mm\n"
        "STF 1110 AB,,2026.1,10.5,5.2,,\n"       // 2: WDS filled in
        ",07346+3153,2026.2,11.5,5.3,,\n"        // 3: discoverer filled in
        ",12417-0127,2026.3,1.0,3.3,,\n"         // 4: two pairs: not filled
        "STF 9999 AB,,2026.4,20.0,2.0,R. Own,\n"  // 5: not in the catalogue; own observer
        "STF 1110 AB,,2020.5,50.0,4.9,,250\n"    // 6: in the log already
        "STF 1110 AB,,2026.1,10.5,5.2,,\n";      // 7: the same as line 2
    const ImportFile file = ReadImportFile(text, "m.csv");
    const std::vector<Measure> log = ParseLog(
        LogText(std::vector<Row>{[] {
            Row row{};
            row[IndexOf(Column::Discoverer)] = "STF1110AB";
            row[IndexOf(Column::Epoch)] = "2020.5000";
            row[IndexOf(Column::PositionAngle)] = "50.000";
            row[IndexOf(Column::Separation)] = "4.900";
            row[IndexOf(Column::Method)] = "CCD";
            return row;
        }()}),
        "log");
    ImportChoices choices;
    choices.method = "CCD";
    choices.observer = "A. Tester";
    choices.aperture = "200";
    choices.catalogue = &catalogue;
    choices.log = &log;
    ImportPreview preview = PreviewImport(file, GuessMapping(file.header), choices);
    ASSERT_EQ(preview.rows.size(), 4u);
    EXPECT_EQ(preview.skipped, 2u);
    const auto cell = [&preview](std::size_t row, Column column) {
        return std::string(preview.rows[row].Text(column));
    };
    EXPECT_EQ(cell(0, Column::Wds), "07346+3153");
    EXPECT_EQ(cell(1, Column::Discoverer), "STF1110 AB");
    EXPECT_EQ(cell(2, Column::Discoverer), "");
    EXPECT_EQ(cell(0, Column::Observer), "A. Tester");
    EXPECT_EQ(cell(3, Column::Observer), "R. Own");
    EXPECT_EQ(cell(0, Column::Aperture), "200");
    std::vector<std::pair<std::size_t, std::string>> filled, duplicates;
    for (const ImportNote& n : preview.filled) filled.emplace_back(n.line, n.text);
    for (const ImportNote& n : preview.duplicates) duplicates.emplace_back(n.line, n.text);
    ASSERT_EQ(filled.size(), 4u);
    EXPECT_EQ(filled[0], (std::pair<std::size_t, std::string>{2, "WDS 07346+3153 for STF 1110 AB"}));
    EXPECT_EQ(filled[1], (std::pair<std::size_t, std::string>{3, "STF1110 AB for WDS 07346+3153"}));
    EXPECT_EQ(filled[2].first, 4u);
    EXPECT_NE(filled[2].second.find("not filled in: WDS 12417-0127 has 2 pairs"), std::string::npos);
    EXPECT_EQ(filled[3].first, 5u);
    EXPECT_EQ(duplicates, (std::vector<std::pair<std::size_t, std::string>>{
                              {6, "already in the measures log; left out"},
                              {7, "the same measure as line 2; left out"}}));
    const std::string said = PreviewText(file, GuessMapping(file.header), preview, 10);
    EXPECT_NE(said.find("Rows without one are given the observer A. Tester and the aperture 200 "
                        "mm."),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("2 measures are in the log already (left out):\nline 6:"),
              std::string::npos)
        << said;

    // Added again when asked; a given observer or aperture the log would
    // not keep is a box.
    choices.duplicates = Duplicates::Add;
    EXPECT_EQ(PreviewImport(file, GuessMapping(file.header), choices).rows.size(), 6u);
    choices.aperture = "-5";
    EXPECT_NE(Refusal([&] { PreviewImport(file, GuessMapping(file.header), choices); })
                  .find("The aperture of rows without one"),
              std::string::npos);
}

TEST(Import, NothingIsWrittenThatTheReadersWouldRefuse) {
    const ImportFile file = ReadImportFile(Spreadsheet(1, 2), "m.csv");
    const std::vector<Measure> rows = PreviewImport(file, GuessMapping(file.header), "").rows;
    EXPECT_NO_THROW(CheckLogRoom(0, rows));
    EXPECT_NO_THROW(CheckLogRoom(kMaxLogBytes - 1000, rows));
    EXPECT_NE(Refusal([&] { CheckLogRoom(kMaxLogBytes - 10, rows); })
                  .find("more than the 256 MB it may hold"),
              std::string::npos);
}

TEST(Import, TheChoicesOfAFileOfTheSameColumnsAreRemembered) {
    testing::TemporaryDataHome home;
    const std::vector<std::string> header = {"Identifier", "Tobs", "PAObs", "SepObs"};
    EXPECT_FALSE(RememberedFor(header));
    EXPECT_EQ(LastImportChoices().observer, "");
    RememberImport(header, {"discoverer=Identifier,epoch=Tobs,pa=PAObs,sep=SepObs", "CCD",
                            "A. Tester", "200"});
    RememberImport({"a", "b"}, {"discoverer=a", "speckle", "B. Other", ""});
    ASSERT_TRUE(RememberedFor(header));
    EXPECT_EQ(RememberedFor(header)->mapping, "discoverer=Identifier,epoch=Tobs,pa=PAObs,sep=SepObs");
    EXPECT_EQ(RememberedFor(header)->observer, "A. Tester");
    EXPECT_EQ(LastImportChoices().observer, "B. Other");
    EXPECT_EQ(LastImportChoices().mapping, "");
    // Column names in another order are another file.
    EXPECT_FALSE(RememberedFor({"Tobs", "Identifier", "PAObs", "SepObs"}));
}

}  // namespace
}  // namespace dscalc::measures
