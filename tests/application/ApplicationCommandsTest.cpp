// The application's commands that do their own work: display formats, dialog positions, debug
// level, the strategy file commands, the point export and the compile commands.

#include "core/NxCommandIds.h"
#include "io/IoTestSupport.h"
#include "strategy/StrategyLifecycleTestSupport.h"

#include "compiler/NxInstructionEmitEnvironment.h"
#include "core/NxFileName.h"
#include "database/NxControllerList.h"
#include "database/NxControllerListEdit.h"
#include "database/NxStrategyTree.h"
#include "database/NxVintraController.h"
#include "fakes/NxTestDocumentFrame.h"
#include "platform/settings/Settings.h"
#include "platform/strings/NxStrings.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using lifecycle_test::LifecycleApp;

// The keys held and the files handed to the text editor.
class RecordingStrategyHooks : public StrategyUiHooks {
public:
    // Both key queries answer from plain flags, so a test sets the keys before it routes a command
    // and no keyboard is read.
    bool IsDeveloperKeyHeld() override { return m_shift; }
    bool IsControlKeyHeld() override { return m_control; }
    void OpenInTextEditor(const std::string& path) override { m_opened.push_back(path); }
    // The engine dialog adds an engine to its record, makes it active and answers as told.
    int RunConfigureEnginesDialog(NxControllerListEdit& edit, const NxVintraController*) override {
        // The record is edited before the answer is returned, whatever that answer is. A cancelled
        // dialog therefore leaves an edited record behind, and a test can see whether the strategy
        // took it over.
        edit.m_pEngines->AddTail(std::make_unique<NxVintraController>("Added", ""));
        // GetTail is the engine added just above, so the two lines must keep their order.
        edit.m_pActive = edit.m_pEngines->GetTail();
        edit.m_bModified = true;
        return m_nEnginesAnswer;
    }
    bool m_shift = false;
    bool m_control = false;
    // ConfigureControlEnginesAppliesTheDialogsRecordOnlyOnOk shows the two answers in use: with 2
    // the strategy keeps its engine list, with 1 it takes the edited one.
    int m_nEnginesAnswer = 2;
    // The paths stand in the order they were handed over. An empty list is how the compile tests
    // tell that no generated file was shown.
    std::vector<std::string> m_opened;
};

// The application under test with two replaceable ends: the strategy hooks, whose flags a test
// sets, and the active window, which a test picks with Activate. Commands that depend on the
// active window find it through GetActiveFrame.
class CommandsApp : public LifecycleApp {
public:
    // The hooks object moves into the application's UI hooks; what SetStrategy returns is kept as
    // a reference, so a test can go on setting flags and reading m_opened afterwards.
    CommandsApp() : m_hooks(GetUiHooks().SetStrategy(std::make_unique<RecordingStrategyHooks>())) {}
    // The active document is let go in the destructor's body, which runs while m_window and the
    // base class, with its documents, still exist.
    ~CommandsApp() override { Activate(nullptr); }
    NxFrame* GetActiveFrame() const override { return m_window.Frame(); }
    void Activate(NxDocument* document) { m_window.Activate(document); }
    RecordingStrategyHooks& m_hooks;
    NxTestActiveWindow m_window;
};

// A chart or subroutine window whose save is only noted, with whether the strategy was still
// unsaved at that moment.
template <class Document> class SaveNotingDocument : public Document {
public:
    // The log is kept by reference and shared by the documents of a test, so saves of charts and
    // subroutines line up in one sequence.
    SaveNotingDocument(int id, const std::string& title, std::vector<std::string>& log)
        : Document(id), m_log(log) {
        // The base class depends on the template parameter, so SetTitle is found only through
        // this->.
        this->SetTitle(title);
    }
    // Stands in for the real save: nothing is written and the base class is not called, yet 1 is
    // returned, so the command under test carries on to the next document.
    int OnSaveDocument(const NxFileName&) override {
        // The strategy's state is read at the moment of the save, which is what makes the order
        // visible. Without an open strategy the entry reads ", strategy saved" too.
        const CStrategyDoc* strategy = NxGetApp()->GetStrategyDoc();
        m_log.push_back(this->GetTitle() +
                        (strategy && strategy->IsModified() ? ", strategy unsaved" : ", strategy saved"));
        return 1;
    }

private:
    std::vector<std::string>& m_log;
};
using SaveNotingChart = SaveNotingDocument<CChartDoc>;
using SaveNotingSubroutine = SaveNotingDocument<CSubroutineDoc>;

