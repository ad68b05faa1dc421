/*
 * Runs the dialog that lists the variables of one kind and scope and adds, edits and deletes them.
 * The kind, the scope and the owning subroutine's id are the shared state: the combo handlers
 * change them, then refill the model and sort by name, and the button handlers pass them to each
 * lookup. The scope has to be settled before the subroutine, and the subroutine before the list,
 * because each step reads what the one before it stored. Rows are addressed by item id across a
 * sort, since row numbers move.
 */
#include "ui/variables/NxDlgConfigureVariable.h"

#include "application/NxLumenApp.h"
#include "charts/CSubroutineDoc.h"
#include "core/MessageService.h"
#include "core/NxLookupScope.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "items/NxLumenVariable.h"
#include "items/NxVariableEdit.h"
#include "platform/docview/NxDocTemplate.h"
#include "platform/text/NxCodePage.h"
#include "strategy/CStrategyDoc.h"
#include "ui/variables/NxConfigureVariablesModel.h"
#include "ui_NxDlgConfigureVariable.h"

#include <QHeaderView>
#include <QKeyEvent>

using namespace NxTypeMaskWords;

namespace {

constexpr const char* kWindowKey = "Configure Variables";
constexpr const char* kSelectToDelete = "Please select a variable to delete.\n";
constexpr const char* kReferenced =
    "You cannot delete a variable with a\nreference count greater than zero.\n";

// One entry of the type combo: its caption, the word 3 mask stored as its data, and the name under
// which the list's column widths are kept.
struct KindRow {
    const char* text;
    uint32_t kind;
    const char* widths;
};

const KindRow kKinds[] = {
    {"Numeric Variables", kNumericVariables, "Configure Variables List"},
    {"String Variables", kStringVariable, "Configure Variables List String Variables"},
    {"Pointer Variables", kPointer, "Configure Variables List Pointer Variables"},
    {"Communication Handles", kCommunicationHandle, "Configure Variables List Communication Handles"},
    {"Numeric Tables", kNumericTables, "Configure Variables List Numeric Tables"},
    {"String Tables", kStringTable, "Configure Variables List String Tables"},
    {"Pointer Tables", kPointerTable, "Configure Variables List Pointer Tables"},
};

bool IsPointerGroup(uint32_t kind) {
    return kind == kPointer || kind == kPointerTable;
}

} // namespace

// Each kind has its own widths because each shows other columns. A kind outside the table shares
// the name of the pointer tables.
const char* NxDlgConfigureVariable::ColumnWidthsName(uint32_t kind) {
    for (const KindRow& row : kKinds)
        if (row.kind == kind)
            return row.widths;
    return "Configure Variables List Pointer Tables";
}

NxDlgConfigureVariable::NxDlgConfigureVariable(QWidget* parent, const NxTypeMask& kind, int selectedId,
                                               int scope, int ownerId)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgConfigureVariable>()),
      m_model(new NxConfigureVariablesModel(this)), m_dwKind(kind.GetWord(3)), m_nScope(scope),
      m_nOwnerId(ownerId), m_nSelectedId(selectedId) {
    m_ui->setupUi(this);
    setSizeGripEnabled(true);
    // The model has to be set before the selection signal is connected below: setModel gives the
    // view a new selection model, and a connection to the earlier one would report nothing.
    m_ui->variableList->setModel(m_model);
    m_ui->variableList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ui->variableList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_ui->variableList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The list takes the keyboard focus itself, so its Delete key is caught by a filter.
    m_ui->variableList->installEventFilter(this);
    WireStandardButtons();
    // The activated signal comes only from the user's choice, so the Fill functions can set a
    // combo's index without starting these handlers.
    connect(m_ui->typeCombo, &QComboBox::activated, this, &NxDlgConfigureVariable::OnTypeChanged);
    connect(m_ui->scopeCombo, &QComboBox::activated, this, &NxDlgConfigureVariable::OnScopeChanged);
    connect(m_ui->subroutineCombo, &QComboBox::activated, this, &NxDlgConfigureVariable::OnSubroutineChanged);
    connect(m_ui->addButton, &QPushButton::clicked, this, &NxDlgConfigureVariable::OnAdd);
    connect(m_ui->modifyButton, &QPushButton::clicked, this, &NxDlgConfigureVariable::OnModify);
    connect(m_ui->deleteButton, &QPushButton::clicked, this, &NxDlgConfigureVariable::OnDelete);
    connect(m_ui->variableList, &QTreeView::doubleClicked, this, &NxDlgConfigureVariable::OnListDoubleClick);
    connect(m_ui->variableList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &NxDlgConfigureVariable::UpdateButtons);
}

