// The digital point: its controller code, watch values, channel groups, stored forms, texts and
// report rows.

#include "IoCodeTestSupport.h"

#include "core/NxGoldenBytes.h"
#include "definitions/NxDigitalFeatureDefinition.h"
#include "definitions/NxTypeMaskNames.h"
#include "io/NxDigitalPoint.h"
#include "items/NxIntegerVariable.h"

using namespace io_test;

namespace {

// Checks NxDigitalPoint by building points in memory, running them against a small test strategy
// and comparing the text, bytes or stored items that come out. AddFeatures and Units fill that
// strategy first, because a declaration or report looks up the point's feature, unit and module
// there; MakeDigital then builds a point that refers to its unit by id. PointCode runs one pass of
// the point's controller code into a string. The group tests store a unit with its points, let one
// point change the strategy and read the result back from it.
void AddFeatures(IoTestApp& app) {
    // The first field is the feature part of a kind's word 0, in hex: 1 belongs to 0x40000001 and
    // 10000 to 0x10010000. The last field is the name the declarations write, such as COUNTER.
    const char* inputs[] = {"0,0,None,State,Standard,DIN", "1,0,Counter,Counts,Counter,COUNTER",
                            "2,0,Quadrature Counter,Counts,Quadrature,QUADRATURE"};
    const char* outputs[] = {"0,0,None,State,Standard,DOUT",
                             "10000,0,Time-Proportional Output,Period,TPO,TPO"};
    for (const char* line : inputs) {
        auto feature = std::make_unique<NxDigitalFeatureDefinition>();
        ASSERT_EQ(feature->ParseRecordLine(line), 1) << line;
        app.Lists().m_InputFeatures.Add(std::move(feature));
    }
    for (const char* line : outputs) {
        auto feature = std::make_unique<NxDigitalFeatureDefinition>();
        ASSERT_EQ(feature->ParseRecordLine(line), 1) << line;
        app.Lists().m_OutputFeatures.Add(std::move(feature));
    }
}

constexpr int kInputModule = 700;     // 4 channels, class 1
constexpr int kWideInputModule = 701; // 32 channels, class 2
// Its own code appears in none of the expected declarations: with this module in slot 0, channel 2
// is declared with $50000030 and channel 3 with $5000002F.
constexpr int kSplitCodeModule = 0x5000001A;

// The units: a legacy brain (one channel per module), a unit declaring four positions per
// channel, a mixed unit of 32-channel modules and a newer-family unit whose module 0 is the
// module of two codes.
struct Units {
    // The numbers after the kind are channels, modules and unit id. Channels over modules splits a
    // channel number: 64 over 2 is 32 per module on M1, 64 over 4 is 16 on T1.
    explicit Units(IoTestApp& app) {
        app.Store(*MakeUnit<NxDigitalIoUnit>(W2(0x2), 16, 4, 1, "B1"));
        app.Store(*MakeUnit<NxDigitalIoUnit>(W2(0x1000000), 16, 16, 2, "Q1"));
        app.Store(*MakeUnit(W2(0x10), 64, 2, 3, "M1"));
        auto newer = MakeUnit(W2(0x4000000), 64, 4, 4, "T1");
        newer->SetModuleSlot(0, DigitalInput(), kSplitCodeModule);
        newer->SetModuleSlot(1, DigitalInput(), 0x50000099);
        app.Store(*newer);
        app.AddNewerModule(kSplitCodeModule, 16);
        app.AddNewerModule(0x50000099, 16);
        app.AddDigitalModule(true, kInputModule, 4, 1);
        app.AddDigitalModule(true, kWideInputModule, 32, 2);
    }
};

// The unit need not exist, which the failure cases use with id 77. The point is enabled but not
// stored; a test that needs it in the strategy stores it itself.
std::unique_ptr<NxDigitalPoint> MakeDigital(const char* name, int id, int unitId, int channel, uint32_t kind,
                                            int definition = kInputModule) {
    auto point = std::make_unique<NxDigitalPoint>();
    point->SetName(name);
    point->SetId(id);
    point->SetTypeMask(W0(kind));
    point->SetOwningUnitId(unitId);
    point->SetChannel(channel);
    point->SetDefinitionId(definition);
    point->SetEnabled(1);
    return point;
}

std::string PointCode(NxIoPoint& point, int pass, int extended, int* result = nullptr) {
    std::string text;
    NxTextFileWriter writer(&text);
    const int written = point.WritePointCode(writer, pass, extended);
    if (result)
        *result = written;
    writer.Close();
    return text;
}

struct CodeRow {
    const char* what;
    std::function<std::unique_ptr<NxDigitalPoint>()> make;
    int extended;
    std::string code;
};

} // namespace

