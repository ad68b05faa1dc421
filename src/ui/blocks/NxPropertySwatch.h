#pragma once
// A swatch of the Configure Properties dialog: a small framed area filled with a colour, or a
// font sample on its block's fill colour ("<face> - <points> point" in the font, its colour and
// its justification). The dialog sets what it shows; clicks go to the dialog.

#include "platform/gdi/NxColor.h"
#include "platform/gdi/NxLogFont.h"

#include <QFrame>
#include <QString>

class NxPropertySwatch : public QFrame {
public:
    explicit NxPropertySwatch(QWidget* parent = nullptr);
    ~NxPropertySwatch() override;

    // A plain colour.
    void ShowColor(NxColorRef color);
    // A font sample: justification 0 left, 1 centre, 2 right.
    void ShowFont(const NxLogFont& font, NxColorRef textColor, NxColorRef fill, int justification);

    bool IsFontSwatch() const { return m_bFont; }
    NxColorRef GetFill() const { return m_Fill; }
    // The sample's text; empty for a colour swatch.
    const QString& GetSampleText() const { return m_strSample; }
    int GetJustification() const { return m_nJustification; }

    // The text of a font sample: face, " - ", the point size on the device and " point".
    static QString SampleText(const NxLogFont& font, const QPaintDevice& device);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_bFont = false;
    NxColorRef m_Fill = 0xFFFFFF;
    NxLogFont m_Font{};
    NxColorRef m_TextColor = 0;
    int m_nJustification = 0;
    QString m_strSample;
};
