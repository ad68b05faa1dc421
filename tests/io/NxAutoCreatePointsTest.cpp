// The automatic creation of a module's points and serial channels, and the definitions of a
// module slot.

#include "IoTestSupport.h"

#include "items/NxSerialChannel.h"

#include <algorithm>

namespace io_test {
namespace {

constexpr uint32_t kOlderModuleUnit = 0x10; // module-based, mixed: 64 channels in 16 modules

// Each test starts with a fresh strategy holding unit 1, HUB1, whose 64 channels in 16 modules
// give four channels to a module, so the module at position p begins at channel 4 * p. A test
// fills a module, runs AutoCreatePoints on the unit object, then reads the result back from the
// strategy.
class AutoCreatePointsTest : public ::testing::Test {
protected:
    AutoCreatePointsTest() {
        app.AddDigitalModule(true, 10, 4);
        app.AddDigitalModule(true, 605, 4);
        app.AddSerialModule(5, 2);
        unit = MakeUnit(W2(kOlderModuleUnit), 64, 16, 1, "HUB1");
        // Storing the unit lets the tests check the result through app.FindUnit(1), apart from the
        // object they call.
        app.Store(*unit);
    }
    // Sets the slot in memory and then writes the unit to the strategy, so both agree on the
    // module before AutoCreatePoints runs.
    void FillModule(int position, const NxTypeMask& kind, int code) {
        unit->SetModuleSlot(position, kind, code);
        app.GetDataDude().UpdateItem(*unit, nullptr, 0, NxScopeStrategy, -1, 0, 0);
    }
    // The names of the items of the kind in the strategy, with their channels.
    std::vector<std::string> Items(const NxTypeMask& kind) {
        // The names stay in the order of the strategy's iteration, and the tests compare whole
        // vectors, so that order is part of what they check.
        std::vector<std::string> names;
        std::unique_ptr<NxLumenItem> item;
        // Only items of exactly the kind.
        for (app.GetDataDude().GetFirstItem(item, kind, NxScopeStrategy, -1, 1); item;
             app.GetDataDude().GetNextItem(item, kind, NxScopeStrategy, -1, 1)) {
            // Points and serial channels are reached through separate casts to get their channel;
            // an item that is neither would show up as "@-1".
            int channel = -1;
            if (auto* point = dynamic_cast<NxIoPoint*>(item.get()))
                channel = point->GetChannel();
            else if (auto* serial = dynamic_cast<NxSerialChannel*>(item.get()))
                channel = serial->GetChannel();
            names.push_back(item->GetName() + "@" + std::to_string(channel));
        }
        return names;
    }

