/*
 * Edits a subroutine's parameters on private clones and hands them back only when OK passes its
 * checks. The constructor makes the clones; OnInitDialog then builds the type names and looks up
 * reference counts, both of which FillRows needs to draw the list. Adding, modifying, deleting and
 * moving all change m_Parameters, set m_bModified and redraw through FillRows, which ends in
 * UpdateButtons. The button states set there also decide what a double click on an empty row or
 * the Delete key may do. A row number is also the index into m_Parameters, so the two must keep
 * the same order.
 */
#include "ui/blocks/NxDlgSubroutineConfigure.h"

#include "application/NxLumenApp.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxSubroutineParameterEdit.h"
#include "core/MessageService.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "definitions/NxActionGroupDefinition.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxTypeMaskNames.h"
#include "instructions/NxSubOperandDescription.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "ui/blocks/NxDlgEditSubroutineParameter.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxMessageBeep.h"
#include "ui/controls/NxSortedItemLists.h"
#include "ui_NxDlgSubroutineConfigure.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <array>
#include <utility>

namespace words = NxTypeMaskWords;

namespace {

constexpr int kDuplicateNames = 2673;
const char* const kPlaceName = "Configure Subroutine Parameters";
const char* const kColumnsName = "Configure Subroutine Parameters List";
const char* const kDeleteQuestion = "Are you sure you want to delete parameter %s?";
// The order has to match the header labels and the widths array in OnInitDialog, which are both
// given by position.
enum Column { columnNumber, columnPrompt, columnType, columnName, columnRefCount, kColumnCount };

// The working words of a parameter while it is edited.
int32_t& IsReferenced(NxSubOperandDescription& parameter) {
    // Word 0 is the flag that MarkReferencedParameters sets when the parameter's local variable is
    // in use; UpdateButtons and OnDelete read it to refuse deletion.
    return parameter.GetWorkingWords()[0];
}

} // namespace

// FillRows finds a parameter's type text by comparing masks with the list built from this one, so
// a parameter whose mask has no equal there shows a blank type cell.
const NxTypeMask NxDlgSubroutineConfigure::kOfferedKinds(words::kDigitalPoints, words::kAllKindsWord1,
                                                         words::kAllUnitsLow,
                                                         words::kAllKindsWord3 & ~words::kPointer,
                                                         words::kAllUnitsHigh);

// The initializers rely on the declaration order in the class: m_strSubroutineName is built before
// m_strScriptName, which is computed from it.
NxDlgSubroutineConfigure::NxDlgSubroutineConfigure(CSubroutineDoc& subroutine, QWidget* parent)
    : NxLumenDialog(kTemplateId, parent), m_Subroutine(subroutine),
      m_strSubroutineName(subroutine.GetSubroutineName()), m_strScriptName(ScriptNameOf(m_strSubroutineName)),
      m_strComment(subroutine.GetDescription()), m_ui(std::make_unique<Ui::NxDlgSubroutineConfigure>()) {
    const CSubroutineDoc::ParameterList& parameters = subroutine.GetParameters();
    // Each description is cloned, not shared, so that leaving the dialog without OK changes
    // nothing in the subroutine.
    for (size_t index = 0; index < parameters.GetCount(); ++index)
        m_Parameters.push_back(std::make_unique<NxSubOperandDescription>(*parameters.GetAt(index)));
    m_ui->setupUi(this);
    WireStandardButtons();
    RememberPlace(kPlaceName);
    connect(m_ui->addButton, &QPushButton::clicked, this, &NxDlgSubroutineConfigure::OnAdd);
    connect(m_ui->modifyButton, &QPushButton::clicked, this, &NxDlgSubroutineConfigure::OnModify);
    connect(m_ui->deleteButton, &QPushButton::clicked, this, &NxDlgSubroutineConfigure::OnDelete);
    connect(m_ui->moveUpButton, &QToolButton::clicked, this, &NxDlgSubroutineConfigure::OnMoveUp);
    connect(m_ui->moveDownButton, &QToolButton::clicked, this, &NxDlgSubroutineConfigure::OnMoveDown);
    connect(m_ui->parameterList, &QTreeWidget::itemSelectionChanged, this,
            &NxDlgSubroutineConfigure::UpdateButtons);
    connect(m_ui->parameterList, &QTreeWidget::itemDoubleClicked, this,
            &NxDlgSubroutineConfigure::OnDoubleClick);
    m_ui->parameterList->installEventFilter(this);
}

