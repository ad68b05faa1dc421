/*
 * Lists the channels of one I/O unit as rows and lets the user add, edit, delete and move the
 * points on them. Choosing a unit refills the list, and m_Rows keeps one value per channel beside
 * it: a point id, kFreeRow or kPartnerRow. The commands use m_nCurrentChannel and m_Rows to find
 * the point, fetch unit and point afresh, and rebuild the rows after a change. UpdateButtons has
 * to follow a change of the selection, since it sets which commands are enabled. In online mode
 * adding, deleting and moving are refused.
 */
#include "ui/points/NxDlgConfigurePoint.h"

#include "application/NxIoPointRelocation.h"
#include "application/NxLumenApp.h"
#include "core/MessageService.h"
#include "database/NxDataDude.h"
#include "definitions/NxAnalogModuleDefinition.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxDigitalModuleDefinition.h"
#include "definitions/NxIoUnitDefinitionList.h"
#include "io/NxIoAccess.h"
#include "io/NxIoPoint.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitKinds.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "strategy/CStrategyDoc.h"
#include "ui/controls/NxMessageBeep.h"
#include "ui/points/NxDlgMovePoint.h"
#include "ui/points/NxMovePositions.h"
#include "ui/points/NxOlderPointRows.h"
#include "ui_NxDlgConfigurePoint.h"

#include <QKeyEvent>
#include <QScrollBar>

namespace {

using namespace NxOlderPointRows;

// String ids: 165, 166 and 347 name the saved window position and column widths, the others are
// texts of message boxes.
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

// The top four bits of word 0 mark digital points and the two low bits of word 1 analog ones;
// ModuleTypeOf splits each group into inputs and outputs.
const NxTypeMask kDigitalPoints(0xF0000000u, 0, 0, 0, 0);
const NxTypeMask kAnalogPoints(0, 0x3, 0, 0, 0);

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
    const NxTypeMask kind = point.GetTypeMask();
    const int id = point.GetDefinitionId();
    // For example, 0x40000000 in word 0 looks in the digital inputs and 0x10000000 in the digital
    // outputs; a mask with none of the tested bits gives null.
    if (kind.GetWord(0) & 0xC0000000u)
        return lists->m_DigitalInputs.FindById(id);
    if (kind.GetWord(0) & 0x30000000u)
        return lists->m_DigitalOutputs.FindById(id);
    if (kind.GetWord(1) & 0x1)
        return lists->m_AnalogInputs.FindById(id);
    if (kind.GetWord(1) & 0x2)
        return lists->m_AnalogOutputs.FindById(id);
    return nullptr;
}

bool IsDigitalPoint(const NxIoPoint& point) {
    return (point.GetTypeMask().GetWord(0) & 0xF0000000u) != 0;
}

// The 0 for an unknown type makes FillsItsModule answer false, so no channel group is touched for
// it.
int ChannelCountOf(const NxIoPoint& point) {
    const NxIoModuleDefinition* type = ModuleTypeOf(point);
    return type ? type->GetChannelCount() : 0;
}

// The older modules whose points fill (or share the type of) every channel of their module.
bool FillsItsModule(const NxIoPoint& point) {
    const int id = point.GetDefinitionId();
    // A digital point with id 650 on a four-channel module qualifies; the same id on a one-channel
    // module does not.
    if (IsDigitalPoint(point))
        return id >= 600 && id <= 799 && (ChannelCountOf(point) == 2 || ChannelCountOf(point) == 4);
    return id >= 1000 && id <= 1199 && ChannelCountOf(point) == 2;
}

} // namespace

