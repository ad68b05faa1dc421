/*
 * Edits five settings held as single bits in two 16-bit words, one pair of radio buttons for each.
 * The constructor copies the caller's words, OnInitDialog checks a button of each pair from the
 * copies, and OnOK rebuilds the bits from the buttons before it stores through the caller's
 * pointers. Both directions walk the table from OptionBits, so a setting is shown and stored by
 * the same bit.
 */
#include "ui/iounits/NxDlgPidControlOptions.h"

#include "core/NxAppCore.h"
#include "ui_NxDlgPidControlOptions.h"

#include <QRadioButton>

namespace {

bool IsOnline() {
    NxAppCore* app = NxGetAppCore();
    return app && app->GetMode() == NxAppCore::modeOnline;
}

} // namespace

// One setting: the button checked when the bit is set, the one checked when it is clear, the
// word (to automatic or to manual) and the bit. Reset is the inverted one: its bit set is "No".
struct NxDlgPidControlOptions::OptionBit {
    QRadioButton* set;
    QRadioButton* clear;
    bool autoWord;
    uint16_t bit;
};

// Two rows share bit 0x0020 and differ only in autoWord, which picks the word it is tested in. The
// table holds widget pointers, so it can be built only after setupUi.
std::array<NxDlgPidControlOptions::OptionBit, 5> NxDlgPidControlOptions::OptionBits() const {
    return {{{m_ui->autoOutputEnabledRadio, m_ui->autoOutputDisabledRadio, true, 0x0020},
             {m_ui->manualOutputEnabledRadio, m_ui->manualOutputDisabledRadio, false, 0x0020},
             {m_ui->outputTrackYesRadio, m_ui->outputTrackNoRadio, false, 0x0010},
             {m_ui->setpointTrackYesRadio, m_ui->setpointTrackNoRadio, false, 0x0008},
             {m_ui->resetNoRadio, m_ui->resetYesRadio, false, 0x0080}}};
}

// A null pointer reads as 0 here and is skipped when OnOK stores.
NxDlgPidControlOptions::NxDlgPidControlOptions(uint16_t* toManual, uint16_t* toAuto, QWidget* parent)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgPidControlOptions>()),
      m_wToManual(toManual ? *toManual : 0), m_wToAuto(toAuto ? *toAuto : 0), m_pToManual(toManual),
      m_pToAuto(toAuto) {
    m_ui->setupUi(this);
    WireStandardButtons();
}

NxDlgPidControlOptions::~NxDlgPidControlOptions() = default;

void NxDlgPidControlOptions::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    for (const OptionBit& option : OptionBits()) {
        const uint16_t word = option.autoWord ? m_wToAuto : m_wToManual;
        ((word & option.bit) ? option.set : option.clear)->setChecked(true);
    }
    if (IsOnline()) {
        m_LockedControls = {kAutoOutputEnabledId,
                            kAutoOutputDisabledId,
                            kManualOutputEnabledId,
                            kManualOutputDisabledId,
                            kOutputTrackYesId,
                            kOutputTrackNoId,
                            kSetpointTrackYesId,
                            kSetpointTrackNoId,
                            kResetYesId,
                            kResetNoId};
        DisableLockedControls();
    }
}

void NxDlgPidControlOptions::OnOK() {
    // For example, a to-manual word of 0x0101 with output tracking on, manual output disabled,
    // setpoint tracking off and reset "Yes" becomes 0x0111.
    for (const OptionBit& option : OptionBits()) {
        uint16_t& word = option.autoWord ? m_wToAuto : m_wToManual;
        if (option.set->isChecked())
            word |= option.bit;
        else
            word &= static_cast<uint16_t>(~option.bit);
    }
    if (m_pToManual)
        *m_pToManual = m_wToManual;
    if (m_pToAuto)
        *m_pToAuto = m_wToAuto;
    NxLumenDialog::OnOK();
}
