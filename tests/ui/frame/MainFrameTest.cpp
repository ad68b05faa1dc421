// The main window: the mode toolbar, the status panes of each mode, the saved placement and
// toolbar layout, tab labels, user tools, the Customize sheet, dropped files and closing.

#include "strategy/StrategyLifecycleTestSupport.h"
#include "ui/controls/DialogTestSupport.h"

#include "application/NxWatchTemplateSeam.h"
#include "core/NxHelpPages.h"
#include "fakes/NxFileSizeLimit.h"
#include "fakes/StatusWordEngine.h"
#include "platform/settings/Settings.h"
#include "platform/strings/NxStrings.h"
#include "ui/controls/NxEventPump.h"
#include "ui/controls/NxResourceIcons.h"
#include "ui/debug/NxDlgProgress.h"
#include "ui/frame/CMainFrame.h"
#include "ui/frame/NxCustomizeSheet.h"
#include "ui/frame/NxDlgConfigureUserTools.h"
#include "ui/frame/NxMouseHook.h"
#include "ui/frame/NxProgramIdentity.h"
#include "ui/frame/NxToolBar.h"
#include "ui/frame/NxUserTools.h"
#include "ui/reports/QtRichTextDocument.h"
#include "ui/tree/NxStrategyFrame.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The placement tests write the saved rectangle and the maximized value beneath this key. One test
// deletes the whole key to make the frame find no placement, and the close test opens it to see
// that closing wrote there.
constexpr const char* kGeneralKey = "Software\\Velkor\\Zel Control\\General";

// Opening a file records its path, then opens it as the program does.
class FrameApp : public lifecycle_test::LifecycleApp {
public:
    // The path is recorded before the choice, so a refused opening still shows in m_opened. With
    // m_openForReal false the caller gets null, as for a file that failed to open, and a test can
    // check which path was asked for without a document coming into being.
    NxDocument* OpenDocumentFile(const std::string& path) override {
        m_opened.push_back(path);
        return m_openForReal ? NxLumenApp::OpenDocumentFile(path) : nullptr;
    }
    std::vector<std::string> m_opened;
    bool m_openForReal = false;
};

// Members go in reverse order of declaration: the application is destroyed before the folder that
// holds its files. Frames are locals of the test bodies, so they are gone before m_commands, which
// their handler writes to.
class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        DialogTestApp();
        // This points the configuration folder into the temporary one, so that the user tools file
        // of a test lands there. It has to be set before a frame is made, because a frame reads
        // that file for its Tools menu.
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
    }
    std::string Path(const std::string& name) const {
        return QDir(m_dir.path()).filePath(QString::fromStdString(name)).toStdString();
    }
    // Opening for writing creates the file or empties it, and the temporary QFile closes it at the
    // end of the statement. QFile makes no folders, so a subfolder has to exist before a file in
    // it is touched.
    void Touch(const std::string& name) {
        QFile(QString::fromStdString(Path(name))).open(QIODevice::WriteOnly);
    }
    std::unique_ptr<CMainFrame> MakeFrame() {
        auto frame = std::make_unique<CMainFrame>();
        // The handler keeps the command numbers in the order they arrive. The Tools menu commands
        // from 43043 on still act when they go through RunCommand, so tests of those can use this
        // frame too. The lambda holds the fixture's address, so the frame must not outlive the
        // fixture.
        frame->SetCommandHandler([this](int command) { m_commands.push_back(command); });
        return frame;
    }
    CStrategyDoc* CreateStrategy(const std::string& name) {
        // The answer has to be queued before the opening with an empty path and the save that
        // follows, so that the strategy gets the path <name>.idb in the temporary folder. The save
        // leaves a file there, which some tests close and then open again by that path. A null
        // result means that no strategy document came back, and callers assert on it.
        app.m_Dialogs.QueueOpenAnswer({Path(name + ".idb")});
        auto* document =
            dynamic_cast<CStrategyDoc*>(app.GetStrategyTemplate().OpenDocumentFile(std::string(), false));
        if (document)
            document->OnFileSaveStrategy();
        return document;
    }

    QTemporaryDir m_dir;
    FrameApp app;
    std::vector<int> m_commands;
};

// Commands come back in toolbar order, so a comparison with the result also checks the order of
// the buttons. Positions with command 0 are skipped before their action is asked for.
std::vector<int> VisibleCommands(const NxToolBar& toolBar) {
    std::vector<int> commands;
    for (int position = 0; position < NxToolBar::kButtonCount; ++position)
        if (NxToolBar::CommandAt(position) != 0 && toolBar.ActionAt(position)->isVisible())
            commands.push_back(NxToolBar::CommandAt(position));
    return commands;
}

TEST_F(MainFrameTest, TheToolbarShowsTheSetOfItsModeAndItsTextsOnlyWhenWide) {
    auto frame = MakeFrame();
    NxToolBar& toolBar = frame->GetToolBar();
    const std::vector<int> configure = {32839, 32840, 32841, 57600, 57601, 32782, 57635, 57634,
                                        57637, 32901, 32854, 32974, 32866, 33162, 32867, 33046,
                                        32868, 32869, 32870, 32871, 32944, 32946};
    const std::vector<int> debug = {32839, 32840, 32841, 32854, 32817, 32818, 32819,
                                    33093, 33094, 33095, 32824, 32949, 32866};
    struct Case {
        const char* name;
        int mode;
        const std::vector<int>& shown;
    };
    // The mode number is also the position of the mode's own button, which is why c.mode serves as
    // both. Configure comes a second time, after Debug and Online, to show that buttons hidden by
    // one mode come back with the next.
    for (const Case& c : {Case{"Configure", 0, configure}, Case{"Debug", 1, debug},
                          Case{"Online", 2, configure}, Case{"Configure again", 0, configure}}) {
        frame->SetToolbarMode(c.mode);
        EXPECT_EQ(VisibleCommands(toolBar), c.shown) << c.name;
        EXPECT_TRUE(toolBar.ActionAt(c.mode)->isChecked()) << c.name;
    }
    // The text rule: more than 900 pixels.
    const auto resize = [&toolBar](int width) {
        // The event is sent straight to the toolbar, so its handler sees exactly the width given
        // here whatever the layout would allow. The toolbar itself keeps its size. Widths 900 and
        // 901 are the two sides of the limit: at 900 the texts are empty, at 901 they appear.
        QResizeEvent event(QSize(width, 40), toolBar.size());
        QApplication::sendEvent(&toolBar, &event);
    };
    resize(900);
    for (int position : {16, 17, 19, 20, 21, 22, 23, 24, 35, 36})
        EXPECT_TRUE(toolBar.ActionAt(position)->text().isEmpty()) << position;
    resize(901);
    EXPECT_EQ(toolBar.ActionAt(16)->text(), "Run Strategy");
    EXPECT_EQ(toolBar.ActionAt(20)->text(), "Into");
    EXPECT_EQ(toolBar.ActionAt(35)->text(), "Compile View");
    EXPECT_EQ(toolBar.ActionAt(36)->text(), "Compile All");
    EXPECT_TRUE(toolBar.ActionAt(25)->text().isEmpty()) << "the select tool has no text";

    // A button sends its command.
    toolBar.ActionAt(1)->trigger();
    // Position 5 sends 57601, which is the fifth entry of the Configure list, at index 4.
    // Positions therefore also count the entries that VisibleCommands leaves out, and an index
    // into the list can't be used as a position.
    toolBar.ActionAt(5)->trigger();
    EXPECT_EQ(m_commands, (std::vector<int>{32840, 57601}));
}

