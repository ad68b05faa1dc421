/*
 * Checks the reader that turns a JSON channel dictionary into a list of channel descriptions. Each
 * test writes its text to a file in a temporary folder and reads it back by path. Good input must
 * give entries in file order with cleaned names and units; bad input must return false and leave
 * the list as it was.
 */
#include "core/NxChannelDescription.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

class NxChannelDescriptionTest : public ::testing::Test {
protected:
    // Each call overwrites the same file, so a test can go through many texts. EXPECT_TRUE is used
    // because the ASSERT macros need a function that returns void.
    QString Write(const std::string& text) {
        const QString path = m_folder.filePath("channel-type-dictionary.json");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.data(), static_cast<qint64>(text.size()));
        return path;
    }
    QTemporaryDir m_folder;
};

TEST_F(NxChannelDescriptionTest, ReadsChannelsByPosition) {
    const QString path = Write(R"js({ "format": 1, "source": "test", "channelTypes": [
        { "id": "60000001", "label": { "en": "Voltage \u2013 10 V" }, "u": "V", "a": -10.24, "b": -10, "c": 10, "d": 10.24 },
        { "id": "0x9000000E", "label": { "en": "Output" } },
        { "id": "6000001F", "label": { "en": "Temperature (°C)" }, "u": "°C", "a": 5, "b": 5.0, "c": 100, "d": 100.5 },
        { "id": "zz", "label": { "en": "Odd" } } ] })js");
    NxChannelDescriptionList list;
    ASSERT_TRUE(ReadChannelDescriptions(path, list));
    ASSERT_EQ(list.size(), 4u);

    EXPECT_EQ(list[0].m_nId, 0x60000001u);
    // The en dash of the label arrives as a plain hyphen.
    EXPECT_EQ(list[0].m_strName, "Voltage - 10 V");
    EXPECT_EQ(list[0].m_strUnits, "V");
    EXPECT_FLOAT_EQ(list[0].m_fValues[0], -10.24f);
    EXPECT_FLOAT_EQ(list[0].m_fValues[1], -10.0f);
    EXPECT_FLOAT_EQ(list[0].m_fValues[3], 10.24f);
    EXPECT_EQ(list[0].m_bIsTemperature, 0);

    // Ids are hexadecimal with or without the 0x prefix.
    EXPECT_EQ(list[1].m_nId, 0x9000000Eu);
    EXPECT_EQ(list[1].m_strUnits, "");
    // Units and values missing from the entry read as an empty string and 0.
    EXPECT_EQ(list[1].m_fValues[2], 0.0f);

    // The "(°C)" ending is dropped from the name, and the unit is spelled out and sets the
    // temperature flag.
    EXPECT_EQ(list[2].m_strName, "Temperature");
    EXPECT_EQ(list[2].m_strUnits, "Degrees C");
    EXPECT_EQ(list[2].m_bIsTemperature, 1);
    EXPECT_EQ(list[2].m_fValues[0], list[2].m_fValues[1]);

    // "zz" is not a hexadecimal number: the id becomes 0, but the entry stays in the list.
    EXPECT_EQ(list[3].m_nId, 0u);
}

TEST_F(NxChannelDescriptionTest, RefusesOtherLayoutsWithoutAppending) {
    const std::string longText(256, 'x');
    // Each text breaks one thing, for example a single member ahead of the list instead of two, a
    // unit without its four values, or a number where a string belongs.
    const std::string cases[] = {
        R"js({ "a": 1, "channelTypes": [ { "id": "1", "label": { "en": "A" } } ] })js",
        R"js({ "a": 1, "b": 2, "channelTypes": [] })js",
        R"js({ "a": 1, "b": 2, "channelTypes": { "id": "1" } })js",
        R"js({ "a": 1, "b": 2, "channelTypes": [ { "id": "1", "label": { "en": "A" }, "u": "V" } ] })js",
        R"js({ "a": 1, "b": 2, "channelTypes": [ { "id": 1, "label": { "en": "A" } } ] })js",
        R"js({ "a": 1, "b": 2, "channelTypes": [ { "id": "1", "label": "A" } ] })js",
        R"js({ "a": 1, "b": 2, "channelTypes": [ { "id": "1", "label": { "en": "A" }, "u": "V", "a": 1, "b": "2", "c": 3, "d": 4 } ] })js",
        R"js({ "a": 1, "b": 2, "channelTypes": [ { "id": "1", "label": { "en": ")js" + longText +
            R"js(" } } ] })js",
        R"js({ "a": 1, "b": 2, "channelTypes": [ )js",
        "",
    };
    for (const std::string& text : cases) {
        NxChannelDescriptionList list;
        // The entry put in beforehand shows that a refused file neither appends to the list nor
        // clears it.
        list.push_back(NxChannelDescription{});
        EXPECT_FALSE(ReadChannelDescriptions(Write(text), list)) << text;
        EXPECT_EQ(list.size(), 1u) << text;
    }
    NxChannelDescriptionList list;
    EXPECT_FALSE(ReadChannelDescriptions(m_folder.filePath("missing.json"), list));
}

} // namespace
