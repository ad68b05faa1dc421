// The chart document's life beside its chart item: opening (write-protected files, relinking,
// the open flag and view state, the mode), closing in Debug mode, needs-compile, renaming and
// the chart commands.

#include "charts/CChartDoc.h"
#include "charts/ChartsTestSupport.h"
#include "charts/NxChart.h"
#include "core/NxCommandIds.h"
#include "core/NxItemListsManager.h"
#include "fakes/NxRecordingReport.h"
#include "platform/docview/NxFrame.h"
#include "platform/docview/NxView.h"
#include "platform/system/NxFaultSim.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The chart item, its scope and the documents under test share this id, so it shows up as the 3 in
// expected strings such as "relink 1/3" and "breakpoints off 3".
constexpr int kChartId = 3;

// A strategy in a folder of its own that records what chart documents ask of it.
class RecordingStrategyDoc : public ChartsStrategyDoc {
public:
    // The return value is set per test through relinkAnswer: with 0 the report made during the
    // open is closed again, with 1 it is shown and stays open.
    int RelinkExternalInstructions(int ownerKind, int documentId) override {
        calls.push_back("relink " + std::to_string(ownerKind) + "/" + std::to_string(documentId));
        return relinkAnswer;
    }
    void ClearBreakpoints(int ownerId, int flags) override {
        calls.push_back("clear breakpoints " + std::to_string(ownerId) + " flags " + std::to_string(flags));
    }
    void SwitchChartBreakpointsOff(int chartId) override {
        calls.push_back("breakpoints off " + std::to_string(chartId));
    }
};

// Counts the debug pauses, so the close test can tell a chart released from step mode from one
// left as it was.
class RecordingChartDoc : public CChartDoc {
public:
    using CChartDoc::CChartDoc;
    int pauses = 0;
    void OnDebugPause() override { ++pauses; }
};

// The frame's visibility decides whether closing a chart stores its view state, so it is the one
// thing a test can vary here; the placement is fixed.
class VisibleFrame : public NxFrame {
public:
    bool visible = true;
    NxWindowPlacement GetWindowPlacement() const override {
        NxWindowPlacement placement;
        placement.showCmd = SW_SHOWMAXIMIZED;
        placement.rcNormalPosition = {10, 20, 300, 400};
        return placement;
    }
    bool IsWindowVisible() const override { return visible; }
};

// Zoom 150 and origin (40, -8) differ from the 75 and (5, 6) stored by the fixture, so an item
// read after the close shows whether the values came from this view or were left alone.
class ZoomedView : public NxView {
public:
    explicit ZoomedView(NxFrame* frame) : m_frame(frame) {}
    NxFrame* GetParentFrame() const override { return m_frame; }
    void OnUpdate(NxView*, int64_t, const NxRegion*) override {}
    int GetZoomPercent() const override { return 150; }
    NxPoint GetScrollOrigin() const override { return {40, -8}; }

private:
    NxFrame* m_frame;
};

