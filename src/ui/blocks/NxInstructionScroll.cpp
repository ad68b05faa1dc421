/*
 * Builds and runs the operand rows of an instruction: a prompt, a type list and an editable name
 * list for each operand. Init comes first, since the rows need its dialog and instruction index;
 * BuildOperandRows then replaces the old rows and preselects the edited operand's type and name. A
 * change of type refills that row's names, and leaving a name field leads to its check. Each row's
 * mask vectors run parallel to its combo box entries, and its stored selections are what the other
 * methods read. Code that fills or selects therefore blocks the combo box's signals and sets those
 * selections itself.
 */
#include "ui/blocks/NxInstructionScroll.h"

#include "application/NxLumenApp.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxInstructionBlock.h"
#include "core/NxItemTypeArrays.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "definitions/NxTypeMaskNames.h"
#include "instructions/NxInstruction.h"
#include "items/NxStringLiteral.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxNoCase.h"
#include "strategy/CStrategyDoc.h"
#include "ui/blocks/NxOperandCombo.h"
#include "ui/blocks/NxOperandKinds.h"
#include "ui/controls/NxFindControl.h"
#include "ui/controls/NxLumenDialog.h"
#include "ui/controls/NxSortedItemLists.h"
#include "ui/controls/NxTypeMaskCombo.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace {

using namespace NxTypeMaskWords;

constexpr int kTypeHeaderString = 139;
constexpr int kNameHeaderString = 132;
constexpr int kAllValidTypesString = 2001;
constexpr int kNameLimit = 50;
constexpr int kTextLimit = 1024;

using namespace NxOperandKinds;

// The name fill's arrays: the kinds go to the name edit, the global flags to the row.
class RowArrays : public NxItemTypeArrays {
public:
    // Only references are held, so the row's vectors must outlive this object; FillNames uses it
    // for a single fill.
    RowArrays(std::vector<NxTypeMask>& masks, std::vector<int>& globals)
        : m_masks(masks), m_globals(globals) {}
    // Inserts at the same index in both vectors, which keeps them parallel to each other even when
    // entries arrive out of order.
    void InsertAt(int index, NxTypeMask mask, int isGlobal) override {
        m_masks.insert(m_masks.begin() + index, mask);
        m_globals.insert(m_globals.begin() + index, isGlobal);
    }

private:
    std::vector<NxTypeMask>& m_masks;
    std::vector<int>& m_globals;
};

// The kinds an edited operand lists: both kinds of a digital pair, analog points without the
// kinds that only mark them, a pointer as the type the row offers for it.
NxTypeMask EditedListKinds(NxTypeMask kinds) {
    namespace words = NxTypeMaskWords;
    if (kinds.GetWord(0) & words::kDigitalFeatures) {
        // The bits that only say input or output go first, so that the list is not narrowed to one
        // side.
        uint32_t word = kinds.GetWord(0) & ~words::kDigitalInputsOrOutputs;
        // One bit of a pair brings in the other: a mask with only kOnTimeTotalizer also gets
        // kOnTimeTotalizerOutput.
        for (uint32_t pair : {words::kOnTimeTotalizer | words::kOnTimeTotalizerOutput,
                              words::kOffTimeTotalizer | words::kOffTimeTotalizerOutput})
            if (word & pair)
                word |= pair;
        kinds.SetWord(0, word);
    }
    // The input and output bits are dropped only beside a more specific analog kind; a mask with
    // nothing but them keeps them and still lists something.
    if (kinds.GetWord(1) & kExtendedAnalogPoints)
        kinds.SetWord(1, kinds.GetWord(1) & ~kAnalogInputOrOutput);
    return kinds;
}

} // namespace

NxInstructionScroll::NxInstructionScroll(NxInstructionBlock& block, QWidget* parent)
    : QScrollArea(parent), m_Block(block) {
    setWidgetResizable(true);
    setFocusPolicy(Qt::NoFocus);
    // Only a very long prompt makes the rows wider than the panel.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pContents = new QWidget;
    m_pGrid = new QGridLayout(m_pContents);
    // The two combo box columns share the spare width equally; the prompt column takes just what
    // its text needs.
    m_pGrid->setColumnStretch(1, 1);
    m_pGrid->setColumnStretch(2, 1);
    m_pGrid->setRowStretch(0, 0);
    setWidget(m_pContents);

    // The flags are read once, here, from the document that owns the block, and later limit the
    // types that FillTypes offers.
    NxLumenApp* app = NxGetApp();
    if (IsSubroutineBlock()) {
        if (CSubroutineDoc* subroutine = app ? app->FindSubroutineDoc(ScopeId()) : nullptr)
            m_nFeatureFlags = subroutine->GetFeatureFlags();
    } else if (CStrategyDoc* strategy = app ? app->GetStrategyDoc() : nullptr) {
        m_nFeatureFlags = strategy->GetFeatureFlags();
    }
}

