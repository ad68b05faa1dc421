#include "ui/controls/NxDialogBarEditControl.h"

#include <QFocusEvent>
#include <QPainter>

#include <optional>

namespace {

// One bold font for every status field, made from the first painted field's font.
const QFont& SharedBoldFont(const QFont& windowFont) {
    static std::optional<QFont> font;
    if (!font) {
        font = windowFont;
        font->setWeight(QFont::Bold);
    }
    return *font;
}

} // namespace

NxDialogBarEditControl::NxDialogBarEditControl(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
}

NxDialogBarEditControl::~NxDialogBarEditControl() = default;

void NxDialogBarEditControl::SetStatusText(const QString& text, const QColor& colour) {
    if (text == m_strText)
        return;
    m_strText = text;
    m_Colour = colour;
    repaint();
}

void NxDialogBarEditControl::paintEvent(QPaintEvent*) {
    // Qt paints widgets double-buffered: the field is drawn whole, without flicker.
    QPainter painter(this);
    const QRect area = rect();
    painter.fillRect(area, Qt::black);
    painter.setFont(SharedBoldFont(font()));
    painter.setPen(m_Colour);
    painter.drawText(area.translated(0, 1), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, m_strText);
}

void NxDialogBarEditControl::focusInEvent(QFocusEvent* event) {
    // Nothing of the edit's own focus handling: no caret is ever shown.
    QWidget::focusInEvent(event);
}
