// I/O unit inspection against the fake engine: the single query and the section queries with
// their order, capacities, areas and failures; the unpacking of every family into the view
// record (pinned by golden files); the event/reaction inspection's composite read and apply.

#include "EngineTestSupport.h"
#include "NxTestPaths.h"

#include "debugger/engine/NxIoUnitRecords.h"
#include "definitions/NxEventDefinition.h"
#include "fakes/DebuggerProcessState.h"
#include "platform/text/NxFormat.h"

#include <QFile>

#include <cstdlib>
#include <cstring>

namespace {

using Match = FakeControlEngine::Match;
using Sent = RecordingLinkwire::Sent;

// The key in the application's subroutine map and the id given to the document; the two must
// agree. Units of the strategy are read with scope -1 instead.
constexpr int kFilterScope = -5;

// Unit kinds by family (type-mask word 2, word 4).
const NxTypeMask kF1a(0, 0, 0x8, 0, 0);
const NxTypeMask kF1b(0, 0, 0x2, 0, 0);
const NxTypeMask kF2a(0, 0, 0x40000, 0, 0);
const NxTypeMask kF2b(0, 0, 0x80000, 0, 0);
const NxTypeMask kF2c(0, 0, 0x40000000, 0, 0);
const NxTypeMask kF2m(0, 0, 0x10, 0, 0);
// A kind read only in sections.
const NxTypeMask kSectionsOnly(0, 0, 0, 0, 0x1);

// A section reply: its status block (status word, status value, three bytes), then the data.
std::string SectionReply(int16_t word, int32_t value, const std::string& data) {
    // The word lies at byte 0, the value at byte 2 and the three bytes at 6 to 8, so section data
    // begins at byte 9. The value is not aligned, hence memcpy.
    std::string reply(kUnitStatusBlockSize, '\0');
    std::memcpy(reply.data(), &word, 2);
    std::memcpy(reply.data() + 2, &value, 4);
    reply[6] = 'a';
    reply[7] = 'b';
    reply[8] = 'c';
    return reply + data;
}

// Bytes whose values tell their position: byte i is (i * 7 + seed) mod 251.
std::string Pattern(size_t size, int seed) {
    // 7 and 251 have no common factor, so the sequence repeats only after 251 bytes, and a shift
    // by 16, 128 or 512 is noticed. With seed 3 the bytes start 3, 10, 17. No byte is above 250.
    // Different seeds keep the blocks of one test apart.
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + static_cast<size_t>(seed)) % 251);
    return bytes;
}

// Adds a subroutine document to the engine fixture, so that units can be read as strategy items,
// as parameters or as locals. The recorder shows what was sent, and the rules decide the replies.
class IoUnitTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_filter.SetPathName(kFilterPath);
        m_filter.SetDebugChartId(0); // "Main"
        m_app.m_subroutines = {{kFilterScope, &m_filter}};
        m_app.SetLastActiveSubroutineDoc(&m_filter);
        // An empty prefix fits every command, so whatever has no answer of its own succeeds with
        // 0.
        m_engine.AddRule(Match::prefix, "", {{0}});
    }
    void TearDown() override {
        // The firmware setting is shared by the whole process and not part of the fixture. Left
        // on, it would make the next test read units in sections.
        NxDebugDude::SetEngineFirmwareA72OrLater(false);
        // The application holds plain pointers to m_filter, a member of this fixture that is
        // destroyed before the base class. They are removed before the base class is torn down.
        m_app.SetLastActiveSubroutineDoc(nullptr);
        m_app.m_subroutines.clear();
        EngineTest::TearDown();
    }
    // Answers each command exactly, the rest with 0.
    void Answer(const std::vector<std::pair<std::string, FakeControlEngine::Reply>>& answers) {
        // This also drops the catch-all from SetUp, so it is added again, after the exact answers,
        // which have to be met before a rule that fits everything.
        m_engine.ClearRules();
        for (const auto& [command, reply] : answers)
            m_engine.AddRule(Match::exact, command, {reply});
        m_engine.AddRule(Match::prefix, "", {{0}});
        // Expectations then cover only what is sent after this call.
        m_recorder->Clear();
    }
    // Section numbers run up to 112 with gaps, so the flags are not indexed by the number itself
    // but through UnitSectionFlagIndex.
    void Flag(NxSectionedUnitRecord& record, int section) {
        record.flags[NxDebugDude::UnitSectionFlagIndex(section)] = 1;
    }
    // The common strategy form: no parameter, no parameter index, scope -1 and an empty path. The
    // returned length is dropped, as the tests using this look at the records and the commands.
    int32_t ReadStrategyUnit(NxUnitRecordHeader* small, NxSectionedUnitRecord* sectioned,
                             const NxTypeMask& kind) {
        uint32_t length = 0;
        return m_dude.ReadIoUnit("Rack1", small, sectioned, &length, kind, 0, -1, -1, NxFileName(), 1);
    }

    static inline const NxFileName kFilterPath{"C:\\subs\\Filter.isb"};
    CSubroutineDoc m_filter{kFilterScope};
};

