/*
 * Shows the channels of one digital or analog I/O unit as list rows and runs the point commands on
 * them. m_Rows runs parallel to the list: a point's id, kFreeRow for a free channel, or
 * kPartnerRow for a row that takes no point command of its own. Each command fetches the unit and
 * point afresh, changes them through the point, removal or move helpers, and then calls FillList,
 * which rebuilds the rows and passes the selection to SelectChannel and so to UpdateButtons. The
 * column layout follows the unit's kind, with separate saved widths for digital and analog. While
 * online only Modify remains.
 */
#include "ui/iounits/NxDlgConfigurePoint.h"

#include "application/NxLumenApp.h"
#include "core/MessageService.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "definitions/NxAnalogModuleDefinition.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxDigitalModuleDefinition.h"
#include "definitions/NxIoUnitDefinitionList.h"
#include "io/NxIoAccess.h"
#include "io/NxIoPoint.h"
#include "io/NxIoPointMove.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitKinds.h"
#include "io/NxUnitItemRemoval.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "strategy/CStrategyDoc.h"
#include "ui/controls/NxMessageBeep.h"
#include "ui/points/NxDlgMovePoint.h"
#include "ui/points/NxMovePositions.h"
#include "ui/points/NxOlderPointRows.h"
#include "ui_NxDlgConfigurePoint.h"

namespace words = NxTypeMaskWords;

namespace {

using namespace NxOlderPointRows;

constexpr int kPlaceNameId = 165;
constexpr int kDigitalColumnsNameId = 166;
constexpr int kAnalogColumnsNameId = 347;
constexpr int kSelectToDeleteId = 275;
constexpr int kReferencedId = 276;
constexpr int kSelectToModifyId = 277;
constexpr int kTwoChannelsId = 558;
constexpr int kSameUnitOnlyId = 2649;
constexpr int kListKind = 0;
// Our own text: a move the strategy database refused was undone.
constexpr const char* kMoveRefusedText =
    "The point could not be moved: the strategy database refused the change.\n\nThe point was left on "
    "its channel.\n";

NxLumenApp* App() {
    return NxGetApp();
}

// Search filters for FindStrategyItem: digital point kinds live in word 0 of the type mask, analog
// ones in word 1.
const NxTypeMask kDigitalPoints(words::kDigitalInputsOrOutputs, 0, 0, 0, 0);
const NxTypeMask kAnalogPoints(0, words::kAnalogInputOrOutput, 0, 0, 0);

QStringList ToQ(const std::vector<std::string>& texts) {
    QStringList list;
    for (const std::string& text : texts)
        list << NxCodePage::ToQString(text);
    return list;
}

// The module type of a point (digital or analog list by its kind); null when none.
const NxIoModuleDefinition* ModuleTypeOf(const NxIoPoint& point) {
    NxDefinitionLists* lists = NxIoAccess::Definitions();
    if (!lists)
        return nullptr;
    // The point's kind picks the list before the id is looked up, since inputs and outputs have
    // separate lists. A point of no known kind ends in null.
    const NxTypeMask kind = point.GetTypeMask();
    const int id = point.GetDefinitionId();
    if (kind.GetWord(0) & words::kDigitalInputs)
        return lists->m_DigitalInputs.FindById(id);
    if (kind.GetWord(0) & words::kDigitalOutputs)
        return lists->m_DigitalOutputs.FindById(id);
    if (kind.GetWord(1) & words::kAnalogInput)
        return lists->m_AnalogInputs.FindById(id);
    if (kind.GetWord(1) & words::kAnalogOutput)
        return lists->m_AnalogOutputs.FindById(id);
    return nullptr;
}

bool IsDigitalPoint(const NxIoPoint& point) {
    return (point.GetTypeMask().GetWord(0) & words::kDigitalInputsOrOutputs) != 0;
}

// The 0 for a point without a module type matches none of the counts FillsItsModule asks for, so
// such a point is treated as standing alone.
int ChannelCountOf(const NxIoPoint& point) {
    const NxIoModuleDefinition* type = ModuleTypeOf(point);
    return type ? type->GetChannelCount() : 0;
}

// The older modules whose points fill (or share the type of) every channel of their module.
bool FillsItsModule(const NxIoPoint& point) {
    // Both the id range and the channel count must fit. A digital id 650 with 4 channels qualifies
    // and with 1 channel does not; an analog id 1100 qualifies with 2 channels but not with 4.
    const int id = point.GetDefinitionId();
    if (IsDigitalPoint(point))
        return id >= 600 && id <= 799 && (ChannelCountOf(point) == 2 || ChannelCountOf(point) == 4);
    return id >= 1000 && id <= 1199 && ChannelCountOf(point) == 2;
}

} // namespace

