#pragma once
// The system colours the drawn controls ask for, taken from the widget's palette so that a
// palette change reaches them: button face and text, the 3-D highlight and shadow of a button,
// grey (disabled) text, the selection colours and the colours of an edit or list window.

#include "platform/gdi/NxColor.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

enum class NxSysColor {
    ButtonFace,
    ButtonText,
    ButtonHighlight,
    ButtonShadow,
    GrayText,
    Highlight,
    HighlightText,
    Window,
    WindowText
};

inline QColor SysColor(const QPalette& palette, NxSysColor color) {
    switch (color) {
    case NxSysColor::ButtonFace:
        return palette.color(QPalette::Active, QPalette::Button);
    case NxSysColor::ButtonText:
        return palette.color(QPalette::Active, QPalette::ButtonText);
    case NxSysColor::ButtonHighlight:
        return palette.color(QPalette::Active, QPalette::Light);
    case NxSysColor::ButtonShadow:
        return palette.color(QPalette::Active, QPalette::Dark);
    case NxSysColor::GrayText:
        return palette.color(QPalette::Disabled, QPalette::WindowText);
    case NxSysColor::Highlight:
        return palette.color(QPalette::Active, QPalette::Highlight);
    case NxSysColor::HighlightText:
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    case NxSysColor::Window:
        return palette.color(QPalette::Active, QPalette::Base);
    case NxSysColor::WindowText:
        return palette.color(QPalette::Active, QPalette::Text);
    }
    return Qt::black;
}

inline QColor SysColor(const QWidget* widget, NxSysColor color) {
    return SysColor(widget->palette(), color);
}

// Colour references (0x00BBGGRR) to and from Qt colours.
inline QColor ToQColor(NxColorRef color) {
    return QColor(NxRedOf(color), NxGreenOf(color), NxBlueOf(color));
}
inline NxColorRef ToColorRef(const QColor& color) {
    return NxRGB(static_cast<uint8_t>(color.red()), static_cast<uint8_t>(color.green()),
                 static_cast<uint8_t>(color.blue()));
}

// Per channel (a * wa + b * wb) / (wa + wb), integer division: the mixed colours of the
// owner-drawn controls.
inline QColor MixColors(const QColor& a, int wa, const QColor& b, int wb) {
    const int sum = wa + wb;
    return QColor((a.red() * wa + b.red() * wb) / sum, (a.green() * wa + b.green() * wb) / sum,
                  (a.blue() * wa + b.blue() * wb) / sum);
}