NxInstructionScroll::~NxInstructionScroll() = default;

// Must run before BuildOperandRows: AddRow hands the dialog to each name edit, and the index
// decides whether there is an operand to preselect.
int NxInstructionScroll::Init(NxLumenDialog* dialog, int instructionIndex, int newInstruction) {
    m_pDialog = dialog;
    m_nInstructionIndex = instructionIndex;
    m_bNewInstruction = newInstruction;
    return 1;
}

int NxInstructionScroll::ScopeKind() const {
    return IsSubroutineBlock() ? NxScopeSubroutine : NxScopeChart;
}

int NxInstructionScroll::ScopeId() const {
    return m_Block.GetOwnerId();
}

bool NxInstructionScroll::IsSubroutineBlock() const {
    return m_Block.GetOwnerKind() == NxInstructionBlock::ownerSubroutine;
}

// Null means that there is nothing to preselect: a new instruction, a negative index, or one past
// the end of the block's list.
const NxInstruction* NxInstructionScroll::EditedInstruction() const {
    if (m_bNewInstruction || m_nInstructionIndex < 0)
        return nullptr;
    const auto& list = m_Block.GetInstructionList();
    return static_cast<size_t>(m_nInstructionIndex) < list.GetCount() ? list.GetAt(m_nInstructionIndex)
                                                                      : nullptr;
}

// Null also for a row beyond the operands the instruction has: with two operands, rows 0 and 1
// give one and row 2 does not.
const NxOperandSpecifier* NxInstructionScroll::EditedOperand(int row) const {
    const NxInstruction* edited = EditedInstruction();
    if (!edited || row < 0 || row >= edited->GetOperandCount())
        return nullptr;
    return edited->GetOperandList().GetAt(static_cast<size_t>(row));
}

QWidget* NxInstructionScroll::DialogControl(int id) const {
    return m_pDialog ? FindControl(m_pDialog, id) : nullptr;
}

QComboBox* NxInstructionScroll::GetTypeCombo(int row) const {
    return row >= 0 && row < GetRowCount() ? m_Rows[static_cast<size_t>(row)]->type : nullptr;
}

QComboBox* NxInstructionScroll::GetNameCombo(int row) const {
    return row >= 0 && row < GetRowCount() ? m_Rows[static_cast<size_t>(row)]->name : nullptr;
}

// Reads the stored selection, not the combo box, so during a type change the result depends on
// typeSel having been updated first. No selection gives an empty mask.
NxTypeMask NxInstructionScroll::SelectedType(const Row& row) const {
    if (row.typeSel < 0 || static_cast<size_t>(row.typeSel) >= row.typeMasks.size())
        return NxTypeMask();
    return row.typeMasks[static_cast<size_t>(row.typeSel)];
}

NxTypeMask NxInstructionScroll::SelectedNameKind(const Row& row) const {
    const std::vector<NxTypeMask>& masks = row.nameEdit->TypeMasks();
    if (row.nameSel < 0 || static_cast<size_t>(row.nameSel) >= masks.size())
        return NxTypeMask();
    return masks[static_cast<size_t>(row.nameSel)];
}

void NxInstructionScroll::DeleteRows() {
    // Out of the table first: a field losing the focus as it goes is no row any more.
    std::vector<std::unique_ptr<Row>> rows = std::move(m_Rows);
    m_Rows.clear();
    for (auto& row : rows) {
        row->name->removeEventFilter(this);
        row->type->removeEventFilter(this);
        delete row->prompt;
        delete row->type;
        delete row->name;
    }
    delete m_pTypeHeader;
    delete m_pNameHeader;
    // Reset so that a further call deletes null pointers, which does nothing.
    m_pTypeHeader = m_pNameHeader = nullptr;
}

