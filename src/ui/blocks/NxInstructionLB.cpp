/*
 * Answers the mouse on the instruction list with context menus and type tips, using the dialog for
 * the block's data and for the edit commands. AttachTip must come first, since menus and type tips
 * stay away without a dialog. A right click builds a menu for the current mode, and a chosen edit
 * or Inspect command reaches OnMenuCommand, which calls the dialog or inspects an item. Building a
 * Debug menu refills the item slots that its commands look up, so those commands are valid until
 * the next one is built.
 */
#include "ui/blocks/NxInstructionLB.h"

#include "application/NxLumenApp.h"
#include "charts/NxFlowchartDocument.h"
#include "charts/NxInstructionBlock.h"
#include "core/NxCommandIds.h"
#include "core/NxLumenItem.h"
#include "core/NxTypeMaskWords.h"
#include "definitions/NxInstructionDefinition.h"
#include "definitions/NxTypeMaskNames.h"
#include "platform/text/NxCodePage.h"
#include "ui/blocks/NxDlgDetails.h"
#include "ui/blocks/NxInstructionClipboard.h"
#include "ui/blocks/NxInstructionListModel.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace {

constexpr int kFirstInspect = static_cast<int>(NxCommandId::kInstructionFirstInspect);

QAction* AddCommand(QMenu& menu, const QString& text, int command) {
    QAction* action = menu.addAction(text);
    action->setData(command);
    return action;
}

bool IsLiteral(const NxLumenItem& item) {
    using namespace NxTypeMaskWords;
    return item.GetTypeMask().Intersects(NxTypeMask(0, 0, 0, kNumericLiterals | kStringLiterals, 0));
}

} // namespace

NxInstructionLB::NxInstructionLB(QWidget* parent) : QListView(parent) {
    // Without tracking, Qt reports moves just while a button is held, and the type tip would not
    // follow a hovering pointer.
    setMouseTracking(true);
    // Rows differ in height with their segments, so the view must not take one row's size for all.
    setUniformItemSizes(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
}

// Defined here because destroying the item slots needs the complete NxLumenItem, which the header
// merely declares.
NxInstructionLB::~NxInstructionLB() = default;

void NxInstructionLB::AttachTip(NxDlgDetails& dialog) {
    m_pDialog = &dialog;
    if (NxLumenApp* app = NxGetApp())
        m_bShowTypeInfo = app->GetStartupParameters().showTypeInfo != 0;
    // The tip is made on the viewport, whose coordinates the mouse positions use.
    m_Tip.Create(viewport());
}

std::vector<int> NxInstructionLB::GetSelectedInstructions() const {
    std::vector<int> rows;
    const auto* lines = dynamic_cast<const NxInstructionListModel*>(model());
    if (!lines || !selectionModel())
        return rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        if (!lines->IsBlankLine(index.row()))
            rows.push_back(index.row());
    // Qt gives selected indexes in no fixed order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void NxInstructionLB::FreeInspectItems() {
    for (auto& item : m_InspectItems)
        item.reset();
}

const NxLumenItem* NxInstructionLB::GetInspectItem(int slot) const {
    return slot >= 0 && slot < kInspectSlots ? m_InspectItems[static_cast<size_t>(slot)].get() : nullptr;
}

// The document's mode decides when there is a document, else the dialog's own use. A dialog in
// Debug use gets the Debug menu whatever the document's mode.
std::unique_ptr<QMenu> NxInstructionLB::MakeContextMenu(const QPoint& point) {
    if (!m_pDialog)
        return nullptr;
    const NxFlowchartDocument* document = m_pDialog->Document();
    const bool debugging =
        document ? document->GetMode() == NxDlgDetails::debugMode : m_pDialog->IsDebugUse();
    return debugging || m_pDialog->IsDebugUse() ? MakeDebugMenu(point) : MakeEditMenu();
}

std::unique_ptr<QMenu> NxInstructionLB::MakeDebugMenu(const QPoint& point) {
    // Drops the previous menu's items first, so that a slot left empty below cannot lead to an old
    // item.
    FreeInspectItems();
    const QModelIndex index = indexAt(point);
    if (!index.isValid())
        return nullptr;
    std::unique_ptr<NxInstructionBlock> block = m_pDialog->FetchBlock();
    if (!block)
        return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    const auto& instructions = block->GetInstructionList();
    if (index.row() < static_cast<int>(instructions.GetCount())) {
        const NxInstruction& instruction = *instructions.GetAt(static_cast<size_t>(index.row()));
        // Only 13 commands exist: operands past the thirteenth get no entry.
        const int count = std::min(instruction.GetOperandCount(), static_cast<int>(kInspectSlots));
        // The slot is the operand's position, not the entry's. For operands A, a literal, A and B,
        // slots 0 and 3 are filled and the commands are kFirstInspect + 0 and + 3.
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<NxLumenItem> item = instruction.GetOperandItem(
                static_cast<uint16_t>(i), m_pDialog->GetOwnerKind(), m_pDialog->GetOwnerId());
            if (!item || item->GetName().empty() || IsLiteral(*item))
                continue;
            const bool seen =
                std::any_of(m_InspectItems.begin(), m_InspectItems.end(),
                            [&item](const auto& kept) { return kept && kept->GetName() == item->GetName(); });
            if (seen)
                continue;
            const QString text = QStringLiteral("Inspect %1...").arg(NxCodePage::ToQString(item->GetName()));
            QAction* action = AddCommand(*menu, text, kFirstInspect + i);
            connect(action, &QAction::triggered, this, [this, i] { OnMenuCommand(kFirstInspect + i); });
            // The list keeps the item because the command runs after this method has returned and
            // its locals are gone.
            m_InspectItems[static_cast<size_t>(i)] = std::move(item);
        }
    }
    // With null instead of an empty menu, contextMenuEvent shows nothing.
    if (menu->isEmpty())
        return nullptr;
    return menu;
}