// Each test starts with a strategy scope holding one chart item, a readable Main.cht in a
// temporary folder, and no chart scope. A scope found later was therefore made by the document
// under test.
class ChartDocumentTest : public ::testing::Test {
protected:
    ChartDocumentTest() {
        // The item lists have to be in the strategy scope before AddItem below can put the chart
        // into it.
        db().SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
        NxChart chart;
        chart.SetName("Main");
        chart.SetDescription("Fills the tank");
        chart.SetId(kChartId);
        // Needs-compile starts at 0 on the item, and on the strategy a few lines down, so a 1 seen
        // by the rename test can only come from the rename.
        chart.m_bNeedsCompile = 0;
        chart.m_nZoom = 75;
        chart.m_ptScrollOrigin = {5, 6};
        chart.m_WindowPlacement.showCmd = NxFrame::SW_SHOWMINIMIZED;
        db().AddItem(chart, nullptr, 0, NxScopeStrategy, -1, 0);
        strategy.SetStrategyPath(NxFileName(Path("Plant.idb")));
        strategy.SetNeedsCompile(0);
        app.strategy = &strategy;
        // The chart's file, written by a document of its own.
        db().AddScope("Main", NxScopeChart, kChartId, nullptr);
        // The writer needs the chart scope added just above. The scope is removed again after the
        // save, otherwise the tests would open into one that is already filled.
        CChartDoc writer(kChartId);
        writer.OnNewDocument();
        writer.SetPathName(Path("Main.cht"));
        // An empty file name means the document's own path, here Main.cht, set one line earlier.
        EXPECT_EQ(writer.OnSaveDocument(NxFileName()), 1);
        db().RemoveScope(NxScopeChart, kChartId);
        // Drops whatever the setup itself recorded, so tests can compare the whole list of calls.
        strategy.calls.clear();
    }
    std::string Path(const char* name) const { return QDir(m_dir.path()).filePath(name).toStdString(); }
    NxDataDude& db() { return app.GetDataDude(); }
    // Returns a copy read afresh from the database. Changing it has no effect until it is handed
    // to UpdateItem, as the needs-compile test does. If the chart is not found, the result is a
    // default NxChart rather than a failure, so a wrong field value may really mean a lost item.
    NxChart Item() {
        std::unique_ptr<NxLumenItem> item;
        db().FindItemById(item, kChartId, NxTypeMask(0, NxChart::kChartKind, 0, 0, 0), NxScopeStrategy, -1);
        return item ? static_cast<NxChart&>(*item) : NxChart();
    }
    // A failing ASSERT leaves only this helper, not the calling test, so later failures in the
    // same test may just follow from an open that did not work.
    void Open(CChartDoc& doc) {
        doc.SetPathName(Path("Main.cht"));
        ASSERT_EQ(doc.OnOpenDocument(Path("Main.cht")), 1);
    }

    // Declared first and so destroyed last: the folder is still there while the application and
    // the strategy are torn down.
    QTemporaryDir m_dir;
    ChartsApp app;
    RecordingStrategyDoc strategy;
};

TEST_F(ChartDocumentTest, WriteProtectedFileIsRefusedBeforeItIsRead) {
    // The owner may still read the file, so the refusal must come from the missing write
    // permission and not from a failed read.
    QFile::setPermissions(QString::fromStdString(Path("Main.cht")), QFileDevice::ReadOwner);
    CChartDoc doc(kChartId);
    EXPECT_EQ(doc.OnOpenDocument(Path("Main.cht")), 0);
    EXPECT_EQ(app.messages->Last().text,
              "Cannot open chart " + Path("Main.cht") + "\nbecause the file is write protected.");
    // The refusal has to come before any side effect: no scope added, no relink asked for, and the
    // item not marked open.
    EXPECT_EQ(db().FindScope(NxScopeChart, kChartId), nullptr);
    EXPECT_TRUE(strategy.calls.empty());
    EXPECT_EQ(Item().m_bOpen, 0);
}