// The doubled percent sign yields a single one, so section 4 gives "%Rack1 4 SECTION@P".
std::string SectionCommand(int section) {
    return NxFormat("%%Rack1 %d SECTION@P", section);
}

TEST_F(IoUnitTest, SectionsAreReadInTheFixedOrderWhateverTheFlagOrder) {
    NxDebugDude::SetEngineFirmwareA72OrLater(true);
    struct Case {
        const char* name;
        std::vector<int> flagged;
        std::vector<int> expectedOrder;
    };
    // The second row sets its flags in exactly the reverse of the expected order. That order is
    // not numeric: 6, 7 and 107 to 110 come before 0, and 102 follows 2.
    const Case cases[] = {
        {"status then first section", {1, 0}, {0, 1}},
        {"every section",
         {112, 12, 11, 10, 9, 8, 106, 105, 104, 103, 5, 4, 102, 2, 1, 0, 110, 109, 108, 107, 7, 6},
         {6, 7, 107, 108, 109, 110, 0, 1, 2, 102, 4, 5, 103, 104, 105, 106, 8, 9, 10, 11, 12, 112}},
        {"no section", {}, {}},
    };
    // Reply capacities that differ from the usual 1033, which is 9 status bytes and 1024 of data.
    // Section 0 is the status block alone, section 1 is 9 + 528, section 8 is 9 + 884 and section
    // 12 is 9 + 64.
    const std::map<int, int> replySizes = {{0, 9},   {1, 537},  {2, 137},  {102, 265}, {8, 893},
                                           {9, 521}, {10, 521}, {11, 521}, {12, 73},   {112, 137}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_recorder->Clear();
        // A new record for each row, so flags of the row before do not carry over.
        auto record = std::make_unique<NxSectionedUnitRecord>();
        for (int section : c.flagged)
            Flag(*record, section);
        // A small record is not used for a unit read in sections.
        NxSmallUnitRecord<kUnitDataF2b> small;
        EXPECT_EQ(ReadStrategyUnit(&small.header, record.get(), kF2b), 1);
        std::vector<Sent> expected;
        for (int section : c.expectedOrder) {
            const auto size = replySizes.find(section);
            expected.push_back({SectionCommand(section), size == replySizes.end() ? 1033 : size->second});
        }
        EXPECT_EQ(m_recorder->SentCommands(), expected);
        // The header is filled in even when no section is flagged and nothing is sent. The unary
        // plus passes a value, because EXPECT_EQ takes references and a packed member cannot be
        // bound to one.
        EXPECT_EQ(+record->header.isStrategyItem, 1);
        EXPECT_EQ(+record->header.chartId, -1);
    }
}

