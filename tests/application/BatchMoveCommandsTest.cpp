// The batch commands that move modules and points, and the unit kinds a point can live on.

#include "io/IoTestSupport.h"

#include "application/NxBatchIoMoves.h"
#include "core/BatchMessageService.h"
#include "definitions/NxAnalogModuleDefinition.h"
#include "definitions/NxIoUnitAddressDefinition.h"
#include "io/NxAnalogPoint.h"
#include "items/pid/NxPidLoop.h"

using namespace io_test;

namespace {

constexpr uint32_t kRackKind = 0x10;          // module-based, holds plain digital points
constexpr uint32_t kSecondGroupKind = 0x1000; // second unit group, refuses plain digital points
// The same numbers serve as the module code put in a unit's slot and as the definition id of the
// points, so a point and its module agree when both are given the same constant.
constexpr int kDigitalModule = 20;
constexpr int kQuadratureModule = 605;

// Two racks of 4 modules x 4 channels and a rack of the second group; digital input modules at
// U1 module 0 (points D0, D1 on channels 0, 1) and U1 module 1 (empty), analog modules on U1
// modules 2 and 3 (point A0 on channel 8).
class BatchMoveTest : public ::testing::Test {
protected:
    // The order matters: units must be stored before SetModule and Attach, because both look the
    // unit up and use the result unchecked. U2 module 0 holds a module but no points, which gives
    // the move tests an occupied destination.
    void SetUp() override {
        app.AddDigitalModule(true, kDigitalModule, 4);
        app.AddDigitalModule(true, kQuadratureModule, 4);
        // Definitions 30 and 31 share a type code and range, while 40 differs in code, range and
        // units. MovePointPlacesAndRetypes relies on this: moving from 30 to 31 keeps the scaling,
        // moving from 30 to 40 falls back to defaults.
        AddAnalog(30, 0x0C, 1, -10, 10, "V");
        AddAnalog(31, 0x0C, 2, -10, 10, "V");
        AddAnalog(40, 0x0D, 3, 0, 5, "mA");
        AddUnit(1, "U1", kRackKind);
        AddUnit(2, "U2", kRackKind);
        AddUnit(3, "U3", kSecondGroupKind);
        SetModule(1, 0, DigitalInput(), kDigitalModule);
        SetModule(1, 1, DigitalInput(), kDigitalModule);
        SetModule(1, 2, AnalogInput(), 30);
        SetModule(2, 0, DigitalInput(), kQuadratureModule);
        AddPoint(DigitalInput(), 100, "D0", 1, 0, kDigitalModule);
        AddPoint(DigitalInput(), 101, "D1", 1, 1, kDigitalModule);
        AddAnalogPoint(200, "A0", 1, 8, 30);
    }