TEST_F(ChartDocumentTest, OpenRelinksMarksTheItemOpenAndTakesItsViewState) {
    struct Case {
        const char* name;
        int relinkAnswer;
        int appMode;
        bool reportKept; // shown and still open, else closed
    };
    const Case cases[] = {
        {"all calls fit, Configure mode", 0, NxAppCore::modeConfigure, false},
        {"an invalid call, Debug mode", 1, NxAppCore::modeDebug, true},
    };
    for (const Case& c : cases) {
        // The application owns the reports and these are only observers. In the case where the
        // report is closed again the pointer may no longer be used, which is why it is followed
        // only under reportKept.
        std::vector<NxRecordingReport*> reports;
        app.SetReportDocumentFactory([&] {
            auto report = std::make_unique<NxRecordingReport>();
            reports.push_back(report.get());
            return report;
        });
        strategy.calls.clear();
        strategy.relinkAnswer = c.relinkAnswer;
        app.SetMode(c.appMode);

        CChartDoc doc(kChartId);
        Open(doc);
        // One relink per open, with owner kind 1 and the chart's id 3.
        EXPECT_EQ(strategy.calls, std::vector<std::string>{"relink 1/3"}) << c.name;
        ASSERT_EQ(reports.size(), 1u) << c.name;
        EXPECT_EQ(app.GetReportDocuments().size(), c.reportKept ? 1u : 0u) << c.name;
        if (c.reportKept) {
            EXPECT_TRUE(reports[0]->shown) << c.name;
        }
        EXPECT_EQ(Item().m_bOpen, 1) << c.name;
        // Zoom, origin and placement come from the chart item in the strategy scope, where the
        // fixture put 75, (5, 6) and minimized.
        EXPECT_EQ(doc.GetZoom(), 75) << c.name;
        EXPECT_EQ(doc.GetScrollOrigin(), (NxPoint{5, 6})) << c.name;
        EXPECT_EQ(doc.GetPlacement().showCmd, NxFrame::SW_SHOWMINIMIZED) << c.name;
        EXPECT_EQ(doc.GetMode(), c.appMode) << c.name;

        for (NxRichTextDocument* report : app.GetReportDocuments())
            app.CloseReportDocument(report);
        // The next case has to open from no scope again, as the first one did.
        db().RemoveScope(NxScopeChart, kChartId);
    }
}

// Closing asks two questions in Debug mode, breakpoints first and step mode second. When the
// strategy itself is closing nothing is asked or cleared and the item keeps its open flag, yet the
// view state is still stored and the scope still goes.
TEST_F(ChartDocumentTest, CloseInDebugModeOffersToClearBreakpointsAndStepModeUnlessTheStrategyCloses) {
    struct Case {
        const char* name;
        int strategyClosing;
        // Queued in the order the questions come. The length doubles as the expected number of
        // messages, so an extra or a missing question fails the case.
        std::vector<int> answers;
        bool frameVisible;
        std::vector<std::string> calls;
        int pauses;
        int open;
    };
    // The hidden-frame case has to run first: it expects the fixture's zoom 75 and origin (5, 6),
    // and the cases with a visible frame overwrite both in the shared item.
    const Case cases[] = {
        {"no to both, frame hidden", 0, {IDNO, IDNO}, false, {}, 0, 0},
        {"yes to both", 0, {IDYES, IDYES}, true, {"clear breakpoints 3 flags 3", "breakpoints off 3"}, 1, 0},
        {"strategy closing", 1, {}, true, {}, 0, 1},
    };
    for (const Case& c : cases) {
        app.SetMode(NxAppCore::modeDebug);
        RecordingChartDoc doc(kChartId);
        Open(doc);
        VisibleFrame frame;
        frame.visible = c.frameVisible;
        ZoomedView view(&frame);
        doc.AddView(&view);
        // 0x04 is the stepping bit and 0x08 the breakpoint bit; with both set, each of the two
        // questions has a reason to appear.
        doc.SetChartStatus(0x04 | 0x08);
        // Opening has just recorded a relink, which must not count among the calls made by the
        // close.
        strategy.calls.clear();
        strategy.SetClosing(c.strategyClosing);
        app.messages->Clear();
        for (int answer : c.answers)
            app.messages->QueueAnswer(answer);

        doc.OnCloseDocument();
        EXPECT_EQ(app.messages->Count(), c.answers.size()) << c.name;
        if (c.answers.size() == 2) {
            EXPECT_EQ(app.messages->Texts()[0].rfind("There are breakpoints set in this chart.", 0), 0u)
                << c.name;
            EXPECT_EQ(app.messages->Texts()[1].rfind("This chart is in step mode or is autostepping.", 0), 0u)
                << c.name;
            // Expected after two refusals as well as after two consents: the answers decide what
            // is cleared, not whether the document leaves Debug mode.
            EXPECT_EQ(doc.GetMode(), NxAppCore::modeConfigure) << c.name;
        }
        EXPECT_EQ(strategy.calls, c.calls) << c.name;
        EXPECT_EQ(doc.pauses, c.pauses) << c.name;
        const NxChart item = Item();
        EXPECT_EQ(item.m_bOpen, c.open) << c.name;
        EXPECT_EQ(item.m_nZoom, c.frameVisible ? 150 : 75) << c.name;
        EXPECT_EQ(item.m_ptScrollOrigin, (c.frameVisible ? NxPoint{40, -8} : NxPoint{5, 6})) << c.name;
        // The close removes the scope in every case, so this loop needs no RemoveScope of its own
        // before the next open.
        EXPECT_EQ(db().FindScope(NxScopeChart, kChartId), nullptr) << c.name;
    }
}

