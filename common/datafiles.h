// The two data files that tie the calculators together: the location file
// (written by the observing-site program) and the micrometer file (written
// by the micrometer calibration). Each
// holds four lines of numbers as FormatFixed writes them, every line ending
// in CR LF.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "faults.h"

namespace dscalc {

// On Windows the files stand at the root of drive C ("c:\location.txt",
// "c:\micrometer.txt"), where the files observers already have stand.
// Elsewhere they live in the per-user data folder, $XDG_DATA_HOME/dscalc
// (~/.local/share/dscalc when that is unset).
std::filesystem::path DataDirectory();
std::filesystem::path LocationFilePath();
// A path as a window shows it: under the home directory, from "~".
std::string ShownPath(const std::filesystem::path& path);
std::filesystem::path MicrometerFilePath();

// Puts the data folder somewhere else for as long as the tests want it there
// (an empty path goes back to the real one), so that no test ever touches the
// observer's own files, on Windows least of all.
void SetDataDirectoryForTesting(const std::filesystem::path& folder);

// The per-user settings folder the calculators share, beside the look's
// dscalc.conf: $XDG_CONFIG_HOME/dscalc (~/.config/dscalc when that is unset;
// %LOCALAPPDATA%\dscalc on Windows). Tests put it elsewhere as they do the
// data folder.
std::filesystem::path ConfigDirectory();
void SetConfigDirectoryForTesting(const std::filesystem::path& folder);

// The file fault for a system error number (errno). The named codes:
//   2 "File not found"       ENOENT
//   3 "Invalid filename"     ENOTDIR, ENAMETOOLONG
//   4 "Too many open files"  EMFILE, ENFILE
//   5 "File access denied"   EACCES, EPERM, EROFS, EISDIR, EEXIST
//   101 "Disk full"          ENOSPC, EFBIG, EDQUOT
// Any other error number e becomes 1000 + e, shown as "I/O error 1000 + e"
// (EIO is "I/O error 1005"), so that it never reads as one of the named
// codes or as 100 and 106, the read faults.
int FileFaultCode(int systemError);

// A data file that is not a plain file, is larger than kMaxDataFileBytes or
// has a line longer than kMaxDataLineChars is damaged: the file fault 106
// "Invalid numeric input", which every reader treats as a missing file.
inline constexpr int kDamagedFileFault = 106;
inline constexpr std::size_t kMaxDataFileBytes = 64 * 1024;
inline constexpr std::size_t kMaxDataLineChars = 4 * 1024;

// Replaces the whole file with four lines, each followed by CR LF. The lines
// go to a temporary file beside the target, which then takes the old file's
// permissions and is renamed over it: a failed step leaves the old file as
// it was and no temporary file behind, and is a file fault. A step that
// fails without saying why is taken as a full disk (101). A data folder that
// is not there yet is made private to the user (0700). A target that is a
// symbolic link is replaced by a plain file, never written through.
void WriteDataFile(const std::filesystem::path& path, const std::array<std::string, 4>& lines);

// Makes a folder and any missing folders above it, private to the user
// (0700); a folder that cannot be made is its file fault.
void MakePrivateFolder(const std::filesystem::path& folder);

// The same whole-file replacement for any bytes (the measures log).
void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);
// The same for bytes made a piece at a time, so that a long log is never
// held whole: `next` gives the next piece, an empty one after the last.
// What `next` throws ends the write with the target as it was.
void WriteWholeFileInPieces(const std::filesystem::path& path,
                            const std::function<std::string_view()>& next);

// The bytes of a plain file of at most `maxBytes`: a missing or unreadable
// file is its file fault, and one that is larger, or not a plain file (a
// folder, a pipe, a link to a device), is kDamagedFileFault. Never reads
// more than maxBytes + 1 bytes, so a file that never ends cannot stall it.
std::string ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes);

// The steps of a write, each with the calling convention of the C call it
// stands for (a failure sets errno); tests replace one at a time to make it
// fail.
struct WriteSteps {
    // Creates a new file for writing, failing with EEXIST if the name is taken.
    std::function<std::FILE*(const std::filesystem::path&)> create;
    std::function<std::size_t(const void*, std::size_t, std::FILE*)> write;  // as fwrite
    std::function<int(std::FILE*)> flush;                                    // as fflush
    std::function<int(std::FILE*)> sync;                                     // as fsync
    std::function<int(std::FILE*)> close;                                    // as fclose
    std::function<void(const std::filesystem::path& from, const std::filesystem::path& to,
                       std::error_code&)>
        rename;
};
WriteSteps RealWriteSteps();

