/*
 * Shows the event/reaction positions of one I/O unit and runs the commands on them. The list
 * control and m_Rows are kept in step: the row index is the position number, and m_Rows holds the
 * id at that position or kFreeRow. FillList builds both, and after a command SetPositionRow renews
 * just the rows concerned. Commands look up the unit and the event/reaction by id when they run,
 * and again after a change, instead of keeping objects that the database has moved past. The
 * selected row, the unit id and the helpers for searching and moving come from
 * NxUnitPositionsDialog.
 */
#include "ui/iounits/NxDlgConfigureER.h"

#include "application/NxLumenApp.h"
#include "core/MessageService.h"
#include "core/uihooks/IoUiHooks.h"
#include "io/NxIoAccess.h"
#include "io/NxIoUnit.h"
#include "io/NxUnitItemRemoval.h"
#include "items/NxUnitItemCommit.h"
#include "items/events/NxEventReaction.h"
#include "items/events/NxEventReactionGroup.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "strategy/CStrategyDoc.h"
#include "ui/iounits/NxEventReactionRows.h"
#include "ui_NxDlgConfigureER.h"

namespace {

using NxEventReactionRows::kFreeRow;

constexpr int kPlaceNameId = 152;
constexpr int kColumnsNameId = 158;
constexpr int kSelectToDeleteId = 294;
constexpr int kReferencedId = 295;
constexpr int kSelectToModifyId = 296;
constexpr int kGroupReferencedId = 957;
// Divides the positions into blocks of consecutive rows; a row's block number is row / 16, and
// GetErGroupWord is asked with that number.
constexpr int kPositionsPerGroup = 16;
constexpr int kListKind = 0;
// Our own text: a move the strategy database refused was undone.
constexpr const char* kMoveRefusedText =
    "The event/reaction could not be moved: the strategy database refused the change.\n\nIt was left at "
    "its position.\n";

NxLumenApp* App() {
    return NxGetApp();
}

QStringList ToQ(const std::vector<std::string>& texts) {
    QStringList list;
    for (const std::string& text : texts)
        list << NxCodePage::ToQString(text);
    return list;
}

// Gives null for a negative id, for an id that is not found and for an item of another class, so
// callers need a single test. The caller owns the result, a copy to read from that does not follow
// later changes.
std::unique_ptr<NxEventReaction> FindEventReaction(int id) {
    if (id < 0)
        return nullptr;
    std::unique_ptr<NxLumenItem> item =
        NxIoAccess::FindStrategyItem(id, NxEventReaction::AllEventReactions());
    auto* eventReaction = dynamic_cast<NxEventReaction*>(item.get());
    if (!eventReaction)
        return nullptr;
    // Released only after the cast has succeeded; before that, item still owns and frees whatever
    // was found.
    item.release();
    return std::unique_ptr<NxEventReaction>(eventReaction);
}

} // namespace

NxDlgConfigureER::NxDlgConfigureER(QWidget* parent, int unitId, int preselectedId)
    : NxUnitPositionsDialog(kTemplateId, parent, unitId), m_ui(std::make_unique<Ui::NxDlgConfigureER>()),
      m_nPreselectedId(preselectedId) {
    m_ui->setupUi(this);
    // The base class receives the controls for the commands it shares with other dialogs. The two
    // group buttons are not among them and are connected here.
    BindControls({m_ui->unitCombo, m_ui->typeEdit, m_ui->eventReactionList, m_ui->moveSpin, m_ui->addButton,
                  m_ui->modifyButton, m_ui->deleteButton});
    // The row index serves as the position number throughout, so the rows must stay in their
    // order; the headings take no clicks.
    m_ui->eventReactionList->header()->setSectionsClickable(false);
    connect(m_ui->nameGroupsButton, &QPushButton::clicked, this, &NxDlgConfigureER::OnNameGroups);
    connect(m_ui->deleteGroupButton, &QPushButton::clicked, this, &NxDlgConfigureER::OnDeleteGroup);
}

NxDlgConfigureER::~NxDlgConfigureER() = default;

