/*
 * One table fixes which list stands at which index in each configuration; the constructor turns it
 * into m_lists, and the lookups scan that vector in index order. A list matches a mask when they
 * share a bit, so the order decides which list a single-result lookup returns. The lookups use
 * each entry without a null test, which holds because the table fills every index of a valid
 * configuration.
 */
#include "core/NxItemListsManager.h"

#include "core/NxTypeMaskWords.h"

#include <stdexcept>
#include <string>

namespace {

using namespace NxTypeMaskWords;

// One list: its kinds and its index in each configuration (-1: not in that configuration).
struct ListKind {
    NxTypeMask mask;
    int index[3];
};

// The first row reads: numeric variables are list 0 in configuration 0, absent in 1 and list 1 in
// 2. Within a column the indexes other than -1 must be distinct and without gaps.
const ListKind kListKinds[] = {
    {NxTypeMask(0, 0, 0, kNumericVariables, 0), {0, -1, 1}},
    {NxTypeMask(0, 0, 0, kStringVariable, 0), {1, -1, 3}},
    {NxTypeMask(0, 0, 0, kNumericTables, 0), {2, -1, 2}},
    {NxTypeMask(0, 0, 0, kStringTable, 0), {3, -1, 4}},
    {NxTypeMask(0, 0, kAllUnitsLow, 0, kAllUnitsHigh), {4, -1, 0}},
    {NxTypeMask(kDigitalPoints, 0, 0, 0, 0), {5, -1, 5}},
    {NxTypeMask(0, kAnalogPoints, 0, 0, 0), {6, -1, 6}},
    {NxTypeMask(0, kPidLoops, 0, 0, 0), {7, -1, 7}},
    {NxTypeMask(0, kEventReactions, 0, 0, 0), {8, -1, 8}},
    {NxTypeMask(0, 0, 0, kNumericLiterals, 0), {-1, 0, 9}},
    {NxTypeMask(0, 0, 0, kStringLiterals, 0), {-1, 1, 10}},
    {NxTypeMask(0, kEventReactionGroup, 0, 0, 0), {9, -1, 11}},
    {NxTypeMask(0, kChart, 0, 0, 0), {10, -1, 12}},
    {NxTypeMask(0, 0, 0, kPointer, 0), {11, -1, 13}},
    {NxTypeMask(0, 0, 0, kPointerTable, 0), {12, -1, 14}},
    {NxTypeMask(0, 0, 0, kCommunicationHandle, 0), {13, -1, 15}},
    {NxTypeMask(0, kSerialChannel, 0, 0, 0), {14, -1, 16}},
};

// Each count is the highest index of its column plus one. A smaller count would make the
// constructor write past the vector; a larger one would leave a null list.
constexpr int kListCounts[3] = {15, 2, 17};

} // namespace

NxItemListsManager::NxItemListsManager(int configuration) {
    // Must come before the configuration is used as a subscript into the counts and the table.
    if (configuration < 0 || configuration > 2)
        return;
    m_lists.resize(static_cast<size_t>(kListCounts[configuration]));
    for (const ListKind& kind : kListKinds) {
        const int index = kind.index[configuration];
        if (index >= 0)
            m_lists[static_cast<size_t>(index)] =
                std::make_unique<ItemList>(kind.mask, ItemList::sortedByName);
    }
}

NxItemListsManager::~NxItemListsManager() {
    // Index order: list 0 and its items go first.
    for (std::unique_ptr<ItemList>& list : m_lists)
        list.reset();
}

NxItemListsManager::ItemList* NxItemListsManager::FindListForType(const NxTypeMask& mask) const {
    // Every lookup by kind comes here: the pointer mask is made once, and nothing is copied.
    static const NxTypeMask pointerMask(0, 0, 0, kPointer, 0);
    // A pointer variable's mask also holds the kinds it may point to; it belongs with the
    // pointer variables, not with the pointed-to kind.
    const NxTypeMask& kinds = mask.Intersects(pointerMask) ? pointerMask : mask;
    for (const std::unique_ptr<ItemList>& list : m_lists) {
        if (list->IsForType(kinds))
            return list.get();
    }
    return nullptr;
}

NxItemListsManager::ItemList* NxItemListsManager::GetAt(int index) const {
    if (index < 0 || index >= GetCount())
        throw std::out_of_range("item list index " + std::to_string(index) + " outside 0 .. " +
                                std::to_string(GetCount() - 1));
    return m_lists[static_cast<size_t>(index)].get();
}

// When two lists hold the name, the lower index wins: in configuration 0 a numeric variable (list
// 0) hides a chart (list 10).
NxLumenItem* NxItemListsManager::FindByNameInAnyList(std::string_view name) const {
    for (const std::unique_ptr<ItemList>& list : m_lists) {
        if (NxLumenItem* found = list->FindByName(name))
            return found;
    }
    return nullptr;
}

// Unlike FindListForType, this does not reduce the mask to its pointer bit: a mask with the
// pointer and chart bits collects both lists.
std::vector<NxItemListsManager::ItemList*> NxItemListsManager::CollectListsForType(NxTypeMask mask) const {
    std::vector<ItemList*> lists;
    for (const std::unique_ptr<ItemList>& list : m_lists) {
        if (list->IsForType(mask))
            lists.push_back(list.get());
    }
    return lists;
}
