// The document framework: documents with their files, views and frames, templates, and the
// routing of commands and their update handlers.

#include "platform/archive/NxArchive.h"
#include "platform/docview/NxDocTemplate.h"
#include "platform/docview/NxDocument.h"
#include "platform/docview/NxFrame.h"
#include "platform/docview/NxView.h"
#include "platform/gdi/NxRegion.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace {

// Where Log appends. DocViewTest points it at its own list while a test runs; when it is null,
// entries are dropped.
std::vector<std::string>* g_log = nullptr;

// Documents, views and frames write to the same list, so a test can compare the order of calls
// across them.
void Log(std::string entry) {
    if (g_log)
        g_log->push_back(std::move(entry));
}

// A document holding one number; its commands show the route a command takes.
class TestDocument : public NxDocument {
public:
    int32_t value = 0;
    // The reply AskSaveChanges gives in place of a user.
    int answer = answerNo;
    bool failWrites = false;

    void Serialize(NxArchive& ar) override {
        if (ar.IsStoring()) {
            // Fails before the value is written. The framework then reports the error through
            // ReportSaveLoadException, and OnSaveDocument returns 0.
            if (failWrites)
                ar.Fail(NxArchiveException::badFile, "disk full");
            ar << value;
        } else {
            ar >> value;
        }
    }
    // Runs for a new document, around a failed open and on closing; the log entry shows the tests
    // when.
    void DeleteContents() override {
        value = 0;
        Log("delete contents");
    }
    void OnSave() { Log("document save"); }
    // Save is available only while there are changes, which lets a test see the state of the
    // document through the update handler.
    void OnUpdateSave(NxCmdUI& ui) { ui.Enable(IsModified() != 0); }

protected:
    int AskSaveChanges() override {
        // Logged before answering, so SaveModified leaves "asked" as the first entry when it does
        // ask.
        Log("asked");
        return answer;
    }
    void ReportSaveLoadException(const std::string&, const std::exception& error, bool saving) override {
        Log(std::string(saving ? "save failed: " : "open failed: ") + error.what());
    }
    const NxCommandTable& GetCommandTable() const override {
        // Static, so the table is built on the first call and the returned reference stays valid.
        // Command 100 has both a handler and an update handler.
        static const NxCommandTable table = NxCommandTable::Of<TestDocument>()
                                                .On(100, &TestDocument::OnSave)
                                                .Update(100, &TestDocument::OnUpdateSave);
        return table;
    }
};

class TestFrame : public NxFrame {
public:
    bool visible = false;
    void ShowWindow(uint32_t command) override {
        visible = true;
        Log("show " + std::to_string(command));
    }
    bool IsWindowVisible() const override { return visible; }
    void ActivateFrame() override { Log("activate"); }
    // Only logs: the frame is a local variable of the test and must not be deleted here.
    void DestroyFrame() override { Log("destroy frame"); }
};

class TestView : public NxView {
public:
    explicit TestView(std::string name, NxFrame* frame = nullptr) : m_name(std::move(name)), m_frame(frame) {}
    // Null for a view built without a frame, as in the tests that need no window.
    NxFrame* GetParentFrame() const override { return m_frame; }
    // Turns the arguments into one line, such as "second update hint 7 from sender region
    // 10,20,30,40". A null sender or region leaves its part out.
    void OnUpdate(NxView* sender, int64_t hint, const NxRegion* region) override {
        std::string entry = m_name + " update hint " + std::to_string(hint);
        if (sender)
            entry += " from sender";
        if (region) {
            const NxRect box = region->GetBox();
            entry += " region " + std::to_string(box.left) + "," + std::to_string(box.top) + "," +
                     std::to_string(box.right) + "," + std::to_string(box.bottom);
        }
        Log(entry);
    }
    void OnZoomIn() { Log(m_name + " zoom in"); }
    void OnZoomRange() { Log(m_name + " zoom range"); }
    void OnUpdateZoom(NxCmdUI& ui) { ui.SetCheck(1); }

protected:
    const NxCommandTable& GetCommandTable() const override {
        // Commands 210 to 219 share one handler and have no update handler, so a test can tell a
        // command that is handled from one that has an update handler.
        static const NxCommandTable table = NxCommandTable::Of<TestView>()
                                                .On(200, &TestView::OnZoomIn)
                                                .OnRange(210, 219, &TestView::OnZoomRange)
                                                .Update(200, &TestView::OnUpdateZoom);
        return table;
    }

private:
    std::string m_name;
    // Not owned; the test keeps the frame alive.
    NxFrame* m_frame;
};