void NxDlgConfigureER::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    const QStringList headings = ToQ(NxEventReactionRows::Headings());
    m_ui->eventReactionList->SetColumns(m_ui->eventReactionList->viewport()->rect(), &headings, true);
    m_ui->eventReactionList->header()->setStretchLastSection(true);
    FillUnitCombo([](NxIoUnit& unit) { return unit.IsErAllowed(); }, /*keepUnlisted=*/true);
    FillList(0);
    FollowSelection();
    if (m_nPreselectedId != -1)
        SelectRowOf(m_nPreselectedId);
    m_bInitialised = 1;
    RestoreWindowPosition(NxStrings::Get(kPlaceNameId), false);
    RestoreListColumnWidths(kListId, NxStrings::Get(kColumnsNameId), kListKind);
    // Online, the controls that add, remove, move or regroup are locked. Modify is left out of the
    // set on purpose: UpdateButtons also keeps it available for a filled row whatever the mode.
    if (IsOnline()) {
        m_LockedControls = {kAddId, kSpinId, kNameGroupsId, kDeleteGroupId, kDeleteId};
        DisableLockedControls();
    }
    UpdateButtons();
    m_ui->eventReactionList->setFocus();
}

void NxDlgConfigureER::OnDestroy() {
    SaveWindowPosition(NxStrings::Get(kPlaceNameId));
    SaveListColumnWidths(kListId, NxStrings::Get(kColumnsNameId), kListKind);
}

// ---- The unit and its rows ----

void NxDlgConfigureER::OnUnitChanged() {
    // The rows are rebuilt only when the id really changes, so choosing the same unit again keeps
    // the rows and the selection. An empty combo gives id -1.
    const int previous = m_nUnitId;
    m_nUnitId = m_ui->unitCombo->currentIndex() >= 0 ? m_ui->unitCombo->currentData().toInt() : -1;
    if (m_nUnitId != previous)
        FillList(0);
    ShowUnitType(/*unknownWithoutDefinition=*/false);
}

// Rebuilds the list and m_Rows together, one row for each position, free ones included. Nothing is
// cleared before the unit has been found and seen to allow event/reactions.
void NxDlgConfigureER::FillList(int selectRow) {
    std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(m_nUnitId);
    if (!unit || !unit->IsErAllowed())
        return;
    NxListViewControl& list = *m_ui->eventReactionList;
    list.DeleteAllRows();
    m_Rows = NxEventReactionRows::PositionTable(*unit);
    for (int position = 0; position < static_cast<int>(m_Rows.size()); ++position) {
        std::unique_ptr<NxEventReaction> eventReaction = FindEventReaction(m_Rows[position]);
        list.InsertRow(position, ToQ(NxEventReactionRows::RowTexts(*unit, position, eventReaction.get())),
                       true, m_Rows[position], -1);
    }
    SelectRow(selectRow);
}

// Renews one position in the list and in m_Rows with the same value, so the two cannot drift
// apart. The id is looked up again, and one that leads to no event/reaction makes the row free.
// OnDeleteGroup counts on that when it passes the old ids after the removal.
void NxDlgConfigureER::SetPositionRow(const NxIoUnit& unit, int position, int id) {
    if (position < 0 || position >= static_cast<int>(m_Rows.size()))
        return;
    std::unique_ptr<NxEventReaction> eventReaction = FindEventReaction(id);
    const int data = eventReaction ? id : kFreeRow;
    m_ui->eventReactionList->SetRow(
        position, ToQ(NxEventReactionRows::RowTexts(unit, position, eventReaction.get())), true, data, -1);
    m_Rows[position] = data;
}

// Used for reaction targets, whose row is found through their own number. A target on another unit
// is not in this list, so nothing is redrawn for it.
void NxDlgConfigureER::RefreshEventReactionRow(int id) {
    std::unique_ptr<NxEventReaction> eventReaction = FindEventReaction(id);
    if (!eventReaction || eventReaction->GetUnitId() != m_nUnitId)
        return;
    if (std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(m_nUnitId))
        SetPositionRow(*unit, eventReaction->GetNumber(), id);
}

