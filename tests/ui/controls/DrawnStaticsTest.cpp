// Static texts, the caption bar, the busy bar and the lamp.

#include "DrawnControlSupport.h"

#include "ui/controls/NxBusyProgressCtrl.h"
#include "ui/controls/NxLedControl.h"
#include "ui/controls/NxStandardIcons.h"
#include "ui/controls/NxStatic.h"
#include "ui/controls/NxStaticTitleBar.h"
#include "ui/controls/NxSysColors.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include <cmath>

namespace {

// Checks static texts, the caption bar, the busy bar and the lamp by setting their properties and
// then reading getters, counting paint events or probing single pixels. Pixel tests give the
// control a fixed geometry on a shown host, because the expected coordinates follow from its size.
// Tests that count paints first let the painting caused by showing finish and only then attach a
// PaintCounter. The drawn and the native busy bar are chosen through StyleScope, which has to
// exist before the bar. The last two tests mainly produce pictures of the controls alone and of
// whole windows.
class DrawnStaticsTest : public DialogTest {};

// The same value as Qt::red, so a search for that exact colour finds text drawn with it.
constexpr NxColorRef kRed = NxRGB(255, 0, 0);

// ---- Static texts ----

TEST_F(DrawnStaticsTest, DisabledStaticIsEngravedWhateverItsColour) {
    QWidget host;
    auto* label = new NxStatic("Warnings: 3", &host);
    label->setGeometry(0, 0, 160, 24);
    ShowActive(&host);
    label->SetTextColor(kRed, true);
    // Shows first that the red text is really found while enabled; without this, its absence below
    // would prove nothing.
    EXPECT_TRUE(HasColor(Picture(label), Qt::red));

    label->setEnabled(false);
    const QImage shown = Picture(label);
    // Disabling overrides the chosen colour. The engraved look takes two colours, the grey text
    // and a light edge, and both must be present.
    EXPECT_FALSE(HasColor(shown, Qt::red));
    EXPECT_TRUE(HasColor(shown, SysColor(label, NxSysColor::GrayText)));
    EXPECT_TRUE(HasColor(shown, SysColor(label, NxSysColor::ButtonHighlight)));
}

TEST_F(DrawnStaticsTest, StaticNarrowerThanIconAndSpacingDrawsNoText) {
    struct Case {
        const char* name;
        int width;
        bool text;
    };
    // At 21 pixels, the icon (16) and the spacing (5) use up the whole width and nothing is left
    // for text. At 120 there is room.
    const Case cases[] = {{"icon + 5", 16 + 5, false}, {"wider", 120, true}};
    for (const Case& c : cases) {
        QWidget host;
        auto* label = new NxStatic("Errors: 1", &host);
        label->setGeometry(0, 0, c.width, 20);
        label->SetTextColor(kRed, false);
        label->SetStandardIcon(IDI_HAND, 16, false);
        ShowActive(&host);
        // Red is searched from column 16 onwards only, since the icon would otherwise count as
        // text.
        const QImage shown = Picture(label);
        // Right of the icon (the error icon itself is red).
        EXPECT_EQ(HasColor(shown.copy(16, 0, shown.width() - 16, shown.height()), Qt::red), c.text) << c.name;
        // The icon is drawn in either case.
        const QColor face = SysColor(label, NxSysColor::ButtonFace);
        // One pixel that differs from the face colour within the 16 x 16 icon area is enough, so
        // the check does not depend on the icon's details.
        bool iconDrawn = false;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                iconDrawn |= shown.pixelColor(x, y) != face;
        EXPECT_TRUE(iconDrawn) << c.name;
    }
}

TEST_F(DrawnStaticsTest, StaticImageIndexRepaintsOnlyWhenItChanges) {
    QWidget host;
    auto* label = new NxStatic("Step", &host);
    label->setGeometry(0, 0, 120, 20);
    label->SetImages(3144, 16, 16, NxRGB(128, 0, 128));
    ShowActive(&host);
    // Showing the window causes paints of its own. They are worked off before the counter is
    // attached, so that it starts from a quiet widget.
    ProcessEvents();
    PaintCounter paints(label);
    // The label already stands at index 0, so setting it again must not cause a paint.
    label->SetImageIndex(0);
    ProcessEvents();
    EXPECT_EQ(paints.count, 0);
    label->SetImageIndex(1);
    ProcessEvents();
    // Exactly one paint: the new index must trigger a redraw, but not several.
    EXPECT_EQ(paints.count, 1);
    EXPECT_EQ(label->GetImageIndex(), 1);
}

TEST_F(DrawnStaticsTest, StaticIconsAndStripsReplaceEachOther) {
    NxStatic label("Note");
    label.SetStandardIcon(IDI_ASTERISK, 16, false);
    ASSERT_FALSE(label.GetIcon().isNull());
    label.SetStandardIcon(IDI_APPLICATION, 16, false); // not one of the four: nothing
    EXPECT_FALSE(label.GetIcon().isNull());
    label.SetImages(3144, 16, 16, NxRGB(128, 0, 128));
    EXPECT_TRUE(label.HasImageStrip());
    EXPECT_TRUE(label.GetIcon().isNull());
    // An icon from a resource drops the strip, just as the strip dropped the standard icon before.
    label.SetIconResource(978, 16, false);
    EXPECT_FALSE(label.HasImageStrip());
    EXPECT_FALSE(label.GetIcon().isNull());
    // Resource 0 loads nothing: the counters of the build log start that way.
    label.SetIconResource(0, 16, false);
    // Resource 0 removes the icon that was there. This differs from an unsupported standard icon,
    // which leaves the present one in place.
    EXPECT_TRUE(label.GetIcon().isNull());
}

TEST_F(DrawnStaticsTest, PaletteChangeForgetsTheTextColour) {
    NxStatic label("Warnings: 0");
    label.SetTextColor(kRed, false);
    QPalette palette = label.palette();
    // The new ButtonText colour differs from the red set before, so the getter shows which of the
    // two is in force.
    palette.setColor(QPalette::ButtonText, QColor(10, 20, 30));
    label.setPalette(palette);
    // A colour set by hand does not survive a palette change. Code that needs it afterwards has to
    // set it again.
    EXPECT_EQ(label.GetTextColor(), NxRGB(10, 20, 30));
}

TEST_F(DrawnStaticsTest, FontsFromPointsBoldAndFace) {
    // The expected heights come from the screen's own resolution, so the test holds at any display
    // scaling.
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    // A point is 1/72 inch. At 96 dpi, 8 points are 10.67 pixels and give -11, 9 give -12 and 14
    // give -19. The negative sign is the Windows way of stating a character height.
    for (int points : {8, 9, 14})
        EXPECT_EQ(PointsToFontHeight(points), -static_cast<int>(std::lround(points * dpi / 72))) << points;

    NxStatic label("Mark");
    label.SetFontFace("Wingdings", 14, 1, false);
    // QFont::family returns the name asked for, so this holds even where the font is not
    // installed.
    EXPECT_EQ(label.GetControlFont().family(), "Wingdings");
    // Qt wants a positive pixel size, so the sign is turned: 14 points at 96 dpi become 19.
    EXPECT_EQ(label.GetControlFont().pixelSize(), -PointsToFontHeight(14));
    label.SetBold(true, false);
    EXPECT_EQ(label.GetControlFont().weight(), QFont::Bold);
    // Bold is set before this call so that a null font resetting the label to some default would
    // be noticed.
    label.ApplyLogFont(nullptr, false); // nothing
    EXPECT_EQ(label.GetControlFont().weight(), QFont::Bold);
}

TEST_F(DrawnStaticsTest, TitleBarBandRunsFromTwoThirdsOfTheHighlightToIt) {
    QWidget host;
    auto* bar = new NxStaticTitleBar("Compile Progress", &host);
    QPalette palette = bar->palette();
    // The highlight is fixed here, because the desktop's own would make the expected band colours
    // differ from one machine to the next.
    palette.setColor(QPalette::Highlight, QColor(0, 120, 215));
    bar->setPalette(palette);
    bar->SetIconResource(978, 32, false);
    bar->setGeometry(0, 0, 400, 40);
    ShowActive(&host);
    // Two thirds of (0, 120, 215): 120 x 2 / 3 = 80 and 215 x 2 / 3 = 143.3, cut to 143.
    EXPECT_EQ(bar->GetStartColor(), QColor(0, 80, 143));
    const QImage shown = Picture(bar);
    // Rows 24 to 27 of a 32-high bar, probed right of the text.
    const QColor expected[4] = {QColor(0, 80, 143), QColor(0, 90, 161), QColor(0, 100, 179),
                                QColor(0, 110, 197)};
    // Each row adds a quarter of the way to the highlight: 40 / 4 = 10 in green and 72 / 4 = 18 in
    // blue. The fourth row is therefore at three quarters, (0, 110, 197), and the full highlight
    // is not reached.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(shown.pixelColor(390, 24 + i), expected[i]) << "row " << i;
    const QColor face = SysColor(bar, NxSysColor::ButtonFace);
    // The rows just above and just below are plain face colour, which fixes the band at exactly
    // four rows.
    EXPECT_EQ(shown.pixelColor(390, 23), face);
    EXPECT_EQ(shown.pixelColor(390, 28), face);
}

// ---- Busy bar ----

TEST_F(DrawnStaticsTest, DrawnBusyBarStepsBackAndForthAcrossItsBlocks) {
    StyleScope classic(false);
    QWidget host;
    auto* bar = new NxBusyProgressCtrl(&host);
    bar->setGeometry(0, 0, 100, 16);
    ShowActive(&host);
    // The checks that follow concern blocks the control draws itself, so the test ends here if the
    // style has given it the native bar.
    ASSERT_FALSE(bar->IsNative());
    // Blocks stand 12 pixels apart. Eight take 96 of the 100 pixels, and the ninth counts although
    // it is cut off.
    EXPECT_EQ(bar->GetBlockCount(), 9);
    // Before the first step no block is shown; -1 makes that first step land on block 0.
    EXPECT_EQ(bar->GetPosition(), -1);

    std::vector<int> positions;
    // Steps are made by hand, without the timer. Nine lead up to 8, eight lead back to 0 and the
    // last three end at 3; the end blocks are not repeated at the turn.
    for (int i = 0; i < 20; ++i) {
        bar->Step();
        positions.push_back(bar->GetPosition());
    }
    EXPECT_EQ(positions, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3}));

    // One block drawn: from x = position x 12 + 1, 10 pixels wide.
    const QColor highlight = SysColor(bar, NxSysColor::Highlight);
    const QImage shown = Picture(bar);
    // At position 3 the block covers x 37 to 46. Pixel 47 is the gap after it, and pixel 29 lies
    // in the place of block 2, which must be empty again.
    EXPECT_EQ(shown.pixelColor(3 * 12 + 1, 8), highlight);
    EXPECT_EQ(shown.pixelColor(3 * 12 + 10, 8), highlight);
    EXPECT_NE(shown.pixelColor(3 * 12 + 11, 8), highlight);
    EXPECT_NE(shown.pixelColor(2 * 12 + 5, 8), highlight);
}

