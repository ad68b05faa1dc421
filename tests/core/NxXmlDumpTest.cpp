/*
 * Checks the XML dump text exactly, character by character, against an in-memory stream. The
 * writers are static and share one current stream, depth and line state, which a NxXmlDumpScope
 * sets up and its destructor gives back. Data reaches them either by direct calls or through
 * NxArchive::WriteObject, which also produces XML while a scope is open. OpenObject and
 * CloseObject move the depth that the following writers indent by, so they must come in pairs
 * within a scope.
 */
#include "core/NxXmlDump.h"
#include "core/NxLumenObject.h"
#include "platform/archive/NxArchive.h"
#include "platform/gdi/NxGdiTypes.h"
#include "platform/gdi/NxLogFont.h"
#include "platform/gdi/NxWindowPlacement.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

// With no scope open the writers answer 0 instead of touching a stream, so saving code may call
// them without asking IsEnabled first.
TEST(NxXmlDump, WritersDoNothingWhileOff) {
    const int32_t i = 1;
    const NxRect rect;
    const std::vector<uint32_t> values{1, 2};
    EXPECT_FALSE(NxXmlDump::IsEnabled());
    EXPECT_EQ(NxXmlDump::GetStream(), nullptr);
    EXPECT_EQ(NxXmlDump::WriteField(&i, "i"), 0);
    EXPECT_EQ(NxXmlDump::WriteElement(&i, "i"), 0);
    EXPECT_EQ(NxXmlDump::WriteText("t", "t"), 0);
    EXPECT_EQ(NxXmlDump::WriteElement(&rect, "r"), 0);
    EXPECT_EQ(NxXmlDump::WriteUintArray(&values, "a"), 0);
    // These two have no result checked here; the point is that they get through while GetStream is
    // null.
    NxXmlDump::OpenObject("<X>");
    NxXmlDump::EndLine();

    // A normal save writes its archive and nothing else.
    NxLumenObject object;
    NxArchive ar;
    ar.WriteObject(&object);
    EXPECT_FALSE(NxXmlDump::IsEnabled());
}

TEST(NxXmlDump, ObjectLayoutAtDepthOne) {
    NxLumenObject object;
    // The expected text holds the angle brackets and the ampersand as they are: strings are dumped
    // without escaping.
    object.SetName("Pump <1> & more");
    object.SetId(12);
    object.SetRefCount(3);

    std::ostringstream out;
    {
        // The inner block ends the scope before the checks below, which need the dump to be off
        // again.
        NxXmlDumpScope scope(out);
        EXPECT_TRUE(NxXmlDump::IsEnabled());
        EXPECT_EQ(NxXmlDump::GetStream(), &out);
        NxXmlDump::OpenObject("<Document>");
        NxArchive ar;
        // The archive writes the object's XML itself. Its tag gets one tab because the Document
        // element is open, and its fields get two.
        ar.WriteObject(&object);
        NxXmlDump::CloseObject("</Document>");
    }
    EXPECT_FALSE(NxXmlDump::IsEnabled());
    // Numbers share a line with their tags, while the string stands on a line of its own, one tab
    // deeper than its tag.
    EXPECT_EQ(out.str(), "<Document>\n"
                         "\t<NxLumenObject>\n"
                         "\t\t<m_strName>\n"
                         "\t\t\tPump <1> & more\n"
                         "\t\t</m_strName>\n"
                         "\t\t<m_Id>12</m_Id>\n"
                         "\t\t<m_nRefCount>3</m_nRefCount>\n"
                         "\t</NxLumenObject>\n"
                         "</Document>\n");
}

// An indent is written only at the start of a line, and a line end only when a line has been
// begun. Traced: two tabs, the second indent ignored, x, a newline, the second EndLine ignored,
// one tab, a newline.
TEST(NxXmlDump, LineEndsAndIndentsAreNotRepeated) {
    std::ostringstream out;
    NxXmlDumpScope scope(out);
    NxXmlDump::WriteIndent(2);
    NxXmlDump::WriteIndent(3);
    *NxXmlDump::GetStream() << "x";
    NxXmlDump::EndLine();
    NxXmlDump::EndLine();
    NxXmlDump::WriteIndent(1);
    NxXmlDump::EndLine();
    EXPECT_EQ(out.str(), "\t\tx\n\t\n");
}

