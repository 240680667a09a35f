#include "measurelog/frmmeasurelog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/datafiles.h"
#include "common/measures/attached_orbits.h"
#include "common/measures/log.h"
#include "common/sky/orbit_catalogue.h"
#include "common/sky/wds_catalogue.h"
#include "common/testing/catalogue_lines.h"
#include "common/testing/scripted_dialogs.h"
#include "common/testing/wds_lines.h"
#include "common/testing/write_faults.h"

namespace dscalc {
namespace {

namespace fs = std::filesystem;
using measures::Column;
using measures::IndexOf;
using measures::Row;
using testing::ReadFileBytes;

const char* const kEmptyLine =
    "No measures yet: reduce a night in filarobs or hoopobs and choose Add to Log… (Ctrl+L).";

Row MakeRow(std::string wds, std::string discoverer, std::string epoch, std::string pa,
            std::string sep, std::string date, std::string notes = "") {
    Row row;
    row[IndexOf(Column::Wds)] = std::move(wds);
    row[IndexOf(Column::Discoverer)] = std::move(discoverer);
    row[IndexOf(Column::Epoch)] = std::move(epoch);
    row[IndexOf(Column::PositionAngle)] = std::move(pa);
    row[IndexOf(Column::Separation)] = std::move(sep);
    row[IndexOf(Column::Count)] = "4";
    row[IndexOf(Column::Method)] = "filar micrometer";
    row[IndexOf(Column::Calculator)] = "filarobs";
    row[IndexOf(Column::UtDate)] = std::move(date);
    row[IndexOf(Column::Latitude)] = "51.50000";
    row[IndexOf(Column::Longitude)] = "-0.12000";
    row[IndexOf(Column::Aperture)] = "203";
    row[IndexOf(Column::Notes)] = std::move(notes);
    return row;
}

// Every row of a table as it shows them, in the given order.
std::vector<ui::Table::Cells> AllCells(const ui::Table& table) {
    std::vector<ui::Table::Cells> rows;
    for (std::size_t row = 0; row < table.RowCount(); ++row) rows.push_back(table.RowCells(row));
    return rows;
}

// A filar and a ring reduction, then two nights of one pair on either side
// of north.
std::vector<Row> FourRows() {
    Row ring = MakeRow("18443+3940", "STF 2382 AB", "2000.0010", "64.686", "23.389", "2000-01-01");
    ring[IndexOf(Column::Method)] = "ring micrometer";
    ring[IndexOf(Column::Calculator)] = "hoopobs";
    return {MakeRow("07346+3153", "STF 1110 AB", "2025.4540", "0.767", "9.300", "2025-06-14"), ring,
            MakeRow("00491+5749", "STF 60 AB", "2026.1000", "359.000", "10.000", "2026-02-06"),
            MakeRow("00491+5749", "STF 60 AB", "2026.3000", "1.000", "10.200", "2026-04-20",
                    "wind, \"B\"\nreddish")};
}

class MeasureLog : public ::testing::Test {
protected:
    // The home is the temporary folder (put back by TemporaryDataHome), so
    // that the window shows the log's path from "~".
    MeasureLog() { setenv("HOME", home.Root().c_str(), 1); }

    testing::TemporaryDataHome home;
    testing::ScriptedDialogs dialogs;