TEST_F(IoUnitTest, SectionRepliesLandInTheirAreasAndTheLastStatusIsKept) {
    NxDebugDude::SetEngineFirmwareA72OrLater(true);
    // The order of reading is 0, 4, 103, 12. Section 103 reports status word 5, which is not a
    // failure of the read: section 12 is still fetched and the result is 1.
    Answer({{SectionCommand(0), {0, SectionReply(0, 11, "")}},
            {SectionCommand(4), {0, SectionReply(0, 44, std::string(1024, '4'))}},
            {SectionCommand(103), {0, SectionReply(5, 103, std::string(1024, '3'))}},
            {SectionCommand(12), {0, SectionReply(0, 12, Pattern(64, 12))}}});
    auto record = std::make_unique<NxSectionedUnitRecord>();
    for (int section : {103, 4, 0, 12})
        Flag(*record, section);
    EXPECT_EQ(ReadStrategyUnit(nullptr, record.get(), kF2c), 1);

    // 103 is read after 4 and overwrites it in the shared area.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record->section4Or103) + 9, 1024),
              std::string(1024, '3'));
    // An area keeps the whole reply, status block included, so the data starts 9 bytes in.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record->section12) + 9, 64), Pattern(64, 12));
    // Section 12 came last: its status block is the record's.
    EXPECT_EQ(+record->status.word, 0);
    EXPECT_EQ(+record->status.value, 12);
}

