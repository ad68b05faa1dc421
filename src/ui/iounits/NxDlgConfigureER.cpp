#include "ui/iounits/NxDlgConfigureER.h"

#include "application/NxLumenApp.h"
#include "core/MessageService.h"
#include "core/uihooks/IoUiHooks.h"
#include "database/NxDataDude.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxIoUnitDefinitionList.h"
#include "io/NxIoAccess.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitKinds.h"
#include "items/NxUnitItemCommit.h"
#include "items/events/NxEventReaction.h"
#include "items/events/NxEventReactionGroup.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "strategy/CStrategyDoc.h"
#include "ui/iounits/NxEventReactionRows.h"
#include "ui/iounits/NxPidLoopRows.h"
#include "ui_NxDlgConfigureER.h"

#include <QKeyEvent>

namespace {

using NxEventReactionRows::kFreeRow;

constexpr int kPlaceNameId = 152;
constexpr int kColumnsNameId = 158;
constexpr int kSelectToDeleteId = 294;
constexpr int kReferencedId = 295;
constexpr int kSelectToModifyId = 296;
constexpr int kGroupReferencedId = 957;
constexpr int kPositionsPerGroup = 16;
constexpr int kListKind = 0;
// Our own text: a move the strategy database refused was undone.
constexpr const char* kMoveRefusedText =
    "The event/reaction could not be moved: the strategy database refused the change.\n\nIt was left at "
    "its position.\n";

NxLumenApp* App() {
    return NxGetApp();
}

bool IsOnline() {
    return App() && App()->GetMode() == NxAppCore::modeOnline;
}

QStringList ToQ(const std::vector<std::string>& texts) {
    QStringList list;
    for (const std::string& text : texts)
        list << NxCodePage::ToQString(text);
    return list;
}

std::unique_ptr<NxEventReaction> FindEventReaction(int id) {
    if (id < 0)
        return nullptr;
    std::unique_ptr<NxLumenItem> item =
        NxIoAccess::FindStrategyItem(id, NxEventReaction::AllEventReactions());
    auto* eventReaction = dynamic_cast<NxEventReaction*>(item.get());
    if (!eventReaction)
        return nullptr;
    item.release();
    return std::unique_ptr<NxEventReaction>(eventReaction);
}

} // namespace

NxDlgConfigureER::NxDlgConfigureER(QWidget* parent, int unitId, int preselectedId)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgConfigureER>()), m_nUnitId(unitId),
      m_nPreselectedId(preselectedId) {
    m_ui->setupUi(this);
    m_ui->eventReactionList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_ui->eventReactionList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ui->eventReactionList->header()->setSectionsClickable(false);
    m_ui->eventReactionList->installEventFilter(this);
    connect(m_ui->addButton, &QPushButton::clicked, this, &NxDlgConfigureER::OnAdd);
    connect(m_ui->modifyButton, &QPushButton::clicked, this, &NxDlgConfigureER::OnModify);
    connect(m_ui->deleteButton, &QPushButton::clicked, this, &NxDlgConfigureER::OnDelete);
    connect(m_ui->nameGroupsButton, &QPushButton::clicked, this, &NxDlgConfigureER::OnNameGroups);
    connect(m_ui->deleteGroupButton, &QPushButton::clicked, this, &NxDlgConfigureER::OnDeleteGroup);
    connect(m_ui->unitCombo, &QComboBox::activated, this, &NxDlgConfigureER::OnUnitChanged);
    connect(m_ui->eventReactionList, &QAbstractItemView::doubleClicked, this,
            &NxDlgConfigureER::OnDoubleClick);
    connect(m_ui->moveSpin, &QAbstractSlider::actionTriggered, this, &NxDlgConfigureER::OnSpinAction);
    connect(m_ui->closeButton, &QPushButton::clicked, this, &QDialog::accept);
    WireStandardButtons();
}

NxDlgConfigureER::~NxDlgConfigureER() = default;

CStrategyDoc* NxDlgConfigureER::Document() const {
    return App() ? App()->GetStrategyDoc() : nullptr;
}

NxIoUnitChangeNotify* NxDlgConfigureER::Notify() const {
    return dynamic_cast<NxIoUnitChangeNotify*>(parentWidget());
}

void NxDlgConfigureER::TellUnitList() {
    if (NxIoUnitChangeNotify* notify = Notify())
        notify->OnIoUnitChanged(m_nUnitId);
}

void NxDlgConfigureER::MarkChanged() {
    if (CStrategyDoc* document = Document()) {
        document->SetModifiedFlag(1);
        document->SetNeedsCompile(1);
    }
}

