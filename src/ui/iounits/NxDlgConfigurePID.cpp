/*
 * Shows the PID loop slots of one I/O unit as list rows and carries out add, modify, delete and
 * move on them. m_Rows is the shared state: its index is the slot number and its value the loop's
 * id or kFreeRow, and the commands read the selected entry to decide what they may do. Loops are
 * fetched from the strategy by id when needed and not kept between calls. Add, modify and delete
 * rebuild the rows through FillList, while a spin move rewrites just the two rows concerned. While
 * online, loops can be modified but not added, deleted or moved.
 */
#include "ui/iounits/NxDlgConfigurePID.h"

#include "application/NxLumenApp.h"
#include "core/MessageService.h"
#include "core/uihooks/IoUiHooks.h"
#include "io/NxIoAccess.h"
#include "io/NxIoUnit.h"
#include "io/NxUnitItemRemoval.h"
#include "items/NxUnitItemCommit.h"
#include "items/pid/NxPidLoop.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "strategy/CStrategyDoc.h"
#include "ui/iounits/NxPidLoopRows.h"
#include "ui_NxDlgConfigurePID.h"

namespace {

using NxPidLoopRows::kFreeRow;

constexpr int kPlaceNameId = 154;
constexpr int kColumnsNameId = 160;
constexpr int kSelectToDeleteId = 291;
constexpr int kReferencedId = 292;
constexpr int kSelectToModifyId = 293;
constexpr int kListKind = 0;

// What deleting a loop here leaves on the unit itself (our wording of the tools' menu paths).
constexpr const char* kDeleteWarning =
    "Deleting a PID loop in Zel Control does not remove it from the physical I/O unit. This may cause "
    "unexpected behavior.\n\n"
    "The PID loop may be removed or disabled from an I/O unit by:\n\n"
    "+ Cycling power if the config is not stored in flash memory\n\n"
    "+ Erasing the whole I/O unit's configuration\n"
    "      (older I/O units: I/O unit manager, Unit > Clear Configuration)\n"
    "      (newer I/O units: I/O unit manager, Unit > Erase Configuration)\n\n"
    "+ Disabling the specific PID Loop\n"
    "      (older I/O units: I/O unit manager, PID Loops > Disable Loop)\n"
    "      (newer I/O units: I/O unit manager, PID Loops > Disable)\n\n"
    "The Zel Control control engine will put a warning message into its error queue if it detects an "
    "unknown PID loop running in an I/O unit.";
// Our own text: a move the strategy database refused was undone.
constexpr const char* kMoveRefusedText =
    "The PID loop could not be moved: the strategy database refused the change.\n\nThe loop was left in "
    "its slot.\n";

QStringList ToQ(const std::vector<std::string>& texts) {
    QStringList list;
    for (const std::string& text : texts)
        list << NxCodePage::ToQString(text);
    return list;
}

// Returns the loop with this id, owned by the caller, or null when the id is negative, unknown or
// belongs to another kind of item. Callers pass m_Rows values straight in and test the result.
std::unique_ptr<NxPidLoop> FindLoop(int loopId) {
    if (loopId < 0)
        return nullptr;
    std::unique_ptr<NxLumenItem> item = NxIoAccess::FindStrategyItem(loopId, NxPidLoop::AllPidLoops());
    auto* loop = dynamic_cast<NxPidLoop*>(item.get());
    if (!loop)
        return nullptr;
    // Ownership passes to the returned pointer only after the cast has succeeded; releasing
    // earlier would leak an item that is not a PID loop.
    item.release();
    return std::unique_ptr<NxPidLoop>(loop);
}

// Looks the unit up afresh on each call. An unknown unit gives 0 and a negative maximum is raised
// to 0, so -1 becomes 0 and the slot table is never asked for a negative size.
int SlotCountOf(int unitId) {
    std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(unitId);
    return unit ? std::max(unit->GetMaxNumPIDs(), 0) : 0;
}

} // namespace

NxDlgConfigurePID::NxDlgConfigurePID(QWidget* parent, int unitId, int preselectedLoopId)
    : NxUnitPositionsDialog(kTemplateId, parent, unitId), m_ui(std::make_unique<Ui::NxDlgConfigurePID>()),
      m_nPreselectedLoopId(preselectedLoopId), m_nSlotCount(SlotCountOf(unitId)) {
    m_ui->setupUi(this);
    BindControls({m_ui->unitCombo, m_ui->typeEdit, m_ui->loopList, m_ui->moveSpin, m_ui->addButton,
                  m_ui->modifyButton, m_ui->deleteButton});
    m_ui->loopList->header()->setSectionsClickable(false);
}

NxDlgConfigurePID::~NxDlgConfigurePID() = default;

