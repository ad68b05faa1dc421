/*
 * Edits a font and a colour in a form built in code. The constructor loads the controls from the
 * given NxLogFont and then wires their signals, so each later change of face, height or style
 * repaints the sample through ShowSample. The colour is held in m_color, and SetColor keeps the
 * button and the sample in step with it. GetFont lays the controls' values over the stored m_font,
 * so what has no control passes through unchanged.
 */
#include "ui/flowchart/NxDlgChooseFont.h"

#include "platform/text/NxCodePage.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Only two weights come out of the dialog. A font of weight 900 opens as bold and is returned as
// 700; one of 600 opens as not bold and is returned as 400.
constexpr int kBoldWeight = 700;
constexpr int kNormalWeight = 400;

void SetId(QWidget* control, int id) {
    control->setProperty("controlId", id);
}

} // namespace

NxDlgChooseFont::NxDlgChooseFont(const NxLogFont& font, NxColorRef color, QWidget* parent)
    : NxLumenDialog(/*templateId=*/0, parent), m_font(font), m_face(new QFontComboBox(this)),
      m_height(new QSpinBox(this)), m_bold(new QCheckBox(QStringLiteral("&Bold"), this)),
      m_italic(new QCheckBox(QStringLiteral("&Italic"), this)),
      m_underline(new QCheckBox(QStringLiteral("&Underline"), this)),
      m_strikeOut(new QCheckBox(QStringLiteral("Stri&keout"), this)), m_colorButton(new QPushButton(this)),
      m_sample(new QLabel(QStringLiteral("AaBbYyZz"), this)) {
    setWindowTitle(QStringLiteral("Font"));
    SetId(m_face, kFaceId);
    SetId(m_height, kHeightId);
    SetId(m_bold, kBoldId);
    SetId(m_italic, kItalicId);
    SetId(m_underline, kUnderlineId);
    SetId(m_strikeOut, kStrikeOutId);
    SetId(m_colorButton, kColorId);
    SetId(m_sample, kSampleId);

    // strnlen stops at kFaceSize, since a name that fills the whole array has no terminating zero.
    m_face->setCurrentFont(QFont(NxCodePage::ToQString(std::string(font.lfFaceName,
                                                                   strnlen(font.lfFaceName, NxLogFont::kFaceSize)))));
    m_height->setRange(kMinHeight, kMaxHeight);
    m_height->setSuffix(QStringLiteral(" px"));
    // The box shows the height without its sign, held to its range: -16 shows as 16, 0 as 1 and
    // 500 as 400.
    m_height->setValue(std::clamp(std::abs(font.lfHeight), kMinHeight, kMaxHeight));
    m_bold->setChecked(font.lfWeight >= kBoldWeight);
    m_italic->setChecked(font.lfItalic != 0);
    m_underline->setChecked(font.lfUnderline != 0);
    m_strikeOut->setChecked(font.lfStrikeOut != 0);
    SetColor(color);
    m_sample->setMinimumHeight(60);
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setFrameShape(QFrame::StyledPanel);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Font:"), m_face);
    form->addRow(QStringLiteral("&Height:"), m_height);
    auto* effects = new QHBoxLayout;
    for (QCheckBox* box : {m_bold, m_italic, m_underline, m_strikeOut})
        effects->addWidget(box);
    form->addRow(QStringLiteral("Style:"), effects);
    form->addRow(QStringLiteral("&Color:"), m_colorButton);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    SetId(buttons->button(QDialogButtonBox::Ok), kOkId);
    SetId(buttons->button(QDialogButtonBox::Cancel), kCancelId);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_sample);
    layout->addWidget(buttons);

    WireStandardButtons();
    connect(m_colorButton, &QPushButton::clicked, this, &NxDlgChooseFont::ChooseColor);
    connect(m_face, &QFontComboBox::currentFontChanged, this, &NxDlgChooseFont::ShowSample);
    connect(m_height, &QSpinBox::valueChanged, this, &NxDlgChooseFont::ShowSample);
    for (QCheckBox* box : {m_bold, m_italic, m_underline, m_strikeOut})
        connect(box, &QCheckBox::toggled, this, &NxDlgChooseFont::ShowSample);
    ShowSample();
}

// The sign of the height comes from the font the dialog was opened with: opened with -16 and set
// to 20 it gives -20, opened with 16 it gives 20.
NxLogFont NxDlgChooseFont::GetFont() const {
    NxLogFont font = m_font;
    const std::string face = NxCodePage::FromQString(m_face->currentFont().family()).value_or(std::string());
    // Cleared first so that nothing of a longer old name stays behind; copying at most one byte
    // less than the array then leaves a terminating zero. A family name that FromQString cannot
    // convert gives an empty face name.
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    std::memcpy(font.lfFaceName, face.data(), std::min(face.size(), sizeof font.lfFaceName - 1));
    // A negative height names the character height, as the stored description had it.
    font.lfHeight = m_font.lfHeight < 0 ? -m_height->value() : m_height->value();
    font.lfWeight = m_bold->isChecked() ? kBoldWeight : kNormalWeight;
    font.lfItalic = m_italic->isChecked() ? 1 : 0;
    font.lfUnderline = m_underline->isChecked() ? 1 : 0;
    font.lfStrikeOut = m_strikeOut->isChecked() ? 1 : 0;
    return font;
}

NxColorRef NxDlgChooseFont::GetColor() const {
    return NxRGB(m_color.red(), m_color.green(), m_color.blue());
}

void NxDlgChooseFont::SetColor(NxColorRef color) {
    m_color = QColor(NxRedOf(color), NxGreenOf(color), NxBlueOf(color));
    m_colorButton->setText(m_color.name());
    // The text turns white on a dark colour: (0, 0, 128) has lightness 64 and gets white, (200,
    // 200, 200) has 200 and gets black.
    m_colorButton->setStyleSheet(QStringLiteral("background-color: %1; color: %2")
                                     .arg(m_color.name(), m_color.lightness() < 128 ? "white" : "black"));
    ShowSample();
}

void NxDlgChooseFont::ChooseColor() {
    // A cancelled colour dialog returns an invalid colour, and the old one stays.
    const QColor chosen = QColorDialog::getColor(m_color, this, QStringLiteral("Color"));
    if (chosen.isValid())
        SetColor(NxRGB(chosen.red(), chosen.green(), chosen.blue()));
}

void NxDlgChooseFont::ShowSample() {
    QFont sample = m_face->currentFont();
    // setPixelSize needs a value above 0, which the box's minimum of kMinHeight ensures.
    sample.setPixelSize(m_height->value());
    sample.setBold(m_bold->isChecked());
    sample.setItalic(m_italic->isChecked());
    sample.setUnderline(m_underline->isChecked());
    sample.setStrikeOut(m_strikeOut->isChecked());
    m_sample->setFont(sample);
    QPalette palette = m_sample->palette();
    // A label draws its text in the WindowText colour.
    palette.setColor(QPalette::WindowText, m_color);
    m_sample->setPalette(palette);
}