    std::string LogBytes() const { return ReadFileBytes(measures::LogFilePath()); }
    void WriteLog(const std::vector<Row>& rows) {
        fs::create_directories(measures::LogFilePath().parent_path());
        testing::WriteFileBytes(measures::LogFilePath(), measures::LogText(rows));
    }
    static std::vector<std::string> Column(const TfrmMeasureLog& form, measures::Column column) {
        std::vector<std::string> cells;
        for (const auto& row : AllCells(form.tblLog)) cells.push_back(row[IndexOf(column)]);
        return cells;
    }
};

TEST_F(MeasureLog, AMissingLogIsAnEmptyTableThatSaysHowMeasuresGetThere) {
    TfrmMeasureLog form;
    EXPECT_EQ(form.tblLog.RowCount(), 0u);
    EXPECT_EQ(form.lblWhere.Caption(), kEmptyLine);
    EXPECT_EQ(form.tblLog.Headings().front(), "WDS");
    // The log's columns, then those of the measures against their orbits.
    ASSERT_EQ(form.tblLog.Headings().size(), measures::kColumnCount + 5);
    EXPECT_EQ(form.tblLog.Headings()[measures::kColumnCount], "PA of date");
    dialogs.Message("Select the rows to delete. ", "Measures Log")
        .Message("Nothing to undo. ", "Measures Log")
        .Message("The log holds no measures yet. ", "Export");
    form.btnDelete.Click();
    form.btnUndo.Click();
    form.btnExport.Click();
    EXPECT_FALSE(fs::exists(measures::LogFilePath()));
}

TEST_F(MeasureLog, TheRowsOfOnePairCombineWithTheirPositionAnglesAsDirections) {
    WriteLog(FourRows());
    TfrmMeasureLog form;
    ASSERT_EQ(form.tblLog.RowCount(), 4u);
    EXPECT_EQ(Column(form, Column::Calculator),
              (std::vector<std::string>{"filarobs", "hoopobs", "filarobs", "filarobs"}));
    EXPECT_EQ(form.lblWhere.Caption(), "Measures log: ~/data/dscalc/measures.csv (4 rows)");
    EXPECT_EQ(
        form.tblCombined.Headings(),
        (std::vector<std::string>{"Pair", "Epoch", "PA", "PA s.d.", "Sep", "Sep s.d.", "Nights"}));
    form.tblLog.Select({3});
    // One row has no spread.
    EXPECT_EQ(form.tblCombined.Rows(),
              (std::vector<std::vector<std::string>>{
                  {"STF 60 AB", "2026.300", "1.0", "", "10.20", "", "1"}}));
    form.btnPair.Click();
    EXPECT_EQ(form.tblLog.Selection(), (std::vector<std::size_t>{2, 3}));
    EXPECT_EQ(form.tblCombined.Rows(),
              (std::vector<std::vector<std::string>>{
                  {"STF 60 AB", "2026.200", "0.0", "1.4", "10.10", "0.14", "2"}}));
    // Several pairs: a line each.
    form.tblLog.Select({0, 3});
    EXPECT_EQ(form.tblCombined.RowCount(), 2u);
    // Nights further apart than the span are lines of their own; a span
    // that is no number of years shows none until it is one.
    form.tblLog.Select({2, 3});
    form.edtWithin.Type("0.1");
    EXPECT_EQ(form.tblCombined.RowCount(), 2u);
    form.edtWithin.Type("x");
    EXPECT_EQ(form.tblCombined.RowCount(), 0u);
    form.edtWithin.Type("1e400");
    EXPECT_EQ(form.tblCombined.RowCount(), 0u);
    form.edtWithin.Type("1");
    EXPECT_EQ(form.tblCombined.RowCount(), 1u);
}

// The catalogue's case: one pair measured at 2008.50, 2009.20, 2019.40 and
// 2026.30 is three lines, the first of two nights, each at its own epoch.
TEST_F(MeasureLog, APairMeasuredOverYearsExportsALineForEachSpanOfNights) {
    std::vector<Row> rows;
    for (const auto& [epoch, date] :
         std::vector<std::pair<std::string, std::string>>{{"2008.5000", "2008-07-02"},
                                                          {"2009.2000", "2009-03-14"},
                                                          {"2019.4000", "2019-05-26"},
                                                          {"2026.3000", "2026-04-20"}})
        rows.push_back(MakeRow("19064+3957", "STF 2272 AB", epoch, "130.000", "5.500", date));
    WriteLog(rows);
    TfrmMeasureLog form;
    form.edtObserver.Type("J. Smith");
    const fs::path out = home.Root() / "spans.txt";
    dialogs.SaveFile("Export Measures", "measures.txt", out.string());
    form.btnExport.Click();
    const std::string text = ReadFileBytes(out);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_EQ(lines.size(), 3u) << text;
    EXPECT_EQ(lines[0].substr(30, 8), "2008.850");
    EXPECT_EQ(lines[0].substr(53, 3), "  2");
    EXPECT_EQ(lines[1].substr(30, 8), "2019.400");
    EXPECT_EQ(lines[1].substr(53, 3), "  1");
    EXPECT_EQ(lines[2].substr(30, 8), "2026.300");
    EXPECT_EQ(form.lblDone.Caption(),
              "Wrote the catalogue text, 3 lines of 4 measures, to ~/spans.txt.");
    // The observer's name is there the next time.
    TfrmMeasureLog next;
    EXPECT_EQ(next.edtObserver.Text(), "J. Smith");
    // All nights in one span: more than 9 do not fit the catalogue's column.
    std::vector<Row> many;
    for (int night = 1; night <= 10; ++night)
        many.push_back(
            MakeRow("19064+3957", "STF 2272 AB", "2026.3000", "130.000", "5.500",
                    "2026-04-" + std::string(night < 10 ? "0" : "") + std::to_string(night)));
    WriteLog(many);
    next.LoadLog();
    dialogs.Message(
        "The measures of STF 2272 AB around 2026.300 are 10 nights, more than the 9 the "
        "catalogue's one column for the number of nights holds. Combine them within a shorter "
        "span, or export each night. Nothing was written. ",
        "Export");
    next.btnExport.Click();
    dialogs.Message(
        "Nights are combined within a span of more than 0 years: type, say, 1 for nights within "
        "a year of each other. ",
        "Input Error");
    next.edtWithin.Type("0");
    next.btnExport.Click();
}

// A deletion of a long log is taken back in one pass, every row at its place.
TEST_F(MeasureLog, ALongDeletionIsUndoneWithEveryRowAtItsPlace) {
    std::vector<Row> rows;
    for (int i = 0; i < 2000; ++i)
        rows.push_back(
            MakeRow("", "A " + std::to_string(i), "2026.0000", "1.000", "1.000", "2026-01-01"));
    WriteLog(rows);
    const std::string original = LogBytes();
    TfrmMeasureLog form;
    std::vector<std::size_t> selected;
    for (std::size_t i = 0; i < 2000; ++i)
        if (i % 3 != 1) selected.push_back(i);
    form.tblLog.Select(selected);
    form.btnDelete.Click();
    EXPECT_EQ(form.tblLog.RowCount(), 667u);
    form.btnUndo.Click();
    EXPECT_EQ(LogBytes(), original);
    EXPECT_EQ(form.tblLog.Selection(), selected);
}

// What an import's summary says when the data folder has no double-star
// catalogue to fill designations from.
std::string NoCatalogueLine() {
    try {
        WdsCatalogueFile().Get();
    } catch (const InputRefused& refusal) {
        return "\nNo designation filled in: " + refusal.Text();
    }
    return "";
}

TEST_F(MeasureLog, ImportedMeasuresAreShownBeforeTheyAreAddedInOneWrite) {
    WriteLog(FourRows());
    TfrmMeasureLog form;
    const fs::path file = home.Root() / "mine.csv";
    testing::WriteFileBytes(file,
                            "Star,Epoch,Theta,Rho,sigma rho\r\n"
                            "STF 2272 AB,2012.5,120.3,5.55,0.04\r\n"
                            "STF 2272 AB,2013.5,abc,5.6,\r\n"
                            "STF 1110 AB,2013.5,1.5,9.2,\r\n");
    const std::string before = LogBytes();
    // The mapping's fields, then the method, observer and aperture of rows
    // without one, and what becomes of measures the log holds already.
    const std::vector<std::string> guessed = {"", "Star", "Epoch", "Theta", "", "Rho", "sigma rho",
                                              "", "",     "",      "",      "", "",    "",
                                              "", "",     "leave them out"};
    // Cancelled at the mapping, or at the preview: nothing added.
    dialogs.OpenFile("Import Measures", file.string())
        .CancelFields("Import Measures: Columns", guessed);
    form.btnImport.Click();
    std::vector<std::string> typed = guessed;
    typed[13] = "filar micrometer";
    const std::string preview =
        "Columns: Discoverer <- 'Star' (column 1); Epoch <- 'Epoch' (column 2); PA <- 'Theta' "
        "(column 3); Sep <- 'Rho' (column 4); Sep s.d. <- 'sigma rho' (column 5).\n"
        "2 measures of 2 pairs to add; 1 line refused:\n"
        "line 3: PA: 'abc' is not a valid number." +
        NoCatalogueLine();
    dialogs.OpenFile("Import Measures", file.string())
        .Fields("Import Measures: Columns", guessed, typed)
        .CancelFields("Import Measures: Add?", {preview});
    form.btnImport.Click();
    EXPECT_EQ(LogBytes(), before);
    // A column the file does not have is asked for again. The box opens as
    // it was left for a file of these columns.
    std::vector<std::string> wrong = typed;
    wrong[3] = "PA";
    dialogs.OpenFile("Import Measures", file.string())
        .Fields("Import Measures: Columns", typed, wrong)
        .Message("The file has no column 'PA' for pa. ", "Import")
        .Fields("Import Measures: Columns", wrong, typed)
        .Fields("Import Measures: Add?", {preview}, {preview});
    form.btnImport.Click();
    dialogs.ExpectDone();
    ASSERT_EQ(form.tblLog.RowCount(), 6u);
    EXPECT_EQ(form.tblLog.Selection(), (std::vector<std::size_t>{4, 5}));
    EXPECT_EQ(AllCells(form.tblLog)[4][IndexOf(Column::Calculator)], "import");
    EXPECT_EQ(AllCells(form.tblLog)[4][IndexOf(Column::Latitude)], "");
    EXPECT_EQ(form.lblDone.Caption(), "Imported 2 measures from ~/mine.csv; 1 line refused.");
    EXPECT_EQ(measures::ReadLog().size(), 6u);
    // Undo takes the import back whole.
    form.btnUndo.Click();
    EXPECT_EQ(LogBytes(), before);
}

// Each cell as typed: refused with the calculators' box and the file as it
// was, or kept as the log keeps it and the file rewritten whole.
TEST_F(MeasureLog, ATypedCellIsCheckedAndTheLogRewritten) {
    WriteLog(FourRows());
    TfrmMeasureLog form;
    const std::string longNote(10000, 'n');
    struct Case {
        measures::Column column;
        std::string typed;
        std::string kept;     // empty when refused
        std::string refusal;  // the box's text when refused
    };
    const std::vector<Case> cases = {
        {Column::PositionAngle, "12,5", "", "'12,5' is not a valid number. "},
        {Column::PositionAngle, "", "", "PA cannot be empty: type a number. "},
        {Column::Epoch, "   ", "", "Epoch cannot be empty: type a number. "},
        {Column::Separation, "junk", "", "'junk' is not a valid number. "},
        {Column::Separation, "-1", "", "A separation is not negative. "},
        {Column::UtDate, "2026-02-30", "", "'2026-02-30' is not a date written as yyyy-mm-dd. "},
        {Column::PositionAngle, " 370 ", "10.000", ""},
        {Column::Separation, "9.8765", "9.877", ""},
        {Column::Discoverer, "Σ 2272 AB", "Σ 2272 AB", ""},
        {Column::Notes, "a, \"b\"\nc", "a, \"b\"\nc", ""},
        {Column::Notes, longNote, longNote, ""},
        {Column::Notes, "=1+1", "=1+1", ""},
    };
    std::vector<Row> expected = FourRows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.substr(0, 20));
        const std::string before = LogBytes();
        const std::size_t column = IndexOf(c.column);
        if (c.kept.empty()) {
            dialogs.Message(c.refusal, "Input Error");
            EXPECT_FALSE(form.tblLog.TypeCell(1, column, c.typed));
            EXPECT_EQ(AllCells(form.tblLog)[1][column], expected[1][column]);
            EXPECT_EQ(LogBytes(), before);
        } else {
            EXPECT_TRUE(form.tblLog.TypeCell(1, column, c.typed));
            expected[1][column] = c.kept;
            EXPECT_EQ(AllCells(form.tblLog)[1][column], c.kept);
            EXPECT_EQ(LogBytes(), measures::LogText(expected));
        }
    }
    // What was written reads back whole, note and name byte for byte.
    TfrmMeasureLog again;
    EXPECT_EQ(AllCells(again.tblLog), AllCells(form.tblLog));
}

