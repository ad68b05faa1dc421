// The chart window bar in its host: zoom list and typed zooms, the status fields, the developer
// line, the right-hand layout and the "Shortcuts" balloon.

#include "ui/controls/DialogTestSupport.h"

#include "charts/CChartDoc.h"
#include "ui/controls/CLinkButton.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxComboBoxEnter.h"
#include "ui/controls/NxDialogBarEditControl.h"
#include "ui/flowchart/CLumDialogBar.h"
#include "ui/flowchart/NxFlowchartViewWidget.h"
#include "ui/flowchart/NxFlowchartWnd.h"

#include <QImage>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// A view that records the zooms it is asked for.
class RecordingView : public NxFlowchartViewWidget {
public:
    // The focus policy is set because the zoom tests expect this view to hold the keyboard focus
    // after a request.
    RecordingView() { setFocusPolicy(Qt::StrongFocus); }
    int GetZoom() const override { return zoom; }
    // Stores whatever it is given, so the -1 of "Zoom to fit" is also what GetZoom() reports
    // afterwards.
    void SetZoom(int percent) override {
        requests.push_back(percent);
        zoom = percent;
    }
    std::vector<int> requests;
    int zoom = 75;
};

// Drives the bar through its real host with a recording view, and finds the bar's controls by
// their ids.
class ChartWindowBarTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        host.resize(700, 100);
        host.SetView(view);
        host.SetReady();
    }
    CLumDialogBar& bar() { return host.GetDialogBar(); }
    NxComboBoxEnter* zoomBox() { return Control<NxComboBoxEnter>(bar(), CLumDialogBar::kZoomBox); }
    NxDialogBarEditControl* field(int id) { return Control<NxDialogBarEditControl>(bar(), id); }
    QLineEdit* developerLine() { return Control<QLineEdit>(bar(), CLumDialogBar::kDeveloperLine); }
    // Sends only a release, without a press before it, to the bar itself; the modifier keys it
    // carries are what the developer line reacts to.
    void ReleaseMouseOverBar(Qt::KeyboardModifiers keys) {
        QTest::mouseRelease(&bar(), Qt::LeftButton, keys, QPoint(5, 5));
    }

    NxFlowchartWnd host;
    // The pointer stays in use after host.SetView(nullptr), so the tests rely on that call
    // detaching the view without deleting it.
    RecordingView* view = new RecordingView; // the host's child
};

TEST_F(ChartWindowBarTest, ZoomListHoldsTheFifteenChoicesWithTheirValues) {
    // Numbers are padded to three characters, as in "  5%". The last entry has no percentage and
    // carries -1, which goes to SetZoom unchanged.
    const std::vector<std::pair<QString, int>> expected = {
        {"200%", 200}, {"150%", 150}, {"100%", 100}, {" 90%", 90}, {" 80%", 80},
        {" 70%", 70},  {" 60%", 60},  {" 50%", 50},  {" 40%", 40}, {" 30%", 30},
        {" 20%", 20},  {" 10%", 10},  {"  5%", 5},   {"  2%", 2},  {"Zoom to fit", -1},
    };
    NxComboBoxEnter* box = zoomBox();
    // Fatal on purpose: the loop runs to the box's own count, and a longer list would index past
    // the end of the expected vector.
    ASSERT_EQ(box->count(), static_cast<int>(expected.size()));
    for (int i = 0; i < box->count(); ++i) {
        EXPECT_EQ(box->itemText(i), expected[i].first) << i;
        EXPECT_EQ(box->itemData(i).toInt(), expected[i].second) << i;
    }
}