void NxDlgConfigurePID::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    const QStringList headings = ToQ(NxPidLoopRows::Headings());
    m_ui->loopList->SetColumns(m_ui->loopList->viewport()->rect(), &headings, true);
    m_ui->loopList->header()->setStretchLastSection(true);
    FillUnitCombo([](NxIoUnit& unit) { return unit.GetMaxNumPIDs() > 0; }, /*keepUnlisted=*/true);
    // Counted again after the combo is filled, so that the count belongs to the unit m_nUnitId
    // names now; FillList builds its rows from both values.
    m_nSlotCount = SlotCountOf(m_nUnitId);
    FillList(0);
    FollowSelection();
    // Without a preselected loop the selection stays on row 0, which FillList(0) has just chosen.
    if (m_nPreselectedLoopId != -1)
        SelectRowOf(m_nPreselectedLoopId);
    m_bInitialised = 1;
    RestoreWindowPosition(NxStrings::Get(kPlaceNameId), false);
    RestoreListColumnWidths(kListId, NxStrings::Get(kColumnsNameId), kListKind);
    // Modify is left out of the locked controls because UpdateButtons keeps it available online.
    if (IsOnline()) {
        m_LockedControls = {kAddId, kDeleteId, kSpinId};
        DisableLockedControls();
    }
    UpdateButtons();
    m_ui->loopList->setFocus();
}

void NxDlgConfigurePID::OnDestroy() {
    SaveWindowPosition(NxStrings::Get(kPlaceNameId));
    SaveListColumnWidths(kListId, NxStrings::Get(kColumnsNameId), kListKind);
}

// ---- The unit and its rows ----

void NxDlgConfigurePID::OnUnitChanged() {
    // An empty combo has no current index, and its missing data would convert to unit id 0.
    if (m_ui->unitCombo->currentIndex() < 0)
        return;
    m_nUnitId = m_ui->unitCombo->currentData().toInt();
    // The slot count must be renewed before FillList, which sizes the slot table with it.
    if (NxIoAccess::FindUnit(m_nUnitId)) {
        m_nSlotCount = SlotCountOf(m_nUnitId);
        FillList(0);
    }
    ShowUnitType(/*unknownWithoutDefinition=*/true);
}

// Rebuilds the list and m_Rows together, so that list row, m_Rows index and slot number stay the
// same. Without a unit (-1) both are emptied and the selection is cleared.
void NxDlgConfigurePID::FillList(int selectRow) {
    NxListViewControl& list = *m_ui->loopList;
    list.DeleteAllRows();
    m_Rows.clear();
    if (m_nUnitId == -1) {
        m_nSelectedRow = -1;
        UpdateButtons();
        return;
    }
    m_Rows = NxPidLoopRows::SlotTable(m_nUnitId, m_nSlotCount);
    for (int slot = 0; slot < static_cast<int>(m_Rows.size()); ++slot) {
        // Null for a free slot, and RowTexts then gets no loop; the row is inserted all the same,
        // so the numbering has no gaps.
        std::unique_ptr<NxPidLoop> loop = FindLoop(m_Rows[slot]);
        list.InsertRow(slot, ToQ(NxPidLoopRows::RowTexts(slot, loop.get())), true, m_Rows[slot], -1);
    }
    SelectRow(selectRow);
}

// A selected row is either free or holds a loop, so Add and Modify are never enabled together.
// With no selection all four controls are disabled.
void NxDlgConfigurePID::UpdateButtons() {
    const bool selected = HasSelection();
    const bool free = selected && m_Rows[m_nSelectedRow] == kFreeRow;
    const bool loop = selected && !free;
    const bool online = IsOnline();
    m_ui->addButton->setEnabled(free && !online);
    m_ui->modifyButton->setEnabled(loop);
    m_ui->deleteButton->setEnabled(loop && !online);
    // The search starts at -1, before the first row, and so does not depend on the selected slot.
    // The control may be enabled although one direction has no free slot; OnSpin then does
    // nothing.
    m_ui->moveSpin->setEnabled(loop && !online && FindFreeRow(/*upward=*/false, -1) >= 0);
}

// ---- Commands ----

void NxDlgConfigurePID::OnAdd() {
    if (IsOnline() || m_nSelectedRow < 0)
        return;
    // A true answer means the slot is not to be reused, and the add is dropped before the editor
    // opens.
    if (CStrategyDoc* document = Document())
        if (document->ConfirmReuseOfDeletedLocation(NxPidLoop::AllPidLoops(), m_nUnitId, m_nSelectedRow))
            return;
    const int id = NxPidLoop::AddWithDialog(m_nUnitId, m_nSelectedRow);
    if (id == -1)
        return;
    // The editor gave the unit the new loop's reference: the unit list shows its count.
    TellUnitList();
    // The rebuild puts the selection on row 0, so the new loop is selected again by its id. Only
    // then can the search for the next free slot start from the new loop's row; if there is none,
    // the new loop stays selected.
    FillList(0);
    SelectRowOf(id);
    const int next = NxPidLoopRows::FindFreeSlot(m_Rows, m_nSelectedRow);
    if (next >= 0)
        SelectRow(next);
    MarkChanged();
    m_ui->addButton->setFocus();
    UpdateButtons();
}

