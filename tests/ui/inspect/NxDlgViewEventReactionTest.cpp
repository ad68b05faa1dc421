// The event/reaction view: what it resolves before it opens, the must-on/must-off display, the
// values of a record, and Apply against the fake engine.

#include "PointViewTestSupport.h"

#include "definitions/NxAnalogModuleDefinition.h"
#include "definitions/NxEventDefinition.h"
#include "definitions/NxReactionDefinition.h"
#include "fakes/ScriptedMessageService.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxLedControl.h"
#include "ui/controls/NxSysColors.h"
#include "ui/debug/QtDebugUiHooks.h"
#include "ui/inspect/NxDlgViewEventReaction.h"

#include <QTest>

#include <cstring>

namespace {

using View = NxDlgViewEventReaction;

// Definitions of the digital unit pair.
constexpr int kMomoEvent = 4, kAnalogEvent = 16, kCountEvent = 20, kFloatEvent = 22, kMaskKindEvent = 23;
// The numbers are the ids at the start of the record lines parsed in SetUp, so 3 is the line "Set
// Setpoint".
constexpr int kMomoReaction = 4, kOutputReaction = 1, kPidReaction = 3, kNothingReaction = 6;
// Items.
constexpr int kUnitId = 1, kLevelId = 10, kValveId = 11, kCounterId = 12, kLoopId = 20, kFlowId = 13;

// Red marks a clear bit's LED and a field in error, green a set bit's LED and a field such as
// "Scan" or "Yes".
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);

