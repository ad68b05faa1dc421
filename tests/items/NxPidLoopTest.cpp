// The PID loop: stored forms, points and references, restore, dialog entry points, controller
// code with the declaration order, the report blocks of both kinds, and the store of a live
// view's tuning.

#include "UnitItemsTestSupport.h"

#include "core/NxGoldenBytes.h"
#include "core/NxRecordBytes.h"
#include "core/NxXmlDump.h"
#include "items/NxDeletedItemList.h"
#include "items/NxLumenVariable.h"
#include "items/pid/NxPidLoopEdit.h"
#include "items/pid/NxPidOutputPeriod.h"
#include "platform/text/NxFormat.h"
#include "strategy/StrategyLifecycleTestSupport.h"

#include <sstream>

using namespace unit_items_test;

namespace {

// Finds a unit whatever its kind, for the tests that remove, count or check units.
const NxTypeMask kAllUnits = W2(0xFFFF733F, 7);
// A digital output with the time-proportional feature.
const NxTypeMask kTpoKind = W0(0x10010000);

// A point that also offers an output period, which the declaration of a loop writes out as
// 2.500000 before PID.TPO.
class TpoPoint : public NxIoPoint, public NxPidOutputPeriod {
public:
    float GetPeriod() const override { return 2.5f; }
    // Clone has to build the full type. A copy made by the base class would be a plain point
    // without the period interface.
    std::unique_ptr<NxLumenItem> Clone() const override { return std::make_unique<TpoPoint>(*this); }
};

// A loop of the newer kind on A1 with every setting distinct: input AI0, setpoint AO1, output
// to the host, auto, PID index 3.
std::unique_ptr<NxPidLoop> NewerLoop(int id = 51, const char* name = "PID1") {
    auto loop = std::make_unique<NxPidLoop>();
    loop->SetId(id);
    loop->SetName(name);
    loop->SetTypeMask(W1(NxPidLoop::kNewerKind));
    loop->SetUnitId(kAnalogUnit);
    loop->SetPIDIndex(3);
    loop->SetInputItem(PidSourceKind::Point, kAnalogIn);
    loop->SetSetpointItem(PidSourceKind::Point, kAnalogOut);
    loop->SetOutputToHost();
    loop->m_nAlgorithm = 6;
    loop->m_fOutputWhenInputLo = 0.5f;
    loop->m_fOutputWhenInputHi = 2.0f;
    loop->m_fMinOutputChange = 0.1f;
    loop->m_fMaxOutputChange = 10.0f;
    loop->m_fOutputLowerLimit = 0.0f;
    loop->m_fOutputUpperLimit = 100.0f;
    loop->m_fInputLowerLimit = -10.0f;
    loop->m_fInputUpperLimit = 10.0f;
    loop->m_fScanRate = 0.5f;
    loop->m_fFeedFwdGain = 1.25f;
    loop->m_fFeedFwd = 0.75f;
    loop->m_fGain = 2.0f;
    loop->m_fTuneI = 0.5f;
    loop->m_fTuneD = 0.125f;
    return loop;
}

// The same settings as a loop of the older kind: 250 ms, setpoint clamps 1 to 9.
std::unique_ptr<NxPidLoop> OlderLoop(int id = 52, const char* name = "OLD") {
    auto loop = NewerLoop(id, name);
    loop->SetTypeMask(W1(NxPidLoop::kOlderKind));
    // The older kind takes its scan rate from this field, in milliseconds: 250 is written as
    // 0.2500 seconds. The value 0.5 that NewerLoop put into m_fScanRate stays in the item but is
    // not used for the declaration.
    loop->m_dwScanRate = 250;
    loop->m_fSetpointLowerLimit = 1.0f;
    loop->m_fSetpointUpperLimit = 9.0f;
    return loop;
}

// Splits at line feeds and leaves out whatever follows the last one, so text with carriage returns
// has to be converted first.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

class PidTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.StoreStrategy();
        auto tpo = std::make_unique<TpoPoint>();
        tpo->SetId(12);
        tpo->SetName("TPO1");
        // The kind is what lets a loop find this point later: loops store the output's id together
        // with its mask, and the tests pass the same constant for both.
        tpo->SetTypeMask(kTpoKind);
        tpo->SetOwningUnitId(kDigitalUnit);
        tpo->SetChannel(2);
        app.Store(*tpo);
    }
    UnitItemsApp app;
};

} // namespace

// ---- Stored forms ----