NxDlgConfigurePoint::NxDlgConfigurePoint(QWidget* parent, int unitId, int preselectedPointId)
    : NxUnitPositionsDialog(kTemplateId, parent, unitId), m_ui(std::make_unique<Ui::NxDlgConfigurePoint>()),
      m_nPreselectedPointId(preselectedPointId) {
    m_ui->setupUi(this);
    m_ui->autoAddButton->hide();
    BindControls({m_ui->unitCombo, m_ui->typeEdit, m_ui->pointList, m_ui->moveSpin, m_ui->addButton,
                  m_ui->modifyButton, m_ui->deleteButton});
    // These two buttons are not among the controls given to BindControls, so they are connected
    // here.
    connect(m_ui->autoAddButton, &QPushButton::clicked, this, &NxDlgConfigurePoint::OnAutoAdd);
    connect(m_ui->moveButton, &QPushButton::clicked, this, &NxDlgConfigurePoint::OnMoveTo);
}

NxDlgConfigurePoint::~NxDlgConfigurePoint() = default;

void NxDlgConfigurePoint::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    // Lists only units whose mask has neither of the two word 2 kinds and nothing at all in word
    // 4; one such bit is enough to leave a unit out.
    FillUnitCombo(
        [](NxIoUnit& unit) {
            const NxTypeMask kind = unit.GetTypeMask();
            return !(kind.GetWord(2) & (words::kMixedUnits | words::kDigital64ChannelEthernetUnits)) &&
                   kind.GetWord(4) == 0;
        },
        /*keepUnlisted=*/false);
    // m_bInitialised is still 0 here, which makes FillList build the columns even if the kind
    // matches the flag's starting value, and keeps BuildColumns from saving widths that were never
    // shown.
    FillList(0);
    FollowSelection();
    int start = -1;
    // Finds the row of the preselected point and stops at the first match. With -1 the loop does
    // not run, and a point that is not on this unit leaves start at -1; both cases fall back to a
    // free channel.
    for (size_t c = 0; m_nPreselectedPointId != -1 && c < m_Rows.size() && start < 0; ++c)
        if (m_Rows[c] == m_nPreselectedPointId)
            start = static_cast<int>(c);
    if (start < 0)
        start = FindFreeChannel(m_Rows, 0, +1);
    // On a full unit there is no free channel either, and the selection made by FillList(0)
    // stands.
    if (start >= 0)
        SelectChannel(start);
    m_bInitialised = 1;
    RestoreWindowPosition(NxStrings::Get(kPlaceNameId), false);
    if (IsOnline()) {
        m_LockedControls = {kAddId, kDeleteId, kAutoAddId, kMoveToId};
        DisableLockedControls();
    }
    UpdateButtons();
    m_ui->pointList->setFocus();
}

void NxDlgConfigurePoint::OnDestroy() {
    SaveWindowPosition(NxStrings::Get(kPlaceNameId));
    // The widths go under the name of the columns now showing, which may differ from those at
    // opening if the user changed units.
    SaveListColumnWidths(
        kListId, NxStrings::Get(m_bDigitalColumns ? kDigitalColumnsNameId : kAnalogColumnsNameId), kListKind);
}

// ---- The unit and its rows ----

void NxDlgConfigurePoint::OnUnitChanged() {
    m_nUnitId = m_ui->unitCombo->currentData().toInt();
    FillList(0);
    ShowUnitType(/*unknownWithoutDefinition=*/false);
}

// Switches the list between the digital and analog columns. Once the dialog is initialised,
// FillList calls this only when the kind changes, so the widths on screen belong to the other
// kind: going to digital saves them under the analog name. The save must come before SetColumns
// replaces the columns.
void NxDlgConfigurePoint::BuildColumns(bool digital) {
    if (m_bInitialised)
        SaveListColumnWidths(kListId, NxStrings::Get(digital ? kAnalogColumnsNameId : kDigitalColumnsNameId),
                             kListKind);
    const QStringList headings = ToQ(Headings(digital));
    m_ui->pointList->SetColumns(m_ui->pointList->viewport()->rect(), &headings, true);
    m_ui->pointList->header()->setStretchLastSection(true);
    RestoreListColumnWidths(kListId, NxStrings::Get(digital ? kDigitalColumnsNameId : kAnalogColumnsNameId),
                            kListKind);
    m_bDigitalColumns = digital ? 1 : 0;
}

