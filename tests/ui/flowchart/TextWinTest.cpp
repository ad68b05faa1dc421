// The in-place text editor of chart texts: font height, alignment, growing and shrinking with
// the text above the size the user dragged, and what it gives back.

#include "ui/controls/DialogTestSupport.h"

#include "charts/NxGraphicText.h"
#include "fakes/NxRecordingPainter.h"
#include "platform/docview/NxView.h"
#include "ui/flowchart/QtChartUiHooks.h"
#include "ui/flowchart/QtTextWin.h"

#include <QTextBlock>
#include <QTextEdit>

#include <cstring>

#include <gtest/gtest.h>

namespace {

// Builds a font from its height and weight. The fields not set here keep whatever NxLogFont gives
// them. Heights in these tests are negative, which in a Windows-style logical font means the
// character height rather than the cell height.
NxLogFont Font(int height, int weight = 400) {
    NxLogFont font;
    font.lfHeight = height;
    font.lfWeight = weight;
    std::strcpy(font.lfFaceName, "Arial");
    return font;
}

// The expected values follow from two steps: n is the height times the zoom plus 0.5, cut towards
// zero, and the result is the size of n times 1440 / dpi. For -13 at 2.0 that is -26 + 0.5 =
// -25.5, so n = -25, and 25 * 15 = 375 twips at 96 dpi. At 120 dpi a pixel is 12 twips, so n = -12
// gives 144.
TEST(TextWin, FontHeightInTwipsScalesWithTheZoomAndTheScreen) {
    struct Case {
        int lfHeight;
        float zoom;
        int dpi;
        int twips;
    };
    const Case cases[] = {
        {-13, 2.0f, 96, 375},  // n = -25
        {-13, 1.0f, 96, 180},  // -12.5 rounds to -12
        {-13, 1.0f, 120, 144}, // a denser screen
        {-10, 0.5f, 96, 60},   // -4.5 rounds to -4
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtTextWin::TextHeightInTwips(c.lfHeight, c.zoom, c.dpi), c.twips)
            << c.lfHeight << " at " << c.zoom << ", " << c.dpi << " dpi";
}

class TextWinTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        view.resize(500, 400);
        view.show();
    }
    // An editor at device (10, 10)-(110, 60) over a view scrolled to (100, 50) at 200%.
    std::unique_ptr<QtTextWin> Open(const char* text, int justification = 0, int height = -6) {
        // The view is the parent widget while the caller holds the unique_ptr. The editor has to
        // be destroyed before the view, which holds here because each test's local editor goes
        // before the fixture's members.
        auto editor = std::make_unique<QtTextWin>(&view, NxRect{10, 10, 110, 60}, 0xFFFFFF, 77);
        // The colour is red: the low byte holds the red part, as the palette check against Qt::red
        // below shows.
        editor->SetTextFormat(text, 2.0f, 100, 50, Font(height, 700), 0x0000FF, justification);
        return editor;
    }
    QWidget view;
};

TEST_F(TextWinTest, FormatsTheTextWithTheZoomedFontColourAndJustification) {
    // 7 stands for a value outside 0 to 2, which is expected to centre the text just as 1 does.
    const std::pair<int, Qt::Alignment> alignments[] = {
        {0, Qt::AlignLeft}, {1, Qt::AlignHCenter}, {2, Qt::AlignRight}, {7, Qt::AlignHCenter}};
    for (const auto& [justification, alignment] : alignments) {
        auto editor = Open("One\r\nTwo", justification, -13);
        QTextDocument& document = *editor->Editor().document();
        EXPECT_EQ(document.toPlainText(), "One\nTwo");
        // Alignment belongs to each paragraph, so both blocks made from the two lines are checked;
        // a format applied to the first block alone would fail on "Two".
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, alignment) << justification;
        // A point is 20 twips, hence the division. On a 96 dpi screen -13 at 200% is 375 twips, or
        // 18.75 points. The view's own dpi is used so that the test holds on other screens too.
        EXPECT_DOUBLE_EQ(document.defaultFont().pointSizeF(),
                         QtTextWin::TextHeightInTwips(-13, 2.0f, view.logicalDpiY()) / 20.0);
        EXPECT_TRUE(document.defaultFont().bold());
        EXPECT_EQ(editor->Editor().palette().color(QPalette::Text), QColor(Qt::red));
        if (justification == 1)
            WriteSnapshot(&view, "TextWin_Centred");
    }
}

TEST_F(TextWinTest, ReportsEmptyModifiedTextAndItsRectangleInLogicalUnits) {
    auto editor = Open("");
    EXPECT_EQ(editor->IsEmpty(), 1);
    // Setting the initial text and format must not count as an edit; only the typing further down
    // may raise the flag.
    EXPECT_EQ(editor->IsModified(), 0);
    int borderX = 0;
    int borderY = 0;
    editor->GetBorderSize(borderX, borderY);
    EXPECT_EQ(std::make_pair(borderX, borderY), std::make_pair(3, 3));
    // Inner device (13, 13)-(107, 57): origin + trunc(device / 2 + 0.5).
    EXPECT_EQ(editor->GetRect(), (NxRect{107, 57, 154, 79}));

    editor->Editor().setFocus();
    QTest::keyClicks(&editor->Editor(), "ab");
    QTest::keyClick(&editor->Editor(), Qt::Key_Return);
    QTest::keyClicks(&editor->Editor(), "c");
    EXPECT_EQ(editor->IsEmpty(), 0);
    EXPECT_EQ(editor->IsModified(), 1);
    // The editor's single line break comes back as a CR LF pair, the reverse of the conversion
    // that the formatting test checks on the way in.
    EXPECT_EQ(editor->GetText(), "ab\r\nc");
}

