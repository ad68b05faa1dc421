/*
 * Checks the owning lists that carry their own cursor: the sorted object list first, then the
 * item, graphic, instruction and pointer lists. Small tables fix the rules for order, case and
 * cursor. After them long random runs apply each operation both to the real list and to a simple
 * walk over a vector, and compare results, positions and cursors. The archive tests build their
 * expected bytes by hand from the Append helpers, so a change of format has to be made there too.
 * Elements belong to the list until a removal hands them back.
 */
#include "core/NxLumenObjectList.h"
#include "core/NxInstructionObjectList.h"
#include "core/NxLumenGraphicList.h"
#include "core/NxLumenItemList.h"
#include "core/NxNumericLiteral.h"
#include "core/NxObjectPtrList.h"
#include "core/NxXmlDump.h"
#include "fakes/NxRecordingPainter.h"
#include "platform/text/NxNoCase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// Test-only element classes.

// A plain object that counts its live instances, to see what a list deletes and what it hands over.
class ListTestCountedObject : public NxLumenObject {
    NX_DECLARE_SERIAL(ListTestCountedObject)
public:
    // Shared by all tests, so a test saves the value at its start and compares with that, not with
    // zero.
    static int s_live;
    ListTestCountedObject() { ++s_live; }
    // Copies have to be counted too, since the destructor counts every object down; without this a
    // cloned element would pull the number below the truth.
    ListTestCountedObject(const ListTestCountedObject& other) : NxLumenObject(other) { ++s_live; }
    ~ListTestCountedObject() override { --s_live; }
    // Returns the derived type, so a list of these copies whole elements and not just their
    // NxLumenObject part.
    std::unique_ptr<ListTestCountedObject> Clone() const {
        return std::make_unique<ListTestCountedObject>(*this);
    }
};
int ListTestCountedObject::s_live = 0;
NX_IMPLEMENT_SERIAL(ListTestCountedObject, NxLumenObject, 1)

// A chart graphic as the graphic list sees one: a clone (none when told so) and a Draw.
class ListTestGraphic : public NxLumenObject {
    NX_DECLARE_SERIAL(ListTestGraphic)
public:
    // Lets a test produce a graphic whose Clone gives null, which the list's own Clone must cope
    // with.
    bool refusesCopy = false;
    std::unique_ptr<ListTestGraphic> Clone() const {
        return refusesCopy ? nullptr : std::make_unique<ListTestGraphic>(*this);
    }
    // Writes the call as text, name@zoom,x,y,flag, so the test can compare the order of drawing as
    // strings. The zoom is cut to four characters: 1.5 becomes "1.500000" and then "1.50". The
    // painter has to be an NxRecordingPainter, because the cast does not check it.
    void Draw(NxPainter& painter, float zoom, int originX, int originY, int showBlockIds) const {
        static_cast<NxRecordingPainter&>(painter).m_calls.push_back(
            GetName() + "@" + std::to_string(zoom).substr(0, 4) + "," + std::to_string(originX) + "," +
            std::to_string(originY) + "," + std::to_string(showBlockIds));
    }
};
// The 1 is the schema that the golden bytes of the graphic list expect in the class record.
NX_IMPLEMENT_SERIAL(ListTestGraphic, NxLumenObject, 1)

// An instruction as the instruction list sees one: serializable, with a clone.
class ListTestInstruction : public NxObject {
    NX_DECLARE_SERIAL(ListTestInstruction)
public:
    int32_t command = 0;
    // The default value makes this the default constructor as well, which loading needs to create
    // an object before Serialize fills it.
    explicit ListTestInstruction(int32_t c = 0) : command(c) {}
    std::unique_ptr<ListTestInstruction> Clone() const {
        return std::make_unique<ListTestInstruction>(*this);
    }
    // Stores the four bytes of command and no base part, so one AppendInt in the golden bytes
    // stands for a whole instruction.
    void Serialize(NxArchive& ar) override {
        if (ar.IsStoring())
            ar << command;
        else
            ar >> command;
    }
};
NX_IMPLEMENT_SERIAL(ListTestInstruction, NxObject, 1)

// ---------------------------------------------------------------------------------------------
// Helpers.

using ObjectList = NxLumenObjectList<NxLumenObject>;

// The id defaults to -1, the same as that of a new object, for tests that only care about names.
template <class T = NxLumenObject> std::unique_ptr<T> Make(const std::string& name, int id = -1) {
    auto object = std::make_unique<T>();
    object->SetName(name);
    object->SetId(id);
    return object;
}

// Reads by index and not with GetFirst and GetNext, so a test can look at the order without moving
// the cursor it is about to check.
template <class List> std::vector<std::string> Names(const List& list) {
    std::vector<std::string> names;
    for (size_t i = 0; i < list.GetCount(); ++i)
        names.push_back(list.GetAt(i)->GetName());
    return names;
}

template <class List> std::vector<int> Ids(const List& list) {
    std::vector<int> ids;
    for (size_t i = 0; i < list.GetCount(); ++i)
        ids.push_back(list.GetAt(i)->GetId());
    return ids;
}

// Turns null into a text, so a failed lookup shows up as a readable mismatch instead of a crash.
std::string NameOf(const NxLumenObject* object) {
    return object ? std::string(object->GetName()) : "(null)";
}