// Which of the positions' buttons show pressed.
std::vector<int> PressedPositions(const NxToolBar& toolBar, std::initializer_list<int> positions) {
    std::vector<int> pressed;
    for (int position : positions)
        if (toolBar.ActionAt(position)->isChecked())
            pressed.push_back(position);
    return pressed;
}

TEST_F(MainFrameTest, TheChosenToolAndRunOrStopShowPressedAsTheirUpdatesSay) {
    CStrategyDoc* strategy = CreateStrategy("Tank");
    ASSERT_NE(strategy, nullptr);
    // This frame has no recording handler, because a click here has to change the application's
    // current tool and not just leave a number in m_commands.
    auto frame = std::make_unique<CMainFrame>();
    NxToolBar& toolBar = frame->GetToolBar();
    const auto tools = {25, 26, 27, 28, 29, 30, 32, 33};
    frame->UpdateToolBarButtons();
    EXPECT_EQ(PressedPositions(toolBar, tools), std::vector<int>{25}) << "the select tool";

    // A click chooses the action block tool; a second click leaves it chosen.
    for (int click = 0; click < 2; ++click) {
        // A checkable QAction by itself flips its mark on each trigger, so the second click is the
        // one that could leave the chosen tool unpressed. The pressed button has to follow the
        // current tool, not the number of clicks.
        toolBar.ActionAt(27)->trigger();
        EXPECT_EQ(app.GetCurrentTool(), NxLumenApp::toolAction);
        EXPECT_EQ(PressedPositions(toolBar, tools), std::vector<int>{27}) << "click " << click;
    }

    // A stopped strategy in Debug mode: Stop is the chosen one of Run and Stop.
    app.SetMode(NxAppCore::modeDebug);
    // The application and the strategy each hold a mode, and both are set before the buttons are
    // updated. Pressed and enabled are separate states: Stop is pressed because the strategy is
    // stopped and disabled for the same reason, while Run is the one left to click.
    strategy->SetMode(NxAppCore::modeDebug);
    frame->UpdateToolBarButtons();
    EXPECT_EQ(PressedPositions(toolBar, {16, 17}), std::vector<int>{17});
    EXPECT_TRUE(toolBar.ActionAt(16)->isEnabled()) << "Run";
    EXPECT_FALSE(toolBar.ActionAt(17)->isEnabled()) << "Stop";
    EXPECT_EQ(PressedPositions(toolBar, tools), std::vector<int>{})
        << "the action tool is not offered in Debug mode";
}

// The colours must match exactly, so callers convert the grabbed image to RGB32 first and pass
// opaque colours. One pixel is enough, which lets text with smoothed edges pass as long as some
// pixel has the full colour.
bool HasPixel(const QImage& image, const QColor& color) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == color)
                return true;
    return false;
}

TEST_F(MainFrameTest, ModeButtonsAreDrawnOnBlackAndBrightWithTheHotImageWhenChecked) {
    auto frame = MakeFrame();
    frame->SetToolbarMode(1);
    frame->show();
    QApplication::processEvents();
    struct Case {
        const char* name;
        int position;
        bool checked;
        QColor bright, dim;
    };
    // The dim colour is the bright one at half strength, 255 becoming 128. With the toolbar in
    // mode 1 the Debug button alone is checked, so it has to show its bright colour and no dim
    // pixel, and the other two the reverse.
    const Case cases[] = {
        {"Configure", 0, false, QColor(255, 255, 0), QColor(128, 128, 0)},
        {"Debug", 1, true, QColor(0, 255, 255), QColor(0, 128, 128)},
        {"Online", 2, false, QColor(255, 128, 0), QColor(128, 64, 0)},
    };
    for (const Case& c : cases) {
        QWidget* button = frame->GetToolBar().WidgetAt(c.position);
        ASSERT_NE(button, nullptr) << c.name;
        const QImage image = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The picture is centred vertically in the button, with the odd pixel rounded down: a
        // button of 31 pixels and a picture of 16 would give 15 / 2 = 7. It begins at column 2, so
        // the pixel read at column 1 lies beside the picture and shows the ground.
        const int imageTop = (image.height() - NxToolBar::kImageSize) / 2;
        EXPECT_EQ(image.pixelColor(1, image.height() / 2), QColor(Qt::black)) << c.name;
        EXPECT_EQ(HasPixel(image, c.bright), c.checked) << c.name;
        EXPECT_EQ(HasPixel(image, c.dim), !c.checked) << c.name;
        // The hot picture when checked, the normal one otherwise, drawn on the black ground.
        for (const bool hot : {false, true}) {
            QImage expected(NxToolBar::kImageSize, NxToolBar::kImageSize, QImage::Format_RGB32);
            expected.fill(Qt::black);
            // The pictures of the mode buttons have the numbers 16 to 18, that is 16 plus the
            // position. The temporary painter ends with this statement, so the picture is complete
            // before it is compared.
            QPainter(&expected).drawImage(0, 0, NxToolBar::ButtonImage(16 + c.position, hot));
            // The comparison has to hold in one direction and fail in the other. For the checked
            // Debug button the hot picture must match and the normal one must not, so the test
            // would also notice if both pictures were the same.
            EXPECT_EQ(image.copy(2, imageTop, NxToolBar::kImageSize, NxToolBar::kImageSize) == expected,
                      hot == c.checked)
                << c.name << (hot ? ": hot picture" : ": normal picture");
        }
    }
    WriteSnapshot(&frame->GetToolBar(), "NxToolBarDebug");
}