// Enabled states are taken once, while building, so the menu has to be made anew for each showing.
std::unique_ptr<QMenu> NxInstructionLB::MakeEditMenu() {
    auto menu = std::make_unique<QMenu>(QStringLiteral("Instruction Menu"), this);
    const bool nothingSelected = GetSelectedInstructions().empty();
    const struct {
        const char* text;
        const char* status;
        uint32_t command;
    } entries[] = {{"Cut", "Cut instructions and put them on the Clipboard", NxCommandId::kInstructionCut},
                   {"Copy", "Copy instructions and put them on the Clipboard", NxCommandId::kInstructionCopy},
                   {"Paste", "Paste instructions from the Clipboard", NxCommandId::kInstructionPaste}};
    for (const auto& entry : entries) {
        QAction* action = AddCommand(*menu, QString::fromLatin1(entry.text), static_cast<int>(entry.command));
        action->setStatusTip(QString::fromLatin1(entry.status));
        action->setEnabled(entry.command == NxCommandId::kInstructionPaste
                               ? NxInstructionClipboard::HoldsInstructions()
                               : !nothingSelected);
        connect(action, &QAction::triggered, this,
                [this, command = static_cast<int>(entry.command)] { OnMenuCommand(command); });
    }
    menu->addSeparator();
    QAction* showTypeInfo =
        AddCommand(*menu, QStringLiteral("Show Type Info"), NxCommandId::kInstructionShowTypeInfo);
    showTypeInfo->setCheckable(true);
    showTypeInfo->setChecked(m_bShowTypeInfo);
    connect(showTypeInfo, &QAction::triggered, this, &NxInstructionLB::OnToggleShowTypeInfo);
    return menu;
}

void NxInstructionLB::OnMenuCommand(int command) {
    if (!m_pDialog)
        return;
    switch (command) {
    case NxCommandId::kInstructionCut:
        m_pDialog->CutSelected();
        return;
    case NxCommandId::kInstructionCopy:
        m_pDialog->CopySelected();
        return;
    case NxCommandId::kInstructionPaste:
        m_pDialog->PasteInstructions();
        return;
    default:
        break;
    }
    // Undoes the kFirstInspect + i of MakeDebugMenu. A command outside the slots, or one whose
    // slot is empty, does nothing.
    const int slot = command - kFirstInspect;
    if (slot >= 0 && slot < kInspectSlots && m_InspectItems[static_cast<size_t>(slot)])
        m_InspectItems[static_cast<size_t>(slot)]->Inspect();
}

void NxInstructionLB::OnToggleShowTypeInfo() {
    m_bShowTypeInfo = !m_bShowTypeInfo;
    // Stored in the startup parameters too, where the next AttachTip reads it.
    if (NxLumenApp* app = NxGetApp())
        app->GetStartupParameters().showTypeInfo = m_bShowTypeInfo ? 1 : 0;
    if (!m_bShowTypeInfo)
        m_Tip.Hide();
}

void NxInstructionLB::contextMenuEvent(QContextMenuEvent* event) {
    std::unique_ptr<QMenu> menu = MakeContextMenu(event->pos());
    if (!menu)
        return;
    // exec returns when the menu has closed, so the menu outlives the commands it triggers.
    menu->exec(event->globalPos());
    m_Tip.Hide();
}

QStringList NxInstructionLB::TypeTipLines(const QPoint& point) const {
    if (!m_pDialog || !m_bShowTypeInfo || m_pDialog->IsDebugUse())
        return {};
    const std::vector<int> selected = GetSelectedInstructions();
    const QModelIndex index = indexAt(point);
    // The pointer must be on the one selected instruction; several selected lines give no tip.
    if (selected.size() != 1 || !index.isValid() || index.row() != selected.front())
        return {};
    std::unique_ptr<NxInstructionBlock> block = m_pDialog->FetchBlock();
    // The row comes from the model and the block is fetched separately, so the row is checked
    // before it indexes the instruction list.
    if (!block || static_cast<size_t>(index.row()) >= block->GetInstructionList().GetCount())
        return {};
    const NxInstruction& instruction = *block->GetInstructionList().GetAt(static_cast<size_t>(index.row()));
    const NxInstructionDefinition* definition = instruction.GetDefinition();
    QStringList lines;
    for (size_t i = 0; i < instruction.GetOperandList().GetCount(); ++i) {
        // Starts from the operand's own kinds, which stand alone when there is no definition. With
        // two operand descriptions, operands 0 and 1 are narrowed by their masks and operand 2
        // ends with an empty one, yet still gets its line.
        NxTypeMask kinds = instruction.GetOperandList().GetAt(i)->GetTypeMask();
        // The kinds the definition allows there (none past its operand descriptions).
        if (definition)
            kinds = i < definition->GetOperands().GetCount()
                        ? kinds & definition->GetOperands().GetAt(i)->GetTypeMask()
                        : NxTypeMask();
        lines << NxCodePage::ToQString(GetTypeName(kinds, 1));
    }
    return lines;
}

void NxInstructionLB::mouseMoveEvent(QMouseEvent* event) {
    // The base class goes first so that the view's own handling of hovering and dragging keeps
    // working.
    QListView::mouseMoveEvent(event);
    const QStringList lines = TypeTipLines(event->position().toPoint());
    if (lines.isEmpty())
        return;
    if (lines.size() == 1)
        m_Tip.SetTipText(lines.front(), event->position().toPoint());
    else
        m_Tip.SetTipLines(lines, event->position().toPoint());
}
