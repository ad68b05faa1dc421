// A batch run of the built program, as a script runs it on a machine without a display: the
// program beside a copy of the definition folder, a strategy whose path holds a blank, the exit
// code and the results file.

#include "CatalogueOperands.h"
#include "NxTestPaths.h"
#include "fakes/NxGoldenFile.h"
#include "strategy/StrategyLifecycleTestSupport.h"

#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxActionBlock.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxConnection.h"
#include "core/NxLumenItem.h"
#include "core/uihooks/ChartUiHooks.h"
#include "database/NxControllerList.h"
#include "database/NxVintraController.h"
#include "definitions/NxDefinitionLists.h"
#include "instructions/NxAction.h"
#include "instructions/NxCondition.h"
#include "platform/docview/NxDocTemplate.h"
#include "platform/system/NxFileLock.h"
#include "platform/text/NxCodePage.h"
#include "strategy/NxCrcStamp.h"
#include "strategy/NxIncludedInstructions.h"
#include "strategy/NxIncludedSubroutineFiles.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>

namespace {


// Starts the built program as a child process on strategies prepared in a temporary folder, then
// checks its exit code, results file, download file, settings and error output. SetUp lays out the
// folder with one strategy that has no engine. The Build methods edit strategies through the
// application object inside the test and have to save and close them before RunProgram, because a
// strategy locked elsewhere ends a run with 72. RunProgram leaves the child's error output in
// m_errorOutput, and ResultLines reads the results back with the varying lines masked, so whole
// blocks can be compared.
class BatchRunTest : public lifecycle_test::LifecycleFixture {
protected:
    void SetUp() override {
        const QString folder = m_dir.path();
        // QFile::copy carries the permissions over, so the copy can be executed. It refuses to
        // overwrite, which is fine in a fresh temporary folder.
        ASSERT_TRUE(QFile::copy(QString::fromStdString(NxBuiltProgram()), folder + "/zelcontrol"));
        const QString definitions = QString::fromStdString(NxDefDir());
        QDirIterator it(definitions, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            // The path below the definition folder is kept, so files in subfolders land in the
            // same subfolders of def/. QFile::copy creates no folders, hence the mkpath before it.
            const QString target = folder + "/def/" + QDir(definitions).relativeFilePath(source);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(target).absolutePath()));
            ASSERT_TRUE(QFile::copy(source, target));
        }
        CStrategyDoc* strategy = CreateStrategy("My Plant");
        ASSERT_NE(strategy, nullptr);
        // Closed again so that the child process can open the strategy; a test that needs more in
        // it opens it anew.
        strategy->OnCloseDocument();
    }

    // Runs the program as a script on a machine without a display runs it: no display, no
    // platform named.
    int RunProgram(const QStringList& arguments) {
        // Returns the exit code, or -1 when the program crashed or did not end in time. The
        // arguments go to the program as a list without a shell, so blanks and quotes inside one
        // argument arrive unchanged.
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The test process may itself run with a display or a chosen platform. Left in place,
        // these variables would be inherited and the run would no longer show how the program
        // copes without them.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        // The run's settings stay in the test's folder.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
        process.setProcessEnvironment(environment);
        process.start(m_dir.filePath("zelcontrol"), arguments);
        // The limit is two minutes. A program that waits for input nobody can give, such as an
        // open dialog, is killed here and reported as a failure instead of hanging the tests. A
        // program that could not be started also ends up here.
        if (!process.waitForFinished(120000)) {
            process.kill();
            ADD_FAILURE() << "the program did not end";
            return -1;
        }
        // Replaces the text of the previous run, so a message that prints m_errorOutput shows the
        // latest run.
        m_errorOutput = process.readAllStandardError().toStdString();
        // QProcess gives no valid exit code after a crash, so a crash is turned into -1.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // The results file's lines (beside the strategy of that folder) with the date lines masked.
    std::vector<std::string> ResultLines(const std::string& folder = ".") const {
        // A file that is missing gives an empty list, so comparing with an expected block then
        // fails. A final line break adds no extra line: the empty string that ends an expected
        // block is a real blank line in the file.
        std::ifstream file(Path(folder + "/Runa.Output.csv"), std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        for (size_t index = 0; index < lines.size(); ++index)
            if (index == 0 || (lines[index - 1].empty() && index + 1 < lines.size() &&
                               lines[index + 1].rfind("Strategy Filename:", 0) == 0))
                lines[index] = "<date>";
        // The label with its two blanks is 19 characters long. A line with nothing after it is
        // left as it is, so a missing archive name makes the comparison fail.
        for (std::string& line : lines)
            if (line.rfind("Strategy Archive:  ", 0) == 0 && line.size() > 19)
                line = "Strategy Archive:  <archive>";
        return lines;
    }

    // Opens "My Plant" again, gives it the engine "Plant", the options every command needs and
    // one chart per catalogue group whose blocks hold the group's commands one each, their
    // operands filled, saves and closes it.
    void BuildCatalogueStrategy() {
        // The commands and groups come from the definition files, so the lists are empty until
        // this has run; the loops over the groups below depend on it.
        ASSERT_EQ(app.LoadStartupDefinitions(NxFileName(NxDefDir() + "/")), 1);
        CStrategyDoc* strategy = Open(Path("My Plant.idb"));
        ASSERT_NE(strategy, nullptr);
        NxControllerList& engines = *strategy->GetControllerList();
        engines.AddTail(std::make_unique<NxVintraController>("Plant", "10.0.0.5"));
        // The engine just added is the last in the list. The download file needs an active engine,
        // and its name becomes part of the file's name: "My Plant.Plant.cdf".
        ASSERT_EQ(strategy->SetActiveController(engines.GetAt(engines.GetCount() - 1)), 1);
        strategy->AddFeatureFlags(kCommandOptions);
        // Needs the open strategy and the loaded definitions. AddGroupChart fills the operands
        // through it, so it has to exist before the first chart is added.
        m_operands = std::make_unique<CatalogueOperands>(app.GetDataDude(), *strategy, app.GetDefinitionLists());
        auto hooks = std::make_unique<ChartNamingHooks>();
        // The reference is taken before the ownership moves to the application, and stays usable
        // as long as these hooks remain set there. AddGroupChart uses it to choose the name of the
        // next chart.
        ChartNamingHooks& naming = *hooks;
        app.GetUiHooks().SetCharts(std::move(hooks));
        const NxDefinitionLists& lists = app.GetDefinitionLists();
        for (size_t g = 0; g < lists.m_ActionGroups.GetCount(); ++g)
            AddGroupChart<NxActionBlock, NxAction>(naming, "Actions_", lists.m_ActionGroups.GetAt(g), lists.m_Actions);
        for (size_t g = 0; g < lists.m_ConditionGroups.GetCount(); ++g)
            AddGroupChart<NxConditionBlock, NxCondition>(naming, "Conditions_", lists.m_ConditionGroups.GetAt(g),
                                                         lists.m_Conditions);
        // Catches the case in which the groups are skipped as empty and the run would then succeed
        // on a nearly empty strategy.
        ASSERT_GE(app.GetChartTemplate()->GetDocuments().size(), 3u) << "the start chart and a chart per group";
        strategy->OnFileSaveStrategy();
        strategy->OnCloseDocument();
    }

    // "<folder>/Plant.idb" with the engine "Plant", including the extension file valves.xid and
    // the subroutine Fill.isb, which includes the extension file pumps.xid; saved and closed.
    void BuildIncludingStrategy(const std::string& folder) {
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Path(folder))));
        const auto write = [&](const std::string& name, const char* text) {
            WriteBytes(Path(folder + "/" + name), text);
            return NxFileName(Path(folder + "/" + name));
        };
        const NxFileName valves = write("valves.xid", "Open Valve,0,5,OPEN, ,0,0,0;\nEND;");
        const NxFileName pumps = write("pumps.xid", "Start Pump,0,5,PUMP, ,0,0,0;\nEND;");
        // The test builds three strategies with the same application object, so the definitions
        // are loaded for the first one and found in place for the others.
        if (app.GetDefinitionLists().m_Actions.GetCount() == 0) {
            ASSERT_EQ(app.LoadStartupDefinitions(NxFileName(NxDefDir() + "/")), 1);
        }
        CStrategyDoc* strategy = CreateStrategy(folder + "/Plant");
        ASSERT_NE(strategy, nullptr);
        NxControllerList& engines = *strategy->GetControllerList();
        engines.AddTail(std::make_unique<NxVintraController>("Plant", "10.0.0.5"));
        ASSERT_EQ(strategy->SetActiveController(engines.GetAt(engines.GetCount() - 1)), 1);
        // The strategy's own extension file is loaded with owner id -1; the subroutine's file
        // below is loaded under the subroutine's id, which ties it to that subroutine.
        ASSERT_EQ(
            NxIncludedInstructions::LoadInstructionFile(NxIncludedInstructions::ownerStrategy, -1, valves),
            1);

        const NxFileName fill(Path(folder + "/Fill.isb"));
        // Opening with an empty name makes the template ask for a file, and the queued answer
        // takes the place of the user. It must be queued before the call.
        app.m_Dialogs.QueueOpenAnswer({fill});
        auto* subroutine =
            dynamic_cast<CSubroutineDoc*>(app.GetSubroutineTemplate().OpenDocumentFile(std::string(), false));
        ASSERT_NE(subroutine, nullptr);
        ASSERT_EQ(NxIncludedInstructions::LoadInstructionFile(NxIncludedInstructions::ownerSubroutine,
                                                              subroutine->GetId(), pumps),
                  1);
        subroutine->SetModifiedFlag(1);
        // The subroutine has to be on disk and closed before the strategy includes it, because the
        // include is given only the file's name.
        ASSERT_TRUE(subroutine->OnSaveDocument(std::string()));
        subroutine->OnCloseDocument();
        ASSERT_EQ(ApplyIncludedSubroutineFiles(*strategy, {fill}), includedFilesAdded);
        strategy->OnFileSaveStrategy();
        strategy->OnCloseDocument();
    }

    // Stands in for the dialog that asks for a new chart's name: it answers with m_next and
    // returns 1, as if the user had accepted. Without it OnNewChart would have no chosen name to
    // give the chart.
    class ChartNamingHooks : public ChartUiHooks {
    public:
        int EditFlowchartName(int, NxLumenString& name, NxLumenString& description) override {
            name = m_next;
            description = "Every command of one group";
            return 1;
        }
        // The name the next new chart gets; it must be set before each call of OnNewChart.
        std::string m_next;
    };

    // A chart named after the group: its start block leads to a chain of blocks holding the
    // group's commands one each, the last leading back to the first of them (conditions by
    // both exits).
    template <class Block, class Instruction, class Group, class Definitions>
    void AddGroupChart(ChartNamingHooks& naming, const std::string& prefix, const Group* group,
                       const Definitions& definitions) {
        std::vector<const NxInstructionDefinition*> commands;
        for (size_t i = 0; i < definitions.GetCount(); ++i)
            if (definitions.GetAt(i)->GetGroup() == group->GetGroupNumber())
                commands.push_back(definitions.GetAt(i));
        // Returns before a chart is made: a group without commands would leave no first block for
        // the start block to lead to.
        if (commands.empty())
            return;
        naming.m_next = prefix + std::to_string(group->GetGroupNumber());
        app.OnNewChart();
        // The chart just made is the last document of the template. The title is compared with the
        // expected name next, so a failed creation cannot make the blocks go into an older chart
        // unnoticed.
        auto* chart = dynamic_cast<CChartDoc*>(app.GetChartTemplate()->GetDocuments().back());
        ASSERT_NE(chart, nullptr);
        ASSERT_EQ(chart->GetTitle().substr(0, naming.m_next.size()), naming.m_next);
        NxDataDude& db = app.GetDataDude();
        const int count = static_cast<int>(commands.size());
        // Block ids run from 1 to count, because id 0 belongs to the start block that the chart
        // already has. The command for a block is therefore at index id - 1.
        for (int id = 1; id <= count; ++id) {
            Block block;
            block.SetId(id);
            block.SetName("Block " + std::to_string(id));
            block.SetOwnerId(chart->GetId());
            block.SetOwnerKind(NxScopeChart);
            auto instruction = std::make_unique<Instruction>();
            const NxInstructionDefinition& command = *commands[static_cast<size_t>(id - 1)];
            instruction->SetIdOfDefinition(command.GetId());
            // Fill reports what it could not fill, and an empty text means the instruction is
            // complete. A catalogue command with an operand of a new kind stops here with that
            // report.
            const std::string unfilled = m_operands->Fill(*instruction, command, chart->GetId());
            ASSERT_EQ(unfilled, "");
            block.GetInstructionList().AddTail(std::move(instruction));
            ASSERT_EQ(db.AddGraphic(block, NxScopeChart, chart->GetId()), 1);
        }
        // Connections share one number sequence with the blocks. With 3 commands the blocks take 1
        // to 3 and the connections start at 4.
        int graphicId = count + 1;
        auto connect = [&](int exit, int from, int to) {
            NxConnection connection;
            connection.SetId(graphicId++);
            connection.SetSourceKind(exit);
            connection.SetSourceBlockId(from);
            connection.SetDestinationBlockId(to);
            connection.SetDestinationKind(1);
            ASSERT_EQ(db.AddGraphic(connection, NxScopeChart, chart->GetId()), 1);
        };
        // The entry into the chain: exit 1 of the start block, id 0, leads to the first block.
        connect(1, 0, 1);
        const bool condition = std::is_same_v<Block, NxConditionBlock>;
        // The remainder closes the chain into a ring: with 3 blocks, 1 leads to 2, 2 to 3 and 3
        // back to 1. A single block leads to itself. A condition block gets two connections to the
        // same next block, one from exit 2 and one from exit 3, so neither exit is left open.
        for (int id = 1; id <= count; ++id)
            for (int exit : condition ? std::vector<int>{2, 3} : std::vector<int>{1})
                connect(exit, id, id % count + 1);
        // The counter now stands one past the last id used: 3 action blocks give ids 1 to 3,
        // connections 4 to 7 and a next id of 8. A lower value would let a later graphic take an
        // id already in use.
        chart->SetNextGraphicId(graphicId);
        chart->SetModifiedFlag(1);
    }

    // The file's text with the date and time of the build masked.
    static std::string MaskTimes(std::string text) {
        // Overwrites what follows each mark, up to the next blank, with the same number of #
        // characters, so "12:30:05" becomes "########". The length and the rest of the text stay
        // the same, and a change elsewhere in the file still shows in the comparison.
        for (const std::string mark : {": DATESTAMP .\" ", ": TIMESTAMP .\" "})
            for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1))
                for (size_t digit = at + mark.size(); digit < text.size() && text[digit] != ' '; ++digit)
                    text[digit] = '#';
        return text;
    }

    // The options a strategy needs for the commands that require one: quality-assurance
    // asserts, legacy Ethernet I/O, legacy drives, legacy engines.
    static constexpr uint32_t kCommandOptions = NxInstructionDefinition::RequiresQaAsserts |
                                                NxInstructionDefinition::RequiresLegacyEthernetIo |
                                                NxInstructionDefinition::RequiresLegacyHdd |
                                                NxInstructionDefinition::RequiresLegacyVintra;

    // The settings file the program writes.
    QString SettingsText() const {
        // The program finds this file because RunProgram points XDG_CONFIG_HOME at m_config. A
        // missing file gives an empty text, so a check that something is absent proves nothing
        // unless another check finds text that is present.
        QFile file(m_config.filePath(QStringLiteral("zelcontrol/settings.ini")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Kept apart from the folder of the strategies, since one test compares the full list of
    // folders there. Each test gets its own, so no settings carry over from one test to the next.
    QTemporaryDir m_config;
    std::string m_errorOutput;
    std::unique_ptr<CatalogueOperands> m_operands;
};

// The strategy from SetUp has no engine, so the command fails in a predictable way. The second run
// writes the switch in capitals to show that case does not matter, and its block must follow the
// first one unchanged.
TEST_F(BatchRunTest, WithoutAnEngineTheDownloadFileFailsWithFourAndEveryRunAppends) {
    const std::string strategy = Path("My Plant.idb");
    const std::vector<std::string> block = {"<date>",
                                            "Strategy Filename: " + strategy,
                                            "Strategy Archive:  <archive>",
                                            "",
                                            "Failed (Error 4), Create Controller Download File",
                                            "\tNo controller in strategy",
                                            ""};
    EXPECT_EQ(RunProgram({QString::fromStdString(strategy), "/cdf"}), 4) << m_errorOutput;
    EXPECT_EQ(ResultLines(), block);
    EXPECT_EQ(RunProgram({QString::fromStdString(strategy), "/CDF"}), 4) << m_errorOutput;
    std::vector<std::string> twice = block;
    twice.insert(twice.end(), block.begin(), block.end());
    EXPECT_EQ(ResultLines(), twice);
    // The failure belongs in the results file; the error output must not repeat it.
    EXPECT_EQ(m_errorOutput.find("Failed"), std::string::npos) << m_errorOutput;
}

TEST_F(BatchRunTest, TheDownloadFileOfEveryCatalogueCommandMatchesItsReviewedCopy) {
    BuildCatalogueStrategy();
    // An ASSERT inside a helper leaves only that helper. Without this check the test would go on
    // with a strategy that is half built.
    if (HasFatalFailure())
        return;
    const std::string strategy = Path("My Plant.idb");
    ASSERT_EQ(RunProgram({QString::fromStdString(strategy), "/cdf"}), 0)
        << m_errorOutput << ReadBytes(Path("Runa.Output.csv"));
    const std::vector<std::string> block = {"<date>",
                                            "Strategy Filename: " + strategy,
                                            "Strategy Archive:  <archive>",
                                            "",
                                            "Succeeded, Create Controller Download File",
                                            ""};
    EXPECT_EQ(ResultLines(), block);
    const std::string path = Path("My Plant.Plant.cdf");
    const std::string text = ReadBytes(path);
    ASSERT_FALSE(text.empty()) << path;
    // The stamp is the checksum of the text before the closing commands, without its date,
    // time and stamp lines.
    const size_t closing = text.rfind("MAKECHECK \r\n0 0 0 BP! \r\n");
    ASSERT_NE(closing, std::string::npos);
    // The stamp is worked out again from the file's text and compared with the one written at that
    // place. This uses the text before MaskTimes, exactly as the program wrote it.
    const NxCrcStampPlace stamp = NxFindCrcStamp(std::string_view(text).substr(0, closing));
    ASSERT_NE(stamp.offset, NxCrcStampPlace::npos);
    EXPECT_EQ(text.substr(stamp.offset, stamp.text.size()), stamp.text);
    const std::string masked = MaskTimes(text);
    const std::vector<uint8_t> actual(masked.begin(), masked.end());
    // Compared after masking, since the date and time differ from build to build. The stamp needs
    // no masking, because it does not cover those lines.
    const std::vector<uint8_t> golden = NxGoldenBytes("app/my-plant.cdf", actual);
    EXPECT_EQ(masked, std::string(golden.begin(), golden.end()));

    // With /cdfnone the engine's name is left out of the file name: "My Plant.cdf" instead of "My
    // Plant.Plant.cdf". The two files can therefore lie side by side.
    ASSERT_EQ(RunProgram({QString::fromStdString(strategy), "/cdfnone"}), 0) << m_errorOutput;
    EXPECT_TRUE(QFile::exists(QString::fromStdString(Path("My Plant.cdf"))));
}

// A strategy that fails to open must not leave a results file behind; the exit code 3 is what a
// script has to go by.
TEST_F(BatchRunTest, AStrategyThatCannotBeOpenedEndsWithThreeAndNoResults) {
    EXPECT_EQ(RunProgram({QString::fromStdString(Path("Missing Plant.idb")), "/cdf"}), 3) << m_errorOutput;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("Runa.Output.csv"))));
}

