#include "platform/system/NxProgramFolders.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

#include <cstdlib>

std::string GetModuleFolder() {
    QString path = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    if (path.isEmpty())
        path = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    if (cut < 0)
        return {};
    return path.left(cut).toStdString();
}

std::string GetCommonAppDataFolder() {
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string first = dirs ? std::string(dirs) : std::string();
    first = first.substr(0, first.find(':'));
    return first.empty() ? std::string("/usr/local/share") : first;
}

std::string GetUserDataFolder() {
    return (QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
            QStringLiteral("/zelcontrol"))
        .toStdString();
}
