// The two data files that tie the calculators together: the location file
// (written by sitefile) and the micrometer file (written by filarcal). Each
// holds four lines of numbers as FormatFixed writes them, every line ending
// in CR LF.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>

namespace dscalc {

// On Windows the files stand at the root of drive C, where observers have
// always kept them. Elsewhere they live in the per-user data folder,
// $XDG_DATA_HOME/dscalc (~/.local/share/dscalc when that is unset).
std::filesystem::path DataDirectory();
std::filesystem::path LocationFilePath();
std::filesystem::path MicrometerFilePath();

// The file fault for a system error number (ENOENT is 2 "File not found",
// EACCES 5 "File access denied", ENOSPC 101 "Disk full", ...).
int FileFaultCode(int systemError);

// Replaces the whole file with four lines, each followed by CR LF. The lines
// go to a temporary file beside the target, which is then renamed over it:
// a failed write leaves the old file as it was and no temporary file behind.
// Failures are file faults.
void WriteDataFile(const std::filesystem::path& path, const std::array<std::string, 4>& lines);

// The location file; each line is cut to its first 10 characters.
void WriteLocationFile(const std::array<std::string, 4>& lines);
void WriteMicrometerFile(const std::array<std::string, 4>& lines);

// Reads a data file line by line or number by number. A line ends at CR LF,
// a bare CR or a bare LF; a line past the end of the file is empty text.
class DataFileReader {
public:
    static constexpr std::size_t kWholeLine = static_cast<std::size_t>(-1);

    // A file that cannot be opened is a file fault (2 when it is missing).
    explicit DataFileReader(const std::filesystem::path& path);
    ~DataFileReader();
    DataFileReader(const DataFileReader&) = delete;
    DataFileReader& operator=(const DataFileReader&) = delete;

    void SkipLine();
    // The line's first `maxChars` characters; the rest of the line is passed over.
    std::string TakeLine(std::size_t maxChars = kWholeLine);
    // The next blank-separated token read as a number (0 at the end of the
    // file), after which the rest of its line is passed over. A token that is
    // not a number is the file fault 106 "Invalid numeric input".
    double ReadNumberToken();

private:
    int Get();
    void Unget(int c);
    void EndLine(int c);

    std::FILE* file_;
};

// A line's text as a number: empty text is 0, anything else not a number is
// the file fault 106 "Invalid numeric input".
double LineValue(const std::string& text);

}  // namespace dscalc
