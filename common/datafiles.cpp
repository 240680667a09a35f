#include "datafiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <random>
#include <system_error>
#include <utility>

#include "faults.h"
#include "numbers.h"

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace dscalc {

namespace fs = std::filesystem;

namespace {

constexpr int kInvalidNumericInput = 106;
// A call interrupted by a signal is made again, but not for ever.
constexpr int kMaxInterruptions = 100;

[[noreturn]] void RaiseFileFault(int systemError) {
    throw Fault(FaultKind::File, FileFaultCode(systemError));
}

[[noreturn]] void RaiseDamagedFile() { throw Fault(FaultKind::File, kDamagedFileFault); }

// What a failed step left in errno; a step that failed without setting it
// (a short fwrite, for one) most likely ran out of room.
int StepError() { return errno != 0 ? errno : ENOSPC; }

// The errno value of a library error code. On Windows the rename reports
// the system's own numbers (ERROR_DISK_FULL is 112); their generic condition
// is the errno value with the same meaning. One with no such meaning is an
// I/O error.
int ErrnoOf(const std::error_code& ec) {
    const std::error_condition condition = ec.default_error_condition();
    if (condition.category() == std::generic_category() && condition.value() != 0) {
        return condition.value();
    }
    return EIO;
}

std::FILE* OpenFile(const fs::path& path, const char* mode) {
#ifdef _WIN32
    std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(path.c_str(), wideMode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

fs::path& DataDirectoryOverride() {
    static fs::path folder;
    return folder;
}

WriteSteps& CurrentWriteSteps() {
    static WriteSteps steps = RealWriteSteps();
    return steps;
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

// Makes the folder and any missing folders above it, private to the user as
// the XDG rules ask for the folders they create.
void MakeFolder(const fs::path& folder) {
    std::error_code ec;
    if (folder.empty() || fs::is_directory(folder, ec)) return;
    const fs::path parent = folder.parent_path();
    if (parent != folder) MakeFolder(parent);
#ifdef _WIN32
    fs::create_directory(folder, ec);
    if (ec) RaiseFileFault(ErrnoOf(ec));
#else
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) RaiseFileFault(errno);
#endif
}

// Runs a call that returns 0 on success again while a signal interrupts it;
// the error it ends with, or 0.
template <typename Call>
int Retried(Call call) {
    for (int attempt = 0;; ++attempt) {
        errno = 0;
        if (call() == 0) return 0;
        if (errno != EINTR || attempt == kMaxInterruptions) return StepError();
    }
}

int WriteAll(const WriteSteps& steps, std::FILE* file, std::string_view bytes) {
    std::size_t done = 0;
    for (int interruptions = 0; done < bytes.size();) {
        errno = 0;
        done += steps.write(bytes.data() + done, bytes.size() - done, file);
        if (done == bytes.size()) break;
        if (errno != EINTR || ++interruptions > kMaxInterruptions) return StepError();
        std::clearerr(file);
    }
    return 0;
}

// Every piece written, then flushed and synced.
int WriteBytes(const WriteSteps& steps, std::FILE* file,
               const std::function<std::string_view()>& next) {
    for (std::string_view piece = next(); !piece.empty(); piece = next()) {
        if (const int error = WriteAll(steps, file, piece)) return error;
    }
    if (const int error = Retried([&] {
            std::clearerr(file);
            return steps.flush(file);
        })) {
        return error;
    }
    return Retried([&] { return steps.sync(file); });
}

// The new file gets the mode of the file it replaces, so that a file the
// observer made private stays private.
int KeepPermissions([[maybe_unused]] const fs::path& target, [[maybe_unused]] std::FILE* file) {
#ifndef _WIN32
    struct stat old {};
    if (stat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return 0;
    return Retried([&] { return fchmod(fileno(file), old.st_mode & 07777); });
#else
    return 0;
#endif
}

std::string TemporaryName(const fs::path& target, unsigned number) {
    std::string name(1, '.');
    name += target.filename().string();
    name += '.';
    name += std::to_string(number % 1000000000u);
    name += ".tmp";
    return name;
}

// Whether a name in the folder is one TemporaryName gives the target.
bool IsTemporaryOf(const fs::path& target, const std::string& name) {
    const std::string head = "." + target.filename().string() + ".";
    const std::string tail = ".tmp";
    if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    const std::string number = name.substr(head.size(), name.size() - head.size() - tail.size());
    return number.size() <= 9 && number.find_first_not_of("0123456789") == std::string::npos;
}

// A write holds a lock on its temporary file until it is renamed or
// removed; the system lets the lock go when the writer dies. So a temporary
// file of the target that can be locked is what a killed write left (51 MB
// of a log, say), and is removed before the next write of the same file. A
// write in progress in another window keeps its file.
void RemoveLeftTemporaries([[maybe_unused]] const fs::path& target) {
#ifndef _WIN32
    std::error_code ec;
    fs::directory_iterator it(target.parent_path(), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path& found = it->path();
        if (!IsTemporaryOf(target, found.filename().string())) continue;
        const int fd = open(found.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info {};
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0) {
            std::error_code removed;
            fs::remove(found, removed);
        }
        close(fd);
    }
#endif
}

}  // namespace

fs::path DataDirectory() {
    if (!DataDirectoryOverride().empty()) return DataDirectoryOverride();
#ifdef _WIN32
    return fs::path("c:\\");
#else
    return UserDataHome() / "dscalc";
#endif
}

void SetDataDirectoryForTesting(const fs::path& folder) { DataDirectoryOverride() = folder; }

namespace {

fs::path& ConfigDirectoryOverride() {
    static fs::path folder;
    return folder;
}

}  // namespace

fs::path ConfigDirectory() {
    if (!ConfigDirectoryOverride().empty()) return ConfigDirectoryOverride();
#ifdef _WIN32
    if (const char* local = std::getenv("LOCALAPPDATA"); local && *local)
        return fs::path(local) / "dscalc";
    return fs::path(".") / "dscalc";
#else
    // Only an absolute XDG_CONFIG_HOME counts, as with XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "dscalc";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / ".config" / "dscalc";
#endif
}

void SetConfigDirectoryForTesting(const fs::path& folder) { ConfigDirectoryOverride() = folder; }

std::string ShownPath(const fs::path& path) {
#ifndef _WIN32
    // A home at the root of the file system would make every path "~/...".
    if (const char* home = std::getenv("HOME"); home && *home == '/' && home[1] != '\0') {
        const fs::path inside = path.lexically_relative(home);
        if (!inside.empty() && *inside.begin() != "..") return "~/" + inside.generic_string();
    }
#endif
    return path.string();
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
        return 1000 + systemError;
    }
}

WriteSteps RealWriteSteps() {
    WriteSteps steps;
    steps.create = [](const fs::path& path) { return OpenFile(path, "wbx"); };
    steps.write = [](const void* data, std::size_t size, std::FILE* file) {
        return std::fwrite(data, 1, size, file);
    };
    steps.flush = [](std::FILE* file) { return std::fflush(file); };
    steps.sync = [](std::FILE* file) {
#ifdef _WIN32
        return _commit(_fileno(file));
#else
        return fsync(fileno(file));
#endif
    };
    steps.close = [](std::FILE* file) { return std::fclose(file); };
    steps.rename = [](const fs::path& from, const fs::path& to, std::error_code& ec) {
        fs::rename(from, to, ec);
    };
    return steps;
}

WriteStepsForTesting::WriteStepsForTesting(WriteSteps steps)
    : previous_(std::exchange(CurrentWriteSteps(), std::move(steps))) {}

WriteStepsForTesting::~WriteStepsForTesting() { CurrentWriteSteps() = std::move(previous_); }

void WriteDataFile(const fs::path& path, const std::array<std::string, 4>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    WriteWholeFile(path, bytes);
}

void MakePrivateFolder(const fs::path& folder) { MakeFolder(folder); }

void WriteWholeFile(const fs::path& path, std::string_view bytes) {
    bool given = false;
    WriteWholeFileInPieces(path, [&]() -> std::string_view {
        if (given) return {};
        given = true;
        return bytes;
    });
}

void WriteWholeFileInPieces(const fs::path& path, const std::function<std::string_view()>& next) {
    const WriteSteps steps = CurrentWriteSteps();
    const fs::path folder = path.parent_path();
    MakeFolder(folder);
    RemoveLeftTemporaries(path);

    // A fresh name beside the target, created exclusively so that nothing
    // already there is ever opened or followed.
    std::random_device entropy;
    fs::path temporary;
    std::FILE* file = nullptr;
    for (int attempt = 0; attempt < 100 && !file; ++attempt) {
        temporary = folder / TemporaryName(path, entropy());
        errno = 0;
        file = steps.create(temporary);
        if (!file && errno != EEXIST) RaiseFileFault(StepError());
    }
    if (!file) RaiseFileFault(EEXIST);
#ifndef _WIN32
    // Held until the file is closed: see RemoveLeftTemporaries.
    (void)flock(fileno(file), LOCK_EX | LOCK_NB);
#endif

    int error = 0;
    try {
        error = WriteBytes(steps, file, next);
    } catch (...) {
        // The pieces' source gave up (a file grown past its bound): nothing
        // is renamed, and the temporary goes.
        steps.close(file);
        std::error_code ec;
        fs::remove(temporary, ec);
        throw;
    }
    if (!error) error = KeepPermissions(path, file);
    // The stream is released whether or not its close succeeds; a close that
    // fails may have lost what was still buffered.
    errno = 0;
    if (steps.close(file) != 0 && !error) error = StepError();
    if (!error) {
        std::error_code ec;
        steps.rename(temporary, path, ec);
        if (ec) error = ErrnoOf(ec);
    }
    if (error) {
        std::error_code ec;
        fs::remove(temporary, ec);
        RaiseFileFault(error);
    }
}

void WriteLocationFile(const std::array<std::string, 4>& lines) {
    WriteDataFile(LocationFilePath(),
                  {CutTo10(lines[0]), CutTo10(lines[1]), CutTo10(lines[2]), CutTo10(lines[3])});
}

void WriteMicrometerFile(const std::array<std::string, 4>& lines) {
    WriteDataFile(MicrometerFilePath(), lines);
}

namespace {

// The file's bytes, one more than the bound at most: a file that never ends
// (a link to /dev/zero, a pipe) is never read to its end, nor waited on. The
// buffer grows with what is read, so a large bound costs nothing for a small
// file.
std::string ReadBoundedFile(const fs::path& path, std::size_t maxBytes) {
    const std::size_t kLimit = maxBytes + 1;
    std::string bytes(std::min<std::size_t>(kLimit, 64 * 1024), '\0');
    std::size_t total = 0;
    const auto roomToRead = [&]() -> std::size_t {
        if (total == bytes.size()) bytes.resize(std::min(kLimit, bytes.size() * 2));
        return bytes.size() - total;
    };
#ifdef _WIN32
    std::FILE* file = OpenFile(path, "rb");
    if (!file) RaiseFileFault(errno);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        std::fclose(file);
        RaiseDamagedFile();
    }
    while (total < kLimit) {
        const std::size_t got = std::fread(bytes.data() + total, 1, roomToRead(), file);
        total += got;
        if (got == 0) break;
    }
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed) RaiseFileFault(error);
#else
    int fd = -1;
    do {
        // Not blocking, so that opening a pipe with no writer returns at once.
        fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) RaiseFileFault(errno);
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        RaiseDamagedFile();
    }
    // Room for the whole file at once (and the byte that tells a file over
    // the limit), rather than growing a large file's buffer step by step.
    const auto size = static_cast<std::size_t>(status.st_size);
    if (size >= bytes.size()) bytes.resize(std::min(kLimit, size + 1));
    while (total < kLimit) {
        const ssize_t got = read(fd, bytes.data() + total, roomToRead());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            close(fd);
            RaiseFileFault(error);
        }
        if (got == 0) break;
        total += static_cast<std::size_t>(got);
    }
    close(fd);
#endif
    bytes.resize(total);
    return bytes;
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

std::string TrimBlanksAndTabs(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string ReadWholeFile(const fs::path& path, std::size_t maxBytes) {
    std::string bytes = ReadBoundedFile(path, maxBytes);
    if (bytes.size() > maxBytes) RaiseDamagedFile();
    return bytes;
}

DataFileReader::DataFileReader(const fs::path& path)
    : bytes_(ReadBoundedFile(path, kMaxDataFileBytes)) {
    if (bytes_.size() > kMaxDataFileBytes) RaiseDamagedFile();
    if (bytes_.starts_with("\xEF\xBB\xBF")) next_ = 3;
    std::size_t lineLength = 0;
    for (std::size_t i = next_; i < bytes_.size(); ++i) {
        lineLength = IsLineEnd(bytes_[i]) ? 0 : lineLength + 1;
        if (lineLength > kMaxDataLineChars) RaiseDamagedFile();
    }
}

int DataFileReader::Get() {
    if (next_ >= bytes_.size()) return EOF;
    return static_cast<unsigned char>(bytes_[next_++]);
}

// Having read `c`, passes over the rest of the line: up to and including
// CR LF, a bare CR or a bare LF.
void DataFileReader::EndLine(int c) {
    while (c != EOF && c != '\r' && c != '\n') c = Get();
    if (c == '\r' && next_ < bytes_.size() && bytes_[next_] == '\n') ++next_;
}

void DataFileReader::SkipLine() { EndLine(Get()); }

std::string DataFileReader::TakeLine() {
    std::string text;
    int c = Get();
    while (c != EOF && c != '\r' && c != '\n') {
        text += static_cast<char>(c);
        c = Get();
    }
    EndLine(c);
    return TrimBlanksAndTabs(text);
}

double LineValue(const std::string& text) {
    const auto value = ParseNumber(TrimBlanksAndTabs(text));
    if (!value) throw Fault(FaultKind::File, kInvalidNumericInput);
    return *value;
}

fs::path PathOf(DataFile file) {
    return file == DataFile::Location ? LocationFilePath() : MicrometerFilePath();
}

std::string DataFileAdvice(const Fault& fault, const std::vector<DataFileWriter>& writers) {
    const auto* fileFault = dynamic_cast<const DataFileFault*>(&fault);
    if (!fileFault) return {};
    const DataFile file = fileFault->File();
    std::string advice = "\n" + PathOf(file).string();
    switch (fault.FileCode()) {
    case 2:
        advice += " is missing.";
        break;
    case kDamagedFileFault:  // also a line that is not a number
        advice += file == DataFile::Location ? " does not read as a location file."
                                             : " does not read as a micrometer file.";
        break;
    default:
        advice += " cannot be read: " + WithFinalStop(fault.Message());
        break;
    }
    for (const DataFileWriter& writer : writers) {
        if (writer.file != file) continue;
        advice += "\nCreate it with ";
        advice += writer.caption;
        advice += " (";
        advice += writer.program;
        advice += ").";
        break;
    }
    return advice;
}

namespace {
const Site* siteOverride = nullptr;
}  // namespace

SiteOverride::SiteOverride(const Site& site) : previous_(siteOverride), site_(site) {
    siteOverride = &site_;
}

SiteOverride::~SiteOverride() { siteOverride = previous_; }

Site ReadSite() {
    if (siteOverride) return *siteOverride;
    return ReadingDataFile(DataFile::Location, [] {
        DataFileReader location(LocationFilePath());
        // Line by line, so that the first line that does not read is the fault.
        Site site{};
        site.latitude = LineValue(location.TakeLine());
        site.longitude = LineValue(location.TakeLine());
        site.timeZone = LineValue(location.TakeLine());
        site.daylightSaving = LineValue(location.TakeLine());
        return site;
    });
}

}  // namespace dscalc
