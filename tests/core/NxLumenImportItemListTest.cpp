// The import list's walk, kind searches and removal.

#include "core/NxLumenImportItemList.h"
#include "core/NxLumenImportItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using List = NxLumenImportItemList<NxLumenImportItem>;

const NxTypeMask kFloat(0, 0, 0, 0x10, 0);
const NxTypeMask kInteger(0, 0, 0, 0x8, 0);
// The bits of 0x6038 include 0x10 and 0x8, so an intersecting search with this mask meets both
// kinds above, while an exact search with it matches neither.
const NxTypeMask kNumeric(0, 0, 0, 0x6038, 0);
const NxTypeMask kChart(0, 0x100, 0, 0, 0);

// The list takes ownership; the raw pointer handed back stays usable while the list holds the
// record. It is taken before the move, since the moved-from unique_ptr is null.
NxLumenImportItem* Add(List& list, const char* name, NxTypeMask mask, int oldId, int unit = -1) {
    auto record = std::make_unique<NxLumenImportItem>();
    record->m_strName = name;
    record->m_TypeMask = mask;
    record->m_SourceId = oldId;
    record->m_KeyId = unit;
    NxLumenImportItem* added = record.get();
    list.AddTail(std::move(record));
    return added;
}

std::string Name(const NxLumenImportItem* record) {
    return record ? record->m_strName : "null";
}

// Walks with the list's own cursor and leaves it past the end, so checks of the cursor have to
// come before a call to this.
std::vector<std::string> Names(List& list) {
    std::vector<std::string> names;
    for (NxLumenImportItem* record = list.GetFirst(); record; record = list.GetNext())
        names.push_back(record->m_strName);
    return names;
}

TEST(NxLumenImportItemList, AnEmptyListFindsNothing) {
    List list;
    EXPECT_EQ(list.GetFirst(), nullptr);
    EXPECT_EQ(list.GetNext(), nullptr);
    EXPECT_EQ(list.GetLast(), nullptr);
    EXPECT_EQ(list.GetPrevious(), nullptr);
    EXPECT_EQ(list.FindFirstOfKind(0, kNumeric), nullptr);
    EXPECT_EQ(list.FindNextOfKind(0, kNumeric), nullptr);
    EXPECT_EQ(list.FindByKindAndOldId(0, kNumeric, 1), nullptr);
    EXPECT_EQ(list.FindByOwnerUnit(-1), nullptr);
    // 1 also for a list with nothing to delete.
    EXPECT_EQ(list.DeleteAll(), 1);
}

TEST(NxLumenImportItemList, WalksEndAtEitherEnd) {
    List list;
    Add(list, "A", kFloat, 1);
    Add(list, "B", kFloat, 2);
    Add(list, "C", kFloat, 3);

    EXPECT_EQ(Name(list.GetFirst()), "A");
    EXPECT_EQ(Name(list.GetNext()), "B");
    EXPECT_EQ(Name(list.GetNext()), "C");
    EXPECT_EQ(Name(list.GetNext()), "null") << "after the last";
    EXPECT_EQ(Name(list.GetNext()), "null");

    EXPECT_EQ(Name(list.GetLast()), "C");
    EXPECT_EQ(Name(list.GetPrevious()), "B");
    EXPECT_EQ(Name(list.GetPrevious()), "A");
    EXPECT_EQ(Name(list.GetPrevious()), "null") << "before the first";

    // A step back after a step forward gives the record after the one returned last.
    EXPECT_EQ(Name(list.GetFirst()), "A");
    EXPECT_EQ(Name(list.GetPrevious()), "B");
    // Returning B moved the cursor from B to A, so the second step back gives A, not null.
    EXPECT_EQ(Name(list.GetPrevious()), "A");
}