// Installs other write steps for its lifetime.
class WriteStepsForTesting {
public:
    explicit WriteStepsForTesting(WriteSteps steps);
    ~WriteStepsForTesting();
    WriteStepsForTesting(const WriteStepsForTesting&) = delete;
    WriteStepsForTesting& operator=(const WriteStepsForTesting&) = delete;

private:
    WriteSteps previous_;
};

// The location file; each line is cut to its first 10 characters.
void WriteLocationFile(const std::array<std::string, 4>& lines);
void WriteMicrometerFile(const std::array<std::string, 4>& lines);

// Reads a data file line by line. A line ends at CR LF, a bare CR or a bare
// LF; a line past the end of the file is empty text. A
// UTF-8 byte-order mark at the start of the file, as Windows editors save
// one, is passed over.
class DataFileReader {
public:
    // The whole file is read at once. A file that cannot be opened is a file
    // fault (2 when it is missing); a damaged one is kDamagedFileFault.
    explicit DataFileReader(const std::filesystem::path& path);

    void SkipLine();
    // The line without blanks or tabs at either end.
    std::string TakeLine();

private:
    int Get();
    void EndLine(int c);

    std::string bytes_;
    std::size_t next_ = 0;
};

// A line's text as a number: empty text is 0, anything else not a number is
// the file fault 106 "Invalid numeric input".
double LineValue(const std::string& text);

// The two data files by what they hold.
enum class DataFile {
    Location,    // the observing site
    Micrometer,  // the filar micrometer's calibration
};
std::filesystem::path PathOf(DataFile file);

// A file fault met while reading one of the data files: the fault the file
// gave (2 when it is missing, kDamagedFileFault or 106 when it does not read
// as that file), and which file it was. It is caught and shown like any
// other file fault.
class DataFileFault : public Fault {
public:
    DataFileFault(DataFile file, int fileCode) : Fault(FaultKind::File, fileCode), file_(file) {}
    DataFile File() const { return file_; }

private:
    DataFile file_;
};

// Runs `read` on the data file `file`: a file fault it raises becomes a
// DataFileFault naming that file.
template <typename Read>
auto ReadingDataFile(DataFile file, Read read) -> decltype(read()) {
    try {
        return read();
    } catch (const DataFileFault&) {
        throw;
    } catch (const Fault& fault) {
        if (fault.Kind() != FaultKind::File) throw;
        throw DataFileFault(file, fault.FileCode());
    }
}

// The calculator that writes a data file, by its window caption and program
// name; the programs that read the file know it (each writer's folder says
// it once).
struct DataFileWriter {
    DataFile file;
    const char* caption;
    const char* program;
};

// What a box about a data-file fault adds under its own text: the full path
// of the file and what is wrong with it, then the calculator that writes it,
// each on a line of its own and each line led by a line feed:
//   /home/u/.local/share/dscalc/micrometer.txt is missing.
//   Create it with <writer's caption> (<writer's program>).
// A file that is there but does not read whole "does not read as a
// micrometer file."; one that cannot be opened for another reason says the
// fault ("cannot be read: File access denied.").
// Nothing for a fault that did not come from a data file. The writer line is
// left out when `writers` does not name the file's writer.
std::string DataFileAdvice(const Fault& fault, const std::vector<DataFileWriter>& writers);

// The observing site as the location file holds it.
struct Site {
    double latitude;        // degrees, north positive
    double longitude;       // degrees, east positive
    double timeZone;        // hours, east positive
    double daylightSaving;  // hours added to the zone time (the file holds 1 or 0)
};

// Reads the location file, each of its four lines whole with LineValue, in
// order: a missing file is the file fault 2, a damaged one kDamagedFileFault,
// and a line that is not a number the file fault 106, whichever line it is
// and whether or not the caller uses it. A line missing at the end of a short
// file is empty text and so 0, with no fault: a file that stops after the
// longitude gives zone 0 without daylight saving. Anything after the fourth
// line is passed over. Every file fault is a DataFileFault for the location
// file.
Site ReadSite();

// While it lives, ReadSite gives this site without reading the location
// file: the command line's site options stand in for the file, the way the
// file stands in for them in a window. The one before it comes back
// afterwards.
class SiteOverride {
public:
    explicit SiteOverride(const Site& site);
    ~SiteOverride();
    SiteOverride(const SiteOverride&) = delete;
    SiteOverride& operator=(const SiteOverride&) = delete;

private:
    const Site* previous_;
    Site site_;
};

}  // namespace dscalc
