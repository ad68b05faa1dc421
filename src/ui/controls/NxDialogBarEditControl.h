#pragma once
// The status field of a window bar: a centred bold text in its own colour on black, painted in
// one piece, with no caret.

#include <QColor>
#include <QLineEdit>
#include <QString>

class NxDialogBarEditControl : public QLineEdit {
public:
    explicit NxDialogBarEditControl(QWidget* parent = nullptr);
    ~NxDialogBarEditControl() override;

    // Shows the text in the colour and repaints at once; the same text again changes nothing,
    // its colour included.
    void SetStatusText(const QString& text, const QColor& colour);
    const QString& GetStatusText() const { return m_strText; }
    const QColor& GetStatusColour() const { return m_Colour; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QString m_strText;
    QColor m_Colour{255, 255, 255};
};
