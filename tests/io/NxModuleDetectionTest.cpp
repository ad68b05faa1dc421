// The module detection against the fake I/O unit: the check word, the classification of the
// module ids into the empty slots, the modules' points, and the loopback address.

#include "IoTestSupport.h"

#include "database/NxControllerList.h"
#include "database/NxVintraController.h"
#include "io/discovery/NxControllerDefinitionSeam.h"
#include "io/discovery/NxModuleDetection.h"
#include "iounit/NxFakeIoUnit.h"

#include <cmath>
#include <cstring>

namespace io_test {
namespace {

constexpr uint32_t kNewerModuleUnit = 0x04000000;
constexpr uint32_t kModuleIds = 0xF0100000u;

// The controller definitions: the record of "C1" names the address, others are not defined.
class FakeControllerDefinitions : public NxControllerDefinitionSeam {
public:
    // Gives a record of 512 zero bytes with the address text at kAddressOffset. The fill must come
    // first: it makes the room that memcpy writes into, and its zeros end the text.
    int ReadCDef(const NxLumenString& name, std::vector<uint8_t>& record) override {
        if (name != "C1")
            return kNotDefined;
        record.assign(512, 0);
        std::memcpy(record.data() + kAddressOffset, address.data(), address.size());
        return 0;
    }
    std::string address = "127.0.0.1";
};

class ModuleDetectionTest : public ::testing::Test {
protected:
    // Prepares a detection that succeeds, so a test changes only what it is about. The unit's
    // address is the loopback, where the fake listens, and this is why a defined active controller
    // is needed as well. The check word 0x101 is one that detection accepts.
    ModuleDetectionTest() {
        unit = MakeUnit(W2(kNewerModuleUnit), 1024, 16, 1, "U1");
        unit->SetHostname("127.0.0.1");
        unit->SetEthernetPort(static_cast<uint16_t>(fake.TcpPort()));
        // Far above any delay of the fake unit, which answers every read.
        unit->SetCommunicationTimeout(9.9f);
        // Occupies position 1 before the unit is stored; detection must neither read that module's
        // id nor replace the slot.
        unit->SetModuleSlot(1, DigitalOutput(), 0x90000011);
        app.Store(*unit);
        NxSetControllerDefinitions(&definitions);
        app.Document().GetControllerList()->AddTail(std::make_unique<NxVintraController>("C1", "engine"));
        app.Document().SetActiveController(app.Document().GetControllerList()->GetTail());
        fake.SetQuadlet(0xF0300020u, 0x101);
        // One id for each position from 0. The id at position 1 lies behind the occupied slot and
        // must not be used, and 0x1 at position 6 matches no known kind.
        const uint32_t ids[] = {0x5000001A, 0x5000001B, 0x6000002A, 0xF000002B, 0x90000010, 0x08000030, 0x1};
        for (uint32_t position = 0; position < std::size(ids); ++position)
            fake.SetQuadlet(kModuleIds + 0x3000 * position, ids[position]);
    }
    // The seam was given a pointer to a member of this fixture, so it is reset before that member
    // is destroyed.
    ~ModuleDetectionTest() override { NxSetControllerDefinitions(nullptr); }

    // The addresses read, in order.
    std::vector<uint32_t> Reads() {
        std::vector<uint32_t> addresses;
        for (const auto& request : fake.Requests())
            if (request.code == 5)
                addresses.push_back(request.address);
        return addresses;
    }

