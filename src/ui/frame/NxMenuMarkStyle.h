#pragma once
// The look of the marks in the program's menus: a command that is on shows a check mark
// alone, one that is off shows nothing (the toolkit's style draws an empty box beside every
// choice not taken). Radio marks stay as the style draws them.

#include <QProxyStyle>

class NxMenuMarkStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};
