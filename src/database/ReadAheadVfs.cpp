/*
 * Puts a read-ahead layer between sqlite3 and the platform's default file layer, so that many
 * small page reads can be served by one large read. Open builds our object in front of the default
 * layer's file object, and the functions in kMethods pass their work on to that second object.
 * Read answers small requests from one buffered piece, which Fill loads. Writes, truncation, lock
 * changes and file controls drop the piece first, and mapping the shared memory of a write-ahead
 * log ends the buffering for that file object. Register sets up the shared globals before sqlite3
 * can open a file through the layer.
 */
#include "database/ReadAheadVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr const char* kName = "zel-read-ahead";
// One read of the file fills this much (64 pages of 4 KB); reads larger than half of it go
// straight to the file.
constexpr sqlite3_int64 kPieceSize = 256 * 1024;

// Set once by Register before the layer is registered, so the functions below use it without a
// check.
sqlite3_vfs* g_pDefault = nullptr;
// sqlite3 keeps a pointer to this object after registration, so it must live as long as the
// program.
sqlite3_vfs g_ReadAhead{};

// Our file: the default layer's file object follows it in the memory sqlite3 allocates.
struct File {
    // Must stay the first member: sqlite3 sees only this part, and Our casts its pointer back to
    // the whole object.
    sqlite3_file base;
    bool readsAhead = false; // a main database file not (yet) in write-ahead-log mode
    // Allocated by the first Fill and freed in Close. Its bytes count only while pieceLength is
    // above 0.
    char* piece = nullptr;
    sqlite3_int64 pieceStart = 0;
    sqlite3_int64 pieceLength = 0;
};

// Relies on szOsFile being sizeof(File) plus the default layer's own size, as Register sets it.
sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(File));
}

File& Our(sqlite3_file* file) {
    return *reinterpret_cast<File*>(file);
}

void Drop(File& file) {
    // With length 0 the range test in Read fails for any positive amount, while the buffer stays
    // allocated for the next Fill.
    file.pieceLength = 0;
}

int Close(sqlite3_file* file) {
    File& our = Our(file);
    delete[] our.piece;
    our.piece = nullptr;
    const int status = Real(file)->pMethods->xClose(Real(file));
    // The object was built by placement new in memory that sqlite3 owns, so only the destructor
    // runs and nothing is deleted.
    our.~File();
    return status;
}

// Fills the piece from offset on; false when the file could not give it whole (the caller then
// reads as the default layer would).
bool Fill(File& our, sqlite3_file* real, sqlite3_int64 offset, int amount) {
    // Dropped before the buffer is overwritten, so a failed read cannot leave old bounds on new or
    // partial bytes.
    Drop(our);
    sqlite3_int64 size = 0;
    // A read past the end is left to the default layer, which then fills the rest with zeros and
    // reports the short read as sqlite3 expects.
    if (real->pMethods->xFileSize(real, &size) != SQLITE_OK || offset + amount > size)
        return false;
    // Near the end the piece is shorter: in a file of 409600 bytes, a fill from 262144 takes the
    // remaining 147456. It still covers the request, since the amount fits both in the piece and
    // in the file.
    const sqlite3_int64 length = std::min(kPieceSize, size - offset);
    if (!our.piece) {
        // An exception must not pass through sqlite3's C code; without memory the read simply goes
        // straight to the file.
        our.piece = new (std::nothrow) char[kPieceSize];
        if (!our.piece)
            return false;
    }
    if (real->pMethods->xRead(real, our.piece, static_cast<int>(length), offset) != SQLITE_OK)
        return false;
    our.pieceStart = offset;
    our.pieceLength = length;
    return true;
}

int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    File& our = Our(file);
    sqlite3_file* real = Real(file);
    if (our.readsAhead && amount > 0 && amount <= kPieceSize / 2) {
        // With a piece of 262144 bytes from offset 0, a 4096-byte page at 258048 ends exactly at
        // its end and is served from it; the page at 262144 starts a new piece there.
        const bool inPiece = offset >= our.pieceStart && offset + amount <= our.pieceStart + our.pieceLength;
        if (inPiece || Fill(our, real, offset, amount)) {
            std::memcpy(buffer, our.piece + (offset - our.pieceStart), static_cast<size_t>(amount));
            return SQLITE_OK;
        }
    }
    return real->pMethods->xRead(real, buffer, amount, offset);
}

int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    // Dropped before the write, so the old bytes are gone even when the write fails halfway.
    Drop(Our(file));
    return Real(file)->pMethods->xWrite(Real(file), buffer, amount, offset);
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    Drop(Our(file));
    return Real(file)->pMethods->xTruncate(Real(file), size);
}

int Sync(sqlite3_file* file, int flags) {
    return Real(file)->pMethods->xSync(Real(file), flags);
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    return Real(file)->pMethods->xFileSize(Real(file), size);
}

// What the file holds may change whenever the lock changes.
int Lock(sqlite3_file* file, int level) {
    Drop(Our(file));
    return Real(file)->pMethods->xLock(Real(file), level);
}

// Once the lock is lowered another connection may write, so bytes read under it must not serve a
// later transaction.
int Unlock(sqlite3_file* file, int level) {
    Drop(Our(file));
    return Real(file)->pMethods->xUnlock(Real(file), level);
}

int CheckReservedLock(sqlite3_file* file, int* reserved) {
    return Real(file)->pMethods->xCheckReservedLock(Real(file), reserved);
}

