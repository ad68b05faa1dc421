#pragma once
// The communication log: the lines that the debugger's exchanges with a control engine write
// (transmission, reception and error lines). Each source writes its own file, "<source>.log",
// in the log folder (the user's data folder unless set), appended to while the log is open.
// A line ends with "\n"; bytes written with TlWriteBytes are written as they are (zero bytes
// included) and end with "\n" too. Safe to call from any thread.

#include <QString>

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

using TlHandle = uint32_t;

class Tapline {
public:
    // Logs in the user's data folder.
    Tapline();
    explicit Tapline(const QString& folder);
    Tapline(const Tapline&) = delete;
    Tapline& operator=(const Tapline&) = delete;
    ~Tapline();

    // Where the logs go; applies to the next open.
    void SetFolder(const QString& folder);
    // The log file of a source.
    QString LogFilePath(const char* source) const;

    // Opens the log of the source for appending; nonzero on success (*handle then names it).
    int TlOpenLog(TlHandle* handle, const char* source);
    // Closes the log; *handle becomes 0.
    void TlCloseLog(TlHandle* handle, const char* source);
    // Nonzero while the handle's log is open.
    int TlIsLogging(TlHandle handle) const;
    // Writes the text and a line end; nonzero on success.
    int TlWriteLine(TlHandle handle, const char* text);
    // Writes length bytes as they are and a line end; nonzero on success.
    int TlWriteBytes(TlHandle handle, const void* bytes, int length);

private:
    int WriteLocked(const void* bytes, size_t length);

    QString m_folder;
    mutable std::mutex m_mutex;
    std::FILE* m_file = nullptr;
    TlHandle m_hOpen = 0;
    TlHandle m_hNext = 1;
};
