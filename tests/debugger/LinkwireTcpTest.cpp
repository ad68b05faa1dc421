/*
 * Drives the Lw command link over real sockets against a fake control engine. A test scripts
 * rules, faults or stored values on m_engine, opens a handle through m_link, sends commands, and
 * compares the status, the filled buffers and the requests the engine recorded. Rules have to be
 * in place before the command that meets them, and ClearRequests separates one transfer's record
 * from the next. Values kept by engine name, downloaded files and the log use the folder m_folder,
 * while progress notifications need the Qt event queue to be run by the test itself.
 */
#include "LinkTestSupport.h"
#include "RecordingProgressReceiver.h"

#include "database/NxVintraController.h"
#include "debugger/link/NxLinkFrame.h"
#include "debugger/link/Tapline.h"

#include <QEventLoop>
#include <QFile>

#include <cstring>
#include <thread>

namespace {

using Fault = FakeControlEngine::Fault;
using Match = FakeControlEngine::Match;
using Reply = FakeControlEngine::Reply;

class LinkwireTcpTest : public EngineLinkTest {
protected:
    // The text reply of a command on the handle, with its status.
    std::pair<int16_t, std::string> Text(LwHandle handle, const char* command, int capacity = 1025) {
        // The vector starts zeroed, so a command that fails without writing anything still yields
        // an empty string. The capacity must be at least 1, because the return below reads up to a
        // terminator.
        std::vector<char> reply(static_cast<size_t>(capacity));
        const int16_t status = m_link->LwTransactText(handle, command, reply.data(), capacity);
        // The string is built up to the first zero byte; a reply with zeros inside it needs
        // LwTransactBinary instead.
        return {status, reply.data()};
    }

    // Writes the bytes unchanged, without line-end translation, and returns the full path. The
    // file is flushed and closed when the local QFile goes out of scope, so the caller can hand
    // the path to a download at once.
    std::string WriteFile(const char* name, const std::string& bytes) {
        const QString path = m_folder.filePath(QString::fromLatin1(name));
        QFile file(path);
        // EXPECT and not ASSERT, because a fatal googletest assertion cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path.toStdString();
    }
};

TEST_F(LinkwireTcpTest, DefinitionTextsJoinNameAndAddressWithinTheirSizes) {
    struct Case {
        const char* name;
        const char* engine;
        const char* address;
        int16_t status;
        const char* definition;
    };
    // The rows probe the limits from both sides: a name of 31 characters passes and one of 32 is
    // refused, an address of 14 passes and one of 16 is refused. An empty address is allowed, an
    // empty name is not.
    const Case cases[] = {
        {"nameAndAddress", "Plant", "10.0.0.5:22001", 0, "Plant\t10.0.0.5:22001"},
        {"nameOnly", "Plant", "", 0, "Plant\t"},
        {"longestName", "A234567890123456789012345678901", "1", 0, "A234567890123456789012345678901\t1"},
        {"nameTooLong", "A2345678901234567890123456789012", "1", LwStatus::badDefinition, ""},
        {"addressTooLong", "Plant", "1234567890123456", LwStatus::badDefinition, ""},
        {"emptyName", "", "1.2.3.4", LwStatus::badDefinition, ""},
        {"backslashInName", "a\\b", "1.2.3.4", LwStatus::badDefinition, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char definition[kLwDefinitionSize];
        // The address comes before the engine name here. Both are plain character pointers, so
        // swapping them would still compile.
        EXPECT_EQ(m_link->LwMakeDefinition(definition, c.address, c.engine), c.status);
        // The buffer was not initialised, so this also proves that a refusal writes an empty
        // string instead of leaving the buffer as it was.
        EXPECT_STREQ(definition, c.definition);
        if (c.status != 0)
            continue;
        char name[kLwNameSize];
        char address[kLwAddressSize];
        // Splitting the joined text must give back both parts, including the empty address of the
        // nameOnly row.
        EXPECT_EQ(m_link->LwGetDefinitionName(name, definition), 0);
        EXPECT_EQ(m_link->LwGetDefinitionAddress(address, definition), 0);
        EXPECT_STREQ(name, c.engine);
        EXPECT_STREQ(address, c.address);
    }
    // Starts as "x" so that the empty result below can only come from the failed call clearing it.
    char name[kLwNameSize] = "x";
    EXPECT_EQ(m_link->LwGetDefinitionName(name, "no tab here"), LwStatus::badDefinition);
    EXPECT_STREQ(name, "");
}

TEST_F(LinkwireTcpTest, OpensByDefinitionOrNameAndTellsTheEngineItsFlags) {
    const LwHandle background = Open(kLwOpenBackground);
    ASSERT_NE(background, 0u);
    LwHandle byName = 0;
    EXPECT_EQ(m_link->LwOpenByName(&byName, "plant"), 0); // names match without regard to case
    EXPECT_NE(byName, background);
    LwHandle nameOnly = 0;
    // The tab is there but no address follows, so the name alone has to lead to the engine.
    EXPECT_EQ(m_link->LwOpen(&nameOnly, "Plant\t", 0), 0);

    const auto requests = m_engine.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].kind, FakeControlEngine::kOpen);
    // The open request carries the flags as four bytes, lowest first, then the name without a
    // terminator: 4 + 5 = 9 bytes. The length is given explicitly because the literal contains
    // zeros.
    EXPECT_EQ(requests[0].bytes, std::string("\x01\0\0\0Plant", 9));
    // The second open travels over a connection of its own; handles to one engine do not share a
    // socket.
    EXPECT_EQ(requests[1].connection, 2);

