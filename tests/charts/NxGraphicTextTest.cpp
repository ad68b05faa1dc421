// Chart text: wrapping with a fixed-width metric (5 units a character, 10 a line at font
// height -10), sizes, placing, drawing, the archive form and who owns the in-place editor.

#include "charts/NxGraphicText.h"
#include "ChartEditingSupport.h"
#include "core/NxGoldenBytes.h"
#include "fakes/NxRecordingPainter.h"
#include "platform/archive/NxArchive.h"

#include <cstring>

namespace {

NxLogFont TenHigh() {
    NxLogFont font;
    // In a logical font a negative height asks for the character height, without the internal
    // leading.
    font.lfHeight = -10;
    return font;
}

// Sets the look but computes no breaks. A test must call ComputeWordBreaks or RecalcLayout before
// it measures or draws.
NxGraphicText MakeText(const char* text, int width, int justification = 0) {
    NxGraphicText graphic({0, 0, width, 100});
    graphic.SetName(text);
    graphic.SetFont(TenHigh());
    graphic.SetJustification(justification);
    return graphic;
}

// An editor that counts the live editors and answers a fixed text and rectangle.
class FakeTextWin : public NxTextWin {
public:
    // Counts constructions minus destructions, so a leaked editor or one destroyed too early shows
    // as a wrong number.
    static int live;
    FakeTextWin() { ++live; }
    ~FakeTextWin() override { --live; }
    void SetTextFormat(const NxLumenString& text, float, int, int, const NxLogFont&, uint32_t, int) override {
        shown = text;
    }
    NxLumenString GetText() override { return "new text"; }
    // Unlike any rectangle the tests give a text, so it is plain when the graphic has taken the
    // editor's.
    NxRect GetRect() const override { return {5, 6, 105, 56}; }
    int IsModified() const override { return 1; }
    NxLumenString shown;
};
int FakeTextWin::live = 0;

class EditorHooks : public NxFakeChartUiHooks {
public:
    std::unique_ptr<NxTextWin> CreateTextEditor(NxView*, const NxRect& rect, uint32_t, int) override {
        // Records the rectangle asked for, which shows how much room the text leaves around itself
        // for editing.
        calls.push_back("editor " + NxRecordingPainter::Rect(rect));
        return std::make_unique<FakeTextWin>();
    }
};

class GraphicTextTest : public ChartEditingTest {
protected:
    // The app owns the hooks and the fixture keeps a pointer to read their calls. They must be in
    // place before a test starts editing.
    GraphicTextTest() { hooks = &app.GetUiHooks().SetCharts(std::make_unique<EditorHooks>()); }
    EditorHooks* hooks;
};

} // namespace

TEST(GraphicText, WrapsAtLineFeedsWordsAndOverWideWords) {
    struct Case {
        const char* what;
        const char* text;
        int width;
        // Each entry is the index of the first character of the next line. In "ab\r\ncd" the line
        // feed is character 3, so the break is 4. With room for three characters, "abcdefgh"
        // breaks at 3 and 6. "abc" in width 2 has a break after its last character too, which
        // opens a fourth, empty line.
        std::vector<uint32_t> breaks;
        // Width of the widest line and 10 for each line. Line ends and blanks count: "ab\r\n" is
        // four characters, so 20 wide, and "aaaaa" with three blanks is 40, beyond the width of
        // 25.
        NxSize size;
    } cases[] = {
        {"empty", "", 50, {}, {0, 0}},
        {"a CR LF pair breaks after the LF only", "ab\r\ncd", 100, {4}, {20, 20}},
        {"a word that does not fit moves whole", "aa bbb", 25, {3}, {15, 20}},
        {"blanks never break", "aaaaa   ", 25, {}, {40, 10}},
        {"an over-wide word splits per character", "abcdefgh", 15, {3, 6}, {15, 30}},
        {"at least one character a line", "abc", 2, {1, 2, 3}, {5, 40}},
    };
    NxRecordingPainter painter;
    for (const Case& c : cases) {
        NxGraphicText text = MakeText(c.text, c.width);
        // Must come first, since measuring uses the stored breaks.
        text.ComputeWordBreaks(painter);
        EXPECT_EQ(text.GetWordBreaks(), c.breaks) << c.what;
        const NxSize size = text.MeasureText(painter);
        EXPECT_EQ(size.cx, c.size.cx) << c.what;
        EXPECT_EQ(size.cy, c.size.cy) << c.what;
    }
}