// Each test gets a new fixture, hence its own app and an empty m_saves.
class ApplicationCommandsTest : public lifecycle_test::BasicLifecycleFixture<CommandsApp> {
protected:
    // Opens a chart window from an id and a title alone; the database needs no chart item of that
    // id. The template takes the document over, and the returned pointer is what Activate wants.
    NxDocument* AddChartWindow(int id, const std::string& title) {
        return app.GetChartTemplate()->AddDocument(std::make_unique<SaveNotingChart>(id, title, m_saves));
    }

    std::vector<std::string> m_saves;
};

// The steps share one application, so each expected word builds on the step before. Binary on,
// coming from 0x3, clears 0x1, keeps 0x2 and adds 0x4, which gives 0x6; binary off then leaves
// 0x2, and hex on makes it 0x3 again.
TEST_F(ApplicationCommandsTest, DisplayFormatsKeepHexAndBinaryIntegersExclusive) {
    const struct {
        uint32_t command;
        uint32_t word;
    } steps[] = {
        {33003, 0x1},               // hex integers on
        {33063, 0x4},               // binary on turns hex off
        {33003, 0x1},               // hex on turns binary off
        {33062, 0x3},               // hex strings on their own
        {33063, 0x6}, {33063, 0x2}, // binary off again leaves hex off
        {33003, 0x3}, {33003, 0x2},
    };
    for (const auto& step : steps) {
        // An unrouted command ends the test here, since the later steps would start from the wrong
        // word.
        ASSERT_TRUE(app.RouteCommand(step.command));
        EXPECT_EQ(app.GetDisplayFormat(), step.word) << "after " << step.command;
    }
}

TEST_F(ApplicationCommandsTest, ResetDialogPositionsDeletesTheKeyUnlessTheAnswerIsNo) {
    QTemporaryDir settingsDir;
    // Settings in a temporary folder keep the deletion away from the settings of whoever runs the
    // test.
    app.SetSettings(std::make_unique<Settings>(settingsDir.filePath("settings.ini")));
    for (const int answer : {IDNO, IDYES}) {
        // The probe value makes sure the key exists before each answer; without it, a key that
        // cannot be opened after IDYES would prove nothing.
        ASSERT_TRUE(app.GetSettings().WriteDword(NxLumenApp::kDialogsKey, "Probe", 1));
        app.m_Messages.QueueAnswer(answer);
        app.RouteCommand(33134);
        // OpenKey succeeds as long as the key is there, so it must be true after IDNO and false
        // after IDYES.
        EXPECT_EQ(app.GetSettings().OpenKey(NxLumenApp::kDialogsKey), answer == IDNO) << answer;
    }
    EXPECT_NE(app.m_Messages.Last().text.find("Do you want to return dialog boxes to their defaults?"),
              std::string::npos);
}

// The first step asks for full debug on a new strategy and marks nothing, so that is the level a
// strategy starts with. A real change sets three marks together: modified, needs compile and full
// compile required.
TEST_F(ApplicationCommandsTest, MinimalAndFullDebugMarkTheStrategyOnlyOnAChange) {
    CStrategyDoc* strategy = CreateStrategy();
    ASSERT_NE(strategy, nullptr);
    const struct {
        uint32_t command;
        int level;
        bool marked;
    } steps[] = {{33092, CStrategyDoc::FullDebug, false},
                 {33091, CStrategyDoc::MinimalDebug, true},
                 {33091, CStrategyDoc::MinimalDebug, false},
                 {33092, CStrategyDoc::FullDebug, true}};
    for (const auto& step : steps) {
        // All three marks are cleared before each command, so those found afterwards come from
        // that command and not from the creation or an earlier step.
        strategy->SetModifiedFlag(0);
        strategy->SetNeedsCompile(0);
        strategy->SetFullCompileRequired(0);
        app.RouteCommand(step.command);
        EXPECT_EQ(strategy->GetDebugLevel(), step.level) << step.command;
        EXPECT_EQ(strategy->IsModified() != 0, step.marked) << step.command;
        EXPECT_EQ(strategy->GetNeedsCompile() != 0, step.marked) << step.command;
        EXPECT_EQ(strategy->GetFullCompileRequired() != 0, step.marked) << step.command;
    }
}

