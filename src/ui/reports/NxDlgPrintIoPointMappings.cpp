/*
 * Asks for the style and columns of the point mappings report and remembers them as a line of
 * eight numbers. OnInitDialog goes from the settings text through ParsePointMappingsOptions to
 * m_Choices and then to the buttons; OnOK goes back the same way through
 * FormatPointMappingsOptions. The flags, the buttons and the text are matched by position alone.
 */
#include "ui/reports/NxDlgPrintIoPointMappings.h"

#include "core/NxAppCore.h"
#include "platform/system/NxRegistryValues.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxScan.h"
#include "ui_NxDlgPrintIoPointMappings.h"

#include <QAbstractButton>

#include <array>

namespace {

// The eight flags in the order of their controls 5714 to 5721.
using Flags = std::array<int NxPointMappingsChoices::*, 8>;
// Boxes and FormatPointMappingsOptions list the same eight items in this order; a change here must
// be made in both, or buttons and saved numbers shift to the wrong flags.
constexpr Flags kFlags = {&NxPointMappingsChoices::formatted,       &NxPointMappingsChoices::commaSeparated,
                          &NxPointMappingsChoices::modulePositions, &NxPointMappingsChoices::channelPositions,
                          &NxPointMappingsChoices::mapping4,        &NxPointMappingsChoices::mapping8,
                          &NxPointMappingsChoices::mapping16,       &NxPointMappingsChoices::mapping32};

} // namespace

void ParsePointMappingsOptions(const std::string& text, NxPointMappingsChoices& choices) {
    // The array starts with the present choices, so a number the scan does not reach keeps its old
    // value: "0,1,x" sets the first two flags and leaves the other six.
    std::array<int, 8> read{};
    for (size_t i = 0; i < kFlags.size(); ++i)
        read[i] = choices.*kFlags[i];
    NxScan(text, "%d,%d,%d,%d,%d,%d,%d,%d", &read[0], &read[1], &read[2], &read[3], &read[4], &read[5],
           &read[6], &read[7]);
    for (size_t i = 0; i < kFlags.size(); ++i)
        choices.*kFlags[i] = read[i];
}

std::string FormatPointMappingsOptions(const NxPointMappingsChoices& c) {
    return NxFormat("%d,%d,%d,%d,%d,%d,%d,%d", c.formatted, c.commaSeparated, c.modulePositions,
                    c.channelPositions, c.mapping4, c.mapping8, c.mapping16, c.mapping32);
}

NxDlgPrintIoPointMappings::NxDlgPrintIoPointMappings(QWidget* parent)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgPrintIoPointMappings>()) {
    m_ui->setupUi(this);
    WireStandardButtons();
}

NxDlgPrintIoPointMappings::~NxDlgPrintIoPointMappings() = default;

// Radio buttons and check boxes are returned through their common base, so one loop can read or
// set them all.
std::array<QAbstractButton*, 8> NxDlgPrintIoPointMappings::Boxes() const {
    return {m_ui->formattedRadio,        m_ui->commaSeparatedRadio, m_ui->modulePositionsCheck,
            m_ui->channelPositionsCheck, m_ui->mapping4Check,       m_ui->mapping8Check,
            m_ui->mapping16Check,        m_ui->mapping32Check};
}

void NxDlgPrintIoPointMappings::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    // The default text stands when there is no application core to read settings from.
    std::string text = kDefaultOptions;
    if (NxAppCore* app = NxGetAppCore())
        GetRegistryString(app->GetSettings(), kDialogsKey, kOptionsValue, &text);
    ParsePointMappingsOptions(text, m_Choices);
    // Two check boxes, not one radio group: the remembered text may turn both styles on or off.
    m_ui->formattedRadio->setAutoExclusive(false);
    m_ui->commaSeparatedRadio->setAutoExclusive(false);
    // The loop below uses setChecked, which does not raise clicked, so restoring the remembered
    // state does not trigger these two handlers.
    connect(m_ui->formattedRadio, &QRadioButton::clicked, this, &NxDlgPrintIoPointMappings::OnFormatted);
    connect(m_ui->commaSeparatedRadio, &QRadioButton::clicked, this,
            &NxDlgPrintIoPointMappings::OnCommaSeparated);
    const auto boxes = Boxes();
    for (size_t i = 0; i < kFlags.size(); ++i)
        boxes[i]->setChecked(m_Choices.*kFlags[i] != 0);
    setMinimumSize(sizeHint());
}

// A click on a style chooses it alone.
void NxDlgPrintIoPointMappings::OnFormatted() {
    // With auto-exclusive off, a click on a button that is already checked clears it; checking it
    // again here keeps the clicked style chosen.
    m_ui->formattedRadio->setChecked(true);
    m_ui->commaSeparatedRadio->setChecked(false);
}

void NxDlgPrintIoPointMappings::OnCommaSeparated() {
    m_ui->commaSeparatedRadio->setChecked(true);
    m_ui->formattedRadio->setChecked(false);
}

void NxDlgPrintIoPointMappings::OnOK() {
    const auto boxes = Boxes();
    // Flags are written back as 0 or 1, so a remembered 5, shown as checked, is saved as 1.
    for (size_t i = 0; i < kFlags.size(); ++i)
        m_Choices.*kFlags[i] = boxes[i]->isChecked() ? 1 : 0;
    // Without an application core the choices still reach the caller through m_Choices but are not
    // remembered.
    if (NxAppCore* app = NxGetAppCore())
        WriteRegistryString(app->GetSettings(), kDialogsKey, kOptionsValue,
                            FormatPointMappingsOptions(m_Choices));
    NxLumenDialog::OnOK();
}