    IoTestApp app;
    // Declared after app, so it is destroyed before it.
    std::unique_ptr<NxDigitalAnalogIoUnit> unit;
};

TEST_F(AutoCreatePointsTest, NamesThePointsOfAModuleFromTheFormat) {
    FillModule(2, DigitalInput(), 10);
    // For the first channel the format gives "di", "HUB1", "02" for the module and "00" for the
    // channel within it. In the unit that is channel 2 * 4 + 0 = 8.
    EXPECT_EQ(unit->AutoCreatePoints(2, "%1_%2_%3%4"), 1);
    EXPECT_EQ(Items(DigitalInput()), (std::vector<std::string>{"di_HUB1_0200@8", "di_HUB1_0201@9",
                                                               "di_HUB1_0202@10", "di_HUB1_0203@11"}));
    std::unique_ptr<NxIoUnit> stored = app.FindUnit(1);
    // An id of -1 marks a channel slot without a point, so all four slots of the module must have
    // been filled in the stored unit.
    for (int channel = 8; channel < 12; ++channel)
        EXPECT_NE(stored->GetChannelSlot(channel)->m_nId, -1) << channel;
    // One reference on the unit for each of the four points created.
    EXPECT_EQ(stored->GetReferenceCount(), 4);
    EXPECT_EQ(app.Messages().Count(), 0u);
}

TEST_F(AutoCreatePointsTest, IdsInTheFormatKeepNamesOfTwoModulesApart) {
    FillModule(2, DigitalInput(), 10);
    FillModule(3, DigitalInput(), 10);
    // The format has neither module nor channel in it, so only the id from %5 keeps the eight
    // names apart.
    EXPECT_EQ(unit->AutoCreatePoints(2, "%1ABC%5"), 1);
    EXPECT_EQ(unit->AutoCreatePoints(3, "%1ABC%5"), 1);
    const std::vector<std::string> names = Items(DigitalInput());
    ASSERT_EQ(names.size(), 8u);
    // The ids are not known beforehand, so only the start of each name is compared.
    for (const std::string& name : names)
        EXPECT_EQ(name.rfind("diABC", 0), 0u) << name;
    EXPECT_EQ(app.Messages().Count(), 0u);
}

TEST_F(AutoCreatePointsTest, ConflictingNamesAreSkippedWithOneMessage) {
    // The existing point is an output while the new ones are inputs: a name conflicts across
    // kinds, and Items(DigitalInput()) does not list the existing point.
    auto existing = MakePoint(DigitalOutput(), 900, 1, 40, -1, "di_HUB1_0201");
    app.Store(*existing);
    FillModule(2, DigitalInput(), 10);
    // The result is 1 although one point is skipped, so callers learn of a conflict from the
    // message, not from the return value.
    EXPECT_EQ(unit->AutoCreatePoints(2, "%1_%2_%3%4"), 1);
    EXPECT_EQ(Items(DigitalInput()),
              (std::vector<std::string>{"di_HUB1_0200@8", "di_HUB1_0202@10", "di_HUB1_0203@11"}));
    EXPECT_EQ(
        app.Messages().Texts(),
        std::vector<std::string>{"One or more points had a conflicting name and could not be autocreated."});

    // A name that is no item name, and a reserved word, count as conflicts too.
    app.Messages().Clear();
    FillModule(3, DigitalInput(), 10);
    EXPECT_EQ(unit->AutoCreatePoints(3, "%1 %4"), 1);
    EXPECT_EQ(unit->AutoCreatePoints(3, "if"), 1);
    // Each call fails for all four channels yet adds a single message, so two calls leave two.
    EXPECT_EQ(app.Messages().Count(), 2u);
    EXPECT_EQ(Items(DigitalInput()).size(), 3u);
}

TEST_F(AutoCreatePointsTest, SerialModulesGetChannelsWithABlankDescription) {
    FillModule(4, NxSerialChannel::Kind(), 5);
    // Position 4 begins at channel 16, and the serial module has two channels, hence 16 and 17.
    EXPECT_EQ(unit->AutoCreatePoints(4, "%1_%2_%3%4"), 1);
    EXPECT_EQ(Items(NxSerialChannel::Kind()),
              (std::vector<std::string>{"ser_HUB1_0400@16", "ser_HUB1_0401@17"}));
    std::unique_ptr<NxLumenItem> item;
    app.GetDataDude().FindItemByName(item, NxLumenString("ser_HUB1_0401"), NxSerialChannel::Kind(),
                                     NxScopeStrategy, -1);
    auto* serial = dynamic_cast<NxSerialChannel*>(item.get());
    ASSERT_TRUE(serial);
    EXPECT_EQ(serial->GetDescription(), " ");
    EXPECT_EQ(serial->GetTypeMask(), NxSerialChannel::Kind());
    EXPECT_EQ(serial->GetDefinitionId(), 5);
    // The id is assigned on creation, so the expected slot text is built from the channel that was
    // found.
    EXPECT_EQ(SlotText(app.FindUnit(1)->GetChannelSlot(17)), std::to_string(serial->GetId()) + "/0.400");
}

TEST_F(AutoCreatePointsTest, ModuleOfEvenChannelsAndModulesOfNoPointKind) {
    FillModule(5, DigitalInput(), 605);
    EXPECT_EQ(unit->AutoCreatePoints(5, "%1_%3%4"), 1);
    // Definition 605 gets points only on the first and third channel of the module. Position 5
    // begins at 20, which gives 20 and 22, and the names keep the gap: 00 and 02.
    EXPECT_EQ(Items(DigitalInput()), (std::vector<std::string>{"di_0500@20", "di_0502@22"}));

    // Neither a mask that is no point kind nor a position never filled is an error: both calls
    // return 1 and the unit still uses just the two channels from above.
    FillModule(6, W1(0x80), 10);
    EXPECT_EQ(unit->AutoCreatePoints(6, "%1_%3%4"), 1);
    EXPECT_EQ(unit->AutoCreatePoints(7, "%1_%3%4"), 1) << "empty slot";
    EXPECT_EQ(app.FindUnit(1)->CountUsedChannels(), 2);

    app.CloseStrategy();
    // The same call that succeeded before returns 0 once no strategy is open.
    EXPECT_EQ(unit->AutoCreatePoints(5, "%1_%3%4"), 0);
}

TEST_F(AutoCreatePointsTest, AnalogInputDefinitionFollowsTheChannelMask) {
    // Module number 7 in two definitions (channels 0-1, 2-3), then another module.
    const char* const lines[] = {
        "0x0C;20;7;0;FFFFFFFF;0;AM: first;V;-10;-10;10;10;4;3;0;0;0;0;0;Voltage",
        "0x0C;21;7;0;FFFFFFFF;0;AM: second;V;-10;-10;10;10;4;C;0;0;0;0;0;Voltage",
        "0x0C;22;8;0;FFFFFFFF;0;AM: other;V;-10;-10;10;10;4;10;0;0;0;0;0;Voltage",
    };
    // The mask field of the lines is hexadecimal: 3 has bits 0 and 1, C has bits 2 and 3, and 10
    // has bit 4.
    for (const char* line : lines) {
        auto definition = std::make_unique<NxAnalogModuleDefinition>();
        ASSERT_EQ(definition->ParseRecordLine(line), 1) << line;
        app.Lists().m_AnalogInputs.Add(std::move(definition));
    }
    // The slot names definition 20 throughout, yet channels 2 and 3 must yield 21, which shares
    // its module number. Channel 4 yields 20 and not 22, which belongs to module number 8.
    const NxIoSlot slot{AnalogInput(), 20};
    struct Row {
        int channel;
        int expectedId;
    };
    for (const Row row : {Row{0, 20}, Row{2, 21}, Row{3, 21}, Row{4, 20}}) {
        std::string kind = "unchanged";
        const NxDigitalModuleDefinition* digital = nullptr;
        const NxAnalogModuleDefinition* analog = nullptr;
        const NxSerialModuleDefinition* serial = nullptr;
        const NxTLMModuleDefinition* newer = nullptr;
        unit->GetSlotDefinitions(slot, row.channel, kind, digital, analog, serial, newer);
        EXPECT_EQ(kind, "ai");
        ASSERT_TRUE(analog) << row.channel;
        EXPECT_EQ(analog->GetId(), row.expectedId) << "channel " << row.channel;
    }
    // The starting values serve as markers: for a mask that is no point kind, the kind text must
    // keep its value and the analog pointer must stay null.
    std::string kind = "unchanged";
    const NxDigitalModuleDefinition* digital = nullptr;
    const NxAnalogModuleDefinition* analog = nullptr;
    const NxSerialModuleDefinition* serial = nullptr;
    const NxTLMModuleDefinition* newer = nullptr;
    unit->GetSlotDefinitions(NxIoSlot{W1(0x80), 20}, 0, kind, digital, analog, serial, newer);
    EXPECT_EQ(kind, "unchanged");
    EXPECT_FALSE(analog);
}

} // namespace
} // namespace io_test