NxInstructionScroll::Row& NxInstructionScroll::AddRow(int index, const NxLumenString& prompt) {
    auto row = std::make_unique<Row>();
    // Grid row 0 holds the headers, so operand 0 sits in grid row 1.
    const int gridRow = index + 1;
    row->type = new NxOperandCombo(m_pContents);
    row->type->setProperty(kControlIdProperty, TypeId(index));
    row->type->setObjectName(QStringLiteral("typeCombo%1").arg(index));
    row->prompt = new QLabel(NxCodePage::ToQString(prompt), m_pContents);
    row->prompt->setProperty(kControlIdProperty, PromptId(index));
    row->prompt->setObjectName(QStringLiteral("prompt%1").arg(index));
    row->name = new NxOperandCombo(m_pContents);
    row->name->setEditable(true);
    row->name->setProperty(kControlIdProperty, NameId(index));
    row->name->setObjectName(QStringLiteral("nameCombo%1").arg(index));
    m_pGrid->addWidget(row->prompt, gridRow, 0);
    m_pGrid->addWidget(row->type, gridRow, 1);
    m_pGrid->addWidget(row->name, gridRow, 2);
    // Shown now, not when the layout gets round to it: the row can take the focus at once.
    for (QWidget* control : {static_cast<QWidget*>(row->prompt), static_cast<QWidget*>(row->type),
                             static_cast<QWidget*>(row->name)})
        control->show();
    row->nameEdit = new NxTypeMaskCombo(m_pDialog, NameId(index), /*option=*/1, NameId(index));
    // The combo box has the focus for its edit: its focus changes are the field's.
    row->name->installEventFilter(this);
    row->type->installEventFilter(this);
    // The handlers find their row through the captured index, so a row must stay at the position
    // in m_Rows for which it was made.
    connect(row->type, &QComboBox::currentIndexChanged, this, [this, index] { OnTypeSelChange(index); });
    connect(row->name, &QComboBox::currentIndexChanged, this, [this, index] { OnNameSelChange(index); });
    m_Rows.push_back(std::move(row));
    // The reference stays valid while later rows are added, because the vector moves only the
    // owning pointers and not the rows.
    return *m_Rows.back();
}

void NxInstructionScroll::FillTypes(Row& row, const NxTypeMask& allowed) {
    std::vector<NxTypeMask> masks;
    std::vector<NxLumenString> names;
    ListMatchingTypes(allowed, masks, names, m_nFeatureFlags);
    // Sorts indices instead of the names, so that names and masks stay paired. The names Timer,
    // counter, Flag give the order 1, 2, 0.
    std::vector<size_t> order(masks.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&names](size_t a, size_t b) { return NxCompareNoCase(names[a], names[b]) < 0; });
    // Clearing and adding entries changes the current index, which would otherwise run
    // OnTypeSelChange on a half-filled row.
    const QSignalBlocker blocker(row.type);
    row.type->clear();
    row.typeMasks.clear();
    // "All Valid Types" stays first whatever the names of the kinds.
    row.type->addItem(NxCodePage::ToQString(NxStrings::Get(kAllValidTypesString)));
    // Entry 0 carries the whole allowed mask, so typeMasks[i] belongs to combo box entry i and the
    // specific types begin at 1.
    row.typeMasks.push_back(allowed);
    for (size_t i : order) {
        row.type->addItem(NxCodePage::ToQString(names[i]));
        row.typeMasks.push_back(masks[i]);
    }
}

void NxInstructionScroll::FillNames(Row& row, const NxTypeMask& kinds) {
    const QSignalBlocker blocker(row.name);
    row.name->clear();
    // The masks and flags go together with the entries they describe; a leftover would shift every
    // later lookup by index.
    row.nameEdit->TypeMasks().clear();
    row.globals.clear();
    row.nameSel = -1;
    NxLumenApp* app = NxGetApp();
    // Literals are typed, not picked, so their kinds are taken out. A purely literal type leaves
    // an empty filter, and the list stays empty.
    const NxTypeMask filter = Without(kinds, kAnyLiteralKind);
    if (app && filter.IsNonEmpty()) {
        NxComboItemList box(*row.name);
        RowArrays arrays(row.nameEdit->TypeMasks(), row.globals);
        app->GetDataDude().FillComboWithItems(filter, box, /*includePointers=*/1, &arrays, ScopeKind(),
                                              ScopeId(),
                                              /*scopeOnly=*/0, m_nUnitFilterLow, m_nUnitFilterHigh);
    }
    // A combo box selects its first entry when it is filled from empty. That is undone here, and
    // callers choose an entry with SelectName afterwards.
    row.name->setCurrentIndex(-1);
    row.name->setEditText(QString());
}