    // A non-zero start value makes visible that a failed open sets the handle to 0.
    LwHandle handle = 7;
    EXPECT_EQ(m_link->LwOpenByName(&handle, "Nowhere"), LwStatus::unknownEngine);
    EXPECT_EQ(handle, 0u);
    EXPECT_EQ(m_link->LwOpen(&handle, "Closed\t127.0.0.1:1", 0), LwStatus::connectFailed);
    // The engine now turns down opens with the background flag. Its own status, -10, must come
    // back unchanged, while the same definition with flags 0 still opens.
    m_engine.RefuseOpens(kLwOpenBackground, -10);
    EXPECT_EQ(m_link->LwOpen(&handle, ("Plant\t" + m_engine.Address()).c_str(), kLwOpenBackground), -10);
    EXPECT_EQ(handle, 0u);
    EXPECT_EQ(m_link->LwOpen(&handle, ("Plant\t" + m_engine.Address()).c_str(), 0), 0);

    EXPECT_EQ(m_link->LwClose(&byName), 0);
    EXPECT_EQ(byName, 0u);
    // A value that no open has handed out. Close reports it as invalid and still zeroes the
    // caller's variable.
    LwHandle closed = background + 100;
    EXPECT_EQ(m_link->LwClose(&closed), LwStatus::invalidHandle);
    EXPECT_EQ(closed, 0u);
    EXPECT_EQ(Text(0, "Rev").first, LwStatus::invalidHandle);
}