std::unique_ptr<NxIoPoint> NxDlgConfigurePoint::FetchPoint(int id, const NxIoUnit& unit) const {
    // The unit's kind decides the filter: any unit that is not digital is searched for analog
    // points.
    std::unique_ptr<NxLumenItem> item =
        NxIoAccess::FindStrategyItem(id, IsDigitalUnit(unit) ? kDigitalPoints : kAnalogPoints);
    auto* point = dynamic_cast<NxIoPoint*>(item.get());
    if (!point)
        return nullptr;
    // Released only once the cast has succeeded; an item of another type is still destroyed by its
    // own pointer.
    item.release();
    return std::unique_ptr<NxIoPoint>(point);
}

// Reads the whole unit again and rebuilds list and m_Rows with one entry per channel. If the unit
// is gone, both are emptied and the selection is cleared, so no command can use an old row.
void NxDlgConfigurePoint::FillList(int selectRow) {
    NxListViewControl& list = *m_ui->pointList;
    std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(m_nUnitId);
    if (!unit) {
        list.DeleteAllRows();
        m_Rows.clear();
        m_nSelectedRow = -1;
        UpdateButtons();
        return;
    }
    const bool digital = IsDigitalUnit(*unit);
    if (!m_bInitialised || digital != (m_bDigitalColumns != 0))
        BuildColumns(digital);
    list.DeleteAllRows();
    // Sized before the loop because the entries are then set by index; a negative point count
    // gives an empty table.
    m_Rows.assign(std::max(unit->GetNumPts(), 0), kFreeRow);
    for (int channel = 0; channel < unit->GetNumPts(); ++channel) {
        const NxIoSlot* slot = unit->GetChannelSlot(channel);
        std::unique_ptr<NxLumenItem> item;
        if (slot && !slot->IsEmpty()) {
            // Word 0 is compared by size, not tested for a bit, and is looked at first; the analog
            // bits count only if it falls short. If neither applies, or the slot is empty, MakeRow
            // gets a null point.
            if (slot->m_Mask.GetWord(0) >= words::kPlainDigitalOutput)
                item = NxIoAccess::FindStrategyItem(slot->m_nId, kDigitalPoints);
            else if (slot->m_Mask.GetWord(1) & words::kAnalogInputOrOutput)
                item = NxIoAccess::FindStrategyItem(slot->m_nId, kAnalogPoints);
        }
        const Row row = MakeRow(*unit, channel, dynamic_cast<const NxIoPoint*>(item.get()));
        list.InsertRow(channel, ToQ(row.texts), false, row.data, -1);
        m_Rows[channel] = row.data;
    }
    SelectChannel(selectRow);
}

void NxDlgConfigurePoint::SetRow(int channel, const NxIoUnit& unit, const NxIoPoint* point) {
    if (channel < 0 || channel >= static_cast<int>(m_Rows.size()))
        return;
    const Row row = MakeRow(unit, channel, point);
    m_ui->pointList->SetRow(channel, ToQ(row.texts), false, row.data, -1);
    m_Rows[channel] = row.data;
}

// Selects a channel in the list and in m_nSelectedRow, then updates the buttons, which depend on
// both m_nSelectedRow and m_Rows. A channel outside the table clears m_nSelectedRow and returns
// false.
bool NxDlgConfigurePoint::SelectChannel(int channel) {
    if (channel < 0 || channel >= static_cast<int>(m_Rows.size())) {
        m_nSelectedRow = -1;
        UpdateButtons();
        return false;
    }
    m_ui->pointList->SelectRow(channel);
    m_nSelectedRow = channel;
    UpdateButtons();
    return true;
}