    IoTestApp app;
    NxFakeIoUnit fake;
    FakeControllerDefinitions definitions;
    std::unique_ptr<NxDigitalAnalogIoUnit> unit;
};

TEST_F(ModuleDetectionTest, ClassifiesTheModuleIdsIntoTheEmptySlots) {
    EXPECT_EQ(NxModuleDetection::DetectModules(*unit, /*withPoints=*/0, "%1_%3%4"), 5)
        << "the id of no known kind at position 6 is not counted";
    // Two words of the unit come first, then the module ids, 2 + 15 = 17 reads. Positions 7 to 15
    // were given no id but are still asked.
    std::vector<uint32_t> expectedReads = {0xF0300004u, 0xF0300020u, kModuleIds};
    for (uint32_t position = 2; position < 16; ++position)
        expectedReads.push_back(kModuleIds + 0x3000 * position);
    EXPECT_EQ(Reads(), expectedReads) << "the occupied position 1 is not read";

    // A slot's text is its id in signed decimal, then the two words of its kind in hex: 0x5000001A
    // shows as 1342177306/40000000.0. The unknown module at position 6 leaves its slot empty,
    // -1/0.0.
    const std::vector<std::string> moduleSlots = {
        SlotText(unit->GetModuleSlot(0)), SlotText(unit->GetModuleSlot(1)), SlotText(unit->GetModuleSlot(2)),
        SlotText(unit->GetModuleSlot(3)), SlotText(unit->GetModuleSlot(4)), SlotText(unit->GetModuleSlot(5)),
        SlotText(unit->GetModuleSlot(6)), SlotText(unit->GetModuleSlot(7))};
    EXPECT_EQ(moduleSlots,
              (std::vector<std::string>{"1342177306/40000000.0", "-1879048175/10000000.0", "1610612778/0.1",
                                        "-268435413/40000000.0", "-1879048176/10000000.0", "134217776/0.400",
                                        "-1/0.0", "-1/0.0"}));
    EXPECT_TRUE(app.Document().IsModified());
    EXPECT_TRUE(app.Document().GetNeedsCompile());
}

TEST_F(ModuleDetectionTest, CreatesPointsOrClearsTheChannelsOfUnpointedModules) {
    app.AddNewerModule(0x5000001A, 4);
    // Position 2 owns the channels 64 x 2 = 128 to 191. They start with ids 628 to 691, so finding
    // -1 in all 64 shows that detection cleared them.
    for (int channel = 128; channel < 192; ++channel)
        unit->SetChannelSlot(channel, AnalogInput(), 500 + channel);
    EXPECT_EQ(NxModuleDetection::DetectModules(*unit, /*withPoints=*/1, "%1_%3%4"), 5);
    int cleared = 0;
    for (int channel = 128; channel < 192; ++channel)
        cleared += unit->GetChannelSlot(channel)->m_nId == -1;
    EXPECT_EQ(cleared, 64);
    // Looks at the stored unit and not at `unit`, so the change must have been saved. The text is
    // compared from the slash on, as the test does not fix the new point's id.
    std::unique_ptr<NxIoUnit> stored = app.FindUnit(1);
    EXPECT_EQ(SlotText(stored->GetChannelSlot(3)).substr(SlotText(stored->GetChannelSlot(3)).find('/')),
              "/40000000.0");
    std::unique_ptr<NxLumenItem> point;
    // Channel 3 of module 0 gets this name from the pattern "%1_%3%4".
    app.GetDataDude().FindItemByName(point, NxLumenString("di_0003"), DigitalInput(), NxScopeStrategy, -1);
    EXPECT_TRUE(point);
}

TEST_F(ModuleDetectionTest, AWrongCheckWordStopsBeforeAnyModuleRead) {
    fake.SetQuadlet(0xF0300020u, 0x102);
    EXPECT_EQ(NxModuleDetection::DetectModules(*unit, 1, "%1_%3%4"), -1);
    // The check word is the second read, so a wrong one ends the detection before the first module
    // id.
    EXPECT_EQ(Reads(), (std::vector<uint32_t>{0xF0300004u, 0xF0300020u}));
    EXPECT_FALSE(app.Document().IsModified());
}

TEST_F(ModuleDetectionTest, LoopbackAddressNeedsTheActiveControllersDefinition) {
    definitions.address = "127.0.0.1";
    // The fake definitions do not know C2, so ReadCDef() returns kNotDefined; without an active
    // controller there is no name to look up. Both cases return -1, each with its own message,
    // before any request goes to the unit.
    app.Document().GetControllerList()->AddTail(std::make_unique<NxVintraController>("C2", "engine"));
    app.Document().SetActiveController(app.Document().GetControllerList()->GetTail());
    EXPECT_EQ(NxModuleDetection::DetectModules(*unit, 0, "%1"), -1);
    app.Document().SetActiveController(nullptr);
    EXPECT_EQ(NxModuleDetection::DetectModules(*unit, 0, "%1"), -1);
    EXPECT_EQ(
        app.Messages().Texts(),
        (std::vector<std::string>{
            "The active controller definition cannot be accessed. Since the address of the I/O Unit is "
            "configured to be the loopback adapter, automatic detection of modules cannot be done at this "
            "time.",
            "This strategy does not have an active controller configured. Since the address of the I/O Unit "
            "is configured to be the loopback adapter, automatic detection of modules cannot be done at this "
            "time."}));
    EXPECT_TRUE(fake.Requests().empty());
}

TEST(ModuleDetectionTimeoutTest, IsTheCommunicationTimeOutInRoundedMillisecondsNeverZero) {
    struct Row {
        const char* name;
        float seconds;
        uint32_t ms;
    };
    // 0.0004 s is 0.4 ms, which rounds to 0 and is raised to 1. Zero, negative seconds and NaN
    // also end at 1.
    const Row rows[] = {{"halfSecond", 0.5f, 500},  {"fraction", 1.5f, 1500}, {"whole", 9.0f, 9000},
                        {"belowOneMs", 0.0004f, 1}, {"zero", 0.0f, 1},        {"negative", -2.0f, 1},
                        {"notANumber", NAN, 1},     {"smallest", 0.001f, 1}};
    for (const Row& row : rows)
        EXPECT_EQ(NxModuleDetection::DetectionTimeoutMs(row.seconds), row.ms) << row.name;
}

TEST(ModuleClassificationTest, FirstMatchingTestWins) {
    struct Row {
        uint32_t id;
        uint32_t w0;
        uint32_t w1;
        bool classified;
    };
    // Ids can share bits, so the order of the tests matters: 0x5000001A and 0x6000002A both
    // contain 0x40000000, but the first gives word 0 = 0x40000000 and the second word 1 = 0x1.
    const Row rows[] = {{0x5000001A, 0x40000000, 0, true}, {0x90000010, 0x10000000, 0, true},
                        {0xD0000000, 0x40000000, 0, true}, {0x6000002A, 0, 0x1, true},
                        {0xA0000001, 0, 0x2, true},        {0x08000030, 0, 0x400, true},
                        {0x00000001, 0, 0, false}};
    for (const Row& row : rows) {
        // Fresh for each id, so an id that is not classified must leave both words 0.
        NxTypeMask kind;
        EXPECT_EQ(NxModuleDetection::ClassifyModuleId(row.id, kind), row.classified) << std::hex << row.id;
        EXPECT_EQ(kind.GetWord(0), row.w0) << std::hex << row.id;
        EXPECT_EQ(kind.GetWord(1), row.w1) << std::hex << row.id;
    }
}

} // namespace
} // namespace io_test
