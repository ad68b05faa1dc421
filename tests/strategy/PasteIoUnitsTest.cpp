// Pasting I/O units with their points, PID loops, groups and event/reactions: the match test,
// trials accepted and withdrawn, added units, port addresses and points without a place.

#include "PasteTestSupport.h"
#include "core/NxOwnedAs.h"

namespace paste_test {
namespace {

// The mixed unit of the source strategy and what belongs to it.
enum : int {
    // The numbers 4 and 9 and the PID indexes 3 and 5 are above the first free places, so
    // renumbering from 0 shows up in the results.
    kSourceUnit = 3, // "M1", module-based with one channel per module
    kDi0 = 10,       // digital input on channel 0
    kAi1 = 20,       // analog input on channel 1
    kE1 = 30,        // event/reaction number 4
    kE2 = 31,        // event/reaction number 9
    kG1 = 40,        // the group of the positions 0 to 15 (slot 0), or 16 to 31 (slot 1)
    kG2 = 41,        // the group of the positions 0 to 14 (slot 0)
    kLoop = 50,      // PID index 3
    kLoop2 = 51,     // PID index 5
};
// Bit of word 2 of a unit's mask; the source M1 and its namesakes share it, because a unit of
// another definition does not match.
constexpr uint32_t kMixedKind = 0x10;
constexpr uint32_t kFamilyLessEr = 0x20;

// StoreSource fills the open strategy, CollectAndSwitch gathers the named items into m_lists and
// opens an empty one, and the test then stores its target and pastes into m_table and m_report.
// Small cases skip the first two steps and put items straight into the carried lists with Carry.
class PasteIoUnits : public testing::Test {
protected:
    PasteIoUnits() {
        // Two loops are exactly what LOOP and LOOP2 need on an added unit.
        m_app.AddUnitType("10", 16, 16, /*pidLoops=*/2);
        m_app.AddUnitType("8", 16, 16, /*pidLoops=*/2);
    }

    // The source strategy's mixed unit with its items; the group G1 takes slot groupSlot.
    void StoreSource(int numERs, int groupSlot) {
        auto unit = MakeErUnit<NxDigitalAnalogIoUnit>(W2(kMixedKind), 16, 16, kSourceUnit, "M1", numERs);
        unit->SetChannelSlot(0, DigitalInput(), kDi0);
        unit->SetChannelSlot(1, AnalogInput(), kAi1);
        m_app.Store(*unit);
        m_app.Store(*MakePoint(DigitalInput(), kDi0, kSourceUnit, 0, -1, "DI0"));
        m_app.Store(*MakePoint(AnalogInput(), kAi1, kSourceUnit, 1, -1, "AI1"));
        m_app.Store(*MakeLoop(kLoop, "LOOP", kSourceUnit, kAi1, -1, 3));
        m_app.Store(*MakeLoop(kLoop2, "LOOP2", kSourceUnit, kAi1, -1, 5));
        // A slot is sixteen positions: slot 1 gives 16 to 31.
        const auto first = static_cast<uint8_t>(groupSlot * 16);
        m_app.Store(
            *UnitItemsApp::MakeGroup(kG1, "G1", kSourceUnit, first, static_cast<uint8_t>(first + 15)));
        // Fifteen positions instead of sixteen, so G2 is not the same group as a target group of 0
        // to 15.
        m_app.Store(*UnitItemsApp::MakeGroup(kG2, "G2", kSourceUnit, 0, 14));
        m_app.Store(*UnitItemsApp::MakeEr(W1(kFamilyLessEr), kE1, "E1", kSourceUnit, 4));
        m_app.Store(*UnitItemsApp::MakeEr(W1(kFamilyLessEr), kE2, "E2", kSourceUnit, 9));
    }
    // Collects the items (with what they bring) and leaves an empty target strategy.
    void CollectAndSwitch(const std::vector<std::pair<NxTypeMask, int>>& items) {
        // M1 need not be listed: collecting an item also brings the unit it is on. Find needs the
        // source strategy, so the switch comes last.
        for (const auto& [mask, id] : items) {
            std::unique_ptr<NxLumenItem> item = m_app.Find(id, mask);
            ASSERT_TRUE(item) << id;
            CollectCopiedItem(item, m_lists);
        }
        m_app.NewStrategy();
    }
    // The id must be one of a collected unit. The reference points into m_lists and lives as long
    // as the unit stays in that list.
    const NxIoUnit& CarriedUnit(int id) {
        return dynamic_cast<const NxIoUnit&>(*m_lists.FindListForType(Units())->FindById(id));
    }
    // Find hands out a base-class pointer; this passes its ownership on as the derived class, so
    // getters such as GetPIDIndex can be called.
    template <class Item> std::unique_ptr<Item> FindAs(int id, const NxTypeMask& mask) {
        std::unique_ptr<NxLumenItem> item = m_app.Find(id, mask);
        return NxOwnedAs<Item>(std::move(item));
    }

