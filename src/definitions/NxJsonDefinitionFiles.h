#pragma once
// The reader of the JSON description files of the newer module family and of the remote I/O
// units: every file of a folder whose name matches the pattern's file-name part (wildcards,
// compared without regard to case) is read by a new definition. The files are taken in name
// order.

#include "core/NxChannelDescription.h"
#include "core/NxFileName.h"
#include "platform/text/NxTextFileReader.h"

#include <QDir>
#include <QString>

#include <memory>

// The names of the files that match the native pattern, in name order; empty when none does.
QStringList NxMatchDefinitionFiles(const QString& nativePattern, QString& folder);

// 1 when at least one file matched and every matching file was read; 0 when none matched, a
// file does not open or a definition refuses its file (those added before stay in the list).
// Definitions flagged with the drop bit are left out.
template <class T, class List>
int NxReadJsonDefinitionFiles(List& list, const QString& nativePattern,
                              const NxChannelDescriptionList& dictionary) {
    QString folder;
    const QStringList names = NxMatchDefinitionFiles(nativePattern, folder);
    if (names.isEmpty())
        return 0;
    for (const QString& name : names) {
        NxTextFileReader file;
        if (!file.Open(QDir(folder).filePath(name)))
            return 0;
        auto definition = std::make_unique<T>();
        if (!definition->ReadJsonFile(file, dictionary))
            return 0;
        if (!definition->HasDropFlag())
            list.Add(std::move(definition));
    }
    return 1;
}
