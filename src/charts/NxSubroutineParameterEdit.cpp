/*
 * Replaces a subroutine's parameters with an edited list and keeps the local variable behind each
 * parameter, and the operands using it, in step. The work runs in two phases: first the new local
 * variables are built in memory, where a failure can still leave everything as it was, then the
 * database, the strategy tree, the document's list and the operands are changed. Parameter
 * variables have negative ids that depend on position and count, so an edit can renumber
 * parameters that were not touched themselves. Local variables turned into parameters give up
 * their old id, and their operands are moved in a last pass.
 */
#include "charts/NxSubroutineParameterEdit.h"

#include "charts/NxInstructionBlock.h"
#include "core/MessageService.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "database/NxStrategyDocumentSeam.h"
#include "database/NxStrategyTree.h"
#include "instructions/NxInstruction.h"
#include "instructions/NxOperandSpecifier.h"
#include "instructions/NxSubOperandDescription.h"
#include "instructions/NxSubroutineInfo.h"
#include "platform/strings/NxStrings.h"
#include "platform/system/NxFaultSim.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNoCase.h"

#include <QString>

#include <vector>

namespace {

// Our own text: the local variable of a parameter cannot be made (no class or no list of its
// kind in the subroutine).
constexpr int kLocalNotMadeText = 61760;

const NxStringEntry kParameterStrings[] = {
    {kLocalNotMadeText, "The local variable of the parameter \"%s\" cannot be made.\n\nThe parameters are "
                        "left as they were."},
};
NX_REGISTER_STRINGS(kParameterStrings)

// The working words of a parameter while the dialogs edit it.
int32_t IsReferenced(NxSubOperandDescription& parameter) {
    return parameter.GetWorkingWords()[0];
}
int32_t IdOfLocal(NxSubOperandDescription& parameter) {
    return parameter.GetWorkingWords()[1];
}
// The id of the ordinary local variable this parameter was made from, or -1 when there is none.
int32_t IdOfConvertedLocal(NxSubOperandDescription& parameter) {
    return parameter.GetWorkingWords()[3];
}

// Operands of the converted local variables (id and kind) take the ids of their parameters.
struct ConvertedLocal {
    int id;
    NxTypeMask mask;
    int parameterId;
};
// Walks every graphic of the subroutine's scope, rewrites matching operands in the fetched copy
// and stores that copy back only when something in it changed.
void MoveConvertedOperands(CSubroutineDoc& subroutine, NxDataDude& db,
                           const std::vector<ConvertedLocal>& locals) {
    if (locals.empty())
        return;
    const int scopeId = subroutine.GetFlowchartId();
    NxDataDude::GraphicCopy graphic;
    db.GetFirstGraphic(graphic, NxScopeSubroutine, scopeId);
    while (graphic) {
        bool changed = false;
        if (auto* block = dynamic_cast<NxInstructionBlock*>(graphic.get())) {
            NxInstructionBlock::InstructionList& instructions = block->GetInstructionList();
            for (size_t i = 0; i < instructions.GetCount(); ++i) {
                NxInstruction::OperandList& operands = instructions.GetAt(i)->GetOperandList();
                for (size_t o = 0; o < operands.GetCount(); ++o) {
                    NxOperandSpecifier& operand = *operands.GetAt(o);
                    for (const ConvertedLocal& local : locals) {
                        // Both id and kind must match, because the id alone does not identify a
                        // variable. The break below lets an operand move once at most, so its new
                        // id is not compared with later entries.
                        if (operand.GetOperandId() == local.id && operand.GetTypeMask() == local.mask) {
                            operand.SetOperandId(local.parameterId);
                            changed = true;
                            break;
                        }
                    }
                }
            }
        }
        // The id is taken before the next fetch because that fetch replaces the graphic it
        // continues from.
        const int id = graphic->GetId();
        if (changed)
            subroutine.StoreGraphic(*graphic, NxFlowchartDocument::editStoreOnly);
        db.GetGraphicAfter(graphic, id, NxScopeSubroutine, scopeId);
    }
}

} // namespace

