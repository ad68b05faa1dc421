/*
 * Draws the check indicator of menu items as a bare tick and leaves other primitives, and check
 * boxes outside menus, to the base style.
 */
#include "ui/frame/NxMenuMarkStyle.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>

#include <algorithm>

void NxMenuMarkStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const {
    if (element != PE_IndicatorCheckBox || !qobject_cast<const QMenu*>(widget)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    if (!(option->state & State_On))
        return;
    const QRectF r = QRectF(option->rect).adjusted(2, 2, -2, -2);
    QPainterPath mark;
    // The points are fractions of the inset box: an option rect of 16 by 16 at (0, 0) leaves 12 by
    // 12 at (2, 2), so the tick runs from (3.2, 8.6) through (6.8, 12.2) to (12.8, 4.4).
    mark.moveTo(r.left() + r.width() * 0.1, r.top() + r.height() * 0.55);
    mark.lineTo(r.left() + r.width() * 0.4, r.top() + r.height() * 0.85);
    mark.lineTo(r.left() + r.width() * 0.9, r.top() + r.height() * 0.2);
    const QPalette::ColorGroup group = option->state & State_Enabled ? QPalette::Active : QPalette::Disabled;
    const QPalette::ColorRole role =
        option->state & State_Selected ? QPalette::HighlightedText : QPalette::Text;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The line is a seventh of the box width, but never thinner than 1.5.
    painter->setPen(QPen(option->palette.color(group, role), std::max<qreal>(1.5, r.width() / 7),
                         Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(mark);
    painter->restore();
}