std::vector<uint8_t> Bytes(std::initializer_list<int> list) {
    std::vector<uint8_t> v;
    for (int b : list)
        v.push_back(static_cast<uint8_t>(b));
    return v;
}
void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& more) {
    out.insert(out.end(), more.begin(), more.end());
}
void AppendText(std::vector<uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}
// Lowest byte first: 0x6038 becomes 38 60 00 00. Negative ids come in as unsigned, so -1 gives
// four FF bytes.
void AppendInt(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// A new class record: 0xFFFF, schema, name length, name.
void AppendClassRecord(std::vector<uint8_t>& out, int schema, const std::string& name) {
    // Schema and name length are two bytes each, low byte first. The high byte of the length is
    // fixed at 0, which suits the short class names used here.
    Append(out, Bytes({0xFF, 0xFF, schema & 0xFF, schema >> 8, static_cast<int>(name.size()), 0}));
    AppendText(out, name);
}
// The NxLumenObject part: counted name, id, count.
void AppendObjectPart(std::vector<uint8_t>& out, const std::string& name, int id, int refCount) {
    // One byte of length is enough for the short names of these tests; a long name would need
    // another form.
    out.push_back(static_cast<uint8_t>(name.size()));
    AppendText(out, name);
    AppendInt(out, static_cast<uint32_t>(id));
    AppendInt(out, static_cast<uint32_t>(refCount));
}

// Calls Serialize directly and not WriteObject, so the bytes begin with the list's version and
// hold no class record for the list itself.
template <class List> std::vector<uint8_t> Store(List& list) {
    NxArchive ar;
    list.Serialize(ar);
    return ar.GetBuffer();
}

// Records what the workspace pane is asked to delete.
class FakeTreePane : public NxTreeNodeDeleter {
public:
    // Switches off the tree while the pane itself is still there; the two conditions are tested
    // apart.
    bool hasTree = true;
    std::vector<NxTreeHandle> deleted;
    bool HasTreeControl() const override { return hasTree; }
    void DeleteTreeNode(NxTreeHandle node) override { deleted.push_back(node); }
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Sorted insert.

TEST(NxLumenObjectList, AddPutsTheNewElementWhereTheSortModeSays) {
    // The pairs in before are listed in the order they are added, not the order they end up in. An
    // equal key goes in front of those already there, so 3a and 3b come out as 3b, 3a and a
    // further 3 lands before both.
    struct Case {
        const char* what;
        int sortedBy;
        std::vector<std::pair<std::string, int>> before;
        std::pair<std::string, int> added;
        std::vector<std::string> after;
        const char* nextAfterAdd; // what GetNext returns right after the Add
    } cases[] = {
        {"empty, unsorted", 0, {}, {"x", 1}, {"x"}, "(null)"},
        {"empty, by name", 1, {}, {"x", 1}, {"x"}, "(null)"},
        {"empty, by id", 2, {}, {"x", 1}, {"x"}, "(null)"},
        {"equal name goes first",
         1,
         {{"pump", 1}, {"Tank", 2}},
         {"PUMP", 3},
         {"PUMP", "pump", "Tank"},
         "pump"},
        {"greatest name appends", 1, {{"a", 1}, {"c", 2}}, {"d", 3}, {"a", "c", "d"}, "(null)"},
        {"before the tail", 1, {{"a", 1}, {"c", 2}}, {"B", 3}, {"a", "B", "c"}, "(null)"},
        {"before an inner element", 1, {{"a", 1}, {"c", 2}, {"e", 3}}, {"b", 4}, {"a", "b", "c", "e"}, "c"},
        // The list holds 1, 3, 3 (3b was added after 3a, so it went first).
        {"equal id goes first",
         2,
         {{"1", 1}, {"3a", 3}, {"3b", 3}},
         {"new", 3},
         {"1", "new", "3b", "3a"},
         "3b"},
        {"greatest id appends",
         2,
         {{"1", 1}, {"3a", 3}, {"3b", 3}},
         {"new", 4},
         {"1", "3b", "3a", "new"},
         "(null)"},
        {"smallest id is the head",
         2,
         {{"1", 1}, {"3a", 3}, {"3b", 3}},
         {"new", 0},
         {"new", "1", "3b", "3a"},
         "1"},
        {"unsorted appends", 0, {{"b", 9}, {"c", 1}}, {"a", 0}, {"b", "c", "a"}, "(null)"},
        {"other modes append", 7, {{"b", 9}, {"c", 1}}, {"a", 0}, {"b", "c", "a"}, "(null)"},
    };
    for (const Case& c : cases) {
        ObjectList list(c.sortedBy);
        for (const auto& [name, id] : c.before)
            list.Add(Make(name, id));
        list.Add(Make(c.added.first, c.added.second));
        EXPECT_EQ(Names(list), c.after) << c.what;
        EXPECT_EQ(NameOf(list.GetHead()), c.after.front()) << c.what;
        EXPECT_EQ(NameOf(list.GetTail()), c.after.back()) << c.what;
        // Only the sorted modes place the cursor on an add, normally on the element after the new
        // one. In the case "before the tail" GetNext gives null although "c" follows; callers can
        // not take null here to mean that the new element is the last.
        if (c.sortedBy == 1 || c.sortedBy == 2) {
            EXPECT_EQ(NameOf(list.GetNext()), c.nextAfterAdd) << c.what;
        }
    }
}

TEST(NxLumenObjectList, RefusesANullElement) {
    ObjectList list(1);
    // The refusal comes before any change, so the list is still empty afterwards.
    EXPECT_THROW(list.Add(nullptr), std::invalid_argument);
    EXPECT_TRUE(list.IsEmpty());
}

// ---------------------------------------------------------------------------------------------
// Lookups.

TEST(NxLumenObjectList, NameLookupsFollowTheirCaseRules) {
    // Both modes have to give the same answers, although the sorted one may stop its search early.
    for (int sortedBy : {0, 1}) {
        ObjectList list(sortedBy);
        list.Add(Make("Tank", 1));
        // This lookup ignores case and gives the element with its own spelling.
        EXPECT_EQ(NameOf(list.FindByName("tank")), "Tank") << sortedBy;
        // Here the second argument decides: 0 wants the exact spelling, 1 ignores case.
        EXPECT_EQ(list.ContainsName("tank", 0), 0) << sortedBy;
        EXPECT_EQ(list.ContainsName("tank", 1), 1) << sortedBy;
        EXPECT_EQ(list.ContainsName("Tank", 0), 1) << sortedBy;
        // Removal wants the exact spelling, so a name that FindByName finds may still not be
        // removed by it.
        EXPECT_EQ(list.RemoveByName("tank"), nullptr) << sortedBy;
        EXPECT_EQ(list.GetCount(), 1u) << sortedBy;
        EXPECT_NE(list.RemoveByName("Tank"), nullptr) << sortedBy;
        EXPECT_TRUE(list.IsEmpty()) << sortedBy;
    }
}

TEST(NxLumenObjectList, FindByIdGivesThePositionOfWhatItFoundOrWhereItStopped) {
    // On a hit pos is the index. On a miss it tells how the walk ended: -1 if a list sorted by id
    // met a greater id, as for 6 in 2, 5, 9, otherwise the index of the last element, as for 12
    // with pos 2. An empty list gives 0. Only mode 2 stops early; the others go to the end.
    struct Case {
        int sortedBy;
        std::vector<int> ids;
        int sought;
        const char* found;
        int pos;
    } cases[] = {
        {2, {2, 5, 9}, 5, "5", 1}, {2, {2, 5, 9}, 6, "(null)", -1}, {2, {2, 5, 9}, 12, "(null)", 2},
        {2, {2, 5, 9}, 2, "2", 0}, {2, {2, 5, 9}, 1, "(null)", -1}, {2, {}, 5, "(null)", 0},
        {0, {9, 2, 5}, 5, "5", 2}, {0, {9, 2, 5}, 6, "(null)", 2},  {0, {}, 5, "(null)", 0},
        {1, {9, 2, 5}, 9, "9", 2}, {1, {9, 2, 5}, 3, "(null)", 2},
    };
    for (const Case& c : cases) {
        ObjectList list(c.sortedBy);
        for (int id : c.ids)
            list.Add(Make(std::to_string(id), id));
        // A value that no case expects, so a lookup that does not write pos is noticed.
        int pos = 77;
        EXPECT_EQ(NameOf(list.FindById(c.sought, &pos)), c.found) << c.sortedBy << " " << c.sought;
        EXPECT_EQ(pos, c.pos) << c.sortedBy << " " << c.sought;
        EXPECT_EQ(NameOf(list.FindById(c.sought)), c.found);
    }
}

TEST(NxLumenObjectList, FindLeavesTheCursorAloneButContainsNameMovesIt) {
    ObjectList list(1);
    // The id is the code of the letter, which is why FindById('c') below finds the element "c".
    for (const char* name : {"a", "b", "c", "d"})
        list.Add(Make(name, name[0]));
    EXPECT_EQ(NameOf(list.GetFirst()), "a");
    list.FindByName("d");
    list.FindById('c');
    EXPECT_EQ(NameOf(list.GetNext()), "b");

    // The walk stops on the element it found (or the first greater one) and steps past it.
    EXPECT_EQ(list.ContainsName("B", 1), 1);
    EXPECT_EQ(NameOf(list.GetNext()), "c");
    // "bb" is missing; the walk stops on "c", the first greater name, and leaves the cursor behind
    // it on "d".
    EXPECT_EQ(list.ContainsName("bb", 1), 0);
    EXPECT_EQ(NameOf(list.GetNext()), "d");
    // No name is equal or greater, so the walk runs off the end and no cursor is left.
    EXPECT_EQ(list.ContainsName("z", 1), 0);
    EXPECT_EQ(list.GetNext(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// The cursor.

TEST(NxLumenObjectList, WalksForwardAndBackward) {
    ObjectList list(0);
    list.Add(Make("head"));
    list.Add(Make("tail"));
    EXPECT_EQ(NameOf(list.GetFirst()), "head");
    EXPECT_EQ(NameOf(list.GetNext()), "tail");
    // Stepping off the tail leaves no cursor; the walk back has to begin with GetLast.
    EXPECT_EQ(list.GetNext(), nullptr);
    EXPECT_EQ(NameOf(list.GetLast()), "tail");
    EXPECT_EQ(NameOf(list.GetPrevious()), "head");
    EXPECT_EQ(list.GetPrevious(), nullptr);
    // After a forward step the cursor already stands on the next element.
    EXPECT_EQ(NameOf(list.GetFirst()), "head");
    EXPECT_EQ(NameOf(list.GetPrevious()), "tail");

    ObjectList empty(0);
    EXPECT_EQ(empty.GetFirst(), nullptr);
    EXPECT_EQ(empty.GetLast(), nullptr);
    EXPECT_EQ(empty.GetNext(), nullptr);
    EXPECT_EQ(empty.GetPrevious(), nullptr);
}

TEST(NxLumenObjectList, SetCursorToPlacesTheCursorOnAnElementAndOptionallySteps) {
    ObjectList list(0);
    for (const char* name : {"a", "b", "c"})
        list.Add(Make(name));
    NxLumenObject* b = list.GetAt(1);
    // The second argument says where the cursor goes from the element: 0 steps to the one after
    // it, 1 to the one before it, and 2 stays on it. For b in a, b, c the next call gives c, a and
    // b in turn.
    list.SetCursorTo(b, 0);
    EXPECT_EQ(NameOf(list.GetNext()), "c");
    list.SetCursorTo(b, 1);
    EXPECT_EQ(NameOf(list.GetPrevious()), "a");
    list.SetCursorTo(b, 2);
    EXPECT_EQ(NameOf(list.GetNext()), "b");
    NxLumenObject stranger;
    // An element that is not in the list leaves no cursor, even when standing on it was asked for.
    list.SetCursorTo(&stranger, 2);
    EXPECT_EQ(list.GetNext(), nullptr);
}

// Sorted lists find the element by its key; among equal keys only the exact pointer counts.
TEST(NxLumenObjectList, SetCursorToFindsTheExactElementAmongEqualKeys) {
    for (int sortedBy : {0, 1, 2}) {
        ObjectList list(sortedBy);
        for (auto [name, id] : std::vector<std::pair<std::string, int>>{
                 {"b", 2}, {"B", 2}, {"a", 1}, {"b", 2}, {"c", 3}, {"Bb", 2}})
            list.Add(Make(name, id));
        for (size_t i = 0; i < list.GetCount(); ++i) {
            NxLumenObject* element = list.GetAt(i);
            // Standing on the element must give back this very pointer. In both sorted modes
            // several elements share a key, so a search that stopped at the first equal key would
            // give a neighbour.
            list.SetCursorTo(element, 2);
            EXPECT_EQ(list.GetNext(), element) << sortedBy << " " << i;
            list.SetCursorTo(element, 0);
            EXPECT_EQ(list.GetNext(), i + 1 < list.GetCount() ? list.GetAt(i + 1) : nullptr) << sortedBy;
        }
        // Has the name and id of elements in the list but is not one of them, so a match by key
        // alone would wrongly place the cursor.
        std::unique_ptr<NxLumenObject> stranger = Make("b", 2);
        list.SetCursorTo(stranger.get(), 2);
        EXPECT_EQ(list.GetNext(), nullptr) << sortedBy;
        // Null is allowed and clears the cursor.
        list.SetCursorTo(nullptr, 2);
        EXPECT_EQ(list.GetNext(), nullptr) << sortedBy;

        // A key changed in place is still found, by its pointer.
        NxLumenObject* renamed = list.GetAt(1);
        // Changes both keys behind the list's back. The element now stands where neither sort
        // order would put it, so a search by key misses it and the list has to fall back on the
        // pointer.
        renamed->SetName("zzz");
        renamed->SetId(99);
        list.SetCursorTo(renamed, 2);
        EXPECT_EQ(list.GetNext(), renamed) << sortedBy;
    }
}

TEST(NxLumenObjectList, RemovingHandsTheElementOverAndClearsTheCursor) {
    // Other tests share the counter, so the numbers below are taken relative to this.
    const int live = ListTestCountedObject::s_live;
    NxLumenObjectList<ListTestCountedObject> list(2);
    for (int id : {1, 2, 3})
        list.Add(Make<ListTestCountedObject>("n" + std::to_string(id), id));

    std::unique_ptr<ListTestCountedObject> tail = list.RemoveById(3);
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(tail->GetId(), 3);
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(ListTestCountedObject::s_live, live + 3); // handed over, not deleted
    EXPECT_EQ(list.GetTail()->GetId(), 2);

    // A walk that removes the element it stands on cannot be stepped on: the cursor is cleared.
    EXPECT_EQ(list.GetFirst()->GetId(), 1);
    EXPECT_NE(list.RemoveById(2), nullptr);
    EXPECT_EQ(list.GetNext(), nullptr);
    EXPECT_EQ(list.GetPrevious(), nullptr);
    // An unknown id gives null and leaves the elements as they are.
    EXPECT_EQ(list.RemoveById(42), nullptr);
    EXPECT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(list.GetFirst()->GetId(), 1);
    EXPECT_NE(list.RemoveByName("n1"), nullptr);
    EXPECT_EQ(list.GetNext(), nullptr);
}

TEST(NxLumenObjectList, GetAtOutsideTheListThrows) {
    ObjectList list(0);
    list.Add(Make("a"));
    // The index 1 equals the count and is the first one outside.
    EXPECT_THROW(list.GetAt(1), std::out_of_range);
}

// ---------------------------------------------------------------------------------------------
// Clone, delete-all, reference counts.

TEST(NxLumenObjectList, CloneResortsSoEqualKeysComeOutReversed) {
    // Clone adds the copies one by one from the head with the sorted insert, and an equal key goes
    // in front. From PUMP, pump, Tank the copy first gets PUMP, then pump before it, so the two
    // change places. Unsorted lists append and keep their order.
    struct Case {
        int sortedBy;
        std::vector<std::pair<std::string, int>> added;
        std::vector<std::string> order;
        std::vector<std::string> cloned;
    } cases[] = {
        {1, {{"pump", 1}, {"PUMP", 2}, {"Tank", 3}}, {"PUMP", "pump", "Tank"}, {"pump", "PUMP", "Tank"}},
        {2, {{"a", 1}, {"b", 1}, {"c", 2}}, {"b", "a", "c"}, {"a", "b", "c"}},
        {0, {{"b", 2}, {"a", 1}, {"B", 2}}, {"b", "a", "B"}, {"b", "a", "B"}},
    };
    for (const Case& c : cases) {
        ObjectList list(c.sortedBy);
        for (const auto& [name, id] : c.added)
            list.Add(Make(name, id));
        ASSERT_EQ(Names(list), c.order);
        std::unique_ptr<ObjectList> copy = list.Clone();
        EXPECT_EQ(Names(*copy), c.cloned) << c.sortedBy;
        EXPECT_EQ(copy->GetSortedBy(), c.sortedBy);
        // The elements are copied as well; the lists never share one.
        EXPECT_NE(copy->GetAt(0), list.GetAt(0));
        EXPECT_EQ(list.GetNext(), nullptr); // the source was walked with its cursor
    }
}

TEST(NxLumenObjectList, DeleteAllDeletesEveryElement) {
    const int live = ListTestCountedObject::s_live;
    NxLumenObjectList<ListTestCountedObject> list(1);
    for (const char* name : {"a", "b", "c"})
        list.Add(Make<ListTestCountedObject>(name));
    ASSERT_EQ(ListTestCountedObject::s_live, live + 3);
    EXPECT_EQ(list.GetFirst()->GetName(), "a");
    list.DeleteAll();
    EXPECT_EQ(ListTestCountedObject::s_live, live);
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(list.GetNext(), nullptr);
    // Still usable afterwards.
    list.Add(Make<ListTestCountedObject>("d"));
    // An add to an empty list places no cursor, so after the delete a walk has to start with
    // GetFirst.
    EXPECT_EQ(list.GetNext(), nullptr);
    EXPECT_EQ(list.GetFirst()->GetName(), "d");
    {
        NxLumenObjectList<ListTestCountedObject> dying(0);
        dying.Add(Make<ListTestCountedObject>("e"));
    }
    // The list in the block deleted "e" when it was destroyed; the one object more than at the
    // start is "d", which is still held.
    EXPECT_EQ(ListTestCountedObject::s_live, live + 1);
}

TEST(NxLumenObjectList, ResetRefCountsZeroesEveryCount) {
    ObjectList list(0);
    for (int count : {3, -1, 7}) {
        auto object = Make("x");
        object->SetRefCount(count);
        list.Add(std::move(object));
    }
    // Sets the counts to zero whatever they were, the negative one included.
    list.ResetRefCounts();
    for (size_t i = 0; i < list.GetCount(); ++i)
        EXPECT_EQ(list.GetAt(i)->GetRefCount(), 0);
}

TEST(NxLumenObjectList, RemoveByIdAndTreeItemDeletesTheNodeOnlyWhenEverythingIsThere) {
    NxTreeHandle node = static_cast<NxTreeHandle>(0x1234);
    // The first case has everything. Each of the others lacks one thing: the wish to delete, the
    // pane, its tree, the element's node or the id itself.
    struct Case {
        bool withPane;
        bool hasTree;
        int deleteNode;
        bool elementHasNode;
        int id;
        bool expectDeletion;
    } cases[] = {
        {true, true, 1, true, 5, true},   {true, true, 0, true, 5, false},  {false, true, 1, true, 5, false},
        {true, false, 1, true, 5, false}, {true, true, 1, false, 5, false}, {true, true, 1, true, 6, false},
    };
    for (const Case& c : cases) {
        ObjectList list(0);
        auto object = Make("x", 5);
        if (c.elementHasNode)
            object->SetTreeItem(node);
        list.Add(std::move(object));
        FakeTreePane pane;
        pane.hasTree = c.hasTree;
        std::unique_ptr<NxLumenObject> removed =
            list.RemoveByIdAndTreeItem(c.id, c.withPane ? &pane : nullptr, c.deleteNode);
        // Whether the element is handed over depends on the id alone; a missing pane or tree only
        // keeps the node from being deleted.
        EXPECT_EQ(removed != nullptr, c.id == 5);
        EXPECT_EQ(pane.deleted.size(), c.expectDeletion ? 1u : 0u);
        if (c.expectDeletion) {
            EXPECT_EQ(pane.deleted[0], node);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The lookups against a literal walk.
//
// A reference list that does what a walk from the head does, step by step, compared with the
// real list over random operations on lists large enough to use their indexes and binary
// searches, with many equal names (in several cases) and equal ids.

namespace {

// Holds bare pointers and owns nothing. The elements belong to the real list, and after a removal
// to whoever took them, so each has to stay alive for as long as its pointer is in chain.
struct ReferenceList {
    int sortedBy;
    std::vector<NxLumenObject*> chain;
    size_t cursor = SIZE_MAX; // SIZE_MAX: none

    // Positive when the element's name is greater than the one sought, which is the sign to stop
    // in a list sorted by name.
    int Compare(const NxLumenObject* e, std::string_view name) const {
        return NxCompareNoCase(e->GetName(), name);
    }
    void StepAfter(size_t i) { cursor = i + 1 < chain.size() ? i + 1 : SIZE_MAX; }

    // Finds the first element that is not smaller than the new one and inserts before it, so equal
    // keys end up newest first. Appending in the other modes, and the first element of a sorted
    // list, leave the cursor where it was.
    void Add(NxLumenObject* p) {
        size_t i = 0;
        if (sortedBy == 1 || sortedBy == 2) {
            if (chain.empty()) {
                chain.push_back(p);
                return;
            }
            while (i < chain.size() && (sortedBy == 1 ? NxCompareNoCase(p->GetName(), chain[i]->GetName()) > 0
                                                      : chain[i]->GetId() < p->GetId()))
                ++i;
            chain.insert(chain.begin() + static_cast<long>(i), p);
            // The size already counts the new element, so the cursor goes to the follower only if
            // that is not the tail. With a, c, e and b inserted at 1, 2 < 3 holds and the cursor
            // stands on c. With a, c and B inserted at 1, 2 < 2 fails and there is no cursor.
            cursor = (i + 1 < chain.size() - 1) ? i + 1 : SIZE_MAX;
            return;
        }
        chain.push_back(p);
    }
    // Tests for equality before it tests for a greater name, and does not touch the cursor. The
    // early stop matters when the list is out of order: an element behind the first greater name
    // is then not found.
    NxLumenObject* FindByName(std::string_view name) const {
        for (NxLumenObject* e : chain) {
            if (NxEqualsNoCase(e->GetName(), name))
                return e;
            if (sortedBy == 1 && Compare(e, name) > 0)
                return nullptr;
        }
        return nullptr;
    }
    // Unlike the finds, this moves the cursor: behind the element where the walk stopped, whether
    // that was a match or the first greater name, or to none after a full walk. The first argument
    // that counts as ignoring case is 1; other values compare the exact text.
    int ContainsName(std::string_view name, int noCase) {
        for (size_t i = 0; i < chain.size(); ++i) {
            const int order =
                noCase == 1 ? Compare(chain[i], name) : std::string_view(chain[i]->GetName()).compare(name);
            if (order == 0 || (sortedBy == 1 && order > 0)) {
                StepAfter(i);
                return order == 0;
            }
        }
        cursor = SIZE_MAX;
        return 0;
    }
    NxLumenObject* FindById(int id, int* pos) const {
        *pos = 0;
        for (size_t i = 0; i < chain.size(); ++i) {
            if (chain[i]->GetId() == id) {
                *pos = static_cast<int>(i);
                return chain[i];
            }
            // Only a list sorted by id may conclude from a greater id that the one sought is
            // missing, and it reports this as -1.
            if (sortedBy == 2 && chain[i]->GetId() > id) {
                *pos = -1;
                return nullptr;
            }
            // The position is not counted up on the last element, so a walk through three elements
            // without a hit ends with 2 and not 3.
            if (i + 1 < chain.size())
                ++*pos;
        }
        return nullptr;
    }
    // Takes out the first match from the head and hands back its pointer without deleting it. The
    // cursor is cleared before the search, so a removal that finds nothing clears it too.
    NxLumenObject* RemoveIf(const std::function<bool(const NxLumenObject*)>& match) {
        cursor = SIZE_MAX;
        for (size_t i = 0; i < chain.size(); ++i) {
            if (match(chain[i])) {
                NxLumenObject* e = chain[i];
                chain.erase(chain.begin() + static_cast<long>(i));
                return e;
            }
        }
        return nullptr;
    }
    // Gives the element under the cursor and then steps on, so the cursor is one ahead of what was
    // returned last.
    NxLumenObject* Next() {
        if (cursor == SIZE_MAX)
            return nullptr;
        NxLumenObject* e = chain[cursor];
        StepAfter(cursor);
        return e;
    }
};

// Names that collide without regard to case, and ids that repeat.
std::string RandomName(std::mt19937& rng) {
    // Eight bases with forty numbers make 320 names when case is ignored, few enough to repeat
    // within a run. In ASCII the underscore lies between the upper and lower case letters, so its
    // place depends on which way case is folded. The last base has bytes beyond ASCII, where a
    // signed comparison would give another order.
    static const char* bases[] = {"pump", "tank", "valve", "Alarm", "_x", "z9", "flow", "\xE9t\xE9"};
    std::string name = bases[rng() % 8];
    if (rng() % 3 == 0)
        name[0] = NxToUpperAscii(name[0]);
    name += std::to_string(rng() % 40);
    return name;
}

// The id of each element added: by default the id the step looks up.
using IdSource = std::function<int(std::mt19937& rng, int soughtId)>;

// Does each random step on the real list and on the reference and compares the pointers returned.
// Where an operation moves the cursor, GetNext is compared as well, which steps both cursors in
// the same way. Both sides must hold the same elements in the same order at the start.
void CheckAgainstReference(
    ObjectList& list, ReferenceList& reference, std::mt19937& rng, int steps,
    IdSource addedId = [](std::mt19937&, int soughtId) { return soughtId; }) {
    // Keeps the removed elements alive to the end of the run. Otherwise a new element could get
    // the address of a deleted one, and a stale pointer would pass for a right answer.
    std::vector<std::unique_ptr<NxLumenObject>> removed;
    for (int step = 0; step < steps; ++step) {
        const std::string name = RandomName(rng);
        const int id = static_cast<int>(rng() % 300);
        SCOPED_TRACE("step " + std::to_string(step) + " name " + name + " id " + std::to_string(id));
        // Saved before the step, to compare the change of the version with the change of the count
        // at the end of it.
        const uint64_t version = list.GetChainVersion();
        const size_t count = list.GetCount();
        switch (rng() % 9) {
        case 0:
        case 1: {
            auto object = Make(name, addedId(rng, id));
            // The reference gets the pointer first, because object is empty once it has been moved
            // into the list.
            reference.Add(object.get());
            list.Add(std::move(object));
            ASSERT_EQ(list.GetNext(), reference.Next()); // the cursor after the add
            break;
        }
        case 2:
            ASSERT_EQ(list.FindByName(name), reference.FindByName(name));
            break;
        case 3: {
            const int noCase = static_cast<int>(rng() % 2);
            ASSERT_EQ(list.ContainsName(name, noCase), reference.ContainsName(name, noCase));
            ASSERT_EQ(list.GetNext(), reference.Next());
            break;
        }
        case 4: {
            int pos = 0, referencePos = 0;
            ASSERT_EQ(list.FindById(id, &pos), reference.FindById(id, &referencePos));
            ASSERT_EQ(pos, referencePos);
            // The same lookup without a position, which may take another path in the list and must
            // still find the same element, the first one with this id.
            ASSERT_EQ(list.FindById(id), reference.FindById(id, &referencePos));
            break;
        }
        case 5: {
            // The reference removes first, and the pointer it gives is what the list must hand
            // over. If the id is missing, both give null.
            NxLumenObject* expected =
                reference.RemoveIf([id](const NxLumenObject* e) { return e->GetId() == id; });
            removed.push_back(list.RemoveById(id));
            ASSERT_EQ(removed.back().get(), expected);
            break;
        }
        case 6: {
            // Remove an existing name spelled exactly, or a case variant that must not match.
            std::string sought =
                reference.chain.empty()
                    ? name
                    : std::string(reference.chain[rng() % reference.chain.size()]->GetName());
            if (rng() % 4 == 0)
                sought = NxToUpperAscii(sought);
            // Matches the exact spelling, as RemoveByName does, and among equal spellings takes
            // the one nearest the head.
            NxLumenObject* expected =
                reference.RemoveIf([&sought](const NxLumenObject* e) { return e->GetName() == sought; });
            removed.push_back(list.RemoveByName(sought));
            ASSERT_EQ(removed.back().get(), expected);
            break;
        }
        case 7: {
            // An existing id, so that finds and positions of present elements get tested often.
            if (reference.chain.empty())
                break;
            // Random ids often miss, so this takes one from the list. With repeated ids the
            // element found can be an earlier one than the one drawn, which is why the comparison
            // uses found.
            const int present = reference.chain[rng() % reference.chain.size()]->GetId();
            int pos = 0, referencePos = 0;
            NxLumenObject* found = list.FindById(present, &pos);
            ASSERT_EQ(found, reference.FindById(present, &referencePos));
            ASSERT_EQ(pos, referencePos);
            ASSERT_EQ(list.FindById(present), found);
            // Asks the other way round, from the element to its index.
            ASSERT_EQ(list.IndexOfElement(found), static_cast<size_t>(pos));
            break;
        }
        case 8: {
            // Added unless FindByName finds the name; then the element stays here.
            auto object = Make(name, addedId(rng, id));
            // The pointer is kept because AddUnlessNameTaken takes object by reference and empties
            // it only when it adds the element.
            NxLumenObject* added = object.get();
            // Looked up before the call; afterwards the name would be found in any case.
            NxLumenObject* holder = reference.FindByName(name);
            // The result is the element that already holds the name, or null when the new one was
            // added.
            ASSERT_EQ(list.AddUnlessNameTaken(object), holder);
            if (holder) {
                ASSERT_EQ(object.get(), added);
                break;
            }
            ASSERT_EQ(object, nullptr);
            // Only now, since the reference must not hold an element that the list has turned
            // down.
            reference.Add(added);
            ASSERT_EQ(list.GetNext(), reference.Next()); // the cursor after the add
            break;
        }
        }
        // After every step, so a lost or doubled element is reported at the step that caused it.
        ASSERT_EQ(list.GetCount(), reference.chain.size());
        // Only inserting and taking out change the chain's version.
        ASSERT_EQ(list.GetChainVersion() != version, list.GetCount() != count);
    }
    // Compares the complete order once at the end; a wrong place that no lookup happened to touch
    // shows up here.
    for (size_t i = 0; i < list.GetCount(); ++i)
        ASSERT_EQ(list.GetAt(i), reference.chain[i]);
}

} // namespace

TEST(NxLumenObjectList, LookupsAnswerAsAWalkFromTheHeadWould) {
    for (int sortedBy : {0, 1, 2}) {
        // Fixed seeds make a failure repeatable; the trace names mode, seed and step.
        for (uint32_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE("sort mode " + std::to_string(sortedBy) + " seed " + std::to_string(seed));
            std::mt19937 rng(seed);
            ObjectList list(sortedBy);
            // The chain starts empty, and the cursor keeps its default of none, like that of the
            // new list.
            ReferenceList reference{sortedBy, {}};
            CheckAgainstReference(list, reference, rng, 1500);
        }
    }
}

// Ids as a strategy hands them out (one after another) and the exceptions a list must still
// answer as a walk would: an id given twice, one far beyond the rest, ids given downwards.
TEST(NxLumenObjectList, IdLookupsAnswerAsAWalkWouldHoweverTheIdsWereHandedOut) {
    struct Case {
        const char* name;
        IdSource addedId;
    };
    // Each source ignores the id that the step looks up and counts in a variable of its own, kept
    // inside the lambda.
    const Case cases[] = {
        {"in turn", [next = 0](std::mt19937&, int) mutable { return next++; }},
        {"in turn, now and then one again",
         [next = 0](std::mt19937& rng, int) mutable {
             // About one in twenty ids is drawn from the range given out so far. The + 1 keeps the
             // divisor from being 0 on the first call.
             return rng() % 20 == 0 ? static_cast<int>(rng() % static_cast<uint32_t>(next + 1)) : next++;
         }},
        {"in turn, now and then far ahead",
         [next = 0](std::mt19937& rng, int) mutable {
             // About one id in fifty leaves a gap of 1000, so ids can not simply be taken as
             // places in a dense table.
             if (rng() % 50 == 0)
                 next += 1000;
             return next++;
         }},
        {"downwards", [next = 400](std::mt19937&, int) mutable { return next--; }},
    };
    for (const Case& c : cases) {
        for (int sortedBy : {0, 1, 2}) {
            SCOPED_TRACE(std::string(c.name) + ", sort mode " + std::to_string(sortedBy));
            std::mt19937 rng(7 + sortedBy);
            ObjectList list(sortedBy);
            ReferenceList reference{sortedBy, {}};
            // The source is passed by value, so each run works on a copy of the counter and the
            // ids start from the same number in all three modes.
            CheckAgainstReference(list, reference, rng, 1500, c.addedId);
        }
    }
}

// A large list asked for positions many times between changes (the name tests of an editor)
// answers them quickly once it has been asked often; after each change it must still answer as
// a walk would, never from what it learnt before the change.
TEST(NxLumenObjectList, PositionsAskedOftenBetweenChangesStayThoseOfAWalk) {
    const struct {
        const char* name;
        std::function<void(ObjectList&, ReferenceList&, std::mt19937&)> change;
    } changes[] = {
        {"an element added",
         [](ObjectList& list, ReferenceList& reference, std::mt19937& rng) {
             // The first 300 elements have the ids 0 to 299, so an id from 1000 up is new. It is
             // also the greatest, and in a list sorted by id goes to the end.
             auto object = Make(RandomName(rng), static_cast<int>(1000 + reference.chain.size()));
             reference.Add(object.get());
             list.Add(std::move(object));
         }},
        {"an element taken out",
         [](ObjectList& list, ReferenceList& reference, std::mt19937& rng) {
             const int id = reference.chain[rng() % reference.chain.size()]->GetId();
             // The reference has to forget the element first: the pointer returned by RemoveById
             // is not kept, so the element is deleted on the next line.
             reference.RemoveIf([id](const NxLumenObject* e) { return e->GetId() == id; });
             ASSERT_NE(list.RemoveById(id), nullptr);
         }},
    };
    for (const auto& change : changes) {
        for (int sortedBy : {0, 1, 2}) {
            SCOPED_TRACE(std::string(change.name) + ", sort mode " + std::to_string(sortedBy));
            std::mt19937 rng(31 + sortedBy);
            ObjectList list(sortedBy);
            ReferenceList reference{sortedBy, {}};
            // 300 elements, so that the list is large enough for its faster lookups to come into
            // play.
            for (int id = 0; id < 300; ++id) {
                auto object = Make(RandomName(rng), id);
                reference.Add(object.get());
                list.Add(std::move(object));
            }
            for (int round = 0; round < 6; ++round) {
                // Sixty questions without a change in between, then one change, six times over. An
                // index that was built during the questions and not dropped on the change gives
                // wrong positions in the next round.
                for (int ask = 0; ask < 60; ++ask) {
                    const NxLumenObject* sought = reference.chain[rng() % reference.chain.size()];
                    ASSERT_EQ(list.ContainsName(sought->GetName(), 1),
                              reference.ContainsName(sought->GetName(), 1));
                    // Checks where ContainsName left the cursor; the answer yes or no alone would
                    // not show a wrong position.
                    ASSERT_EQ(list.GetNext(), reference.Next());
                    int pos = 0, referencePos = 0;
                    ASSERT_EQ(list.FindById(sought->GetId(), &pos),
                              reference.FindById(sought->GetId(), &referencePos));
                    ASSERT_EQ(pos, referencePos);
                }
                change.change(list, reference, rng);
            }
            // Covers the last change too, after which no round of questions follows.
            for (size_t i = 0; i < list.GetCount(); ++i)
                ASSERT_EQ(list.IndexOfElement(reference.chain[i]), i);
        }
    }
}

TEST(NxLumenObjectList, ALoadedListOutOfItsSortOrderStillAnswersAsAWalkWould) {
    // An archive whose sorted list is not in order (a damaged or foreign file) loads in stored
    // order; lookups then stop early exactly where a walk would.
    for (int sortedBy : {1, 2}) {
        std::mt19937 rng(99 + sortedBy);
        // Built unsorted on purpose: a sorted list would put the elements in order before they are
        // stored.
        ObjectList unsorted(0);
        for (int i = 0; i < 120; ++i)
            unsorted.Add(Make(RandomName(rng), static_cast<int>(rng() % 300)));
        std::vector<uint8_t> bytes = Store(unsorted);
        // The first four bytes are the version, so byte 4 is the lowest byte of the sort mode.
        // Changing it makes the archive claim an order that its elements do not have.
        bytes[4] = static_cast<uint8_t>(sortedBy); // m_nSortedBy

        ObjectList list(0);
        NxArchive in(bytes);
        list.Serialize(in);
        ASSERT_EQ(list.GetSortedBy(), sortedBy);
        // The chain is filled directly from the loaded list. The reference's Add would insert by
        // key and so lose the wrong order that is being tested.
        ReferenceList reference{sortedBy, {}};
        for (size_t i = 0; i < list.GetCount(); ++i)
            reference.chain.push_back(list.GetAt(i));
        SCOPED_TRACE("sort mode " + std::to_string(sortedBy));
        CheckAgainstReference(list, reference, rng, 1500);
    }
}

TEST(NxLumenObjectList, ABigListStillFindsElementsAfterRemovals) {
    ObjectList list(1);
    for (int i = 0; i < 1000; ++i)
        list.Add(Make("item" + std::to_string(i), i));
    // Removes the even ids and leaves 500 elements. The list is sorted by name, so an id says
    // nothing about the position.
    for (int i = 0; i < 1000; i += 2)
        ASSERT_NE(list.RemoveById(i), nullptr);
    for (int i = 0; i < 1000; ++i) {
        int pos = -2;
        NxLumenObject* found = list.FindById(i, &pos);
        ASSERT_EQ(found != nullptr, i % 2 == 1) << i;
        if (found) {
            // The position must still lead to the element after all the removals, which moved most
            // of the others forward.
            ASSERT_EQ(list.GetAt(static_cast<size_t>(pos)), found);
        }
        // Both lookups have to agree: the same element for an odd number and null for an even one.
        ASSERT_EQ(list.FindByName("ITEM" + std::to_string(i)), found) << i;
    }
}

// The lookup by id with no position answers from the ids filed in an array on a large list; an
// id changed in place, and a list emptied and filled anew, must not leave it answering from
// what it filed before.
TEST(NxLumenObjectList, IdLookupsWithoutAPositionForgetWhatTheListNoLongerHolds) {
    ObjectList list(1);
    for (int i = 0; i < 100; ++i)
        list.Add(Make("item" + std::to_string(i), i));
    NxLumenObject* moved = list.FindById(5);
    ASSERT_NE(moved, nullptr);
    // The list is not told about the new id. What it filed under 5 is now wrong, and 7000 was
    // never filed.
    moved->SetId(7000);
    EXPECT_EQ(list.FindById(5), nullptr);
    EXPECT_EQ(list.FindById(7000), moved);
    EXPECT_EQ(list.FindById(6)->GetId(), 6);

    list.DeleteAll();
    for (int i = 1000; i < 1100; ++i)
        list.Add(Make("other" + std::to_string(i), i));
    // An id from before the DeleteAll; an answer here would be a pointer to a deleted element.
    EXPECT_EQ(list.FindById(6), nullptr);
    EXPECT_EQ(list.FindById(1050)->GetName(), "other1050");
    // Empties the list one element at a time, the other way in which filed ids must be forgotten.
    while (list.GetCount() > 0)
        list.RemoveById(list.GetAt(0)->GetId());
    EXPECT_EQ(list.FindById(1050), nullptr);
}
// ---------------------------------------------------------------------------------------------
// Archive.

namespace {

// A name-sorted list of two plain objects: A (id 1, count 0) and b (id 2, count 3).
std::vector<uint8_t> GoldenObjectList() {
    std::vector<uint8_t> g;
    AppendInt(g, 2);                          // nVersion
    AppendInt(g, 1);                          // m_nSortedBy
    Append(g, Bytes({0x02, 0x00}));           // count
    AppendClassRecord(g, 2, "NxLumenObject"); // class 1, object 2
    AppendObjectPart(g, "A", 1, 0);
    // The two bytes read 0x8001, low byte first: the top bit marks a class reference and the rest
    // is the class number 1.
    Append(g, Bytes({0x01, 0x80})); // class 1 again, object 3
    AppendObjectPart(g, "b", 2, 3);
    return g;
}

} // namespace

TEST(NxLumenObjectList, ArchiveGoldenBytesRoundTrip) {
    ObjectList list(1);
    list.Add(Make("b", 2));
    list.Add(Make("A", 1));
    // Index 1 is "b", because the sorted insert has put "A" in front although it was added second.
    list.GetAt(1)->SetRefCount(3);
    EXPECT_EQ(Store(list), GoldenObjectList());

    // Created unsorted, so the mode 1 found afterwards can only come from the archive.
    ObjectList loaded(0);
    NxArchive in(GoldenObjectList());
    loaded.Serialize(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(loaded.GetSortedBy(), 1);
    EXPECT_EQ(Names(loaded), (std::vector<std::string>{"A", "b"}));
    EXPECT_EQ(Ids(loaded), (std::vector<int>{1, 2}));
    EXPECT_EQ(loaded.GetAt(1)->GetRefCount(), 3);
}

TEST(NxLumenObjectList, LoadAppendsInStoredOrderWithoutResorting) {
    std::vector<uint8_t> g;
    AppendInt(g, 2);
    AppendInt(g, 1);
    Append(g, Bytes({0x02, 0x00}));
    AppendClassRecord(g, 2, "NxLumenObject");
    AppendObjectPart(g, "b", 2, 0);
    Append(g, Bytes({0x01, 0x80}));
    AppendObjectPart(g, "A", 1, 0);

    ObjectList list(1);
    list.Add(Make("z", 9)); // loading appends to what the list holds
    NxArchive in(g);
    list.Serialize(in);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"z", "b", "A"}));
    // A walk from the head stops at "z", the first name greater than "a".
    EXPECT_EQ(list.FindByName("a"), nullptr);
    // Here the walk meets "z" at the head, equal without regard to case, before anything can stop
    // it.
    EXPECT_EQ(NameOf(list.FindByName("Z")), "z");
}

TEST(NxLumenObjectList, ATruncatedArchiveRaisesAndLeaksNothing) {
    NxLumenObjectList<ListTestCountedObject> source(2);
    for (int id : {1, 2, 3})
        source.Add(Make<ListTestCountedObject>("n" + std::to_string(id), id));
    const std::vector<uint8_t> bytes = Store(source);
    // Taken while source holds its three elements, so they are part of the number.
    const int live = ListTestCountedObject::s_live;
    // Every proper prefix of the data has to raise, including one that ends between two elements.
    for (size_t size = 0; size < bytes.size(); ++size) {
        {
            NxLumenObjectList<ListTestCountedObject> list(0);
            NxArchive in(bytes.data(), size);
            EXPECT_THROW(list.Serialize(in), NxArchiveException) << size;
            // What was read completely stays in the list and is deleted with it.
            EXPECT_EQ(static_cast<size_t>(ListTestCountedObject::s_live - live), list.GetCount()) << size;
        }
        // The list is gone at this point; an element that was only half read must not have been
        // left behind either.
        EXPECT_EQ(ListTestCountedObject::s_live, live) << size;
    }
}

TEST(NxLumenObjectList, RefusesElementsThatAreMissingSharedOrTooMany) {
    struct Case {
        const char* what;
        // Starts with the two-byte count. In the first case it is 1, followed by a null reference.
        // In the second it is 5 with two bytes of data left. In the third FF FF says that a
        // four-byte count follows, 00 00 01 00, which is 65536.
        std::vector<uint8_t> elementPart;
    } cases[] = {
        {"null element", Bytes({0x01, 0x00, 0x00, 0x00})},
        {"count beyond the data", Bytes({0x05, 0x00, 0x00, 0x00})},
        {"big count beyond the data", Bytes({0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00})},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> g;
        AppendInt(g, 2);
        AppendInt(g, 0);
        Append(g, c.elementPart);
        ObjectList list(0);
        NxArchive in(g);
        EXPECT_THROW(list.Serialize(in), NxArchiveException) << c.what;
    }

    // The same object twice (a back-reference, index 2) would give it two owners.
    std::vector<uint8_t> g;
    AppendInt(g, 2);
    AppendInt(g, 0);
    Append(g, Bytes({0x02, 0x00}));
    AppendClassRecord(g, 2, "NxLumenObject");
    AppendObjectPart(g, "A", 1, 0);
    // The class record is number 1 and the object A number 2, so this reference names the object
    // just read.
    Append(g, Bytes({0x02, 0x00}));
    ObjectList list(0);
    NxArchive in(g);
    // Caught by hand and not with EXPECT_THROW, because the cause is checked too: it must be the
    // bad index and not, say, the end of the data.
    try {
        list.Serialize(in);
        ADD_FAILURE() << "a shared element was accepted";
    } catch (const NxArchiveException& e) {
        EXPECT_EQ(e.GetCause(), NxArchiveException::badIndex);
    }
    // The first, complete element stays in the list, which remains its one owner.
    EXPECT_EQ(list.GetCount(), 1u);

    // An element of a class that is not the list's element class.
    std::vector<uint8_t> wrong;
    AppendInt(wrong, 2);
    AppendInt(wrong, 0);
    Append(wrong, Bytes({0x01, 0x00}));
    // This class is registered and its data is complete, so the load can fail only because it is
    // not an NxLumenObject.
    AppendClassRecord(wrong, 1, "ListTestInstruction");
    AppendInt(wrong, 7);
    ObjectList other(0);
    NxArchive wrongIn(wrong);
    EXPECT_THROW(other.Serialize(wrongIn), NxArchiveException);
}

TEST(NxLumenObjectList, XmlDumpWritesTheListElementAroundItsElements) {
    ObjectList list(1);
    list.Add(Make("A", 1));
    std::ostringstream out;
    {
        NxXmlDumpScope scope(out);
        // The bytes returned are not needed; the text in out is produced while the list is being
        // stored.
        Store(list);
    }
    EXPECT_EQ(out.str(), "<NxLumenObjectList>\n"
                         "\t<nVersion>2</nVersion>\n"
                         "\t<m_nSortedBy>\n"
                         "\t\t1\n"
                         "\t</m_nSortedBy>\n"
                         "\t<NxLumenObject>\n"
                         "\t\t<m_strName>\n"
                         "\t\t\tA\n"
                         "\t\t</m_strName>\n"
                         "\t\t<m_Id>1</m_Id>\n"
                         "\t\t<m_nRefCount>0</m_nRefCount>\n"
                         "\t</NxLumenObject>\n"
                         "</NxLumenObjectList>\n");
}

// ---------------------------------------------------------------------------------------------
// Item lists.

namespace {

using ItemList = NxLumenItemList<NxLumenItem>;

// The item is global and has no owning document, which is what AppendItemPart writes for it.
std::unique_ptr<NxLumenItem> MakeItem(const std::string& name, int id, uint32_t w3, uint8_t security = 0) {
    auto item = std::make_unique<NxLumenItem>(1);
    item->SetName(name);
    item->SetId(id);
    item->SetTypeMask(NxTypeMask(0, 0, 0, w3, 0));
    item->SetSecurity(security);
    return item;
}

void AppendMask(std::vector<uint8_t>& out, const NxTypeMask& mask) {
    for (int i = 0; i < 5; ++i)
        AppendInt(out, mask.GetWord(i));
}

// The item part of NxLumenItem (schema 4) up to the NxLumenObject class tag.
void AppendItemPart(std::vector<uint8_t>& out, uint8_t security, uint32_t w3) {
    // 01 and a space are the counted default description, one character long.
    Append(out, Bytes({0x01, ' ', security}));
    AppendInt(out, 1);                // global
    Append(out, Bytes({0x01, 0x80})); // NxTypeMask, class 1
    AppendMask(out, NxTypeMask(0, 0, 0, w3, 0));
    AppendInt(out, 0xFFFFFFFFu); // owning document -1
}

std::vector<uint8_t> GoldenItemList() {
    // The numbers run on through the whole archive. The list's own mask brings class 1, the first
    // item class 2 and object 3, and its base part class 4; the second item is object 5.
    // References to classes therefore use 1, 2 and 4.
    std::vector<uint8_t> g;
    AppendInt(g, 2);                       // nVersion
    AppendClassRecord(g, 3, "NxTypeMask"); // class 1
    AppendMask(g, NxTypeMask(0, 0, 0, 0x6038, 0));
    AppendInt(g, 7);                        // m_NextId
    AppendInt(g, 2);                        // nVersion of the object-list part
    AppendInt(g, 1);                        // m_nSortedBy
    Append(g, Bytes({0x02, 0x00}));         // count
    AppendClassRecord(g, 4, "NxLumenItem"); // class 2, object 3
    AppendItemPart(g, 2, 0x10);
    AppendClassRecord(g, 2, "NxLumenObject"); // class 4
    AppendObjectPart(g, "Alarm", 4, 0);
    Append(g, Bytes({0x02, 0x80})); // NxLumenItem again, object 5
    AppendItemPart(g, 0, 0x8);
    Append(g, Bytes({0x04, 0x80})); // NxLumenObject again
    AppendObjectPart(g, "Pump", 3, 0);
    return g;
}

} // namespace

TEST(NxLumenItemList, ArchiveGoldenBytesRoundTrip) {
    ItemList list(NxTypeMask(0, 0, 0, 0x6038, 0), 1);
    list.SetNextId(7);
    list.Add(MakeItem("Pump", 3, 0x8));
    list.Add(MakeItem("Alarm", 4, 0x10, 2));
    EXPECT_EQ(Store(list), GoldenItemList());

    // Created with an empty mask and unsorted, so everything compared below has to come from the
    // data.
    ItemList loaded(NxTypeMask(), 0);
    NxArchive in(GoldenItemList());
    loaded.Serialize(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(loaded.GetTypeMask(), NxTypeMask(0, 0, 0, 0x6038, 0));
    EXPECT_EQ(loaded.GetNextId(), 7);
    EXPECT_EQ(loaded.GetSortedBy(), 1);
    EXPECT_EQ(Names(loaded), (std::vector<std::string>{"Alarm", "Pump"}));
    EXPECT_EQ(loaded.GetAt(0)->GetSecurity(), 2);
    EXPECT_EQ(loaded.GetAt(1)->GetTypeMask(), NxTypeMask(0, 0, 0, 0x8, 0));
}

TEST(NxLumenItemList, LoadWidensMasksOfOlderVersions) {
    // Loading adds kinds to some masks: 0x38 gains 0x2000, and 0x3 gains 0x8000. A mask with a bit
    // in word 2 or word 4 becomes the full pair of words. Others, such as 0x40 or the single kind
    // 0x4, come back unchanged.
    struct Case {
        NxTypeMask stored;
        NxTypeMask loaded;
    } cases[] = {
        {NxTypeMask(0, 0, 0, 0x38, 0), NxTypeMask(0, 0, 0, 0x2038, 0)},
        {NxTypeMask(0, 0, 0, 0x3, 0), NxTypeMask(0, 0, 0, 0x8003, 0)},
        {NxTypeMask(0, 0, 0x1, 0, 0), NxTypeMask(0, 0, 0xFFFF733Fu, 0, 7)},
        {NxTypeMask(0, 0, 0, 0, 0x4), NxTypeMask(0, 0, 0xFFFF733Fu, 0, 7)},
        {NxTypeMask(0, 0, 0, 0x40, 0), NxTypeMask(0, 0, 0, 0x40, 0)},
        {NxTypeMask(0, 0, 0, 0x4, 0), NxTypeMask(0, 0, 0, 0x4, 0)},
        {NxTypeMask(0, 0x100, 0, 0, 0), NxTypeMask(0, 0x100, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        ItemList old(c.stored, 1);
        std::vector<uint8_t> bytes = Store(old);
        ItemList loaded(NxTypeMask(), 1);
        NxArchive in(bytes);
        loaded.Serialize(in);
        EXPECT_EQ(loaded.GetTypeMask(), c.loaded) << c.stored.GetWord(2) << " " << c.stored.GetWord(3);
    }
}

TEST(NxLumenItemList, CloneKeepsMaskNextIdAndFolder) {
    NxTreeHandle folder = static_cast<NxTreeHandle>(0x42);
    ItemList list(NxTypeMask(0, 0, 0, 0x40, 0), 1, 12, folder);
    list.Add(MakeItem("msg", 1, 0x40));
    // Equal to "msg" without regard to case, so it goes in front: the ids read 2, 1 here and 1, 2
    // in the copy, where the order is reversed again.
    list.Add(MakeItem("MSG", 2, 0x40));
    std::unique_ptr<ItemList> copy = list.Clone();
    EXPECT_EQ(copy->GetTypeMask(), list.GetTypeMask());
    EXPECT_EQ(copy->GetNextId(), 12);
    EXPECT_EQ(copy->GetTreeFolder(), folder);
    EXPECT_EQ(copy->GetSortedBy(), 1);
    EXPECT_EQ(Ids(list), (std::vector<int>{2, 1}));
    EXPECT_EQ(Ids(*copy), (std::vector<int>{1, 2}));

    // Through the base, the copy is still an item list; item kinds copy as their own class.
    NxLumenItemList<NxNumericLiteral> literals(NxTypeMask(0, 0, 0, 0x8003, 0), 1);
    auto literal = std::make_unique<NxNumericLiteral>();
    literal->SetName("3.5");
    literals.Add(std::move(literal));
    NxLumenObjectList<NxNumericLiteral>& asObjectList = literals;
    // Clone is called through the base list. The cast below succeeds only if the derived Clone
    // ran; otherwise the mask, next id and folder would be lost.
    std::unique_ptr<NxLumenObjectList<NxNumericLiteral>> copied = asObjectList.Clone();
    auto* copiedItems = dynamic_cast<NxLumenItemList<NxNumericLiteral>*>(copied.get());
    ASSERT_NE(copiedItems, nullptr);
    EXPECT_EQ(copiedItems->GetTypeMask(), literals.GetTypeMask());
    EXPECT_TRUE(copiedItems->GetAt(0)->IsKindOf(NX_RUNTIME_CLASS(NxNumericLiteral)));
}

TEST(NxLumenItemList, ResettingCountsResetsEachItemsReferences) {
    ItemList list(NxTypeMask(0, 0, 0, 0x6038, 0), 1);
    list.Add(MakeItem("a", 1, 0x8));
    list.GetAt(0)->AddReference(-1);
    list.GetAt(0)->AddReference(7);
    ASSERT_EQ(list.GetAt(0)->GetReferenceCount(), 2);
    NxLumenObjectList<NxLumenItem>& base = list;
    // Also called through the base, and it must still reach the items' own reset. Setting just the
    // plain count to zero would leave the entry of document 7 and not save the earlier total of 2.
    base.ResetRefCounts();
    EXPECT_EQ(list.GetAt(0)->GetReferenceCount(), 0);
    EXPECT_EQ(list.GetAt(0)->GetPreviousRefCount(), 2);
}

TEST(NxLumenItemList, AcceptsMasksThatShareABitAndWalksByType) {
    ItemList list(NxTypeMask(0, 0, 0, 0x6038, 0), 1);
    EXPECT_EQ(list.IsForType(NxTypeMask(0, 0, 0, 0x20, 0)), 1);
    EXPECT_EQ(list.IsForType(NxTypeMask(0, 0, 0, 0x40, 0)), 0);
    // An empty mask shares no bit with anything, so no list accepts it.
    EXPECT_EQ(list.IsForType(NxTypeMask()), 0);

    list.Add(MakeItem("a", 1, 0x8));
    list.Add(MakeItem("b", 2, 0x10));
    list.Add(MakeItem("c", 3, 0x8));
    const NxTypeMask int32(0, 0, 0, 0x8, 0);
    std::vector<std::string> filtered;
    // The same filter and mask have to be given to each call, because they are arguments and not
    // remembered by the walk.
    for (NxLumenItem* item = list.GetFirstOfType(/*filter=*/1, int32); item;
         item = list.GetNextOfType(/*filter=*/1, int32))
        filtered.push_back(item->GetName());
    EXPECT_EQ(filtered, (std::vector<std::string>{"a", "c"}));
    std::vector<std::string> all;
    // With filter 0 the mask is ignored, so "b" with its 0x10 is included.
    for (NxLumenItem* item = list.GetFirstOfType(/*filter=*/0, int32); item;
         item = list.GetNextOfType(/*filter=*/0, int32))
        all.push_back(item->GetName());
    EXPECT_EQ(all, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(NxLumenItemList, WalksByTypeBackwardsFromTheTailOrAnIdAndCountsByType) {
    ItemList list(NxTypeMask(0, 0, 0, 0x6038, 0), 1);
    list.Add(MakeItem("a", 1, 0x8));
    list.Add(MakeItem("b", 2, 0x10));
    list.Add(MakeItem("c", 3, 0x8));
    list.Add(MakeItem("d", 4, 0x10));
    const NxTypeMask int32(0, 0, 0, 0x8, 0);

    std::vector<std::string> filtered;
    for (NxLumenItem* item = list.GetLastOfType(/*filter=*/1, int32); item;
         item = list.GetPreviousOfType(/*filter=*/1, int32))
        filtered.push_back(item->GetName());
    EXPECT_EQ(filtered, (std::vector<std::string>{"c", "a"}));
    std::vector<std::string> all;
    for (NxLumenItem* item = list.GetLastOfType(/*filter=*/0, int32); item;
         item = list.GetPreviousOfType(/*filter=*/0, int32))
        all.push_back(item->GetName());
    EXPECT_EQ(all, (std::vector<std::string>{"d", "c", "b", "a"}));

    // From an id: forward goes on behind it, backward hands out the element itself first.
    list.SetCursorToId(2, 0);
    // The cursor was set behind "b", on "c", which has the kind sought.
    EXPECT_EQ(list.GetNextOfType(1, int32)->GetName(), "c");
    list.SetCursorToId(3, 1);
    // With 1 the cursor has stepped back from "c" to "b". That one is passed over because 0x10 is
    // not 0x8, so "a" is the answer.
    EXPECT_EQ(list.GetPreviousOfType(1, int32)->GetName(), "a");
    // An unknown id leaves no cursor.
    list.SetCursorToId(99, 0);
    EXPECT_EQ(list.GetNext(), nullptr);

    EXPECT_EQ(list.CountOfType(/*filter=*/0, int32), 4);
    EXPECT_EQ(list.CountOfType(/*filter=*/1, int32), 2);
    EXPECT_EQ(list.CountOfType(/*filter=*/1, NxTypeMask(0, 0, 0, 0x18, 0)), 0); // equal, not sharing
}

TEST(NxLumenObjectList, RemoveByNameAndTreeItemDeletesTheNodeAndUpdatesViewsOnlyWhenEverythingIsThere) {
    NxTreeHandle node = static_cast<NxTreeHandle>(0x1234);
    // In the middle three cases the element is still handed over although its node stays. In the
    // last one the name differs in case, so nothing is removed and the tree is not touched either.
    struct Case {
        const char* name;
        const char* removed; // the name asked for
        bool withPane;
        bool hasTree;
        int deleteNode;
        bool expectRemoved;
        bool expectDeletion;
    } cases[] = {
        {"everything there", "Pump", true, true, 1, true, true},
        {"no deletion asked", "Pump", true, true, 0, true, false},
        {"no pane", "Pump", false, true, 1, true, false},
        {"pane without tree", "Pump", true, false, 1, true, false},
        {"name in another case", "PUMP", true, true, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectList list(1);
        auto object = Make("Pump", 5);
        object->SetTreeItem(node);
        list.Add(std::move(object));
        FakeTreePane pane;
        pane.hasTree = c.hasTree;
        int updates = 0;
        // The callback is called once, and only when a node was really deleted; without that there
        // is nothing new for the views to show.
        std::unique_ptr<NxLumenObject> removed = list.RemoveByNameAndTreeItem(
            c.removed, c.withPane ? &pane : nullptr, c.deleteNode, [&updates] { ++updates; });
        EXPECT_EQ(removed != nullptr, c.expectRemoved);
        EXPECT_EQ(pane.deleted.size(), c.expectDeletion ? 1u : 0u);
        EXPECT_EQ(updates, c.expectDeletion ? 1 : 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Graphic lists.

namespace {

using GraphicList = NxLumenGraphicList<ListTestGraphic>;

std::unique_ptr<ListTestGraphic> MakeGraphic(const std::string& name, int id) {
    return Make<ListTestGraphic>(name, id);
}

} // namespace

// The head is painted last and so lies over the others where they overlap. The order of the list
// is the order of the graphics on the chart, front to back.
TEST(NxLumenGraphicList, DrawsFromTheTailToTheHead) {
    GraphicList list;
    for (const char* name : {"A", "B", "C"})
        list.Add(MakeGraphic(name, name[0]));
    NxRecordingPainter painter;
    list.DrawAll(painter, 1.5f, 10, 20, 1);
    EXPECT_EQ(painter.Calls(),
              (std::vector<std::string>{"C@1.50,10,20,1", "B@1.50,10,20,1", "A@1.50,10,20,1"}));

    GraphicList empty;
    painter.Clear();
    empty.DrawAll(painter, 1.0f, 0, 0, 0);
    EXPECT_TRUE(painter.Calls().empty());
}

TEST(NxLumenGraphicList, NameSearchIsExactAndRememberedUntilTheListChanges) {
    GraphicList list;
    for (const char* name : {"Fill", "Drain", "fill"})
        list.Add(MakeGraphic(name, name[0]));
    EXPECT_EQ(list.GetSortedBy(), 0);
    ListTestGraphic* drain = list.FindByName("Drain");
    EXPECT_EQ(NameOf(drain), "Drain");
    EXPECT_EQ(list.GetNameSearchResult(), drain);
    // The search stopped on "Drain" and left the cursor behind it. A find during a walk over a
    // graphic list therefore disturbs the walk, unlike one on the plain object list.
    EXPECT_EQ(NameOf(list.GetNext()), "fill"); // the search walked with the cursor
    EXPECT_EQ(NameOf(list.FindByName("fill")), "fill");
    EXPECT_EQ(list.FindByName("FILL"), nullptr);
    // A search that fails replaces the remembered result with null; the earlier hit is not kept.
    EXPECT_EQ(list.GetNameSearchResult(), nullptr);
    EXPECT_EQ(list.ContainsName("FILL", 1), 1);

    // Each way of changing the list has to drop the remembered result. After "remove by id" it
    // would point to the removed "Drain" itself, whose id is 'D'. A removal that finds nothing
    // drops it as well.
    struct Change {
        const char* what;
        std::function<void(GraphicList&)> apply;
    } changes[] = {
        {"add", [](GraphicList& l) { l.Add(MakeGraphic("New", 1)); }},
        {"remove by id", [](GraphicList& l) { l.RemoveById('D'); }},
        {"remove by name", [](GraphicList& l) { l.RemoveByName("Fill"); }},
        {"remove nothing", [](GraphicList& l) { l.RemoveById(12345); }},
        {"delete all", [](GraphicList& l) { l.DeleteAll(); }},
    };
    for (const Change& change : changes) {
        GraphicList changed;
        for (const char* name : {"Fill", "Drain"})
            changed.Add(MakeGraphic(name, name[0]));
        // Makes sure that there is a result to forget before the change is applied.
        ASSERT_NE(changed.FindByName("Drain"), nullptr);
        change.apply(changed);
        EXPECT_EQ(changed.GetNameSearchResult(), nullptr) << change.what;
        EXPECT_EQ(changed.GetHitResult(), nullptr) << change.what;
    }
    GraphicList empty;
    EXPECT_EQ(empty.FindByName("x"), nullptr);
}

TEST(NxLumenGraphicList, CloneKeepsTheOrderAndLeavesOutWhatMakesNoCopy) {
    GraphicList list;
    for (const char* name : {"b", "a", "B", "c"})
        list.Add(MakeGraphic(name, 1));
    // Makes the Clone of "c" return null. The list's Clone then leaves that element out and goes
    // on, so a copy can be shorter than its source.
    list.GetAt(3)->refusesCopy = true;
    std::unique_ptr<GraphicList> copy = list.Clone();
    EXPECT_EQ(Names(*copy), (std::vector<std::string>{"b", "a", "B"}));
    EXPECT_EQ(copy->GetSortedBy(), 0);
}

TEST(NxLumenGraphicList, ArchiveGoldenBytesRoundTrip) {
    GraphicList list;
    list.Add(MakeGraphic("B1", 7));
    list.Add(MakeGraphic("A2", 3));
    std::vector<uint8_t> g;
    // The graphic list writes a version of its own ahead of that of the object-list part, so the 2
    // appears twice.
    AppendInt(g, 2); // nVersion of the graphic list
    AppendInt(g, 2); // nVersion of the object-list part
    AppendInt(g, 0); // m_nSortedBy
    Append(g, Bytes({0x02, 0x00}));
    AppendClassRecord(g, 1, "ListTestGraphic");
    AppendObjectPart(g, "B1", 7, 0);
    Append(g, Bytes({0x01, 0x80}));
    AppendObjectPart(g, "A2", 3, 0);
    EXPECT_EQ(Store(list), g);

    GraphicList loaded;
    NxArchive in(g);
    loaded.Serialize(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(Names(loaded), (std::vector<std::string>{"B1", "A2"}));
    EXPECT_EQ(NameOf(loaded.FindById(3)), "A2");
}

TEST(NxLumenGraphicList, AStoredListHoldingOneIdTwiceIsRefused) {
    GraphicList list;
    list.Add(MakeGraphic("B1", 7));
    list.Add(MakeGraphic("A2", 3));
    // Adding and storing accept the id 7 a second time; it is the load that refuses it.
    list.Add(MakeGraphic("C3", 7));
    const std::vector<uint8_t> bytes = Store(list);
    GraphicList loaded;
    NxArchive in(bytes);
    EXPECT_THROW(loaded.Serialize(in), NxArchiveException);
}

// ---------------------------------------------------------------------------------------------
// Instruction lists and pointer lists.

namespace {

using InstructionList = NxInstructionObjectList<ListTestInstruction>;

std::vector<int> Commands(const InstructionList& list) {
    std::vector<int> commands;
    for (size_t i = 0; i < list.GetCount(); ++i)
        commands.push_back(list.GetAt(i)->command);
    return commands;
}

} // namespace

TEST(NxInstructionObjectList, ArchiveGoldenBytesRoundTrip) {
    InstructionList list;
    list.AddTail(std::make_unique<ListTestInstruction>(5));
    list.AddTail(std::make_unique<ListTestInstruction>(6));
    std::vector<uint8_t> g;
    // Version, count and elements only: this list has no sort mode to store.
    AppendInt(g, 2); // nVersion
    Append(g, Bytes({0x02, 0x00}));
    AppendClassRecord(g, 1, "ListTestInstruction");
    AppendInt(g, 5);
    Append(g, Bytes({0x01, 0x80}));
    AppendInt(g, 6);
    EXPECT_EQ(Store(list), g);

    InstructionList loaded;
    NxArchive in(g);
    loaded.Serialize(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(Commands(loaded), (std::vector<int>{5, 6}));

    // Cuts the data at every length short of the whole; none of them may pass for a shorter list.
    for (size_t size = 0; size < g.size(); ++size) {
        InstructionList cut;
        NxArchive short_in(g.data(), size);
        EXPECT_THROW(cut.Serialize(short_in), NxArchiveException) << size;
    }
}

TEST(NxInstructionObjectList, SetCursorIndexPlacesTheCursorByIndex) {
    InstructionList list;
    for (int c : {10, 11, 12})
        list.AddTail(std::make_unique<ListTestInstruction>(c));
    // A valid index is returned and GetNext then gives that very element. The index 3, equal to
    // the count, and -1 both return -1 and leave no cursor.
    struct Case {
        int index;
        int result;
        int next; // command GetNext returns, -1 for null
    } cases[] = {{0, 0, 10}, {2, 2, 12}, {3, -1, -1}, {-1, -1, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(list.SetCursorIndex(c.index), c.result) << c.index;
        ListTestInstruction* next = list.GetNext();
        EXPECT_EQ(next ? next->command : -1, c.next) << c.index;
    }
    // Starts afresh, although the last case above left the list without a cursor.
    EXPECT_EQ(list.GetFirst()->command, 10);
    EXPECT_EQ(list.GetNext()->command, 11);
    EXPECT_EQ(list.GetNext()->command, 12);
    EXPECT_EQ(list.GetNext(), nullptr);
}

TEST(NxInstructionObjectList, InsertAndRemoveKeepTheCursorOnItsElement) {
    InstructionList list;
    for (int c : {10, 11, 12})
        list.AddTail(std::make_unique<ListTestInstruction>(c));
    // Puts the cursor on 11. The insert at 0 moves that element from index 1 to 2, and the removal
    // of 12 happens behind it; the cursor follows the element and not the index.
    list.SetCursorIndex(1);
    list.InsertAt(0, std::make_unique<ListTestInstruction>(9));
    EXPECT_EQ(list.RemoveAt(3)->command, 12);
    EXPECT_EQ(Commands(list), (std::vector<int>{9, 10, 11}));
    EXPECT_EQ(list.GetNext()->command, 11);
    list.SetCursorIndex(1);
    EXPECT_EQ(list.RemoveAt(1)->command, 10);
    // Only the loss of the cursor's own element clears it here, while NxLumenObjectList clears it
    // on every removal.
    EXPECT_EQ(list.GetNext(), nullptr); // its element is gone
    EXPECT_THROW(list.RemoveAt(5), std::out_of_range);
    EXPECT_THROW(list.AddTail(nullptr), std::invalid_argument);
}

TEST(NxInstructionObjectList, CloneKeepsTheOrder) {
    InstructionList list;
    for (int c : {3, 1, 2})
        list.AddTail(std::make_unique<ListTestInstruction>(c));
    std::unique_ptr<InstructionList> copy = list.Clone();
    EXPECT_EQ(Commands(*copy), (std::vector<int>{3, 1, 2}));
    // A new object with the same command, not a shared pointer to the old one.
    EXPECT_NE(copy->GetAt(0), list.GetAt(0));
    list.DeleteAll();
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(list.GetNext(), nullptr);
}

TEST(NxObjectPtrList, WalksClonesAndDeletes) {
    NxObjectPtrList<NxLumenString> list;
    // The repeated text is on purpose: this list keeps duplicates and the order in which they were
    // added.
    for (const char* text : {"c:\\b.per", "a", "c:\\b.per"})
        list.AddTail(std::make_unique<NxLumenString>(text));
    std::vector<std::string> walked;
    for (NxLumenString* s = list.GetFirst(); s; s = list.GetNext())
        walked.push_back(*s);
    EXPECT_EQ(walked, (std::vector<std::string>{"c:\\b.per", "a", "c:\\b.per"}));

    std::unique_ptr<NxObjectPtrList<NxLumenString>> copy = list.Clone();
    ASSERT_EQ(copy->GetCount(), 3u);
    EXPECT_EQ(*copy->GetAt(1), "a");
    EXPECT_NE(copy->GetAt(1), list.GetAt(1));
    // Deletes the originals; the copy still has its three, since it owns strings of its own.
    list.DeleteAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetFirst(), nullptr);
    EXPECT_EQ(copy->GetCount(), 3u);
}

TEST(NxLumenObjectList, XmlDumpOfTheDerivedListsNestsTheObjectListElement) {
    // Takes any list that can be serialized. The block ends the dump before the text is read from
    // out.
    auto dump = [](auto& list) {
        std::ostringstream out;
        {
            NxXmlDumpScope scope(out);
            Store(list);
        }
        return out.str();
    };
    NxLumenGraphicList<ListTestGraphic> graphics;
    EXPECT_EQ(dump(graphics), "<NxLumenGraphicList>\n"
                              "\t<nVersion>2</nVersion>\n"
                              "\t<NxLumenObjectList>\n"
                              "\t\t<nVersion>2</nVersion>\n"
                              "\t\t<m_nSortedBy>\n"
                              "\t\t\t0\n"
                              "\t\t</m_nSortedBy>\n"
                              "\t</NxLumenObjectList>\n"
                              "</NxLumenGraphicList>\n");
    NxInstructionObjectList<ListTestInstruction> instructions;
    // There is no nested object-list element, because this list does not store one.
    EXPECT_EQ(dump(instructions), "<NxInstructionObjectList>\n"
                                  "\t<nVersion>2</nVersion>\n"
                                  "</NxInstructionObjectList>\n");

    // The item list: its version, the mask's own element, the next id, then the object list.
    NxLumenItemList<NxLumenItem> items(NxTypeMask(0, 0, 0, 0x40, 0), 1);
    items.SetNextId(5);
    const std::string text = dump(items);
    // rfind with start 0 can match only at the very beginning, so this tests what the text starts
    // with. The content of the mask is left to the item tests; here just the order of the parts
    // around it counts.
    EXPECT_EQ(text.rfind("<NxLumenItemList>\n\t<nVersion>2</nVersion>\n\t<NxTypeMask>\n", 0), 0u) << text;
    EXPECT_NE(text.find("\t</NxTypeMask>\n\t<m_NextId>5</m_NextId>\n\t<NxLumenObjectList>\n"),
              std::string::npos)
        << text;
    EXPECT_TRUE(text.ends_with("\t</NxLumenObjectList>\n</NxLumenItemList>\n")) << text;
}