// SetUp gives the lists and the database everything an event/reaction can refer to. Item then
// builds one from ids, Open asks it for its view, and Put with Deliver feeds the view a record
// without the engine.
class EventReactionViewTest : public PointViewTest {
protected:
    void SetUp() override {
        PointViewTest::SetUp();
        m_app.GetUiHooks().SetDebug(std::make_unique<QtDebugUiHooks>());
        const int pair = NxDefinitionLists::DigitalUnitPair;
        // The last two fields describe the compare value: kind 2 shows as a whole number, 3 as a
        // float and 4 stands for masks. Events 20, 22 and 23 watch the same sort of point and
        // differ in this kind, which lets the tests compare how the value is shown.
        for (const char* line : {"4,4,1172007,Inputs Match Pattern,0,0, ,4, ",
                                 "16,16,1172007,Value Above Limit,1,3,&Point,3,&Limit",
                                 "20,20,1172007,Count Above,0,3FF,&Counter,2,&Count",
                                 "22,22,1172007,Count Above Float,0,3FF,&Counter,3,&Count",
                                 "23,23,1172007,Count Pattern,0,3FF,&Counter,4,&Pattern"}) {
            auto definition = std::make_unique<NxEventDefinition>();
            ASSERT_EQ(definition->ParseRecordLine(line), 1) << line;
            Lists().m_Events[pair].Add(std::move(definition));
        }
        // The reactions cover the cases the view tells apart: masks on the unit, a single output
        // point, a PID loop, and nothing at all. The last lets a test look at the event side
        // alone.
        for (const char* line : {"4,4,1172007,Set Outputs,0,0,0, ,0,4, ,-1, ",
                                 "1,1,1172007,Turn On,0,0,10000000,&Output,0,0, ,-1, ",
                                 "3,3,1172007,Set Setpoint,1,1,200,&PID Loop,0,3,&Setpoint,-1, ",
                                 "6,6,1172007,Nothing,0,0,0, ,0,0, ,-1, "}) {
            auto definition = std::make_unique<NxReactionDefinition>();
            ASSERT_EQ(definition->ParseRecordLine(line), 1) << line;
            Lists().m_Reactions[pair].Add(std::move(definition));
        }
        auto module = std::make_unique<NxAnalogModuleDefinition>();
        // The second field, 7, is the id that Flow refers to. The numbers -1, 0, 20 and 21 are its
        // reading limits around the nominal range, from which the scaled limits of a point are
        // worked out.
        ASSERT_EQ(module->ParseRecordLine("0x0C;7;1;0;FFFFFFFF;0;AM: analog module;V;-1;0;20;21;4;F;0;0;0;0;0;V"), 1);
        Lists().m_AnalogInputs.Add(std::move(module));

        auto unit = MakeUnit(UnitKind(0x00001000), 16, 4, "Rack1", kUnitId);
        // The type masks decide which definitions suit a point: Level (0x2) and Flow (0x1) have
        // their kind in the second word, Valve and Counter in the first.
        AddPoint(*unit, 0, NxTypeMask(0, 0x2, 0, 0, 0), kLevelId, "Level");
        AddPoint(*unit, 1, NxTypeMask(0x10000000, 0, 0, 0, 0), kValveId, "Valve");
        AddPoint(*unit, 2, NxTypeMask(0x1, 0, 0, 0, 0), kCounterId, "Counter");
        AddPoint(*unit, 3, NxTypeMask(0, 0x1, 0, 0, 0), kFlowId, "Flow");
        StoreUnit(*unit);
        // Scaling comes after StoreUnit because Scale reads each point from the database and
        // writes it back. Level gets definition -1, so it has no module and no range, which the
        // refusal test relies on.
        Scale(kLevelId, NxTypeMask(0, 0x2, 0, 0, 0), 0.0f, 100.0f, -1);
        Scale(kFlowId, NxTypeMask(0, 0x1, 0, 0, 0), 0.0f, 100.0f, 7);
    }
    void Scale(int id, const NxTypeMask& kind, float zero, float full, int definition) {
        std::unique_ptr<NxLumenItem> item;
        Db().FindItemById(item, id, kind, NxScopeStrategy, -1);
        // The cast is unchecked, so the kind passed in has to be that of an analog point.
        auto& point = static_cast<NxAnalogPoint&>(*item);
        point.SetScaleValues(zero, full);
        point.SetDefinitionId(definition);
        // The item found is changed in memory only; without this update the view would still see
        // the old scale.
        ASSERT_EQ(Db().UpdateItem(point, nullptr, 0, NxScopeStrategy, -1, 0, 0), 1);
    }
    // Stores a loop whose setpoint comes from Flow and whose output goes to Level, both already
    // stored by SetUp. The input is either Flow or a value from the host.
    void StoreLoop(bool inputFromHost) {
        NxPidLoop loop;
        loop.SetId(kLoopId);
        loop.SetName("Loop1");
        loop.SetTypeMask(NxTypeMask(0, NxPidLoop::kOlderKind, 0, 0, 0));
        loop.SetUnitId(kUnitId);
        if (inputFromHost)
            loop.SetInputHost(5.0f);
        else
            loop.SetInputItem(PidSourceKind::Point, kFlowId);
        loop.SetSetpointItem(PidSourceKind::Point, kFlowId);
        loop.SetOutputPoint(kLevelId, NxTypeMask(0, 0x2, 0, 0, 0));
        // The range of the loop's input, read back through PidInputLow and PidInputHigh.
        loop.m_fInputLowerLimit = 0.0f;
        loop.m_fInputUpperLimit = 100.0f;
        ASSERT_EQ(Db().AddItem(loop, nullptr, 0, NxScopeStrategy, -1, 0), 1);
    }
    // Builds the event/reaction without storing it. An operand of -1 means none, as for the mask
    // definitions, which work on the whole unit. The compare and reaction values are raw 32 bits
    // whose meaning depends on the definition: masks, a count or the bits of a float.
    static NxEventReaction Item(int event, int eventPoint, uint32_t compare, int reaction, int target,
                                uint32_t reactionValue = 0) {
        NxEventReaction item;
        item.SetName("Alarm");
        item.SetId(30);
        item.SetTypeMask(NxTypeMask(0, 0x8, 0, 0, 0));
        item.SetUnitId(kUnitId);
        item.SetEventDefinitionId(event);
        item.SetEventOperandId(eventPoint);
        item.SetEventValue(compare);
        item.SetReactionDefinitionId(reaction);
        item.SetReactionOperandId(target);
        item.SetReactionValue(reactionValue);
        return item;
    }
    // Returns null when the view declines to open. The item is a copy that ends with this call,
    // while the view lives on.
    static View* Open(NxEventReaction item) { return dynamic_cast<View*>(item.Inspect()); }
    // Hides the base class's function of the same name: it wraps the values in the poll record
    // this view expects and passes that on.
    static void Deliver(QObject* window, const NxEventReactionRecord& values) {
        auto record = std::make_unique<NxEventReactionPollRecord>();
        record->m_value = values;
        UnitTest::Deliver(window, std::move(record));
    }
    template <class T> static void Put(NxEventReactionRecord& record, size_t offset, T value) {
        // Copies bytes because the offsets need not suit the type: 93 is no multiple of 4, nor is
        // 230. The caller has to keep offset plus size within the record.
        std::memcpy(reinterpret_cast<uint8_t*>(&record) + offset, &value, sizeof value);
    }
    static bool Shown(View& view, int id) { return Control(view, id)->isVisibleTo(&view); }
};

