// The micrometer file when its write fails at any step, and while another
// program reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/datafiles.h"
#include "common/testing/scripted_dialogs.h"
#include "common/testing/write_faults.h"
#include "filarcal/frmcalibration.h"

namespace dscalc {
namespace {

using testing::ReadFileBytes;
using testing::ScriptedDialogs;
using Names = std::vector<std::string>;

constexpr const char* kAnnounce = "  Calibration Readings";
constexpr const char* kPA = "Position Angle Measurements, ";
constexpr const char* kDD = "Double Distance Measurements, ";

// One calibration: the six fields and each star's one reading and one pair.
struct Night {
    const char* fields[6];
    const char* angles[2];
    const char* pairs[2][2];
    const char* file;
};

const Night kOld{{"100", "10", "1", "50", "20", "1"},
                 {"99.5", "49.3"},
                 {{"12.20", "12.00"}, {"5.5", "5.0"}},
                 "0.600\r\n0.141\r\n90.000\r\n14.142\r\n"};
const Night kNew{{"10", "10", "1", "10", "30", "1"},
                 {"9", "11"},
                 {{"12.3", "12.1"}, {"7.7", "7.3"}},
                 "0.000\r\n1.414\r\n125.000\r\n35.355\r\n"};

class MicrometerWrite : public ::testing::Test {
protected:
    testing::TemporaryDataHome home;
    TfrmCalibration form;

    // Types the night and scripts its boxes and prompts, up to the write.
    void Enter(const Night& night, ScriptedDialogs& d) {
        ui::Edit* edits[6] = {&form.edtCalbPAa, &form.edtCalbSepA, &form.edtNumMeasA,
                              &form.edtCalbPAb, &form.edtCalbSepB, &form.edtNumMeasB};
        for (int i = 0; i < 6; ++i) edits[i]->Type(night.fields[i]);
        const char* which[2] = {"first", "second"};
        const char* named[2] = {"First Star", "Second Star"};
        for (int star = 0; star < 2; ++star) {
            d.Message(std::string("Enter the measurements for the ") + which[star] +
                          " calibration star. ",
                      kAnnounce);
            d.Message("Enter the position angle readings. ", kAnnounce);
            d.Prompt(kPA + std::string(named[star]), "Enter position angle reading (in deg) 1",
                     night.angles[star]);
            d.Message("Enter the double distance measurements ", kAnnounce);
            d.Prompt(kDD + std::string(named[star]), "Enter the first reading (in mm) 1",
                     night.pairs[star][0]);
            d.Prompt(kDD + std::string(named[star]), "Enter the second reading (in mm) 1",
                     night.pairs[star][1]);
        }
    }
    void Calibrate(const Night& night) {
        ScriptedDialogs dialogs;
        Enter(night, dialogs);
        form.btnCalibrate.Click();
        dialogs.ExpectDone();
    }
};

TEST_F(MicrometerWrite, AStepThatFailsKeepsTheOldFileAndShowsTheProgramsBox) {
    for (const bool oldFileThere : {true, false}) {
        for (const testing::StepFailure& failure : testing::EveryStepFailure()) {
            SCOPED_TRACE(std::string(failure.step) + (oldFileThere ? ", old file" : ", no file"));
            std::filesystem::remove_all(DataDirectory());
            if (oldFileThere) {
                Calibrate(kOld);
                ASSERT_EQ(ReadFileBytes(MicrometerFilePath()), kOld.file);
            }
            {
                WriteStepsForTesting failing(testing::WithFailingStep(failure));
                ScriptedDialogs dialogs;
                Enter(kNew, dialogs);
                dialogs.Error(failure.errorBox, "filarcal");
                form.btnCalibrate.Click();
                dialogs.ExpectDone();
            }
            if (oldFileThere) {
                EXPECT_EQ(ReadFileBytes(MicrometerFilePath()), kOld.file);
                EXPECT_EQ(testing::FolderEntries(DataDirectory()), Names{"micrometer.txt"});
            } else {
                EXPECT_EQ(testing::FolderEntries(DataDirectory()), Names{});
            }

            // The same calibration is written once the disk is well again.
            Calibrate(kNew);
            EXPECT_EQ(ReadFileBytes(MicrometerFilePath()), kNew.file);
            EXPECT_EQ(testing::FolderEntries(DataDirectory()), Names{"micrometer.txt"});
        }
    }
}

#ifndef _WIN32
TEST_F(MicrometerWrite, AnotherProgramReadingTheFileNeverSeesItHalfWritten) {
    Calibrate(kOld);
    const testing::ReaderReport report =
        testing::ReadWhileRewriting(MicrometerFilePath(), {kOld.file, kNew.file}, 10000,
                                    [&](long n) { Calibrate(n % 2 == 0 ? kNew : kOld); });
    ASSERT_TRUE(report.finished);
    EXPECT_GE(report.reads, 10000);
    EXPECT_EQ(report.partial, 0) << "first partial read: " << report.firstPartial;
    EXPECT_GT(report.seen[0], 0);
    EXPECT_GT(report.seen[1], 0);
}
#endif

}  // namespace
}  // namespace dscalc