TEST_F(BatchRunTest, AddVariableArgumentsReachTheFieldRulesAsTheShellPassesThem) {
    const QString strategy = QString::fromStdString(Path("My Plant.idb"));
    struct Case {
        const char* name;
        QStringList argument; // the arguments after "/av", as the shell hands them over
        std::string line;     // the results line
        int exitCode;
    };
    // The cases run in this order on one strategy, and each success stays in it. The case of the
    // taken name relies on "Count" from the first case. Where the text is split over several
    // arguments, they are joined again with blanks: the blank after "INT32_VAR;" lies outside the
    // quotes and goes, those inside "Split by the shell" stay.
    const Case cases[] = {
        {"quoted description with blanks",
         {R"(INT32_VAR;Count;"Number of items";ON_RUN;5)"},
         R"(Succeeded, Add Variable, INT32_VAR;Count;"Number of items";ON_RUN;5)",
         0},
        {"semicolon and blanks inside the quotes",
         {R"(FLOAT_VAR;Level;"Tank 1; main level";ON_DOWNLOAD;1.5)"},
         R"(Succeeded, Add Variable, FLOAT_VAR;Level;"Tank 1; main level";ON_DOWNLOAD;1.5)",
         0},
        {"blanks outside the quotes go",
         {R"(STR_VAR ; Label ; "Two  blanks" ; ON_RUN ; "a b" ; 10)"},
         R"(Succeeded, Add Variable, STR_VAR;Label;"Two  blanks";ON_RUN;"a b";10)",
         0},
        {"quotes spread over several arguments",
         {"INT32_VAR;", R"(Spread;"Split)", R"(by the shell";PERSISTENT;7)"},
         R"(Succeeded, Add Variable, INT32_VAR;Spread;"Split by the shell";PERSISTENT;7)",
         0},
        {"unquoted blanks in a description go",
         {"INT32_VAR;Plain;Number of items;ON_RUN;5"},
         "Succeeded, Add Variable, INT32_VAR;Plain;Numberofitems;ON_RUN;5",
         0},
        {"a name already taken",
         {R"(INT32_VAR;Count;"Again, with blanks";ON_RUN;5)"},
         R"(Failed (Error 11), Add Variable, INT32_VAR;Count;"Again, with blanks";ON_RUN;5)",
         11},
        {"a description of 128 characters",
         {QStringLiteral("INT32_VAR;Long;\"%1\";ON_RUN;5").arg(QString(128, QLatin1Char('d')))},
         "Failed (Error 12), Add Variable, INT32_VAR;Long;\"" + std::string(128, 'd') + "\";ON_RUN;5",
         12},
    };
    for (const Case& c : cases) {
        // Runs append to the results file, so it is removed to leave exactly one block per case.
        QFile::remove(QString::fromStdString(Path("Runa.Output.csv")));
        EXPECT_EQ(RunProgram(QStringList{strategy, "/av"} + c.argument), c.exitCode)
            << c.name << m_errorOutput;
        const std::vector<std::string> lines = ResultLines();
        // The six lines are date, file name, archive, blank, result and blank, which puts the
        // result at index 4. A refused variable adds no line with a reason, unlike the failed
        // download file, so the count holds for both outcomes.
        ASSERT_EQ(lines.size(), 6u) << c.name;
        EXPECT_EQ(lines[4], c.line) << c.name;
    }

    // The descriptions reached the variables as they were quoted.
    ASSERT_EQ(app.LoadStartupDefinitions(NxFileName(NxDefDir() + "/")), 1);
    // Opened in the test process only after the last run, because a strategy open here would be
    // locked for the program.
    ASSERT_NE(Open(Path("My Plant.idb")), nullptr);
    // Only the accepted variables are listed. "Count" must still have its first description, which
    // shows that the refused second one changed nothing.
    const std::pair<const char*, const char*> described[] = {{"Count", "Number of items"},
                                                             {"Level", "Tank 1; main level"},
                                                             {"Label", "Two  blanks"},
                                                             {"Spread", "Split by the shell"},
                                                             {"Plain", "Numberofitems"}};
    for (const auto& [name, description] : described) {
        std::unique_ptr<NxLumenItem> item;
        app.GetDataDude().FindItemByNameAnyKind(item, name, NxScopeStrategy, -1);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_EQ(item->GetDescription(), description) << name;
    }
}

