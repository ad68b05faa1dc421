// zelpictures: draws the program's pictures and writes them as the PNG files and the resource
// file the user interface is built with.
//
// Usage:
//   zelpictures FOLDER    writes FOLDER/pictures.qrc and, beside it, every picture at one
//                         image pixel per point (NAME.png) and at two (NAME@2x.png), the
//                         second for screens of device pixel ratio 2 and above.
//
// Run it on src/ui/resources after changing a drawing and review the changed pictures. The
// files are keyed by resource id:
//   icons/ID/SIZE.png     the icon ID at SIZE x SIZE points (128, 978, 960-963, 973-976)
//   bitmaps/188/N.png     picture N of the mode toolbar's normal strip (16 x 16 points)
//   bitmaps/752/N.png     picture N of its hot strip, where the hot picture differs
//   bitmaps/344.bmp       the splash picture, 440 x 260 image pixels: a 32-bit top-down
//                         bitmap kept uncompressed in the resources, whose rows the program
//                         copies at every start without decoding a pixel
// Exit status: 0 success, 1 a file could not be written, 2 usage error.

#include "Drawing.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>
#include <functional>

namespace {

constexpr int kNormalStrip = 188;
constexpr int kHotStrip = 752;
constexpr int kStripPictures = 61;
constexpr int kToolBarSize = 16;

using Drawing = std::function<void(QPainter&)>;

// A 32-bit top-down bitmap (no colour table, no compression): each pixel's bytes are blue,
// green, red and an unused byte, which is how a Format_RGB32 image lies in memory on a
// little-endian machine, so its rows are copied as they are.
QByteArray TopDownBitmap(const QImage& drawn) {
    constexpr quint32 kHeaders = 14 + 40;
    const QImage image = drawn.convertToFormat(QImage::Format_RGB32);
    const auto pixelBytes = static_cast<quint32>(image.width() * image.height() * 4);
    QByteArray bytes;
    const auto put = [&bytes](quint32 value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.append(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    bytes.append("BM");
    put(kHeaders + pixelBytes, 4);
    put(0, 4);
    put(kHeaders, 4); // where the pixels start
    put(40, 4);
    put(static_cast<quint32>(image.width()), 4);
    put(static_cast<quint32>(-image.height()), 4); // negative: the first row is the top one
    put(1, 2);
    put(32, 2);
    put(0, 4); // no compression
    put(pixelBytes, 4);
    put(2835, 4); // 72 dots per inch
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            put(row[x] | 0xff000000u, 4);
    }
    return bytes;
}

// The drawing at size x size points and the given image pixels per point; the drawing's grid
// is `grid` units wide.
QImage Render(const Drawing& draw, int grid, int size, int scale) {
    QImage image(size * scale, size * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const qreal unit = static_cast<qreal>(size * scale) / grid;
    painter.scale(unit, unit);
    draw(painter);
    painter.end();
    return image;
}

bool IsEmpty(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

class Writer {
public:
    explicit Writer(const QString& folder) : m_folder(folder) {}

    // NAME.png and NAME@2x.png.
    bool Write(const QString& name, const Drawing& draw, int grid, int size) {
        for (int scale : {1, 2}) {
            const QString file = name + (scale == 2 ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
            const QString path = m_folder.filePath(file);
            if (!QDir().mkpath(QFileInfo(path).path()) ||
                !Render(draw, grid, size, scale).save(path, "PNG")) {
                std::fprintf(stderr, "zelpictures: cannot write %s\n", qPrintable(path));
                return false;
            }
            m_files << file;
        }
        return true;
    }

    // NAME.png, a picture of fixed size in image pixels.
    bool WriteImage(const QString& name, const QImage& image) {
        return WriteFile(name + ".png", image, "PNG");
    }
    // A picture the program reads at every start: stored as it is drawn, so that reading it is a
    // copy, not an inflate and a decode.
    bool WriteUncompressed(const QString& name, const QImage& image) {
        const QString file = name + QStringLiteral(".bmp");
        const QString path = m_folder.filePath(file);
        const QByteArray bytes = TopDownBitmap(image);
        QSaveFile out(path);
        if (!QDir().mkpath(QFileInfo(path).path()) || !out.open(QIODevice::WriteOnly) ||
            out.write(bytes) != bytes.size() || !out.commit()) {
            std::fprintf(stderr, "zelpictures: cannot write %s\n", qPrintable(path));
            return false;
        }
        m_files << file;
        m_uncompressed << file;
        return true;
    }

    bool WriteResourceFile() const {
        QSaveFile file(m_folder.filePath(QStringLiteral("pictures.qrc")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
            return false;
        QByteArray text = "<!DOCTYPE RCC>\n<!-- Written by zelpictures: run it again rather than edit. -->\n"
                          "<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
        for (const QString& name : m_files)
            text +=
                (m_uncompressed.contains(name) ? "    <file compression-algorithm=\"none\">" : "    <file>") +
                name.toUtf8() + "</file>\n";
        text += "</qresource>\n</RCC>\n";
        if (file.write(text) != text.size())
            return false;
        return file.commit();
    }

private:
    bool WriteFile(const QString& file, const QImage& image, const char* format) {
        const QString path = m_folder.filePath(file);
        if (!QDir().mkpath(QFileInfo(path).path()) || !image.save(path, format)) {
            std::fprintf(stderr, "zelpictures: cannot write %s\n", qPrintable(path));
            return false;
        }
        m_files << file;
        return true;
    }

    QDir m_folder;
    QStringList m_files;
    QStringList m_uncompressed;
};

bool WriteIcons(Writer& writer) {
    for (int size : {16, 32, 64}) {
        const QString name = QStringLiteral("/%1").arg(size);
        if (!writer.Write(QStringLiteral("icons/128") + name, DrawProgramIcon, 16, size) ||
            !writer.Write(QStringLiteral("icons/978") + name, DrawBuildLogIcon, 32, size))
            return false;
    }
    constexpr int kFrameIds[] = {960, 961, 962, 963, 973, 974, 975, 976};
    for (int frame = 0; frame < 8; ++frame) {
        const Drawing draw = [frame](QPainter& painter) { DrawTurningFrame(painter, frame); };
        if (!writer.Write(QStringLiteral("icons/%1/16").arg(kFrameIds[frame]), draw, 16, 16))
            return false;
    }
    return true;
}

bool WriteToolBarPictures(Writer& writer) {
    for (int image = 0; image < kStripPictures; ++image) {
        const Drawing normal = [image](QPainter& painter) { DrawToolBarPicture(painter, image, false); };
        if (IsEmpty(Render(normal, kToolBarSize, kToolBarSize, 1)))
            continue;
        if (!writer.Write(QStringLiteral("bitmaps/%1/%2").arg(kNormalStrip).arg(image), normal, kToolBarSize,
                          kToolBarSize))
            return false;
        if (!IsModePicture(image))
            continue;
        const Drawing hot = [image](QPainter& painter) { DrawToolBarPicture(painter, image, true); };
        if (!writer.Write(QStringLiteral("bitmaps/%1/%2").arg(kHotStrip).arg(image), hot, kToolBarSize,
                          kToolBarSize))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zelpictures FOLDER\n");
        return 2;
    }
    // Fonts (the text tool's letter) need the GUI application; no window is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Writer writer(QString::fromLocal8Bit(argv[1]));
    if (!WriteIcons(writer) || !WriteToolBarPictures(writer) ||
        !writer.WriteUncompressed(QStringLiteral("bitmaps/344"), DrawSplashPicture()) ||
        !writer.WriteResourceFile())
        return 1;
    return 0;
}
