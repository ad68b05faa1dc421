#pragma once
// A bitmap that can be loaded from a file (any picture format the toolkit reads) or from the
// program's own bitmaps. Once it holds a picture it keeps it: a second load answers false.

#include <QImage>
#include <QString>

class NxBitmap {
public:
    bool LoadBitmapFromFile(const QString& path);
    // One of the program's bitmaps by resource id.
    bool LoadBitmap(int bitmapId);

    bool IsNull() const { return m_Image.isNull(); }
    QSize GetSize() const { return m_Image.size(); }
    const QImage& GetImage() const { return m_Image; }

private:
    QImage m_Image;
};