class DocViewTest : public ::testing::Test {
protected:
    DocViewTest() { g_log = &log; }
    // Cleared before the members are destroyed, so a later call of Log finds null instead of a
    // list that is gone.
    ~DocViewTest() override { g_log = nullptr; }
    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }

    std::vector<std::string> log;
    QTemporaryDir dir;
};

} // namespace

TEST_F(DocViewTest, TitleFollowsThePathAndViewsRepaintExceptTheSender) {
    // Declared ahead of the views and so destroyed after them, which lets a view still leave its
    // document when it goes.
    TestDocument doc;
    doc.SetPathName("/plant/charts/Main.cht");
    EXPECT_EQ(doc.GetTitle(), "Main.cht");
    // A backslash ends the folder part just as a slash does, wherever the test runs.
    doc.SetPathName("C:\\plant\\Pump.cht");
    EXPECT_EQ(doc.GetTitle(), "Pump.cht");

    TestView first("first");
    {
        TestView second("second");
        doc.AddView(&first);
        doc.AddView(&second);
        EXPECT_EQ(doc.GetFirstView(), &first);
        NxRegion region({10, 20, 30, 40});
        // The sender is skipped, so only second logs this call. The call after it has no sender
        // and reaches both views in the order they were added, with hint 0 and no region.
        doc.UpdateAllViews(&first, 7, &region);
        doc.UpdateAllViews(nullptr);
    }
    EXPECT_EQ(doc.GetViews().size(), 1u); // a view leaves its document when it goes
    EXPECT_EQ(log, (std::vector<std::string>{"second update hint 7 from sender region 10,20,30,40",
                                             "first update hint 0", "second update hint 0"}));
}

TEST_F(DocViewTest, SavedFileOpensAgainAndBadFilesFailWithTheDocumentEmptied) {
    TestDocument saved;
    saved.value = 0x1234;
    saved.SetModifiedFlag();
    ASSERT_EQ(saved.OnSaveDocument(Path("a.bin")), 1);
    EXPECT_EQ(saved.IsModified(), 0);

    TestDocument opened;
    // Marked as modified first, so the 0 checked below has to come from the open itself.
    opened.SetModifiedFlag();
    ASSERT_EQ(opened.OnOpenDocument(Path("a.bin")), 1);
    EXPECT_EQ(opened.value, 0x1234);
    EXPECT_EQ(opened.IsModified(), 0);

    QFile cut(dir.filePath("cut.bin"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // Two bytes where the value needs four, so the load runs out of data in Serialize.
    cut.write("\x01\x02", 2);
    cut.close();
    log.clear();
    // A value other than 0, so the check below shows that the failed open emptied the document.
    opened.value = 5;
    EXPECT_EQ(opened.OnOpenDocument(Path("cut.bin")), 0);
    EXPECT_EQ(opened.value, 0);
    // The report stands between two emptyings: the contents are deleted before loading and again
    // after the failure, so no half-read data stays.
    ASSERT_EQ(log.size(), 3u);
    // Searching backwards from position 0 makes this a test for the prefix; the rest of the
    // message is left open.
    EXPECT_EQ(log[1].rfind("open failed: ", 0), 0u) << log[1];

    log.clear();
    EXPECT_EQ(opened.OnOpenDocument(Path("missing.bin")), 0);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1].rfind("open failed: ", 0), 0u) << log[1];

    saved.failWrites = true;
    saved.SetModifiedFlag();
    EXPECT_EQ(saved.OnSaveDocument(Path("a.bin")), 0);
    // A failed save keeps the changes marked, so they can still be saved later.
    EXPECT_EQ(saved.IsModified(), 1);
    opened.OnOpenDocument(Path("a.bin"));
    EXPECT_EQ(opened.value, 0x1234); // the old file stayed
}

