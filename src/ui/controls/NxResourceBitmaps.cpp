#include "ui/controls/NxResourceBitmaps.h"

#include "ui/controls/NxTreePictures.h"

#include <QPainter>
#include <QPen>
#include <QResource>
#include <QtEndian>

#include <cstring>

#include <map>

namespace {

const QColor kStripMask(128, 0, 128);

// Two 16 x 16 pictures: 0 a double chevron pointing down (the window can grow), 1 pointing up.
QImage ResizeStrip() {
    QImage strip(32, 16, QImage::Format_RGB32);
    strip.fill(kStripMask);
    QPainter painter(&strip);
    for (int picture = 0; picture < 2; ++picture) {
        const int left = picture * 16;
        for (int chevron = 0; chevron < 2; ++chevron) {
            const int top = 3 + chevron * 5;
            for (int row = 0; row < 4; ++row) {
                // Down: rows 9, 7, 5, 3 pixels wide falling away; up: the same turned over.
                const int width = 9 - row * 2;
                const int y = picture == 0 ? top + row : top + 3 - row;
                painter.fillRect(QRect(left + 4 + row, y, width, 1), Qt::black);
            }
        }
    }
    return strip;
}

// The strip of the download warning's marks: ten 16 x 16 pictures, 6 a green check mark, 8 a
// red cross, the others empty.
QImage MarkStrip() {
    QImage strip(160, 16, QImage::Format_RGB32);
    strip.fill(kStripMask);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF check[] = {{6 * 16 + 3.0, 8.5}, {6 * 16 + 6.5, 12.0}, {6 * 16 + 13.0, 4.0}};
    painter.setPen(QPen(QColor(0, 150, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(check, 3);
    painter.setPen(QPen(QColor(210, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(8 * 16 + 4.0, 4.0), QPointF(8 * 16 + 12.0, 12.0));
    painter.drawLine(QPointF(8 * 16 + 12.0, 4.0), QPointF(8 * 16 + 4.0, 12.0));
    return strip;
}

// The strip of the chart window bar's "Shortcuts" link: three 16 x 16 pictures, 2 a light
// bulb (a tip), the others empty.
QImage TipStrip() {
    QImage strip(48, 16, QImage::Format_RGB32);
    strip.fill(kStripMask);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(150, 110, 0), 1.0));
    painter.setBrush(QColor(255, 214, 40));
    painter.drawEllipse(QRectF(32 + 3.5, 1.5, 9.0, 9.0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(110, 110, 110));
    painter.drawRect(QRectF(32 + 6.0, 11.0, 4.0, 3.0));
    painter.setBrush(QColor(255, 255, 255));
    painter.drawEllipse(QRectF(32 + 5.5, 3.5, 3.0, 3.0));
    return strip;
}

// The rows of a 32-bit top-down bitmap stored uncompressed, copied as they lie: each pixel's
// bytes (blue, green, red, unused) are a Format_RGB32 pixel on a little-endian machine. A null
// image for any other form.
QImage CopyTopDownBitmap(const QResource& resource) {
    if (Q_BYTE_ORDER != Q_LITTLE_ENDIAN || resource.compressionAlgorithm() != QResource::NoCompression)
        return {};
    const uchar* data = resource.data();
    const qint64 size = resource.size();
    if (!data || size < 54 || data[0] != 'B' || data[1] != 'M')
        return {};
    const quint32 offset = qFromLittleEndian<quint32>(data + 10);
    const qint32 width = qFromLittleEndian<qint32>(data + 18);
    const qint32 height = qFromLittleEndian<qint32>(data + 22);
    const quint16 bits = qFromLittleEndian<quint16>(data + 28);
    const quint32 compression = qFromLittleEndian<quint32>(data + 30);
    constexpr qint32 kLargest = 0x4000;
    if (bits != 32 || compression != 0 || width <= 0 || width > kLargest || height >= 0 || height < -kLargest)
        return {};
    const qint64 rowBytes = qint64(width) * 4;
    if (offset > size || (size - offset) / rowBytes < -qint64(height))
        return {};
    QImage image(width, -height, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(image.scanLine(y), data + offset + y * rowBytes, rowBytes);
    return image;
}

// The built-in splash picture, the program's name and version on a blue ground: a stored
// bitmap (drawn once by devtools/pictures), kept uncompressed so that every start copies it
// instead of inflating and decoding it.
QImage SplashPicture() {
    const QString path = QStringLiteral(":/bitmaps/344.bmp");
    QImage copied = CopyTopDownBitmap(QResource(path));
    return copied.isNull() ? QImage(path).convertToFormat(QImage::Format_RGB32) : copied;
}

} // namespace

QImage NxResourceBitmap(int id) {
    static std::map<int, QImage> bitmaps;
    auto found = bitmaps.find(id);
    if (found != bitmaps.end())
        return found->second;
    QImage bitmap;
    if (id == 344)
        bitmap = SplashPicture();
    else if (id == 3144)
        bitmap = ResizeStrip();
    else if (id == 3146)
        bitmap = MarkStrip();
    else if (id == 979)
        bitmap = TipStrip();
    else if (id == 134)
        bitmap = NxWorkspaceTreeStrip();
    else if (id == 3143)
        bitmap = NxTreeSearchStrip();
    bitmaps.emplace(id, bitmap);
    return bitmap;
}

QImage NxImageStrip(int bitmapId, const QColor& maskColor) {
    QImage strip = NxResourceBitmap(bitmapId);
    if (strip.isNull())
        return strip;
    strip = strip.convertToFormat(QImage::Format_ARGB32);
    const QRgb mask = maskColor.rgb() | 0xFF000000u;
    for (int y = 0; y < strip.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
        for (int x = 0; x < strip.width(); ++x)
            if (line[x] == mask)
                line[x] = 0;
    }
    return strip;
}

QImage NxStripImage(const QImage& strip, const QSize& imageSize, int index) {
    if (strip.isNull() || imageSize.isEmpty() || index < 0)
        return {};
    const int perRow = strip.width() / imageSize.width();
    if (perRow <= 0 || index >= perRow)
        return {};
    return strip.copy(index * imageSize.width(), 0, imageSize.width(), imageSize.height());
}
