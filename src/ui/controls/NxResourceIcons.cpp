/*
 * Builds an icon from the PNG files in the resource folder named after its id and keeps it for
 * later calls.
 */
#include "ui/controls/NxResourceIcons.h"

#include "ui/controls/NxLazyIconEngine.h"

#include <QDir>

#include <map>

namespace {

// Every picture of the folder (NAME.png and NAME@2x.png) in one icon.
QIcon FolderIcon(const QString& folder) {
    const QDir pictures(folder);
    QStringList files;
    for (const QString& name : pictures.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name))
        files.append(pictures.filePath(name));
    return files.isEmpty() ? QIcon() : QIcon(new NxLazyIconEngine(files));
}

} // namespace

QIcon NxResourceIcon(int id) {
    static std::map<int, QIcon> icons;
    auto found = icons.find(id);
    // An id without pictures is kept too, as a null icon, so its folder is listed only once.
    if (found == icons.end())
        found = icons.emplace(id, FolderIcon(QStringLiteral(":/icons/%1").arg(id))).first;
    return found->second;
}