TEST_F(ApplicationCommandsTest, OpenStrategyKeepsTheFolderDropsTheExtensionAndEntersConfigure) {
    ASSERT_NE(CreateStrategy("Plant"), nullptr);
    app.RouteCommand(32781); // Close Strategy
    ASSERT_EQ(app.GetStrategyDoc(), nullptr);
    // Forgets the mode commands issued while the strategy was created and closed, so the counts
    // below belong to the open command.
    app.m_ModeCommands.clear();

    // An empty list of files is the dialog's cancel.
    app.m_Dialogs.QueueOpenAnswer({});
    app.RouteCommand(57601); // cancelled: nothing changes
    EXPECT_TRUE(app.m_ModeCommands.empty());

    // A recognisable folder shows that the dialog starts where the last one ended; after the open
    // it must have given way to the folder of the chosen file, kept with its trailing slash.
    app.GetStartupParameters().lastDirectory = "/start/here/";
    app.m_Dialogs.QueueOpenAnswer({Path("Plant.idb")});
    app.RouteCommand(57601);
    ASSERT_NE(app.GetStrategyDoc(), nullptr);
    EXPECT_EQ(app.m_Dialogs.Requests().back().title, "Open Strategy");
    EXPECT_EQ(app.m_Dialogs.Requests().back().initialFolder, "/start/here/");
    EXPECT_EQ(app.GetStrategyDoc()->GetTitle(), "Plant");
    EXPECT_EQ(app.GetStartupParameters().lastDirectory, m_dir.path().toStdString() + "/");
    EXPECT_EQ(app.m_ModeCommands.size(), 1u);
}

// The document a strategy file opens as, with the title the file gave it.
class TitledOpenApp : public LifecycleApp {
public:
    // The path is ignored and no file is read: whatever is opened, the caller gets the same
    // document under the title the test chose. That leaves the title handling of OpenStrategyFile
    // as the thing tested.
    NxDocument* OpenDocumentFile(const std::string&) override {
        m_document.SetTitle(m_title);
        return &m_document;
    }
    // A member of the app, so the pointer handed out is borrowed and is valid as long as the app
    // is.
    CSubroutineDoc m_document{-5};
    std::string m_title;
};

// The extension is matched without regard to case and only at the very end, so "Plant.idb.bak"
// stays whole. A bare ".idb" stays too, as dropping it would leave an empty title.
TEST(OpenStrategyTitleTest, OnlyAStrategyExtensionAfterANameIsDropped) {
    const struct {
        const char* title;
        const char* shown;
    } cases[] = {{"Plant.idb", "Plant"}, {"Plant.IDB", "Plant"}, {"x.id", "x.id"},
                 {".idb", ".idb"},       {"Plant", "Plant"},     {"Plant.idb.bak", "Plant.idb.bak"}};
    for (const auto& c : cases) {
        // A new app for each case starts the count of mode commands at zero.
        TitledOpenApp app;
        app.m_title = c.title;
        ASSERT_EQ(app.OpenStrategyFile("/plants/whatever"), &app.m_document);
        EXPECT_EQ(app.m_document.GetTitle(), c.shown) << c.title;
        EXPECT_EQ(app.m_ModeCommands.size(), 1u) << c.title << ": then Configure mode";
    }
}

TEST_F(ApplicationCommandsTest, NewStrategyWritesItsArchiveAtOnce) {
    // The new strategy's file is asked for with the open dialog as well, so the answer goes into
    // the open queue.
    app.m_Dialogs.QueueOpenAnswer({Path("Fresh.idb")});
    app.RouteCommand(57600);
    ASSERT_NE(app.GetStrategyDoc(), nullptr);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(Path("Fresh.inf"))));
}

