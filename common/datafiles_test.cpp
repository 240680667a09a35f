#include "common/datafiles.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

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
    EXPECT_EQ(DataDirectory(), home.Root() / "data" / "dscalc") << "set for the tests";
    SetDataDirectoryForTesting({});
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

#ifndef _WIN32
// A killed write leaves its temporary file; the next write of the same file
// removes it, but never one a write in progress holds, nor another file's.
TEST_F(DataFiles, TheTemporaryFileOfAKilledWriteGoesAtTheNextWrite) {
    WriteMicrometerFile({"1.000", "2.000", "3.000", "4.000"});
    const fs::path folder = DataDirectory();
    const std::string name = MicrometerFilePath().filename().string();
    WriteFileBytes(folder / ("." + name + ".123456789.tmp"), std::string(100000, 'x'));
    WriteFileBytes(folder / ("." + name + ".42.tmp"), "held");
    WriteFileBytes(folder / ".location.txt.7.tmp", "another file's");
    WriteFileBytes(folder / ("." + name + ".x1.tmp"), "not a name the writer gives");
    // A write in progress (here: this test) holds its file's lock.
    const int held = open((folder / ("." + name + ".42.tmp")).c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    WriteMicrometerFile({"5.000", "6.000", "7.000", "8.000"});
    close(held);
    std::vector<std::string> names = Entries(folder);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".location.txt.7.tmp", "." + name + ".42.tmp",
                                               "." + name + ".x1.tmp", name}));
    EXPECT_EQ(ReadFileBytes(MicrometerFilePath()), "5.000\r\n6.000\r\n7.000\r\n8.000\r\n");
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
    } cases[] = {{ENOENT, 2}, {ENOTDIR, 3},  {EMFILE, 4},    {EACCES, 5},
                 {EPERM, 5},  {EROFS, 5},    {ENOSPC, 101},  {EFBIG, 101},
                 {EIO, 1005}, {EINTR, 1004}, {ENODEV, 1019}, {ENXIO, 1006}};
    for (const auto& c : cases) EXPECT_EQ(FileFaultCode(c.error), c.code) << c.error;
    EXPECT_EQ(Fault(FaultKind::File, FileFaultCode(EIO)).Message(), "I/O error 1005");
    // An error without a named code never reads as one.
    for (int error = 1; error < 200; ++error) {
        const int code = FileFaultCode(error);
        if (code < 1000) {
            EXPECT_NE(Fault(FaultKind::File, code).Message().substr(0, 9), "I/O error") << error;
        }
    }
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

TEST_F(DataFiles, LineValues) {
    EXPECT_EQ(LineValue("-3.8"), -3.8);
    EXPECT_EQ(LineValue(""), 0.0);
    EXPECT_EQ(FileFaultOf([] { LineValue("12,5"); }), 106);
    EXPECT_EQ(FileFaultOf([] { LineValue("1.5 2"); }), 106);
}

