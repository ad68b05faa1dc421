// The instruction made from the operand rows: every row checked before anything changes, an
// edit that changed nothing recognised, then the new instruction put into the block with its
// references, in place of the edited one.

#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxActionBlock.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "definitions/NxInstructionDefinition.h"
#include "instructions/NxExternalDefInfo.h"
#include "instructions/NxSubroutineAction.h"
#include "items/NxStringLiteral.h"
#include "platform/text/NxCodePage.h"
#include "strategy/CStrategyDoc.h"
#include "ui/blocks/NxInstructionScroll.h"
#include "ui/blocks/NxOperandKinds.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxSortedItemLists.h"
#include "ui/controls/NxTypeMaskCombo.h"

#include <QComboBox>

namespace {

using namespace NxTypeMaskWords;
using namespace NxOperandKinds;

constexpr int kNoTypeString = 2005;
constexpr int kNoNameString = 2002;
constexpr int kPointerMismatchString = 393;
// The command that moves an object or pointer into a pointer.
constexpr int32_t kMoveToPointerId = 465;

// BuildInstruction compares this mask with ==, so it matches only a type entry that is the pointer
// kind and nothing else, not "All Valid Types", which may merely include it.
const NxTypeMask kPointerOnly(0, 0, 0, kPointer, 0);

// The external-instruction file that defines the command, by its id.
NxLumenString ExternalFileOf(int32_t definitionId, bool action, CSubroutineDoc* subroutine,
                             CStrategyDoc* strategy) {
    // A subroutine's own lists win over the strategy's, and the block's kind picks the action or
    // the condition list. With neither document, or no record of that id, the result is an empty
    // name.
    NxLumenItemList<NxExternalDefInfo>* files = nullptr;
    if (subroutine)
        files = action ? &subroutine->GetIncludedActionFiles() : &subroutine->GetIncludedConditionFiles();
    else if (strategy)
        files = action ? &strategy->GetExternalActionFiles() : &strategy->GetExternalConditionFiles();
    const NxExternalDefInfo* record = files ? files->FindById(definitionId) : nullptr;
    return record ? NxLumenString(record->GetFileName()) : NxLumenString();
}

} // namespace

