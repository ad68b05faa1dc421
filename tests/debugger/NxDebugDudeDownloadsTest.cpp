// File-list, run-file, archive and persistent-value downloads against the fake control engine,
// reporting to the scripted download progress window.

#include "DebugDudeTestSupport.h"
#include "EndlessStreamEngine.h"
#include "fakes/ScriptedDownloadProgress.h"

#include "fakes/ScriptedProgressService.h"
#include "debugger/link/NxDownloadProgressEvent.h"
#include "fakes/NxFileSizeLimit.h"
#include "fakes/ScriptedFileDialogService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

// The table constant without its first character. The fake engine's Table() is asked with this
// shorter form, while the commands carry the full constant, and searching for the shorter form
// finds those commands too.
const std::string kTable = std::string(NxDebugDude::kArchiveTable).substr(1);

// The command text of a table request (up to the carriage return of a range block).
std::vector<std::string> TableCommands(const std::vector<std::string>& commands) {
    // The order of sending is kept. A command without a carriage return is taken whole, because
    // find() then gives npos and substr(0, npos) runs to the end. Cutting at the return drops the
    // block bytes, so expectations can be plain text.
    std::vector<std::string> result;
    for (const std::string& command : commands)
        if (command.find(kTable) != std::string::npos)
            result.push_back(command.substr(0, command.find('\r')));
    return result;
}

// Byte i is 'a' + i % 26, so the alphabet repeats. As 26 does not divide the 800 bytes of a chunk
// (800 % 26 is 20), swapped or repeated chunks change the content that the tests compare.
std::string Bytes(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<char>('a' + i % 26));
    return bytes;
}