TEST_F(DataFiles, TheSiteIsReadLineByLineWhole) {
    const struct {
        const char* name;
        std::string bytes;
        Site site;
    } cases[] = {
        {"as the site window writes it",
         "-33.86667\r\n151.20833\r\n10.0\r\n0\r\n",
         {-33.86667, 151.20833, 10.0, 0.0}},
        {"a western longitude fills ten characters",
         "37.77500\r\n-122.41667\r\n-8.0\r\n1\r\n",
         {37.775, -122.41667, -8.0, 1.0}},
        {"short file: the missing lines are 0",
         "51.50000\r\n-0.12500\r\n",
         {51.5, -0.125, 0.0, 0.0}},
        {"empty file", "", {0.0, 0.0, 0.0, 0.0}},
        // A blank line is 0 in its place; nothing moves up into it.
        {"blank longitude line", "51.5\r\n\r\n1.0\r\n1\r\n", {51.5, 0.0, 1.0, 1.0}},
        // The whole line counts, however long: never its first ten characters.
        {"long line", "5.15000000e1\r\n0\r\n0\r\n0\r\n", {51.5, 0.0, 0.0, 0.0}},
        {"blanks and tabs round a line, bare LF ends",
         " 51.5\t\n 1\n-5.0 \n0\n",
         {51.5, 1.0, -5.0, 0.0}},
        {"lines after the fourth are passed over",
         "1\r\n2\r\n3\r\n0\r\nnotes\r\n",
         {1.0, 2.0, 3.0, 0.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(LocationFilePath(), c.bytes);
        const Site site = ReadSite();
        EXPECT_EQ(site.latitude, c.site.latitude);
        EXPECT_EQ(site.longitude, c.site.longitude);
        EXPECT_EQ(site.timeZone, c.site.timeZone);
        EXPECT_EQ(site.daylightSaving, c.site.daylightSaving);
    }
}

TEST_F(DataFiles, ASiteThatDoesNotReadWholeIsAFileFault) {
    fs::remove(LocationFilePath());
    EXPECT_EQ(FileFaultOf([] { ReadSite(); }), 2);
    // Every line is read, the ones a program does not use included; a
    // trailing word is no longer passed over.
    for (const char* bytes : {"51N\r\n0\r\n0\r\n0\r\n", "51.5\r\n0.0 E\r\n0\r\n0\r\n",
                              "51.5\r\n0\r\n+1h\r\n0\r\n", "51.5\r\n0\r\n1.0\r\n1 yes\r\n"}) {
        SCOPED_TRACE(bytes);
        WriteFileBytes(LocationFilePath(), bytes);
        EXPECT_EQ(FileFaultOf([] { ReadSite(); }), 106);
    }
    WriteFileBytes(LocationFilePath(), std::string(kMaxDataLineChars + 1, '1') + "\r\n");
    EXPECT_EQ(FileFaultOf([] { ReadSite(); }), kDamagedFileFault);
}

// The boxes of the programs that read the files say which file, what is
// wrong with it and what writes it, from the fault alone.
TEST_F(DataFiles, AFaultReadingADataFileNamesTheFileAndItsWriter) {
    const std::vector<DataFileWriter> writers = {{DataFile::Location, "Site Window", "site"},
                                                 {DataFile::Micrometer, "Scale Window", "scale"}};
    const auto adviceFor = [&](const std::function<void()>& read) {
        try {
            read();
        } catch (const Fault& fault) {
            return DataFileAdvice(fault, writers);
        }
        ADD_FAILURE() << "no fault";
        return std::string();
    };
    const std::string location = LocationFilePath().string();
    const std::string micrometer = MicrometerFilePath().string();
    const auto readMicrometer = [] {
        ReadingDataFile(DataFile::Micrometer, [] {
            DataFileReader file(MicrometerFilePath());
            LineValue(file.TakeLine());
        });
    };

    fs::remove(LocationFilePath());
    EXPECT_EQ(adviceFor([] { ReadSite(); }),
              "\n" + location + " is missing.\nCreate it with Site Window (site).");
    WriteFileBytes(LocationFilePath(), "51.5\r\n0\r\n+1h\r\n0\r\n");
    EXPECT_EQ(adviceFor([] { ReadSite(); }), "\n" + location +
                                                 " does not read as a location file.\nCreate it "
                                                 "with Site Window (site).");
    EXPECT_EQ(adviceFor(readMicrometer),
              "\n" + micrometer + " is missing.\nCreate it with Scale Window (scale).");
    WriteFileBytes(MicrometerFilePath(), std::string(kMaxDataFileBytes + 1, '1'));
    EXPECT_EQ(adviceFor(readMicrometer), "\n" + micrometer +
                                             " does not read as a micrometer file.\nCreate it "
                                             "with Scale Window (scale).");
    // Any other file fault says itself; a writer not listed is not named.
    EXPECT_EQ(adviceFor([] {
                  ReadingDataFile(DataFile::Location, [] { throw Fault(FaultKind::File, 5); });
              }),
              "\n" + location +
                  " cannot be read: File access denied.\nCreate it with Site Window (site).");
    try {
        ReadSite();
        ADD_FAILURE() << "no fault";
    } catch (const Fault& fault) {
        EXPECT_EQ(DataFileAdvice(fault, {}),
                  "\n" + location + " does not read as a location file.");
    }
    // Faults that are not about a data file add nothing, and pass through
    // as they are.
    EXPECT_EQ(DataFileAdvice(Fault(FaultKind::File, 2), writers), "");
    EXPECT_THROW(ReadingDataFile(DataFile::Location, [] { RaiseFault(FaultKind::ZeroDivide); }),
                 Fault);
    try {
        ReadingDataFile(DataFile::Location, [] { RaiseFault(FaultKind::ZeroDivide); });
    } catch (const Fault& fault) {
        EXPECT_EQ(fault.Kind(), FaultKind::ZeroDivide);
        EXPECT_EQ(DataFileAdvice(fault, writers), "");
    }
}

// Each step of a write made to fail in turn: the fault names what went
// wrong, the old file stays byte for byte and no temporary file is left.
TEST_F(DataFiles, EveryFailedStepOfAWriteFailsTheWriteAndKeepsTheOldFile) {
    const auto failWith = [](int error, auto result) {
        return [=](auto&&...) {
            errno = error;
            return result;
        };
    };
    const struct {
        const char* name;
        std::function<void(WriteSteps&)> fail;
        int code;
    } cases[] = {
        {"create refused",
         [&](WriteSteps& s) { s.create = failWith(EACCES, static_cast<std::FILE*>(nullptr)); }, 5},
        {"short write saying nothing",
         [&](WriteSteps& s) {
             s.write = [](const void* data, std::size_t size, std::FILE* file) {
                 errno = 0;
                 return std::fwrite(data, 1, size / 2, file);
             };
         },
         101},
        {"write with the disk full", [&](WriteSteps& s) { s.write = failWith(ENOSPC, 0); }, 101},
        {"flush failing", [&](WriteSteps& s) { s.flush = failWith(EIO, EOF); }, 1005},
        {"flush failing without a reason", [&](WriteSteps& s) { s.flush = failWith(0, EOF); }, 101},
        {"sync failing", [&](WriteSteps& s) { s.sync = failWith(EIO, -1); }, 1005},
        {"close failing",
         [&](WriteSteps& s) {
             s.close = [](std::FILE* file) {
                 std::fclose(file);
                 errno = EIO;
                 return EOF;
             };
         },
         1005},
        {"rename with the disk full",
         [&](WriteSteps& s) {
             s.rename = [](const fs::path&, const fs::path&, std::error_code& ec) {
                 ec = std::error_code(ENOSPC, std::system_category());
             };
         },
         101},
        {"rename with an I/O error",
         [&](WriteSteps& s) {
             s.rename = [](const fs::path&, const fs::path&, std::error_code& ec) {
                 ec = std::make_error_code(std::errc::io_error);
             };
         },
         1005},
    };
    WriteMicrometerFile({"1.000", "2.000", "3.000", "4.000"});
    const std::string before = ReadFileBytes(MicrometerFilePath());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSteps steps = RealWriteSteps();
        c.fail(steps);
        WriteStepsForTesting failing(steps);
        EXPECT_EQ(FileFaultOf([] {
                      WriteMicrometerFile({"10.000", "20.000", "30.000", "40.000"});
                  }),
                  c.code);
        EXPECT_EQ(ReadFileBytes(MicrometerFilePath()), before);
        EXPECT_EQ(Entries(DataDirectory()), std::vector<std::string>{"micrometer.txt"});
    }
    WriteMicrometerFile({"5", "6", "7", "8"});
    EXPECT_EQ(ReadFileBytes(MicrometerFilePath()), "5\r\n6\r\n7\r\n8\r\n") << "real steps again";
}

TEST_F(DataFiles, AnInterruptedStepIsMadeAgain) {
    int interruptions = 0;
    const auto interruptOnce = [&interruptions](auto real) {
        return [real, &interruptions, first = std::make_shared<bool>(true)](auto&&... args) {
            if (*first) {
                *first = false;
                ++interruptions;
                errno = EINTR;
                return decltype(real(args...))(-1);
            }
            return real(args...);
        };
    };
    WriteSteps steps = RealWriteSteps();
    steps.write = [&interruptions, first = std::make_shared<bool>(true)](
                      const void* data, std::size_t size, std::FILE* file) {
        if (*first && size > 3) {
            *first = false;
            ++interruptions;
            const std::size_t done = std::fwrite(data, 1, 3, file);
            errno = EINTR;
            return done;
        }
        return std::fwrite(data, 1, size, file);
    };
    steps.flush = interruptOnce(RealWriteSteps().flush);
    steps.sync = interruptOnce(RealWriteSteps().sync);
    WriteStepsForTesting interrupted(steps);
    WriteMicrometerFile({"0.600", "0.141", "90.000", "14.142"});
    EXPECT_EQ(interruptions, 3);
    EXPECT_EQ(ReadFileBytes(MicrometerFilePath()), "0.600\r\n0.141\r\n90.000\r\n14.142\r\n");
}

#ifndef _WIN32
TEST_F(DataFiles, AWriteKeepsThePermissionsAndMakesAPrivateFolder) {
    const mode_t oldMask = umask(022);
    WriteMicrometerFile({"1", "2", "3", "4"});
    EXPECT_EQ(fs::status(DataDirectory()).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(home.Root() / "data").permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(MicrometerFilePath()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read)
        << "a new file as the user's mask has it";
    fs::permissions(MicrometerFilePath(), fs::perms::owner_read | fs::perms::owner_write);
    WriteMicrometerFile({"5", "6", "7", "8"});
    EXPECT_EQ(fs::status(MicrometerFilePath()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadFileBytes(MicrometerFilePath()), "5\r\n6\r\n7\r\n8\r\n");
    umask(oldMask);
}

TEST_F(DataFiles, ALinkedFileIsReplacedByAPlainFileAndItsTargetLeftAlone) {
    const fs::path elsewhere = home.Root() / "elsewhere.txt";
    WriteFileBytes(elsewhere, "kept\r\n");
    fs::create_directories(DataDirectory());
    fs::create_symlink(elsewhere, MicrometerFilePath());
    WriteMicrometerFile({"1", "2", "3", "4"});
    EXPECT_FALSE(fs::is_symlink(MicrometerFilePath()));
    EXPECT_EQ(ReadFileBytes(MicrometerFilePath()), "1\r\n2\r\n3\r\n4\r\n");
    EXPECT_EQ(ReadFileBytes(elsewhere), "kept\r\n");
}

TEST_F(DataFiles, AFileThatNeverEndsIsDamagedAndReadAtOnce) {
    const fs::path fifo = home.Root() / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", home.Root() / "zero");
    const auto start = std::chrono::steady_clock::now();
    for (const char* name : {"zero", "pipe"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FileFaultOf([&] { DataFileReader reader(home.Root() / name); }),
                  kDamagedFileFault);
    }
    fs::create_directories(home.Root() / "folder");
    EXPECT_EQ(FileFaultOf([&] { DataFileReader reader(home.Root() / "folder"); }),
              kDamagedFileFault);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}
#endif

TEST_F(DataFiles, AnOversizedFileOrLineIsDamaged) {
    const struct {
        const char* name;
        std::string bytes;
        bool damaged;
    } files[] = {
        {"longest line", std::string(kMaxDataLineChars, '1') + "\r\n2\r\n", false},
        {"line one longer", std::string(kMaxDataLineChars + 1, '1') + "\r\n2\r\n", true},
        {"last line too long, no end", "1\r\n" + std::string(kMaxDataLineChars + 1, ' '), true},
        {"largest file",
         std::string(kMaxDataFileBytes / 4, '\n') + std::string(3 * kMaxDataFileBytes / 4, '\r'),
         false},
        {"one byte more", std::string(kMaxDataFileBytes + 1, '\n'), true},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const fs::path path = File(f.bytes);
        if (f.damaged) {
            EXPECT_EQ(FileFaultOf([&] { DataFileReader reader(path); }), kDamagedFileFault);
        } else {
            DataFileReader reader(path);
            EXPECT_NO_THROW(reader.SkipLine());
        }
    }
}

TEST_F(DataFiles, AWindowsEditorsByteOrderMarkAndTabsAreNotPartOfTheNumbers) {
    DataFileReader lines(File("\xEF\xBB\xBF-0.012\t\r\n0.345\r\n\t12.500 \r\n0.250\r\n"));
    EXPECT_EQ(lines.TakeLine(), "-0.012");
    lines.SkipLine();
    EXPECT_EQ(lines.TakeLine(), "12.500");
    WriteFileBytes(LocationFilePath(),
                   "\xEF\xBB\xBF"
                   "51.5\t\r\n");
    EXPECT_EQ(ReadSite().latitude, 51.5);
    EXPECT_EQ(LineValue("\t2.5\t"), 2.5);
}

}  // namespace
}  // namespace dscalc