// The flag always reaches the item, but it counts as an online change only when it is set and the
// strategy is in Online mode.
TEST_F(ChartDocumentTest, NeedsCompileMarksOnlineChangesOnlyInOnlineMode) {
    struct Case {
        const char* name;
        int mode;
        int flag;
        int onlineChange;
    };
    const Case cases[] = {
        {"online, set", NxAppCore::modeOnline, 1, 1},
        {"online, cleared", NxAppCore::modeOnline, 0, 0},
        {"configure, set", NxAppCore::modeConfigure, 1, 0},
    };
    for (const Case& c : cases) {
        strategy.SetMode(c.mode);
        // The cases share one strategy and one item. Without this reset the first case would leave
        // pending changes and the item's online-change mark at 1, and the second, which expects 0
        // for both, would fail.
        strategy.SetOnlineChangesPending(0);
        strategy.SetModifiedFlag(0);
        NxChart unchanged = Item();
        unchanged.m_bOnlineChange = 0;
        db().UpdateItem(unchanged, nullptr, 0, NxScopeStrategy, -1, 0, 0);
        // The document is never opened: SetNeedsCompile reaches the item in the strategy scope by
        // chart id alone.
        CChartDoc doc(kChartId);
        doc.SetNeedsCompile(c.flag);
        const NxChart item = Item();
        EXPECT_EQ(item.m_bNeedsCompile, c.flag) << c.name;
        EXPECT_EQ(item.m_bOnlineChange, c.onlineChange) << c.name;
        EXPECT_EQ(strategy.GetOnlineChangesPending(), c.onlineChange) << c.name;
        EXPECT_TRUE(strategy.IsModified()) << c.name;
    }
}