// A preselectedPointId of -1 means none. A parent that implements NxIoUnitChangeNotify is told of
// unit changes; see Notify.
NxDlgConfigurePoint::NxDlgConfigurePoint(QWidget* parent, int unitId, int preselectedPointId)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgConfigurePoint>()),
      m_nUnitId(unitId), m_nPreselectedPointId(preselectedPointId) {
    m_ui->setupUi(this);
    m_ui->autoAddButton->hide();
    m_ui->pointList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_ui->pointList->setSelectionMode(QAbstractItemView::SingleSelection);
    // The filter sees the list's keys first, because Delete, Tab and Backtab are handled in
    // eventFilter and not by the view.
    m_ui->pointList->installEventFilter(this);
    connect(m_ui->addButton, &QPushButton::clicked, this, &NxDlgConfigurePoint::OnAdd);
    connect(m_ui->modifyButton, &QPushButton::clicked, this, &NxDlgConfigurePoint::OnModify);
    connect(m_ui->deleteButton, &QPushButton::clicked, this, &NxDlgConfigurePoint::OnDelete);
    connect(m_ui->autoAddButton, &QPushButton::clicked, this, &NxDlgConfigurePoint::OnAutoAdd);
    connect(m_ui->moveButton, &QPushButton::clicked, this, &NxDlgConfigurePoint::OnMoveTo);
    connect(m_ui->unitCombo, &QComboBox::activated, this, &NxDlgConfigurePoint::OnUnitChanged);
    connect(m_ui->pointList, &QAbstractItemView::doubleClicked, this, &NxDlgConfigurePoint::OnDoubleClick);
    connect(m_ui->moveSpin, &QAbstractSlider::actionTriggered, this, &NxDlgConfigurePoint::OnSpinAction);
    connect(m_ui->closeButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->helpButton, &QPushButton::clicked, this, [this] { OnCommandHelp(); });
}

NxDlgConfigurePoint::~NxDlgConfigurePoint() = default;

CStrategyDoc* NxDlgConfigurePoint::Document() const {
    return App() ? App()->GetStrategyDoc() : nullptr;
}

bool NxDlgConfigurePoint::IsOnline() const {
    return App() && App()->GetMode() == NxAppCore::modeOnline;
}

// Null when the parent does not implement the interface; OnDelete tests for that before using it.
NxIoUnitChangeNotify* NxDlgConfigurePoint::Notify() const {
    return dynamic_cast<NxIoUnitChangeNotify*>(parentWidget());
}

void NxDlgConfigurePoint::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    FillUnitCombo();
    FillPointList(0);
    // Connecting after the first fill keeps OnSelectionChanged out of it; SelectChannel sets
    // m_nCurrentChannel itself, so nothing is lost.
    connect(m_ui->pointList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &NxDlgConfigurePoint::OnSelectionChanged);
    int start = -1;
    // An id of -1 skips the search, and the start < 0 test stops it at the lowest channel that
    // matches.
    for (size_t c = 0; m_nPreselectedPointId != -1 && c < m_Rows.size() && start < 0; ++c)
        if (m_Rows[c] == m_nPreselectedPointId)
            start = static_cast<int>(c);
    // The fallback is a free channel, searched for from 0 with step +1; if there is none, row 0
    // stays selected from the fill above.
    if (start < 0)
        start = FindFreeChannel(m_Rows, 0, +1);
    if (start >= 0)
        SelectChannel(start);
    // Set only after the first fill: until then BuildColumns must not save widths, as no columns
    // have been shown yet.
    m_bInitialised = 1;
    RestoreWindowPosition(NxStrings::Get(kPlaceNameId), false);
    if (IsOnline()) {
        // Modify is not in this list, so points can still be opened in online mode.
        m_LockedControls = {kAddId, kDeleteId, kAutoAddId, kMoveToId};
        DisableLockedControls();
    }
    UpdateButtons();
    m_ui->pointList->setFocus();
}

// Widths are stored under the name of the column set on screen, so digital and analog units keep
// separate layouts.
void NxDlgConfigurePoint::OnDestroy() {
    SaveWindowPosition(NxStrings::Get(kPlaceNameId));
    SaveListColumnWidths(
        kListId, NxStrings::Get(m_bDigitalColumns ? kDigitalColumnsNameId : kAnalogColumnsNameId), kListKind);
}

// ---- The unit and its rows ----

void NxDlgConfigurePoint::FillUnitCombo() {
    QComboBox& combo = *m_ui->unitCombo;
    combo.clear();
    NxDataDude* database = NxIoAccess::Database();
    std::unique_ptr<NxLumenItem> item;
    // Without a database found starts at 0, so the loop ends before GetNextItem could be called on
    // null.
    for (int found =
             database ? database->GetFirstItem(item, NxIoUnitKinds::AllUnits(), NxScopeStrategy, -1, 0) : 0;
         found && item;
         found = database->GetNextItem(item, NxIoUnitKinds::AllUnits(), NxScopeStrategy, -1, 0)) {
        const auto* unit = dynamic_cast<const NxIoUnit*>(item.get());
        const NxTypeMask kind = unit ? unit->GetTypeMask() : NxTypeMask();
        // Together the two masks are 0xFCFC0330; a unit with one of those bits in word 2, or
        // anything in word 4, is not offered here.
        if (!unit || (kind.GetWord(2) & (0xFCE80330u | 0x140000u)) || kind.GetWord(4) != 0)
            continue;
        combo.addItem(NxCodePage::ToQString(unit->GetName()), unit->GetId());
    }
    // An unknown m_nUnitId falls back to the first unit. The member is then set from the combo so
    // that both agree, and becomes -1 when the combo is empty.
    const int index = combo.findData(m_nUnitId);
    combo.setCurrentIndex(index >= 0 ? index : combo.count() > 0 ? 0 : -1);
    m_nUnitId = combo.currentIndex() >= 0 ? combo.currentData().toInt() : -1;
    ShowUnitType();
}

