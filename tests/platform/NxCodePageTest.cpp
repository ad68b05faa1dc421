/*
 * Checks that NxCodePage turns the 256 byte values into Unicode and back without loss, and how it
 * treats characters outside the page: FromUnicode and FromQString return an empty optional, while
 * FromUtf16 puts a question mark in their place.
 */
#include "platform/text/NxCodePage.h"

#include <QString>

#include <gtest/gtest.h>

#include <string>

TEST(NxCodePage, EveryByteSurvivesATripThroughUnicode) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    const QString text = NxCodePage::ToQString(all);
    // The string starts with byte 0, so the size also shows that the text is not cut at a zero.
    ASSERT_EQ(text.size(), 256);
    // U+FFFD is the replacement character; finding one would mean a byte without a mapping.
    EXPECT_EQ(text.indexOf(QChar(0xFFFD)), -1);
    EXPECT_EQ(NxCodePage::FromQString(text), all);
    EXPECT_EQ(NxCodePage::FromUtf16(NxCodePage::ToUtf16(all)), all);
}

TEST(NxCodePage, CharactersOfThePage) {
    const struct {
        unsigned char byte;
        char16_t unicode;
    } cases[] = {
        {0x41, u'A'},   {0x80, 0x20AC}, {0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090},
        {0x9D, 0x009D}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NxCodePage::ToUnicode(c.byte), c.unicode) << int(c.byte);
        EXPECT_EQ(NxCodePage::FromUnicode(c.unicode), c.byte) << int(c.byte);
    }
    // Characters the page cannot hold: the control character whose byte is the euro sign, and
    // characters beyond it.
    for (char16_t ch : {char16_t(0x0080), char16_t(0x009F), char16_t(0xFFFD), char16_t(0x4E2D)}) {
        EXPECT_FALSE(NxCodePage::FromUnicode(ch).has_value()) << int(ch);
        EXPECT_FALSE(NxCodePage::FromQString(QString(QChar(ch))).has_value()) << int(ch);
        EXPECT_EQ(NxCodePage::FromUtf16(std::u16string(1, ch)), "?") << int(ch);
    }
}