TEST_F(EventReactionViewTest, OpensOnlyWhenEverythingItNamesIsFound) {
    struct Row {
        const char* name;
        NxEventReaction item;
        bool opens;
    };
    // An id below -1 marks a parameter of a subroutine, here the one with id -5. No such
    // subroutine is open, so the parameter cannot be traced to an object.
    NxEventReaction parameter = Item(kMomoEvent, -1, 0, kMomoReaction, -1);
    parameter.SetId(-3);
    parameter.SetOwningDocumentId(-5);
    NxEventReaction noUnit = Item(kMomoEvent, -1, 0, kMomoReaction, -1);
    noUnit.SetUnitId(99);
    // The loop has to be stored before the rows run, since the last one opens only if the loop and
    // the points it refers to are found.
    StoreLoop(/*inputFromHost=*/false);
    const Row rows[] = {
        {"resolved", Item(kMomoEvent, -1, 0, kMomoReaction, -1), true},
        {"parameter of no open subroutine", parameter, false},
        {"no event definition", Item(99, -1, 0, kMomoReaction, -1), false},
        {"no unit", noUnit, false},
        {"no event point", Item(kAnalogEvent, 99, 0, kMomoReaction, -1), false},
        {"no reaction point", Item(kMomoEvent, -1, 0, kOutputReaction, 99), false},
        {"no PID loop", Item(kMomoEvent, -1, 0, kPidReaction, 99), false},
        {"PID loop with its sources", Item(kMomoEvent, -1, 0, kPidReaction, kLoopId), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Emptied for each row, so that the count below belongs to this row alone.
        m_messages->Clear();
        View* view = Open(row.item);
        EXPECT_EQ(view != nullptr, row.opens);
        // Only the untraceable parameter is reported to the user. The other refusals leave the
        // view closed without a message.
        EXPECT_EQ(m_messages->Count(), row.item.GetId() < -1 ? 1u : 0u);
        if (row.item.GetId() < -1) {
            EXPECT_EQ(m_messages->Last().text, "Unable to determine the original object. Could be a null pointer.");
        }
        CloseAll();
    }
}

TEST_F(EventReactionViewTest, AParameterOpensOnTheObjectTheChosenChartPasses) {
    // The subroutine (id -5) takes an event/reaction as its first parameter; its window has
    // chosen the chart "Pump" (id 1), whose call passes "Alarm".
    NxEventReaction alarm = Item(kMomoEvent, -1, 0, kMomoReaction, -1);
    // The object the chart passes must be in the database under the name "Alarm" for the parameter
    // to lead to it.
    ASSERT_EQ(Db().AddItem(alarm, nullptr, 0, NxScopeStrategy, -1, 0), 1);
    // The parameter's own operands name point 99, which does not exist. The view can open only if
    // it takes its definitions and operands from the passed object.
    NxEventReaction passed = Item(kAnalogEvent, 99, 0, kOutputReaction, 99);
    passed.SetName("Passed");
    passed.SetId(-3);
    passed.SetOwningDocumentId(-5);
    ForEachChartChoice<View>(
        NxTypeMask(0, 0x78, 0, 0, 0), "Alarm", [&] { return Open(passed); },
        [](View& view) {
            // The parameter's name over the passed object's definitions and unit.
            EXPECT_EQ(view.windowTitle(), "Passed (scanning)");
            // These two controls show the item's name and its unit's name. The first comes from
            // the parameter, the second from the object behind it.
            EXPECT_EQ(Text(view, 3504), "Passed");
            EXPECT_EQ(Text(view, 3503), "Rack1");
            EXPECT_EQ(Text(view, View::kCommId), "----------") << "the engine reads no parameter's values";
            EXPECT_FALSE(Control(view, View::kApplyId)->isEnabled());
            WriteSnapshot(&view, "EventReactionParameter");
        });
}

// Records the Add Watch Entry runs (the program's windows otherwise).
class WatchRecordingHooks : public QtDebugUiHooks {
public:
    int RunAddWatchDialog(const NxLumenItem& item, const NxLumenString& window, int position) override {
        // Joined with bars so that one string shows all three arguments. The test expects
        // "Alarm||-1": an empty window name and position -1.
        m_runs.push_back(item.GetName() + "|" + window + "|" + std::to_string(position));
        return 2;
    }
    std::vector<std::string> m_runs;
};

TEST_F(EventReactionViewTest, AddWatchAsksWithTheAddWatchEntryDialog) {
    // Replaces the hooks set in SetUp. SetDebug takes ownership and returns the new object, so the
    // pointer is good while these hooks stay installed.
    auto* hooks = &m_app.GetUiHooks().SetDebug(std::make_unique<WatchRecordingHooks>());
    View* view = Open(Item(kMomoEvent, -1, 0, kMomoReaction, -1));
    ASSERT_NE(view, nullptr);
    Control<QPushButton>(*view, View::kAddWatchId)->click();
    EXPECT_EQ(hooks->m_runs, std::vector<std::string>{"Alarm||-1"});
}

TEST_F(EventReactionViewTest, MasksShowInThreeBasesAndOnlyChangedLedsRepaint) {
    // 0x8001 has bits 0 and 15 set, so the first and last digits of the on mask are 1 and the
    // fourteen between them 0.
    View* view = Open(Item(kMomoEvent, -1, 0x8001, kMomoReaction, -1, 0x00010002));
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(Shown(*view, View::kEventLedId)) << "the reaction group shows the unit's points";
    EXPECT_FALSE(Shown(*view, View::kEventUnitStatusLabelId));
    EXPECT_TRUE(Shown(*view, View::kReactionLedId));
    // The digits' control ids follow each other from kEventOnDigitId, with bit 0 first.
    auto digit = [&](int i) { return Control<QLabel>(*view, View::kEventOnDigitId + i)->text(); };
    EXPECT_EQ(digit(0), "1");
    EXPECT_EQ(digit(15), "1");
    for (int i = 1; i < 15; ++i)
        EXPECT_EQ(digit(i), "0") << i;
    // Base 0 is decimal (32768 + 1 = 32769) and base 1 hexadecimal. Base 2 leaves the mask to the
    // single digits, so the text field is hidden.
    view->SetMomoDisplayBase(0);
    EXPECT_EQ(Text(*view, View::kEventOnMaskId), "32769");
    view->SetMomoDisplayBase(1);
    EXPECT_EQ(Text(*view, View::kEventOnMaskId), "8001");
    view->SetMomoDisplayBase(2);
    EXPECT_FALSE(Shown(*view, View::kEventOnMaskId));

    NxEventReactionRecord values{};
    // The 32 bits at offset 93 drive the LEDs of the reaction group, one bit each: set is green,
    // clear is red.
    Put<uint32_t>(values, 93, 0x0001);
    Deliver(view, values);
    EXPECT_EQ(view->Led(1, 0)->GetColor(), NxRGB(0, 255, 0));
    EXPECT_EQ(view->Led(1, 1)->GetColor(), NxRGB(255, 0, 0));
    Put<uint32_t>(values, 93, 0x0003);
    Deliver(view, values);
    // The first record paints both LEDs once. Going from 0x0001 to 0x0003 changes bit 1 only, so
    // its count rises to 2 while that of bit 0 stays at 1.
    EXPECT_EQ(view->LedPaints(1, 0), 1) << "an unchanged bit is not repainted";
    EXPECT_EQ(view->LedPaints(1, 1), 2);
    EXPECT_EQ(view->Led(1, 1)->GetColor(), NxRGB(0, 255, 0));
    WriteSnapshot(view, "EventReactionMasks");
}

TEST_F(EventReactionViewTest, ConfiguredAndLiveValuesFollowTheirKinds) {
    // The compare value of a count is read as signed in decimal, so 0xFFFFFFFF shows as -1. In
    // hexadecimal the same bits appear as they are.
    View* view = Open(Item(kCountEvent, kCounterId, 0xFFFFFFFF, kNothingReaction, -1));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Text(*view, View::kCompareId), "-1");
    view->SetDisplayFormat(1);
    EXPECT_EQ(Text(*view, View::kCompareId), "0xFFFFFFFF");
    view->close();
    DeleteClosed();

    uint32_t bits = 0;
    const float compare = 2.5f;
    // The item keeps the bit pattern of the float. Assigning 2.5 to the integer would convert it
    // to 2 and lose the value.
    std::memcpy(&bits, &compare, sizeof bits);
    view = Open(Item(kFloatEvent, kCounterId, bits, kNothingReaction, -1));
    // The hexadecimal format applies to counts; a float compare still shows as 2.5.
    view->SetDisplayFormat(1);
    EXPECT_EQ(Text(*view, View::kCompareId), "2.5");

    // An error the error texts do not know keeps the text, on red.
    NxEventReactionRecord values{};
    // Byte 3 of the block is the flag behind field 3517: 1 reads "Scan" on green.
    values.block.bytes[3] = 1;
    Deliver(view, values);
    EXPECT_EQ(Text(*view, View::kErrorId), "None");
    EXPECT_EQ(Text(*view, 3517), "Scan");
    EXPECT_EQ(view->FieldColour(3517), kGreen);
    // The error is the 16-bit number at the start of the record.
    Put<int16_t>(values, 0, -32000);
    Deliver(view, values);
    EXPECT_EQ(Text(*view, View::kErrorId), "None");
    EXPECT_EQ(view->FieldColour(View::kErrorId), kRed);

    // A spin clicked while scanning colours its field and enables nothing.
    Control<NxUpDownControl>(*view, View::kCommSpinId)->Step(1);
    EXPECT_TRUE(view->IsScanning());
    EXPECT_EQ(Text(*view, View::kCommId), "Yes");
    EXPECT_EQ(view->FieldColour(View::kCommId), kGreen);
    EXPECT_FALSE(Control(*view, View::kApplyId)->isEnabled());
    EXPECT_FALSE(view->IsEditable(View::kOccurringXvalId));
}

