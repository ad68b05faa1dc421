// Collecting the items copied blocks refer to: each item once per id, with the items it refers to.

#include "PasteTestSupport.h"

namespace paste_test {
namespace {

enum : int {
    kMixedUnit = 3,   // "M1"
    kFamilyLess = 31, // an event/reaction of the kind without definitions, on M1
    kCycleA = 32,     // enables kCycleB
    kCycleB = 33,     // enables kCycleA
    kSetpointHost = 51,
    kFloat = 60,
    kPointer = 61,
};

class CollectCopied : public testing::Test {
protected:
    CollectCopied() {
        m_app.StoreStrategy(); // U1 (DI0, DO1), A1 (AI0, AO1), M1, ER_T, G1, LOOP
        auto er = UnitItemsApp::MakeEr(DigitalEr(), kTargetEr, "ER_T", kDigitalUnit, 0);
        er->SetEventDefinitionId(kPointTurnsOn);
        er->SetEventOperandId(kInputPoint);
        er->SetReactionDefinitionId(kTurnPointOn);
        er->SetReactionOperandId(kOutputPoint);
        m_app.Remove(kTargetEr, ErKinds());
        m_app.Store(*er);
        // The same definition ids on the kind without definitions name nothing.
        auto familyLess = UnitItemsApp::MakeEr(W1(0x20), kFamilyLess, "ER_M", kOtherUnit, 0);
        familyLess->SetEventDefinitionId(kPointTurnsOn);
        familyLess->SetEventOperandId(kInputPoint);
        m_app.Store(*familyLess);
        for (auto [id, name, other] :
             {std::tuple{kCycleA, "ER_A", kCycleB}, std::tuple{kCycleB, "ER_B", kCycleA}}) {
            auto cycle = UnitItemsApp::MakeEr(DigitalEr(), id, name, kDigitalUnit, id == kCycleA ? 1 : 2);
            cycle->SetReactionDefinitionId(kEnableEventReaction);
            cycle->SetReactionOperandId(other);
            m_app.Store(*cycle);
        }
        // A loop whose setpoint comes from the host while its id field still holds a point's id.
        auto hostSetpoint = MakeLoop(kSetpointHost, "LOOP_H", kAnalogUnit, kAnalogIn, -1);
        hostSetpoint->SetSetpointItem(PidSourceKind::Host, kAnalogOut);
        m_app.Store(*hostSetpoint);
        auto value = std::make_unique<NxFloatVariable>(2.5f);
        value->SetName("F1");
        value->SetId(kFloat);
        m_app.Store(*value);
        NxPointerVariable pointer(kFloat, /*initializerScope=*/0, -1, NxTypeMask(0, 0, 0, 0x80000010u, 0));
        pointer.SetName("PF");
        pointer.SetId(kPointer);
        m_app.Store(pointer);
    }

    // Collects the strategy's items with the ids and kinds, in order; returns the results.
    std::vector<int> Collect(const std::vector<std::pair<NxTypeMask, int>>& items) {
        std::vector<int> results;
        for (const auto& [mask, id] : items) {
            std::unique_ptr<NxLumenItem> item = m_app.Find(id, mask);
            EXPECT_TRUE(item) << id;
            results.push_back(CollectCopiedItem(item, *m_lists));
        }
        return results;
    }
    // Every non-empty list of the package as "kind: names".
    std::string Contents() {
        const std::pair<const char*, NxTypeMask> kinds[] = {
            {"units", Units()},      {"digital", W0(0xF00F03FF)}, {"analog", W1(0x3)},
            {"pid", PidKinds()},     {"ers", ErKinds()},          {"groups", GroupKinds()},
            {"numeric", W3(0x6038)}, {"pointers", W3(0x80000000)}};
        std::string text;
        for (const auto& [label, mask] : kinds) {
            const std::vector<std::string> names = Carried(*m_lists, mask);
            if (names.empty())
                continue;
            text += text.empty() ? "" : "; ";
            text += std::string(label) + ":";
            for (const std::string& name : names)
                text += " " + name;
        }
        return text;
    }

    PasteApp m_app;
    std::unique_ptr<NxItemListsManager> m_lists = std::make_unique<NxItemListsManager>(2);
};

TEST_F(CollectCopied, EachItemBringsWhatItRefersToOnce) {
    struct Case {
        std::string name;
        std::vector<std::pair<NxTypeMask, int>> items;
        std::vector<int> results;
        std::string contents;
    };
    const Case cases[] = {
        {"two points of one unit bring it once",
         {{DigitalInput(), kInputPoint}, {DigitalOutput(), kOutputPoint}},
         {1, 1},
         "units: U1; digital: DI0 DO1"},
        {"the same item twice is kept once",
         {{DigitalInput(), kInputPoint}, {DigitalInput(), kInputPoint}},
         {1, 0},
         "units: U1; digital: DI0"},
        {"a PID loop brings its unit and its point sources only",
         {{PidKinds(), kSetpointHost}},
         {1},
         "units: A1; analog: AI0; pid: LOOP_H"},
        {"a PID loop with point input and setpoint",
         {{PidKinds(), kLoop}},
         {1},
         "units: A1; analog: AI0 AO1; pid: LOOP"},
        {"an event/reaction brings its unit and both operands",
         {{ErKinds(), kTargetEr}},
         {1},
         "units: U1; digital: DI0 DO1; ers: ER_T"},
        {"an event/reaction without definitions brings its unit only",
         {{ErKinds(), kFamilyLess}},
         {1},
         "units: M1; ers: ER_M"},
        {"event/reactions enabling each other end", {{ErKinds(), kCycleA}}, {1}, "units: U1; ers: ER_A ER_B"},
        {"a group brings its unit", {{GroupKinds(), kGroup}}, {1}, "units: U1; groups: G1"},
        {"a pointer brings its initial target",
         {{W3(0x80000000), kPointer}},
         {1},
         "numeric: F1; pointers: PF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_lists = std::make_unique<NxItemListsManager>(2);
        EXPECT_EQ(Collect(c.items), c.results);
        EXPECT_EQ(Contents(), c.contents);
    }
}

TEST_F(CollectCopied, AnItemTheDatabaseLacksIsLeftOutAndNothingIsCollectedForNoItems) {
    std::unique_ptr<NxLumenItem> nothing;
    EXPECT_EQ(CollectCopiedItem(nothing, *m_lists), 0);
    // A point whose unit is gone brings the point alone.
    m_app.Remove(kDigitalUnit, Units());
    EXPECT_EQ(Collect({{DigitalInput(), kInputPoint}}), std::vector<int>{1});
    EXPECT_EQ(Contents(), "digital: DI0");
}

} // namespace
} // namespace paste_test
