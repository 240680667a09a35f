// The location file when its write fails at any step, and while another
// program reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/datafiles.h"
#include "common/testing/scripted_dialogs.h"
#include "common/testing/write_faults.h"
#include "sitefile/frmlocation.h"

namespace dscalc {
namespace {

using testing::ReadFileBytes;
using testing::ScriptedDialogs;
using Names = std::vector<std::string>;

class LocationWrite : public ::testing::Test {
protected:
    testing::TemporaryDataHome home;
    TfrmLocation form;

    void Enter(const char* latDeg, const char* longDeg, const char* timeZone) {
        form.edtLatDeg.Type(latDeg);
        form.edtLatMin.Type("30");
        form.edtLatSec.Type("0");
        form.edtLongDeg.Type(longDeg);
        form.edtLongMin.Type("15");
        form.edtLongSec.Type("0");
        form.edtTimeZone.Type(timeZone);
    }
    void StoreQuietly() {
        ScriptedDialogs none;
        form.btnStore.Click();
        none.ExpectDone();
    }
};

constexpr const char* kOldFile = "-33.50000\r\n151.25000\r\n10.0\r\n0\r\n";
constexpr const char* kNewFile = "51.50000\r\n-0.25000\r\n0.0\r\n0\r\n";

TEST_F(LocationWrite, AStepThatFailsKeepsTheOldFileAndShowsTheProgramsBox) {
    for (const bool oldFileThere : {true, false}) {
        for (const testing::StepFailure& failure : testing::EveryStepFailure()) {
            SCOPED_TRACE(std::string(failure.step) + (oldFileThere ? ", old file" : ", no file"));
            std::filesystem::remove_all(DataDirectory());
            if (oldFileThere) {
                Enter("-33", "151", "10");
                StoreQuietly();
                ASSERT_EQ(ReadFileBytes(LocationFilePath()), kOldFile);
            }
            const std::string labels = form.lblLatDeci.Caption() + form.lblLongDeci.Caption();

            Enter("51", "-0", "0");
            {
                WriteStepsForTesting failing(testing::WithFailingStep(failure));
                ScriptedDialogs dialogs;
                dialogs.Error(failure.errorBox, "sitefile");
                form.btnStore.Click();
                dialogs.ExpectDone();
            }
            if (oldFileThere) {
                EXPECT_EQ(ReadFileBytes(LocationFilePath()), kOldFile);
                EXPECT_EQ(testing::FolderEntries(DataDirectory()), Names{"location.txt"});
            } else {
                EXPECT_EQ(testing::FolderEntries(DataDirectory()), Names{});
            }
            EXPECT_EQ(form.lblLatDeci.Caption() + form.lblLongDeci.Caption(), labels)
                << "the labels show only what was written";

            // The same click succeeds once the disk is well again.
            StoreQuietly();
            EXPECT_EQ(ReadFileBytes(LocationFilePath()), kNewFile);
            EXPECT_EQ(testing::FolderEntries(DataDirectory()), Names{"location.txt"});
        }
    }
}

#ifndef _WIN32
TEST_F(LocationWrite, AnotherProgramReadingTheFileNeverSeesItHalfWritten) {
    Enter("-33", "151", "10");
    StoreQuietly();
    const testing::ReaderReport report =
        testing::ReadWhileRewriting(LocationFilePath(), {kOldFile, kNewFile}, 10000, [&](long n) {
            if (n % 2 == 0) {
                Enter("51", "-0", "0");
            } else {
                Enter("-33", "151", "10");
            }
            StoreQuietly();
        });
    ASSERT_TRUE(report.finished);
    EXPECT_GE(report.reads, 10000);
    EXPECT_EQ(report.partial, 0) << "first partial read: " << report.firstPartial;
    EXPECT_GT(report.seen[0], 0);
    EXPECT_GT(report.seen[1], 0);
}
#endif

}  // namespace
}  // namespace dscalc
