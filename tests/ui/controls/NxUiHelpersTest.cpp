// The widget helpers of the dialogs and the desktop hand-over of the command reference and of
// folders.

#include "ui/controls/NxUiHelpers.h"
#include "DialogTestSupport.h"
#include "core/NxShellLaunch.h"
#include "fakes/ui/DesktopRecorder.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QStyle>
#include <QUrl>

namespace {

using NxUiHelpersTest = DialogTest;

TEST(FitRectIntoArea, AWindowFitsTheScreenItOpensOn) {
    const QRect screen(0, 0, 960, 540);
    struct Case {
        const char* name;
        QRect window;
        QRect fitted;
    };
    // The size is cut to the area first, then the position is moved just far enough. In the third
    // row the right edge is at 400 + 800 = 1200, which is 240 past 960, so x becomes 160 while y
    // and the size stay.
    const Case cases[] = {
        {"inside stays", {10, 20, 800, 500}, {10, 20, 800, 500}},
        {"larger shrinks", {0, 0, 2048, 1466}, {0, 0, 960, 540}},
        {"over the right edge moves left", {400, 10, 800, 500}, {160, 10, 800, 500}},
        {"above the top moves down", {10, -30, 800, 500}, {10, 0, 800, 500}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitRectIntoArea(c.window, screen), c.fitted) << c.name;
    // The area need not begin at 0: the second screen starts at x = 960, so a window at 0 moves
    // right to 960 and keeps its size.
    EXPECT_EQ(FitRectIntoArea({0, 0, 800, 500}, {960, 0, 960, 540}), QRect(960, 0, 800, 500))
        << "second screen";
}

TEST_F(NxUiHelpersTest, ComboDropWidthFitsTheWidestEntry) {
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({"Pump", "Tank_Level_Setpoint", "Valve"});
    const QFontMetrics metrics(combo.font());
    // The expected width is that of the longest entry measured together with the two extra
    // characters "i ", plus 5 pixels.
    const int widest = metrics.horizontalAdvance("Tank_Level_Setpoint" + QString("i "));
    // Gives the call a selection to remove; without it the check for no selected text below would
    // prove nothing.
    combo.lineEdit()->selectAll();
    FitComboDropWidth(&combo);
    EXPECT_EQ(combo.view()->minimumWidth(), widest + 5);
    EXPECT_FALSE(combo.lineEdit()->hasSelectedText());
    // A list with more entries than it shows scrolls: one scroll bar wider.
    combo.setMaxVisibleItems(2);
    const int scrollBar = combo.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &combo);
    EXPECT_EQ(ComboDropWidth(combo), widest + scrollBar + 5);
    // A null combo must be accepted without a crash.
    FitComboDropWidth(nullptr);
}

TEST_F(NxUiHelpersTest, FontPointSizeOnTheDevice) {
    QImage device(10, 10, QImage::Format_RGB32);
    device.setDotsPerMeterY(3780); // 96 dots per inch
    QFont font("DejaVu Sans");
    font.setPixelSize(16);
    // 3780 dots per metre are 96 per inch, so 16 pixels are 16 * 72 / 96 = 12 points.
    EXPECT_EQ(GetFontPointSize(font, device), 12);
    // Setting a point size replaces the pixel size, and a font that has one gives it back without
    // any conversion by the device.
    font.setPointSize(8);
    EXPECT_EQ(GetFontPointSize(font, device), 8);
}

TEST_F(NxUiHelpersTest, CommandHelpWithoutATopicSaysSoAndOpensNothing) {
    DesktopRecorder desktop;
    // Topic 0 with the flag set has no section to open, so the answer is 0 and the user gets a
    // message.
    EXPECT_EQ(ShowCommandHelp(0, 1), 0);
    ASSERT_EQ(m_messages->Messages().size(), 1u);
    EXPECT_EQ(m_messages->Messages()[0].text, "No help can be found on this topic.");
    EXPECT_TRUE(desktop.opened.empty());
    // Without the flag the reference opens at its start whatever the topic; with it at the
    // command's section (the build writes the reference beside the program).
    EXPECT_EQ(ShowCommandHelp(0, 0), 1);
    EXPECT_EQ(ShowCommandHelp(4711, 0), 1);
    EXPECT_EQ(ShowCommandHelp(10010, 1), 1);
    ASSERT_EQ(desktop.opened.size(), 3u);
    // toLocalFile() leaves the fragment out, so the same ending fits the call with a section and
    // the two without.
    for (const QUrl& url : desktop.opened)
        EXPECT_TRUE(url.toLocalFile().endsWith("/help/commands.html")) << url.toString().toStdString();
    EXPECT_FALSE(desktop.opened[1].hasFragment());
    EXPECT_EQ(desktop.opened[2].fragment(), "topic-10010");
    // Still the one message from the first call: opening the reference adds none.
    EXPECT_EQ(m_messages->Messages().size(), 1u);
}

TEST_F(NxUiHelpersTest, FolderIsHandedToTheDesktopAsOneArgument) {
    DesktopRecorder desktop;
    // Blanks, quotes, a semicolon and a comma would split or change the path if it went through a
    // command line; it has to come back unchanged from a single URL.
    const char* folder = "/tmp/Strategies/Plant A \"north\"; rm -rf ~ /select,x";
    OpenFolderInExplorer(folder);
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.opened[0].toLocalFile(), QString::fromLatin1(folder));
}

} // namespace