int FileControl(sqlite3_file* file, int operation, void* argument) {
    Drop(Our(file)); // some size or move the file
    return Real(file)->pMethods->xFileControl(Real(file), operation, argument);
}

int SectorSize(sqlite3_file* file) {
    return Real(file)->pMethods->xSectorSize(Real(file));
}

int DeviceCharacteristics(sqlite3_file* file) {
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}

// A file in write-ahead-log mode changes under a lock that does not: it reads page by page.
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
    File& our = Our(file);
    our.readsAhead = false;
    Drop(our);
    // kMethods reports version 2 whatever lies beneath it, so this can be called for a file whose
    // version 1 method table ends before xShmMap.
    if (Real(file)->pMethods->iVersion < 2) // a file layer without shared memory: no such log
        return SQLITE_IOERR_SHMMAP;
    return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, memory);
}

int ShmLock(sqlite3_file* file, int offset, int count, int flags) {
    return Real(file)->pMethods->xShmLock(Real(file), offset, count, flags);
}

void ShmBarrier(sqlite3_file* file) {
    Real(file)->pMethods->xShmBarrier(Real(file));
}

int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
}

// Version 2: no memory-mapped pages, so that every read of the file comes through Read.
const sqlite3_io_methods kMethods = {2,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     nullptr,
                                     nullptr};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    File* our = new (file) File();
    sqlite3_file* real = Real(file);
    // Cleared first so that a null after xOpen reliably means the default layer has nothing to
    // close.
    real->pMethods = nullptr;
    const int status = g_pDefault->xOpen(g_pDefault, name, real, flags, outFlags);
    if (!real->pMethods) {
        // Nothing to close: sqlite3 sees a file without methods.
        our->~File();
        file->pMethods = nullptr;
        return status;
    }
    // Journals, logs and temporary files lack the main database flag and are read directly.
    our->readsAhead = (flags & SQLITE_OPEN_MAIN_DB) != 0 && real->pMethods->iVersion >= 2;
    // Set even when the status is an error: sqlite3 then still calls Close, which releases what
    // the default layer opened.
    file->pMethods = &kMethods;
    return status;
}

// Everything else is the default layer's, called with its own object.
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return g_pDefault->xDelete(g_pDefault, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* result) {
    return g_pDefault->xAccess(g_pDefault, name, flags, result);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return g_pDefault->xFullPathname(g_pDefault, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
    return g_pDefault->xDlOpen(g_pDefault, name);
}
void DlError(sqlite3_vfs*, int size, char* out) {
    g_pDefault->xDlError(g_pDefault, size, out);
}
void (*DlSym(sqlite3_vfs*, void* library, const char* symbol))(void) {
    return g_pDefault->xDlSym(g_pDefault, library, symbol);
}
void DlClose(sqlite3_vfs*, void* library) {
    g_pDefault->xDlClose(g_pDefault, library);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
    return g_pDefault->xRandomness(g_pDefault, size, out);
}
int Sleep(sqlite3_vfs*, int microseconds) {
    return g_pDefault->xSleep(g_pDefault, microseconds);
}
int CurrentTime(sqlite3_vfs*, double* now) {
    return g_pDefault->xCurrentTime(g_pDefault, now);
}
int GetLastError(sqlite3_vfs*, int size, char* out) {
    // This member is optional in a file layer, so a missing one answers 0.
    return g_pDefault->xGetLastError ? g_pDefault->xGetLastError(g_pDefault, size, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) {
    // Called without a check because Register refuses a default layer that lacks it.
    return g_pDefault->xCurrentTimeInt64(g_pDefault, now);
}

// Answers the layer's name, or null when any step fails. Registration comes last, after all
// members are filled in, because other threads may look the layer up from then on.
const char* Register() {
    if (sqlite3_initialize() != SQLITE_OK)
        return nullptr;
    g_pDefault = sqlite3_vfs_find(nullptr);
    if (!g_pDefault || g_pDefault->iVersion < 2 || !g_pDefault->xCurrentTimeInt64)
        return nullptr;
    g_ReadAhead.iVersion = 2;
    // sqlite3 allocates this many bytes per file, enough for our object and the default layer's
    // object behind it.
    g_ReadAhead.szOsFile = static_cast<int>(sizeof(File)) + g_pDefault->szOsFile;
    g_ReadAhead.mxPathname = g_pDefault->mxPathname;
    g_ReadAhead.zName = kName;
    g_ReadAhead.xOpen = Open;
    g_ReadAhead.xDelete = Delete;
    g_ReadAhead.xAccess = Access;
    g_ReadAhead.xFullPathname = FullPathname;
    g_ReadAhead.xDlOpen = DlOpen;
    g_ReadAhead.xDlError = DlError;
    g_ReadAhead.xDlSym = DlSym;
    g_ReadAhead.xDlClose = DlClose;
    g_ReadAhead.xRandomness = Randomness;
    g_ReadAhead.xSleep = Sleep;
    g_ReadAhead.xCurrentTime = CurrentTime;
    g_ReadAhead.xGetLastError = GetLastError;
    g_ReadAhead.xCurrentTimeInt64 = CurrentTimeInt64;
    // Not made the default, so only connections that ask for this name read ahead.
    if (sqlite3_vfs_register(&g_ReadAhead, /*makeDflt=*/0) != SQLITE_OK)
        return nullptr;
    return kName;
}

} // namespace

const char* NxReadAheadVfsName() {
    // Registration runs once, on the first call, even with several threads, and a failure is kept
    // as null. Given to sqlite3_open_v2 as the layer name, null selects the default layer.
    static const char* const name = Register();
    return name;
}