// Each test starts connected to the fake engine, with the archive table declared and a temporary
// folder for its files. The helpers write the input files and count the commands that were sent.
class DownloadsTest : public DebugDudeTest {
protected:
    void SetUp() override {
        DebugDudeTest::SetUp();
        EnsureCoreApplication();
        // A fatal failure in SetUp keeps googletest from running the test body, so no test goes on
        // without a connection.
        ASSERT_EQ(Connect(), 1);
        // The match is exact, blanks included. The file-list test counts this same text, so the
        // two strings must stay alike.
        m_engine.AddRule(FakeControlEngine::Match::exact, " REVEAL FORGET ONLINE? ", {{0}});
        // The archive table, as the download sequence declares it before an archive download.
        m_engine.LoadProgram(std::to_string(kArchiveElements) + " 1073741824 ITABLE " +
                             NxDebugDude::kArchiveTable);
    }
    // Archive data starts at element 75, which leaves 1925 elements or 7700 bytes. A larger test
    // archive than that needs a larger table here.
    static constexpr int kArchiveElements = 2000;
    // The file is opened without text mode, so line ends stay as given. The QFile closes on
    // return, which flushes the bytes before the caller hands the path to a download. EXPECT is
    // used because ASSERT cannot stand in a function that returns a value.
    NxLumenString WriteFile(const std::string& name, const std::string& bytes) {
        const QString path = m_folder.filePath(QString::fromStdString(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path.toStdString();
    }
    // Compares whole commands, unlike TableCommands, which looks for a part of the text.
    int Count(const std::string& command) {
        const std::vector<std::string> commands = m_engine.Commands();
        return static_cast<int>(std::count(commands.begin(), commands.end(), command));
    }
};

// Element 66 holds the archive's length in bytes. It is set to 0 before anything else and gets the
// real length after the last chunk, so a table that was only partly filled cannot pass for a
// complete one.
TEST_F(DownloadsTest, ArchiveFillsTheTableInChunksAndMarksItCompleteLast) {
    const std::string bytes = Bytes(1601);
    const NxLumenString path = WriteFile("plant.zip", bytes);
    ScriptedDownloadProgress dialog;
    ASSERT_TRUE(m_dude.DownloadArchiveFile(path, &dialog, 0));
    QCoreApplication::processEvents();

    const std::string t = " " + std::string(NxDebugDude::kArchiveTable);
    // A range command names its end first, and the end is exclusive: "65 0" covers elements 0 to
    // 64. The 1601 bytes need 401 elements, sent from element 75 on as 200, 200 and 1, which makes
    // the last range 475 to 476.
    EXPECT_EQ(TableCommands(m_engine.Commands()),
              (std::vector<std::string>{"0 66" + t + " TABLE!", "65 0" + t + " TRange!",
                                        "275 75" + t + " TRange!", "475 275" + t + " TRange!",
                                        "476 475" + t + " TRange!", "1601 66" + t + " TABLE!"}));
    const std::vector<int32_t> table = m_engine.Table(kTable);
    ASSERT_EQ(table.size(), static_cast<size_t>(kArchiveElements));
    EXPECT_EQ(table[66], 1601);
    // 401 elements are 1604 bytes, three more than the archive has. The surplus in the last
    // element must be zero.
    std::string stored(reinterpret_cast<const char*>(table.data() + 75), 401 * 4);
    EXPECT_EQ(stored.substr(0, 1601), bytes);
    EXPECT_EQ(stored.substr(1601), std::string(3, '\0'));
    // Read as a C string from element 0, so the check covers the terminating zero as well as the
    // full path.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(table.data())), path);
    EXPECT_EQ(m_dude.m_bArchiveDownloadActive, 0);
    // Bar 4: step 1, range 1601 / 800 + 2, one step after the name block and after each chunk.
    const std::vector<ScriptedDownloadProgress::Command> commands = dialog.Commands();
    // Two set-up commands, one step for the name block and three for the chunks make six. Integer
    // division gives 1601 / 800 + 2 = 4, exactly the number of steps.
    ASSERT_EQ(commands.size(), 6u);
    EXPECT_EQ(commands[0], (ScriptedDownloadProgress::Command{3, 4, 1, ""}));
    EXPECT_EQ(commands[1], (ScriptedDownloadProgress::Command{1, 4, 4, ""}));
    for (size_t i = 2; i < commands.size(); ++i)
        EXPECT_EQ(commands[i], (ScriptedDownloadProgress::Command{4, 4, 0, ""}));
}

// The blocks share one engine, so each clears the recorded requests first and then sees only its
// own commands.
TEST_F(DownloadsTest, ArchiveEdgeCases) {
    const std::string t = " " + std::string(NxDebugDude::kArchiveTable);
    {
        SCOPED_TRACE("empty archive: name block and the two element-66 commands");
        m_engine.ClearRequests();
        ScriptedDownloadProgress dialog;
        EXPECT_TRUE(m_dude.DownloadArchiveFile(WriteFile("empty.zip", ""), &dialog, 0));
        // Without data there is no range from element 75, and the closing length is 0, the same
        // text as the opening reset.
        EXPECT_EQ(TableCommands(m_engine.Commands()),
                  (std::vector<std::string>{"0 66" + t + " TABLE!", "65 0" + t + " TRange!",
                                            "0 66" + t + " TABLE!"}));
    }
    {
        SCOPED_TRACE("cancel in the chunk loop leaves element 66 at 0");
        m_engine.ClearRequests();
        ScriptedDownloadProgress dialog;
        dialog.cancelAtCheck = 3; // after the name block and the first chunk: pending at the second chunk
        EXPECT_FALSE(m_dude.DownloadArchiveFile(WriteFile("big.zip", Bytes(4000)), &dialog, 0));
        const std::vector<std::string> sent = TableCommands(m_engine.Commands());
        // 4000 bytes would take five chunks. Sent are the reset, the name block and two chunks:
        // the chunk at which the cancel is pending still goes out, and the loop ends after it.
        ASSERT_EQ(sent.size(), 4u);
        EXPECT_EQ(sent.back(), "475 275" + t + " TRange!");
        // The closing length was not sent, so the 0 of the opening reset still stands although
        // data already lies in the table.
        EXPECT_EQ(m_engine.Table(kTable)[66], 0);
        EXPECT_EQ(m_dude.m_bArchiveDownloadActive, 0);
    }
    {
        SCOPED_TRACE("missing archive file");
        m_engine.ClearRequests();
        ScriptedDownloadProgress dialog;
        EXPECT_FALSE(m_dude.DownloadArchiveFile(m_folder.filePath("none.zip").toStdString(), &dialog, 0));
        // The file is opened before the first command goes out, so a failure to open it leaves the
        // engine's table as it was.
        EXPECT_TRUE(m_engine.Commands().empty());
        EXPECT_EQ(m_messages->Texts().back(), "Unable to open archive file for download.");
    }
}

// The marker word is defined ahead of the files. It stays after a complete download and is removed
// by one REVEAL FORGET when the list fails or the user cancels.
TEST_F(DownloadsTest, FileListIsGuardedByTheMarkerWord) {
    struct Case {
        const char* name;
        bool missingFile;
        int cancelAtQuery;
        bool result;
        int reveals;
        bool box;
    };
    const Case cases[] = {
        {"sent", false, 0, true, 0, false},
        {"library failure", true, 0, false, 1, true},
        {"cancel", false, 1, false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_engine.ClearRequests();
        // Messages pile up over the rows, so a new box shows as a higher count than before the
        // call.
        const size_t messagesBefore = m_messages->Texts().size();
        // The missing file is added last, behind two files that can be read.
        std::vector<NxLumenString> files{WriteFile("a.con", "\\ a\r\n"), WriteFile("b.con", Bytes(9000))};
        if (c.missingFile)
            files.push_back(m_folder.filePath("missing.con").toStdString());
        ScriptedDownloadProgress dialog;
        dialog.cancelAtQuery = c.cancelAtQuery;
        bool result = false;
        // The lambda writes result by reference, and it is read as soon as RunUnderWindow returns,
        // so the download has to be over by then.
        RunUnderWindow(dialog, [&] { result = m_dude.DownloadFileList(files, 10, &dialog); });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(m_engine.Commands().front(), " : ONLINE? 1 . ;");
        EXPECT_EQ(Count(" REVEAL FORGET ONLINE? "), c.reveals);
        // Only the library failure brings up a message. A cancel also returns false, but without a
        // box.
        EXPECT_EQ(m_messages->Texts().size() > messagesBefore, c.box);
        if (c.result) {
            EXPECT_EQ(m_engine.Files().size(), 2u);
        }
    }
}

// The order of the blocks matters: the first leaves polling at 1, so the 0 at the end of the
// second shows that polling was switched off and not switched back on.
TEST_F(DownloadsTest, RunFileSwitchesPollingBackOnOnlyAfterSuccess) {
    {
        SCOPED_TRACE("sent");
        ScriptedDownloadProgress dialog;
        bool result = false;
        RunUnderWindow(dialog, [&] {
            result = m_dude.DownloadRunFiles(WriteFile("plant.crf", Bytes(5000)), 10, 0, 0, &dialog);
        });
        EXPECT_TRUE(result);
        EXPECT_EQ(g_bDebuggerPolling, 1);
        EXPECT_EQ(m_engine.Files().size(), 1u);
    }
    {
        SCOPED_TRACE("cancelled");
        ScriptedDownloadProgress dialog;
        dialog.cancelAtQuery = 1;
        // Starts as true, the opposite of what is expected, so a download that did not run would
        // fail the check.
        bool result = true;
        RunUnderWindow(dialog, [&] {
            result = m_dude.DownloadRunFiles(WriteFile("plant2.crf", Bytes(5000)), 10, 0, 0, &dialog);
        });
        EXPECT_FALSE(result);
        EXPECT_EQ(dialog.GetFinalStatus(), -67);
        EXPECT_EQ(g_bDebuggerPolling, 0);
    }
}

TEST_F(DownloadsTest, MarkerWordQuery) {
    // A value that is neither answer, so the check for 0 proves that the query wrote to it.
    int defined = -1;
    EXPECT_TRUE(m_dude.IsOnlineMarkerDefined(&defined, 0));
    EXPECT_EQ(defined, 0);
    ASSERT_TRUE(m_dude.DefineOnlineMarker(0));
    EXPECT_TRUE(m_dude.IsOnlineMarkerDefined(&defined, 0));
    EXPECT_EQ(defined, 1);
    // From here the question itself fails, although the marker is still defined. The query must
    // return false and also reset the 1 left in the variable by the call before.
    m_engine.AddRule(FakeControlEngine::Match::exact, "ONLINE? . ", {{-5}});
    EXPECT_FALSE(m_dude.IsOnlineMarkerDefined(&defined, 0));
    EXPECT_EQ(defined, 0);
}

TEST_F(DownloadsTest, PersistentValuesDownloadOnlyWhenStopped) {
    struct Case {
        const char* name;
        const char* tasks;
        bool result;
    };
    // -2147483648 is the 32-bit value with only bit 31 set. It counts as no running task, as 0
    // does, while 5 has lower bits set and blocks the download.
    const Case cases[] = {
        {"no tasks", "0", true}, {"bit 31 only", "-2147483648", true}, {"running", "5", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rules stay until they are cleared. Without this, the answers of earlier rows to the same
        // question would still be there.
        m_engine.ClearRules();
        m_engine.ClearRequests();
        m_engine.AddRule(FakeControlEngine::Match::exact, "ANY.TASKS?", {{0, c.tasks}});
        const size_t messagesBefore = m_messages->Texts().size();
        EXPECT_EQ(m_dude.DownloadPersistentValues(0), c.result);
        EXPECT_EQ(m_messages->Texts().size() > messagesBefore, !c.result);
        // The exchange is closed in the refused case too, not just when the download may go ahead.
        EXPECT_EQ(m_engine.Requests().back().kind, FakeControlEngine::kEndExchange);
        // Nothing is sent but the question.
        EXPECT_EQ(m_engine.Commands(), (std::vector<std::string>{"ANY.TASKS?"}));
    }
}

TEST_F(DownloadsTest, PersistentValuesUploadWritesTheStreamAsReceived) {
    // The application takes over the service, and the reference is good for as long as that
    // service stays installed.
    auto& dialogs = m_app.SetFileDialogService(std::make_unique<ScriptedFileDialogService>());
    std::string values = "\r\n\x00\x01" + Bytes(1200);
    // The literal is joined as a C string, which ends at its first zero byte, so a zero can only
    // be put in afterwards. It replaces the first letter. With CR, LF and zero in the data, a
    // text-mode write or a C-string copy would change the file.
    values[2] = '\0';
    m_engine.SetPersistentValues(values);
    const QString path = m_folder.filePath("plant.nvf");
    dialogs.QueueSaveAnswer(path.toStdString());
    ASSERT_TRUE(m_dude.UploadPersistentValues(0));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), values);
    EXPECT_EQ(dialogs.Requests().back().filter, "Non-Volatile Variables Files (*.nvf)|*.nvf||");

    dialogs.QueueSaveAnswer("");
    EXPECT_FALSE(m_dude.UploadPersistentValues(0));

    // Counted anew after the declined save, so exactly one message must come from the path whose
    // folders do not exist.
    const size_t messagesBefore = m_messages->Texts().size();
    dialogs.QueueSaveAnswer(m_folder.filePath("no/such/folder/plant.nvf").toStdString());
    EXPECT_FALSE(m_dude.UploadPersistentValues(0));
    EXPECT_EQ(m_messages->Texts().size(), messagesBefore + 1);
}

// The disk fills while the values are written: the system refuses the bytes Qt held in its
// buffer, the user hears so, and the chosen file keeps what it held.
TEST_F(DownloadsTest, PersistentValuesUploadOnAFullDiskKeepsTheOldFile) {
    auto& dialogs = m_app.SetFileDialogService(std::make_unique<ScriptedFileDialogService>());
    m_engine.SetPersistentValues(Bytes(1200));
    const QString path = m_folder.filePath("plant.nvf");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old values");
    // Closing writes the old content out before the upload starts. The same object is opened again
    // below to read what is left.
    old.close();
    dialogs.QueueSaveAnswer(path.toStdString());
    const size_t messagesBefore = m_messages->Texts().size();
    {
        // The limit lasts only for this block, and the 1200 bytes of values are well beyond it.
        const NxFileSizeLimit full(100);
        EXPECT_FALSE(m_dude.UploadPersistentValues(0));
    }
    ASSERT_EQ(m_messages->Texts().size(), messagesBefore + 1);
    EXPECT_EQ(m_messages->Texts().back(), "Unable to write the file \"" + path.toStdString() + "\".");
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll().toStdString(), "old values");
    // The pattern would also list a temporary file named after the target, so this checks that
    // none stays behind.
    EXPECT_EQ(QDir(m_folder.path()).entryList({"plant*"}, QDir::Files), QStringList{"plant.nvf"});
}

TEST(PersistentValueLimitTest, TheEnginesAreaSizeElse64Megabytes) {
    struct Row {
        const char* reply;
        int64_t limit;
    };
    // Blanks and line ends around a number are accepted. Zero, a negative number and text that is
    // no number fall back to 64 << 20, which is 67108864.
    const Row rows[] = {{"", 64 << 20},  {"5000", 5000},   {" 300\r\n", 300},
                        {"0", 64 << 20}, {"-5", 64 << 20}, {"area", 64 << 20}};
    for (const Row& row : rows)
        EXPECT_EQ(NxDebugDude::PersistentValueLimit(row.reply, static_cast<int>(std::strlen(row.reply))),
                  row.limit)
            << '"' << row.reply << '"';
}

// An engine whose persistent-value stream never ends: the upload stops at the bound, at a
// Cancel, or when the connection is lost, and the chosen file keeps what it held.
class HostileUploadTest : public DebugDudeTest {
protected:
    void SetUp() override {
        DebugDudeTest::SetUp();
        EnsureCoreApplication();
        // The application owns both services. The fixture keeps plain pointers to script them and
        // to read their records.
        m_dialogs = &m_app.SetFileDialogService(std::make_unique<ScriptedFileDialogService>());
        m_progress = &m_app.SetProgressService(std::make_unique<ScriptedProgressService>());
        m_path = m_folder.filePath("plant.nvf");
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old values");
    }
    // Uploads from the engine into plant.nvf.
    bool Upload(EndlessStreamEngine& engine) {
        // The controller lives until this function returns, so it outlasts both the connection
        // call and the upload.
        const NxVintraController controller("Hostile", engine.Address());
        int connected = 0;
        EXPECT_EQ(m_dude.ConnectController(&controller, 0, &connected), 1);
        m_dialogs->QueueSaveAnswer(m_path.toStdString());
        return m_dude.UploadPersistentValues(0);
    }
    // Its ASSERT leaves only this helper, not the calling test, so the calls stand at the end of
    // the tests.
    void ExpectTheOldFileAlone() {
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll().toStdString(), "old values");
        EXPECT_EQ(QDir(m_folder.path()).entryList({"plant*"}, QDir::Files), QStringList{"plant.nvf"})
            << "no part of a file is left";
    }