TEST_F(LinkwireTcpTest, TextAndBinaryRepliesKeepWithinTheCapacity) {
    m_engine.AddRule(Match::exact, "Rev", {{0, "R10.5c"}});
    m_engine.AddRule(Match::exact, "BIG", {{0, std::string(5000, 'x')}});
    m_engine.AddRule(Match::exact, "NULS", {{0, std::string("a\0b\0", 4)}});
    const LwHandle handle = Open();

    EXPECT_EQ(Text(handle, "Rev"), std::make_pair(int16_t(0), std::string("R10.5c")));
    // Seven bytes are just enough for the six characters and the terminator. With 4, three
    // characters and the terminator remain, and the status tells that the reply was cut.
    EXPECT_EQ(Text(handle, "Rev", 7), std::make_pair(int16_t(0), std::string("R10.5c")));
    EXPECT_EQ(Text(handle, "Rev", 4), std::make_pair(LwStatus::replyTooLong, std::string("R10")));
    // No rule exists for this text, so the fake engine stops at the first word it does not know
    // and echoes it with a question mark.
    EXPECT_EQ(Text(handle, "FOO BAR"), std::make_pair(LwStatus::unknownWord, std::string("FOO ?")));

    // Exactly the capacity is allocated, so a copy past it is caught by the address sanitizer.
    auto reply = std::make_unique<char[]>(100);
    int length = 0;
    // The 3 is the length of the command. The length that comes back is that of the whole reply,
    // 5000, although 100 bytes were copied, so a caller can tell how much it missed.
    EXPECT_EQ(m_link->LwTransactBinary(handle, "BIG", 3, reply.get(), 100, &length), LwStatus::replyTooLong);
    EXPECT_EQ(length, 5000);
    // A binary reply fills the buffer to its last byte; no room is kept for a terminator.
    EXPECT_EQ(std::string(reply.get(), 100), std::string(100, 'x'));

    char bytes[8] = {};
    EXPECT_EQ(m_link->LwTransactBinary(handle, "NULS", 4, bytes, sizeof bytes, &length), 0);
    EXPECT_EQ(std::string(bytes, static_cast<size_t>(length)), std::string("a\0b\0", 4));
    EXPECT_EQ(m_engine.Requests().back().kind, FakeControlEngine::kBinary);
}

TEST_F(LinkwireTcpTest, HostilePeersEndInAStatusAndTheNextCommandConnectsAgain) {
    struct Case {
        const char* name;
        Reply reply;
        int16_t status;
    };
    // A reply lists its status, its text, its delay and its fault. The last row waits twice the
    // short time-out, so the client gives up before the answer is sent.
    const Case cases[] = {
        {"closedInsteadOfAReply", {0, "", 0, Fault::close}, LwStatus::connectionClosed},
        {"frameCutShort", {0, "some reply bytes", 0, Fault::truncate}, LwStatus::connectionClosed},
        {"absurdLength", {0, "x", 0, Fault::absurdLength}, LwStatus::badReply},
        {"tooShortForAReply", {0, "", 0, Fault::malformed}, LwStatus::badReply},
        {"lateReply", {0, "late", 2 * nShortReplyTimeout, Fault::none}, LwStatus::replyTimeout},
    };
    m_engine.AddRule(Match::exact, "Rev", {{0, "R10.5c"}});
    const LwHandle handle = Open();
    int previous = 0;
    // The short time-out keeps the lateReply row quick and is in force whenever a faulty command
    // is sent.
    m_link->LwSetReplyTimeout(handle, nShortReplyTimeout, &previous);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The name of the row doubles as the command that triggers its fault.
        m_engine.AddRule(Match::exact, c.name, {c.reply});
        EXPECT_EQ(Text(handle, c.name).first, c.status);
        // The late reply arrives first and is dropped; every other fault closed the socket.
        m_link->LwSetReplyTimeout(handle, nReplyTimeout, &previous);
        EXPECT_EQ(Text(handle, "Rev"), std::make_pair(int16_t(0), std::string("R10.5c")));
        // At this point previous holds the short time-out, handed back by the call that raised it,
        // so this puts the short one in force again for the next row.
        m_link->LwSetReplyTimeout(handle, previous, &previous);
    }
    EXPECT_EQ(m_engine.ConnectionCount(), 5); // the first and one for each closing fault
}

// The tests whose threads share a handle, also run under ThreadSanitizer.
class LinkwireTcpThreads : public LinkwireTcpTest {};

