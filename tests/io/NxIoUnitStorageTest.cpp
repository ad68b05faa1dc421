// The stored forms of an I/O unit: the 26213-byte tag-database record, the archive of schema 8
// and its older schemas, the XML dump, and the copies the item update and the editor make.

#include "IoTestSupport.h"

#include "core/NxRecordBytes.h"
#include "core/NxXmlDump.h"
#include "database/NxItemCopyTable.h"
#include "io/NxChannelRenumbering.h"
#include "platform/archive/NxArchiveException.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

using namespace io_test;

namespace {

// The last field is the third reserved word at 26209, and 26209 + 4 = 26213.
constexpr size_t kSize = NxIoUnit::kRecordSize;

// Gives the stored bit pattern of a float for the places where a golden is written as 32-bit
// words; 0.5 becomes 0x3F000000.
uint32_t FloatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// A mixed unit with a value in every field the record holds.
std::unique_ptr<NxDigitalAnalogIoUnit> FullUnit() {
    // Three channels and two modules are far fewer than the record has room for, so the golden
    // also shows how the unused slots are filled.
    auto unit = MakeUnit<NxDigitalAnalogIoUnit>(W2(0x10), 3, 2, 3, "HUB1");
    unit->SetRefCount(2);
    unit->SetControllerPort(9);
    unit->SetAddress(5);
    unit->SetIpAddress(0, 0x0A000005);
    unit->SetIpAddress(1, 0x0A000006);
    unit->SetHostname("plc-7");
    unit->SetBackupHostname("plc-8");
    unit->SetWatchdogEnabled(1);
    unit->SetWatchdogTimeout(2.5f);
    unit->SetErAllowed(1);
    unit->SetNumERs(32);
    // 32 event reactions take two group words of 16 each. Only word 0 gets a value below; word 1
    // stays -1 in the record.
    unit->AllocateErGroups(32);
    unit->SetErGroupWord(0, 11);
    unit->SetRetries(5);
    unit->SetExtraFlag(7); // stored as 1
    unit->SetChannelSlot(0, DigitalInput(), 4);
    unit->SetChannelSlot(2, AnalogInput(), 6);
    unit->SetModuleSlot(0, DigitalInput(), 601);
    return unit;
}

// The record of FullUnit, written from the layout.
Record FullRecord() {
    Record r(kSize);
    r.Head("HUB1", 3, 2, W2(0x10));
    // FullUnit never sets the 2001 at 213, nor 1.0 at 233, 0.01 at 237 and 1 at 241 in the next
    // line, so the golden also pins the values a unit starts with.
    r.U8(212, 9).U16(213, 2001).U16(215, 5).U32(217, 0x0A000005).I32(221, 1).I32(225, 1);
    r.F32(229, 2.5f).F32(233, 1.0f).F32(237, 0.01f).I32(241, 1);
    // The table always has 1024 ids of 4 bytes, from 245 up to 4341, where the masks of 20 bytes
    // each begin and run to 24821. A slot without a point holds -1.
    for (size_t i = 0; i < 1024; ++i)
        r.I32(245 + 4 * i, -1);
    // Id and mask of a channel sit in separate tables: channel 2 has its id at 245 + 2 * 4 and its
    // mask at 4341 + 2 * 20.
    r.I32(245, 4).Mask(4341, DigitalInput()).I32(245 + 8, 6).Mask(4341 + 40, AnalogInput());
    // The modules repeat the scheme with 32 slots: ids from 24821, masks from 24821 + 128 = 24949,
    // ending at 25589.
    for (size_t i = 0; i < 32; ++i)
        r.I32(24821 + 4 * i, -1);
    r.I32(24821, 601).Mask(24949, DigitalInput());
    // Sixteen group words fill 25589 to 25653, whatever number the unit has allocated.
    for (size_t i = 0; i < 16; ++i)
        r.I32(25589 + 4 * i, -1);
    r.I32(25589, 11);
    // The 64-bit definition id, low word first; it equals the mask word of the unit's kind.
    r.U32(25653, 0x10).U32(25657, 0);
    r.I32(25661, 32).I32(25669, 3).I32(25673, 2).I32(25677, 1).U32(25681, 0x0A000006);
    // Each host name has 256 bytes: 25685 + 256 = 25941, and 25941 + 256 = 26197, where the
    // retries follow.
    r.Text(25685, "plc-7").Text(25941, "plc-8").I32(26197, 5);
    return r;
}

TEST(IoUnitRecord, MatchesTheLayoutAndRoundTrips) {
    IoTestApp app;
    // Writing is compared with a record built by hand and reading is then checked by writing
    // again, so an offset that is wrong in the same way in reader and writer still shows.
    const std::vector<uint8_t> record = ToRecord(*FullUnit(), kSize);
    const std::vector<uint8_t> golden = FullRecord().Bytes();
    // FirstDifference gives -1 when both byte sequences are equal.
    EXPECT_EQ(FirstDifference(record, golden), -1);
    const NxDigitalAnalogIoUnit loaded(record);
    EXPECT_EQ(FirstDifference(ToRecord(loaded, kSize), golden), -1);
    // The 7 given to SetExtraFlag comes back as 1.
    EXPECT_EQ(loaded.GetExtraFlag(), 1);
    EXPECT_EQ(loaded.GetReservedWord(0), 0);
    EXPECT_EQ(loaded.IsModuleTableRebuildPending(), 0);
}

TEST(IoUnitRecord, TemperatureFlagBelongsToTheAnalogAndMixedKinds) {
    IoTestApp app;
    Record r = FullRecord();
    r.I32(25677, 1);
    EXPECT_EQ(NxAnalogIoUnit(r.Bytes()).GetExtraFlag(), 1);
    EXPECT_EQ(NxDigitalAnalogIoUnit(r.Bytes()).GetExtraFlag(), 1);
    // The digital kind leaves the bytes as the base leaves them.
    const NxDigitalIoUnit digital(r.Bytes());
    // The byte was 1 in the source record, so 0 shows that the digital class neither keeps nor
    // writes the flag.
    EXPECT_EQ(ToRecord(digital, kSize)[25677], 0);
    // The reserved words travel unchanged.
    r.I32(26201, 7).I32(26209, -9);
    // Word 0 lies at 26201 and word 2 at 26201 + 2 * 4 = 26209, the end of the record. They have
    // to survive a load and a write even though nothing here interprets them.
    const NxDigitalAnalogIoUnit reserved(r.Bytes());
    EXPECT_EQ(reserved.GetReservedWord(0), 7);
    EXPECT_EQ(reserved.GetReservedWord(2), -9);
    EXPECT_EQ(FirstDifference(ToRecord(reserved, kSize), r.Bytes()), -1);
}

Record& ClearHostNames(Record& r) {
    // Writing all 256 bytes of each field overwrites the whole of the names FullRecord put there,
    // not just their first character.
    const std::string zeros(256, '\0');
    return r.Text(25685, zeros).Text(25941, zeros);
}

// One repair made while a record is read: change damages or alters the golden record before the
// load, check looks at the unit that comes out. The name becomes part of the test's name, so it
// must be unique and made of letters and digits.
struct LoadCase {
    const char* name;
    std::function<void(Record&)> change;
    std::function<void(const NxIoUnit&)> check;
};

class RecordLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(RecordLoad, Repairs) {
    IoTestApp app;
    Record r = FullRecord();
    GetParam().change(r);
    // Each case goes through the same mixed class, even where its change gives the record another
    // kind mask.
    const NxDigitalAnalogIoUnit unit(r.Bytes());
    GetParam().check(unit);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordLoad,
    ::testing::Values(
        LoadCase{"HostNamesFromTheAddresses", [](Record& r) { ClearHostNames(r).U32(217, 0x0A000001); },
                 [](const NxIoUnit& u) {
                     EXPECT_EQ(u.GetHostname(), "10.0.0.1");
                     EXPECT_EQ(u.GetBackupHostname(), "10.0.0.6");
                 }},
        LoadCase{"NoAddressNoName", [](Record& r) { ClearHostNames(r).U32(217, 0).U32(25681, 0); },
                 [](const NxIoUnit& u) {
                     EXPECT_EQ(u.GetHostname(), "");
                     EXPECT_EQ(u.GetBackupHostname(), "");
                 }},
        LoadCase{"BackupZerosCleared", [](Record& r) { r.Text(25941, "0.0.0.0"); },
                 [](const NxIoUnit& u) { EXPECT_EQ(u.GetBackupHostname(), ""); }},
        LoadCase{"RetriesZeroBecomeThree", [](Record& r) { r.I32(26197, 0); },
                 [](const NxIoUnit& u) { EXPECT_EQ(u.GetRetries(), 3); }},
        LoadCase{"DefinitionIdFromTheMask", [](Record& r) { r.U32(25653, 0x1234).Mask(187, W2(0, 3)); },
                 [](const NxIoUnit& u) { EXPECT_EQ(u.GetDefinitionId(), uint64_t{3} << 32); }},
        LoadCase{"SlotsNormalised",
                 [](Record& r) {
                     // Channel 0 keeps its mask at 4341 while its id goes; both halves are needed
                     // for a used slot.
                     r.I32(245, -1);                                          // a mask without an id
                     r.I32(245 + 4, 8);                                       // an id without a mask
                     // Module 1 has its id at 24821 + 4 and its mask at 24949 + 20; the code 2012
                     // is replaced by 2011 on load.
                     r.I32(24821 + 4, 2012).Mask(24949 + 20, DigitalInput()); // an old module code
                 },
                 [](const NxIoUnit& u) {
                     // An empty slot reads -1 with a zero mask, whichever half was absent.
                     EXPECT_EQ(SlotText(u.GetChannelSlot(0)), "-1/0.0");
                     EXPECT_EQ(SlotText(u.GetChannelSlot(1)), "-1/0.0");
                     EXPECT_EQ(SlotText(u.GetModuleSlot(1)), "2011/40000000.0");
                 }},
        LoadCase{"ModuleCountMinusOneAsksForARebuild", [](Record& r) { r.I32(25673, -1); },
                 [](const NxIoUnit& u) {
                     EXPECT_EQ(u.IsModuleTableRebuildPending(), 1);
                     // The record still carries module 601, but with a count of -1 no table is
                     // built from it, so even slot 0 gives null.
                     EXPECT_EQ(u.GetModuleSlot(0), nullptr);
                 }},
        LoadCase{"NoGroupWordsWithoutEventReactions", [](Record& r) { r.I32(225, 0); },
                 [](const NxIoUnit& u) { EXPECT_EQ(u.GetErGroupWordCount(), 0); }},
        LoadCase{"NoChannels", [](Record& r) { r.I32(25669, 0); },
                 [](const NxIoUnit& u) {
                     // Without channels there is no table at all, and the modules behind it are
                     // still read from their fixed offsets.
                     EXPECT_FALSE(u.HasChannelTable());
                     EXPECT_EQ(SlotText(u.GetModuleSlot(0)), "601/40000000.0");
                 }}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST(IoUnitRecord, Widens64ChannelRacksAndNotesTheUnit) {
    IoTestApp app;
    Record r = FullRecord();
    // Channel 6 gets its id at 245 + 24 and its mask at 4341 + 120, both still in the numbering of
    // a 64-channel rack.
    r.I32(25669, 64).I32(245 + 4 * 6, 7).Mask(4341 + 20 * 6, DigitalInput());
    const NxDigitalAnalogIoUnit widened(r.Bytes());
    EXPECT_EQ(widened.GetNumPts(), 512);
    // Widening turns groups of 4 into groups of 32: channel 6 is group 1, position 2, so it moves
    // to 1 * 32 + 2 = 34. Channels 0 and 2 are in group 0 and keep their numbers.
    EXPECT_EQ(widened.GetChannelSlot(34)->m_nId, 7);
    EXPECT_EQ(widened.GetChannelSlot(0)->m_nId, 4);
    EXPECT_EQ(widened.GetChannelSlot(2)->m_nId, 6);
    // The three points are moved, not copied: an id left behind in slot 6 would make this 4.
    EXPECT_EQ(widened.CountUsedChannels(), 3);
    // The document remembers the unit by its id, 3. The load reaches the document without being
    // handed one, so an IoTestApp has to exist first.
    EXPECT_TRUE(app.Document().GetChannelRenumbering().IsUnitWidened(3));
    EXPECT_FALSE(app.Document().GetChannelRenumbering().IsUnitWidened(4));

    // A unit stored with 512 channels, or of a kind that is not a legacy rack, stays as it is.
    app.Document().GetChannelRenumbering().Clear();
    // The channel count in the record is still 64, so the changed kind mask alone decides that
    // nothing is widened. The note of the first load was cleared above and cannot satisfy the last
    // check.
    r.Head("HUB2", 4, 0, W2(0x40000000));
    EXPECT_EQ(NxDigitalAnalogIoUnit(r.Bytes()).GetNumPts(), 64);
    EXPECT_FALSE(app.Document().GetChannelRenumbering().IsSet());
}

TEST(IoUnitRecord, RefusesWhatNoRecordHolds) {
    IoTestApp app;
    const struct {
        size_t offset;
        // Each value is one more than the record has room for: 1024 channels, 32 modules, and 256
        // event reactions in 16 group words of 16.
        int32_t value;
    } cases[] = {{25669, 1025}, {25673, 33}, {25661, 257}};
    for (const auto& c : cases) {
        Record r = FullRecord();
        r.I32(c.offset, c.value);
        EXPECT_THROW(NxDigitalAnalogIoUnit{r.Bytes()}, std::out_of_range) << c.offset;
    }
    std::vector<uint8_t> shortRecord = FullRecord().Bytes();
    // One byte less than a full record must be refused too, although the missing byte belongs only
    // to a reserved word.
    shortRecord.resize(kSize - 1);
    // The braces matter: with round brackets this statement would declare a new variable named
    // shortRecord and read no record.
    EXPECT_THROW(NxDigitalAnalogIoUnit{shortRecord}, std::out_of_range);
}

TEST(IoUnitRecord, WriterStaysInsideItsFields) {
    IoTestApp app;
    auto unit = FullUnit();
    // Longer than its field of 256 bytes, which keeps 255 characters and a closing zero.
    unit->SetHostname(std::string(300, 'h'));
    unit->SetNumPts(2000);
    // The unit in memory may hold more than the record can. The writer has to stop at slot 1023,
    // since the id of slot 1024 would land at 245 + 4096 = 4341, inside the first mask.
    unit->AllocateChannels(2000, 0);
    unit->SetChannelSlot(1023, DigitalInput(), 9);
    unit->SetChannelSlot(1024, DigitalInput(), 10);
    unit->SetNumModules(40);
    unit->AllocateModules();
    // Module 31 is the last with a place in the record; an id for module 32 would fall on 24949,
    // where the module masks start.
    unit->SetModuleSlot(31, DigitalInput(), 31);
    unit->SetNumERs(600);
    unit->AllocateErGroups(600);
    unit->SetErGroupWord(15, 15);
    // Word 16 would be written at 25589 + 64 = 25653, over the definition id, and the last check
    // of this test would see 16 instead of 0x10.
    unit->SetErGroupWord(16, 16);
    const std::vector<uint8_t> record = ToRecord(*unit, kSize);
    // Building the string from a pointer stops at the first zero, so equality also shows that the
    // name ends after 255 characters.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&record[25685])), std::string(255, 'h'));
    EXPECT_EQ(record[25685 + 255], 0);
    EXPECT_EQ(record[25941], 'p'); // the backup name right after is untouched
    EXPECT_EQ(NxRecordBytes::GetInt32(record, 245 + 4 * 1023), 9);
    EXPECT_EQ(NxRecordBytes::GetInt32(record, 24821 + 4 * 31), 31);
    EXPECT_EQ(NxRecordBytes::GetInt32(record, 25589 + 4 * 15), 15);
    EXPECT_EQ(NxRecordBytes::GetInt32(record, 25653), 0x10); // what follows the group words
}

// ---- Archive ----

// The archive of a mixed unit with two channels, one module and one group word.
std::unique_ptr<NxDigitalAnalogIoUnit> ArchiveUnit() {
    // Channel 0 stays empty, so the archive shows both an unused and a used slot.
    auto unit = MakeUnit<NxDigitalAnalogIoUnit>(W2(0x10), 2, 1, 3, "HUB1");
    unit->SetControllerPort(9);
    unit->SetAddress(5);
    unit->SetIpAddress(0, 0x0A000005);
    unit->SetIpAddress(1, 0x0A000006);
    unit->SetHostname("plc-7");
    unit->SetErAllowed(1);
    unit->SetNumERs(16);
    // 16 event reactions need exactly one group word, the single 11 in the golden.
    unit->AllocateErGroups(16);
    unit->SetErGroupWord(0, 11);
    unit->SetChannelSlot(1, DigitalInput(), 4);
    unit->SetModuleSlot(0, DigitalInput(), 601);
    // Set so that the round trip can show the archive loses it.
    unit->SetExtraFlag(1);
    return unit;
}

// The item part after the unit's own fields.
NxGoldenBytes& ItemTail(NxGoldenBytes& b, bool maskClassKnown) {
    // Each base part opens with its own class tag and schema. A class is written with its name at
    // the first use and as a reference afterwards, so the mask's form here depends on whether an
    // earlier slot has already introduced NxTypeMask.
    b.NewClass(4, "NxLumenItem").Str(" ").U8(0).I32(1);
    if (maskClassKnown)
        b.ClassRef(4);
    else
        b.NewClass(3, "NxTypeMask");
    return b.Mask(0, 0, 0x10, 0, 0).I32(-1).NewClass(2, "NxLumenObject").Str("HUB1").I32(3).I32(0);
}

// Builds the golden for a chosen schema of NxIoUnit; the outer class keeps schema 2. numPts
// changes only the stored count: two slots follow whatever it says, which lets a test store a
// count that does not fit the data.
NxGoldenBytes UnitArchive(uint16_t schema, int32_t numPts = 2, int32_t oldId = 0x0BADBEEF) {
    NxGoldenBytes b;
    b.NewClass(2, "NxDigitalAnalogIoUnit").NewClass(schema, "NxIoUnit");
    if (schema >= 3) {
        // In order: port, address, watchdog enabled, event reactions allowed, watchdog timeout,
        // enabled, the old 32-bit id, the number of event reactions, the PID loop count and the
        // channel count.
        b.U8(9).U16(5).I32(0).I32(1).U32(FloatBits(0.5f)).I32(1).I32(oldId).I32(16).I32(-1).I32(numPts);
        // A slot is stored as mask, then id, the reverse of the record's two tables. The empty
        // first slot introduces the mask class, which is why the next one can refer to it.
        b.NewClass(3, "NxTypeMask").Mask(0, 0, 0, 0, 0).I32(-1);
        b.ClassRef(4).Mask(0x40000000, 0, 0, 0, 0).I32(4);
        b.I32(11);
    }
    // Each newer schema adds its fields after those of the older ones, so the conditions
    // accumulate. Module code 601 is used for schema 8 alone; the older ones carry 3050, which the
    // load translates.
    if (schema >= 4)
        b.U32(0x0A000005).I32(1).ClassRef(4).Mask(0x40000000, 0, 0, 0, 0).I32(schema == 8 ? 601 : 3050);
    if (schema >= 5)
        b.U16(2001);
    if (schema >= 6)
        b.U32(0x0A000006).Str("plc-7").Str("");
    if (schema >= 7)
        b.U32(0).U32(0).U32(0).U32(0);
    // The 64-bit definition id as low and high word. The old 32-bit field above stays in place,
    // since later fields depend on its four bytes.
    if (schema >= 8)
        b.U32(0x10).U32(0);
    return ItemTail(b, schema >= 3);
}

TEST(IoUnitArchive, Schema8Golden) {
    IoTestApp app;
    EXPECT_EQ(Store(*ArchiveUnit()), UnitArchive(8).Get());
}

TEST(IoUnitArchive, XmlDumpFollowsTheArchive) {
    IoTestApp app;
    std::ostringstream out;
    {
        // Stores made while the scope lives are dumped to the stream; the inner block ends it
        // before the text is read. The bytes returned by Store are not needed.
        NxXmlDumpScope scope(out);
        Store(*ArchiveUnit());
    }
    const std::string mask = "\t<NxTypeMask>\n\t\t<Mask>\n\t\t\t%s\n\t\t</Mask>\n\t</NxTypeMask>\n";
    auto maskText = [&mask](const char* words) {
        std::string text = mask;
        // Replaces the two characters of the placeholder with the five mask words.
        text.replace(text.find("%s"), 2, words);
        return text;
    };
    // The dump leaves out some of what the archive holds: slots appear by their masks only,
    // without the ids -1, 4 and 601, and the group word 11 is absent too. Numbers are decimal, so
    // 0x0A000005 reads 167772165, and an empty text still takes a line of its own.
    EXPECT_EQ(out.str(), "<NxIoUnit>\n"
                         "\t<m_byControllerPortAttachedTo>9</m_byControllerPortAttachedTo>\n"
                         "\t<m_wAddress>5</m_wAddress>\n"
                         "\t<m_bIsWatchdogEnabled>0</m_bIsWatchdogEnabled>\n"
                         "\t<m_bERAllowed>1</m_bERAllowed>\n"
                         "\t<m_fWatchdogTimeoutValue>0.5</m_fWatchdogTimeoutValue>\n"
                         "\t<m_bIsEnabled>1</m_bIsEnabled>\n"
                         "\t<oldDefinitionId>195935983</oldDefinitionId>\n"
                         "\t<m_nNumERs>16</m_nNumERs>\n"
                         "\t<m_nMaxNumPIDs>-1</m_nMaxNumPIDs>\n"
                         "\t<m_nNumPts>2</m_nNumPts>\n" +
                             maskText("0x00000000 0x00000000 0x00000000 0x00000000 0x00000000") +
                             maskText("0x40000000 0x00000000 0x00000000 0x00000000 0x00000000") +
                             "\t<m_dwIPAddress>167772165</m_dwIPAddress>\n"
                             "\t<m_nNumModules>1</m_nNumModules>\n" +
                             maskText("0x40000000 0x00000000 0x00000000 0x00000000 0x00000000") +
                             "\t<m_wEthernetPort>2001</m_wEthernetPort>\n"
                             "\t<m_dwBackupIPAddress>167772166</m_dwBackupIPAddress>\n"
                             "\t<m_strHostname>\n\t\tplc-7\n\t</m_strHostname>\n"
                             "\t<m_strBackupHostname>\n\t\t\n\t</m_strBackupHostname>\n"
                             "\t<m_DefinitionId>16</m_DefinitionId>\n"
                             "\t<NxLumenItem>\n"
                             "\t\t<m_strDescription>\n\t\t\t \n\t\t</m_strDescription>\n"
                             "\t\t<m_bySecurity>0</m_bySecurity>\n"
                             "\t\t<m_bIsGlobal>1</m_bIsGlobal>\n"
                             "\t\t<NxTypeMask>\n\t\t\t<Mask>\n"
                             "\t\t\t\t0x00000000 0x00000000 0x00000010 0x00000000 0x00000000\n"
                             "\t\t\t</Mask>\n\t\t</NxTypeMask>\n"
                             "\t\t<m_IdOfOwningDocument>-1</m_IdOfOwningDocument>\n"
                             "\t\t<NxLumenObject>\n"
                             "\t\t\t<m_strName>\n\t\t\t\tHUB1\n\t\t\t</m_strName>\n"
                             "\t\t\t<m_Id>3</m_Id>\n"
                             "\t\t\t<m_nRefCount>0</m_nRefCount>\n"
                             "\t\t</NxLumenObject>\n"
                             "\t</NxLumenItem>\n"
                             "</NxIoUnit>\n");
}

TEST(IoUnitArchive, RoundTripsEachKindWithoutItsTemperatureFlag) {
    IoTestApp app;
    auto mixed = ArchiveUnit();
    auto loaded = Load<NxDigitalAnalogIoUnit>(Store(*mixed));
    ASSERT_TRUE(loaded);
    // The flag was 1 before the store; the archive has no field for it, so the loaded unit starts
    // at 0.
    EXPECT_EQ(loaded->GetExtraFlag(), 0);
    // Equal bytes although the flags differ, which confirms that the flag is nowhere in the
    // archive.
    EXPECT_EQ(Store(*loaded), Store(*mixed));
    EXPECT_EQ(loaded->GetHostname(), "plc-7");
    EXPECT_EQ(loaded->GetErGroupWord(0), 11);
    // The communication settings that the archive does not hold keep the constructor's values.
    EXPECT_FLOAT_EQ(loaded->GetCommunicationTimeout(), 1.0f);
    EXPECT_EQ(loaded->GetRetries(), 3);

    auto analog = MakeUnit<NxAnalogIoUnit>(W2(0x8), 4, 4, 2, "A1");
    analog->SetExtraFlag(1);
    auto analogLoaded = Load<NxAnalogIoUnit>(Store(*analog));
    ASSERT_TRUE(analogLoaded);
    EXPECT_EQ(analogLoaded->GetExtraFlag(), 0);
    auto digital = MakeUnit<NxDigitalIoUnit>(W2(0x1), 16, 16, 1, "D1");
    ASSERT_TRUE(Load<NxDigitalIoUnit>(Store(*digital)));
}

TEST(IoUnitArchive, OlderSchemasReadWhatTheyHold) {
    IoTestApp app;
    for (uint16_t schema = 2; schema <= 8; ++schema) {
        SCOPED_TRACE("schema " + std::to_string(schema));
        // The old id is given as -1 to make the sign extension visible: a zero-extended id would
        // be 0x00000000FFFFFFFF instead of all ones.
        auto unit = Load<NxDigitalAnalogIoUnit>(UnitArchive(schema, 2, -1).Get());
        ASSERT_TRUE(unit);
        EXPECT_EQ(unit->GetName(), "HUB1");
        // Schema 2 has none of the unit's own fields, only the name and the other item data, so
        // the counts stay at 0.
        if (schema < 3) {
            EXPECT_EQ(unit->GetNumPts(), 0);
            EXPECT_EQ(unit->GetControllerPort(), 0);
            continue;
        }
        EXPECT_EQ(unit->GetControllerPort(), 9);
        EXPECT_EQ(unit->GetChannelSlot(1)->m_nId, 4);
        // The old 32-bit id, sign-extended, until schema 8 stores the 64-bit one.
        EXPECT_EQ(unit->GetDefinitionId(), schema < 8 ? ~uint64_t{0} : uint64_t{0x10});
        EXPECT_EQ(unit->GetIpAddress(0), schema >= 4 ? 0x0A000005u : 0u);
        EXPECT_EQ(unit->GetNumModules(), schema >= 4 ? 1 : 0);
        if (schema >= 4) {
            // The 3050 of schemas 4 to 7 becomes 0x60000021, while 601 is kept.
            EXPECT_EQ(unit->GetModuleSlot(0)->m_nId, schema == 8 ? 601 : 0x60000021); // normalised
        }
        // Schemas 3 and 4 do not store this port; 2001 is then the value the constructor gave.
        EXPECT_EQ(unit->GetEthernetPort(), 2001);
        EXPECT_EQ(unit->GetIpAddress(1), schema >= 6 ? 0x0A000006u : 0u);
        EXPECT_EQ(unit->GetHostname(), schema >= 6 ? "plc-7" : "");
    }
}

TEST(IoUnitArchive, CountsFromOutsideAreBounded) {
    IoTestApp app;
    // One above the limit, a negative count and the largest positive one; two slots follow in the
    // data each time.
    for (int32_t numPts : {1025, -1, 0x7FFFFFFF}) {
        SCOPED_TRACE(numPts);
        NxArchive in(UnitArchive(8, numPts).Get());
        try {
            std::unique_ptr<NxObject> object(in.ReadObject());
            ADD_FAILURE() << "accepted";
        } catch (const NxArchiveException& e) {
            // The cause is compared because running out of data raises the same exception type, as
            // the cuts below show. badCount means the number itself was refused.
            EXPECT_EQ(e.GetCause(), NxArchiveException::badCount);
        }
    }
    // A short archive is an archive error too, at every cut.
    const std::vector<uint8_t> bytes = UnitArchive(8).Get();
    // Stops before the full length, which is the one that loads.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        NxArchive in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
        // The pointer takes over whatever a load might return, so nothing leaks if a cut is
        // accepted.
        EXPECT_THROW(std::unique_ptr<NxObject>(in.ReadObject()), NxArchiveException) << cut;
    }
}

// ---- Copies ----

TEST(IoUnitCopy, UpdateItemCopiesInPlaceThroughTheUnitsClass) {
    const struct {
        const char* name;
        // The expected order value of the copy-table row. Mixed and remote share 17: they differ
        // in kind mask and size but are the same class, and the class chooses the row.
        int row;
        std::function<std::unique_ptr<NxIoUnit>()> make;
    } cases[] = {
        {"digital", 15, [] { return MakeUnit<NxDigitalIoUnit>(W2(0x1), 16, 16, 1, "D1"); }},
        {"analog", 16, [] { return MakeUnit<NxAnalogIoUnit>(W2(0x8), 4, 4, 1, "A1"); }},
        {"mixed", 17, [] { return MakeUnit<NxDigitalAnalogIoUnit>(W2(0x10), 64, 16, 1, "M1"); }},
        {"remote", 17, [] { return MakeUnit<NxDigitalAnalogIoUnit>(W2(0, 4), 12, 1, 1, "R1"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new app for each case, so id 1 can only be that case's unit.
        IoTestApp app;
        auto unit = c.make();
        app.Store(*unit);
        // A separate copy: the edits below reach the stored unit only through UpdateItem.
        std::unique_ptr<NxIoUnit> edited = app.FindUnit(1);
        ASSERT_TRUE(edited);
        const auto row = NxItemCopyTable::FindRow(*unit, *edited);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->order, c.row);
        // Puts point 9 on channel 3. The module code passed here is replaced in the next statement
        // by the old code 2012.
        edited->AttachPoint(DigitalInput(), 9, 3, 601);
        edited->SetModuleSlot(0, DigitalInput(), 2012);
        if (auto* analog = dynamic_cast<NxAnalogIoUnit*>(edited.get()))
            analog->SetExtraFlag(1);
        if (auto* mixed = dynamic_cast<NxDigitalAnalogIoUnit*>(edited.get()))
            mixed->SetExtraFlag(1);
        EXPECT_EQ(app.GetDataDude().UpdateItem(*edited, &app.Document(), 0, NxScopeStrategy, -1, 0, 0), 1);
        // Fetched again, so the checks read what was stored and not the edited copy.
        std::unique_ptr<NxIoUnit> stored = app.FindUnit(1);
        EXPECT_EQ(stored->GetChannelSlot(3)->m_nId, 9);
        EXPECT_EQ(stored->GetModuleSlot(0)->m_nId, 2011); // the copy made by the lookup normalises
        EXPECT_EQ(stored->GetRefCount(), 1);
        if (auto* analog = dynamic_cast<NxAnalogIoUnit*>(stored.get())) {
            EXPECT_EQ(analog->GetExtraFlag(), 1);
        }
        if (auto* mixed = dynamic_cast<NxDigitalAnalogIoUnit*>(stored.get())) {
            EXPECT_EQ(mixed->GetExtraFlag(), 1);
        }
    }
}

TEST(IoUnitCopy, CopiesKeepEverySlot) {
    IoTestApp app;
    // The unit type is keyed by the hexadecimal text of the kind's mask word and has to be
    // registered before the unit is made, or the loop count of 4 would not be found.
    app.AddUnitType("10", 64, 16, /*pidLoops=*/4);
    auto unit = MakeUnit(W2(0x10), 64, 16);
    unit->SetChannelSlot(63, DigitalInput(), 5);
    unit->SetModuleSlot(1, DigitalInput(), 2012);
    unit->SetErAllowed(0);
    unit->SetNumERs(32);
    EXPECT_EQ(unit->GetMaxNumPIDs(), 4);

    // A 64-channel legacy rack keeps its points in a copy: every edit is a copy written back.
    const auto copy = std::unique_ptr<NxIoUnit>(static_cast<NxIoUnit*>(unit->Clone().release()));
    // Loading a 64-channel rack from a record would move channel 63 to 15 * 32 + 3 = 483. A copy
    // must not do that, or each edit would shift the points.
    EXPECT_EQ(copy->GetChannelSlot(63)->m_nId, 5);
    EXPECT_EQ(copy->GetModuleSlot(1)->m_nId, 2011);
    // Event reactions are not allowed here, so the 32 set above gets no group words.
    EXPECT_EQ(copy->GetErGroupWordCount(), 0);
    NxDigitalAnalogIoUnit assigned;
    // Opposite to the source, so the 0 found after CopyFrom must have been copied.
    assigned.SetErAllowed(1);
    assigned.CopyFrom(*unit);
    EXPECT_EQ(assigned.GetChannelSlot(63)->m_nId, 5);
    EXPECT_EQ(assigned.GetModuleSlot(1)->m_nId, 2012); // CopyFrom copies codes as they are
    EXPECT_EQ(assigned.IsErAllowed(), 0);
    EXPECT_EQ(assigned.GetErGroupWordCount(), 0);

    // The PID loop count is looked up again by the copy.
    unit->SetErAllowed(1);
    unit->AllocateErGroups(32);
    // The second and last word for 32 event reactions; a copy of the first word alone would miss
    // it.
    unit->SetErGroupWord(1, 44);
    NxDigitalAnalogIoUnit withGroups;
    withGroups.AssignFrom(*unit);
    EXPECT_EQ(withGroups.GetErGroupWord(1), 44);
    EXPECT_EQ(withGroups.GetExtraFlag(), 0);
    EXPECT_EQ(withGroups.GetMaxNumPIDs(), 4);
}

} // namespace
