// The drawing layer: the logical-to-device mapping, rectangle rules, regions and the painter on
// a QPainter (probed pixel by pixel on an image).

#include "platform/gdi/NxLogicalMapping.h"
#include "platform/gdi/NxQtPainter.h"
#include "platform/gdi/NxRegion.h"
#include "platform/gdi/NxZoomedFontHeight.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <functional>
#include <limits>
#include <vector>

// A device coordinate is (logical - origin) * zoom + 0.5, cut toward zero. At zoom 1, -3 becomes
// -2.5 and then -2; at zoom 0.25, 5 becomes 1.75 and then 1; with origin 3 and zoom 2, 0 becomes
// -5.5 and then -5.
TEST(NxLogicalMapping, TruncatesTowardZeroAfterAddingAHalf) {
    struct Case {
        const char* name;
        NxRect logical;
        float zoom;
        NxPoint origin;
        NxRect device;
    } cases[] = {
        {"negativeEdgeRoundsUp", {-3, 0, 3, 1}, 1.0f, {0, 0}, {-2, 0, 3, 1}},
        {"halfZoomWithOrigin", {10, 20, 110, 70}, 0.5f, {10, 20}, {0, 0, 50, 25}},
        {"quarterZoomTruncates", {0, 0, 7, 5}, 0.25f, {0, 0}, {0, 0, 2, 1}},
        {"originRightOfPoint", {0, 0, 0, 0}, 2.0f, {3, 3}, {-5, -5, -5, -5}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LogicalToDeviceRect(c.logical, c.zoom, c.origin.x, c.origin.y), c.device) << c.name;
    // The way back divides by the zoom and adds the origin: 50 / 0.5 + 10 = 110. It rounds by the
    // same rule, so -8 / 0.5 = -16 becomes -15.5 and then -15, while 16 stays 16.
    EXPECT_EQ(DeviceToLogicalPoint({50, 25}, 0.5f, 10, 20), (NxPoint{110, 70}));
    EXPECT_EQ(DeviceToLogicalRect({-8, 0, 8, 4}, 0.5f, 0, 0), (NxRect{-15, 0, 16, 8}));
}

// Left and top edges belong to a rectangle, right and bottom ones do not, so two rectangles that
// share only the edge x = 10 have an empty intersection.
TEST(NxRect, EdgesUnionAndIntersection) {
    const NxRect r{0, 0, 10, 10};
    EXPECT_TRUE(r.PtInRect({0, 0}));
    EXPECT_FALSE(r.PtInRect({10, 5}));
    EXPECT_FALSE(r.PtInRect({5, 10}));
    EXPECT_EQ(NxUnionRect(r, {}), r);
    // An operand without width counts as empty even though its corners are not zero; its position
    // must not leak into the union.
    EXPECT_EQ(NxUnionRect({}, {5, 5, 5, 9}), (NxRect{}));
    EXPECT_EQ(NxUnionRect(r, {-5, 20, 0, 30}), (NxRect{-5, 0, 10, 30}));
    EXPECT_EQ(NxIntersectRect(r, {5, 5, 20, 20}), (NxRect{5, 5, 10, 10}));
    EXPECT_EQ(NxIntersectRect(r, {10, 0, 20, 10}), (NxRect{}));
    NxRect swapped{100, 50, 20, 10};
    swapped.NormalizeRect();
    EXPECT_EQ(swapped, (NxRect{20, 10, 100, 50}));
}

TEST(NxRegion, KeepsItsRectanglesAndTheirBox) {
    NxRegion region;
    region.Union({0, 0, 0, 5}); // empty: no part
    EXPECT_TRUE(region.IsEmpty());
    region.Union({0, 0, 10, 10});
    region.Union({20, 20, 30, 30});
    EXPECT_EQ(region.GetRects().size(), 2u);
    EXPECT_EQ(region.GetBox(), (NxRect{0, 0, 30, 30}));
    // Containment is answered by the parts, not by the box: (15, 15) lies inside the box but in
    // the gap between the two parts.
    EXPECT_TRUE(region.Contains({25, 25}));
    EXPECT_FALSE(region.Contains({15, 15}));
    EXPECT_TRUE(region.Covers({2, 2, 8, 8}));
    // The top-left part and the bottom-right part each hold a piece of this rectangle, but the gap
    // between them is not covered.
    EXPECT_FALSE(region.Covers({5, 5, 25, 25}));
}

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;

// An image 40 x 30, white, drawn on through the painter.
QImage Draw(const std::function<void(NxQtPainter&)>& draw) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(kWhite);
    QPainter qpainter(&image);
    NxQtPainter painter(qpainter);
    draw(painter);
    // Painting must end before the image is handed out: the return may move the image while the
    // QPainter's destructor has yet to run.
    qpainter.end();
    return image;
}

