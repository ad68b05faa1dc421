/*
 * Finds the items a chart needs and adds them to transfer lists the caller owns. CollectChartItems
 * walks the chart's graphics and hands script blocks and instruction blocks to their own
 * collectors, which obtain items by operand or by name. These paths meet in
 * CollectReferencedItems, which keeps an item once, then follows what that item refers to by
 * calling itself. Representations go to a separate list with a duplicate test of their own.
 */
#include "tools/chartxfer/NxChartExportCollection.h"

#include "charts/NxActionBlock.h"
#include "charts/NxInstructionBlock.h"
#include "charts/NxScriptBlock.h"
#include "charts/NxScriptScanner.h"
#include "core/NxItemListsManager.h"
#include "core/NxStringLiteralValue.h"
#include "core/NxTypeMaskWords.h"
#include "database/CollectCopiedItem.h"
#include "database/NxDataDude.h"
#include "instructions/NxInstruction.h"
#include "items/NxChannelItem.h"
#include "items/NxItemAccess.h"
#include "items/NxNamedHandle.h"
#include "items/NxPublicAccessRepresentationList.h"

#include <vector>

using namespace NxTypeMaskWords;

namespace {

// The kinds that may carry public-access representations.
const NxTypeMask kStringLiteralKind(0, 0, 0, kStringLiteral, 0);

// The text of a string literal item: its bytes up to the first zero byte.
NxLumenString LiteralText(const NxLumenItem& item) {
    // An item without a string literal value gives an empty text, in which the caller finds no
    // handle name.
    const NxStringLiteralValue* literal = NxStringLiteralValue::Of(item);
    if (!literal)
        return {};
    NxLumenString text;
    literal->GetValue().ToString(text);
    return text;
}

} // namespace

NxChartExportCollection::NxChartExportCollection(NxItemListsManager& lists,
                                                 NxPublicAccessRepresentationList& representations)
    : m_lists(lists), m_representations(representations) {}

int NxChartExportCollection::CollectReferencedItems(std::unique_ptr<NxLumenItem>& item) {
    if (!item)
        return 0;
    NxItemListsManager::ItemList* list = m_lists.FindListForType(item->GetTypeMask());
    // Only ids are compared: an item is collected once, whatever its name.
    if (!list || list->FindById(item->GetId()))
        return 0;
    // The reference is taken before the move because item is null afterwards, while the object
    // itself lives on in the list.
    NxLumenItem& added = *item;
    // Added before its references are followed: if two items lead to each other, the second visit
    // finds the id in the list and returns 0, which ends the recursion.
    list->Add(std::move(item));

    const NxTypeMask mask = added.GetTypeMask();
    // Holds copies of the directly needed items; what those need in turn is found by the recursive
    // calls below.
    std::vector<std::unique_ptr<NxLumenItem>> needed;
    if (CopyCategoryOf(mask) != NxCopyCategory::Other) {
        // Pointers, points, PID loops, groups and event/reactions follow what a copy follows.
        needed = FollowCopiedReferences(added);
    } else if (mask.GetWord(1) & kSerialChannel) {
        // The unit is looked up among all unit kinds, because the channel gives just the id of its
        // owner. A unit that is gone adds nothing.
        if (const auto* channel = dynamic_cast<const NxChannelItem*>(&added))
            if (std::unique_ptr<NxLumenItem> unit =
                    NxItemAccess::FindStrategyItem(channel->GetOwningUnitId(), NxItemAccess::AllUnits()))
                needed.push_back(std::move(unit));
    } else if (mask.GetWord(3) & kPublicAccessKinds) {
        // These kinds lead to no further items, so needed stays empty and the loop below does
        // nothing.
        CollectRepresentations(added);
    }
    for (std::unique_ptr<NxLumenItem>& other : needed)
        CollectReferencedItems(other); // a copy it did not keep is deleted here
    return 1;
}

