// The flowchart appearance defaults: factory values, the settings key, the archive form of
// every schema, and the assignment that keeps the owner's kind.

#include "core/NxLumenDefaults.h"
#include "core/NxGoldenBytes.h"
#include "platform/archive/NxArchive.h"
#include "platform/gdi/NxGdiArchive.h"
#include "platform/settings/Settings.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// ReadFromRegistry and WriteToRegistry are given no path, so this has to match the key they use
// themselves.
constexpr const char* kKey = "Software\\Velkor\\Zel Control\\Defaults";

// Appends the font in its fixed byte form and returns the builder, so that calls can be chained.
NxGoldenBytes& Font(NxGoldenBytes& bytes, const NxLogFont& font) {
    const NxLogFontBytes raw = NxLogFontToBytes(font);
    return bytes.Raw(std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
}

// One block's part of the record: width, height, colour, font and two closing values, 80 bytes in
// all with the 60-byte font.
NxGoldenBytes& Group(NxGoldenBytes& bytes, NxSize size, uint32_t color) {
    bytes.I32(size.cx).I32(size.cy).U32(color);
    return Font(bytes, NxLumenDefaults::FactoryFont()).U32(0).I32(1);
}

// The factory record of a chart (kind 2) in the archive up to the given schema, after its class
// record.
NxGoldenBytes FactoryRecord(uint16_t schema, NxSize actionSize = {96, 48}) {
    NxGoldenBytes bytes;
    bytes.NewClass(schema, "NxLumenDefaults").I32(2).U32(0xFFFFFF);
    Group(bytes, actionSize, 0xFFC080);
    Group(bytes, {96, 64}, 0xC0FF80);
    Group(bytes, {96, 48}, 0xFF80C0);
    bytes.U32(0).U32(0).U32(0).I32(192).I32(128);
    Font(bytes, NxLumenDefaults::FactoryFont()).U32(0).I32(0).U32(0).I32(1).I32(1);
    // Later schemas only append, so these steps must stay in ascending order. Without the class
    // record the lengths are 348 bytes up to schema 3, 352 for schema 4, 436 for schema 5 and 516
    // for schema 6.
    if (schema >= 4)
        bytes.I32(0);
    if (schema >= 5)
        Group(bytes, {96, 48}, 0x80FFFF).U32(0);
    if (schema >= 6)
        Group(bytes, {96, 48}, 0x80C0FF);
    return bytes;
}

NxLumenDefaults Load(const std::vector<uint8_t>& bytes) {
    NxArchive in(bytes);
    // Starts with a kind other than the chart kind in the records, so that a loaded kind of 2 can
    // only have come from the archive.
    NxLumenDefaults loaded(NxLumenDefaults::strategy);
    loaded.m_bSmoothScrolling = 1; // not in schema 3: must stay as it was
    // The class record comes first in the stream and carries the schema, so it has to be read
    // before Serialize can know which fields follow.
    in.SerializeClass(NX_RUNTIME_CLASS(NxLumenDefaults));
    loaded.Serialize(in);
    // Catches a reader that takes fewer bytes than the schema holds, which would put whatever
    // follows in an archive out of step.
    EXPECT_TRUE(in.AtEnd());
    return loaded;
}

} // namespace

TEST(NxLumenDefaults, FactoryValuesAreBoldThirteenPixelArialWithTheKindsSizes) {
    const NxLumenDefaults d(NxLumenDefaults::chart);
    EXPECT_EQ(d.m_DefaultsKind, 2);
    EXPECT_EQ(d.m_crefFlowchartBackground, 0xFFFFFFu);
    EXPECT_EQ(d.m_szActionBlock, (NxSize{96, 48}));
    EXPECT_EQ(d.m_szConditionBlock, (NxSize{96, 64}));
    EXPECT_EQ(d.m_szText, (NxSize{192, 128}));
    // Colours are in COLORREF order, blue in the high byte: 0xFFC080 is blue FF, green C0, red 80.
    EXPECT_EQ(d.m_crefActionBlock, 0xFFC080u);
    EXPECT_EQ(d.m_crefCheckpointBlock, 0x80C0FFu);
    EXPECT_EQ(d.m_TextJustification, 0);
    EXPECT_EQ(d.m_ContinueBlockJustification, 1);
    EXPECT_EQ(d.m_bDisplayGrid, 1);
    EXPECT_EQ(d.m_bDisplayBlockNumbers, 1);
    EXPECT_EQ(d.m_bSmoothScrolling, 0);
    // A negative height asks GDI for a character height of 13 pixels, where a positive one would
    // mean the cell height.
    EXPECT_EQ(d.m_fontText.lfHeight, -13);
    EXPECT_EQ(d.m_fontText.lfWeight, 700);
    EXPECT_STREQ(d.m_fontConditionBlock.lfFaceName, "Arial");
}

