/*
 * Finds button pictures in the resources by bitmap and image number and keeps one icon per pair,
 * so repeated paints reuse it.
 */
#include "ui/frame/NxToolBarPictures.h"

#include "ui/controls/NxLazyIconEngine.h"
#include "ui/controls/NxResourceIcons.h"

#include <QFile>

#include <map>
#include <utility>

namespace NxToolBarPictures {
namespace {

QString PicturePath(int bitmap, int image) {
    return QStringLiteral(":/bitmaps/%1/%2.png").arg(bitmap).arg(image);
}

// The picture at one and two pixels per point, as an icon.
QIcon StripIcon(int bitmap, int image) {
    static std::map<std::pair<int, int>, QIcon> icons;
    const auto key = std::make_pair(bitmap, image);
    auto found = icons.find(key);
    if (found != icons.end())
        return found->second;
    QIcon icon;
    if (QFile::exists(PicturePath(bitmap, image)))
        icon = QIcon(new NxLazyIconEngine(
            {PicturePath(bitmap, image), QStringLiteral(":/bitmaps/%1/%2@2x.png").arg(bitmap).arg(image)}));
    // A null icon is kept too, so a picture that does not exist is looked up only once here.
    return icons.emplace(key, icon).first->second;
}

} // namespace

QIcon Icon(int image) {
    return StripIcon(kNormalBitmap, image);
}

QPixmap Picture(int image, bool hot, qreal devicePixelRatio) {
    // Without a hot picture of its own, an image falls back to the normal one: if
    // ":/bitmaps/752/28.png" does not exist, hot image 28 uses ":/bitmaps/188/28.png".
    const bool ownHot = hot && QFile::exists(PicturePath(kHotBitmap, image));
    const QIcon icon = StripIcon(ownHot ? kHotBitmap : kNormalBitmap, image);
    if (icon.isNull())
        return {};
    return icon.pixmap(QSize(kSize, kSize), devicePixelRatio);
}

} // namespace NxToolBarPictures