TEST_F(ApplicationCommandsTest, SaveAsRefusesEveryFolderThatHoldsAStrategyFile) {
    CStrategyDoc* strategy = CreateStrategy();
    ASSERT_NE(strategy, nullptr);
    QDir(m_dir.path()).mkpath("other");
    QDir(m_dir.path()).mkpath("free");
    // The temporary QFile creates an empty file and closes it at the end of the statement. Its
    // upper-case extension shows that a strategy file is recognised whatever its case.
    QFile(QString::fromStdString(Path("other/OLD.IDB"))).open(QIODevice::WriteOnly);

    // A refused folder brings the dialog up again, so a single command uses up all three answers:
    // two refusals, each with its message, then the cancel that ends the loop without one.
    app.m_Dialogs.QueueSaveAnswer(Path("Copy.idb"));       // its own folder
    app.m_Dialogs.QueueSaveAnswer(Path("other/Copy.idb")); // a folder with another strategy
    app.m_Dialogs.QueueSaveAnswer(std::string());          // cancelled
    app.RouteCommand(32783);
    EXPECT_EQ(app.m_Dialogs.Requests().size(), 4u); // the creation's and three times Save As
    EXPECT_EQ(
        app.m_Messages.Texts(),
        (std::vector<std::string>(2, "The selected folder already contains a strategy file.\nPlease select a "
                                     "different folder.")));
    // After the refusals and the cancel the strategy still belongs to its first file.
    EXPECT_EQ(strategy->GetPathName(), Path("Tank.idb"));

    app.m_Dialogs.QueueSaveAnswer(Path("free/Copy.idb"));
    app.RouteCommand(32783);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(Path("free/Copy.idb"))));
}

TEST_F(ApplicationCommandsTest, AnOpenSubroutineIsOnlyBroughtForward) {
    auto* open = static_cast<CSubroutineDoc*>(
        app.GetSubroutineTemplate().AddDocument(std::make_unique<CSubroutineDoc>(-5)));
    // The open document and the chosen file differ in case alone and must count as the same
    // subroutine. Neither is written to disk here.
    open->SetPathName(Path("Pump.isb"));
    app.m_Dialogs.QueueOpenAnswer({Path("PUMP.ISB")});
    app.RouteCommand(32787);
    // A second document would mean that the file had been opened again.
    EXPECT_EQ(app.GetSubroutineTemplate().GetDocuments().size(), 1u);
    EXPECT_TRUE(app.m_Dialogs.Requests().back().options & FileDialogRequest::allowMultiSelect);
}

TEST_F(ApplicationCommandsTest, ArchiveEndsOnNo) {
    CStrategyDoc* strategy = CreateStrategy();
    ASSERT_NE(strategy, nullptr);
    // The unsaved change is what brings up the question; IDNO then ends the command with the
    // strategy still unsaved.
    strategy->SetModifiedFlag(1);
    app.m_Messages.QueueAnswer(IDNO);
    app.RouteCommand(33082);
    ASSERT_EQ(app.m_Messages.Count(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(app.m_Messages.Texts().front().rfind("The strategy has unsaved changes. \r\n", 0), 0u);
    EXPECT_TRUE(strategy->IsModified());
}

TEST_F(ApplicationCommandsTest, ArchiveOnYesSavesFirstThenNamesTheArchive) {
    CStrategyDoc* strategy = CreateStrategy();
    ASSERT_NE(strategy, nullptr);
    strategy->SetModifiedFlag(1);
    // Two questions are answered in the order they come: save first, then whether to open the file
    // browser, which is declined so that none starts.
    app.m_Messages.QueueAnswer(IDYES);
    app.m_Messages.QueueAnswer(IDNO);
    app.RouteCommand(33082);
    EXPECT_FALSE(strategy->IsModified());
    const std::vector<std::string> texts = app.m_Messages.Texts();
    ASSERT_EQ(texts.size(), 2u) << ::testing::PrintToString(texts);
    const std::string prefix = "The strategy was archived at \"";
    ASSERT_EQ(texts[1].rfind(prefix, 0), 0u) << texts[1];
    // The prefix ends with the opening quote, so the path runs from there to the next quote: from
    // "/a/b.zip" in quotes it takes /a/b.zip.
    const std::string archive =
        texts[1].substr(prefix.size(), texts[1].find('"', prefix.size()) - prefix.size());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(archive))) << archive;
    EXPECT_NE(texts[1].find("\"\n\nWould you like to open the file browser at this location?"),
              std::string::npos);
}

