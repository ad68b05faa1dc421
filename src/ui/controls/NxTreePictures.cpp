/*
 * Paints two image strips in memory, one for the workspace tree and one for the tree search
 * buttons, in place of loading bitmaps. For the tree strip, PictureAt turns a cell number into a
 * shape, a colour and a letter, and DrawPicture paints that description into the cell. Cells
 * without a picture keep the plain mask colour. Both strips are first filled with that colour and
 * have no alpha channel, so whoever draws them has to treat it as transparent. Each call paints a
 * new strip.
 */
#include "ui/controls/NxTreePictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace {

// No picture may use exactly this colour, or those pixels would vanish with the background.
// kPersistent is also a purple, but a different one.
const QColor kStripMask(128, 0, 128);
// The edge of a square cell in pixels. The offsets in DrawPicture are written for 18, for example
// a folder flap that reaches 16.5, so they must change along with it.
constexpr int kSize = 18;
// Includes blank cells: the highest picture is 56, so 57 to 68 are empty, as are 2, 41, 46 and 47.
// A picture numbered 69 or more needs a larger count, or the loop in NxWorkspaceTreeStrip never
// reaches it.
constexpr int kCount = 69;

// The colours of the three variants of a variable's picture: persistent, other, initialised
// on download.
const QColor kPersistent(128, 60, 170);
const QColor kOther(30, 90, 180);
const QColor kOnDownload(20, 130, 60);

// Selects the branch of DrawPicture; a new shape needs a case there, or its cell stays blank.
enum class Shape {
    Empty,
    Folder,
    OpenFolder,
    Document,
    Chart,
    Variable,
    Table,
    Unit,
    // A unit with an arrow before it: the row of View I/O Units whose unit was read last.
    UnitReadLast,
    Point,
    Engine,
    Gear,
    Definition
};

// One cell's description. The colour is a base from which DrawPicture derives the darker outline
// and, for most shapes, a lighter fill. The letter must not be null, as DrawLetter reads its first
// byte; an empty string means no letter.
struct Picture {
    Shape shape;
    QColor colour;
    const char* letter;
};