TEST_F(ChartWindowBarTest, TypedZoomsAndChoicesReachTheViewAndTheFocusReturnsToIt) {
    // Focus checks need an active window, since QApplication::focusWidget() reports nothing while
    // the application has none.
    ASSERT_TRUE(ShowActive(&host));
    struct Case {
        const char* typed;
        std::vector<int> requests;
        // Text that was accepted stays as typed, "%" and leading space included; only refused text
        // is replaced by the zoom in force.
        const char* boxAfter;
    };
    const Case cases[] = {
        {"150", {150}, "150"},
        {"150%", {150}, "150%"},
        {" 150", {150}, " 150"},
        {"abc", {}, " 75%"}, // not a number: the view's zoom comes back as "%3d%%"
    };
    for (const Case& c : cases) {
        view->requests.clear();
        // Every case starts from 75. Without this the view would still stand at 150 from the
        // earlier rows, and "abc" would bring back "150%" instead of " 75%".
        view->zoom = 75;
        zoomBox()->setFocus();
        zoomBox()->setEditText(QString::fromLatin1(c.typed));
        QTest::keyClick(zoomBox(), Qt::Key_Return);
        // Runs whatever the key press left in the event queue before the box and the focus are
        // examined.
        QApplication::processEvents();
        EXPECT_EQ(view->requests, c.requests) << c.typed;
        EXPECT_EQ(zoomBox()->currentText(), QString::fromLatin1(c.boxAfter)) << c.typed;
        EXPECT_EQ(QApplication::focusWidget(), view) << c.typed;
    }

    view->requests.clear();
    zoomBox()->setFocus();
    // The signal is emitted by hand because a combo box sends activated() only for a user's
    // choice, not when code changes the index.
    emit zoomBox()->activated(zoomBox()->findText("Zoom to fit"));
    EXPECT_EQ(view->requests, std::vector<int>{-1});
    EXPECT_EQ(QApplication::focusWidget(), view);
    // The fit request left the recorded zoom at -1, so it is set to 100 here to make the next
    // choice equal the zoom in force. The list of requests is not cleared, hence the single -1
    // still expected below.
    view->zoom = 100;
    emit zoomBox()->activated(zoomBox()->findText("100%"));
    EXPECT_EQ(view->requests, std::vector<int>{-1}) << "the zoom in force is not set again";
}

