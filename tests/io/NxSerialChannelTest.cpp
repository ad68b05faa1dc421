// The serial channel: its stored forms, its declaration on both unit families and its editor
// entry points.

#include "IoCodeTestSupport.h"

#include "items/NxSerialChannel.h"

namespace io_test {
namespace {

constexpr uint32_t kOlderModuleUnit = 0x10;       // module-based, mixed
constexpr uint32_t kNewerModuleUnit = 0x04000000; // the newer module family

class SerialChannelTest : public ::testing::Test {
protected:
    // A unit of 64 channels in 16 modules (4 per module) with the module at position 2.
    void StoreUnit(uint32_t kindW2, int moduleCode) {
        auto unit = MakeUnit(W2(kindW2), 64, 16, 1, "U1");
        // A code of -1 leaves the module position empty, which the editor test needs in order to
        // see the position being filled.
        if (moduleCode != -1)
            unit->SetModuleSlot(2, NxSerialChannel::Kind(), moduleCode);
        app.Store(*unit);
    }
    // Id 7 and unit 1 are the same in every channel made here, so storing or updating one
    // addresses the same item. With 4 channels per module, the default channel 9 = 2 * 4 + 1 lies
    // in the module at position 2, the one StoreUnit fills.
    static NxSerialChannel Channel(int definitionId, int channel = 9) {
        NxSerialChannel serial;
        serial.SetName("S1");
        serial.SetId(7);
        serial.SetTypeMask(NxSerialChannel::Kind());
        serial.SetOwningUnitId(1);
        serial.SetChannel(channel);
        serial.SetDefinitionId(definitionId);
        return serial;
    }

    IoTestApp app;
};

TEST_F(SerialChannelTest, RecordNormalisesOldDefinitionCodesAndArchiveKeepsThem) {
    Record record(NxSerialChannel::kRecordSize);
    // The three fields behind the item head are the owning unit (212), the definition (216) and
    // the channel (220). Code 12 is an old definition code that the record constructor replaces
    // with 0x08000028.
    record.Head("S1", 7, 0, NxSerialChannel::Kind()).I32(212, 1).I32(216, 12).I32(220, 9);
    const NxSerialChannel loaded(record.Bytes());
    EXPECT_EQ(loaded.GetOwningUnitId(), 1);
    EXPECT_EQ(loaded.GetDefinitionId(), 0x08000028);
    EXPECT_EQ(loaded.GetChannel(), 9);

    // Writing the loaded channel gives the new code, not the 12 it was read from, and leaves the
    // other bytes as they were; -1 means that no byte differs.
    Record expected = record;
    expected.I32(216, 0x08000028);
    EXPECT_EQ(FirstDifference(ToRecord(loaded, NxSerialChannel::kRecordSize), expected.Bytes()), -1);

    // The archive path does no such replacement: 12 goes in and 12 comes back.
    const NxSerialChannel stored = Channel(12);
    std::unique_ptr<NxSerialChannel> reloaded = Load<NxSerialChannel>(Store(stored));
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->GetDefinitionId(), 12);
    EXPECT_EQ(reloaded->GetChannel(), 9);
    EXPECT_EQ(reloaded->GetOwningUnitId(), 1);
    EXPECT_EQ(reloaded->GetName(), "S1");

