#pragma once
// Shared pieces of the fuzz targets: an application object that answers every message box
// with its default button and keeps nothing, a scratch file for readers that take a path, and
// the check that stops a run when a property of the code does not hold.

#include "application/NxLumenApp.h"
#include "core/MessageService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace fuzz {

class QuietMessageService : public MessageService {
public:
    int Show(const NxMessage& message) override { return NxMessageDefaultAnswer(message.flags); }
};

// The one application object of a fuzz run, made on first use.
inline NxLumenApp& App() {
    static NxLumenApp* app = [] {
        auto* made = new NxLumenApp;
        made->SetMessageService(std::make_unique<QuietMessageService>());
        return made;
    }();
    return *app;
}

// A folder of this process for the files that readers open by path.
inline QString ScratchFolder() {
    static const QString folder = [] {
        const QString path =
            QDir::tempPath() + QStringLiteral("/zel-fuzz-%1").arg(QCoreApplication::applicationPid());
        QDir().mkpath(path);
        return path;
    }();
    return folder;
}

// Writes the bytes as the named file of the scratch folder and answers its path.
inline QString WriteScratchFile(const char* name, std::string_view bytes) {
    const QString path = ScratchFolder() + QLatin1Char('/') + QLatin1String(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
}

// A property that must hold for every input: a failure stops the run with the input saved.
inline void Require(bool holds, const char* what) {
    if (holds)
        return;
    std::fprintf(stderr, "property failed: %s\n", what);
    std::abort();
}

inline std::string_view Bytes(const uint8_t* data, size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

// Takes the bytes of an input in turn: single bytes, 16-bit little-endian numbers and runs of
// bytes. Once the input is used up a byte reads as 0 and a run is empty.
class Reader {
public:
    explicit Reader(std::string_view bytes = {}) : m_rest(bytes) {}
    bool Empty() const { return m_rest.empty(); }
    size_t Left() const { return m_rest.size(); }
    uint8_t Byte() {
        if (m_rest.empty())
            return 0;
        const auto byte = static_cast<uint8_t>(m_rest[0]);
        m_rest.remove_prefix(1);
        return byte;
    }
    uint16_t Word() {
        const uint8_t low = Byte();
        return static_cast<uint16_t>(low | Byte() << 8);
    }
    // The next count bytes, fewer where the input ends.
    std::string_view Take(size_t count) {
        const std::string_view run = m_rest.substr(0, count);
        m_rest.remove_prefix(run.size());
        return run;
    }

private:
    std::string_view m_rest;
};

} // namespace fuzz