TEST(PidLoopRecord, GoldenAndRoundTrip) {
    UnitItemsApp app;
    auto loop = NewerLoop();
    loop->SetInputHost(1.5f);
    loop->SetSetpointItem(5, 77); // no source: its data is not written
    loop->SetOutputPoint(kAnalogOut, AnalogOutput());
    loop->SetWhenInitialized(0);
    loop->m_Mode = 1;
    loop->m_dwScanRate = 1000;
    loop->m_fSetpointLowerLimit = 1.0f;
    loop->m_fSetpointUpperLimit = 9.0f;
    loop->m_wBitsToChangeOnModeSwitchToAuto = 0x0801;
    loop->m_wBitsToChangeOnModeSwitchToManual = 0x00B8;
    loop->m_bIsEnabled = 0;
    loop->m_dwOptionMask = 0x7;
    const std::vector<uint8_t> bytes = ToRecord(*loop, NxPidLoop::kRecordSize);

    Record expected(NxPidLoop::kRecordSize);
    expected.Head("PID1", 51, 0, W1(0x4)).I32(212, kAnalogUnit).U8(216, 3).I32(217, 0);
    // The four bytes behind a source number change meaning with it: a float for a value from the
    // host, here 1.5, and an id for a point or loop. For source 5 at 229 the data field at 233
    // stays out of the expectation, so the 77 set above must not appear.
    expected.I32(221, 1)
        .F32(225, 1.5f)
        .I32(229, 5)
        .I32(237, 0)
        .I32(241, kAnalogOut)
        .Mask(245, AnalogOutput());
    // The feed forward value stands before its gain here, 0.75 at 281 and 1.25 at 285. The archive
    // below has them the other way round, so the two orders must not be merged.
    expected.F32(265, 0.5f).F32(269, 2.0f).F32(273, 0.5f).F32(277, 0.125f).F32(281, 0.75f).F32(285, 1.25f);
    expected.I32(289, 1);
    // Ten floats from 293 to 332: the low and high limits of input, setpoint and output, then the
    // maximum change before the minimum, then the two outputs for an input out of range. The next
    // field starts at 293 + 40 = 333.
    const float limits[] = {-10.0f, 10.0f, 1.0f, 9.0f, 0.0f, 100.0f, 10.0f, 0.1f, 0.5f, 2.0f};
    for (size_t i = 0; i < std::size(limits); ++i)
        expected.F32(293 + 4 * i, limits[i]);
    expected.I32(333, 0)
        .U32(337, 0x7)
        .I32(341, 6)
        .U32(377, 1000)
        .F32(381, 10.0f)
        .U16(385, 0x0801)
        .U16(387, 0xB8);
    EXPECT_EQ(FirstDifference(bytes, expected.Bytes()), -1);

    // Byte 381 is never read back; everything else is.
    std::vector<uint8_t> changed = bytes;
    // The maximum change is in the record twice, at 317 and again at 381. Putting 3.0 into the
    // second copy must have no effect: the loaded loop takes 10.0 from the first and writes it to
    // both places, so the bytes equal the original again.
    NxRecordBytes::PutFloat(changed, NxPidLoop::kMaxChangeCopyOffset, 3.0f);
    NxPidLoop loaded(changed);
    EXPECT_EQ(ToRecord(loaded, NxPidLoop::kRecordSize), bytes);
    EXPECT_EQ(loaded.GetInputHostValue(), 1.5f);
}

namespace {

// The archive of a loop with the given schema: the output kinds from schema 4 on.
NxGoldenBytes PidArchive(uint16_t schema) {
    // Writes the loop's fields in the order of Serialize: unit, PID index, then source and id for
    // input and setpoint, then the output destination. The base class parts come last. The values
    // have to agree with ArchivedLoop, which sets up the same loop through its setters.
    NxGoldenBytes b;
    b.NewClass(schema, "NxPidLoop")
        .I32(kAnalogUnit)
        .U8(3)
        .I32(0)
        .I32(kAnalogIn)
        .I32(0)
        .I32(kAnalogOut)
        .I32(0);
    // The mask stands in front of the output point id, in the middle of the fields. A reader that
    // took the wrong branch for the schema would shift everything behind it.
    if (schema >= 4)
        b.NewClass(3, "NxTypeMask").Mask(0x10000000, 0, 0, 0, 0);
    b.I32(11)
        .U32(FloatWord(0.5f))
        .U32(250)
        .U32(FloatWord(2.0f))
        .U32(FloatWord(0.5f))
        .U32(FloatWord(0.125f))
        .I32(0);
    for (float limit : {-10.0f, 10.0f, 1.0f, 9.0f, 0.0f, 100.0f, 10.0f, 0.1f, 0.5f, 2.0f})
        b.U32(FloatWord(limit));
    b.U16(0x20).U16(0x8).U32(FloatWord(1.25f)).U32(FloatWord(0.75f)).U32(0x1).I32(6).I32(1).I32(1);
    b.NewClass(4, "NxLumenItem").Str(" ").U8(0).I32(1);
    // A class is written with its name the first time and by number after that. In schema 4 the
    // output's mask has already introduced NxTypeMask, so the item's own mask refers back to it;
    // in schema 3 this is the first mask in the archive and carries the name.
    if (schema >= 4)
        b.ClassRef(3);
    else
        b.NewClass(3, "NxTypeMask");
    b.Mask(0, 0x200, 0, 0, 0).I32(-1).NewClass(2, "NxLumenObject").Str("OLD").I32(52).I32(0);
    return b;
}

// The counterpart of PidArchive: a change to a value here needs the same change there, or the
// golden comparison fails.
std::unique_ptr<NxPidLoop> ArchivedLoop() {
    auto loop = OlderLoop();
    loop->SetOutputPoint(11, DigitalOutput());
    loop->m_wBitsToChangeOnModeSwitchToAuto = 0x20;
    loop->m_wBitsToChangeOnModeSwitchToManual = 0x8;
    loop->m_dwOptionMask = 0x1;
    return loop;
}

} // namespace