void NxDlgConfigurePID::OnModify() {
    if (!HasSelection() || m_Rows[m_nSelectedRow] == kFreeRow) {
        NxMessageBox(kSelectToModifyId, MB_OK);
        return;
    }
    std::unique_ptr<NxPidLoop> loop = FindLoop(m_Rows[m_nSelectedRow]);
    if (!loop)
        return;
    // The editor returns -1 when there is nothing to take over, and the list is then left as it
    // is. Otherwise the rows are read again and the loop is found by the returned id.
    const int id = loop->EditWithDialog(m_nUnitId, m_nSelectedRow);
    loop.reset();
    if (id == -1)
        return;
    FillList(0);
    SelectRowOf(id);
    m_ui->loopList->setFocus();
    MarkChanged();
    UpdateButtons();
}

void NxDlgConfigurePID::OnDelete() {
    if (IsOnline())
        return;
    if (m_nSelectedRow < 0) {
        NxMessageBox(kSelectToDeleteId, MB_OK);
        return;
    }
    NxMessageBox(kDeleteWarning, MB_OK | MB_ICONEXCLAMATION);
    // The row is remembered because FillList sets the selection anew; passing it back keeps the
    // user on the slot that was just emptied.
    const int row = m_nSelectedRow;
    std::unique_ptr<NxPidLoop> loop =
        FindLoop(row < static_cast<int>(m_Rows.size()) ? m_Rows[row] : kFreeRow);
    if (!loop)
        return;
    // A loop still referenced elsewhere in the strategy is kept; the test comes before the removal
    // so that a refusal changes nothing.
    if (loop->GetReferenceCount() > 0) {
        NxMessageBox(kReferencedId, MB_OK);
        m_ui->loopList->setFocus();
        return;
    }
    if (!NxUnitItemRemoval::RemoveOwnItem(m_nUnitId, loop->GetId(), NxPidLoop::AllPidLoops()))
        return;
    TellUnitList();
    FillList(row);
    m_ui->loopList->setFocus();
}

void NxDlgConfigurePID::OnDoubleClick() {
    if (!HasSelection())
        return;
    if (m_Rows[m_nSelectedRow] == kFreeRow)
        OnAdd();
    else
        OnModify();
}

// ---- Moving along the slots ----

void NxDlgConfigurePID::OnSpin(int delta) {
    if (IsOnline() || !HasSelection())
        return;
    const int loopId = m_Rows[m_nSelectedRow];
    // Stops on a free row as well as on an id the strategy no longer knows, before a target is
    // looked for.
    if (!FindLoop(loopId))
        return;
    // A delta of 0 or less searches upward, towards slot 0; a positive one searches downward.
    const int target = FindFreeRow(/*upward=*/delta <= 0, m_nSelectedRow);
    if (target < 0)
        return;
    // The move is only described here; MoveSelectedItem is handed it along with the text for a
    // refusal. The getter and setter tell the commit which field of the loop holds its slot.
    const auto move = [&] {
        return NxUnitItemCommit::MoveToPosition(loopId, NxPidLoop::AllPidLoops(), target,
                                                &NxPidLoop::GetPIDIndex, &NxPidLoop::SetPIDIndex);
    };
    if (!MoveSelectedItem(NxPidLoop::AllPidLoops(), target, move, kMoveRefusedText))
        return;
    // Runs only after a successful move. With loop 57 going from slot 2 to slot 4, m_Rows[2]
    // becomes kFreeRow and m_Rows[4] becomes 57; list and m_Rows must change together, or the next
    // command would act on the wrong slot.
    const int source = m_nSelectedRow;
    NxListViewControl& list = *m_ui->loopList;
    list.SetRow(source, ToQ(NxPidLoopRows::RowTexts(source, nullptr)), false, kFreeRow, -1);
    m_Rows[source] = kFreeRow;
    // Fetched again after the move, so that the row's texts come from the loop as it is now
    // stored.
    std::unique_ptr<NxPidLoop> moved = FindLoop(loopId);
    list.SetRow(target, ToQ(NxPidLoopRows::RowTexts(target, moved.get())), true, loopId, -1);
    m_Rows[target] = loopId;
    SelectRow(target);
}
