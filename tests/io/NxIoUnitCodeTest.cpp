// The I/O unit's own controller code (retries, array entry, enable word, the walk over its
// channel items), its report block, its channel and position texts and the deletion of its
// event/reaction groups.

#include "IoCodeTestSupport.h"

#include "io/NxAnalogPoint.h"
#include "io/NxDigitalPoint.h"
#include "items/NxDeletedItemList.h"

using namespace io_test;

namespace {

// A unit without module structure and 64 channels, stored with the id 1.
std::unique_ptr<NxDigitalAnalogIoUnit> PlainUnit(const char* name = "HUB1") {
    // Kind 0x80000: a mixed unit with four channels per module.
    auto unit = MakeUnit(W2(0x80000), 64, 16, 1, name);
    unit->SetHostname("hub");
    return unit;
}

// Stores a logging point on the channel and attaches it to the unit.
void AddLoggingPoint(IoTestApp& app, NxIoUnit& unit, int id, int channel, NxTypeMask kind = DigitalInput(),
                     int enabled = 0) {
    LoggingPoint point;
    point.SetName(NxFormat("P%d", id));
    point.SetId(id);
    point.SetTypeMask(kind);
    point.SetOwningUnitId(unit.GetId());
    point.SetChannel(channel);
    point.SetEnabled(enabled);
    app.Store(point);
    unit.AttachPoint(kind, id, channel, 0);
}

} // namespace

TEST(IoUnitCode, RetriesLineOnlyWhenNotThree) {
    IoTestApp app;
    auto unit = PlainUnit();
    EXPECT_EQ(RunCode(*unit, 2).find("BRD.TRIES"), std::string::npos);
    unit->SetRetries(5);
    const std::vector<std::string> lines = CodeLines(*unit, 2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "%HUB1 5 BRD.TRIES");
    EXPECT_EQ(RunCode(*unit, 3), "%HUB1 ,\r\n");
    for (int pass : {0, 1, 6, 7, 8})
        EXPECT_EQ(RunCode(*unit, pass), "") << pass;
}

TEST(IoUnitCode, BaseEnableWordCountsChannelsZeroToThirtyOne) {
    IoTestApp app;
    auto unit = MakeUnit<NxAnalogIoUnit>(W2(0x1000), 64, 16, 1, "HUB1");
    AddLoggingPoint(app, *unit, 10, 0, AnalogInput(), 1);
    AddLoggingPoint(app, *unit, 11, 3, AnalogInput(), 1);
    AddLoggingPoint(app, *unit, 12, 5, AnalogInput(), 0);
    AddLoggingPoint(app, *unit, 13, 40, AnalogInput(), 1);
    // A slot naming an item the database does not hold counts as nothing.
    unit->AttachPoint(AnalogInput(), 99, 7, 0);
    EXPECT_EQ(RunCode(*unit, 4), "9 %HUB1 ENABLES!\r\n");
}

TEST(IoUnitCode, ChannelWalkAsksEachItemOnceInChannelOrder) {
    IoTestApp app;
    // A brain without module structure: a two-channel point on channels 4 and 5 is asked once;
    // the serial channel is asked too.
    auto unit = MakeUnit<NxDigitalIoUnit>(W2(0x2), 16, 16, 1, "HUB1");
    AddLoggingPoint(app, *unit, 10, 4, W0(0x40000002));
    unit->SetChannelSlot(5, W0(0x40000002), 10);
    AddLoggingPoint(app, *unit, 11, 1);
    StandInSerialChannel serial;
    serial.SetName("S1");
    serial.SetId(20);
    serial.SetChannel(8);
    app.Store(serial);
    unit->AttachPoint(W1(0x400), 20, 8, 0);
    // A missing item is skipped without a message.
    unit->AttachPoint(DigitalInput(), 98, 9, 0);

    int result = 0;
    std::vector<std::string> lines = CodeLines(*unit, 2, &result);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("SBOARD %HUB1"), std::string::npos) << lines[0];
    lines.erase(lines.begin());
    EXPECT_EQ(lines, (std::vector<std::string>{"point 1 pass 2 extended 0", "point 4 pass 2 extended 0",
                                               "serial 8 pass 2 extended 0"}));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(CodeLines(*unit, 5, &result),
              (std::vector<std::string>{"point 1 pass 5 extended 0", "point 4 pass 5 extended 0",
                                        "serial 8 pass 5 extended 0"}));
    EXPECT_EQ(app.Messages().Count(), 0u);
}

TEST(IoUnitCode, NewerUnitsAskBothChannelsAndTheSerialChannel) {
    IoTestApp app;
    auto unit = MakeUnit(W2(0x4000000), 64, 4, 1, "T1");
    AddLoggingPoint(app, *unit, 10, 4, W0(0x40000002));
    unit->SetChannelSlot(5, W0(0x40000002), 10);
    StandInSerialChannel serial;
    serial.SetName("S1");
    serial.SetId(20);
    serial.SetChannel(6);
    app.Store(serial);
    unit->AttachPoint(W1(0x400), 20, 6, 0);
    EXPECT_EQ(CodeLines(*unit, 5),
              (std::vector<std::string>{"point 4 pass 5 extended 1", "point 4 pass 5 extended 1",
                                        "serial 6 pass 5 extended 1"}));
}

