/*
 * Keeps the unit combo, the type text, the list and the buttons in step around three values: the
 * dialog's unit id, the selected row, and m_Rows, which holds the item id of each row. A derived
 * dialog calls BindControls first, because the other methods reach the widgets through m_Controls,
 * then fills its rows and calls FollowSelection. Clicks, spin steps and list keys arrive here and
 * are passed on to the derived class's virtual commands. A move comes back through
 * MoveSelectedItem, which marks the strategy changed only once the move has succeeded.
 */
#include "ui/iounits/NxUnitPositionsDialog.h"

#include "application/NxLumenApp.h"
#include "core/MessageService.h"
#include "core/uihooks/IoUiHooks.h"
#include "database/NxDataDude.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxIoUnitDefinitionList.h"
#include "io/NxIoAccess.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitKinds.h"
#include "platform/text/NxCodePage.h"
#include "strategy/CStrategyDoc.h"
#include "ui/controls/NxListViewControl.h"
#include "ui/iounits/NxPidLoopRows.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

NxUnitPositionsDialog::NxUnitPositionsDialog(int templateId, QWidget* parent, int unitId)
    : NxLumenDialog(templateId, parent), m_nUnitId(unitId) {}

NxUnitPositionsDialog::~NxUnitPositionsDialog() = default;

void NxUnitPositionsDialog::BindControls(const Controls& controls) {
    // Stored before the event filter goes in, since eventFilter compares the watched object with
    // m_Controls.list.
    m_Controls = controls;
    NxListViewControl& list = *controls.list;
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.installEventFilter(this);
    // The slots are virtual, so these connections reach the derived dialog's OnAdd, OnModify and
    // the rest although they name the base class.
    connect(controls.addButton, &QAbstractButton::clicked, this, &NxUnitPositionsDialog::OnAdd);
    connect(controls.modifyButton, &QAbstractButton::clicked, this, &NxUnitPositionsDialog::OnModify);
    connect(controls.deleteButton, &QAbstractButton::clicked, this, &NxUnitPositionsDialog::OnDelete);
    // Qt emits activated only for a choice made by the user, so FillUnitCombo can clear and
    // reselect the combo without setting off OnUnitChanged.
    connect(controls.unitCombo, &QComboBox::activated, this, &NxUnitPositionsDialog::OnUnitChanged);
    connect(&list, &QAbstractItemView::doubleClicked, this, &NxUnitPositionsDialog::OnDoubleClick);
    connect(controls.moveSpin, &QAbstractSlider::actionTriggered, this, &NxUnitPositionsDialog::OnSpinAction);
    WireStandardButtons(); // Close is the form's OK (1)
}

void NxUnitPositionsDialog::FollowSelection() {
    // Binds to the selection model the list has at this moment. Qt gives a view a new selection
    // model when its model is replaced, and this connection would not follow it.
    connect(m_Controls.list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &NxUnitPositionsDialog::OnSelectionChanged);
}

CStrategyDoc* NxUnitPositionsDialog::Document() const {
    return NxGetApp() ? NxGetApp()->GetStrategyDoc() : nullptr;
}

NxIoUnitChangeNotify* NxUnitPositionsDialog::Notify() const {
    // Null when there is no parent or the parent does not implement the interface; TellUnitList
    // then does nothing.
    return dynamic_cast<NxIoUnitChangeNotify*>(parentWidget());
}

bool NxUnitPositionsDialog::IsOnline() {
    return NxGetApp() && NxGetApp()->GetMode() == NxAppCore::modeOnline;
}

void NxUnitPositionsDialog::TellUnitList() {
    if (NxIoUnitChangeNotify* notify = Notify())
        notify->OnIoUnitChanged(m_nUnitId);
}

void NxUnitPositionsDialog::MarkChanged() {
    if (CStrategyDoc* document = Document()) {
        document->SetModifiedFlag(1);
        document->SetNeedsCompile(1);
    }
}

// ---- The unit ----

void NxUnitPositionsDialog::FillUnitCombo(const std::function<bool(NxIoUnit&)>& lists,
                                          bool keepUnlisted) {
    QComboBox& combo = *m_Controls.unitCombo;
    combo.clear();
    // Without a database found starts at 0, so the loop is skipped and the combo stays empty.
    NxDataDude* database = NxIoAccess::Database();
    std::unique_ptr<NxLumenItem> item;
    for (int found =
             database ? database->GetFirstItem(item, NxIoUnitKinds::AllUnits(), NxScopeStrategy, -1, 0) : 0;
         found && item;
         found = database->GetNextItem(item, NxIoUnitKinds::AllUnits(), NxScopeStrategy, -1, 0)) {
        auto* unit = dynamic_cast<NxIoUnit*>(item.get());
        if (unit && lists(*unit))
            combo.addItem(NxCodePage::ToQString(unit->GetName()), unit->GetId());
    }
    // With units 7, 9 and 12 listed, a dialog unit of 9 gives index 1. A dialog unit of 5 is not
    // found, so entry 0 is shown; an empty combo gets -1.
    const int index = m_nUnitId < 0 ? -1 : combo.findData(m_nUnitId);
    combo.setCurrentIndex(index >= 0 ? index : combo.count() > 0 ? 0 : -1);
    // In the same example, unit 5 stays the dialog's unit when keepUnlisted is set, although the
    // combo shows 7; otherwise 7 takes its place. An empty combo makes the id -1.
    if (m_nUnitId < 0 || !keepUnlisted)
        m_nUnitId = combo.currentIndex() >= 0 ? combo.currentData().toInt() : -1;
    // Comes last because it looks up m_nUnitId, which may just have changed.
    ShowUnitType(/*unknownWithoutDefinition=*/false);
}

