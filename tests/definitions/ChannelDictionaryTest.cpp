// The channel types of the newer module family: the dictionary, the module and remote unit
// description files and their lists.

#include "definitions/NxDEXDefinitionList.h"
#include "definitions/NxTLMChannelDefinitionList.h"
#include "definitions/NxTLMModuleDefinitionList.h"
#include "platform/text/NxTextFileReader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Derives all four range values from two numbers: index 1 is the low end, index 2 the high end,
// and the outer limits lie one beyond them. A call with -10 and 10 stores -11, -10, 10 and 11; a
// call that leaves the range out stores -1, 0, 0 and 1, not four zeros.
NxChannelDescription Description(uint32_t id, const char* name, const char* units = "", float low = 0,
                                 float high = 0, int temperature = 0) {
    NxChannelDescription d;
    d.m_nId = id;
    d.m_strName = name;
    d.m_strUnits = units;
    d.m_fValues[0] = low - 1;
    d.m_fValues[1] = low;
    d.m_fValues[2] = high;
    d.m_fValues[3] = high + 1;
    d.m_bIsTemperature = temperature;
    return d;
}

const NxChannelDescriptionList& Dictionary() {
    // Built once, on the first call, and shared by the tests as a const reference. Two records
    // carry the same name under different ids, and the 0x90000012 record carries units and a range
    // that its module channel must not show. Changing a record here moves the expected values in
    // several tests.
    static const NxChannelDescriptionList dictionary = {
        Description(0x60000001, "Voltage", "V", -10, 10),
        Description(0x6000001F, "Type J", "Degrees C", -210, 760, 1),
        Description(0x5400000B, "10 to 32 V DC"),
        Description(0x5000000E, "10 to 32 V DC"),
        Description(0x90000012, "5 to 60 V DC", "ignored", 1, 2),
    };
    return dictionary;
}

// A module file in the layout the scanner reads, with the given channel description entries.
std::string ModuleFile(const std::string& moduleId, int channels, const std::string& entries) {
    // The channel count is written ahead of the channel descriptions, an order the "all" key
    // depends on. The description text holds a UTF-8 en dash and degree sign, and the literal is
    // split before the C because a hex escape would otherwise take that letter in as another
    // digit. The entries text must be empty or end in a newline.
    return "{\n"
           "  \"moduleId\": \"" +
           moduleId +
           "\",\n"
           "  \"productNumber\": \"ZT-TEST\",\n"
           "  \"numberOfChannels\": " +
           std::to_string(channels) +
           ",\n"
           "  \"productDescription\": {\n"
           "    \"en\": \"Test module \xE2\x80\x93 \xC2\xB0"
           "C\"\n"
           "  },\n"
           "  \"enhancedDigitalChannelTypeId\": \"5000002F\",\n"
           "  \"channelDescriptions\": {\n" +
           entries +
           "  }\n"
           "}\n";
}

std::string Entry(const std::string& channels, const std::string& defaultType,
                  const std::vector<std::string>& types, bool last) {
    // The description value contains a closing brace, so every file with an entry also checks that
    // a brace inside a quoted text does not end the entry. The caller says which entry is last,
    // since that one must have no comma after it.
    std::string text = "    \"" + channels +
                       "\": {\n"
                       "      \"description\": {\n"
                       "        \"en\": \"Channels }\"\n"
                       "      },\n"
                       "      \"defaultChannelType\": \"" +
                       defaultType +
                       "\",\n"
                       "      \"channelTypes\": [\n";
    // Puts a comma after each type but the last. The test i + 1 < size() avoids size() - 1, which
    // would wrap round for an empty vector; an empty vector gives an empty array.
    for (size_t i = 0; i < types.size(); ++i)
        text += "        \"" + types[i] + "\"" + (i + 1 < types.size() ? ",\n" : "\n");
    return text + "      ]\n    }" + (last ? "\n" : ",\n");
}

