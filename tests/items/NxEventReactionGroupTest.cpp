// The event/reaction group: stored forms, controller code, copy in place and restore; names
// that cannot be written into controller code, for the three items that belong to a unit.

#include "UnitItemsTestSupport.h"

#include "core/NxGoldenBytes.h"
#include "items/NxDeletedItemList.h"

using namespace unit_items_test;

namespace {

// Builds the expected archive by hand from the derived class inwards: the group's unit id and
// block limits first, then the item part with its type mask, then the object part with name and
// id. The schema number in the first class header is all that varies, because schemas 1 and 2 lay
// out the group's fields alike.
NxGoldenBytes GroupArchive(uint16_t schema) {
    NxGoldenBytes b;
    b.NewClass(schema, "NxEventReactionGroup").I32(kDigitalUnit).U8(240).U8(255);
    b.NewClass(4, "NxLumenItem")
        .Str(" ")
        .U8(0)
        .I32(1)
        .NewClass(3, "NxTypeMask")
        .Mask(0, 0x80, 0, 0, 0)
        .I32(-1);
    b.NewClass(2, "NxLumenObject").Str("G16").I32(41).I32(0);
    return b;
}

} // namespace

TEST(EventReactionGroup, StoredForms) {
    UnitItemsApp app;
    auto group = UnitItemsApp::MakeGroup(41, "G16", kDigitalUnit, 240, 255);
    EXPECT_EQ(group->GetTypeMask(), W1(0x80));
    EXPECT_EQ(Store(*group), GroupArchive(2).Get());
    for (uint16_t schema : {1, 2}) {
        SCOPED_TRACE(schema);
        auto loaded = Load<NxEventReactionGroup>(GroupArchive(schema).Get());
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->GetUnitId(), kDigitalUnit);
        EXPECT_EQ(loaded->GetFirstEventReaction(), 240);
        EXPECT_EQ(loaded->GetLastEventReaction(), 255);
    }

    const std::vector<uint8_t> bytes = ToRecord(*group, NxEventReactionGroup::kRecordSize);
    Record expected(NxEventReactionGroup::kRecordSize);
    // The group's own record fields start at 212: four bytes of unit id, then one byte for each
    // block limit at 216 and 217. 255 is the highest position such a byte can hold.
    expected.Head("G16", 41, 0, W1(0x80)).I32(212, kDigitalUnit).U8(216, 240).U8(217, 255);
    EXPECT_EQ(FirstDifference(bytes, expected.Bytes()), -1);
    NxEventReactionGroup loaded(bytes);
    EXPECT_EQ(ToRecord(loaded, NxEventReactionGroup::kRecordSize), bytes);
}

TEST(EventReactionGroup, ControllerCode) {
    UnitItemsApp app;
    app.StoreStrategy();
    auto group = UnitItemsApp::MakeGroup(42, "G2", kDigitalUnit, 32, 47);
    group->SetSecurity(1);
    // Pass 4 enables the group although no event/reaction sits in its block.
    const std::pair<int, const char*> passes[] = {
        {2, "32 %U1 1 E/RGroup )G2\n"}, {3, ")G2 ,\n"}, {4, ")G2 ENABLE\n"}, {1, ""}, {5, ""}};
    // A pass with nothing to write still answers 1, so empty text with a result of 1 is success,
    // as for passes 1 and 5.
    for (const auto& [pass, text] : passes) {
        const PassOutput output = RunPass(*group, pass);
        EXPECT_EQ(output.result, 1) << pass;
        EXPECT_EQ(output.text, text) << pass;
    }
    // Without its unit the group cannot be declared: nothing is written and the compile stops.
    group->SetUnitId(99);
    const PassOutput missing = RunPass(*group, 2);
    EXPECT_EQ(missing.result, 0);
    EXPECT_EQ(missing.text, "");
    // This writer was given no target, so the line that pass 3 has to write fails and the group
    // answers 0.
    NxTextFileWriter closed;
    EXPECT_EQ(group->WriteControllerCode(closed, 3), 0);
}

TEST(EventReactionGroup, CopyInPlaceAndRestore) {
    UnitItemsApp app;
    app.StoreStrategy();
    auto edited = UnitItemsApp::MakeGroup(kGroup, "G1", kDigitalUnit, 0, 15);
    ASSERT_EQ(app.GetDataDude().UpdateItem(*edited, nullptr, 0, NxScopeStrategy, -1, 0, 0), 1);
    auto stored = app.Find(kGroup, W1(0x80));
    auto* group = dynamic_cast<NxEventReactionGroup*>(stored.get());
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetLastEventReaction(), 15);

    // The restore gives the unit one reference, bringing it back from the deleted items.
    group->CheckOwningUnit(1);
    EXPECT_EQ(app.RefCount(kDigitalUnit, W2(0xFFFF733F, 7)), 1);
    app.Document().AddDeletedItem(app.Remove(kDigitalUnit, W2(0xFFFF733F, 7)));
    group->CheckOwningUnit(1);
    // The unit keeps the count of 1 it had when it was removed, and the second restore adds one
    // more, which gives 2.
    EXPECT_EQ(app.RefCount(kDigitalUnit, W2(0xFFFF733F, 7)), 2);
    EXPECT_EQ(app.Document().GetDeletedItems().GetCount(), 0u);
    EXPECT_EQ(group->QueryOwningUnit(0, -1), 0);
}

TEST(UnitItemCode, NamesThatCannotBeWrittenStopTheCompile) {
    UnitItemsApp app;
    app.StoreStrategy();
    auto eventReaction = UnitItemsApp::MakeEr(DigitalEr(), 33, "BAD NAME", kDigitalUnit, 0);
    auto group = UnitItemsApp::MakeGroup(43, "BAD NAME", kDigitalUnit, 0, 15);
    auto loop = std::make_unique<NxPidLoop>();
    loop->SetName("BAD NAME");
    // The passes listed are ones that write the item's name: 1 and 3 for an event/reaction, 2 and
    // 4 for a group, 3 for a loop. The raw pointers rely on the owners above living through the
    // loop.
    const std::pair<NxLumenItem*, int> cases[] = {{eventReaction.get(), 1},
                                                  {eventReaction.get(), 3},
                                                  {group.get(), 2},
                                                  {group.get(), 4},
                                                  {loop.get(), 3}};
    for (const auto& [item, pass] : cases) {
        SCOPED_TRACE(pass);
        // Clearing here makes the later count of one message hold per case. The text has to stay
        // empty as well, so the name must be checked before any part of the line is written.
        app.Messages().Clear();
        const PassOutput output = RunPass(*item, pass);
        EXPECT_EQ(output.result, 0);
        EXPECT_EQ(output.text, "");
        ASSERT_EQ(app.Messages().Count(), 1u);
        EXPECT_NE(app.Messages().Last().text.find("\"BAD NAME\" is not a valid name"), std::string::npos);
    }
}
