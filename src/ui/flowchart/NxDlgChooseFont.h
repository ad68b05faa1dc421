#pragma once
// "Font": the face, the character height in pixels, bold, italic, underline, strike-out and
// the colour of a block's or a text's lettering, with a sample line. The stored font
// description keeps what the dialog does not show (width, escapement, character set).

#include "platform/gdi/NxColor.h"
#include "platform/gdi/NxLogFont.h"
#include "ui/controls/NxLumenDialog.h"

#include <QColor>

class QCheckBox;
class QFontComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

class NxDlgChooseFont : public NxLumenDialog {
public:
    // Control ids of the form (tests and help).
    static constexpr int kFaceId = 1136;
    static constexpr int kHeightId = 1138;
    static constexpr int kBoldId = 1140;
    static constexpr int kItalicId = 1141;
    static constexpr int kUnderlineId = 1041;
    static constexpr int kStrikeOutId = 1040;
    static constexpr int kColorId = 1139;
    static constexpr int kSampleId = 1092;
    static constexpr int kMinHeight = 1;
    static constexpr int kMaxHeight = 400;

    NxDlgChooseFont(const NxLogFont& font, NxColorRef color, QWidget* parent);

    // The choice (the dialog's controls read into the caller's description).
    NxLogFont GetFont() const;
    NxColorRef GetColor() const;
    void SetColor(NxColorRef color);

private:
    void ChooseColor();
    void ShowSample();

    NxLogFont m_font;
    QColor m_color;
    QFontComboBox* m_face;
    QSpinBox* m_height;
    QCheckBox* m_bold;
    QCheckBox* m_italic;
    QCheckBox* m_underline;
    QCheckBox* m_strikeOut;
    QPushButton* m_colorButton;
    QLabel* m_sample;
};