TEST(PidLoopArchive, Schema4GoldenAndSchema3KeepsTheAnalogOutput) {
    UnitItemsApp app;
    // Writing and reading are checked separately against the golden bytes, so an error made the
    // same way in both directions cannot cancel out.
    EXPECT_EQ(FirstDifference(Store(*ArchivedLoop()), PidArchive(4).Get()), -1);
    auto loaded = Load<NxPidLoop>(PidArchive(4).Get());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetOutputTypeMask(), DigitalOutput());
    EXPECT_EQ(Store(*loaded), PidArchive(4).Get());

    auto old = Load<NxPidLoop>(PidArchive(3).Get());
    ASSERT_TRUE(old);
    // Schema 3 stores no kind for the output, so the loop keeps the analog output kind it starts
    // with. The id 11 is still read, even though the schema 4 form of this loop has a digital
    // output.
    EXPECT_EQ(old->GetOutputTypeMask(), AnalogOutput());
    EXPECT_EQ(old->GetOutputPointId(), 11);
    // These fields lie behind the place where schema 4 has its extra mask. Their correct values
    // show that the reader did not lose its position.
    EXPECT_EQ(old->m_dwOptionMask, 0x1u);
    EXPECT_EQ(old->m_wBitsToChangeOnModeSwitchToAuto, 0x20);
    EXPECT_EQ(old->GetName(), "OLD");
}

TEST(PidLoopArchive, XmlDumpNamesEveryMember) {
    UnitItemsApp app;
    std::ostringstream out;
    {
        // The scope directs the dump into the stream while the loop is stored. The inner block
        // ends it before the text is taken, so that the dump is complete by then.
        NxXmlDumpScope scope(out);
        Store(*ArchivedLoop());
    }
    const std::string dump = out.str();
    EXPECT_EQ(dump.rfind("<NxPidLoop>\n", 0), 0u) << dump;
    // Each search starts at the previous hit, so the test checks the order of the elements as well
    // as their presence. A member moved in Serialize has to be moved in this list too.
    size_t at = 0;
    for (const char* name : {"m_IdOfOwningIoUnit",
                             "m_byPIDIndex",
                             "m_InputDataSource",
                             "m_uInputData.PointId",
                             "m_SetpointDataSource",
                             "m_uSetpointData.PointId",
                             "m_OutputDataDestination",
                             "NxTypeMask",
                             "m_IdOutputPoint",
                             "m_fScanRate",
                             "m_dwScanRate",
                             "m_fGain",
                             "m_fTuneI",
                             "m_fTuneD",
                             "m_Mode",
                             "m_fInputLowerLimit",
                             "m_fInputUpperLimit",
                             "m_fSetpointLowerLimit",
                             "m_fSetpointUpperLimit",
                             "m_fOutputLowerLimit",
                             "m_fOutputUpperLimit",
                             "m_fMaxOutputChange",
                             "m_fMinOutputChange",
                             "m_fOutputWhenInputLo",
                             "m_fOutputWhenInputHi",
                             "m_wBitsToChangeOnModeSwitchToAuto",
                             "m_wBitsToChangeOnModeSwitchToManual",
                             "m_fFeedFwdGain",
                             "m_fFeedFwd",
                             "m_dwOptionMask",
                             "m_nAlgorithm",
                             "m_WhenInitialized",
                             "m_bIsEnabled"}) {
        const size_t found = dump.find(std::string("<") + name + ">", at);
        ASSERT_NE(found, std::string::npos) << name;
        at = found;
    }
    EXPECT_NE(dump.find("<m_IdOfOwningIoUnit>2</m_IdOfOwningIoUnit>"), std::string::npos);
    EXPECT_NE(dump.find("</NxPidLoop>"), std::string::npos);
}

TEST(PidLoopCopy, CopyInPlaceTakesEveryMember) {
    UnitItemsApp app;
    app.Store(*NewerLoop());
    // The edited loop differs in kind as well as in its settings: an older loop is written over a
    // stored newer one. It takes the id and name of the stored loop so that the update addresses
    // that item.
    auto edited = ArchivedLoop();
    edited->SetId(51);
    edited->SetName("PID1");
    ASSERT_EQ(app.GetDataDude().UpdateItem(*edited, nullptr, 0, NxScopeStrategy, -1, 0, 0), 1);
    auto stored = app.Find(51, NxPidLoop::AllPidLoops());
    auto* loop = dynamic_cast<NxPidLoop*>(stored.get());
    ASSERT_TRUE(loop);
    // The records include the kind and the common head, so equal bytes mean that the copy took
    // these along with the loop's own settings.
    EXPECT_EQ(ToRecord(*loop, NxPidLoop::kRecordSize), ToRecord(*edited, NxPidLoop::kRecordSize));
}

// ---- Points, references, restore ----

TEST(PidLoopPoints, UsesPoint) {
    auto loop = NewerLoop();
    loop->SetOutputPoint(11, DigitalOutput());
    struct Case {
        const char* what;
        int id;
        NxTypeMask mask;
        int uses;
    };
    // Input and output are matched by different rules. For the input a mask that merely overlaps
    // the point's kind is enough, but the output needs exactly the mask stored in the loop, so a
    // wider one answers 0 even with the right id.
    for (const Case& c : {
             Case{"input, analog input mask", kAnalogIn, AnalogInput(), 1},
             Case{"input, any analog-point mask", kAnalogIn, W1(0x3), 1},
             Case{"input, digital mask", kAnalogIn, DigitalOutput(), 0},
             Case{"setpoint", kAnalogOut, AnalogOutput(), 1},
             Case{"output, exact mask", 11, DigitalOutput(), 1},
             Case{"output, wider mask", 11, W0(0x30000000), 0},
             Case{"other point", 99, AnalogInput(), 0},
         }) {
        EXPECT_EQ(loop->UsesPoint(c.id, c.mask), c.uses) << c.what;
    }
    // A host value of 0.0 has the same bits as the id 0. The source has to be checked before the
    // data is compared, or the loop would seem to use point 0.
    loop->SetInputHost(0.0f);
    EXPECT_EQ(loop->UsesPoint(0, AnalogInput()), 0);
}

