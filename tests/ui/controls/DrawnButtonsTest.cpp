// The link button, the themed push button and the expand and collapse button.

#include "DrawnControlSupport.h"

#include "ui/controls/CLinkButton.h"
#include "ui/controls/NxButtonXP.h"
#include "ui/controls/NxResizeButton.h"
#include "ui/controls/NxStandardIcons.h"
#include "ui/controls/NxSysColors.h"

#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

namespace {

// Drives three drawn buttons with keys, mouse clicks and made-up enter and leave events, then
// checks sizes, click counts, menu positions and pixels read back from a grab of the widget. A
// test usually puts the control on a host window, shows it with ShowActive, brings focus and hover
// to a known state and then probes. Where the look depends on the style, a StyleScope is opened
// before the widgets are made, so they are gone again before the previous style returns. The final
// test expects nothing of its own; it draws the controls in each state for a person to look at.
class DrawnButtonsTest : public DialogTest {};

// ---- Link button ----

TEST_F(DrawnButtonsTest, LinkButtonSizesToIconSpacingAndText) {
    CLinkButton link;
    // The link is not shown and has no layout, so the size read below can come only from the
    // setters, which must resize the widget at once.
    link.SetText("Configure");
    link.SetStandardIcon(IDI_ASTERISK, 16, false);
    const QFontMetrics metrics(link.GetUnderlinedFont());
    // Measured with the link's own underlined font, so the expected width follows whatever font
    // the machine provides.
    const int textWidth = metrics.horizontalAdvance("Configure");
    // Text + icon 16 + spacing 5 + 2 x margin 3; the larger of 16 + 4 and the text + 4.
    EXPECT_EQ(link.size(), QSize(textWidth + 21 + 6, std::max(20, metrics.height() + 4)));

    // Without an image: the text and the margins only.
    link.ClearIcon();
    // For a text 60 wide and 14 high, the icon gives 87 x 20 and its removal 66 x 18: the 21
    // pixels for icon and spacing go, and so does the minimum height of 20.
    EXPECT_EQ(link.size(), QSize(textWidth + 6, metrics.height() + 4));
}

TEST_F(DrawnButtonsTest, LinkButtonUnderMouseIsUnderlinedInHoverColourUnlessDisabled) {
    QWidget host;
    auto* link = new CLinkButton(&host);
    link->SetText("Open the manual");
    ShowActive(&host);
    // Showing the window can give the link the focus, and the real pointer may happen to rest on
    // it. Both are taken away so that the first picture is the normal look.
    link->clearFocus();
    SendLeave(link);
    const QColor hover = ToQColor(CLinkButton::kHoverColor);
    const QColor normal = ToQColor(CLinkButton::kNormalColor);

    // HasColor wants one exact match. The smoothed edges of letters are mixed colours, but the
    // inside of a stroke carries the pure text colour.
    EXPECT_TRUE(HasColor(Picture(link), normal));
    EXPECT_FALSE(HasColor(Picture(link), hover));
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);

    // The enter event is sent straight to the widget, so hovering does not depend on where the
    // real cursor is.
    SendEnter(link);
    ASSERT_TRUE(link->IsHover());
    const QImage hot = Picture(link);
    EXPECT_TRUE(HasColor(hot, hover));
    // The underline: a row of hover-coloured pixels across most of the text.
    int longestRun = 0;
    for (int y = 0; y < hot.height(); ++y) {
        // The run starts anew in each row, so pixels at the end of one row and the start of the
        // next do not add up to a false line.
        int run = 0;
        for (int x = 0; x < hot.width(); ++x) {
            run = hot.pixelColor(x, y) == hover ? run + 1 : 0;
            longestRun = std::max(longestRun, run);
        }
    }
    // Letter strokes give short runs; an underline gives a long one. On a link 100 wide, at least
    // 51 hover-coloured pixels must lie side by side.
    EXPECT_GT(longestRun, link->width() / 2);