// A missing unit shows "Type Unknown", while a unit without a matching definition leaves the field
// empty.
void NxDlgConfigurePoint::ShowUnitType() {
    std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(m_nUnitId);
    if (!unit) {
        m_ui->typeEdit->setText("Type Unknown");
        return;
    }
    NxDefinitionLists* lists = NxIoAccess::Definitions();
    const NxIoUnitAddressDefinition* definition =
        lists ? lists->m_IoUnits.FindByCode(unit->GetDefinitionId()) : nullptr;
    m_ui->typeEdit->setText(definition ? NxCodePage::ToQString(definition->GetName()) : QString());
}

void NxDlgConfigurePoint::OnUnitChanged() {
    m_nUnitId = m_ui->unitCombo->currentData().toInt();
    FillPointList(0);
    ShowUnitType();
}

// After opening, this runs only when the kind of unit changes, so the columns still on screen are
// of the other kind. Switching to digital therefore saves the current widths under the analog name
// (347) and restores those under the digital name (166).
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

// The unit's kind chooses the mask, so on a digital unit only digital points are looked for. The
// result belongs to the caller.
std::unique_ptr<NxIoPoint> NxDlgConfigurePoint::FetchPoint(int id, const NxIoUnit& unit) const {
    std::unique_ptr<NxLumenItem> item =
        NxIoAccess::FindStrategyItem(id, IsDigitalUnit(unit) ? kDigitalPoints : kAnalogPoints);
    auto* point = dynamic_cast<NxIoPoint*>(item.get());
    if (!point)
        return nullptr;
    // Ownership passes to the returned pointer only after the cast has succeeded; on a failed cast
    // item still frees the object.
    item.release();
    return std::unique_ptr<NxIoPoint>(point);
}

// Rebuilds the rows from the stored unit and selects selectRow. Row number, channel and index in
// m_Rows are the same number, which the other methods depend on.
void NxDlgConfigurePoint::FillPointList(int selectRow) {
    NxListViewControl& list = *m_ui->pointList;
    std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(m_nUnitId);
    // Without a unit the rows, m_Rows and the current channel are cleared together, so that no
    // stale index remains.
    if (!unit) {
        list.DeleteAllRows();
        m_Rows.clear();
        m_nCurrentChannel = -1;
        UpdateButtons();
        return;
    }
    const bool digital = IsDigitalUnit(*unit);
    // Once the dialog is open, columns are rebuilt only for another kind of unit, which keeps the
    // widths in place between units of one kind.
    if (!m_bInitialised || digital != (m_bDigitalColumns != 0))
        BuildColumns(digital);
    list.DeleteAllRows();
    // Sized before SelectChannel runs, which checks its argument against m_Rows; a negative point
    // count gives an empty list.
    m_Rows.assign(std::max(unit->GetNumPts(), 0), kFreeRow);
    for (int channel = 0; channel < unit->GetNumPts(); ++channel) {
        const NxIoSlot* slot = unit->GetChannelSlot(channel);
        std::unique_ptr<NxLumenItem> item;
        if (slot && !slot->IsEmpty()) {
            // As an unsigned test, 0x10000000 or more means that one of the top four bits is set,
            // the same bits as in kDigitalPoints. An empty slot leaves item null, and MakeRow then
            // gets no point.
            if (slot->m_Mask.GetWord(0) >= 0x10000000u)
                item = NxIoAccess::FindStrategyItem(slot->m_nId, kDigitalPoints);
            else if (slot->m_Mask.GetWord(1) & 0x3)
                item = NxIoAccess::FindStrategyItem(slot->m_nId, kAnalogPoints);
        }
        const Row row = MakeRow(*unit, channel, dynamic_cast<const NxIoPoint*>(item.get()));
        list.InsertRow(channel, ToQ(row.texts), false, row.data, -1);
        m_Rows[channel] = row.data;
    }
    SelectChannel(selectRow);
}