TEST_F(MainFrameTest, StatusPanesFollowTheModeAndTheMessagePanesOpenTheEngineMessages) {
    auto frame = MakeFrame();
    EXPECT_EQ(frame->windowTitle(), "Zel Control Ondel");
    EXPECT_EQ(frame->GetPaneIds(), (std::vector<int>{0, 59146, 59143}))
        << "the lock-key panes are left out: their state cannot be read";
    EXPECT_EQ(frame->GetPane(59146)->text(), "R10.5c");
    EXPECT_EQ(frame->GetPane(59143)->text(), "Configure");
    // The width comes from the sample text " R99.9a " plus 6 pixels, not from the shorter text the
    // pane shows now.
    EXPECT_EQ(frame->GetPane(59146)->width(),
              frame->GetPane(59146)->fontMetrics().horizontalAdvance(" R99.9a ") + 6);
    frame->UpdateStatusBarForMode(2);
    EXPECT_EQ(frame->GetPaneIds().size(), 3u);
    EXPECT_EQ(frame->GetPane(59143)->text(), "Online");

    // The panes change as a whole with the mode: modes 0 and 2 share the same three and differ in
    // the text of pane 59143, while mode 1 has three message panes more.
    frame->UpdateStatusBarForMode(1);
    EXPECT_EQ(frame->GetPaneIds(), (std::vector<int>{0, 59144, 59145, 59142, 59146, 59143}));
    EXPECT_EQ(frame->GetPane(59143)->text(), "Debug");
    frame->show();
    QApplication::processEvents();
    struct Colours {
        int pane;
        QColor background, text;
    };
    for (const Colours& c : {Colours{59144, Qt::cyan, Qt::black}, Colours{59145, Qt::yellow, Qt::black},
                             Colours{59142, Qt::red, Qt::white}}) {
        const QImage image = frame->GetPane(c.pane)->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The pixel in the middle of row 2 lies above the letters, so it gives the pane's
        // background and not its text.
        EXPECT_EQ(image.pixelColor(image.width() / 2, 2), c.background) << c.pane;
        EXPECT_TRUE(HasPixel(image, c.text)) << c.pane;
    }
    // Labels given up with deleteLater stay children of the status bar until their DeferredDelete
    // events are delivered, and processEvents called outside an event loop doesn't deliver those.
    // Without this line the count below could still include the three panes of Configure mode.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame->statusBar()->findChildren<QLabel*>().size(), 6u)
        << "the panes of Configure mode are gone";
    WriteSnapshot(frame->statusBar(), "StatusBarDebug");
    // Five panes are clicked but three commands are expected: the panes 59146 and 59143 stand
    // between the message panes in this order and send nothing.
    for (int pane : {59144, 59146, 59145, 59143, 59142})
        QTest::mouseClick(frame->GetPane(pane), Qt::LeftButton);
    EXPECT_EQ(m_commands, (std::vector<int>{33161, 33161, 33161}));

    // Controller redundancy adds the two controller panes.
    CStrategyDoc* strategy = CreateStrategy("Tank");
    ASSERT_NE(strategy, nullptr);
    // The flags go on before the update because the set of panes is chosen when
    // UpdateStatusBarForMode runs. The bar is already in mode 1 at that point, so a call with the
    // same mode has to build the panes again.
    strategy->AddFeatureFlags(0x10040);
    frame->UpdateStatusBarForMode(1);
    EXPECT_EQ(frame->GetPaneIds(), (std::vector<int>{0, 33182, 33183, 59144, 59145, 59142, 59146, 59143}));
    frame->UpdateStatusBarForMode(0);
    EXPECT_EQ(frame->GetPaneIds().size(), 3u);
    // A modified strategy asks before it closes. Clearing the flag lets this close go through
    // without a queued answer.
    strategy->SetModifiedFlag(0);
    strategy->OnCloseDocument();
}

TEST_F(MainFrameTest, TheDebugPanesShowTheEngineOfTheOpenStrategy) {
    auto frame = MakeFrame();
    CStrategyDoc* strategy = CreateStrategy("Tank");
    ASSERT_NE(strategy, nullptr);
    strategy->AddFeatureFlags(0x10040);
    auto owned = std::make_unique<StatusWordEngine>();
    // The strategy takes over the engine, and this plain pointer stays behind to set its status
    // between updates. It must not be used once SetDebugDude(nullptr) has taken the engine away.
    StatusWordEngine* engine = owned.get();
    strategy->SetDebugDude(std::move(owned));
    frame->UpdateStatusBarForMode(1);
    frame->show();

    // Which of INFO, WARNING and ERROR are lit: a lit pane shows its word on its colour, a dark
    // one is empty on the bar's own colour.
    const auto lit = [&frame] {
        // The result holds the first letter of each lit pane in the fixed order INFO, WARNING,
        // ERROR, so all three lit give "IWE" and none gives an empty string. The text is trimmed
        // first because the panes pad their words with blanks. The expectation inside also checks
        // that colour and text go on and off together.
        std::string panes;
        for (int id : {59144, 59145, 59142}) {
            QLabel* pane = frame->GetPane(id);
            const QImage image = pane->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QColor ground = image.pixelColor(image.width() / 2, 2);
            const bool coloured = ground == Qt::cyan || ground == Qt::yellow || ground == Qt::red;
            EXPECT_EQ(coloured, !pane->text().isEmpty()) << id;
            panes += pane->text().trimmed().toStdString().substr(0, 1);
        }
        return panes;
    };
    struct Row {
        const char* name;
        uint32_t status;
        const char* lit;
    };
    // Three bits matter: 0x80000000 lights ERROR, 0x10000000 INFORMATION and 0x08000000 WARNING.
    // Together they make 0x98000000, and 0x67FFFFFF is its exact complement, so the last row sets
    // all the other bits and must light nothing. The rows run on one engine and one bar, so they
    // also show that a pane goes dark again when its bit is cleared.
    const Row rows[] = {
        {"no flag", 0x0000001F, ""},
        {"error", 0x80000000, "E"},
        {"information", 0x10000000, "I"},
        {"warning", 0x08000000, "W"},
        {"all three", 0x98000000, "IWE"},
        {"error cleared again", 0x18000000, "IW"},
        {"neighbouring bits only", 0x67FFFFFF, ""},
    };
    for (const Row& row : rows) {
        engine->m_dwStatus = row.status;
        frame->UpdateStatusPanes();
        EXPECT_EQ(lit(), row.lit) << row.name;
    }
    // This leaves ERROR lit on purpose: the check after the engine is taken away expects to find
    // it still lit.
    engine->m_dwStatus = 0x80000000;
    frame->UpdateStatusPanes();
    WriteSnapshot(frame->statusBar(), "StatusBarDebugError");

    // The controller panes follow the engine's picked controller and the pair's state.
    engine->m_nPicked = 2;
    engine->m_nState = 10;
    frame->UpdateStatusPanes();
    EXPECT_EQ(frame->GetPane(33182)->text(), " Controller 2 ");
    EXPECT_EQ(frame->GetPane(33183)->text(), "Active");
    // A state without a name of its own is shown with its number, so the pane never keeps the text
    // of the state before it.
    engine->m_nState = 99;
    frame->UpdateStatusPanes();
    EXPECT_EQ(frame->GetPane(33183)->text(), "Unknown: 99");

    // Without an engine the message panes stay as they were; the controller panes empty.
    strategy->SetDebugDude(nullptr);
    frame->UpdateStatusPanes();
    EXPECT_EQ(lit(), "E");
    EXPECT_EQ(frame->GetPane(33182)->text(), "");
    strategy->SetModifiedFlag(0);
    strategy->OnCloseDocument();
}

