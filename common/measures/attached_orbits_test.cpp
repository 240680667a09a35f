/*
 * Tests attaching, reading, indexing and detaching orbits against the files of a temporary data
 * home. The fixture holds a TemporaryDataHome for each test, and FileBytes reads orbits.txt back
 * byte for byte so that each step's effect on the file is checked exactly. AttachedOrbitsRefusal
 * turns a refused call into its box text after checking the caption, so refusal cases compare
 * plain strings. The index test compares AttachedOrbitIndex with an orbit-by-orbit IsOfPair
 * search, and the last test writes the catalogue copy itself to check CatalogueOrbitsOf and its
 * cache.
 */
#include "common/measures/attached_orbits.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "common/datafiles.h"
#include "common/faults.h"
#include "common/measures/orbit_residuals.h"
#include "common/testing/catalogue_lines.h"
#include "common/testing/measure_rows.h"
#include "common/testing/scripted_dialogs.h"

namespace dscalc::measures {
namespace {

using testing::CatalogueFields;
using testing::CatalogueLine;
using testing::PutAt;

// A measure of the pair with these designations, its figures 0.
Measure Of(std::string wds, std::string discoverer) {
    // Only the two designations are set; the row's other columns stay as a default Row gives them.
    Row row;
    row[IndexOf(Column::Wds)] = std::move(wds);
    row[IndexOf(Column::Discoverer)] = std::move(discoverer);
    return testing::MeasureOf(row);
}

// The test line's pair under another discoverer designation.
std::string OtherPair() {
    std::string line = CatalogueLine();
    // Same WDS designation, other discoverer: SamePair compares discoverers when both have one, so
    // this line is a second pair and never replaces the test line.
    PutAt(line, 20, "07346+3153");
    PutAt(line, 31, "TST  42AB");
    return line;
}

std::string AttachedOrbitsRefusal(const std::function<void()>& action) {
    try {
        action();
    } catch (const InputRefused& refused) {
        EXPECT_EQ(refused.Caption(), "Attached Orbits");
        return refused.Text();
    }
    // A call that refuses nothing returns a text no expected box equals, so the comparison fails
    // with a readable value.
    return "(nothing refused)";
}

class AttachedOrbits : public ::testing::Test {
protected:
    testing::TemporaryDataHome home;
    std::string FileBytes() const { return testing::ReadFileBytes(AttachedOrbitsFilePath()); }
};

TEST_F(AttachedOrbits, OneLinePerPairKeptAsPasted) {
    EXPECT_TRUE(ReadAttachedOrbits().empty()) << "no file: no orbits";
    const std::string first = CatalogueLine();
    // The CR LF on the paste is stripped, so the file below holds the line with a bare LF.
    AttachOrbit(first + "\r\n");
    AttachOrbit(OtherPair());
    EXPECT_EQ(FileBytes(), first + "\n" + OtherPair() + "\n");

    // The same pair again, its period now in days: it takes the earlier
    // line's place, and the elements are those the element fields show.
    const std::string days =
        CatalogueLine(CatalogueFields{.period = "15202.47604", .periodUnit = 'd'});
    // Same discoverer as the first line, so it replaces it; being appended, it now follows
    // OtherPair in the file.
    const CatalogueOrbit attached = AttachOrbit(days);
    EXPECT_EQ(attached.discoverer, "TST  41AB");
    EXPECT_EQ(FileBytes(), OtherPair() + "\n" + days + "\n");
    const std::vector<AttachedOrbit> orbits = ReadAttachedOrbits();
    ASSERT_EQ(orbits.size(), 2u);
    EXPECT_EQ(orbits[1].line, days);
    // The period in days carried whole, not cut to the line's digits.
    EXPECT_EQ(orbits[1].elements.period.Value(), 15202.47604 / 365.242198781);
    EXPECT_EQ(orbits[1].elements.periastronEpoch.Value(), 1934.008);

    // 'TST 41 AB' normalises to the same key as the line's 'TST  41AB', so the index finds the
    // replacing line; 'TST 43 AB' matches nothing.
    const Measure measure = Of("", "TST 41 AB");
    const AttachedOrbitIndex index(orbits);
    ASSERT_NE(index.Of(measure), nullptr);
    EXPECT_EQ(index.Of(measure)->line, days);
    EXPECT_EQ(index.Of(Of("", "TST 43 AB")), nullptr);

    EXPECT_TRUE(DetachOrbit(measure));
    EXPECT_FALSE(DetachOrbit(measure));
    EXPECT_EQ(FileBytes(), OtherPair() + "\n");
}

TEST_F(AttachedOrbits, RefusedLinesLeaveTheFileAsItWas) {
    AttachOrbit(OtherPair());
    const std::string before = FileBytes();
    std::string letters = CatalogueLine();
    PutAt(letters, 82, "  41.6x3000");
    std::string unnamed = CatalogueLine();
    PutAt(unnamed, 20, std::string(25, ' '));
    struct Case {
        const char* what;
        std::string line;
        std::string box;
    };
    const Case cases[] = {
        {"letters in the period", letters, ParseCatalogueLine(letters).fault.message},
        {"two lines", CatalogueLine() + "\n" + OtherPair(),
         "Paste one line of the orbit catalogue, not several. "},
        {"nothing", "  ", "Paste a line of the orbit catalogue. "},
        {"no designation", unnamed,
         "The line names no pair: its WDS and discoverer columns are blank. "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AttachedOrbitsRefusal([&] { AttachOrbit(c.line); }), c.box);
        // Each refusal, whatever step throws it, leaves the file's bytes as they were before the
        // case.
        EXPECT_EQ(FileBytes(), before);
    }
}

TEST_F(AttachedOrbits, ADamagedFileIsNamedWithItsLine) {
    std::filesystem::create_directories(AttachedOrbitsFilePath().parent_path());
    std::string truncated = CatalogueLine().substr(0, 100);
    testing::WriteFileBytes(AttachedOrbitsFilePath(), CatalogueLine() + "\n\n" + truncated + "\n");
    const std::string box = AttachedOrbitsRefusal([] { ReadAttachedOrbits(); });
    // rfind at 0 tests a prefix: the box must begin with the line number and path, with the
    // parser's message somewhere after.
    EXPECT_EQ(box.rfind("Line 3 of " + ShownPath(AttachedOrbitsFilePath()) +
                            " is not an orbit of the catalogue: ",
                        0),
              0u)
        << box;
    EXPECT_NE(box.find(ParseCatalogueLine(truncated).fault.message), std::string::npos) << box;
    // Nor is it rewritten by an attachment.
    const std::string before = FileBytes();
    // Reading the damaged file throws inside AttachOrbit before anything is written, so the bytes
    // stay.
    AttachedOrbitsRefusal([] { AttachOrbit(OtherPair()); });
    EXPECT_EQ(FileBytes(), before);
}

// The index finds, for every row, the orbit an orbit-by-orbit search finds:
// the first in the file that the row is of.
TEST(AttachedOrbitIndex, FindsWhatTheLookUpFinds) {
    const auto firstOfPair = [](const std::vector<AttachedOrbit>& orbits,
                                const Measure& row) -> const AttachedOrbit* {
        for (const AttachedOrbit& attached : orbits) {
            if (IsOfPair(row, attached.orbit.wds, attached.orbit.discoverer)) return &attached;
        }
        return nullptr;
    };
    const auto orbit = [](std::string wds, std::string discoverer) {
        AttachedOrbit attached;
        attached.orbit.wds = std::move(wds);
        attached.orbit.discoverer = std::move(discoverer);
        return attached;
    };
    // Duplicates and bare orbits mixed with named ones of the same WDS designation test the
    // index's first-in-file rule: a row 'STF 1937 AB' must get the bare orbit at place 0, not the
    // named one at 1.
    const std::vector<AttachedOrbit> orbits = {orbit("15232+3017", ""),
                                               orbit("15232+3017", "STF1937AB"),
                                               orbit("00491+5749", "STF60AB"),
                                               orbit("00491+5749", "STF60AB"),
                                               orbit("07346+3153", "STF1110AB"),
                                               orbit("07346+3153", ""),
                                               orbit("", "BU1AB")};
    const std::vector<Measure> rows = {
        Of("15232+3017", "STF 1937 AB"), Of("15232+3017", ""), Of("15232+3017", "STF 1937 BC"),
        Of("00491+5749", "stf 60 ab"),   Of("00491+5749", ""), Of("07346+3153", "STF 1110 AB"),
        Of("07346+3153", "STF 1110 BC"), Of("", "BU 1 AB"),    Of("", ""),
        Of("99999+9999", "XYZ 1")};
    const AttachedOrbitIndex index(orbits);
    for (const Measure& row : rows) {
        SCOPED_TRACE(std::string(row.Text(Column::Wds)) + " " +
                     std::string(row.Text(Column::Discoverer)));
        EXPECT_EQ(index.Of(row), firstOfPair(orbits, row));
    }
}

// An orbit without a discoverer designation stands in for its WDS pair:
// attaching another replaces only it, never the orbits of the WDS
// designation's pairs that have one.
TEST_F(AttachedOrbits, ALineWithoutADiscovererReplacesOnlyItsLike) {
    const std::string named = CatalogueLine();
    std::string bare = CatalogueLine({.period = "  40.000000"});
    testing::PutAt(bare, 31, std::string(14, ' '));
    std::string bareAgain = CatalogueLine({.period = "  42.000000"});
    testing::PutAt(bareAgain, 31, std::string(14, ' '));
    AttachOrbit(named);
    AttachOrbit(bare);
    // A bare line does not displace the named orbit of the same WDS designation, since its erase
    // only takes orbits without a discoverer.
    EXPECT_EQ(FileBytes(), named + "\n" + bare + "\n");
    AttachOrbit(bareAgain);
    // The second bare line takes the first one's place at the end; the named orbit stays first.
    EXPECT_EQ(FileBytes(), named + "\n" + bareAgain + "\n");
}

// An orbits file with CR line ends gives every orbit, not the first.
TEST_F(AttachedOrbits, EveryLineEndIsALineEnd) {
    // A lone CR, a CR LF and then a lone CR that makes a blank line: three orbits, the blank
    // skipped.
    const std::string text = CatalogueLine() + "\r" + OtherPair() + "\r\n\r" + CatalogueLine();
    const std::vector<AttachedOrbit> orbits = ParseAttachedOrbits(text, "orbits.txt");
    ASSERT_EQ(orbits.size(), 3u);
    EXPECT_EQ(orbits[1].line, OtherPair());
}

// The pair's orbits in the observer's copy of the catalogue, read through
// the one cache of it: a changed file is read again.
TEST_F(AttachedOrbits, CatalogueOrbitsOfAPairComeFromTheCopy) {
    const Measure measure = Of("00057+4549", "STT 547 AB");
    testing::WriteFileBytes(OrbitCatalogueFilePath(), std::string(testing::kStt547Pop1996b) + "\r" +
                                                          testing::kStt547Kiy2001 + "\r" +
                                                          testing::kGj13 + "\r");
    std::vector<AttachedOrbit> orbits = CatalogueOrbitsOf(measure);
    ASSERT_EQ(orbits.size(), 2u);
    EXPECT_EQ(orbits[0].line, testing::kStt547Pop1996b);
    EXPECT_EQ(orbits[1].orbit.reference, "Kiy2001");
    testing::WriteFileBytes(OrbitCatalogueFilePath(), std::string(testing::kStt547Kiy2001) + "\n");
    // The write time is moved 2 seconds on, so the rewritten copy differs from the first in its
    // time as well as its bytes; the next call must give only the Kiy2001 orbit.
    std::filesystem::last_write_time(
        OrbitCatalogueFilePath(),
        std::filesystem::last_write_time(OrbitCatalogueFilePath()) + std::chrono::seconds(2));
    orbits = CatalogueOrbitsOf(measure);
    ASSERT_EQ(orbits.size(), 1u);
    EXPECT_EQ(orbits[0].orbit.reference, "Kiy2001");
    EXPECT_TRUE(IncompleteCatalogueOrbitsOf(measure).empty());
}

}  // namespace
}  // namespace dscalc::measures