// A user's folder and strategy named in their own language: the strategy opens, builds its
// download file and takes a variable whose value "°C" is two bytes of the code page, and no
// file appears under a mangled name. A path or an argument the code page cannot hold ends the run
// before anything runs, with the reason on the error output.
TEST_F(BatchRunTest, AFolderNamedWithLettersOfTheCodePageWorksAsAPlainOne) {
    const QString folder = m_dir.filePath(QString::fromUtf8("K\u00fchlung Caf\u00e9"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString strategy = folder + QString::fromUtf8("/S\u00fcd.idb");
    ASSERT_EQ(app.LoadStartupDefinitions(NxFileName(NxDefDir() + "/")), 1);
    // The dialogs answer with names in the code page. The conversion gives an optional, which
    // holds a value here because each letter of this path exists in that code page.
    app.m_Dialogs.QueueOpenAnswer({*NxCodePage::FromQString(strategy)});
    auto* created =
        dynamic_cast<CStrategyDoc*>(app.GetStrategyTemplate().OpenDocumentFile(std::string(), false));
    ASSERT_NE(created, nullptr);
    NxControllerList& engines = *created->GetControllerList();
    engines.AddTail(std::make_unique<NxVintraController>("Plant", "10.0.0.5"));
    ASSERT_EQ(created->SetActiveController(engines.GetAt(engines.GetCount() - 1)), 1);
    created->OnFileSaveStrategy();
    created->OnCloseDocument();
    const auto contents = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QString results = folder + "/Runa.Output.csv";

    EXPECT_EQ(RunProgram({strategy, "/cdf"}), 0) << m_errorOutput << contents(results).toStdString();
    const QString download = folder + QString::fromUtf8("/S\u00fcd.Plant.cdf");
    EXPECT_TRUE(QFile::exists(download));
    // The last field allows 2 characters. In the code page "°C" is exactly 2 bytes and fits; as
    // UTF-8 it would be 3 bytes.
    EXPECT_EQ(RunProgram({strategy, "/av",
                          QString::fromUtf8("STR_VAR;sUnit;\"Tank \u00b0C\";ON_RUN;\"\u00b0C\";2")}),
              0)
        << m_errorOutput << contents(results).toStdString();
    // Built again because the first download file was written before the variable existed.
    EXPECT_EQ(RunProgram({strategy, "/cdf"}), 0) << m_errorOutput;
    const QByteArray code = contents(download);
    // \260 is octal for 0xB0, the degree sign in the code page. In UTF-8 the sign is the pair C2
    // B0, which the next check rules out.
    EXPECT_TRUE(code.contains("\260C\"")) << "the value's bytes in the controller code";
    EXPECT_FALSE(code.contains("\xC2\xB0")) << "UTF-8 in the controller code";
    // Every file the runs wrote carries the name it was given: none holds a replacement
    // character or the UTF-8 bytes of a letter read as two.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        // 0x00C3 is the first character seen when UTF-8 is read byte by byte: "ü" is C3 BC and "é"
        // is C3 A9. The names used here contain no such character of their own.
        EXPECT_FALSE(name.contains(QChar(0xFFFD)) || name.contains(QChar(0x00C3))) << name.toStdString();
        EXPECT_TRUE(NxCodePage::FromQString(name).has_value()) << name.toStdString();
    }
    // Exactly two folders may exist. A path converted wrongly on the way would have created a
    // third one beside them.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({"def", QString::fromUtf8("K\u00fchlung Caf\u00e9")}));

    // Kept so that the two refused runs below can be shown to have added nothing.
    const QByteArray resultsBefore = contents(results);
    // Only the folder's name is outside the code page. The run ends with 3, the same code as for a
    // strategy that cannot be opened, and the error output names both the path and the code page.
    const QString cyrillic = m_dir.filePath(QString::fromUtf8("\u0421\u043a\u043b\u0430\u0434/S\u00fcd.idb"));
    EXPECT_EQ(RunProgram({cyrillic, "/cdf"}), 3) << m_errorOutput;
    EXPECT_NE(m_errorOutput.find(cyrillic.toStdString()), std::string::npos) << m_errorOutput;
    EXPECT_NE(m_errorOutput.find("Windows-1252"), std::string::npos) << m_errorOutput;
    // Here the strategy's path is fine and the argument is not, so the exit code differs from 3.
    // The error output must quote the argument so that the user can find it.
    const QString argument = QString::fromUtf8("STR_VAR;sName;\"\u0418\u043c\u044f\";ON_RUN;\"x\";4");
    EXPECT_EQ(RunProgram({strategy, "/av", argument}), NxLumenApp::kBatchArgumentNotInCodePage)
        << m_errorOutput;
    EXPECT_NE(m_errorOutput.find(argument.toStdString()), std::string::npos) << m_errorOutput;
    EXPECT_EQ(contents(results), resultsBefore) << "no run was written";
    // The refused path must not have been created on disk either.
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QString::fromUtf8("\u0421\u043a\u043b\u0430\u0434"))));
}