    // Builds a definition by parsing a semicolon-separated record, so the field order must match
    // what ParseRecordLine reads. Each limit is written twice: low 0 and high 5 with units mA give
    // "mA;0;0;5;5". The list takes ownership of the parsed definition.
    void AddAnalog(int id, int code, int moduleNumber, int low, int high, const std::string& units) {
        auto definition = std::make_unique<NxAnalogModuleDefinition>();
        const std::string line = std::to_string(code) + ";" + std::to_string(id) + ";" +
                                 std::to_string(moduleNumber) + ";0;FFFFFFFF;0;AM: analog;" + units + ";" +
                                 std::to_string(low) + ";" + std::to_string(low) + ";" +
                                 std::to_string(high) + ";" + std::to_string(high) + ";4;F;0;0;0;0;0;Type";
        // A failed ASSERT leaves only this helper, not the calling test: the definition is then
        // missing from the list while the test runs on and reports further failures.
        ASSERT_EQ(definition->ParseRecordLine(line), 1) << line;
        app.Lists().m_AnalogInputs.Add(std::move(definition));
    }
    // The second group needs the analog unit class; other kinds use the default type of MakeUnit.
    // Each unit gets 16 channels at 4 per module, so module numbers run from 0 to 3.
    void AddUnit(int id, const char* name, uint32_t kind) {
        if (kind == kSecondGroupKind)
            app.Store(*MakeUnit<NxAnalogIoUnit>(W2(kind), 16, 4, id, name));
        else
            app.Store(*MakeUnit(W2(kind), 16, 4, id, name));
    }
    void Update(NxIoUnit& unit) {
        ASSERT_EQ(app.GetDataDude().UpdateItem(unit, nullptr, 0, NxScopeStrategy, -1, 0, 0), 1);
    }
    void SetModule(int unitId, int module, NxTypeMask mask, int code) {
        auto unit = app.FindUnit(unitId);
        unit->SetModuleSlot(module, mask, code);
        Update(*unit);
    }
    // Records the placement on both sides, since the unit's channel slot names the point and the
    // point names its unit and channel. Place compares the two, so a point stored without its slot
    // would show up there as a mismatch.
    void Attach(NxIoPoint& point) {
        auto unit = app.FindUnit(point.GetOwningUnitId());
        unit->AttachPoint(point.GetTypeMask(), point.GetId(), point.GetChannel(), point.GetDefinitionId());
        Update(*unit);
        app.Store(point);
    }
    void AddPoint(NxTypeMask kind, int id, const char* name, int unitId, int channel, int definition) {
        auto point = MakePoint(kind, id, unitId, channel, definition, name);
        Attach(*point);
    }
    void AddAnalogPoint(int id, const char* name, int unitId, int channel, int definition, int scaled = 1) {
        NxAnalogPoint point;
        point.SetName(name);
        point.SetId(id);
        point.SetTypeMask(AnalogInput());
        point.SetOwningUnitId(unitId);
        point.SetChannel(channel);
        point.SetDefinitionId(definition);
        point.SetScaled(scaled);
        // Readings and units are deliberately unlike those of module 40 (0 to 5 mA), so a test can
        // tell whether a move kept the point's own scaling or replaced it.
        point.SetReadings(-10, 0, 10, 100);
        point.SetUnits("%");
        Attach(point);
    }
    // Calls the command directly, with no command line to parse, and returns the batch error
    // number, 0 meaning success. A new message service is installed before each command.
    int Run(const char* command, const std::string& argument) {
        app.SetBatchMode(1);
        app.SetMessageService(std::make_unique<BatchMessageService>());
        app.RunBatchCommand(command, argument.c_str(), nullptr);
        return app.GetBatchErrorNumber();
    }
    // "<unit>:<channel>" of the point, and whether the unit's slot there holds it.
    std::string Place(int id, NxTypeMask mask) {
        auto point = app.FindPoint(id, mask);
        if (!point)
            return "missing";
        auto unit = app.FindUnit(point->GetOwningUnitId());
        NxTypeMask slotMask;
        int slotId = -1;
        unit->GetChannelItem(point->GetChannel(), slotMask, slotId);
        return std::to_string(point->GetOwningUnitId()) + ":" + std::to_string(point->GetChannel()) +
               (slotId == id ? "" : " (slot " + std::to_string(slotId) + ")");
    }
    // An empty channel gives -1, which is how the tests see that a moved point has released its
    // old slot.
    int SlotId(int unitId, int channel) {
        NxTypeMask mask;
        int id = -1;
        app.FindUnit(unitId)->GetChannelItem(channel, mask, id);
        return id;
    }
    int ModuleCode(int unitId, int module) {
        NxTypeMask mask;
        int code = -1;
        app.FindUnit(unitId)->GetModuleItem(module, mask, code);
        return code;
    }