NxDlgConfigureVariable::~NxDlgConfigureVariable() = default;

// Answers 0, no options, while no strategy is open.
uint32_t NxDlgConfigureVariable::FeatureFlags() const {
    NxLumenApp* app = NxGetApp();
    return app && app->GetStrategyDoc() ? app->GetStrategyDoc()->GetFeatureFlags() : 0;
}

void NxDlgConfigureVariable::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    FillTypeCombo();
    FillScopeCombo();
    FillSubroutineCombo();
    FillList();
    // Sorted before the row is looked up, as sorting gives the rows new numbers.
    SortByName();
    // From here on FillScopeCombo leaves the scope alone; on the first call it takes the scope
    // from the combo.
    m_bInitialized = true;
    RestoreWindowPosition(kWindowKey, false);
    if (m_nSelectedId != -1)
        SelectRow(m_model->RowOfId(m_nSelectedId));
    m_ui->variableList->setFocus();
    UpdateButtons();
    // In online mode variables can be edited but neither added nor deleted. UpdateButtons returns
    // early in that mode and so does not enable these two again.
    if (NxLumenApp* app = NxGetApp(); app && app->GetMode() == NxAppCore::modeOnline) {
        m_LockedControls = {kAddId, kDeleteId};
        DisableLockedControls();
    }
}

// Type changes save the widths of the kind being left; the kind shown last is saved here.
void NxDlgConfigureVariable::OnDestroy() {
    SaveWindowPosition(kWindowKey);
    SaveListColumnWidths(kListId, ColumnWidthsName(m_dwKind), 0);
}

void NxDlgConfigureVariable::FillTypeCombo() {
    QComboBox* combo = m_ui->typeCombo;
    combo->clear();
    for (const KindRow& row : kKinds)
        combo->addItem(row.text, row.kind);
    // The whole mask is compared, so the dialog must be opened with exactly one of the masks in
    // kKinds; any other leaves the combo without a choice.
    combo->setCurrentIndex(combo->findData(m_dwKind));
}

void NxDlgConfigureVariable::FillScopeCombo() {
    QComboBox* combo = m_ui->scopeCombo;
    combo->clear();
    NxLumenApp* app = NxGetApp();
    if (app && app->GetStrategyDoc())
        combo->addItem("Global", NxVariableScope::Global);
    if (app && !app->GetSubroutineTemplate().GetDocuments().empty())
        combo->addItem("Subroutine", NxVariableScope::Subroutine);
    // Subroutine is chosen only if it is both wanted and on offer. Otherwise the first entry is
    // taken, or none when the combo is empty.
    const int subroutine = combo->findData(NxVariableScope::Subroutine);
    combo->setCurrentIndex(
        subroutine >= 0 && m_nScope == NxVariableScope::Subroutine ? subroutine : (combo->count() ? 0 : -1));
    // Brings the requested scope in line with what can be shown: a request for Subroutine without
    // open subroutines becomes Global, and so does a persistent global scope when Global is on
    // offer.
    if (!m_bInitialized) {
        const QVariant scope = combo->currentData();
        m_nScope = scope.isValid() ? scope.toInt() : NxVariableScope::Global;
    }
}

// Settles the owner id along with the combo. Outside the subroutine scope the id is -1, so an
// earlier subroutine does not linger in later lookups.
void NxDlgConfigureVariable::FillSubroutineCombo() {
    const bool subroutine = m_nScope == NxVariableScope::Subroutine;
    m_ui->subroutineLabel->setVisible(subroutine);
    m_ui->subroutineCombo->setVisible(subroutine);
    if (!subroutine) {
        m_nOwnerId = -1;
        return;
    }
    m_ui->subroutineLabel->setText("Subroutine:");
    QComboBox* combo = m_ui->subroutineCombo;
    combo->clear();
    for (NxDocument* document : NxGetApp()->GetSubroutineTemplate().GetDocuments()) {
        const auto* window = dynamic_cast<const CSubroutineDoc*>(document);
        if (!window)
            continue;
        QString title = NxCodePage::ToQString(window->GetTitle());
        // A star in the window title is not part of the name: "Mix*" is listed as "Mix".
        title.replace('*', ' ');
        combo->addItem(title.trimmed(), window->GetId());
    }
    if (m_nOwnerId == -1 && combo->count())
        m_nOwnerId = combo->itemData(0).toInt();
    // An id that belongs to none of the listed subroutines falls back to the first one, so the
    // combo and the list name the same owner.
    const int index = combo->findData(m_nOwnerId);
    combo->setCurrentIndex(index >= 0 ? index : 0);
    if (index < 0 && combo->count())
        m_nOwnerId = combo->itemData(0).toInt();
}