void NxDlgConfigureER::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    const QStringList headings = ToQ(NxEventReactionRows::Headings());
    m_ui->eventReactionList->SetColumns(m_ui->eventReactionList->viewport()->rect(), &headings, true);
    m_ui->eventReactionList->header()->setStretchLastSection(true);
    FillUnitCombo();
    FillList(0);
    connect(m_ui->eventReactionList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &NxDlgConfigureER::OnSelectionChanged);
    if (m_nPreselectedId != -1) {
        const auto found = std::find(m_Rows.begin(), m_Rows.end(), m_nPreselectedId);
        if (found != m_Rows.end())
            SelectRow(static_cast<int>(found - m_Rows.begin()));
    }
    m_bInitialised = 1;
    RestoreWindowPosition(NxStrings::Get(kPlaceNameId), false);
    RestoreListColumnWidths(kListId, NxStrings::Get(kColumnsNameId), kListKind);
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

void NxDlgConfigureER::FillUnitCombo() {
    QComboBox& combo = *m_ui->unitCombo;
    combo.clear();
    NxDataDude* database = NxIoAccess::Database();
    std::unique_ptr<NxLumenItem> item;
    for (int found =
             database ? database->GetFirstItem(item, NxIoUnitKinds::AllUnits(), NxScopeStrategy, -1, 0) : 0;
         found && item;
         found = database->GetNextItem(item, NxIoUnitKinds::AllUnits(), NxScopeStrategy, -1, 0)) {
        const auto* unit = dynamic_cast<const NxIoUnit*>(item.get());
        if (unit && unit->IsErAllowed())
            combo.addItem(NxCodePage::ToQString(unit->GetName()), unit->GetId());
    }
    if (m_nUnitId < 0) {
        combo.setCurrentIndex(combo.count() > 0 ? 0 : -1);
        m_nUnitId = combo.count() > 0 ? combo.currentData().toInt() : -1;
    } else {
        // A unit not listed leaves the first entry showing; the dialog keeps the unit asked for.
        const int index = combo.findData(m_nUnitId);
        combo.setCurrentIndex(index >= 0 ? index : combo.count() > 0 ? 0 : -1);
    }
    ShowUnitType();
}

