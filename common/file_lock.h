// A lock on a data file that processes rewrite whole (the measures log, the
// camera file): a lock file beside it, held by one process at a time, so
// that the read, the change and the rename of one writer never interleave
// with another's and no writer's rows or cameras are lost.
#pragma once

#include <filesystem>
#include <string>

namespace dscalc {

// Takes the lock file `lockFile` (made, private to the user, with its folder
// where it is missing; a symbolic link there is never followed). Waits a few
// seconds for another process to finish, then gives up. Each failure is an
// InputRefused under `caption` naming the file as "the <name>" ("the
// measures log") and ending "Nothing was changed." where nothing was. On
// Windows nothing is locked yet. Closing the descriptor returned releases it.
int LockDataFile(const std::filesystem::path& lockFile, const std::string& name,
                 const std::string& caption);
void UnlockDataFile(int descriptor);

// LockDataFile for as long as it lives.
class DataFileLock {
public:
    DataFileLock(const std::filesystem::path& lockFile, const std::string& name,
                 const std::string& caption)
        : descriptor_(LockDataFile(lockFile, name, caption)) {}
    ~DataFileLock() { UnlockDataFile(descriptor_); }
    DataFileLock(const DataFileLock&) = delete;
    DataFileLock& operator=(const DataFileLock&) = delete;

private:
    int descriptor_;
};

}  // namespace dscalc