TEST(NxLumenDefaults, AssignmentCopiesEverythingButTheKind) {
    NxLumenDefaults chart(NxLumenDefaults::chart);
    chart.m_crefGrid = 0x123456;
    chart.m_szText = {64, 32};
    NxLumenDefaults program(NxLumenDefaults::application);
    // The kind tells whose defaults these are, so taking over a chart's look must not turn the
    // application's record into a chart's. The copy constructor differs: it makes a full
    // duplicate, kind included.
    program = chart;
    EXPECT_EQ(program.m_DefaultsKind, 0);
    EXPECT_EQ(program.m_crefGrid, 0x123456u);
    EXPECT_EQ(program.m_szText, (NxSize{64, 32}));
    EXPECT_EQ(NxLumenDefaults(chart).m_DefaultsKind, 2) << "a copy keeps the kind";
}

TEST(NxLumenDefaults, SchemaSixRecordIsFiveHundredSixteenBytesInItsOrder) {
    NxLumenDefaults d(NxLumenDefaults::chart);
    NxArchive out;
    out.SerializeClass(NX_RUNTIME_CLASS(NxLumenDefaults));
    d.Serialize(out);
    const NxGoldenBytes expected = FactoryRecord(6);
    EXPECT_EQ(out.GetBuffer(), expected.Get());
    // The class record takes 6 bytes plus the 15 characters of the name. The rest is 8 bytes for
    // kind and background, 400 for five blocks, 60 for the text font and 48 for the remaining
    // twelve values.
    EXPECT_EQ(out.GetBuffer().size() - (6 + std::strlen("NxLumenDefaults")), 516u);

    d.m_bSmoothScrolling = 1;
    // This field lies in the last block of the record, so a shift anywhere before it would show
    // here.
    d.m_crefCheckpointBlockFont = 0xABCDEF;
    NxArchive again;
    again.SerializeClass(NX_RUNTIME_CLASS(NxLumenDefaults));
    d.Serialize(again);
    const NxLumenDefaults loaded = Load(again.GetBuffer());
    EXPECT_EQ(loaded.m_bSmoothScrolling, 1);
    EXPECT_EQ(loaded.m_crefCheckpointBlockFont, 0xABCDEFu);
    EXPECT_EQ(loaded.m_DefaultsKind, 2) << "the kind comes from the archive";
}

TEST(NxLumenDefaults, OlderSchemasKeepWhatTheyLackAndRoundEarlySizes) {
    const NxLumenDefaults three = Load(FactoryRecord(3, {100, 48}).Get());
    EXPECT_EQ(three.m_bSmoothScrolling, 1);
    EXPECT_EQ(three.m_szActionBlock, (NxSize{100, 48})) << "schema 3 sizes are taken as they are";
    // The script block entered the record with schema 5, so loading schema 3 leaves the factory
    // colour in place.
    EXPECT_EQ(three.m_crefScriptBlock, 0x80FFFFu);

    // Schema 2 sizes are rounded down to multiples of 16: 100 becomes 96 and 50 becomes 48. The
    // condition block's 96 by 64 already fits and stays.
    const NxLumenDefaults two = Load(FactoryRecord(2, {100, 50}).Get());
    EXPECT_EQ(two.m_szActionBlock, (NxSize{96, 48}));
    EXPECT_EQ(two.m_szConditionBlock, (NxSize{96, 64}));

    const NxGoldenBytes full = FactoryRecord(6);
    const std::vector<uint8_t>& cut = full.Get();
    // One byte short of a full record: a truncated archive must end in an exception, not in a
    // record that looks loaded.
    NxArchive in(cut.data(), cut.size() - 1);
    NxLumenDefaults d;
    in.SerializeClass(NX_RUNTIME_CLASS(NxLumenDefaults));
    EXPECT_THROW(d.Serialize(in), NxArchiveException);
}

