// The strategy's settings file: the bytes of the newest layout built by hand, the older
// layouts, the docking record, batch mode and damaged files.

#include "StrategyTestSupport.h"
#include "fakes/NxGoldenFile.h"

#include "NxTestPaths.h"
#include "core/NxTypeMask.h"
#include "instructions/NxSubroutineInfo.h"
#include "platform/archive/NxArchive.h"

#include <fstream>
#include <sstream>

namespace strategy_test {
namespace {

// Little-endian bytes as the archive lays them out, written by hand.
class Bytes {
public:
    // Each writer returns the object itself, so a file is written as one chain in field order. The
    // width is chosen by the method called, not by the value, so u16 where the archive stores four
    // bytes shifts every field after it.
    Bytes& u16(uint16_t v) { return Raw(v, 2); }
    Bytes& u32(uint32_t v) { return Raw(v, 4); }
    Bytes& i32(int32_t v) { return Raw(static_cast<uint32_t>(v), 4); }
    // The bits are copied out with memcpy because the shifts in Raw need an integer; a plain cast
    // would convert the value instead. 0.75f has the bits 0x3F400000 and goes out as 00 00 40 3F.
    Bytes& f32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return Raw(bits, 4);
    }
    // One length byte, then the characters, with no terminator. The cast keeps the low byte alone,
    // so a text of 300 characters would be announced as 44 long; longer texts have to come from a
    // stored document instead.
    Bytes& str(const std::string& text) {
        m_Bytes.push_back(static_cast<uint8_t>(text.size())); // all texts here are short
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
        return *this;
    }
    // A class seen for the first time: the marker 0xFFFF, the schema, the length of the name in
    // two bytes, then the name. The schema therefore stands at bytes 2 and 3 of a settings file
    // and the class name starts at byte 6, which the damaged files below rely on.
    Bytes& tag(const std::string& name, uint16_t schema) {
        u16(0xFFFF).u16(schema).u16(static_cast<uint16_t>(name.size()));
        m_Bytes.insert(m_Bytes.end(), name.begin(), name.end());
        return *this;
    }
    Bytes& raw(const std::vector<uint8_t>& bytes) {
        m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    const std::vector<uint8_t>& get() const { return m_Bytes; }

private:
    // Shifting puts the lowest byte first on a machine of any byte order: 0x10042 in four bytes
    // gives 42 00 01 00. Signed values arrive cast to uint32_t, so -1 gives four bytes of FF.
    Bytes& Raw(uint32_t v, int size) {
        for (int i = 0; i < size; ++i)
            m_Bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    std::vector<uint8_t> m_Bytes;
};

std::vector<uint8_t> Golden(const std::string& name, const std::vector<uint8_t>& actual) {
    return NxGoldenBytes("strategy/" + name, actual);
}

// Unlike the other fields, this record is not written by hand: it is whatever NxLumenDefaults
// stores for a strategy, so a hand-built file follows changes to that class.
std::vector<uint8_t> DefaultsRecord() {
    NxArchive archive;
    NxLumenDefaults defaults(NxLumenDefaults::strategy);
    defaults.Serialize(archive);
    return archive.GetBuffer();
}

// Neighbouring fields hold different values, so two that change places fail a comparison, and the
// negative position shows that the sign survives. The bar ids double as a landmark: tests below
// search stored files for the count 3 followed by 59420, 0 and 59421, so a change here needs the
// same change in those patterns.
NxPaneLayout SomeLayout() {
    NxPaneLayout layout;
    layout.width = 220;
    layout.height = 480;
    layout.dockBar = NxPaneLayout::kDockBarTop;
    layout.proportion = 0.75f;
    layout.row = 3;
    layout.record.barWords = {1, 2, 3, 4};
    layout.record.position = {-5, 6};
    layout.record.styleWords = {0x10, 0x20, 0x30, 0x40};
    layout.record.fraction = 0.5;
    layout.record.sizes = {100, 200, 300, 400, 500, 600};
    layout.record.stateWords = {7, 8, 9};
    layout.record.barIds = {59420, 0, 59421};
    return layout;
}

// The fields of a file of schema s up to and including the lists (fields 1 to 11), with
// empty lists.
Bytes Head(uint16_t schema, const std::string& version = "R10.5c") {
    Bytes bytes;
    bytes.tag("CStrategyDoc", schema).tag("NxLumenDefaults", 6).raw(DefaultsRecord());
    bytes.str(version).str("").u32(0).u32(1);
    // The window placement in the Win32 WINDOWPLACEMENT layout: 44 is its size (three words, two
    // points and a rectangle), then flags, showCmd, the two points and the normal rectangle. A
    // test that compares a stored document with Head must set the same showCmd 1 and rectangle 10,
    // 20, 600, 400.
    bytes.u32(44).u32(0).u32(1).i32(0).i32(0).i32(0).i32(0).i32(10).i32(20).i32(600).i32(400);
    const uint16_t maskSchema = NX_RUNTIME_CLASS(NxTypeMask)->StoredSchema();
    for (int list = 0; list < 3; ++list) {
        bytes.i32(2);
        // The archive numbers classes in the order they first appear: CStrategyDoc is 1,
        // NxLumenDefaults 2 and NxTypeMask 3. The first list spells the class out and the other
        // two refer to it by number, so another class tag placed before this loop would change the
        // 3.
        if (list == 0)
            bytes.tag("NxTypeMask", maskSchema);
        else
            bytes.u16(0x8000 | 3); // the class read third: a back-reference
        bytes.u32(0).u32(0).u32(0).u32(0).u32(0).i32(0).i32(2).i32(1).u16(0);
    }
    return bytes;
}

// An archive built over bytes reads, one built empty writes, and Serialize serves both directions.
// Damage comes out as an NxArchiveException, which is left to the caller.
void Load(CStrategyDoc& document, const std::vector<uint8_t>& bytes) {
    NxArchive archive(bytes);
    document.Serialize(archive);
}

// Storing also changes the document: the version text and the mode at save are set as they are
// written. A test that needs the earlier values must look at them before this call.
std::vector<uint8_t> Store(CStrategyDoc& document) {
    NxArchive archive;
    document.Serialize(archive);
    return archive.TakeBuffer();
}

// GoogleTest builds the fixture anew for each test, so hooks and batch mode set on m_App last for
// one test. Documents a test creates beside m_App.Document() still get their docking layout from
// these hooks when they are stored.
class SettingsFile : public testing::Test {
protected:
    StrategyTestApp m_App;
};

// One document with its settings filled in is stored and compared with bytes written by hand, then
// loaded into a second document and stored again. The first half fixes the layout of the file; the
// second shows that reading loses nothing.
TEST_F(SettingsFile, TheNewestLayoutByteForByte) {
    CStrategyDoc& document = m_App.Document();
    CStrategyDocSettings& settings = document.GetSettings();
    document.SetVersionText("R9.0");
    document.SetMode(NxAppCore::modeDebug);
    document.SetOnlineChangesPending(1);
    settings.m_WndPlacement.showCmd = 1;
    settings.m_WndPlacement.rcNormalPosition = {10, 20, 600, 400};
    settings.m_bSubroutineStepping = 1;
    // The path added last is the most recent, so the list reads A, B, C. The file has nine slots,
    // oldest first, which gives six empty texts and then C, B, A.
    for (const char* path : {"C.wwf", "B.wwf", "A.wwf"})
        settings.m_RecentWatchWindows.Add(path);
    settings.m_lstWatchWindows = {"Tank.wwf"};
    m_App.Hooks().m_bDocked = true;
    m_App.Hooks().m_Layout = SomeLayout();
    settings.m_bArchiveOnClose = 1;
    settings.m_nEngineArchiveSize = 77;
    settings.m_strEngineArchivePath = "/a.zip";
    settings.m_nSavesPendingAfterCompile = 2;
    document.SetDebugLevel(CStrategyDoc::MinimalDebug);
    settings.m_bDebugLevelChanged = 1;
    settings.m_nDownloadCompression = 6;
    document.SetPortBaudRate(1, 9600);
    document.SetPortMode(1, 1);
    // 0x40 and 0x10000 are set together because a load makes the second follow the first; with
    // just one of them the flags read back would differ from those stored.
    document.AddFeatureFlags(0x40 | 0x10000 | 0x2);
    document.SetBackgroundDownload(1);
    settings.m_bDisableStackCleanup = 1;
    settings.m_arrFindHistory = {"Pump", "Tank"};
    settings.m_bStartAfterDownload = 1;

    Bytes expected = Head(21);
    expected.u32(1).u32(1); // mode at save, stepping
    expected.i32(9);        // recent watch windows, ninth slot first
    for (const char* path : {"", "", "", "", "", "", "C.wwf", "B.wwf", "A.wwf"})
        expected.str(path);
    expected.u16(1).str("Tank.wwf"); // open watch windows
    expected.u32(1).i32(220).i32(480).i32(59419).f32(0.75f).i32(3);
    // The fraction 0.5 is stored as the text 500000, not as a binary number, which is why a text
    // stands in the middle of the words of the record.
    expected.u32(1).u32(2).u32(3).u32(4).i32(-5).i32(6).u32(0x10).u32(0x20).u32(0x30).u32(0x40).str("500000");
    expected.i32(100).i32(200).i32(300).i32(400).i32(500).i32(600).u32(7).u32(8).u32(9);
    expected.u16(3).u32(59420).u32(0).u32(59421);
    expected.u32(0).u32(1).u32(1).i32(77).str("/a.zip"); // fields 23 to 27
    expected.i32(2).u32(1).u32(1);                       // 28 to 30
    expected.u32(6).u32(1).u32(0).u32(0);                // 31 to 34 (34 reserved)
    // Field 35 is a baud rate and a mode for each of 16 ports. Just port 1 was set; the others
    // show the defaults 230400 and -1.
    for (int port = 0; port < 16; ++port)
        expected.u32(port == 1 ? 9600 : 230400).i32(port == 1 ? 1 : -1);
    expected.u32(0).u32(0x10042); // 36 reserved, 37
    expected.i32(0).i32(0).i32(0).i32(0).f32(0).f32(0).f32(0).f32(0).str("").str("").str("").str("");
    // There is no field 40 here: schema 21 no longer writes the obsolete port table that the
    // schema 17 file below still carries.
    expected.u32(1).u32(1).u16(2).str("Pump").str("Tank").u32(1); // 39, 41, 42, 43

    const std::vector<uint8_t> bytes = Store(document);
    EXPECT_EQ(bytes, expected.get());
    // The hand-built bytes take the defaults record and the mask schema from the running program,
    // so a change there moves both sides of the comparison above. The golden file does not depend
    // on them.
    EXPECT_EQ(bytes, Golden("schema21.inf", bytes));
    EXPECT_EQ(document.GetVersionText(), "R10.5c") << "set when written";
    EXPECT_EQ(settings.m_nModeAtSave, 1);

    // Everything reads back, the docking record exactly.
    CStrategyDoc read;
    Load(read, bytes);
    const CStrategyDocSettings& got = read.GetSettings();
    EXPECT_EQ(read.GetVersionText(), "R10.5c");
    EXPECT_EQ(read.GetNeedsCompile(), 0);
    EXPECT_EQ(read.GetOnlineChangesPending(), 1);
    EXPECT_EQ(got.m_WndPlacement.rcNormalPosition, (NxRect{10, 20, 600, 400}));
    EXPECT_EQ(got.m_RecentWatchWindows.GetEntries(), (std::vector<NxLumenString>{"A.wwf", "B.wwf", "C.wwf"}));
    EXPECT_EQ(got.m_lstWatchWindows, settings.m_lstWatchWindows);
    EXPECT_EQ(got.m_PaneLayout, SomeLayout());
    EXPECT_EQ(got.m_strEngineArchivePath, "/a.zip");
    EXPECT_EQ(read.GetDebugLevel(), CStrategyDoc::MinimalDebug);
    EXPECT_EQ(got.m_nDownloadCompression, 6);
    EXPECT_EQ(read.GetPortBaudRate(1), 9600);
    EXPECT_EQ(read.GetFeatureFlags(), 0x10042u);
    EXPECT_EQ(read.GetBackgroundDownload(), 1);
    EXPECT_EQ(got.m_arrFindHistory, settings.m_arrFindHistory);
    EXPECT_EQ(got.m_bStartAfterDownload, 1);
    // The mode written is the document's current one, not the one read from the file, so it has to
    // be set again before the bytes can match. The layout matches because the hooks still report
    // the same docked pane.
    read.SetMode(NxAppCore::modeDebug);
    EXPECT_EQ(Store(read), bytes) << "written again unchanged";
}

// Several objects of one class in a list make the archive write the class once and refer back to
// it afterwards. The external definition behind them, of another class, reads correctly only if
// both sides numbered the classes alike.
TEST_F(SettingsFile, IncludedSubroutinesShareTheirClassRecords) {
    CStrategyDoc& document = m_App.Document();
    for (const char* name : {"Mixer", "Dose", "Valve"}) {
        auto info = std::make_unique<NxSubroutineInfo>();
        info->SetName(name);
        info->SetId(-2);
        info->SetFileName(NxFileName(std::string("/subs/") + name + ".isb"));
        document.GetIncludedSubroutines().Add(std::move(info));
    }
    auto external = std::make_unique<NxExternalDefInfo>();
    external->SetName("PUMP.START");
    document.GetExternalActionFiles().Add(std::move(external));
    const std::vector<uint8_t> bytes = Store(document);
    CStrategyDoc other;
    Load(other, bytes);
    const CStrategyDoc::SubroutineList& read = other.GetIncludedSubroutines();
    ASSERT_EQ(read.GetCount(), 3u);
    EXPECT_EQ(read.GetAt(0)->GetName(), "Dose") << "in name order";
    EXPECT_EQ(read.GetAt(2)->GetFileName(), "/subs/Valve.isb");
    ASSERT_EQ(other.GetExternalActionFiles().GetCount(), 1u);
    EXPECT_EQ(other.GetExternalActionFiles().GetAt(0)->GetName(), "PUMP.START");
    // The stored name is /subs/Mixer.isb, so this finds it only if the lookup ignores case in both
    // folder and file name.
    EXPECT_TRUE(other.FindIncludedSubroutine(NxFileName("/SUBS/mixer.ISB")));
}

// The fields of older schemas after the lists.
TEST_F(SettingsFile, OlderSchemasKeepTheDefaultsOfWhatTheyLack) {
    {
        SCOPED_TRACE("schema 5: watch windows, no layout");
        Bytes file = Head(5);
        file.u32(2).u32(1).i32(2).str("B.wwf").str("A.wwf").u16(1).str("Tank.wwf");
        // In schema 5 field 28 follows field 15 directly. A reader that expected fields 16 to 27
        // here would take this 3 for the layout switch; instead the layout and the archive
        // settings keep their defaults.
        file.i32(3).u32(1).u32(0); // fields 28 to 30
        CStrategyDoc& document = m_App.Document();
        Load(document, file.get());
        const CStrategyDocSettings& settings = document.GetSettings();
        EXPECT_EQ(settings.m_nModeAtSave, 2);
        EXPECT_EQ(settings.m_RecentWatchWindows.GetEntries(), (std::vector<NxLumenString>{"A.wwf", "B.wwf"}));
        EXPECT_EQ(settings.m_bLayoutPresent, 1);
        EXPECT_EQ(settings.m_PaneLayout, NxPaneLayout());
        EXPECT_EQ(settings.m_bArchiveOnDownload, 1);
        EXPECT_EQ(settings.m_nSavesPendingAfterCompile, 3);
        EXPECT_EQ(settings.m_nDownloadCompression, 10);
    }
    // Fields 12 to 34 of a file without a layout, shared by the two cases below. For schema 12
    // this is the whole file; schema 17 goes on with field 36, as neither has the port table of
    // field 35.
    const auto through15 = [](uint16_t schema) {
        Bytes file = Head(schema);
        file.u32(0).u32(0).i32(0).u16(0);         // 12 to 15
        // The switch alone stands for the whole layout: when it is 0, no size, position or docking
        // record follows.
        file.u32(0);                              // no layout
        file.u32(0).u32(0).u32(1).i32(0).str(""); // 23 to 27
        file.i32(0).u32(0).u32(0);                // 28 to 30
        file.u32(4).u32(0).u32(1).u32(0);         // 31 to 34
        return file;
    };
    {
        SCOPED_TRACE("schema 12: no port table");
        CStrategyDoc document;
        Load(document, through15(12).get());
        EXPECT_EQ(document.GetSettings().m_nDownloadCompression, 4);
        EXPECT_EQ(document.GetSettings().m_bSetAutorunAfterDownload, 1);
        EXPECT_EQ(document.GetPortBaudRate(0), 230400);
        EXPECT_EQ(document.GetPortMode(0), -1);
    }
    {
        SCOPED_TRACE("schema 17: the obsolete port table is skipped");
        Bytes file = through15(17);
        file.u32(5);    // 36, any value
        file.u32(0x40); // 37
        file.i32(1).i32(2).i32(3).i32(4).f32(1).f32(2).f32(3).f32(4).str("x").str("").str("").str("");
        file.u32(1);  // 39
        // The obsolete table is a count and seven words for each port, 16 * 7 * 4 = 448 bytes.
        // Every word is 9600, so a reader that took any of it as port settings would show 9600
        // below instead of the default 230400.
        file.u32(16); // 40
        for (int word = 0; word < 16 * 7; ++word)
            file.u32(9600);
        CStrategyDoc document;
        Load(document, file.get());
        for (int port = 0; port < 16; ++port) {
            EXPECT_EQ(document.GetPortBaudRate(port), 230400) << port;
            EXPECT_EQ(document.GetPortMode(port), -1) << port;
        }
        EXPECT_EQ(document.GetFeatureFlags(), 0x10040u) << "0x40 brings its companion";
        EXPECT_EQ(document.GetBackgroundDownload(), 1);
    }
}

TEST_F(SettingsFile, TheCompanionBitFollowsTheRedundancyBit) {
    // Each pair is the flags stored and the flags read back. With 0x40 set, 0x10000 is added;
    // without it, 0x10000 is dropped; other bits pass through, as in 0x10041, which keeps its 0x1.
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0x40, 0x10040}, {0x10000, 0}, {0x10041, 0x10041}, {0x8, 0x8}};
    for (const auto& [stored, read] : cases) {
        // A new document for each pair, because AddFeatureFlags adds to the flags already there.
        CStrategyDoc document;
        document.AddFeatureFlags(stored);
        CStrategyDoc other;
        Load(other, Store(document));
        EXPECT_EQ(other.GetFeatureFlags(), read) << std::hex << stored;
    }
}

TEST_F(SettingsFile, BatchModeWritesTheLayoutAsRead) {
    // A file without a layout, saved in batch mode, still has none and reads back.
    m_App.SetBatchMode(1);
    // The hooks offer a full layout on purpose: if batch mode did ask them, the file would contain
    // it and the two checks below would fail.
    m_App.Hooks().m_bDocked = true; // never asked in batch mode
    m_App.Hooks().m_Layout = SomeLayout();
    CStrategyDoc& document = m_App.Document();
    document.GetSettings().m_bLayoutPresent = 0;
    CStrategyDoc other;
    Load(other, Store(document));
    EXPECT_EQ(other.GetSettings().m_bLayoutPresent, 0);
    EXPECT_EQ(other.GetSettings().m_PaneLayout, NxPaneLayout());

    // With a layout read, batch mode writes the members.
    document.GetSettings().m_bLayoutPresent = 1;
    document.GetSettings().m_PaneLayout = SomeLayout();
    CStrategyDoc third;
    Load(third, Store(document));
    EXPECT_EQ(third.GetSettings().m_PaneLayout, SomeLayout());

    // Interactive use without a docking pane writes no layout.
    m_App.SetBatchMode(0);
    // The document still has m_bLayoutPresent at 1 from the step above. Outside batch mode the
    // docking hook decides, so the file gets a 0 all the same.
    m_App.Hooks().m_bDocked = false;
    CStrategyDoc fourth;
    Load(fourth, Store(document));
    EXPECT_EQ(fourth.GetSettings().m_bLayoutPresent, 0);
}

TEST_F(SettingsFile, DamagedFilesFailTheLoad) {
    const std::vector<uint8_t> good = Store(m_App.Document());
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    {
        std::vector<uint8_t> other = good;
        // Byte 6 is the start of the class name, after marker, schema and length. The new name has
        // 12 characters like CStrategyDoc, so the length stays right and the name is the one thing
        // wrong.
        std::memcpy(other.data() + 6, "NxChartDocXY", 12); // a class this program does not know
        cases.push_back({"another class", other});
    }
    // The file ends with a four-byte switch, so one byte of it is left and the load fails inside
    // the last field.
    cases.push_back({"ends early", std::vector<uint8_t>(good.begin(), good.end() - 3)});
    {
        std::vector<uint8_t> longer = good;
        longer.push_back(0);
        cases.push_back({"data after the last field", longer});
    }
    {
        // A docking record whose every part is damaged: nothing after the layout reads.
        m_App.Hooks().m_bDocked = true;
        m_App.Hooks().m_Layout = SomeLayout();
        std::vector<uint8_t> bytes = Store(m_App.Document());
        const std::vector<uint8_t> barIds = Bytes().u16(3).u32(59420).u32(0).u32(59421).get();
        auto at = std::search(bytes.begin(), bytes.end(), barIds.begin(), barIds.end());
        ASSERT_NE(at, bytes.end());
        // The start of the record stays whole; from the bar ids on, everything becomes 0xEE.
        // Skipping ahead, as for a record of another docking manager, then finds no place where
        // the later fields fit, and the load must fail rather than keep half the settings.
        bytes.erase(at, bytes.end());
        bytes.insert(bytes.end(), 300, 0xEE);
        cases.push_back({"docking record and what follows damaged", bytes});
    }
    {
        // Data after the last field of a docked layout: whatever place the fields after the
        // record are looked for at, the file's last switch would be 0xEEEEEEEE.
        m_App.Hooks().m_bDocked = true;
        m_App.Hooks().m_Layout = SomeLayout();
        std::vector<uint8_t> bytes = Store(m_App.Document());
        // Four bytes are exactly one more switch. A reader that took them for part of a longer
        // foreign record would move all later fields along by four and still end at the end of the
        // file, so the value of the last switch has to give it away.
        bytes.insert(bytes.end(), 4, 0xEE);
        cases.push_back({"docked layout with data after the last field", bytes});
    }
    {
        std::vector<uint8_t> newer = good;
        // Byte 2 is the low byte of the schema, here raised from 21 to 22.
        newer[2] = 22;
        cases.push_back({"newer schema", newer});
    }
    for (const Case& c : cases) {
        CStrategyDoc document;
        EXPECT_THROW(Load(document, c.bytes), NxArchiveException) << c.name;
    }
}

// Another docking manager may put extended information of its own into the pane's record,
// between the state words and the bar ids; its length is its own. The record is skipped, the
// fields after it are kept, and the next save writes our record.
TEST_F(SettingsFile, ADockingRecordOfAnotherManagerIsSkippedAndTheNextSaveWritesOurs) {
    m_App.Hooks().m_bDocked = true;
    m_App.Hooks().m_Layout = SomeLayout();
    CStrategyDoc& written = m_App.Document();
    written.GetSettings().m_bArchiveOnClose = 1;
    written.GetSettings().m_nDownloadCompression = 4;
    // Texts longer than 254 bytes take the longer length prefix.
    const std::string longText(300, 'p');
    written.GetSettings().m_strEngineArchivePath = longText;
    written.GetSettings().m_arrFindHistory = {"Tank", longText, "Pump"};
    written.SetPortMode(3, 1);
    written.GetSettings().m_bStartAfterDownload = 1;
    const std::vector<uint8_t> ours = Store(written);
    const std::vector<uint8_t> barIds = Bytes().u16(3).u32(59420).u32(0).u32(59421).get();
    // The second row starts like a complete list of bar ids: count 2, then 9 and 9. A reader that
    // accepted it would go on at FF FF 03 00 and read field 23 as 0x0003FFFF. In the third row the
    // count would read as 0x0101, or 257 ids, which is more than the 700 bytes hold.
    const struct {
        const char* name;
        std::vector<uint8_t> extension;
    } rows[] = {
        {"a few words and a text", Bytes().u32(1).u32(0x1234).str("toolkit").get()},
        {"bytes that look like a count", Bytes().u16(2).u32(9).u32(9).u16(0xFFFF).get()},
        {"a longer block", std::vector<uint8_t>(700, 0x01)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<uint8_t> bytes = ours;
        auto at = std::search(bytes.begin(), bytes.end(), barIds.begin(), barIds.end());
        ASSERT_NE(at, bytes.end());
        // Inserted just before the bar ids, so the record keeps our words in front, then the
        // foreign bytes, then our ids.
        bytes.insert(at, row.extension.begin(), row.extension.end());

        CStrategyDoc read;
        ASSERT_NO_THROW(Load(read, bytes));
        const CStrategyDocSettings& settings = read.GetSettings();
        NxPaneLayout expected = SomeLayout();
        // Size, dock bar, proportion and row stand before the record and are kept; the record
        // alone goes back to its default.
        expected.record = NxPaneDockingRecord(); // the foreign record is not ours to keep
        EXPECT_EQ(settings.m_PaneLayout, expected);
        EXPECT_EQ(settings.m_bArchiveOnClose, 1);
        EXPECT_EQ(settings.m_nDownloadCompression, 4);
        EXPECT_EQ(settings.m_strEngineArchivePath, longText);
        EXPECT_EQ(settings.m_arrFindHistory, (std::vector<NxLumenString>{"Tank", longText, "Pump"}));
        EXPECT_EQ(read.GetPortMode(3), 1);
        EXPECT_EQ(settings.m_bStartAfterDownload, 1);

        // Saving writes our own record (here the one the docking manager gives), which reads
        // back exactly.
        CStrategyDoc again;
        Load(again, Store(read));
        EXPECT_EQ(again.GetSettings().m_PaneLayout, SomeLayout());
        EXPECT_EQ(again.GetSettings().m_nDownloadCompression, 4);
    }
}

// Many watch windows before the layout and a long record of another docking manager, every
// place of which reads as the fields after the record up to a long find history: the record
// is skipped in one pass and the file reads as before. The strategy settings fuzz target
// starts from this file.
TEST_F(SettingsFile, ALongForeignRecordAfterManyWatchWindowsIsSkipped) {
    m_App.Hooks().m_bDocked = true;
    m_App.Hooks().m_Layout = SomeLayout();
    CStrategyDoc& written = m_App.Document();
    // An empty text is a single zero byte, so the list puts 1500 bytes in front of the layout that
    // could themselves be tried as a place to read from.
    written.GetSettings().m_lstWatchWindows.assign(1500, "");
    written.GetSettings().m_nDownloadCompression = 4;
    written.GetSettings().m_arrFindHistory = {"Tank"};
    written.GetSettings().m_bStartAfterDownload = 1;
    std::vector<uint8_t> bytes = Store(written);
    const std::vector<uint8_t> barIds = Bytes().u16(3).u32(59420).u32(0).u32(59421).get();
    auto at = std::search(bytes.begin(), bytes.end(), barIds.begin(), barIds.end());
    ASSERT_NE(at, bytes.end());
    bytes.insert(at, 1900, 0x01);
    // NxGoldenBytes is called directly because Golden would put strategy/ in front of the name,
    // and this file belongs to the fuzz inputs.
    EXPECT_EQ(NxGoldenBytes("fuzz/strategy_settings/long-foreign-docking-record", bytes), bytes);

    CStrategyDoc read;
    ASSERT_NO_THROW(Load(read, bytes));
    const CStrategyDocSettings& settings = read.GetSettings();
    EXPECT_EQ(settings.m_lstWatchWindows.size(), 1500u);
    NxPaneLayout expected = SomeLayout();
    expected.record = NxPaneDockingRecord();
    EXPECT_EQ(settings.m_PaneLayout, expected);
    EXPECT_EQ(settings.m_nDownloadCompression, 4);
    EXPECT_EQ(settings.m_arrFindHistory, std::vector<NxLumenString>{"Tank"});
    EXPECT_EQ(settings.m_bStartAfterDownload, 1);
}

} // namespace
} // namespace strategy_test
