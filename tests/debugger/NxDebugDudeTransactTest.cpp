/*
 * Sends commands through the debugger to the fake engine and checks the status, the reply, the
 * pauses, the log lines and the message boxes that result. The fixture connects first and then
 * clears the recorded requests, so the counts cover what the test itself sent. Reply rules and box
 * answers have to be set before the command that uses them. Send takes the text form, while the
 * tests of raw data call the binary forms directly. The last two tests send from several threads
 * at once, one of them with a message service that holds a box open until it is released.
 */
#include "DebugDudeTestSupport.h"

#include "core/Faultbook.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxScan.h"

#include <condition_variable>
#include <thread>

namespace {

using Fault = FakeControlEngine::Fault;
using Match = FakeControlEngine::Match;
using Reply = FakeControlEngine::Reply;

class TransactTest : public DebugDudeTest {
protected:
    void SetUp() override {
        DebugDudeTest::SetUp();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // without a connection.
        ASSERT_EQ(Connect(), 1);
        m_engine.ClearRequests();
    }
    // Sends on connection 0 with room for 1025 bytes. A null filter means no filter, which is not
    // the same as an empty list. The reply is copied out after a failure too, so a test can see
    // that an old text was emptied.
    int16_t Send(const char* command, NxLumenString* reply = nullptr, const NxStatusList* filter = nullptr) {
        NxLumenString text;
        const int16_t status = static_cast<int16_t>(m_dude.Transact(command, text, 1025, 0, filter));
        if (reply)
            *reply = text;
        return status;
    }
    static std::string ErrorText(int16_t status) {
        char text[200];
        // The text is looked up by the status as an unsigned 16-bit number: -433 goes in as 65103.
        FbErrorText(static_cast<uint16_t>(status), text, sizeof text, 0);
        return text;
    }
    size_t Sent(const std::string& command) {
        const auto commands = m_engine.Commands();
        return static_cast<size_t>(std::count(commands.begin(), commands.end(), command));
    }
};

TEST_F(TransactTest, PassingFailuresAreSentAgainWithEveryRoundLogged) {
    // The replies are used up in order, one per sending: three failures, then success. That makes
    // four rounds with a pause of 500 ms between them.
    m_engine.AddRule(Match::exact, "X", {{-20}, {-20}, {-20}, {0, "done"}});
    StartLog();
    NxLumenString reply;
    EXPECT_EQ(Send("X", &reply), 0);
    EXPECT_EQ(reply, "done");
    EXPECT_EQ(m_clock.Sleeps(), (std::vector<int>{500, 500, 500}));
    EXPECT_EQ(m_messages->Count(), 0u);
    EXPECT_EQ(m_dude.GetLastStatus(0), 0);

    const std::vector<std::string> lines = LogLines();
    // Four rounds log two lines each, the text and its hexadecimal dump, and the one reply adds
    // two more: 4 * 2 + 2 = 10.
    ASSERT_EQ(lines.size(), 10u);
    int first = 0;
    // The running number isn't known beforehand, so it is read from the first line and the others
    // are checked relative to it.
    ASSERT_EQ(NxScan(lines[0].c_str(), "{Connection 0} Zel Control Tx %d:", &first), 1);
    for (int round = 0; round < 4; ++round) {
        const std::string tx = NxFormat("{Connection 0} Zel Control Tx %d: ", first + round);
        EXPECT_EQ(lines[2 * round], tx + "X");
        EXPECT_EQ(lines[2 * round + 1], tx + "58 ");
    }
    // The reply carries the number of the round that brought it, the fourth, hence first + 3. The
    // failed rounds leave no Rx lines.
    const std::string rx = NxFormat("{Connection 0} Zel Control Rx %d: ", first + 3);
    EXPECT_EQ(lines[8], rx + "done");
    EXPECT_EQ(lines[9], rx + "64 6f 6e 65 ");
}

TEST_F(TransactTest, SixPassingFailuresPauseFiveTimesThenAsk) {
    // The last reply of a rule is repeated for further sendings, so this single failure answers
    // all six.
    m_engine.AddRule(Match::exact, "X", {{-433}});
    StartLog();
    m_messages->QueueAnswer(IDIGNORE);
    EXPECT_EQ(Send("X"), -433);
    EXPECT_EQ(Sent("X"), 6u);
    // The parentheses make five elements of 500; braces would make the two elements 5 and 500.
    // There is no pause after the sixth failure, which goes straight to the box.
    EXPECT_EQ(m_clock.Sleeps(), std::vector<int>(5, 500));
    ASSERT_EQ(m_messages->Count(), 1u);
    EXPECT_EQ(m_messages->Last().text, ErrorText(-433) + "\n\n\nLast command sent:\n\n   X\n\n");
    EXPECT_EQ(m_messages->Last().flags, MB_ABORTRETRYIGNORE | MB_ICONWARNING);
    EXPECT_EQ(m_dude.GetLastStatus(0), -433);
    EXPECT_EQ(g_bDebuggerPolling, 1); // given back after the box
    const std::string last = LogLines().back();
    // A reverse search limited to position 0 tests whether the line begins with this text.
    EXPECT_EQ(last.rfind("{Connection 0} Zel Control Error ", 0), 0u) << last;
    EXPECT_EQ(last.substr(last.size() - ErrorText(-433).size()), ErrorText(-433));
}

// No rule is set for FOO, so the fake engine treats it as an unknown word: status -1 with the text
// "FOO ?". The caller gets an empty reply, and the engine's text appears in the box alone.
TEST_F(TransactTest, AnUnknownWordShowsTheEnginesAnswerUnlessProbing) {
    m_messages->QueueAnswer(IDIGNORE);
    NxLumenString reply = "old";
    EXPECT_EQ(Send("FOO", &reply), -1);
    EXPECT_EQ(reply, "");
    EXPECT_EQ(m_messages->Last().text,
              ErrorText(-1) + "\n\n\nLast command sent:\n   FOO\n\nResponse to command:\n   FOO ?\n\n");

    m_dude.m_bQuietProbe = 1;
    EXPECT_EQ(Send("FOO"), -1);
    // The count is still 1 from the first sending: the probe gets the same status back but shows
    // no box.
    EXPECT_EQ(m_messages->Count(), 1u);
}

TEST_F(TransactTest, AFilterReturnsExpectedStatusesAndEndsAfterOneRound) {
    m_engine.AddRule(Match::exact, "X", {{-28}});
    // The status that occurs stands third in the list, so a match at any place has to count, not
    // just the first.
    const NxStatusList expected = {-12, -72, -28, -69};
    EXPECT_EQ(Send("X", nullptr, &expected), -28);
    EXPECT_EQ(m_messages->Count(), 0u);

    // An empty list is a filter too: its box is shown, but Retry sends nothing more.
    const NxStatusList none;
    m_messages->QueueAnswer(IDRETRY);
    EXPECT_EQ(Send("X", nullptr, &none), -28);
    EXPECT_EQ(m_messages->Count(), 1u);
    // Two sendings in all, one for each call: the Retry answer did not cause a third.
    EXPECT_EQ(Sent("X"), 2u);
}

TEST_F(TransactTest, RetryIgnoreAndAbortAnswerTheBox) {
    // Status -12 is not one of the passing failures: the box comes after the first sending, and
    // the second one is due to the Retry answer.
    m_engine.AddRule(Match::exact, "R", {{-12}, {0, "ok"}});
    m_messages->QueueAnswer(IDRETRY);
    NxLumenString reply;
    EXPECT_EQ(Send("R", &reply), 0);
    EXPECT_EQ(reply, "ok");
    EXPECT_EQ(Sent("R"), 2u);

    m_engine.AddRule(Match::exact, "I", {{-12}});
    m_messages->QueueAnswer(IDIGNORE);
    EXPECT_EQ(Send("I"), -12);
    EXPECT_EQ(g_bDebuggerPolling, 1);
    EXPECT_EQ(m_dude.m_nAborts, 0);

    // Abort has to come last, because it leaves m_bAborted set and that holds back the boxes of
    // later failures.
    m_messages->QueueAnswer(IDABORT);
    EXPECT_EQ(Send("I"), -12);
    EXPECT_EQ(m_dude.m_bAborted, 1);
    EXPECT_EQ(g_bDebuggerPolling, 0); // stays off although the box gave it back first
    EXPECT_EQ(m_dude.m_nAborts, 1);
    EXPECT_EQ(m_dude.m_bErrorBoxShown, 0);

    EXPECT_EQ(Send("I"), -12); // no box after an abort
    // The three boxes are those answered with Retry, Ignore and Abort; the fourth failure added
    // none.
    EXPECT_EQ(m_messages->Count(), 3u);
}

TEST_F(TransactTest, APowerupIsClearedTheCommandSentAgainAndBreakpointsSwitchedOn) {
    struct Strategy : CStrategyDoc {
        void ResendChartBreakpoints() override {
            NxLumenString reply;
            // This sends while the outer Transact call for Y is still running, on the same thread
            // and connection. The send path must therefore allow such a nested call at this point,
            // or the test would block.
            dude->Transact("&Main BREAKON", reply, 4, 0);
        }
        NxDebugDude* dude = nullptr;
    } strategy;
    strategy.dude = &m_dude;
    m_app.m_pStrategyDoc = &strategy;
    m_engine.AddRule(Match::exact, "&Main BREAKON", {{0}});
    m_engine.AddRule(Match::exact, "Y", {{0, "yes"}});
    m_engine.SetPowerup(true);

    NxLumenString reply;
    EXPECT_EQ(Send("Y", &reply), 0);
    EXPECT_EQ(reply, "yes");
    ASSERT_EQ(m_messages->Count(), 1u);
    EXPECT_EQ(m_messages->Last().text, "Powerup Clear Expected returned from control engine.");
    EXPECT_EQ(m_messages->Last().flags, MB_OK | MB_ICONINFORMATION);
    // Clear requests and commands are put into one list to check their order: the breakpoints may
    // be switched on only after Y was sent again.
    std::vector<std::string> kinds;
    for (const auto& request : m_engine.Requests())
        kinds.push_back(request.kind == FakeControlEngine::kPowerupClear ? "clear" : request.bytes);
    EXPECT_EQ(kinds, (std::vector<std::string>{"Y", "clear", "Y", "&Main BREAKON"}));

    // The binary form sends again but switches no breakpoints on.
    m_engine.ClearRequests();
    m_engine.SetPowerup(true);
    char bytes[8];
    int length = 0;
    EXPECT_EQ(m_dude.TransactBinary("Y", 1, bytes, sizeof bytes, &length, 0), 0);
    EXPECT_EQ(m_engine.Commands(), (std::vector<std::string>{"Y", "Y"}));
    // The strategy document is a local, so the application's pointer to it must be reset before
    // the test returns.
    m_app.m_pStrategyDoc = nullptr;
}

TEST_F(TransactTest, BinaryRepliesAreLoggedAndCopiedWholeZerosIncluded) {
    // The length has to be given: built from the literal alone, the string would end at the first
    // zero and hold just "a".
    const std::string bytes("a\0b\0c", 5);
    m_engine.AddRule(Match::exact, "BIN", {{0, bytes}});
    StartLog();
    char destination[16];
    int length = 0;
    EXPECT_EQ(m_dude.TransactBinaryReply("BIN", destination, sizeof destination, &length, 0), 0);
    EXPECT_EQ(std::string(destination, static_cast<size_t>(length)), bytes);
    const std::string log = Log();
    EXPECT_NE(log.find(" Zel Control Rx "), std::string::npos);
    // The text line holds all five bytes, then a zero and the line end. The search string needs
    // its own length of 2 for the same reason.
    EXPECT_NE(log.find(": " + bytes + std::string("\0\n", 2)), std::string::npos);
    EXPECT_NE(log.find(": 61 00 62 00 63 \n"), std::string::npos);

    // Sent bytes are logged as they are, then as a dump.
    const std::string data("T\r\0\x01", 4);
    // The rule names just "T" and still answers the four bytes, so the fake engine compares the
    // part before the carriage return.
    m_engine.AddRule(Match::exact, "T", {{0}});
    EXPECT_EQ(m_dude.TransactBinary(data.data(), 4, destination, sizeof destination, &length, 0), 0);
    EXPECT_NE(Log().find(": " + data + std::string("\0\n", 2)), std::string::npos);
    EXPECT_NE(Log().find(": 54 0d 00 01 \n"), std::string::npos);
}

TEST_F(TransactTest, BinaryErrorBoxesShowTheDataAsDumpAndPrintableText) {
    const std::string data("Q\r\x01\xff", 4);
    m_engine.AddRule(Match::exact, "Q", {{-28}});
    m_messages->QueueAnswer(IDIGNORE);
    m_messages->QueueAnswer(IDIGNORE);
    // Destination and length start with leftovers, so the checks below show that a failed call
    // clears all 8 bytes and sets the length to 0.
    char destination[8] = "filled";
    int length = 9;
    EXPECT_EQ(m_dude.TransactBinary(data.data(), 4, destination, sizeof destination, &length, 0), -28);
    EXPECT_EQ(std::string(destination, sizeof destination), std::string(8, '\0'));
    EXPECT_EQ(length, 0);
    EXPECT_EQ(m_messages->Last().text,
              ErrorText(-28) + "\n\n\nLast command sent:\n\n   [Data]: Q...\n\n\n   [Binary Data]: "
                               "51 0d 01 ff \n\n");
    // An unknown word has its own box layout: the dump of the data and the engine's response,
    // without the printable copy that the other failures show.
    const std::string unknown("Z\r", 2);
    EXPECT_EQ(m_dude.TransactBinary(unknown.data(), 2, destination, sizeof destination, &length, 0), -1);
    EXPECT_EQ(m_messages->Last().text,
              ErrorText(-1) + "\n\n\nLast command sent:\n   [Binary data]: 5a 0d \n\nResponse to "
                              "command:\n   Z ?\n\n");
}

TEST_F(TransactTest, AReplyLongerThanTheCapacityFailsWithItsLength) {
    m_engine.AddRule(Match::exact, "BIG", {{0, std::string(3000, 'x')}});
    // With this status in the filter the failure returns without a box, so no answer needs to be
    // queued.
    const NxStatusList tooLong = {LwStatus::replyTooLong};
    auto destination = std::make_unique<char[]>(64);
    int length = 0;
    EXPECT_EQ(m_dude.TransactBinaryReply("BIG", destination.get(), 64, &length, 0, &tooLong),
              LwStatus::replyTooLong);
    EXPECT_EQ(length, 3000);
    // The array starts out zeroed, and none of the 3000 bytes may appear in it: a reply that
    // doesn't fit is not copied in part.
    EXPECT_EQ(std::string(destination.get(), 64), std::string(64, '\0'));
}

TEST_F(TransactTest, HexDumpAndPrintableCopy) {
    NxLumenString text;
    // The count of 4 carries the dump past the zero byte. The byte ff has to print as two digits
    // even where char is signed.
    NxDebugDude::HexDump("\x0a\xff\x00 ", text, 4);
    EXPECT_EQ(text, "0a ff 00 20 ");
    // Both edges of the printable range are tried: the blank (20) and the tilde (7e) stay, while
    // 1f, 7f and 80 become dots.
    NxDebugDude::PrintableCopy("a\x1f~\x7f\x80 ", text, 6);
    EXPECT_EQ(text, "a.~.. ");
    NxDebugDude::HexDump(nullptr, text, 3);
    EXPECT_EQ(text, "");
}

// Blocks each box until the test releases it, so a box can stay open on a worker.
class BlockingMessageService : public MessageService {
public:
    int Show(const NxMessage& message) override {
        std::unique_lock lock(m_mutex);
        m_shown.push_back(message.text);
        m_changed.notify_all();
        // Waiting gives up the mutex, so the test can count boxes and release them while this one
        // is open. Once released, the flag stays set and a later box returns at once.
        m_changed.wait(lock, [this] { return m_released; });
        return IDIGNORE;
    }
    void WaitForBox() {
        std::unique_lock lock(m_mutex);
        // The condition is checked before the first wait, so a box that opened earlier is not
        // missed.
        m_changed.wait(lock, [this] { return !m_shown.empty(); });
    }
    void Release() {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    size_t Count() {
        std::lock_guard lock(m_mutex);
        return m_shown.size();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_shown;
    bool m_released = false;
};

// The tests whose threads share the debugger's connections, also run under ThreadSanitizer.
class TransactThreads : public TransactTest {};

TEST_F(TransactThreads, ABoxOnAWorkerBlocksOnlyTheWorkerAndNoSecondBoxAppears) {
    auto& boxes = m_app.SetMessageService(std::make_unique<BlockingMessageService>());
    m_engine.AddRule(Match::exact, "FAIL", {{-12}});
    m_engine.AddRule(Match::exact, "Rev", {{0, "R10.5c"}});
    // The 1 is none of the statuses expected here, so as long as it is seen the worker is still
    // inside Send.
    std::atomic<int> workerStatus{1};
    std::thread worker([&] { workerStatus = Send("FAIL"); });
    boxes.WaitForBox();
    EXPECT_EQ(g_bDebuggerPolling, 0);

    // Meanwhile the other threads go on: commands succeed, failures come back without a box.
    NxLumenString reply;
    EXPECT_EQ(Send("Rev", &reply), 0);
    EXPECT_EQ(reply, "R10.5c");
    // The open box on the worker has to suppress this second one. If it appeared, this thread
    // would block too, and Release below would never be reached.
    EXPECT_EQ(Send("FAIL"), -12);
    std::thread heartbeat([&] { EXPECT_EQ(Send("Rev"), 0); });
    // Joining returns only if the waiting worker does not hold connection 0; otherwise the test
    // would hang here.
    heartbeat.join();
    EXPECT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(workerStatus, 1);

    boxes.Release();
    worker.join();
    EXPECT_EQ(workerStatus, -12);
    EXPECT_EQ(m_dude.m_bErrorBoxShown, 0);
    EXPECT_EQ(g_bDebuggerPolling, 1);
}

TEST_F(TransactThreads, ThreadsSharingConnectionZeroEachGetTheirReplies) {
    for (const char* definition : {": A .\" a\" ;", ": B .\" b\" ;", ": C .\" c\" ;"})
        ASSERT_EQ(Send(definition), 0);
    // The threads count their mismatches in an atomic, and the test thread checks the sum after
    // joining them.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    // The word is captured by value because the loop variable moves on while the thread runs.
    for (const char* word : {"A", "B", "C"})
        threads.emplace_back([&, word] {
            for (int round = 0; round < 30; ++round) {
                NxLumenString reply;
                // Adding 32 turns the capital into its small letter, so the thread sending "A"
                // (65) expects "a" (97). A reply that went to the wrong thread would show another
                // letter.
                if (Send(word, &reply) != 0 || reply != std::string(1, static_cast<char>(word[0] + 32)))
                    ++wrong;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(m_messages->Count(), 0u);
}

} // namespace