void NxDlgConfigureER::ShowUnitType() {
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

void NxDlgConfigureER::OnUnitChanged() {
    const int previous = m_nUnitId;
    m_nUnitId = m_ui->unitCombo->currentIndex() >= 0 ? m_ui->unitCombo->currentData().toInt() : -1;
    if (m_nUnitId != previous)
        FillList(0);
    ShowUnitType();
}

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

void NxDlgConfigureER::SetPositionRow(const NxIoUnit& unit, int position, int id) {
    if (position < 0 || position >= static_cast<int>(m_Rows.size()))
        return;
    std::unique_ptr<NxEventReaction> eventReaction = FindEventReaction(id);
    const int data = eventReaction ? id : kFreeRow;
    m_ui->eventReactionList->SetRow(
        position, ToQ(NxEventReactionRows::RowTexts(unit, position, eventReaction.get())), true, data, -1);
    m_Rows[position] = data;
}

void NxDlgConfigureER::RefreshEventReactionRow(int id) {
    std::unique_ptr<NxEventReaction> eventReaction = FindEventReaction(id);
    if (!eventReaction || eventReaction->GetUnitId() != m_nUnitId)
        return;
    if (std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(m_nUnitId))
        SetPositionRow(*unit, eventReaction->GetNumber(), id);
}

void NxDlgConfigureER::SelectRow(int row) {
    if (m_Rows.empty()) {
        m_nSelectedRow = -1;
        UpdateButtons();
        return;
    }
    if (row < 0 || row >= static_cast<int>(m_Rows.size()))
        row = 0;
    m_ui->eventReactionList->SelectRow(row);
    m_nSelectedRow = row;
    UpdateButtons();
}

void NxDlgConfigureER::OnSelectionChanged() {
    m_nSelectedRow = m_ui->eventReactionList->GetSelectedIndex();
    UpdateButtons();
}

int NxDlgConfigureER::FindFreeRow(bool upward, int start) const {
    if (!NxIoAccess::FindUnit(m_nUnitId))
        return -1;
    return NxPidLoopRows::FindFreeRow(m_Rows, upward, start);
}

void NxDlgConfigureER::UpdateButtons() {
    const bool selected = m_nSelectedRow >= 0 && m_nSelectedRow < static_cast<int>(m_Rows.size());
    const bool free = selected && m_Rows[m_nSelectedRow] == kFreeRow;
    const bool item = selected && !free;
    const bool online = IsOnline();
    bool group = false;
    if (selected && !online)
        if (std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(m_nUnitId))
            group = unit->GetErGroupWord(m_nSelectedRow / kPositionsPerGroup) != -1;
    m_ui->addButton->setEnabled(free && !online);
    m_ui->modifyButton->setEnabled(item);
    m_ui->deleteButton->setEnabled(item && !online);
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
    if (add && IsOnline())
        return;
    if (m_nSelectedRow < 0 || m_nSelectedRow >= static_cast<int>(m_Rows.size())) {
        if (!add)
            NxMessageBox(kSelectToModifyId, MB_OK);
        return;
    }
    int row = m_nSelectedRow;
    int id = -1;
    int oldTarget = -1;
    if (!add) {
        std::unique_ptr<NxEventReaction> stored = FindEventReaction(m_Rows[row]);
        if (!stored)
            return;
        id = stored->GetId();
        oldTarget = stored->GetReactionTargetId();
    }
    if (CStrategyDoc* document = Document())
        if (document->ConfirmReuseOfDeletedLocation(NxEventReaction::AllEventReactions(), m_nUnitId, row))
            return;
    if (!App())
        return;
    int resultId = -1;
    if (App()->GetUiHooks().Strategy().RunEditEventReactionDialog(
            add ? 1 : 0, m_nUnitId, static_cast<uint8_t>(row), id, resultId, Notify()) != 1)
        return;
    std::unique_ptr<NxEventReaction> edited = FindEventReaction(resultId);
    std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(m_nUnitId);
    if (!edited || !unit)
        return;
    SetPositionRow(*unit, row, resultId);
    const int newTarget = edited->GetReactionTargetId();
    if (newTarget != oldTarget) {
        // Their reference counts changed.
        if (oldTarget != -1)
            RefreshEventReactionRow(oldTarget);
        if (newTarget != -1)
            RefreshEventReactionRow(newTarget);
    }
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
    if (m_nSelectedRow < 0 || m_nSelectedRow >= static_cast<int>(m_Rows.size())) {
        NxMessageBox(kSelectToDeleteId, MB_OK);
        return;
    }
    const int row = m_nSelectedRow;
    std::unique_ptr<NxEventReaction> stored = FindEventReaction(m_Rows[row]);
    if (!stored)
        return;
    if (stored->GetReferenceCount() > 0) {
        NxMessageBox(kReferencedId, MB_OK);
        return;
    }
    NxDataDude* database = NxIoAccess::Database();
    std::unique_ptr<NxLumenItem> removed;
    if (database)
        database->RemoveItem(removed, stored->GetId(), NxEventReaction::AllEventReactions(), Document(), 1,
                             NxScopeStrategy, -1);
    auto* removedItem = dynamic_cast<NxEventReaction*>(removed.get());
    if (!removedItem)
        return;
    removedItem->AdjustReferenceCounts(0);
    std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(m_nUnitId);
    if (unit) {
        unit->RemoveReference(-1);
        database->UpdateItem(*unit, Document(), 0, NxScopeStrategy, -1, 0, 0);
    }
    TellUnitList();
    const int target = removedItem->GetReactionTargetId();
    if (target != -1)
        RefreshEventReactionRow(target);
    if (CStrategyDoc* document = Document())
        document->AddDeletedItem(std::move(removed));
    MarkChanged();
    if (unit)
        SetPositionRow(*unit, row, kFreeRow);
    SelectRow(row);
    m_ui->eventReactionList->setFocus();
}

void NxDlgConfigureER::OnDeleteGroup() {
    std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(m_nUnitId);
    if (IsOnline())
        return;
    const int row = m_nSelectedRow;
    const int block = row / kPositionsPerGroup;
    NxDataDude* database = NxIoAccess::Database();
    if (unit && database && row >= 0 && unit->GetErGroupWord(block) != -1) {
        const int groupId = unit->GetErGroupWord(block);
        int first = block * kPositionsPerGroup;
        int last = first + kPositionsPerGroup - 1;
        if (std::unique_ptr<NxLumenItem> group =
                NxIoAccess::FindStrategyItem(groupId, NxEventReactionGroup::GroupKind())) {
            if (group->GetReferenceCount() > 0) {
                NxMessageBox(kGroupReferencedId, MB_OK);
                return;
            }
        }
        std::unique_ptr<NxLumenItem> removed;
        database->RemoveItem(removed, groupId, NxEventReactionGroup::GroupKind(), Document(), 1,
                             NxScopeStrategy, -1);
        unit->SetErGroupWord(block, -1);
        if (const auto* group = dynamic_cast<const NxEventReactionGroup*>(removed.get())) {
            first = group->GetFirstEventReaction();
            last = group->GetLastEventReaction();
            // The group's own reference on the unit goes with it.
            unit->RemoveReference(-1);
            if (CStrategyDoc* document = Document())
                document->AddDeletedItem(std::move(removed));
        }
        database->UpdateItem(*unit, Document(), 0, NxScopeStrategy, -1, 0, 0);
        for (int position = first; position <= last && position < static_cast<int>(m_Rows.size()); ++position)
            SetPositionRow(*unit, position, m_Rows[position]);
        TellUnitList();
        MarkChanged();
    }
    SelectRow(row);
    m_ui->eventReactionList->setFocus();
}

void NxDlgConfigureER::OnNameGroups() {
    if (!NxIoAccess::FindUnit(m_nUnitId) || !App())
        return;
    const int row = m_nSelectedRow;
    if (App()->GetUiHooks().Strategy().RunEventReactionGroupDialog(m_nUnitId, row, Notify()) == 1)
        FillList(0);
    SelectRow(row);
    m_ui->eventReactionList->setFocus();
}

void NxDlgConfigureER::OnDoubleClick() {
    if (m_nSelectedRow < 0 || m_nSelectedRow >= static_cast<int>(m_Rows.size()))
        return;
    AddOrModify(/*add=*/m_Rows[m_nSelectedRow] == kFreeRow);
}

// ---- Moving along the positions ----

void NxDlgConfigureER::OnSpinAction(int action) {
    if (action == QAbstractSlider::SliderSingleStepAdd || action == QAbstractSlider::SliderPageStepAdd)
        OnSpin(+1);
    else if (action == QAbstractSlider::SliderSingleStepSub || action == QAbstractSlider::SliderPageStepSub)
        OnSpin(-1);
    // The bar only carries the arrows: it goes back to the middle after every step.
    m_ui->moveSpin->setSliderPosition(0);
}

void NxDlgConfigureER::OnSpin(int delta) {
    if (IsOnline() || m_nSelectedRow < 0 || m_nSelectedRow >= static_cast<int>(m_Rows.size()))
        return;
    const int id = m_Rows[m_nSelectedRow];
    if (!FindEventReaction(id))
        return;
    const int target = FindFreeRow(/*upward=*/delta <= 0, m_nSelectedRow);
    if (target < 0)
        return;
    if (CStrategyDoc* document = Document())
        if (document->ConfirmReuseOfDeletedLocation(NxEventReaction::AllEventReactions(), m_nUnitId, target))
            return;
    if (!NxUnitItemCommit::MoveToPosition(id, NxEventReaction::AllEventReactions(), target,
                                          &NxEventReaction::GetNumber, &NxEventReaction::SetNumber)) {
        NxMessageBox(kMoveRefusedText, MB_OK | MB_ICONEXCLAMATION);
        FillList(m_nSelectedRow);
        return;
    }
    MarkChanged();
    if (std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(m_nUnitId)) {
        SetPositionRow(*unit, m_nSelectedRow, kFreeRow);
        SetPositionRow(*unit, target, id);
    }
    SelectRow(target);
}

bool NxDlgConfigureER::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_ui->eventReactionList || event->type() != QEvent::KeyPress)
        return NxLumenDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Delete) {
        m_nSelectedRow = m_ui->eventReactionList->GetSelectedIndex();
        OnDelete();
        return true;
    }
    if (key->key() == Qt::Key_Backtab) {
        m_ui->unitCombo->setFocus();
        return true;
    }
    if (key->key() == Qt::Key_Tab) {
        const bool free = m_nSelectedRow < 0 || m_nSelectedRow >= static_cast<int>(m_Rows.size()) ||
                          m_Rows[m_nSelectedRow] == kFreeRow;
        QWidget* next = free                                    ? static_cast<QWidget*>(m_ui->addButton)
                        : FindFreeRow(/*upward=*/false, -1) < 0 ? static_cast<QWidget*>(m_ui->modifyButton)
                                                                : static_cast<QWidget*>(m_ui->moveSpin);
        next->setFocus();
        return true;
    }
    return NxLumenDialog::eventFilter(watched, event);
}