// Converts channel by channel, so the pixel tests do not depend on how NxColorRef packs its
// colours.
QRgb Rgb(NxColorRef color) {
    return qRgb(NxRedOf(color), NxGreenOf(color), NxBlueOf(color));
}

} // namespace

// {5, 5, 15, 12} covers x from 5 to 14 and y from 5 to 11, so the last outline pixel is (14, 11),
// and column 15 and row 12 stay white.
TEST(NxQtPainter, RectangleOutlinesAndFillsWithoutItsRightAndBottomEdges) {
    const NxColorRef outline = NxRGB(0, 0, 128);
    const NxColorRef fill = NxRGB(128, 192, 255);
    const QImage image = Draw([&](NxQtPainter& p) {
        p.SelectPen(NxPen::Solid(1, outline));
        p.SelectBrush(NxBrush::Solid(fill));
        p.Rectangle({5, 5, 15, 12});
    });
    EXPECT_EQ(image.pixel(5, 5), Rgb(outline));
    EXPECT_EQ(image.pixel(14, 11), Rgb(outline));
    EXPECT_EQ(image.pixel(10, 8), Rgb(fill));
    EXPECT_EQ(image.pixel(15, 8), kWhite);
    EXPECT_EQ(image.pixel(10, 12), kWhite);
}

// The operation gives not (pen xor screen). Over white the first figure shows the pen colour; the
// second combines that colour with itself, which gives white again. The null brush leaves the
// inside alone.
TEST(NxQtPainter, NotXorFiguresDrawnTwiceRestoreAndFillsIgnoreTheRasterOperation) {
    const QImage twice = Draw([](NxQtPainter& p) {
        p.SelectPen(NxPen::Solid(1, NxRGB(200, 0, 0)));
        p.SelectBrush(NxBrush::Null());
        p.SetROP2(R2_NOTXORPEN);
        p.Rectangle({2, 2, 20, 20});
        p.Rectangle({2, 2, 20, 20});
    });
    EXPECT_EQ(twice.pixel(2, 2), kWhite);
    EXPECT_EQ(twice.pixel(19, 10), kWhite);

    const QImage framed = Draw([](NxQtPainter& p) {
        p.SetROP2(R2_NOTXORPEN);
        p.FillRect({0, 0, 10, 10}, NxBrush::Solid(NxRGB(0, 0, 255)));
        // The frame lies over the blue fill, where the raster operation would give green: not
        // (FF0000 xor 0000FF) = 00FF00. Plain red shows that it was ignored.
        p.FrameRect({0, 0, 10, 10}, NxBrush::Solid(NxRGB(255, 0, 0)));
        p.SetPixel({20, 20}, NxRGB(0, 255, 0));
    });
    EXPECT_EQ(framed.pixel(5, 5), qRgb(0, 0, 255));
    EXPECT_EQ(framed.pixel(0, 5), qRgb(255, 0, 0));
    EXPECT_EQ(framed.pixel(9, 9), qRgb(255, 0, 0));
    EXPECT_EQ(framed.pixel(20, 20), qRgb(0, 255, 0));
}

