/*
 * Shows one I/O unit as a tree of module and channel rows and lets the user add, modify and delete
 * them. The dialog owns a working copy of the unit, while the tree model holds a plain pointer to
 * it, so both must change together. A row's record steers the commands: m_bModule tells whether
 * m_nPosition is a module position or a channel number, and an m_nId of -1 marks a free place. A
 * command typically opens an editor, brings the unit copy up to date, refreshes the affected rows,
 * and then updates the selection, buttons and layout.
 */
#include "ui/iounits/NxDlgConfigurePoint2.h"

#include "application/NxLumenApp.h"
#include "core/MessageService.h"
#include "core/NxTypeMaskWords.h"
#include "core/uihooks/IoUiHooks.h"
#include "definitions/NxDefinitionLists.h"
#include "io/NxIoAccess.h"
#include "io/NxIoPoint.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitKinds.h"
#include "io/NxUnitItemRemoval.h"
#include "items/NxSerialChannel.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "strategy/CStrategyDoc.h"
#include "ui/controls/NxBalloon.h"
#include "ui/iounits/NxDlgAutoAddModules.h"
#include "ui/iounits/NxDlgConTRAXL3.h"
#include "ui/iounits/NxDlgConfigureDEX.h"
#include "ui/iounits/NxDlgConfigureModule.h"
#include "ui/iounits/NxModPtTreeModel.h"
#include "ui_NxDlgConfigurePoint2.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>

#include <algorithm>

namespace words = NxTypeMaskWords;

namespace {

// Restoring in OnInitDialog and saving in OnDestroy must use the same names, or the remembered
// position and widths are not found again.
constexpr const char* kPlaceName = "Configure I/O Point 2";
constexpr const char* kColumnsName = "Configure I/O Point 2 List";
constexpr int kListKind = 0;
// These are lower limits in pixels, indexed by model column; the constructor widens a column whose
// title or kind text needs more.
constexpr int kColumnWidths[NxModPtTreeModel::kColumnCount] = {250, 90, 100, 70, 65, 65, 65, 300};
// The room a cell takes beside its text: its margins on both sides and the elision's slack.
constexpr int kCellPadding = 16;
// The channel range of a power module follows from its position: position 2 covers channels 128 to
// 191.
constexpr int kPowerModuleChannels = 64;
constexpr const char* kNoteTitle = "KORA-ZEL-M10 Information";
constexpr int kNoteTextId = 3028;

NxLumenApp* App() {
    return NxGetApp();
}

// Modules of these two kinds are edited as a whole through NxDlgConTRAXL3, so the commands test
// for them before treating a channel as a single point.
bool IsPowerModule(int moduleId) {
    return moduleId == NxModPtTreeModel::kPowerModuleId || moduleId == NxDlgConTRAXL3::kRemotePowerModuleId;
}

// The whole word is compared, so a mask with further bits set in word 1 does not count as serial
// here.
bool IsSerialMask(const NxTypeMask& mask) {
    return mask.GetWord(1) == words::kSerialChannel;
}

} // namespace

