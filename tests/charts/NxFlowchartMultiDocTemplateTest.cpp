#include "charts/NxFlowchartMultiDocTemplate.h"
#include "charts/CSubroutineDoc.h"
#include "charts/ChartsTestSupport.h"
#include "fakes/ScriptedFileDialogService.h"
#include "platform/docview/NxFrame.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class FakeFrame : public NxFrame {
public:
    // A fixed area of 800 by 600 gives the placement cases known edges to test against.
    NxRect GetMdiClientRect() const override { return {0, 0, 800, 600}; }
    void SetWindowPlacement(const NxWindowPlacement& placement) override {
        ++placements;
        applied = placement;
    }
    // Counts the call and leaves the object alive, so a test can still read the counter of a frame
    // that the template has destroyed.
    void DestroyFrame() override { ++destroyed; }
    // Keeps the last command alone, which is the state the window would end up in.
    void ShowWindow(uint32_t command) override { lastShow = command; }
    int placements = 0;
    uint32_t lastShow = 0;
    int destroyed = 0;
    NxWindowPlacement applied;
};

// A flowchart document whose state the template reads can be set, and whose frame may refuse
// to close.
class PlacedDoc : public CChartDoc {
public:
    // Writes the members directly, as if they had been loaded. The defaults describe an existing
    // document with a normal window.
    void Place(NxRect normal, int isNew = 0, uint32_t show = NxFrame::SW_SHOWNORMAL) {
        m_Placement.rcNormalPosition = normal;
        m_Placement.showCmd = show;
        m_bNewDocument = isNew;
    }
    int CanCloseFrame(NxFrame*) override { return refuseClose ? 0 : 1; }
    void OnCloseDocument() override {
        // Counts first, so nothing of this object is touched after the base has closed it. The
        // counter must be set before a document is closed through here; the call then goes
        // straight to NxDocument and passes over CChartDoc.
        ++*closes;
        NxDocument::OnCloseDocument();
    }
    bool refuseClose = false;
    int* closes = nullptr;
};

class FlowchartTemplateTest : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return QDir(m_dir.path()).filePath(name).toStdString(); }
    // Declared before the app and so destroyed after it: the directory outlives whatever the app
    // still holds.
    QTemporaryDir m_dir;
    ChartsApp app;
};