// Refreshes a single row without a refill, keeping the list and m_Rows in step. A channel outside
// the current rows is ignored.
void NxDlgConfigurePoint::SetRow(int channel, const NxIoUnit& unit, const NxIoPoint* point) {
    if (channel < 0 || channel >= static_cast<int>(m_Rows.size()))
        return;
    const Row row = MakeRow(unit, channel, point);
    m_ui->pointList->SetRow(channel, ToQ(row.texts), false, row.data, -1);
    m_Rows[channel] = row.data;
}

// Sets m_nCurrentChannel directly and does not rely on the selection signal, which is not
// connected during the first fill. An out-of-range channel leaves no current channel and returns
// false.
bool NxDlgConfigurePoint::SelectChannel(int channel) {
    if (channel < 0 || channel >= static_cast<int>(m_Rows.size())) {
        m_nCurrentChannel = -1;
        UpdateButtons();
        return false;
    }
    m_ui->pointList->SelectRow(channel);
    m_nCurrentChannel = channel;
    UpdateButtons();
    return true;
}

void NxDlgConfigurePoint::OnSelectionChanged() {
    m_nCurrentChannel = m_ui->pointList->GetSelectedIndex();
    UpdateButtons();
}

void NxDlgConfigurePoint::UpdateButtons() {
    // One below kPartnerRow stands for no selected row, which keeps that case apart from a partner
    // row.
    const int data = m_nCurrentChannel >= 0 && m_nCurrentChannel < static_cast<int>(m_Rows.size())
                         ? m_Rows[m_nCurrentChannel]
                         : kPartnerRow - 1;
    const bool online = IsOnline();
    const bool free = data == kFreeRow && !online;
    const bool point = data >= 0;
    bool spin = false;
    // The unit is fetched only for a point that may move, since this runs on every selection
    // change. The search goes in the +1 direction; OnSpin searches again in the direction chosen.
    if (point && !online)
        if (std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(m_nUnitId))
            spin = FindMoveTarget(*unit, m_Rows, m_nCurrentChannel, +1) >= 0;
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
    if (!unit || IsOnline() || m_nCurrentChannel < 0)
        return;
    const int channel = m_nCurrentChannel;
    // A negative id means that no point was added, and the list is then left as it is.
    const int id = NxIoPoint::AddPointAtChannel(m_nUnitId, channel, Notify());
    if (id >= 0) {
        std::unique_ptr<NxIoPoint> point = FetchPoint(id, *unit);
        // The group is filled before the list is rebuilt, so that the new rows already show it.
        if (point && FillsItsModule(*point))
            point->FillChannelGroup();
        FillPointList(channel);
        // Going on to the next free channel lets the user add points one after another; if none is
        // found, the channel just filled stays selected.
        const int next = FindFreeChannel(m_Rows, channel, +1);
        SelectChannel(next >= 0 ? next : channel);
    }
    UpdateButtons();
    m_ui->pointList->setFocus();
}

// Unlike adding, deleting and moving, this also runs in online mode.
void NxDlgConfigurePoint::OnModify() {
    if (m_nCurrentChannel < 0) {
        NxMessageBox(kSelectToModifyId, MB_OK);
        return;
    }
    std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(m_nUnitId);
    if (!unit || (!IsDigitalUnit(*unit) && !IsAnalogUnit(*unit)))
        return;
    const int channel = m_nCurrentChannel;
    std::unique_ptr<NxIoPoint> point = FetchPoint(m_Rows[channel], *unit);
    if (!point)
        return;
    const int id = point->EditPointAtChannel(m_nUnitId, channel);
    if (id >= 0) {
        std::unique_ptr<NxIoPoint> edited = FetchPoint(id, *unit);
        // The question is put to the point as stored after the edit, since its type decides
        // whether the channel group must be brought in line.
        if (edited && FillsItsModule(*edited))
            edited->SyncChannelGroup();
        FillPointList(channel);
    }
    UpdateButtons();
    m_ui->pointList->setFocus();
}