// WriteField puts the value between its tags on one line; WriteElement gives it a line of its own,
// one tab deeper. The values sit at the edges of their types, where a wrong conversion would show.
TEST(NxXmlDump, TypedWriters) {
    // Above the int32_t maximum of 2147483647, so a signed conversion would print -294967296.
    const uint32_t u = 4000000000u;
    const uint16_t w = 65535;
    // A stream prints a uint8_t as a character; the expected 200 needs a conversion to a wider
    // integer first.
    const uint8_t b = 200;
    const float f1 = 3.14159265f;
    // Floats keep the stream's default of six significant digits, so 1234567 comes out as
    // 1.23457e+06 and the dump does not hold the full value.
    const float f2 = 1234567.0f;
    const uint64_t big = 18446744073709551615ull;
    const int32_t negative = -5;
    const int64_t time = 1700000000;
    // The members are left, top, right, bottom, but the dump writes left, right, top, bottom: 1,
    // 3, 2, 4.
    const NxRect rect{1, 2, 3, 4};
    // A point is dumped under the tags size.cx and size.cy, not x and y.
    const NxPoint point{-7, 8};
    // Each array value is followed by a space, the last one too, so the expected line ends in a
    // blank before its newline.
    const std::vector<uint32_t> values{3, 0, 4294967295u};

    std::ostringstream out;
    NxXmlDumpScope scope(out);
    EXPECT_EQ(NxXmlDump::WriteField(&u, "u"), 1);
    NxXmlDump::WriteField(&w, "w");
    NxXmlDump::WriteField(&b, "b");
    NxXmlDump::WriteField(&f1, "f1");
    NxXmlDump::WriteField(&f2, "f2");
    NxXmlDump::WriteField(&big, "big");
    NxXmlDump::WriteElement(&negative, "neg");
    NxXmlDump::WriteTimeStamp(&time, "m_ModificationTimestamp");
    NxXmlDump::WriteElement(&rect, "m_rectBounding");
    NxXmlDump::WriteElement(&point, "m_ptCoord");
    EXPECT_EQ(NxXmlDump::WriteUintArray(&values, "m_arrWordBreaks"), 1);
    EXPECT_EQ(out.str(), "<u>4000000000</u>\n"
                         "<w>65535</w>\n"
                         "<b>200</b>\n"
                         "<f1>3.14159</f1>\n"
                         "<f2>1.23457e+06</f2>\n"
                         "<big>18446744073709551615</big>\n"
                         "<neg>\n\t-5\n</neg>\n"
                         "<m_ModificationTimestamp>\n\t1700000000\n</m_ModificationTimestamp>\n"
                         "<m_rectBounding>\n"
                         "\t<rectangle.left>1</rectangle.left>\n"
                         "\t<rectangle.right>3</rectangle.right>\n"
                         "\t<rectangle.top>2</rectangle.top>\n"
                         "\t<rectangle.bottom>4</rectangle.bottom>\n"
                         "</m_rectBounding>\n"
                         "<m_ptCoord>\n"
                         "\t<size.cx>-7</size.cx>\n"
                         "\t<size.cy>8</size.cy>\n"
                         "</m_ptCoord>\n"
                         "<m_arrWordBreaks>\n"
                         "\t<UintArray>\n"
                         "\t\t3 0 4294967295 \n"
                         "\t</UintArray>\n"
                         "</m_arrWordBreaks>\n");
}

// The text of an address depends on the library and the run, so the expected string is built with
// the same stream operator instead of being spelled out.
TEST(NxXmlDump, PointerUsesTheStreamNotation) {
    int target = 0;
    std::ostringstream expected;
    expected << "<m_pEditor>\n\t" << static_cast<const void*>(&target) << "\n</m_pEditor>\n";
    std::ostringstream out;
    NxXmlDumpScope scope(out);
    NxXmlDump::WritePointer(&target, "m_pEditor");
    EXPECT_EQ(out.str(), expected.str());
}

