// Watch documents: creating, saving only what changed, a failed save, the mode change that
// saves and closes, reopening docked at the bottom, and the pictures of docked and floating
// windows.

#include "WatchTestSupport.h"

#include <QHeaderView>

#include <functional>

using namespace watchtest;

namespace {

// Runs watch documents through the template that Watches() returns and checks what reaches the
// disk. NewWindow queues a file name and opens an empty path. A test then changes rows, columns or
// the dock place, and SaveModified or a mode change decides whether a file is written. The outcome
// is read from the .wth file, from the record behind File() and from the strategy's settings.
// Paths are copied to locals before a document closes, because the pointer to it must not be used
// afterwards.
class WatchDocumentTest : public WatchTest {};

// A document whose save fails and whose question is answered by the test.
class RefusedSaveDoc : public NxWatchDoc {
public:
    // Returning 0 reports a failed save without touching the disk, which forces SaveModified to
    // ask its question.
    int OnSaveDocument(const std::string&) override { return 0; }
    int AskCloseAnyway() override {
        ++m_nAsked;
        return m_nAnswer;
    }
    // IDNO comes first so that the first attempt to close is refused; the test switches to IDYES
    // for the second.
    int m_nAnswer = IDNO;
    int m_nAsked = 0;
};

// An empty file is enough to occupy the name, since the test writes nothing into it. Besides the
// null result, no half-made document may stay in the template.
TEST_F(WatchDocumentTest, ANameAlreadyUsedCreatesNothing) {
    QFile existing(PathOf("Used.wth"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    EXPECT_EQ(NewWindow("Used.wth"), nullptr);
    EXPECT_EQ(m_messages->Texts(), std::vector<std::string>{NxWatchDoc::kNameInUse});
    EXPECT_TRUE(Watches().GetDocuments().empty());
    m_files->QueueSaveAnswer("");
    EXPECT_EQ(Watches().OpenDocumentFile(std::string()), nullptr);
}

TEST_F(WatchDocumentTest, ANewWindowIsTitledByItsFileAndEntersTheStrategysLists) {
    NxWatchDoc* window = NewWindow("Boiler.wth");
    ASSERT_NE(window, nullptr);
    // The title drops both folder and extension, while the settings list below keeps the full
    // path, which is what reopening needs.
    EXPECT_EQ(window->GetTitle(), "Boiler");
    EXPECT_EQ(m_app.m_Strategy.GetSettings().m_lstWatchWindows,
              std::vector<NxLumenString>{PathOf("Boiler.wth").toStdString()});
    EXPECT_EQ(m_files->Requests().back().title, "Create New Watch Window");
}

TEST_F(WatchDocumentTest, ClosingWritesOnlyWhenSomethingChanged) {
    NxWatchDoc* window = NewWindow();
    // Events left over from showing the new window are handled first, so that the check below
    // starts from a settled layout.
    QCoreApplication::processEvents();
    // SaveModified also succeeds when there is nothing to write, so its result alone does not show
    // a save; the file has to be looked for.
    ASSERT_TRUE(window->SaveModified());
    EXPECT_FALSE(QFile::exists(PathOf("Tank.wth")));

    // Nothing calls SetModifiedFlag here: the new width of column 2 must be enough to cause the
    // write.
    View(*window).List().header()->resizeSection(2, 140);
    ASSERT_TRUE(window->SaveModified());
    EXPECT_TRUE(QFile::exists(PathOf("Tank.wth")));
    EXPECT_EQ(window->File().m_arrColumnWidths[2], 140);
    EXPECT_EQ(m_app.m_Strategy.GetSettings().m_RecentWatchWindows.GetEntries().front(), window->GetPathName());
}

TEST_F(WatchDocumentTest, AFailedSaveAsksAndNoKeepsTheWindowOpen) {
    auto made = std::make_unique<RefusedSaveDoc>();
    // The raw pointer is taken before the move, because afterwards the template holds the document
    // and made is empty.
    RefusedSaveDoc* window = made.get();
    Watches().AddDocument(std::move(made));
    window->SetPathName(PathOf("Locked.wth").toStdString());
    window->SetModifiedFlag();
    EXPECT_EQ(window->SaveModified(), 0);
    EXPECT_EQ(window->m_nAsked, 1);
    // A refused close keeps the modified flag, so a later attempt tries to save and asks again.
    EXPECT_TRUE(window->IsModified());
    window->m_nAnswer = IDYES;
    // The save still fails here; the answer IDYES alone lets the close go on and clears the flag.
    EXPECT_EQ(window->SaveModified(), 1);
    EXPECT_FALSE(window->IsModified());
}

TEST_F(WatchDocumentTest, LeavingDebugModeSavesAndClosesAndTheListRemembersThem) {
    NxWatchDoc* window = NewWindow();
    window->AddWatchItem(Row(kLevel, FloatKind()));
    const std::string path = window->GetPathName();
    // The application's mode is set before the template is told, so code that asks for the mode
    // during the close sees the new one.
    m_app.SetMode(NxAppCore::modeConfigure);
    Watches().OnModeChange(NxAppCore::modeConfigure);
    EXPECT_TRUE(Watches().GetDocuments().empty());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
    // The path must outlive the closed window in this list, because ReopenWatchWindows is given
    // only the strategy to work from.
    EXPECT_EQ(m_app.m_Strategy.GetSettings().m_lstWatchWindows, std::vector<NxLumenString>{path});

    m_app.SetMode(NxAppCore::modeDebug);
    m_app.ReopenWatchWindows(m_app.m_Strategy);
    ASSERT_EQ(Watches().GetDocuments().size(), 1u);
    auto* again = dynamic_cast<NxWatchDoc*>(Watches().GetDocuments().front());
    // Row() stores an id and no name, so "Level" shows that the row came back from the file and
    // found its item again.
    EXPECT_EQ(Names(*again), std::vector<std::string>{"Level"});

    // A window the user closes in Debug mode is not reopened.
    again->OnCloseDocument();
    EXPECT_TRUE(m_app.m_Strategy.GetSettings().m_lstWatchWindows.empty());
}

TEST_F(WatchDocumentTest, AWindowDockedOnTheLeftReopensAtTheBottom) {
    NxWatchDoc* window = NewWindow();
    auto* frame = dynamic_cast<NxWatchFrame*>(View(*window).GetParentFrame());
    ASSERT_NE(frame, nullptr);
    m_main.addDockWidget(Qt::LeftDockWidgetArea, frame);
    // The flag is set by hand, so this test does not depend on the dock move being noticed as a
    // change.
    window->SetModifiedFlag();
    ASSERT_TRUE(window->SaveModified());
    // The file does record the left bar; it is the reopening that puts the window at the bottom
    // regardless.
    EXPECT_EQ(window->File().m_nDockbarId, NxWatchFrame::kLeftDockBar);
    const std::string path = window->GetPathName();
    window->OnCloseDocument();

    auto* again = dynamic_cast<NxWatchDoc*>(Watches().OpenDocumentFile(path));
    ASSERT_NE(again, nullptr);
    auto* reopened = dynamic_cast<NxWatchFrame*>(View(*again).GetParentFrame());
    EXPECT_EQ(m_main.dockWidgetArea(reopened), Qt::BottomDockWidgetArea);
    EXPECT_FALSE(reopened->isFloating());
}

// A window floated, docked on another bar or docked again is written when it closes, with its
// new place; one left where it was is not written.
TEST_F(WatchDocumentTest, ANewDockPlaceIsWrittenWhenTheWindowCloses) {
    NxWatchDoc* window = NewWindow();
    auto* frame = dynamic_cast<NxWatchFrame*>(View(*window).GetParentFrame());
    ASSERT_NE(frame, nullptr);
    const QString path = QString::fromStdString(window->GetPathName());
    struct Step {
        const char* name;
        std::function<void()> move;
        bool written;
        int32_t bar;
    };
    // The steps share one window and run in order, each starting from the place the one before
    // left. "Docked again", for example, only means something after "floated". The bar of the
    // first step is not compared, since nothing is written.
    const Step steps[] = {
        {"left where it was", [] {}, false, 0},
        {"floated", [&] { frame->setFloating(true); }, true, NxWatchFile::kFloatingDockBar},
        {"docked again", [&] { frame->setFloating(false); }, true, NxWatchFile::kBottomDockBar},
        {"docked on the right", [&] { m_main.addDockWidget(Qt::RightDockWidgetArea, frame); }, true,
         NxWatchFrame::kRightDockBar},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Removing the file first means that a file found after the step was written by that step
        // and not by an earlier one.
        QFile::remove(path);
        step.move();
        QCoreApplication::processEvents();
        ASSERT_TRUE(window->SaveModified());
        EXPECT_EQ(QFile::exists(path), step.written);
        if (step.written) {
            // m_bDocked is 1 even for the floated window; only the bar id tells floating from
            // docked.
            EXPECT_EQ(window->File().m_bDocked, 1u);
            EXPECT_EQ(window->File().m_nDockbarId, step.bar);
        }
    }
}

TEST_F(WatchDocumentTest, PicturesOfADockedAndAFloatingWindow) {
    Answer({{"^Count @@ .", {0, "255"}}, {"&Pump ?BITSTAT .", {0, "1"}}});
    NxWatchDoc* window = NewWindow();
    window->AddWatchItem(Row(kCount, IntegerKind()));
    window->AddWatchItem(Collapsed(kPump, NxWatchKinds::Chart(), 15));
    auto table = Collapsed(kTemps, FloatTableKind(), 1);
    table->m_nTableFirstIndex = table->m_nTableIndex = 0;
    table->m_nTableLastIndex = 2;
    window->AddWatchItem(std::move(table));
    // The chart is row 1, so its portion rows push the table further down.
    View(*window).ToggleExpansion(1);
    // One turn serves at most one value, so several turns are needed to fill more than one row
    // before the picture is taken.
    for (int turn = 0; turn < 3; ++turn)
        ServeWatch(*window);
    QCoreApplication::processEvents();
    WriteSnapshot(&m_main, "NxWatchFrame-docked");
    auto* frame = dynamic_cast<NxWatchFrame*>(View(*window).GetParentFrame());
    frame->setFloating(true);
    frame->resize(620, 260);
    QCoreApplication::processEvents();
    WriteSnapshot(frame, "NxWatchFrame-floating");
    // A floating window moved by a pixel is written when it closes.
    window->SetModifiedFlag(0);
    // The placement is read back, applied and stored in the record, so that the one-pixel move
    // below is the only difference left for SaveModified to find.
    NxWindowPlacement placement = frame->GetWindowPlacement();
    frame->SetWindowPlacement(placement);
    window->File().m_WndPlacement = placement;
    frame->move(frame->pos() + QPoint(1, 0));
    ASSERT_TRUE(window->SaveModified());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(window->GetPathName())));
}

} // namespace