TEST_F(ChartDocumentTest, RenameMovesTheFileDropsTheCompiledOneAndSaves) {
    // An empty file will do, as only its disappearance is checked.
    QFile compiled(QString::fromStdString(Path("Main.ccd")));
    ASSERT_TRUE(compiled.open(QIODevice::WriteOnly));
    compiled.close();
    CChartDoc doc(kChartId);
    Open(doc);
    // The hooks stand in for the name dialog: answer 1 accepts the entered texts, 0 cancels.
    app.hooks->flowchartNameAnswer = 1;
    app.hooks->enteredFlowchartName = "Pump";
    app.hooks->enteredDescription = "Runs the pump";

    doc.OnCommand(CChartDoc::kRenameCommand);
    // The dialog is offered the current name and description, so a user who changes one keeps the
    // other.
    EXPECT_EQ(app.hooks->calls.back(), "name flowchart Main / Fills the tank");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("Main.ccd"))));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("Main.cht"))));
    // With null for all four outputs the call only tests whether the file reads as a chart, which
    // proves more than that a file of that name exists.
    EXPECT_EQ(CChartDoc::ReadChartFileHeader(Path("Pump.cht"), nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(doc.GetPathName().ToNativePath().toStdString(), Path("Pump.cht"));
    EXPECT_FALSE(doc.IsModified()) << "saved under the new name";
    const NxChart item = Item();
    EXPECT_EQ(item.GetName(), "Pump");
    EXPECT_EQ(item.GetDescription(), "Runs the pump");
    EXPECT_EQ(item.m_bNeedsCompile, 1);
    EXPECT_TRUE(strategy.IsModified());
    EXPECT_EQ(strategy.GetNeedsCompile(), 1);
}

// A rename that gives no usable new name leaves the file, the path and the item's name alone. A
// new description is still taken when the name is unchanged, but not when the name is refused.
TEST_F(ChartDocumentTest, RenameWithoutANewValidNameMovesNothing) {
    struct Case {
        const char* name;
        int answer;
        const char* newName;
        const char* expectedDescription;
        bool refused; // a message names the refused name
    };
    // The description-only case comes last because it changes the shared item, and the cases
    // before it expect "Fills the tank".
    const Case cases[] = {
        {"cancelled", 0, "Pump", "Fills the tank", false},
        {"name leaving the folder", 1, "../Pump", "Fills the tank", true},
        {"description only", 1, "Main", "Drains the tank", false},
    };
    for (const Case& c : cases) {
        CChartDoc doc(kChartId);
        Open(doc);
        app.messages->Clear();
        app.hooks->flowchartNameAnswer = c.answer;
        app.hooks->enteredFlowchartName = c.newName;
        app.hooks->enteredDescription = "Drains the tank";

        doc.OnChartRename();
        EXPECT_TRUE(QFile::exists(QString::fromStdString(Path("Main.cht")))) << c.name;
        EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("Pump.cht")))) << c.name;
        EXPECT_EQ(doc.GetPathName().ToNativePath().toStdString(), Path("Main.cht")) << c.name;
        EXPECT_EQ(Item().GetName(), "Main") << c.name;
        EXPECT_EQ(Item().GetDescription(), c.expectedDescription) << c.name;
        // Cancelling is silent; only a refused name is reported, and only once.
        EXPECT_EQ(app.messages->Count(), c.refused ? 1u : 0u) << c.name;
        if (c.refused) {
            EXPECT_NE(app.messages->Last().text.find("\"../Pump\" is not a valid name"), std::string::npos);
        }
        db().RemoveScope(NxScopeChart, kChartId);
    }
}

