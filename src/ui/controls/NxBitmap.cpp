/*
 * Fills an empty bitmap from a picture file or a program resource; after a failed load it is still
 * empty and can be loaded again.
 */
#include "ui/controls/NxBitmap.h"

#include "ui/controls/NxResourceBitmaps.h"

bool NxBitmap::LoadBitmapFromFile(const QString& path) {
    if (!m_Image.isNull())
        return false;
    QImage image;
    if (!image.load(path))
        return false;
    m_Image = image;
    return true;
}

bool NxBitmap::LoadBitmap(int bitmapId) {
    if (!m_Image.isNull())
        return false;
    m_Image = NxResourceBitmap(bitmapId);
    return !m_Image.isNull();
}
