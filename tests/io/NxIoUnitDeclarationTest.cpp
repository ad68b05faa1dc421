// The declaration words of the three unit classes: the pass-2 declaration (and backup address)
// lines and the pass-4 enable line of each kind.

#include "IoCodeTestSupport.h"

using namespace io_test;

namespace {

// Checks the controller text that analog, digital and mixed units write, using a table of unit
// settings and expected lines. Each table row is turned into a real unit with stored logging
// points, which then writes pass 2 (declaration, plus backup address) and pass 4 (enable line) for
// comparison. Two further tests cover the failure paths: host texts that must stop the compile,
// and a channel item that refuses to write its code. Points reach the unit by id, so they have to
// be in the app's database as well as attached to a channel before code is generated.
struct PointSpec {
    int channel;
    int enabled;
    int watchdog;
};

struct DeclarationRow {
    const char* what;
    char unitClass; // 'a' analog, 'd' digital, 'm' mixed
    uint32_t w2;
    // Second kind word passed to W2. Only the remote family row sets it, and there w2 is 0, so
    // this word alone selects the kind.
    uint32_t w4 = 0;
    const char* name = "U1";
    // Rows on ports 0 to 2 expect this number itself in the declaration, while rows on ports 8 to
    // 10 expect 2001 instead.
    int port = 0;
    int address = 0;
    const char* host = "";
    // Empty means no backup, and no REDUNDANT.BRD line is expected. Otherwise that line follows
    // the declaration.
    const char* backup = "";
    // Ignored for digital rows. In the analog rows it turns $00008001 into $00008101; in the mixed
    // 0x10 rows it turns 32769 (0x8001) into 33024 (0x8100), so the lowest bit goes as well.
    int fahrenheit = 0;
    bool ascii = false;
    int channels = 16;
    // Together with channels this gives the channels per module: 64 channels on 2 modules makes
    // 32. Channel 33 is then point 1 of module 1, and with four mask bits per module it lands on
    // bit 4 + 1 = 5.
    int modules = 16;
    std::vector<PointSpec> points = {};
    // The lines of pass 2 other than the channel items' (none: not checked), and the line of
    // pass 4 (null: not checked; empty: none).
    std::vector<std::string> declaration = {};
    const char* enables = nullptr;
};

// Builds the concrete class first and returns it through the base pointer. The unit always gets id
// 1, which the points in the test name as their owner.
std::unique_ptr<NxIoUnit> MakeRowUnit(const DeclarationRow& row) {
    std::unique_ptr<NxIoUnit> unit;
    if (row.unitClass == 'a') {
        auto analog = MakeUnit<NxAnalogIoUnit>(W2(row.w2, row.w4), row.channels, row.modules, 1, row.name);
        // Has to happen before the move below, which leaves this pointer null.
        analog->SetExtraFlag(row.fahrenheit);
        unit = std::move(analog);
    } else if (row.unitClass == 'd') {
        unit = MakeUnit<NxDigitalIoUnit>(W2(row.w2, row.w4), row.channels, row.modules, 1, row.name);
    } else {
        // Every letter other than 'a' and 'd' ends up here, so a mistyped unitClass silently tests
        // a mixed unit.
        auto mixed =
            MakeUnit<NxDigitalAnalogIoUnit>(W2(row.w2, row.w4), row.channels, row.modules, 1, row.name);
        mixed->SetExtraFlag(row.fahrenheit);
        unit = std::move(mixed);
    }
    unit->SetControllerPort(static_cast<uint8_t>(row.port));
    unit->SetAddress(static_cast<uint16_t>(row.address));
    unit->SetHostname(row.host);
    unit->SetBackupHostname(row.backup);
    return unit;
}

// A row names only what differs from the defaults, and designated initializers must follow the
// member order of the struct. Masks are the part to work out by hand. With nibble masks each
// channel takes four bits, so watchdogs on channels 0 and 2 give 0x001 + 0x100 = 0x101. With one
// bit per channel, enabled channels 1 and 3 give 2 + 8 = 0xA.
const DeclarationRow kRows[] = {
    {.what = "analog ABOARD",
     .unitClass = 'a',
     .w2 = 0x1000,
     .name = "AI1",
     .address = 5,
     .points = {{1, 1, 0}},
     .declaration = {"$00000000 $00008001 1.000000 0.010000 0.000000 0 $00000005 0 ABOARD %AI1"},
     .enables = "2 %AI1 ENABLES!"},
    {.what = "analog ABOARD, port in ASCII mode",
     .unitClass = 'a',
     .w2 = 0x1000,
     .name = "AI1",
     .address = 5,
     .ascii = true,
     .declaration = {"$00000000 $80008001 1.000000 0.010000 0.000000 0 $00000005 0 ABOARD %AI1"}},
    {.what = "analog ABOARD, Fahrenheit",
     .unitClass = 'a',
     .w2 = 0x1000,
     .name = "AI1",
     .address = 5,
     .fahrenheit = 1,
     .declaration = {"$00000000 $00008101 1.000000 0.010000 0.000000 0 $00000005 0 ABOARD %AI1"}},
    {.what = "analog paired kind, Fahrenheit, ASCII mode",
     .unitClass = 'a',
     .w2 = 0x4000,
     .name = "AI2",
     .port = 1,
     .address = 3,
     .fahrenheit = 1,
     .ascii = true,
     .points = {{0, 0, 1}, {17, 0, 1}},
     .declaration = {"$00000001 $80038101 1.000000 0.010000 0.000000 1 $00000003 0 ABOARD %AI2"},
     .enables = "0 %AI2 ENABLES!"},
    {.what = "analog Ethernet rack, nibble masks",
     .unitClass = 'a',
     .w2 = 0x2000000,
     .name = "AR1",
     .port = 8,
     .host = "10.0.0.9",
     .points = {{0, 0, 1}, {1, 1, 0}, {2, 0, 1}},
     .declaration = {"$0000000000000101.. $00008001 1.000000 0.010000 0.000000 2001 $0A000009 0 MBOARD %AR1"},
     .enables = "$0000000000000010.. %AR1 ENABLES!"},
    {.what = "analog Ethernet rack with a host name",
     .unitClass = 'a',
     .w2 = 0x2000000,
     .name = "AR1",
     .port = 8,
     .host = "rack-1",
     .declaration =
         {"$0000000000000000.. $00008001 1.000000 0.010000 0.000000 2001 $FFFFFFFF 0 MBOARD %AR1 rack-1"}},
    {.what = "mixed M64BOARD, dotted host",
     .unitClass = 'm',
     .w2 = 0x10,
     .name = "R1",
     .port = 8,
     .host = "10.0.0.5",
     .fahrenheit = 1,
     .declaration = {"$0000000000000000.. 33024 1.000000 0.010000 0.000000 2001 $0A000005 0 M64BOARD %R1"}},
    {.what = "mixed M64BOARD, host name",
     .unitClass = 'm',
     .w2 = 0x10,
     .name = "R1",
     .port = 8,
     .host = "plc-7",
     .fahrenheit = 1,
     .declaration =
         {"$0000000000000000.. 33024 1.000000 0.010000 0.000000 2001 $FFFFFFFF 0 M64BOARD %R1 plc-7"}},
    {.what = "mixed MBOARD, watchdog and enable bits per channel",
     .unitClass = 'm',
     .w2 = 0x80000,
     .name = "R2",
     .port = 8,
     .host = "10.0.0.5",
     .points = {{1, 1, 1}, {3, 1, 0}},
     .declaration = {"$0000000000000002.. 32769 1.000000 0.010000 0.000000 2001 $0A000005 0 MBOARD %R2"},
     .enables = "$000000000000000A.. %R2 ENABLES!"},
    {.what = "high-density rack",
     .unitClass = 'm',
     .w2 = 0x40000000,
     .name = "HX1",
     .port = 8,
     .host = "iohost",
     .fahrenheit = 1,
     .declaration =
         {"nullHMXBOARD $FFFFFFFE $FFFFFFFE 16 32768 1.000000 0.010000 0.000000 2001 $FFFFFFFF 0 11 "
          "BOARD.HMX %HX1 iohost"}},
    {.what = "backup address, dotted",
     .unitClass = 'm',
     .w2 = 0x10,
     .name = "R1",
     .port = 8,
     .host = "10.0.0.5",
     .backup = "10.0.0.6",
     .declaration = {"$0000000000000000.. 32769 1.000000 0.010000 0.000000 2001 $0A000005 0 M64BOARD %R1",
                     "%R1 $0A000006 REDUNDANT.BRD"}},
    {.what = "backup address, host name",
     .unitClass = 'm',
     .w2 = 0x10,
     .name = "R1",
     .port = 8,
     .host = "10.0.0.5",
     .backup = "spare",
     .declaration = {"$0000000000000000.. 32769 1.000000 0.010000 0.000000 2001 $0A000005 0 M64BOARD %R1",
                     "%R1 $FFFFFFFF REDUNDANT.BRD spare"}},
    {.what = "newer module family with a backup address",
     .unitClass = 'm',
     .w2 = 0x4000000,
     .name = "R1",
     .port = 8,
     .host = "tlm1",
     .backup = "10.0.0.6",
     .modules = 4,
     .declaration = {"$FFFFFFFE $FFFFFFFE 4 32769 1.000000 0.010000 0.000000 2001 0 BOARD.TLM %R1 tlm1",
                     "%R1 $FFFFFFFF REDUNDANT.BRD 10.0.0.6"},
     .enables = ""},
    {.what = "remote family: no enable line",
     .unitClass = 'm',
     .w2 = 0,
     .w4 = 1,
     .name = "X1",
     .port = 8,
     .host = "dex",
     .modules = 1,
     .points = {{0, 1, 0}},
     .declaration = {"$FFFFFFFE $FFFFFFFE 1 32769 1.000000 0.010000 0.000000 2001 0 BOARD.DEX %X1 dex"},
     .enables = ""},
    {.what = "serial rack",
     .unitClass = 'm',
     .w2 = 0x100,
     .name = "SR1",
     .port = 2,
     .address = 4,
     .declaration =
         {"nullM64BOARD $FFFFFFFE $FFFFFFFE 16 32769 1.000000 0.010000 0.000000 2 4 0 11 BOARD.HMX.SER "
          "%SR1"},
     .enables = "$0000000000000000.. %SR1 ENABLES!"},
    {.what = "mixed, 32 channels per module: channel 33 is bit 5, 36 is skipped",
     .unitClass = 'm',
     .w2 = 0x10,
     .name = "M1",
     .port = 8,
     .host = "m1",
     .channels = 64,
     .modules = 2,
     .points = {{33, 1, 0}, {36, 1, 0}},
     .enables = "$0000000000000020.. %M1 ENABLES!"},
    {.what = "digital MBOARD, nibble masks",
     .unitClass = 'd',
     .w2 = 0x1000000,
     .name = "D1",
     .port = 8,
     .host = "10.0.0.7",
     .points = {{0, 0, 1}, {2, 1, 1}},
     .declaration = {"$0000000000000101.. $00008001 1.000000 0.010000 0.000000 2001 $0A000007 0 MBOARD %D1"},
     .enables = "$0000000000000100.. %D1 ENABLES!"},
    {.what = "digital SBOARD on an Ethernet port",
     .unitClass = 'd',
     .w2 = 0x2000,
     .name = "D2",
     .port = 9,
     .host = "10.0.0.3",
     .points = {{1, 1, 1}},
     .declaration =
         {"$0000000000000000.. $00038000 1.000000 0.010000 0.000000 2001 $FFFFFFFF 0 SBOARD %D2 10.0.0.3"},
     .enables = "2 %D2 ENABLES!"},
    {.what = "digital SBOARD on a serial port in ASCII mode",
     .unitClass = 'd',
     .w2 = 0x2,
     .name = "D3",
     .port = 1,
     .address = 3,
     .ascii = true,
     .points = {{1, 0, 1}},
     .declaration = {"$00000002 $80008000 1.000000 0.010000 0.000000 1 $00000003 0 SBOARD %D3"}},
    {.what = "digital D64BOARD",
     .unitClass = 'd',
     .w2 = 0x40000,
     .name = "D4",
     .port = 10,
     .host = "10.0.0.8",
     .points = {{1, 1, 0}},
     .declaration =
         {"$0000000000000000.. $00008000 1.000000 0.010000 0.000000 2001 $0A000008 0 D64BOARD %D4"},
     .enables = "$0000000000000002.. %D4 ENABLES!"},
    {.what = "digital T6WB on a serial port: 16-bit mask 0",
     .unitClass = 'd',
     .w2 = 0x1,
     .name = "D5",
     .port = 0,
     .address = 9,
     .points = {{0, 0, 1}},
     .declaration = {"$00000000 $00008001 1.000000 0.010000 0.000000 0 $00000009 0 BOARD.HMX.T6WB %D5"},
     .enables = "$0000000000000000.. %D5 ENABLES!"},
};

} // namespace