// Works in two phases. The row loop and the pointer test can still refuse, and up to there the
// block itself is untouched, though OnNameKillFocus may already have stored a literal or created
// an item. After them nothing returns 0: the instruction is made, its operands are added and
// counted, it goes into the list, and the edited one is released and removed.
int NxInstructionScroll::BuildInstruction(const NxLumenString& comment,
                                          const NxInstructionDefinition& definition) {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return 0;
    const int ownerKind = m_Block.GetOwnerKind();
    const int ownerId = m_Block.GetOwnerId();
    const NxInstruction* edited = EditedInstruction();
    CSubroutineDoc* subroutine = IsSubroutineBlock() ? app->FindSubroutineDoc(ownerId) : nullptr;
    NxFlowchartDocument* document =
        IsSubroutineBlock() ? static_cast<NxFlowchartDocument*>(subroutine) : app->FindChartDoc(ownerId);

    // Every row is checked before anything changes.
    bool unchanged = edited && edited->GetCommandName() == definition.GetName();
    for (int i = 0; i < GetRowCount(); ++i) {
        Row& row = *m_Rows[static_cast<size_t>(i)];
        if (row.typeSel < 0) {
            ShowBalloonTextId(row.type, kNoTypeString);
            row.type->setFocus();
            return 0;
        }
        NxTypeMask kind = SelectedType(row);
        NxLumenString text;
        if (!ReadTextOf(*row.name, text))
            return 0;
        // An empty text is refused here except for a string literal, where it is a legal value
        // that the name check below turns into a stored literal.
        if (text.empty() && kind != kStringLiteralKind) {
            ShowBalloonTextId(row.name, kNoNameString);
            row.name->setFocus();
            return 0;
        }
        // A row still at "All Valid Types", an empty string literal or a text that is not the
        // selected entry's has its name resolved first.
        const bool listed = row.nameSel >= 0 && row.name->itemText(row.nameSel) == row.name->currentText();
        // The list comparison respects case, so "pump" typed for the entry "Pump" is not listed
        // and goes through OnNameKillFocus, which matches it without regard to case.
        if (row.typeSel == 0 || (text.empty() && kind == kStringLiteralKind) || !listed) {
            OnNameKillFocus(i);
            // The name check answers through the row's fields, not a return value.
            // m_bLiteralInvalid is tested beside accepted because a literal refused in
            // CreateLiteral leaves accepted at 1. In that case the message has already been shown
            // at the field, so no second balloon covers it.
            if (m_bLiteralInvalid || !row.accepted || row.typeSel <= 0 || row.nameSel < 0) {
                if (!m_bLiteralInvalid) {
                    ShowBalloonTextId(row.name, kNoNameString);
                    row.name->setFocus();
                }
                return 0;
            }
            // Both are read again because the check may have moved the row off "All Valid Types"
            // and rewritten the text: a float typed as "3" is "3.0" by now.
            kind = SelectedType(row);
            if (!ReadTextOf(*row.name, text))
                return 0;
        }
        // One difference settles the comparison, but the loop goes on, since the remaining rows
        // still have to be checked.
        if (!unchanged)
            continue;
        std::unique_ptr<NxLumenItem> item =
            edited->GetOperandItem(static_cast<uint16_t>(i), ownerKind, ownerId);
        // Another type selection counts as a change even when the same name is chosen under it.
        if (!item || row.typeSel != row.builtTypeSel) {
            unchanged = false;
        } else if (item->GetTypeMask().Intersects(kStringLiteralKind)) {
            // String literals are compared by their value text; other items are compared by name,
            // case included, so a recapitalised name is an edit.
            const auto* literal = dynamic_cast<const NxStringLiteral*>(item.get());
            unchanged = literal && literal->GetValueText() == text;
        } else {
            unchanged = item->GetName() == text && item->GetTypeMask().Intersects(kind);
        }
    }
    // The comment is part of the instruction, so it must match too. For a command without
    // operands, the command name and the comment alone decide.
    if (unchanged && edited->GetDescription() == comment)
        return 1;

    // Moving into a pointer: the object's kind must be one the pointer points to.
    if (definition.GetId() == kMoveToPointerId && GetRowCount() >= 2) {
        // Row 0 is what is moved, row 1 the pointer that receives it. When row 0 is itself a
        // pointer, the chosen item's own mask is used with the pointer bit cleared; otherwise two
        // masks that both hold that bit would match on it alone, whatever else they hold.
        NxTypeMask moved = SelectedType(*m_Rows[0]);
        if (moved == kPointerOnly) {
            moved = SelectedNameKind(*m_Rows[0]);
            moved.SetWord(3, moved.GetWord(3) & ~kPointer);
        }
        if (!moved.Intersects(SelectedNameKind(*m_Rows[1]))) {
            ShowBalloonTextId(m_Rows[0]->type, kPointerMismatchString);
            m_Rows[0]->name->setFocus();
            return 0;
        }
    }

    // The instruction of the command's class.
    const bool actionBlock = dynamic_cast<const NxActionBlock*>(&m_Block) != nullptr;
    const int origin = definition.GetOrigin();
    std::unique_ptr<NxInstruction> instruction;
    CStrategyDoc* strategy = app->GetStrategyDoc();
    const NxLumenString externalFile =
        origin == NxInstructionDefinition::FromExtensionFile
            ? ExternalFileOf(definition.GetId(), actionBlock, subroutine, strategy)
            : NxLumenString();
    const auto operandCount = static_cast<uint8_t>(definition.GetOperandCount());
    // In an action block an extension file gives an NxExternalDefAction and any other origin
    // except the definition file an NxSubroutineAction. In a condition block only the extension
    // file has a class of its own; the rest become a plain NxCondition.
    if (actionBlock && origin != NxInstructionDefinition::FromDefinitionFile) {
        auto call = origin == NxInstructionDefinition::FromExtensionFile
                        ? std::make_unique<NxExternalDefAction>()
                        : std::make_unique<NxSubroutineAction>();
        call->SetExternalInstructionName(definition.GetName());
        call->SetNumberOfOperands(operandCount);
        // The pointer is held as the base class NxSubroutineAction, so the cast finds out whether
        // there is a file name to set.
        if (auto* external = dynamic_cast<NxExternalDefAction*>(call.get()))
            external->SetExternalDefFile(externalFile);
        instruction = std::move(call);
    } else if (actionBlock) {
        instruction = std::make_unique<NxAction>();
    } else if (origin == NxInstructionDefinition::FromExtensionFile) {
        auto call = std::make_unique<NxExternalDefCondition>();
        call->SetExternalInstructionName(definition.GetName());
        call->SetNumberOfOperands(operandCount);
        call->SetExternalDefFile(externalFile);
        instruction = std::move(call);
    } else {
        instruction = std::make_unique<NxCondition>();
    }
    instruction->SetIdOfDefinition(definition.GetId());
    instruction->SetDescription(comment);

    if (origin != NxInstructionDefinition::FromDefinitionFile) {
        app->AddInstructionReference(ownerKind, ownerId, *instruction, 1);
        if (actionBlock && subroutine)
            subroutine->SetNumSubsCalledByThisSub(subroutine->GetNumSubsCalledByThisSub() + 1);
    }
    for (int j = 0; j < GetRowCount(); ++j) {
        const Row& row = *m_Rows[static_cast<size_t>(j)];
        const NxTypeMask kind = SelectedNameKind(row);
        // The combo keeps the item's id in its pointer-sized item data, as CreateLiteral stores
        // it, so the pointer is turned back into a number here and never followed.
        const auto id =
            static_cast<int32_t>(reinterpret_cast<intptr_t>(NxComboItemList::DataOf(*row.name, row.nameSel)));
        // Literals are never marked global, and the size test keeps the lookup inside the flags
        // kept beside the name entries.
        const int global = !IsLiteralKind(kind) && static_cast<size_t>(row.nameSel) < row.globals.size() &&
                           row.globals[row.nameSel];
        // The operand gets the kind of the chosen name entry, not of the type selection, which may
        // cover more than one kind.
        instruction->GetOperandList().AddTail(std::make_unique<NxOperandSpecifier>(kind, id, global));
    }
    // The new operands are counted before the edited ones are released below, so an item used by
    // both does not lose its last reference in between.
    instruction->UpdateReferenceCounts(ownerKind, ownerId, /*add=*/1);

    auto& list = m_Block.GetInstructionList();
    if (m_nInstructionIndex >= 0)
        list.InsertAt(static_cast<size_t>(m_nInstructionIndex), std::move(instruction));
    else
        list.AddTail(std::move(instruction));

    // The new instruction took the edited one's place and pushed it one further: editing index 2
    // puts the new one at 2 and the old one at 3. The removal comes last because the calls before
    // it still read the edited instruction.
    if (edited) {
        const size_t index = static_cast<size_t>(m_nInstructionIndex) + 1;
        if (dynamic_cast<const NxSubroutineAction*>(edited) ||
            dynamic_cast<const NxExternalDefCondition*>(edited))
            app->RemoveInstructionReference(ownerKind, ownerId, *edited);
        edited->UpdateReferenceCounts(ownerKind, ownerId, /*add=*/0);
        list.RemoveAt(index);
    }
    if (document) {
        document->SetModifiedFlag(1);
        document->SetNeedsCompile(1);
    }
    // This has to follow both count updates: by now the new literals are referenced, and those
    // that only the replaced instruction used no longer are.
    NxFlowchartDocument::PurgeUnusedLiteralsIn(ScopeKind(), ScopeId());
    return 1;
}