TEST_F(DrawnStaticsTest, DrawnBusyBarStoppedAtOnceShowsEveryBlock) {
    StyleScope classic(false);
    QWidget host;
    auto* bar = new NxBusyProgressCtrl(&host);
    bar->setGeometry(0, 0, 100, 16);
    ShowActive(&host);
    bar->Start();
    EXPECT_TRUE(bar->IsRunning());
    // Stopped before the timer has had a chance to run, so the full bar must come from Stop itself
    // and not from steps already made.
    bar->Stop();
    EXPECT_FALSE(bar->IsRunning());
    // Valid block indexes end at 8; the position 9, one past them, stands for a full bar.
    EXPECT_EQ(bar->GetPosition(), bar->GetBlockCount());
    const QImage shown = Picture(bar);
    const QColor highlight = SysColor(bar, NxSysColor::Highlight);
    // Column 5 of each 12-pixel step lies well inside its block. The ninth block is left out
    // because it starts at 8 x 12 + 1 = 97 and has room for a single pixel.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(shown.pixelColor(i * 12 + 5, 8), highlight) << "block " << i;
    // The last block is cut at the right edge less 2: x 97 is its last pixel.
    EXPECT_EQ(shown.pixelColor(97, 8), highlight);
    EXPECT_NE(shown.pixelColor(98, 8), highlight);
}