// Picture i of the strip.
Picture PictureAt(int index) {
    // The number is the picture's place in the strip, so moving an entry changes what a user of
    // that number gets. Variables and tables come in variants that share a letter and differ in
    // colour: "F" is 14 and 15 in kOther, 27 and 28 in kPersistent, 48 and 49 in kOnDownload.
    switch (index) {
    case 0:
        return {Shape::Folder, QColor(230, 190, 60), ""};
    case 1:
        return {Shape::OpenFolder, QColor(240, 205, 90), ""};
    case 3:
        return {Shape::Document, QColor(70, 120, 190), "S"};
    case 4:
        return {Shape::Chart, QColor(40, 110, 170), ""};
    case 5:
        return {Shape::Unit, QColor(40, 140, 160), "A"};
    case 6:
        return {Shape::Unit, QColor(70, 150, 60), "D"};
    case 7:
        return {Shape::Engine, QColor(90, 90, 110), "PC"};
    case 8:
        return {Shape::Variable, kOther, "\xe2\x86\x91"};
    case 9:
        return {Shape::Unit, QColor(110, 120, 140), ""};
    case 10:
        return {Shape::Point, QColor(30, 150, 60), "a"};
    case 11:
        return {Shape::Point, QColor(200, 60, 40), "o"};
    case 12:
        return {Shape::Gear, QColor(150, 90, 30), "P"};
    case 13:
        return {Shape::Gear, QColor(170, 40, 120), "E"};
    case 14:
        return {Shape::Variable, kOther, "F"};
    case 15:
        return {Shape::Table, kOther, "F"};
    case 16:
        return {Shape::Variable, kOther, "I"};
    case 17:
        return {Shape::Table, kOther, "I"};
    case 18:
        return {Shape::Variable, kOther, "S"};
    case 19:
        return {Shape::Table, kOther, "S"};
    case 20:
        return {Shape::Variable, kOther, "\xe2\x86\x93"};
    case 21:
        return {Shape::Point, QColor(30, 150, 60), "i"};
    case 22:
        return {Shape::Point, QColor(200, 60, 40), "a"};
    case 23:
        return {Shape::Definition, QColor(60, 130, 200), "?"};
    case 24:
        return {Shape::Definition, QColor(60, 160, 90), "!"};
    case 25:
        return {Shape::Variable, QColor(120, 120, 120), "P"};
    case 26:
        return {Shape::Table, QColor(120, 120, 120), "P"};
    case 27:
        return {Shape::Variable, kPersistent, "F"};
    case 28:
        return {Shape::Table, kPersistent, "F"};
    case 29:
        return {Shape::Variable, kPersistent, "I"};
    case 30:
        return {Shape::Table, kPersistent, "I"};
    case 31:
        return {Shape::Variable, kPersistent, "S"};
    case 32:
        return {Shape::Table, kPersistent, "S"};
    case 33:
        return {Shape::Unit, QColor(120, 100, 40), "M"};
    case 34:
        return {Shape::Variable, kOther, "L"};
    case 35:
        return {Shape::Variable, kPersistent, "L"};
    case 36:
        return {Shape::Table, kOther, "L"};
    case 37:
        return {Shape::Table, kPersistent, "L"};
    case 38:
        // The letter "H" exists for variables alone, here and in 39 and 56; no table picture
        // carries it.
        return {Shape::Variable, kOther, "H"};
    case 39:
        return {Shape::Variable, kPersistent, "H"};
    case 40:
        return {Shape::Engine, QColor(50, 80, 140), ""};
    case 42:
        return {Shape::Unit, QColor(110, 110, 110), "X"};
    case 43:
        // Same colour as the plain unit of picture 9, so that the two differ by the arrow and the
        // narrower box.
        return {Shape::UnitReadLast, QColor(110, 120, 140), ""};
    case 44:
        return {Shape::Engine, QColor(160, 100, 30), "R"};
    case 45:
        return {Shape::Point, QColor(60, 60, 160), "s"};
    case 48:
        return {Shape::Variable, kOnDownload, "F"};
    case 49:
        return {Shape::Table, kOnDownload, "F"};
    case 50:
        return {Shape::Variable, kOnDownload, "I"};
    case 51:
        return {Shape::Table, kOnDownload, "I"};
    case 52:
        return {Shape::Variable, kOnDownload, "S"};
    case 53:
        return {Shape::Table, kOnDownload, "S"};
    case 54:
        return {Shape::Variable, kOnDownload, "L"};
    case 55:
        return {Shape::Table, kOnDownload, "L"};
    case 56:
        return {Shape::Variable, kOnDownload, "H"};
    default:
        // The invalid colour does no harm, as DrawPicture returns for Empty before it paints
        // anything.
        return {Shape::Empty, QColor(), ""};
    }
}

// Centres the letter in the box. It replaces the painter's pen and font, so DrawPicture calls it
// last in a shape, after the outlines.
void DrawLetter(QPainter& painter, const QRectF& box, const char* letter, const QColor& colour, int pixels) {
    if (!*letter)
        return;
    QFont font(QStringLiteral("Sans Serif"));
    // A size in pixels keeps the letter fitted to its cell whatever the screen's dots per inch.
    font.setPixelSize(pixels);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colour);
    // The pictures' own letters, written in this file as UTF-8: never model text.
    painter.drawText(box, Qt::AlignCenter, QString::fromUtf8(letter));
}

