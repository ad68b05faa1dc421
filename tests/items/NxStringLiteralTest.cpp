// The string literal item: its archive form, copies, the factory the instruction code uses and
// the rules for text that is written between quotes into controller code.

#include "ItemsTestSupport.h"

#include "items/NxStringLiteral.h"
#include "platform/archive/NxArchive.h"

#include <gtest/gtest.h>

using namespace items_test;

namespace {

// Follows a string literal item through storing and loading, copying, creation by the factory, and
// the two points where its text is checked. SetFromEscapedText checks while it decodes and stores
// nothing on refusal, whereas SetValue takes raw bytes as they come, so
// CheckValueForControllerCode looks at the value again before it is compiled. The tests share no
// state; the last one keeps a TestApp alive because the check reports its failure there.
TEST(StringLiteral, ArchivesTheValueBeforeTheItemPart) {
    NxStringLiteral literal;
    literal.SetTypeMask(W3(0x4));
    literal.SetId(9);
    literal.SetValue(NxVintraString("a\0\"", 3));

    NxGoldenBytes golden;
    golden.NewClass(2, "NxStringLiteral")
        .NewClass(2, "NxVintraString")
        .U16(3)
        .Raw(std::string_view("a\0\"", 3));
    golden.NewClass(4, "NxLumenItem").Str(" ").U8(0).I32(0);
    golden.NewClass(3, "NxTypeMask").Mask(0, 0, 0, 0x4, 0).I32(-1);
    golden.NewClass(2, "NxLumenObject").Str("").I32(9).I32(0);
    const std::vector<uint8_t> bytes = Store(literal);
    EXPECT_EQ(bytes, golden.Get());

    const std::unique_ptr<NxStringLiteral> loaded = Load<NxStringLiteral>(bytes);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(NxVintraString::IsEqual(loaded->GetValue(), literal.GetValue())); // the zero byte is kept
    EXPECT_EQ(loaded->GetId(), 9);
    EXPECT_EQ(loaded->IsGlobal(), 0);

    const std::unique_ptr<NxStringLiteral> empty = Load<NxStringLiteral>(Store(NxStringLiteral()));
    EXPECT_EQ(empty->GetValue().GetLength(), 0);
}

TEST(StringLiteral, CopiesAreDeep) {
    NxStringLiteral literal;
    literal.SetName("x");
    literal.SetValue(NxVintraString("abc", 3));
    const std::unique_ptr<NxLumenItem> clone = literal.Clone();
    // Default construction followed by a separate assignment exercises operator=; a single
    // declaration with an initialiser would call the copy constructor instead.
    NxStringLiteral assigned;
    assigned = literal;
    // Changing the source after both copies were taken exposes a shared buffer: the copies must
    // still read abc, not z.
    literal.SetValue(NxVintraString("z", 1));
    EXPECT_EQ(dynamic_cast<NxStringLiteral&>(*clone).GetValueText(), "abc");
    EXPECT_EQ(assigned.GetValueText(), "abc");
    EXPECT_EQ(assigned.GetName(), "x");
}

TEST(StringLiteral, InstructionCodeMakesLiteralsThroughTheFactory) {
    const std::unique_ptr<NxLumenItem> made = NxStringLiteralValue::Create(/*isGlobal=*/0);
    ASSERT_TRUE(made);
    EXPECT_TRUE(dynamic_cast<NxStringLiteral*>(made.get()));
    EXPECT_EQ(made->IsGlobal(), 0);
}

TEST(StringLiteral, TextThatCouldLeaveItsQuotesIsRefused) {
    struct Case {
        const char* escaped;
        bool accepted;
        const char* text;
    };
    // A backslash and two hexadecimal digits give one byte, and two backslashes give one. The rule
    // applies to the decoded text, so \22 is refused just like a typed quote, while a quote after
    // \00 lies beyond the end of the text.
    const Case cases[] = {
        {"plain text", true, "plain text"},
        {"back\\\\slash", true, "back\\slash"},
        {"high \\E9", true, "high \xE9"},
        {"ends\\00 \" after a zero byte", true, "ends"}, // the text ends at the zero byte
        {"quote \\22", false, ""},
        {"quote \" typed", false, ""},
        {"line\\0Abreak", false, ""},
        {"tab\\09", false, ""},
        {"delete\\7F", false, ""},
    };
    for (const Case& c : cases) {
        // A new literal for each row starts out empty, so the empty text expected after a refusal
        // shows that no part of the input was stored.
        NxStringLiteral literal;
        EXPECT_EQ(literal.SetFromEscapedText(c.escaped), c.accepted) << c.escaped;
        EXPECT_EQ(literal.GetValueText(), c.text) << c.escaped;
    }
}

TEST(StringLiteral, UnsafeValueFailsTheCompileWithAMessage) {
    TestApp app;
    NxStringLiteral literal;
    literal.SetValue(NxVintraString("ok", 2));
    EXPECT_TRUE(literal.CheckValueForControllerCode());
    EXPECT_EQ(app.Messages().Count(), 0u);

    literal.SetValue(NxVintraString("a\"\r\nSTOP", 8)); // pasted from a package, never checked
    EXPECT_FALSE(literal.CheckValueForControllerCode());
    ASSERT_EQ(app.Messages().Count(), 1u);
    EXPECT_EQ(
        app.Messages().Last().text,
        "Compile error: The string literal \"a\"\\0D\\0ASTOP\" holds a double quote or a control character, "
        "which cannot be written into controller code.");
}

} // namespace