TEST_F(EventReactionViewTest, APidReactionShowsItsValuesWithinTheirRanges) {
    // With the input from the host there is no source item to name, so the name field reads "From
    // Host", while the range still comes from the loop.
    StoreLoop(/*inputFromHost=*/true);
    View* view = Open(Item(kMomoEvent, -1, 0, kPidReaction, kLoopId));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Text(*view, View::kPidInputNameId), "From Host");
    EXPECT_FLOAT_EQ(view->PidInputLow(), 0.0f);
    EXPECT_FLOAT_EQ(view->PidInputHigh(), 100.0f);
    NxEventReactionRecord values{};
    // The PID part starts at 227 and the input's IVAL lies 3 bytes into it. 1e30 is far beyond 0
    // to 100, and the field shows asterisks in place of a number.
    Put<float>(values, 227 + 3, 1e30f);
    Put<int16_t>(values, 227, 1);
    Deliver(view, values);
    EXPECT_EQ(Text(*view, View::kPidInputIvalId), "**********");
    for (int id : {View::kPidInputXvalId, View::kPidOutputXvalId, View::kPidSetpointXvalId})
        EXPECT_EQ(Text(*view, id), "----------") << id;
    WriteSnapshot(view, "EventReactionPid");
}

TEST_F(EventReactionViewTest, ApplyWritesTheStateBytesAndThePointRecords) {
    View* view = Open(Item(kAnalogEvent, kFlowId, 0, kOutputReaction, kValveId));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ShowActive(view));
    // The module reads -1 to 21 over 0 to 20: scaled 0 to 100 that is -5 to 105.
    EXPECT_FLOAT_EQ(view->EventLow(), -5.0f);
    EXPECT_FLOAT_EQ(view->EventHigh(), 105.0f);
    NxEventReactionRecord values{};
    // Byte 8 of the block is the event-occurring XVAL. It is set to 1 so that its way back through
    // Apply can be followed.
    values.block.bytes[8] = 1;
    Put<float>(values, 101 + 15, 10.0f);
    Deliver(view, values);

    auto* ival = Control<QLineEdit>(*view, View::kEventIvalId);
    // Focus in an editable field pauses the scan. The pause matters for the spin below: a step
    // enables Apply only while the view is paused.
    ival->setFocus();
    EXPECT_FALSE(view->IsScanning());
    QTest::keyClick(ival, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(ival, "20");
    Control<NxUpDownControl>(*view, View::kOccurringIvalSpinId)->Step(1);
    EXPECT_TRUE(Control(*view, View::kApplyId)->isEnabled());
    WriteSnapshot(view, "EventReactionEdited");

    Answer({});
    view->OnApply();
    const std::vector<std::string> commands = Commands();
    // Apply sends its commands in a fixed order: the event/reaction's own state, then the event
    // point, then the reaction point.
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].substr(0, 15), "%~Alarm E/R!K \r");
    // The header "%~Alarm E/R!K \r" is 15 characters long; what follows is the binary state.
    const std::string state = commands[0].substr(15);
    ASSERT_EQ(state.size(), 19u);
    EXPECT_EQ(state[8], 1) << "the event-occurring XVAL goes back unchanged";
    // Byte 7 is the event-occurring IVAL, which the step turned on: an edited flag is written as
    // 0xFF, while the untouched byte 8 keeps its 1. The cast is needed because char may be signed
    // and 0xFF would then compare as -1.
    EXPECT_EQ(static_cast<uint8_t>(state[7]), 0xFF);
    EXPECT_EQ(commands[1].substr(0, 15), "~Flow POINT!K \r");
    float written = 0.0f;
    // The IVAL lies 7 bytes into the point's block, behind the 15 characters of the header. It is
    // copied out because that address need not be aligned for a float.
    std::memcpy(&written, commands[1].data() + 15 + 7, sizeof written);
    EXPECT_FLOAT_EQ(written, 20.0f);
    EXPECT_EQ(commands[2].substr(0, 16), "~Valve POINT!K \r");
    EXPECT_TRUE(view->IsScanning());

    // A refused write leaves the view paused.
    ival->setFocus();
    EXPECT_FALSE(view->IsScanning());
    // The old answers go first. The rule for the event/reaction's write returns -5, and the empty
    // prefix, which matches any command, then answers the rest with 0.
    m_engine.ClearRules();
    m_engine.AddRule(FakeControlEngine::Match::prefix, "%~Alarm E/R!K", {{-5, ""}});
    m_engine.AddRule(FakeControlEngine::Match::prefix, "", {{0, ""}});
    m_engine.ClearRequests();
    view->OnApply();
    EXPECT_FALSE(view->IsScanning());
}

