// zel-fault-shim: a library a test preloads (LD_PRELOAD) into a child program so that the real
// system calls fail, below every buffer of Qt and sqlite3. Only calls on files in one folder
// count; everything else passes through untouched.
//
//   ZEL_FAULT_FOLDER  the folder (absolute, no trailing '/'); without it the shim does nothing
//   ZEL_FAULT_CALL    "write", "pwrite64" (pwrite too), "fdatasync" (fsync too) or "unlink":
//   ZEL_FAULT_NTH     the Nth such call (from 1) fails: writes with ENOSPC, the others with EIO
//   ZEL_FAULT_SPACE   the bytes the folder's files may hold together: a write that would grow
//                     them past it writes what fits and then fails with ENOSPC, as on a file
//                     system that fills
//
// Nothing fails before the child calls zel_fault_shim_arm() (the calls of its set-up do not
// count); it asks zel_fault_shim_failures() whether a call failed, and frees space with
// zel_fault_shim_set_space(-1).

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

enum Call { kWrite, kPwrite, kSync, kUnlink, kNone };

struct Config {
    char folder[4096] = {};
    size_t folderLength = 0;
    Call call = kNone;
    long nth = 0;
};

std::atomic<long> g_counts[kNone];
std::atomic<long> g_failures{0};
std::atomic<bool> g_armed{false};
std::atomic<long long> g_space{-1};

const Config& Settings() {
    static const Config config = [] {
        Config made;
        const char* folder = std::getenv("ZEL_FAULT_FOLDER");
        if (!folder || !*folder || std::strlen(folder) + 2 > sizeof(made.folder))
            return made;
        std::strcpy(made.folder, folder);
        std::strcat(made.folder, "/");
        made.folderLength = std::strlen(made.folder);
        if (const char* call = std::getenv("ZEL_FAULT_CALL")) {
            const char* const names[] = {"write", "pwrite64", "fdatasync", "unlink"};
            for (int c = 0; c < kNone; ++c)
                if (std::strcmp(call, names[c]) == 0)
                    made.call = static_cast<Call>(c);
        }
        if (const char* nth = std::getenv("ZEL_FAULT_NTH"))
            made.nth = std::atol(nth);
        if (const char* space = std::getenv("ZEL_FAULT_SPACE"))
            g_space = std::atoll(space);
        return made;
    }();
    return config;
}

template <class F> F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool InFolder(const char* path) {
    const Config& config = Settings();
    return config.folderLength && std::strncmp(path, config.folder, config.folderLength) == 0;
}

// The file behind the descriptor is in the folder (an unnamed or deleted one too: its link
// reads "<folder>/#<inode> (deleted)").
bool FdInFolder(int fd) {
    if (!Settings().folderLength)
        return false;
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length <= 0)
        return false;
    target[length] = '\0';
    return InFolder(target);
}

// True when this call is the one to fail.
bool FailsNow(Call call) {
    const Config& config = Settings();
    if (!g_armed || config.call != call)
        return false;
    if (g_counts[call].fetch_add(1) + 1 != config.nth)
        return false;
    g_failures.fetch_add(1);
    return true;
}

// The bytes the folder's files hold, the written file counted also where it has no name.
long long FolderBytes(int fd) {
    long long total = 0;
    if (DIR* dir = opendir(Settings().folder)) {
        while (const dirent* entry = readdir(dir)) {
            struct stat info;
            if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
                total += info.st_size;
        }
        closedir(dir);
    }
    struct stat info;
    if (fstat(fd, &info) == 0 && info.st_nlink == 0)
        total += info.st_size;
    return total;
}

// How many of count bytes written at offset fit in the space left; -1 when none does.
ssize_t Fitting(int fd, off_t offset, size_t count) {
    const long long space = g_space.load();
    struct stat info;
    if (!g_armed || space < 0 || count == 0 || fstat(fd, &info) != 0)
        return static_cast<ssize_t>(count);
    const long long end = static_cast<long long>(offset) + static_cast<long long>(count);
    const long long growth = end - info.st_size;
    if (growth <= 0)
        return static_cast<ssize_t>(count);
    const long long free = space - FolderBytes(fd);
    if (free >= growth)
        return static_cast<ssize_t>(count);
    if (free <= 0 || static_cast<long long>(count) - (growth - free) <= 0)
        return -1;
    return static_cast<ssize_t>(static_cast<long long>(count) - (growth - free));
}

off_t WriteOffset(int fd) {
    if (fcntl(fd, F_GETFL) & O_APPEND) {
        struct stat info;
        return fstat(fd, &info) == 0 ? info.st_size : 0;
    }
    return lseek(fd, 0, SEEK_CUR);
}

ssize_t NoSpace() {
    g_failures.fetch_add(1);
    errno = ENOSPC;
    return -1;
}

} // namespace

extern "C" {

void zel_fault_shim_arm() {
    Settings();
    g_armed = true;
}

long zel_fault_shim_failures() {
    return g_failures.load();
}

void zel_fault_shim_set_space(long long bytes) {
    Settings();
    g_space = bytes;
}

ssize_t write(int fd, const void* data, size_t count) {
    static const auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
    if (!FdInFolder(fd))
        return real(fd, data, count);
    if (FailsNow(kWrite)) {
        errno = ENOSPC;
        return -1;
    }
    const ssize_t fits = Fitting(fd, WriteOffset(fd), count);
    return fits < 0 ? NoSpace() : real(fd, data, static_cast<size_t>(fits));
}

static ssize_t Pwrite(ssize_t (*real)(int, const void*, size_t, off_t), int fd, const void* data,
                      size_t count, off_t offset) {
    if (!FdInFolder(fd))
        return real(fd, data, count, offset);
    if (FailsNow(kPwrite)) {
        errno = ENOSPC;
        return -1;
    }
    const ssize_t fits = Fitting(fd, offset, count);
    return fits < 0 ? NoSpace() : real(fd, data, static_cast<size_t>(fits), offset);
}

ssize_t pwrite64(int fd, const void* data, size_t count, off_t offset) {
    static const auto real = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
    return Pwrite(real, fd, data, count, offset);
}

ssize_t pwrite(int fd, const void* data, size_t count, off_t offset) {
    static const auto real = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return Pwrite(real, fd, data, count, offset);
}

static int Sync(int (*real)(int), int fd) {
    if (FdInFolder(fd) && FailsNow(kSync)) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}

int fdatasync(int fd) {
    static const auto real = Next<int (*)(int)>("fdatasync");
    return Sync(real, fd);
}

int fsync(int fd) {
    static const auto real = Next<int (*)(int)>("fsync");
    return Sync(real, fd);
}

int unlink(const char* path) noexcept {
    static const auto real = Next<int (*)(const char*)>("unlink");
    if (path && InFolder(path) && FailsNow(kUnlink)) {
        errno = EIO;
        return -1;
    }
    return real(path);
}

} // extern "C"