void NxInstructionScroll::SelectName(Row& row, int index) {
    const QSignalBlocker blocker(row.name);
    row.name->setCurrentIndex(index);
    if (index < 0)
        row.name->setEditText(QString());
    // With signals blocked OnNameSelChange does not run, so the selection is recorded here.
    // Reading it back also turns an index the combo box refused into -1.
    row.nameSel = row.name->currentIndex();
}

// Selects without the refill that OnTypeSelChange would start, and records the selection so that
// choosing the same type again counts as no change.
void NxInstructionScroll::SelectType(Row& row, int index) {
    const QSignalBlocker blocker(row.type);
    row.type->setCurrentIndex(index);
    row.typeSel = row.type->currentIndex();
}

// Blanks the text but leaves the first entry selected when there is one, so SelectedNameKind still
// gives that entry's mask; an empty list gives -1.
void NxInstructionScroll::ClearName(Row& row) {
    SelectName(row, row.name->count() > 0 ? 0 : -1);
    row.name->setEditText(QString());
    row.nameSel = row.name->count() > 0 ? 0 : -1;
}

void NxInstructionScroll::SetNameInput(Row& row, bool setLimit) {
    const NxTypeMask kind = SelectedType(row);
    // The flags add up: a type that admits both integer literals and named items accepts a number
    // or a name. "All Valid Types" thus accepts whatever the operand allows.
    uint32_t input = 0;
    if (kind.Intersects(kInt32LiteralKind) || kind.Intersects(kInt64LiteralKind))
        input |= NxComboBox::kInteger;
    if (kind.Intersects(kFloatLiteralKind))
        input |= NxComboBox::kFloat;
    if (kind.Intersects(kStringLiteralKind))
        input |= NxComboBox::kAnyText;
    // Whatever remains after the literal kinds are removed can only be entered by name.
    if (Without(kind, kAnyLiteralKind).IsNonEmpty())
        input |= NxComboBox::kName;
    row.nameEdit->SetInputKind(input);
    const bool text = kind.Intersects(kStringLiteralKind);
    row.nameEdit->SetAllowBlank(text ? 1 : 0);
    // With setLimit false, as OnTypeSelChange passes it, the length limit stays as it was.
    if (setLimit)
        row.nameEdit->setMaxLength(text ? kTextLimit : kNameLimit);
    // In Online mode only a literal may be typed; names are picked from the list.
    NxLumenApp* app = NxGetApp();
    const bool online = app && app->GetMode() == NxAppCore::modeOnline;
    row.nameEdit->setReadOnly(online && !kind.Intersects(kAnyLiteralKind));
}