// Takes ownership of the unit, and keeps its id separately because ReloadUnit looks the unit up
// again by id. The model and the copy menu are children of the dialog, so Qt deletes them with it.
// The tree gets its rows in OnInitDialog, not here.
NxDlgConfigurePoint2::NxDlgConfigurePoint2(QWidget* parent, int unitId, std::unique_ptr<NxIoUnit> unit)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgConfigurePoint2>()),
      m_nUnitId(unitId), m_pUnit(std::move(unit)), m_pModel(new NxModPtTreeModel(this)),
      m_pCopyMenu(new QMenu(this)) {
    m_ui->setupUi(this);
    m_ui->autoAddButton->hide();
    m_ui->scanButton->hide();
    m_ui->hardwareNoteButton->hide();
    m_ui->moduleTree->setModel(m_pModel);
    // Lets eventFilter see the Delete key before the tree does.
    m_ui->moduleTree->installEventFilter(this);
    m_ui->moduleTree->setIconSize(QSize(18, 18));
    m_ui->moduleTree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ui->moduleTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_ui->moduleTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A column starts wide enough for its title ("Public Access" needs more than its 65 pixels
    // in most fonts); remembered widths replace these when the dialog is shown.
    // The kind column also fits the longest module kind ("Analog Output" needs more than 90).
    const QHeaderView& header = *m_ui->moduleTree->header();
    // The widest kind text decides the minimum for column 1: a text of 88 pixels gives 88 + 16 =
    // 104, which wins over the 90 in the table.
    int kindWidth = 0;
    for (const QString& kind : NxModPtTreeModel::ModuleKindTexts())
        kindWidth =
            std::max(kindWidth, m_ui->moduleTree->fontMetrics().horizontalAdvance(kind) + kCellPadding);
    for (int column = 0; column < NxModPtTreeModel::kColumnCount; ++column)
        m_ui->moduleTree->setColumnWidth(
            column,
            std::max({kColumnWidths[column], header.sectionSizeHint(column), column == 1 ? kindWidth : 0}));
    connect(m_ui->addButton, &QPushButton::clicked, this, &NxDlgConfigurePoint2::OnAdd);
    connect(m_ui->modifyButton, &QPushButton::clicked, this, &NxDlgConfigurePoint2::OnModify);
    connect(m_ui->deleteButton, &QPushButton::clicked, this, &NxDlgConfigurePoint2::OnDelete);
    connect(m_ui->expandButton, &QPushButton::clicked, this, &NxDlgConfigurePoint2::OnExpandAll);
    connect(m_ui->collapseButton, &QPushButton::clicked, this, &NxDlgConfigurePoint2::OnCollapseAll);
    connect(m_ui->scanButton, &QPushButton::clicked, this, &NxDlgConfigurePoint2::OnScanForNewModules);
    connect(m_ui->moveButton, &QPushButton::clicked, this, &NxDlgConfigurePoint2::OnMoveTo);
    connect(m_pCopyMenu->addAction("To Specific..."), &QAction::triggered, this,
            &NxDlgConfigurePoint2::OnCopyToSpecific);
    connect(m_pCopyMenu->addAction("Fill in Module"), &QAction::triggered, this,
            &NxDlgConfigurePoint2::OnFillInModule);
    connect(m_pCopyMenu->addAction("Fill in I/O Unit"), &QAction::triggered, this,
            &NxDlgConfigurePoint2::OnFillInUnit);
    // With a menu attached, pressing the button opens the menu, so the copy commands hang on the
    // menu's actions and not on the button's clicked signal.
    m_ui->copyButton->setMenu(m_pCopyMenu);
    connect(m_ui->hardwareNoteButton, &QAbstractButton::clicked, this, &NxDlgConfigurePoint2::OnHardwareNote);
    connect(m_ui->moduleTree, &QAbstractItemView::doubleClicked, this, &NxDlgConfigurePoint2::OnDoubleClick);
    WireStandardButtons();
}

NxDlgConfigurePoint2::~NxDlgConfigurePoint2() = default;

// Hands the unit to the caller. The model lets go of its pointer first, since the caller may
// destroy the unit while the dialog still exists. Afterwards m_pUnit is null, and commands such as
// OnAdd and OnDelete return without doing their work.
std::unique_ptr<NxIoUnit> NxDlgConfigurePoint2::TakeUnit() {
    m_pModel->SetUnit(nullptr);
    return std::move(m_pUnit);
}

// Without an application object the answer is false, the same as for any mode other than online.
bool NxDlgConfigurePoint2::IsOnline() const {
    return App() && App()->GetMode() == NxAppCore::modeOnline;
}

// queryKeyboardModifiers asks for the state of the keys at this moment; keyboardModifiers would
// give the state as of the last event Qt received.
bool NxDlgConfigurePoint2::IsModifierKeyDown() const {
    return (QApplication::queryKeyboardModifiers() &
            (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != Qt::NoModifier;
}

void NxDlgConfigurePoint2::OnInitDialog() {
    // Holding Shift, Ctrl or Alt while the dialog opens hides the empty channels. The keys are
    // read before anything else, because the user may release them during the set-up.
    const bool modifier = IsModifierKeyDown();
    NxLumenDialog::OnInitDialog();
    RestoreWindowPosition(kPlaceName, false);
    m_pModel->SetShowEmptyChannels(!modifier);
    if (m_pUnit) {
        m_ui->unitNameEdit->setText(NxCodePage::ToQString(m_pUnit->GetName()));
        NxDefinitionLists* lists = NxIoAccess::Definitions();
        const NxIoUnitAddressDefinition* definition =
            lists ? lists->m_IoUnits.FindByCode(m_pUnit->GetDefinitionId()) : nullptr;
        // With a unit but no matching definition, the type field keeps the text it has from the
        // form.
        if (definition)
            m_ui->typeEdit->setText(NxCodePage::ToQString(definition->GetName()));
    } else {
        m_ui->typeEdit->setText("Type Unknown");
    }
    m_ui->hardwareNoteButton->SetIconResource(977, 16, false);
    // The model needs the unit before BuildTree, since the rows describe that unit's modules and
    // channels.
    m_pModel->SetUnit(m_pUnit.get());
    m_pModel->BuildTree();
    RestoreListColumnWidths(kTreeId, kColumnsName, kListKind);
    // The selection model belongs to the model set in the constructor; setting another model on
    // the tree would replace it and drop this connection. It is made before the first row is
    // selected, so that selection already updates the buttons.
    connect(m_ui->moduleTree->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { UpdateButtons(); });
    UpdateLayout();
    m_ui->moduleTree->setFocus();
    // The first row is selected where it stands, at the top left. Scrolling to it now, before
    // the tree has its size, would leave both scroll bars at their far end.
    m_ui->moduleTree->setCurrentIndex(m_pModel->index(0, 0));
    m_ui->moduleTree->scrollToTop();
    m_ui->moduleTree->horizontalScrollBar()->setValue(m_ui->moduleTree->horizontalScrollBar()->minimum());
    UpdateButtons();
}

void NxDlgConfigurePoint2::OnDestroy() {
    SaveWindowPosition(kPlaceName);
    SaveListColumnWidths(kTreeId, kColumnsName, kListKind);
}

// ---- Selection and buttons ----

QModelIndex NxDlgConfigurePoint2::SelectedIndex() const {
    // The current cell can be in any column of the row. Moving to column 0 gives the commands the
    // same index wherever the user clicked.
    const QModelIndex current = m_ui->moduleTree->currentIndex();
    return current.isValid() ? current.siblingAtColumn(0) : QModelIndex();
}

// An invalid index leaves the selection alone, so callers can pass a failed search straight in.
// UpdateButtons is called here as well because currentRowChanged stays silent when the row is
// already current, although its record may have changed.
void NxDlgConfigurePoint2::Select(const QModelIndex& index) {
    if (!index.isValid())
        return;
    m_ui->moduleTree->setCurrentIndex(index);
    m_ui->moduleTree->scrollTo(index);
    UpdateButtons();
}

// Returns false when no row shows this position; the earlier selection then stays.
bool NxDlgConfigurePoint2::SelectModule(int position) {
    const QModelIndex index = m_pModel->FindModuleNode(position);
    Select(index);
    return index.isValid();
}

bool NxDlgConfigurePoint2::SelectChannel(int channel) {
    const QModelIndex index = m_pModel->FindChannelNode(channel);
    Select(index);
    return index.isValid();
}

// An id other than Add or Modify clears the default mark from both buttons, yet is still what
// GetDefaultButtonId reports.
void NxDlgConfigurePoint2::SetDefaultButton(int id) {
    m_nDefaultButtonId = id;
    m_ui->addButton->setDefault(id == kAddId);
    m_ui->modifyButton->setDefault(id == kModifyId);
}

int NxDlgConfigurePoint2::GetDefaultButtonId() const {
    return m_nDefaultButtonId;
}

// Goes from the channel to its module's slot. Returns -1 when there is no unit, no such slot or no
// module in it, so callers can compare the result with a module id directly.
int NxDlgConfigurePoint2::ModuleIdOfChannel(int channel) const {
    const NxIoSlot* slot = m_pUnit ? m_pUnit->GetModuleSlot(m_pUnit->GetModuleOfChannel(channel)) : nullptr;
    return slot && !slot->IsEmpty() ? slot->m_nId : -1;
}

// Walks the module's 64 channels, for position 1 those from 64 to 127, and stops at the first item
// that something refers to. Empty slots and slots whose item cannot be found do not count. The
// unit must be loaded.
bool NxDlgConfigurePoint2::IsPowerModuleReferenced(int position) const {
    for (int c = position * kPowerModuleChannels; c < (position + 1) * kPowerModuleChannels; ++c) {
        const NxIoSlot* slot = m_pUnit->GetChannelSlot(c);
        if (!slot || slot->IsEmpty())
            continue;
        std::unique_ptr<NxLumenItem> item = NxModPtTreeModel::FindSlotItem(slot->m_Mask, slot->m_nId);
        if (item && item->GetReferenceCount() > 0)
            return true;
    }
    return false;
}

// Without a unit the answer is false, so removal is not offered.
bool NxDlgConfigurePoint2::IsModuleEmpty(int position) const {
    return m_pUnit && m_pUnit->CountPointsInModule(position) == 0;
}

// Derives the five button states from the selected record. Without a record the buttons stay as
// they are. The order of the cases matters: a free power module channel also has the id -1, and
// must be caught before the general case for free rows.
void NxDlgConfigurePoint2::UpdateButtons() {
    const QModelIndex index = SelectedIndex();
    const NxModPtNodeData* record = m_pModel->GetRecord(index);
    if (!record)
        return;
    bool add = false, modify = false, remove = false, move = false, copy = false;
    // The position of a module row is not a channel number, so it must not go through
    // ModuleIdOfChannel; such rows get 0 and are judged by their own id further down.
    const int channelModuleId = record->m_bModule ? 0 : ModuleIdOfChannel(record->m_nPosition);
    if (IsPowerModule(channelModuleId)) {
        // The power module's channels are changed through its own dialog; its single row opens
        // that dialog also with Add while the module has no points.
        modify = true;
        add = record->m_nId == -1;
        SetDefaultButton(kModifyId);
    } else if (record->m_nId == -1) {
        // Covers free module positions as well as free channels; OnAdd tells them apart by
        // m_bModule.
        add = true;
        SetDefaultButton(kAddId);
    } else if (record->m_nId == -2) {
    } else if (!record->m_bModule) {
        // A row with the id -2, caught just above, keeps all five flags false and leaves the
        // default button unchanged.
        modify = remove = true;
        // Serial channels and the mixed-I/O module's channels stay where they are.
        move = copy = !IsSerialMask(record->m_Mask) &&
                      ModuleIdOfChannel(record->m_nPosition) != NxModPtTreeModel::kMixedModuleId;
        SetDefaultButton(kModifyId);
    } else {
        move = true;
        modify = true;
        // A power module is deleted together with its channels, so what counts is whether anything
        // refers to them. Any other module must have no points left.
        remove = record->m_nId == NxModPtTreeModel::kPowerModuleId
                     ? !IsPowerModuleReferenced(record->m_nPosition)
                     : IsModuleEmpty(record->m_nPosition);
        SetDefaultButton(kModifyId);
    }
    m_ui->addButton->setEnabled(add);
    m_ui->modifyButton->setEnabled(modify);
    m_ui->deleteButton->setEnabled(remove);
    m_ui->moveButton->setEnabled(move);
    m_ui->copyButton->setEnabled(copy);
}

// Decides whether the hardware note and the scan button are visible. The note appears when a unit
// of the mixed 32-channel kind has a digital module with at most 4 channels at position 8 or
// higher: a 4-channel module at position 8 shows it, the same module at position 7 does not.
void NxDlgConfigurePoint2::UpdateLayout() {
    bool note = false;
    if (m_pUnit && (m_pUnit->GetTypeMask().GetWord(2) & words::kMixed32ChannelUnit)) {
        NxDefinitionLists* lists = NxIoAccess::Definitions();
        for (int p = 8; p < m_pUnit->GetNumModules() && lists && !note; ++p) {
            const NxIoSlot* slot = m_pUnit->GetModuleSlot(p);
            if (!slot || slot->IsEmpty() || slot->m_Mask.GetWord(0) < words::kPlainDigitalOutput)
                continue;
            // Word 0 is compared by size as well as by bits, so the order counts: inputs are
            // recognised first by the higher limit, and only the remaining masks are tested for
            // outputs. A mask that is neither gives no definition and no note.
            const NxIoModuleDefinition* definition = slot->m_Mask.GetWord(0) >= words::kPlainDigitalInput
                                                         ? lists->m_DigitalInputs.FindById(slot->m_nId)
                                                     : (slot->m_Mask.GetWord(0) & words::kDigitalOutputs)
                                                         ? lists->m_DigitalOutputs.FindById(slot->m_nId)
                                                         : nullptr;
            note = definition && definition->GetChannelCount() <= 4;
        }
    }
    m_ui->hardwareNoteButton->setVisible(note);
    // This only shows the button, so it stays visible once the model has reported the newer
    // family.
    if (m_pModel->IsNewerFamily())
        m_ui->scanButton->show();
}

// ---- Commands ----

void NxDlgConfigurePoint2::ReloadUnit() {
    // Replaces the working copy with the unit as the strategy holds it. If the unit is not found,
    // the old copy stays in use.
    std::unique_ptr<NxIoUnit> fresh = NxIoAccess::FindUnit(m_nUnitId);
    if (!fresh)
        return;
    // The assignment destroys the old copy, so the model must get the new pointer before it is
    // used again. Slot pointers taken from the old unit must not be used after this call.
    m_pUnit = std::move(fresh);
    m_pModel->SetUnit(m_pUnit.get());
}

void NxDlgConfigurePoint2::ReloadAndRefreshModules() {
    // The reload comes first so that the rows are rebuilt from the new unit.
    ReloadUnit();
    m_pModel->RefreshAllModules();
    UpdateLayout();
}

// Fills the selected free place. A free module position opens the module dialog; for a channel,
// the module it sits in decides between the power module dialog, the mixed module dialog, the
// serial channel editor and the point editor.
void NxDlgConfigurePoint2::OnAdd() {
    const QModelIndex index = SelectedIndex();
    const NxModPtNodeData* record = m_pModel->GetRecord(index);
    if (!index.isValid()) {
        UpdateLayout();
        return;
    }
    if (!record || !m_pUnit) {
        QApplication::beep();
        return;
    }
    if (record->m_bModule) {
        const int position = record->m_nPosition;
        // The dialog is given this unit copy itself, so an accepted change needs just a refresh of
        // the row and no reload.
        NxDlgConfigureModule dialog(this, /*addMode=*/1, m_pUnit.get(), position);
        if (dialog.exec() == QDialog::Accepted)
            m_pModel->RefreshModuleNode(position);
        m_ui->moduleTree->setFocus();
        UpdateButtons();
        UpdateLayout();
        return;
    }
    const int channel = record->m_nPosition;
    // A channel can take a point only when a module is present, because the module's mask and id
    // determine what kind of item is created.
    const NxIoSlot* module = m_pUnit->GetModuleSlot(m_pUnit->GetModuleOfChannel(channel));
    if (!module || module->IsEmpty())
        return;
    const NxTypeMask moduleMask = module->m_Mask;
    const int moduleId = module->m_nId;
    if (IsPowerModule(moduleId)) {
        // The remote power module is opened at position 0 whatever channel is selected; the other
        // kind uses the position the channel belongs to.
        OpenPowerModule(
            moduleId == NxDlgConTRAXL3::kRemotePowerModuleId ? 0 : m_pUnit->GetModuleOfChannel(channel));
        return;
    }
    if (moduleId == NxModPtTreeModel::kMixedModuleId) {
        if (OpenMixedModule(m_pUnit->GetModuleOfChannel(channel)))
            SelectNextEmptyChannel(channel);
        UpdateButtons();
        return;
    }
    // Stays negative when nothing was added; the selection then remains on this channel.
    int added = -1;
    if (moduleMask.GetWord(1) & words::kSerialChannel)
        added = NxSerialChannel::AddWithDialog(moduleMask, moduleId, m_nUnitId, channel, nullptr);
    else
        added = NxIoPoint::AddPointOfKindAtChannel(moduleMask, /*editorOption=*/0, m_nUnitId, channel);
    // The editors are given only the unit's id, not this copy, so the copy is fetched again before
    // the row is refreshed from it.
    ReloadUnit();
    m_pModel->RefreshChannelNode(channel);
    m_ui->moduleTree->setFocus();
    if (added >= 0)
        SelectNextEmptyChannel(channel);
    UpdateButtons();
    UpdateLayout();
}

// Edits what the selected row stands for. Mixed and power modules open their own dialogs from the
// module row and from their channel rows alike, which is why position and module id are worked out
// for both kinds of row first.
void NxDlgConfigurePoint2::OnModify() {
    const QModelIndex index = SelectedIndex();
    const NxModPtNodeData* record = m_pModel->GetRecord(index);
    if (!record || !m_pUnit) {
        UpdateLayout();
        return;
    }
    const int mixedPosition =
        record->m_bModule ? record->m_nPosition : m_pUnit->GetModuleOfChannel(record->m_nPosition);
    const int moduleId = record->m_bModule ? record->m_nId : ModuleIdOfChannel(record->m_nPosition);
    if (moduleId == NxModPtTreeModel::kMixedModuleId) {
        OpenMixedModule(mixedPosition);
        return;
    }
    if (IsPowerModule(moduleId)) {
        OpenPowerModule(moduleId == NxDlgConTRAXL3::kRemotePowerModuleId ? 0 : mixedPosition);
        return;
    }
    if (record->m_bModule) {
        const int position = record->m_nPosition;
        NxDlgConfigureModule dialog(this, /*addMode=*/0, m_pUnit.get(), position);
        dialog.exec();
        // The row is refreshed and selected again whatever the dialog's result was.
        m_pModel->RefreshModuleNode(position);
        Select(m_pModel->FindModuleNode(position));
        m_ui->moduleTree->setFocus();
        UpdateLayout();
        return;
    }
    const int channel = record->m_nPosition;
    const NxIoSlot* slot = m_pUnit->GetChannelSlot(channel);
    std::unique_ptr<NxLumenItem> item =
        slot ? NxModPtTreeModel::FindSlotItem(record->m_Mask, slot->m_nId) : std::unique_ptr<NxLumenItem>();
    if (item) {
        // The class of the item found decides which editor opens.
        if (auto* serial = dynamic_cast<NxSerialChannel*>(item.get()))
            serial->EditWithDialog(m_nUnitId, channel);
        else if (auto* point = dynamic_cast<NxIoPoint*>(item.get()))
            point->EditPointAtChannel(m_nUnitId, channel);
        ReloadUnit();
        m_pModel->RefreshChannelNode(channel);
        Select(m_pModel->FindChannelNode(channel));
    }
    m_ui->moduleTree->setFocus();
    UpdateLayout();
}

// Returns true when the dialog was accepted, which OnAdd uses to move on to the next free channel.
bool NxDlgConfigurePoint2::OpenMixedModule(int position) {
    // The kind and position of the selected row are copied out now, because the record belongs to
    // the model and its row may be replaced before they are needed.
    const NxModPtNodeData* selected = m_pModel->GetRecord(SelectedIndex());
    const bool selectedModule = !selected || selected->m_bModule;
    const int selectedPosition = selected ? selected->m_nPosition : position;
    NxDlgConfigureDEX dialog(this, NxModPtTreeModel::kMixedModuleId, position, m_pUnit.get());
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted) {
        // The dialog stored the unit and its points itself: every module row is built again from
        // the database, which replaces the rows, so the selected row is looked up again.
        ReloadAndRefreshModules();
        NotifyParent();
        QModelIndex row = selectedModule ? m_pModel->FindModuleNode(selectedPosition)
                                         : m_pModel->FindChannelNode(selectedPosition);
        if (!row.isValid()) // an empty channel is not listed while empty channels are hidden
            row = m_pModel->FindModuleNode(position);
        Select(row);
    } else {
        ReloadUnit(); // the dialog may have released lost channels in the unit copy
    }
    m_ui->moduleTree->setFocus();
    UpdateButtons();
    UpdateLayout();
    return accepted;
}

// Looks just one row further within the same module: after channel 5 it selects channel 6 if that
// is free. If 6 is taken the selection stays, even when 7 is free.
void NxDlgConfigurePoint2::SelectNextEmptyChannel(int channel) {
    const QModelIndex index = m_pModel->FindChannelNode(channel);
    const QModelIndex next = index.sibling(index.row() + 1, 0);
    const NxModPtNodeData* nextRecord = m_pModel->GetRecord(next);
    if (nextRecord && !nextRecord->m_bModule && nextRecord->m_nId == -1)
        Select(next);
}

// Edits the power module at this position by unit id, so an accepted change is read back with
// ReloadUnit before the row is refreshed. The module row ends up selected either way, even if the
// command started from a channel.
void NxDlgConfigurePoint2::OpenPowerModule(int position) {
    NxDlgConTRAXL3 dialog(m_nUnitId, position, this);
    if (dialog.exec() == QDialog::Accepted) {
        ReloadUnit();
        m_pModel->RefreshModuleNode(position);
        NotifyParent();
    }
    Select(m_pModel->FindModuleNode(position));
    m_ui->moduleTree->setFocus();
    UpdateButtons();
    UpdateLayout();
}

// Does nothing while online, whatever the state of the button, which matters because UpdateButtons
// does not look at the mode.
void NxDlgConfigurePoint2::OnDelete() {
    if (IsOnline() || !m_pUnit)
        return;
    const QModelIndex index = SelectedIndex();
    const NxModPtNodeData* record = m_pModel->GetRecord(index);
    if (record) {
        // Deleting refreshes the rows that hold the record, so the work is done on a copy of it.
        const NxModPtNodeData copy = *record;
        if (copy.m_bModule)
            DeleteModule(copy);
        else
            DeleteChannel(copy);
    }
    UpdateButtons();
    UpdateLayout();
}

// Only kPowerModuleId takes its channels along; all other kinds, the remote power module included,
// are refused while they still have points. The parent is notified just for the power module.
void NxDlgConfigurePoint2::DeleteModule(const NxModPtNodeData& record) {
    const int position = record.m_nPosition;
    const bool powerModule = record.m_nId == NxModPtTreeModel::kPowerModuleId;
    if (!powerModule && !IsModuleEmpty(position))
        return;
    NxUnitItemRemoval::RemoveModule(*m_pUnit, position, /*channelsToo=*/powerModule, kPowerModuleChannels);
    m_pModel->RefreshModuleNode(position);
    if (powerModule)
        NotifyParent();
}

// Removes the item on one channel. An empty slot, an item that cannot be found or a failed removal
// ends the method before the parent is notified or the row changes.
void NxDlgConfigurePoint2::DeleteChannel(const NxModPtNodeData& record) {
    const int channel = record.m_nPosition;
    const NxIoSlot* slot = m_pUnit->GetChannelSlot(channel);
    if (!slot || slot->IsEmpty())
        return;
    const NxTypeMask mask = slot->m_Mask;
    const int id = slot->m_nId;
    std::unique_ptr<NxLumenItem> item = NxModPtTreeModel::FindSlotItem(mask, id);
    if (!item)
        return;
    const bool allowReferenced = App() && App()->GetStartupParameters().allowDeletingReferencedItems != 0;
    // An item that is still referenced is refused with a message, unless the startup parameter
    // permits it. The check must come before the removal, which takes the item away.
    if (!allowReferenced && item->GetReferenceCount() > 0) {
        NxMessageBox(276, MB_OK);
        return;
    }
    if (!NxUnitItemRemoval::RemoveChannelItem(*m_pUnit, channel))
        return;
    NotifyParent();
    const QModelIndex index = m_pModel->FindChannelNode(channel);
    // Marks the row as free with the id -1 and keeps its channel number, so a later Add still
    // knows its place.
    m_pModel->SetRecord(index, {0, -1, channel, NxTypeMask()});
    m_pModel->RefreshChannelNode(channel);
    m_ui->moduleTree->setFocus();
    // Moves to a neighbour that is not free, the row below first, so that several points can be
    // deleted in a row. After deleting channel 5 it selects 6 if occupied, otherwise 4 if
    // occupied, and otherwise stays on 5.
    for (int step : {1, -1}) {
        const QModelIndex sibling = index.sibling(index.row() + step, 0);
        const NxModPtNodeData* siblingRecord = m_pModel->GetRecord(sibling);
        if (siblingRecord && !siblingRecord->m_bModule && siblingRecord->m_nId != -1) {
            Select(sibling);
            break;
        }
    }
}

void NxDlgConfigurePoint2::NotifyParent() {
    // A parent that does not implement the interface, or no parent at all, makes the cast null and
    // the call is skipped.
    if (auto* notify = dynamic_cast<NxIoUnitChangeNotify*>(parentWidget()))
        notify->OnIoUnitChanged(m_nUnitId);
}

void NxDlgConfigurePoint2::OnScanForNewModules() {
    if (!m_pUnit)
        return;
    // The counts are taken before the scan because the report gives the differences: 3 modules
    // before and 5 after are reported as 2.
    const int modulesBefore = m_pUnit->CountUsedModules();
    const int pointsBefore = m_pUnit->CountUsedChannels();
    NxDlgAutoAddModules scan(this, m_pUnit.get(), /*scanMode=*/1);
    const int result = scan.exec();
    // Unless the scan was answered with yes and automatic detection is switched on, nothing is
    // stored and no report appears.
    if (result != NxDlgAutoAddModules::kYes || !App() || !App()->GetStartupParameters().autoDetectModules)
        return;
    if (scan.IsNotContacted()) {
        NxMessageBox("The device could not be contacted.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The unit must be stored before the reload, which would otherwise fetch the strategy's
    // earlier state in place of the scanned one.
    NxIoAccess::UpdateStrategyItem(*m_pUnit);
    ReloadAndRefreshModules();
    const int modulesAdded = m_pUnit->CountUsedModules() - modulesBefore;
    const int pointsAdded = m_pUnit->CountUsedChannels() - pointsBefore;
    // The message depends on the modules; channels added without a new module are not reported.
    if (modulesAdded <= 0)
        return;
    std::string text = NxFormat("\n%d modules were automatically detected\nand added to I/O Unit %s.\n",
                                modulesAdded, m_pUnit->GetName().c_str());
    if (pointsAdded > 0)
        text += NxFormat("\n%d channels were created and added.\n", pointsAdded);
    text += "\n";
    NxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

void NxDlgConfigurePoint2::OnExpandAll() {
    m_ui->moduleTree->expandAll();
}

void NxDlgConfigurePoint2::OnCollapseAll() {
    m_ui->moduleTree->collapseAll();
}

// Picks the command by the record's id: -1 adds, -2 does nothing, and anything else is modified. A
// free power module row still reaches its own dialog, since OnAdd checks for that kind.
void NxDlgConfigurePoint2::OnDoubleClick() {
    const NxModPtNodeData* record = m_pModel->GetRecord(SelectedIndex());
    if (!record)
        return;
    if (record->m_nId == -1)
        OnAdd();
    else if (record->m_nId != -2)
        OnModify();
}

void NxDlgConfigurePoint2::OnHardwareNote() {
    ShowBalloonMessage(m_ui->hardwareNoteButton, NxStrings::Get(kNoteTextId), kNoteTitle,
                       NxBalloonIcon::information);
}

// Makes the Delete key in the tree act like the Delete button, with the button's enabled state as
// the condition. The key press is consumed even when the button is disabled, so the tree does not
// handle it; all other events go to the base class.
bool NxDlgConfigurePoint2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_ui->moduleTree && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        if (m_ui->deleteButton->isEnabled())
            OnDelete();
        return true;
    }
    return NxLumenDialog::eventFilter(watched, event);
}