void NxDlgConfigurePoint::UpdateButtons() {
    // Without a valid selection the value is one below kPartnerRow, so that it counts neither as a
    // free channel nor as a point and every control is disabled.
    const int data = m_nSelectedRow >= 0 && m_nSelectedRow < static_cast<int>(m_Rows.size())
                         ? m_Rows[m_nSelectedRow]
                         : kPartnerRow - 1;
    const bool online = IsOnline();
    const bool free = data == kFreeRow && !online;
    const bool point = data >= 0;
    bool spin = false;
    // The unit is fetched only when a move is possible at all, because this runs on every change
    // of selection.
    if (point && !online)
        if (std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(m_nUnitId))
            spin = FindMoveTarget(*unit, m_Rows, m_nSelectedRow, +1) >= 0;
    m_ui->addButton->setEnabled(free);
    m_ui->autoAddButton->setEnabled(free);
    m_ui->modifyButton->setEnabled(point);
    m_ui->deleteButton->setEnabled(point && !online);
    m_ui->moveButton->setEnabled(point && !online);
    m_ui->moveSpin->setEnabled(spin);
}

// ---- Commands ----

void NxDlgConfigurePoint::OnAdd() {
    std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(m_nUnitId);
    if (!unit || IsOnline() || m_nSelectedRow < 0)
        return;
    const int channel = m_nSelectedRow;
    // A negative id means no point was added; the rows and the selection then stay as they were.
    const int id = NxIoPoint::AddPointAtChannel(m_nUnitId, channel, Notify());
    if (id >= 0) {
        // The unit read before the add will do here, as FetchPoint uses it only for its kind.
        // FillChannelGroup has to run before FillList, so that the rebuilt rows include what it
        // did to the other channels.
        std::unique_ptr<NxIoPoint> point = FetchPoint(id, *unit);
        if (point && FillsItsModule(*point))
            point->FillChannelGroup();
        FillList(channel);
        // Moves on to the next free channel, ready for another add; on a unit with none left the
        // new point stays selected.
        const int next = FindFreeChannel(m_Rows, channel, +1);
        SelectChannel(next >= 0 ? next : channel);
    }
    UpdateButtons();
    m_ui->pointList->setFocus();
}

// Shared start of Modify and Delete. It returns the selected point and hands its unit back through
// the reference, which may be set even when the result is null. Only a missing selection brings up
// a message; an unknown unit, a unit that is neither digital nor analog, or a row without a point
// gives null silently.
std::unique_ptr<NxIoPoint> NxDlgConfigurePoint::SelectedPoint(int noSelectionTextId,
                                                              std::unique_ptr<NxIoUnit>& unit) const {
    if (m_nSelectedRow < 0) {
        NxMessageBox(noSelectionTextId, MB_OK);
        return nullptr;
    }
    unit = NxIoAccess::FindUnit(m_nUnitId);
    if (!unit || (!IsDigitalUnit(*unit) && !IsAnalogUnit(*unit)))
        return nullptr;
    return FetchPoint(m_Rows[m_nSelectedRow], *unit);
}

void NxDlgConfigurePoint::OnModify() {
    std::unique_ptr<NxIoUnit> unit;
    std::unique_ptr<NxIoPoint> point = SelectedPoint(kSelectToModifyId, unit);
    if (!point)
        return;
    const int channel = m_nSelectedRow;
    const int id = point->EditPointAtChannel(m_nUnitId, channel);
    if (id >= 0) {
        // Read again because the edit may have changed the module type. Points sharing a module
        // are brought into line before the list is rebuilt, otherwise the other channels' rows
        // would show their former state.
        std::unique_ptr<NxIoPoint> edited = FetchPoint(id, *unit);
        if (edited && FillsItsModule(*edited))
            edited->SyncChannelGroup();
        FillList(channel);
    }
    UpdateButtons();
    m_ui->pointList->setFocus();
}

void NxDlgConfigurePoint::OnDelete() {
    if (IsOnline())
        return;
    std::unique_ptr<NxIoUnit> unit;
    std::unique_ptr<NxIoPoint> point = SelectedPoint(kSelectToDeleteId, unit);
    if (!point)
        return;
    const int channel = m_nSelectedRow;
    // A startup parameter can lift the ban on deleting points that are still referenced; without
    // the application object the ban holds.
    const bool allowReferenced = App() && App()->GetStartupParameters().allowDeletingReferencedItems != 0;
    if (!allowReferenced && point->GetReferenceCount() > 0) {
        NxMessageBox(kReferencedId, MB_OK);
        return;
    }
    // The removal goes by the channel stored in the point, while the selected row is used only to
    // restore the selection afterwards.
    if (!NxUnitItemRemoval::RemoveChannelItem(*unit, point->GetChannel()))
        return;
    TellUnitList();
    FillList(channel);
    m_ui->pointList->setFocus();
}

void NxDlgConfigurePoint::OnAutoAdd() {
    NxMessageBeep(0xFFFFFFFFu);
}