TEST(NxTLMModuleDefinition, ReadsKeysRangesAndChannelTypes) {
    // The three entries overlap on purpose of their keys: "all" first covers channels 0 to 7, then
    // "4-5" and "7" replace what it set there. That leaves channels 0 to 3 and 6 with the digital
    // types, which the checks below rely on.
    NxTextFileReader file(
        ModuleFile("0x5000001A", 8,
                   Entry("all", "5000000E", {"5000000E", "5400000B"}, /*last=*/false) +
                       Entry("4-5", "60000001", {"60000001", "6000001F", "12345678"}, /*last=*/false) +
                       Entry("7", "90000012", {"90000012"}, /*last=*/true)));
    NxTLMModuleDefinition module;
    ASSERT_EQ(module.ReadJsonFile(file, Dictionary()), 1);
    EXPECT_EQ(module.GetModuleId(), 0x5000001A);
    EXPECT_EQ(module.GetId(), 0x5000001A);
    EXPECT_EQ(module.GetProductNumber(), "ZT-TEST");
    EXPECT_EQ(module.GetNumberOfChannels(), 8);
    // The UTF-8 text of the file comes back in a single-byte form: the en dash becomes a plain
    // hyphen and the two-byte degree sign becomes the one byte 0xB0.
    EXPECT_EQ(module.GetDescription(), "Test module - \xB0"
                                       "C");
    EXPECT_EQ(module.GetEnhancedDigitalChannelTypeId(), 0x5000002F);
    // The mask follows from the top digit of the id: 5 in 0x5000001A gives 0x40000000 in the first
    // word.
    EXPECT_EQ(module.GetTypeMask(), NxTypeMask(0x40000000, 0, 0, 0, 0));

    const NxTLMChannelSlots& channels = module.GetChannelSlots();
    const NxTLMChannelTypeList* digital = channels.GetChannelTypes(0);
    ASSERT_NE(digital, nullptr);
    // Compares pointers, not contents: the channels covered by one entry share a single type list,
    // so a change made through one channel would show in the others.
    for (int channel : {1, 2, 3, 6})
        EXPECT_EQ(channels.GetChannelTypes(channel), digital) << channel;
    ASSERT_EQ(digital->size(), 2u);
    EXPECT_EQ((*digital)[0]->GetName(), "10 to 32 V DC");
    // The dictionary gives both digital types the same name. The suffix is added while the module
    // file is read, and without it the two could not be told apart in a list.
    EXPECT_EQ((*digital)[1]->GetName(), "10 to 32 V DC on/off only");
    EXPECT_EQ((*digital)[1]->GetDisplayName(), "DI: 10 to 32 V DC on/off only");

    const NxTLMChannelTypeList* analog = channels.GetChannelTypes(4);
    ASSERT_NE(analog, nullptr);
    EXPECT_EQ(channels.GetChannelTypes(5), analog);
    ASSERT_EQ(analog->size(), 3u);
    EXPECT_EQ((*analog)[0]->GetUnits(), "V");
    EXPECT_FLOAT_EQ((*analog)[0]->GetRangeLow(), -10.0f);
    // The fourth value is the outer upper limit, which the dictionary helper set to 10 + 1 = 11.
    EXPECT_FLOAT_EQ((*analog)[0]->GetFourthRangeValue(), 11.0f);
    EXPECT_EQ((*analog)[1]->IsTemperature(), 1);
    EXPECT_EQ((*analog)[2]->GetName(), ""); // a type the dictionary lacks keeps its id only
    EXPECT_EQ((*analog)[2]->GetTypeId(), 0x12345678);

    ASSERT_NE(channels.GetChannelTypes(7), nullptr);
    EXPECT_EQ((*channels.GetChannelTypes(7))[0]->GetUnits(), ""); // not analog: id and name only
    EXPECT_EQ(channels.GetDefaultChannelTypeId(0), 0x5000000E);
    EXPECT_EQ(channels.GetDefaultChannelTypeId(4), 0x60000001);
    // The id has its top bit set, so as a signed 32-bit value it is negative, -1879048174. The
    // cast gives the expected value that form and keeps the comparison between equal types.
    EXPECT_EQ(channels.GetDefaultChannelTypeId(7), static_cast<int32_t>(0x90000012));
    // Channel 8 is the first one past the module's eight and has an empty slot: id 0 and no list.
    // Channel 64 is the first index past the slots themselves and is answered with null as well.
    EXPECT_EQ(channels.GetDefaultChannelTypeId(8), 0);
    EXPECT_EQ(channels.GetChannelTypes(8), nullptr);
    EXPECT_EQ(channels.GetChannelTypes(64), nullptr);

    // The lookup searches the types of all the module's channels and returns the object held in
    // the channel's list, not a copy. An id that no channel offers gives null.
    EXPECT_EQ(module.FindChannelDefinitionByTypeId(0x6000001F), (*analog)[1].get());
    EXPECT_EQ(module.FindChannelDefinitionByTypeId(0x5400000B), (*digital)[1].get());
    EXPECT_EQ(module.FindChannelDefinitionByTypeId(0x11111111), nullptr);
}