TEST_F(PidTest, ReferencesStopAtAMissingInput) {
    auto loop = NewerLoop();
    loop->SetOutputPoint(12, kTpoKind);
    loop->AdjustReferenceCounts(1);
    EXPECT_EQ(app.RefCount(kAnalogIn, AnalogInput()), 1);
    EXPECT_EQ(app.RefCount(kAnalogOut, AnalogOutput()), 1);
    EXPECT_EQ(app.RefCount(12, kTpoKind), 1);
    loop->AdjustReferenceCounts(0);
    EXPECT_EQ(app.RefCount(12, kTpoKind), 0);

    // The walk goes input, setpoint, output and ends at the first point it cannot find. Point 99
    // does not exist, so neither AO1 nor TPO1 gets a reference.
    loop->SetInputItem(PidSourceKind::Point, 99);
    loop->AdjustReferenceCounts(1);
    EXPECT_EQ(app.RefCount(kAnalogOut, AnalogOutput()), 0);
    EXPECT_EQ(app.RefCount(12, kTpoKind), 0);
    // A loop read as a source takes no reference.
    loop->SetInputItem(PidSourceKind::PidLoop, kLoop);
    // A loop as input is passed over without ending the walk, so the setpoint's point still gets
    // its reference.
    loop->AdjustReferenceCounts(1);
    EXPECT_EQ(app.RefCount(kLoop, NxPidLoop::AllPidLoops()), 0);
    EXPECT_EQ(app.RefCount(kAnalogOut, AnalogOutput()), 1);
}

TEST(PidLoopRestore, WithoutTreeLeavesTheDeletedItemsListed) {
    for (int restore : {0, 1}) {
        SCOPED_TRACE(restore);
        UnitItemsApp fresh;
        fresh.StoreStrategy();
        fresh.Document().AddDeletedItem(fresh.Remove(kAnalogUnit, kAllUnits));
        fresh.Document().AddDeletedItem(fresh.Remove(kAnalogIn, AnalogInput()));
        auto loop = NewerLoop();
        loop->CheckOwningUnit(restore);
        // The second call finds unit and point already back. It may add references but must not
        // store either of them again, which the unit count below confirms.
        loop->CheckOwningUnit(restore);
        EXPECT_EQ(fresh.RefCount(kAnalogUnit, kAllUnits), 3); // the loop twice, the point once
        EXPECT_EQ(fresh.RefCount(kAnalogIn, AnalogInput()), 2);
        // Restored items leave the deleted list only when the argument is 1. With 0 both entries
        // stay listed, although the references come out the same.
        EXPECT_EQ(fresh.Document().GetDeletedItems().GetCount(), restore ? 0u : 2u);
        int units = 0;
        fresh.GetDataDude().CountItems(units, kAllUnits, NxScopeStrategy, -1, 0, 1);
        EXPECT_EQ(units, 3);
    }
}

// ---- Dialogs ----

namespace {

// Stands in for the two dialogs: it notes the arguments of the call and answers 1 with a different
// id for each dialog, 77 for the older and 78 for the newer, so the id returned to the test tells
// which one was run.
class ScriptedPidHooks : public StrategyUiHooks {
public:
    int RunEditPidDialog(int addMode, int unitId, int pidIndex, int loopId, int& resultId,
                         NxIoUnitChangeNotify*) override {
        m_calls.push_back(Call("old", addMode, unitId, pidIndex, loopId));
        resultId = 77;
        return 1;
    }
    int RunEditPid2Dialog(int addMode, int unitId, int pidIndex, int loopId, int& resultId,
                          NxIoUnitChangeNotify*) override {
        m_calls.push_back(Call("new", addMode, unitId, pidIndex, loopId));
        resultId = 78;
        return 1;
    }
    static std::string Call(const char* dialog, int addMode, int unitId, int pidIndex, int loopId) {
        return NxFormat("%s %d %d %d %d", dialog, addMode, unitId, pidIndex, loopId);
    }
    std::vector<std::string> m_calls;
};

} // namespace

