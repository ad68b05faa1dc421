/*
 * Pins down how a manager built for a configuration number lays out its typed item lists, and how
 * masks and names are routed to them. The expected tables fix both the masks and their order,
 * because lookups depend on which list comes first. Later tests fill lists through the manager,
 * search them by name and check that destroying the manager deletes the items.
 */
#include "core/NxItemListsManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// These helpers set a single word of the five-word mask, so a table entry shows just the word that
// matters.
NxTypeMask W0(uint32_t w) {
    return NxTypeMask(w, 0, 0, 0, 0);
}
NxTypeMask W1(uint32_t w) {
    return NxTypeMask(0, w, 0, 0, 0);
}
NxTypeMask W3(uint32_t w) {
    return NxTypeMask(0, 0, 0, w, 0);
}
// The one list mask that spans two words: word 2 and the low three bits of word 4. A mask with
// just 0x4 in word 4 must therefore still reach this list.
const NxTypeMask kUnits(0, 0, 0xFFFF733Fu, 0, 7);

// The index of the list FindListForType picks, -1 for none.
int IndexOfListFor(const NxItemListsManager& manager, NxTypeMask mask) {
    NxItemListsManager::ItemList* list = manager.FindListForType(mask);
    for (int i = 0; i < manager.GetCount(); ++i)
        if (manager.GetAt(i) == list)
            return i;
    // Reached when no list of the manager matched. A non-null pointer here would be a list the
    // manager does not hold, which is reported instead of passing as "none".
    EXPECT_EQ(list, nullptr);
    return -1;
}

// Counts its live instances, to see that a manager deletes the items of its lists.
class CountedItem : public NxLumenItem {
public:
    static int s_live;
    CountedItem() { ++s_live; }
    // Runs when an item is deleted through a pointer to its base class, which is how the count
    // falls for items handed over to a list.
    ~CountedItem() override { --s_live; }
};
int CountedItem::s_live = 0;

} // namespace