// The font sits inside an open element to show that nested writers add to the current depth: one
// tab for the font tag, two for its fields, three for the face name.
TEST(NxXmlDump, LogFontAtDepthOne) {
    // Fields left unset below are expected as 0, so the test also relies on the default values of
    // NxLogFont.
    NxLogFont font;
    font.lfHeight = -13;
    font.lfWeight = 700;
    // Small fields such as this one must appear as digits, not as raw characters.
    font.lfItalic = 1;
    font.lfCharSet = 0;
    font.lfPitchAndFamily = 34;
    std::strcpy(font.lfFaceName, "Arial");

    std::ostringstream out;
    NxXmlDumpScope scope(out);
    NxXmlDump::OpenObject("<NxGraphicText>");
    NxXmlDump::WriteElement(&font, "m_Font");
    NxXmlDump::CloseObject("</NxGraphicText>");
    EXPECT_EQ(out.str(), "<NxGraphicText>\n"
                         "\t<m_Font>\n"
                         "\t\t<font.lfHeight>-13</font.lfHeight>\n"
                         "\t\t<font.lfWidth>0</font.lfWidth>\n"
                         "\t\t<font.lfEscapement>0</font.lfEscapement>\n"
                         "\t\t<font.lfOrientation>0</font.lfOrientation>\n"
                         "\t\t<font.lfWeight>700</font.lfWeight>\n"
                         "\t\t<font.lfItalic>1</font.lfItalic>\n"
                         "\t\t<font.lfUnderline>0</font.lfUnderline>\n"
                         "\t\t<font.lfStrikeOut>0</font.lfStrikeOut>\n"
                         "\t\t<font.lfCharSet>0</font.lfCharSet>\n"
                         "\t\t<font.lfOutPrecision>0</font.lfOutPrecision>\n"
                         "\t\t<font.lfClipPrecision>0</font.lfClipPrecision>\n"
                         "\t\t<font.lfQuality>0</font.lfQuality>\n"
                         "\t\t<font.lfPitchAndFamily>34</font.lfPitchAndFamily>\n"
                         "\t\t<font.lfFaceName>\n"
                         "\t\t\tArial\n"
                         "\t\t</font.lfFaceName>\n"
                         "\t</m_Font>\n"
                         "</NxGraphicText>\n");
}

// The length is not set here, yet 44 is expected, so it comes from the default. It is the size of
// the whole Win32 structure: 12 bytes for three integers, 16 for two points and 16 for the
// rectangle that the dump omits.
TEST(NxXmlDump, WindowPlacementLeavesOutTheNormalPosition) {
    NxWindowPlacement wp;
    wp.flags = 2;
    wp.showCmd = 1;
    wp.ptMinPosition = {-1, -1};
    wp.ptMaxPosition = {5, 6};
    // Set to values found nowhere else in the expected text, so a dumped rectangle would make the
    // comparison fail.
    wp.rcNormalPosition = {10, 20, 30, 40};

    std::ostringstream out;
    NxXmlDumpScope scope(out);
    NxXmlDump::WriteElement(&wp, "m_WndPlacement");
    EXPECT_EQ(out.str(), "<m_WndPlacement>\n"
                         "\t<wp.length>44</wp.length>\n"
                         "\t<wp.flags>2</wp.flags>\n"
                         "\t<wp.showCmd>1</wp.showCmd>\n"
                         "\t<wp.ptMinPosition>\n"
                         "\t\t<size.cx>-1</size.cx>\n"
                         "\t\t<size.cy>-1</size.cy>\n"
                         "\t</wp.ptMinPosition>\n"
                         "\t<wp.ptMaxPosition>\n"
                         "\t\t<size.cx>5</size.cx>\n"
                         "\t\t<size.cy>6</size.cy>\n"
                         "\t</wp.ptMaxPosition>\n"
                         "</m_WndPlacement>\n");
}

// Depth and line state are static and would outlive a dump that stops halfway; each new scope has
// to start them afresh.
TEST(NxXmlDump, AScopeResetsAnUnbalancedDump) {
    std::ostringstream first;
    {
        NxXmlDumpScope scope(first);
        NxXmlDump::OpenObject("<Open>");
        NxXmlDump::OpenObject("<Deeper>");
        // Leaves a line begun but not ended, on top of the two elements still open.
        NxXmlDump::WriteIndent(1);
        // Scopes do not nest: opening a second one throws, even for the same stream.
        EXPECT_THROW(NxXmlDumpScope second(first), std::logic_error);
    }
    std::ostringstream next;
    NxXmlDumpScope scope(next);
    NxXmlDump::OpenObject("<Fresh>");
    // A depth left over would put tabs before the tag, and a line still marked as begun would
    // disturb its indent.
    EXPECT_EQ(next.str(), "<Fresh>\n");
}

// Only the extension after the last dot is replaced, so the dot in the folder Tank.v2 stays. A
// name without an extension gets .xml appended.
TEST(NxXmlDump, MakeXmlPath) {
    EXPECT_EQ(NxXmlDump::MakeXmlPath("C:\\Strategies\\Tank.v2\\Powerup.cht"),
              "C:\\Strategies\\Tank.v2\\Powerup.xml");
    EXPECT_EQ(NxXmlDump::MakeXmlPath("/home/u/Sub.isb"), "/home/u/Sub.xml");
    EXPECT_EQ(NxXmlDump::MakeXmlPath("NoExtension"), "NoExtension.xml");
}