TEST(PidLoopDialogs, TheDialogOfTheUnitOrLoopKind) {
    UnitItemsApp app;
    app.StoreStrategy();
    auto remote = MakeUnit<NxDigitalAnalogIoUnit>(W2(0, 1), 16, 16, 4, "R1");
    app.Store(*remote);
    // The hooks object passes to the application here; the reference stays usable as long as the
    // application keeps it.
    ScriptedPidHooks& hooks = app.GetUiHooks().SetStrategy(std::make_unique<ScriptedPidHooks>());

    EXPECT_EQ(NxPidLoop::AddWithDialog(kDigitalUnit, 0), -1);
    EXPECT_EQ(app.Messages().Texts(), std::vector<std::string>{"This I/O unit does not support PID loops."});
    // An unknown unit gives -1 without a message. The count of one at the end of the test relies
    // on this, since the only message comes from U1.
    EXPECT_EQ(NxPidLoop::AddWithDialog(99, 0), -1);
    EXPECT_EQ(NxPidLoop::AddWithDialog(kAnalogUnit, 1), 77);
    EXPECT_EQ(NxPidLoop::AddWithDialog(kOtherUnit, 2), 78);
    EXPECT_EQ(NxPidLoop::AddWithDialog(4, 3), 78);
    // Adding chooses the dialog by the unit, editing by the loop's own kind: these two edits name
    // the same unit and still open different dialogs.
    EXPECT_EQ(OlderLoop()->EditWithDialog(kAnalogUnit, 4), 77);
    EXPECT_EQ(NewerLoop()->EditWithDialog(kAnalogUnit, 5), 78);
    NxPidLoop noKind;
    EXPECT_EQ(noKind.EditWithDialog(kAnalogUnit, 6), -1);
    // An added loop has no id yet, so the mode is 1 and the last number -1. An edit passes mode 0
    // and the id of the loop. The attempts that answered -1 must have reached no dialog at all.
    EXPECT_EQ(hooks.m_calls, (std::vector<std::string>{"old 1 2 1 -1", "new 1 3 2 -1", "new 1 4 3 -1",
                                                       "old 0 2 4 52", "new 0 2 5 51"}));
    EXPECT_EQ(app.Messages().Count(), 1u);
}

// ---- Controller code ----

TEST_F(PidTest, DeclarationGolden) {
    auto loop = NewerLoop();
    // Line one is the algorithm, the outputs for an input out of range, the change limits and the
    // output and input limits. Line two is scan rate, feed forward gain, feed forward, gain and
    // tuning. Line three names the setpoint before the input and writes 0.0 for an output to the
    // host. Numbers fill nine characters with four decimals.
    const PassOutput output = RunPass(*loop, 2);
    EXPECT_EQ(output.result, 1);
    EXPECT_EQ(output.text,
              "6    0.5000    2.0000    0.1000   10.0000    0.0000  100.0000  -10.0000   10.0000\n"
              "   0.5000    1.2500    0.7500    2.0000    0.5000    0.1250\n"
              "~AO1 ~AI0 0.0\n"
              "$c0000000 3 %A1 0 PID |PID1\n");
    EXPECT_EQ(RunPass(*loop, 3).text, " |PID1 ,\n");
    EXPECT_EQ(RunPass(*loop, 4).text, "|PID1 ENABLE\n");
    loop->m_bIsEnabled = 0;
    EXPECT_EQ(RunPass(*loop, 4).text, "|PID1 DISABLE\n");
    for (int pass : {0, 1, 5, 8}) {
        const PassOutput other = RunPass(*loop, pass);
        EXPECT_EQ(other.result, 1);
        EXPECT_EQ(other.text, "");
    }
    NxTextFileWriter closed;
    // Pass 5 writes nothing, yet it fails with a closed writer: the loop looks at the writer
    // before it looks at the pass.
    EXPECT_EQ(loop->WriteControllerCode(closed, 5), 0);
}