// Defined here and not in the header because the unique_ptr members need the complete Ui and
// NxSubOperandDescription types to delete them.
NxDlgSubroutineConfigure::~NxDlgSubroutineConfigure() = default;

// Works byte by byte on plain ASCII ranges, independent of the locale, so the length in bytes
// stays the same. "Fill Tank #2" becomes "Fill_Tank__2": the blank and the "#" each give their own
// underscore. Different names can therefore end in the same script name.
NxLumenString NxDlgSubroutineConfigure::ScriptNameOf(const NxLumenString& name) {
    std::string script = name;
    for (char& ch : script) {
        const bool letterOrDigit =
            (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
        if (!letterOrDigit)
            ch = '_';
    }
    return script;
}

bool NxDlgSubroutineConfigure::IsOnline() const {
    const NxLumenApp* app = NxGetApp();
    // Without an application object the dialog counts as offline.
    return app && app->GetMode() == NxAppCore::modeOnline;
}

void NxDlgSubroutineConfigure::OnInitDialog() {
    SetControlText(m_ui->nameEdit, m_strSubroutineName);
    SetControlText(m_ui->scriptNameEdit, m_strScriptName);
    SetControlText(m_ui->commentEdit, m_strComment);
    NxLumenDialog::OnInitDialog();
    FillGroupCombo();
    m_ui->parameterList->setHeaderLabels({"#", "Prompt", "Type", "Name", "Ref Count"});
    const int widths[kColumnCount] = {20, 134, 100, 150, 60};
    for (int column = 0; column < kColumnCount; ++column)
        m_ui->parameterList->setColumnWidth(column, widths[column]);
    // Comes after the default widths so that widths saved by OnDestroy under the same name can
    // replace them.
    RestoreListColumnWidths(kListId, kColumnsName, 0);
    NxLumenApp* app = NxGetApp();
    // The type names and the reference counts have to be ready before FillRows, which only reads
    // them and does not work them out itself.
    ListMatchingTypes(kOfferedKinds, m_TypeMasks, m_TypeNames, m_Subroutine.GetFeatureFlags());
    MarkReferencedParameters();
    FillRows(0);
    if (app && IsOnline()) {
        m_LockedControls = {kAddId, kDeleteId, kSpinId};
        DisableLockedControls();
    }
}

void NxDlgSubroutineConfigure::OnDestroy() {
    SaveListColumnWidths(kListId, kColumnsName, 0);
}

void NxDlgSubroutineConfigure::FillGroupCombo() {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return;
    {
        // The entries stay unsorted, in the order the definition list supplies them. Each carries
        // its definition as item data, which the loop below and OnOK read back.
        NxComboItemList entries(*m_ui->groupCombo, /*sorted=*/false);
        app->GetDefinitionLists().m_ActionGroups.FillComboByFlags(entries, 0);
    }
    // The first group is preselected, then replaced if the subroutine's own group number is found
    // among the entries.
    m_ui->groupCombo->setCurrentIndex(m_ui->groupCombo->count() > 0 ? 0 : -1);
    for (int index = 0; index < m_ui->groupCombo->count(); ++index) {
        const auto* group =
            static_cast<const NxActionGroupDefinition*>(NxComboItemList::DataOf(*m_ui->groupCombo, index));
        if (group && group->GetGroupNumber() == m_Subroutine.GetInstructionGroup()) {
            m_ui->groupCombo->setCurrentIndex(index);
            break;
        }
    }
}

// Finds each parameter's local variable by name, type and flowchart id and notes its use in the
// working words: word 2 the reference count, word 0 the flag, word 1 the item id, written only
// when the count is above zero. A count of 3 gives flag 1, the id and 3. A parameter without a
// local variable keeps its words as they were. Runs once, from OnInitDialog, so the counts are
// those of that moment.
void NxDlgSubroutineConfigure::MarkReferencedParameters() {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return;
    for (auto& parameter : m_Parameters) {
        std::unique_ptr<NxLumenItem> local;
        app->GetDataDude().FindItemByName(local, parameter->GetOperandPseudoName(),
                                          GetParameterVariableMask(parameter->GetTypeMask()),
                                          NxScopeSubroutine, m_Subroutine.GetFlowchartId());
        if (!local)
            continue;
        std::array<int32_t, 4>& working = parameter->GetWorkingWords();
        working[2] = local->GetReferenceCount();
        working[0] = working[2] > 0 ? 1 : 0;
        if (working[0])
            working[1] = local->GetId();
    }
}

// Rebuilds the whole list from m_Parameters. Rows beyond the last parameter get only their number,
// so that the user can still select or double click them. The status parameter shows a blank
// instead of a count and is greyed from the prompt column on, leaving its row number in the normal
// colour.
void NxDlgSubroutineConfigure::FillRows(int select) {
    QTreeWidget* list = m_ui->parameterList;
    list->clear();
    const QBrush grey = palette().brush(QPalette::Disabled, QPalette::Text);
    for (int row = 0; row < kMaxEntries; ++row) {
        QStringList cells(kColumnCount, QStringLiteral(" "));
        cells[columnNumber] = QString::number(row + 1);
        NxSubOperandDescription* parameter = static_cast<size_t>(row) < m_Parameters.size()
                                                 ? m_Parameters[static_cast<size_t>(row)].get()
                                                 : nullptr;
        if (parameter && !parameter->GetOperandPseudoName().empty()) {
            cells[columnPrompt] = NxCodePage::ToQString(parameter->GetPrompt());
            for (size_t type = 0; type < m_TypeMasks.size(); ++type) {
                if (m_TypeMasks[type] == parameter->GetTypeMask()) {
                    cells[columnType] = NxCodePage::ToQString(m_TypeNames[type]);
                    break;
                }
            }
            cells[columnName] = NxCodePage::ToQString(parameter->GetOperandPseudoName());
            cells[columnRefCount] = parameter->GetSubResult()
                                        ? QStringLiteral(" ")
                                        : QString::number(parameter->GetWorkingWords()[2]);
        }
        auto* item = new QTreeWidgetItem(list, cells);
        if (parameter && parameter->GetSubResult())
            for (int column = columnPrompt; column < kColumnCount; ++column)
                item->setForeground(column, grey);
    }
    if (select < 0 || select >= kMaxEntries)
        select = 0;
    QTreeWidgetItem* selected = list->topLevelItem(select);
    list->setCurrentItem(selected);
    list->scrollToItem(selected);
    ReadSelectedRow();
    UpdateButtons();
}

// Turns the list's selection into m_nSelectedRow, or -1 when nothing is selected. The row may lie
// past the last parameter, so handlers go through ParameterAt, which returns null for it.
void NxDlgSubroutineConfigure::ReadSelectedRow() {
    const QList<QTreeWidgetItem*> selected = m_ui->parameterList->selectedItems();
    m_nSelectedRow = selected.isEmpty() ? -1 : m_ui->parameterList->indexOfTopLevelItem(selected.front());
}

NxSubOperandDescription* NxDlgSubroutineConfigure::ParameterAt(int row) const {
    if (row < 0 || static_cast<size_t>(row) >= m_Parameters.size())
        return nullptr;
    return m_Parameters[static_cast<size_t>(row)].get();
}

// Holds the rules on what may be done with the selected row. Online, only Modify can stay enabled;
// the status parameter allows no change at all, and a referenced parameter cannot be deleted. The
// eventFilter and OnDoubleClick ask the buttons instead of repeating these tests, so a new rule
// belongs here.
void NxDlgSubroutineConfigure::UpdateButtons() {
    ReadSelectedRow();
    const bool online = IsOnline();
    m_ui->addButton->setEnabled(!online && m_Parameters.size() < static_cast<size_t>(kMaxEntries));
    NxSubOperandDescription* parameter = ParameterAt(m_nSelectedRow);
    const bool editable = parameter && !parameter->GetSubResult();
    m_ui->modifyButton->setEnabled(editable);
    m_ui->spinButtons->setEnabled(editable && !online);
    m_ui->deleteButton->setEnabled(editable && !online && !IsReferenced(*parameter));
}

void NxDlgSubroutineConfigure::OnAdd() {
    // The editor works on a description the list does not hold yet; if it is cancelled, the
    // unique_ptr simply drops it.
    auto parameter = std::make_unique<NxSubOperandDescription>();
    NxDlgEditSubroutineParameter editor(this, NxDlgEditSubroutineParameter::modeAdd, *parameter,
                                        m_Subroutine.GetFlowchartId());
    if (editor.exec() == QDialog::Accepted) {
        // A new parameter goes just above the status parameter.
        const size_t at = m_Parameters.empty() ? 0 : m_Parameters.size() - 1;
        // With four parameters the new one goes in at index 3 and the status parameter moves on to
        // index 4.
        m_Parameters.insert(m_Parameters.begin() + static_cast<std::ptrdiff_t>(at), std::move(parameter));
        m_bModified = 1;
        FillRows(static_cast<int>(at));
    }
    m_ui->parameterList->setFocus();
}

void NxDlgSubroutineConfigure::OnModify() {
    NxSubOperandDescription* parameter = ParameterAt(m_nSelectedRow);
    if (parameter && !parameter->GetSubResult()) {
        NxDlgEditSubroutineParameter editor(this, NxDlgEditSubroutineParameter::modeEdit, *parameter,
                                            m_Subroutine.GetFlowchartId());
        if (editor.exec() == QDialog::Accepted) {
            m_bModified = 1;
            FillRows(m_nSelectedRow);
        }
    }
    m_ui->parameterList->setFocus();
}

void NxDlgSubroutineConfigure::OnDelete() {
    NxSubOperandDescription* parameter = ParameterAt(m_nSelectedRow);
    if (!parameter || parameter->GetSubResult() || IsReferenced(*parameter))
        return;
    // Copied before the question because erasing below destroys the description that holds the
    // name.
    const std::string name = parameter->GetOperandPseudoName();
    if (NxMessageBox(NxFormat(kDeleteQuestion, name.c_str()), MB_YESNO) != IDYES)
        return;
    const int row = m_nSelectedRow;
    const bool wasLast = row == static_cast<int>(m_Parameters.size()) - 1;
    m_Parameters.erase(m_Parameters.begin() + row);
    m_bModified = 1;
    // The selection stays on the same row number, which now shows the next parameter; deleting row
    // 2 of five selects the former row 3. Only when the last entry was removed does it step back
    // by one.
    FillRows(wasLast && row > 0 ? row - 1 : row);
    m_ui->parameterList->setFocus();
}

void NxDlgSubroutineConfigure::Move(int step) {
    const int row = m_nSelectedRow;
    const int count = static_cast<int>(m_Parameters.size());
    // Nothing passes the status parameter, the last entry.
    const bool refused = !ParameterAt(row) || (step < 0 && row <= 0) || (step > 0 && row >= count - 2);
    m_ui->parameterList->setFocus();
    if (refused) {
        NxMessageBeep(0);
        return;
    }
    std::swap(m_Parameters[static_cast<size_t>(row)], m_Parameters[static_cast<size_t>(row + step)]);
    m_bModified = 1;
    FillRows(row + step);
}

void NxDlgSubroutineConfigure::OnDoubleClick() {
    // Read again here because the handler acts on the row now selected. An empty row starts an
    // add, and the new parameter still goes above the status parameter, not into the row clicked.
    ReadSelectedRow();
    if (m_nSelectedRow < 0)
        return;
    NxSubOperandDescription* parameter = ParameterAt(m_nSelectedRow);
    if (!parameter) {
        if (m_ui->addButton->isEnabled())
            OnAdd();
    } else if (!parameter->GetSubResult()) {
        OnModify();
    }
}

bool NxDlgSubroutineConfigure::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_ui->parameterList && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        if (m_ui->deleteButton->isEnabled())
            OnDelete();
        // The key is swallowed even when the button is disabled, so the list never handles Delete
        // itself.
        return true;
    }
    return NxLumenDialog::eventFilter(watched, event);
}