TEST_F(ApplicationCommandsTest, SaveAllSavesChartsThenTheStrategyThenSubroutines) {
    CStrategyDoc* strategy = CreateStrategy();
    ASSERT_NE(strategy, nullptr);
    // The subroutine is opened before the charts and must still be saved last, so the order comes
    // from the command and not from the order of opening.
    app.GetSubroutineTemplate().AddDocument(std::make_unique<SaveNotingSubroutine>(-5, "Fill", m_saves));
    AddChartWindow(3, "Main");
    AddChartWindow(4, "Dose");
    // Without this mark the entries would read "strategy saved" throughout and could not show
    // where the strategy's own save falls.
    strategy->SetModifiedFlag(1);
    app.RouteCommand(32950);
    EXPECT_EQ(m_saves, (std::vector<std::string>{"Main, strategy unsaved", "Dose, strategy unsaved",
                                                 "Fill, strategy saved"}));
}

// File > Save Strategy is the strategy document's own: whichever window is active, a new strategy
// is new no more, so its later close in Debug mode goes back to Configure mode.
TEST_F(ApplicationCommandsTest, SaveStrategyEndsTheNewStrategySoAlaterCloseLeavesDebugMode) {
    app.m_Dialogs.QueueOpenAnswer({Path("Tank.idb")});
    // An empty path makes the template create a new strategy, whose file comes from the queued
    // dialog answer.
    auto* strategy =
        dynamic_cast<CStrategyDoc*>(app.GetStrategyTemplate().OpenDocumentFile(std::string(), false));
    ASSERT_NE(strategy, nullptr);
    ASSERT_EQ(strategy->IsNewStrategy(), 1);
    // A chart window is in front, so the save must reach the strategy without its own window being
    // active.
    app.Activate(AddChartWindow(3, "Main"));
    app.RouteCommand(NxCommandId::kSaveStrategy);
    EXPECT_EQ(strategy->IsNewStrategy(), 0);
    EXPECT_FALSE(strategy->IsModified());

    app.Activate(nullptr);
    app.SetMode(NxAppCore::modeDebug);
    strategy->OnCloseDocument();
    EXPECT_EQ(app.GetMode(), NxAppCore::modeConfigure);
    // The list is not cleared in this test, so the one entry is the close's return to Configure
    // mode; neither the creation nor the save added one.
    EXPECT_EQ(app.m_ModeCommands.size(), 1u);
}

TEST_F(ApplicationCommandsTest, RegenerateReferenceCountsSavesAllFirstAndOnlyInConfigure) {
    ASSERT_NE(CreateStrategy(), nullptr);
    AddChartWindow(3, "Main");
    for (const int mode : {NxAppCore::modeDebug, NxAppCore::modeOnline, NxAppCore::modeConfigure}) {
        m_saves.clear();
        app.SetMode(mode);
        // The handler is called directly instead of through RouteCommand, so it is the handler's
        // own check of the mode that is tested.
        app.OnRegenerateReferenceCounts();
        EXPECT_EQ(m_saves.size(), mode == NxAppCore::modeConfigure ? 1u : 0u) << "mode " << mode;
    }
}

TEST_F(ApplicationCommandsTest, ConfigureControlEnginesAppliesTheDialogsRecordOnlyOnOk) {
    CStrategyDoc* strategy = CreateStrategy();
    ASSERT_NE(strategy, nullptr);
    // The cancel comes first: its engine must not show up in the second round, where the count is
    // 1 and not 2.
    for (const int answer : {2, 1}) {
        strategy->SetModifiedFlag(0);
        app.m_hooks.m_nEnginesAnswer = answer;
        app.RouteCommand(32801);
        EXPECT_TRUE(strategy->IsModified()) << "an edit marks the strategy, also when cancelled";
        EXPECT_EQ(strategy->GetControllerList()->GetCount(), answer == 1 ? 1u : 0u) << answer;
    }
    // The active engine comes from the dialog's record too, where the hook made the added engine
    // active.
    ASSERT_NE(strategy->GetActiveController(), nullptr);
    EXPECT_EQ(strategy->GetActiveController()->GetName(), "Added");
}