void NxDlgConfigurePoint::OnDelete() {
    // Checked here as well as in UpdateButtons, because the Delete key reaches this method without
    // the button.
    if (IsOnline())
        return;
    if (m_nCurrentChannel < 0) {
        NxMessageBox(kSelectToDeleteId, MB_OK);
        return;
    }
    std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(m_nUnitId);
    NxDataDude* database = NxIoAccess::Database();
    if (!unit || !database || (!IsDigitalUnit(*unit) && !IsAnalogUnit(*unit)))
        return;
    const int channel = m_nCurrentChannel;
    std::unique_ptr<NxIoPoint> point = FetchPoint(m_Rows[channel], *unit);
    if (!point)
        return;
    const bool allowReferenced = App() && App()->GetStartupParameters().allowDeletingReferencedItems != 0;
    if (!allowReferenced && point->GetReferenceCount() > 0) {
        NxMessageBox(kReferencedId, MB_OK);
        return;
    }
    // The database hands the object over in removed. If it gives none, the method stops before the
    // unit is changed, so slot and point stay consistent.
    std::unique_ptr<NxLumenItem> removed;
    database->RemoveItem(removed, point->GetId(), point->GetTypeMask(), Document(), 1, NxScopeStrategy, -1);
    if (!removed)
        return;
    // The slot is released and the unit stored before the parent is notified, so that it finds the
    // new state.
    unit->DetachPoint(point->GetTypeMask(), point->GetChannel(), point->GetDefinitionId());
    database->UpdateItem(*unit, Document(), 0, NxScopeStrategy, -1, 0, 0);
    if (NxIoUnitChangeNotify* notify = Notify())
        notify->OnIoUnitChanged(m_nUnitId);
    if (CStrategyDoc* document = Document()) {
        // Ownership moves to the document; without a document the object is freed when the method
        // returns.
        document->AddDeletedItem(std::move(removed));
        document->SetModifiedFlag(1);
        document->SetNeedsCompile(1);
    }
    FillPointList(channel);
    m_ui->pointList->setFocus();
}

void NxDlgConfigurePoint::OnAutoAdd() {
    NxMessageBeep(0xFFFFFFFFu);
}

void NxDlgConfigurePoint::OnMoveTo() {
    // Negative row values are free or partner rows, which have no point id to move.
    if (IsOnline() || m_nCurrentChannel < 0 || m_Rows[m_nCurrentChannel] < 0)
        return;
    std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(m_nUnitId);
    if (!unit)
        return;
    const int channel = m_nCurrentChannel;
    const int pointId = m_Rows[channel];
    const NxIoSlot* slot = unit->GetChannelSlot(channel);
    const NxTypeMask kind = slot ? slot->m_Mask : NxTypeMask();
    int restricted = 0;
    // Only on analog units is the point looked up in PID loops and event reactions. If one uses
    // it, the move goes on only after OK, and the dialog is told through restricted.
    if (IsAnalogUnit(*unit))
        restricted =
            NxMovePositions::UsedByPidLoop(pointId, kind) || NxMovePositions::UsedByEventReaction(pointId);
    if (restricted && NxMessageBox(kSameUnitOnlyId, MB_OKCANCEL) != IDOK)
        return;
    NxDlgMovePoint dialog(this, m_nUnitId, pointId, kind, restricted, /*copy=*/0, /*moduleMode=*/0, channel);
    if (dialog.exec() == QDialog::Accepted)
        FillPointList(channel);
    UpdateButtons();
    m_ui->pointList->setFocus();
}

void NxDlgConfigurePoint::OnDoubleClick() {
    // Partner rows do nothing on a double click. OnAdd and OnModify make their own checks of mode
    // and unit.
    if (m_nCurrentChannel < 0 || m_Rows[m_nCurrentChannel] == kPartnerRow)
        return;
    if (m_Rows[m_nCurrentChannel] == kFreeRow)
        OnAdd();
    else
        OnModify();
}

// ---- Moving along the channels ----

void NxDlgConfigurePoint::OnSpinAction(int action) {
    // A page step counts as a single step. Qt emits actionTriggered before the slider's value
    // takes the new position, so resetting the position below also keeps the value at 0.
    if (action == QAbstractSlider::SliderSingleStepAdd || action == QAbstractSlider::SliderPageStepAdd)
        OnSpin(+1);
    else if (action == QAbstractSlider::SliderSingleStepSub || action == QAbstractSlider::SliderPageStepSub)
        OnSpin(-1);
    // The bar only carries the arrows: it goes back to the middle after every step.
    m_ui->moveSpin->setSliderPosition(0);
}