TEST(GraphicText, RightJustifiedLinesDropTrailingBlanks) {
    NxRecordingPainter painter;
    NxGraphicText text = MakeText("abc   ", 100, 2);
    text.ComputeWordBreaks(painter);
    // Six characters would be 30 wide; without the three blanks 15 remain. The breaks stay valid
    // when the justification changes, so they are not computed again.
    EXPECT_EQ(text.MeasureText(painter).cx, 15);
    text.SetJustification(0);
    EXPECT_EQ(text.MeasureText(painter).cx, 30);

    text.SetJustification(2);
    painter.Clear();
    text.Draw(painter, 1.0f, 0, 0, 0);
    ASSERT_EQ(painter.Matching("DrawText").size(), 1u);
    // Finding the text at position 0 makes this a prefix check that leaves the rest of the font
    // description open. Height 10 at zoom 1 is drawn with a font of 9.
    EXPECT_EQ(painter.Matching("DrawText")[0].rfind("DrawText \"abc\" (0,0,100,100) 0x2942 font -9/", 0), 0u)
        << painter.Matching("DrawText")[0];
}

TEST(GraphicText, RecalcLayoutAlignsByJustification) {
    struct Case {
        const char* what;
        int justification;
        NxRect rect;
        // "abc" measures 15 by 10. Left: corner (21,37) goes to (16,32) and the size is added.
        // Centred: centre (50,25) goes to (48,24), and half the width, 7 after integer division,
        // is taken to either side, giving 41 to 55. Right: edge 100 goes to 96, and the left side
        // is 96 - 15 = 81.
        NxRect placed;
    } cases[] = {
        {"left: top-left corner to 16", 0, {21, 37, 221, 137}, {16, 32, 31, 42}},
        {"centred: centre to 8", 1, {0, 0, 100, 50}, {41, 19, 55, 29}},
        {"right: top-right corner to 16", 2, {0, 0, 100, 50}, {81, 0, 96, 10}},
    };
    NxRecordingPainter painter;
    for (const Case& c : cases) {
        NxGraphicText text = MakeText("abc", 0, c.justification);
        // Replaces the zero-width rectangle from MakeText, so it is this one that gets aligned.
        text.SetRect(c.rect.left, c.rect.top, c.rect.right, c.rect.bottom);
        text.RecalcLayout(nullptr, painter);
        EXPECT_EQ(text.GetRectBounding(), c.placed) << c.what;
    }
}

TEST(GraphicText, DrawsLinesDownwardsInTheZoomedFontAtLeastOnePixelHigh) {
    NxRecordingPainter painter;
    NxGraphicText text = MakeText("ab\ncd", 100);
    text.ComputeWordBreaks(painter);
    text.Draw(painter, 2.0f, 0, 0, 0);
    const std::vector<std::string> lines = painter.Matching("DrawText");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("DrawText \"ab\n\" (0,0,200,200) 0x2940 font -19/", 0), 0u) << lines[0];
    // At zoom 2 the rectangle doubles to 200 and the font is 2 * 10 - 1 = 19 high. The second line
    // starts 19 lower, so lines step by the drawn height.
    EXPECT_EQ(lines[1].rfind("DrawText \"cd\" (0,19,200,219)", 0), 0u) << lines[1];

    NxLogFont small;
    small.lfHeight = -13;
    text.SetFont(small);
    painter.Clear();
    // 13 * 0.01 is below one pixel. A height of 0 would ask for the default font size instead of a
    // tiny one, so it has to stop at 1.
    text.Draw(painter, 0.01f, 0, 0, 0);
    EXPECT_NE(painter.Matching("DrawText")[0].find(" font -1/"), std::string::npos);
}