TEST_F(ApplicationCommandsTest, PointExportNamesTheFileItCannotCreate) {
    ASSERT_NE(CreateStrategy(), nullptr);
    // The folder "missing" does not exist, so the file cannot be created. The chosen name ends in
    // .txt, but the message names points.csv: the export puts its own extension in place of the
    // one given.
    app.m_Dialogs.QueueSaveAnswer(Path("missing/points.txt"));
    app.RouteCommand(NxCommandId::kExportPointsToCsv);
    EXPECT_EQ(app.m_Dialogs.Requests().back().title, "Export All Strategy Points to a CSV File");
    EXPECT_EQ(app.m_Messages.Texts(),
              std::vector<std::string>{"Unable to create file " + Path("missing/points.csv")});
}

// ---- Chart ----

TEST_F(ApplicationCommandsTest, ChartDeleteDeletesTheChartOfTheActiveChartWindowAfterAsking) {
    CStrategyDoc* strategy = CreateStrategy();
    ASSERT_NE(strategy, nullptr);
    AddChartItem("Tank");
    std::unique_ptr<NxLumenItem> tank;
    app.GetDataDude().FindItemByName(tank, "Tank", lifecycle_test::kCharts, NxScopeStrategy, -1);
    ASSERT_NE(tank, nullptr);
    WriteBytes(Path("Tank.cht"), "chart");
    WriteBytes(Path("Tank.ccd"), "code");
    // A new NxCmdUI goes through the update routing each time, so the answer reflects the window
    // and mode active at the call.
    const auto enabled = [&] {
        NxCmdUI ui(32775);
        app.RouteUpdate(ui);
        return ui.m_bEnabled;
    };
    // Looks the chart up again by id at each call. The id comes from tank, the test's own object,
    // which stays usable after the chart is gone from the database.
    const auto chartExists = [&] {
        std::unique_ptr<NxLumenItem> chart;
        app.GetDataDude().FindItemById(chart, tank->GetId(), lifecycle_test::kCharts, NxScopeStrategy, -1);
        return chart != nullptr;
    };

    // Without an active chart window nothing happens, and nothing is asked.
    for (NxDocument* active : {static_cast<NxDocument*>(nullptr), static_cast<NxDocument*>(strategy)}) {
        // The command is routed although its update says disabled, so the command must refuse by
        // itself and not lean on the menu. The strategy window counts as no chart window.
        app.Activate(active);
        EXPECT_FALSE(enabled());
        app.RouteCommand(32775);
        EXPECT_TRUE(app.m_Messages.Texts().empty());
        EXPECT_TRUE(chartExists());
    }
    // The Powerup chart's window does not offer it.
    app.Activate(AddChartWindow(0, "Powerup*"));
    EXPECT_FALSE(enabled());

    // This window carries the id of the real database item, unlike the Powerup window with id 0,
    // which is refused in the same mode.
    app.Activate(AddChartWindow(tank->GetId(), "Tank*"));
    EXPECT_TRUE(enabled());
    app.SetMode(NxLumenApp::modeDebug);
    EXPECT_FALSE(enabled()) << "Configure mode only";
    app.SetMode(NxLumenApp::modeConfigure);

    app.m_Messages.QueueAnswer(IDNO);
    // IDNO costs one question and leaves both the item and its file; the same command with IDYES
    // then removes the item, both files and the window.
    app.RouteCommand(32775);
    ASSERT_EQ(app.m_Messages.Count(), 1u);
    EXPECT_EQ(app.m_Messages.Last().text, NxStrings::Get(2114));
    EXPECT_TRUE(chartExists());
    EXPECT_EQ(ReadBytes(Path("Tank.cht")), "chart");

    app.m_Messages.QueueAnswer(IDYES);
    app.RouteCommand(32775);
    EXPECT_FALSE(chartExists());
    EXPECT_EQ(ReadBytes(Path("Tank.cht")), "<missing>");
    EXPECT_EQ(ReadBytes(Path("Tank.ccd")), "<missing>");
    EXPECT_EQ(app.FindChartDoc(tank->GetId()), nullptr) << "its window closed";
}