    ScriptedFileDialogService* m_dialogs = nullptr;
    ScriptedProgressService* m_progress = nullptr;
    QString m_path;
};

TEST_F(HostileUploadTest, StopsBeyondTheEnginesAreaWithAMessage) {
    EndlessStreamEngine engine("5000");
    EXPECT_FALSE(Upload(engine));
    // A block is 512 bytes: nine make 4608, the tenth would make 5120 and pass the limit of 5000.
    EXPECT_EQ(engine.Blocks(), 10) << "nine blocks fit in 5000 bytes, the tenth does not";
    EXPECT_EQ(engine.Received(NxLinkFrame::kEndExchange), 1);
    ASSERT_FALSE(m_messages->Texts().empty());
    EXPECT_EQ(m_messages->Texts().back(), "The control engine sent more than 5000 bytes of Non-Volatile "
                                          "Variables. The upload was stopped and no file was written.");
    ExpectTheOldFileAlone();
}

TEST_F(HostileUploadTest, CancelEndsTheStreamBetweenBlocks) {
    EndlessStreamEngine engine("");
    m_progress->CancelAfterPumps(3);
    EXPECT_FALSE(Upload(engine));
    // At the third pump two blocks are in, 2 x 512 = 1024 bytes, which is the figure in the last
    // status text below.
    EXPECT_EQ(engine.Blocks(), 2);
    EXPECT_EQ(engine.Received(NxLinkFrame::kEndExchange), 1);
    ASSERT_EQ(m_progress->Records().size(), 1u);
    EXPECT_EQ(m_progress->Records()[0]->title, "Upload Non-Volatile Variables");
    EXPECT_EQ(m_progress->Records()[0]->statusTexts.back(), "1024 bytes received");
    EXPECT_TRUE(m_progress->Records()[0]->closed);
    EXPECT_TRUE(m_messages->Texts().empty()) << "a cancel is the user's own";
    ExpectTheOldFileAlone();
}