TEST(IoUnitDeclaration, LinesOfEveryKind) {
    for (const DeclarationRow& row : kRows) {
        SCOPED_TRACE(row.what);
        // A new app for each row lets the point ids start at 10 again and keeps the message count
        // at the end specific to that row.
        IoTestApp app;
        // Mode 0 is the ASCII case and sets the top bit of the flag word, $00008001 becoming
        // $80008001. Only ports 0 to 3 are set, so the ascii field has no effect on rows using
        // ports 8 to 10.
        for (int port = 0; port < 4; ++port)
            app.Document().GetControllerPorts().SetMode(port, row.ascii ? 0 : 1);
        std::unique_ptr<NxIoUnit> unit = MakeRowUnit(row);
        int id = 10;
        for (const PointSpec& spec : row.points) {
            LoggingPoint point;
            point.SetName(NxFormat("P%d", id));
            point.SetId(id);
            // Digital inputs are used even on analog units; the expected masks depend on channel,
            // enable and watchdog only.
            point.SetTypeMask(DigitalInput());
            point.SetOwningUnitId(1);
            point.SetChannel(spec.channel);
            point.SetEnabled(spec.enabled);
            point.SetWatchdogEnabled(spec.watchdog);
            // The point is local to this loop and gone when the code is written, so its settings
            // must be complete before it is stored.
            app.Store(point);
            // The id is raised only after use, so the slot names the point just stored and the
            // next point gets a fresh id.
            unit->AttachPoint(DigitalInput(), id++, spec.channel, 0);
        }
        // Starts at the failure value, so the 1 expected below has to come from the run.
        int result = 0;
        std::vector<std::string> declaration;
        // The logging points write lines of their own in pass 2. Those starting with "point " are
        // dropped, leaving the unit's declaration and backup lines.
        for (const std::string& line : CodeLines(*unit, 2, &result))
            if (line.rfind("point ", 0) != 0)
                declaration.push_back(line);
        EXPECT_EQ(result, 1);
        if (!row.declaration.empty()) {
            EXPECT_EQ(declaration, row.declaration);
        }
        const std::string enables = RunCode(*unit, 4, &result);
        EXPECT_EQ(result, 1);
        if (row.enables) {
            // RunCode returns the raw text, so the line end is added here, whereas CodeLines has
            // already removed it. An empty expectation demands that pass 4 writes nothing at all.
            EXPECT_EQ(enables, *row.enables ? std::string(row.enables) + "\r\n" : std::string());
        }
        EXPECT_EQ(app.Messages().Count(), 0u);
    }
}

