#include "write_faults.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace dscalc::testing {

namespace fs = std::filesystem;

const std::vector<StepFailure>& EveryStepFailure() {
    static const std::vector<StepFailure> failures = {
        {"create", EACCES, "File access denied."},
#ifdef EDQUOT
        {"write", ENOSPC, "Disk full."},           {"flush", EIO, "I/O error 1005."},
        {"sync", EIO, "I/O error 1005."},          {"close", EDQUOT, "Disk full."},
#else
        {"write", ENOSPC, "Disk full."},           {"flush", EIO, "I/O error 1005."},
        {"sync", EIO, "I/O error 1005."},          {"close", ENOSPC, "Disk full."},
#endif
        {"rename", EXDEV, "I/O error 1018."},
    };
    return failures;
}

WriteSteps WithFailingStep(const StepFailure& failure) {
    WriteSteps steps = RealWriteSteps();
    const std::string step = failure.step;
    const int error = failure.error;
    if (step == "create") {
        steps.create = [error](const fs::path&) -> std::FILE* {
            errno = error;
            return nullptr;
        };
    } else if (step == "write") {
        steps.write = [error, real = steps.write](const void* data, std::size_t size,
                                                  std::FILE* file) {
            const std::size_t done = real(data, std::min<std::size_t>(size, 3), file);
            errno = error;
            return done;
        };
    } else if (step == "flush") {
        steps.flush = [error](std::FILE*) {
            errno = error;
            return EOF;
        };
    } else if (step == "sync") {
        steps.sync = [error](std::FILE*) {
            errno = error;
            return -1;
        };
    } else if (step == "close") {
        steps.close = [error, real = steps.close](std::FILE* file) {
            real(file);
            errno = error;
            return EOF;
        };
    } else if (step == "rename") {
        steps.rename = [error](const fs::path&, const fs::path&, std::error_code& ec) {
            ec = std::error_code(error, std::generic_category());
        };
    }
    return steps;
}

std::vector<std::string> FolderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

#ifndef _WIN32

namespace {

std::string ReadWhole(const fs::path& file) {
    std::string bytes;
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "(open failed: errno " + std::to_string(errno) + ")";
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return bytes;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t done = write(fd, p, size);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        p += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

bool ReadAll(int fd, void* data, std::size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t done = read(fd, p, size);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        p += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

// The child's side: reads, then the report down the pipe, then _exit, so that
// nothing of the test framework runs twice.
[[noreturn]] void Reader(int out, const fs::path& file, const std::vector<std::string>& versions,
                         long reads) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::vector<long> seen(versions.size(), 0);
    long done = 0;
    long partial = 0;
    std::string firstPartial;
    const auto distinct = [&] {
        return std::count_if(seen.begin(), seen.end(), [](long n) { return n > 0; });
    };
    while ((done < reads || distinct() < 2) && std::chrono::steady_clock::now() < deadline) {
        const std::string bytes = ReadWhole(file);
        ++done;
        const auto match = std::find(versions.begin(), versions.end(), bytes);
        if (match == versions.end()) {
            if (partial++ == 0) firstPartial = bytes.substr(0, 1000);
        } else {
            ++seen[static_cast<std::size_t>(match - versions.begin())];
        }
    }
    const long header[3] = {done, partial, static_cast<long>(firstPartial.size())};
    const bool sent = WriteAll(out, header, sizeof header) &&
                      WriteAll(out, firstPartial.data(), firstPartial.size()) &&
                      WriteAll(out, seen.data(), seen.size() * sizeof(long));
    _exit(sent ? 0 : 1);
}

}  // namespace

ReaderReport ReadWhileRewriting(const fs::path& file, const std::vector<std::string>& versions,
                                long reads, const std::function<void(long)>& rewrite) {
    ReaderReport report;
    int fds[2];
    if (pipe(fds) != 0) return report;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return report;
    }
    if (child == 0) {
        close(fds[0]);
        Reader(fds[1], file, versions, reads);
    }
    close(fds[1]);
    // Rewrites until the reader is done; the pipe closes when it exits.
    int status = 0;
    for (long n = 0;; ++n) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) break;
        rewrite(n);
    }
    long header[3] = {};
    report.seen.assign(versions.size(), 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && ReadAll(fds[0], header, sizeof header)) {
        report.reads = header[0];
        report.partial = header[1];
        report.firstPartial.resize(static_cast<std::size_t>(header[2]));
        report.finished = ReadAll(fds[0], report.firstPartial.data(), report.firstPartial.size()) &&
                          ReadAll(fds[0], report.seen.data(), report.seen.size() * sizeof(long));
    }
    close(fds[0]);
    return report;
}

#else

ReaderReport ReadWhileRewriting(const fs::path&, const std::vector<std::string>&, long,
                                const std::function<void(long)>&) {
    return {};
}

#endif

}  // namespace dscalc::testing
