/*
 * Takes strategy documents through creating, saving, closing and reopening with real files in a
 * scratch folder, and checks both what is open in the application and what lies on disk. A test
 * typically creates a strategy, closes it, changes a file or a flag, and opens it again. Fault
 * scopes make the replacing of one chosen file fail, which shows the order between the tag
 * database's commit and the chart and settings files. Names with a $ are written files that wait
 * for that commit. The fixture's application keeps the messages and queued answers, so tests clear
 * old messages before a step whose message they check.
 */
#include "StrategyLifecycleTestSupport.h"

#include "charts/CChartDoc.h"
#include "charts/NxActionBlock.h"
#include "core/BatchMessageService.h"
#include "database/NxControllerList.h"
#include "definitions/NxDefinitionLists.h"
#include "fakes/NxRecordingCursorService.h"
#include "instructions/NxExternalDefInfo.h"
#include "instructions/NxSubroutineInfo.h"
#include "io/discovery/NxControllerDefinitions.h"
#include "items/NxDeletedItemList.h"
#include "items/NxFloatVariable.h"
#include "items/NxIntegerVariable.h"
#include "platform/settings/Settings.h"
#include "platform/system/NxFaultSim.h"
#include "platform/system/NxFileLock.h"
#include "strategy/NxIncludedInstructions.h"
#include "strategy/NxIncludedSubroutineFiles.h"
#include "strategy/NxReferenceCounting.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

