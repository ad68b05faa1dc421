// What a paste leaves behind: reference counts equal to a fresh rebuild's after every paste,
// delete and second paste; pointers matched only to pointers of their kind; names a package
// carries checked; and no pasted operand left with an id of the source strategy.

#include "PasteTestSupport.h"

#include "instructions/NxAction.h"
#include "instructions/NxOperandSpecifier.h"
#include "io/NxAnalogPoint.h"
#include "io/NxDigitalPoint.h"
#include "items/NxDeletedItemList.h"
#include "items/NxStringVariable.h"
#include "strategy/NxReferenceCounting.h"

#include <functional>

namespace paste_test {
namespace {

// The source strategy: U1 (DI0, DO1; ER_T turns DO1 on when DI0 turns on, ER_E enables ER_T;
// G1 the group of positions 16 to 31) and A1 (AI0, AO1; LOOP from AI0 with AO1 as setpoint).
enum : int {
    kU1 = 1,
    kA1 = 2,
    kDi0 = 10,
    kDo1 = 11,
    kAi0 = 20,
    kAo1 = 21,
    kErT = 30,
    kErE = 31,
    kG1 = 40,
    kLoop = 50,
};

// A point of the class of its kind (the references a PID loop or event/reaction holds on it are
// stored only in a point of its own class).
std::unique_ptr<NxIoPoint> RealPoint(NxTypeMask kind, int id, int unitId, int channel, const char* name) {
    // A mask meeting 0x3 in word 1 gives an analog point, any other a digital one. The caller must
    // also put the id into the unit's channel slot: the point names its unit and channel, the unit
    // names the point.
    std::unique_ptr<NxIoPoint> point;
    if (kind.Intersects(W1(0x3)))
        point = std::make_unique<NxAnalogPoint>();
    else
        point = std::make_unique<NxDigitalPoint>();
    point->SetName(name);
    point->SetId(id);
    point->SetTypeMask(kind);
    point->SetOwningUnitId(unitId);
    point->SetChannel(channel);
    return point;
}

// "kind name count" of every stored item, list by list.
std::vector<std::string> StoredCounts(PasteApp& app) {
    // Names can repeat across lists, so the list index goes in front. Whole vectors are compared,
    // so a missing item shows up as well as a wrong count.
    std::vector<std::string> counts;
    NxItemListsManager* lists = app.GetDataDude().GetScopeItemLists(NxScopeStrategy, -1);
    for (int l = 0; l < lists->GetCount(); ++l) {
        const NxItemListsManager::ItemList& list = *lists->GetAt(l);
        for (size_t i = 0; i < list.GetCount(); ++i)
            counts.push_back(std::to_string(l) + " " + list.GetAt(i)->GetName() + " " +
                             std::to_string(list.GetAt(i)->GetReferenceCount()));
    }
    return counts;
}

// A hand-made target gets the counts a rebuild gives it.
void Rebuild() {
    // Hand-stored units have not been counted yet: a namesake U1 with two points should hold 2. A
    // failed ASSERT leaves just this helper, and the calling test goes on.
    ASSERT_EQ(RegenerateReferenceCounts(NxScopeStrategy, -1, /*finish=*/0), 1);
}

// The stored counts are the ones a rebuild computes, and none is below zero.
void ExpectCountsOfARebuild(PasteApp& app, const char* when) {
    SCOPED_TRACE(when);
    // Copied out first because the rebuild rewrites the counts in place; read afterwards, they
    // would be compared with themselves. Later steps start from the rebuilt counts.
    const std::vector<std::string> stored = StoredCounts(app);
    ASSERT_EQ(RegenerateReferenceCounts(NxScopeStrategy, -1, /*finish=*/0), 1);
    EXPECT_EQ(stored, StoredCounts(app));
    // A negative count follows the blank after the name, so -1 is found as " -1".
    for (const std::string& line : stored)
        EXPECT_EQ(line.find(" -"), std::string::npos) << line;
}

// The constructor stores the source strategy, collects from it into m_lists and opens an empty
// strategy. Tests may add namesakes and call Rebuild, then Paste, which can run again on the same
// carried lists.
class PasteCounts : public testing::Test {
protected:
    PasteCounts() {
        m_app.AddUnitType("8", 16, 16, /*pidLoops=*/2);
        StoreSource();
        // Just three items are named. ER_E brings ER_T through its reaction operand, ER_T brings
        // DO1, the events bring DI0, LOOP brings AI0 and AO1, and the units come with them.
        for (auto [mask, id] : {std::pair{ErKinds(), kErE}, {PidKinds(), kLoop}, {GroupKinds(), kG1}}) {
            std::unique_ptr<NxLumenItem> item = m_app.Find(id, mask);
            EXPECT_TRUE(item) << id;
            CollectCopiedItem(item, m_lists);
        }
        // This has to follow the collecting, since Find looks in the open strategy.
        m_app.NewStrategy();
    }