TEST_F(DocViewTest, SaveModifiedAsksOnlyWhenModifiedAndFollowsTheAnswer) {
    // A result of 1 lets the caller go on and 0 stops it. Answering no goes on without a file,
    // while a cancel or a failed save stops. In the unmodified row the answer is cancel, yet the
    // result is 1, because nobody is asked.
    struct Case {
        const char* name;
        int modified;
        int answer;
        bool failWrites;
        int result;
        bool asked;
        bool saved;
    } cases[] = {
        {"unmodified", 0, NxDocument::answerCancel, false, 1, false, false},
        {"cancel", 1, NxDocument::answerCancel, false, 0, true, false},
        {"no", 1, NxDocument::answerNo, false, 1, true, false},
        {"yes", 1, NxDocument::answerYes, false, 1, true, true},
        {"yesButSaveFails", 1, NxDocument::answerYes, true, 0, true, false},
    };
    for (const Case& c : cases) {
        TestDocument doc;
        // The name of the row is also the file name, so no row can find a file written by another.
        doc.SetPathName(Path(c.name));
        doc.SetModifiedFlag(c.modified);
        doc.answer = c.answer;
        doc.failWrites = c.failWrites;
        log.clear();
        EXPECT_EQ(doc.SaveModified(), c.result) << c.name;
        EXPECT_EQ(!log.empty() && log[0] == "asked", c.asked) << c.name;
        EXPECT_EQ(QFile::exists(QString::fromStdString(Path(c.name))), c.saved) << c.name;
    }
}

TEST_F(DocViewTest, TemplateMakesNumbersAndClosesItsDocuments) {
    TestFrame frame;
    // Keeps the views alive after the factory returns, since AddView is given a plain pointer.
    std::vector<std::unique_ptr<TestView>> views;
    // Line feeds separate the fields. The string starts with one because the first field,
    // windowTitle, is empty; docName follows as "Chart", and filterExt is the fifth field.
    NxDocTemplate templ("\nChart\nChart\nChart Files (*.cht)\n.cht\nZel.Chart\nChart",
                        [] { return std::make_unique<TestDocument>(); });
    EXPECT_EQ(templ.GetDocString(NxDocTemplate::docName), "Chart");
    EXPECT_EQ(templ.GetDocString(NxDocTemplate::filterExt), ".cht");
    EXPECT_EQ(templ.GetDocString(NxDocTemplate::windowTitle), "");
    // Runs for each document the template opens, and hands all of them the same frame.
    templ.SetFrameFactory([&](NxDocument& document) {
        views.push_back(std::make_unique<TestView>("view", &frame));
        document.AddView(views.back().get());
        return &frame;
    });

    // An empty path asks for a new document, titled with docName and a running number.
    NxDocument* first = templ.OpenDocumentFile("");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTitle(), "Chart1");
    // The view is updated before the frame is shown, so the window comes up with its contents
    // ready.
    EXPECT_EQ(log, (std::vector<std::string>{"delete contents", "view update hint 0", "show 1", "activate"}));
    EXPECT_EQ(first->GetDocTemplate(), &templ);

    log.clear();
    EXPECT_EQ(templ.OpenDocumentFile(Path("missing.cht")), nullptr);
    // The frame is already made when the load fails, so it has to be taken down again; the
    // document does not stay in the list.
    EXPECT_EQ(log.back(), "destroy frame");
    ASSERT_EQ(templ.GetDocuments().size(), 1u);

    TestDocument file;
    file.value = 9;
    ASSERT_EQ(file.OnSaveDocument(Path("Tank.cht")), 1);
    NxDocument* opened = templ.OpenDocumentFile(Path("Tank.cht"), false);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(static_cast<TestDocument*>(opened)->value, 9);
    EXPECT_EQ(opened->GetTitle(), "Tank.cht");
    // Neither the failed open nor the one from a file used up a number, so the second new document
    // is Chart2.
    EXPECT_EQ(templ.OpenDocumentFile("")->GetTitle(), "Chart2");
    ASSERT_EQ(templ.GetDocuments().size(), 3u);

    log.clear();
    // Takes the document out of the template, so first is not used after this call.
    first->OnCloseDocument();
    EXPECT_EQ(log, (std::vector<std::string>{"destroy frame", "delete contents"}));
    EXPECT_EQ(templ.GetDocuments().size(), 2u);
    templ.CloseAllDocuments(false);
    EXPECT_TRUE(templ.GetDocuments().empty());
}

