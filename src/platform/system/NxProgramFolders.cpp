/*
 * Finds the program's folders through Qt and the environment. The byte versions only convert the
 * answers of the QString versions, so a change to a folder rule belongs in the latter.
 */
#include "platform/system/NxProgramFolders.h"

#include "platform/text/NxNativePath.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

QString GetModuleFolderPath() {
    // Qt is asked only while an application object exists; otherwise the kernel's link to the
    // running executable is resolved.
    QString path = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    if (path.isEmpty())
        path = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    return cut < 0 ? QString() : path.left(cut);
}

QString GetCommonAppDataFolderPath() {
    const QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    // "/opt/share:/usr/share" gives "/opt/share"; a list starting with a colon has an empty first
    // entry and gives the default.
    const QString first = dirs.section(QLatin1Char(':'), 0, 0);
    return first.isEmpty() ? QStringLiteral("/usr/local/share") : first;
}

QString GetUserDataFolderPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/zelcontrol");
}

std::string GetModuleFolder() {
    return NxNativePath::ToFileSystemBytes(GetModuleFolderPath());
}

std::string GetCommonAppDataFolder() {
    return NxNativePath::ToFileSystemBytes(GetCommonAppDataFolderPath());
}

std::string GetUserDataFolder() {
    return NxNativePath::ToFileSystemBytes(GetUserDataFolderPath());
}
