#pragma once
// A small round lamp with a number inside: a white ring around a disc of the lamp's colour,
// the number in an 11-pixel Arial on the lamp's colour.

#include "platform/gdi/NxColor.h"

#include <QPoint>
#include <QWidget>

class NxLedControl : public QWidget {
public:
    explicit NxLedControl(QWidget* parent = nullptr);

    // Stores the number; it shows at the next paint.
    void SetState(uint16_t number) { m_nNumber = number; }
    // Stores the colour and repaints.
    void SetColor(NxColorRef color);

    uint16_t GetNumber() const { return m_nNumber; }
    NxColorRef GetColor() const { return m_crLed; }

    // Where the number's text starts (client coordinates) in a lamp whose disc is w x h: at a
    // third of the width for two digits, at half for one, a fifth of the height down plus one
    // (each rounded half up).
    static QPoint TextOrigin(int number, int discWidth, int discHeight);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NxColorRef m_crLed = NxRGB(0, 255, 0);
    uint16_t m_nNumber = 0;
};