TEST(NxTLMModuleDefinition, TypeMaskFollowsTheModuleId) {
    // The rows show how the top digit is taken apart. Digits 5, 9, 6 and A each give one bit, and
    // F holds the bits of all four, so its mask is their union: 0x40000000 with 0x10000000 in word
    // 0, 0x1 with 0x2 in word 1. Both ids with 0x08000000 set add 0x400, as in 0x68000001, where
    // 0x1 and 0x400 make 0x401. Digit 3 yields an empty mask.
    const struct {
        uint32_t id;
        NxTypeMask mask;
    } cases[] = {
        {0x6000002D, NxTypeMask(0, 0x1, 0, 0, 0)},          {0xA0000003, NxTypeMask(0, 0x2, 0, 0, 0)},
        {0x5000001A, NxTypeMask(0x40000000, 0, 0, 0, 0)},   {0x90000015, NxTypeMask(0x10000000, 0, 0, 0, 0)},
        {0xF0000022, NxTypeMask(0x50000000, 0x3, 0, 0, 0)}, {0x0C00001E, NxTypeMask(0, 0x400, 0, 0, 0)},
        {0x68000001, NxTypeMask(0, 0x401, 0, 0, 0)},        {0x30000000, NxTypeMask()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NxTLMModuleDefinition::TypeMaskFromModuleId(c.id), c.mask) << std::hex << c.id;
}

TEST(NxTLMModuleDefinition, AllBeforeTheChannelCountCoversNothing) {
    // The key "all" is resolved against the channel count known at that moment. Here the count
    // comes after the descriptions and is still 0, so the entry covers no channel, and the later
    // value 4 does not fill the slots afterwards. The file is accepted all the same.
    NxTextFileReader file("{\n  \"channelDescriptions\": {\n" +
                          Entry("all", "5000000E", {"5000000E"}, /*last=*/true) +
                          "  },\n  \"numberOfChannels\": 4\n}\n");
    NxTLMModuleDefinition module;
    ASSERT_EQ(module.ReadJsonFile(file, Dictionary()), 1);
    EXPECT_EQ(module.GetNumberOfChannels(), 4);
    for (int channel = 0; channel < 4; ++channel)
        EXPECT_EQ(module.GetChannelSlots().GetChannelTypes(channel), nullptr);
    // There is no module id key in this text, so the id stays at its initial 0.
    EXPECT_EQ(module.GetModuleId(), 0);
}

TEST(NxTLMModuleDefinition, EmptyChannelDescriptionsNameNoChannel) {
    // Covers both spellings of an empty object: braces on separate lines and "{}" on one line. In
    // the second text the product number follows the empty object, so finding it below proves that
    // reading went on past the braces.
    for (const std::string& text :
         {ModuleFile("0x50000001", 8, ""),
          std::string("{\n  \"numberOfChannels\": 8,\n  \"channelDescriptions\": {},\n"
                      "  \"productNumber\": \"P\"\n}\n")}) {
        NxTextFileReader file(text);
        NxTLMModuleDefinition module;
        ASSERT_EQ(module.ReadJsonFile(file, Dictionary()), 1) << text;
        EXPECT_EQ(module.GetChannelSlots().GetChannelTypes(0), nullptr);
        EXPECT_FALSE(module.GetProductNumber().empty());
    }
}

TEST(NxTLMModuleDefinition, RefusesFilesOutsideTheSlots) {
    const std::string good = Entry("0", "5000000E", {"5000000E"}, /*last=*/true);
    // The bounds are those of the 64 slots, 0 to 63, and not of the module's own channel count:
    // key "63" is accepted in a module with 8 channels, while "64" and "60-70" are refused. A
    // range must not run backwards, and a key that is neither a number, a range nor "all" is
    // refused. A count may be at most 64 and not negative, even when the entries themselves are
    // valid.
    const struct {
        std::string text;
        int accepted;
    } cases[] = {
        {ModuleFile("50000001", 8, Entry("63", "5000000E", {"5000000E"}, /*last=*/true)), 1},
        {ModuleFile("50000001", 8, Entry("0-63", "5000000E", {"5000000E"}, /*last=*/true)), 1},
        {ModuleFile("50000001", 64, Entry("all", "5000000E", {"5000000E"}, /*last=*/true)), 1},
        {ModuleFile("50000001", 8, Entry("64", "5000000E", {"5000000E"}, /*last=*/true)), 0},
        {ModuleFile("50000001", 8, Entry("60-70", "5000000E", {"5000000E"}, /*last=*/true)), 0},
        {ModuleFile("50000001", 8, Entry("5-2", "5000000E", {"5000000E"}, /*last=*/true)), 0},
        {ModuleFile("50000001", 8, Entry("-1", "5000000E", {"5000000E"}, /*last=*/true)), 0},
        {ModuleFile("50000001", 8, Entry("first", "5000000E", {"5000000E"}, /*last=*/true)), 0},
        {ModuleFile("50000001", 65, good), 0},
        {ModuleFile("50000001", -1, good), 0},
        // the file ends inside the channel descriptions
        {ModuleFile("50000001", 8, Entry("0", "5000000E", {"5000000E"}, /*last=*/false)).substr(0, 300), 0},
        {"\"channelDescriptions\": {\n  \"0\": {\n    \"channelTypes\": [\n      \"5000000E\"\n", 0},
    };
    for (const auto& c : cases) {
        NxTextFileReader file(c.text);
        // A new module for each case, so that nothing read from an earlier text can influence the
        // result.
        NxTLMModuleDefinition module;
        EXPECT_EQ(module.ReadJsonFile(file, Dictionary()), c.accepted) << c.text;
    }
}

TEST(NxTLMModuleDefinition, EmptyValuesLeaveFieldsAndSettersGuardTheirValues) {
    NxTextFileReader file(
        "{\n  \"moduleId\": \"\",\n  \"productNumber\": \"\",\n  \"numberOfChannels\": ,\n}\n");
    NxTLMModuleDefinition module;
    // Set before the read, because an empty value in the file must leave the field as it was
    // instead of clearing it. The same holds for the count with no number after its colon, which
    // does not make the file refused.
    module.SetProductNumber("kept");
    ASSERT_EQ(module.ReadJsonFile(file, Dictionary()), 1);
    EXPECT_EQ(module.GetProductNumber(), "kept");
    EXPECT_EQ(module.GetModuleId(), 0);

    // Both id setters refuse 0 and report it through their result; 0 thus keeps meaning that no id
    // has been set.
    EXPECT_FALSE(module.SetModuleId(0));
    EXPECT_TRUE(module.SetModuleId(5));
    EXPECT_EQ(module.GetModuleId(), 5);
    EXPECT_FALSE(module.SetEnhancedDigitalChannelTypeId(0));
    EXPECT_TRUE(module.SetEnhancedDigitalChannelTypeId(7));
    EXPECT_EQ(module.GetEnhancedDigitalChannelTypeId(), 7);
}

TEST(NxDEXUnitDefinition, ReadsTheUnitTypeFromTheModuleId) {
    // The unit type sits in the upper 32 bits: 0xF0000022 gives 1 << 32, which is 0x100000000 and
    // the code by which the unit list finds this unit. An id without an assigned type, such as
    // 0x60000024, gives 0 and is still read successfully.
    const struct {
        const char* id;
        uint64_t unitType;
    } cases[] = {
        {"0xF0000022", uint64_t{1} << 32},
        {"0xF000002C", uint64_t{2} << 32},
        {"0x6000002D", uint64_t{4} << 32},
        {"0x60000024", 0},
    };
    for (const auto& c : cases) {
        NxTextFileReader file(
            ModuleFile(c.id, 12, Entry("0-3", "5000000E", {"5000000E", "5400000B"}, /*last=*/true)));
        NxDEXUnitDefinition unit;
        ASSERT_EQ(unit.ReadJsonFile(file, Dictionary()), 1) << c.id;
        EXPECT_EQ(unit.GetUnitType(), c.unitType) << c.id;
        EXPECT_EQ(unit.GetFamilyName(), "trelm Remote I/O");
        EXPECT_EQ(unit.GetControllerWord(), "BBOARD");
        // The count word 4 and the type mask are the same for every id in the table, whereas the
        // 12 channels come from the file. The two numbers are independent of each other.
        EXPECT_EQ(unit.GetCountWord(), 4);
        EXPECT_EQ(unit.GetTypeMask(), NxTypeMask(0, 0x4000, 0, 0, 0));
        EXPECT_EQ(unit.GetNumberOfChannels(), 12);
        EXPECT_EQ(unit.GetProductNumber(), "ZT-TEST");
        ASSERT_NE(unit.FindChannelDefinitionByTypeId(0x5400000B), nullptr);
        EXPECT_EQ(unit.FindChannelDefinitionByTypeId(0x5400000B)->GetName(), "10 to 32 V DC on/off only");
    }
    // A refused file still gets the family's fixed values.
    NxTextFileReader broken(ModuleFile("0xF000002C", 70, ""));
    NxDEXUnitDefinition unit;
    EXPECT_EQ(unit.ReadJsonFile(broken, Dictionary()), 0);
    EXPECT_EQ(unit.GetControllerWord(), "BBOARD");
    // The module id stands before the refused count of 70 in the text, so it has been read by then
    // and the unit type can still be derived from it.
    EXPECT_EQ(unit.GetUnitType(), uint64_t{2} << 32);
}

TEST(NxTLMChannelDefinition, DisplayNamesFollowTheKindBits) {
    // The prefix comes from the top digit of the id. F carries the bits of all four kinds and
    // shows as DI, so digital input takes precedence. An id with top digit 0 gets an empty prefix,
    // but the colon and space remain.
    const struct {
        uint32_t id;
        const char* text;
    } cases[] = {
        {0x5000000E, "DI: X"}, {0x90000012, "DO: X"}, {0x60000001, "AI: X"},
        {0xA0000003, "AO: X"}, {0xF0000000, "DI: X"}, {0x0C00001E, ": X"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NxTLMChannelDefinition(static_cast<int32_t>(c.id), "X").GetDisplayName(), c.text) << c.text;
}

// Gives each test a temporary folder of its own, which is deleted together with the fixture. File
// names passed to the helpers are relative to that folder.
class NxDefinitionFilesTest : public ::testing::Test {
protected:
    void Write(const QString& name, const std::string& text) {
        // QFile does not create missing folders, so the parent has to exist before the open. The
        // failing assertion below leaves just this helper, not the calling test. The file is
        // closed when the helper returns, so its content is complete for the reader that follows.
        QDir().mkpath(QFileInfo(m_folder.filePath(name)).path());
        QFile file(m_folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
    }
    // Builds the path without touching the disk, so it also serves for patterns and for files that
    // do not exist.
    NxFileName Path(const QString& name) const { return NxFileName(m_folder.filePath(name).toStdString()); }
    QTemporaryDir m_folder;
};

TEST_F(NxDefinitionFilesTest, DictionaryBecomesTheChannelTypeList) {
    Write("channel-type-dictionary.json",
          R"js({ "a": 1, "b": 2, "channelTypes": [
  { "id": "60000001", "name": { "en": "Voltage" }, "u": "V", "a": -10.24, "b": -10, "c": 10, "d": 10.24 },
  { "id": "5400000B", "name": { "en": "Input" }, "u": "x", "a": 1, "b": 2, "c": 3, "d": 4 },
  { "id": "60000001", "name": { "en": "Second" } } ] })js");
    // Receives the raw dictionary records, while the list receives the channel definitions made
    // from them; one call fills both. The third record repeats the first id and is kept in both.
    NxChannelDescriptionList records;
    NxTLMChannelDefinitionList list;
    ASSERT_EQ(list.ReadDictionary(Path("channel-type-dictionary.json"), records), 1);
    ASSERT_EQ(records.size(), 3u);
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list.GetAt(0)->GetUnits(), "V");
    EXPECT_FLOAT_EQ(list.GetAt(0)->GetRangeHigh(), 10.0f);
    EXPECT_EQ(list.GetAt(1)->GetUnits(), ""); // not analog: the dictionary's units are not kept
    // Read straight from the dictionary, this type keeps its plain name; the on/off suffix appears
    // just when a module file refers to the type.
    EXPECT_EQ(list.GetAt(1)->GetName(), "Input");

    // Starts at a value no lookup returns, so an unwritten position would be noticed.
    int position = -5;
    EXPECT_EQ(list.FindByTypeId(0x60000001, &position), list.GetAt(0));
    EXPECT_EQ(position, 0);
    EXPECT_EQ(list.FindByTypeId(0x5400000B, &position), list.GetAt(1));
    EXPECT_EQ(position, 1);
    EXPECT_EQ(list.FindByTypeId(0x1234, &position), nullptr);
    // After a miss the position is the last index, 2 of 3 entries, and looks like a valid hit.
    // Callers must test the returned pointer, not the position.
    EXPECT_EQ(position, 2);
    EXPECT_EQ(list.FindByName("input"), list.GetAt(1)); // keyed by the channel type name
    // Removal takes out the first of the two entries with this id and hands its ownership to the
    // caller.
    std::unique_ptr<NxTLMChannelDefinition> removed = list.RemoveById(0x60000001);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->GetName(), "Voltage");

    NxTLMChannelDefinitionList missing;
    EXPECT_EQ(missing.ReadDictionary(Path("none.json"), records), 0);
    EXPECT_EQ(missing.GetCount(), 0u);
}