void NxDlgConfigureER::UpdateButtons() {
    const bool selected = HasSelection();
    // Short-circuits on selected, because m_Rows must not be indexed without a selected row.
    const bool free = selected && m_Rows[m_nSelectedRow] == kFreeRow;
    const bool item = selected && !free;
    const bool online = IsOnline();
    // Belongs to the block of the selected row and not to the row itself, so Delete Group can be
    // available on a free position too. A group word of -1 means that the block has no group.
    bool group = false;
    if (selected && !online)
        if (std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(m_nUnitId))
            group = unit->GetErGroupWord(m_nSelectedRow / kPositionsPerGroup) != -1;
    m_ui->addButton->setEnabled(free && !online);
    m_ui->modifyButton->setEnabled(item);
    m_ui->deleteButton->setEnabled(item && !online);
    // Starting at -1, before the first row, asks whether there is a free position at all. OnSpin
    // searches in one direction from the selected row and can still find none.
    m_ui->moveSpin->setEnabled(item && !online && FindFreeRow(/*upward=*/false, -1) >= 0);
    m_ui->deleteGroupButton->setEnabled(group);
    m_ui->nameGroupsButton->setEnabled(!online);
}

// ---- Commands ----

void NxDlgConfigureER::OnAdd() {
    AddOrModify(/*add=*/true);
}

void NxDlgConfigureER::OnModify() {
    AddOrModify(/*add=*/false);
}

void NxDlgConfigureER::AddOrModify(bool add) {
    // Tested here as well as at the button, because a double click on a free row comes straight to
    // this method.
    if (add && IsOnline())
        return;
    if (!HasSelection()) {
        if (!add)
            NxMessageBox(kSelectToModifyId, MB_OK);
        return;
    }
    int row = m_nSelectedRow;
    int id = -1;
    // Has to be read before the editor runs, since the editor can store another target and the old
    // one would then be unknown. -1 stands for no target and is also the start value for an add.
    int oldTarget = -1;
    if (!add) {
        std::unique_ptr<NxEventReaction> stored = FindEventReaction(m_Rows[row]);
        if (!stored)
            return;
        id = stored->GetId();
        oldTarget = stored->GetReactionTargetId();
    }
    // A non-zero answer ends the command before the editor opens. The question is asked for a
    // modify as well as for an add.
    if (CStrategyDoc* document = Document())
        if (document->ConfirmReuseOfDeletedLocation(NxEventReaction::AllEventReactions(), m_nUnitId, row))
            return;
    if (!App())
        return;
    int resultId = -1;
    // Only the answer 1 goes on. The position is passed as one byte, which holds 0 to 255.
    // resultId receives the id to show, which for an add is not known beforehand.
    if (App()->GetUiHooks().Strategy().RunEditEventReactionDialog(
            add ? 1 : 0, m_nUnitId, static_cast<uint8_t>(row), id, resultId, Notify()) != 1)
        return;
    std::unique_ptr<NxEventReaction> edited = FindEventReaction(resultId);
    std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(m_nUnitId);
    if (!edited || !unit)
        return;
    SetPositionRow(*unit, row, resultId);
    const int newTarget = edited->GetReactionTargetId();
    // If the target changes from one event/reaction to another, both rows are renewed besides the
    // edited one. An add without a target compares -1 with -1 and renews neither.
    if (newTarget != oldTarget) {
        // Their reference counts changed.
        if (oldTarget != -1)
            RefreshEventReactionRow(oldTarget);
        if (newTarget != -1)
            RefreshEventReactionRow(newTarget);
    }
    // After an add the selection moves on to the next position, except at the end: with 32
    // positions, row 5 goes to 6 but row 31 stays at 31.
    if (add && row != unit->GetNumERs() - 1)
        ++row;
    SelectRow(row);
    m_ui->eventReactionList->setFocus();
    MarkChanged();
    UpdateButtons();
}

