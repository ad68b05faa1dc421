#include "platform/system/NxFileLock.h"

#include "platform/system/NxFaultSim.h"
#include "platform/text/NxNativePath.h"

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
int OpenLockFile(const std::string& path, int extraFlags = 0) {
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | extraFlags;
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd >= 0 || errno != ELOOP)
        return fd;
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode) || ::unlink(path.c_str()) != 0)
        return -1;
    // Created anew, never followed: a link put back in the meantime fails the open.
    return ::open(path.c_str(), flags | O_EXCL, 0666);
}

// Locks the open file for this description alone; a held lock is another open's.
NxFileLock::Cause LockOpenFile(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return NxFileLock::none;
    return errno == EWOULDBLOCK ? NxFileLock::sharingViolation : NxFileLock::generic;
}

// What the open file is: a plain file of this name alone, a plain file that another name shares
// (a hard link, whose other name the truncation would empty), or something else (a device, a
// pipe), which is never a lock file.
enum class LockFileKind { own, shared, foreign };

LockFileKind KindOfOpenFile(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return LockFileKind::foreign;
    return status.st_nlink > 1 ? LockFileKind::shared : LockFileKind::own;
}

// Opens and locks the lock file, replacing a hard link in its place by a file of its own: only
// the name in the lock's place goes, and the file the other name holds keeps its bytes. Answers
// the locked descriptor, or -1 with the cause.
int OpenOwnLockedFile(const std::string& path, NxFileLock::Cause& cause) {
    int fd = OpenLockFile(path);
    if (fd < 0) {
        cause = CauseOfOpenError(errno);
        return -1;
    }
    for (bool replaced = false;; replaced = true) {
        cause = LockOpenFile(fd);
        if (cause != NxFileLock::none) {
            ::close(fd);
            return -1;
        }
        const LockFileKind kind = KindOfOpenFile(fd);
        if (kind == LockFileKind::own)
            return fd;
        ::close(fd);
        // A shared file is replaced once; a second shared or any foreign file is refused.
        if (kind == LockFileKind::foreign || replaced) {
            cause = NxFileLock::generic;
            return -1;
        }
        if (::unlink(path.c_str()) != 0) {
            cause = CauseOfOpenError(errno);
            return -1;
        }
        fd = OpenLockFile(path, O_EXCL);
        if (fd < 0) {
            // Another open took the name between the removal and this create.
            cause = errno == EEXIST ? NxFileLock::sharingViolation : CauseOfOpenError(errno);
            return -1;
        }
    }
}

} // namespace

NxFileLock::Cause NxFileLock::Open(const std::string& path) {
    Close();
    // A create that the file layer refuses behaves as a folder that may not be written.
    if (NxFaultSim(NxFault::fileCreate, NxNativePath::FromFileSystemBytes(path)))
        return accessDenied;
    Cause cause = none;
    const int fd = OpenOwnLockedFile(path, cause);
    if (fd < 0)
        return cause;
    if (::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return generic;
    }
    m_fd = fd;
    m_strPath = path;
    return none;
}

bool NxFileLock::Write(std::string_view text) {
    if (m_fd < 0 || NxFaultSim(NxFault::fileWrite, NxNativePath::FromFileSystemBytes(m_strPath)))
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
    if (NxFaultSim(NxFault::fileCommit, NxNativePath::FromFileSystemBytes(target)))
        return false;
    // rename replaces the target in one step: there is no moment without a target file, and a
    // failed rename leaves both files as they were.
    return std::rename(temporary.c_str(), target.c_str()) == 0;
}