// Rebuilds all rows. Within a row the order matters: the type is selected before the names are
// filled, and SetNameInput comes last because it reads the selected type.
int NxInstructionScroll::BuildOperandRows(uint16_t count, const std::vector<NxLumenString>& prompts,
                                          const std::vector<NxTypeMask>& allowed, uint32_t unitFilterLow,
                                          uint32_t unitFilterHigh) {
    m_nUnitFilterLow = unitFilterLow;
    m_nUnitFilterHigh = unitFilterHigh;
    DeleteRows();
    verticalScrollBar()->setValue(0);
    m_pTypeHeader = new QLabel(NxCodePage::ToQString(NxStrings::Get(kTypeHeaderString)), m_pContents);
    m_pTypeHeader->setProperty(kControlIdProperty, kTypeHeaderId);
    m_pTypeHeader->setObjectName(QStringLiteral("typeHeader"));
    m_pNameHeader = new QLabel(NxCodePage::ToQString(NxStrings::Get(kNameHeaderString)), m_pContents);
    m_pNameHeader->setProperty(kControlIdProperty, kNameHeaderId);
    m_pNameHeader->setObjectName(QStringLiteral("nameHeader"));
    m_pGrid->addWidget(m_pTypeHeader, 0, 1);
    m_pGrid->addWidget(m_pNameHeader, 0, 2);
    m_pTypeHeader->show();
    m_pNameHeader->show();

    const bool editing = EditedInstruction() != nullptr;
    for (int r = 0; r < count; ++r) {
        // Shorter vectors are allowed: a row without an entry gets an empty mask or an empty
        // prompt.
        const NxTypeMask rowAllowed = static_cast<size_t>(r) < allowed.size() ? allowed[r] : NxTypeMask();
        Row& row = AddRow(r, static_cast<size_t>(r) < prompts.size() ? prompts[r] : NxLumenString());
        FillTypes(row, rowAllowed);

        // Editing: the first specific type that admits the operand's kind.
        const NxOperandSpecifier* operand = EditedOperand(r);
        // Entry 0, "All Valid Types", is the fallback, and the search starts at 1 because entry 0
        // would match nearly any operand and hide the specific type.
        int typeSel = 0;
        bool matched = false;
        if (editing && operand) {
            for (size_t i = 1; i < row.typeMasks.size(); ++i) {
                if (row.typeMasks[i].Intersects(operand->GetTypeMask())) {
                    typeSel = static_cast<int>(i);
                    matched = true;
                    break;
                }
            }
        }
        SelectType(row, typeSel);
        if (editing)
            row.builtTypeSel = typeSel;

        // A match implies a non-null operand. The names are then limited to the operand's own
        // kind; otherwise everything the row allows is listed.
        const NxTypeMask nameKinds = matched ? operand->GetTypeMask() : rowAllowed;
        NxTypeMask listed = Without(nameKinds, kAnyLiteralKind);
        if (editing) {
            // A pointer's own mask is replaced by the first specific type that overlaps it, so the
            // list offers that type's items and not just those with the same mask.
            if (listed.GetWord(3) & kPointer) {
                for (size_t i = 1; i < row.typeMasks.size(); ++i) {
                    if (row.typeMasks[i].Intersects(listed)) {
                        listed = row.typeMasks[i];
                        break;
                    }
                }
            }
            listed = EditedListKinds(listed);
        }
        FillNames(row, listed);
        if (row.name->count() > 0) {
            int nameSel = 0;
            if (matched) {
                // When the operand is not in the list the field stays empty, instead of showing
                // the first item as if it were the operand.
                nameSel = -1;
                for (int i = 0; i < row.name->count(); ++i) {
                    const auto id =
                        static_cast<int>(reinterpret_cast<intptr_t>(NxComboItemList::DataOf(*row.name, i)));
                    // The id and the kind must both agree, since the list can hold several kinds.
                    // The entry's data pointer carries the id itself as a number and is not an
                    // address.
                    if (id == operand->GetOperandId() &&
                        row.nameEdit->TypeMasks()[static_cast<size_t>(i)] == operand->GetTypeMask()) {
                        nameSel = i;
                        break;
                    }
                }
            }
            SelectName(row, nameSel);
        } else if (editing && operand && operand->GetTypeMask() == nameKinds &&
                   nameKinds.Intersects(kAnyLiteralKind)) {
            ShowLiteralOperand(row, nameKinds, *operand);
        }
        SetNameInput(row, /*setLimit=*/true);
    }
    m_pGrid->setRowStretch(count + 1, 1);
    SetTabOrder();
    return 1;
}

// Makes the literal the single entry of the name list, so that it has an index, an id and a mask
// like a listed item.
void NxInstructionScroll::ShowLiteralOperand(Row& row, const NxTypeMask& kind,
                                             const NxOperandSpecifier& operand) {
    NxLumenString text;
    std::unique_ptr<NxLumenItem> literal;
    if (NxLumenApp* app = NxGetApp())
        app->GetDataDude().FindItemById(literal, operand.GetOperandId(), operand.GetTypeMask(), ScopeKind(),
                                        ScopeId());
    // A numeric literal shows its name, or one blank when it is not found. A string literal shows
    // its value, or nothing when it is not found.
    if (kind.Intersects(kNumericLiteralKinds))
        text = literal ? literal->GetName() : NxLumenString(" ");
    else if (const auto* value = dynamic_cast<const NxStringLiteral*>(literal.get()))
        text = value->GetValueText();
    const QSignalBlocker blocker(row.name);
    row.name->clear();
    row.name->addItem(NxCodePage::ToQString(text));
    NxComboItemList(*row.name).SetItemData(
        0, reinterpret_cast<void*>(static_cast<intptr_t>(operand.GetOperandId())));
    // One mask and one flag for the one entry, in step with the combo box; SelectName then makes
    // entry 0 current.
    row.nameEdit->TypeMasks().assign(1, kind);
    row.globals.assign(1, 0);
    SelectName(row, 0);
}

void NxInstructionScroll::OnNameSelChange(int index) {
    Row& row = *m_Rows[static_cast<size_t>(index)];
    row.nameSel = row.name->currentIndex();
}

