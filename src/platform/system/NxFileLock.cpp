#include "platform/system/NxFileLock.h"

#include "platform/system/NxFaultSim.h"

#include <QString>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

NxFileLock::Cause CauseOfOpenError(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return NxFileLock::accessDenied;
    case ENOENT:
    case ENOTDIR:
        return NxFileLock::badPath;
    default:
        return NxFileLock::generic;
    }
}

// Not truncated at the open: a lock held by another open must keep its content. The lock file
// is the program's own, so a symbolic link in its place (which would have the lock write and
// empty whatever file it names) is removed and a plain file takes its place.
int OpenLockFile(const std::string& path) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC;
    const int fd = ::open(path.c_str(), kFlags, 0666);
    if (fd >= 0 || errno != ELOOP)
        return fd;
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode) || ::unlink(path.c_str()) != 0)
        return -1;
    // Created anew, never followed: a link put back in the meantime fails the open.
    return ::open(path.c_str(), kFlags | O_EXCL, 0666);
}

} // namespace

NxFileLock::Cause NxFileLock::Open(const std::string& path) {
    Close();
    // A create that the file layer refuses behaves as a folder that may not be written.
    if (NxFaultSim(NxFault::fileCreate, QString::fromStdString(path)))
        return accessDenied;
    const int fd = OpenLockFile(path);
    if (fd < 0)
        return CauseOfOpenError(errno);
    // The lock belongs to this open file description, so a second open of the same file in
    // this process is refused as another process would be.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? sharingViolation : generic;
    }
    if (::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return generic;
    }
    m_fd = fd;
    m_strPath = path;
    return none;
}

bool NxFileLock::Write(std::string_view text) {
    if (m_fd < 0 || NxFaultSim(NxFault::fileWrite, QString::fromStdString(m_strPath)))
        return false;
    while (!text.empty()) {
        const ssize_t written = ::write(m_fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        text.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

void NxFileLock::Close() {
    if (m_fd < 0)
        return;
    ::close(m_fd); // closing the description releases the lock
    m_fd = -1;
    m_strPath.clear();
}

bool NxReplaceFileWithSibling(const std::string& temporary, const std::string& target) {
    if (NxFaultSim(NxFault::fileCommit, QString::fromStdString(target)))
        return false;
    // rename replaces the target in one step: there is no moment without a target file, and a
    // failed rename leaves both files as they were.
    return std::rename(temporary.c_str(), target.c_str()) == 0;
}