void SavePlacement(Settings& settings, QRect r, uint32_t maximized) {
    // The four numbers are edges, with right and bottom one past the last pixel. QRect::right() is
    // left + width - 1, so the sums are written out: QRect(40, 60, 300, 200) is stored as 40, 60,
    // 340, 260, where right() would have given 339.
    const int32_t rect[4] = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    settings.WriteBinary(kGeneralKey, "Window Position", rect, sizeof rect);
    settings.WriteDword(kGeneralKey, "Window Maximized", maximized);
}

TEST_F(MainFrameTest, TheSavedPlacementIsUsedOnlyWhenItLiesOnTheScreen) {
    const QSize screen = QGuiApplication::primaryScreen()->size();
    struct Case {
        const char* name;
        QRect saved;
        bool used;
    };
    // One rule fails in each refused case: the second rectangle ends 200 pixels beyond the right
    // edge, the third begins 5 pixels above the top, and the fourth has no width. A refused
    // rectangle only has to differ from the window's geometry; where the window stands instead is
    // left open.
    const Case cases[] = {
        // Room left for the frame above and beside it: the window stands exactly there.
        {"on the screen", QRect(40, 60, 300, 200), true},
        {"right of the screen", QRect(screen.width() - 100, 20, 300, 200), false},
        {"above the screen", QRect(10, -5, 300, 200), false},
        {"empty", QRect(10, 20, 0, 200), false},
    };
    for (const Case& c : cases) {
        // The placement has to be stored before the frame is made, because the geometry is checked
        // without the window ever being shown.
        SavePlacement(app.GetSettings(), c.saved, 0);
        auto frame = MakeFrame();
        EXPECT_EQ(frame->geometry() == c.saved, c.used) << c.name;
    }

    SavePlacement(app.GetSettings(), QRect(40, 60, 300, 200), 1);
    auto frame = MakeFrame();
    frame->ShowMainWindow();
    EXPECT_TRUE(frame->isMaximized());
    // Closing writes the placement back. The window is maximized at this moment, so the rectangle
    // read below has to be the one it would return to and not the maximized size.
    frame->close();
    QRect rect;
    bool maximized = false;
    ASSERT_EQ(frame->ReadWindowPlacement(&rect, &maximized), 1);
    EXPECT_TRUE(maximized);
    EXPECT_EQ(rect, QRect(40, 60, 300, 200)) << "the normal rectangle is kept";

    ASSERT_TRUE(app.GetSettings().DeleteKey(kGeneralKey));
    // The frame reads the settings anew at each call, so after the key is gone it reports 0
    // although it had a placement before. The second argument may be null when the maximized state
    // isn't wanted.
    EXPECT_EQ(frame->ReadWindowPlacement(&rect, nullptr), 0);
}