TEST(DigitalPointCode, Declarations) {
    IoTestApp app;
    AddFeatures(app);
    Units units(app);
    // Channel 3 on Q1 gives 3 x 4 = 12. Channel 33 on 32-channel modules is channel 1 of module 1,
    // so the legacy form gives 1 x 4 + 1 = 5, while the extended form writes channel, then module,
    // as 1 1. On T1, 18 is 1 x 16 + 2, written 2 1.
    const CodeRow rows[] = {
        {"legacy two-line form", [] { return MakeDigital("DI_1", 10, 1, 5, 0x40000000); }, 0,
         "SPOINT 0.0 DIN 5 %B1\r\n    0 POINT ~DI_1\r\n"},
        {"any watchdog state but 0 declares 1.0, with the feature word",
         [] {
             // The feature part 0x10000 selects TPO from the output list; an output without a
             // feature part is declared as DOUT.
             auto p = MakeDigital("DO_1", 10, 1, 5, 0x10010000);
             p->SetWatchdogState(7);
             return p;
         },
         0, "SPOINT 1.0 TPO 5 %B1\r\n    0 POINT ~DO_1\r\n"},
        {"four positions per channel", [] { return MakeDigital("DI_2", 10, 2, 3, 0x40000000); }, 0,
         "SPOINT 0.0 DIN 12 %Q1\r\n    0 POINT ~DI_2\r\n"},
        {"wide modules", [] { return MakeDigital("DI_3", 10, 3, 33, 0x40000000, kWideInputModule); }, 0,
         "SPOINT 0.0 DIN 5 %M1\r\n    0 POINT ~DI_3\r\n"},
        {"extended legacy form",
         [] {
             // The second word of the extended line holds flags on top of the direction:
             // 0x40000000 for an input, plus 1 for enabled and 2 for the watchdog, gives
             // $40000003. An output starts from $80000000, and the feature part is left out: QD_1
             // of kind 0x40000002 still has $40000001.
             auto p = MakeDigital("DI_1", 10, 1, 5, 0x40000000);
             p->SetWatchdogEnabled(1);
             return p;
         },
         1, " 4 $40000003 SPOINT 0.0       DIN  0  5 %B1 0 POINT.TNG ~DI_1\r\n"},
        {"extended, class 2 module",
         [] { return MakeDigital("DI_3", 10, 3, 33, 0x40000000, kWideInputModule); }, 1,
         "32 $40000001 SPOINT 0.0       DIN  1  1 %M1 0 POINT.TNG ~DI_3\r\n"},
        {"extended, two-channel feature", [] { return MakeDigital("QD_1", 10, 1, 4, 0x40000002); }, 1,
         " 8 $40000001 SPOINT 0.0 QUADRATURE  0  4 %B1 0 POINT.TNG ~QD_1\r\n"},
        {"module family without a feature",
         [] {
             // The quality indicator adds 4 to the flags: 0x40000000 + 1 + 4 = $40000005. The word
             // after it is the point's definition code, as channel 17 lies on slot 1 and not on
             // the module of two codes.
             auto p = MakeDigital("DN_1", 10, 4, 17, 0x40000000, 0x60000001);
             p->SetQualityIndicatorEnabled(1);
             return p;
         },
         1, "16 $40000005 $60000001 0.0 INPUT  1  1 %T1 0 POINT.TNG ~DN_1\r\n"},
        {"module family with a feature",
         [] { return MakeDigital("DN_2", 10, 4, 18, 0x40000001, 0x60000001); }, 1,
         "16 $40000001 $60000001 0.0      COUNTER  2  1 %T1 0 POINT.TNG ~DN_2\r\n"},
        {"module of two codes, channel 2",
         [] { return MakeDigital("DS_2", 10, 4, 2, 0x10000000, 0x60000001); }, 1,
         "16 $80000001 $50000030 0.0         DOUT  2  0 %T1 0 POINT.TNG ~DS_2\r\n"},
        {"module of two codes, channel 3",
         [] { return MakeDigital("DS_3", 10, 4, 3, 0x40000000, 0x60000001); }, 1,
         "16 $40000001 $5000002F 0.0          DIN  3  0 %T1 0 POINT.TNG ~DS_3\r\n"},
    };
    for (const CodeRow& row : rows) {
        SCOPED_TRACE(row.what);
        std::unique_ptr<NxDigitalPoint> point = row.make();
        int result = 0;
        EXPECT_EQ(PointCode(*point, 2, row.extended, &result), row.code);
        EXPECT_EQ(result, 1);
    }

    // Failures write nothing.
    for (auto& point :
         {MakeDigital("DX_1", 10, 77, 0, 0x40000000), MakeDigital("DX_2", 10, 1, 0, 0x40000200)}) {
        // Starts at 1 so that a 0 must come from the call. The first point names unit 77, which is
        // not stored; the second has feature part 0x200, which is in neither list.
        int result = 1;
        EXPECT_EQ(PointCode(*point, 2, 0, &result), "");
        EXPECT_EQ(result, 0);
    }
    EXPECT_EQ(app.Messages().Count(), 0u);
}