    // The channel field fills bytes 220 to 223, so a record needs 224 bytes. One byte less must
    // throw instead of reading past the end.
    EXPECT_THROW(NxSerialChannel(std::span<const uint8_t>(record.Bytes().data(), 223)), std::out_of_range);
}

TEST_F(SerialChannelTest, CopiesThroughTheDatabaseUpdate) {
    StoreUnit(kOlderModuleUnit, 5);
    NxSerialChannel serial = Channel(5);
    app.Store(serial);
    // Same id and kind as the stored channel but another definition and channel number, so the
    // update has to carry the serial channel's own fields over, not just those of the item base.
    NxSerialChannel edited = Channel(6, 10);
    ASSERT_EQ(app.GetDataDude().UpdateItem(edited, nullptr, 0, NxScopeStrategy, -1, 0, 0), 1);
    std::unique_ptr<NxLumenItem> found = app.Find(7, NxSerialChannel::Kind());
    auto* copy = dynamic_cast<NxSerialChannel*>(found.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetDefinitionId(), 6);
    EXPECT_EQ(copy->GetChannel(), 10);
}

TEST_F(SerialChannelTest, DeclaresItselfOnBothUnitFamilies) {
    app.AddSerialModule(5, 4); // module number 0xC0, second code word 0x10
    app.AddNewerModule(0x08000030, 4);

    StoreUnit(kOlderModuleUnit, 5);
    NxSerialChannel older = Channel(5);
    // On the older family both code words come from the module definition found by the channel's
    // code 5. The 1 and 2 that follow agree with channel 9 being the second channel of the module
    // at position 2.
    EXPECT_EQ(CodeLines(older, 2),
              std::vector<std::string>{" 4 $000000C0 SERCHANL  0.0000 $00000010  1  2 %U1 0 POINT.TNG @S1"});
    EXPECT_EQ(CodeLines(older, 3), std::vector<std::string>{"~S1 ,"});
    int result = 0;
    // A pass with nothing to write still has to answer 1, since 0 means failure.
    EXPECT_EQ(RunCode(older, 5, &result), "");
    EXPECT_EQ(result, 1);

    // Starts with empty item lists, because the second unit reuses id 1 and must not meet the
    // older one.
    app.GetDataDude().SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
    StoreUnit(kNewerModuleUnit, 0x08000030);
    NxSerialChannel newer = Channel(0x08000028);
    // On the newer family the first word is the module code in the unit's slot and the second is
    // the channel's own definition id.
    EXPECT_EQ(CodeLines(newer, 2),
              std::vector<std::string>{" 4 $08000030 SERCHANL  0.0000 $08000028  1  2 %U1 0 POINT.TNG @S1"});
}

TEST_F(SerialChannelTest, DeclarationFailsWithoutUnitOrDefinition) {
    app.AddSerialModule(5, 4);
    // Starts at 1, so that the 0 expected after the first run has to come from the call.
    int result = 1;
    NxSerialChannel noUnit = Channel(5);
    EXPECT_EQ(RunCode(noUnit, 2, &result), "");
    EXPECT_EQ(result, 0) << "no unit";

    StoreUnit(kOlderModuleUnit, 5);
    // Only code 5 has a serial module definition. The unit exists and its module is known, but the
    // channel's own code 6 finds nothing.
    NxSerialChannel noSerialModule = Channel(6);
    RunCode(noSerialModule, 2, &result);
    EXPECT_EQ(result, 0) << "no serial module definition";

    app.GetDataDude().SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
    // No newer module was added to the definitions in this test, so the code in the unit's slot
    // leads nowhere.
    StoreUnit(kNewerModuleUnit, 0x08000031);
    NxSerialChannel noNewerModule = Channel(0x08000028);
    RunCode(noNewerModule, 2, &result);
    EXPECT_EQ(result, 0) << "no newer-family module definition";
}

TEST_F(SerialChannelTest, EditorEntryPointsRecordTheChannelOnTheUnit) {
    StoreUnit(kOlderModuleUnit, -1);
    ScriptedIoHooks& hooks = app.Hooks();
    struct Notify : NxIoUnitChangeNotify {
        void OnIoUnitChanged(int unitId) override { changed.push_back(unitId); }
        std::vector<int> changed;
    } notify;

    // Out of range and cancelled: nothing asked or nothing recorded.
    EXPECT_EQ(NxSerialChannel::AddWithDialog(NxSerialChannel::Kind(), 5, 1, 64, &notify), -1);
    // Unit 2 doesn't exist. Like channel 64 on a unit whose channels end at 63, this is turned
    // down before the editor opens, as the empty call list shows.
    EXPECT_EQ(NxSerialChannel::AddWithDialog(NxSerialChannel::Kind(), 5, 2, 9, &notify), -1);
    EXPECT_TRUE(hooks.m_calls.empty());
    EXPECT_EQ(NxSerialChannel::AddWithDialog(NxSerialChannel::Kind(), 5, 1, 9, &notify), -1);
    ASSERT_EQ(hooks.m_calls.size(), 1u);
    EXPECT_EQ(hooks.m_calls[0].editor, "serial");
    EXPECT_EQ(hooks.m_calls[0].addMode, 1);
    // A new channel has no id yet, so the editor gets -1, with the module code the caller asked
    // for as the option.
    EXPECT_EQ(hooks.m_calls[0].pointId, -1);
    EXPECT_EQ(hooks.m_calls[0].option, 5);

    // OK: the editor stored the channel; the unit records it with the module chosen.
    hooks.m_answer = 1;
    hooks.m_resultId = 7;
    hooks.m_moduleCode = 6;
    // Stands in for the editor's own work: the channel has to be in the database when the dialog
    // call goes on to record id 7 on the unit.
    hooks.m_onOk = [&] {
        NxSerialChannel stored = Channel(6);
        app.Store(stored);
    };
    EXPECT_EQ(NxSerialChannel::AddWithDialog(NxSerialChannel::Kind(), 5, 1, 9, &notify), 7);
    EXPECT_EQ(notify.changed, std::vector<int>{1});
    std::unique_ptr<NxIoUnit> unit = app.FindUnit(1);
    EXPECT_EQ(SlotText(unit->GetChannelSlot(9)), "7/0.400");
    // The module slot takes code 6, which the editor returned, not the 5 that was passed in.
    EXPECT_EQ(SlotText(unit->GetModuleSlot(2)), "6/0.400");
    EXPECT_EQ(unit->GetReferenceCount(), 1);

    // Editing records it again and gives back the reference that takes.
    hooks.m_onOk = nullptr;
    NxSerialChannel channel = Channel(6);
    EXPECT_EQ(channel.EditWithDialog(1, 9), 7);
    EXPECT_EQ(hooks.m_calls.back().addMode, 0);
    EXPECT_EQ(hooks.m_calls.back().pointId, 7);
    // When editing, the option comes from the channel's own definition, 6.
    EXPECT_EQ(hooks.m_calls.back().option, 6);
    // Without giving one reference back, each edit would raise the count although the unit holds
    // the same single channel.
    EXPECT_EQ(app.FindUnit(1)->GetReferenceCount(), 1);

    EXPECT_EQ(channel.EditWithDialog(1, -1), -1);
    // A missing unit gives 0, while a bad channel number or a cancelled editor gives -1.
    EXPECT_EQ(channel.EditWithDialog(2, 9), 0);
    hooks.m_answer = 2;
    EXPECT_EQ(channel.EditWithDialog(1, 9), -1);
}

} // namespace
} // namespace io_test
