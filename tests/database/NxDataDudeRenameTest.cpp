// The walk over every named item of the strategy and the rename by text replacement.

#include "DatabaseTestSupport.h"

#include "definitions/NxDefinitionLists.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The walk ends when the item comes back null. Every step replaces the item, so the name is copied
// out first.
std::vector<std::string> WalkNames(NxDataDude& db) {
    std::vector<std::string> names;
    std::unique_ptr<NxLumenItem> item;
    for (db.GetFirstNamedItem(item); item; db.GetNextNamedItem(item))
        names.push_back(item->GetName());
    return names;
}

// The ids need to differ only between items of one list: Flow and AnalogHigh have id 2 because
// they share a list with Count and AnalogIn, while the rest can all be 1. Within a shared list the
// names decide, so AnalogHigh comes before AnalogIn although it was added later.
TEST_F(DatabaseTest, TheNamedItemWalkVisitsEveryKindInOneOrder) {
    // Added in scrambled order; each kind's list keeps its names sorted.
    Add("Group", W1(0x80), 1);
    Add("Reaction", W1(0x8), 1);
    Add("Loop", W1(0x4), 1);
    Add("Serial", W1(0x400), 1);
    Add("AnalogIn", W1(0x1), 1);
    Add("AnalogHigh", W1(0x10000000), 2); // an analog kind outside the two low bits
    Add("Digital", W0(0x1), 1);           // a digital kind outside the four high bits
    Add("Rack", W2(0x2), 1);
    Add("PtrTable", W3(0x1000), 1);
    Add("StrTable", W3(0x800), 1);
    Add("NumTable", W3(0x100), 1);
    Add("Handle", W3(0x40000), 1);
    Add("Text", W3(0x40), 1);
    Add("Count", W3(0x8), 1);
    Add("Flow", W3(0x10), 2);
    Add("Pointer", W3(0x80000008), 1);
    Add("Chart", W1(0x100), 1); // charts are not part of the walk

    EXPECT_EQ(WalkNames(db),
              (std::vector<std::string>{"Pointer", "Count", "Flow", "Text", "Handle", "NumTable", "StrTable",
                                        "PtrTable", "Rack", "Digital", "AnalogHigh", "AnalogIn", "Serial",
                                        "Loop", "Reaction", "Group"}));
}