// A designation typed into a row without the other gets the other from the
// double-star catalogue when it names one pair there, as one step of Undo;
// otherwise nothing is filled and the line under the table says why.
TEST_F(MeasureLog, ATypedDesignationFillsTheOtherFromTheCatalogue) {
    const Row bare = MakeRow("", "", "2026.1000", "10.000", "5.000", "2026-02-06");
    WriteLog({bare});
    testing::WriteFileBytes(WdsCatalogueFilePath(), testing::CastorLine() + "\n" +
                                                        testing::EpsilonLyrae12Line() + "\n" +
                                                        testing::EpsilonLyrae34Line() + "\n" +
                                                        testing::GammaVirginisLine() + "\n");
    TfrmMeasureLog form;
    const struct {
        const char* name;
        measures::Column column;
        std::string typed;
        std::string wds, discoverer;  // as the row then holds them
        std::string said;             // the line under the table
    } cases[] = {
        {"discoverer alone", Column::Discoverer, " stf 1110ab ", "07346+3153", "stf 1110ab",
         "Row 1: WDS 07346+3153 from the double-star catalogue."},
        {"WDS alone", Column::Wds, "12417-0127", "12417-0127", "STF1670 AB",
         "Row 1: STF1670 AB from the double-star catalogue."},
        {"a WDS of two pairs", Column::Wds, "18443+3940", "18443+3940", "",
         "Row 1: WDS 18443+3940 has 2 pairs in the double-star\n"
         "catalogue: type the discoverer designation."},
        {"not in it", Column::Discoverer, "STF 9999 AB", "", "STF 9999 AB",
         "Row 1: STF 9999 AB is not in the double-star catalogue."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form.lblDone.SetCaption("");
        ASSERT_TRUE(form.tblLog.TypeCell(0, IndexOf(c.column), c.typed));
        Row expected = bare;
        expected[IndexOf(Column::Wds)] = c.wds;
        expected[IndexOf(Column::Discoverer)] = c.discoverer;
        EXPECT_EQ(AllCells(form.tblLog)[0][IndexOf(Column::Wds)], c.wds);
        EXPECT_EQ(AllCells(form.tblLog)[0][IndexOf(Column::Discoverer)], c.discoverer);
        EXPECT_EQ(LogBytes(), measures::LogText({expected}));
        EXPECT_EQ(form.lblDone.Caption(), c.said);
        // The edit and what it filled go back as one.
        form.btnUndo.Click();
        EXPECT_EQ(LogBytes(), measures::LogText({bare}));
    }
    // The other designation there already: nothing looked up or said.
    ASSERT_TRUE(form.tblLog.TypeCell(0, IndexOf(Column::Discoverer), "STF 2382 AB"));
    form.lblDone.SetCaption("");
    ASSERT_TRUE(form.tblLog.TypeCell(0, IndexOf(Column::Wds), "07346+3153"));
    EXPECT_EQ(AllCells(form.tblLog)[0][IndexOf(Column::Discoverer)], "STF 2382 AB");
    EXPECT_EQ(form.lblDone.Caption(), "");
    // Without a catalogue nothing is filled, and nothing said.
    fs::remove(WdsCatalogueFilePath());
    form.btnUndo.Click();
    form.btnUndo.Click();
    ASSERT_TRUE(form.tblLog.TypeCell(0, IndexOf(Column::Wds), "12417-0127"));
    EXPECT_EQ(AllCells(form.tblLog)[0][IndexOf(Column::Discoverer)], "");
    EXPECT_EQ(form.lblDone.Caption(), "");
    dialogs.ExpectDone();
}

TEST_F(MeasureLog, DeletedRowsAndEditsAreUndoneOneAtATime) {
    WriteLog(FourRows());
    const std::string original = LogBytes();
    TfrmMeasureLog form;
    // Sorting alone leaves the file as it is; rows are deleted as selected
    // on screen whatever the order shown.
    form.tblLog.SortBy(IndexOf(Column::Epoch), true);
    EXPECT_EQ(LogBytes(), original);
    form.tblLog.Select({0, 2});
    form.btnDelete.Click();
    EXPECT_EQ(Column(form, Column::Discoverer),
              (std::vector<std::string>{"STF 2382 AB", "STF 60 AB"}));
    EXPECT_EQ(form.tblLog.Order(), (std::vector<std::size_t>{1, 0}));
    std::vector<Row> rows = FourRows();
    EXPECT_EQ(LogBytes(), measures::LogText({rows[1], rows[3]}));
    EXPECT_TRUE(form.tblLog.TypeCell(0, IndexOf(Column::Notes), "cloud"));
    form.btnUndo.Click();
    EXPECT_EQ(LogBytes(), measures::LogText({rows[1], rows[3]}));
    form.btnUndo.Click();
    EXPECT_EQ(LogBytes(), original);
    EXPECT_EQ(form.tblLog.Selection(), (std::vector<std::size_t>{0, 2}));
    dialogs.Message("Nothing to undo. ", "Measures Log");
    form.btnUndo.Click();
}

// Rows another window added after this one read the log are never lost.
TEST_F(MeasureLog, ALogChangedSinceItWasReadIsShownAgainNotOverwritten) {
    WriteLog(FourRows());
    TfrmMeasureLog form;
    measures::AppendToLog(MakeRow("", "A 1", "2026.5000", "10.000", "1.000", "2026-06-01"));
    const std::string grown = LogBytes();
    dialogs.Message(
        "The measures log has changed since this window read it. It is shown again as it is "
        "now: make the change again. ",
        "Measures Log");
    form.tblLog.Select({0});
    form.btnDelete.Click();
    EXPECT_EQ(LogBytes(), grown);
    EXPECT_EQ(form.tblLog.RowCount(), 5u);
}

// A log that does not read, or a write that fails: a box, nothing lost, and
// the window goes on working.
TEST_F(MeasureLog, ALogThatDoesNotReadOrWriteGetsABoxAndIsLeftAsItIs) {
    const fs::path log = measures::LogFilePath();
    fs::create_directories(log.parent_path());
    testing::WriteFileBytes(log, measures::LogText(FourRows()) + "\"unclosed\n");
    const std::string damaged = LogBytes();
    dialogs.Message(
        "The measures log " + log.string() +
            " does not read at line 7, column 1 (wds): a quoted field that is "
            "never closed\nIt is left as it is: mend it in a text editor, then try again. ",
        "Measures Log");
    TfrmMeasureLog form;
    dialogs.ExpectDone();
    EXPECT_EQ(form.tblLog.RowCount(), 0u);
    EXPECT_EQ(form.lblWhere.Caption(),
              "The measures log ~/data/dscalc/measures.csv does not read; it is left as it is.");
    EXPECT_EQ(LogBytes(), damaged);

    // A folder in its place, a link to a file that never ends.
    fs::remove(log);
    fs::create_directory(log);
    const auto notPlain = [&] {
        dialogs.Message("The measures log " + log.string() +
                            " cannot be read: it is not a plain file of at most 256 MB. Nothing "
                            "was changed. ",
                        "Measures Log");
        form.LoadLog();
        dialogs.ExpectDone();
        fs::remove(log);
    };
    notPlain();
    fs::create_symlink("/dev/zero", log);
    notPlain();

    // The disk full while the log is rewritten.
    WriteLog(FourRows());
    const std::string before = LogBytes();
    TfrmMeasureLog working;
    for (const testing::StepFailure& failure : testing::EveryStepFailure()) {
        if (std::string(failure.step) != "write") continue;
        const WriteStepsForTesting failing(testing::WithFailingStep(failure));
        std::string why = failure.errorBox;
        why.pop_back();
        dialogs.Message("The measures log " + log.string() + " could not be written: " + why +
                            ". It is as it was before. ",
                        "Measures Log");
        EXPECT_FALSE(working.tblLog.TypeCell(0, IndexOf(Column::Notes), "lost?"));
        working.tblLog.Select({1});
        dialogs.Message("The measures log " + log.string() + " could not be written: " + why +
                            ". It is as it was before. ",
                        "Measures Log");
        working.btnDelete.Click();
    }
    EXPECT_EQ(LogBytes(), before);
    EXPECT_EQ(working.tblLog.RowCount(), 4u);
    EXPECT_EQ(AllCells(working.tblLog)[0][IndexOf(Column::Notes)], "");
    // And works again once the disk has room.
    working.btnDelete.Click();
    EXPECT_EQ(working.tblLog.RowCount(), 3u);
}

TEST_F(MeasureLog, ExportsGoWhereTheObserverSaysInTheChosenLayout) {
    WriteLog(FourRows());
    TfrmMeasureLog form;
    const fs::path out = home.Root() / "out.txt";

    // The catalogue credits an observer.
    dialogs.Message("Type the observer's name for the catalogue. ", "Export");
    form.btnExport.Click();
    form.edtObserver.Type("J. Smith");
    dialogs.SaveFile("Export Measures", "measures.txt", std::nullopt);
    form.btnExport.Click();
    EXPECT_FALSE(fs::exists(out));

    form.radSelected.SetChecked(true);
    form.tblLog.Select({2, 3});
    dialogs.SaveFile("Export Measures", "measures.txt", out.string());
    form.btnExport.Click();
    const std::string line = ReadFileBytes(out);
    ASSERT_EQ(line.back(), '\n');
    // The catalogue's columns, 1-based: 1-14, 16-28, 31-38, 41-46, 48-53, 56.
    EXPECT_EQ(line.substr(0, 14), "00491+5749    ");
    EXPECT_EQ(line.substr(15, 13), "STF  60AB    ");
    EXPECT_EQ(line.substr(30, 8), "2026.200");
    EXPECT_EQ(line.substr(40, 6), "   0.0");
    EXPECT_EQ(line.substr(47, 6), " 10.10");
    EXPECT_EQ(line.substr(53, 3), "  2");
    EXPECT_EQ(line.substr(56), "  8.0 M J. Smith\n");

    // Every row on its own, as CSV: a note with a comma, a quote and a line
    // break stays one quoted field.
    form.radCsv.SetChecked(true);
    form.radEach.SetChecked(true);
    form.radAll.SetChecked(true);
    const fs::path csv = home.Root() / "out.csv";
    dialogs.SaveFile("Export Measures", "measures.csv", csv.string());
    form.btnExport.Click();
    EXPECT_EQ(ReadFileBytes(csv),
              "WDS,Discoverer,Epoch,PA,PA s.d.,Sep,Sep s.d.,Nights,Notes\r\n"
              "07346+3153,STF 1110 AB,2025.454,0.8,,9.30,,1,\r\n"
              "18443+3940,STF 2382 AB,2000.001,64.7,,23.39,,1,\r\n"
              "00491+5749,STF 60 AB,2026.100,359.0,,10.00,,1,\r\n"
              "00491+5749,STF 60 AB,2026.300,1.0,,10.20,,1,\"wind, \"\"B\"\"\nreddish\"\r\n");
    EXPECT_EQ(form.lblDone.Caption(),
              "Wrote the journal table (CSV), 4 lines of 4 measures, to ~/out.csv.");

    // LaTeX: a longtable of nine columns, a row per pair.
    form.radLatex.SetChecked(true);
    form.radCombined.SetChecked(true);
    const fs::path tex = home.Root() / "out.tex";
    dialogs.SaveFile("Export Measures", "measures.tex", tex.string());
    form.btnExport.Click();
    const std::string latex = ReadFileBytes(tex);
    EXPECT_EQ(latex.rfind("% The document loads longtable: \\usepackage{longtable}\n", 0), 0u);
    EXPECT_NE(latex.find("00491+5749 & STF 60 AB & 2026.200 & 0.0 & 1.4 & 10.10 & 0.14 & 2 & "
                         "\\raggedright wind, \"B\" reddish \\tabularnewline\n"),
              std::string::npos);
    EXPECT_TRUE(latex.ends_with("\\end{longtable}\n}\n"));

    // A file that cannot be written: a box, the window goes on.
    const fs::path folder = home.Root() / "folder.tex";
    fs::create_directory(folder);
    dialogs.SaveFile("Export Measures", "measures.tex", folder.string());
    dialogs.Message(
        folder.string() + " could not be written: File access denied. Nothing was written. ",
        "Export");
    form.btnExport.Click();
}

// Measures against attached orbits.

// The catalogue test line's pair, on the orbit of eta CrB, whose ephemeris
// row for 2026.3 reads 7.031 / 0.834 in the orbit's equinox 2000, 6.900 in
// that of 2026.3 (1980.0: 318.424, and 318.524 of date).
std::vector<Row> RowsWithTheTestPair() {
    std::vector<Row> rows = FourRows();
    rows.push_back(MakeRow("15232+3017", "TST 41 AB", "2026.3000", "8.200", "0.810", "2026-04-20"));
    rows.push_back(
        MakeRow("15232+3017", "TST 41 AB", "1980.0000", "318.424", "0.411", "1980-01-01"));
    return rows;
}

std::string Stf60Line() {
    std::string line = testing::CatalogueLine();
    testing::PutAt(line, 20, "00491+5749");
    testing::PutAt(line, 31, "STF  60AB");
    return line;
}

std::vector<std::string> OrbitCells(const TfrmMeasureLog& form, std::size_t row) {
    const auto cells = form.tblLog.RowCells(row);
    return {cells.begin() + measures::kColumnCount, cells.end()};
}

const std::vector<std::string> kNoOrbit(5, "");

TEST_F(MeasureLog, RowsOfAPairWithAnAttachedOrbitShowTheirOC) {
    WriteLog(RowsWithTheTestPair());
    testing::WriteFileBytes(measures::AttachedOrbitsFilePath(), testing::CatalogueLine() + "\n");
    const std::string logBefore = LogBytes();
    TfrmMeasureLog form;
    // The measure's angle against the orbit's carried to the measure's date.
    EXPECT_EQ(OrbitCells(form, 4),
              (std::vector<std::string>{"6.900", "0.834", "1.300", "-0.024", ""}));
    EXPECT_EQ(OrbitCells(form, 5),
              (std::vector<std::string>{"318.524", "0.411", "-0.100", "0.000", ""}));
    for (std::size_t row = 0; row < 4; ++row) EXPECT_EQ(OrbitCells(form, row), kNoOrbit);
    EXPECT_EQ(form.lblWhere.Caption(),
              "Measures log: ~/data/dscalc/measures.csv (6 rows); 1 orbit "
              "attached: ~/data/dscalc/orbits.txt");

    // An edited position angle or epoch is set against the orbit again; an
    // edited designation takes the row away from it.
    EXPECT_TRUE(form.tblLog.TypeCell(4, IndexOf(Column::PositionAngle), "7"));
    EXPECT_EQ(OrbitCells(form, 4)[2], "0.100");
    EXPECT_TRUE(form.tblLog.TypeCell(5, IndexOf(Column::Discoverer), "TST 42 AB"));
    EXPECT_EQ(OrbitCells(form, 5), kNoOrbit);
    // The orbit's cells are not typed.
    dialogs.Message(
        "The orbit's columns are worked out from the attached orbit: edit the measure, or attach "
        "another orbit. ",
        "Input Error");
    EXPECT_FALSE(form.tblLog.TypeCell(4, measures::kColumnCount + 2, "0"));
    dialogs.ExpectDone();

    // The log keeps its sixteen columns: the orbit's are not written.
    std::vector<Row> edited = RowsWithTheTestPair();
    edited[4][IndexOf(Column::PositionAngle)] = "7.000";
    edited[5][IndexOf(Column::Discoverer)] = "TST 42 AB";
    EXPECT_EQ(LogBytes(), measures::LogText(edited));
    EXPECT_NE(LogBytes(), logBefore);
}

// A spreadsheet of a few hundred measures of a few dozen pairs goes in with
// the mapping its header suggests, and the rows of the pair with an orbit
// show their O-C at once.
TEST_F(MeasureLog, AFewHundredImportedMeasuresShowTheirOCWhereAPairHasAnOrbit) {
    testing::WriteFileBytes(measures::AttachedOrbitsFilePath(), testing::CatalogueLine() + "\n");
    TfrmMeasureLog form;
    std::string sheet = "Name,Date,PA,Sep,PA err,Sep err\n";
    for (int i = 0; i < 300; ++i) {
        const int pair = i % 30;
        sheet += (pair == 0 ? std::string("TST 41 AB") : "STF " + std::to_string(1000 + pair)) +
                 "," + std::to_string(1990 + i / 30) + ".5," + std::to_string(i % 360) + ".0,1.5" +
                 ",0.3,0.02\n";
    }
    sheet += "TST 41 AB,2026.3,8.2,0.81,,\n";
    const fs::path file = home.Root() / "sheet.csv";
    testing::WriteFileBytes(file, sheet);
    std::vector<std::string> guessed = {"", "Name", "Date", "PA", "PA err", "Sep", "Sep err",
                                        "", "",     "",     "",   "",       "",    "",
                                        "", "",     "leave them out"};
    dialogs.OpenFile("Import Measures", file.string())
        .Fields("Import Measures: Columns", guessed, guessed);
    const std::string preview =
        "Columns: Discoverer <- 'Name' (column 1); Epoch <- 'Date' (column 2); PA <- 'PA' "
        "(column 3); PA s.d. <- 'PA err' (column 5); Sep <- 'Sep' (column 4); Sep s.d. <- 'Sep "
        "err' (column 6).\n301 measures of 30 pairs to add; 0 lines refused." +
        NoCatalogueLine();
    dialogs.Fields("Import Measures: Add?", {preview}, {preview});
    form.btnImport.Click();
    dialogs.ExpectDone();
    ASSERT_EQ(form.tblLog.RowCount(), 301u);
    EXPECT_EQ(measures::ReadLog().size(), 301u);
    // The orbit's angle carried to the equinox of the measure's date.
    EXPECT_EQ(OrbitCells(form, 300),
              (std::vector<std::string>{"6.900", "0.834", "1.300", "-0.024", ""}));
    std::size_t withOC = 0;
    for (std::size_t row = 0; row < 301; ++row) withOC += !OrbitCells(form, row)[2].empty();
    EXPECT_EQ(withOC, 11u);  // the orbit's pair's rows, and no other's
}

TEST_F(MeasureLog, AnOrbitIsAttachedToTheSelectedPairAndDetached) {
    WriteLog(FourRows());
    const std::string logBefore = LogBytes();
    TfrmMeasureLog form;
    const char* const prompt = "Paste the orbit catalogue's line for STF 60 AB:";

    dialogs.Message("Select a row of the pair. ", "Attached Orbits");
    form.cmdAttachOrbit.Run();
    form.tblLog.Select({1, 2});
    dialogs.Message("Select rows of one pair only. ", "Attached Orbits");
    form.cmdAttachOrbit.Run();
    form.tblLog.Select({2});
    dialogs.Prompt("Attached Orbits", prompt, testing::CatalogueLine())
        .Message("The line is the orbit of TST  41AB, not of STF 60 AB. Nothing was attached. ",
                 "Attached Orbits");
    form.cmdAttachOrbit.Run();
    dialogs.ExpectDone();
    EXPECT_FALSE(fs::exists(measures::AttachedOrbitsFilePath()));

    dialogs.Prompt("Attached Orbits", prompt, Stf60Line());
    form.cmdAttachOrbit.Run();
    dialogs.ExpectDone();
    EXPECT_EQ(ReadFileBytes(measures::AttachedOrbitsFilePath()), Stf60Line() + "\n");
    EXPECT_NE(OrbitCells(form, 2), kNoOrbit);
    EXPECT_NE(OrbitCells(form, 3), kNoOrbit);
    EXPECT_EQ(OrbitCells(form, 0), kNoOrbit);
    EXPECT_EQ(form.tblLog.Selection(), (std::vector<std::size_t>{2}));
    EXPECT_EQ(LogBytes(), logBefore);

    form.cmdDetachOrbit.Run();
    EXPECT_EQ(OrbitCells(form, 2), kNoOrbit);
    EXPECT_EQ(ReadFileBytes(measures::AttachedOrbitsFilePath()), "");
    dialogs.Message("No orbit is attached to STF 60 AB. ", "Attached Orbits");
    form.cmdDetachOrbit.Run();
    dialogs.ExpectDone();
    EXPECT_EQ(LogBytes(), logBefore);
}

TEST_F(MeasureLog, AnAttachedOrbitsFileThatDoesNotReadLeavesTheLogShownWithoutOrbits) {
    WriteLog(RowsWithTheTestPair());
    testing::WriteFileBytes(measures::AttachedOrbitsFilePath(),
                            testing::CatalogueLine() + "\nnot an orbit\n");
    const std::string file = ReadFileBytes(measures::AttachedOrbitsFilePath());
    dialogs.Message("Line 2 of ~/data/dscalc/orbits.txt is not an orbit of the catalogue: " +
                        ParseCatalogueLine("not an orbit").fault.message + "It is left as it is. ",
                    "Attached Orbits");
    TfrmMeasureLog form;
    dialogs.ExpectDone();
    EXPECT_EQ(form.tblLog.RowCount(), 6u);
    EXPECT_EQ(OrbitCells(form, 4), kNoOrbit);
    EXPECT_EQ(ReadFileBytes(measures::AttachedOrbitsFilePath()), file);
}

TEST_F(MeasureLog, AnOrbitIsPickedFromTheCatalogueCopy) {
    WriteLog(RowsWithTheTestPair());
    const std::string log = LogBytes();
    TfrmMeasureLog form;
    form.tblLog.Select({4});
    const std::string catalogue = ShownPath(OrbitCatalogueFilePath());
    dialogs.Message("The orbit catalogue " + catalogue +
                        " cannot be read: it is missing. Save the catalogue keepers' text version "
                        "of the orbit catalogue under that name. ",
                    "Attached Orbits");
    form.cmdPickOrbit.Run();
    dialogs.ExpectDone();

    std::string older = testing::CatalogueLine({.period = "  40.100000"});
    testing::PutAt(older, 234, "3");
    testing::PutAt(older, 238, "Old1990");
    testing::WriteFileBytes(OrbitCatalogueFilePath(), "a header line\n" + Stf60Line() + "\r\n" +
                                                          testing::CatalogueLine() + "\r\n" +
                                                          older + "\r\n");
    dialogs.Pick("Orbits of TST 41 AB", "old", "grade 3, Old1990, P 40.1 y, last observed 2025");
    form.cmdPickOrbit.Run();
    dialogs.ExpectDone();
    EXPECT_EQ(dialogs.LastPickList().items,
              std::vector<std::string>{"grade 3, Old1990, P 40.1 y, last observed 2025"});
    EXPECT_EQ(ReadFileBytes(measures::AttachedOrbitsFilePath()), older + "\n");
    EXPECT_NE(OrbitCells(form, 4), kNoOrbit);
    EXPECT_EQ(form.tblLog.Selection(), (std::vector<std::size_t>{4}));

    // A pair the copy has no orbit of.
    form.tblLog.Select({0});
    dialogs.Message("The orbit catalogue " + catalogue + " holds no orbit of STF 1110 AB. ",
                    "Attached Orbits");
    form.cmdPickOrbit.Run();
    dialogs.ExpectDone();
    EXPECT_EQ(LogBytes(), log);

    // A line of the pair with incomplete elements is listed, not attached.
    std::string incomplete = testing::CatalogueLine();
    testing::PutAt(incomplete, 82, "          .");
    testing::WriteFileBytes(OrbitCatalogueFilePath(), incomplete + "\n");
    form.tblLog.Select({4});
    dialogs
        .Pick("Orbits of TST 41 AB", "",
              "grade 1, Tst2026, incomplete elements (the period is "
              "missing)")
        .Message(
            "TST  41AB Tst2026 (line 1 of the catalogue) has incomplete elements: the period "
            "is missing. Nothing was attached. ",
            "Attached Orbits");
    form.cmdPickOrbit.Run();
    dialogs.ExpectDone();
    EXPECT_EQ(ReadFileBytes(measures::AttachedOrbitsFilePath()), older + "\n");
}

}  // namespace
}  // namespace dscalc