TEST(IoUnitDeclaration, TextsThatWouldBreakTheLineStopTheCompile) {
    struct Row {
        const char* what;
        const char* host;
        const char* backup;
    };
    // The first four rows have no backup, so the host must cause the failure. The last has a valid
    // host, so only the backup can.
    const Row rows[] = {
        {"blank in the host name", "plc 7", ""},
        {"control character in the host name", "plc\n7", ""},
        {"byte 0x16 in the host name", "plc\x16", ""},
        {"empty host name", "", ""},
        {"blank in the backup host name", "10.0.0.5", "spare 2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        IoTestApp app;
        auto unit = MakeUnit(W2(0x10), 16, 16, 1, "R1");
        unit->SetHostname(row.host);
        unit->SetBackupHostname(row.backup);
        // Starts at the success value so that the 0 below proves the compile was stopped.
        int result = 1;
        RunCode(*unit, 2, &result);
        EXPECT_EQ(result, 0);
        // Asserted rather than expected, because the next line reads the last message and needs
        // one to exist.
        ASSERT_EQ(app.Messages().Count(), 1u);
        EXPECT_NE(app.Messages().Last().text.find("\"R1\""), std::string::npos) << app.Messages().Last().text;
    }
}

TEST(IoUnitDeclaration, FailingChannelItemKeepsTheDeclaration) {
    IoTestApp app;
    auto unit = MakeUnit<NxDigitalIoUnit>(W2(0x1000000), 16, 16, 1, "D1");
    unit->SetControllerPort(8);
    unit->SetHostname("10.0.0.7");
    // Enable and watchdog are left unset, which is why the enable word further down is zero
    // although channel 3 is occupied.
    LoggingPoint point;
    point.SetName("P1");
    point.SetId(10);
    point.SetTypeMask(DigitalInput());
    point.SetChannel(3);
    app.Store(point);
    unit->AttachPoint(DigitalInput(), 10, 3, 0);
    // Static, so it applies to every logging point until it is reset.
    LoggingPoint::failOnChannel = 3;
    int result = 1;
    const std::vector<std::string> lines = CodeLines(*unit, 2, &result);
    // Runs while the item still fails, and overwrites the result of pass 2; the final check
    // therefore concerns pass 4 alone.
    const std::string enables = RunCode(*unit, 4, &result);
    // Reset before the first ASSERT, which would leave the test on failure and let the setting
    // spill into later tests.
    LoggingPoint::failOnChannel = -1;
    ASSERT_EQ(lines.size(), 1u);
    // "MBOARD %D1" is exactly 10 characters, so this compares the end of the line and leaves the
    // numbers to the table test.
    EXPECT_EQ(lines[0].substr(lines[0].size() - 10), "MBOARD %D1");
    // Its own enable line does not ask the items for code.
    EXPECT_EQ(enables, "$0000000000000000.. %D1 ENABLES!\r\n");
    EXPECT_EQ(result, 1);
}