TEST_F(NxDefinitionFilesTest, ModuleFilesMatchThePatternWithoutRegardToCase) {
    Write("tlm/tlm-b.json",
          ModuleFile("0x60000024", 4, Entry("all", "60000001", {"60000001"}, /*last=*/true)));
    Write("tlm/TLM-A.JSON",
          ModuleFile("0x60000024", 2, Entry("all", "60000001", {"60000001"}, /*last=*/true)));
    Write("tlm/other.json", ModuleFile("0x90000015", 2, ""));
    Write("tlm-d9x.json", ModuleFile("0xF0000022", 4, Entry("all", "5000000E", {"5000000E"}, /*last=*/true)));

    NxTLMModuleDefinitionList modules;
    // The pattern picks two of the three files in the folder, one of them spelled in capitals;
    // other.json does not match, and the file in the parent folder is not searched.
    ASSERT_EQ(modules.ReadFiles(Path("tlm/tlm-*.json"), Dictionary()), 1);
    ASSERT_EQ(modules.GetCount(), 2u);
    // The same module id twice: both are kept and the lookups find the first read.
    int position = -1;
    EXPECT_EQ(modules.FindByModuleId(0x60000024, &position), modules.GetAt(0));
    EXPECT_EQ(position, 0);
    EXPECT_EQ(modules.FindByModuleId(0x90000015, &position), nullptr);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(modules.FindById(0x60000024), modules.GetAt(0));
    EXPECT_EQ(modules.GetAt(0)->GetNumberOfChannels(), 2); // name order: TLM-A.JSON first
    // Takes out one of the two modules with this id, so the other is still in the list.
    EXPECT_NE(modules.RemoveById(0x60000024), nullptr);
    EXPECT_EQ(modules.GetCount(), 1u);

    NxDEXDefinitionList units;
    ASSERT_EQ(units.ReadFiles(Path("tlm-d9*.json"), Dictionary()), 1);
    ASSERT_EQ(units.GetCount(), 1u);
    // The code comes from the module id 0xF0000022 in the file. All 64 bits must agree: 1 alone
    // lacks the upper half, and an extra low bit spoils the match as well.
    EXPECT_EQ(units.FindByCode(uint64_t{1} << 32, &position), units.GetAt(0));
    EXPECT_EQ(units.FindByCode(1, &position), nullptr);
    EXPECT_EQ(units.FindByCode((uint64_t{1} << 32) | 1, &position), nullptr);

    NxTLMModuleDefinitionList none;
    // Finding no file counts as failure, whether the folder has no match or does not exist at all.
    EXPECT_EQ(none.ReadFiles(Path("tlm/absent-*.json"), Dictionary()), 0);
    EXPECT_EQ(none.ReadFiles(Path("missing/tlm-*.json"), Dictionary()), 0);
}

TEST_F(NxDefinitionFilesTest, ARefusedModuleFileStopsTheReading) {
    Write("tlm/tlm-a.json",
          ModuleFile("0x60000024", 4, Entry("all", "60000001", {"60000001"}, /*last=*/true)));
    Write("tlm/tlm-b.json",
          ModuleFile("0x60000026", 4, Entry("70", "60000001", {"60000001"}, /*last=*/true)));
    Write("tlm/tlm-c.json",
          ModuleFile("0x60000028", 4, Entry("all", "60000001", {"60000001"}, /*last=*/true)));
    NxTLMModuleDefinitionList modules;
    // The files are taken in name order. The second has an entry for channel 70, outside the
    // slots, so the call returns 0 and the third is not read. The module from the first file stays
    // in the list, so a caller that sees 0 may still hold a partly filled list.
    EXPECT_EQ(modules.ReadFiles(Path("tlm/tlm-*.json"), Dictionary()), 0);
    ASSERT_EQ(modules.GetCount(), 1u);
    EXPECT_EQ(modules.GetAt(0)->GetModuleId(), 0x60000024);
}

} // namespace