TEST(NxQtPainter, HatchedBrushPaintsTheBackgroundColourBetweenItsLines) {
    const QImage image = Draw([](NxQtPainter& p) {
        // Without a pen there is no outline, so hatch lines and background are the only colours
        // the rectangle paints.
        p.SelectPen(NxPen::Null());
        p.SelectBrush(NxBrush::Hatched(HS_DIAGCROSS, NxRGB(0, 0, 0)));
        p.SetBkColor(NxRGB(0, 255, 0));
        p.Rectangle({0, 0, 30, 30});
    });
    int black = 0;
    int green = 0;
    for (int y = 2; y < 26; ++y)
        for (int x = 2; x < 26; ++x) {
            black += image.pixel(x, y) == qRgb(0, 0, 0);
            green += image.pixel(x, y) == qRgb(0, 255, 0);
        }
    EXPECT_GT(black, 0);
    EXPECT_GT(green, black);
    // The sum over the inner 24 x 24 pixels rules out a third colour, such as white left in a gap
    // or a blended line edge.
    EXPECT_EQ(black + green, 24 * 24);
}

// Lines and polygons of a few points and of more than the painter keeps on the stack give the
// pixels QPainter gives for the same points.
TEST(NxQtPainter, PolylinesAndPolygonsOfAnyLengthDrawAsQPainterDoes) {
    const NxColorRef line = NxRGB(200, 0, 0);
    const NxColorRef fill = NxRGB(0, 128, 255);
    for (const int count : {2, 5, 16, 17, 40}) {
        std::vector<NxPoint> zigzag;
        QPolygon polygon;
        for (int i = 0; i < count; ++i) {
            // x climbs from 1 and stays at or below 38, y jumps between 1 and 28, so the figure
            // fits the 40 x 30 image. Five points have x = 1, 8, 16, 23 and 31.
            const NxPoint point{1 + i * 38 / count, i % 2 ? 28 : 1};
            zigzag.push_back(point);
            polygon << QPoint(point.x, point.y);
        }
        const QImage ours = Draw([&](NxQtPainter& p) {
            p.SelectPen(NxPen::Solid(1, line));
            p.SelectBrush(NxBrush::Solid(fill));
            p.Polygon(zigzag.data(), count);
            p.SelectPen(NxPen::Solid(2, line));
            p.Polyline(zigzag.data(), count);
        });
        QImage plain(ours.size(), QImage::Format_RGB32);
        plain.fill(kWhite);
        QPainter q(&plain);
        // Width 0 is Qt's cosmetic pen, one pixel wide, and is the reference for the painter's
        // width 1. The join style, fill rule and drawing order also have to match, because the
        // images are compared whole.
        QPen pen(QColor(Rgb(line)), 0);
        pen.setJoinStyle(Qt::MiterJoin);
        q.setPen(pen);
        q.setBrush(QColor(Rgb(fill)));
        q.drawPolygon(polygon, Qt::OddEvenFill);
        pen.setWidth(2);
        q.setPen(pen);
        q.drawPolyline(polygon);
        q.end();
        EXPECT_EQ(ours, plain) << count << " points";
    }
}