    IoTestApp app;
};

// Each argument passes the checks before the one it aims at, so the number shows which step
// stopped the command. Some numbers cover two causes: 28 is both the same place and a taken
// destination, 36 both a module without points and a unit kind that refuses them.
TEST_F(BatchMoveTest, MoveModuleStepsInOrder) {
    struct Case {
        const char* name;
        std::string argument;
        int number;
    };
    const Case cases[] = {
        {"no source", ";0;U2;1", 20},
        {"unknown source", "X;0;U2;1", 24},
        {"no source module", "U1;;U2;1", 21},
        {"source module out", "U1;4;U2;1", 25},
        {"no destination", "U1;0;;1", 22},
        {"unknown destination", "U1;0;X;1", 26},
        {"no destination module", "U1;0;U2;", 23},
        {"destination module out", "U1;0;U2;-1", 27},
        {"same place", "U1;0;U1;0", 28},
        {"destination taken", "U1;0;U2;0", 28},
        {"source empty", "U1;3;U2;1", 29},
        {"no points", "U1;1;U2;1", 36},
        {"unit kind refuses", "U1;0;U3;1", 36},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run("/mm", c.argument), c.number) << c.name;
    EXPECT_EQ(Place(100, DigitalInput()), "1:0") << "nothing moved";
    // With an empty argument the first field is already missing, hence the same number as "no
    // source".
    EXPECT_EQ(Run("/mm", ""), 20);
}

// Points keep their position within the module: channel = module * 4 + position. D0 and D1, at
// positions 0 and 1, land on channels 12 and 13 of module 3, and D1 on 2 * 4 + 1 = 9 after the
// second move.
TEST_F(BatchMoveTest, MoveModuleCarriesItsPoints) {
    EXPECT_EQ(Run("/mm", "U1; 0; U2; 3"), 0);
    EXPECT_EQ(Place(100, DigitalInput()), "2:12");
    EXPECT_EQ(Place(101, DigitalInput()), "2:13");
    EXPECT_EQ(SlotId(1, 0), -1);
    EXPECT_EQ(ModuleCode(1, 0), -1);
    EXPECT_EQ(ModuleCode(2, 3), kDigitalModule);
    EXPECT_TRUE(app.Document().GetNeedsCompile());
    // Within the unit again.
    EXPECT_EQ(Run("/mm", "U2;3;U2;2"), 0);
    EXPECT_EQ(Place(101, DigitalInput()), "2:9");
}

TEST_F(BatchMoveTest, PidLoopsHoldTheirPointsOnTheUnit) {
    NxPidLoop loop;
    loop.SetName("Loop");
    loop.SetId(1);
    loop.SetTypeMask(W1(NxPidLoop::kNewerKind));
    // The loop's input is A0 (id 200), on U1 channel 8 and so in module 2. That reference blocks a
    // move to another unit, with 30 for the module command and 51 for the point command.
    loop.SetInputItem(PidSourceKind::Point, 200);
    app.Store(loop);
    EXPECT_EQ(Run("/mm", "U1;2;U2;3"), 30);
    EXPECT_EQ(Run("/mp", "U1;A0;U2;3;0"), 51);
    EXPECT_EQ(Run("/mm", "U1;2;U1;3"), 0) << "within the unit the loop keeps its point";
    EXPECT_EQ(Place(200, AnalogInput()), "1:12");
}

TEST_F(BatchMoveTest, MovePointStepsInOrder) {
    // Q carries the quadrature definition, though it sits in a plain digital module. Other takes
    // U2 channel 1, so channel 0 is free but its neighbour is not: that is the 60 case, while
    // position 1 of module 1 gives 59 for being odd.
    AddPoint(DigitalInput(), 102, "Q", 1, 2, kQuadratureModule);
    AddPoint(DigitalInput(), 103, "Other", 2, 1, kQuadratureModule);
    struct Case {
        const char* name;
        std::string argument;
        int number;
    };
    const Case cases[] = {
        {"no unit", ";D0;U1;1;0", 40},
        {"unknown unit", "X;D0;U1;1;0", 45},
        {"no point", "U1;;U1;1;0", 41},
        {"unknown point", "U1;Nope;U1;1;0", 46},
        {"unit that does not hold the point", "U2;D0;U1;1;0", 46},
        {"no destination", "U1;D0;;1;0", 42},
        {"unknown destination", "U1;D0;X;1;0", 47},
        {"no module", "U1;D0;U1;;0", 43},
        {"module out", "U1;D0;U1;4;0", 48},
        {"no channel", "U1;D0;U1;1;", 44},
        {"channel past the module", "U1;D0;U1;1;4", 49},
        {"channel taken", "U1;D0;U1;0;1", 50},
        {"unit kind refuses", "U1;D0;U3;0;0", 58},
        {"quadrature on an odd position", "U1;Q;U2;1;1", 59},
        {"quadrature beside a point", "U1;Q;U2;0;0", 60},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run("/mp", c.argument), c.number) << c.name;
    EXPECT_EQ(Place(100, DigitalInput()), "1:0") << "nothing moved";
    EXPECT_EQ(Place(102, DigitalInput()), "1:2");
}

TEST_F(BatchMoveTest, MovePointPlacesAndRetypes) {
    // Module 1, position 2 is channel 1 * 4 + 2 = 6. Only the point moves.
    EXPECT_EQ(Run("/mp", "U1;D0;U1;1;2"), 0);
    EXPECT_EQ(Place(100, DigitalInput()), "1:6");
    EXPECT_EQ(SlotId(1, 0), -1);
    EXPECT_TRUE(app.GetBatchMessage().empty());

    // An analog module of the same group and type code: the point takes that type silently.
    SetModule(1, 3, AnalogInput(), 31);
    EXPECT_EQ(Run("/mp", "U1;A0;U1;3;1"), 0);
    EXPECT_TRUE(app.GetBatchMessage().empty());
    auto point = app.FindPoint(200, AnalogInput());
    auto* analog = dynamic_cast<NxAnalogPoint*>(point.get());
    ASSERT_NE(analog, nullptr);
    EXPECT_EQ(analog->GetDefinitionId(), 31);
    EXPECT_EQ(analog->IsScaled(), 1);

    // None fits: moved with the module's defaults and the warning.
    SetModule(2, 1, AnalogInput(), 40);
    EXPECT_EQ(Run("/mp", "U1;A0;U2;1;0"), 0);
    EXPECT_EQ(
        app.GetBatchMessage(),
        "Warning! - The destination module does not allow that point type. \"A0\" was still moved, but its "
        "point type and scaling will be the defaults for the destination module.");
    // Look the point up again after the move and take the raw pointer from the new result; the
    // earlier one belongs to the previous lookup.
    point = app.FindPoint(200, AnalogInput());
    analog = dynamic_cast<NxAnalogPoint*>(point.get());
    EXPECT_EQ(Place(200, AnalogInput()), "2:4");
    EXPECT_EQ(analog->GetDefinitionId(), 40);
    EXPECT_EQ(analog->IsScaled(), 0);
    EXPECT_EQ(analog->GetUnits(), "mA");
    EXPECT_FLOAT_EQ(analog->GetUpperScaledReading(), 5.0f);
}

// The answer depends on the point's definition, its scaling and the unit asked about. Definition
// 30 gives W2(0x1008) for a scaled point on U4 but W2(0xFFFFFFFF) on U1, and points 201 and 202
// differ only in the scaled flag.
TEST_F(BatchMoveTest, UnitKindsForAPoint) {
    auto unit = app.FindUnit(1);
    struct Case {
        const char* name;
        int pointId;
        NxTypeMask mask;
        NxTypeMask expected;
    };
    app.AddUnitType("10", 16, 4);
    app.AddUnitType("2000000", 16, 4); // a unit kind that carries no feature points
    AddAnalog(1500, 0x0C, 1, -10, 10, "V");
    AddPoint(DigitalInput(), 110, "NoDefinition", 1, 4, 999);
    AddPoint(W0(0x40000001), 111, "Feature", 1, 5, kDigitalModule);
    AddAnalogPoint(201, "Scaled1500", 1, 9, 1500);
    AddAnalogPoint(202, "Unscaled1500", 1, 10, 1500, 0);
    AddUnit(4, "U4", kSecondGroupKind);
    AddAnalogPoint(203, "OnSecondGroup", 4, 0, 30);
    auto second = app.FindUnit(4);
    EXPECT_EQ(GetUnitKindsForPoint(*second, 203, AnalogInput()), W2(0x1008)) << "second group, scaled";
    // The plain digital mask 0xF1FF2337 contains 0x10 but not 0x1000, which agrees with the move
    // tests, where D0 may go to the racks and U3 refuses it. A missing point or definition yields
    // an empty mask.
    const Case cases[] = {
        {"digital feature point: the units that carry it", 111, W0(0x40000001), W2(0x10)},
        {"scaled analog 1500 on the third group", 201, AnalogInput(), W2(0xF0E84330)},
        {"unscaled analog 1500", 202, AnalogInput(), W2(0xFFFFFFFF)},
        {"plain digital input", 100, DigitalInput(), W2(0xF1FF2337)},
        {"digital point without a definition", 110, DigitalInput(), NxTypeMask()},
        {"missing point", 555, DigitalInput(), NxTypeMask()},
        {"analog below 1000 on the third group: every type of its code", 200, AnalogInput(), W2(0xFFFFFFFF)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetUnitKindsForPoint(*unit, c.pointId, c.mask), c.expected) << c.name;
}

} // namespace