// Pass 5 writes the default state: 2 is on and becomes -1, 1 is off and becomes 0, while 0 and 3
// write nothing and still succeed. An input with a feature gets no line even in state 2. No unit
// or feature is loaded, so this pass must manage without them.
TEST(DigitalPointCode, DefaultStatesAndPublicTags) {
    IoTestApp app;
    struct Row {
        const char* what;
        uint32_t kind;
        int32_t state;
        const char* code;
    };
    const Row rows[] = {
        {"output on", 0x10000000, 2, " -1 ~D @!\r\n"},
        {"output off", 0x20000000, 1, " 0 ~D @!\r\n"},
        {"input on", 0x80000000, 2, " -1 ~D IN.I!POINT\r\n"},
        {"input off", 0x40000000, 1, " 0 ~D IN.I!POINT\r\n"},
        {"last", 0x40000000, 0, ""},
        {"no", 0x10000000, 3, ""},
        {"input with a feature", 0x40000001, 2, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto point = MakeDigital("D", 10, 1, 0, row.kind);
        point->SetDefaultState(row.state);
        int result = 0;
        EXPECT_EQ(PointCode(*point, 5, 0, &result), row.code);
        EXPECT_EQ(result, 1);
    }

    auto point = MakeDigital("DI_1", 10, 1, 0, 0x40000000);
    // Pass 8 writes no text. It adds a tag name to the strategy's list, and not before public
    // access is set. The list is not reset between passes, so both tags are found at the end.
    EXPECT_EQ(PointCode(*point, 8, 0), "");
    EXPECT_TRUE(app.GetPublicTags().empty());
    point->SetPublicAccess();
    PointCode(*point, 8, 0);
    point->SetPublicAccessWrites();
    PointCode(*point, 8, 0);
    EXPECT_EQ(app.GetPublicTags(), (std::vector<NxLumenString>{"dio.DI_1", "dio.DI_1.rw"}));
    EXPECT_EQ(RunCode(*point, 3), "~DI_1 ,\r\n");
}

// The codes are single bits whose meaning depends on the kind: 2 is On-Latch for an input but TPO
// Period for an output. No strategy is opened here, so the list must follow from the point alone.
TEST(DigitalPoint, WatchTypes) {
    struct Row {
        const char* what;
        uint32_t kind;
        std::vector<std::pair<int, std::string>> types;
    };
    const Row rows[] = {
        {"input 0x80000000", 0x80000000, {{1, "State"}}},
        {"input without a feature", 0x40000000, {{1, "State"}, {2, "On-Latch"}, {4, "Off-Latch"}}},
        {"quadrature input", 0x40000002, {{8, "Value"}}},
        {"counter input", 0x40000001, {{1, "State"}, {2, "On-Latch"}, {4, "Off-Latch"}, {8, "Value"}}},
        {"output with a feature", 0x10010000, {{1, "State"}, {2, "TPO Period"}, {4, "TPO Percent"}}},
        {"output without a feature", 0x20000000, {{1, "State"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto point = MakeDigital("D", 1, 1, 0, row.kind);
        std::vector<NxWatchType> types;
        EXPECT_EQ(point->GetWatchTypes(types), 1);
        std::vector<std::pair<int, std::string>> found;
        for (const NxWatchType& type : types)
            found.emplace_back(type.m_nCode, type.m_strLabel);
        EXPECT_EQ(found, row.types);
    }
}

TEST(DigitalPoint, FillAndSyncTheGroupOfFour) {
    IoTestApp app;
    auto unit = MakeUnit<NxDigitalIoUnit>(W2(0x2), 16, 4, 1, "B1");
    // Channel 6 lies in the group 4 to 7 (6 / 4 = 1, 1 x 4 = 4). Channel 5 is taken by the
    // neighbour, which leaves 4 and 7 to fill.
    auto point = MakeDigital("DI_1", 10, 1, 6, 0x40000000);
    auto neighbour = MakeDigital("DI_5", 11, 1, 5, 0x40000000);
    unit->AttachPoint(DigitalInput(), 10, 6, kInputModule);
    unit->AttachPoint(DigitalInput(), 11, 5, kInputModule);
    app.Store(*unit);
    app.Store(*point);
    app.Store(*neighbour);
    app.GetDataDude().SetNextItemId(20, W0(0xF0000000), NxScopeStrategy, -1);

    point->FillChannelGroup();
    std::unique_ptr<NxIoUnit> stored = app.FindUnit(1);
    const int at4 = stored->GetChannelSlot(4)->m_nId;
    const int at7 = stored->GetChannelSlot(7)->m_nId;
    EXPECT_EQ(stored->GetChannelSlot(5)->m_nId, 11);
    ASSERT_NE(at4, -1);
    ASSERT_NE(at7, -1);
    EXPECT_LT(at4, at7); // channel 4 first
    // Suffixes count from 0, and channel 4 is filled first.
    EXPECT_EQ(app.FindPoint(at4, DigitalInput())->GetName(), "DI_1_0");
    EXPECT_EQ(app.FindPoint(at7, DigitalInput())->GetChannel(), 7);
    // Channels 3 and 8 border the group and must stay free.
    EXPECT_EQ(stored->GetChannelSlot(3)->m_nId, -1);
    EXPECT_EQ(stored->GetChannelSlot(8)->m_nId, -1);

    // The change is made on the local point; the sync then carries its definition to the other
    // three stored points of the group, the neighbour included.
    point->SetDefinitionId(kWideInputModule);
    point->SyncChannelGroup();
    for (int id : {11, at4, at7})
        EXPECT_EQ(app.FindPoint(id, DigitalInput())->GetDefinitionId(), kWideInputModule) << id;
}

// The controller file declares points and variables in one name space: a name a variable
// holds is taken for the points the fill makes.
TEST(DigitalPoint, FillSkipsANameAVariableHolds) {
    IoTestApp app;
    auto unit = MakeUnit<NxDigitalIoUnit>(W2(0x2), 16, 4, 1, "B1");
    auto point = MakeDigital("In", 10, 1, 0, 0x40000000);
    unit->AttachPoint(DigitalInput(), 10, 0, kInputModule);
    app.Store(*unit);
    app.Store(*point);
    NxIntegerVariable variable(0);
    // Differs from In_0 in letter case and still blocks it, so the three new points start at
    // number 1.
    variable.SetName("in_0");
    variable.SetId(1);
    app.Store(variable);
    app.GetDataDude().SetNextItemId(20, W0(0xF0000000), NxScopeStrategy, -1);

    point->FillChannelGroup();
    std::unique_ptr<NxIoUnit> stored = app.FindUnit(1);
    std::vector<std::string> names;
    for (int channel = 1; channel < 4; ++channel)
        names.push_back(app.FindPoint(stored->GetChannelSlot(channel)->m_nId, DigitalInput())->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"In_1", "In_2", "In_3"}));
}

TEST(DigitalPointStorage, ArchiveKeepsThreeWordsAndTheRecordFour) {
    IoTestApp app;
    const NxDigitalPoint defaults;
    const std::vector<uint8_t> record = ToRecord(defaults, NxDigitalPoint::kRecordSize);
    // The first 252 bytes are the part of the point base. Four words of 4 bytes follow, which
    // makes 268 in all, and they are zero for a new point.
    EXPECT_EQ(std::vector<uint8_t>(record.begin() + 252, record.end()), std::vector<uint8_t>(16, 0));
    NxGoldenBytes head;
    // The archive puts the derived part before its base: three words, then the head of NxIoPoint.
    head.NewClass(2, "NxDigitalPoint").I32(0).I32(0).I32(0).NewClass(4, "NxIoPoint");
    const std::vector<uint8_t> stored = Store(defaults);
    EXPECT_EQ(std::vector<uint8_t>(stored.begin(), stored.begin() + static_cast<long>(head.Get().size())),
              head.Get());

    auto point = MakeDigital("DI_1", 10, 1, 5, 0x40000000);
    point->SetReserved(4);
    point->SetDefaultState(2);
    point->SetWatchdogState(1);
    point->SetPeriod(0.5f);
    point->SetParams(1.5f, 2.5f, 3, 1);
    const NxDigitalPoint copy(*point);
    EXPECT_EQ(copy.GetParam4(), 3);
    EXPECT_EQ(copy.GetPeriod(), 0.5f);

    auto loaded = Load<NxDigitalPoint>(Store(*point));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetReserved(), 4);
    EXPECT_EQ(loaded->GetDefaultState(), 2);
    EXPECT_EQ(loaded->GetWatchdogState(), 1);
    // The period and the params are not among the three archived words, so a loaded point has them
    // at 0, unlike the copy above.
    EXPECT_EQ(loaded->GetPeriod(), 0.0f);
    EXPECT_EQ(loaded->GetParam2(), 0.0f);
    EXPECT_EQ(loaded->GetChannel(), 5);

    const std::vector<uint8_t> bytes = ToRecord(*point, NxDigitalPoint::kRecordSize);
    Record expected(NxDigitalPoint::kRecordSize);
    // The base part is taken from the result itself, so the comparison below can fail just on the
    // four words from 252 on.
    std::copy_n(bytes.begin(), 252, expected.Bytes().begin());
    expected.I32(252, 4).I32(256, 2).I32(260, 1).F32(264, 0.5f);
    EXPECT_EQ(FirstDifference(bytes, expected.Bytes()), -1);
    const NxDigitalPoint fromRecord(bytes);
    EXPECT_EQ(fromRecord.GetPeriod(), 0.5f);
    EXPECT_EQ(fromRecord.GetDefaultState(), 2);
    EXPECT_EQ(fromRecord.GetParam3(), 0.0f);
    EXPECT_EQ(fromRecord.GetParam5(), 0);
    // One byte short of the 268 must throw instead of reading past the end.
    EXPECT_THROW(NxDigitalPoint(std::span<const uint8_t>(bytes.data(), 267)), std::out_of_range);

    // The item update copies every word in place.
    app.Store(*point);
    // Neither the archive nor the record holds the params, so finding 7.5 afterwards shows that
    // the update does not go through either form.
    point->SetParams(7.5f, 0, 0, 0);
    point->SetDefaultState(1);
    ASSERT_EQ(app.GetDataDude().UpdateItem(*point, nullptr, /*treeFlag=*/0, NxScopeStrategy, -1,
                                           /*scriptFlag=*/0, /*forceFlag=*/0),
              1);
    std::unique_ptr<NxLumenItem> found = app.Find(10, DigitalInput());
    auto* updated = dynamic_cast<NxDigitalPoint*>(found.get());
    ASSERT_TRUE(updated);
    EXPECT_EQ(updated->GetParam2(), 7.5f);
    EXPECT_EQ(updated->GetDefaultState(), 1);
}

namespace {

std::string Pad(std::string text, size_t width) {
    // A longer text is returned whole: Time-Proportional Output has 24 characters in a column of
    // 19, and the next column moves right.
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

} // namespace

TEST(DigitalPointTexts, InfoTextAndReport) {
    IoTestApp app;
    AddFeatures(app);
    Units units(app);
    // This is an output, while module 700 is registered as an input module, so no module is found
    // and TYPE stays blank. B1 has one channel per module, hence Channel 6 on Module 6.
    auto point = MakeDigital("DO_1", 10, 1, 6, 0x10010000);
    point->SetDescription("Heater");
    point->SetWatchdogEnabled(1);
    // The two states use different scales: watchdog state 1 prints as on, but a default state
    // needs 2 for On.
    point->SetWatchdogState(1);
    point->SetDefaultState(2);
    point->AddReference(-1);
    NxLumenString text;
    point->FormatInfoText(text);
    EXPECT_EQ(text, "NAME:               DO_1\nDESCRIPTION:  Heater\nSIGNAL TYPE:   Digital Output\n"
                    "TYPE:                  \nFEATURE:           " +
                        GetTypeName(W0(0x10010000), 0) +
                        "\nI/O UNIT:           B1\nPOSITION:         Channel 6 on Module 6\n"
                        "WATCHDOG:     Enabled, ON\nDEFAULT:            On\n");

    NxRecordingReport report;
    point->WriteDatabaseReport(report, 1);
    EXPECT_EQ(MarkedReport(report),
              "<b>" + Pad("\tMODULE: ", 18) + "</b>" + Pad("6", 19) + "<b>" + Pad("CHANNEL: ", 10) + "</b>" +
                  Pad("6", 15) + "\r\n<b>" + Pad("\tNAME: ", 18) + "</b><i>DO_1</i>\r\n<b>" +
                  Pad("\tDESCRIPTION: ", 18) + "</b>Heater\r\n<b>" + Pad("\tSIGNAL TYPE: ", 18) + "</b>" +
                  Pad("Digital Output", 19) + "\r\n<b>" + Pad("\tTYPE: ", 18) + "</b>\r\n<b>" +
                  Pad("\tFEATURES: ", 18) + "</b>" + Pad("Time-Proportional Output", 19) + "<b>" +
                  Pad("DEFAULT: ", 10) + "</b>On\r\n<b>" + Pad("\tWATCHDOG: ", 18) + "</b>" + Pad("On", 19) +
                  "<b>" + Pad("ENABLE: ", 10) + "</b>" + Pad("Enabled", 15) + "\r\n<b>" +
                  Pad("\tREFERENCE COUNT: ", 18) + "</b>1\r\n");

    // An input on a legacy module with the watchdog off, its unit missing.
    auto lost = MakeDigital("DI_9", 11, 77, 3, 0x40000000);
    // The state is set but the watchdog is not enabled, so the text says Disabled without a state.
    lost->SetWatchdogState(1);
    lost->SetDefaultState(3);
    // The string is used again: the call replaces the old text and does not append. With unit 77
    // not stored, channel 3 cannot be placed, and both channel and module print as Unknown.
    lost->FormatInfoText(text);
    EXPECT_EQ(
        text,
        "NAME:               DI_9\nDESCRIPTION:   \nSIGNAL TYPE:   Digital Input\n"
        "TYPE:                  DM: digital module\nFEATURE:           None\nI/O UNIT:           Unknown\n"
        "POSITION:         Channel Unknown on Module Unknown\nWATCHDOG:     Disabled\n"
        "DEFAULT:            No\n");
}
