/*
 * Enables redundancy in a copy of the feature word. A Yes to the confirmation sets the bits, and
 * Refresh swaps the button for the label.
 */
#include "ui/options/NxDlgOptionsRedundancyTab.h"

#include "core/MessageService.h"
#include "ui_NxDlgOptionsRedundancyTab.h"

namespace {

constexpr uint32_t kRedundancyBit = 0x40;
constexpr int kConfirmId = 3037;

} // namespace

NxDlgOptionsRedundancyTab::NxDlgOptionsRedundancyTab(uint32_t featureFlags)
    : NxOptionsPage(kTemplateId, kTemplateId), m_nFeatureFlags(featureFlags),
      m_ui(std::make_unique<Ui::NxDlgOptionsRedundancyTab>()) {
    m_ui->setupUi(this);
    connect(m_ui->enableRedundancy, &QPushButton::clicked, this, [this] { OnEnable(); });
}

NxDlgOptionsRedundancyTab::~NxDlgOptionsRedundancyTab() = default;

void NxDlgOptionsRedundancyTab::OnInitDialog() {
    Refresh();
}

void NxDlgOptionsRedundancyTab::Refresh() {
    // One bit decides what is shown, though OnEnable sets two: 0x4 becomes 0x10044, while 0x10000
    // alone still shows the button.
    const bool enabled = m_nFeatureFlags & kRedundancyBit;
    m_ui->enableRedundancy->setVisible(!enabled);
    m_ui->redundancyEnabled->setVisible(enabled);
}

void NxDlgOptionsRedundancyTab::OnEnable() {
    if (NxMessageBox(kConfirmId, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_nFeatureFlags |= kRedundancyBits;
    Refresh();
}