void NxUnitPositionsDialog::ShowUnitType(bool unknownWithoutDefinition) {
    std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(m_nUnitId);
    NxDefinitionLists* lists = NxIoAccess::Definitions();
    // Null for a missing unit, missing definition lists or an unknown code. The branches below
    // tell these apart only by whether the unit exists: an existing unit without a definition gets
    // an empty text unless the caller asked for "Type Unknown".
    const NxIoUnitAddressDefinition* definition =
        unit && lists ? lists->m_IoUnits.FindByCode(unit->GetDefinitionId()) : nullptr;
    if (definition)
        m_Controls.typeEdit->setText(NxCodePage::ToQString(definition->GetName()));
    else if (!unit || unknownWithoutDefinition)
        m_Controls.typeEdit->setText("Type Unknown");
    else
        m_Controls.typeEdit->clear();
}

// ---- The rows ----

bool NxUnitPositionsDialog::HasSelection() const {
    // Tested against the present m_Rows, so a row number kept from before the list became shorter
    // counts as no selection instead of indexing past the end.
    return m_nSelectedRow >= 0 && m_nSelectedRow < static_cast<int>(m_Rows.size());
}

void NxUnitPositionsDialog::SelectRow(int row) {
    // With no rows there is nothing to fall back to, but the buttons still have to be updated for
    // the lost selection.
    if (m_Rows.empty()) {
        m_nSelectedRow = -1;
        UpdateButtons();
        return;
    }
    if (row < 0 || row >= static_cast<int>(m_Rows.size()))
        row = 0;
    // Once FollowSelection has run, this can come back through OnSelectionChanged. Before that
    // nothing reports the change, so the row is stored and the buttons are updated here as well.
    m_Controls.list->SelectRow(row);
    m_nSelectedRow = row;
    UpdateButtons();
}

void NxUnitPositionsDialog::SelectRowOf(int id) {
    // The first row with the id wins: rows {12, -1, 15} and id 15 select row 2. An id that is not
    // there leaves the selection alone.
    const auto found = std::find(m_Rows.begin(), m_Rows.end(), id);
    if (found != m_Rows.end())
        SelectRow(static_cast<int>(found - m_Rows.begin()));
}

void NxUnitPositionsDialog::OnSelectionChanged() {
    m_nSelectedRow = m_Controls.list->GetSelectedIndex();
    UpdateButtons();
}

int NxUnitPositionsDialog::FindFreeRow(bool upward, int start) const {
    if (!NxIoAccess::FindUnit(m_nUnitId))
        return -1;
    // With rows {4, -1, 7, -1} and start 2, upward gives 1 and downward gives 3.
    return NxPidLoopRows::FindFreeRow(m_Rows, upward, start);
}

// ---- Moving along the positions ----

void NxUnitPositionsDialog::OnSpinAction(int action) {
    // Arrow and page steps count alike as one row. Other slider actions move nothing, but still
    // reach the reset below. Qt emits actionTriggered before the new position becomes the value,
    // so the reset also keeps the value at the middle.
    if (action == QAbstractSlider::SliderSingleStepAdd || action == QAbstractSlider::SliderPageStepAdd)
        OnSpin(+1);
    else if (action == QAbstractSlider::SliderSingleStepSub || action == QAbstractSlider::SliderPageStepSub)
        OnSpin(-1);
    // The bar only carries the arrows: it goes back to the middle after every step.
    m_Controls.moveSpin->setSliderPosition(0);
}

bool NxUnitPositionsDialog::MoveSelectedItem(const NxTypeMask& kind, int target,
                                             const std::function<bool()>& move, const char* refusedText) {
    // Asked before the move runs, so an answer that keeps the location leaves the database, the
    // rows and the changed flags as they were.
    if (CStrategyDoc* document = Document())
        if (document->ConfirmReuseOfDeletedLocation(kind, m_nUnitId, target))
            return false;
    if (!move()) {
        NxMessageBox(refusedText, MB_OK | MB_ICONEXCLAMATION);
        FillList(m_nSelectedRow);
        return false;
    }
    // Only the strategy's flags are set here; refreshing the rows after a successful move and
    // calling TellUnitList are left to the caller.
    MarkChanged();
    return true;
}

// ---- Keys of the list ----

QWidget* NxUnitPositionsDialog::NextAfterList() const {
    const bool free = !HasSelection() || m_Rows[m_nSelectedRow] == NxPidLoopRows::kFreeRow;
    if (free)
        return m_Controls.addButton;
    // Start -1 counts as 0, so the downward search covers the whole list and a negative result
    // means no row is free.
    if (FindFreeRow(/*upward=*/false, -1) < 0)
        return m_Controls.modifyButton;
    return m_Controls.moveSpin;
}

bool NxUnitPositionsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_Controls.list || event->type() != QEvent::KeyPress)
        return NxLumenDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Delete) {
        // Read again from the list so that OnDelete acts on the row the list shows, even if no
        // selection signal has updated the member.
        m_nSelectedRow = m_Controls.list->GetSelectedIndex();
        OnDelete();
        return true;
    }
    // Qt reports Shift+Tab as its own key, Key_Backtab, so the Key_Tab test below does not see it.
    if (key->key() == Qt::Key_Backtab) {
        m_Controls.unitCombo->setFocus();
        return true;
    }
    if (key->key() == Qt::Key_Tab)
        if (QWidget* next = NextAfterList()) {
            next->setFocus();
            return true;
        }
    return NxLumenDialog::eventFilter(watched, event);
}