// Paints one cell, back to front. The pen is set anew on entry, and each shape sets its brush
// before it fills, so nothing left over from the cell before shows.
void DrawPicture(QPainter& painter, const QRectF& cell, const Picture& picture) {
    const QColor outline = picture.colour.darker(160);
    painter.setPen(QPen(outline, 1.0));
    // In the first cell this is the square from 1.5 to 16.5. The inset leaves a margin of mask
    // colour between neighbours, and the half pixels put the 1 pixel outline on whole pixels.
    const QRectF inner = cell.adjusted(1.5, 1.5, -1.5, -1.5);
    switch (picture.shape) {
    case Shape::Empty:
        return;
    case Shape::Folder:
    case Shape::OpenFolder: {
        // The tab spans 3.5 to 6.5 from the top and the body starts at 5.5, so the body is drawn
        // later and hides the tab's lower edge.
        QPainterPath tab;
        tab.addRect(QRectF(cell.left() + 1.5, cell.top() + 3.5, 6, 3));
        painter.setBrush(picture.colour.darker(115));
        painter.drawPath(tab);
        painter.setBrush(picture.colour);
        if (picture.shape == Shape::Folder) {
            painter.drawRect(QRectF(cell.left() + 1.5, cell.top() + 5.5, 15, 10));
        } else {
            // The body is 2 pixels narrower than a closed folder's. The lighter flap is painted
            // over it and leans right, from 1.5 at the bottom to 4.5 at the top, which makes the
            // folder look open.
            painter.drawRect(QRectF(cell.left() + 1.5, cell.top() + 5.5, 13, 10));
            const QPointF flap[] = {{cell.left() + 4.5, cell.top() + 8.5},
                                    {cell.left() + 16.5, cell.top() + 8.5},
                                    {cell.left() + 14.5, cell.top() + 15.5},
                                    {cell.left() + 1.5, cell.top() + 15.5}};
            painter.setBrush(picture.colour.lighter(115));
            painter.drawPolygon(flap, 4);
        }
        return;
    }
    case Shape::Document:
        painter.setBrush(Qt::white);
        painter.drawRect(inner.adjusted(2, 0, -2, 0));
        DrawLetter(painter, inner, picture.letter, picture.colour, 10);
        return;
    case Shape::Chart:
        painter.setBrush(Qt::white);
        painter.drawRect(inner);
        painter.setBrush(picture.colour);
        painter.drawRect(QRectF(cell.left() + 4.5, cell.top() + 3.5, 5, 3));
        painter.drawRect(QRectF(cell.left() + 8.5, cell.top() + 11.5, 5, 3));
        // Joins the two boxes: it leaves the upper one at the middle of its bottom edge (4.5 + 5 /
        // 2 = 7) and meets the lower one at the middle of its top edge (8.5 + 5 / 2 = 11).
        painter.drawLine(QPointF(cell.left() + 7, cell.top() + 6.5),
                         QPointF(cell.left() + 11, cell.top() + 11.5));
        return;
    case Shape::Variable:
        painter.setBrush(picture.colour.lighter(175));
        painter.drawRoundedRect(inner, 3, 3);
        DrawLetter(painter, inner, picture.letter, picture.colour.darker(130), 11);
        return;
    case Shape::Table:
        painter.setBrush(picture.colour.lighter(175));
        painter.drawRect(inner);
        painter.drawLine(QPointF(inner.left(), inner.top() + 4), QPointF(inner.right(), inner.top() + 4));
        DrawLetter(painter, inner.adjusted(0, 3, 0, 0), picture.letter, picture.colour.darker(130), 10);
        return;
    case Shape::Unit:
        painter.setBrush(picture.colour.lighter(150));
        painter.drawRect(inner.adjusted(0, 2, 0, -2));
        // Three short strokes along the top edge, at 4.5, 8.5 and 12.5 from the cell's left.
        for (int slot = 0; slot < 3; ++slot)
            painter.drawLine(QPointF(inner.left() + 3 + slot * 4, inner.top() + 3),
                             QPointF(inner.left() + 3 + slot * 4, inner.top() + 5));
        DrawLetter(painter, inner.adjusted(0, 3, 0, 0), picture.letter, picture.colour.darker(170), 9);
        return;
    case Shape::UnitReadLast: {
        painter.setBrush(picture.colour.lighter(150));
        // The box starts 6 pixels further right, at 7.5, exactly where the arrow's tip ends. This
        // shape draws no letter, so one given in PictureAt would not show.
        painter.drawRect(inner.adjusted(6, 2, 0, -2));
        const QPointF arrow[] = {{cell.left() + 1.5, cell.top() + 4.5},
                                 {cell.left() + 7.5, cell.top() + 9},
                                 {cell.left() + 1.5, cell.top() + 13.5}};
        painter.setPen(QPen(QColor(20, 110, 30), 1.0));
        painter.setBrush(QColor(40, 190, 60));
        painter.drawPolygon(arrow, 3);
        return;
    }
    case Shape::Point:
        painter.setBrush(picture.colour.lighter(160));
        painter.drawEllipse(inner.adjusted(1, 1, -1, -1));
        DrawLetter(painter, inner, picture.letter, picture.colour.darker(150), 10);
        return;
    case Shape::Engine:
        painter.setBrush(picture.colour.lighter(170));
        painter.drawRect(QRectF(cell.left() + 2.5, cell.top() + 2.5, 13, 10));
        // The stand under the screen: a post from its lower edge at the middle, x 9, and a foot
        // from 5 to 13 around the same middle.
        painter.drawLine(QPointF(cell.left() + 9, cell.top() + 12.5),
                         QPointF(cell.left() + 9, cell.top() + 15));
        painter.drawLine(QPointF(cell.left() + 5, cell.top() + 15.5),
                         QPointF(cell.left() + 13, cell.top() + 15.5));
        // The letter's box is the screen itself, and 7 pixels is the smallest size used here, as
        // picture 7 has to fit two letters.
        DrawLetter(painter, QRectF(cell.left() + 2.5, cell.top() + 2.5, 13, 10), picture.letter,
                   picture.colour.darker(150), 7);
        return;
    case Shape::Gear:
        painter.setBrush(picture.colour.lighter(160));
        // Fills the whole inner square, 15 pixels across against 13 for a Point, and that is what
        // tells the two circles apart.
        painter.drawEllipse(inner);
        DrawLetter(painter, inner, picture.letter, picture.colour.darker(140), 10);
        return;
    case Shape::Definition:
        painter.setBrush(picture.colour.lighter(170));
        painter.drawRect(inner.adjusted(1, 1, -1, -1));
        DrawLetter(painter, inner, picture.letter, picture.colour.darker(140), 11);
        return;
    }
}

} // namespace