    // No leave event is sent first: the link is disabled while still hovered, and the disabled
    // look has to win over the hover colour, as does the plain cursor over the hand.
    link->setEnabled(false);
    ProcessEvents();
    const QImage disabled = Picture(link);
    EXPECT_FALSE(HasColor(disabled, hover));
    EXPECT_FALSE(HasColor(disabled, normal));
    EXPECT_TRUE(HasColor(disabled, SysColor(link, NxSysColor::GrayText)));
    EXPECT_EQ(link->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(DrawnButtonsTest, LinkButtonClicksOnceOnSpaceAndNeverOnEnter) {
    struct Case {
        const char* name;
        std::vector<std::pair<QEvent::Type, Qt::Key>> keys;
        int clicks;
    };
    // The counts are compared exactly, so a link that clicked on the press and again on the
    // release would fail the first case with 2. The last two cases show that a release clicks only
    // when its own press came directly before it.
    const Case cases[] = {
        {"space pressed and released",
         {{QEvent::KeyPress, Qt::Key_Space}, {QEvent::KeyRelease, Qt::Key_Space}},
         1},
        {"enter pressed and released",
         {{QEvent::KeyPress, Qt::Key_Return}, {QEvent::KeyRelease, Qt::Key_Return}},
         0},
        {"space released alone", {{QEvent::KeyRelease, Qt::Key_Space}}, 0},
        {"another key between",
         {{QEvent::KeyPress, Qt::Key_Space},
          {QEvent::KeyPress, Qt::Key_A},
          {QEvent::KeyRelease, Qt::Key_Space}},
         0},
    };
    for (const Case& c : cases) {
        // Each case gets its own dialog, so a space left pressed in one case cannot complete a
        // click in the next.
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* link = new CLinkButton(&dialog);
        link->SetText("Help");
        auto* ok = new QPushButton("OK", &dialog);
        // QDialog clicks its default button when Enter comes up to it unhandled. With OK as the
        // default, a link that let Enter pass would show up in okClicks.
        ok->setDefault(true);
        layout->addWidget(link);
        layout->addWidget(ok);
        QSignalSpy clicks(link, &QAbstractButton::clicked);
        QSignalSpy okClicks(ok, &QAbstractButton::clicked);
        ShowActive(&dialog);
        link->setFocus();
        // The events go directly to the link and one by one, which allows sequences a real
        // keyboard helper would pair up, such as a release without a press.
        for (const auto& [type, key] : c.keys)
            SendKeyEvent(link, type, key);
        ProcessEvents();
        EXPECT_EQ(clicks.count(), c.clicks) << c.name;
        // Enter is taken by the link: the dialog's default button does not click either.
        EXPECT_EQ(okClicks.count(), 0) << c.name;
    }
}

TEST_F(DrawnButtonsTest, LinkButtonStripAndIconReplaceEachOther) {
    CLinkButton link;
    link.SetText("Images");
    link.SetStandardIcon(IDI_EXCLAMATION, 16, false);
    ASSERT_TRUE(link.HasIcon());
    // The strip has to drop the icon set just before. Both flags are checked, since a link holding
    // both would have two pictures for one place.
    link.SetBitmap(3144, 16, 16, NxRGB(128, 0, 128));
    EXPECT_TRUE(link.HasImageStrip());
    EXPECT_FALSE(link.HasIcon());
    // The same in the other direction: a standard icon drops the strip.
    link.SetStandardIcon(IDI_QUESTION, 16, false);
    EXPECT_TRUE(link.HasIcon());
    EXPECT_FALSE(link.HasImageStrip());
    // Ids without a standard icon change nothing.
    link.SetStandardIcon(IDI_APPLICATION, 32, false);
    // The question icon set before is still there. An id that is not supported must be ignored,
    // not treated as a request to clear the picture.
    EXPECT_TRUE(link.HasIcon());
}

// ---- Themed push button ----

TEST_F(DrawnButtonsTest, ButtonDoubleClickCountsTwiceAndHeldSpaceOnce) {
    QWidget host;
    auto* button = new NxButtonXP("Plot", &host);
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    ShowActive(&host);

    // A double click as the window system gives it: press, release, double click, release.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    // The first click counts one. The double-click event stands in for the second press, so the
    // release after it must count another; a button deaf to that event would stay at 1.
    QTest::mouseDClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 2);

    // The spy is emptied so that the keyboard part counts from zero.
    clicks.clear();
    button->setFocus();
    SendKeyEvent(button, QEvent::KeyPress, Qt::Key_Space);
    // A held key arrives as pairs of release and press marked as repeats. Three such pairs lie
    // between the real press and the real release, and none of them may click.
    for (int i = 0; i < 3; ++i) {
        SendKeyEvent(button, QEvent::KeyRelease, Qt::Key_Space, /*autoRepeat=*/true);
        SendKeyEvent(button, QEvent::KeyPress, Qt::Key_Space, /*autoRepeat=*/true);
    }
    SendKeyEvent(button, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 1);

    // The spy is not cleared here, so the expected 2 is the one click by space plus one by Enter.
    // Unlike the link button, this button does click on Enter.
    SendKeyEvent(button, QEvent::KeyPress, Qt::Key_Return);
    SendKeyEvent(button, QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 2);
}

// Records where the menu would open instead of showing it.
class MenuRecordingButton : public NxButtonXP {
public:
    using NxButtonXP::NxButtonXP;
    // One global position for each call of TrackMenu, in the order of the calls; its size also
    // tells how many menus have been asked for so far.
    std::vector<QPoint> opened;

protected:
    // Takes the place of the blocking menu loop, so the test goes on at once. Null is the answer
    // QMenu::exec gives when no action was picked.
    QAction* TrackMenu(QMenu*, const QPoint& at) override {
        opened.push_back(at);
        return nullptr;
    }
};

TEST_F(DrawnButtonsTest, ButtonMenuOpensBelowOrToTheRightAfterTheClick) {
    QWidget host;
    auto* button = new MenuRecordingButton("Plot", &host);
    QMenu menu;
    menu.addAction("Zoom");
    ShowActive(&host);
    std::vector<std::string> order;
    // The handler notes how many menus had been opened when the click arrived. A button that
    // opened its menu first would give "click:1" and "click:2" instead of "click:0" and "click:1".
    QObject::connect(button, &QAbstractButton::clicked,
                     [&] { order.push_back("click:" + std::to_string(button->opened.size())); });

    button->SetArrowIcon(&menu, /*dropBelow=*/true);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(button->opened.size(), 1u);
    // QRect's bottom is the last row inside the rectangle. On a button 30 high, bottomLeft has y
    // 29, so adding 1 gives 30, the first row below the button.
    EXPECT_EQ(button->opened[0], button->mapToGlobal(button->rect().bottomLeft() + QPoint(0, 1)));

    // Setting the same menu again with the other direction must replace the earlier placement, not
    // add a second menu.
    button->SetArrowIcon(&menu, /*dropBelow=*/false);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(button->opened.size(), 2u);
    // The right edge works in the same way: topRight is the last column inside, and one more is
    // the first column beside the button.
    EXPECT_EQ(button->opened[1], button->mapToGlobal(button->rect().topRight() + QPoint(1, 0)));
    // The click is reported before the menu opens.
    EXPECT_EQ(order, (std::vector<std::string>{"click:0", "click:1"}));
}

TEST_F(DrawnButtonsTest, ButtonMenuDismissedByAPressOnTheButtonLeavesNoClick) {
    QWidget host;
    auto* button = new NxButtonXP("Plot", &host);
    QMenu menu;
    menu.addAction("Zoom");
    button->SetArrowIcon(&menu, true);
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    ShowActive(&host);

    // While the menu is open, a press on the button closes it.
    QTimer::singleShot(50, &menu, [&] {
        QTest::mousePress(&menu, Qt::LeftButton, {},
                          menu.mapFromGlobal(button->mapToGlobal(button->rect().center())));
        // Closes the menu in case the press alone has not done so; otherwise the test would hang
        // in the menu's loop.
        menu.close();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    // Qt can pass the press that closed a popup on to the widget beneath it. Such a late press
    // gets its chance to arrive before the clicks are counted.
    ProcessEvents();
    // This one click is the one that opened the menu. The button must also not be left looking
    // pressed.
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(button->isDown());
    EXPECT_FALSE(menu.isVisible());
}

TEST_F(DrawnButtonsTest, ButtonKeepsTheDefaultLookUntilAnotherButtonIsDefault) {
    // The frame probed below belongs to the classic look, so the style is fixed before any widget
    // is made.
    StyleScope classic(false);
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* first = new NxButtonXP("OK", &dialog);
    auto* second = new NxButtonXP("Cancel", &dialog);
    auto* edit = new QLineEdit(&dialog);
    layout->addWidget(edit);
    layout->addWidget(first);
    layout->addWidget(second);
    first->setDefault(true);
    ShowActive(&dialog);
    // In a dialog, a focused push button can take over the default look. With the focus in the
    // edit field, only setDefault decides who wears the frame.
    edit->setFocus();
    ProcessEvents();
    // The classic default look is a black frame around the button.
    auto framed = [](NxButtonXP* button) {
        return Picture(button).pixelColor(0, button->height() / 2) == Qt::black;
    };
    EXPECT_TRUE(framed(first));
    EXPECT_FALSE(framed(second));
    // QDialog keeps one default button, so making the second one the default has to take the frame
    // from the first.
    second->setDefault(true);
    EXPECT_FALSE(framed(first));
    EXPECT_TRUE(framed(second));
}

TEST_F(DrawnButtonsTest, ArrowIconsAreExactTriangles) {
    // '#' black, '.' transparent; rows 0-15.
    const char* const below[16] = {
        "................", "................", "................", "................",
        "................", "................", "....#########...", ".....#######....",
        "......#####.....", ".......###......", "........#.......", "................",
        "................", "................", "................", "................"};
    const char* const right[16] = {
        "................", "................", "................", "................",
        "......#.........", "......##........", "......###.......", "......####......",
        "......#####.....", "......####......", "......###.......", "......##........",
        "......#.........", "................", "................", "................"};
    // The two pictures are mirror images across the diagonal: the lower one spans columns 4-12 and
    // rows 6-10, the right one columns 6-10 and rows 4-12.
    for (const bool dropBelow : {true, false}) {
        const QImage icon = NxButtonXP::MakeArrowIcon(dropBelow);
        ASSERT_EQ(icon.size(), QSize(16, 16));
        const char* const* expected = dropBelow ? below : right;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const QColor pixel = icon.pixelColor(x, y);
                // Black alone is not enough, since a fully transparent pixel usually has zero
                // channels too; the pixel must also be opaque.
                const bool black =
                    pixel.alpha() == 255 && pixel.red() == 0 && pixel.green() == 0 && pixel.blue() == 0;
                EXPECT_EQ(black, expected[y][x] == '#')
                    << (dropBelow ? "below" : "right") << " at " << x << "," << y;
                // A half-transparent pixel would pass as "not black" above, so the empty places
                // are also checked to be fully transparent.
                if (expected[y][x] == '.') {
                    EXPECT_EQ(pixel.alpha(), 0) << (dropBelow ? "below" : "right") << " at " << x << "," << y;
                }
            }
    }
}

TEST_F(DrawnButtonsTest, GreyCopyIsTheChannelMeanWithAlphaKept) {
    // ARGB32 stores the channels apart from the alpha. In a premultiplied format the
    // half-transparent white would not keep its 255s.
    QImage icon(4, 1, QImage::Format_ARGB32);
    icon.setPixel(0, 0, qRgba(10, 20, 30, 255));
    icon.setPixel(1, 0, qRgba(255, 255, 255, 128));
    icon.setPixel(2, 0, qRgba(0, 0, 0, 0));
    icon.setPixel(3, 0, qRgba(0, 0, 0, 255));
    const QImage grey = NxButtonXP::MakeGreyIcon(icon);
    ASSERT_FALSE(grey.isNull());
    // (10 + 20 + 30) / 3 = 20, with the alpha of 255 carried over.
    EXPECT_EQ(grey.pixel(0, 0), qRgba(20, 20, 20, 255));
    EXPECT_EQ(grey.pixel(1, 0), qRgba(254, 254, 254, 128)); // at most 254
    EXPECT_EQ(grey.pixel(2, 0), qRgba(0, 0, 0, 0));         // transparent black stays
    EXPECT_EQ(grey.pixel(3, 0), qRgba(0, 0, 0, 255));

    NxButtonXP button("Plot");
    QMenu menu;
    button.SetArrowIcon(&menu, true);
    EXPECT_TRUE(button.GetGreyIconImage().isNull()); // the arrow is monochrome
    // A coloured icon takes the arrow's place, and the grey copy is made along with it.
    button.SetIcon(icon, NxButtonXP::kIconLeft, 4, 1);
    EXPECT_FALSE(button.GetGreyIconImage().isNull());
}

// ---- Expand and collapse button ----

TEST_F(DrawnButtonsTest, ResizeButtonDrawsItsModesPictureMovedWhenPushed) {
    for (const bool themed : {true, false}) {
        StyleScope style(themed);
        QWidget host;
        auto* button = new NxResizeButton(&host);
        button->setGeometry(0, 0, 24, 22);
        ShowActive(&host);
        const QPoint offset = button->GetPictureOffset();
        // Coordinates are relative to the picture, not the button. The offset is read while the
        // button is up, so a pushed picture shows as moved against it.
        auto black = [&](const QImage& picture, int x, int y) {
            return picture.pixelColor(offset + QPoint(x, y)) == Qt::black;
        };
        // Picture 0 points down (its widest row on top), picture 1 up.
        QImage shown = Picture(button);
        EXPECT_TRUE(black(shown, 4, 3)) << themed;
        EXPECT_FALSE(black(shown, 4, 6)) << themed;
        // The two probes swap their answers between the modes: (4, 3) is black in picture 0 only
        // and (4, 6) in picture 1 only.
        button->SetMode(1);
        button->repaint();
        shown = Picture(button);
        EXPECT_FALSE(black(shown, 4, 3)) << themed;
        EXPECT_TRUE(black(shown, 4, 6)) << themed;
        // setDown changes the look without a click. The picture moves by one pixel each way, so
        // the black at (4, 6) is now at (5, 7).
        button->setDown(true);
        shown = Picture(button);
        EXPECT_TRUE(black(shown, 5, 7)) << themed;
        EXPECT_FALSE(black(shown, 4, 6)) << themed;
    }
}

TEST_F(DrawnButtonsTest, ResizeButtonFocusedWithThePointerElsewhereIsFlat) {
    for (const bool themed : {true, false}) {
        StyleScope style(themed);
        QWidget host;
        auto* button = new NxResizeButton(&host);
        button->setGeometry(0, 0, 24, 22);
        ShowActive(&host);
        // Hover is removed and focus given, so that focus is the one thing that could still cause
        // a frame.
        SendLeave(button);
        button->setFocus();
        ProcessEvents();
        ASSERT_TRUE(button->hasFocus());
        const QImage shown = Picture(button);
        const QImage picture = button->GetPicture(0);
        const QColor face = SysColor(button, NxSysColor::ButtonFace);
        const QPoint offset = button->GetPictureOffset();
        int framePixels = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                // Opaque pixels of the arrow are left out; everything else must be plain face
                // colour. One pixel of a border or of a focus rectangle is enough to fail.
                const QPoint inPicture = QPoint(x, y) - offset;
                if (picture.rect().contains(inPicture) && picture.pixelColor(inPicture).alpha() != 0)
                    continue;
                framePixels += shown.pixelColor(x, y) != face;
            }
        EXPECT_EQ(framePixels, 0) << (themed ? "themed" : "classic");

        // The focus stays, so a changed picture is due to the hover. This also shows that the
        // button does not simply look flat in any state.
        SendEnter(button);
        ProcessEvents();
        EXPECT_NE(Picture(button), shown) << (themed ? "themed hot" : "classic hot");
    }
}

TEST_F(DrawnButtonsTest, ButtonPicturesInEveryState) {
    for (const bool themed : {true, false}) {
        StyleScope style(themed);
        QMenu menu;
        menu.addAction("Zoom");
        std::vector<QImage> rows;
        // StatesRow calls the maker once for each state, so the lambda has to build a complete new
        // control on the parent it is given.
        rows.push_back(StatesRow("CLinkButton", [](QWidget* parent) {
            auto* link = new CLinkButton(parent);
            link->SetText("Open the manual");
            return link;
        }));
        rows.push_back(StatesRow("CLinkButton with icon", [](QWidget* parent) {
            auto* link = new CLinkButton(parent);
            link->SetText("More information");
            link->SetStandardIcon(IDI_ASTERISK, 16, false);
            return link;
        }));
        rows.push_back(StatesRow("NxButtonXP", [](QWidget* parent) {
            auto* button = new NxButtonXP("Apply", parent);
            button->setMinimumSize(90, 26);
            return button;
        }));
        // The menu is captured by reference. It is declared outside the rows, so it outlives the
        // buttons that point to it.
        rows.push_back(StatesRow("NxButtonXP drop-down", [&menu](QWidget* parent) {
            auto* button = new NxButtonXP("Plot", parent);
            button->setMinimumSize(90, 26);
            button->SetArrowIcon(&menu, true);
            return button;
        }));
        rows.push_back(StatesRow("NxResizeButton", [](QWidget* parent) {
            auto* button = new NxResizeButton(parent);
            button->setFixedSize(24, 22);
            return button;
        }));
        // The two styles write to different names, so the second does not replace the first.
        // Without the snapshot folder nothing is written, but the painting code has still run in
        // each state.
        WriteRowsSnapshot(rows, themed ? "DrawnButtonsThemed" : "DrawnButtonsClassic");
    }
}

} // namespace