// A command goes to the view first and then to its document, never the other way. 200 and 215 end
// in the view, 100 has no entry there and reaches the document, and 300 has no handler in either,
// which gives false.
TEST_F(DocViewTest, CommandsRouteFromViewToDocumentWithTheirUpdateHandlers) {
    TestDocument doc;
    TestView view("view");
    doc.AddView(&view);

    EXPECT_TRUE(view.OnCommand(200));
    EXPECT_TRUE(view.OnCommand(215));
    EXPECT_TRUE(view.OnCommand(100)); // the document's command
    EXPECT_FALSE(view.OnCommand(300));
    EXPECT_FALSE(doc.OnCommand(200)); // a view's command is not the document's
    EXPECT_EQ(log, (std::vector<std::string>{"view zoom in", "view zoom range", "document save"}));

    NxCmdUI zoom(200);
    EXPECT_TRUE(view.OnUpdateCommand(zoom));
    EXPECT_EQ(zoom.m_nCheck, 1);
    NxCmdUI save(100);
    EXPECT_TRUE(view.OnUpdateCommand(save));
    // The document has not been changed yet, so its update handler disables the command.
    EXPECT_FALSE(save.m_bEnabled);
    doc.SetModifiedFlag();
    // A fresh object, because save already carries the disabled state from the call above.
    NxCmdUI saveNow(100);
    view.OnUpdateCommand(saveNow);
    EXPECT_TRUE(saveNow.m_bEnabled);
    NxCmdUI range(212);
    // 212 lies in the range with a handler but without an update handler, so this is false while
    // HasHandler is true.
    EXPECT_FALSE(view.OnUpdateCommand(range));
    EXPECT_TRUE(view.HasHandler(212));
    EXPECT_FALSE(view.HasHandler(300));
}

TEST_F(DocViewTest, DerivedTablesFallBackToTheirBaseTable) {
    struct Base : NxCommandTarget {
        void OnA() { Log("base a"); }
        void OnB() { Log("base b"); }
        // Static and public, so Derived can name this table as its fallback without going through
        // the virtual call.
        static const NxCommandTable& Table() {
            static const NxCommandTable table =
                NxCommandTable::Of<Base>().On(1, &Base::OnA).On(2, &Base::OnB);
            return table;
        }
        const NxCommandTable& GetCommandTable() const override { return Table(); }
    };
    struct Derived : Base {
        void OnB2() { Log("derived b"); }
        const NxCommandTable& GetCommandTable() const override {
            // The entries of Derived are looked up first and the base table after them. Command 2
            // therefore runs OnB2, while command 1 is found only in the base and runs OnA.
            static const NxCommandTable table =
                NxCommandTable::Of<Derived>(&Base::Table()).On(2, &Derived::OnB2);
            return table;
        }
    };
    Derived target;
    target.OnCommand(1);
    target.OnCommand(2);
    EXPECT_EQ(log, (std::vector<std::string>{"base a", "derived b"}));
}
