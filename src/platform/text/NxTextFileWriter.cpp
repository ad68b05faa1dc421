#include "platform/text/NxTextFileWriter.h"

#include "platform/system/NxFaultSim.h"
#include "platform/system/NxSaveFileCommit.h"
#include "platform/text/NxFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstdarg>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString NativePath(const QString& path) {
    return QDir::toNativeSeparators(QString(path).replace('\\', '/'));
}

// The buffer goes to the file once it holds this much.
constexpr size_t kFlushSize = 64 * 1024;

// The memory of the last intermediate file this thread wrote, handed to the next one: a build
// writes its files one after another, and a buffer that starts at the size of the last file
// neither grows by copying nor touches fresh pages. Buffers past the limit are given back.
constexpr size_t kKeptBufferLimit = 32 * 1024 * 1024;
thread_local std::string t_keptBuffer;

// Makes room in out for extra more bytes, at least doubling what it holds so that a file
// written in many pieces is copied a bounded number of times.
void MakeRoom(std::string& out, size_t extra) {
    const size_t needed = out.size() + extra;
    if (needed > out.capacity())
        out.reserve(std::max(needed, out.capacity() * 2));
}

// Appends block to out with every "\n" written as "\r\n". The line feeds are found with memchr
// alone: counting them first was a second pass over every byte a compile writes.
void AppendMappingLineEnds(std::string& out, std::string_view block) {
    const char* from = block.data();
    const char* const end = from + block.size();
    const auto* lineFeed = static_cast<const char*>(std::memchr(from, '\n', block.size()));
    if (!lineFeed) {
        out.append(block);
        return;
    }
    // Room for the block and a line end in every eighth byte (lines are seldom shorter); more
    // line ends grow the string as any append does.
    MakeRoom(out, block.size() + block.size() / 8);
    while (lineFeed) {
        out.append(from, static_cast<size_t>(lineFeed - from));
        out.append("\r\n", 2);
        from = lineFeed + 1;
        lineFeed = static_cast<const char*>(std::memchr(from, '\n', static_cast<size_t>(end - from)));
    }
    out.append(from, static_cast<size_t>(end - from));
}