TEST_F(TextWinTest, GrowsWithTheTextAndShrinksBackButNotBelowTheDraggedSize) {
    auto editor = Open("a");
    const QSize created = editor->size();
    // The minimum is kept for the inner area, so the border of 3 on both sides takes 6 from each
    // dimension.
    EXPECT_EQ(editor->GetMinimumSize(), created - QSize(6, 6));

    editor->Editor().setPlainText("a\nb\nc\nd\ne\nf");
    const QSize grown = editor->size();
    EXPECT_GT(grown.height(), created.height());
    EXPECT_EQ(grown.width(), created.width());
    // 79 is the bottom edge worked out in the test above for the same starting rectangle, zoom and
    // origin.
    EXPECT_GT(editor->GetRect().bottom, 79) << "the logical rectangle follows the grown window";
    editor->Editor().setPlainText("a");
    EXPECT_EQ(editor->size(), created) << "shrinks back to the size it was made with";

    // The user drags the bottom right corner 40 pixels right and 30 down.
    const QPoint corner(editor->width() - 1, editor->height() - 1);
    const QPoint global = editor->mapToGlobal(corner);
    // The drag is sent to the editor window itself and not to the QTextEdit inside it, since the
    // border around the text is what the user grabs. The corner is the last pixel inside, hence
    // width - 1 and height - 1.
    QMouseEvent press(QEvent::MouseButtonPress, corner, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(editor.get(), &press);
    // A move reports no button of its own but the left one as held. The offsets count from the old
    // corner, which stays valid because the top left of the window does not move.
    QMouseEvent move(QEvent::MouseMove, corner + QPoint(40, 30), global + QPoint(40, 30), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.get(), &move);
    QMouseEvent release(QEvent::MouseButtonRelease, corner + QPoint(40, 30), global + QPoint(40, 30),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(editor.get(), &release);
    const QSize dragged = created + QSize(40, 30);
    // Fatal on failure, because the checks that follow measure against the dragged size.
    ASSERT_EQ(editor->size(), dragged);
    EXPECT_EQ(editor->GetMinimumSize(), dragged - QSize(6, 6));

    editor->Editor().setPlainText("a\nb\nc\nd\ne\nf\ng\nh\ni\nj");
    EXPECT_GT(editor->height(), dragged.height());
    // With no text at all the content needs less room than either size, so the dragged one has to
    // be what stops the shrinking.
    editor->Editor().clear();
    EXPECT_EQ(editor->size(), dragged) << "never below the dragged size";
}

// A view as the chart text sees one: a widget with the view interface.
class WidgetView : public QWidget, public NxView {
public:
    // The interface asks for these two; this view has no frame and ignores updates.
    NxFrame* GetParentFrame() const override { return nullptr; }
    void OnUpdate(NxView*, int64_t, const NxRegion*) override {}
};

TEST_F(TextWinTest, TheViewOwnsTheEditorAndTheTextKeepsWhatAViewClosedMidEditHeld) {
    // Installed before the first BeginEdit, as the casts below expect the editor to be a
    // QtTextWinHandle.
    m_app.GetUiHooks().SetCharts(std::make_unique<QtChartUiHooks>());
    NxRecordingPainter painter;
    NxGraphicText text({0, 0, 100, 40});
    text.SetName("old");
    text.SetFont(Font(-10));

    // Ending the edit closes the window.
    auto view = std::make_unique<WidgetView>();
    view->show();
    text.BeginEdit(view.get(), 1.0f, 0, 0, 0xFFFFFF, 77);
    auto* handle = dynamic_cast<QtTextWinHandle*>(text.GetEditor());
    ASSERT_NE(handle, nullptr);
    // A QPointer turns null when its widget is destroyed, so the test can tell that the window is
    // gone without touching freed memory.
    QPointer<QtTextWin> window = handle->Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), view.get());
    text.EndEdit();
    EXPECT_EQ(window, nullptr);

    // The view closes while its editor is open: the window goes with the view, once; the text
    // takes what the window held.
    text.BeginEdit(view.get(), 1.0f, 0, 0, 0xFFFFFF, 77);
    window = dynamic_cast<QtTextWinHandle*>(text.GetEditor())->Window();
    window->Editor().selectAll();
    // Replaces the selected text as typing over it would. Without the selection "old" would remain
    // beside the new text and the length of 5 checked below would not hold.
    window->Editor().insertPlainText("typed");
    // Destroying the view destroys its child widgets, the editor among them, while the text still
    // has its edit open.
    view.reset();
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(text.IsEditorModified(), 1);
    EXPECT_EQ(text.TakeEditorText(painter, /*relayout=*/0), 5);
    EXPECT_EQ(text.GetNameRef(), "typed");
    // The edit still has to be ended after its window has gone; only then does the text let go of
    // its editor.
    text.EndEdit();
    EXPECT_EQ(text.GetEditor(), nullptr);
}

} // namespace