TEST_F(LinkwireTcpThreads, ThreadsSharingAHandleEachGetTheirOwnReplies) {
    const LwHandle handle = Open();
    // Defines three words that each print their own text, so a reply delivered to the wrong thread
    // shows up as a wrong word.
    for (const char* definition : {": W0 .\" zero\" ;", ": W1 .\" one\" ;", ": W2 .\" two\" ;"})
        ASSERT_EQ(Text(handle, definition).first, 0);
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    const char* expected[] = {"zero", "one", "two"};
    // The index is captured by value, since the loop changes it while the threads already run; the
    // other variables are shared by reference and outlive the join.
    for (int index = 0; index < 3; ++index)
        threads.emplace_back([&, index] {
            const std::string command = "W" + std::to_string(index);
            for (int round = 0; round < 40; ++round)
                if (Text(handle, command.c_str()) != std::make_pair(int16_t(0), std::string(expected[index])))
                    ++mismatches;
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, 0);
}

TEST_F(LinkwireTcpThreads, AWaitEndsWhenItsThreadsCancelQueryAnswersTrue) {
    // The reply time-out is far beyond the test: only the query can end the wait.
    m_link->SetDefaultReplyTimeout(600000);
    // The engine takes the command STALL but sends no reply to it.
    FakeControlEngine::Faults faults;
    faults.drops = {"STALL"};
    m_engine.SetFaults(faults);
    const LwHandle handle = Open();

    // Another thread's query does not touch this thread's waits; its own is asked at each look.
    std::thread other([&] { m_link->LwSetCancelQuery(handle, [] { return true; }); });
    other.join();
    EXPECT_EQ(Text(handle, "1 2 + ."), std::make_pair(int16_t(0), std::string("3 ")));
    int looks = 0;
    std::pair<int16_t, std::string> nested;
    // The query refers to looks and nested on this stack frame, so it has to be taken off the
    // handle before they go out of scope, as happens below.
    m_link->LwSetCancelQuery(handle, [&] {
        // An exchange the query itself asks for on the same handle is refused, not locked out.
        if (++looks == 1)
            nested = Text(handle, "1 2 + .");
        return looks == 3;
    });
    EXPECT_EQ(Text(handle, "STALL").first, LwStatus::cancelled);
    // The third look answers true and the wait ends there; the query is not asked again
    // afterwards.
    EXPECT_EQ(looks, 3);
    EXPECT_EQ(nested.first, LwStatus::exchangeUnderWay);

    // Without its query the handle goes on; the dropped command's reply never comes.
    m_link->LwSetCancelQuery(handle, {});
    EXPECT_EQ(Text(handle, "1 2 + ."), std::make_pair(int16_t(0), std::string("3 ")));
}

TEST_F(LinkwireTcpTest, StreamedRepliesComeBlockByBlockUntilTheEnd) {
    std::string values(1200, '\0');
    // The pattern wraps within a byte, for example index 37 gives 259 and is stored as 3. It runs
    // through all 256 byte values, zero included, so a reader that stops at a zero byte would
    // fail.
    for (size_t index = 0; index < values.size(); ++index)
        values[index] = static_cast<char>(index * 7);
    m_engine.SetPersistentValues(values);
    const LwHandle handle = Open();
    char block[512];
    int length = 0;
    // This command only starts the stream; its own reply is not part of the values, which arrive
    // through LwReadMore.
    ASSERT_EQ(m_link->LwTransactBinary(handle, "STREAM.PVARS", 12, block, sizeof block, &length), 0);
    std::string streamed;
    std::vector<int> lengths;
    int16_t status;
    // Any status other than 0 ends the loop, so the check after it has to tell a proper end from a
    // failure.
    while ((status = m_link->LwReadMore(handle, block, sizeof block, &length)) == 0) {
        streamed.append(block, static_cast<size_t>(length));
        lengths.push_back(length);
    }
    EXPECT_EQ(status, LwStatus::endOfStream);
    // 1200 bytes in blocks of 512 make 512 + 512 + 176; the short last block still comes with
    // status 0, and the end is told by the next call.
    EXPECT_EQ(lengths, (std::vector<int>{512, 512, 176}));
    EXPECT_EQ(streamed, values);
    EXPECT_EQ(m_link->LwEndExchange(handle, 3), 0);
}

TEST_F(LinkwireTcpTest, SettingsAnswerThePreviousValueAndReachTheEngine) {
    const LwHandle handle = Open();
    int previous = 0;
    EXPECT_EQ(m_link->LwSetReplyTimeout(handle, 1000, &previous), 0);
    EXPECT_EQ(previous, nReplyTimeout);
    EXPECT_EQ(m_link->LwSetReplyTimeout(handle, nReplyTimeout, &previous), 0);
    EXPECT_EQ(previous, 1000);
    EXPECT_EQ(m_link->LwExchangeSetting(handle, 0, &previous, 1), 0);
    EXPECT_EQ(m_link->LwExchangeSetting(handle, 5, &previous, 1), 0);
    EXPECT_EQ(previous, 0);
    EXPECT_EQ(m_link->LwSetOption(handle, kLwOptionPortSetup, 1), 0);
    EXPECT_EQ(m_link->LwPowerupClear(handle), 0);
    EXPECT_EQ(m_link->LwEndExchange(handle, 3), 0);

    std::vector<std::pair<int, std::string>> seen;
    for (const auto& request : m_engine.Requests())
        if (request.kind != FakeControlEngine::kOpen)
            seen.emplace_back(request.kind, request.bytes);
    // The two changes of the reply time-out are missing here because they send nothing to the
    // engine. Numbers travel as four bytes, lowest first: setting 5 with the value 1 becomes 5 0 0
    // 0 1 0 0 0.
    const std::vector<std::pair<int, std::string>> expected = {
        {FakeControlEngine::kExchangeSetting, std::string("\0\0\0\0\1\0\0\0", 8)},
        {FakeControlEngine::kExchangeSetting, std::string("\5\0\0\0\1\0\0\0", 8)},
        {FakeControlEngine::kSetOption, std::string("\x2d\0\0\0\1\0\0\0", 8)},
        {FakeControlEngine::kPowerupClear, ""},
        {FakeControlEngine::kEndExchange, std::string("\3\0\0\0", 4)},
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(LinkwireTcpTest, EnginesByNameKeepTheirValuesAndRedundancyBlock) {
    // The 9 must survive the failed call, which leaves the mode untouched for an unknown engine.
    int mode = 9;
    EXPECT_EQ(m_link->LwGetEngineMode("Plant", &mode), LwStatus::unknownEngine);
    EXPECT_EQ(mode, 9);
    NxControllerNames names(m_folder.path());
    ASSERT_TRUE(names.WriteValue("Plant", "Mode", 2));
    ASSERT_TRUE(names.WriteValue("Plant", "Flag", 1));
    EXPECT_EQ(m_link->LwGetEngineMode("PLANT", &mode), 0);
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(m_link->LwGetEngineFlag("Plant"), 1);
    EXPECT_EQ(m_link->LwGetEngineFlag("Other"), 0);
    uint32_t word = 7;
    // An option that was not stored yet reads as 0 with a good status, which replaces the 7.
    EXPECT_EQ(m_link->LwGetEngineOption("Plant", &word), 0);
    EXPECT_EQ(word, 0u);
    // Success is 1 for the setter but 0 for the getter; the same split holds for
    // LwReadRedundancyStatus below, which answers 1 on success and 0 for an unknown name.
    EXPECT_EQ(m_link->LwSetEngineOption("Plant", 0x1234), 1);
    EXPECT_EQ(m_link->LwGetEngineOption("Plant", &word), 0);
    EXPECT_EQ(word, 0x1234u);

    m_engine.SetRedundancyStart(2, 4);
    uint8_t block[kLwRedundancyStatusSize] = {};
    EXPECT_EQ(m_link->LwReadRedundancyStatus("Plant", block), 1);
    EXPECT_EQ(std::vector<uint8_t>(block, block + sizeof block), m_engine.RedundancyBlock());
    EXPECT_EQ(block[kLwRedundancyStartOffset], 4);
    EXPECT_EQ(m_link->LwReadRedundancyStatus("Nowhere", block), 0);

    // The request changes the start byte of the engine's block from 4 to 5; the value 7 is refused
    // as an argument.
    EXPECT_EQ(m_link->LwSendEngineRequest("Plant", 5), 0);
    EXPECT_EQ(m_engine.RedundancyBlock()[kLwRedundancyStartOffset], 5);
    EXPECT_EQ(m_link->LwSendEngineRequest("Plant", 7), LwStatus::badArgument);

    NxVintraController engine("Plant", m_engine.Address());
    EXPECT_EQ(engine.GetEngineMode(), 2);
    EXPECT_EQ(engine.GetRedundancyStartValue(), 5);
    EXPECT_EQ(NxVintraController("Nowhere", "").GetRedundancyStartValue(), 1);
}

TEST_F(LinkwireTcpTest, DownloadsReportProgressAndEndWithTheirStatus) {
    EnsureCoreApplication();
    const std::string big(9000, 'b');
    const std::vector<NxLumenString> files = {WriteFile("big.crf", big),
                                              WriteFile("small.txt", "\\ small\n")};
    const LwHandle handle = Open();

    RecordingProgressReceiver receiver;
    EXPECT_EQ(m_link->LwDownloadRunFiles(handle, "", files, {10, 0}, &receiver, WM_DOWNLOAD_PROGRESS, 3), 0);
    // The cancel queries are sent, so they arrive at once; the rest is posted, in order.
    using N = RecordingProgressReceiver::Notification;
    // Before the event queue runs, the receiver has seen the four cancel queries and nothing else.
    EXPECT_EQ(receiver.Notifications(), std::vector<N>(4, N{8, 1, 0, ""}));
    QCoreApplication::sendPostedEvents(&receiver);
    std::vector<N> expected(4, N{8, 1, 0, ""});
    // The first number is the kind of notification. Kind 1 announces 4, which matches the four
    // queries of kind 8 and the four steps of kind 4; kind 5 comes last and carries the final
    // status as its third number.
    expected.insert(expected.end(), {{3, 1, 1, ""}, {1, 1, 4, ""}, {2, 1, 0, ""}});
    expected.insert(expected.end(), 4, N{4, 1, 0, ""});
    expected.push_back({5, 1, 0, ""});
    EXPECT_EQ(receiver.Notifications(), expected);
    const auto downloaded = m_engine.Files();
    EXPECT_EQ(downloaded.at(files[0]), big);
    EXPECT_EQ(downloaded.at(files[1]), "\\ small\n");

    // A cancel at the second query stops the transfer; a missing file sends nothing.
    m_engine.ClearRequests();
    RecordingProgressReceiver cancelling;
    cancelling.cancelAtQuery = 2;
    // A name not used before, since the engine still holds the files of the first transfer and the
    // count below must prove that this one was not stored.
    const std::vector<NxLumenString> one = {WriteFile("other.crf", big)};
    EXPECT_EQ(m_link->LwDownloadFiles(handle, "", one, 0, 1, &cancelling, WM_DOWNLOAD_PROGRESS, {0}),
              LwStatus::cancelled);
    QCoreApplication::sendPostedEvents(&cancelling);
    EXPECT_EQ(cancelling.Notifications().back(), (N{5, 1, LwStatus::cancelled, ""}));
    // The first query let one request go out; the second query stopped the transfer before another
    // followed.
    EXPECT_EQ(m_engine.Requests().size(), 1u);
    EXPECT_EQ(m_engine.Files().count(one[0]), 0u);

    m_engine.ClearRequests();
    RecordingProgressReceiver missing;
    // The readable file comes first in the list, yet nothing is sent, so the missing one must be
    // noticed before the transfer begins.
    EXPECT_EQ(m_link->LwDownloadFiles(handle, "", {files[0], m_folder.filePath("none").toStdString()}, 0, 1,
                                      &missing, WM_DOWNLOAD_PROGRESS, {0, 0}),
              LwStatus::fileNotReadable);
    QCoreApplication::sendPostedEvents(&missing);
    EXPECT_EQ(missing.Notifications(), (std::vector<N>{{5, 1, LwStatus::fileNotReadable, ""}}));
    EXPECT_TRUE(m_engine.Requests().empty());
}

TEST_F(LinkwireTcpTest, ADownloadOnAWorkerAsksTheReceiverOnItsOwnThread) {
    EnsureCoreApplication();
    const std::vector<NxLumenString> files = {WriteFile("run.crf", std::string(5000, 'r'))};
    const LwHandle handle = Open();
    RecordingProgressReceiver receiver;
    // Starts at 1 so that the 0 checked below can only be the result of the download.
    std::atomic<int> status{1};
    QEventLoop loop;
    std::thread worker([&] {
        status = m_link->LwDownloadRunFiles(handle, "", files, {0}, &receiver, WM_DOWNLOAD_PROGRESS, 7);
        // The quit is queued, so it also works when the worker finishes before the loop has
        // started; a direct quit would then be lost.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // The loop has to run during the download, because the receiver lives on this thread and
    // answers the worker's cancel queries here.
    loop.exec();
    worker.join();
    // Notifications still waiting in the queue are delivered before the last one is examined.
    QCoreApplication::sendPostedEvents(&receiver);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(receiver.OnOwnThread());
    EXPECT_EQ(receiver.Notifications().back(), (RecordingProgressReceiver::Notification{5, 1, 0, ""}));
    const std::string chunk = m_engine.Requests().back().bytes;
    // The four bytes at offset 12 of the last request hold the 7 given to the download call,
    // combined with the mark for a run file.
    EXPECT_EQ(NxLinkFrame::ReadUInt32(reinterpret_cast<const uint8_t*>(chunk.data()) + 12),
              7u | NxLinkFrame::kRunFileDownload);
}

TEST_F(LinkwireTcpTest, TheLibrarysWindowsOpenThroughTheDebugHooks) {
    struct Hooks : DebugUiHooks {
        int EditEngineDefinition(NxLumenString& name, NxLumenString& address) override {
            seen = name + "|" + address;
            name = "Boiler";
            address = "127.0.0.1:9";
            return 1;
        }
        void ShowEngineMessages(uint32_t, const NxLumenString& name) override { seen = "messages " + name; }
        std::string seen;
    };
    char definition[kLwDefinitionSize] = "Plant\t1.2.3.4";
    EXPECT_EQ(m_link->LwEditEngineDefinition(definition, sizeof definition), 0); // the default cancels
    // The application takes ownership of the hooks; the reference stays usable while they remain
    // installed.
    Hooks& hooks = m_app.GetUiHooks().SetDebug(std::make_unique<Hooks>());
    EXPECT_EQ(m_link->LwEditEngineDefinition(definition, sizeof definition), 1);
    EXPECT_EQ(hooks.seen, "Plant|1.2.3.4");
    // The edited name and address are joined again in the caller's buffer, which is why it has the
    // full definition size. The edit also stores the address under the new name, as checked next.
    EXPECT_STREQ(definition, "Boiler\t127.0.0.1:9");
    std::string address;
    EXPECT_TRUE(NxControllerNames(m_folder.path()).ReadAddress("Boiler", &address));
    EXPECT_EQ(address, "127.0.0.1:9");
    EXPECT_EQ(m_link->LwShowMessages(Open(), "Plant"), 0);
    EXPECT_EQ(hooks.seen, "messages Plant");
}

TEST_F(LinkwireTcpTest, TheLogAppendsLinesAndCountedBytes) {
    Tapline log(m_folder.path());
    TlHandle handle = 0;
    EXPECT_EQ(log.TlIsLogging(handle), 0);
    ASSERT_EQ(log.TlOpenLog(&handle, "Zel Control"), 1);
    EXPECT_EQ(log.TlIsLogging(handle), 1);
    EXPECT_EQ(log.TlWriteLine(handle, "first"), 1);
    EXPECT_EQ(log.TlWriteBytes(handle, "a\0b", 3), 1);
    log.TlCloseLog(&handle, "Zel Control");
    EXPECT_EQ(handle, 0u);
    EXPECT_EQ(log.TlWriteLine(handle, "lost"), 0);
    QFile file(log.LogFilePath("Zel Control"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The counted bytes keep their zero and get a line end too: 6 bytes for the first line and 4
    // for the second make 10. The line written after the close is absent.
    EXPECT_EQ(file.readAll().toStdString(), std::string("first\na\0b\n", 10));
}

} // namespace
