/*
 * Tests a byte string with a 16-bit length that may hold NUL bytes and has no buffer when empty.
 * Construction, copying, comparison and filling from text with backslash escapes come first. The
 * archive tests then compare exact bytes, load them back and cut them short, and an XML dump shows
 * the escaped form. Contents are compared by pointer and length, since C string functions would
 * stop at a NUL.
 */
#include "core/NxVintraString.h"
#include "core/NxLumenString.h"
#include "core/NxXmlDump.h"
#include "platform/archive/NxArchive.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

std::string_view View(const NxVintraString& s) {
    // Empty strings return null data, so the view gets "" as its pointer instead.
    return std::string_view(s.GetData() ? s.GetData() : "", s.GetLength());
}

std::vector<uint8_t> Golden(std::initializer_list<int> head, std::string_view name,
                            std::initializer_list<int> tail) {
    std::vector<uint8_t> bytes;
    for (int b : head)
        bytes.push_back(static_cast<uint8_t>(b));
    bytes.insert(bytes.end(), name.begin(), name.end());
    for (int b : tail)
        bytes.push_back(static_cast<uint8_t>(b));
    return bytes;
}

} // namespace

TEST(NxVintraString, EmptyHasNoBytes) {
    // Either a null pointer or a length of 0 makes the string empty, whatever the other argument
    // says.
    const NxVintraString cases[] = {NxVintraString(), NxVintraString(nullptr, 5), NxVintraString("abc", 0)};
    for (const NxVintraString& s : cases) {
        EXPECT_EQ(s.GetLength(), 0);
        EXPECT_EQ(s.GetData(), nullptr);
    }
}

TEST(NxVintraString, HoldsNulBytesButToStringStopsAtTheFirst) {
    NxVintraString s("A\0B", 3);
    EXPECT_EQ(View(s), std::string_view("A\0B", 3));
    NxLumenString text("old");
    s.ToString(text);
    EXPECT_EQ(text, "A");
}

TEST(NxVintraString, SetDataIgnoresNullAndEmpty) {
    NxVintraString s("ab", 2);
    s.SetData(nullptr, 3);
    s.SetData("xyz", 0);
    EXPECT_EQ(View(s), "ab");
    s.SetData("xyz", 3);
    EXPECT_EQ(View(s), "xyz");
}

TEST(NxVintraString, CopiesAreDeep) {
    NxVintraString a("ab", 2);
    NxVintraString b(a);
    std::unique_ptr<NxVintraString> c(a.Clone());
    a.SetData("xy", 2);
    EXPECT_EQ(View(b), "ab");
    EXPECT_EQ(View(*c), "ab");
    b = NxVintraString();
    EXPECT_EQ(b.GetLength(), 0);
    EXPECT_EQ(b.GetData(), nullptr);
}

TEST(NxVintraString, IsEqual) {
    // nul has the same first byte as a but a length of 2, so the comparison must not stop at the
    // NUL.
    const NxVintraString empty, a("a", 1), a2("a", 1), b("b", 1), nul("a\0", 2);
    EXPECT_TRUE(NxVintraString::IsEqual(empty, NxVintraString()));
    EXPECT_TRUE(NxVintraString::IsEqual(a, a2));
    EXPECT_FALSE(NxVintraString::IsEqual(empty, a));
    EXPECT_FALSE(NxVintraString::IsEqual(a, b));
    EXPECT_FALSE(NxVintraString::IsEqual(a, nul));
}

// A backslash takes up to two hex digits: \0A gives one byte, 10. A doubled backslash gives one,
// and a backslash before something else, or at the end, stays as it is.
TEST(NxVintraString, SetFromEscapedText) {
    struct Case {
        std::string_view text;
        std::string_view bytes;
    } cases[] = {
        {"A\\\\\\0A\\FF", std::string_view("A\\\n\xFF", 4)},
        {"\\4!", std::string_view("\x04!", 2)},
        {"\\G", "\\G"},
        {"ab\\", "ab\\"},
        {"\\\\", "\\"},
        {"\\4", "\x04"},
        {"\\a0\\ff", "\xA0\xFF"},
        {"\\00", std::string_view("\0", 1)},
        // One digit and the character after it, taken as it is.
        {"\\4\\41", std::string_view("\x04\\41", 4)},
        {"", ""},
    };
    for (const Case& c : cases) {
        // Starts non-empty, so the last row shows that empty text clears the string, which SetData
        // with length 0 does not do.
        NxVintraString s("old", 3);
        ASSERT_TRUE(s.SetFromEscapedText(NxLumenString(c.text))) << c.text;
        EXPECT_EQ(View(s), c.bytes) << c.text;
    }
}

