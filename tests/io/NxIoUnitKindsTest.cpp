// The three unit classes: which kinds each serves, their watch values, the module definition of
// a channel, the direction a module's points fix, and the extended point declaration.

#include "IoTestSupport.h"

#include "io/NxIoUnitKinds.h"

#include <gtest/gtest.h>

using namespace io_test;

namespace {

// Checks what the digital, analog and mixed unit classes answer for the kinds they serve. The
// first test ties each kind bit to exactly one class; the later ones build units of chosen kinds,
// fill channel or module slots by hand and ask for watch values, a channel's definition, a
// module's direction or the extended declaration. Definitions and points must be in the IoTestApp
// before the questions are asked, since the units look them up by id. Several cases give the same
// slots to different kinds, to show that the kind decides whether they are used.
TEST(IoUnitKinds, EveryUnitKindBelongsToExactlyOneClass) {
    const uint32_t digital[] = {0x1, 0x2, 0x4, 0x2000, 0x10000, 0x20000, 0x40000, 0x100000, 0x1000000};
    const uint32_t analog[] = {0x8, 0x1000, 0x4000, 0x2000000};
    // A bit in neither list is expected to be mixed, so a kind added to kAllUnitsLow for another
    // class must be added to its list here too.
    auto expected = [&](uint32_t bit) {
        for (uint32_t d : digital)
            if (d == bit)
                return "NxDigitalIoUnit";
        for (uint32_t a : analog)
            if (a == bit)
                return "NxAnalogIoUnit";
        return "NxDigitalAnalogIoUnit";
    };
    auto classOf = [](const NxTypeMask& kind) -> std::string {
        // The three answers are added up so that a kind claimed by no class or by two fails with
        // the count in its text, instead of passing on the first match.
        const int groups = NxIoUnitKinds::IsLegacyDigital(kind) + NxIoUnitKinds::IsLegacyAnalog(kind) +
                           NxIoUnitKinds::IsMixed(kind);
        if (groups != 1)
            return "in " + std::to_string(groups) + " groups";
        return NxIoUnitKinds::IsLegacyDigital(kind)  ? "NxDigitalIoUnit"
               : NxIoUnitKinds::IsLegacyAnalog(kind) ? "NxAnalogIoUnit"
                                                     : "NxDigitalAnalogIoUnit";
    };
    for (int i = 0; i < 32; ++i) {
        const uint32_t bit = 1u << i;
        // Bits outside the mask are not unit kinds and are skipped.
        if (bit & NxTypeMaskWords::kAllUnitsLow) {
            EXPECT_EQ(classOf(W2(bit)), expected(bit)) << std::hex << bit;
        }
    }
    for (uint32_t w4 : {1u, 2u, 4u})
        EXPECT_EQ(classOf(W2(0, w4)), "NxDigitalAnalogIoUnit") << w4;
}

TEST(IoUnitKinds, WatchValues) {
    IoTestApp app;
    // The two unit types differ only in their PID loops. The mixed kind 0x10 therefore lists no
    // Pid Loops below, while 0x100, with 2 loops, does.
    app.AddUnitType("10", 64, 16, /*pidLoops=*/0);
    app.AddUnitType("100", 64, 16, /*pidLoops=*/2);
    auto labels = [](NxIoUnit& unit) {
        std::vector<NxWatchType> types;
        EXPECT_EQ(unit.GetWatchTypes(types), 1);
        std::string text;
        // Only the low byte of the code is printed, which keeps the expected texts short:
        // 0x80000001 becomes 1.
        for (const NxWatchType& type : types)
            text += std::to_string(static_cast<uint32_t>(type.m_nCode) & 0xFF) + " " + type.m_strLabel + ";";
        return text;
    };
    EXPECT_EQ(labels(*MakeUnit<NxAnalogIoUnit>(W2(0x8), 4, 4)), "1 Points;4 Event Reactions;2 Pid Loops;");
    EXPECT_EQ(labels(*MakeUnit<NxDigitalIoUnit>(W2(0x1), 16, 16)), "1 Points;4 Event Reactions;");
    EXPECT_EQ(labels(*MakeUnit<NxDigitalAnalogIoUnit>(W2(0x10), 64, 16)), "1 Points;");
    EXPECT_EQ(labels(*MakeUnit<NxDigitalAnalogIoUnit>(W2(0x100), 64, 16)), "1 Points;2 Pid Loops;");
    std::vector<NxWatchType> types;
    MakeUnit<NxAnalogIoUnit>(W2(0x8), 4, 4)->GetWatchTypes(types);
    // Checks the whole code, including the high bit that the texts above leave out.
    EXPECT_EQ(static_cast<uint32_t>(types[0].m_nCode), 0x80000001u);
}

TEST(IoUnitKinds, ModuleDefinitionOfAChannel) {
    IoTestApp app;
    app.AddAnalogModule(true, 2201, 2);
    app.AddAnalogModule(false, 4001, 2);
    app.AddDigitalModule(true, 601, 4);
    app.AddDigitalModule(false, 701, 4);
    app.AddSerialModule(7, 2);
    // Turns a missing definition into -1, so found and missing ones can be compared in the same
    // way.
    auto idOf = [](const NxIoModuleDefinition* definition) { return definition ? definition->GetId() : -1; };

    // The paired analog kind: channel 5 with 2 channels per module is on module 2.
    auto paired = MakeUnit<NxAnalogIoUnit>(W2(0x4000), 16, 8);
    paired->SetModuleSlot(2, AnalogInput(), 2201);
    paired->SetModuleSlot(3, AnalogOutput(), 4001);
    // Channel 6 is the first on module 3 (6 / 2), where the slot's output mask leads to definition
    // 4001.
    EXPECT_EQ(idOf(paired->GetChannelDefinition(5)), 2201);
    EXPECT_EQ(idOf(paired->GetChannelDefinition(6)), 4001);
    EXPECT_EQ(idOf(paired->GetChannelDefinition(0)), -1);  // empty slot
    EXPECT_EQ(idOf(paired->GetChannelDefinition(16)), -1); // outside

    auto analog = MakeUnit<NxAnalogIoUnit>(W2(0x1000), 16, 16);
    analog->SetModuleSlot(5, AnalogInput(), 2201);
    // The slot of channel 5 is filled, but this analog kind does not take a channel's definition
    // from it.
    EXPECT_EQ(idOf(analog->GetChannelDefinition(5)), -1);

    auto rack = MakeUnit<NxDigitalIoUnit>(W2(0x2000), 16, 4);
    rack->SetModuleSlot(1, DigitalOutput(), 701);
    // With 16 channels on 4 modules, channel 6 is on module 6 / 4 = 1.
    EXPECT_EQ(idOf(rack->GetChannelDefinition(6)), 701);
    auto brain = MakeUnit<NxDigitalIoUnit>(W2(0x1), 16, 16);
    brain->SetModuleSlot(6, DigitalOutput(), 701);
    EXPECT_EQ(idOf(brain->GetChannelDefinition(6)), -1);

    // Four channels per module: channels 1, 5, 9 and 13 are on modules 0, 1, 2 and 3. Each slot's
    // mask selects the list that is searched, whether analog, digital or serial.
    auto mixed = MakeUnit<NxDigitalAnalogIoUnit>(W2(0x10), 64, 16);
    mixed->SetModuleSlot(0, AnalogOutput(), 4001);
    mixed->SetModuleSlot(1, DigitalInput(), 601);
    mixed->SetModuleSlot(2, W1(0x400), 7);
    mixed->SetModuleSlot(3, DigitalOutput(), 601); // looked up in the output list
    EXPECT_EQ(idOf(mixed->GetChannelDefinition(1)), 4001);
    EXPECT_EQ(idOf(mixed->GetChannelDefinition(5)), 601);
    EXPECT_EQ(idOf(mixed->GetChannelDefinition(9)), 7);
    // Definition 601 exists only as an input, so the output list has no match.
    EXPECT_EQ(idOf(mixed->GetChannelDefinition(13)), -1);
}

// Asks whether the points already on a channel's module fix it as input (direction 0) or output
// (direction 1). The channel asked about may differ from the one that holds the point.
TEST(IoUnitKinds, PointsOnAModuleFixItsDirection) {
    IoTestApp app;
    auto input = MakePoint(AnalogInput(), 1, 1, 3, -1, "AI");
    auto output = MakePoint(AnalogOutput(), 2, 1, 3, -1, "AO");
    auto digitalOut = MakePoint(DigitalOutput(), 3, 1, 5, -1, "DO");
    app.Store(*input);
    app.Store(*output);
    app.Store(*digitalOut);
    struct Case {
        const char* name;
        std::unique_ptr<NxIoUnit> unit;
        int direction;
        int channel;
        int expected;
    };
    auto analogWith = [](int pointId, const NxTypeMask& kind) {
        auto unit = MakeUnit<NxAnalogIoUnit>(W2(0x8), 4, 4);
        // With -1 the channel stays empty, and an empty module fixes neither direction.
        if (pointId != -1)
            unit->SetChannelSlot(3, kind, pointId);
        return unit;
    };
    auto rack = MakeUnit<NxDigitalIoUnit>(W2(0x2000), 16, 4);
    rack->SetChannelSlot(5, DigitalOutput(), 3);
    auto paired = MakeUnit<NxAnalogIoUnit>(W2(0x4000), 16, 8);
    paired->SetChannelSlot(3, AnalogInput(), 1);
    auto mixed = MakeUnit<NxDigitalAnalogIoUnit>(W2(0x10), 64, 16);
    mixed->SetChannelSlot(1, AnalogOutput(), 2); // looked up with the slot's own mask
    auto missing = MakeUnit<NxAnalogIoUnit>(W2(0x8), 4, 4);
    missing->SetChannelSlot(3, AnalogInput(), 99); // not found: no input

    // Each case owns its unit through a unique_ptr, so the cases are moved in one by one; an
    // initializer list would have to copy them.
    std::vector<Case> cases;
    cases.push_back({"AnalogInputAsked", analogWith(1, AnalogInput()), 0, 3, 1});
    cases.push_back({"AnalogInputNotOutput", analogWith(1, AnalogInput()), 1, 3, 0});
    cases.push_back({"AnalogOutput", analogWith(2, AnalogOutput()), 1, 3, 1});
    cases.push_back({"AnalogOutputNotInput", analogWith(2, AnalogOutput()), 0, 3, 0});
    cases.push_back({"AnalogNothingInput", analogWith(-1, NxTypeMask()), 0, 3, 0});
    cases.push_back({"AnalogNothingOutput", analogWith(-1, NxTypeMask()), 1, 3, 0});
    // The point is on channel 5 and the question is about channel 6. With 4 channels per module
    // both are on module 1, so the output there answers for the whole module.
    cases.push_back({"RackOutputOnChannel5", std::move(rack), 1, 6, 1});
    cases.push_back({"PairedAnalogNeverFixes", std::move(paired), 0, 3, 0});
    // Channels 1 and 2 share module 0 in the same way.
    cases.push_back({"MixedOutput", std::move(mixed), 1, 2, 1});
    cases.push_back({"MissingItemCountsAsOutput", std::move(missing), 1, 3, 1});
    for (const Case& c : cases)
        EXPECT_EQ(c.unit->ModuleHasDirection(c.direction, c.channel), c.expected) << c.name;
    // The first rack was moved into the cases, so the opposite direction needs a new one.
    auto rackAgain = MakeUnit<NxDigitalIoUnit>(W2(0x2000), 16, 4);
    rackAgain->SetChannelSlot(5, DigitalOutput(), 3);
    EXPECT_EQ(rackAgain->ModuleHasDirection(0, 6), 0);
    // The base and the kinds outside the rule answer 0.
    auto brain = MakeUnit<NxDigitalIoUnit>(W2(0x1), 16, 16);
    brain->SetChannelSlot(5, DigitalOutput(), 3);
    EXPECT_EQ(brain->ModuleHasDirection(1, 5), 0);
}

TEST(IoUnitKinds, ExtendedPointDeclaration) {
    IoTestApp app;
    app.AddDigitalModule(true, 1210, 32, 2);
    // Puts item 5 on one channel and leaves the module slots empty, so the answer can come only
    // from the kind, the channel and the point's mask.
    auto withPointOn = [](NxTypeMask kind, int channel, const NxTypeMask& pointKind) {
        auto unit = MakeUnit<NxDigitalAnalogIoUnit>(kind, 64, 16);
        unit->SetChannelSlot(channel, pointKind, 5);
        return unit->UsesExtendedPointDeclaration();
    };
    EXPECT_EQ(withPointOn(W2(0x10), 40, DigitalInput()), 1); // upper half
    EXPECT_EQ(withPointOn(W2(0x10), 20, DigitalInput()), 0); // lower half
    EXPECT_EQ(withPointOn(W2(0x10), 40, AnalogInput()), 0);  // not digital
    EXPECT_EQ(withPointOn(W2(0x10000000), 63, DigitalOutput()), 1);
    EXPECT_EQ(withPointOn(W2(0x20), 40, DigitalInput()), 0); // not a kind of that test
    // From here the mask is empty, which shows that these kinds answer 1 whatever the point is.
    EXPECT_EQ(withPointOn(W2(0x40000000), 0, NxTypeMask()), 1);
    EXPECT_EQ(withPointOn(W2(0x100), 0, NxTypeMask()), 1);
    EXPECT_EQ(withPointOn(W2(0x08000000), 0, NxTypeMask()), 1); // the newer family
    EXPECT_EQ(withPointOn(W2(0, 2), 0, NxTypeMask()), 1);       // the remote family
    auto classTwo = MakeUnit<NxDigitalAnalogIoUnit>(W2(0x20), 64, 16);
    // Definition 1210 was added as class 2. That is enough for kind 0x20, where a digital point on
    // channel 40 was not.
    classTwo->SetModuleSlot(3, DigitalInput(), 1210);
    EXPECT_EQ(classTwo->UsesExtendedPointDeclaration(), 1);
    EXPECT_EQ(MakeUnit<NxDigitalIoUnit>(W2(0x1), 16, 16)->UsesExtendedPointDeclaration(), 0);
    EXPECT_EQ(MakeUnit<NxAnalogIoUnit>(W2(0x8), 4, 4)->UsesExtendedPointDeclaration(), 0);
}

} // namespace