TEST(NxItemListsManager, EachConfigurationHasItsListsInTheirPlaces) {
    // Configuration 0 has 15 lists, 1 has 2, and 2 has the same 17 masks in an order of its own.
    // Any other number tried here gives a manager with no lists.
    struct Case {
        int configuration;
        std::vector<NxTypeMask> masks; // by index
    } cases[] = {
        {0,
         {W3(0x6038), W3(0x40), W3(0x10700), W3(0x800), kUnits, W0(0xF00F03FFu), W1(0x30000003u), W1(0x204),
          W1(0x78), W1(0x80), W1(0x100), W3(0x80000000u), W3(0x1000), W3(0x40000), W1(0x400)}},
        {1, {W3(0x8003), W3(0x4)}},
        {2,
         {kUnits, W3(0x6038), W3(0x10700), W3(0x40), W3(0x800), W0(0xF00F03FFu), W1(0x30000003u), W1(0x204),
          W1(0x78), W3(0x8003), W3(0x4), W1(0x80), W1(0x100), W3(0x80000000u), W3(0x1000), W3(0x40000),
          W1(0x400)}},
        {3, {}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        NxItemListsManager manager(c.configuration);
        ASSERT_EQ(manager.GetCount(), static_cast<int>(c.masks.size())) << c.configuration;
        for (int i = 0; i < manager.GetCount(); ++i) {
            NxItemListsManager::ItemList* list = manager.GetAt(i);
            EXPECT_EQ(list->GetTypeMask(), c.masks[static_cast<size_t>(i)]) << c.configuration << " " << i;
            EXPECT_EQ(list->GetSortedBy(), 1);
            EXPECT_EQ(list->GetNextId(), 0);
            EXPECT_TRUE(list->IsEmpty());
        }
        // For a manager without lists this asks for index 0, so the empty case is covered as well.
        EXPECT_THROW(manager.GetAt(manager.GetCount()), std::out_of_range);
        EXPECT_THROW(manager.GetAt(-1), std::out_of_range);
    }
}

// Order decides between lists: a mask with 0x1 in word 2 and 0x40 in word 3 goes to list 1 in
// configuration 0, but to list 0 in configuration 2, where the units come first. The bit
// 0x80000000 in word 3 overrides that order. 0x80000008 shares 0x8 with list 0 of configuration 0,
// yet must give list 11. In configuration 1, 0x80000004 gives no list at all, although list 1
// holds 0x4.
TEST(NxItemListsManager, FindListForTypePicksTheFirstListThatSharesABit) {
    struct Case {
        const char* what;
        NxTypeMask mask;
        int index[3]; // expected index in configurations 0, 1, 2 (-1: none)
    } cases[] = {
        {"down timer", W3(0x20), {0, -1, 1}},
        {"up timer", W3(0x2000), {0, -1, 1}},
        {"pointer to an integer 32", W3(0x80000008u), {11, -1, 13}},
        {"pointer to a string literal", W3(0x80000004u), {11, -1, 13}},
        {"pointer table", W3(0x1000), {12, -1, 14}},
        {"numeric literal", W3(0x2), {-1, 0, 9}},
        {"integer 64 literal", W3(0x8000), {-1, 0, 9}},
        {"string literal", W3(0x4), {-1, 1, 10}},
        {"empty mask", NxTypeMask(), {-1, -1, -1}},
        {"unit and string variable", NxTypeMask(0, 0, 0x1, 0x40, 0), {1, -1, 0}},
        {"high unit bit", NxTypeMask(0, 0, 0, 0, 0x4), {4, -1, 0}},
        {"digital point", W0(0x40000000u), {5, -1, 5}},
        {"analog point", W1(0x10000000u), {6, -1, 6}},
        {"PID loop", W1(0x200), {7, -1, 7}},
        {"event/reaction", W1(0x10), {8, -1, 8}},
        {"event/reaction group", W1(0x80), {9, -1, 11}},
        {"chart", W1(0x100), {10, -1, 12}},
        {"communication handle", W3(0x40000), {13, -1, 15}},
        {"serial channel", W1(0x400), {14, -1, 16}},
        {"no list's kind", W1(0x1000), {-1, -1, -1}},
    };
    for (int configuration : {0, 1, 2}) {
        NxItemListsManager manager(configuration);
        for (const Case& c : cases)
            EXPECT_EQ(IndexOfListFor(manager, c.mask), c.index[configuration])
                << c.what << " in " << configuration;
    }
    NxItemListsManager none(5);
    EXPECT_EQ(none.FindListForType(W3(0x8)), nullptr);
}

TEST(NxItemListsManager, FindsANameInTheFirstListThatHoldsItAndCollectsListsByKind) {
    NxItemListsManager manager(0);
    auto add = [&manager](const char* name, int id, NxTypeMask mask) {
        auto item = std::make_unique<NxLumenItem>(1);
        item->SetName(name);
        item->SetId(id);
        item->SetTypeMask(mask);
        // The result is used unchecked, so each mask passed to add must match a list of
        // configuration 0.
        manager.FindListForType(mask)->Add(std::move(item));
    };
    add("Level", 1, W1(0x200)); // PID loops, list 7
    add("level", 2, W3(0x8));   // numeric variables, list 0
    add("Valve", 3, W0(0x40000000u));

    ASSERT_NE(manager.FindByNameInAnyList("LEVEL"), nullptr);
    // Item 1 was added first, but it sits in list 7 and item 2 in list 0. The answer follows the
    // order of the lists, not of adding, and ignores case.
    EXPECT_EQ(manager.FindByNameInAnyList("LEVEL")->GetId(), 2);
    EXPECT_EQ(manager.FindByNameInAnyList("valve")->GetId(), 3);
    EXPECT_EQ(manager.FindByNameInAnyList("Pump"), nullptr);

    // Keeps the order in which the lists were collected, so the comparisons below also require
    // ascending indexes.
    auto indexes = [&manager](NxTypeMask mask) {
        std::vector<int> found;
        for (NxItemListsManager::ItemList* list : manager.CollectListsForType(mask))
            for (int i = 0; i < manager.GetCount(); ++i)
                if (manager.GetAt(i) == list)
                    found.push_back(i);
        return found;
    };
    // 0x8 is in list 0, 0x800 in list 3 and 0x80000000 in list 11. FindListForType would return
    // just the pointer list for such a mask.
    EXPECT_EQ(indexes(W3(0x80000808u)), (std::vector<int>{0, 3, 11})); // no pointer rule here
    EXPECT_EQ(indexes(W1(0x30000183u)), (std::vector<int>{6, 9, 10}));
    EXPECT_TRUE(indexes(NxTypeMask()).empty());
    EXPECT_TRUE(NxItemListsManager(1).CollectListsForType(W3(0x8)).empty());
}

TEST(NxItemListsManager, DestroyingTheManagerDeletesEveryItem) {
    // Counts are compared with this starting value, so the test does not depend on the counter
    // being zero.
    const int live = CountedItem::s_live;
    {
        NxItemListsManager manager(2);
        for (int i = 0; i < manager.GetCount(); ++i) {
            auto item = std::make_unique<CountedItem>();
            item->SetName("item" + std::to_string(i));
            manager.GetAt(i)->Add(std::move(item));
        }
        // Configuration 2 has 17 lists and each received one item. The end of this scope destroys
        // the manager, and the count must fall back.
        EXPECT_EQ(CountedItem::s_live, live + 17);
    }
    EXPECT_EQ(CountedItem::s_live, live);
}