TEST_F(DrawnStaticsTest, DrawnBusyBarRecountsOnResizeWhileRunning) {
    StyleScope classic(false);
    QWidget host;
    auto* bar = new NxBusyProgressCtrl(&host);
    bar->setGeometry(0, 0, 100, 16);
    ShowActive(&host);
    bar->Start();
    // The window is visible, so the resize takes effect within the call and the new count can be
    // read on the next line: 200 / 12 = 16.7, rounded up to 17.
    bar->resize(200, 16);
    EXPECT_EQ(bar->GetBlockCount(), 17);
    // The timer steps it.
    QElapsedTimer timer;
    timer.start();
    // Waits for the bar's own timer and leaves as soon as it has moved on. The limit of three
    // seconds turns a timer that has stopped into a failed check instead of a hang.
    while (bar->GetPosition() < 1 && timer.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_GE(bar->GetPosition(), 1);
    bar->Stop();
}

TEST_F(DrawnStaticsTest, NativeBusyBarStopsFullAtOneHundred) {
    StyleScope themed(true);
    NxBusyProgressCtrl bar;
    ASSERT_TRUE(bar.IsNative());
    bar.Start();
    // A QProgressBar whose minimum and maximum are both 0 shows the endless busy animation.
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(bar.maximum(), 0);
    bar.Stop();
    EXPECT_EQ(bar.minimum(), 0);
    // Stop has to restore a real range, or the animation would go on; the value at the maximum
    // then shows the bar full.
    EXPECT_EQ(bar.maximum(), 100);
    EXPECT_EQ(bar.value(), 100);
}

// ---- Lamp ----

TEST_F(DrawnStaticsTest, LampNumberStartsAtThirdOrHalfOfTheDisc) {
    // One digit starts at half the width, 10 / 2 = 5. Two digits need more room and start at a
    // third, 10 / 3 = 3.3, rounded to 3.
    EXPECT_EQ(NxLedControl::TextOrigin(7, 10, 10), QPoint(5, 3));
    EXPECT_EQ(NxLedControl::TextOrigin(12, 10, 10), QPoint(3, 3));
    // Halves round up: 15 / 2 = 7.5 -> 8, 12 / 5 = 2.4 -> 2.
    EXPECT_EQ(NxLedControl::TextOrigin(0, 15, 12), QPoint(8, 3));
}

TEST_F(DrawnStaticsTest, LampStateWaitsForTheColour) {
    QWidget host;
    auto* lamp = new NxLedControl(&host);
    lamp->setGeometry(0, 0, 14, 14);
    ShowActive(&host);
    // Clears the paints caused by showing, so that the count below concerns the setters alone.
    ProcessEvents();
    PaintCounter paints(lamp);
    // A new state is only stored. The redraw comes with the colour, so setting both costs one
    // paint, and a caller has to set the colour last.
    lamp->SetState(7);
    ProcessEvents();
    EXPECT_EQ(paints.count, 0);
    lamp->SetColor(NxRGB(255, 0, 0));
    ProcessEvents();
    EXPECT_EQ(paints.count, 1);
    EXPECT_TRUE(HasColor(Picture(lamp), Qt::red));
    lamp->SetState(12);
    lamp->SetColor(NxRGB(0, 255, 0));
    // Four times larger, to see the digits' places.
    const QImage big = Picture(lamp).scaled(56, 56, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // Room for two lamps of 14 x 4 = 56 pixels with a gap of 8 between them: 56 + 8 + 56 = 120.
    QImage both(120, 56, QImage::Format_RGB32);
    both.fill(Qt::white);
    QPainter painter(&both);
    // The picture with 12 has been taken already, so the same lamp can now be changed to 7. It is
    // drawn on the left, the earlier one on the right from x = 64.
    lamp->SetState(7);
    lamp->SetColor(NxRGB(255, 0, 0));
    painter.drawImage(0, 0, Picture(lamp).scaled(56, 56, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    painter.drawImage(64, 0, big);
    // The painter has to let go of the image before the image is copied into the list.
    painter.end();
    WriteRowsSnapshot({both}, "NxLedControlZoom");
}

TEST_F(DrawnStaticsTest, StaticPicturesInEveryState) {
    for (const bool themed : {true, false}) {
        StyleScope style(themed);
        std::vector<QImage> rows;
        rows.push_back(StatesRow("NxStatic coloured", [](QWidget* parent) {
            auto* label = new NxStatic("Save to flash", parent);
            label->SetTextColor(NxRGB(0, 128, 0), false);
            label->SetBold(true, false);
            label->setMinimumSize(120, 20);
            return label;
        }));
        rows.push_back(StatesRow("NxStatic with icon", [](QWidget* parent) {
            auto* label = new NxStatic("Warnings: 2", parent);
            label->SetStandardIcon(IDI_EXCLAMATION, 16, false);
            label->setMinimumSize(120, 18);
            return label;
        }));
        rows.push_back(StatesRow("NxStaticTitleBar", [](QWidget* parent) {
            auto* bar = new NxStaticTitleBar("Compile Progress", parent);
            bar->SetIconResource(978, 32, false);
            bar->setMinimumSize(220, 36);
            return bar;
        }));
        rows.push_back(StatesRow("NxBusyProgressCtrl", [](QWidget* parent) {
            auto* bar = new NxBusyProgressCtrl(parent);
            bar->setMinimumSize(140, 18);
            // Stepping by hand moves the drawn bar on without waiting for its timer, so its
            // picture shows work under way.
            bar->Start();
            for (int i = 0; i < 4; ++i)
                bar->Step();
            return bar;
        }));
        rows.push_back(StatesRow("NxLedControl", [](QWidget* parent) {
            // StatesRow handles a single widget, so a plain one carries the sixteen lamps. It is
            // not a button, so its pressed picture is the same as the normal one; disabling it
            // reaches the lamps as its children.
            auto* lamps = new QWidget(parent);
            auto* layout = new QHBoxLayout(lamps);
            layout->setContentsMargins(0, 0, 0, 0);
            for (int bit = 0; bit < 16; ++bit) {
                auto* lamp = new NxLedControl(lamps);
                lamp->setFixedSize(18, 18);
                lamp->SetState(static_cast<uint16_t>(bit));
                // The colour follows the state, since the lamp redraws on the colour. Lamps 0, 3,
                // 6, 9, 12 and 15 are red and the others green, which shows one and two digits in
                // both colours.
                lamp->SetColor(bit % 3 ? NxRGB(0, 255, 0) : NxRGB(255, 0, 0));
                layout->addWidget(lamp);
            }
            return lamps;
        }));
        WriteRowsSnapshot(rows, themed ? "DrawnStaticsThemed" : "DrawnStaticsClassic");
    }
}

// The dress of the build's two progress windows as their windows will wear it: caption bars 32
// high (the build log's with icon 978), and the counters of the log with the warning or error
// icon from the first one on.
TEST_F(DrawnStaticsTest, ProgressWindowDressPictures) {
    QDialog progress;
    progress.setWindowTitle("Cross Reference");
    auto* layout = new QVBoxLayout(&progress);
    auto* caption = new NxStaticTitleBar("Writing the cross reference report", &progress);
    caption->SetIconResource(128, 32, false);
    caption->setFixedHeight(32);
    layout->addWidget(caption);
    auto* bar = new QProgressBar(&progress);
    bar->setValue(40);
    layout->addWidget(bar);
    layout->addWidget(new NxStatic("Chart: Powerup", &progress));
    layout->addWidget(new QPushButton("Cancel", &progress), 0, Qt::AlignHCenter);
    progress.resize(380, 150);
    ShowActive(&progress);
    // Checked once the layout has placed the widgets: the spare height of the dialog must not
    // stretch the caption.
    EXPECT_EQ(caption->height(), 32);
    WriteSnapshot(&progress, "ProgressDress");

    QDialog logging;
    logging.setWindowTitle("Compile Progress");
    auto* logLayout = new QVBoxLayout(&logging);
    auto* logCaption = new NxStaticTitleBar("Compiling strategy My Plant", &logging);
    logCaption->SetIconResource(978, 32, false);
    logCaption->setFixedHeight(32);
    logLayout->addWidget(logCaption);
    auto* log = new QListWidget(&logging);
    log->addItems({"Compiling chart Powerup", "    WARNING - Variable nTank is never used",
                   "Compiling chart Main", "    ERROR - Chart Main: block 3 has no exit"});
    logLayout->addWidget(log);
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(new NxStatic("Progress: ", &logging));
    auto* logBar = new QProgressBar(&logging);
    logBar->setValue(70);
    // The stretch of 1 gives the bar the spare width of the row and leaves the text at its natural
    // size.
    progressRow->addWidget(logBar, 1);
    logLayout->addLayout(progressRow);
    auto* errors = new NxStatic("Errors: 1", &logging);
    auto* warnings = new NxStatic("Warnings: 0", &logging);
    for (NxStatic* counter : {errors, warnings}) {
        // With resource 0 a counter starts without an icon. The minimum height of 18 already
        // leaves room for one 16 high, so the rows need not grow when it appears.
        counter->SetIconResource(0, 16, false);
        counter->setMinimumHeight(18);
        logLayout->addWidget(counter);
    }
    EXPECT_TRUE(warnings->GetIcon().isNull());
    errors->SetStandardIcon(IDI_HAND, 16, false);
    // The first warning changes text and icon together; the check before it saw this same label
    // still without an icon.
    warnings->SetText("Warnings: 1");
    warnings->SetStandardIcon(IDI_EXCLAMATION, 16, false);
    EXPECT_FALSE(warnings->GetIcon().isNull());
    logLayout->addWidget(new QPushButton("Close", &logging), 0, Qt::AlignRight);
    logging.resize(560, 340);
    ShowActive(&logging);
    EXPECT_EQ(logCaption->height(), 32);
    WriteSnapshot(&logging, "LoggingProgressDress");
}

} // namespace
