#include "datafiles.h"

#include <cerrno>
#include <cstdlib>
#include <random>
#include <system_error>

#include "faults.h"
#include "numbers.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace dscalc {

namespace fs = std::filesystem;

namespace {

constexpr int kInvalidNumericInput = 106;

[[noreturn]] void RaiseFileFault(int systemError) {
    throw Fault(FaultKind::File, FileFaultCode(systemError));
}

std::FILE* OpenFile(const fs::path& path, const char* mode) {
#ifdef _WIN32
    std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(path.c_str(), wideMode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

fs::path UserDataHome() {
    // Only an absolute XDG_DATA_HOME counts; a relative one would put the
    // files wherever the program happened to be started.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) {
        return fs::path(xdg);
    }
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / ".local" / "share";
}

std::string CutTo10(const std::string& text) { return text.substr(0, 10); }

}  // namespace

fs::path DataDirectory() {
#ifdef _WIN32
    return fs::path("c:\\");
#else
    return UserDataHome() / "dscalc";
#endif
}

fs::path LocationFilePath() { return DataDirectory() / "location.txt"; }
fs::path MicrometerFilePath() { return DataDirectory() / "micrometer.txt"; }

int FileFaultCode(int systemError) {
    switch (systemError) {
    case ENOENT:
        return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
        return 5;
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return 101;
    default:
        return systemError;
    }
}

void WriteDataFile(const fs::path& path, const std::array<std::string, 4>& lines) {
    const fs::path folder = path.parent_path();
    std::error_code ec;
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) RaiseFileFault(ec.value());
    }

    // A fresh name beside the target, created exclusively so that nothing
    // already there is ever opened or followed.
    std::random_device entropy;
    fs::path temporary;
    std::FILE* file = nullptr;
    for (int attempt = 0; attempt < 100 && !file; ++attempt) {
        std::string name(1, '.');
        name += path.filename().string();
        name += '.';
        name += std::to_string(entropy() % 1000000000u);
        name += ".tmp";
        temporary = folder / name;
        file = OpenFile(temporary, "wbx");
        if (!file && errno != EEXIST) RaiseFileFault(errno);
    }
    if (!file) RaiseFileFault(EEXIST);

    int error = 0;
    for (const std::string& line : lines) {
        const std::string withEnd = line + "\r\n";
        if (std::fwrite(withEnd.data(), 1, withEnd.size(), file) != withEnd.size()) {
            error = errno;
            break;
        }
    }
    if (!error && std::fflush(file) != 0) error = errno;
#ifndef _WIN32
    if (!error && fsync(fileno(file)) != 0) error = errno;
#endif
    if (std::fclose(file) != 0 && !error) error = errno;
    if (!error) {
        fs::rename(temporary, path, ec);
        if (ec) error = ec.value();
    }
    if (error) {
        fs::remove(temporary, ec);
        RaiseFileFault(error == 0 ? EIO : error);
    }
}

void WriteLocationFile(const std::array<std::string, 4>& lines) {
    WriteDataFile(LocationFilePath(),
                  {CutTo10(lines[0]), CutTo10(lines[1]), CutTo10(lines[2]), CutTo10(lines[3])});
}

void WriteMicrometerFile(const std::array<std::string, 4>& lines) {
    WriteDataFile(MicrometerFilePath(), lines);
}

DataFileReader::DataFileReader(const fs::path& path) : file_(OpenFile(path, "rb")) {
    if (!file_) RaiseFileFault(errno);
}

DataFileReader::~DataFileReader() { std::fclose(file_); }

int DataFileReader::Get() {
    const int c = std::fgetc(file_);
    if (c == EOF && std::ferror(file_)) RaiseFileFault(errno);
    return c;
}

void DataFileReader::Unget(int c) {
    if (c != EOF) std::ungetc(c, file_);
}

// Having read `c`, passes over the rest of the line: up to and including
// CR LF, a bare CR or a bare LF.
void DataFileReader::EndLine(int c) {
    while (c != EOF && c != '\r' && c != '\n') c = Get();
    if (c == '\r') {
        const int next = Get();
        if (next != '\n') Unget(next);
    }
}

void DataFileReader::SkipLine() { EndLine(Get()); }

std::string DataFileReader::TakeLine(std::size_t maxChars) {
    std::string text;
    int c = Get();
    while (c != EOF && c != '\r' && c != '\n' && text.size() < maxChars) {
        text += static_cast<char>(c);
        c = Get();
    }
    EndLine(c);
    return text;
}

double DataFileReader::ReadNumberToken() {
    int c = Get();
    while (c != EOF && c <= ' ') c = Get();
    if (c == EOF) return 0.0;
    std::string token;
    while (c != EOF && c > ' ' && token.size() < 64) {
        token += static_cast<char>(c);
        c = Get();
    }
    EndLine(c);
    return LineValue(token);
}

double LineValue(const std::string& text) {
    const auto value = ParseNumber(text);
    if (!value) throw Fault(FaultKind::File, kInvalidNumericInput);
    return *value;
}

}  // namespace dscalc