// ---- Compile ----

TEST_F(ApplicationCommandsTest, CompileActiveViewOfTheStrategyWindowCompilesNothing) {
    CStrategyDoc* strategy = CreateStrategy();
    ASSERT_NE(strategy, nullptr);
    app.Activate(strategy);
    // Both keys are held so that a compile would leave a trace: a path handed to the editor or
    // annotation switched on. Neither may appear.
    app.m_hooks.m_control = true;
    app.m_hooks.m_shift = true;
    app.RouteCommand(32944);
    EXPECT_TRUE(app.m_hooks.m_opened.empty());
    EXPECT_TRUE(app.m_Messages.Texts().empty());
    EXPECT_EQ(app.GetInstructionEmitEnvironment().IsInstructionAnnotationOn(), 0);
}

TEST_F(ApplicationCommandsTest, CompileActiveViewStopsAtANameConflictWithItsReport) {
    ASSERT_NE(CreateStrategy(), nullptr);
    AddChartItem("Pump");
    // The two names differ in case alone, which already counts as a conflict.
    AddChartItem("PUMP");
    app.Activate(AddChartWindow(3, "Main"));
    app.m_hooks.m_control = true;
    app.RouteCommand(32944);
    // The strategy has no unsaved change at this point, so the note says "saved" even though Save
    // All takes charts before the strategy.
    EXPECT_EQ(m_saves, std::vector<std::string>{"Main, strategy saved"}) << "Save All comes first";
    ASSERT_EQ(app.m_Messages.Count(), 1u);
    EXPECT_EQ(app.m_Messages.Last().text.rfind("The following items have conflicting names.", 0), 0u)
        << app.m_Messages.Last().text;
    EXPECT_NE(app.m_Messages.Last().text.find("PUMP"), std::string::npos);
    EXPECT_TRUE(app.m_hooks.m_opened.empty()) << "nothing was compiled";
}

TEST_F(ApplicationCommandsTest, CompileDownloadFileBuildsTheFileOfTheActiveEngine) {
    CStrategyDoc* strategy = CreateStrategy();
    ASSERT_NE(strategy, nullptr);
    app.RouteCommand(32975); // no engine: nothing to build
    EXPECT_TRUE(QDir(m_dir.path()).entryList({"*.cdf"}).isEmpty());

    NxControllerList& engines = *strategy->GetControllerList();
    engines.AddTail(std::make_unique<NxVintraController>("Plant", "10.0.0.5"));
    engines.AddTail(std::make_unique<NxVintraController>("Spare", "10.0.0.6"));
    // The second engine is made active, so a command that simply took the first of the list would
    // build Plant's file. The name is made of the strategy's title and the engine's:
    // Tank.Spare.cdf.
    ASSERT_EQ(strategy->SetActiveController(engines.GetAt(1)), 1);
    app.RouteCommand(32975);
    EXPECT_EQ(QDir(m_dir.path()).entryList({"*.cdf"}), QStringList{"Tank.Spare.cdf"})
        << ::testing::PrintToString(app.m_Messages.Texts());
}

// The workspace tree as the menu command asks it: which engine's node is selected.
class EngineSelectionTree : public NxStrategyTree {
public:
    void InsertItem(int, NxLumenItem&, int, int) override {}
    bool HasTreeControl() const override { return true; }
    void DeleteTreeNode(NxTreeHandle) override {}
    // Null means that no engine's node is selected.
    const NxVintraController* GetSelectedEngine() override { return m_pSelected; }
    const NxVintraController* m_pSelected = nullptr;
};

