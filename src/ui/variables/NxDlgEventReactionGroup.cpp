/*
 * Edits the names of an I/O unit's event/reaction groups, with a list to pick the group and one
 * field for its name. OnInitDialog fills the list and shows a first group; later row changes
 * commit the field to the group being left and then load the new one, and OK commits the last one
 * before closing. m_nCurrentGroup records which group the field's text belongs to, because the
 * list has already moved on when the row-change handler runs. A pending new group in the app core
 * supplies the text for an unnamed group and stops the commit on row changes.
 */
#include "ui/variables/NxDlgEventReactionGroup.h"

#include "core/MessageService.h"
#include "core/NxAppCore.h"
#include "core/NxLumenItem.h"
#include "core/NxTypeMaskWords.h"
#include "items/NxIoUnitView.h"
#include "items/NxItemAccess.h"
#include "items/events/NxEventReactionEdit.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "ui/controls/NxBalloon.h"
#include "ui_NxDlgEventReactionGroup.h"

namespace words = NxTypeMaskWords;

namespace {

constexpr int kPlaceName = 167;
constexpr int kNameExistsStart = 402;
constexpr int kNameExistsEnd = 403;
constexpr int kInvalidName = 449;
const NxTypeMask kGroupKind{0, words::kEventReactionGroup, 0, 0, 0};

// The name of a pending new group, or null.
const NxLumenItem* PendingGroup() {
    // The app core keeps ownership of the item. An item of another kind counts as none, because
    // the same slot also carries other items, such as the point placeholder of
    // NxPidLists::OfferMissingPoint.
    NxAppCore* app = NxGetAppCore();
    NxLumenItem* pending = app ? app->GetItemOnTheFly() : nullptr;
    return pending && pending->GetTypeMask().Intersects(kGroupKind) ? pending : nullptr;
}

} // namespace

NxDlgEventReactionGroup::NxDlgEventReactionGroup(int unitId, int selectedNumber, NxIoUnitChangeNotify* notify,
                                                 QWidget* parent)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgEventReactionGroup>()),
      m_nUnitId(unitId), m_nSelectedNumber(selectedNumber), m_pNotify(notify) {
    m_ui->setupUi(this);
    WireStandardButtons();
    RememberPlace(NxStrings::Get(kPlaceName));
    connect(m_ui->groupList, &QListWidget::currentRowChanged, this,
            &NxDlgEventReactionGroup::OnGroupSelChanged);
}

NxDlgEventReactionGroup::~NxDlgEventReactionGroup() = default;

void NxDlgEventReactionGroup::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    NxItemAccess::UnitCopy unit(m_nUnitId);
    const int groups = unit ? NxEventReactionGroups::CountGroups(unit.View().GetNumERs()) : 0;
    {
        const QSignalBlocker quiet(m_ui->groupList);
        for (int group = 0; group < groups; ++group) {
            auto* entry = new QListWidgetItem(NxCodePage::ToQString(NxEventReactionGroups::GroupText(group)));
            entry->setData(Qt::UserRole, group);
            m_ui->groupList->addItem(entry);
        }
    }
    // Without a unit or a full group m_nCurrentGroup stays -1, so CommitName has nothing to store
    // and OK simply closes.
    if (groups == 0)
        return;
    // With groups of sixteen, number 37 gives 37 / 16 = group 2, provided the unit has at least
    // three groups; -1 or a number past the last full group gives group 0.
    const int selected =
        m_nSelectedNumber >= 0 && m_nSelectedNumber / NxEventReactionGroups::kGroupSize < groups
            ? m_nSelectedNumber / NxEventReactionGroups::kGroupSize
            : 0;
    const QSignalBlocker quiet(m_ui->groupList);
    for (int row = 0; row < m_ui->groupList->count(); ++row)
        if (m_ui->groupList->item(row)->data(Qt::UserRole).toInt() == selected)
            m_ui->groupList->setCurrentRow(row);
    ShowGroup(selected);
}

void NxDlgEventReactionGroup::ShowGroup(int group) {
    m_nCurrentGroup = group;
    m_strCurrentName = NxEventReactionGroups::GroupName(m_nUnitId, group);
    const NxLumenItem* pending = PendingGroup();
    // m_strCurrentName keeps the stored name, while the pending name is only shown and is not
    // stored until CommitName runs.
    const NxLumenString shown = m_strCurrentName.empty() && pending ? pending->GetName() : m_strCurrentName;
    m_ui->nameEdit->setText(NxCodePage::ToQString(shown));
}

void NxDlgEventReactionGroup::OnGroupSelChanged() {
    // Committing here with a pending group would offer its name to each unnamed group the user
    // clicks through.
    if (!PendingGroup())
        CommitName();
    const QListWidgetItem* entry = m_ui->groupList->currentItem();
    if (entry)
        ShowGroup(entry->data(Qt::UserRole).toInt());
}

bool NxDlgEventReactionGroup::CommitName() {
    if (m_nCurrentGroup < 0)
        return true;
    const NxLumenString name = NxCodePage::FromQString(m_ui->nameEdit->text()).value_or(std::string());
    switch (NxEventReactionGroups::NameGroup(m_nUnitId, m_nCurrentGroup, name, m_pNotify)) {
    case NxEventReactionGroups::Naming::unchanged:
        return true;
    case NxEventReactionGroups::Naming::stored:
        m_bModified = true;
        m_strCurrentName = name;
        return true;
    case NxEventReactionGroups::Naming::nameExists:
        NxMessageBox(NxStrings::Get(kNameExistsStart) + name + NxStrings::Get(kNameExistsEnd), MB_OK);
        m_ui->nameEdit->clear();
        return false;
    case NxEventReactionGroups::Naming::invalidName:
        ShowBalloonTextId(m_ui->nameEdit, kInvalidName);
        m_ui->nameEdit->setFocus(Qt::OtherFocusReason);
        return false;
    // No message is shown here for these two; the false result still keeps the dialog open when
    // OnOK asked.
    case NxEventReactionGroups::Naming::declined:
    case NxEventReactionGroups::Naming::failed:
        return false;
    }
    return false;
}

void NxDlgEventReactionGroup::OnOK() {
    // Calls QDialog's accept directly because the base dialog's accept would run OnOK again.
    if (CommitName())
        QDialog::accept();
}