TEST_F(EventReactionViewTest, ApplyRefusesWhatDoesNotReadAndSendsNothing) {
    // An analog output without its module's range takes 0 only.
    View* view = Open(Item(kAnalogEvent, kLevelId, 0, kNothingReaction, -1));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ShowActive(view));
    // The record is delivered before the edit, while the view is still scanning.
    Deliver(view, NxEventReactionRecord{});
    auto* xval = Control<QLineEdit>(*view, View::kEventXvalId);
    xval->setFocus();
    EXPECT_FALSE(view->IsScanning());
    QTest::keyClick(xval, Qt::Key_A, Qt::ControlModifier);
    // Level has no module definition and so only 0 is accepted; 500 is turned down before a
    // command is built.
    QTest::keyClicks(xval, "500");
    Answer({});
    view->OnApply();
    EXPECT_TRUE(Commands().empty());
    EXPECT_NE(CurrentBalloon(), nullptr);
    // The message has to say which of the fields was refused.
    EXPECT_NE(GetBalloonMessage().find("XVAL"), std::string::npos) << GetBalloonMessage();
    view->close();
    DeleteClosed();

    // This definition asks for masks, yet its operand is a counter. Apply then finds no way to
    // write the compare value and sends nothing.
    view = Open(Item(kMaskKindEvent, kCounterId, 0, kNothingReaction, -1));
    ASSERT_NE(view, nullptr);
    Deliver(view, NxEventReactionRecord{});
    Answer({});
    view->OnApply();
    EXPECT_TRUE(Commands().empty()) << "a compare kind of masks on a counter has no form";
}

} // namespace