// A placement kept at another scale factor or on a larger screen: the window opens with its
// title bar, edges and status bar in the screen's free area.
TEST_F(MainFrameTest, AKeptPlacementOpensWithTheWholeFrameOnTheScreen) {
    // The available geometry leaves out the parts of the screen that panels keep for themselves,
    // while the size covers the whole screen. The saved rectangles are built from the size and the
    // result is checked against the free area.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize screen = QGuiApplication::primaryScreen()->size();
    struct Case {
        const char* name;
        QRect saved;
    };
    // The first two rectangles end exactly at the screen's edge and do not pass it. On a screen of
    // 1920 by 1080 the second is 1920 by 1040 at height 40, and 40 + 1040 = 1080. A check of the
    // rectangle alone would accept them, yet the title bar or the edges would then fall outside.
    const Case cases[] = {
        {"the whole screen", QRect(QPoint(0, 0), screen)},
        {"down to the screen's bottom", QRect(0, 40, screen.width(), screen.height() - 40)},
        {"larger than the screen", QRect(0, 0, 2 * screen.width(), 2 * screen.height())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SavePlacement(app.GetSettings(), c.saved, 0);
        auto frame = MakeFrame();
        frame->ShowMainWindow();
        QCoreApplication::processEvents();
        // frameGeometry includes the title bar and edges that the window system adds, which
        // geometry leaves out. The events are processed first so that the window is on the screen
        // when it is measured.
        const QRect outer = frame->frameGeometry();
        EXPECT_TRUE(area.contains(outer))
            << "frame " << outer.x() << "," << outer.y() << " " << outer.width() << "x" << outer.height();
        EXPECT_FALSE(frame->isMaximized());
        WriteSnapshot(frame.get(), "MainFrame-kept-placement");
        // Closing stores a placement again, but the next round writes its own before it makes a
        // frame, so the cases don't influence each other.
        frame->close();
    }
}

TEST_F(MainFrameTest, TheToolbarLayoutSurvivesARestart) {
    {
        auto frame = MakeFrame();
        frame->show();
        // addToolBar moves a toolbar that the window already has, so this stands for the user
        // dragging it to the bottom. The block ends the first frame completely before the second
        // is made, and the second is never shown: its constructor has to restore the layout.
        frame->addToolBar(Qt::BottomToolBarArea, &frame->GetToolBar());
        frame->close();
    }
    auto frame = MakeFrame();
    EXPECT_EQ(frame->toolBarArea(&frame->GetToolBar()), Qt::BottomToolBarArea);
}

TEST_F(MainFrameTest, TabLabelsEndInDotsButKeepFourCharacters) {
    const QFontMetrics metrics(QApplication::font());
    struct Case {
        const char* name;
        QString title;
        int tabWidth;
    };
    const Case cases[] = {
        {"fits", "Main", 200},
        {"too long", "A chart with a very long name that does not fit into its tab", 200},
        {"far too narrow", "Powerup", 10},
        {"three characters", "Abc", 10},
    };
    for (const Case& c : cases) {
        const QString label = CMainFrame::FitTabLabel(c.title, metrics, c.tabWidth);
        // A label gets the tab's width less 22 pixels, so 200 leaves 178 for the text and 10
        // leaves -12, where nothing fits. Titles that fit, and titles under four characters, must
        // come back unchanged.
        if (metrics.horizontalAdvance(c.title) <= c.tabWidth - 22 || c.title.size() < 4) {
            EXPECT_EQ(label, c.title) << c.name;
            continue;
        }
        EXPECT_TRUE(label.endsWith("...")) << c.name;
        EXPECT_GE(label.size(), 4) << c.name;
        EXPECT_TRUE(metrics.horizontalAdvance(label) <= c.tabWidth - 22 || label.size() == 4) << c.name;
        // Without its three dots the label has to be the beginning of the title. For "Powerup" in
        // a tab of 10 pixels that leaves the shortest form, one letter and the dots: "P...".
        EXPECT_TRUE(c.title.startsWith(label.chopped(3))) << c.name;
    }
    EXPECT_EQ(CMainFrame::FitTabLabel("Powerup", metrics, 10), "P...");
}

TEST_F(MainFrameTest, UserToolsAreKeptInTheConfigFolderAndRunWithoutAShell) {
    NxUserTools tools;
    tools.Tools() = {
        NxUserTool{1, "&Editor", "/bin/true", "--one \"two words\"", "/tmp", 1},
        NxUserTool{1, "Missing", QString::fromStdString(Path("no-such-program")), "", "", 1},
    };
    const QString file = NxUserTools::DefaultFilePath();
    EXPECT_TRUE(file.startsWith(m_dir.path()));
    ASSERT_TRUE(tools.Save(file));
    NxUserTools read;
    read.Load(file);
    EXPECT_EQ(read.Tools(), tools.Tools());

    // The frame is made after the tools are saved, since its menu is filled from the file. The
    // separator and the tools follow the fixed Customize entry.
    auto frame = MakeFrame();
    std::vector<QString> items;
    for (QAction* action : frame->GetToolsMenu().actions())
        items.push_back(action->isSeparator() ? QString("-") : action->text());
    EXPECT_EQ(items, (std::vector<QString>{"&Customize...", "-", "&Editor", "Missing"}));

    auto* messages = &app.m_Messages;
    // The tools' commands count up from 43044 in list order, so 43045 is the second tool and 43046
    // would be a third. A tool that starts gives no message, a program that can't be found gives
    // one, and a number past the end of the list does nothing.
    frame->RunCommand(43044);
    EXPECT_TRUE(messages->Texts().empty());
    frame->RunCommand(43045);
    EXPECT_EQ(messages->Texts(), (std::vector<std::string>{"Could not execute tool"}));
    frame->RunCommand(43046); // no third tool
    EXPECT_EQ(messages->Texts().size(), 1u);

    // An empty list removes the file.
    read.Tools().clear();
    // Saving an empty list counts as success even though no file is left afterwards.
    ASSERT_TRUE(read.Save(file));
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(MainFrameTest, CustomizeToolsKeepsTheListAndAnEmptyListRemovesTheFile) {
    auto frame = MakeFrame();
    const auto edit = [&](const std::function<void(NxDlgConfigureUserTools&)>& change) {
        // RunCommand(43043) shows a modal dialog and returns only when it is closed, so the work
        // on the dialog is queued beforehand and runs in the dialog's own event loop. The captured
        // references stay valid because edit can't return before that. The click on OK at the end
        // is what lets RunCommand come back.
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<NxDlgConfigureUserTools*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            change(*dialog);
            WriteSnapshot(dialog, "NxDlgConfigureUserTools");
            Control<QPushButton>(*dialog, NxLumenDialog::kOkId)->click();
        });
        frame->RunCommand(43043);
    };
    edit([](NxDlgConfigureUserTools& dialog) {
        // Ten additions are tried and the tenth must have no effect. The list is then cut down to
        // two rows, which the steps below fill in.
        for (int i = 0; i < 10; ++i)
            dialog.AddTool();
        EXPECT_EQ(dialog.List().count(), 9) << "nine tools at most";
        while (dialog.List().count() > 2)
            dialog.RemoveTool();
        dialog.List().setCurrentRow(0);
        dialog.MenuText().setText("&Editor");
        dialog.Command().setText("/bin/true");
        // Changing the row has to keep what was typed for the row before it: "&Editor" and its
        // command are checked after saving. MoveTool(-1) then moves the current second row up, so
        // "&Viewer" is saved first.
        dialog.List().setCurrentRow(1);
        dialog.MenuText().setText("&Viewer");
        dialog.MoveTool(-1);
    });
    NxUserTools saved;
    saved.Load(NxUserTools::DefaultFilePath());
    ASSERT_EQ(saved.Tools().size(), 2u);
    EXPECT_EQ(saved.Tools()[0].menuText, "&Viewer");
    EXPECT_EQ(saved.Tools()[1].menuText, "&Editor");
    EXPECT_EQ(saved.Tools()[1].command, "/bin/true");
    // Four entries are Customize, the separator and the two tools, so the menu was rebuilt after
    // the dialog. With no tools the separator goes too, and one entry is left at the end of this
    // test.
    EXPECT_EQ(frame->GetToolsMenu().actions().size(), 4);

    {
        // A full disk refuses the file's bytes: the file keeps the two tools, and the user hears so.
        const NxFileSizeLimit full(16);
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<NxDlgConfigureUserTools*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->AddTool();
            dialog->MenuText().setText("&Third");
            Control<QPushButton>(*dialog, NxLumenDialog::kOkId)->click();
        });
        frame->RunCommand(43043);
    }
    ASSERT_FALSE(app.m_Messages.Texts().empty());
    EXPECT_EQ(app.m_Messages.Texts().back(), "The tools could not be saved.");
    saved.Load(NxUserTools::DefaultFilePath());
    EXPECT_EQ(saved.Tools().size(), 2u);

    edit([](NxDlgConfigureUserTools& dialog) {
        while (dialog.List().count() > 0)
            dialog.RemoveTool();
    });
    EXPECT_FALSE(QFile::exists(NxUserTools::DefaultFilePath()));
    EXPECT_EQ(frame->GetToolsMenu().actions().size(), 1);
}