TEST_F(HostileUploadTest, CancelEndsTheWaitForABlockTheEngineDoesNotSend) {
    // A reply time-out far beyond the test: only the Cancel can end the wait for the third block.
    m_link->SetDefaultReplyTimeout(120000);
    // The engine delivers two blocks and holds back the third, so the block count stays at 2 while
    // the upload waits.
    EndlessStreamEngine engine("", 100000, std::chrono::seconds(120), /*stallAt=*/3);
    QTimer press;
    press.setInterval(10);
    // The timer fires only while this thread handles events, so the wait inside the upload has to
    // keep doing so. The third read request shows that the wait has begun, and the check for
    // records protects back() from an empty list.
    QObject::connect(&press, &QTimer::timeout, [&] {
        if (engine.Received(NxLinkFrame::kReadMore) < 3 || m_progress->Records().empty())
            return;
        m_progress->Records().back()->cancelled = true;
        press.stop();
    });
    press.start();
    EXPECT_FALSE(Upload(engine));
    EXPECT_EQ(engine.Blocks(), 2);
    EXPECT_EQ(engine.Received(NxLinkFrame::kEndExchange), 1);
    EXPECT_TRUE(m_messages->Texts().empty()) << "a cancel is the user's own, not a time-out";
    ExpectTheOldFileAlone();
}

TEST_F(HostileUploadTest, ALostConnectionIsNoEndOfTheStream) {
    EndlessStreamEngine engine("", /*maxReplies=*/40);
    EXPECT_FALSE(Upload(engine));
    // How many blocks fit before the connection ends is left open. What matters is that the stream
    // had begun, so the loss cannot be taken for its regular end.
    EXPECT_GT(engine.Blocks(), 0);
    EXPECT_EQ(m_messages->Texts(),
              std::vector<std::string>{"Attempt to retrieve Non-Volatile Variables failed"});
    ExpectTheOldFileAlone();
}

} // namespace