    void StoreSource() {
        auto digital = MakeErUnit<NxDigitalIoUnit>(W2(0x1), 32, 32, kU1, "U1");
        digital->SetChannelSlot(0, DigitalInput(), kDi0);
        digital->SetChannelSlot(1, DigitalOutput(), kDo1);
        m_app.Store(*digital);
        auto analog = MakeErUnit<NxAnalogIoUnit>(W2(0x8), 16, 16, kA1, "A1");
        analog->SetChannelSlot(0, AnalogInput(), kAi0);
        analog->SetChannelSlot(1, AnalogOutput(), kAo1);
        m_app.Store(*analog);
        m_app.Store(*RealPoint(DigitalInput(), kDi0, kU1, 0, "DI0"));
        m_app.Store(*RealPoint(DigitalOutput(), kDo1, kU1, 1, "DO1"));
        m_app.Store(*RealPoint(AnalogInput(), kAi0, kA1, 0, "AI0"));
        m_app.Store(*RealPoint(AnalogOutput(), kAo1, kA1, 1, "AO1"));
        m_app.Store(*MakeLoop(kLoop, "LOOP", kA1, kAi0, kAo1));
        m_app.Store(*UnitItemsApp::MakeGroup(kG1, "G1", kU1, 16, 31));
        // The reaction definition decides what the operand id names: 11 is a point for ER_T, 30 an
        // event/reaction for ER_E.
        for (auto [id, name, number, reaction, operand] : {std::tuple{kErT, "ER_T", 0, kTurnPointOn, kDo1},
                                                           {kErE, "ER_E", 1, kEnableEventReaction, kErT}}) {
            auto er = UnitItemsApp::MakeEr(DigitalEr(), id, name, kU1, static_cast<uint8_t>(number));
            er->SetEventDefinitionId(kPointTurnsOn);
            er->SetEventOperandId(kDi0);
            er->SetReactionDefinitionId(reaction);
            er->SetReactionOperandId(operand);
            m_app.Store(*er);
        }
    }

    // The target's namesakes of U1 and A1 with the same points at the same channels; U1 with
    // erCount of its event/reactions taken.
    void StoreNamesakes(int erCount) {
        auto digital = MakeErUnit<NxDigitalIoUnit>(W2(0x1), 32, 32, 100, "U1");
        digital->SetChannelSlot(0, DigitalInput(), 110);
        digital->SetChannelSlot(1, DigitalOutput(), 111);
        m_app.Store(*digital);
        auto analog = MakeErUnit<NxAnalogIoUnit>(W2(0x8), 16, 16, 101, "A1");
        analog->SetChannelSlot(0, AnalogInput(), 120);
        analog->SetChannelSlot(1, AnalogOutput(), 121);
        m_app.Store(*analog);
        m_app.Store(*RealPoint(DigitalInput(), 110, 100, 0, "DI0"));
        m_app.Store(*RealPoint(DigitalOutput(), 111, 100, 1, "DO1"));
        m_app.Store(*RealPoint(AnalogInput(), 120, 101, 0, "AI0"));
        m_app.Store(*RealPoint(AnalogOutput(), 121, 101, 1, "AO1"));
        // With erCount 32 the numbers 0 to 31 are gone, so neither ER_T nor ER_E finds one on this
        // U1.
        for (int number = 0; number < erCount; ++number)
            m_app.Store(*UnitItemsApp::MakeEr(DigitalEr(), 300 + number,
                                              ("X" + std::to_string(number)).c_str(), 100,
                                              static_cast<uint8_t>(number)));
    }

    std::vector<std::string> Paste() {
        NxPasteTable table;
        std::vector<NxPasteReportEntry> report;
        MapPastedItems(table, m_lists, NxScopeChart, 0, report);
        // Emptied so that a second paste does not mix with ids the first one added and a test has
        // since deleted.
        m_added.clear();
        // A non-zero match state marks an item the paste created. Matched ones have zero and must
        // stay out, or DeleteAddedUnitItems would delete the target's own items.
        for (size_t i = 0; i < table.GetCount(); ++i)
            if (table.GetAt(i)->m_nMatchState)
                m_added.emplace_back(table.GetAt(i)->m_TypeMask, table.GetAt(i)->m_TargetId);
        return ReportLines(report);
    }