TEST(NxQtPainter, ClipPolygonLimitsDrawingAndTheClipBox) {
    NxRect box;
    int boxType = 0;
    bool inside = false;
    bool outside = true;
    const QImage image = Draw([&](NxQtPainter& p) {
        // The corners of the diamond are the middles of the image's edges. The rectangle around
        // (20, 15) is therefore visible, while {0, 0, 3, 3} lies wholly in a cut-off corner.
        const NxPoint diamond[] = {{20, 0}, {40, 15}, {20, 30}, {0, 15}};
        p.SelectClipPolygon(diamond, 4);
        boxType = p.GetClipBox(box);
        inside = p.RectVisible({18, 13, 22, 17});
        outside = p.RectVisible({0, 0, 3, 3});
        p.FillRect({0, 0, 40, 30}, NxBrush::Solid(NxRGB(255, 0, 0)));
        // The clip must go before the blue pixel is set, since (0, 0) lies outside the diamond.
        p.SelectClipNone();
        p.SetPixel({0, 0}, NxRGB(0, 0, 255));
    });
    EXPECT_EQ(boxType, COMPLEXREGION);
    EXPECT_FALSE(box.IsRectEmpty());
    // An intersection that changes nothing means the box lies within the image; its exact edges
    // are left open.
    EXPECT_EQ(NxIntersectRect(box, {0, 0, 40, 30}), box);
    EXPECT_TRUE(inside);
    EXPECT_FALSE(outside);
    EXPECT_EQ(image.pixel(20, 15), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(2, 28), kWhite);
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 255));
}

// A strip of a larger image: the clip box and the visibility tests answer for the strip alone,
// in logical units after the window origin.
TEST(NxQtPainter, ALimitMakesTheStripTheSurfaceOfClipBoxAndVisibility) {
    NxRect box;
    bool inStrip = false;
    bool besideStrip = true;
    Draw([&](NxQtPainter& p) {
        p.SetWindowOrg({100, 200});
        // The limit is given in device pixels, the answers in logical units: the origin (100, 200)
        // turns it into {100, 200, 140, 210}. A rectangle that only partly overlaps the strip
        // counts as visible; one starting at y = 212 lies below it.
        p.LimitTo({0, 0, 40, 10});
        p.GetClipBox(box);
        inStrip = p.RectVisible({130, 205, 150, 215});
        besideStrip = p.RectVisible({100, 212, 120, 220});
    });
    EXPECT_EQ(box, (NxRect{100, 200, 140, 210}));
    EXPECT_TRUE(inStrip);
    EXPECT_FALSE(besideStrip);
}

// Each setter returns the value it replaces, so a caller can put it back. The first calls
// therefore also show the defaults: an empty NxPen, R2_COPYPEN, OPAQUE and text colour 0.
TEST(NxQtPainter, SelectionsAnswerWhatWasSelectedBefore) {
    Draw([](NxQtPainter& p) {
        const NxPen pen = NxPen::Solid(3, 0x123456);
        EXPECT_EQ(p.SelectPen(pen), NxPen{});
        EXPECT_EQ(p.SelectPen(NxPen{}), pen);
        EXPECT_EQ(p.SetROP2(R2_NOTXORPEN), R2_COPYPEN);
        EXPECT_EQ(p.SetBkMode(TRANSPARENT), OPAQUE);
        EXPECT_EQ(p.GetBkMode(), TRANSPARENT);
        EXPECT_EQ(p.SetTextColor(0xFF), 0u);
        EXPECT_FALSE(p.IsPrinting());
    });
}

// The height is multiplied by the zoom, a half is added and the result is cut toward zero: -13 *
// 1.5 + 0.5 = -19. 1350061568 * 2 exceeds the int32_t range and is held at its limit, because
// converting an out-of-range float to an integer is undefined in C++.
TEST(ZoomedFontHeight, RoundsAsTheDrawingDoesAndHoldsADamagedHeightInRange) {
    struct Case {
        const char* name;
        int32_t height;
        float zoom;
        int32_t expected;
    };
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    for (const Case& c :
         {Case{"unzoomed", 13, 1.0f, 13}, Case{"negative, half up", -13, 1.0f, -12},
          Case{"half up", 15, 0.5f, 8}, Case{"negative towards zero", -15, 0.5f, -7},
          Case{"zoomed in", -13, 1.5f, -19}, Case{"huge zoomed in", 1'350'061'568, 2.0f, kMax},
          Case{"most negative zoomed in", kMin, 4.0f, kMin}})
        EXPECT_EQ(NxZoomedFontHeight(c.height, c.zoom), c.expected) << c.name;
}
