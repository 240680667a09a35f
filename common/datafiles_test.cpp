#include "common/datafiles.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <csignal>

#include "common/faults.h"
#include "common/testing/scripted_dialogs.h"

namespace dscalc {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::WriteFileBytes;

int FileFaultOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const Fault& fault) {
        EXPECT_EQ(fault.Kind(), FaultKind::File);
        return fault.FileCode();
    }
    ADD_FAILURE() << "no file fault";
    return 0;
}

class DataFiles : public ::testing::Test {
protected:
    testing::TemporaryDataHome home;
    fs::path File(const std::string& bytes) {
        const fs::path path = home.Root() / "sample.txt";
        WriteFileBytes(path, bytes);
        return path;
    }
    std::vector<std::string> Entries(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
};

#ifndef _WIN32
TEST_F(DataFiles, LiveInThePerUserDataFolder) {
    EXPECT_EQ(LocationFilePath(), home.Root() / "data" / "dscalc" / "location.txt");
    EXPECT_EQ(MicrometerFilePath(), home.Root() / "data" / "dscalc" / "micrometer.txt");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(LocationFilePath(), home.Root() / "home" / ".local/share/dscalc/location.txt");
    setenv("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ(LocationFilePath(), home.Root() / "home" / ".local/share/dscalc/location.txt");
}
#endif

TEST_F(DataFiles, WritesFourLinesEndingInCrLfAndCreatesTheFolder) {
    WriteMicrometerFile({"0.600", "0.141", "90.000", "14.142"});
    EXPECT_EQ(ReadFileBytes(MicrometerFilePath()), "0.600\r\n0.141\r\n90.000\r\n14.142\r\n");
    WriteMicrometerFile({"-0.012", "0.345", "12.500", "0.250"});
    EXPECT_EQ(ReadFileBytes(MicrometerFilePath()), "-0.012\r\n0.345\r\n12.500\r\n0.250\r\n");
    EXPECT_EQ(Entries(DataDirectory()).size(), 1u) << "no temporary file is left behind";
}

TEST_F(DataFiles, LocationLinesAreCutToTenCharacters) {
    WriteLocationFile({"-33.86667", "-180.000001", "10.0", "0"});
    EXPECT_EQ(ReadFileBytes(LocationFilePath()), "-33.86667\r\n-180.00000\r\n10.0\r\n0\r\n");
}

#ifndef _WIN32
TEST_F(DataFiles, AFailedWriteLeavesTheOldFileWhole) {
    WriteMicrometerFile({"1.000", "2.000", "3.000", "4.000"});
    const std::string before = ReadFileBytes(MicrometerFilePath());
    // A file size limit of 8 bytes makes the write of the new file fail
    // part way, whoever runs the test (root included).
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 8;
    setrlimit(RLIMIT_FSIZE, &small);
    const int code = FileFaultOf([] {
        WriteMicrometerFile({"10.000", "20.000", "30.000", "40.000"});
    });
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(code, 101);
    EXPECT_EQ(Fault(FaultKind::File, code).Message(), "Disk full");
    EXPECT_EQ(ReadFileBytes(MicrometerFilePath()), before);
    EXPECT_EQ(Entries(DataDirectory()).size(), 1u) << "the temporary file is removed";
}
#endif

TEST_F(DataFiles, AFolderThatCannotBeMadeIsAFileFault) {
    WriteFileBytes(home.Root() / "data", "a file where the folder should be");
    EXPECT_EQ(FileFaultOf([] { WriteMicrometerFile({"1", "2", "3", "4"}); }), 3);
}

TEST_F(DataFiles, TargetThatIsAFolderIsRefusedAndLeavesNoTemporaryFile) {
    fs::create_directories(MicrometerFilePath() / "inside");
    EXPECT_NE(FileFaultOf([] { WriteMicrometerFile({"1", "2", "3", "4"}); }), 0);
    EXPECT_EQ(Entries(DataDirectory()).size(), 1u);
}

#ifndef _WIN32
TEST_F(DataFiles, AReadOnlyFolderIsAccessDenied) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    fs::create_directories(DataDirectory());
    fs::permissions(DataDirectory(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(FileFaultOf([] { WriteMicrometerFile({"1", "2", "3", "4"}); }), 5);
    fs::permissions(DataDirectory(), fs::perms::owner_all);
}
#endif

TEST(FileFaultCode, MapsSystemErrors) {
    const struct {
        int error;
        int code;
    } cases[] = {{ENOENT, 2}, {ENOTDIR, 3},  {EMFILE, 4},  {EACCES, 5}, {EPERM, 5},
                 {EROFS, 5},  {ENOSPC, 101}, {EFBIG, 101}, {EIO, EIO}};
    for (const auto& c : cases) EXPECT_EQ(FileFaultCode(c.error), c.code) << c.error;
}

TEST_F(DataFiles, AMissingFileIsFileNotFound) {
    EXPECT_EQ(FileFaultOf([&] { DataFileReader reader(home.Root() / "nothing.txt"); }), 2);
}

TEST_F(DataFiles, LineTextReaderTakesAnyLineEnd) {
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"CR LF", "1.5\r\n2.5\r\n3.5\r\n4\r\n"},
        {"LF", "1.5\n2.5\n3.5\n4\n"},
        {"CR", "1.5\r2.5\r3.5\r4\r"},
        {"mixed, no final end", "1.5\n2.5\r\n3.5\r4"},
    };
    for (const auto& f : files) {
        DataFileReader reader(File(f.bytes));
        EXPECT_EQ(reader.TakeLine(), "1.5") << f.name;
        reader.SkipLine();
        EXPECT_EQ(reader.TakeLine(), "3.5") << f.name;
        EXPECT_EQ(reader.TakeLine(), "4") << f.name;
        EXPECT_EQ(reader.TakeLine(), "") << f.name << ": past the end is empty";
    }
}

TEST_F(DataFiles, LineTextReaderCanTakeTheFirstTenCharacters) {
    DataFileReader reader(File("-122.416670000\r\n5\r\n"));
    EXPECT_EQ(reader.TakeLine(10), "-122.41667");
    EXPECT_EQ(reader.TakeLine(10), "5");
}

TEST_F(DataFiles, LineValues) {
    EXPECT_EQ(LineValue("-3.8"), -3.8);
    EXPECT_EQ(LineValue(""), 0.0);
    EXPECT_EQ(FileFaultOf([] { LineValue("12,5"); }), 106);
    EXPECT_EQ(FileFaultOf([] { LineValue("1.5 2"); }), 106);
}

TEST_F(DataFiles, NumberTokenReader) {
    DataFileReader reader(File("  51.5 rest of line\r\n\r\n\t-0.12\n10.0\r\n"));
    EXPECT_EQ(reader.ReadNumberToken(), 51.5);
    EXPECT_EQ(reader.ReadNumberToken(), -0.12) << "blank lines and tabs are skipped";
    EXPECT_EQ(reader.ReadNumberToken(), 10.0);
    EXPECT_EQ(reader.ReadNumberToken(), 0.0) << "the end of the file reads as 0";
    DataFileReader bad(File("abc\r\n"));
    EXPECT_EQ(FileFaultOf([&] { bad.ReadNumberToken(); }), 106);
}

}  // namespace
}  // namespace dscalc