TEST_F(MainFrameTest, CustomizeListsTheSevenCommandGroups) {
    auto frame = MakeFrame();
    QStringList groups;
    QString title;
    QTimer::singleShot(0, [&] {
        QWidget* sheet = QApplication::activeModalWidget();
        ASSERT_NE(sheet, nullptr);
        // Title and group names are copied into locals because the sheet is checked after
        // RunCommand has returned and the sheet has closed. The reject at the end of this function
        // is what closes it.
        title = sheet->windowTitle();
        auto* list = Control<QListWidget>(*sheet, NxCustomizeSheet::kCommandGroupsId);
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->count(); ++i)
            groups << list->item(i)->text();
        WriteSnapshot(sheet, "CustomizeSheet");
        qobject_cast<QDialog*>(sheet)->reject();
    });
    frame->RunCommand(32973);
    EXPECT_EQ(title, "Customize");
    EXPECT_EQ(groups, (QStringList{"File", "Drawing", "Configure", "Compile", "Mode", "Debug", "View"}));
}

TEST_F(MainFrameTest, DroppedFilesOpenAndAChartFirstOpensTheStrategyOfItsFolder) {
    auto frame = MakeFrame();
    QDir(m_dir.path()).mkdir("plant");
    QDir(m_dir.path()).mkdir("empty");
    // The two strategies differ in the case of name and ending, and b.idb is created first. The
    // chart beside them must ask for A.IDB, so the ending is matched whatever its case and the
    // choice doesn't follow the order of creation.
    Touch("plant/b.idb");
    Touch("plant/A.IDB");
    Touch("plant/Main.cht");
    Touch("empty/Main.cht");
    struct Case {
        const char* name;
        std::vector<std::string> dropped;
        std::vector<std::string> opened;
        size_t messages;
    };
    const Case cases[] = {
        {"two files",
         {Path("plant/b.idb"), Path("plant/A.IDB")},
         {Path("plant/b.idb"), Path("plant/A.IDB")},
         1},
        // The strategy is asked for first; this application opens nothing, so neither does the chart.
        {"a chart whose strategy did not open", {Path("plant/Main.cht")}, {Path("plant/A.IDB")}, 0},
        {"a chart without a strategy beside it", {Path("empty/Main.cht")}, {}, 0},
    };
    for (const Case& c : cases) {
        app.m_opened.clear();
        // The application and its message list are shared by all cases, so messages are counted as
        // a difference. In the first case both files are still asked for although neither opens,
        // and one message covers the drop.
        const size_t before = app.m_Messages.Texts().size();
        frame->OpenDroppedFiles(c.dropped);
        EXPECT_EQ(app.m_opened, c.opened) << c.name;
        ASSERT_EQ(app.m_Messages.Texts().size() - before, c.messages) << c.name;
        if (c.messages) {
            EXPECT_EQ(app.m_Messages.Texts().back(), NxStrings::Get(2751)) << c.name;
        }
    }
}

TEST_F(MainFrameTest, ADroppedChartOfTheStrategyGivesOneDocument) {
    CStrategyDoc* strategy = CreateStrategy("Tank");
    ASSERT_NE(strategy, nullptr);
    // Closing leaves the strategy and its Powerup.cht on disk, so the drop below starts with no
    // strategy open and has to find Tank.idb beside the chart.
    strategy->OnCloseDocument();
    auto frame = MakeFrame();
    app.m_openForReal = true;
    // The strategy opens first and reopens its chart; the dropped file then finds it open. A
    // second drop opens the strategy anew and again finds its chart.
    for (const char* drop : {"first drop", "second drop"}) {
        frame->OpenDroppedFiles({Path("Powerup.cht")});
        ASSERT_NE(app.GetStrategyDoc(), nullptr) << drop;
        size_t powerups = 0;
        // The chart is counted by file name, and the total is checked as well, so a second
        // document for the same chart would be noticed even if its path were written differently.
        for (NxDocument* document : app.GetChartTemplate()->GetDocuments())
            powerups +=
                QFileInfo(QString::fromStdString(document->GetPathName())).fileName() == "Powerup.cht";
        EXPECT_EQ(powerups, 1u) << drop;
        EXPECT_EQ(app.GetChartTemplate()->GetDocuments().size(), 1u) << drop;
    }
    app.GetStrategyDoc()->OnCloseDocument();
}

// Watch windows that open by path, recorded.
class RecordingWatchTemplate : public NxWatchTemplateSeam {
public:
    RecordingWatchTemplate() : NxWatchTemplateSeam("\nWatch", [] { return std::make_unique<NxDocument>(); }) {
        m_window.SetTitle("Tanks");
    }
    // The caller gets a document that this template holds as a member. It is never null, so each
    // opening counts as successful, and it lives exactly as long as the template, so nobody may
    // delete it.
    NxDocument* OpenDocumentFile(const std::string& path, bool) override {
        m_opened.push_back(path);
        return &m_window;
    }
    void OnModeChange(int) override {}
    NxDocument* GetActiveWatchDocument() const override { return nullptr; }
    std::vector<std::string> m_opened;
    NxDocument m_window;
};

// A dropped watch file opens as a watch window beside a strategy in Debug mode; otherwise it is
// refused by name, and the open strategy stays open either way.
TEST_F(MainFrameTest, ADroppedWatchFileOpensAsAWatchWindowOrIsRefusedByName) {
    CStrategyDoc* strategy = CreateStrategy("Tank");
    ASSERT_NE(strategy, nullptr);
    Touch("Tanks.wth");
    // The application owns the template after the next line. The plain pointer is kept for reading
    // m_opened and ends with SetWatchTemplate(nullptr) at the bottom of the test.
    auto* watches = new RecordingWatchTemplate;
    app.SetWatchTemplate(std::unique_ptr<NxWatchTemplateSeam>(watches));
    auto frame = MakeFrame();
    app.m_openForReal = true;
    const std::string refusal = "The watch window file \"" + Path("Tanks.wth") +
                                "\" can be opened only while a strategy is open in Debug mode.";

    app.SetMode(NxAppCore::modeConfigure);
    frame->OpenDroppedFiles({Path("Tanks.wth")});
    EXPECT_EQ(app.GetStrategyDoc(), strategy);
    ASSERT_FALSE(app.m_Messages.Texts().empty());
    EXPECT_EQ(app.m_Messages.Texts().back(), refusal);
    EXPECT_TRUE(watches->m_opened.empty());

    // The refusal from Configure mode is cleared away so that an empty list can show that Debug
    // mode opened the file without a message.
    app.m_Messages.Clear();
    app.SetMode(NxAppCore::modeDebug);
    frame->OpenDroppedFiles({Path("Tanks.wth")});
    EXPECT_EQ(app.GetStrategyDoc(), strategy);
    EXPECT_TRUE(app.m_Messages.Texts().empty());
    EXPECT_EQ(watches->m_opened.size(), 1u);
    // The opened file's path also goes into the strategy's own settings, and it is the full path,
    // just as it was dropped.
    EXPECT_EQ(strategy->GetSettings().m_lstWatchWindows, std::vector<NxLumenString>{Path("Tanks.wth")})
        << "reopened with the strategy";

    app.SetMode(NxAppCore::modeConfigure);
    app.SetWatchTemplate(nullptr);
    strategy->OnCloseDocument();
}