void NxDlgConfigureVariable::FillList() {
    QHeaderView* header = m_ui->variableList->header();
    m_model->Fill(m_dwKind, m_nScope, m_nOwnerId, FeatureFlags());
    // Every column starts at 100 so that one without a stored width does not keep the width left
    // by the kind shown before.
    for (int column = 0; column < m_model->columnCount(); ++column)
        header->resizeSection(column, 100);
    RestoreListColumnWidths(kListId, ColumnWidthsName(m_dwKind), 0);
}

void NxDlgConfigureVariable::SortByName() {
    m_ui->variableList->sortByColumn(0, Qt::AscendingOrder);
}

int NxDlgConfigureVariable::SelectedRow() const {
    const QModelIndexList rows = m_ui->variableList->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// A row outside the list clears the selection, so callers can pass the -1 of a failed search or of
// an emptied list unchecked.
void NxDlgConfigureVariable::SelectRow(int row) {
    if (row < 0 || row >= m_model->rowCount()) {
        m_ui->variableList->clearSelection();
        return;
    }
    const QModelIndex index = m_model->index(row, 0);
    m_ui->variableList->setCurrentIndex(index);
    m_ui->variableList->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
    m_ui->variableList->scrollTo(index);
}

void NxDlgConfigureVariable::UpdateButtons() {
    NxLumenApp* app = NxGetApp();
    if (app && app->GetMode() == NxAppCore::modeOnline)
        return;
    // A row without a valid id counts as no selection. Adding is barred for one pairing only:
    // pointer tables in a subroutine.
    const int id = m_model->IdOfRow(SelectedRow());
    const bool item = SelectedRow() >= 0 && id >= 0;
    m_ui->modifyButton->setEnabled(item);
    m_ui->deleteButton->setEnabled(item);
    m_ui->addButton->setEnabled(!(m_nScope == NxVariableScope::Subroutine && m_dwKind == kPointerTable));
}

void NxDlgConfigureVariable::OnTypeChanged() {
    const uint32_t kind = m_ui->typeCombo->currentData().toUInt();
    if (kind == m_dwKind)
        return;
    // Has to come before m_dwKind changes, or the old columns' widths would be stored under the
    // new kind's name.
    SaveListColumnWidths(kListId, ColumnWidthsName(m_dwKind), 0);
    // The pointer kinds and the others do not share a subroutine's lists: back to Global.
    if (IsPointerGroup(kind) != IsPointerGroup(m_dwKind) && m_nScope == NxVariableScope::Subroutine) {
        // The scope is set first because FillScopeCombo and FillSubroutineCombo read it. Going
        // from pointer variables to pointer tables stays within the group and keeps the
        // subroutine.
        m_nScope = NxVariableScope::Global;
        FillScopeCombo();
        m_ui->scopeCombo->setCurrentIndex(std::max(m_ui->scopeCombo->findData(NxVariableScope::Global), 0));
        FillSubroutineCombo();
    }
    m_dwKind = kind;
    FillList();
    UpdateButtons();
    SortByName();
}

void NxDlgConfigureVariable::OnScopeChanged() {
    const int scope = m_ui->scopeCombo->currentData().toInt();
    if (scope == m_nScope)
        return;
    m_nScope = scope;
    FillSubroutineCombo();
    FillList();
    UpdateButtons();
    SortByName();
}

void NxDlgConfigureVariable::OnSubroutineChanged() {
    m_nOwnerId = m_ui->subroutineCombo->currentData().toInt();
    FillList();
    SortByName();
    UpdateButtons();
}

void NxDlgConfigureVariable::OnAdd() {
    const int id = NxLumenVariable::AddNewWithDialog(NxTypeMask(0, 0, 0, m_dwKind, 0), m_nScope, m_nOwnerId);
    if (id == -1)
        return;
    // The add dialog gives back only an id, so the item is read from the database to make its row.
    std::unique_ptr<NxLumenItem> item;
    NxGetApp()->GetDataDude().FindItemById(item, id, NxTypeMask(0, 0, 0, m_dwKind, 0),
                                           ToLookupScope(m_nScope), m_nOwnerId);
    if (!item)
        return;
    SelectRow(m_model->AppendItem(*item));
    m_ui->variableList->setFocus();
    UpdateButtons();
}

void NxDlgConfigureVariable::OnModify() {
    const int row = SelectedRow();
    const int id = m_model->IdOfRow(row);
    if (row < 0 || id == -1)
        return;
    NxDataDude& database = NxGetApp()->GetDataDude();
    const NxTypeMask kind(0, 0, 0, m_dwKind, 0);
    std::unique_ptr<NxLumenItem> item;
    database.FindItemById(item, id, kind, ToLookupScope(m_nScope), m_nOwnerId);
    auto* variable = dynamic_cast<NxLumenVariable*>(item.get());
    if (!variable || variable->EditWithDialog() == -1)
        return;
    // Read again so that the row shows what the database now holds. The variable pointer belongs
    // to the item from the first lookup and must not be used after this.
    database.FindItemById(item, id, kind, ToLookupScope(m_nScope), m_nOwnerId);
    if (!item)
        return;
    m_model->UpdateRow(row, *item);
    const QHeaderView* header = m_ui->variableList->header();
    // The edit may have changed the value that the list is sorted by, so the header's current
    // order is applied again. The row number is stale after that, and the selection goes by id.
    m_model->sort(header->sortIndicatorSection(), header->sortIndicatorOrder());
    SelectRow(m_model->RowOfId(id));
    UpdateButtons();
    MarkOwner();
    m_ui->variableList->setFocus();
}

// The scope decides whose document changed. In the subroutine scope the strategy is left unmarked
// even when the subroutine is not found, since the else belongs to the scope test.
void NxDlgConfigureVariable::MarkOwner() {
    NxLumenApp* app = NxGetApp();
    if (m_nScope == NxVariableScope::Subroutine) {
        if (CSubroutineDoc* subroutine = app->FindSubroutineDoc(m_nOwnerId)) {
            subroutine->SetModifiedFlag(1);
            subroutine->SetNeedsCompile(1);
        }
    } else if (CStrategyDoc* strategy = app->GetStrategyDoc()) {
        strategy->SetModifiedFlag(1);
        strategy->SetNeedsCompile(1);
    }
}

void NxDlgConfigureVariable::OnDelete() {
    NxLumenApp* app = NxGetApp();
    // The mode is tested here as well because the Delete key comes through eventFilter, past the
    // disabled button.
    if (!app || app->GetMode() == NxAppCore::modeOnline)
        return;
    const int row = SelectedRow();
    if (row < 0) {
        NxMessageBox(kSelectToDelete);
        return;
    }
    const int id = m_model->IdOfRow(row);
    if (id == -1)
        return;
    // A startup parameter lifts the refusal for variables that are still referenced.
    const bool allowReferenced = app->GetStartupParameters().allowDeletingReferencedItems != 0;
    switch (RemoveVariable(id, NxTypeMask(0, 0, 0, m_dwKind, 0), m_nScope, m_nOwnerId, allowReferenced)) {
    case NxVariableRemoval::missing:
        return;
    case NxVariableRemoval::referenced:
        NxMessageBox(kReferenced);
        return;
    case NxVariableRemoval::removed:
        break;
    }
    m_model->RemoveRow(row);
    // Selects the row that moved up into the gap, or the new last one: after deleting row 4 of 0
    // to 4 it is row 3. When the list is empty the result is -1, which clears the selection.
    SelectRow(std::min(row, m_model->rowCount() - 1));
    m_ui->variableList->setFocus();
    UpdateButtons();
}

void NxDlgConfigureVariable::OnListDoubleClick() {
    if (m_model->IdOfRow(SelectedRow()) != -1)
        OnModify();
}

bool NxDlgConfigureVariable::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_ui->variableList && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        OnDelete();
        // The key is used up here, so the list does not handle it too.
        return true;
    }
    return NxLumenDialog::eventFilter(watched, event);
}
