/*
 * Keeps the user's tools in a small binary file and starts them as separate processes. Load and
 * Save must agree on the layout: little-endian, a 32-bit count, then for each tool a number, four
 * length-prefixed UTF-8 texts and a second number.
 */
#include "ui/frame/NxUserTools.h"

#include "platform/system/NxSaveFileCommit.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

constexpr uint32_t kMaxTextBytes = 32768;

// The tools file is the program's own, never a strategy's: it keeps the tools' texts (which the
// model never sees) as UTF-8.
bool ReadText(QDataStream& in, QString* text) {
    quint32 length = 0;
    in >> length;
    // The length is checked before the buffer is allocated, so a damaged file cannot ask for
    // gigabytes.
    if (in.status() != QDataStream::Ok || length > kMaxTextBytes)
        return false;
    QByteArray bytes(static_cast<qsizetype>(length), '\0');
    if (in.readRawData(bytes.data(), static_cast<int>(length)) != static_cast<int>(length))
        return false;
    *text = QString::fromUtf8(bytes);
    return true;
}

void WriteText(QDataStream& out, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    out << static_cast<quint32>(bytes.size());
    out.writeRawData(bytes.constData(), static_cast<int>(bytes.size()));
}

} // namespace

QString NxUserTools::DefaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/zelcontrol/") + QLatin1String(kFileName);
}

void NxUserTools::Load(const QString& path) {
    // Cleared first, so a missing or unreadable file leaves no tools.
    m_tools.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QDataStream in(&file);
    in.setByteOrder(QDataStream::LittleEndian);
    quint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count > static_cast<quint32>(kMaxTools))
        return;
    // Tools are gathered aside and taken over only at the end: a file that breaks off in its third
    // tool gives none, not two.
    std::vector<NxUserTool> tools;
    for (quint32 i = 0; i < count; ++i) {
        NxUserTool tool;
        quint32 first = 0, second = 0;
        in >> first;
        if (!ReadText(in, &tool.menuText) || !ReadText(in, &tool.command) || !ReadText(in, &tool.arguments) ||
            !ReadText(in, &tool.folder))
            return;
        in >> second;
        if (in.status() != QDataStream::Ok)
            return;
        tool.first = first;
        tool.second = second;
        tools.push_back(std::move(tool));
    }
    m_tools = std::move(tools);
}

bool NxUserTools::Save(const QString& path) const {
    // An empty list is stored as no file at all; having none to remove counts as success.
    if (m_tools.empty())
        return !QFile::exists(path) || QFile::remove(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file, so the old tools file stays whole until the commit,
    // which is skipped after a stream error.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out << static_cast<quint32>(m_tools.size());
    for (const NxUserTool& tool : m_tools) {
        out << static_cast<quint32>(tool.first);
        WriteText(out, tool.menuText);
        WriteText(out, tool.command);
        WriteText(out, tool.arguments);
        WriteText(out, tool.folder);
        out << static_cast<quint32>(tool.second);
    }
    return out.status() == QDataStream::Ok && NxCommitSaveFile(file);
}

bool NxUserTools::Start(const NxUserTool& tool) {
    if (tool.command.isEmpty())
        return false;
    // No shell is involved: splitCommand only honours double quotes, so -a "b c" gives the two
    // arguments -a and b c. The result tells whether the process started, not how it ended.
    return QProcess::startDetached(tool.command, QProcess::splitCommand(tool.arguments), tool.folder);
}