TEST(GraphicText, ArchiveFormKeepsTheBreaksAndReadsBackShown) {
    NxGraphicText text = MakeText("abcdefgh", 15);
    text.SetId(6);
    text.SetColor(0xFF);
    NxRecordingPainter painter;
    text.ComputeWordBreaks(painter);
    NxArchive out;
    out.WriteObject(&text);
    const NxLogFont font = TenHigh();
    // The text's own fields come first: font, justification, line height, then the number of
    // breaks and the breaks 3 and 6. The base classes follow, each nested in the one before, with
    // the rectangle (0,0,15,100), the colour, the string and the id 6. The font goes in as its raw
    // memory, so changing that structure changes the file form.
    const std::vector<uint8_t> golden =
        NxGoldenBytes()
            .NewClass(2, "NxGraphicText")
            .Raw(std::string_view(reinterpret_cast<const char*>(&font), sizeof font))
            .I32(0)  // justification
            .I32(10) // line height
            .U32(2)
            .U32(3)
            .U32(6)
            .NewClass(2, "NxLumenGraphic")
            .NewClass(2, "NxLumenBaseGraphic")
            .I32(0)
            .I32(0)
            .I32(15)
            .I32(100)
            .U32(0xFF)
            .NewClass(2, "NxLumenObject")
            .Str("abcdefgh")
            .I32(6)
            .I32(0)
            .Get();
    EXPECT_EQ(out.GetBuffer(), golden);

    // Reads the expected bytes rather than those just written, so reading is tested apart from
    // writing.
    NxArchive in(golden);
    std::unique_ptr<NxGraphicText> loaded(in.ReadObjectAs<NxGraphicText>());
    EXPECT_EQ(loaded->GetWordBreaks(), (std::vector<uint32_t>{3, 6}));
    EXPECT_EQ(loaded->IsEditing(), 0);
    EXPECT_EQ(std::memcmp(&loaded->GetFont(), &font, sizeof font), 0);
}

TEST_F(GraphicTextTest, CopiesNeverOwnTheEditorAndTheStoredTextNeverTakesIt) {
    NxGraphicText text({0, 0, 100, 50});
    text.SetId(6);
    text.SetName("old");
    Add(text);
    text.BeginEdit(nullptr, 1.0f, 0, 0, 0xFFFFFF, 77);
    // The editor opens 3 units larger on each side than the text's rectangle (0,0,100,50).
    EXPECT_EQ(hooks->calls.back(), "editor (-3,-3,103,53)");
    ASSERT_NE(text.GetEditor(), nullptr);
    EXPECT_EQ(FakeTextWin::live, 1);
    {
        // Copying carries over the editing state but not the editor itself. The inner scope ends
        // the life of the copy and the clone before the editors are counted again.
        NxGraphicText copy(text);
        std::unique_ptr<NxLumenGraphic> clone = text.Clone();
        EXPECT_EQ(copy.GetEditor(), nullptr);
        EXPECT_EQ(copy.IsEditing(), 1);
    }
    EXPECT_EQ(FakeTextWin::live, 1) << "destroying copies left the original's editor alone";

    // Writing the edited text back: the stored text has no editor, the edited one keeps its own.
    NxRecordingPainter painter;
    // Returns the length of the text taken, 8 for "new text". The editor stays open, which the
    // store below depends on for its check.
    EXPECT_EQ(text.TakeEditorText(painter, 0), 8);
    db().UpdateGraphic(text, kChart, kChartId);
    auto stored = StoredAs<NxGraphicText>(6);
    EXPECT_EQ(stored->GetNameRef(), "new text");
    EXPECT_EQ(stored->GetEditor(), nullptr);
    ASSERT_NE(text.GetEditor(), nullptr);
    EXPECT_EQ(FakeTextWin::live, 1);

    EXPECT_EQ(text.GetEditorTextAndRect(), "new text");
    // The editor's rectangle is taken as it is; the 3 units added on opening are not subtracted.
    EXPECT_EQ(text.GetRectBounding(), (NxRect{5, 6, 105, 56}));
    text.EndEdit();
    // Ending the edit destroys the editor at once rather than with the graphic.
    EXPECT_EQ(FakeTextWin::live, 0);
    EXPECT_EQ(text.IsEditing(), 0);
}

TEST(GraphicText, DefaultsChangeLookButNotTheRectangle) {
    NxGraphicText text({0, 0, 100, 50});
    NxLumenDefaults defaults;
    defaults.m_crefText = 0x123456;
    defaults.m_TextJustification = 2;
    // A default size unlike the graphic's own, so taking it over by mistake would show in the
    // rectangle.
    defaults.m_szText = {300, 300};
    text.SetPropertiesFromDefaults(defaults, nullptr);
    EXPECT_EQ(text.GetColor(), 0x123456u);
    EXPECT_EQ(text.GetJustification(), 2);
    EXPECT_EQ(text.GetRectBounding(), (NxRect{0, 0, 100, 50}));
}
