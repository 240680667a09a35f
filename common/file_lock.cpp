#include "file_lock.h"

#include <chrono>
#include <thread>

#include "datafiles.h"
#include "faults.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace dscalc {

#ifndef _WIN32
int LockDataFile(const std::filesystem::path& lockFile, const std::string& name,
                 const std::string& caption) {
    const std::filesystem::path folder = lockFile.parent_path();
    try {
        MakePrivateFolder(folder);
    } catch (const Fault& fault) {
        throw InputRefused("The folder of the " + name + ", " + folder.string() +
                               ", cannot be made: " + fault.Message() + ". Nothing was changed. ",
                           caption);
    }
    int descriptor = -1;
    do {
        descriptor = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0 && errno == ELOOP) {
        // Never followed: a link there may point anywhere.
        throw InputRefused("The " + name + " cannot be locked: its lock file " + lockFile.string() +
                               " is a symbolic link, which is never followed. Remove the link "
                               "and try again. Nothing was changed. ",
                           caption);
    }
    if (descriptor < 0) {
        throw InputRefused("The " + name + " cannot be locked: " +
                               FaultMessage(FaultKind::File, FileFaultCode(errno)) + " (" +
                               lockFile.string() + "). Nothing was changed. ",
                           caption);
    }
    // Another process holds the file for as long as a read and a rewrite
    // take: a moment, even for a long log. Wait for it, but not for ever.
    using namespace std::chrono;
    const auto giveUp = steady_clock::now() + seconds(10);
    while (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || steady_clock::now() > giveUp) {
            close(descriptor);
            throw InputRefused("The " + name + " is in use by another window. Try again. ",
                               caption);
        }
        std::this_thread::sleep_for(milliseconds(20));
    }
    return descriptor;
}

void UnlockDataFile(int descriptor) {
    if (descriptor >= 0) close(descriptor);  // closing releases the lock
}
#else
// Not locked on Windows yet: two windows writing there at the same moment
// could still lose a row or a camera.
int LockDataFile(const std::filesystem::path&, const std::string&, const std::string&) {
    return -1;
}
void UnlockDataFile(int) {}
#endif

}  // namespace dscalc