// Why a file could not be written at the path (a folder that is missing or read-only, a folder
// or a read-only file of that name); empty when nothing stands in the way.
QString RefusedTarget(const QString& path) {
    // Straight system calls: a build asks this of every file it writes.
    const QByteArray target = QFile::encodeName(path);
    struct stat status {};
    if (stat(target.constData(), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            return QStringLiteral("A folder has that name");
        return access(target.constData(), W_OK) == 0 ? QString() : QStringLiteral("Permission denied");
    }
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (stat(folder.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return QStringLiteral("No such folder");
    return access(folder.constData(), W_OK) == 0 ? QString() : QStringLiteral("Permission denied");
}

// True when the file at path already holds exactly bytes; it then gets the time of a fresh
// write, since later builds compare that time with their sources'. A build writes every
// intermediate file again and most come out unchanged: leaving those in place saves the
// truncation and the write-out the file system starts when a truncated file is closed, which
// cost more than reading the old bytes back.
bool HoldsAlready(const QString& path, const std::string& bytes) {
    const QByteArray native = QFile::encodeName(path);
    const int handle = open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (handle < 0)
        return false;
    struct stat status {};
    bool same = fstat(handle, &status) == 0 && S_ISREG(status.st_mode) &&
                static_cast<size_t>(status.st_size) == bytes.size();
    char block[16 * 1024];
    for (size_t at = 0; same && at < bytes.size();) {
        const ssize_t got = read(handle, block, std::min(sizeof block, bytes.size() - at));
        same = got > 0 && std::memcmp(block, bytes.data() + at, static_cast<size_t>(got)) == 0;
        at += got > 0 ? static_cast<size_t>(got) : 0;
    }
    same = same && futimens(handle, nullptr) == 0;
    close(handle);
    return same;
}

} // namespace

NxTextFileWriter::NxTextFileWriter() = default;

NxTextFileWriter::NxTextFileWriter(std::string* sink) : m_sink(sink), m_open(sink != nullptr) {}

NxTextFileWriter::~NxTextFileWriter() {
    if (m_file)
        m_file->cancelWriting();
}

void NxTextFileWriter::Fail(const QString& text) {
    if (m_errorText.isEmpty())
        m_errorText = text;
    if (m_file)
        m_file->cancelWriting();
}

bool NxTextFileWriter::Open(const QString& path, OpenMode mode) {
    if (m_open || m_sink) {
        Fail(QStringLiteral("The text file writer is already in use."));
        return false;
    }
    m_errorText.clear();
    m_path = NativePath(path);
    m_buffer.clear();
    m_intermediate = mode == Intermediate;
    if (m_intermediate) {
        if (t_keptBuffer.capacity() > m_buffer.capacity())
            m_buffer.swap(t_keptBuffer);
        m_buffer.clear();
        // Written by Close; what would keep it from being made is reported here, as for a file
        // replaced through a temporary.
        const QString refused = RefusedTarget(m_path);
        if (!refused.isEmpty() || NxFaultSim(NxFault::fileCreate, m_path)) {
            Fail(QStringLiteral("Cannot create \"%1\": %2")
                     .arg(m_path, refused.isEmpty() ? QStringLiteral("Refused") : refused));
            return false;
        }
        m_open = true;
        return true;
    }
    QByteArray existing;
    if (mode == Append && QFile::exists(m_path)) {
        QFile old(m_path);
        if (NxFaultSim(NxFault::fileRead, m_path) || !old.open(QIODevice::ReadOnly)) {
            Fail(QStringLiteral("Cannot read \"%1\": %2").arg(m_path, old.errorString()));
            return false;
        }
        existing = old.readAll();
        if (old.error() != QFileDevice::NoError) {
            Fail(QStringLiteral("Cannot read \"%1\": %2").arg(m_path, old.errorString()));
            return false;
        }
    }
    m_file = std::make_unique<QSaveFile>(m_path);
    if (NxFaultSim(NxFault::fileCreate, m_path) || !m_file->open(QIODevice::WriteOnly)) {
        Fail(QStringLiteral("Cannot create \"%1\": %2").arg(m_path, m_file->errorString()));
        m_file.reset();
        return false;
    }
    if (!existing.isEmpty() &&
        (NxFaultSim(NxFault::fileWrite, m_path) || m_file->write(existing) != existing.size())) {
        Fail(QStringLiteral("Cannot write \"%1\": %2").arg(m_path, m_file->errorString()));
        m_file.reset();
        return false;
    }
    m_open = true;
    return true;
}

bool NxTextFileWriter::Put(std::string_view text, bool mapLineEnds) {
    if (!m_open) {
        Fail(QStringLiteral("Write to a text file that is not open."));
        return false;
    }
    if (HasError())
        return false;
    std::string& out = m_sink ? *m_sink : m_buffer;
    // A long text goes through the buffer a block at a time, so the buffer keeps its size.
    for (size_t start = 0; start < text.size(); start += kFlushSize) {
        const std::string_view block = text.substr(start, kFlushSize);
        if (mapLineEnds)
            AppendMappingLineEnds(out, block);
        else
            out.append(block);
        if (!m_sink && !m_intermediate && m_buffer.size() >= kFlushSize && !Flush())
            return false;
    }
    return true;
}

bool NxTextFileWriter::Flush() {
    if (m_buffer.empty())
        return true;
    // The file's own buffer goes to the system too: a failing write shows here, not at the commit.
    const bool written = !NxFaultSim(NxFault::fileWrite, m_path) &&
                         m_file->write(m_buffer.data(), static_cast<qint64>(m_buffer.size())) ==
                             static_cast<qint64>(m_buffer.size()) &&
                         m_file->flush();
    m_buffer.clear();
    if (!written)
        Fail(QStringLiteral("Cannot write \"%1\": %2").arg(m_path, m_file->errorString()));
    return written;
}

bool NxTextFileWriter::Write(std::string_view text) {
    return Put(text, /*mapLineEnds=*/true);
}

bool NxTextFileWriter::WriteFormat(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    m_formatted.clear();
    NxAppendVFormat(m_formatted, fmt, ap);
    va_end(ap);
    return Put(m_formatted, /*mapLineEnds=*/true);
}

bool NxTextFileWriter::WriteDiskBytes(std::string_view bytes) {
    return Put(bytes, /*mapLineEnds=*/false);
}

bool NxTextFileWriter::Close() {
    if (!m_open)
        return false;
    m_open = false;
    m_sink = nullptr;
    if (m_intermediate)
        return !HasError() && WriteIntermediate();
    if (!m_file)
        return !HasError();
    if (!HasError())
        Flush();
    std::unique_ptr<QSaveFile> file = std::move(m_file);
    if (HasError())
        return false;
    QString reason;
    if (!NxCommitSaveFile(*file, &reason)) {
        Fail(QStringLiteral("Cannot save \"%1\": %2").arg(m_path, reason));
        return false;
    }
    return true;
}

bool NxTextFileWriter::WriteIntermediate() {
    const auto keepBuffer = [this] {
        m_buffer.clear();
        if (m_buffer.capacity() <= kKeptBufferLimit && m_buffer.capacity() > t_keptBuffer.capacity())
            m_buffer.swap(t_keptBuffer);
        std::string().swap(m_buffer);
    };
    if (HoldsAlready(m_path, m_buffer)) {
        keepBuffer();
        return true;
    }
    QFile file(m_path);
    if (NxFaultSim(NxFault::fileCreate, m_path) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Fail(QStringLiteral("Cannot create \"%1\": %2").arg(m_path, file.errorString()));
        return false;
    }
    const bool written = !NxFaultSim(NxFault::fileWrite, m_path) &&
                         file.write(m_buffer.data(), static_cast<qint64>(m_buffer.size())) ==
                             static_cast<qint64>(m_buffer.size()) &&
                         file.flush();
    keepBuffer();
    file.close();
    if (written && file.error() == QFileDevice::NoError)
        return true;
    Fail(QStringLiteral("Cannot write \"%1\": %2").arg(m_path, file.errorString()));
    file.remove();
    return false;
}
