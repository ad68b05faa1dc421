#include "ui/controls/NxResourceIcons.h"

#include <QDir>

#include <map>

namespace {

// Every picture of the folder (NAME.png and NAME@2x.png) in one icon.
QIcon FolderIcon(const QString& folder) {
    QIcon icon;
    const QDir pictures(folder);
    // The image reader gives a NAME@2x.png picture the device pixel ratio 2.
    for (const QString& name : pictures.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name))
        icon.addFile(pictures.filePath(name));
    return icon;
}

} // namespace

QIcon NxResourceIcon(int id) {
    static std::map<int, QIcon> icons;
    auto found = icons.find(id);
    if (found == icons.end())
        found = icons.emplace(id, FolderIcon(QStringLiteral(":/icons/%1").arg(id))).first;
    return found->second;
}