TEST_F(ChartWindowBarTest, ZoomRequestsWithoutAViewDoNothing) {
    // With no view there is no zoom to fall back on, so the refused "abc" stays in the box instead
    // of turning into a percentage as in the test above.
    host.SetView(nullptr);
    zoomBox()->setEditText("abc");
    QTest::keyClick(zoomBox(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(zoomBox()->currentText(), "abc");
    EXPECT_TRUE(view->requests.empty());
}

// Colours are the status table's 0x00BBGGRR words.
QColor FromColorRef(uint32_t bgr) {
    // The low byte is red: 0x00FFFF gives (255, 255, 0), yellow, and 0xFFFF00 gives (0, 255, 255),
    // cyan.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// How many pixels of the field's area in the picture have exactly the colour.
int PixelsOfColour(const QImage& picture, const QRect& area, const QColor& colour) {
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside the area, so both loops
    // include them.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += picture.pixelColor(x, y).rgb() == colour.rgb();
    return count;
}

TEST_F(ChartWindowBarTest, StatusFieldsFollowTheStatusWordInTheirTableColours) {
    struct Field {
        const char* text;
        uint32_t colour;
    };
    struct Case {
        const char* name;
        uint32_t status;
        int autoStep;
        Field run, step, breakpoints;
    };
    // In these rows bit 0x04 goes with stepping and 0x08 with "Break On". 0x05 contains 0x04 and
    // the chart steps automatically, so it reads "Step Auto"; 0x06 has the same bit without
    // auto-step and reads "Step On"; 0x23 lacks it and reads "Step Off".
    const Case cases[] = {
        {"pendingWinsOverRunning",
         0x23,
         0,
         {"Pending", 0xFFFF00},
         {"Step Off", 0x00FFFF},
         {"Break Off", 0x00FFFF}},
        {"runningAutoStep", 0x05, 1, {"Running", 0x00FF00}, {"Step Auto", 0xFF00FF}, {"Break Off", 0x00FFFF}},
        {"suspendedStepping",
         0x06,
         0,
         {"Suspended", 0xFF00FF},
         {"Step On", 0xFFFF00},
         {"Break Off", 0x00FFFF}},
        {"stoppedAtBreakpoint",
         0x0C,
         0,
         {"Stopped", 0x0000FF},
         {"Step On", 0xFFFF00},
         {"Break On", 0xFFFF00}},
    };
    host.show();
    // The fields start hidden, and hidden children are left out of a grab, so they must be shown
    // before the pixels are counted.
    bar().ShowStatusFields(1);
    CChartDoc chart(3);
    for (const Case& c : cases) {
        // Set before the status, because the bar is handed the chart in the next call and must
        // find the new flag there.
        chart.SetAutoStep(c.autoStep);
        bar().SetChartStatus("", c.status, &chart);
        const QImage picture = bar().grab().toImage();
        const std::pair<int, Field> fields[] = {{CLumDialogBar::kRunStateField, c.run},
                                                {CLumDialogBar::kStepModeField, c.step},
                                                {CLumDialogBar::kBreakpointField, c.breakpoints}};
        for (const auto& [id, expected] : fields) {
            NxDialogBarEditControl* shown = field(id);
            EXPECT_EQ(shown->GetStatusText(), expected.text) << c.name << " " << id;
            EXPECT_EQ(shown->GetStatusColour(), FromColorRef(expected.colour)) << c.name << " " << id;
            // Smoothed glyph edges blend with the background and do not match exactly, so a few
            // full-colour pixels are enough.
            EXPECT_GT(PixelsOfColour(picture, shown->geometry(), FromColorRef(expected.colour)), 3)
                << c.name << " " << id << ": the text is not painted in its colour";
        }
    }
    EXPECT_EQ(FromColorRef(0x0000FF), QColor(Qt::red)) << "\"Stopped\" is red";
    // 1.5 and 12.25 are exact in binary floating point, so the three decimals do not depend on
    // rounding.
    bar().SetElapsedTime(1.5f);
    EXPECT_EQ(field(CLumDialogBar::kTimeField)->GetStatusText(), "1.500 Sec.");
    bar().SetElapsedTime(12.25f);
    EXPECT_EQ(field(CLumDialogBar::kTimeField)->GetStatusText(), "12.250 Sec.");
    chart.SetAutoStep(1);
    bar().SetChartStatus("", 0x05, &chart);
    WriteSnapshot(&host, "ChartWindowBar_Running");
    bar().ClearElapsedTime();
    EXPECT_EQ(field(CLumDialogBar::kTimeField)->GetStatusText(), "");
    EXPECT_EQ(field(CLumDialogBar::kTimeField)->GetStatusColour(), QColor(Qt::white));
}

TEST_F(ChartWindowBarTest, FieldsShowOnlyForIndexOneAndTheDeveloperLineOnlyOnceRevealed) {
    host.show();
    const int ids[] = {CLumDialogBar::kRunStateField, CLumDialogBar::kStepModeField,
                       CLumDialogBar::kBreakpointField, CLumDialogBar::kTimeField};
    for (int id : ids)
        EXPECT_FALSE(field(id)->isVisible()) << "hidden until the chart is debugged: " << id;
    // Any value other than exactly 1 hides the fields, 2 and -1 included. The second 1 checks that
    // they come back after being hidden.
    for (int show : {1, 0, 2, 1, -1}) {
        host.ShowDebugControls(show);
        for (int id : ids)
            EXPECT_EQ(field(id)->isVisible(), show == 1) << show << " " << id;
        EXPECT_FALSE(developerLine()->isVisible());
    }

    ReleaseMouseOverBar(Qt::ControlModifier);
    EXPECT_FALSE(bar().IsDeveloperLineRevealed()) << "Ctrl alone reveals nothing";
    ReleaseMouseOverBar(Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(bar().IsDeveloperLineRevealed());
    // The index 0 keeps the status fields hidden, which shows that a revealed developer line does
    // not depend on them.
    host.ShowDebugControls(0);
    EXPECT_TRUE(developerLine()->isVisible());
    EXPECT_EQ(developerLine()->font().family(), "Courier New");
    // The status is padded to eight hex digits, and an empty block name prints as N/A.
    bar().SetChartStatus("", 0x23, nullptr);
    EXPECT_EQ(developerLine()->text(), "?BITSTAT: 0x00000023  BLOCK?: N/A");
    // The top bit is set here, so the word must be printed as unsigned.
    bar().SetChartStatus("Fill Tank", 0x80000005, nullptr);
    EXPECT_EQ(developerLine()->text(), "?BITSTAT: 0x80000005  BLOCK?: Fill Tank");
}

TEST_F(ChartWindowBarTest, HostLaysTheViewOverTheBarAndTheBarAnchorsItsRightControls) {
    host.show();
    QWidget* zoom = zoomBox();
    QWidget* link = Control<CLinkButton>(bar(), CLumDialogBar::kShortcutsLink);
    // The bar keeps its height and the view takes the rest. At 700 wide the zoom box must end at
    // 697 and the link 10 pixels before the box begins.
    for (const QSize size : {QSize(700, 100), QSize(950, 300), QSize(420, 60)}) {
        host.resize(size);
        const int barHeight = bar().height();
        EXPECT_EQ(barHeight, NxFlowchartWnd::kDefaultBarHeight);
        EXPECT_EQ(view->geometry(), QRect(0, 0, size.width(), size.height() - barHeight)) << size.width();
        EXPECT_EQ(bar().geometry(), QRect(0, size.height() - barHeight, size.width(), barHeight));
        EXPECT_EQ(zoom->x() + zoom->width(), size.width() - 3) << size.width();
        EXPECT_EQ(link->x() + link->width(), zoom->x() - 10) << size.width();
    }
    // Gaps of 2, 2, 2 and 4 follow the four fields. With the 2 at either end below, the minimum
    // width is the fields and the zoom box plus 14; the link is not counted.
    const int fields = field(1010)->width() + 2 + field(1005)->width() + 2 + field(1006)->width() + 2 +
                       field(1007)->width() + 4;
    EXPECT_EQ(bar().MinimumTrackingSize(), QSize(2 + fields + zoom->width() + 2, zoom->height() + 8));
    EXPECT_EQ(host.minimumSizeHint(), bar().MinimumTrackingSize());
}

TEST_F(ChartWindowBarTest, ShortcutsLinkShowsTheFlowchartTipsBalloon) {
    ASSERT_TRUE(ShowActive(&host));
    auto* link = Control<CLinkButton>(bar(), CLumDialogBar::kShortcutsLink);
    emit link->clicked();
    // Fatal, because the title, the message and the snapshot below all need an open balloon.
    ASSERT_NE(CurrentBalloon(), nullptr);
    EXPECT_EQ(GetBalloonTitle(), "Flowchart Tips");
    // The comparison is exact, so the leading line break, the blank lines between groups and each
    // run of spaces belong to the expected text.
    EXPECT_EQ(GetBalloonMessage(), "\nPan                      Space + Left Mouse Button\n"
                                   "\nZoom to 100%                  Z\n"
                                   "Zoom to Fit and Center   F\n"
                                   "Zoom In                             +\n"
                                   "Zoom Out                          -\n"
                                   "\nCenter on Block...          J\n"
                                   "Center on Block 0          0 or Numeric Keypad 0\n"
                                   "Move to Top Left           Numeric Keypad 7\n"
                                   "Move to Top                   Numeric Keypad 8\n"
                                   "Move to Top Right         Numeric Keypad 9\n"
                                   "Move to Left                   Numeric Keypad 4\n"
                                   "Move to Center              Numeric Keypad 5\n"
                                   "Move to Right                 Numeric Keypad 6\n"
                                   "Move to Bottom Left     Numeric Keypad 1\n"
                                   "Move to Bottom             Numeric Keypad 2\n"
                                   "Move to Bottom Right   Numeric Keypad 3\n"
                                   "\nBlock Preview            Middle-click on Block\n");
    WriteSnapshot(&host, "ChartWindowBar_Shortcuts", CurrentBalloon());
}

} // namespace