TEST_F(IoUnitTest, AFailedOrOverlongSectionEndsTheRead) {
    NxDebugDude::SetEngineFirmwareA72OrLater(true);
    struct Case {
        const char* name;
        FakeControlEngine::Reply reply;
        bool box;
    };
    // The first reply is 9 + 600 = 609 bytes against the 537 that section 1 may have.
    const Case cases[] = {
        {"reply longer than the section", {0, SectionReply(0, 1, std::string(600, 'x'))}, true},
        {"engine error", {-5}, true},
        // The strategy form expects -93 of a unit that is not there: no box.
        {"unit missing", {-93}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Section 2 has no entry of its own and would be answered by the catch-all. Only the early
        // end of the read keeps it from being sent.
        Answer({{SectionCommand(0), {0, SectionReply(0, 7, "")}}, {SectionCommand(1), c.reply}});
        m_messages->Clear();
        // Answers the box in advance, so the read does not wait for a user.
        m_messages->QueueAnswer(IDIGNORE);
        auto record = std::make_unique<NxSectionedUnitRecord>();
        for (int section : {0, 1, 2})
            Flag(*record, section);
        // The read returns 0, yet the record keeps what arrived before the failure.
        EXPECT_EQ(ReadStrategyUnit(nullptr, record.get(), kF2b), 0);
        EXPECT_EQ(m_recorder->SentCommands().size(), 2u); // section 2 is not asked for
        EXPECT_EQ(+record->status.value, 7);              // the last good section's status
        EXPECT_EQ(m_messages->Count(), c.box ? 1u : 0u);
    }
}

TEST_F(IoUnitTest, SingleQueriesAndTheOtherForms) {
    NxSmallUnitRecord<kUnitDataF1a> f1a;
    NxSmallUnitRecord<kUnitDataF2b> f2b;
    NxSmallUnitRecord<kUnitDataF1b> f1b;
    auto sectioned = std::make_unique<NxSectionedUnitRecord>();
    // All rows share this record. Section 0 is flagged so that a read in sections shows up as
    // exactly one command of capacity 9.
    Flag(*sectioned, 0);
    struct Case {
        const char* name;
        bool firmwareA72;
        NxUnitRecordHeader* record;
        NxTypeMask kind;
        int isParameter, parameterIndex, scopeId;
        std::vector<Sent> sent;
        int32_t result;
    };
    // Kind and firmware together choose the way of reading. F1 kinds use the single query on
    // either firmware, while a sections-only kind on older firmware sends nothing and still
    // returns 1. A mask that is no unit returns 0. For a parameter only the name of the object
    // passed in is asked for.
    const Case cases[] = {
        {"F1a", false, &f1a.header, kF1a, 0, -1, -1, {{"%Rack1 BOARD@P", 135}}, 1},
        {"F2b before A7.2a", false, &f2b.header, kF2b, 0, -1, -1, {{"%Rack1 BOARD@P", 537}}, 1},
        {"F1 stays single with A7.2a", true, &f1b.header, kF1b, 0, -1, -1, {{"%Rack1 BOARD@P", 15}}, 1},
        {"sections-only kind before A7.2a", false, &f2b.header, kSectionsOnly, 0, -1, -1, {}, 1},
        {"sections-only kind with A7.2a",
         true,
         &f2b.header,
         kSectionsOnly,
         0,
         -1,
         -1,
         {{"%Rack1 0 SECTION@P", 9}},
         1},
        {"not a unit", false, &f2b.header, NxTypeMask(0, 0, 0, 0x8, 0), 0, -1, -1, {}, 0},
        {"parameter: its name",
         false,
         &f2b.header,
         kF2b,
         1,
         0,
         kFilterScope,
         {{"PAUSE -3 0 &Main LOCAL.PARAM Obj>Name .NAME CONTINUE", 51}},
         1},
        {"local: nothing", false, &f2b.header, kF2b, 0, -1, kFilterScope, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NxDebugDude::SetEngineFirmwareA72OrLater(c.firmwareA72);
        Answer({{"PAUSE -3 0 &Main LOCAL.PARAM Obj>Name .NAME CONTINUE", {0, "Rack7"}}});
        uint32_t length = 0;
        EXPECT_EQ(m_dude.ReadIoUnit("Rack1", c.record, sectioned.get(), &length, c.kind, c.isParameter,
                                    c.parameterIndex, c.scopeId, c.scopeId == -1 ? NxFileName() : kFilterPath,
                                    1),
                  c.result);
        EXPECT_EQ(m_recorder->SentCommands(), c.sent);
    }
    // Several rows write to this record. The parameter row put in the name the engine gave, and
    // the local row after it left that in place. Chart 0 is the one SetUp gave to the subroutine
    // document.
    EXPECT_STREQ(f2b.header.name, "Rack7");
    EXPECT_EQ(+f2b.header.isStrategyItem, 0);
    EXPECT_EQ(+f2b.header.chartId, 0);

    // A reply longer than the family's data fails.
    NxDebugDude::SetEngineFirmwareA72OrLater(false);
    // F1b takes 15 bytes, so 16 is the smallest reply that is too long.
    Answer({{"%Rack1 BOARD@P", {0, std::string(16, 'z')}}});
    m_messages->QueueAnswer(IDIGNORE);
    EXPECT_EQ(ReadStrategyUnit(&f1b.header, nullptr, kF1b), 0);
}

// ---- Unpacking ----

// The view of each family from patterned replies, byte for byte against its golden file; with
// ZEL_UPDATE_GOLDEN set the files are rewritten (review the diff).
class UnpackTest : public ::testing::Test {
protected:
    // Unpacking looks at the process-wide firmware setting, so the state is reset before and after
    // each test, whatever other tests left behind.
    void SetUp() override { ResetDebuggerProcessState(); }
    void TearDown() override { ResetDebuggerProcessState(); }

    template <int Size> static std::unique_ptr<NxSmallUnitRecord<Size>> SmallSource(int statusWord) {
        auto source = std::make_unique<NxSmallUnitRecord<Size>>();
        source->header.chartId = -1;
        source->header.isStrategyItem = 1;
        std::strcpy(source->header.name, "Rack1");
        const std::string data = Pattern(Size, 3);
        std::memcpy(source->data, data.data(), Size);
        // Replaces the first two pattern bytes, because the status word decides which fields are
        // unpacked. Copying two bytes of an int takes its low half on a little-endian machine.
        std::memcpy(source->data, &statusWord, 2);
        return source;
    }
    static void CompareWithGolden(const char* family, const NxUnitViewRecord& view) {
        const QString path = QString::fromStdString(NxTestDataDir()) + "/iounit_views/" + family + ".bin";
        // The whole record is compared as raw memory, so any change to its layout or size also
        // changes the golden files.
        const QByteArray bytes(reinterpret_cast<const char*>(&view), sizeof view);
        // The new file is written and closed in its own scope and then read again below, so a run
        // that updates the files compares them with themselves.
        if (std::getenv("ZEL_UPDATE_GOLDEN")) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_TRUE(file.readAll() == bytes) << family << " differs from its golden view";
    }
    // The offset counts bytes, not masks. The copy avoids reading a 64-bit value from an address
    // that may not be aligned.
    static uint64_t Mask(const NxUnitViewRecord& view, int offset) {
        uint64_t mask = 0;
        std::memcpy(&mask, view.masks + offset, 8);
        return mask;
    }
    static uint32_t At(const std::string& bytes, size_t offset) {
        uint32_t value = 0;
        std::memcpy(&value, bytes.data() + offset, 4);
        return value;
    }
};

TEST_F(UnpackTest, SingleQueryFamilies) {
    // F1a: channel 0 lands in entry 15.
    {
        auto source = SmallSource<kUnitDataF1a>(0);
        auto view = std::make_unique<NxUnitViewRecord>();
        NxDebugDude::UnpackIoUnitData(kF1a, view.get(), &source->header);
        const std::string data(reinterpret_cast<const char*>(source->data), kUnitDataF1a);
        // The 16 channels are stored backwards from byte 3, four bytes apart: entry 15 at 3, entry
        // 0 at 3 + 15 x 4 = 63. The second set starts at 67, and the status value at 131 closes
        // the 135 bytes.
        EXPECT_EQ(+view->firstChannels[15], At(data, 3));
        EXPECT_EQ(+view->firstChannels[0], At(data, 63));
        EXPECT_EQ(+view->secondChannels[15], At(data, 67));
        EXPECT_EQ(+view->status.value, static_cast<int32_t>(At(data, 131)));
        // The pattern does not produce 0xFF and the status word is 0 here, so this byte cannot be
        // copied from the reply. Unpacking sets it.
        EXPECT_EQ(view->status.bytes[1], 0xFF);
        EXPECT_STREQ(view->name, "Rack1");
        CompareWithGolden("F1a", *view);
    }
    // F1b: 32-bit masks; the second only with status word 0.
    {
        auto source = SmallSource<kUnitDataF1b>(3);
        auto view = std::make_unique<NxUnitViewRecord>();
        NxDebugDude::UnpackIoUnitData(kF1b, view.get(), &source->header);
        const std::string data(reinterpret_cast<const char*>(source->data), kUnitDataF1b);
        EXPECT_EQ(+view->status.word, 3);
        // The unit sends 32 bits and the view holds 64, so this also checks that the upper half
        // stays zero.
        EXPECT_EQ(Mask(*view, 0), At(data, 3));
        EXPECT_EQ(Mask(*view, 8), 0u);
        CompareWithGolden("F1b", *view);
    }
    {
        auto source = SmallSource<kUnitDataF2a>(3);
        auto view = std::make_unique<NxUnitViewRecord>();
        NxDebugDude::UnpackIoUnitData(kF2a, view.get(), &source->header);
        const std::string data(reinterpret_cast<const char*>(source->data), kUnitDataF2a);
        // The low half lies at byte 13 and the high half at 17. Unlike F1b, a status word of 3
        // does not suppress this mask.
        EXPECT_EQ(Mask(*view, 8), At(data, 13) | uint64_t{At(data, 17)} << 32); // always
        CompareWithGolden("F2a", *view);
    }
    // F2b and F2c: values by presence bit, the highest set bit taking the first value.
    struct Presence {
        const char* family;
        NxTypeMask kind;
        size_t presenceAt, firstAt, secondAt;
    };
    // For F2b the presence bits lie at 13, the first values at 21 and the second at 21 + 64 x 4 =
    // 277. F2c has the same arrangement 8 bytes later.
    for (const Presence& p : {Presence{"F2b", kF2b, 13, 21, 277}, Presence{"F2c", kF2c, 21, 29, 285}}) {
        SCOPED_TRACE(p.family);
        auto source = SmallSource<kUnitDataF2c>(0);
        // Channels 63, 40 and 0 are present. Values are packed without gaps from the highest
        // channel down, so they sit at offsets 0, 4 and 8, and the missing channel 1 must read 0.
        const uint64_t present = (uint64_t{1} << 63) | (uint64_t{1} << 40) | 1;
        std::memcpy(source->data + p.presenceAt, &present, 8);
        // One buffer of F2c size serves both families, so the capacity is set to what a real
        // record of the family would have.
        source->header.capacity = p.kind == kF2b ? kUnitDataF2b : kUnitDataF2c;
        auto view = std::make_unique<NxUnitViewRecord>();
        NxDebugDude::UnpackIoUnitData(p.kind, view.get(), &source->header);
        const std::string data(reinterpret_cast<const char*>(source->data), kUnitDataF2c);
        EXPECT_EQ(+view->firstChannels[63], At(data, p.firstAt));
        EXPECT_EQ(+view->firstChannels[40], At(data, p.firstAt + 4));
        EXPECT_EQ(+view->firstChannels[0], At(data, p.firstAt + 8));
        EXPECT_EQ(+view->secondChannels[40], At(data, p.secondAt + 4));
        EXPECT_EQ(+view->firstChannels[1], 0u);
        EXPECT_EQ(view->status.bytes[2], static_cast<uint8_t>(data[4]));
        CompareWithGolden(p.family, *view);
    }
    // A record smaller than the family's reply is not read past its end.
    {
        // The kind says F2c but the record has room for F1b's 15 bytes only. The name is still
        // copied, and the status value stays 0.
        auto source = SmallSource<kUnitDataF1b>(0);
        auto view = std::make_unique<NxUnitViewRecord>();
        NxDebugDude::UnpackIoUnitData(kF2c, view.get(), &source->header);
        EXPECT_STREQ(view->name, "Rack1");
        EXPECT_EQ(+view->status.value, 0);
    }
}

TEST_F(UnpackTest, SectionedModuleRows) {
    NxDebugDude::SetEngineFirmwareA72OrLater(true);
    auto source = std::make_unique<NxSectionedUnitRecord>();
    std::strcpy(source->header.name, "Rack1");
    source->status.value = 99;
    const std::string section1 = Pattern(537, 1);
    std::memcpy(source->section1, section1.data(), section1.size());
    const std::string section8 = Pattern(893, 8);
    std::memcpy(source->section8, section8.data(), section8.size());
    const std::string section110 = Pattern(1033, 110);
    std::memcpy(source->section110, section110.data(), section110.size());
    const std::string section9 = Pattern(521, 9);
    std::memcpy(source->section9, section9.data(), section9.size());
    // Section 8 is filled above but not flagged, and its data is nevertheless expected in the view
    // below.
    for (int section : {1, 110, 9})
        source->flags[NxDebugDude::UnitSectionFlagIndex(section)] = 1;

    auto view = std::make_unique<NxUnitViewRecord>();
    NxDebugDude::UnpackIoUnitData(kF2m, view.get(), &source->header);
    // Module row i (16 bytes of section 1's channel data) at byte i x 128.
    const auto* first = reinterpret_cast<const uint8_t*>(view->firstChannels);
    // Row 5 starts in the section at 9 + 16 + 5 x 16 = 105 and goes to byte 640 of the view. Only
    // 16 of the 128 bytes in a row come from section 1, so the byte after them is zero.
    EXPECT_EQ(std::memcmp(first + 5 * 128, section1.data() + 9 + 16 + 5 * 16, 16), 0);
    EXPECT_EQ(first[5 * 128 + 16], 0);
    // Section 110 brings 1024 bytes of channel data, which fill the view from byte 3072.
    EXPECT_EQ(std::memcmp(first + 3 * 1024, section110.data() + 9, 1024), 0);
    EXPECT_EQ(std::memcmp(view->information, section8.data() + 9, 884), 0);
    EXPECT_EQ(std::memcmp(view->pidLoops[0], section9.data() + 9, 512), 0);
    // The value comes from the record's own status and not from the status block at the head of a
    // section.
    EXPECT_EQ(+view->status.value, 99);
    CompareWithGolden("F2m", *view);
}

// ---- Event/reactions ----

class TestEventReactionDialog : public TestDialog {
public:
    // Returns the parts by value at each call, so a test can change m_parts between two reads and
    // the next read sees the change.
    NxEventReactionParts GetEventReactionParts() const override { return m_parts; }
    NxEventReactionParts m_parts;
};

TEST_F(IoUnitTest, EventReactionCompositeReadAndApply) {
    NxEventDefinition masks;
    ASSERT_EQ(masks.ParseRecordLine("1,1,2,Must on/off,0,0,Mask,4,Masks"), 1);
    TestEventReactionDialog dialog;
    dialog.SetInspectName("Alarm");
    dialog.m_parts.unitName = "Rack1";
    dialog.m_parts.unitKind = kF1b;
    dialog.m_parts.pointNames[0] = "Heater";
    dialog.m_parts.pidLoopName = "Loop";
    // Only a pointer is stored. The definition is declared before the dialog and so outlives it.
    dialog.m_parts.event = &masks;

    // The four replies have exactly the sizes the queries ask for, and their seeds differ, so a
    // reply stored in the wrong place is noticed.
    const std::string block = Pattern(19, 19);
    const std::string unit = Pattern(kUnitDataF1b, 15);
    const std::string point = Pattern(kPointBlockSize, 55);
    const std::string pid = Pattern(kPidBlockSize, 87);
    Answer({{"%~Alarm E/R@P", {0, block}},
            {"%Rack1 BOARD@P", {0, unit}},
            {"~Heater POINT@P", {0, point}},
            {"|Loop PID@P", {0, pid}}});
    auto record = std::make_unique<NxEventReactionRecord>();
    EXPECT_EQ(m_dude.ReadEventReactionDetails(&dialog, record.get(), 0, 1), 1);
    EXPECT_EQ(
        m_recorder->SentCommands(),
        (std::vector<Sent>{
            {"%~Alarm E/R@P", 19}, {"%Rack1 BOARD@P", 15}, {"~Heater POINT@P", 55}, {"|Loop PID@P", 387}}));
    EXPECT_EQ(std::memcmp(record->block.bytes, block.data(), 19), 0);
    EXPECT_EQ(std::memcmp(record->unit.data, unit.data(), kUnitDataF1b), 0);
    EXPECT_EQ(std::memcmp(record->pidLoop, pid.data(), kPidBlockSize), 0);
    EXPECT_EQ(record->points[1].block[0], 0); // no second point

    // Apply writes the event/reaction and its point, not the unit nor the loop.
    m_recorder->Clear();
    EXPECT_EQ(m_dude.ApplyEventReactionDetails(&dialog, record.get(), 0, 0), 1);
    const std::vector<Sent> applied = m_recorder->SentCommands();
    ASSERT_EQ(applied.size(), 2u);
    // Only the start is compared, up to the carriage return. What follows is the data taken from
    // the record.
    EXPECT_EQ(applied[0].command.substr(0, 15), "%~Alarm E/R!K \r");
    EXPECT_EQ(applied[1].command.substr(0, 15), "~Heater POINT!K");

    // Short replies and a unit read in sections.
    struct Case {
        const char* name;
        bool firmwareA72;
        NxTypeMask unitKind;
        std::string block, pid;
        int32_t result;
        size_t commands;
    };
    // The first row is one byte short of 19 and ends the read after one command. The second is one
    // byte short of 387 and fails at the last of four. In the third, firmware and kind call for
    // sections, so the unit query is left out and the rest succeeds.
    const Case cases[] = {
        {"event/reaction reply of 18 bytes", false, kF1b, block.substr(0, 18), pid, 0, 1},
        {"PID reply of 386 bytes", false, kF1b, block, pid.substr(0, 386), 0, 4},
        {"unit read in sections: skipped", true, kF2b, block, pid, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NxDebugDude::SetEngineFirmwareA72OrLater(c.firmwareA72);
        dialog.m_parts.unitKind = c.unitKind;
        // The unit query has no answer here and gets the catch-all's 0. That does not end the
        // read, as the PID row still reaches its fourth command, and the unit data stays zero in
        // every row.
        Answer(
            {{"%~Alarm E/R@P", {0, c.block}}, {"~Heater POINT@P", {0, point}}, {"|Loop PID@P", {0, c.pid}}});
        auto partial = std::make_unique<NxEventReactionRecord>();
        EXPECT_EQ(m_dude.ReadEventReactionDetails(&dialog, partial.get(), 0, 1), c.result);
        EXPECT_EQ(m_recorder->SentCommands().size(), c.commands);
        EXPECT_EQ(partial->unit.data[0], 0);
    }
}

} // namespace
