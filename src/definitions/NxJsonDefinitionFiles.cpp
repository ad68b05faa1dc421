/*
 * Splits a pattern into folder and wildcard, lists the readable matches and returns the folder for
 * building full paths.
 */
#include "definitions/NxJsonDefinitionFiles.h"

#include <QFileInfo>

QStringList NxMatchDefinitionFiles(const QString& nativePattern, QString& folder) {
    const QFileInfo pattern(nativePattern);
    folder = pattern.path(); // "." when the pattern names no folder
    QDir dir(folder, pattern.fileName(), QDir::Name | QDir::IgnoreCase, QDir::Files | QDir::Readable);
    return dir.entryList();
}
