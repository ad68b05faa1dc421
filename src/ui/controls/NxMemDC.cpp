/*
 * Collects drawing in an off-screen pixmap and paints it onto the target in the destructor, so the
 * target painter must still be active when the object's scope ends.
 */
#include "ui/controls/NxMemDC.h"

#include <QPaintDevice>

NxMemDC::NxMemDC(QPainter& target, const QRect& rect) : m_Target(target), m_Rect(rect) {
    if (m_Rect.isEmpty())
        m_Rect = target.hasClipping() ? target.clipBoundingRect().toAlignedRect()
                                      : QRect(0, 0, target.device()->width(), target.device()->height());
    if (target.device()->devType() == QInternal::Printer)
        return;
    const qreal ratio = target.device()->devicePixelRatioF();
    // A 100 by 40 rectangle at ratio 1.5 gets 150 by 60 pixels, still addressed as 100 by 40.
    m_Picture = QPixmap(m_Rect.size() * ratio);
    m_Picture.setDevicePixelRatio(ratio);
    m_Picture.fill(Qt::transparent);
    m_Memory.emplace(&m_Picture);
    m_Memory->setFont(target.font());
    m_Memory->setPen(target.pen());
    m_Memory->setBrush(target.brush());
    // Maps the rectangle's corner to the picture's 0,0.
    m_Memory->translate(-m_Rect.topLeft());
}

NxMemDC::~NxMemDC() {
    if (!m_Memory)
        return;
    m_Memory->end();
    m_Target.drawPixmap(m_Rect.topLeft(), m_Picture);
}
