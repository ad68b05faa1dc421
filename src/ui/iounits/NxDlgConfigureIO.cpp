/*
 * Lists the strategy's I/O units and opens the dialogs that create, change or fill them. Each row
 * carries its unit's id, and the commands start from UnitIdOfRow and load the unit afresh when
 * they need it. m_nSelectedRow mirrors the selection; SelectRow and OnSelectionChanged set it and
 * then call UpdateButtons. Adding and modifying rebuild the whole list through SelectUnit, whereas
 * the dialogs for modules, PID loops and event/reactions only renew the reference count through
 * OnIoUnitChanged. Online, adding and deleting are barred both at the buttons and in the handlers.
 */
#include "ui/iounits/NxDlgConfigureIO.h"

#include "application/NxLumenApp.h"
#include "core/MessageService.h"
#include "core/NxTypeMaskWords.h"
#include "core/UiHooks.h"
#include "database/NxDataDude.h"
#include "io/NxIoAccess.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitDeletion.h"
#include "io/NxIoUnitKinds.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "strategy/CStrategyDoc.h"
#include "strategy/NxIoUnitEdit.h"
#include "ui/iounits/NxDlgConTRAXL3.h"
#include "ui/iounits/NxDlgConfigureDEX.h"
#include "ui/iounits/NxIoUnitListRow.h"
#include "ui_NxDlgConfigureIO.h"

#include <QApplication>
#include <QKeyEvent>

namespace words = NxTypeMaskWords;

namespace {

constexpr const char* kPlaceName = "Configure I/O Unit";
constexpr const char* kColumnsName = "List I/O Units";
constexpr int kListKind = 0;
constexpr const char* kEnableAllText = "Enable All I/O Units";
constexpr const char* kDisableAllText = "Disable All I/O Units";
const NxTypeMask kPidCapableUnits(0, 0, words::kPidCapableUnits, 0, words::kAllUnitsHigh);

NxLumenApp* App() {
    return NxGetApp();
}

QStringList ToQ(const std::vector<std::string>& texts) {
    QStringList list;
    for (const std::string& text : texts)
        list << NxCodePage::ToQString(text);
    return list;
}

} // namespace

NxDlgConfigureIO::NxDlgConfigureIO(QWidget* parent, int initialUnitId)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgConfigureIO>()),
      m_nInitialUnitId(initialUnitId) {
    m_ui->setupUi(this);
    m_ui->enableAllButton->hide();
    // Lets eventFilter see the list's key presses first, which is how the Delete key reaches
    // OnDelete.
    m_ui->unitList->installEventFilter(this);
    connect(m_ui->addButton, &QPushButton::clicked, this, &NxDlgConfigureIO::OnAdd);
    connect(m_ui->modifyButton, &QPushButton::clicked, this, &NxDlgConfigureIO::OnModify);
    connect(m_ui->deleteButton, &QPushButton::clicked, this, &NxDlgConfigureIO::OnDelete);
    connect(m_ui->enableAllButton, &QPushButton::clicked, this, &NxDlgConfigureIO::OnEnableAll);
    connect(m_ui->modulesButton, &QPushButton::clicked, this, &NxDlgConfigureIO::OnModulesAndPoints);
    connect(m_ui->pidButton, &QPushButton::clicked, this, &NxDlgConfigureIO::OnPidLoops);
    connect(m_ui->eventReactionsButton, &QPushButton::clicked, this, &NxDlgConfigureIO::OnEventReactions);
    connect(m_ui->unitList, &QAbstractItemView::doubleClicked, this, &NxDlgConfigureIO::OnDoubleClick);
    WireStandardButtons();
}

NxDlgConfigureIO::~NxDlgConfigureIO() = default;

CStrategyDoc* NxDlgConfigureIO::Document() const {
    return App() ? App()->GetStrategyDoc() : nullptr;
}

bool NxDlgConfigureIO::IsOnline() const {
    return App() && App()->GetMode() == NxAppCore::modeOnline;
}

