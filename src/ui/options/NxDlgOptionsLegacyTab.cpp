/*
 * Turns on feature bits in a copy of the document's feature word, one row at a time and each after
 * a Yes. A button click leads to OnEnable, which sets the row's bit, and Refresh then swaps the
 * button for its "enabled" label. The sheet reads the word back after OK, so a cancelled sheet
 * leaves the caller's word alone.
 */
#include "ui/options/NxDlgOptionsLegacyTab.h"

#include "core/MessageService.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"
#include "ui_NxDlgOptionsLegacyTab.h"

namespace {

constexpr uint32_t kRedundancyBit = 0x40;

struct LegacyRow {
    uint32_t bit;
    int subjectId;
};
// The index is the row number that the constructor's click handlers pass to OnEnable, so the order
// here must match theirs.
constexpr LegacyRow kRows[] = {{0x2, 3019}, {0x4, 3020}, {0x8, 3021}};

} // namespace

NxDlgOptionsLegacyTab::NxDlgOptionsLegacyTab(uint32_t featureFlags, const NxLumenString& confirmText)
    : NxOptionsPage(kTemplateId, kTemplateId), m_nFeatureFlags(featureFlags), m_strConfirm(confirmText),
      m_ui(std::make_unique<Ui::NxDlgOptionsLegacyTab>()) {
    m_ui->setupUi(this);
    connect(m_ui->enableEthernet, &QPushButton::clicked, this, [this] { OnEnable(0); });
    connect(m_ui->enableHighDensity, &QPushButton::clicked, this, [this] { OnEnable(1); });
    connect(m_ui->enableVintra, &QPushButton::clicked, this, [this] { OnEnable(2); });
}

NxDlgOptionsLegacyTab::~NxDlgOptionsLegacyTab() = default;

void NxDlgOptionsLegacyTab::OnInitDialog() {
    Refresh();
    // With the redundancy bit set, Ethernet can no longer be enabled. Refresh changes visibility
    // alone, so the buttons stay disabled after later calls.
    if (m_nFeatureFlags & kRedundancyBit) {
        m_ui->enableEthernet->setEnabled(false);
        m_ui->enableVintra->setEnabled(false);
    }
}

void NxDlgOptionsLegacyTab::Refresh() {
    const bool ethernet = m_nFeatureFlags & kRows[0].bit;
    m_ui->enableEthernet->setVisible(!ethernet);
    m_ui->ethernetEnabled->setVisible(ethernet);
    const bool highDensity = m_nFeatureFlags & kRows[1].bit;
    m_ui->enableHighDensity->setVisible(!highDensity);
    m_ui->highDensityEnabled->setVisible(highDensity);
    // The Vintra row is never offered.
    m_ui->vintraLabel->setVisible(false);
    m_ui->enableVintra->setVisible(false);
    m_ui->vintraEnabled->setVisible(false);
}

void NxDlgOptionsLegacyTab::OnEnable(int row) {
    // The confirmation text is the format, and the row's subject fills its "%s".
    const std::string question = NxFormat(m_strConfirm.c_str(), NxStrings::Get(kRows[row].subjectId).c_str());
    if (NxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Other bits are kept: row 1 turns 0x40 into 0x44.
    m_nFeatureFlags |= kRows[row].bit;
    Refresh();
}