void NxDlgSubroutineConfigure::OnOK() {
    if (!ReadControlText(m_ui->commentEdit, m_strComment))
        return;
    // A second set of clones goes to ApplyParameterEdit, so m_Parameters stays intact and the
    // dialog can remain open when the names clash or the edit is refused.
    CSubroutineDoc::ParameterList edited;
    for (const auto& parameter : m_Parameters)
        edited.AddTail(std::make_unique<NxSubOperandDescription>(*parameter));
    const int duplicate = FindDuplicateParameter(edited);
    if (duplicate >= 0) {
        // Selects the row of the clashing name, so the balloon refers to something the user can
        // see.
        FillRows(duplicate);
        m_ui->parameterList->setFocus();
        ShowBalloonText(m_ui->parameterList, NxStrings::Get(kDuplicateNames));
        return;
    }
    const int index = m_ui->groupCombo->currentIndex();
    const auto* group =
        index >= 0
            ? static_cast<const NxActionGroupDefinition*>(NxComboItemList::DataOf(*m_ui->groupCombo, index))
            : nullptr;
    // Without a group to choose the subroutine keeps its own.
    const uint16_t groupNumber =
        group ? static_cast<uint16_t>(group->GetGroupNumber()) : m_Subroutine.GetInstructionGroup();
    if (!ApplyParameterEdit(m_Subroutine, edited, groupNumber, m_strComment, m_bModified))
        return;
    QDialog::accept();
}