TEST(IoUnitCode, FailingChannelItemStopsTheWalk) {
    IoTestApp app;
    auto unit = PlainUnit();
    for (int channel = 0; channel < 5; ++channel)
        AddLoggingPoint(app, *unit, 10 + channel, channel);
    LoggingPoint::failOnChannel = 2;
    int result = 1;
    const std::vector<std::string> lines = CodeLines(*unit, 2, &result);
    LoggingPoint::failOnChannel = -1;
    EXPECT_EQ(result, 0);
    // The declaration stays; channels 3 and 4 write nothing.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "point 1 pass 2 extended 0");
}

TEST(IoUnitCode, ClosedFileWritesNothing) {
    IoTestApp app;
    auto unit = PlainUnit();
    NxTextFileWriter closed;
    for (int pass = 2; pass <= 5; ++pass)
        EXPECT_EQ(unit->WriteControllerCode(closed, pass), 0) << pass;
}

namespace {

std::string Pad(std::string text, size_t width) {
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}
std::string Bold(const std::string& label, size_t width) {
    return "<b>" + Pad(label, width) + "</b>";
}

} // namespace

TEST(IoUnitReport, BlockGolden) {
    IoTestApp app;
    app.AddUnitType("80000", 64, 16, 0, 1, "Mixed Rack");
    auto unit = PlainUnit();
    unit->SetDescription("Pump house");
    unit->SetControllerPort(2);
    unit->SetAddress(7);
    unit->SetWatchdogEnabled(1);
    unit->SetEnabled(1);
    unit->SetRefCount(0);
    unit->AddReference(-1);
    app.Document().GetControllerPorts().SetBaudRate(2, 115200);
    NxRecordingReport report;
    unit->WriteDatabaseReport(report, 1);
    EXPECT_EQ(MarkedReport(report), std::string(80, '_') + "\r\n" + Bold("NAME: ", 17) + "<i>HUB1</i>\r\n" +
                                        Bold("DESCRIPTION: ", 17) + "Pump house\r\n" + Bold("TYPE: ", 17) +
                                        Pad("Mixed Rack", 33) + "\r\n" + Bold("PORT: ", 13) +
                                        "    Serial 2, RS-485, 115200 baud\r\n" + Bold("ADDRESS: ", 17) +
                                        Pad("7", 33) + "\r\n" + Bold("WATCHDOG: ", 13) + "    Enabled\r\n" +
                                        Bold("ENABLE: ", 17) + Pad("Enabled", 33) + "\r\n" +
                                        Bold("REFERENCE COUNT: ", 17) + "1\r\n\r\n");

    // An Ethernet unit with a backup address, without the description.
    unit->SetControllerPort(8);
    unit->SetHostname("10.0.0.5");
    unit->SetBackupHostname("10.0.0.6");
    unit->SetIpAddress(1, 0x0A000006);
    unit->SetWatchdogEnabled(0);
    unit->SetEnabled(0);
    NxRecordingReport ethernet;
    unit->WriteDatabaseReport(ethernet, 0);
    const std::string text = ethernet.Text();
    EXPECT_EQ(text.find("DESCRIPTION"), std::string::npos);
    EXPECT_NE(text.find(Pad("PORT: ", 13) + "    Ethernet 2001\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(Pad("ADDRESS: ", 17) + Pad("10.0.0.5", 33) + "\r\n" + Pad("BACKUP ADDRESS: ", 17) +
                        Pad("10.0.0.6", 33) + "\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(
        text.find(Pad("WATCHDOG: ", 13) + "    Disabled\r\n" + Pad("ENABLE: ", 17) + Pad("Disabled", 33)),
        std::string::npos)
        << text;

    // A port without a record kind of its own, and a type missing from the definitions.
    unit->SetControllerPort(20);
    unit->SetDefinitionId(0x12345);
    NxRecordingReport other;
    unit->WriteDatabaseReport(other, 0);
    EXPECT_NE(other.Text().find("    Invalid Port\r\n"), std::string::npos) << other.Text();
    EXPECT_NE(other.Text().find(Pad("TYPE: ", 17) + Pad("Unknown", 33)), std::string::npos) << other.Text();
}

TEST(IoUnitTexts, ChannelLabel) {
    IoTestApp app;
    auto fourPerModule = PlainUnit();
    EXPECT_EQ(fourPerModule->FormatChannelLabel(6), "2");
    auto onePerModule = MakeUnit<NxDigitalIoUnit>(W2(0x2), 16, 16);
    EXPECT_EQ(onePerModule->FormatChannelLabel(6), "6");
}

TEST(IoUnitTexts, PositionNames) {
    IoTestApp app;
    struct Row {
        const char* what;
        uint32_t kindW2;
        uint32_t code;
        const char* text;
    };
    const Row rows[] = {
        {"zero", 0x10, 0, "N/A"},
        {"four digits", 0x2, 0xFFFF1203, "12.03"},
        {"bank R", 0x10, 0x01020304, "R4.3b"},
        {"bank A", 0x10, 0x00000102, "A2.1a"},
        {"no bank", 0x10, 0x00050102, "a"},
        {"letter past z", 0x10, 0x1A000000, "A0.0?"},
        {"newer family", 0x4000000, 0x01010000, "B0.0b"},
        {"other kinds", 0x40, 0x01020304, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto unit = MakeUnit(W2(row.kindW2), 16, 4);
        EXPECT_EQ(unit->FormatPositionName(row.code), row.text);
    }
}

namespace {

// A unit with three group words naming the groups ids, stored with the groups; the unit holds
// one reference per group word.
std::unique_ptr<NxDigitalAnalogIoUnit> UnitWithGroups(IoTestApp& app, int unitId, std::vector<int> ids,
                                                      int usedId) {
    auto unit = MakeUnit(W2(0x80000), 64, 16, unitId, NxFormat("U%d", unitId).c_str());
    unit->SetNumERs(48);
    unit->AllocateErGroups(48);
    unit->SetRefCount(0);
    for (size_t i = 0; i < ids.size(); ++i) {
        NxLumenItem group;
        group.SetName(NxFormat("G%d", ids[i]));
        group.SetId(ids[i]);
        group.SetTypeMask(W1(0x80));
        if (ids[i] == usedId)
            group.AddReference(-1); // an instruction still uses it
        app.Store(group);
        unit->SetErGroupWord(static_cast<int>(i), ids[i]);
        unit->AddReference(-1);
    }
    app.Store(*unit);
    return unit;
}

} // namespace

TEST(IoUnitEditing, DeleteEventReactionGroups) {
    IoTestApp app;
    // A group still in use: nothing is deleted.
    auto inUse = UnitWithGroups(app, 1, {30, 31}, 31);
    EXPECT_EQ(inUse->DeleteEventReactionGroups(), 0);
    EXPECT_TRUE(app.Find(30, W1(0x80)));
    EXPECT_EQ(inUse->GetErGroupWord(0), 30);
    EXPECT_EQ(inUse->GetReferenceCount(), 2);

    // Unused groups go to the deleted items; the unit gives back its references and is written
    // back.
    auto unit = UnitWithGroups(app, 2, {32, 33}, -1);
    EXPECT_EQ(unit->DeleteEventReactionGroups(), 2);
    EXPECT_FALSE(app.Find(32, W1(0x80)));
    EXPECT_FALSE(app.Find(33, W1(0x80)));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(unit->GetErGroupWord(i), -1) << i;
    EXPECT_EQ(unit->GetReferenceCount(), 0);
    EXPECT_EQ(app.Document().GetDeletedItems().GetCount(), 2u);
    EXPECT_EQ(app.FindUnit(2)->GetErGroupWord(0), -1);

    // No group words at all.
    auto bare = PlainUnit();
    EXPECT_EQ(bare->DeleteEventReactionGroups(), 0);
}

TEST(IoUnitEditing, EditorAndInspectionWindows) {
    IoTestApp app;
    auto unit = PlainUnit();
    EXPECT_EQ(unit->ConfigureNewWithDialog(), 2);
    EXPECT_EQ(unit->ModifyWithDialog(), -1);
    EXPECT_EQ(unit->GetId(), 1);

    // On OK the new unit becomes the editor's, id included; editing answers the edited id.
    app.Hooks().m_answer = 1;
    app.Hooks().m_workingUnit = MakeUnit(W2(0x10), 64, 16, 7, "NEW");
    EXPECT_EQ(unit->ConfigureNewWithDialog(), 1);
    EXPECT_EQ(unit->GetId(), 7);
    EXPECT_EQ(unit->GetName(), "NEW");
    EXPECT_EQ(unit->ModifyWithDialog(), 7);

    EXPECT_EQ(unit->Inspect(), &app.Hooks());
    NxAnalogPoint analog;
    NxDigitalPoint digital;
    EXPECT_EQ(analog.Inspect(), &app.Hooks());
    EXPECT_EQ(digital.Inspect(), &app.Hooks());
    std::vector<std::string> editors;
    for (const ScriptedIoHooks::Call& call : app.Hooks().m_calls)
        editors.push_back(call.editor + " " + std::to_string(call.unitId));
    EXPECT_EQ(editors, (std::vector<std::string>{"add unit -1", "edit unit 1", "add unit -1", "edit unit 7",
                                                 "unit display 7", "analog view 0", "digital view 0"}));
}