TEST_F(MainFrameTest, CloseSavesTheDocumentListAndPlacementEvenWhenTheStrategyRefuses) {
    CStrategyDoc* strategy = CreateStrategy("Tank");
    ASSERT_NE(strategy, nullptr);
    // The modified flag makes closing ask about the strategy, and the queued IDCANCEL answers that
    // question with a refusal.
    strategy->SetModifiedFlag(1);
    auto frame = MakeFrame();
    frame->SetToolbarMode(0);
    frame->show();
    app.m_Messages.QueueAnswer(IDCANCEL);
    frame->CloseMainWindow();
    EXPECT_FALSE(frame->IsClosed());
    EXPECT_EQ(app.GetStrategyDoc(), strategy);
    // The document list and the placement are already stored although the close was refused, so
    // they have to be written before the strategy is asked. The closing state must be back at 0,
    // since the program goes on running.
    EXPECT_EQ(app.GetSettings().GetString("Software\\Velkor\\Zel Control\\Documents", "Strategy", ""),
              Path("Tank.idb"));
    EXPECT_TRUE(app.GetSettings().OpenKey(kGeneralKey));
    EXPECT_EQ(app.IsClosing(), 0);
    WriteSnapshot(frame.get(), "CMainFrame");

    // In batch mode the modified strategy is saved without a question.
    const size_t questions = app.m_Messages.Texts().size();
    app.SetBatchMode(1);
    frame->CloseMainWindow();
    EXPECT_TRUE(frame->IsClosed());
    EXPECT_EQ(app.GetStrategyDoc(), nullptr);
    // The strategy is still modified here. An unchanged message count shows that batch mode asked
    // nothing, and no answer is queued that could have served a question.
    EXPECT_EQ(app.m_Messages.Texts().size(), questions);
    EXPECT_EQ(app.IsClosing(), 1);
    app.SetBatchMode(0);
}

TEST_F(MainFrameTest, DocumentsOpenInTheDocumentAreaAndHelpGoesToTheTopicsPage) {
    const auto deleteLater = [] {
        // Deleting one object can put off the deletion of another, and sendPostedEvents delivers
        // the deferred deletes that outside an event loop would stay waiting. Three rounds let
        // such a chain run out before the windows are counted.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    CStrategyDoc* created = CreateStrategy("Tank");
    ASSERT_NE(created, nullptr);
    created->OnCloseDocument();
    auto frame = MakeFrame();
    // The first strategy was created and closed before this factory was set. From here on an
    // opened strategy gets a window in the frame's document area, so it is opened again by its
    // path. The factory refers to the local frame and must not be called after that frame is gone.
    app.GetStrategyTemplate().SetFrameFactory([&](NxDocument& d) { return NxStrategyFrame::Make(*frame, d); });
    frame->show();
    auto* strategy =
        dynamic_cast<CStrategyDoc*>(app.GetStrategyTemplate().OpenDocumentFile(Path("Tank.idb"), true));
    ASSERT_NE(strategy, nullptr);
    ASSERT_EQ(frame->GetMdiArea().subWindowList().size(), 1);
    QMdiSubWindow* window = frame->GetMdiArea().subWindowList().front();
    EXPECT_EQ(window->windowTitle(), QString::fromStdString(strategy->GetTitle()));
    EXPECT_TRUE(window->isVisible());
    // The document window and its tab show the program icon, not the toolkit's.
    const QImage programIcon = NxResourceIcon(128).pixmap(16, 16).toImage();
    EXPECT_EQ(window->windowIcon().pixmap(16, 16).toImage(), programIcon);
    auto* tabs = frame->GetMdiArea().findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabIcon(0).pixmap(16, 16).toImage(), programIcon);
    WriteSnapshot(frame.get(), "MainFrameDocument");
    strategy->OnCloseDocument();
    deleteLater();
    EXPECT_EQ(app.GetStrategyDoc(), nullptr);
    EXPECT_TRUE(frame->GetMdiArea().subWindowList().isEmpty());

    // A report window opens in the document area and closing it closes its document.
    app.SetReportDocumentFactory([] { return std::make_unique<QtRichTextDocument>(); });
    NxRichTextDocument* report = app.OpenReportDocument();
    ASSERT_NE(report, nullptr);
    report->ShowFrame();
    ASSERT_EQ(frame->GetMdiArea().subWindowList().size(), 1);
    // Here the closing starts at the window and has to reach the document, the reverse of the
    // strategy above, where closing the document took the window away.
    frame->GetMdiArea().subWindowList().front()->close();
    QApplication::processEvents();
    deleteLater();
    EXPECT_TRUE(app.GetReportDocuments().empty());
    EXPECT_TRUE(frame->GetMdiArea().subWindowList().isEmpty());

    EXPECT_TRUE(NxHelpPageUrl("/opt/zel/", 1000).endsWith("/opt/zel/help/index.html#topic-1000"));
}

TEST(ProgramIdentity, TheProgramHasItsNamesDesktopEntryAndIcon) {
    DialogTestApp();
    NxSetProgramIdentity();
    EXPECT_EQ(QCoreApplication::applicationName(), "Zel Control");
    EXPECT_EQ(QCoreApplication::organizationName(), "Velkor");
    EXPECT_EQ(QGuiApplication::desktopFileName(), "zelcontrol");
    // QIcon has no comparison, so the two icons are drawn at the same size and their pixels
    // compared.
    EXPECT_EQ(QApplication::windowIcon().pixmap(32, 32).toImage(),
              NxResourceIcon(128).pixmap(32, 32).toImage());
    // A window without an icon of its own shows it.
    QWidget window;
    EXPECT_FALSE(window.windowIcon().isNull());
}