void NxChartExportCollection::CollectRepresentations(const NxLumenItem& item) {
    const NxPublicAccessRepresentationList* strategy = NxGetStrategyPublicAccessList();
    if (!strategy)
        return;
    strategy->VisitOwnedBy(item.GetId(), item.GetTypeMask(),
                           [this](const NxPublicAccessRepresentation& owned) {
                               // The export's list is searched for an equal entry before cloning,
                               // so a representation that is already there is not added a second
                               // time.
                               for (size_t i = 0; i < m_representations.GetCount(); ++i)
                                   if (m_representations.GetAt(i)->IsEqual(owned))
                                       return 1;
                               m_representations.AddTail(owned.Clone());
                               return 1;
                           });
}

void NxChartExportCollection::CollectChartItems(int chartId) {
    NxDataDude* database = NxItemAccess::Database();
    if (!database)
        return;
    NxDataDude::GraphicCopy graphic;
    database->GetFirstGraphic(graphic, NxScopeChart, chartId);
    while (graphic) {
        // A graphic that is neither a script block nor an instruction block adds no items.
        if (const auto* script = dynamic_cast<const NxScriptBlock*>(graphic.get()))
            CollectScriptItems(*script);
        else if (const auto* block = dynamic_cast<const NxInstructionBlock*>(graphic.get()))
            CollectBlockItems(*block, chartId);
        // The id is read before the call because graphic is also the place where the next copy
        // arrives.
        const int id = graphic->GetId();
        database->GetGraphicAfter(graphic, id, NxScopeChart, chartId);
    }
}

void NxChartExportCollection::CollectBlockItems(const NxInstructionBlock& block, int chartId) {
    // The command is an action: a condition of the same number is another command.
    const bool actions = dynamic_cast<const NxActionBlock*>(&block) != nullptr;
    const NxInstructionBlock::InstructionList& instructions = block.GetInstructionList();
    for (size_t i = 0; i < instructions.GetCount(); ++i) {
        const NxInstruction& instruction = *instructions.GetAt(i);
        // True means there is no handle name left to look for. It starts false just for command 40
        // in an action block; a condition numbered 40 starts true and has its operands collected
        // in the plain way.
        bool handleExamined = !actions || instruction.GetIdOfDefinition() != kSetCommunicationHandleValue;
        for (int operand = 0; operand < instruction.GetOperandCount(); ++operand) {
            std::unique_ptr<NxLumenItem> item =
                instruction.GetOperandItem(static_cast<uint16_t>(operand), NxScopeChart, chartId);
            // An operand that yields no item is passed over and the remaining operands are still
            // examined.
            if (!item)
                continue;
            if (!handleExamined && item->GetTypeMask().Intersects(kStringLiteralKind)) {
                // Set for the first string literal whether or not it names a handle, so a later
                // literal of the same instruction is not searched. With "@Handle5:..." as first
                // literal, the handle is collected by name and the literal itself follows through
                // the call below.
                handleExamined = true;
                if (NxLumenString handle = NamedHandleOf(LiteralText(*item)); !handle.empty())
                    CollectByName(handle);
            }
            CollectReferencedItems(item);
        }
    }
}

void NxChartExportCollection::CollectScriptItems(const NxScriptBlock& block) {
    NxScriptScanner* scanner = NxGetScriptScanner();
    if (!scanner)
        return;
    std::vector<NxLumenString> names;
    // The names may repeat or lead to items that blocks have already brought; the id test in
    // CollectReferencedItems drops those.
    scanner->ListExportNames(block, block.GetCode(), names);
    for (const NxLumenString& name : names)
        CollectByName(name);
}

void NxChartExportCollection::CollectByName(const NxLumenString& name) {
    NxDataDude* database = NxItemAccess::Database();
    if (!database)
        return;
    std::unique_ptr<NxLumenItem> item;
    database->FindItemByNameAnyKind(item, name, NxScopeStrategy, -1);
    // A name that led to no item leaves null here, which CollectReferencedItems answers with 0, so
    // unknown names are passed over without a message.
    CollectReferencedItems(item);
}
