#pragma once
// The caption bar of a dialog: a bold text beside an icon in a bar as high as the icon size,
// over a band of four pixel rows that runs from two thirds of the highlight colour to the
// highlight colour, 8 to 4 pixels above the bar's bottom.

#include "ui/controls/NxStatic.h"

class NxStaticTitleBar : public NxStatic {
public:
    explicit NxStaticTitleBar(QWidget* parent = nullptr);
    explicit NxStaticTitleBar(const QString& text, QWidget* parent = nullptr);

    QColor GetStartColor() const { return m_Start; }
    QColor GetEndColor() const { return m_End; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void TakeSystemColors() override;

private:
    QColor m_Start;
    QColor m_End;
};
