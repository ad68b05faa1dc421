// The geometry of a unit's channels and module slots, and the slot maintenance that keeps the
// tables in step with the points.

#include "IoTestSupport.h"

#include <gtest/gtest.h>

using namespace io_test;

namespace {

// Checks how a unit maps channels to module positions and how its channel and module tables change
// as points are attached, detached, rebuilt or widened. Table-driven cases cover the division of
// channels over modules and the partner channel of two-channel items; single tests cover module
// counts, out-of-range channels and the repair of module slots. Most set up module definitions or
// points in an IoTestApp first, because the units look those up by id. The last tests also follow
// a widened rack into the stored points, which keep their own channel number.
struct GeometryCase {
    const char* name;
    NxTypeMask kind;
    int channels;
    int modules;
    int channel;
    int perModule;
    int module;
    int inModule;
};

class Geometry : public ::testing::TestWithParam<GeometryCase> {};

// The place follows from channels per module = channels / modules. For 512 channels on 16 modules
// that is 32, so channel 37 lies on module 37 / 32 = 1 at place 37 % 32 = 5.
TEST_P(Geometry, ChannelsModulesAndPlaces) {
    const GeometryCase& c = GetParam();
    IoTestApp app;
    auto unit = MakeUnit(c.kind, c.channels, c.modules);
    EXPECT_EQ(unit->GetChannelsPerModule(), c.perModule);
    EXPECT_EQ(unit->GetModuleOfChannel(c.channel), c.module);
    EXPECT_EQ(unit->GetChannelInModule(c.channel), c.inModule);
    // Four channels per module is the widest that still counts as not wide.
    EXPECT_EQ(unit->HasWideModules(), c.perModule > 4);
}

// Both -1 and 512 are outside a 512-channel unit, but the place within the module is -1 for the
// first and 0 for the second, so only the module position tells that a channel is out of range.
// With 4 channels on 16 modules the integer division gives 0 channels per module, and the unit is
// treated as having no geometry.
INSTANTIATE_TEST_SUITE_P(Units, Geometry,
                         ::testing::Values(
                             // A unit that is not module-based has one channel per module.
                             GeometryCase{"NotModuleBased", W2(0x1), 16, 16, 7, 1, 7, 0},
                             GeometryCase{"ModuleBased512By16", W2(0x40000000), 512, 16, 37, 32, 1, 5},
                             GeometryCase{"RemoteFamily", W2(0, 1), 12, 1, 11, 12, 0, 11},
                             GeometryCase{"ChannelBelowZero", W2(0x40000000), 512, 16, -1, 32, -1, -1},
                             GeometryCase{"ChannelAtCount", W2(0x40000000), 512, 16, 512, 32, -1, 0},
                             // Without module positions there is no geometry, and nothing divides by zero.
                             GeometryCase{"NoModules", W2(0x40000000), 512, 0, 3, 0, -1, -1},
                             GeometryCase{"ModuleCountPendingRebuild", W2(0x10), 64, -1, 3, 0, -1, -1},
                             GeometryCase{"FewerChannelsThanModules", W2(0x10), 4, 16, 3, 0, -1, -1}),
                         [](const ::testing::TestParamInfo<GeometryCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(IoUnitModules, ChannelCountFreeClassAndCounts) {
    IoTestApp app;
    // The last argument is the module class that GetModuleClass reports below: 1 for definition
    // 601 and 2 for definition 1210.
    app.AddDigitalModule(true, 601, 4, 1);
    app.AddDigitalModule(true, 1210, 32, 2);
    app.AddAnalogModule(false, 4001, 2);
    app.AddSerialModule(7, 2);
    // A 64-channel legacy rack widened: 16 modules of 32 channels.
    auto unit = MakeUnit(W2(0x10), 512, 16);
    unit->SetModuleSlot(0, DigitalInput(), 601);
    unit->SetModuleSlot(1, DigitalInput(), 1210);
    unit->SetModuleSlot(2, AnalogOutput(), 4001);
    unit->SetModuleSlot(3, W1(0x400), 7);
    unit->SetModuleSlot(4, DigitalInput(), 999); // no such definition
    // With 32 channels per module, channel 33 is on module 1, which is why only that row has a
    // point and is not free.
    unit->SetChannelSlot(33, DigitalInput(), 12);
    unit->SetChannelSlot(34, DigitalInput(), -1); // a mask without an id counts for nothing

    const struct {
        int module;
        int channels;
        bool free;
        int moduleClass;
        int points;
    } rows[] = {
        {0, 4, true, 1, 0},   // a module without items on its channels is free
        {1, 32, false, 2, 1}, // a point on channel 33
        {2, 2, true, 2, 0},   // analog modules are class 2
        {3, 2, true, 0, 0},   // serial module
        {4, 0, true, 0, 0},   // unknown definition
        {5, 0, true, 0, 0},   // empty slot
        {16, 0, false, 0, 0}, // outside the positions
        {-1, 0, false, 0, 0},
    };
    // The channel count comes from the module definition, not from the 32 positions the rack
    // reserves, so module 0 reports 4. A position outside the table is not free, while an empty
    // slot is.
    for (const auto& row : rows) {
        SCOPED_TRACE("module " + std::to_string(row.module));
        EXPECT_EQ(unit->GetModuleChannelCount(row.module), row.channels);
        EXPECT_EQ(unit->GetModuleClass(row.module), row.moduleClass);
        EXPECT_EQ(unit->CountPointsInModule(row.module), row.points);
        EXPECT_EQ(unit->IsModuleFree(row.module), row.free);
    }
    // Channel 2 is on module 0 (2 / 32 = 0), so one item there is enough to take the module.
    unit->SetChannelSlot(2, DigitalInput(), 5);
    EXPECT_FALSE(unit->IsModuleFree(0));

    // Channels 33 and 2 count; channel 34 has a mask but no id.
    EXPECT_EQ(unit->CountUsedChannels(), 2);
    // Slots 0 to 4 count as used, including slot 4 whose definition 999 does not exist.
    EXPECT_EQ(unit->CountUsedModules(), 5);
    EXPECT_TRUE(unit->HasClassTwoModule());
    EXPECT_TRUE(unit->UsesAnalogModules());
    // Slots 1 and 2 held the class 2 modules, and slot 2 also held the only analog one. Both must
    // be replaced before the two answers turn false.
    unit->SetModuleSlot(1, DigitalInput(), 601);
    unit->SetModuleSlot(2, W1(0x400), 7);
    EXPECT_FALSE(unit->HasClassTwoModule());
    EXPECT_FALSE(unit->UsesAnalogModules());
}

TEST(IoUnitModules, NewerAndRemoteFamiliesCountFromTheirDefinitions) {
    IoTestApp app;
    app.AddNewerModule(0x60000024, 8);
    app.AddRemoteUnitType(12);
    auto newer = MakeUnit(W2(0x04000000), 512, 8);
    newer->SetModuleSlot(0, AnalogInput(), 0x60000024);
    newer->SetModuleSlot(1, AnalogInput(), 0x60000099);
    // The definition's 8 channels are reported, although 512 channels on 8 modules would leave
    // room for 64 on each.
    EXPECT_EQ(newer->GetModuleChannelCount(0), 8);
    EXPECT_EQ(newer->GetModuleChannelCount(1), 0); // definition missing
    EXPECT_TRUE(newer->HasClassTwoModule());
    EXPECT_TRUE(newer->UsesAnalogModules());

    auto remote = MakeUnit(W2(0, 1), 12, 1);
    EXPECT_EQ(remote->GetModuleChannelCount(0), 12); // the unit's own definition, whatever the slot
    auto otherRemote = MakeUnit(W2(0, 2), 12, 1);
    EXPECT_EQ(otherRemote->GetModuleChannelCount(0), 0);
}

// ---- Attaching and detaching ----

struct SlotScenario {
    const char* name;
    NxTypeMask unitKind;
    // The steps run on a fresh 16-channel unit with 16 modules, after the test has added its three
    // digital definitions.
    std::function<void(NxIoUnit&)> steps;
    std::vector<std::string> channels; // slots 3 to 7 afterwards
    // Counts successful attaches less detaches, not occupied channels: one two-channel item fills
    // two slots but adds one reference.
    int references;
};

class Slots : public ::testing::TestWithParam<SlotScenario> {};

// Runs a scenario's steps and compares the slots as text. An entry gives the item id and its mask,
// so 9/40000000.0 is digital input 9, 9/10000000.0 is digital output 9, 9/0.1 is analog input 9,
// and -1/0.0 is an empty slot.
TEST_P(Slots, AttachAndDetachKeepPartnersInStep) {
    const SlotScenario& s = GetParam();
    IoTestApp app;
    app.AddDigitalModule(true, 2, 2);  // a two-channel module
    app.AddDigitalModule(true, 1, 1);  // a one-channel module
    app.AddDigitalModule(false, 3, 2); // a two-channel output module
    auto unit = MakeUnit<NxDigitalIoUnit>(s.unitKind, 16, 16);
    s.steps(*unit);
    std::vector<std::string> channels;
    // The window reaches past the channels used by the steps, so a write to a wrong neighbour
    // shows up as well.
    for (int channel = 3; channel <= 7; ++channel)
        channels.push_back(SlotText(unit->GetChannelSlot(channel)));
    EXPECT_EQ(channels, s.channels);
    EXPECT_EQ(unit->GetRefCount(), s.references);
}

// Being at namespace scope, it can be used by the step lambdas below without a capture.
const NxTypeMask kIn = DigitalInput();

INSTANTIATE_TEST_SUITE_P(
    Scenarios, Slots,
    ::testing::Values(SlotScenario{"TwoChannelDefinitionFillsTheNextChannel",
                                   W2(0x1),
                                   [](NxIoUnit& u) { u.AttachPoint(kIn, 9, 4, 2); },
                                   {"-1/0.0", "9/40000000.0", "9/40000000.0", "-1/0.0", "-1/0.0"},
                                   1},
                      SlotScenario{"DetachEmptiesBoth",
                                   W2(0x1),
                                   [](NxIoUnit& u) {
                                       u.AttachPoint(kIn, 9, 4, 2);
                                       // The detach is given the same two-channel definition as
                                       // the attach; that is how the partner on channel 5 is found
                                       // and emptied along with channel 4.
                                       u.DetachPoint(kIn, 4, 2);
                                   },
                                   {"-1/0.0", "-1/0.0", "-1/0.0", "-1/0.0", "-1/0.0"},
                                   0},
                      SlotScenario{"OneChannelDefinitionFreesTheOldPartner",
                                   W2(0x1),
                                   [](NxIoUnit& u) {
                                       u.AttachPoint(kIn, 9, 4, 2);
                                       // Channel 4 still holds item 9 from the two-channel attach.
                                       // The one-channel definition takes channel 5 alone and
                                       // empties channel 4, but the reference of the first attach
                                       // is kept, which gives 2.
                                       u.AttachPoint(kIn, 9, 5, 1);
                                   },
                                   {"-1/0.0", "-1/0.0", "9/40000000.0", "-1/0.0", "-1/0.0"},
                                   2},
                      SlotScenario{"PartnerOfAnotherItemStays",
                                   W2(0x1),
                                   [](NxIoUnit& u) {
                                       u.AttachPoint(kIn, 8, 4, 1);
                                       // Channel 4 belongs to item 8 here. A partner is freed only
                                       // when it holds the same item, so it stays.
                                       u.AttachPoint(kIn, 9, 5, 1);
                                   },
                                   {"-1/0.0", "8/40000000.0", "9/40000000.0", "-1/0.0", "-1/0.0"},
                                   2},
                      // A module-based unit keeps a two-channel item on its own channel.
                      SlotScenario{"ModuleBasedUnitTakesOneChannel",
                                   W2(0x2000),
                                   [](NxIoUnit& u) { u.AttachPoint(kIn, 9, 4, 2); },
                                   {"-1/0.0", "9/40000000.0", "-1/0.0", "-1/0.0", "-1/0.0"},
                                   1},
                      SlotScenario{"SetModuleAtHasNoPartnerRules",
                                   W2(0x1),
                                   [](NxIoUnit& u) { u.SetModuleAt(kIn, 9, 4, 2); },
                                   {"-1/0.0", "9/40000000.0", "-1/0.0", "-1/0.0", "-1/0.0"},
                                   1},
                      SlotScenario{"OutputDefinitionsComeFromTheOutputList",
                                   W2(0x1),
                                   [](NxIoUnit& u) { u.AttachPoint(DigitalOutput(), 9, 6, 3); },
                                   {"-1/0.0", "-1/0.0", "-1/0.0", "9/10000000.0", "9/10000000.0"},
                                   1},
                      SlotScenario{"AnalogItemsHaveNoPartner",
                                   W2(0x1),
                                   [](NxIoUnit& u) { u.AttachPoint(AnalogInput(), 9, 4, 2); },
                                   {"-1/0.0", "9/0.1", "-1/0.0", "-1/0.0", "-1/0.0"},
                                   1}),
    [](const ::testing::TestParamInfo<SlotScenario>& info) { return std::string(info.param.name); });

TEST(IoUnitSlots, ModuleSlotTakesTheFirstItemOnly) {
    IoTestApp app;
    auto unit = MakeUnit(W2(0x40000000), 512, 16);
    // With 32 channels per module, channels 33 and 34 share module 1. The first attach fills the
    // empty module slot with 4001, and the second leaves it alone although it brings definition
    // 601.
    unit->AttachPoint(AnalogInput(), 5, 33, 4001);
    unit->AttachPoint(DigitalInput(), 6, 34, 601);
    EXPECT_EQ(SlotText(unit->GetModuleSlot(1)), "4001/0.1");
    // A unit that is not module-based empties the module slot of the channel on detach.
    auto legacy = MakeUnit<NxDigitalIoUnit>(W2(0x1), 16, 16);
    // With 16 channels on 16 modules, channel 7 has module slot 7 to itself, so detaching its
    // point can empty the slot without affecting another channel.
    legacy->AttachPoint(DigitalInput(), 5, 7, 1);
    EXPECT_EQ(SlotText(legacy->GetModuleSlot(7)), "1/40000000.0");
    legacy->DetachPoint(DigitalInput(), 7, 1);
    EXPECT_EQ(SlotText(legacy->GetModuleSlot(7)), "-1/0.0");
}

TEST(IoUnitSlots, ChannelsOutsideTheTableAreRefused) {
    IoTestApp app;
    app.AddDigitalModule(true, 2, 2);
    auto unit = MakeUnit<NxDigitalIoUnit>(W2(0x1), 16, 16);
    // The table holds channels 0 to 15, so 16 is the first one past its end.
    for (int channel : {-1, 16, 1000}) {
        SCOPED_TRACE(channel);
        EXPECT_EQ(unit->AttachPoint(kIn, 9, channel, 2), 0);
        EXPECT_EQ(unit->SetModuleAt(kIn, 9, channel, 2), 0);
        EXPECT_EQ(unit->DetachPoint(kIn, channel, 2), 0);
    }
    // The last channel's two-channel partner lies outside: only the channel is taken.
    EXPECT_EQ(unit->AttachPoint(kIn, 9, 15, 2), 1);
    // One channel and one reference also show that the refused calls above left nothing behind.
    EXPECT_EQ(unit->CountUsedChannels(), 1);
    EXPECT_EQ(unit->GetRefCount(), 1);
    // A unit whose channel count was set without its table holds nothing.
    NxDigitalIoUnit bare;
    // SetNumPts changes the count without creating slots, so a check against the count alone would
    // let channel 3 through.
    bare.SetNumPts(16);
    EXPECT_EQ(bare.AttachPoint(kIn, 9, 3, 2), 0);
    EXPECT_EQ(bare.GetRefCount(), 0);
}

// ---- Module slot repair and widening ----

TEST(IoUnitRebuild, NewerAndRemoteFamiliesTranslateOldCodes) {
    IoTestApp app;
    // Both families follow the same rule: a known old code is replaced by its newer id, and a code
    // the table does not know stays as it is.
    for (NxTypeMask kind : {W2(0, 1), W2(0x08000000)}) {
        auto unit = MakeUnit(kind, 64, 4);
        unit->SetModuleSlot(0, AnalogInput(), 3050);
        unit->SetModuleSlot(1, AnalogInput(), 3016);
        unit->SetModuleSlot(2, AnalogInput(), 2012); // a merged id is not this table's
        unit->SetModuleSlot(3, AnalogInput(), 3988);
        // The argument 0 asks for no rebuild from the points, yet the codes are still translated.
        unit->RebuildModuleSlots(0);
        EXPECT_EQ(unit->GetModuleSlot(0)->m_nId, 0x60000021);
        EXPECT_EQ(unit->GetModuleSlot(1)->m_nId, 3016);
        EXPECT_EQ(unit->GetModuleSlot(2)->m_nId, 2012);
        EXPECT_EQ(unit->GetModuleSlot(3)->m_nId, 3988);
    }
}

// Each module slot takes its definition from a stored point on one of its channels. With 32
// channels per module, channels 3, 33 and 66 decide modules 0, 1 and 2.
TEST(IoUnitRebuild, RebuildsTheModuleTableFromThePoints) {
    IoTestApp app;
    auto analog = MakePoint(AnalogInput(), 4, 1, 33, 2201, "A");
    auto digital = MakePoint(DigitalOutput(), 5, 1, 66, 1210, "D");
    auto paired = MakePoint(W0(0x40000002), 6, 1, 3, 605, "Q");
    app.Store(*analog);
    app.Store(*digital);
    app.Store(*paired);
    auto unit = MakeUnit(W2(0x10), 512, 16);
    unit->SetChannelSlot(33, AnalogInput(), 4);
    // Channel 64 is the first on module 2. Its item cannot be found, so the search has to go on to
    // channel 66 and its definition 1210.
    unit->SetChannelSlot(64, AnalogInput(), 77); // not in the database: the next channel decides
    unit->SetChannelSlot(66, DigitalOutput(), 5);
    unit->SetChannelSlot(3, W0(0x40000002), 6);
    unit->SetModuleSlot(5, DigitalInput(), -1); // normalised

    // With 0 the slots stay as they are, even slot 5, which has a mask but no id.
    unit->RebuildModuleSlots(0); // nothing asks for it
    EXPECT_EQ(SlotText(unit->GetModuleSlot(1)), "-1/0.0");
    EXPECT_EQ(SlotText(unit->GetModuleSlot(5)), "-1/40000000.0");

    unit->RebuildModuleSlots(1);
    // Channel 3 is the only channel in use on module 0 and is emptied by the same call, so the
    // module must still get definition 605 from it.
    EXPECT_EQ(SlotText(unit->GetModuleSlot(0)), "605/40000002.0");
    EXPECT_EQ(SlotText(unit->GetModuleSlot(1)), "2201/0.1");
    EXPECT_EQ(SlotText(unit->GetModuleSlot(2)), "1210/10000000.0");
    EXPECT_EQ(SlotText(unit->GetModuleSlot(5)), "-1/0.0");
    // Odd channels holding the paired digital kind are emptied; even ones stay.
    EXPECT_EQ(SlotText(unit->GetChannelSlot(3)), "-1/0.0");
}

TEST(IoUnitRebuild, WidensA64ChannelRackAndMovesItsPoints) {
    IoTestApp app;
    auto unit = MakeUnit(W2(0x10), 64, 16);
    app.Store(*unit);
    for (auto [id, channel] : {std::pair{1, 5}, std::pair{2, 63}}) {
        auto point = MakePoint(DigitalInput(), id, 1, channel, 601, id == 1 ? "A" : "B");
        app.Store(*point);
        unit->AttachPoint(DigitalInput(), id, channel, 601);
    }
    // Each point keeps its module and its place on it while the module grows from 4 to 32
    // channels. Channel 5 is module 1, place 1, and moves to 1 * 32 + 1 = 33; channel 63 is module
    // 15, place 3, and moves to 15 * 32 + 3 = 483.
    EXPECT_EQ(unit->ConvertTo512Channels(), 1);
    EXPECT_EQ(unit->GetNumPts(), 512);
    EXPECT_EQ(unit->CountUsedChannels(), 2);
    EXPECT_EQ(unit->GetChannelSlot(33)->m_nId, 1);
    EXPECT_EQ(unit->GetChannelSlot(483)->m_nId, 2);
    // The stored points must carry the new channel too, or they would disagree with the unit's
    // slots.
    EXPECT_EQ(app.FindPoint(1, DigitalInput())->GetChannel(), 33);
    EXPECT_EQ(app.FindPoint(2, DigitalInput())->GetChannel(), 483);
    // Only a 64-channel unit of those kinds is widened.
    EXPECT_EQ(unit->ConvertTo512Channels(), 0);
    auto other = MakeUnit(W2(0x40000000), 64, 16);
    EXPECT_EQ(other->ConvertTo512Channels(), 0);
    EXPECT_EQ(other->GetNumPts(), 64);
}

TEST(IoUnitRebuild, WideningTheSlotsAloneLeavesTheStoredPointsUntilTheyAreWritten) {
    IoTestApp app;
    auto unit = MakeUnit(W2(0x10), 64, 16);
    app.Store(*unit);
    auto point = MakePoint(DigitalInput(), 1, 1, 5, 601, "A");
    app.Store(*point);
    unit->AttachPoint(DigitalInput(), 1, 5, 601);
    // This step changes only the unit in memory. The stored point keeps channel 5 until
    // WriteWidenedChannels is called, so an edit can still be dropped between the two.
    EXPECT_EQ(unit->WidenChannelSlots(), 1);
    EXPECT_EQ(unit->GetChannelSlot(33)->m_nId, 1);
    EXPECT_EQ(app.FindPoint(1, DigitalInput())->GetChannel(), 5) << "a refused edit must not move points";
    unit->WriteWidenedChannels();
    EXPECT_EQ(app.FindPoint(1, DigitalInput())->GetChannel(), 33);
}

} // namespace