    PasteApp m_app;
    NxItemListsManager m_lists{2};
    NxPasteTable m_table;
    std::vector<NxPasteReportEntry> m_report;
};

// Units of four channels with points at channels; the carried one is the package's.
struct PointAt {
    NxTypeMask kind;
    const char* name;
    int channel;
};

// The result is 0 for no match, 1 for the same name with the points at their channels, 2 for the
// same name with points moved or missing but room for them, and 3 for another name. Upper and
// lower case do not count: u1 and p0 match U1 and P0.
TEST_F(PasteIoUnits, UnitMatchResultsFollowNamesChannelsAndRoom) {
    // A point of this kind takes two channels, an even one and the next.
    const NxTypeMask paired = W0(0x40000002);
    struct Case {
        const char* name;
        std::vector<PointAt> carried;
        std::vector<PointAt> target;
        const char* targetName;
        uint32_t kind;       // both units; module-based kinds get two modules of four channels
        uint32_t targetKind; // the target's own kind when it differs
        int targetModuleCode;
        int expected;
    };
    const NxTypeMask in = DigitalInput();
    // For the pair Q the four channels are 0-1 and 2-3. A at 0 and B at 3 leave two channels free
    // but no whole pair, which gives 0; with A alone, 2 and 3 are free, which gives 2. In the
    // module cases P5 is on channel 5, in module 1, and code 8 there instead of 7 rules the match
    // out.
    const Case cases[] = {
        {"same name, points at their channels",
         {{in, "P0", 0}, {in, "P1", 1}},
         {{in, "p0", 0}, {in, "P1", 1}},
         "u1",
         0x1,
         0x1,
         7,
         1},
        {"a point at another channel",
         {{in, "P0", 0}, {in, "P1", 1}},
         {{in, "P0", 0}, {in, "P1", 3}},
         "U1",
         0x1,
         0x1,
         7,
         2},
        {"missing points with room", {{in, "P0", 0}, {in, "P1", 1}}, {{in, "P0", 0}}, "U1", 0x1, 0x1, 7, 2},
        {"a point of another kind is missing",
         {{in, "P0", 0}},
         {{DigitalOutput(), "P0", 0}},
         "U1",
         0x1,
         0x1,
         7,
         2},
        {"another name", {{in, "P0", 0}}, {{in, "P0", 0}}, "U2", 0x1, 0x1, 7, 3},
        {"another name, missing points with room", {{in, "P0", 0}}, {}, "U2", 0x1, 0x1, 7, 3},
        {"another definition", {{in, "P0", 0}}, {{in, "P0", 0}}, "U1", 0x1, 0x2, 7, 0},
        {"no room",
         {{in, "P1", 1}},
         {{in, "A", 0}, {in, "B", 1}, {in, "C", 2}, {in, "D", 3}},
         "U1",
         0x1,
         0x1,
         7,
         0},
        {"a missing pair without a free pair",
         {{paired, "Q", 2}},
         {{in, "A", 0}, {in, "B", 3}},
         "U1",
         0x1,
         0x1,
         7,
         0},
        {"a missing pair with a free pair", {{paired, "Q", 2}}, {{in, "A", 0}}, "U1", 0x1, 0x1, 7, 2},
        {"module-based: the module holds the same", {{in, "P5", 5}}, {}, "U1", 0x20, 0x20, 7, 2},
        {"module-based: the module holds another", {{in, "P5", 5}}, {}, "U1", 0x20, 0x20, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool moduleBased = c.kind == 0x20;
        const int channels = moduleBased ? 8 : 4;
        const int modules = moduleBased ? 2 : 4;
        NxItemListsManager lists(2);
        auto carried = MakeUnit<NxDigitalIoUnit>(W2(c.kind), channels, modules, 1, "U1");
        auto target = MakeUnit<NxDigitalIoUnit>(W2(c.targetKind), channels, modules, 2, c.targetName);
        // The condition ends the loop at once for units that are not module-based, so they keep no
        // module slots set.
        for (int module = 0; moduleBased && module < modules; ++module) {
            carried->SetModuleSlot(module, in, 7);
            target->SetModuleSlot(module, in, c.targetModuleCode);
        }
        // One counter runs through both units, so a carried point and its counterpart have
        // different ids and a match cannot come from equal ids. The slot is set before id++ so
        // that slot and point agree.
        int id = 10;
        for (const PointAt& p : c.carried) {
            carried->SetChannelSlot(p.channel, p.kind, id);
            Carry(lists, *MakePoint(p.kind, id++, 1, p.channel, -1, p.name));
        }
        m_app.NewStrategy();
        // The points go into the strategy, where their names can be looked up from the slot ids;
        // the unit itself is handed to IoUnitMatches directly.
        for (const PointAt& p : c.target) {
            target->SetChannelSlot(p.channel, p.kind, id);
            m_app.Store(*MakePoint(p.kind, id++, 2, p.channel, -1, p.name));
        }
        EXPECT_EQ(IoUnitMatches(lists, *carried, *target), c.expected);
    }
}

// The namesake passes the match test, then a late step of the trial fails on event/reaction
// numbers. The test shows that what the trial made is taken back before the unit is added.
TEST_F(PasteIoUnits, ATrialThatFailsIsWithdrawnAndTheUnitIsAdded) {
    StoreSource(/*numERs=*/16, /*groupSlot=*/0);
    CollectAndSwitch({{DigitalInput(), kDi0},
                      {PidKinds(), kLoop},
                      {PidKinds(), kLoop2},
                      {GroupKinds(), kG1},
                      {ErKinds(), kE1},
                      {ErKinds(), kE2}});
    // The namesake lacks DI0 and has room for it, but all of its sixteen event/reactions are taken.
    auto namesake = MakeErUnit<NxDigitalAnalogIoUnit>(W2(kMixedKind), 16, 16, 100, "M1", 16);
    namesake->SetChannelSlot(1, AnalogInput(), 200);
    namesake->SetRefCount(3);
    m_app.Store(*namesake);
    m_app.Store(*MakePoint(AnalogInput(), 200, 100, 1, -1, "AI1"));
    for (int number = 0; number < 16; ++number)
        m_app.Store(*UnitItemsApp::MakeEr(W1(kFamilyLessEr), 300 + number,
                                          ("X" + std::to_string(number)).c_str(), 100,
                                          static_cast<uint8_t>(number)));
    m_app.SetNextId(Units(), 110);
    m_app.SetNextId(DigitalInput(), 500);
    m_app.SetNextId(AnalogInput(), 900);
    m_app.SetNextId(PidKinds(), 600);
    m_app.SetNextId(GroupKinds(), 700);
    m_app.SetNextId(ErKinds(), 800);

    MapPastedItems(m_table, m_lists, NxScopeChart, 0, m_report);

    // The trial created DI0 (500), LOOP (600), LOOP2 (601) and G1 (700) on the namesake; all went.
    std::unique_ptr<NxIoUnit> kept = m_app.FindUnit(100);
    // DI0, two loops and the group each held a reference on the unit during the trial, and the
    // four had to be given back to return to 3.
    EXPECT_EQ(kept->GetReferenceCount(), 3);
    EXPECT_TRUE(kept->GetChannelSlot(0)->IsEmpty());
    EXPECT_EQ(kept->GetErGroupWord(0), -1);
    for (auto [id, mask] :
         {std::pair{500, DigitalInput()}, {600, PidKinds()}, {601, PidKinds()}, {700, GroupKinds()}})
        EXPECT_FALSE(m_app.Find(id, mask)) << id;

    // The unit is added with everything on it; ids follow the ones the trial used.
    EXPECT_EQ(TableText(m_table), (std::vector<std::string>{
                                      "M1 3->110 added unit -1",
                                      "DI0 10->501 added unit 110",
                                      "AI1 20->900 added unit 110",
                                      "LOOP 50->602 added unit 110",
                                      "LOOP2 51->603 added unit 110",
                                      "G1 40->701 added unit 110",
                                      "E1 30->800 added unit 110",
                                      "E2 31->801 added unit 110",
                                  }));
    EXPECT_EQ(ReportLines(m_report), std::vector<std::string>{"Mixed 64-Channel I/O Unit [M1] Was Added"});
    std::unique_ptr<NxIoUnit> added = m_app.FindUnit(110);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->GetName(), "imp_M1");
    EXPECT_EQ(added->GetChannelSlot(0)->m_nId, 501);
    EXPECT_EQ(added->GetChannelSlot(1)->m_nId, 900);
    EXPECT_EQ(added->GetErGroupWord(0), 701);
    // Two created points, the group, two loops and two event/reactions.
    EXPECT_EQ(added->GetReferenceCount(), 7);
    // AI1 is still in use on the namesake and needs the prefix, while DI0 went with the trial and
    // its name is free again.
    EXPECT_EQ(m_app.FindPoint(900, AnalogInput())->GetName(), "imp_AI1");
    EXPECT_EQ(m_app.FindPoint(501, DigitalInput())->GetName(), "DI0");
    // Indexes 3 and 5 become 0 and 1, the order of the carried loops; the numbers 4 and 9 of E1
    // and E2 do likewise.
    EXPECT_EQ(FindAs<NxPidLoop>(602, PidKinds())->GetPIDIndex(), 0);
    EXPECT_EQ(FindAs<NxPidLoop>(603, PidKinds())->GetPIDIndex(), 1);
    EXPECT_EQ(FindAs<NxPidLoop>(603, PidKinds())->GetInputId(), 900);
    EXPECT_EQ(FindAs<NxEventReaction>(800, ErKinds())->GetNumber(), 0);
    EXPECT_EQ(FindAs<NxEventReaction>(801, ErKinds())->GetNumber(), 1);
    EXPECT_EQ(FindAs<NxEventReactionGroup>(701, GroupKinds())->GetFirstEventReaction(), 0);
}

// Counterparts are looked up differently by kind: LOOP by its name, even on another unit, and G1
// by the slot it covers, even under another name.
TEST_F(PasteIoUnits, AnAcceptedNamesakeMapsToItsCounterpartsAndNeverTakesAGroupSlot) {
    StoreSource(/*numERs=*/32, /*groupSlot=*/1);
    CollectAndSwitch({{PidKinds(), kLoop},
                      {PidKinds(), kLoop2},
                      {GroupKinds(), kG1},
                      {GroupKinds(), kG2},
                      {ErKinds(), kE1},
                      {ErKinds(), kE2},
                      {DigitalInput(), kDi0}});
    auto namesake = MakeErUnit<NxDigitalAnalogIoUnit>(W2(kMixedKind), 16, 16, 100, "m1", 32);
    namesake->SetChannelSlot(0, DigitalInput(), 210);
    namesake->SetChannelSlot(1, AnalogInput(), 200);
    namesake->SetErGroupWord(0, 251);
    namesake->SetErGroupWord(1, 250);
    namesake->SetRefCount(3);
    m_app.Store(*namesake);
    m_app.Store(*MakeErUnit<NxAnalogIoUnit>(W2(0x8), 16, 16, 101, "OTHER", 32));
    m_app.Store(*MakePoint(DigitalInput(), 210, 100, 0, -1, "DI0"));
    m_app.Store(*MakePoint(AnalogInput(), 200, 100, 1, -1, "AI1"));
    // LOOP's counterpart is on another unit; the group of slot 1 has another name; slot 0 is taken.
    m_app.Store(*MakeLoop(260, "LOOP", 101, 200, -1));
    m_app.Store(*UnitItemsApp::MakeGroup(250, "ANY", 100, 16, 31));
    m_app.Store(*UnitItemsApp::MakeGroup(251, "GX", 100, 0, 15));
    m_app.Store(*UnitItemsApp::MakeEr(W1(kFamilyLessEr), 270, "E1", 100, 4));
    m_app.SetNextId(PidKinds(), 600);
    m_app.SetNextId(GroupKinds(), 700);
    m_app.SetNextId(ErKinds(), 800);

    MapPastedItems(m_table, m_lists, NxScopeChart, 0, m_report);

    // G2 finds no group of 0 to 14, and slot 0 is taken, so it gets -1; its row says matched
    // because nothing was added. LOOP2 has no namesake and is added on unit 100.
    EXPECT_EQ(TableText(m_table), (std::vector<std::string>{
                                      "M1 3->100 matched unit -1",
                                      "DI0 10->210 matched unit 100",
                                      "AI1 20->200 matched unit 100",
                                      "LOOP 50->260 matched unit 101",
                                      "LOOP2 51->600 added unit 100",
                                      "G1 40->250 matched unit 100",
                                      "G2 41->-1 matched unit 100",
                                      "E1 30->270 matched unit 100",
                                      "E2 31->800 added unit 100",
                                  }));
    EXPECT_EQ(ReportLines(m_report), (std::vector<std::string>{"Mixed 64-Channel I/O Unit [M1] Was Matched",
                                                               "Event/Reaction Group [G2] Was NOT Matched"}));
    std::unique_ptr<NxIoUnit> unit = m_app.FindUnit(100);
    EXPECT_EQ(unit->GetErGroupWord(0), 251);
    EXPECT_EQ(unit->GetReferenceCount(), 5);                         // LOOP2 and E2 were added on it
    EXPECT_EQ(FindAs<NxPidLoop>(600, PidKinds())->GetPIDIndex(), 0); // LOOP's index 0 is on unit 101
    EXPECT_EQ(FindAs<NxEventReaction>(800, ErKinds())->GetNumber(), 0);
    // Id 700 would have been the first new group, so its absence shows that none was created for
    // G2.
    EXPECT_FALSE(m_app.Find(700, GroupKinds()));
}

TEST_F(PasteIoUnits, AnAddedGroupTakesItsSlotAndOneReferenceOfTheStoredUnit) {
    StoreSource(/*numERs=*/32, /*groupSlot=*/1);
    CollectAndSwitch({{GroupKinds(), kG1}});
    auto target = MakeErUnit<NxDigitalAnalogIoUnit>(W2(kMixedKind), 16, 16, 100, "T", 32);
    target->SetRefCount(2);
    m_app.Store(*target);
    m_app.SetNextId(GroupKinds(), 700);
    // Just the group step is run, so the row of the unit, which MapPastedItems would have written,
    // is entered by hand; the last argument 0 marks it as matched.
    RecordPasteMapping(m_table, CarriedUnit(kSourceUnit), *target, 0);

    EXPECT_EQ(PasteErGroupsOfUnit(m_table, m_lists, CarriedUnit(kSourceUnit), *target, 0, -1, 0), 1);

    std::unique_ptr<NxIoUnit> stored = m_app.FindUnit(100);
    EXPECT_EQ(stored->GetErGroupWord(1), 700);
    EXPECT_EQ(stored->GetReferenceCount(), 3);
    EXPECT_EQ(target->GetReferenceCount(), 3); // the copy counts it too
    EXPECT_EQ(FindMappedId(m_table, GroupKinds(), kG1), 700);
}

TEST_F(PasteIoUnits, PointsTakeFreePairsOrStayUnplaced) {
    const NxTypeMask in = DigitalInput();
    const NxTypeMask paired = W0(0x40000002);
    {
        SCOPED_TRACE("a paired point takes an even channel whose next channel is free");
        auto carried = MakeUnit<NxDigitalIoUnit>(W2(0x1), 4, 4, 1, "U1");
        carried->SetChannelSlot(0, paired, 10);
        Carry(m_lists, *carried);
        Carry(m_lists, *MakePoint(paired, 10, 1, 0, -1, "Q"));
        auto target = MakeUnit<NxDigitalIoUnit>(W2(0x1), 4, 4, 2, "U1");
        // A takes channel 0, so the pair 0-1 is half used. Q moves from 0 to 2 and channel 1 stays
        // empty.
        target->SetChannelSlot(0, in, 20);
        m_app.Store(*target);
        m_app.Store(*MakePoint(in, 20, 2, 0, -1, "A"));
        // The paired kind draws its id from the same sequence as the plain input: Q gets 30.
        m_app.SetNextId(in, 30);
        MapPastedItems(m_table, m_lists, NxScopeChart, 0, m_report);
        std::unique_ptr<NxIoUnit> stored = m_app.FindUnit(2);
        EXPECT_TRUE(stored->GetChannelSlot(1)->IsEmpty());
        EXPECT_EQ(stored->GetChannelSlot(2)->m_nId, 30);
        EXPECT_EQ(FindMappedId(m_table, paired, 10), 30);
        EXPECT_EQ(stored->GetReferenceCount(), 1);
    }
    {
        SCOPED_TRACE("a point whose own channel is taken on a module-based unit is not placed");
        NxItemListsManager lists(2);
        NxPasteTable table;
        // m_report, unlike the table and lists, is the fixture's and still holds the first case's
        // lines.
        m_report.clear();
        m_app.NewStrategy();
        auto carried = MakeUnit<NxDigitalIoUnit>(W2(0x20), 8, 2, 1, "U1");
        auto target = MakeUnit<NxDigitalIoUnit>(W2(0x20), 8, 2, 2, "U1");
        for (NxIoUnit* unit : {static_cast<NxIoUnit*>(carried.get()), static_cast<NxIoUnit*>(target.get())})
            unit->SetModuleSlot(0, in, 7);
        carried->SetChannelSlot(0, in, 10);
        carried->SetChannelSlot(1, in, 11);
        Carry(lists, *carried);
        Carry(lists, *MakePoint(in, 10, 1, 0, -1, "P1"));
        Carry(lists, *MakePoint(in, 11, 1, 1, -1, "P2"));
        target->SetChannelSlot(1, in, 20); // P1 moved to channel 1, where P2 belongs
        m_app.Store(*target);
        m_app.Store(*MakePoint(in, 20, 2, 1, -1, "P1"));
        // Channel 0 is free, so the match test finds room for P2 and gives 2. The paste then keeps
        // P2 to its own channel 1, which is taken, and leaves it at -1 without adding a reference.
        EXPECT_EQ(IoUnitMatches(lists, *carried, *target), 2);
        MapPastedItems(table, lists, NxScopeChart, 0, m_report);
        EXPECT_EQ(TableText(table),
                  (std::vector<std::string>{"U1 1->2 matched unit -1", "P1 10->20 matched unit 2",
                                            "P2 11->-1 matched unit 2"}));
        EXPECT_EQ(ReportLines(m_report),
                  (std::vector<std::string>{"Mixed 64-Channel Compact I/O Unit [U1] Was Matched",
                                            "Digital Input [P2] Was NOT Matched"}));
        std::unique_ptr<NxIoUnit> stored = m_app.FindUnit(2);
        EXPECT_TRUE(stored->GetChannelSlot(0)->IsEmpty());
        EXPECT_EQ(stored->GetReferenceCount(), 0);
    }
}

TEST_F(PasteIoUnits, AnAddedPortUnitMovesOffAnAddressInUse) {
    auto carried = MakeErUnit<NxAnalogIoUnit>(W2(0x8), 16, 16, 1, "A1");
    carried->SetAddress(5);
    auto freeAddress = MakeErUnit<NxAnalogIoUnit>(W2(0x8), 16, 16, 2, "B1");
    freeAddress->SetAddress(9);
    Carry(m_lists, *carried);
    Carry(m_lists, *freeAddress);
    // X and Y are of the kind of A1 and B1 but have other names, and the paste does not take them
    // as matches. A1 wants address 5, which Y has; B1's 9 is free and is kept.
    for (auto [id, name, address] : {std::tuple{10, "X", 0}, std::tuple{11, "Y", 5}}) {
        auto unit = MakeErUnit<NxAnalogIoUnit>(W2(0x8), 16, 16, id, name);
        unit->SetAddress(static_cast<uint16_t>(address));
        m_app.Store(*unit);
    }
    m_app.SetNextId(Units(), 20);

    MapPastedItems(m_table, m_lists, NxScopeChart, 0, m_report);

    EXPECT_EQ(ReportLines(m_report),
              (std::vector<std::string>{"Analog I/O Unit [A1] Was Added", "Analog I/O Unit [B1] Was Added"}));
    EXPECT_EQ(m_app.FindUnit(20)->GetAddress(), 1); // 0 and 5 are in use
    EXPECT_EQ(m_app.FindUnit(21)->GetAddress(), 9);
}

TEST_F(PasteIoUnits, AReactionNamingALaterEventReactionIsResolvedAfterItsUnit) {
    auto unit = MakeErUnit<NxDigitalIoUnit>(W2(0x1), 32, 32, 1, "U1");
    m_app.Store(*unit);
    // E_A is mapped before E_B, which its reaction names, and E_B names nothing. The numbers 5 and
    // 6 equal the ids and turn into 0 and 1.
    for (auto [id, name, other] : {std::tuple{5, "E_A", 6}, std::tuple{6, "E_B", -1}}) {
        auto er = UnitItemsApp::MakeEr(DigitalEr(), id, name, 1, static_cast<uint8_t>(id));
        er->SetReactionDefinitionId(other >= 0 ? kEnableEventReaction : kTurnPointOn);
        er->SetReactionOperandId(other);
        m_app.Store(*er);
    }
    CollectAndSwitch({{ErKinds(), 5}});
    // Naming E_A alone brought E_B along. The order matters: E_A has to come first for its operand
    // to be still unresolved.
    ASSERT_EQ(Carried(m_lists, ErKinds()), (std::vector<std::string>{"E_A", "E_B"}));
    auto target = MakeErUnit<NxDigitalIoUnit>(W2(0x1), 32, 32, 40, "T");
    m_app.Store(*target);
    m_app.SetNextId(ErKinds(), 70);
    RecordPasteMapping(m_table, CarriedUnit(1), *target, 0);

    EXPECT_EQ(PasteEventReactionsOfUnit(m_table, m_lists, CarriedUnit(1), *target, 0, -1, 0), 1);
    // E_B had no row yet when E_A was stored, so the operand is -1 for now, not the source id 6.
    EXPECT_EQ(FindAs<NxEventReaction>(70, ErKinds())->GetReactionOperandId(), -1);
    // This second pass has to wait until the event/reactions of the unit have their rows; then 6
    // is found as 71.
    ResolvePastedReactionOperands(m_table, m_lists);
    EXPECT_EQ(FindAs<NxEventReaction>(70, ErKinds())->GetReactionOperandId(), 71);
    EXPECT_EQ(FindAs<NxEventReaction>(71, ErKinds())->GetNumber(), 1);
}

} // namespace
} // namespace paste_test