// The rows leave different kinds empty before and between their items, so a walk that stopped at
// an empty list would miss some. Both sides are sorted before the comparison, because only
// completeness counts here.
TEST(NxDataDudeNamedWalk, ReachesEveryKindWhateverTheFirstItemIs) {
    // Each row holds the only items of the strategy; the walk must see all of them.
    const std::vector<std::vector<std::pair<std::string, NxTypeMask>>> rows = {
        {{"Groups", W1(0x80)}},
        {{"PtrTable", W3(0x1000)}, {"StrTable", W3(0x800)}},
        {{"AnalogIn", W1(0x2)}, {"Digital", W0(0x20000000)}},
        {{"Digital", W0(0x200)}, {"Serial", W1(0x400)}, {"Groups", W1(0x80)}},
    };
    for (const auto& row : rows) {
        DatabaseEnv env;
        std::vector<std::string> expected;
        int id = 0;
        for (const auto& [name, mask] : row) {
            env.Add(name, mask, ++id);
            expected.push_back(name);
        }
        std::vector<std::string> walked = WalkNames(env.db);
        std::sort(walked.begin(), walked.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(walked, expected);
    }
    DatabaseEnv empty;
    std::unique_ptr<NxLumenItem> item;
    EXPECT_EQ(empty.db.GetFirstNamedItem(item), 0);
    EXPECT_EQ(item, nullptr);
}

// The names after the run are compared sorted, the failures as reported: they hold the old names
// in the order of the walk. Tank_1, a numeric variable, therefore comes before Tank, a string
// variable.
struct RenameCase {
    const char* what;
    std::vector<std::pair<std::string, NxTypeMask>> items;
    std::string find, replacement;
    std::vector<std::string> namesAfter; // sorted
    std::vector<std::string> failures;
};

TEST(NxDataDudeReplaceInItemNames, RenamesWhatItMayAndReportsTheRest) {
    // Four letters and 40 x make 44 characters; replacing Tank with the 12 letters of VesselVessel
    // gives 52, and the cut to 50 leaves 38 x.
    const std::string longTank = "Tank" + std::string(40, 'x');
    // Both names have 49 characters and would have 51 with Vessel, so the cut takes off just the
    // letter that tells them apart. The first is renamed; the second then finds its new name taken
    // and keeps the old one.
    const std::string longA = "Tank" + std::string(44, 'x') + "A";
    const std::string longB = "Tank" + std::string(44, 'x') + "B";
    // An item that fails a test keeps its name and the run goes on. With Tank replaced by nothing,
    // Tank_1 would become _1 and Tank would become empty, both invalid, while A_Tank becomes the
    // valid A_. Pump cannot become PumpPump, since another item has that name when the run starts.
    // A reserved word is refused only as the whole name, so RepeatLoop passes.
    const std::vector<RenameCase> cases = {
        {"plain replacement",
         {{"Tank_Level", W3(0x8)}, {"Pump", W3(0x8)}},
         "Tank",
         "Vessel",
         {"Pump", "Vessel_Level"},
         {}},
        {"every occurrence, case-sensitive",
         {{"TankTank_tank", W3(0x8)}, {"tank_B", W3(0x10)}},
         "Tank",
         "V",
         {"VV_tank", "tank_B"},
         {}},
        {"the new name is taken",
         {{"Tank_Level", W3(0x8)}, {"Vessel_Level", W3(0x40)}},
         "Tank",
         "Vessel",
         {"Tank_Level", "Vessel_Level"},
         {"Tank_Level"}},
        {"taken without regard to case",
         {{"Tank_Level", W3(0x8)}, {"VESSEL_level", W1(0x4)}},
         "Tank_L",
         "Vessel_l",
         {"Tank_Level", "VESSEL_level"},
         {"Tank_Level"}},
        {"a name given up in the same run is still taken",
         {{"Pump", W3(0x8)}, {"PumpPump", W3(0x8)}},
         "Pump",
         "PumpPump",
         {"Pump", "PumpPumpPumpPump"},
         {"Pump"}},
        {"cut to 50 characters before the tests",
         {{longTank, W3(0x8)}},
         "Tank",
         "VesselVessel",
         {"VesselVessel" + std::string(38, 'x')},
         {}},
        {"two names cut to the same text",
         {{longA, W3(0x8)}, {longB, W3(0x8)}},
         "Tank",
         "Vessel",
         {longB, "Vessel" + std::string(44, 'x')},
         {longB}},
        {"reserved word",
         {{"Tank", W3(0x8)}, {"TankLoop", W1(0x4)}},
         "Tank",
         "Repeat",
         {"RepeatLoop", "Tank"},
         {"Tank"}},
        {"invalid names",
         {{"Tank_1", W3(0x8)}, {"Tank", W3(0x40)}, {"A_Tank", W3(0x100)}},
         "Tank",
         "",
         {"A_", "Tank", "Tank_1"},
         {"Tank_1", "Tank"}},
        {"every kind of the walk",
         {{"Tank_P", W3(0x80000040)},
          {"Tank_G", W1(0x80)},
          {"Tank_D", W0(0x1)},
          {"Tank_U", W2(0x1)},
          {"Tank_S", W1(0x400)}},
         "Tank",
         "Vat",
         {"Vat_D", "Vat_G", "Vat_P", "Vat_S", "Vat_U"},
         {}},
        {"nothing to replace", {{"Pump", W3(0x8)}}, "", "X", {"Pump"}, {}},
    };
    for (const RenameCase& c : cases) {
        SCOPED_TRACE(c.what);
        DatabaseEnv env;
        int id = 0;
        for (const auto& [name, mask] : c.items)
            env.Add(name, mask, ++id);
        std::vector<NxLumenString> failures;
        // The answer is 1 also when names were refused or the search text is empty; refusals show
        // only in the list of failures.
        EXPECT_EQ(env.db.ReplaceInItemNames(c.find, c.replacement, &env.doc, &failures), 1);

        std::vector<std::string> names = WalkNames(env.db);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.namesAfter);
        EXPECT_EQ(std::vector<std::string>(failures.begin(), failures.end()), c.failures);
        // Renamed items are found under their new names (they were re-inserted in order).
        for (const std::string& name : names)
            EXPECT_NE(env.db.FindNameInScope(name, NxScopeStrategy, -1), nullptr) << name;
        const bool renamed = std::any_of(c.items.begin(), c.items.end(), [&names](const auto& item) {
            return std::find(names.begin(), names.end(), item.first) == names.end();
        });
        // Both document flags depend on a rename that took place: a run in which every name was
        // refused leaves them at 0.
        EXPECT_EQ(env.doc.GetNeedsCompile(), renamed ? 1 : 0);
        EXPECT_EQ(env.doc.GetRenamedItemFlag(), renamed ? 1 : 0);
    }
}

TEST(NxDataDudeReplaceInItemNames, RefusesTheScriptNamesOfCommands) {
    DatabaseEnv env;
    auto action = std::make_unique<NxActionDefinition>();
    // The record's first field has a space and could not clash with an item name; the twelfth,
    // StartPump, is what Tank_Pump would turn into. The parsing has to come before the move below,
    // which empties the pointer.
    ASSERT_EQ(action->ParseRecord("Start Pump,1,1,0,W, ,0,0,0,W1,FF,StartPump,", 0, 1), 1);
    env.app.GetDefinitionLists().m_Actions.Add(std::move(action));
    env.Add("Tank_Pump", W3(0x8), 1);
    env.Add("Tank_Valve", W3(0x8), 2);
    std::vector<NxLumenString> failures;
    env.db.ReplaceInItemNames("Tank_", "Start", &env.doc, &failures);
    EXPECT_EQ(WalkNames(env.db), (std::vector<std::string>{"StartValve", "Tank_Pump"}));
    EXPECT_EQ(failures, (std::vector<NxLumenString>{"Tank_Pump"}));
    // The renames went through the item update with the tree and the scripts.
    EXPECT_EQ(env.log.calls, (std::vector<std::string>{"scripts rename Tank_Valve -> StartValve 0/-1",
                                                       "tree insert StartValve flag 1 scope 0/-1 node 100"}));
}

} // namespace