void NxInstructionScroll::OnTypeSelChange(int index) {
    Row& row = *m_Rows[static_cast<size_t>(index)];
    const int selection = row.type->currentIndex();
    // Nothing is refilled when the type stays the same, so the name already entered is kept.
    if (selection == row.typeSel)
        return;
    row.typeSel = selection;
    const NxTypeMask kind = SelectedType(row);
    SetNameInput(row, /*setLimit=*/false);

    // Taken before FillNames empties the list: the selected entry's text if there is one,
    // otherwise what was typed.
    const QString remembered =
        row.nameSel >= 0 && row.name->count() > 0 ? row.name->itemText(row.nameSel) : row.name->currentText();
    FillNames(row, kind);
    if (row.name->count() > 0) {
        // The first entry that begins with the old text is chosen, ignoring case: "Tank" finds
        // "tank level". Without a match, or with an empty old text, it is entry 0.
        int found = 0;
        for (int i = 0; i < row.name->count(); ++i) {
            if (row.name->itemText(i).startsWith(remembered, Qt::CaseInsensitive)) {
                found = i;
                break;
            }
        }
        SelectName(row, found);
        return;
    }
    if (m_bNewInstruction)
        return;
    // Reached only with an empty list. Going back to the literal type of the edited operand brings
    // its stored literal back into the field.
    const NxOperandSpecifier* operand = EditedOperand(index);
    if (operand && operand->GetTypeMask() == kind && kind.Intersects(kAnyLiteralKind))
        ShowLiteralOperand(row, kind, *operand);
}

void NxInstructionScroll::SetTabOrder() {
    // setTabOrder links just two controls, so the chain is built front to back: comment, type 0,
    // name 0, type 1, name 1 and so on, then OK. Without a comment control it begins at the first
    // type.
    QWidget* previous = DialogControl(kCommentId);
    for (auto& row : m_Rows) {
        for (QWidget* next : {static_cast<QWidget*>(row->type), static_cast<QWidget*>(row->name)}) {
            if (previous)
                QWidget::setTabOrder(previous, next);
            previous = next;
        }
    }
    if (QWidget* ok = DialogControl(kOkId); ok && previous)
        QWidget::setTabOrder(previous, ok);
}

void NxInstructionScroll::ScrollIntoView(const QWidget& control) {
    // Positions are measured in the contents widget, the same coordinates the scroll bar's value
    // uses. With the bar at 100, a page of 200 and a margin of 10, a control from 295 to 320 moves
    // the bar to 130. Values outside the bar's range are clamped, so the first row may ask for
    // less than 0.
    const int top = control.mapTo(m_pContents, QPoint(0, 0)).y();
    const int bottom = top + control.height();
    QScrollBar* bar = verticalScrollBar();
    const int page = viewport()->height();
    if (top < bar->value() + kScrollMargin)
        bar->setValue(top - kScrollMargin);
    else if (bottom > bar->value() + page - kScrollMargin)
        bar->setValue(bottom - page + kScrollMargin);
}

int NxInstructionScroll::RowOfNameField(QObject* object) const {
    for (size_t i = 0; i < m_Rows.size(); ++i)
        if (m_Rows[i]->name == object)
            return static_cast<int>(i);
    return -1;
}

bool NxInstructionScroll::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // A row reached with the keyboard comes into view with a margin.
        if (auto* combo = qobject_cast<QWidget*>(watched))
            ScrollIntoView(*combo);
    } else if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Type combo boxes are watched too but give -1, so only name fields are checked on
        // leaving.
        const int row = RowOfNameField(watched);
        // A list dropping down or another window taking over is no leaving of the field.
        if (row >= 0 && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            QWidget* now = QApplication::focusWidget();
            // Going to Cancel skips the check, so a wrong entry cannot hold up leaving the dialog.
            if (!(now && now == DialogControl(kCancelId)))
                OnNameKillFocus(row);
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

// A name field that still has the focus has had no focus-out event, so its check is run by hand
// here. With the focus anywhere else there is nothing left to check and the result is 1.
int NxInstructionScroll::CheckFocusedName() {
    const int row = RowOfNameField(QApplication::focusWidget());
    if (row < 0)
        return 1;
    OnNameKillFocus(row);
    // Read only after the check has run; both the row's flag and the literal flag must agree for a
    // nonzero result.
    return m_Rows[static_cast<size_t>(row)]->accepted && !m_bLiteralInvalid;
}