    // Deletes the added PID loops, groups and event/reactions as a save commits deletions.
    void DeleteAddedUnitItems() {
        // Added units and points stay. The deletion list has to keep the items until the commit
        // has run, so it is emptied last.
        for (const auto& [mask, id] : m_added)
            if (mask.Intersects(PidKinds()) || mask.Intersects(ErKinds()) || mask.Intersects(GroupKinds()))
                m_app.Document().AddDeletedItem(m_app.Find(id, mask));
        m_app.Document().CommitDeletedItems();
        m_app.Document().GetDeletedItems().DeleteAll();
    }

    PasteApp m_app;
    NxItemListsManager m_lists{2};
    std::vector<std::pair<NxTypeMask, int>> m_added;
};

TEST_F(PasteCounts, EveryCountAfterAPasteIsTheRebuildsOne) {
    struct Row {
        const char* name;
        int erCount; // -1: no namesakes
        std::vector<std::string> report;
        // Reference counts of the units the carried U1 and A1 ended on.
        std::pair<const char*, int> digital;
        std::pair<const char*, int> analog;
    };
    // A report has lines for the units alone when what belongs to them finds a place. In the third
    // row U1 has 32 of its numbers taken, so the trial on it is withdrawn and a new unit is added;
    // the name U1 is in use, which makes it imp_U1.
    const Row rows[] = {
        {"units added",
         -1,
         {"Analog I/O Unit [A1] Was Added", "Digital Rack I/O Unit [U1] Was Added"},
         {"U1", 5},  // DI0, DO1, ER_T, ER_E and G1
         {"A1", 3}}, // AI0, AO1 and LOOP
        {"namesakes accepted",
         0,
         {"Analog I/O Unit [A1] Was Matched", "Digital Rack I/O Unit [U1] Was Matched"},
         {"U1", 5},
         {"A1", 3}},
        {"a namesake withdrawn for lack of event/reaction numbers",
         32,
         {"Analog I/O Unit [A1] Was Matched", "Digital Rack I/O Unit [U1] Was Added"},
         {"imp_U1", 5},
         {"A1", 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_app.NewStrategy();
        if (row.erCount >= 0)
            StoreNamesakes(row.erCount);
        Rebuild();

        EXPECT_EQ(Paste(), row.report);

        ExpectCountsOfARebuild(m_app, "after the paste");
        // The hand-written figures catch an error that the paste and the rebuild have in common.
        // The rebuild has already rewritten the counts here, but they equal the pasted ones if the
        // check above passed.
        for (const auto& [name, count] : {row.digital, row.analog}) {
            const NxLumenItem* unit =
                m_app.GetDataDude().GetScopeItemLists(NxScopeStrategy, -1)->FindByNameInAnyList(name);
            ASSERT_TRUE(unit) << name;
            EXPECT_EQ(unit->GetReferenceCount(), count) << name;
        }
    }
}

// U1 goes from 5 references to 2 and back to 5: the delete takes ER_T, ER_E and G1 off it and
// leaves its two points. A reference not given back would make the second paste end above 5.
TEST_F(PasteCounts, DeletingWhatAPasteAddedAndPastingAgainKeepTheRebuildsCounts) {
    StoreNamesakes(/*erCount=*/0);
    Rebuild();
    Paste();
    ExpectCountsOfARebuild(m_app, "after the paste");

    DeleteAddedUnitItems();
    ExpectCountsOfARebuild(m_app, "after the delete");
    EXPECT_EQ(m_app.FindUnit(100)->GetReferenceCount(), 2) << "DI0 and DO1 are left";

    Paste();
    ExpectCountsOfARebuild(m_app, "after the second paste");
    EXPECT_EQ(m_app.FindUnit(100)->GetReferenceCount(), 5);
}

TEST(PastePointers, APointerMatchesOnlyAPointerToTheSameKind) {
    // The two masks share the bit 0x80000000 and differ in 0x10 against 0x40, so a test for
    // intersecting masks alone would take a string pointer for a float pointer.
    const NxTypeMask floatPointer = W3(0x80000010u);
    const NxTypeMask stringPointer = W3(0x80000040u);
    struct Row {
        const char* name;
        std::vector<NxTypeMask> target; // pointers named P, ids 200, 201...
        const char* report;
        int mappedTo;
        std::vector<std::string> names;
    };
    // In the second row the string pointer keeps the name P, so the carried one is added as imp_P
    // with the next id, 300. In the third the first P is passed over: the string pointer has 200
    // and the float pointer 201.
    const Row rows[] = {
        {"a float pointer", {floatPointer}, "Float Variable [P] Was Matched", 200, {"P"}},
        {"a string pointer", {stringPointer}, "Float Variable [P] Was Added", 300, {"imp_P", "P"}},
        {"a string pointer, then a float one",
         {stringPointer, floatPointer},
         "Float Variable [P] Was Matched",
         201,
         {"P", "P"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PasteApp app;
        NxItemListsManager lists(2);
        // The first argument is the id of the item pointed to; -1 leaves the pointer empty, so no
        // variable has to be carried with it.
        NxPointerVariable carried(-1, 0, -1, floatPointer);
        carried.SetName("P");
        carried.SetId(7);
        Carry(lists, carried);
        int id = 200;
        for (const NxTypeMask& kind : row.target) {
            NxPointerVariable pointer(-1, 0, -1, kind);
            pointer.SetName("P");
            pointer.SetId(id++);
            app.Store(pointer);
        }
        app.SetNextId(floatPointer, 300);
        NxPasteTable table;
        std::vector<NxPasteReportEntry> report;

        MapPastedItems(table, lists, NxScopeChart, 0, report);

        EXPECT_EQ(ReportLines(report), std::vector<std::string>{row.report});
        EXPECT_EQ(FindMappedId(table, floatPointer, 7), row.mappedTo);
        EXPECT_EQ(Carried(*app.GetDataDude().GetScopeItemLists(NxScopeStrategy, -1), floatPointer),
                  row.names);
        ExpectCountsOfARebuild(app, "after the paste");
    }
}

// Ids are unique within a list and not across lists, so the paste table has to be searched by kind
// and id together.
TEST(PastePointers, APointerAndAVariableOfOneIdAreMappedEachToItsOwn) {
    const NxTypeMask floatKind = W3(0x10);
    const NxTypeMask floatPointer = W3(0x80000010u);
    PasteApp app;
    NxItemListsManager lists(2);
    NxFloatVariable level(1.0f);
    level.SetName("Level");
    level.SetId(5);
    Carry(lists, level);
    // ids are given per list: the pointer P has the variable's id; Q points to a float that was
    // not carried but has P's id.
    for (auto [name, id, target] : {std::tuple{"P", 5, 5}, std::tuple{"Q", 6, 9}}) {
        NxPointerVariable pointer(target, 0, -1, floatPointer);
        pointer.SetName(name);
        pointer.SetId(id);
        Carry(lists, pointer);
    }
    NxFloatVariable nine(1.0f);
    nine.SetName("Nine");
    nine.SetId(9);
    // O gets its row first, as 9 to 200. When Q is mapped, its target 9 therefore has a row, but
    // one of a pointer, and that row must not be taken for a float.
    NxPointerVariable pointerNine(-1, 0, -1, floatPointer);
    pointerNine.SetName("O"); // mapped before Q
    pointerNine.SetId(9);
    Carry(lists, pointerNine);
    app.SetNextId(floatKind, 100);
    app.SetNextId(floatPointer, 200);
    NxPasteTable table;
    std::vector<NxPasteReportEntry> report;

    MapPastedItems(table, lists, NxScopeChart, 0, report);

    NxAction action;
    for (const auto& [mask, id] : {std::pair{floatKind, 5}, {floatPointer, 5}, {floatPointer, 9}})
        action.GetOperandList().AddTail(std::make_unique<NxOperandSpecifier>(mask, id, 1));
    action.RemapOperandIds(NxScopeChart, table);
    std::vector<int> ids;
    for (size_t i = 0; i < action.GetOperandList().GetCount(); ++i)
        ids.push_back(action.GetOperandList().GetAt(i)->GetOperandId());
    // Level takes the first float id, 100. The pointers are mapped in the order O, P, Q and take
    // 200, 201 and 202, so pointer 5 becomes 201 and pointer 9 becomes 200.
    EXPECT_EQ(ids, (std::vector<int>{100, 201, 200}));
    std::unique_ptr<NxLumenItem> q = app.Find(202, floatPointer);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->GetName(), "Q");
    EXPECT_EQ(dynamic_cast<const NxPointerVariable&>(*q).GetInitializerId(), -1)
        << "its float was not carried; O, a pointer of that id, is no float";
}

TEST(PasteNames, ANameOrKindThatCannotBeAnItemsIsRefusedAndNoOperandKeepsASourceId) {
    PasteApp app;
    app.AddUnitType("8", 16, 16, /*pidLoops=*/0);
    NxItemListsManager lists(2);
    // Plain letters throughout, so the length is the one thing that can make this name invalid.
    const std::string sixty(60, 'N');
    Carry(lists, *IntegerVariable("Good", 1, 0));
    Carry(lists, *IntegerVariable(sixty.c_str(), 2, 0));
    Carry(lists, *IntegerVariable("bad name\"; 1 2", 3, 0));
    // A unit refused by its name takes its point along; a unit without PID room keeps its loop out.
    auto refused = MakeErUnit<NxDigitalIoUnit>(W2(0x1), 32, 32, 4, "U 1");
    refused->SetChannelSlot(0, DigitalInput(), 10);
    Carry(lists, *refused);
    Carry(lists, *RealPoint(DigitalInput(), 10, 4, 0, "DI0"));
    auto noRoom = MakeErUnit<NxAnalogIoUnit>(W2(0x8), 16, 16, 5, "A1");
    Carry(lists, *noRoom);
    Carry(lists, *MakeLoop(50, "LOOP", 5, -1, -1));
    // A loop whose kind also names numeric variables, carried among the loops.
    auto odd = MakeLoop(51, "Odd", 5, -1, -1);
    odd->SetTypeMask(NxTypeMask(0, 0x4, 0, 0x20, 0));
    // Adding to the loop list directly keeps it there whatever its mask says, so the paste meets
    // an item whose kind bits fit more than its list.
    lists.FindListForType(PidKinds())->Add(std::move(odd));
    app.SetNextId(W3(0x8), 100);
    app.SetNextId(Units(), 400);
    NxPasteTable table;
    std::vector<NxPasteReportEntry> report;

    MapPastedItems(table, lists, NxScopeChart, 0, report);

    // The lines come grouped by outcome: not added, added, not matched. DI0 is reported although
    // nothing is wrong with it, because its unit [U 1] was refused, and LOOP because A1 has no PID
    // loops.
    EXPECT_EQ(ReportLines(report),
              (std::vector<std::string>{
                  "Digital Rack I/O Unit [U 1] Was NOT Added (not a valid name)",
                  "PID Loop [Odd] Was NOT Added (damaged)",
                  "Integer 32 Variable [bad name\"; 1 2] Was NOT Added (not a valid name)",
                  "Integer 32 Variable [" + sixty + "] Was NOT Added (not a valid name)",
                  "Analog I/O Unit [A1] Was Added",
                  "Integer 32 Variable [Good] Was Added",
                  "Digital Input [DI0] Was NOT Matched",
                  "PID Loop [LOOP] Was NOT Matched",
              }));
    NxItemListsManager& stored = *app.GetDataDude().GetScopeItemLists(NxScopeStrategy, -1);
    EXPECT_EQ(Carried(stored, W3(0x8)), std::vector<std::string>{"Good"});
    EXPECT_EQ(Carried(stored, Units()), std::vector<std::string>{"A1"});
    EXPECT_EQ(Carried(stored, PidKinds()), std::vector<std::string>{});
    // The search covers the other lists too, since a loop with numeric variable bits could have
    // been stored among the variables instead.
    EXPECT_EQ(stored.FindByNameInAnyList("Odd"), nullptr);

    NxAction action;
    const std::pair<NxTypeMask, int> operands[] = {{W3(0x8), 1}, {W3(0x8), 2},         {W3(0x8), 3},
                                                   {Units(), 4}, {DigitalInput(), 10}, {PidKinds(), 50}};
    for (const auto& [mask, id] : operands)
        action.GetOperandList().AddTail(std::make_unique<NxOperandSpecifier>(mask, id, 1));
    action.RemapOperandIds(NxScopeChart, table);
    std::vector<int> ids;
    for (size_t i = 0; i < action.GetOperandList().GetCount(); ++i)
        ids.push_back(action.GetOperandList().GetAt(i)->GetOperandId());
    // Good goes from 1 to 100. The other five become -1, since a source id left in place could
    // name an unrelated item of the target.
    EXPECT_EQ(ids, (std::vector<int>{100, -1, -1, -1, -1, -1}));
    ExpectCountsOfARebuild(app, "after the paste");
}

} // namespace
} // namespace paste_test