TEST_F(MainFrameTest, AFrameWithOpenSubWindowsIsDestroyedWithoutHearingOfThem) {
    // The sub-windows go in ~QWidget, after the frame's own parts; each activation then would
    // reach a half-destroyed frame (the sanitizer build stops on it).
    auto frame = MakeFrame();
    frame->show();
    for (const char* title : {"Tank", "Pump", "Valve"}) {
        auto* view = new QLabel(QString::fromLatin1(title));
        QMdiSubWindow* window = frame->GetMdiArea().addSubWindow(view);
        window->setWindowTitle(QString::fromLatin1(title));
        window->show();
    }
    // The middle window is made active so that the frame is destroyed with an active sub-window
    // and others on both sides of it.
    frame->GetMdiArea().setActiveSubWindow(frame->GetMdiArea().subWindowList().at(1));
    ASSERT_EQ(frame->GetMdiArea().subWindowList().size(), 3);
    // No expectation follows: the test passes when the destruction runs to its end.
    frame.reset();
}

TEST_F(MainFrameTest, ACommandOrACloseWhileAProgressWindowPumpsRunsAfterItsOperation) {
    auto frame = MakeFrame();
    frame->show();
    std::vector<std::string> log;
    // This replaces the recording handler of MakeFrame. A command that ran while the operation was
    // still going on would be logged with " inside" and so fail the comparison at the end.
    frame->SetCommandHandler([&](int command) {
        log.push_back("command " + std::to_string(command) + (NxEventPump::IsBusy() ? " inside" : ""));
    });
    QtProgressService progress(frame.get());
    {
        std::unique_ptr<ProgressWindow> window = progress.Open("Cross Reference", 2);
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(frame->isEnabled());
        // Both timers are due at once but fire only when events are processed, which first happens
        // in PumpMessages. So the command and the close arrive in the middle of the operation, as
        // a user's click would.
        QTimer::singleShot(0, frame.get(), [&] { frame->RunCommand(32801); });
        // A close during the operation returns false and leaves the window visible. It is put off,
        // not dropped: the last line of the test finds the window hidden.
        QTimer::singleShot(0, frame.get(), [&] { EXPECT_FALSE(frame->close()); });
        window->PumpMessages();
        log.push_back("pumped");
        window->PumpMessages();
        EXPECT_TRUE(frame->isVisible());
    }
    log.push_back("operation ended");
    EXPECT_TRUE(frame->isEnabled());
    // The progress window went at the end of the block, which ended the operation and enabled the
    // frame again. The waiting command and close run here, so the log reads "pumped", "operation
    // ended", "command 32801".
    QCoreApplication::processEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"pumped", "operation ended", "command 32801"}));
    EXPECT_FALSE(frame->isVisible()) << "the close came after the operation";
}

} // namespace

namespace {

// Records the mouse tracking events it receives.
class TrackedWidget : public QWidget {
public:
    bool event(QEvent* event) override {
        // The type is checked before the cast, since the tracking data exists in events of this
        // type alone. They are recorded and reported as handled; other events take QWidget's usual
        // way.
        if (event->type() == NxMouseTrackEvent::kType) {
            auto* track = static_cast<NxMouseTrackEvent*>(event);
            m_events.emplace_back(track->Entered(), track->Other());
            return true;
        }
        return QWidget::event(event);
    }
    std::vector<std::pair<bool, QWidget*>> m_events;
};

TEST(MouseHook, TheWidgetEnteredAndTheWidgetLeftEachHearOfTheOther) {
    DialogTestApp();
    NxMouseHook hook;
    TrackedWidget a, b;
    QEvent enter(QEvent::Enter);
    // The enter events are made by hand, so no real pointer is needed. Entering a first tells it
    // that there was no widget before, hence null. Entering b then gives two notices: a is left
    // for b, and b is entered from a.
    QApplication::sendEvent(&a, &enter);
    QApplication::sendEvent(&b, &enter);
    QApplication::processEvents();
    EXPECT_EQ(a.m_events, (std::vector<std::pair<bool, QWidget*>>{{true, nullptr}, {false, &b}}));
    EXPECT_EQ(b.m_events, (std::vector<std::pair<bool, QWidget*>>{{true, &a}}));

    // Nothing while a widget holds the mouse.
    b.show();
    // The widget is shown first because Qt lets only a visible widget grab the mouse. Events are
    // processed before the release, so that a notice on its way would still arrive and raise the
    // count above 2.
    b.grabMouse();
    QApplication::sendEvent(&a, &enter);
    QApplication::processEvents();
    b.releaseMouse();
    EXPECT_EQ(a.m_events.size(), 2u);
}

} // namespace

namespace {

// Hidden entries are left out and separators appear as "-", so the result is the menu as the user
// sees it.
std::vector<std::string> MenuTexts(const QMenu& menu) {
    std::vector<std::string> texts;
    for (const QAction* action : menu.actions())
        if (action->isVisible())
            texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    return texts;
}

} // namespace

// A strategy saved or opened while the menu bar stays the same shows in the File menu the next
// time the menu opens, at the recent strategies' place, once; its entry opens it.
TEST_F(MainFrameTest, TheFileMenuShowsTheRecentStrategiesAsTheyAreWhenItOpens) {
    std::unique_ptr<CMainFrame> frame = MakeFrame();
    QMenu& file = frame->GetFileMenu();
    // The menu is read before the two files are added, so the expected list can be built from it
    // whatever else the menu holds.
    const std::vector<std::string> built = MenuTexts(file);
    app.AddToRecentFileList(Path("Late.idb"));
    app.AddToRecentFileList(Path("Later.idb"));
    // popup returns at once, unlike exec, and the events are processed so that the menu really
    // opens. The second opening shows that the entries are replaced and not added again.
    for (int opening = 0; opening < 2; ++opening) {
        file.popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        file.hide();
    }
    std::vector<std::string> expected = built;
    const auto exit = std::find(expected.begin(), expected.end(), "E&xit");
    ASSERT_NE(exit, expected.end());
    // The entries belong before the line just above E&xit, hence exit - 1. The file added last
    // comes first: Later.idb gets &1 and Late.idb &2. The insertion invalidates the iterator,
    // which is not used again.
    expected.insert(exit - 1, {"&1 " + Path("Later.idb"), "&2 " + Path("Late.idb")});
    EXPECT_EQ(MenuTexts(file), expected);
    for (QAction* action : file.actions())
        if (action->text() == QString::fromStdString("&2 " + Path("Late.idb")))
            action->trigger();
    // m_openForReal is false here, so the entry leaves its path in m_opened and no strategy is
    // opened.
    EXPECT_EQ(app.m_opened, std::vector<std::string>{Path("Late.idb")});
}