// A chart file is moved or the rename is refused: never a new file beside the old one, never a
// file of the folder overwritten.
TEST_F(ChartDocumentTest, ARenameWhoseFileCannotMoveIsRefusedWithItsReason) {
    struct Case {
        const char* name;
        bool fileOfTheNewName;
        bool moveFails;
        const char* expected;
    };
    const Case cases[] = {
        {"a file of the new name in the folder", true, false, "Pump.cht\" already exists."},
        {"the move failing", false, true, "could not be renamed to"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, since the compiled file must outlive a refused rename; it may
        // go only once the chart file has really moved.
        QFile compiled(QString::fromStdString(Path("Main.ccd")));
        ASSERT_TRUE(compiled.open(QIODevice::WriteOnly));
        compiled.close();
        // Removes the first case's Pump.cht, which would otherwise make the second case fail with
        // "already exists" before the move is even tried.
        QFile::remove(QString::fromStdString(Path("Pump.cht")));
        if (c.fileOfTheNewName) {
            // Known content, so that overwriting would be noticed as well as deletion. The
            // enclosing block closes the file, and thereby writes it out, before the rename
            // starts.
            QFile other(QString::fromStdString(Path("Pump.cht")));
            ASSERT_TRUE(other.open(QIODevice::WriteOnly));
            other.write("another strategy's chart");
        }
        // Returning true makes the operation fail. Matching only a commit onto Pump.cht leaves
        // other file work untouched; in the first case the answer is always false, so the refusal
        // there comes from the existing file alone.
        NxFaultScope fault([&](NxFault kind, const QString& path) {
            return c.moveFails && kind == NxFault::fileCommit && path.endsWith("Pump.cht");
        });
        CChartDoc doc(kChartId);
        Open(doc);
        app.messages->Clear();
        app.hooks->flowchartNameAnswer = 1;
        app.hooks->enteredFlowchartName = "Pump";
        app.hooks->enteredDescription = "Runs the pump";

        doc.OnCommand(CChartDoc::kRenameCommand);
        ASSERT_EQ(app.messages->Count(), 1u);
        EXPECT_NE(app.messages->Last().text.find(c.expected), std::string::npos) << app.messages->Last().text;
        // The old file must still be a readable chart, not just be present.
        EXPECT_EQ(CChartDoc::ReadChartFileHeader(Path("Main.cht"), nullptr, nullptr, nullptr, nullptr), 1);
        EXPECT_TRUE(QFile::exists(QString::fromStdString(Path("Main.ccd"))));
        QFile other(QString::fromStdString(Path("Pump.cht")));
        if (c.fileOfTheNewName) {
            ASSERT_TRUE(other.open(QIODevice::ReadOnly));
            EXPECT_EQ(other.readAll(), QByteArray("another strategy's chart"));
        } else {
            EXPECT_FALSE(other.exists());
        }
        EXPECT_EQ(doc.GetPathName().ToNativePath().toStdString(), Path("Main.cht"));
        EXPECT_EQ(Item().GetName(), "Main");
        // The entered description is dropped together with the name: a rename is taken as a whole
        // or not at all.
        EXPECT_EQ(Item().GetDescription(), "Fills the tank");
        db().RemoveScope(NxScopeChart, kChartId);
    }
}

// Close depends on mode and status together: 0x0C does not block it in mode 0, while in mode 1
// either 0x04 or 0x08 does and 0x01 does not. Save and rename are checked against the mode alone,
// with status 0.
TEST_F(ChartDocumentTest, CommandsFollowTheModeAndTheChartStatus) {
    struct Case {
        const char* name;
        int mode;
        uint32_t status;
        uint32_t command;
        bool enabled;
    };
    const Case cases[] = {
        {"close in Configure mode", 0, 0x0C, CChartDoc::kCloseCommand, true},
        {"close while running", 1, 0x01, CChartDoc::kCloseCommand, true},
        {"close while stepping", 1, 0x04, CChartDoc::kCloseCommand, false},
        {"close with breakpoints", 1, 0x08, CChartDoc::kCloseCommand, false},
        {"save in Debug mode", 1, 0, CChartDoc::kSaveCommand, false},
        {"file save in Online mode", 2, 0, NxCommandId::kSaveDocument, true},
        {"rename in Configure mode", 0, 0, CChartDoc::kRenameCommand, true},
        {"rename in Online mode", 2, 0, CChartDoc::kRenameCommand, false},
    };
    // One unopened document serves all the cases; each sets both mode and status, so nothing
    // carries over from the case before.
    CChartDoc doc(kChartId);
    for (const Case& c : cases) {
        doc.SetMode(c.mode);
        doc.SetChartStatus(c.status);
        NxCmdUI ui(c.command);
        // The return value says that the document knows the command; whether it is enabled is told
        // separately through ui, so a disabled command still answers true here.
        ASSERT_TRUE(doc.OnUpdateCommand(ui)) << c.name;
        EXPECT_EQ(ui.m_bEnabled, c.enabled) << c.name;
    }
    // Only the presence of a handler is checked; none of these commands is run.
    for (uint32_t command : {CChartDoc::kPropertiesCommand, CChartDoc::kPrintGraphicsCommand,
                             CChartDoc::kPrintPreviewCommand, CChartDoc::kPrintInstructionsCommand})
        EXPECT_TRUE(doc.HasHandler(command)) << command;
}

} // namespace
