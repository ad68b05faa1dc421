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
//   bitmaps/344.png       the splash picture, 440 x 260 image pixels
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
        const QString file = name + QStringLiteral(".png");
        const QString path = m_folder.filePath(file);
        if (!QDir().mkpath(QFileInfo(path).path()) || !image.save(path, "PNG")) {
            std::fprintf(stderr, "zelpictures: cannot write %s\n", qPrintable(path));
            return false;
        }
        m_files << file;
        return true;
    }

    bool WriteResourceFile() const {
        QSaveFile file(m_folder.filePath(QStringLiteral("pictures.qrc")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
            return false;
        QByteArray text = "<!DOCTYPE RCC>\n<!-- Written by zelpictures: run it again rather than edit. -->\n"
                          "<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
        for (const QString& name : m_files)
            text += "    <file>" + name.toUtf8() + "</file>\n";
        text += "</qresource>\n</RCC>\n";
        file.write(text);
        return file.commit();
    }

private:
    QDir m_folder;
    QStringList m_files;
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
        !writer.WriteImage(QStringLiteral("bitmaps/344"), DrawSplashPicture()) || !writer.WriteResourceFile())
        return 1;
    return 0;
}