void NxDlgConfigurePoint::OnSpin(int delta) {
    if (m_nCurrentChannel < 0 || IsOnline())
        return;
    std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(m_nUnitId);
    if (!unit)
        return;
    std::unique_ptr<NxIoPoint> point = FetchPoint(m_Rows[m_nCurrentChannel], *unit);
    if (!point)
        return;
    int width = 1;
    if (IsDigitalPoint(*point)) {
        const NxIoModuleDefinition* type = ModuleTypeOf(*point);
        if (!type)
            return;
        width = type->GetChannelCount();
    }
    const int direction = delta <= 0 ? -1 : +1;
    int target = -1;
    // A two-channel module needs an even-numbered channel and its neighbour. Clearing the lowest
    // bit gives the even one: a target of 5 becomes 4, and 4 stays 4.
    if (width == 2) {
        target = FindFreePair(*unit, point->GetChannel(), direction);
        if (target < 0) {
            NxMessageBox(kTwoChannelsId, MB_OK);
            return;
        }
        target &= ~1;
    } else {
        target = FindMoveTarget(*unit, m_Rows, m_nCurrentChannel, direction);
        if (target < 0)
            return;
    }
    // A true result stops the move before anything has been changed.
    if (CStrategyDoc* document = Document())
        if (document->ConfirmReuseOfDeletedLocation(point->GetTypeMask(), m_nUnitId, target))
            return;
    // The local unit has been altered even when the move is refused, so the rows are rebuilt from
    // the stored one.
    if (!MovePointTo(*unit, *point, target)) {
        NxMessageBox(kMoveRefusedText, MB_OK | MB_ICONEXCLAMATION);
        FillPointList(m_nCurrentChannel);
        return;
    }
    FillPointList(target);
    m_ui->pointList->setFocus();
}

// Works on clones, so point itself stays unchanged. The copy in before must be taken ahead of the
// detach, as CommitPointMoves is given the unit's earlier state beside the new one.
bool NxDlgConfigurePoint::MovePointTo(NxIoUnit& unit, NxIoPoint& point, int target) {
    const NxIoUnit before(unit);
    std::vector<NxMovedPoint> moves(1);
    NxMovedPoint& move = moves.front();
    move.original.reset(static_cast<NxIoPoint*>(point.Clone().release()));
    move.moved.reset(static_cast<NxIoPoint*>(point.Clone().release()));
    NxIoPoint& moved = *move.moved;
    // The old channel is released before the new one is taken, using point, which still holds the
    // old channel number.
    unit.DetachPoint(point.GetTypeMask(), point.GetChannel(), point.GetDefinitionId());
    moved.SetChannel(target);
    // On units with either of these word 2 bits the moved point takes the type id found on the
    // target channel. This comes before AttachPoint, which is given that id.
    if (unit.GetTypeMask().GetWord(2) & (0x2000u | 0x20000u))
        if (const NxIoModuleDefinition* shared = unit.GetChannelDefinition(target))
            moved.SetDefinitionId(shared->GetId());
    unit.AttachPoint(moved.GetTypeMask(), moved.GetId(), target, moved.GetDefinitionId());
    // A refused commit returns before the flags below are set, so this method does not mark the
    // strategy as modified for a failed move.
    if (!CommitPointMoves(moves, unit, nullptr, before, Document()))
        return false;
    if (CStrategyDoc* document = Document()) {
        document->SetModifiedFlag(1);
        document->SetNeedsCompile(1);
    }
    return true;
}

bool NxDlgConfigurePoint::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_ui->pointList || event->type() != QEvent::KeyPress)
        return NxLumenDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Delete) {
        // Read from the list again, so that Delete acts on the row the user sees selected.
        m_nCurrentChannel = m_ui->pointList->GetSelectedIndex();
        OnDelete();
        return true;
    }
    if (key->key() == Qt::Key_Backtab) {
        m_ui->unitCombo->setFocus();
        return true;
    }
    // Tab goes to the control that suits the row: Close for a partner row, Add for a free one, and
    // for a point the move arrows, or Modify when moving is disabled, as in online mode. Returning
    // true keeps the view from acting on the key as well.
    if (key->key() == Qt::Key_Tab && m_nCurrentChannel >= 0) {
        const int data = m_Rows[m_nCurrentChannel];
        QWidget* next = data == kPartnerRow             ? static_cast<QWidget*>(m_ui->closeButton)
                        : data == kFreeRow              ? static_cast<QWidget*>(m_ui->addButton)
                        : m_ui->moveButton->isEnabled() ? static_cast<QWidget*>(m_ui->moveSpin)
                                                        : static_cast<QWidget*>(m_ui->modifyButton);
        next->setFocus();
        return true;
    }
    return NxLumenDialog::eventFilter(watched, event);
}
