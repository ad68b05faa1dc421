/*
 * Edits a copy of the feature word and the stack clean-up switch. The two links set their bits
 * after a Yes, and Refresh then rewrites both links from the word. The switch is held in its check
 * box and in a member, which are kept equal at every click, so IsInUse can answer from the members
 * before the page has been shown.
 */
#include "ui/options/NxDlgOptionsQaTab.h"

#include "core/MessageService.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "ui_NxDlgOptionsQaTab.h"

namespace {

constexpr int kEnableLinkId = 3023;
constexpr int kEnabledLinkId = 3024;
constexpr const char* kQaAssertSubject = "QA ASSERT commands";
constexpr const char* kDuplicateAddressSubject = "Duplicate I/O addresses";
constexpr const char* kAreYouSure = "Are you sure?";

// The same link serves both states: its text comes from one of two format strings, and it is
// disabled once the feature is on, so it cannot be clicked again.
void ShowLink(CLinkButton* link, bool enabled, const char* subject) {
    link->SetText(NxCodePage::ToQString(
        NxFormat(NxStrings::Get(enabled ? kEnabledLinkId : kEnableLinkId).c_str(), subject)));
    link->setEnabled(!enabled);
    // Comes after SetText, since the two texts can differ in length.
    link->SizeToContent();
}

} // namespace

NxDlgOptionsQaTab::NxDlgOptionsQaTab(int32_t stackCleanupDisabled, uint32_t featureFlags)
    : NxOptionsPage(kTemplateId, kTemplateId), m_bStackCleanupDisabled(stackCleanupDisabled),
      m_nFeatureFlags(featureFlags), m_ui(std::make_unique<Ui::NxDlgOptionsQaTab>()) {
    m_ui->setupUi(this);
    connect(m_ui->qaAssertLink, &QAbstractButton::clicked, this, [this] { OnEnableQaAssert(); });
    connect(m_ui->duplicateAddressLink, &QAbstractButton::clicked, this,
            [this] { OnEnableDuplicateAddresses(); });
    connect(m_ui->stackCleanup, &QCheckBox::clicked, this,
            [this](bool checked) { m_bStackCleanupDisabled = checked ? 1 : 0; });
}

NxDlgOptionsQaTab::~NxDlgOptionsQaTab() = default;

bool NxDlgOptionsQaTab::IsInUse() const {
    // Bits of other features do not count: the mask is 0x11, so a word of 0x44 with the switch at
    // 0 gives false.
    return (m_nFeatureFlags & (kQaAssertBit | kDuplicateAddressBit)) != 0 || m_bStackCleanupDisabled != 0;
}

void NxDlgOptionsQaTab::DoDataExchange(NxDataExchange& dx) {
    DDX_Check(dx, m_ui->stackCleanup, m_bStackCleanupDisabled);
}

void NxDlgOptionsQaTab::OnInitDialog() {
    Refresh();
    m_ui->stackCleanup->setChecked(m_bStackCleanupDisabled != 0);
}

void NxDlgOptionsQaTab::Refresh() {
    ShowLink(m_ui->qaAssertLink, m_nFeatureFlags & kQaAssertBit, kQaAssertSubject);
    ShowLink(m_ui->duplicateAddressLink, m_nFeatureFlags & kDuplicateAddressBit, kDuplicateAddressSubject);
}

void NxDlgOptionsQaTab::OnEnableQaAssert() {
    if (NxMessageBox(kAreYouSure, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The word is changed before Refresh, which reads it to choose the link texts.
    m_nFeatureFlags |= kQaAssertBit;
    Refresh();
    // The depth assertions need the stack as the block left it.
    m_bStackCleanupDisabled = 1;
    // setChecked emits no clicked signal, so the handler from the constructor does not run and the
    // member has to be set separately.
    m_ui->stackCleanup->setChecked(true);
}

void NxDlgOptionsQaTab::OnEnableDuplicateAddresses() {
    if (NxMessageBox(kAreYouSure, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_nFeatureFlags |= kDuplicateAddressBit;
    Refresh();
}
