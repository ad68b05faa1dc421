// The full-download sequence and permanent storage against the fake control engine, under the
// scripted download progress window.

#include "DebugDudeTestSupport.h"
#include "fakes/ScriptedDownloadProgress.h"

#include "application/NxDownloadSequences.h"
#include "database/NxControllerList.h"
#include "fakes/DebuggerProcessState.h"
#include "strategy/CStrategyDocSettings.h"

#include <QFile>

namespace {

using Match = FakeControlEngine::Match;

// The word as it stands in commands. Its first character is not part of the table's name, so
// lookups in the fake engine's tables drop it with substr(1).
const std::string kTableWord = NxDebugDude::kArchiveTable;

// Repeats A to Z up to the count, so file contents are predictable and contain no carriage return
// that could be taken for the end of a command.
std::string Bytes(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<char>('A' + i % 26));
    return bytes;
}

// Builds a strategy with one active engine, "Plant", whose debugger is connected to the fake
// control engine, and gives that engine a reply for each set-up word. The tests then run a
// sequence and compare the commands received, the stages shown and the message boxes.
class SequenceTest : public EngineLinkTest {
protected:
    void SetUp() override {
        EngineLinkTest::SetUp();
        // The progress window runs an event loop, which needs a Qt application object.
        EnsureCoreApplication();
        ResetDebuggerProcessState();
        m_app.m_pStrategyDoc = &m_strategy;
        NxControllerList& engines = *m_strategy.GetControllerList();
        engines.AddTail(std::make_unique<NxVintraController>("Plant", m_engine.Address()));
        ASSERT_EQ(m_strategy.SetActiveController(engines.GetAt(0)), 1);
        auto dude = std::make_unique<TestDebugDude>();
        // The strategy takes ownership of the debugger below. This plain pointer stays usable
        // until TearDown replaces the debugger with null.
        m_pDude = dude.get();
        m_pDude->SetClock(m_clock);
        m_strategy.SetDebugDude(std::move(dude));
        int connected = 0;
        ASSERT_EQ(m_pDude->ConnectController(engines.GetAt(0), 0, &connected), 1);
        g_bDebuggerPolling = 0;
        // What the engine's set-up words answer.
        m_engine.AddRule(Match::exact, "F", {{0, std::string(4, '\0')}});
        m_engine.AddRule(Match::exact, " ; ", {{0}});
        m_engine.AddRule(Match::exact, "MAKECHECK", {{0}});
        m_engine.AddRule(Match::exact, "CLEAR.BREAKS ", {{0}});
        // One pattern serves both autorun settings, 0 and 1; the tests tell them apart by the
        // recorded command.
        m_engine.AddRule(Match::pattern, "[01] I!AUTORUN", {{0}});
        m_engine.AddRule(Match::exact, "?EXISTS DL.STAT SWAP DROP .IF 0 DL.STAT .THEN", {{0}});
        m_engine.AddRule(Match::exact, "2 MAINT", {{0}});
        m_engine.AddRule(Match::exact, "45.0 AcquireLC .", {{0, "1"}});
        m_engine.AddRule(Match::exact, "ReleaseLC", {{0}});
        m_engine.AddRule(Match::exact, "BurnIt .", {{0, "0"}});
        m_runFile = WriteFile("Tank.crf", ": FILENAME .\" Tank\" ;\r\n" + Bytes(6000));
        // Drops what connecting has sent, so each test's command list starts with its own
        // sequence.
        m_engine.ClearRequests();
    }
    void TearDown() override {
        // The debugger goes first, while the fake engine it is connected to still exists. The
        // application's pointer is then cleared before the strategy, a member of this fixture, is
        // destroyed.
        m_strategy.SetDebugDude(nullptr);
        m_app.m_pStrategyDoc = nullptr;
        ResetDebuggerProcessState();
    }
    // Writes in binary mode, so the \r\n in the contents stays as given on every platform. The
    // file is closed on return and can be read at once.
    NxLumenString WriteFile(const std::string& name, const std::string& bytes) {
        const QString path = m_folder.filePath(QString::fromStdString(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path.toStdString();
    }
    // Each run gets its own parameter block around its own window; the strategy is shared, so
    // settings changed in one run are still there in the next.
    std::shared_ptr<NxDownloadThreadParams> Params(std::shared_ptr<ScriptedDownloadProgress> dialog) {
        auto params = std::make_shared<NxDownloadThreadParams>();
        params->m_pDocument = &m_strategy;
        params->m_pDialog = dialog;
        params->m_strDownloadFile = m_runFile;
        params->m_nTimeoutToRestore = nReplyTimeout;
        return params;
    }
    // The command texts the engine received, a table range block up to its carriage return.
    std::vector<std::string> Commands() const {
        std::vector<std::string> commands;
        for (std::string command : m_engine.Commands()) {
            // What follows the first carriage return in a range block is table data, which would
            // make the expected lists unreadable. The ITABLE command also ends in a carriage
            // return but is kept whole, so expected lists must include it.
            if (command.find(" TRange!\r") != std::string::npos)
                command = command.substr(0, command.find('\r'));
            commands.push_back(command);
        }
        return commands;
    }

    // Declared before the strategy and therefore destroyed after it, as the strategy's debugger
    // uses this clock.
    RecordingClock m_clock;
    CStrategyDoc m_strategy;
    TestDebugDude* m_pDude = nullptr;
    NxLumenString m_runFile;
};

// The commands that follow the strategy file in a full download. _InitPorts2 is opened and closed
// with nothing in between, since this strategy has no port set-up to send; _InitPorts then wraps
// it in UNLOCK and RELOCK.
const std::vector<std::string> kInitPortsAndCheck = {
    "F", ": _InitPorts2 ", " ; ", ": _InitPorts UNLOCK _InitPorts2 RELOCK ; ", "MAKECHECK", "CLEAR.BREAKS "};

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> joined;
    for (const auto& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

TEST_F(SequenceTest, FullDownloadSendsTheStepsOfEachOptionSet) {
    const NxLumenString archive = WriteFile("Tank.zip", Bytes(10000));
    const std::string t = " " + kTableWord;
    // What is sent before the archive's data: the table is created between acquiring and releasing
    // the lock, its length element 66 is set to 0, and the name block is written. The real length
    // follows only after the last chunk, so a broken transfer leaves 0 there.
    const std::vector<std::string> archiveCommands = {
        "45.0 AcquireLC .", "2825 1073741824 ITABLE " + kTableWord + "\r", "ReleaseLC",
        "0 66" + t + " TABLE!", "65 0" + t + " TRange!"};
    struct Case {
        const char* name;
        int archiveToEngine, storage, autorun, pending, redundancy, choice;
        std::vector<std::string> commands;
        // The values follow the options: 1 appears in every case, 4 with the archive, 8 with
        // permanent storage and 16 with a pending download.
        std::vector<int> stages;
        int result;
    };
    // The archive case leaves its command list empty because the loop checks it in pieces. It also
    // expects BurnIt and stage 8 with the storage option off: an archive sent to the engine brings
    // the store step with it.
    const Case cases[] = {
        {"nothing but the strategy",
         0,
         0,
         0,
         0,
         0,
         0,
         Join({kInitPortsAndCheck, {"0 I!AUTORUN", "?EXISTS DL.STAT SWAP DROP .IF 0 DL.STAT .THEN"}}),
         {1},
         1},
        {"permanent storage and autorun",
         0,
         1,
         1,
         0,
         0,
         0,
         Join({kInitPortsAndCheck,
               {"BurnIt .", "1 I!AUTORUN", "?EXISTS DL.STAT SWAP DROP .IF 0 DL.STAT .THEN"}}),
         {1, 8},
         1},
        {"archive to the engine, pending, Switch",
         1,
         0,
         0,
         1,
         0,
         ScriptedDownloadProgress::kSwitch,
         {},
         {1, 4, 8, 16},
         2},
        {"redundant pair, pending, Switch && Run",
         0,
         0,
         0,
         1,
         1,
         ScriptedDownloadProgress::kSwitchAndRun,
         Join({kInitPortsAndCheck,
               {"0 I!AUTORUN", "?EXISTS DL.STAT SWAP DROP .IF 0 DL.STAT .THEN", "2 MAINT"}}),
         {1, 16},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_engine.ClearRequests();
        CStrategyDocSettings& settings = m_strategy.GetSettings();
        // Settings live in the shared strategy, so every option is set in every round, or a case
        // would inherit the previous one's. The archive path is set even with the option off,
        // which shows that a path alone sends nothing.
        settings.m_bArchiveToEngine = c.archiveToEngine;
        settings.m_bSavePermanentAfterDownload = c.storage;
        settings.m_bSetAutorunAfterDownload = c.autorun;
        settings.m_strEngineArchivePath = archive;
        auto dialog = std::make_shared<ScriptedDownloadProgress>();
        // Without a choice the window keeps its own default; only the pending cases need an
        // answer.
        if (c.choice)
            dialog->pendingChoice = c.choice;
        auto params = Params(dialog);
        params->m_bPending = c.pending;
        params->m_bRedundancy = c.redundancy;
        EXPECT_EQ(NxRunDownloadSequence(DownloadStrategyThread, params), c.result);
        EXPECT_EQ(dialog->Stages(), c.stages);
        std::vector<std::string> commands = Commands();
        if (c.archiveToEngine) {
            // The archive's 13 chunks, then element 66 = 10000, then the rest as usual.
            ASSERT_GE(commands.size(), archiveCommands.size() + 14);
            // Five opening commands, 13 chunks and the length command make 19. The chunks are only
            // counted, and once all 19 are removed the rest can be compared like any other case.
            EXPECT_EQ(std::vector<std::string>(commands.begin(), commands.begin() + 5), archiveCommands);
            EXPECT_EQ(commands[5 + 13], "10000 66" + t + " TABLE!");
            commands.erase(commands.begin(), commands.begin() + 19);
            EXPECT_EQ(commands,
                      Join({kInitPortsAndCheck,
                            {"BurnIt .", "0 I!AUTORUN", "?EXISTS DL.STAT SWAP DROP .IF 0 DL.STAT .THEN"}}));
            // Checks the engine's own table as well as the command text: the final length must
            // have been stored over the initial 0.
            EXPECT_EQ(m_engine.Table(kTableWord.substr(1))[66], 10000);
            // The settings take the table's length in elements, 2825, and not the archive's 10000
            // bytes.
            EXPECT_EQ(settings.m_nEngineArchiveSize, 2825);
        } else {
            EXPECT_EQ(commands, c.commands);
        }
        // The strategy file does not appear among the commands, so its arrival is checked here by
        // its first nine characters.
        EXPECT_EQ(m_engine.Files().begin()->second.substr(0, 9), ": FILENAM");
        EXPECT_TRUE(m_messages->Texts().empty());
    }
}

TEST_F(SequenceTest, FullDownloadStopsAtACancelOrAFailure) {
    // The archive option is on so that there are steps on both sides of the later cancel points.
    m_strategy.GetSettings().m_bArchiveToEngine = 1;
    m_strategy.GetSettings().m_strEngineArchivePath = WriteFile("Tank.zip", Bytes(10000));
    struct Case {
        const char* name;
        // Which query or check of the window reports the cancel; 0 leaves that one out. Check 2
        // falls before the archive table is created and check 3 after it, so moving or adding a
        // check in the sequence shifts these numbers.
        int cancelAtQuery, cancelAtCheck;
        bool missingRunFile;
        size_t boxes;
        std::string lastCommand;
    };
    const Case cases[] = {
        {"cancel in the run-file transfer", 1, 0, false, 0, ""},
        {"cancel before the archive table", 0, 2, false, 0, ""},
        {"cancel after the archive table", 0, 3, false, 0, "2825 1073741824 ITABLE " + kTableWord + "\r"},
        {"missing run file", 0, 0, true, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_engine.ClearRequests();
        // Boxes add up over the cases, so each case compares the increase and not the total.
        const size_t boxesBefore = m_messages->Texts().size();
        auto dialog = std::make_shared<ScriptedDownloadProgress>();
        dialog->cancelAtQuery = c.cancelAtQuery;
        dialog->cancelAtCheck = c.cancelAtCheck;
        auto params = Params(dialog);
        if (c.missingRunFile)
            params->m_strDownloadFile = m_folder.filePath("none.crf").toStdString();
        const int result = NxRunDownloadSequence(DownloadStrategyThread, params);
        // A missing file is a failure, not a cancel: the window ends with another result and one
        // box is shown, while a cancel shows none.
        EXPECT_EQ(result,
                  c.missingRunFile ? ScriptedDownloadProgress::kEnded : ScriptedDownloadProgress::kCancelled);
        EXPECT_EQ(m_messages->Texts().size() - boxesBefore, c.boxes);
        const std::vector<std::string> commands = Commands();
        if (c.lastCommand.empty())
            EXPECT_TRUE(commands.empty());
        else
            EXPECT_EQ(commands.back(), c.lastCommand);
        // Must be cleared on every way out, including those that never reached the archive.
        EXPECT_EQ(m_pDude->m_bArchiveDownloadActive, 0);
    }
}

TEST_F(SequenceTest, AFailedArchiveDownloadEndsTheWindow) {
    m_strategy.GetSettings().m_bArchiveToEngine = 1;
    m_strategy.GetSettings().m_strEngineArchivePath = WriteFile("Tank.zip", Bytes(2000));
    // Makes the engine refuse every range block. The name block is the first of them, so no
    // archive data follows.
    m_engine.AddRule(Match::pattern, ".* TRange!", {{-12}});
    // The failure brings up a box; Abort is the answer that gives up.
    m_messages->QueueAnswer(IDABORT);
    auto dialog = std::make_shared<ScriptedDownloadProgress>();
    // The window's end comes from the sequence itself; the helper's own end would come too late.
    RunUnderWindow(*dialog, [&] { DownloadStrategyThread(Params(dialog)); });
    size_t ends = 0;
    for (const ScriptedDownloadProgress::Command& command : dialog->Commands())
        ends += command.command == 5 && command.argument == 0 ? 1 : 0;
    // The result alone would prove nothing, since the helper also ends the window with argument 0
    // once the work returns. Two such commands show that the sequence posted its own.
    EXPECT_EQ(ends, 2u) << "the sequence ended the window, then the helper";
    EXPECT_EQ(dialog->Result(), ScriptedDownloadProgress::kEnded);
    EXPECT_NE(dialog->GetFinalStatus(), 0) << "the download failed";
    EXPECT_EQ(m_pDude->m_bArchiveDownloadActive, 0);
    EXPECT_EQ(Commands().back(), "65 0 " + kTableWord + " TRange!") << "the name block failed";
}

TEST_F(SequenceTest, PermanentStorageReportsTheEngineAnswer) {
    struct Case {
        const char* name;
        // A status and a text. The store word reports its outcome as a printed number with status
        // 0; a negative status means that the engine did not accept the word at all, which is how
        // missing permanent storage shows.
        FakeControlEngine::Reply reply;
        int result;
        std::string box;
    };
    const std::string failed = "Unable to store strategy into permanent storage.";
    const Case cases[] = {
        {"stored", {0, "0"}, 1, ""},
        {"no permanent storage",
         {-1, "BurnIt ?"},
         0,
         failed + "\nPermanent storage does not exist on this control engine."},
        {"no strategy", {0, "-407"}, 0, failed + "\n\nThere is no strategy present in permanent storage."},
        {"too big", {0, "-67"}, 0, failed + "\n\nThe strategy is too big for permanent storage."},
        {"write problem",
         {0, "-5"},
         0,
         failed + "\n\nA problem occurred while attempting to write to permanent storage."},
        {"other code",
         {0, "12"},
         0,
         failed + "\n\nAn error (#12) occurred while attempting to save the strategy to permanent storage."},
    };
    // Storing may change the reply timeout while it waits. The value read here must be back after
    // each case, failures included.
    int before = 0;
    ASSERT_TRUE(m_pDude->GetReplyTimeout(&before, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the fixture's successful BurnIt reply, and the previous case's, so that only
        // this case's reply can answer.
        m_engine.ClearRules();
        m_engine.ClearRequests();
        m_engine.AddRule(Match::exact, "BurnIt .", {c.reply});
        const size_t boxesBefore = m_messages->Texts().size();
        EXPECT_EQ(m_app.StoreStrategyInPermanentStorage(1, 0), c.result);
        // Silent: no question about running tasks.
        EXPECT_EQ(Commands(), (std::vector<std::string>{"BurnIt ."}));
        if (c.box.empty())
            EXPECT_EQ(m_messages->Texts().size(), boxesBefore);
        else
            EXPECT_EQ(m_messages->Texts().back(), c.box);
        int after = 0;
        ASSERT_TRUE(m_pDude->GetReplyTimeout(&after, 0));
        EXPECT_EQ(after, before);
    }
}

TEST_F(SequenceTest, OnlineChangesEndWithTheMemoryText) {
    // Keeps archiving out of the sequence, so the commands and stages belong to the online changes
    // alone.
    m_strategy.GetSettings().m_bArchiveOnDownload = 0;
    struct Case {
        const char* name;
        bool withFiles;
        bool missingFile;
        int result;
        std::vector<int> stages;
        // The defaults cover the usual case: 250000 - 248976 = 1024 bytes used, and 248976 / 1024
        // = 243.14 KB left. Exactly 1024 is still shown in bytes. The last case replaces both:
        // 250000 - 251536 = -1536, shown as -1.50 KB.
        const char* freeAfter = "248976";
        const char* memoryText = "1024 bytes memory used for online changes\r\n243.14 KB memory remaining";
    };
    const Case cases[] = {
        {"no files", false, false, ScriptedDownloadProgress::kContinue, {1, 32, 64}},
        {"two files", true, false, ScriptedDownloadProgress::kContinue, {1, 32, 64}},
        {"library failure", true, true, ScriptedDownloadProgress::kEnded, {1}},
        // A change that frees memory shows a negative size, not one near 4 GB.
        {"memory freed",
         true,
         false,
         ScriptedDownloadProgress::kContinue,
         {1, 32, 64},
         "251536",
         "-1.50 KB memory used for online changes\r\n245.64 KB memory remaining"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_engine.ClearRequests();
        m_engine.ClearRules();
        m_engine.AddRule(Match::pattern, "[0-9]+ BP@ >NAME .NAME SPACE . ", {{0, ""}});
        m_engine.AddRule(Match::exact, " REVEAL FORGET ONLINE? ", {{0}});
        // Two replies in order: free memory before the changes, then after them. Rules are rebuilt
        // in each round, so every case starts again with the first reply.
        m_engine.AddRule(Match::exact, "AVAIL . ", {{0, "250000"}, {0, c.freeAfter}});
        const size_t boxesBefore = m_messages->Texts().size();
        auto dialog = std::make_shared<ScriptedDownloadProgress>();
        auto params = Params(dialog);
        // Online changes come from the file list; the full download's run file that Params filled
        // in is not wanted here.
        params->m_strDownloadFile.clear();
        if (c.withFiles)
            params->m_lstFiles = {WriteFile("Main.con", ": X ;\r\n"), WriteFile("Fill.con", Bytes(5000))};
        // The missing file stands last, so two files have already been sent when the failure
        // comes.
        if (c.missingFile)
            params->m_lstFiles.push_back(m_folder.filePath("Gone.con").toStdString());
        EXPECT_EQ(NxRunDownloadSequence(DownloadOnlineChangesThread, params), c.result);
        EXPECT_EQ(dialog->Stages(), c.stages);
        const std::vector<std::string> commands = Commands();
        ASSERT_FALSE(commands.empty());
        EXPECT_EQ(commands.front(), "AVAIL . ");
        if (c.missingFile) {
            EXPECT_EQ(std::count(commands.begin(), commands.end(), " REVEAL FORGET ONLINE? "), 1);
            // The library's own box, then the sequence's.
            ASSERT_EQ(m_messages->Texts().size(), boxesBefore + 2);
            // Compares only the start of the text: rfind with position 0 gives 0 exactly when the
            // text begins with this string.
            EXPECT_EQ(
                m_messages->Texts().back().rfind("An error occurred while downloading the online changes.\n\n"
                                                 "The controller is likely in an undefined state",
                                                 0),
                0u);
            // A failed run stops at stage 1 and has no second memory reading, so the checks below
            // do not apply.
            continue;
        }
        EXPECT_EQ(m_messages->Texts().size(), boxesBefore);
        EXPECT_EQ(commands.back(), "AVAIL . ");
        EXPECT_EQ(m_engine.Files().size(), c.withFiles ? 2u : 0u);
        const std::vector<ScriptedDownloadProgress::Command> posted = dialog->Commands();
        const auto memory = std::find_if(posted.begin(), posted.end(),
                                         [](const auto& command) { return command.command == 11; });
        // Stops here if no memory text was posted, as the next lines read through the iterator.
        ASSERT_NE(memory, posted.end());
        EXPECT_EQ(memory->argument, 32);
        EXPECT_EQ(memory->text, c.memoryText);
        // Command 5 ends the window, here with argument 1 for success; the failed archive download
        // above ended it with 0.
        EXPECT_NE(std::find(posted.begin(), posted.end(), ScriptedDownloadProgress::Command{5, 1, 0, ""}),
                  posted.end());
    }
}

TEST(ArchiveTable, LengthAndFit) {
    // 10000 bytes are 2500 elements of four bytes; 2500 + 250 + 75 = 2825 matches a tenth of spare
    // room plus 75 elements beside the data.
    EXPECT_EQ(NxArchiveTableLength(10000), 2825);
    struct Case {
        const char* name;
        int64_t bytes;
        bool fits;
    };
    // With 75 elements set aside, 2750 remain for data: 11000 bytes fill them exactly, and 11004
    // would need 2751.
    const Case cases[] = {
        {"11,000 bytes", 11000, true}, {"11,001 bytes", 11001, true}, {"11,004 bytes", 11004, false}};
    for (const Case& c : cases)
        EXPECT_EQ(NxArchiveFitsTable(c.bytes, 2825), c.fits) << c.name;
}

TEST_F(SequenceTest, ADownloadCannotStartTwiceAndABlockWithoutWindowEndsAtOnce) {
    // Called directly, without a window to report to, both thread functions return -1 at once, for
    // an empty block as for a null one.
    EXPECT_EQ(DownloadStrategyThread(std::make_shared<NxDownloadThreadParams>()), -1);
    EXPECT_EQ(DownloadOnlineChangesThread(nullptr), -1);
    // A strategy without a debugger engine is refused before the window runs.
    CStrategyDoc notDebugging;
    auto refused = Params(std::make_shared<ScriptedDownloadProgress>());
    refused->m_pDocument = &notDebugging;
    // A refused start gives the same result as a cancel, so callers cannot tell the two apart by
    // it.
    EXPECT_EQ(NxRunDownloadSequence(DownloadStrategyThread, refused), ScriptedDownloadProgress::kCancelled);
    // A second start from inside the first (its window's event loop) is refused.
    auto dialog = std::make_shared<ScriptedDownloadProgress>();
    auto params = Params(dialog);
    int inner = 0;
    // The queued call waits until the window's event loop runs, which happens inside the outer
    // sequence. A direct call would start a first sequence, not a second one. Inner is captured by
    // reference and outlives the call because the outer sequence runs in this same scope.
    QMetaObject::invokeMethod(
        dialog.get(),
        [&] {
            inner = NxRunDownloadSequence(DownloadStrategyThread,
                                          Params(std::make_shared<ScriptedDownloadProgress>()));
        },
        Qt::QueuedConnection);
    // The refused second start must not disturb the first, which still runs to its end.
    EXPECT_EQ(NxRunDownloadSequence(DownloadStrategyThread, params), ScriptedDownloadProgress::kEnded);
    EXPECT_EQ(inner, ScriptedDownloadProgress::kCancelled);
}

} // namespace