TEST_F(PidTest, DeclarationVariants) {
    struct Case {
        const char* what;
        std::function<void(NxPidLoop&)> edit;
        size_t line;
        const char* text;
    };
    const Case cases[] = {
        {"older kind: scan rate in milliseconds, setpoint clamps",
         [](NxPidLoop& l) {
             l.SetTypeMask(W1(NxPidLoop::kOlderKind));
             l.m_dwScanRate = 250;
             l.m_fSetpointLowerLimit = 1.0f;
             l.m_fSetpointUpperLimit = 9.0f;
         },
         1, "   0.2500    1.0000    9.0000"},
        {"host setpoint", [](NxPidLoop& l) { l.SetSetpointHost(1.5f); }, 2, "   1.5000 ~AI0 0.0"},
        {"host setpoint flag", [](NxPidLoop& l) { l.SetSetpointHost(1.5f); }, 3,
         "$d0000000 3 %A1 0 PID |PID1"},
        {"manual, host input, option mask",
         [](NxPidLoop& l) {
             // Manual mode and the host input together turn $c0000000 into $60000000: 0x80000000
             // goes and 0x20000000 comes. The option mask 5 is then placed unchanged into the low
             // bits.
             l.m_Mode = 1;
             l.SetInputHost(2.0f);
             l.m_dwOptionMask = 0x5;
         },
         3, "$60000005 3 %A1 0 PID |PID1"},
        {"input from a loop", [](NxPidLoop& l) { l.SetInputItem(PidSourceKind::PidLoop, kLoop); }, 2,
         "~AO1 |LOOP 0.0"},
        {"initialised on download", [](NxPidLoop& l) { l.SetWhenInitialized(0); }, 3,
         "$c0000000 3 %A1 1073741824 PID |PID1"},
        {"mode-switch bits of the older kind",
         [](NxPidLoop& l) {
             l.SetTypeMask(W1(NxPidLoop::kOlderKind));
             // The controller has its own bit positions, so the bits are translated, not copied:
             // the four bits set here and the two on the next line come out as the six bits of
             // 0x0F800002.
             l.m_wBitsToChangeOnModeSwitchToManual = 0x8 | 0x10 | 0x20 | 0x80;
             l.m_wBitsToChangeOnModeSwitchToAuto = 0x20 | 0x1;
         },
         4, "$cf800002 3 %A1 0 PID |PID1"},
        {"auto hold wins over auto reset",
         [](NxPidLoop& l) {
             l.SetTypeMask(W1(NxPidLoop::kOlderKind));
             // Hold and reset exclude each other. With both set, only the 0x1 for hold is written,
             // and the 0x2 for reset is left out.
             l.m_wBitsToChangeOnModeSwitchToAuto = 0x800 | 0x1;
         },
         4, "$c0000001 3 %A1 0 PID |PID1"},
        {"the newer kind takes no mode-switch bits",
         [](NxPidLoop& l) {
             // These bits may well be set in a loop of the newer kind, but they are ignored there,
             // and the flag word stays as it was.
             l.m_wBitsToChangeOnModeSwitchToManual = 0xFF;
             l.m_wBitsToChangeOnModeSwitchToAuto = 0x801;
         },
         3, "$c0000000 3 %A1 0 PID |PID1"},
        {"time-proportional output", [](NxPidLoop& l) { l.SetOutputPoint(12, kTpoKind); }, 3,
         "$80000000 3 %A1 0 2.500000 PID.TPO |PID1"},
        {"plain digital output", [](NxPidLoop& l) { l.SetOutputPoint(11, DigitalOutput()); }, 2,
         "~AO1 ~AI0 ~DO1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto loop = NewerLoop();
        c.edit(*loop);
        const PassOutput output = RunPass(*loop, 2);
        EXPECT_EQ(output.result, 1);
        const std::vector<std::string> lines = Lines(output.text);
        ASSERT_GT(lines.size(), c.line) << output.text;
        EXPECT_EQ(lines[c.line], c.text);
    }
}

TEST_F(PidTest, MissingItemsFailTheDeclarationWithAnError) {
    struct Case {
        const char* what;
        std::function<void(NxPidLoop&)> edit;
        const char* message;
    };
    // The output case uses the id of an existing point with the wrong kind, which shows that the
    // lookup needs both to match.
    const Case cases[] = {
        {"input", [](NxPidLoop& l) { l.SetInputItem(PidSourceKind::Point, 99); },
         "Compile error: The input of the PID loop \"PID1\" cannot be found."},
        {"setpoint loop", [](NxPidLoop& l) { l.SetSetpointItem(PidSourceKind::PidLoop, 99); },
         "Compile error: The setpoint of the PID loop \"PID1\" cannot be found."},
        {"output", [](NxPidLoop& l) { l.SetOutputPoint(kAnalogOut, DigitalOutput()); },
         "Compile error: The output point of the PID loop \"PID1\" cannot be found."},
        {"unit", [](NxPidLoop& l) { l.SetUnitId(99); },
         "Compile error: The I/O unit of the PID loop \"PID1\" cannot be found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.Messages().Clear();
        auto loop = NewerLoop();
        c.edit(*loop);
        const PassOutput output = RunPass(*loop, 2);
        EXPECT_EQ(output.result, 0);
        // No line is left behind in any of these cases, so the items have to be looked up before
        // the first line is written. An event/reaction behaves differently and keeps the lines it
        // wrote before the failure.
        EXPECT_EQ(output.text, "");
        ASSERT_EQ(app.Messages().Count(), 1u);
        EXPECT_EQ(app.Messages().Last().text, c.message);
        EXPECT_TRUE(app.Messages().Last().flags & MB_ICONERROR);
    }
}

namespace {

// Declares the strategy's loops; the loop names in the order written.
std::vector<std::string> DeclarationOrder(std::string& text, int& result) {
    NxTextFileWriter writer(&text);
    result = WritePidLoopDeclarations(writer);
    // The writer has to be closed before the text is read, and the line ends converted before it
    // is split into lines.
    writer.Close();
    text = WithLineFeeds(text);
    std::vector<std::string> names;
    for (const std::string& line : Lines(text)) {
        // The search takes the last line of a declaration, where the name follows "PID |", five
        // characters long. A loop with a time-proportional output writes "PID.TPO |" and would not
        // be listed, so the chains use an output to the host.
        const size_t bar = line.rfind("PID |");
        if (bar != std::string::npos)
            names.push_back(line.substr(bar + 5));
    }
    return names;
}

// A loop reading its input and setpoint from the host or, by name, from another loop.
std::unique_ptr<NxPidLoop> ChainLoop(int id, const char* name, int inputLoop, int setpointLoop) {
    auto loop = NewerLoop(id, name);
    // Ids from 0 up choose a loop as the source; a negative number, -1 in the tests, chooses a
    // fixed host value, which needs no other loop to be declared first.
    if (inputLoop >= 0)
        loop->SetInputItem(PidSourceKind::PidLoop, inputLoop);
    else
        loop->SetInputHost(1.0f);
    if (setpointLoop >= 0)
        loop->SetSetpointItem(PidSourceKind::PidLoop, setpointLoop);
    else
        loop->SetSetpointHost(1.0f);
    return loop;
}

} // namespace

TEST_F(PidTest, DeclarationOrderFollowsTheChains) {
    // LOOP (stored by the fixture) reads its points; A reads D, later in name order; D reads C
    // and B; C reads B; E names a loop that does not exist: it counts as placed, and E's
    // declaration then fails.
    app.Store(*ChainLoop(61, "A", 64, -1));
    app.Store(*ChainLoop(62, "B", -1, -1));
    app.Store(*ChainLoop(63, "C", -1, 62));
    app.Store(*ChainLoop(64, "D", 63, 62));
    app.Store(*ChainLoop(65, "E", 99, -1));
    std::string text;
    int result = -1;
    // The loops that read no other loop come first, in name order: B and LOOP. The rest are then
    // gone through in name order until all are placed. A has to wait for D; C follows B; D can
    // follow in the same round because C is placed by then; E is next. E's declaration fails and
    // ends the writing, so A, due in the next round, is missing.
    EXPECT_EQ(DeclarationOrder(text, result), (std::vector<std::string>{"B", "LOOP", "C", "D"}));
    EXPECT_EQ(result, 0);

    app.Remove(65, NxPidLoop::AllPidLoops());
    // The same string is used for the second run, so it has to be emptied first to keep the
    // earlier declarations out of the list.
    text.clear();
    EXPECT_EQ(DeclarationOrder(text, result), (std::vector<std::string>{"B", "LOOP", "C", "D", "A"}));
    EXPECT_EQ(result, 1);
}

TEST(PidLoopOrder, CircularReferencesWriteNothing) {
    struct Case {
        const char* what;
        std::vector<std::tuple<int, const char*, int, int>> loops;
    };
    const Case cases[] = {
        {"a loop reading its own output", {{61, "SELF", -1, 61}}},
        {"two loops feeding each other", {{61, "P", 62, -1}, {62, "Q", -1, 61}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new application per case keeps the loops of one circle out of the next and starts with
        // no messages.
        UnitItemsApp fresh;
        fresh.StoreStrategy();
        for (const auto& [id, name, input, setpoint] : c.loops)
            fresh.Store(*ChainLoop(id, name, input, setpoint));
        std::string text;
        int result = -1;
        DeclarationOrder(text, result);
        EXPECT_EQ(result, 0);
        // The strategy also contains LOOP, which is in no circle. It is not written either, so the
        // whole order has to be settled before the first declaration goes out.
        EXPECT_EQ(text, "");
        ASSERT_EQ(fresh.Messages().Count(), 1u);
        EXPECT_EQ(fresh.Messages().Last().text, "PID Loops with circular references are not allowed");
        EXPECT_TRUE(fresh.Messages().Last().flags & MB_ICONERROR);
    }
    // No loop at all succeeds.
    UnitItemsApp empty;
    // This application never stored the test strategy, so there is not even the fixture's own loop
    // to declare.
    std::string text;
    int result = -1;
    DeclarationOrder(text, result);
    EXPECT_EQ(result, 1);
}

// ---- Report ----

namespace {

// The loop's report pads labels to 19 characters, one less than the event/reaction block. S puts
// its two leading blanks inside that width, so that indented rows keep their values in the same
// column.
std::string L(const char* label) {
    return Label(label, 19);
}
std::string S(const char* label) {
    return Label(std::string("  ") + label, 19);
}
std::string V(const char* value) {
    return Label(value, 15);
}
// Pads to 15 characters with three decimals. Some rows end in a number without padding, and the
// expected texts spell those out, as in "100.000".
std::string F(float value) {
    return NxFormat("%-15.3f", static_cast<double>(value));
}
const std::string NL = "\r\n";

} // namespace

TEST_F(PidTest, ReportBlockOfTheNewerKind) {
    auto loop = NewerLoop();
    // The setpoint row prints the name of the loop with id 52, so that loop has to be in the
    // database; it is stored below under the name OLD.
    loop->SetSetpointItem(PidSourceKind::PidLoop, 52);
    // The two bits set here give the two answers Yes in the block, for the square root and for the
    // forced output. The switch to manual mode has a bit of its own and stays at No.
    loop->m_dwOptionMask = 0x3;
    app.Store(*OlderLoop()); // found through the mask of every loop kind
    NxRecordingReport report;
    loop->PrintDatabaseEntry(report, 0);
    EXPECT_EQ(report.Text(),
              L("NAME: ") + "PID1" + NL + L("I/O UNIT: ") + "A1" + NL + L("MODE: ") + V("Auto") +
                  L("SCAN RATE (SEC): ") + "0.500000" + NL + L("INPUT: ") + V("I/O Point") + NL +
                  S("NAME: ") + "AI0" + NL + S("LOW SCALE: ") + F(-10) + L("HI SCALE: ") + F(10) +
                  L("SQUARE ROOT: ") + "Yes" + NL + L("SETPOINT: ") + V("PID Output") + NL + S("NAME: ") +
                  "OLD" + NL + L("OUTPUT: ") + V("Host") + NL + S("MIN CHANGE RATE: ") + F(0.1f) +
                  L("MAX CHANGE RATE: ") + F(10) + NL + S("LOWER CLAMP: ") + F(0) + L("UPPER CLAMP: ") +
                  "100.000" + NL + "  SWITCH TO MANUAL MODE WHEN INPUT GOES OUT OF RANGE: No" + NL +
                  "  FORCE OUTPUT WHEN INPUT IS OUT OF RANGE (AUTO MODE ONLY): Yes, under-range 0.500, "
                  "over-range 2.000" +
                  NL + L("GAIN: ") + F(2) + L("TUNE I: ") + F(0.5f) + L("TUNE D: ") + "0.125" + NL +
                  L("ALGORITHM: ") + V("ISA") + NL + L("FEED FORWARD: ") + F(0.75f) + L("FEED FWD GAIN: ") +
                  F(1.25f) + NL + L("ENABLE: ") + V("Enabled") + L("INITIALIZE: ") + V("RUN") +
                  L("\tREFERENCE COUNT: ") + "0" + NL + NL + NL);
    ASSERT_GE(report.Runs().size(), 2u);
    EXPECT_EQ(report.Runs()[1], (NxRecordingReport::Run{"PID1", NxRichTextDocument::italic}));
}

TEST_F(PidTest, ReportBlockOfTheOlderKind) {
    auto loop = OlderLoop();
    // With values from the host, the input and setpoint rows have no name row beneath them and
    // print only the word Host, not the 3.0 and 4.0.
    loop->SetInputHost(3.0f);
    loop->SetSetpointHost(4.0f);
    loop->SetOutputPoint(kAnalogOut, AnalogOutput());
    loop->m_Mode = 1;
    loop->m_bIsEnabled = 0;
    loop->SetSecurity(2);
    loop->SetDescription("Old loop");
    NxRecordingReport report;
    // The older block differs in more than its labels: the output comes before the setpoint, the
    // setpoint has clamps, and the scan rate of 250 ms appears as 0.250000 seconds.
    loop->PrintDatabaseEntry(report, 1);
    EXPECT_EQ(report.Text(),
              L("NAME: ") + "OLD" + NL + L("DESCRIPTION: ") + "Old loop" + NL + L("I/O UNIT: ") + "A1" + NL +
                  L("MODE: ") + V("Manual") + L("SCAN RATE (SEC): ") + "0.250000" + NL + L("INPUT: ") +
                  V("Host") + L("LOW SCALE: ") + F(-10) + L("HI SCALE: ") + "10.000" + NL + L("OUTPUT: ") +
                  "AO1" + NL + L("MAX CHANGE RATE: ") + F(10) + L("LOWER CLAMP: ") + F(0) +
                  L("UPPER CLAMP: ") + "100.000" + NL + L("SETPOINT: ") + V("Host") + L("LOWER CLAMP: ") +
                  F(1) + L("UPPER CLAMP: ") + "9.000" + NL + L("GAIN: ") + F(2) + L("TUNE I: ") + F(0.5f) +
                  L("TUNE D: ") + "0.125" + NL + L("ENABLE: ") + V("Disabled") + L("SECURITY: ") +
                  NxFormat("%-15d", 2) + L("\tREFERENCE COUNT: ") + "0" + NL + NL + NL);
}

// The store of Save Tuning: the tuning goes into the strategy's loop of the id and its database
// file. An id no loop of the strategy has (a subroutine parameter's) answers not saved and
// writes nothing.
namespace {
class PidTuningStoreTest : public lifecycle_test::LifecycleFixture {};
} // namespace

TEST_F(PidTuningStoreTest, TheLoopOfTheIdTakesTheTuningOrNothingIsSaved) {
    CStrategyDoc* strategy = CreateStrategy();
    ASSERT_NE(strategy, nullptr);
    NxPidLoop loop;
    loop.SetName("Loop1");
    loop.SetTypeMask(W1(NxPidLoop::kNewerKind));
    int id = 0;
    ASSERT_EQ(app.GetDataDude().AllocateItemId(id, loop.GetTypeMask(), NxScopeStrategy, -1), 1);
    loop.SetId(id);
    ASSERT_EQ(app.GetDataDude().AddItem(loop, strategy, 0, NxScopeStrategy, -1, 0), 1);
    // The file now holds the loop with its original tuning. Whatever tuning is found after
    // reopening must therefore have been written by StorePidTuning itself.
    ASSERT_EQ(strategy->SaveStrategy(), 1);

    NxPidTuning tuning;
    tuning.gain = 2;
    tuning.tuneI = 0.25f;
    EXPECT_EQ(StorePidTuning(id, tuning), NxPidTuningResult::saved);
    // The gain is changed before the call with the unknown id, so a store that went to the wrong
    // loop would show as 9 instead of 2 at the end.
    tuning.gain = 9;
    EXPECT_EQ(StorePidTuning(-3, tuning), NxPidTuningResult::notSaved);
    EXPECT_TRUE(app.m_Messages.Texts().empty()) << "the caller reports";

    // The program ends without another save.
    strategy->SetModifiedFlag(0);
    app.SetBatchMode(1);
    strategy->OnCloseDocument();
    app.SetBatchMode(0);
    // Opening the file again reads the loop from disk. The checks below would prove little on the
    // document that was in memory when the tuning was stored.
    ASSERT_NE(Open(Path("Tank.idb")), nullptr);
    const std::unique_ptr<NxPidLoop> stored = FindStoredPidLoop(id);
    ASSERT_NE(stored, nullptr);
    EXPECT_FLOAT_EQ(stored->m_fGain, 2.0f);
    EXPECT_FLOAT_EQ(stored->m_fTuneI, 0.25f);
}
