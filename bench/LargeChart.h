#pragma once
// The large chart of the drawing benchmarks: 5,000 action blocks in rows of 100 and 5,000
// connections, each from a block's bottom through a bend to the top of the next block (10,000
// graphics in one scope), and the same picture drawn with QPainter calls written by hand, as a
// plain view would draw it: the baseline of what our painter layer and view cost.

#include "charts/NxActionBlock.h"
#include "charts/NxConnection.h"
#include "core/NxLumenDefaults.h"
#include "database/NxDataDude.h"
#include "platform/gdi/NxLogicalMapping.h"
#include "platform/text/NxCodePage.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <cmath>
#include <string>

namespace largechart {

constexpr int kBlocks = 5000;
constexpr int kColumns = 100;
constexpr NxColorRef kBlockColor = NxRGB(128, 192, 255);

inline NxRect BlockRect(int i) {
    const int x = (i % kColumns) * 120;
    const int y = (i / kColumns) * 80;
    return {x, y, x + 96, y + 48};
}

// Block i (id 2i) and the connection from block i to block i + 1 (id 2i + 1).
inline void Fill(NxDataDude& db, int kind, int scopeId) {
    for (int i = 0; i < kBlocks; ++i) {
        NxActionBlock block(BlockRect(i), NxLumenDefaults::FactoryFont(), 0, 1, kBlockColor);
        block.SetId(2 * i);
        block.SetName("Block " + std::to_string(i));
        db.AddGraphic(block, kind, scopeId);
    }
    for (int i = 0; i < kBlocks; ++i) {
        const NxRect from = BlockRect(i);
        const NxRect to = BlockRect((i + 1) % kBlocks);
        NxConnection connection;
        connection.SetId(2 * i + 1);
        connection.SetSourceKind(1);
        connection.SetSourceBlockId(2 * i);
        connection.SetDestinationKind(1);
        connection.SetDestinationBlockId(2 * ((i + 1) % kBlocks));
        connection.AddVertex(from.left + 48, from.bottom);
        connection.AddVertex(from.left + 48, from.bottom + 16);
        connection.AddVertex(to.left + 48, to.top);
        db.AddGraphic(connection, kind, scopeId);
    }
}

inline QColor ToQColor(NxColorRef c) {
    return QColor(NxRedOf(c), NxGreenOf(c), NxBlueOf(c));
}

// The chart by hand at the zoom and origin: connections behind blocks, each block's name
// measured then drawn. It keeps the view's rules of the zoom, so it draws what the view draws at
// every zoom: two-pixel connections from 50 percent, arrow heads from 15 percent, names from 20
// percent, blocks filled with the half colour below 10 percent. With a visible rectangle (device
// pixels) what lies outside it is skipped.
class BareChart {
public:
    explicit BareChart(float zoom) : m_font("Arial"), m_metrics(m_font) {
        // The block font at the zoom (the factory font: 13 pixels, bold).
        m_font.setPixelSize(std::max(1, static_cast<int>(13 * zoom + 0.5f)));
        m_font.setBold(true);
        m_metrics = QFontMetrics(m_font);
    }

    int Draw(QPainter& p, float zoom, NxPoint origin, const QRect* visible = nullptr) const {
        int drawn = 0;
        const QPen line(Qt::black, zoom >= 0.5f ? 2 : 0);
        const QPen outline(ToQColor(AverageColor(kBlockColor, 0)), 0);
        const QBrush fill(
            ToQColor(static_cast<double>(zoom) < 0.1 ? AverageColor(kBlockColor, 0) : kBlockColor));
        const bool arrows = zoom >= 0.15f;
        const bool names = zoom >= 0.2f;
        const QBrush arrowFill(ToQColor(AverageColor(0, 0xFFFFFF)));
        for (int i = kBlocks - 1; i >= 0; --i) {
            const NxRect from = BlockRect(i);
            const NxRect to = BlockRect((i + 1) % kBlocks);
            NxPoint points[3] = {
                {from.left + 48, from.bottom}, {from.left + 48, from.bottom + 16}, {to.left + 48, to.top}};
            LogicalToDevicePoints(points, 3, zoom, origin.x, origin.y);
            QPolygon polyline(3);
            for (int k = 0; k < 3; ++k)
                polyline.setPoint(k, points[k].x, points[k].y);
            if (visible && !visible->intersects(polyline.boundingRect().adjusted(-4, -4, 4, 4)))
                continue;
            ++drawn;
            p.setPen(line);
            p.drawPolyline(polyline);
            if (!arrows)
                continue;
            const NxPoint tip{to.left + 48, to.top};
            const double angle =
                std::atan2(static_cast<double>(from.bottom + 16 - tip.y), from.left + 48 - tip.x);
            NxPoint head[3] = {tip,
                               {tip.x + static_cast<int>(std::cos(angle - 0.436) * 12),
                                tip.y + static_cast<int>(std::sin(angle - 0.436) * 12)},
                               {tip.x + static_cast<int>(std::cos(angle + 0.436) * 12),
                                tip.y + static_cast<int>(std::sin(angle + 0.436) * 12)}};
            LogicalToDevicePoints(head, 3, zoom, origin.x, origin.y);
            QPolygon arrow(3);
            for (int k = 0; k < 3; ++k)
                arrow.setPoint(k, head[k].x, head[k].y);
            p.setBrush(arrowFill);
            p.drawPolygon(arrow, Qt::OddEvenFill);
        }
        for (int i = kBlocks - 1; i >= 0; --i) {
            const NxRect r = LogicalToDeviceRect(BlockRect(i), zoom, origin.x, origin.y);
            const QRect device(r.left, r.top, r.Width(), r.Height());
            if (visible && !visible->intersects(device))
                continue;
            ++drawn;
            p.setPen(outline);
            p.setBrush(fill);
            p.drawRect(device);
            if (!names)
                continue;
            NxRect text = BlockRect(i);
            text.InflateRect(-1, -1);
            const NxRect t = LogicalToDeviceRect(text, zoom, origin.x, origin.y);
            const QString name = NxCodePage::ToQString("Block " + std::to_string(i));
            // The blocks measure a name to choose between one line and a wrapped text.
            m_sink += m_metrics.horizontalAdvance(name);
            p.setFont(m_font);
            p.setPen(Qt::black);
            p.drawText(QRect(t.left, t.top, t.Width(), t.Height()),
                       Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, name);
        }
        return drawn;
    }

private:
    QFont m_font;
    QFontMetrics m_metrics;
    mutable int m_sink = 0;
};

} // namespace largechart
