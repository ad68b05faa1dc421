/*
 * Checks the helpers that cut fields out of delimited lines and reduce UTF-8 text to single bytes.
 * Field numbers count from 1, and a last argument of true returns everything from that field to
 * the end of the line. The two UTF-8 helpers change the string in place.
 */
#include "platform/system/NxTextFields.h"

#include <gtest/gtest.h>

namespace {

TEST(NxTextFields, SplitsOutsideQuotesAndKeepsTheQuotes) {
    const std::string line = "A,\"B,C\",D";
    EXPECT_EQ(GetDelimitedField(line, 1, ',', false), "A");
    EXPECT_EQ(GetDelimitedField(line, 2, ',', false), "\"B,C\"");
    EXPECT_EQ(GetDelimitedField(line, 3, ',', false), "D");
    EXPECT_EQ(GetDelimitedField(line, 4, ',', false), "");
    EXPECT_EQ(GetDelimitedField(line, 2, ',', true), "\"B,C\",D");
    EXPECT_EQ(GetDelimitedField(line, 0, ',', false), "");
}

TEST(NxTextFields, TrimsFieldsAndStopsAtLineFeeds) {
    EXPECT_EQ(GetDelimitedField("x;  B   ;y", 2, ';', false), "B");
    EXPECT_EQ(GetDelimitedField("a,b\n", 2, ',', false), "b");
    // The line feed ends the line even inside quotes, leaving the quote open.
    EXPECT_EQ(GetDelimitedField("a,\"b\nc\",d", 2, ',', false), "\"b");
    EXPECT_EQ(GetDelimitedField("a,b  \n", 2, ',', true), "b");
}

TEST(NxTextFields, ExtractsQuotedTextWithoutUtf8Leads) {
    // The literal is split because C would otherwise be read as another hex digit after B0.
    std::string text = "  \"10 \xC2\xB0"
                       "C\" rest";
    ExtractQuotedText(text);
    EXPECT_EQ(text, "10 \xB0"
                    "C");
    text = "no \"second quote";
    ExtractQuotedText(text);
    EXPECT_EQ(text, "no \"second quote");
}

TEST(NxTextFields, CleansUtf8Punctuation) {
    std::string text = "10 \xC2\xB0"
                       "C \xE2\x80\x93 20 \xC2\xB0"
                       "C";
    CleanUtf8Text(text);
    // The en dash E2 80 93 becomes a hyphen, and C2 B0 shrinks to B0.
    EXPECT_EQ(text, "10 \xB0"
                    "C - 20 \xB0"
                    "C");
    text = "a\xE2\x80\x94"
           "b"; // an em dash is not turned into a hyphen
    CleanUtf8Text(text);
    EXPECT_EQ(text, "a\x94"
                    "b");
}

} // namespace
