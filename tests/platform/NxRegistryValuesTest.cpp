/*
 * Checks the registry-style readers and writers over a Settings store. The number and text reads
 * leave the caller's variable alone when they fail, while the byte read empties its vector. The
 * number read takes stored numbers only, whereas the byte read also converts texts and numbers.
 */
#include "platform/system/NxRegistryValues.h"
#include "platform/settings/Settings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

constexpr const char* kDialogs = "Software\\Velkor\\Zel Control\\Dialogs";

TEST(NxRegistryValues, DwordFallsBackToTheDefaultUnlessANumberIsStored) {
    Settings settings;
    EXPECT_EQ(GetRegistryDword(settings, kDialogs, "Instruction Details - Parameter Helps", 7), 7u);
    settings.WriteString(kDialogs, "Text", "1");
    // These four bytes would spell 1 as a little-endian number, yet a block is not a number, so
    // the default 7 comes back.
    settings.WriteBinary(kDialogs, "Block", "\x01\0\0\0", 4);
    EXPECT_EQ(GetRegistryDword(settings, kDialogs, "Text", 7), 7u);
    EXPECT_EQ(GetRegistryDword(settings, kDialogs, "Block", 7), 7u);
    EXPECT_EQ(GetRegistryDword(settings, "Software\\Missing", "Text", 7), 7u);

    uint32_t value = 99;
    EXPECT_FALSE(ReadRegistryDword(settings, kDialogs, "Text", &value));
    EXPECT_EQ(value, 99u);
    ASSERT_TRUE(WriteRegistryDword(settings, kDialogs, "Instruction Details - Parameter Helps", 1));
    // Key and value names match without regard to case, and a null output pointer makes the read a
    // plain test that a number is stored.
    EXPECT_TRUE(ReadRegistryDword(settings, "software\\velkor\\zel control\\dialogs",
                                  "instruction details - parameter helps", nullptr));
    EXPECT_EQ(GetRegistryDword(settings, kDialogs, "Instruction Details - Parameter Helps", 7), 1u);
}

TEST(NxRegistryValues, TextsRoundTripThroughTheFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath("settings.ini");
    {
        Settings settings(path);
        ASSERT_TRUE(WriteRegistryString(settings, kDialogs, "Print Point Mappings Options", "1,0,1"));
        ASSERT_TRUE(WriteRegistryString(settings, kDialogs, "Empty", ""));
    }
    // The first store has gone out of scope, so what this one finds came from the file.
    Settings settings(path);
    std::string text = "old";
    EXPECT_TRUE(GetRegistryString(settings, kDialogs, "Print Point Mappings Options", &text));
    EXPECT_EQ(text, "1,0,1");
    // A stored empty text counts as found and replaces the old one.
    EXPECT_TRUE(GetRegistryString(settings, kDialogs, "Empty", &text));
    EXPECT_EQ(text, "");
    text = "kept";
    EXPECT_FALSE(GetRegistryString(settings, kDialogs, "Missing", &text));
    EXPECT_EQ(text, "kept");
}

TEST(NxRegistryValues, BytesAreTerminatedAndAtLeastTwoLong) {
    Settings settings;
    settings.WriteString(kDialogs, "Empty", "");
    settings.WriteDword(kDialogs, "Number", 0x41);
    std::vector<uint8_t> bytes{1, 2, 3};
    ASSERT_TRUE(ReadRegistryBytes(settings, kDialogs, "Empty", &bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 0}));
    ASSERT_TRUE(ReadRegistryBytes(settings, kDialogs, "Number", &bytes));
    // The number's four bytes come lowest first, 0x41 0 0 0, and a closing zero makes five.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x41, 0, 0, 0, 0}));
    EXPECT_FALSE(ReadRegistryBytes(settings, kDialogs, "Missing", &bytes));
    EXPECT_TRUE(bytes.empty());
}

} // namespace