// Answers the index of the later parameter of the first clashing pair, or -1 when all names differ
// or the list is empty. Pairs are tried by their first member: for A, B, b, a the answer is 3,
// since A is compared with all the others before B is.
int FindDuplicateParameter(const CSubroutineDoc::ParameterList& parameters) {
    const size_t count = parameters.GetCount();
    for (size_t first = 0; first < count; ++first)
        for (size_t later = first + 1; later < count; ++later)
            if (NxEqualsNoCase(parameters.GetAt(first)->GetOperandPseudoName(),
                               parameters.GetAt(later)->GetOperandPseudoName()))
                return static_cast<int>(later);
    return -1;
}

// Answers 1 when the edit was applied; the edited list is then empty, as its elements now belong
// to the document. Answers 0 without a database, with duplicate names or when a local variable
// cannot be made, and the edited list keeps its elements.
int ApplyParameterEdit(CSubroutineDoc& subroutine, CSubroutineDoc::ParameterList& parameters, uint16_t group,
                       const NxLumenString& description, int listModified) {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app || FindDuplicateParameter(parameters) >= 0)
        return 0;
    NxDataDude& db = app->GetDataDude();
    const int scopeId = subroutine.GetFlowchartId();
    CSubroutineDoc::ParameterList& current = subroutine.GetParameters();
    const int n = static_cast<int>(parameters.GetCount());

    // The old parameters' local variables, as they are now.
    std::vector<std::unique_ptr<NxLumenItem>> oldLocals;
    for (size_t index = 0; index < current.GetCount(); ++index) {
        const NxSubOperandDescription* parameter = current.GetAt(index);
        if (!parameter->GetTypeMask().IsNonEmpty())
            continue;
        std::unique_ptr<NxLumenItem> local;
        // The search uses the name from the document's list, because the edited list may already
        // carry a new one.
        db.FindItemByName(local, parameter->GetOperandPseudoName(),
                          GetParameterVariableMask(parameter->GetTypeMask()), NxScopeSubroutine, scopeId);
        if (local)
            oldLocals.push_back(std::move(local));
    }
    // The kind is part of the match: a parameter whose variable kind was changed does not find its
    // old variable here and so does not inherit its content.
    auto oldLocalWithId = [&oldLocals](int id, const NxTypeMask& mask) -> NxLumenItem* {
        for (auto& local : oldLocals)
            if (local->GetId() == id && local->GetTypeMask() == mask)
                return local.get();
        return nullptr;
    };

    // The new local variables and how the operands follow them, made before anything changes.
    std::vector<std::unique_ptr<NxLumenItem>> newLocals;
    // Renumbering pairs (old id, new id) of the parameters that keep their local variable.
    std::vector<int> oldIds;
    // Runs parallel to oldIds: entries at the same index form a pair.
    std::vector<int> newIds;
    std::vector<ConvertedLocal> convertedLocals;
    for (int j = 0; j < n; ++j) {
        NxSubOperandDescription& parameter = *parameters.GetAt(static_cast<size_t>(j));
        if (parameter.GetSubResult())
            continue;
        // Ids run up to -2 for the last position, leaving -1 free as an end mark. With n = 3 they
        // are -4, -3 and -2. A skipped sub-result still uses up its position, so if the second is
        // one, only -4 and -2 are given out.
        const int newId = j - n - 1;
        const NxTypeMask mask = GetParameterVariableMask(parameter.GetTypeMask());
        const NxLumenString& name = parameter.GetOperandPseudoName();
        std::unique_ptr<NxLumenItem> local;
        if (!NxFaultSim(NxFault::itemAdd, NxCodePage::ToQString(name)))
            db.CreateItem(local, mask, name, NxScopeSubroutine, scopeId);
        // Leaving here drops only the variables built so far, none of which has been added to the
        // database.
        if (!local) {
            NxMessageBox(NxFormat(NxStrings::Get(kLocalNotMadeText).c_str(), name.c_str()),
                         MB_ICONEXCLAMATION);
            return 0;
        }
        if (IsReferenced(parameter)) {
            if (NxLumenItem* old = oldLocalWithId(IdOfLocal(parameter), mask)) {
                // The parameter's own local variable: it keeps everything, references included.
                *local = *old;
                // The assignment also copied the old name and id, so the name is set again here
                // and the id after the branches.
                local->SetName(name);
                // Appending a third parameter to two moves the first from -3 to -4 and the second
                // from -2 to -3. One id can thus be the source of one pair and the target of
                // another.
                if (IdOfLocal(parameter) != newId) {
                    oldIds.push_back(IdOfLocal(parameter));
                    newIds.push_back(newId);
                }
            } else if (IdOfConvertedLocal(parameter) != -1) {
                // A local variable becomes this parameter: its references and operands follow.
                std::unique_ptr<NxLumenItem> converted;
                db.FindItemById(converted, IdOfConvertedLocal(parameter), mask, NxScopeSubroutine, scopeId);
                if (converted) {
                    // Only the references are taken over from the converted variable; the name
                    // stays the parameter's.
                    local->CopyReferencesFrom(*converted);
                    convertedLocals.push_back({converted->GetId(), mask, newId});
                }
            }
        }
        local->SetId(newId);
        newLocals.push_back(std::move(local));
    }

    // From here on every step succeeds.
    NxStrategyDocumentSeam* strategy = app->GetStrategyDoc();
    // The strategy's tree is touched only when a strategy is open and includes this subroutine.
    const int included = strategy && strategy->FindIncludedSubroutine(subroutine.GetPathName()) ? 1 : 0;
    NxStrategyTree* tree = included ? strategy->GetStrategyTree() : nullptr;
    // The old variables must go before the new ones are added, because both sets draw on the same
    // small range of negative ids. Their tree nodes are not removed here; the folder is emptied as
    // a whole below.
    for (auto& old : oldLocals) {
        std::unique_ptr<NxLumenItem> removed;
        db.RemoveItem(removed, old->GetId(), old->GetTypeMask(), nullptr, /*treeFlag=*/0, NxScopeSubroutine,
                      scopeId);
    }
    if (tree) {
        // The first child is fetched anew after each deletion, until the folder is empty.
        if (const NxTreeHandle folder = subroutine.GetTreeFolder(CSubroutineDoc::folderParameters))
            while (NxTreeHandle child = tree->GetChildItem(folder))
                tree->DeleteTreeNode(child);
    }
    // A converted variable is removed under its former id before its successor, the parameter's
    // variable, is added.
    for (const ConvertedLocal& local : convertedLocals) {
        std::unique_ptr<NxLumenItem> removed;
        db.RemoveItem(removed, local.id, local.mask, strategy, /*treeFlag=*/included, NxScopeSubroutine,
                      scopeId);
    }
    for (auto& local : newLocals)
        db.AddItem(*local, strategy, /*treeFlag=*/included, NxScopeSubroutine, scopeId, /*scriptFlag=*/0);

    int modified = listModified;
    // Only a change to the list itself calls for a compile; a new group or description just marks
    // the document modified.
    if (modified)
        subroutine.SetNeedsCompile(1);
    if (group != subroutine.GetInstructionGroup()) {
        subroutine.SetInstructionGroup(group);
        modified = 1;
    }
    if (description != subroutine.GetDescription()) {
        subroutine.SetDescription(description);
        modified = 1;
    }
    if (modified)
        subroutine.SetModifiedFlag(1);
    // The edited elements move into the document's list, in order.
    std::vector<std::unique_ptr<NxSubOperandDescription>> taken;
    // Taking from the tail yields reverse order: A, B, C arrive as C, B, A. The reverse loop below
    // appends them as A, B, C again.
    while (std::unique_ptr<NxSubOperandDescription> last = parameters.RemoveTail())
        taken.push_back(std::move(last));
    current.DeleteAll();
    for (auto element = taken.rbegin(); element != taken.rend(); ++element)
        current.AddTail(std::move(*element));
    // The renumbering runs first: it moves only ids below -1, so an operand a conversion gives
    // a parameter's id is never moved again.
    if (!oldIds.empty()) {
        // Both lists end with -1, which cannot be mistaken for a parameter id because those are -2
        // or lower.
        oldIds.push_back(-1);
        newIds.push_back(-1);
        subroutine.RemapParameterOperands(oldIds.data(), newIds.data());
    }
    MoveConvertedOperands(subroutine, db, convertedLocals);
    return 1;
}