TEST_F(BatchRunTest, AStrategyOpenElsewhereEndsWithSeventyTwoAndNoResults) {
    // The lock object has to live until the run has ended; it plays the part of another program
    // that has the strategy open.
    NxFileLock held;
    // The lock is taken on the .lidb file beside the strategy, not on the .idb file itself.
    ASSERT_EQ(held.Open(Path("My Plant.lidb")), NxFileLock::none);
    EXPECT_EQ(RunProgram({QString::fromStdString(Path("My Plant.idb")), "/cdf"}), 72) << m_errorOutput;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("Runa.Output.csv"))));
}

TEST_F(BatchRunTest, ARunWritesTheStartupParametersButNotTheRecentFiles) {
    // A value the user set is written back as it was read.
    ASSERT_TRUE(QDir(m_config.path()).mkpath(QStringLiteral("zelcontrol")));
    {
        QFile file(m_config.filePath(QStringLiteral("zelcontrol/settings.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Only one parameter is written, so the others in the file after the run must come from
        // the program.
        file.write("[Software\\Velkor\\Zel Control\\Startup Parameters]\n"
                   "Load Last Mode=dword:00000001\n");
    }
    // The run itself fails with 4, as the strategy has no engine; the settings are written all the
    // same.
    EXPECT_EQ(RunProgram({QString::fromStdString(Path("My Plant.idb")), "/cdf"}), 4) << m_errorOutput;
    const QString text = SettingsText();
    EXPECT_TRUE(text.contains(QStringLiteral("Load Last Mode=dword:00000001"))) << text.toStdString();
    // This parameter was not in the prepared file, so finding it proves that the program wrote its
    // settings and did not just leave the file alone.
    EXPECT_TRUE(text.contains(QStringLiteral("Create channels format string="))) << text.toStdString();
    // The strategy's name would appear in the settings if the batch run had been entered in the
    // recent files.
    EXPECT_FALSE(text.contains(QStringLiteral("My Plant"))) << "the recent-file list is not saved\n"
                                                            << text.toStdString();
}

TEST_F(BatchRunTest, AnIncludedFileThatIsGoneStaysOutAndTheRunEnds) {
    // Nobody can pick another file in a batch run: the file that is gone stays out, and the
    // command runs without it.
    struct Case {
        // Each case has a folder of its own, so its results file starts empty and the files
        // removed for one case are still present for the next.
        const char* folder;
        const char* gone;
    };
    const Case cases[] = {
        {"strategy-extension", "valves.xid"},
        {"subroutine-extension", "pumps.xid"},
        {"subroutine", "Fill.isb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        BuildIncludingStrategy(c.folder);
        if (HasFatalFailure())
            return;
        // Removed only after the strategy was saved with the reference to it, so the run meets a
        // file that is named but not there.
        ASSERT_TRUE(QFile::remove(QString::fromStdString(Path(std::string(c.folder) + "/" + c.gone))));
        const std::string strategy = Path(std::string(c.folder) + "/Plant.idb");
        EXPECT_EQ(RunProgram({QString::fromStdString(strategy), "/cdf"}), 0) << m_errorOutput;
        const std::vector<std::string> block = {"<date>",
                                                "Strategy Filename: " + strategy,
                                                "Strategy Archive:  <archive>",
                                                "",
                                                "Succeeded, Create Controller Download File",
                                                ""};
        // The whole block is compared, so an additional line about the file left out would make
        // the test fail.
        EXPECT_EQ(ResultLines(c.folder), block);
    }
}

} // namespace
