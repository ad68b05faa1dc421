#pragma once
// Flicker-free drawing: a painter on a picture of the rectangle, copied to the target in one
// operation when the object ends. Drawing uses the target's coordinates. On a printer the
// picture is not used: the drawing goes straight to the target.

#include <QPainter>
#include <QPixmap>
#include <QRect>

#include <optional>

class NxMemDC {
public:
    // rect: the target's area drawn (the target's clip box, or its whole device, when empty).
    NxMemDC(QPainter& target, const QRect& rect = {});
    ~NxMemDC();
    NxMemDC(const NxMemDC&) = delete;
    NxMemDC& operator=(const NxMemDC&) = delete;

    QPainter& Painter() { return m_Memory ? *m_Memory : m_Target; }
    // False on a printer.
    bool IsMemoryUsed() const { return m_Memory.has_value(); }

private:
    QPainter& m_Target;
    QRect m_Rect;
    QPixmap m_Picture;
    std::optional<QPainter> m_Memory;
};