TEST(NxLumenImportItemList, KindSearchesIntersectOrMatchExactlyAndTheFirstAddedWins) {
    List list;
    Add(list, "float 7", kFloat, 7);
    Add(list, "integer 7", kInteger, 7);
    Add(list, "chart 7", kChart, 7);
    Add(list, "float 7 again", kFloat, 7);
    Add(list, "integer 8", kInteger, 8);

    // With exact 0 a record matches when its mask shares a bit with the one sought: 0x6038 and
    // 0x10 share 0x10. With exact 1 the masks must be equal, and 0x6038 is not 0x10. The chart's
    // 0x100 has no bit in common with 0x204, so that case finds nothing although a record with id
    // 7 exists.
    struct Case {
        const char* what;
        int exact;
        NxTypeMask mask;
        int oldId;
        const char* found;
    } cases[] = {
        {"two kinds, intersecting: the first of either", 0, kNumeric, 7, "float 7"},
        {"two kinds, exact: none is both", 1, kNumeric, 7, "null"},
        {"one kind, exact", 1, kInteger, 7, "integer 7"},
        {"one kind, intersecting, the later id", 0, kInteger, 8, "integer 8"},
        {"same kind and id twice: the one added first", 1, kFloat, 7, "float 7"},
        {"another kind", 0, NxTypeMask(0, 0x204, 0, 0, 0), 7, "null"},
        {"an id nobody has", 0, kNumeric, 9, "null"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Name(list.FindByKindAndOldId(c.exact, c.mask, c.oldId)), c.found) << c.what;

    // The search leaves the cursor after what it found, so the next of the kind follows it.
    EXPECT_EQ(Name(list.FindFirstOfKind(0, kNumeric)), "float 7");
    EXPECT_EQ(Name(list.FindNextOfKind(0, kNumeric)), "integer 7");
    // Passes over "chart 7", whose bit lies in another word of the mask than the numeric ones.
    EXPECT_EQ(Name(list.FindNextOfKind(0, kNumeric)), "float 7 again");
    EXPECT_EQ(Name(list.FindNextOfKind(0, kNumeric)), "integer 8");
    EXPECT_EQ(Name(list.FindNextOfKind(0, kNumeric)), "null");
    // Starts again from the head, although the walk above had run off the end.
    EXPECT_EQ(Name(list.FindByKindAndOldId(1, kFloat, 7)), "float 7");
    EXPECT_EQ(Name(list.GetNext()), "integer 7") << "a search moves the walk's cursor";
}

TEST(NxLumenImportItemList, RemovingHandsTheRecordBackAndKeepsTheOthersInOrder) {
    struct Case {
        const char* what;
        int count;
        int removed; // index; -1 a record of another list
        std::vector<std::string> left;
    } cases[] = {
        {"the only record", 1, 0, {}},
        {"the tail", 3, 2, {"A", "B"}},
        {"a middle record", 3, 1, {"A", "C"}},
        {"the head", 3, 0, {"B", "C"}},
        {"a record of another list", 3, -1, {"A", "B", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        List list;
        List other;
        // X has the same mask and source id as record B (index 1), so a removal that went by these
        // instead of the pointer would take B.
        const NxLumenImportItem* foreign = Add(other, "X", kFloat, 1);
        std::vector<NxLumenImportItem*> records;
        for (int i = 0; i < c.count; ++i)
            records.push_back(Add(list, std::string(1, static_cast<char>('A' + i)).c_str(), kFloat, i));
        const NxLumenImportItem* target = c.removed < 0 ? foreign : records[static_cast<size_t>(c.removed)];
        // Puts the cursor on B when there are three records, so an untouched cursor gives B next
        // and a cleared one gives null.
        list.GetFirst();
        std::unique_ptr<NxLumenImportItem> removed = list.Remove(target);
        if (c.removed < 0)
            EXPECT_EQ(removed, nullptr);
        else
            EXPECT_EQ(removed.get(), target) << "handed back, not deleted";
        if (c.removed < 0)
            EXPECT_EQ(Name(list.GetNext()), "B") << "nothing changed, the cursor neither";
        else
            EXPECT_EQ(list.GetNext(), nullptr) << "a removal clears the cursor";
        EXPECT_EQ(Names(list), c.left);
        EXPECT_EQ(other.GetCount(), 1u);
    }
}

TEST(NxLumenImportItemList, FindsTheFirstRecordOfAnOwningUnit) {
    List list;
    Add(list, "unit", NxTypeMask(0, 0, 0x1, 0, 0), 1);
    Add(list, "point", NxTypeMask(0x40000000, 0, 0, 0, 0), 2, 5);
    Add(list, "loop", NxTypeMask(0, 0x200, 0, 0, 0), 3, 5);
    EXPECT_EQ(Name(list.FindByOwnerUnit(5)), "point");
    EXPECT_EQ(Name(list.FindByOwnerUnit(6)), "null");
    // -1 is compared like any other number: the unit record was added with the default owner -1
    // and is found by it.
    EXPECT_EQ(Name(list.FindByOwnerUnit(-1)), "unit");
}

} // namespace