TEST_F(FlowchartTemplateTest, PlacementOnlyWhenACornerLiesInTheDocumentArea) {
    NxFlowchartMultiDocTemplate templ(NxFlowchartMultiDocTemplate::kChartDocStrings, nullptr);
    struct Case {
        const char* name;
        NxRect normal;
        int isNew;
        bool visible;
        bool applied;
    };
    // Left and top edges belong to the area, right and bottom do not: corner (800,200) is outside,
    // (799,599) inside. The maximised rectangle covers the whole area, yet both its corners,
    // (-8,-8) and (808,608), lie outside, so it is not applied. In the "no placement known" case
    // the top-left (10,10) would qualify, so it is the right edge of -1 that rules it out.
    const Case cases[] = {
        {"top-left inside", {10, 10, 900, 700}, 0, true, true},
        {"bottom-right inside", {-50, -50, 100, 100}, 0, true, true},
        {"neither corner (maximised)", {-8, -8, 808, 608}, 0, true, false},
        {"bottom-right on the right edge is outside", {-8, 10, 800, 200}, 0, true, false},
        {"bottom-right just inside", {-8, -8, 799, 599}, 0, true, true},
        {"no placement known", {10, 10, -1, 100}, 0, true, false},
        {"new document", {10, 10, 300, 200}, 1, true, false},
        {"not made visible", {10, 10, 300, 200}, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlacedDoc doc;
        doc.Place(c.normal, c.isNew);
        FakeFrame frame;
        templ.InitialUpdateFrame(&frame, &doc, c.visible);
        EXPECT_EQ(frame.placements, c.applied ? 1 : 0);
    }
}

// The window comes back as it was saved: maximised stays maximised after the framework's update.
TEST_F(FlowchartTemplateTest, AFramePlacedMaximisedEndsMaximised) {
    NxFlowchartMultiDocTemplate templ(NxFlowchartMultiDocTemplate::kChartDocStrings, nullptr);
    for (const uint32_t show : {NxFrame::SW_SHOWNORMAL, NxFrame::SW_SHOWMAXIMIZED}) {
        PlacedDoc doc;
        doc.Place({10, 10, 300, 200}, 0, show);
        FakeFrame frame;
        templ.InitialUpdateFrame(&frame, &doc, true);
        // The last command counts: if the framework's own update showed the frame as normal after
        // the placement, the maximised case would fail here.
        EXPECT_EQ(frame.lastShow, show);
    }
}

TEST_F(FlowchartTemplateTest, CloseAllLeavesAVetoingDocumentOpenAndFindsByExactPath) {
    int closes = 0;
    bool refuseNext = false;
    // The factory captures refuseNext by reference and reads it at each open, so the loop below
    // decides document by document which one will refuse.
    NxFlowchartMultiDocTemplate templ(NxFlowchartMultiDocTemplate::kChartDocStrings, [&]() {
        auto doc = std::make_unique<PlacedDoc>();
        doc->closes = &closes;
        doc->refuseClose = refuseNext;
        return doc;
    });
    std::vector<NxDocument*> docs;
    for (bool refuse : {false, true, false}) {
        refuseNext = refuse;
        docs.push_back(templ.OpenDocumentFile(""));
    }
    // Two open documents share one path. The plain lookup gives the first, and naming that one as
    // the second argument passes over it to reach the other.
    docs[0]->SetPathName("C:\\Plant\\Fill.isb");
    docs[1]->SetPathName("C:\\Plant\\Fill.isb");
    EXPECT_EQ(templ.FindOpenDocument("C:\\Plant\\Fill.isb"), docs[0]);
    EXPECT_EQ(templ.FindOpenDocument("C:\\Plant\\Fill.isb", docs[0]), docs[1]);
    // Differs in case alone, and is not found.
    EXPECT_EQ(templ.FindOpenDocument("C:\\Plant\\FILL.isb"), nullptr);
    templ.CloseAllDocuments(false);
    // Three documents were opened and the middle one refuses, so two close. The refusal must not
    // stop the loop before the third. From here on docs[1] is the one pointer still used.
    EXPECT_EQ(closes, 2);
    ASSERT_EQ(templ.GetDocuments().size(), 1u);
    EXPECT_EQ(templ.GetDocuments().front(), docs[1]);
}

class SubroutineTemplateTest : public FlowchartTemplateTest {
protected:
    SubroutineTemplateTest()
        : templ(NxFlowchartMultiDocTemplate::kSubroutineDocStrings,
                [] { return std::make_unique<CSubroutineDoc>(); }) {
        // The app owns the service; the pointer kept here is for queueing answers and reading
        // requests.
        dialogs = &app.SetFileDialogService(std::make_unique<ScriptedFileDialogService>());
        // The template gets a bare pointer while the fixture keeps the frame. The vector holds
        // owning pointers, so it can grow without moving a frame that was already handed out.
        templ.SetFrameFactory([this](NxDocument&) {
            frames.push_back(std::make_unique<FakeFrame>());
            return frames.back().get();
        });
        QDir(m_dir.path()).mkdir("moved");
        // A subroutine file saved once, then moved away from where the strategy expects it.
        CSubroutineDoc made;
        // OnNewDocument asks for the file while it runs, so the answer has to be queued before it.
        dialogs->QueueOpenAnswer({Path("Fill.isb")});
        EXPECT_EQ(made.OnNewDocument(), 1);
        made.OnCloseDocument();
        QFile::rename(QString::fromStdString(Path("Fill.isb")),
                      QString::fromStdString(Path("moved/Fill.isb")));
    }
    // Sums over the frames of every open so far, so the figure grows from one attempt to the next
    // within a test.
    int Destroyed() const {
        int count = 0;
        for (const auto& frame : frames)
            count += frame->destroyed;
        return count;
    }

    NxSubroutineMultiDocTemplate templ;
    ScriptedFileDialogService* dialogs;
    std::vector<std::unique_ptr<FakeFrame>> frames;
};

TEST_F(SubroutineTemplateTest, AMovedFileIsOpenedFromItsNewPlace) {
    // The name compares without regard to case.
    QFile::rename(QString::fromStdString(Path("moved/Fill.isb")),
                  QString::fromStdString(Path("moved/FILL.isb")));
    // The message is answered first, then the file dialog it leads to.
    app.messages->QueueAnswer(IDYES);
    dialogs->QueueOpenAnswer({Path("moved/FILL.isb")});
    app.SetMode(1);
    NxDocument* doc = templ.OpenDocumentFile(Path("Fill.isb"));
    ASSERT_NE(doc, nullptr);
    // The document takes the path as picked, with its new directory and capitals, not the one it
    // was asked to open.
    EXPECT_EQ(doc->GetPathName(), Path("moved/FILL.isb"));
    EXPECT_EQ(static_cast<CSubroutineDoc*>(doc)->GetMode(), 1);
    EXPECT_EQ(app.messages->Last().text,
              "The subroutine file \n\"" + Path("Fill.isb") +
                  "\"\ndoes not exist.\nCompile errors will result if this subroutine is referenced in "
                  "charts.\n\nDo you want to specify a new location for the file?");
    // The last request is the one meant, since the fixture's own OnNewDocument already made an
    // earlier one. The dialog is offered the bare file name without its old directory.
    const FileDialogRequest& request = dialogs->Requests().back();
    EXPECT_EQ(request.title, "Open Subroutine");
    EXPECT_EQ(request.fileName, "Fill.isb");
}

TEST_F(SubroutineTemplateTest, AnotherNameIsRefusedAndNoLeavesNothingBehind) {
    // A copy of the same file, so the name is the sole reason for refusing it.
    QFile::copy(QString::fromStdString(Path("moved/Fill.isb")),
                QString::fromStdString(Path("moved/Other.isb")));
    app.messages->QueueAnswer(IDYES); // specify a new location
    dialogs->QueueOpenAnswer({Path("moved/Other.isb")});
    app.messages->QueueAnswer(IDNO); // not another try: the original path
    EXPECT_EQ(templ.OpenDocumentFile(Path("Fill.isb")), nullptr);
    const std::vector<std::string> texts = app.messages->Texts();
    // Guards the index below. This one open shows three messages: the offer of a new location, the
    // refusal of the other name, and "was not found" for the original path.
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[texts.size() - 2],
              "The file name you specified, \n\"Other.isb\",\nhas a different file name than the orginal "
              "subroutine file,\n\"" +
                  Path("Fill.isb") +
                  "\".\nYou must specify a file name that is the same as the original file name.\n\nDo you "
                  "want to specify a new location for the file?");
    EXPECT_EQ(texts.back(), Path("Fill.isb") + " was not found.");
    EXPECT_TRUE(templ.GetDocuments().empty());
    // A failed open must take down the frame it had already created, besides leaving no document
    // in the list.
    EXPECT_EQ(Destroyed(), 1);

    app.messages->QueueAnswer(IDNO); // no new location
    EXPECT_EQ(templ.OpenDocumentFile(Path("Fill.isb")), nullptr);
    EXPECT_TRUE(templ.GetDocuments().empty());
    // One more than before: this attempt made and destroyed a frame of its own.
    EXPECT_EQ(Destroyed(), 2);
}

} // namespace