// The length field holds 16 bits: 65535 characters fit, 65536 do not, and the refusal leaves the
// old bytes.
TEST(NxVintraString, EscapedTextLongerThanTheLengthFieldIsRefused) {
    NxVintraString s("old", 3);
    EXPECT_TRUE(s.SetFromEscapedText(NxLumenString(std::string(0xFFFF, 'x'))));
    EXPECT_EQ(s.GetLength(), 0xFFFF);
    s.SetData("old", 3);
    EXPECT_FALSE(s.SetFromEscapedText(NxLumenString(std::string(0x10000, 'x'))));
    EXPECT_EQ(View(s), "old");
}

// The two bytes before the name are its length, 14, low byte first; after the name come the
// string's own length as 16 bits and its bytes, NUL included.
TEST(NxVintraString, ArchiveGoldenBytes) {
    struct Case {
        std::string_view bytes;
        std::vector<uint8_t> archive;
    } cases[] = {
        {std::string_view("A\0B", 3),
         Golden({0xFF, 0xFF, 0x02, 0x00, 0x0E, 0x00}, "NxVintraString", {0x03, 0x00, 0x41, 0x00, 0x42})},
        {"", Golden({0xFF, 0xFF, 0x02, 0x00, 0x0E, 0x00}, "NxVintraString", {0x00, 0x00})},
    };
    for (const Case& c : cases) {
        const NxVintraString s(c.bytes.data(), static_cast<uint16_t>(c.bytes.size()));
        NxArchive out;
        out.WriteObject(&s);
        EXPECT_EQ(out.GetBuffer(), c.archive);

        NxArchive in(c.archive);
        std::unique_ptr<NxVintraString> read(in.ReadObjectAs<NxVintraString>());
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(NxVintraString::IsEqual(*read, s));
        EXPECT_TRUE(in.AtEnd());
    }
}

TEST(NxVintraString, LoadsAnyStoredSchema) {
    NxArchive in(Golden({0xFF, 0xFF, 0x07, 0x00, 0x0E, 0x00}, "NxVintraString", {0x01, 0x00, 0x5A}));
    std::unique_ptr<NxVintraString> read(in.ReadObjectAs<NxVintraString>());
    EXPECT_EQ(View(*read), "Z");
}

TEST(NxVintraString, TruncatedArchiveRaises) {
    const std::vector<uint8_t> full =
        Golden({0xFF, 0xFF, 0x02, 0x00, 0x0E, 0x00}, "NxVintraString", {0x03, 0x00, 0x41, 0x00, 0x42});
    for (size_t size = 0; size < full.size(); ++size) {
        NxArchive in(full.data(), size);
        // The unique_ptr frees the object if the expected exception fails to come.
        EXPECT_THROW(std::unique_ptr<NxObject>(in.ReadObject(NX_RUNTIME_CLASS(NxVintraString))),
                     NxArchiveException)
            << size;
    }

    // A length past the end is refused before anything is allocated or replaced.
    NxVintraString s("keep", 4);
    // Serialize is called directly, so the data starts with the length: 5 bytes are promised, but
    // one follows.
    NxArchive in(std::vector<uint8_t>{0x05, 0x00, 0x41});
    try {
        s.Serialize(in);
        FAIL() << "no exception";
    } catch (const NxArchiveException& e) {
        EXPECT_EQ(e.GetCause(), NxArchiveException::badCount);
    }
    EXPECT_EQ(View(s), "keep");
}

TEST(NxVintraString, XmlDumpShowsTheEscapedBytes) {
    NxVintraString s("A\0B\\", 4);
    std::ostringstream dump;
    {
        // The dump is read after this block, once the scope has closed.
        NxXmlDumpScope scope(dump);
        NxArchive out;
        s.Serialize(out);
    }
    EXPECT_EQ(dump.str(), "<this>\n\tA\\00B\\\\\n</this>\n");
}
