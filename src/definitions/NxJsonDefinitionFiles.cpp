#include "definitions/NxJsonDefinitionFiles.h"

QStringList NxMatchDefinitionFiles(const NxFileName& pattern, QString& folder) {
    NxFileName folderPath(pattern.GetFolder());
    folder = folderPath.empty() ? QStringLiteral(".") : folderPath.ToNativePath();
    const QString namePattern = QString::fromStdString(pattern.GetFileName(/*withExtension=*/true));
    QDir dir(folder, namePattern, QDir::Name | QDir::IgnoreCase, QDir::Files | QDir::Readable);
    return dir.entryList();
}