QImage NxWorkspaceTreeStrip() {
    QImage strip(kSize * kCount, kSize, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the fill comes before the painter starts. The strip
    // is 18 * 69 = 1242 pixels wide, and picture 43 begins at x = 43 * 18 = 774.
    strip.fill(kStripMask);
    QPainter painter(&strip);
    // No smoothing: the mask colour must stay exact around every picture.
    for (int index = 0; index < kCount; ++index)
        DrawPicture(painter, QRectF(index * kSize, 0, kSize, kSize), PictureAt(index));
    return strip;
}

// Two pictures of 16 x 16: the arrow down at x 0 and the arrow up at x 16. Smoothing stays off
// here too, which keeps the mask colour exact at the edges.
QImage NxTreeSearchStrip() {
    QImage strip(32, 16, QImage::Format_RGB32);
    strip.fill(kStripMask);
    QPainter painter(&strip);
    const QColor arrow(30, 90, 180);
    for (int picture = 0; picture < 2; ++picture) {
        const int left = picture * 16;
        // A magnifier with an arrow: down for the next match, up for the previous one.
        painter.setPen(QPen(QColor(60, 60, 60), 1.0));
        // Pen and brush are set in each pass because the arrow of the pass before leaves no pen
        // and a blue brush.
        painter.setBrush(QColor(220, 235, 250));
        painter.drawEllipse(QRect(left + 1, 1, 7, 7));
        painter.drawLine(left + 7, 7, left + 10, 10);
        painter.setPen(Qt::NoPen);
        painter.setBrush(arrow);
        // Both triangles cover the same area, 9 to 15 across and 9 to 14 down within the picture,
        // and swap only base and tip. They stay inside the 16 pixels, so neither picture reaches
        // into the other.
        const QPoint down[] = {{left + 9, 9}, {left + 15, 9}, {left + 12, 14}};
        const QPoint up[] = {{left + 9, 14}, {left + 15, 14}, {left + 12, 9}};
        painter.drawPolygon(picture == 0 ? down : up, 3);
    }
    return strip;
}