void NxDlgConfigureER::OnDelete() {
    if (IsOnline())
        return;
    if (!HasSelection()) {
        NxMessageBox(kSelectToDeleteId, MB_OK);
        return;
    }
    const int row = m_nSelectedRow;
    std::unique_ptr<NxEventReaction> stored = FindEventReaction(m_Rows[row]);
    if (!stored)
        return;
    // An event/reaction that is still referred to is kept, because removing it would leave those
    // references pointing at nothing.
    if (stored->GetReferenceCount() > 0) {
        NxMessageBox(kReferencedId, MB_OK);
        return;
    }
    if (!NxUnitItemRemoval::RemoveOwnItem(m_nUnitId, stored->GetId(), NxEventReaction::AllEventReactions()))
        return;
    TellUnitList();
    // stored was loaded before the removal, so its target can still be read from it. The target
    // has lost a reference, and its row has to show that.
    const int target = stored->GetReactionTargetId();
    if (target != -1)
        RefreshEventReactionRow(target);
    if (std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(m_nUnitId))
        SetPositionRow(*unit, row, kFreeRow);
    SelectRow(row);
    m_ui->eventReactionList->setFocus();
}

void NxDlgConfigureER::OnDeleteGroup() {
    std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(m_nUnitId);
    if (IsOnline())
        return;
    const int row = m_nSelectedRow;
    // With no selection row is -1, and integer division gives block 0 for it. Only the row >= 0
    // test below keeps the first group from being deleted in that case.
    const int block = row / kPositionsPerGroup;
    if (unit && row >= 0 && unit->GetErGroupWord(block) != -1) {
        // The reference test applies only when the group item is found; a group word that leads to
        // no item does not stop the removal.
        if (std::unique_ptr<NxLumenItem> group = NxIoAccess::FindStrategyItem(
                unit->GetErGroupWord(block), NxEventReactionGroup::GroupKind())) {
            if (group->GetReferenceCount() > 0) {
                NxMessageBox(kGroupReferencedId, MB_OK);
                return;
            }
        }
        // Row 37, for example, lies in block 37 / 16 = 2, which covers positions 32 to 47. The
        // loop below also stops at the end of m_Rows, because a block can reach past the unit's
        // last position.
        int first = block * kPositionsPerGroup;
        int last = first + kPositionsPerGroup - 1;
        NxUnitItemRemoval::RemoveGroup(*unit, block, first, last);
        for (int position = first; position <= last && position < static_cast<int>(m_Rows.size()); ++position)
            SetPositionRow(*unit, position, m_Rows[position]);
        TellUnitList();
    }
    SelectRow(row);
    m_ui->eventReactionList->setFocus();
}

void NxDlgConfigureER::OnNameGroups() {
    if (!NxIoAccess::FindUnit(m_nUnitId) || !App())
        return;
    // Remembered because FillList(0) moves the selection to the first row; SelectRow puts it back
    // whether or not the names were changed.
    const int row = m_nSelectedRow;
    if (App()->GetUiHooks().Strategy().RunEventReactionGroupDialog(m_nUnitId, row, Notify()) == 1)
        FillList(0);
    SelectRow(row);
    m_ui->eventReactionList->setFocus();
}

void NxDlgConfigureER::OnDoubleClick() {
    if (!HasSelection())
        return;
    AddOrModify(/*add=*/m_Rows[m_nSelectedRow] == kFreeRow);
}

// ---- Moving along the positions ----

void NxDlgConfigureER::OnSpin(int delta) {
    if (IsOnline() || !HasSelection())
        return;
    const int id = m_Rows[m_nSelectedRow];
    if (!FindEventReaction(id))
        return;
    // A delta of 0 or less searches upward, towards lower positions, and a positive one downward.
    // Occupied positions are skipped, so one step can cover several rows.
    const int target = FindFreeRow(/*upward=*/delta <= 0, m_nSelectedRow);
    if (target < 0)
        return;
    // Only packs the move; MoveSelectedItem receives it together with the text for a refusal. When
    // that returns false, the rows stay as they are.
    const auto move = [&] {
        return NxUnitItemCommit::MoveToPosition(id, NxEventReaction::AllEventReactions(), target,
                                                &NxEventReaction::GetNumber, &NxEventReaction::SetNumber);
    };
    if (!MoveSelectedItem(NxEventReaction::AllEventReactions(), target, move, kMoveRefusedText))
        return;
    if (std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(m_nUnitId)) {
        // m_nSelectedRow still names the old position here, so that row has to be freed before
        // SelectRow moves the selection to the target.
        SetPositionRow(*unit, m_nSelectedRow, kFreeRow);
        SetPositionRow(*unit, target, id);
    }
    SelectRow(target);
}