void NxDlgConfigurePoint::OnMoveTo() {
    if (IsOnline() || m_nSelectedRow < 0 || m_Rows[m_nSelectedRow] < 0)
        return;
    std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(m_nUnitId);
    if (!unit)
        return;
    const int channel = m_nSelectedRow;
    const int pointId = m_Rows[channel];
    const NxIoSlot* slot = unit->GetChannelSlot(channel);
    // A channel without a slot gives an empty mask, and the dialog is then opened with no kind
    // bits set.
    const NxTypeMask kind = slot ? slot->m_Mask : NxTypeMask();
    // Asked only for points of analog units. Use by a PID loop or by an event reaction is enough
    // to set it to 1, and the user must then accept the restriction before the dialog opens with
    // it.
    int restricted = 0;
    if (IsAnalogUnit(*unit))
        restricted =
            NxMovePositions::UsedByPidLoop(pointId, kind) || NxMovePositions::UsedByEventReaction(pointId);
    if (restricted && NxMessageBox(kSameUnitOnlyId, MB_OKCANCEL) != IDOK)
        return;
    NxDlgMovePoint dialog(this, m_nUnitId, pointId, kind, restricted, /*copy=*/0, /*moduleMode=*/0, channel);
    if (dialog.exec() == QDialog::Accepted)
        FillList(channel);
    UpdateButtons();
    m_ui->pointList->setFocus();
}

void NxDlgConfigurePoint::OnDoubleClick() {
    // A partner row is neither free nor a point, so it starts neither Add nor Modify.
    if (m_nSelectedRow < 0 || m_Rows[m_nSelectedRow] == kPartnerRow)
        return;
    if (m_Rows[m_nSelectedRow] == kFreeRow)
        OnAdd();
    else
        OnModify();
}

// ---- Moving along the channels ----

void NxDlgConfigurePoint::OnSpin(int delta) {
    if (m_nSelectedRow < 0 || IsOnline())
        return;
    std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(m_nUnitId);
    if (!unit)
        return;
    std::unique_ptr<NxIoPoint> point = FetchPoint(m_Rows[m_nSelectedRow], *unit);
    if (!point)
        return;
    // Analog points always move as one channel. Digital points take the width of their module
    // type, and without a type the move is given up, since the space needed is unknown.
    int width = 1;
    if (IsDigitalPoint(*point)) {
        const NxIoModuleDefinition* type = ModuleTypeOf(*point);
        if (!type)
            return;
        width = type->GetChannelCount();
    }
    const int direction = delta <= 0 ? -1 : +1;
    int target = -1;
    // Two-channel modules need a free pair, and having none is reported to the user. Other widths,
    // four channels included, go through FindMoveTarget and stop silently when it finds nothing.
    if (width == 2) {
        target = FindFreePair(*unit, point->GetChannel(), direction);
        if (target < 0) {
            NxMessageBox(kTwoChannelsId, MB_OK);
            return;
        }
        // Clearing the lowest bit puts the point on the even channel of its pair: 5 becomes 4, and
        // 4 stays 4.
        target &= ~1;
    } else {
        target = FindMoveTarget(*unit, m_Rows, m_nSelectedRow, direction);
        if (target < 0)
            return;
    }
    // Captures unit, point and target by reference, so it must run before this method returns;
    // only Result::done counts as success.
    const auto move = [&] {
        return NxIoPointMove::AlongUnit(*unit, *point, target) == NxIoPointMove::Result::done;
    };
    if (!MoveSelectedItem(point->GetTypeMask(), target, move, kMoveRefusedText))
        return;
    // A full rebuild rather than two changed rows, because a move of a wider module also affects
    // its partner channels.
    FillList(target);
    m_ui->pointList->setFocus();
}

// Picks the control that follows the list from what the selected row allows: Close for a partner
// row, Add for a free channel. For a point, the Move button's state stands for "not online": if it
// is enabled the spin control comes next, otherwise Modify.
QWidget* NxDlgConfigurePoint::NextAfterList() const {
    if (!HasSelection())
        return nullptr;
    const int data = m_Rows[m_nSelectedRow];
    if (data == kPartnerRow)
        return m_ui->closeButton;
    if (data == kFreeRow)
        return m_ui->addButton;
    return m_ui->moveButton->isEnabled() ? static_cast<QWidget*>(m_ui->moveSpin) : m_ui->modifyButton;
}
