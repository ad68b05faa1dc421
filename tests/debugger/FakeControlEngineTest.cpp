/*
 * Checks the fake control engine from the client's side of the link: what it answers to commands,
 * how it reads a rules text, which faults it can be told to make, and how it behaves as a separate
 * program. The first three tests drive the fixture's in-process engine through the link library,
 * mixing requests with direct looks at the engine's tables and faults. The last two start the
 * engine program with QProcess, read the address it prints and open a link to that address. Text
 * commands go through one helper that pairs status with reply, while replies that may hold zero
 * bytes are read with the binary call and an explicit length.
 */
#include "LinkTestSupport.h"
#include "NxTestPaths.h"

#include <QProcess>

#include <sstream>

namespace {

using Match = FakeControlEngine::Match;

// Adds a launcher for the engine program and a one-line text exchange to the link fixture, so a
// test can talk to the in-process engine or to a child process with the same calls.
class FakeControlEngineTest : public EngineLinkTest {
protected:
    // Starts the program with the arguments and opens a handle to the port it prints.
    void StartProgram(QProcess& engine, const QStringList& arguments, LwHandle* handle) {
        // The assertions here end only this helper, not the test that called it. Callers therefore
        // start with a handle of 0 and assert that it changed before using it.
        engine.start(QString::fromStdString(NxFakeEngineProgram()), arguments);
        ASSERT_TRUE(engine.waitForReadyRead(10000));
        const QString line = QString::fromLatin1(engine.readLine()).trimmed();
        ASSERT_TRUE(line.startsWith(QStringLiteral("listening on 127.0.0.1:"))) << line.toStdString();
        const std::string definition = "Manual\t" + line.mid(13).toStdString();
        ASSERT_EQ(m_link->LwOpen(handle, definition.c_str(), 0), 0);
    }
    // The reply becomes a string that ends at its first zero byte, so this suits text replies
    // only.
    std::pair<int16_t, std::string> Text(LwHandle handle, const std::string& command) {
        char reply[1025];
        const int16_t status = m_link->LwTransactText(handle, command.c_str(), reply, sizeof reply);
        return {status, reply};
    }
};

TEST_F(FakeControlEngineTest, LearnsStampWordsTablesAndAnswersWhatItDoesNotKnow) {
    const LwHandle handle = Open();
    EXPECT_EQ(Text(handle, "FILENAME"), std::make_pair(int16_t(-1), std::string("FILENAME ?")));
    // One space after ." separates the word from its text and the closing quote ends it, so the
    // printed text is "Plant " with its trailing space.
    EXPECT_EQ(Text(handle, ": FILENAME  .\" Plant \" ;").first, 0);
    EXPECT_EQ(Text(handle, "FILENAME"), std::make_pair(int16_t(0), std::string("Plant ")));
    EXPECT_EQ(Text(handle, "\\ DEBUGGER HEARTBEAT").first, 0);

    // Storing into a table that was not declared fails and names the unknown word. The same
    // command succeeds below, once the table exists with 77 elements.
    EXPECT_EQ(Text(handle, "1601 66 }ARCHIVE TABLE!"),
              std::make_pair(int16_t(-1), std::string("}ARCHIVE ?")));
    EXPECT_EQ(Text(handle, "77 1073741824 ITABLE }ARCHIVE\r").first, 0);
    EXPECT_EQ(Text(handle, "1601 66 }ARCHIVE TABLE!").first, 0);
    // The text up to the carriage return is followed by two little-endian 32-bit values, 1 and -1,
    // for elements 75 and 76. The explicit length of 8 is needed because the literal holds zero
    // bytes.
    const std::string range =
        std::string("77 75 }ARCHIVE TRange!\r") + std::string("\1\0\0\0\xff\xff\xff\xff", 8);
    char reply[16];
    int length = 0;
    EXPECT_EQ(
        m_link->LwTransactBinary(handle, range.data(), static_cast<int>(range.size()), reply, 16, &length),
        0);
    const std::vector<int32_t> table = m_engine.Table("ARCHIVE");
    ASSERT_EQ(table.size(), 77u);
    EXPECT_EQ(table[66], 1601);
    EXPECT_EQ(table[75], 1);
    EXPECT_EQ(table[76], -1);
}

TEST_F(FakeControlEngineTest, RulesTextNamesTheLineItCannotRead) {
    struct Case {
        const char* name;
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"unknownKind", "exactly \"A\" -> 0", "line 1: unknown word \"exactly\""},
        {"textNotClosed", "# fine\nexact \"A -> 0", "line 2: a quoted text does not end"},
        {"badEscape", "exact \"\\q\" -> 0", "line 1: unknown escape \\q"},
        {"emptyReply", "exact \"A\" -> 0 ; ; 1", "line 1: an empty reply"},
        {"statusTooLarge", "exact \"A\" -> 40000", "line 1: status 40000 is not a 16-bit number"},
        {"noArrow", "prefix \"A\" 0", "line 1: expected: prefix \"command\" -> reply"},
        {"badPattern", "pattern \"(\" -> 0", "rule 1: bad pattern \"(\""},
        {"delayWithoutTime", "delay \"F\"", "line 1: expected: delay \"command\" MS"},
        {"dropWithoutCommand", "drop", "line 1: expected: drop \"command\""},
        {"cutWithoutBytes", "cut-after many", "line 1: cut-after needs a number of bytes"},
        {"setWithoutNumber", "set Temp warm", "line 1: expected: set NAME VALUE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case keeps whatever a refused text left behind away from the next
        // one.
        FakeControlEngine engine;
        std::istringstream in(c.text);
        std::string error;
        EXPECT_FALSE(engine.LoadRules(in, &error));
        // rfind at position 0 tests for a prefix, so a message may continue after the expected
        // words.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }

    // Backslashes are unescaped twice, by C++ and by the rules text: four in this source reach the
    // pattern as one, giving SYNC\.DATA with a literal dot. The reply "\x41\0B" becomes the three
    // bytes 'A', 0 and 'B'.
    std::istringstream good("powerup\n"
                            "exact \"Rev\" -> 0 \"R10.5c\"  # the firmware\n"
                            "prefix \"&Main\" -> -20 ; 0 \"\\x41\\0B\" delay 5\n"
                            "pattern \"[0-9]+ SYNC\\\\.DATA \\\\.\" -> 0 \"10\"\n"
                            "exact \"BYE\" -> close\n");
    std::string error;
    ASSERT_TRUE(m_engine.LoadRules(good, &error)) << error;
    EXPECT_TRUE(m_engine.IsPowerup());
    const LwHandle handle = Open();
    // While the powerup state lasts, even a command with a matching rule gets -4; the rule answers
    // only after the clear.
    EXPECT_EQ(Text(handle, "Rev").first, -4);
    ASSERT_EQ(m_link->LwPowerupClear(handle), 0);
    EXPECT_EQ(Text(handle, "Rev"), std::make_pair(int16_t(0), std::string("R10.5c")));
    // The replies of a rule are used up by the rule, not by the command text: "&Main STEP" takes
    // the -20, and the different command "&Main" then gets the second reply.
    EXPECT_EQ(Text(handle, "&Main STEP").first, -20);
    char reply[8];
    int length = 0;
    EXPECT_EQ(m_link->LwTransactBinary(handle, "&Main", 5, reply, sizeof reply, &length), 0);
    EXPECT_EQ(std::string(reply, static_cast<size_t>(length)), std::string("A\0B", 3));
    EXPECT_EQ(Text(handle, "2 SYNC.DATA ."), std::make_pair(int16_t(0), std::string("10")));
    EXPECT_EQ(Text(handle, "BYE").first, LwStatus::connectionClosed);
}

TEST_F(FakeControlEngineTest, FaultLinesAndPointValuesOfARulesText) {
    // The point value is set before the program that defines ~Temp is loaded, and must still be
    // there when the point is read afterwards.
    std::istringstream text("set ~Temp 21.5\n"
                            "drop \"POINT@P\"\n"
                            "busy \"?bitstat\"\n"
                            "short-reply \"Rev\"\n"
                            "delay \"FILENAME\" 300\n"
                            "cut-after 5000\n");
    std::string error;
    ASSERT_TRUE(m_engine.LoadRules(text, &error)) << error;
    const FakeControlEngine::Faults faults = m_engine.GetFaults();
    EXPECT_EQ(faults.drops, std::vector<std::string>{"POINT@P"});
    EXPECT_EQ(faults.busy, std::vector<std::string>{"?bitstat"});
    EXPECT_EQ(faults.shorts, std::vector<std::string>{"Rev"});
    ASSERT_EQ(faults.delays.size(), 1u);
    EXPECT_EQ(faults.delays[0], std::make_pair(std::string("FILENAME"), 300));
    EXPECT_EQ(faults.cutAfter, 5000);
    m_engine.LoadProgram("0 BOARD.HMX.T6WB %Rack\n 4 $40000001 APOINT 0.0 $60 0 1 %Rack 0 POINT.TNG ~Temp\n"
                         "0 TASK &Main\n");
    const LwHandle handle = Open();
    EXPECT_EQ(Text(handle, "~Temp @@ F."), std::make_pair(int16_t(0), std::string("21.5 ")));
    EXPECT_EQ(Text(handle, "&Main ?BITSTAT .").first, FakeControlEngine::kBusy) << "any case";
    EXPECT_EQ(Text(handle, "Rev"), std::make_pair(int16_t(0), std::string("R10")));

    // Faults match whole words in order; a file chunk is "FILE" and its name.
    struct Matching {
        const char* fault;
        const char* command;
        bool matches;
    };
    // The words of a fault must also be adjacent: "0 CUR.BLOCK?" does not match "0 &Main
    // CUR.BLOCK?" because &Main stands between them. "F" does not match "FILE", since part of a
    // word is not enough.
    const Matching matches[] = {
        {"POINT@P", "~Temp POINT@P", true},
        {"point@p", "~Temp POINT@P", true},
        {"POINT@P", "~Temp XPOINT@P", false},
        {"0 CUR.BLOCK?", "0 &Main CUR.BLOCK?", false},
        {"&Main CUR.BLOCK?", "0 &Main CUR.BLOCK?", true},
        {"FILE", "FILE plant.crf", true},
        {"plant.crf", "FILE plant.crf", true},
        {"F", "FILE plant.crf", false},
    };
    for (const Matching& m : matches)
        EXPECT_EQ(FakeControlEngine::FaultMatches(m.fault, m.command), m.matches)
            << m.fault << " / " << m.command;
}

TEST_F(FakeControlEngineTest, TheProgramServesUntilInterruptedAndRefusesBadOptions) {
    EnsureCoreApplication();
    QProcess bad;
    bad.start(QString::fromStdString(NxFakeEngineProgram()), {QStringLiteral("--colour")});
    ASSERT_TRUE(bad.waitForFinished(10000));
    EXPECT_EQ(bad.exitCode(), 2);
    EXPECT_TRUE(bad.readAllStandardError().contains("unknown option \"--colour\""));

    const QString rules = m_folder.filePath(QStringLiteral("rules.txt"));
    QFile file(rules);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first rule is valid and the second is not; one bad line is enough for the program to
    // exit with 2 instead of serving the rest.
    file.write("exact \"Rev\" -> 0 \"R9\"\nexact \"X\" -> nonsense\n");
    file.close();
    QProcess badRules;
    badRules.start(QString::fromStdString(NxFakeEngineProgram()), {QStringLiteral("--rules"), rules});
    ASSERT_TRUE(badRules.waitForFinished(10000));
    EXPECT_EQ(badRules.exitCode(), 2);
    EXPECT_TRUE(badRules.readAllStandardError().contains("line 2: unknown reply word \"nonsense\""));

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("exact \"Rev\" -> 0 \"R9\"\n");
    // Closing writes out the buffered text, so the program finds the complete rules when it
    // starts.
    file.close();
    // If an assertion ends the test early, the QProcess destructor kills the program, so it does
    // not outlive the test.
    QProcess engine;
    LwHandle handle = 0;
    StartProgram(engine, {QStringLiteral("--rules"), rules}, &handle);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(Text(handle, "Rev"), std::make_pair(int16_t(0), std::string("R9")));
    engine.terminate(); // SIGTERM, as Ctrl+C's SIGINT
    ASSERT_TRUE(engine.waitForFinished(10000));
    // A process killed by an unhandled SIGTERM would be reported as CrashExit. NormalExit with
    // code 0 shows that the program caught the signal and ended by itself.
    EXPECT_EQ(engine.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(engine.exitCode(), 0);
}

TEST_F(FakeControlEngineTest, TheProgramTellsItsOptionsAndTakesThemOverTheRulesFile) {
    EnsureCoreApplication();
    QProcess help;
    help.start(QString::fromStdString(NxFakeEngineProgram()), {QStringLiteral("--help")});
    ASSERT_TRUE(help.waitForFinished(10000));
    EXPECT_EQ(help.exitCode(), 0);
    const QByteArray text = help.readAllStandardOutput();
    for (const char* option :
         {"--port N", "--rules FILE", "--memory BYTES", "--firmware TEXT", "--features WORD", "--tick MS",
          "FAKE.TICK", "--set NAME=VALUE", "--load FILE", "--delay COMMAND:MS", "--drop COMMAND",
          "--busy COMMAND", "--short-reply COMMAND", "--cut-after BYTES"})
        EXPECT_TRUE(text.contains(option)) << option;

    struct Case {
        const char* what;
        QStringList arguments;
        const char* error;
    };
    // Several values lie just outside what is accepted or are empty in effect: 70000 is above the
    // highest port, 65535, 0x1FFFFFFFF needs 33 bits, and a drop command of one space holds no
    // word.
    const Case refused[] = {
        {"port", {"--port", "70000"}, "bad port \"70000\""},
        {"memory", {"--memory", "lots"}, "bad memory size \"lots\""},
        {"features", {"--features", "0x1FFFFFFFF"}, "bad feature word"},
        {"tick", {"--tick", "-1"}, "bad tick"},
        {"missingValue", {"--firmware"}, "--firmware needs a value"},
        {"delayWithoutTime", {"--delay", "F"}, "delay needs COMMAND:MS"},
        {"emptyDrop", {"--drop", " "}, "drop needs a command"},
        {"cutOfNothing", {"--cut-after", "0"}, "cut-after needs a number of bytes"},
        {"setWithoutValue", {"--set", "Temp"}, "--set needs NAME=VALUE"},
        {"missingLoad", {"--load", "/nonexistent/plant.crn"}, "cannot read the file to load"}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        QProcess bad;
        bad.start(QString::fromStdString(NxFakeEngineProgram()), c.arguments);
        ASSERT_TRUE(bad.waitForFinished(10000));
        EXPECT_EQ(bad.exitCode(), 2);
        EXPECT_TRUE(bad.readAllStandardError().contains(c.error));
    }

    // The rules file's directives, the command line over them.
    const QString rules = m_folder.filePath(QStringLiteral("rules.txt"));
    QFile file(rules);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Firmware is given here and on the command line, so the reply to Rev shows which one wins.
    // Features and memory are given only here and must still take effect beside the options.
    file.write("firmware R8.0a\nfeatures 0x0102\nmemory 5000\n");
    file.close();
    QProcess engine;
    LwHandle handle = 0;
    StartProgram(engine,
                 {QStringLiteral("--rules"), rules, QStringLiteral("--firmware"), QStringLiteral("R10.6b"),
                  QStringLiteral("--tick"), QStringLiteral("0")},
                 &handle);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(Text(handle, "Rev"), std::make_pair(int16_t(0), std::string("R10.6b")));
    char word[4] = {};
    int length = 0;
    EXPECT_EQ(m_link->LwTransactBinary(handle, "F", 1, word, sizeof word, &length), 0);
    // The feature word arrives as four little-endian bytes, so 0x0102 reads 02 01 00 00. The
    // length is given because the last two bytes are zero.
    EXPECT_EQ(std::string(word, 4), std::string("\x02\x01\0\0", 4));
    // The free space is checked as a range, above 0 and at most the 5000 bytes configured, so the
    // test does not depend on how much the engine uses itself. A reply without a leading number
    // makes stoi throw, which fails the test.
    const int available = std::stoi(Text(handle, "AVAIL . ").second);
    EXPECT_GT(available, 0);
    EXPECT_LE(available, 5000);
    // The program runs with --tick 0 here, and the command must still be accepted; only its status
    // is checked.
    EXPECT_EQ(Text(handle, "10 FAKE.TICK").first, 0);
    engine.terminate();
    ASSERT_TRUE(engine.waitForFinished(10000));
    EXPECT_EQ(engine.exitCode(), 0);
}

} // namespace
