#pragma once
// Lock files and the replacement of a document file by its completely written sibling.
//
// A lock file sits beside a file that only one copy of the program may use at a time (a
// strategy's tag database, a subroutine). The document holds it open and locked for as long as
// it is open; a second open of the same lock, from another process or from another open of this
// one, fails with the sharing violation. Lock files are never read and never deleted: they stay
// on disk after the document closes, and a leftover one that nobody holds is simply taken again.
//
// Paths here are the file system's bytes (NxFileName::ToFileSystemPath,
// NxNativePath::ToFileSystemBytes), never model text.

#include <string>
#include <string_view>

class NxFileLock {
public:
    // Why taking a lock failed, in the framework's file-error numbers.
    enum Cause {
        none = 0,
        generic = 1,
        badPath = 3,          // the folder does not exist
        accessDenied = 5,     // the folder or file may not be written
        sharingViolation = 11 // another open holds the lock
    };

    // What the documents write into a lock they take.
    static constexpr std::string_view kStrategyText = "Zel Control Strategy Lock File\n";
    static constexpr std::string_view kNewSubroutineText = "Zel Control Subroutine Lock File\n";
    static constexpr std::string_view kOpenSubroutineText = "Zel Control Subroutine Lock File";

    NxFileLock() = default;
    NxFileLock(const NxFileLock&) = delete;
    NxFileLock& operator=(const NxFileLock&) = delete;
    ~NxFileLock() { Close(); }

    // Creates the file or takes an existing one, locks it for this open alone and empties it.
    // Releases a lock held before. A symbolic or hard link in the lock's place is replaced by a
    // file of its own, never written through, and something that is not a plain file (a device, a
    // pipe) is refused. Answers none on success, else why it failed (a file held by another open
    // is left as it is).
    Cause Open(const std::string& path);
    // Writes the text into the held lock; false when nothing is held or the write fails.
    bool Write(std::string_view text);
    // Releases the lock (the file stays); nothing when none is held.
    void Close();

    bool IsOpen() const { return m_fd >= 0; }
    const std::string& GetPath() const { return m_strPath; }

private:
    int m_fd = -1;
    std::string m_strPath;
};

// Puts the completely written temporary file in place of the target in one step: afterwards
// the target has the new content, or (false) the target is as it was and the temporary file
// still holds the new content.
bool NxReplaceFileWithSibling(const std::string& temporary, const std::string& target);