TEST(NxLumenDefaults, SettingsRoundSizesToTheGridAndIgnoreValuesLongerThanTheirField) {
    Settings settings;
    NxLumenDefaults d(NxLumenDefaults::application);
    EXPECT_EQ(d.ReadFromRegistry(settings), 0) << "no key: nothing read";
    EXPECT_EQ(d.m_szActionBlock, (NxSize{96, 48}));

    settings.WriteDword(kKey, "Action Block Width", 100);
    settings.WriteDword(kKey, "Action Block Height", 15);
    settings.WriteDword(kKey, "Grid Display", 0);
    // Six bytes do not fit a four-byte colour, so the value is passed over and the grid colour
    // stays 0.
    const uint8_t tooLong[6] = {1, 2, 3, 4, 5, 6};
    settings.WriteBinary(kKey, "Grid Color", tooLong, sizeof tooLong);
    // The bytes are stored low byte first, so 11 22 33 00 reads as 0x332211.
    const uint8_t binaryDword[4] = {0x11, 0x22, 0x33, 0x00};
    settings.WriteBinary(kKey, "Flowchart Background", binaryDword, sizeof binaryDword);
    NxLogFont courier = NxLumenDefaults::FactoryFont();
    courier.lfHeight = -20;
    std::strcpy(courier.lfFaceName, "Courier New");
    const NxLogFontBytes font = NxLogFontToBytes(courier);
    settings.WriteBinary(kKey, "Text Font", font.data(), font.size());
    // Rounding covers each size once the key is found, whether or not a value was read for it: 200
    // becomes 192 and 130 becomes 128.
    d.m_szText = {200, 130}; // no values: still rounded

    EXPECT_EQ(d.ReadFromRegistry(settings), 1);
    // Rounding goes down to a multiple of 16 with no lower bound, so a height of 15 becomes 0.
    EXPECT_EQ(d.m_szActionBlock, (NxSize{96, 0}));
    EXPECT_EQ(d.m_szText, (NxSize{192, 128}));
    EXPECT_EQ(d.m_bDisplayGrid, 0);
    EXPECT_EQ(d.m_crefGrid, 0u);
    EXPECT_EQ(d.m_crefFlowchartBackground, 0x332211u) << "the value's type is not examined";
    EXPECT_EQ(d.m_fontText.lfHeight, -20);
    EXPECT_STREQ(d.m_fontText.lfFaceName, "Courier New");
}

TEST(NxLumenDefaults, WrittenSettingsReadBackIntoAFreshRecord) {
    Settings settings;
    NxLumenDefaults d(NxLumenDefaults::application);
    // Both are multiples of 16; other sizes would come back rounded and the comparison below would
    // fail.
    d.m_szScriptBlock = {128, 64};
    d.m_crefFalseConnection = 0x0000FF;
    d.m_fontCheckpointBlock.lfItalic = 1;
    d.m_bSmoothScrolling = 1;
    EXPECT_EQ(d.WriteToRegistry(settings), 1);
    // A value added to or dropped from the stored set changes this count, so it has to be updated
    // along with the set.
    EXPECT_EQ(settings.EnumerateValues(kKey).size(), 44u);
    EXPECT_EQ(settings.ValueType(kKey, "Sync Block Font"), Settings::Type::binary);

    NxLumenDefaults read(NxLumenDefaults::application);
    read.ReadFromRegistry(settings);
    EXPECT_EQ(read.m_szScriptBlock, (NxSize{128, 64}));
    EXPECT_EQ(read.m_crefFalseConnection, 0x0000FFu);
    EXPECT_EQ(read.m_fontCheckpointBlock.lfItalic, 1);
    EXPECT_EQ(read.m_bSmoothScrolling, 1);
}
