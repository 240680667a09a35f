#include "common/measures/import.h"

#include <gtest/gtest.h>

#include "common/faults.h"
#include "common/measures/combine.h"
#include "common/measures/log.h"
#include "common/testing/scripted_dialogs.h"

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

}  // namespace
}  // namespace dscalc::measures