TEST_F(ApplicationCommandsTest, CompileDownloadFileBuildsTheFileOfTheEngineSelectedInTheTree) {
    CStrategyDoc* strategy = CreateStrategy();
    ASSERT_NE(strategy, nullptr);
    NxControllerList& engines = *strategy->GetControllerList();
    engines.AddTail(std::make_unique<NxVintraController>("Plant", "10.0.0.5"));
    engines.AddTail(std::make_unique<NxVintraController>("Spare", "10.0.0.6"));
    ASSERT_EQ(strategy->SetActiveController(engines.GetAt(0)), 1);
    EngineSelectionTree tree;
    // The strategy keeps a pointer to this local tree, so it is taken away again at the end of the
    // test, before the tree goes out of scope.
    strategy->SetStrategyTree(&tree);
    // Active and selected engine differ on purpose: Plant is active, Spare is selected, and the
    // selection wins.
    tree.m_pSelected = engines.GetAt(1);
    app.RouteCommand(32975);
    EXPECT_EQ(QDir(m_dir.path()).entryList({"*.cdf"}), QStringList{"Tank.Spare.cdf"})
        << ::testing::PrintToString(app.m_Messages.Texts());
    // Nothing of an engine selected: the active engine's file.
    QFile::remove(m_dir.filePath("Tank.Spare.cdf"));
    // The first file was removed above, so the listing below shows just what this second run
    // writes.
    tree.m_pSelected = nullptr;
    app.RouteCommand(32975);
    EXPECT_EQ(QDir(m_dir.path()).entryList({"*.cdf"}), QStringList{"Tank.Plant.cdf"});
    strategy->SetStrategyTree(nullptr);
}

TEST_F(ApplicationCommandsTest, ASubroutineWithoutAStrategyHasItsGeneratedFileBesideIt) {
    auto* subroutine = static_cast<CSubroutineDoc*>(
        app.GetSubroutineTemplate().AddDocument(std::make_unique<CSubroutineDoc>(-5)));
    subroutine->SetPathName(Path("Pump.isb"));
    app.Activate(subroutine);
    // With the control key held the generated file is handed to the editor, which is how its path
    // becomes visible: Pump.isb gives Pump.isc in the same folder.
    app.m_hooks.m_control = true;
    app.RouteCommand(32944);
    EXPECT_EQ(app.m_hooks.m_opened, std::vector<std::string>{Path("Pump.isc")});
}

// ---- Point export ----

TEST(PointExportTest, WritesEveryConfiguredPointWithItsModuleAndPlace) {
    QTemporaryDir dir;
    io_test::IoTestApp app;
    const std::string path = dir.filePath("points.csv").toStdString();

    // No unit: an empty file.
    ASSERT_TRUE(app.WritePointsCsv(path));
    // Without units even the heading line is left out.
    EXPECT_EQ(ReadBytes(path), "");

    // 64 channels in 4 module positions: 16 per module.
    app.AddUnitType("10", 64, 4);
    // Module and point follow from the channel: 37 / 16 is module 2 with remainder 5, and channel
    // 2 is module 0, point 2.
    auto unit = io_test::MakeUnit(io_test::W2(0x10), 64, 4, 1, "Rack");
    app.Store(*io_test::MakePoint(io_test::DigitalInput(), 7, 1, 37, -1, "Pump"));
    app.Store(*io_test::MakePoint(io_test::DigitalInput(), 8, 1, 2, -1, "Fan"));
    // The slot ties channel 37 to point 7, the id under which Pump was stored; unit and channel
    // agree with those given to the point.
    unit->SetChannelSlot(37, io_test::DigitalInput(), 7);
    unit->SetChannelSlot(2, io_test::DigitalInput(), 8);
    unit->SetChannelSlot(40, io_test::DigitalInput(), 99); // a point the database does not have
    app.Store(*unit);
    // A unit whose type is not defined: no lines.
    auto unknown = io_test::MakeUnit(io_test::W2(0x20), 16, 1, 2, "Odd");
    // The slot names Fan, a point that does exist, so it is the undefined unit type alone that
    // keeps a second Fan line out.
    unknown->SetChannelSlot(0, io_test::DigitalInput(), 8);
    app.Store(*unknown);

    ASSERT_TRUE(app.WritePointsCsv(path));
    // Lines follow the channels and not the order of storing: Fan on channel 2 comes before Pump
    // on 37. The "New" columns start as copies of the current place, and lines end in CR LF.
    EXPECT_EQ(
        ReadBytes(path),
        ";Point Name, Current Unit, Current Module#, Current Point#, New Unit, New Module#, New Point#\r\n"
        "Fan, Rack, 0, 2, Rack, 0, 2\r\n"
        "Pump, Rack, 2, 5, Rack, 2, 5\r\n");
}

} // namespace
