/*
 * Appends lines to a log file through one FILE pointer, guarded by the mutex. An open while a file
 * is already open joins it and gets the same handle; the first close with that handle closes the
 * file. Writes are refused unless their handle is the open one.
 */
#include "debugger/link/Tapline.h"

#include "platform/system/NxProgramFolders.h"
#include "platform/system/NxVersionText.h"
#include "platform/text/NxNativePath.h"

#include <QDir>
#include <QFile>

#include <cstring>

Tapline::Tapline() : Tapline(GetUserDataFolderPath()) {}

Tapline::Tapline(const QString& folder) : m_folder(folder) {}

Tapline::~Tapline() {
    if (m_file)
        std::fclose(m_file);
}

void Tapline::SetFolder(const QString& folder) {
    std::lock_guard lock(m_mutex);
    m_folder = folder;
}

QString Tapline::LogFilePath(const char* source) const {
    return m_folder + QStringLiteral("/") + QString::fromLatin1(source ? source : "") +
           QStringLiteral(".log");
}

int Tapline::TlOpenLog(TlHandle* handle, const char* source) {
    std::lock_guard lock(m_mutex);
    // Cleared before the checks, so a failed open leaves the caller with 0, which the other calls
    // treat as no log.
    if (handle)
        *handle = 0;
    if (!handle || !source || !*source)
        return 0;
    if (!m_file) {
        QDir().mkpath(m_folder);
        // Append mode keeps the earlier lines, and binary mode keeps "\n" one byte on Windows.
        m_file = std::fopen(NxNativePath::ToFileSystemBytes(LogFilePath(source)).c_str(), "ab");
        if (!m_file)
            return 0;
        // Handles count up, so one kept from a closed log does not match the next log's handle.
        m_hOpen = m_hNext++;
    }
    *handle = m_hOpen;
    return 1;
}

void Tapline::TlCloseLog(TlHandle* handle, const char* /*source*/) {
    std::lock_guard lock(m_mutex);
    if (!handle)
        return;
    // An outdated handle closes nothing but is still reset to 0 below.
    if (m_file && *handle == m_hOpen) {
        std::fclose(m_file);
        m_file = nullptr;
        m_hOpen = 0;
    }
    *handle = 0;
}

int Tapline::TlIsLogging(TlHandle handle) const {
    std::lock_guard lock(m_mutex);
    return m_file && handle != 0 && handle == m_hOpen;
}

int Tapline::TlWriteLine(TlHandle handle, const char* text) {
    std::lock_guard lock(m_mutex);
    if (!m_file || handle != m_hOpen || !text)
        return 0;
    return WriteLocked(text, std::strlen(text));
}

int Tapline::TlWriteBytes(TlHandle handle, const void* bytes, int length) {
    std::lock_guard lock(m_mutex);
    // A length of 0 passes and writes just the line end.
    if (!m_file || handle != m_hOpen || !bytes || length < 0)
        return 0;
    return WriteLocked(bytes, static_cast<size_t>(length));
}

// The caller must hold m_mutex and have checked m_file; locking again here would block, as
// std::mutex is not recursive.
int Tapline::WriteLocked(const void* bytes, size_t length) {
    // The flush hands each line to the system before success is reported. A short write skips the
    // line end and the flush.
    const bool written = std::fwrite(bytes, 1, length, m_file) == length && std::fputc('\n', m_file) != EOF &&
                         std::fflush(m_file) == 0;
    return written ? 1 : 0;
}

namespace {
// The communication-log library's version, as the About box shows it.
const int kVersionRegistered = RegisterModuleVersion("tapline.dll", [] { return std::string("R10.5b"); });
} // namespace
