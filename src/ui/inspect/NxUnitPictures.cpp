/*
 * Paints the module pictures side by side into one image. Strip fills it with the mask colour and
 * calls Draw for each index; Draw takes the body colour and letters from PictureAt, except for the
 * plain row's dot, which it paints itself. Pixels left unpainted keep the mask colour.
 */
#include "ui/inspect/NxUnitPictures.h"

#include <QPainter>

namespace NxUnitPictures {

namespace {

const QColor kMask(0, 255, 255);

struct Picture {
    QColor body;
    const char* letters;
};

// What each picture shows: a module of a kind, coloured by its family, with a short label.
Picture PictureAt(int index) {
    switch (index) {
    case 0:
        return {QColor(200, 170, 40), "DI"};
    case 1:
        return {QColor(230, 120, 30), "DI"};
    case 2:
        return {QColor(200, 60, 60), "DO"};
    case 3:
        return {QColor(160, 40, 90), "DO"};
    case 4:
        return {QColor(40, 120, 190), "AI"};
    case 5:
        return {QColor(40, 150, 120), "AO"};
    case 6:
        return {QColor(110, 110, 130), "M"};
    case 7:
        return {QColor(220, 190, 60), "I"};
    case 8:
        return {QColor(240, 150, 50), "I"};
    case 9:
        return {QColor(210, 80, 70), "O"};
    case 10:
        return {QColor(170, 60, 110), "O"};
    case 11:
        return {QColor(90, 130, 80), "D"};
    case 12:
        return {QColor(70, 110, 170), "A"};
    case 13:
        return {QColor(120, 120, 120), "?"};
    case 23:
        return {QColor(90, 90, 170), "S"};
    case 24:
        return {QColor(60, 80, 110), "R"};
    case 25:
        return {QColor(30, 100, 160), "N"};
    case 27:
        return {QColor(110, 70, 170), "S2"};
    // Reached by indexes 14 to 21 and 26, which get a grey body without letters. Index 22 is
    // handled in Draw before the lookup.
    default:
        return {QColor(150, 150, 150), ""};
    }
}

void Draw(QPainter& painter, int index) {
    const QRect cell(index * kSize, 0, kSize, kSize);
    if (index == kPlainRow) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(120, 120, 120));
        // Without a pen the dot is exactly 4 x 4, centred because 7 + 4 + 7 = 18.
        painter.drawRect(QRect(cell.left() + 7, 7, 4, 4));
        return;
    }
    const Picture picture = PictureAt(index);
    // A module: a body with its connector strip on the left.
    painter.setPen(QColor(40, 40, 40));
    painter.setBrush(picture.body);
    // The one-pixel outline adds a column and a row at the right and bottom, so the body covers x
    // 2 to 16 and y 1 to 16 and stays clear of the next picture.
    painter.drawRect(cell.adjusted(2, 1, -2, -2));
    painter.setBrush(QColor(40, 40, 40));
    painter.drawRect(QRect(cell.left() + 3, 3, 2, 12));
    if (!*picture.letters)
        return;
    QFont font = painter.font();
    // Two letters need the smaller size to fit beside the connector strip.
    font.setPixelSize(std::char_traits<char>::length(picture.letters) > 1 ? 7 : 10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(cell.adjusted(5, 1, -2, -2), Qt::AlignCenter, QString::fromLatin1(picture.letters));
}

} // namespace

QImage Strip() {
    // This format carries no alpha, so transparency rests on the mask colour alone.
    QImage strip(kSize * kCount, kSize, QImage::Format_RGB32);
    strip.fill(kMask);
    QPainter painter(&strip);
    for (int index = 0; index < kCount; ++index)
        Draw(painter, index);
    return strip;
}

} // namespace NxUnitPictures