// Asks for the keys held down at this moment; QApplication::keyboardModifiers would give the state
// as of the last event handled.
bool NxDlgConfigureIO::IsModifierKeyDown() const {
    return (QApplication::queryKeyboardModifiers() &
            (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != Qt::NoModifier;
}

void NxDlgConfigureIO::OnInitDialog() {
    // Read before the base class sets up the dialog, so what counts is whether Shift, Ctrl or Alt
    // is held at opening. Without one of them the Enable All button stays hidden.
    const bool modifier = IsModifierKeyDown();
    NxLumenDialog::OnInitDialog();
    m_ui->enableAllButton->setVisible(modifier);

    QStringList headings;
    for (int id : NxIoUnitListRow::kHeadingIds)
        headings << NxCodePage::ToQString(NxStrings::Get(id));
    m_ui->unitList->SetColumns(m_ui->unitList->viewport()->rect(), &headings, true);
    RestoreWindowPosition(kPlaceName, false);
    RestoreListColumnWidths(kListId, kColumnsName, kListKind);
    FillUnitList();
    m_ui->unitList->header()->setStretchLastSection(true);
    // Connected only after the columns and rows are in place, so building the list at opening does
    // not run the handler.
    connect(m_ui->unitList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &NxDlgConfigureIO::OnSelectionChanged);

    // With an id that is not in the list no row is selected, and m_nSelectedRow keeps the -1 that
    // FillUnitList set. That path does not pass through SelectRow, so UpdateButtons is called once
    // more after it.
    if (m_nInitialUnitId == -1) {
        SelectRow(0);
    } else {
        for (int row = 0; row < m_ui->unitList->GetItemCount(); ++row)
            if (UnitIdOfRow(row) == m_nInitialUnitId) {
                SelectRow(row);
                m_ui->unitList->setFocus();
            }
    }
    UpdateButtons();
    if (IsOnline()) {
        m_LockedControls = {kAddId, kDeleteId};
        DisableLockedControls();
    }
}

void NxDlgConfigureIO::OnDestroy() {
    SaveWindowPosition(kPlaceName);
    SaveListColumnWidths(kListId, kColumnsName, kListKind);
}

// Leaves nothing selected, so callers select a row afterwards. The result is 1 when the list has
// at least one unit and 0 otherwise.
int NxDlgConfigureIO::FillUnitList() {
    NxListViewControl& list = *m_ui->unitList;
    list.DeleteAllRows();
    m_nSelectedRow = -1;
    if (!App())
        return 0;
    NxDataDude& database = App()->GetDataDude();
    std::unique_ptr<NxLumenItem> item;
    database.GetFirstItem(item, NxIoUnitKinds::AllUnits(), NxScopeStrategy, -1, /*typeTest=*/0);
    // Walks the strategy's units until the database hands back a null item; both calls must use
    // the same mask and scope to stay in one sequence.
    for (; item; database.GetNextItem(item, NxIoUnitKinds::AllUnits(), NxScopeStrategy, -1, /*typeTest=*/0)) {
        if (const auto* unit = dynamic_cast<const NxIoUnit*>(item.get()))
            list.InsertRow(list.GetItemCount(), ToQ(NxIoUnitListRow::Cells(*unit, Document())), false,
                           unit->GetId(), -1);
    }
    return list.GetItemCount() > 0 ? 1 : 0;
}

// Gives -1 for a row outside the list, so callers can pass m_nSelectedRow without checking it
// first.
int NxDlgConfigureIO::UnitIdOfRow(int row) const {
    if (row < 0 || row >= m_ui->unitList->GetItemCount())
        return -1;
    return static_cast<int>(m_ui->unitList->GetItemParam(row, 0));
}

// Any row outside the list means no selection. m_nSelectedRow is set here directly and not left to
// OnSelectionChanged, because Qt sends no selectionChanged when the selection stays the same.
void NxDlgConfigureIO::SelectRow(int row) {
    if (row < 0 || row >= m_ui->unitList->GetItemCount()) {
        m_ui->unitList->clearSelection();
        m_nSelectedRow = -1;
    } else {
        m_ui->unitList->SelectRow(row);
        m_nSelectedRow = row;
    }
    UpdateButtons();
}

// Fills the list anew and then searches by id, since row numbers from before the fill may no
// longer fit. Returns the row, or -1 with the selection cleared when the unit is not listed.
int NxDlgConfigureIO::SelectUnit(int unitId) {
    FillUnitList();
    for (int row = 0; row < m_ui->unitList->GetItemCount(); ++row)
        if (UnitIdOfRow(row) == unitId) {
            SelectRow(row);
            return row;
        }
    SelectRow(-1);
    return -1;
}

void NxDlgConfigureIO::UpdateButtons() {
    const int unitId = UnitIdOfRow(m_nSelectedRow);
    // With no row selected the id is -1 and the lookup is skipped; the buttons that depend on the
    // unit's abilities are then off.
    std::unique_ptr<NxIoUnit> unit = unitId >= 0 ? NxIoAccess::FindUnit(unitId) : nullptr;
    const bool selected = m_nSelectedRow >= 0;
    m_ui->modifyButton->setEnabled(selected);
    m_ui->deleteButton->setEnabled(selected && !IsOnline());
    m_ui->modulesButton->setEnabled(selected && unit && unit->GetNumPts() >= 1);
    m_ui->eventReactionsButton->setEnabled(selected && unit && unit->IsErAllowed());
    // One type bit shared with kPidCapableUnits is enough; an empty intersection turns the button
    // off.
    m_ui->pidButton->setEnabled(selected && unit && (unit->GetTypeMask() & kPidCapableUnits) != NxTypeMask());
}

// Renews only the reference count cell, so the row order and the selection stay as they are. A
// unit that is not in the list changes nothing.
void NxDlgConfigureIO::OnIoUnitChanged(int unitId) {
    for (int row = 0; row < m_ui->unitList->GetItemCount(); ++row) {
        if (UnitIdOfRow(row) != unitId)
            continue;
        if (std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(unitId))
            m_ui->unitList->SetCellText(row, NxIoUnitListRow::kRefCountColumn,
                                        QString::number(unit->GetReferenceCount()), kDefaultColour);
        return;
    }
}

void NxDlgConfigureIO::OnAdd() {
    if (IsOnline())
        return;
    // A local unit with start values for the dialog. Only the answer 1 means that it was added,
    // and its id is then used to find it in the refilled list.
    NxIoUnit unit(/*isGlobal=*/1, /*port=*/0, /*address=*/0, /*watchdogEnabled=*/0, /*watchdogTimeout=*/0.5f,
                  /*enabled=*/1, /*erAllowed=*/1, /*ipAddress=*/0, NxIoUnit::kDefaultEthernetPort);
    if (unit.ConfigureNewWithDialog() == 1)
        SelectUnit(unit.GetId());
    m_ui->unitList->setFocus();
}

void NxDlgConfigureIO::OnModify() {
    std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(UnitIdOfRow(m_nSelectedRow));
    if (!unit)
        return;
    // A negative id leaves the list untouched. Unlike OnAdd and OnDelete, this command also runs
    // online.
    const int id = unit->ModifyWithDialog();
    if (id >= 0)
        SelectUnit(id);
    m_ui->unitList->setFocus();
}

void NxDlgConfigureIO::OnDelete() {
    // Needed besides the disabled button, because the Delete key comes here through eventFilter
    // without passing the button.
    if (IsOnline())
        return;
    if (m_nSelectedRow < 0) {
        NxMessageBox(250, MB_OK);
        return;
    }
    // Kept in a local, because DeleteItem can change the selection and OnSelectionChanged would
    // then overwrite m_nSelectedRow.
    const int row = m_nSelectedRow;
    switch (NxIoUnitDeletion::DeleteUnit(UnitIdOfRow(row))) {
    case NxIoUnitDeletion::Result::referenced:
        NxMessageBox(251, MB_OK);
        return;
    case NxIoUnitDeletion::Result::deleted:
        break;
    default:
        return;
    }
    m_ui->unitList->DeleteItem(row);
    // The selection goes to the row above: deleting row 4 selects row 3, deleting row 0 selects
    // the new row 0, and an emptied list selects nothing.
    SelectRow(m_ui->unitList->GetItemCount() == 0 ? -1 : std::max(row - 1, 0));
    m_ui->unitList->setFocus();
}

void NxDlgConfigureIO::OnEnableAll() {
    CStrategyDoc* document = Document();
    if (!document)
        return;
    NxIoUnitEdit::EnableAllUnits(m_nNextEnableState, *document);
    // The state says what the next click will do, and the button text follows it. After a click
    // that enabled all units, the state is 0 and the button reads "Disable All I/O Units".
    m_nNextEnableState = m_nNextEnableState ? 0 : 1;
    m_ui->enableAllButton->setText(m_nNextEnableState ? kEnableAllText : kDisableAllText);
    // The id is read before SelectUnit refills the list, which resets m_nSelectedRow; it brings
    // the selection back to the same unit.
    const int unitId = UnitIdOfRow(m_nSelectedRow);
    SelectUnit(unitId);
}

void NxDlgConfigureIO::OnModulesAndPoints() {
    const int unitId = UnitIdOfRow(m_nSelectedRow);
    if (unitId < 0)
        return;
    // Remote units of the newer family have dialogs of their own: the power-monitoring ones
    // (word 4 value 4) the power module dialog on their built-in module, the others (word 4
    // values 1 and 2) the channel dialog.
    std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(unitId);
    // A unit that cannot be loaded counts as 0 and so takes the last branch. Bit 4 is tested
    // first, because the second branch accepts any other non-zero value.
    const uint32_t family = unit ? unit->GetTypeMask().GetWord(4) : 0;
    if (family & 4) {
        NxDlgConTRAXL3 dialog(unitId, 0, this);
        dialog.exec();
    } else if (family) {
        // The dialog keeps the bare pointer it gets here; unit is declared outside the branch and
        // outlives it.
        NxDlgConfigureDEX dialog(this, unitId, unit.get());
        dialog.exec();
    } else {
        NxIoUnit::OpenConfigurePointsDialog(unitId);
    }
    // Done whatever the dialog returned, so the count is read again even after a cancel.
    OnIoUnitChanged(unitId);
}

void NxDlgConfigureIO::OnPidLoops() {
    const int unitId = UnitIdOfRow(m_nSelectedRow);
    if (unitId < 0 || !App())
        return;
    App()->GetUiHooks().Strategy().RunConfigurePidDialog(unitId, -1);
    OnIoUnitChanged(unitId);
}

void NxDlgConfigureIO::OnEventReactions() {
    const int unitId = UnitIdOfRow(m_nSelectedRow);
    if (unitId < 0 || !App() || !NxIoAccess::FindUnit(unitId))
        return;
    App()->GetUiHooks().Strategy().RunConfigureEventReactionsDialog(unitId, -1);
    OnIoUnitChanged(unitId);
}

void NxDlgConfigureIO::OnSelectionChanged() {
    // Follows selections made with the mouse or keyboard, which do not go through SelectRow.
    m_nSelectedRow = m_ui->unitList->GetSelectedIndex();
    UpdateButtons();
}

void NxDlgConfigureIO::OnDoubleClick() {
    if (m_nSelectedRow < 0)
        OnAdd();
    else if (UnitIdOfRow(m_nSelectedRow) != -1)
        OnModify();
}

bool NxDlgConfigureIO::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_ui->unitList && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        OnDelete();
        // True ends the key press here, so the list does not handle it as well, even when OnDelete
        // declined to delete. All other events go on to the base class.
        return true;
    }
    return NxLumenDialog::eventFilter(watched, event);
}