namespace {

using lifecycle_test::LifecycleFixture;

// The settings file as if an older version had written it.
void SetSavedVersion(const std::string& infPath, const std::string& version) {
    std::string bytes = ReadBytes(infPath);
    // The version is stored with its length in front, so the byte 6 is searched for along with the
    // six characters of the text.
    const std::string current = std::string("\x06") + "R10.5c";
    const size_t at = bytes.find(current);
    // A failed assertion leaves only this helper; the calling test runs on with the file
    // unchanged.
    ASSERT_NE(at, std::string::npos);
    // The length byte must follow the new text: "R8.0c" has five characters, so it is written with
    // 5 and the file becomes one byte shorter.
    bytes.replace(at, current.size(), std::string(1, static_cast<char>(version.size())) + version);
    WriteBytes(infPath, bytes);
}

bool FileExists(const std::string& path) {
    return QFileInfo::exists(QString::fromStdString(path));
}

// Only reading by the owner remains, so a test that needs the file writable again has to give the
// permission back itself.
void MakeReadOnly(const std::string& path) {
    QFile::setPermissions(QString::fromStdString(path), QFileDevice::ReadOwner);
}

class StrategyLifecycleTest : public LifecycleFixture {};

TEST_F(StrategyLifecycleTest, OpeningRunsUnderTheWaitCursorWhicheverWayItEnds) {
    ASSERT_NE(CreateStrategy(), nullptr);
    app.GetStrategyDoc()->OnCloseDocument();
    // The recorder is put in only now, so the creating and closing above do not appear in its
    // list.
    auto& cursor = app.SetCursorService(std::make_unique<NxRecordingCursorService>());
    EXPECT_EQ(Open(Path("Missing.idb")), nullptr);
    EXPECT_EQ(cursor.shown, (std::vector<bool>{true, false}));
    CStrategyDoc* opened = Open(Path("Tank.idb"));
    ASSERT_NE(opened, nullptr);
    // A successful open may show the cursor more than once, so only the balance and the last state
    // are checked.
    EXPECT_EQ(cursor.GetWaitDepth(), 0);
    EXPECT_EQ(cursor.shown.back(), false);
    opened->OnCloseDocument();
}

// A chart save whose commit went through but whose file could not replace the old one says
// so; the next open puts the committed file in place, or refuses to open while it cannot.
TEST_F(StrategyLifecycleTest, ACommittedChartFileIsPutInPlaceByTheNextOpen) {
    CStrategyDoc* strategy = CreateStrategy();
    ASSERT_NE(strategy, nullptr);
    auto* chart = dynamic_cast<CChartDoc*>(app.GetChartTemplate()->GetDocuments().front());
    ASSERT_NE(chart, nullptr);
    const int chartId = chart->GetId();
    strategy->AddChangedChart(chartId); // as a new item made while editing does
    NxActionBlock block;
    block.SetId(5);
    block.SetRect(0, 120, 96, 168);
    ASSERT_EQ(app.GetDataDude().AddGraphic(block, NxScopeChart, chartId), 1);
    const std::string old = ReadBytes(Path("Powerup.cht"));
    // Answering true makes the replacing fail. Only the chart file is named, so the database
    // commit before it goes through.
    const auto refuseReplacing = [&](NxFault fault, const QString& path) {
        return fault == NxFault::fileCommit && path.toStdString() == Path("Powerup.cht");
    };
    {
        // The refusal ends with this block; files can be replaced again afterwards.
        NxFaultScope refused(refuseReplacing);
        EXPECT_EQ(chart->OnSaveDocument(NxFileName()), 0);
    }
    EXPECT_NE(app.m_Messages.Last().text.find("cannot replace " + Path("Powerup.cht")), std::string::npos)
        << app.m_Messages.Last().text;
    // The save counts as failed for the chart, so it stays modified although the database already
    // has its block.
    EXPECT_TRUE(chart->IsModified());
    EXPECT_EQ(ReadBytes(Path("Powerup.cht")), old);
    // The waiting file holds the only copy of the committed chart, and is read here to compare
    // with what the next open puts in place.
    const std::string saved = ReadBytes(Path("Powerup.$cht"));
    // The program ends without another save.
    chart->SetModifiedFlag(0);
    app.SetBatchMode(1);
    strategy->OnCloseDocument();
    app.SetBatchMode(0);

    app.m_Messages.Clear();
    {
        NxFaultScope refused(refuseReplacing);
        // The refused open must leave the waiting file alone, since the open after it still needs
        // it.
        EXPECT_EQ(Open(Path("Tank.idb")), nullptr);
    }
    EXPECT_EQ(app.m_Messages.Last().text, "Cannot open strategy " + Path("Tank.idb") + " \nbecause " +
                                              Path("Powerup.cht") +
                                              " could not be replaced by the content saved "
                                              "for it in " +
                                              Path("Powerup.$cht") + ".");
    ExpectNothingOpen();

    app.m_Messages.Clear();
    ASSERT_NE(Open(Path("Tank.idb")), nullptr) << app.m_Messages.Last().text;
    EXPECT_TRUE(app.m_Messages.Texts().empty());
    EXPECT_EQ(ReadBytes(Path("Powerup.cht")), saved);
    EXPECT_FALSE(FileExists(Path("Powerup.$cht")));
    NxDataDude::GraphicCopy found;
    // Chart file and database agree again: the block added before the failed save is in both.
    EXPECT_EQ(app.GetDataDude().FindGraphicById(found, 5, NxScopeChart, chartId), 1);
}

// A rebuild saves every chart and then the strategy with one commit of the tag database; no
// file takes its place before that commit, also for a chart the rebuild opened and closed.
TEST_F(StrategyLifecycleTest, ARebuildCommitsOnceBeforeItsFilesTakeTheirPlace) {
    ASSERT_NE(CreateStrategy(), nullptr);
    // The chart is closed beforehand, so the rebuild has to open it itself.
    app.GetChartTemplate()->GetDocuments().front()->OnCloseDocument();
    std::vector<std::string> committed;
    {
        // This scope only listens: it answers false each time, so nothing fails. Names with a $
        // are skipped because only files reaching their final place matter for the order.
        NxFaultScope recording([&](NxFault fault, const QString& path) {
            const std::string name = QFileInfo(path).fileName().toStdString();
            if (fault == NxFault::fileCommit && name.find('$') == std::string::npos)
                committed.push_back(name);
            return false;
        });
        ASSERT_EQ(RegenerateReferenceCounts(NxScopeStrategy, -1, 1), 1);
    }
    // The exact list proves two things: the database comes first, and it appears once although a
    // chart and the strategy were both saved.
    EXPECT_EQ(committed, (std::vector<std::string>{"Tank.idb", "Powerup.cht", "Tank.inf"}));
    EXPECT_FALSE(FileExists(Path("Powerup.$cht")));
    EXPECT_TRUE(app.m_Messages.Texts().empty());
}

// When that commit fails, the charts keep their old files and their unsaved changes; the
// written files wait beside them and go at the next open, which finds the old state.
TEST_F(StrategyLifecycleTest, ARebuildWhoseCommitFailsReplacesNoChartFile) {
    CStrategyDoc* strategy = CreateStrategy();
    ASSERT_NE(strategy, nullptr);
    auto* chart = dynamic_cast<CChartDoc*>(app.GetChartTemplate()->GetDocuments().front());
    ASSERT_NE(chart, nullptr);
    const int chartId = chart->GetId();
    // The chart is marked as changed so that the rebuild has references and a file to write for
    // it.
    strategy->AddChangedChart(chartId);
    NxActionBlock block;
    block.SetId(5);
    ASSERT_EQ(app.GetDataDude().AddGraphic(block, NxScopeChart, chartId), 1);
    const std::string old = ReadBytes(Path("Powerup.cht"));
    {
        // Here the database itself is refused, unlike the test above where the commit went through
        // and only the chart file was held back.
        NxFaultScope refused([&](NxFault fault, const QString& path) {
            return fault == NxFault::fileCommit && path.toStdString() == Path("Tank.idb");
        });
        RegenerateReferenceCounts(NxScopeStrategy, -1, 1);
    }
    EXPECT_FALSE(app.m_Messages.Texts().empty());
    EXPECT_TRUE(chart->IsModified());
    EXPECT_EQ(ReadBytes(Path("Powerup.cht")), old);
    // The waiting file alone does not make its content valid: with no commit behind it the next
    // open throws it away.
    EXPECT_TRUE(FileExists(Path("Powerup.$cht")));

    // The program ends without another save.
    chart->SetModifiedFlag(0);
    // The strategy's flag is cleared as well as the chart's, or the close could still have
    // something to save.
    strategy->SetModifiedFlag(0);
    app.SetBatchMode(1);
    strategy->OnCloseDocument();
    app.SetBatchMode(0);
    ASSERT_NE(Open(Path("Tank.idb")), nullptr) << app.m_Messages.Last().text;
    EXPECT_EQ(ReadBytes(Path("Powerup.cht")), old);
    EXPECT_FALSE(FileExists(Path("Powerup.$cht")));
    NxDataDude::GraphicCopy found;
    // The block's record was never committed, so it is missing from the database just as it is
    // from the old chart file.
    EXPECT_EQ(app.GetDataDude().FindGraphicById(found, 5, NxScopeChart, chartId), 0);
}

// A chart save whose tag-database commit fails answers failure, whether the chart's
// references changed or only its blocks (which still need the commit for the chart's stamp):
// the old chart file stays, the chart keeps its changes, and the next open finds the old chart.
struct FailedChartCommit {
    // Becomes the end of the test's name, for which GoogleTest allows only letters, digits and
    // underscores.
    const char* name;
    bool referencesChanged;
};

class AChartSaveWhoseCommitFails : public LifecycleFixture,
                                   public ::testing::WithParamInterface<FailedChartCommit> {};

TEST_P(AChartSaveWhoseCommitFails, KeepsTheOldChartFile) {
    CStrategyDoc* strategy = CreateStrategy();
    ASSERT_NE(strategy, nullptr);
    auto* chart = dynamic_cast<CChartDoc*>(app.GetChartTemplate()->GetDocuments().front());
    ASSERT_NE(chart, nullptr);
    const int chartId = chart->GetId();
    NxActionBlock block;
    block.SetId(5);
    ASSERT_EQ(app.GetDataDude().AddGraphic(block, NxScopeChart, chartId), 1);
    // Without this mark the save still has to commit the database for the chart's stamp, and a
    // failure there must count just the same.
    if (GetParam().referencesChanged)
        strategy->AddChangedChart(chartId);
    chart->SetNeedsCompile(1); // as drawing the block does
    // Makes sure that the two cases really start out different before the save is tried.
    ASSERT_EQ(strategy->IsChartChanged(chartId), GetParam().referencesChanged ? 1 : 0);
    const std::string old = ReadBytes(Path("Powerup.cht"));
    // Old messages go first, so that one found afterwards comes from the failed save.
    app.m_Messages.Clear();
    {
        NxFaultScope refused([&](NxFault fault, const QString& path) {
            // Only the commit of the tag database is refused; writing the waiting chart file still
            // works.
            return fault == NxFault::fileCommit && path.toStdString() == Path("Tank.idb");
        });
        EXPECT_EQ(chart->OnSaveDocument(NxFileName()), 0);
    }
    EXPECT_FALSE(app.m_Messages.Texts().empty()) << "the database reports its failure";
    EXPECT_TRUE(chart->IsModified());
    EXPECT_EQ(ReadBytes(Path("Powerup.cht")), old);

    // The program ends without another save.
    chart->SetModifiedFlag(0);
    strategy->SetModifiedFlag(0);
    app.SetBatchMode(1);
    strategy->OnCloseDocument();
    app.SetBatchMode(0);
    ASSERT_NE(Open(Path("Tank.idb")), nullptr) << app.m_Messages.Last().text;
    EXPECT_EQ(ReadBytes(Path("Powerup.cht")), old);
    // The open has removed the waiting file, because no commit stands behind it.
    EXPECT_FALSE(FileExists(Path("Powerup.$cht")));
    NxDataDude::GraphicCopy found;
    EXPECT_EQ(app.GetDataDude().FindGraphicById(found, 5, NxScopeChart, chartId), 0);
}

INSTANTIATE_TEST_SUITE_P(StrategyLifecycle, AChartSaveWhoseCommitFails,
                         ::testing::Values(FailedChartCommit{"ReferencesChanged", true},
                                           FailedChartCommit{"BlocksDrawnOnly", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StrategyLifecycleTest, NewStrategyHasNoSettingsFileUntilSavedThenClosesAndOpensAgain) {
    // The answer must be queued before the template is called: an empty path makes it ask for the
    // new strategy's file.
    app.m_Dialogs.QueueOpenAnswer({Path("Tank.idb")});
    auto* created =
        dynamic_cast<CStrategyDoc*>(app.GetStrategyTemplate().OpenDocumentFile(std::string(), false));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(app.GetStrategyDoc(), created);
    EXPECT_EQ(created->IsNewStrategy(), 1);
    EXPECT_EQ(created->GetTitle(), "Tank");
    EXPECT_TRUE(FileExists(Path("Tank.idb")));
    EXPECT_TRUE(FileExists(Path("Powerup.cht")));
    EXPECT_FALSE(FileExists(Path("Tank.inf"))) << "no settings file before the first save";
    EXPECT_EQ(created->IsStrategyLocked(), 1);
    const FileDialogRequest& request = app.m_Dialogs.Requests().front();
    EXPECT_EQ(request.title, "Create New Strategy");
    EXPECT_EQ(request.filter, "Zel Control Strategy Files (*.idb)|*.idb||");

    // The first save writes the settings file and ends the new state. The $ file must be gone
    // afterwards, as it has taken the place of the real one.
    created->OnFileSaveStrategy();
    EXPECT_TRUE(FileExists(Path("Tank.inf")));
    EXPECT_FALSE(FileExists(Path("Tank.$inf")));
    EXPECT_EQ(created->IsNewStrategy(), 0);
    created->OnCloseDocument();
    ExpectNothingOpen();

    // The name is given without its extension, which the open adds.
    CStrategyDoc* opened = Open(Path("Tank"));
    // The count is asked first because there is a last message only if there was one at all.
    ASSERT_NE(opened, nullptr) << (app.m_Messages.Count() ? app.m_Messages.Last().text : "");
    EXPECT_EQ(opened->GetPathName(), Path("Tank.idb"));
    EXPECT_EQ(opened->GetTitle(), "Tank");
    EXPECT_EQ(opened->IsStrategyLocked(), 1);
    std::unique_ptr<NxLumenItem> powerup;
    app.GetDataDude().FindItemByName(powerup, "Powerup", lifecycle_test::kCharts, NxScopeStrategy, -1);
    EXPECT_NE(powerup, nullptr);
    EXPECT_TRUE(app.m_Messages.Texts().empty());
}

// A new strategy closed before its first save takes its Powerup window with it, so the next new
// strategy's Powerup is the one chart open and keeps its start block through a save.
TEST_F(StrategyLifecycleTest, NewStrategyClosedUnsavedClosesItsChartsSoTheNextOneStandsAlone) {
    // The second strategy needs a folder of its own, since a folder that already holds a strategy
    // is refused.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("pump"));
    app.m_Dialogs.QueueOpenAnswer({Path("Tank.idb")});
    auto* tank =
        dynamic_cast<CStrategyDoc*>(app.GetStrategyTemplate().OpenDocumentFile(std::string(), false));
    ASSERT_NE(tank, nullptr);
    ASSERT_EQ(app.GetChartTemplate()->GetDocuments().size(), 1u);
    tank->OnCloseDocument();
    ExpectNothingOpen();
    EXPECT_FALSE(FileExists(Path("Tank.inf"))) << "a new strategy writes no settings file at its close";

    app.m_Dialogs.QueueOpenAnswer({Path("pump/Pump.idb")});
    auto* pump =
        dynamic_cast<CStrategyDoc*>(app.GetStrategyTemplate().OpenDocumentFile(std::string(), false));
    ASSERT_NE(pump, nullptr);
    const std::vector<NxDocument*> charts = app.GetChartTemplate()->GetDocuments();
    ASSERT_EQ(charts.size(), 1u);
    EXPECT_EQ(charts.front()->GetPathName(), Path("pump/Powerup.cht"));
    // The id is kept as a number, so it still serves after the strategy is closed and its
    // documents are gone.
    const int powerupId = dynamic_cast<CChartDoc&>(*charts.front()).GetId();
    auto graphicsOfPowerup = [&] {
        // Starting at -1 keeps a failed query from passing for a real count.
        int count = -1;
        app.GetDataDude().GetGraphicCount(count, NxScopeChart, powerupId);
        return count;
    };
    EXPECT_EQ(graphicsOfPowerup(), 1) << "the start block, once";

    // The charts are saved before the strategy, so that its settings file is the last to be
    // written.
    app.OnFileSaveAll();
    pump->OnFileSaveStrategy();
    pump->OnCloseDocument();
    ExpectNothingOpen("pump/Pump");
    ASSERT_NE(Open(Path("pump/Pump.idb")), nullptr);
    // If the open did not bring the chart's window back, it is opened here, so that exactly one
    // chart is open below either way.
    if (app.GetChartTemplate()->GetDocuments().empty()) {
        ASSERT_NE(app.GetStrategyDoc()->OpenChart("Powerup", 0), nullptr);
    }
    EXPECT_EQ(app.GetChartTemplate()->GetDocuments().size(), 1u);
    // A start block added again by the open or left out by the save would make this 2 or 0.
    EXPECT_EQ(graphicsOfPowerup(), 1);
    EXPECT_TRUE(app.m_Messages.Texts().empty()) << app.m_Messages.Last().text;
}

// A new strategy holding an instruction file that B includes too, left with Yes to its save
// question by its close or by opening B over it: what the file gave the catalogue leaves with the
// new strategy, so B opens without a word and keeps its file through a save.
TEST_F(StrategyLifecycleTest, ANewStrategysIncludedInstructionsLeaveWithIt) {
    const NxFileName valves(Path("valves.xid"));
    // One line gives an action and the other a condition, so this single file stands in both lists
    // of a strategy and counts as two further down.
    WriteBytes(Path("valves.xid"), "Open Valve,0,5,OPEN, ,0,0,0;\nValve Open?,0,150,OPEN?, ,0,0,0;\nEND;");
    const auto catalogued = [this] {
        size_t count = 0;
        const auto& actions = app.GetDefinitionLists().m_Actions;
        // All entries of the name are counted instead of looking for one, so that an instruction
        // loaded twice shows as 2.
        for (size_t i = 0; i < actions.GetCount(); ++i)
            count += actions.GetAt(i)->GetName() == "Open Valve";
        return count;
    };
    const auto includedFiles = [](const CStrategyDoc& strategy) {
        return strategy.GetExternalActionFiles().GetCount() + strategy.GetExternalConditionFiles().GetCount();
    };
    QDir(m_dir.path()).mkdir("b");
    CStrategyDoc* b = CreateStrategy("b/B");
    ASSERT_NE(b, nullptr);
    ASSERT_NE(ApplyIncludedSubroutineFiles(*b, {valves}) & includedFilesAdded, 0);
    ASSERT_EQ(includedFiles(*b), 2u);
    // B's settings file must hold the include, since the opens below can learn of it only from
    // there.
    ASSERT_EQ(b->SaveStrategy(), 1);
    b->OnCloseDocument();
    // The catalogue must be free of the instruction before the rounds begin, or the later counts
    // would prove nothing.
    ASSERT_EQ(catalogued(), 0u);

    for (const bool openOver : {false, true}) {
        SCOPED_TRACE(openOver ? "B opened over the new strategy" : "the new strategy closed");
        // Each round uses a fresh folder, because a new strategy is refused where one already
        // lies.
        const std::string folder = openOver ? "second" : "first";
        QDir(m_dir.path()).mkdir(QString::fromStdString(folder));
        app.m_Dialogs.QueueOpenAnswer({Path(folder + "/Tank.idb")});
        auto* tank =
            dynamic_cast<CStrategyDoc*>(app.GetStrategyTemplate().OpenDocumentFile(std::string(), false));
        ASSERT_NE(tank, nullptr);
        // The file as the include loads it; the include's own save afterwards would end the
        // strategy's new state, which a save that fails leaves as it is.
        ASSERT_EQ(
            NxIncludedInstructions::LoadInstructionFile(NxIncludedInstructions::ownerStrategy, -1, valves),
            1);
        ASSERT_EQ(tank->IsNewStrategy(), 1);
        ASSERT_EQ(catalogued(), 1u);
        // The flag brings up the save question, which the queued Yes answers.
        tank->SetModifiedFlag(1);
        app.m_Messages.Clear();
        app.m_Messages.QueueAnswer(IDYES);
        // In the first round the test asks and closes itself; in the second, opening B has to do
        // both for the strategy it replaces.
        if (!openOver) {
            ASSERT_EQ(tank->SaveModified(), 1);
            tank->OnCloseDocument();
            EXPECT_EQ(catalogued(), 0u) << "the closed strategy's file stays in the catalogue";
        }
        CStrategyDoc* opened = Open(Path("b/B.idb"));
        ASSERT_NE(opened, nullptr);
        // The question is the only message in either round; a complaint about instructions already
        // loaded would make a second.
        EXPECT_EQ(app.m_Messages.Texts(), std::vector<std::string>{"Save changes to Tank?"});
        EXPECT_EQ(includedFiles(*opened), 2u) << "B lost its included file";
        // Exactly one: a copy left by the new strategy would give 2, and removing too much would
        // give 0.
        EXPECT_EQ(catalogued(), 1u);
        ASSERT_EQ(opened->SaveStrategy(), 1);
        opened->OnCloseDocument();
        // Opened once more, because only the file on disk tells whether the save kept the include.
        ASSERT_NE(opened = Open(Path("b/B.idb")), nullptr);
        EXPECT_EQ(includedFiles(*opened), 2u) << "B's save dropped its included file";
        opened->OnCloseDocument();
    }
}

// Yes to reusing a deleted name saves the strategy; only a save that succeeded lets the caller
// make the new item, and a failed one keeps the deleted item listed for the next save.
TEST_F(StrategyLifecycleTest, ReuseOfADeletedNameGoesOnOnlyWhenItsSaveSucceeded) {
    struct Case {
        const char* name;
        bool commitFails;
        int result;
        size_t stillListed;
    };
    // The result 0 lets the caller go on with the name and 1 stops it. The item is dropped from
    // the list only in the first case.
    const Case cases[] = {{"saved", false, 0, 0u}, {"commit refused", true, 1, 1u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(m_dir.path()).mkdir(c.name);
        CStrategyDoc* strategy = CreateStrategy(std::string(c.name) + "/Tank");
        ASSERT_NE(strategy, nullptr);
        auto count = std::make_unique<NxIntegerVariable>(0);
        count->SetName("Count");
        count->SetId(1);
        // The deleted item is an integer called "Count", while the question is about a float
        // called "COUNT": neither the letter case nor the other type lets the name pass unasked.
        strategy->AddDeletedItem(std::move(count));
        app.m_Messages.Clear();
        app.m_Messages.QueueAnswer(IDYES);
        const NxTypeMask floats = NxFloatVariable(0.0f).GetTypeMask();
        {
            NxFaultScope refused([&](NxFault fault, const QString& path) {
                // The same scope serves both cases; where the commit is to succeed it refuses
                // nothing.
                return c.commitFails && fault == NxFault::fileCommit &&
                       path.toStdString() == Path(std::string(c.name) + "/Tank.idb");
            });
            EXPECT_EQ(strategy->ConfirmReuseOfDeletedName("COUNT", floats), c.result);
        }
        if (c.commitFails)
            EXPECT_GE(app.m_Messages.Count(), 2u) << "the question, and the failed save's own report";
        else
            EXPECT_EQ(app.m_Messages.Count(), 1u) << "the question alone";
        EXPECT_EQ(strategy->GetDeletedItems().GetCount(), c.stillListed);
        // After the refused commit the strategy still has unsaved changes. They are dropped here
        // so that the next round starts with nothing open.
        strategy->SetModifiedFlag(0);
        app.SetBatchMode(1);
        strategy->OnCloseDocument();
        app.SetBatchMode(0);
    }
}

TEST_F(StrategyLifecycleTest, NewStrategyInAFolderThatHoldsOneAsksAgain) {
    // Only the extension counts, in any letter case; the content need not be a strategy.
    WriteBytes(Path("old.IDB"), "x");
    QDir(m_dir.path()).mkdir("empty");
    app.m_Dialogs.QueueOpenAnswer({Path("Tank.idb")});
    // The second answer is used up after the message, which makes two file dialogs in all.
    app.m_Dialogs.QueueOpenAnswer({Path("empty/Tank.idb")});
    ASSERT_NE(app.GetStrategyTemplate().OpenDocumentFile(std::string(), false), nullptr);
    ASSERT_EQ(app.m_Messages.Count(), 1u);
    EXPECT_EQ(app.m_Messages.Last().text,
              "The selected folder already contains a strategy file.\nPlease select a different folder.");
    EXPECT_EQ(app.m_Dialogs.Requests().size(), 2u);
    EXPECT_TRUE(FileExists(Path("empty/Tank.idb")));
}

TEST_F(StrategyLifecycleTest, OpeningNamesTheStrategyFileAsTheTemplateAndDocumentMakeIt) {
    struct Case {
        const char* name;
        std::string given;
        std::string reported;
    };
    // None of these files exists, so the name in the message shows what the open made of the one
    // it was given.
    const Case cases[] = {
        {"no extension", Path("Tank"), Path("Tank.idb")},
        {"upper-case extension kept", Path("TANK.IDB"), Path("TANK.IDB")},
        {"cdb kept by the template, idb added by the document", Path("plant.cdb"), Path("plant.cdb.idb")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.m_Messages.Clear();
        EXPECT_EQ(Open(c.given), nullptr);
        ASSERT_EQ(app.m_Messages.Count(), 1u);
        EXPECT_EQ(app.m_Messages.Last().text, c.reported + " was not found.");
    }
    // A dot inside the name does not count as an extension to be replaced, so .idb is added after
    // it.
    EXPECT_EQ(CStrategyDoc::WithStrategyExtension("a.b", false), "a.b.idb");
    app.SetBatchMode(1);
    app.m_Messages.Clear();
    EXPECT_EQ(Open(Path("Tank")), nullptr);
    EXPECT_EQ(app.m_Messages.Count(), 0u) << "batch runs show no message for a missing file";
}

TEST_F(StrategyLifecycleTest, RefusedOpensLeaveNothingOpen) {
    ASSERT_NE(CreateStrategy(), nullptr);
    // These items exist only in the database and have no chart file, which the open must notice.
    AddChartItem("Fill");
    AddChartItem("Drain");
    app.GetStrategyDoc()->SaveStrategy();
    app.GetStrategyDoc()->OnCloseDocument();

    // Two charts without files: one message naming both.
    EXPECT_EQ(Open(Path("Tank.idb")), nullptr);
    ASSERT_EQ(app.m_Messages.Count(), 1u);
    const std::string missing = app.m_Messages.Last().text;
    // Searching backwards from position 0 matches only at the very start, so this checks how the
    // message begins. The order of the two names after it is left open.
    EXPECT_EQ(missing.rfind("The following chart files were not found:      \n\n", 0), 0u) << missing;
    EXPECT_NE(missing.find(Path("Fill.cht") + "      \n"), std::string::npos) << missing;
    EXPECT_NE(missing.find(Path("Drain.cht") + "      \n"), std::string::npos) << missing;
    ExpectNothingOpen();

    // A read-only chart stops the open although it was not open before.
    WriteBytes(Path("Fill.cht"), "");
    WriteBytes(Path("Drain.cht"), "");
    MakeReadOnly(Path("Drain.cht"));
    app.m_Messages.Clear();
    EXPECT_EQ(Open(Path("Tank.idb")), nullptr);
    EXPECT_EQ(app.m_Messages.Last().text, "Cannot open strategy " + Path("Tank.idb") + " \nbecause chart " +
                                              Path("Drain.cht") + " is write protected.");
    ExpectNothingOpen();
    // Write permission is given back so that this chart does not refuse the opens below as well.
    QFile::setPermissions(QString::fromStdString(Path("Drain.cht")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // A lock held by another copy: 2777, batch result 72 and no message in batch runs.
    {
        NxFileLock other;
        // The lock is a file of its own beside the strategy, and is held until this block ends.
        ASSERT_EQ(other.Open(Path("Tank.lidb")), NxFileLock::none);
        app.m_Messages.Clear();
        EXPECT_EQ(Open(Path("Tank.idb")), nullptr);
        EXPECT_EQ(app.m_Messages.Last().text, "File " + Path("Tank.idb") + " is already in use.");
        EXPECT_EQ(app.GetStrategyDoc(), nullptr);
        // The refused open must not leave the tag database open either; -1 stands for no database.
        EXPECT_EQ(app.GetDataDude().GetDatabaseHandle(), -1);
        // The new service counts what would be shown, so the 0 below is a count of the batch run
        // alone.
        auto& batch = app.SetMessageService(std::make_unique<BatchMessageService>());
        app.SetBatchMode(1);
        EXPECT_EQ(Open(Path("Tank.idb")), nullptr);
        EXPECT_EQ(app.GetBatchResultCode(), 72);
        EXPECT_EQ(batch.MessageCount(), 0u);
    }
}

TEST_F(StrategyLifecycleTest, WriteProtectedStrategyAndDamagedSettingsFileAreRefused) {
    ASSERT_NE(CreateStrategy(), nullptr);
    app.GetStrategyDoc()->OnCloseDocument();

    const std::string inf = ReadBytes(Path("Tank.inf"));
    // Half of the file stays, so it is found and read but ends too early. The message must begin
    // with its path.
    WriteBytes(Path("Tank.inf"), inf.substr(0, inf.size() / 2));
    EXPECT_EQ(Open(Path("Tank.idb")), nullptr);
    ASSERT_EQ(app.m_Messages.Count(), 1u);
    EXPECT_EQ(app.m_Messages.Last().text.rfind(Path("Tank.inf"), 0), 0u) << app.m_Messages.Last().text;
    ExpectNothingOpen();

    // With the settings file whole again, the write protection is the only reason left for a
    // refusal.
    WriteBytes(Path("Tank.inf"), inf);
    MakeReadOnly(Path("Tank.idb"));
    app.m_Messages.Clear();
    EXPECT_EQ(Open(Path("Tank.idb")), nullptr);
    EXPECT_EQ(app.m_Messages.Last().text,
              "Cannot open strategy " + Path("Tank.idb") + " \nbecause it is write protected.");
    ExpectNothingOpen();
}

TEST_F(StrategyLifecycleTest, StrategiesOfOlderVersionsAreBroughtUpToDate) {
    struct Case {
        const char* version;
        int modified;
        int savesPending;
        int portModesReset; // every serial port -1
        std::string versionInFileAfter;
    };
    // Three rules overlap here: each older version gets one pending save, those before B8.1a also
    // lose their port modes, and only B7.2b is saved at once. That is why it alone has the new
    // version in its file and is no longer modified.
    const Case cases[] = {
        {"R10.5b", 1, 1, 0, "R10.5b"}, // reset to Configure, one save after the next compile
        {"R8.0c", 1, 1, 1, "R8.0c"},   // older than B8.1a as well
        {"B7.2b", 0, 1, 1, "R10.5c"},  // upgraded and saved at once
        {"R10.5c", 0, 0, 0, "R10.5c"},
    };
    ASSERT_NE(CreateStrategy(), nullptr);
    // The saved mode is 0, so a reset to -1 can be told from a value that was kept.
    app.GetStrategyDoc()->SetPortMode(3, 0);
    app.GetStrategyDoc()->OnFileSaveStrategy();
    app.GetStrategyDoc()->OnCloseDocument();
    const std::string saved = ReadBytes(Path("Tank.inf"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // Each round starts from the same bytes, because an open that upgrades at once has
        // rewritten the file.
        WriteBytes(Path("Tank.inf"), saved);
        SetSavedVersion(Path("Tank.inf"), c.version);
        CStrategyDoc* document = Open(Path("Tank.idb"));
        ASSERT_NE(document, nullptr) << (app.m_Messages.Count() ? app.m_Messages.Last().text : "");
        EXPECT_EQ(document->IsModified(), c.modified);
        EXPECT_EQ(document->GetSettings().m_nSavesPendingAfterCompile, c.savesPending);
        EXPECT_EQ(document->GetPortMode(3), c.portModesReset ? -1 : 0);
        if (c.savesPending) {
            EXPECT_EQ(document->GetNeedsCompile(), 1);
        }
        // Checked while the strategy is still open, so it shows what the open alone wrote, not the
        // close.
        EXPECT_NE(ReadBytes(Path("Tank.inf")).find(c.versionInFileAfter), std::string::npos);
        // The open may have marked the strategy as modified; clearing that keeps the close from
        // asking.
        document->SetModifiedFlag(0);
        document->OnCloseDocument();
        ExpectNothingOpen();
    }
}

TEST_F(StrategyLifecycleTest, SaveQuestionAnswers) {
    CStrategyDoc* document = CreateStrategy();
    ASSERT_NE(document, nullptr);
    // The save writes this 0, and it is the value that answering No must bring back further down.
    document->SetNeedsCompile(0);
    document->OnFileSaveStrategy();
    ASSERT_EQ(document->IsModified(), 0);
    EXPECT_EQ(document->SaveModified(), 1) << "nothing modified: no question";
    EXPECT_EQ(app.m_Messages.Count(), 0u);

    // No: the flags and the included lists go back to what was last written.
    auto included = std::make_unique<NxSubroutineInfo>();
    included->SetName("/plant/Fill Tank.isb");
    document->GetIncludedSubroutines().Add(std::move(included));
    document->SetNeedsCompile(1);
    document->SetModifiedFlag(1);
    // The star in the title marks unsaved changes.
    EXPECT_EQ(document->GetTitle(), "Tank*");
    app.m_Messages.QueueAnswer(IDNO);
    EXPECT_EQ(document->SaveModified(), 1);
    EXPECT_EQ(app.m_Messages.Last().text, "Save changes to Tank?");
    // The low four bits hold the kind of buttons; the icon and other options lie above them and
    // are masked out.
    EXPECT_EQ(app.m_Messages.Last().flags & 0xF, MB_YESNOCANCEL);
    EXPECT_EQ(document->GetIncludedSubroutines().GetCount(), 0u);
    EXPECT_EQ(document->GetNeedsCompile(), 0);
    EXPECT_EQ(document->IsModified(), 0);

    document->SetModifiedFlag(1);
    app.m_Messages.QueueAnswer(IDCANCEL);
    // The 0 tells the caller not to go on. The strategy stays modified, so the question can be
    // asked again for the next answer.
    EXPECT_EQ(document->SaveModified(), 0);
    EXPECT_EQ(document->IsModified(), 1);

    app.m_Messages.QueueAnswer(IDYES);
    EXPECT_EQ(document->SaveModified(), 1);
    EXPECT_EQ(document->IsModified(), 0);
}

TEST_F(StrategyLifecycleTest, ClosingInDebugModeReturnsToConfigureBeforeTheChartsClose) {
    CStrategyDoc* document = CreateStrategy();
    ASSERT_NE(document, nullptr);
    // Counted beforehand, because the close takes the charts away and the recorded command must
    // still have seen them all.
    const size_t openCharts = app.GetChartTemplate()->GetDocuments().size();
    ASSERT_GT(openCharts, 0u) << "the new strategy's Powerup chart";
    app.SetMode(1);
    document->OnCloseDocument();
    ASSERT_EQ(app.m_ModeCommands.size(), 1u);
    // The command notes how many charts were open when it ran. Leaving Debug mode after the charts
    // had closed would record 0.
    EXPECT_EQ(app.m_ModeCommands.front(), "configure, " + std::to_string(openCharts) + " charts open");
    ExpectNothingOpen();
}

TEST_F(StrategyLifecycleTest, SaveRefusesAnotherPathAndRenameMarksEveryChart) {
    CStrategyDoc* document = CreateStrategy();
    ASSERT_NE(document, nullptr);
    // A strategy is saved only under its own path: another one gives 0 and leaves no settings file
    // there.
    EXPECT_EQ(document->SaveStrategy(Path("Other.idb")), 0);
    EXPECT_FALSE(FileExists(Path("Other.inf")));

    std::unique_ptr<NxLumenItem> item;
    app.GetDataDude().FindItemByName(item, "Powerup", lifecycle_test::kCharts, NxScopeStrategy, -1);
    auto* chart = dynamic_cast<NxChart*>(item.get());
    ASSERT_NE(chart, nullptr);
    // The flag is cleared and stored first, so that a 1 read back later can only come from the
    // save.
    chart->m_bNeedsCompile = 0;
    app.GetDataDude().UpdateItem(*chart, nullptr, 0, NxScopeStrategy, -1, 0, 0);
    // The flag belongs to the strategy, since a renamed item may be used in any chart. The next
    // save passes it on to the charts and clears it.
    document->SetRenamedItemFlag(1);
    app.OnFileSaveAll();
    // Read afresh from the database, as the save marks the stored chart. This replaces the item,
    // so the pointer chart from above must not be used any more.
    app.GetDataDude().FindItemByName(item, "Powerup", lifecycle_test::kCharts, NxScopeStrategy, -1);
    EXPECT_EQ(dynamic_cast<NxChart*>(item.get())->m_bNeedsCompile, 1);
    EXPECT_EQ(document->GetRenamedItemFlag(), 0);
}

} // namespace

namespace {

TEST_F(StrategyLifecycleTest, EngineDefinitionsCarriedWithTheStrategyFillTheDefaultFolder) {
    QDir(m_dir.path()).mkpath("default");
    QDir(m_dir.path()).mkpath("plant/Control Engine Files");
    // The setting names the default folder, which the library uses while no other folder is set.
    app.GetSettings().WriteString("Software\\Velkor\\Zel Control\\General", "Controller Names Folder",
                                  Path("default"));
    NxControllerDefinitions& library = NxControllerDefinitionsLibrary();
    library.SetControllerNamesDirectory(nullptr);
    // With null the library writes to the default folder, so "Known" is defined there before the
    // import.
    ASSERT_EQ(library.WriteCDef("Known", NxControllerDefinitions::MakeRecord("Known", "10.0.0.1")), 0);
    const std::string carried = Path("plant/Control Engine Files");
    library.SetControllerNamesDirectory(carried.c_str());
    // The same name is written with another address into the carried folder, so a definition that
    // was overwritten could be told by its address.
    ASSERT_EQ(library.WriteCDef("Known", NxControllerDefinitions::MakeRecord("Known", "10.9.9.9")), 0);
    ASSERT_EQ(library.WriteCDef("Plant", NxControllerDefinitions::MakeRecord("Plant", "10.0.0.5")), 0);
    // The library keeps the folder until it is changed, so it must point to the default again
    // before the import and the checks.
    library.SetControllerNamesDirectory(nullptr);

    CStrategyDoc document;
    // Only the folder of this path matters, as the carried definitions lie beside the strategy;
    // the strategy file itself is never created.
    document.SetStrategyPath(NxFileName(Path("plant/Tank.idb")));
    document.ImportControllerDefinitions();
    EXPECT_EQ(document.GetActiveController(), nullptr) << "no engines: none active";
    auto engine = std::make_unique<NxVintraController>();
    engine->SetName("Plant");
    NxVintraController* first = engine.get();
    document.GetControllerList()->AddTail(std::move(engine));
    document.ImportControllerDefinitions();
    // The first engine in the list becomes the active one through the import, without the test
    // picking it.
    EXPECT_EQ(document.GetActiveController(), first);

    auto address = [&](const char* name) {
        std::vector<uint8_t> record;
        if (library.ReadCDef(name, record) != 0)
            return std::string("<not defined>");
        // The address is read as text that ends in a zero byte, at a fixed offset in the record.
        return std::string(
            reinterpret_cast<const char*>(record.data() + NxControllerDefinitionSeam::kAddressOffset));
    };
    EXPECT_EQ(address("Plant"), "10.0.0.5");
    EXPECT_EQ(address("Known"), "10.0.0.1") << "a definition the default folder has is kept";
    // A name found in neither folder stays undefined; the import makes up no entry.
    EXPECT_EQ(address("Other"), "<not defined>");
    std::vector<uint8_t> record;
    EXPECT_EQ(library.ReadCDef("Other", record), NxControllerDefinitionSeam::kNotDefined);
}

} // namespace
