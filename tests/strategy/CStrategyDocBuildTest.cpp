// The strategy build: the generated files of a fixture strategy against golden files, and the
// driver's decisions (what is rebuilt, the progress range, refusals, cancellation, the log
// window's close rule).

#include "StrategyBuildTestSupport.h"
#include "fakes/NxGoldenFile.h"
#include "items/NxFloatTable.h"
#include "items/NxFloatVariable.h"
#include "items/NxPublicAccessRepresentation.h"
#include "items/NxPublicAccessRepresentationList.h"
#include "platform/system/NxFaultSim.h"

#include <gmock/gmock.h>

#include <QFileInfo>

using namespace build_test;

namespace {

// The fixture of the golden files: the unit-items strategy, the Powerup chart, a variable and
// a timer, PID loops stored C, B, A (A feeds B's setpoint, B feeds C's input), 33 event/
// reactions of which the 1st and 33rd are enabled, and a serial unit on port 5 whose port is
// not configured for I/O.
void StoreGoldenStrategy(BuildApp& app) {
    app.StorePowerup();
    app.StoreStrategy();
    // Only the units the fixture wants may reach the generated text, so the second unit of the
    // strategy is taken out again before anything is built.
    app.Remove(kOtherUnit, W2(0xFFFF733F, 7));
    NxIntegerVariable count(7);
    count.SetId(1);
    count.SetName("nCount");
    app.Store(count);
    // Two public views of the variable: the whole value, writable, and bit 3.
    auto publicAccess = std::make_unique<NxPublicAccessRepresentationList>();
    // View 0 is the writable row and view 2 the read-only one. Bit position 3 is set on both rows,
    // but only the bit view is about a single bit.
    for (uint32_t view : {0u, 2u}) {
        auto representation = std::make_unique<NxPublicAccessRepresentation>();
        // An owner is named by type mask and id together, so id 1 here has to stay equal to the id
        // given to nCount above.
        representation->m_OwnerTypeMask = NxTypeMask(0, 0, 0, 0x8, 0);
        representation->m_IdOfOwner = 1;
        representation->m_bWriteCapability = view == 0;
        representation->m_dwRepresentAsSetting = view;
        representation->m_dwBitPosition = 3;
        publicAccess->AddTail(std::move(representation));
    }
    // The list is moved into the document, so publicAccess is empty after this line and rows must
    // be added before it.
    app.document.SetPublicAccessList(std::move(publicAccess));
    NxTimerVariable timer;
    timer.SetId(2);
    timer.SetName("tDelay");
    app.Store(timer);
    // Builds and stores one PID loop. A loop id of 0 or more links the input or setpoint to that
    // loop, while a negative id gives it a host value of 1.0, so the loop depends on no other
    // there.
    const auto loop = [&](int id, const char* name, int inputLoop, int setpointLoop) {
        auto pid = std::make_unique<NxPidLoop>();
        pid->SetId(id);
        pid->SetName(name);
        pid->SetTypeMask(W1(NxPidLoop::kNewerKind));
        pid->SetUnitId(kAnalogUnit);
        if (inputLoop >= 0)
            pid->SetInputItem(PidSourceKind::PidLoop, inputLoop);
        else
            pid->SetInputHost(1.0f);
        if (setpointLoop >= 0)
            pid->SetSetpointItem(PidSourceKind::PidLoop, setpointLoop);
        else
            pid->SetSetpointHost(1.0f);
        pid->SetOutputToHost();
        app.Store(*pid);
    };
    // C reads loop 62 (B) as its input and B takes its setpoint from loop 61 (A). Storing them in
    // the reverse of that chain lets the golden test tell dependency order from storage order.
    loop(63, "C", 62, -1);
    loop(62, "B", -1, 61);
    loop(61, "A", -1, -1);
    // The event/reaction that came with the strategy goes first, so that the 33 below are the only
    // ones of this type and their positions run from 0 to 32.
    app.Remove(kTargetEr, DigitalEr());
    for (int index = 1; index <= 33; ++index) {
        // The names run from ER01 to ER33. The last argument wraps at 32: index 31 gives 31, index
        // 32 gives 0 and index 33 gives 1.
        auto reaction = UnitItemsApp::MakeEr(DigitalEr(), 100 + index, NxFormat("ER%02d", index).c_str(),
                                             kDigitalUnit, static_cast<uint8_t>(index % 32));
        reaction->SetEventDefinitionId(3); // counter reaches
        reaction->SetEventOperandId(kInputPoint);
        reaction->SetEventValue(7);
        reaction->SetReactionDefinitionId(8); // add to counter
        reaction->SetReactionOperandId(kInputPoint);
        reaction->SetReactionValue(1);
        // Counted from zero, these two sit at positions 0 and 32, the first places of two
        // successive groups of 32, so the enable mask has to run over into a second word.
        reaction->SetEnabled(index == 1 || index == 33);
        app.Store(*reaction);
    }
    auto serial = MakeUnit<NxDigitalIoUnit>(W2(0x2), 16, 16, 4, "S5");
    serial->SetControllerPort(5);
    app.Store(*serial);
    // Port 1 is the one set up here. The serial unit above sits on port 5, which gets no mode, and
    // that mismatch is what produces the expected warning.
    app.document.SetPortMode(1, 0);
    app.document.SetPortBaudRate(1, 115200);
}

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

} // namespace

TEST(StrategyBuild, FixtureStrategyGivesTheGoldenFiles) {
    BuildApp app;
    StoreGoldenStrategy(app);
    // The argument is the force flag: 1 compiles everything, 0 only what has changed. The test
    // stops here on failure because the checks below read the generated files, and the messages
    // and .crn2 are printed to show how far the build came.
    ASSERT_EQ(app.document.CompileStrategy(1), 1)
        << ::testing::PrintToString(app.Messages().Texts()) << ReadFile(app.Path(".crn2"));
    for (const char* extension : {".per", ".crn1", ".crn2", ".crn3", ".inc", ".crn"}) {
        const std::string actual = ReadFile(app.Path(extension));
        // The controller text uses CRLF line ends. This check reports a loss of them by file
        // extension, before the byte comparison prints the whole text.
        EXPECT_EQ(actual.find("\r\n") != std::string::npos, true) << extension;
        EXPECT_EQ(Bytes(actual),
                  NxGoldenBytes(std::string("strategy/build/my-plant") + extension, Bytes(actual)))
            << extension << "\n"
            << actual;
    }
    const std::string per = ReadFile(app.Path(".per"));
    EXPECT_NE(per.find("GetPersistentTop  **My*Plant**\r\n"), std::string::npos);
    const std::string crn3 = ReadFile(app.Path(".crn3"));
    // Each line is a mask followed by the position of its first reaction. ER01 is bit 0 of the
    // word at 0 and ER33 is bit 0 of the word at 32, so both masks are $1.
    EXPECT_NE(crn3.find("$1 0 E/REnables!\r\n$1 32 E/REnables!\r\n"), std::string::npos);
    EXPECT_EQ(crn3.find("ser:5"), std::string::npos) << "only ports 0 to 3 are configured";
    // The port number and the baud rate in this line come from the SetPortMode and SetPortBaudRate
    // calls of the fixture.
    EXPECT_NE(crn3.find("\" ser:1,115200,n,8,1,25\" COM.CONFIG DROP\r\n"), std::string::npos);
    const std::string crn2 = ReadFile(app.Path(".crn2"));
    // A loop has to be written after the loop that feeds it, so the order is A, B, C although they
    // were stored C, B, A.
    EXPECT_LT(crn2.find("PID |A"), crn2.find("PID |B"));
    EXPECT_LT(crn2.find("PID |B"), crn2.find("PID |C"));
    ASSERT_NE(app.LastLog(), nullptr);
    EXPECT_THAT(
        app.LastLog()->Lines(),
        ::testing::Contains("    WARNING - Serial port 5 is being used by I/O Unit 'S5' but has not been "
                            "configured for I/O."));
    EXPECT_EQ(app.LastLog()->GetWaitCount(), 1) << "a warning keeps the window until Close";
}

TEST(StrategyBuild, OnlyUnitsOfASerialKindWantTheirPortSetForIo) {
    BuildApp app;
    app.StorePowerup();
    // No port is set for I/O: an Ethernet mixed rack on port 8, a serial brain on port 5.
    auto ethernet = MakeUnit<NxDigitalAnalogIoUnit>(W2(0x10), 64, 16, 4, "Rack");
    ethernet->SetControllerPort(8);
    ethernet->SetHostname("10.0.0.5");
    app.Store(*ethernet);
    auto serial = MakeUnit<NxDigitalIoUnit>(W2(0x2), 16, 16, 5, "S5");
    serial->SetControllerPort(5);
    app.Store(*serial);
    // A unit of a serial kind attached through the Ethernet port instead.
    auto serialKindOnEthernet = MakeUnit<NxDigitalIoUnit>(W2(0x2), 16, 16, 6, "Rack2");
    serialKindOnEthernet->SetControllerPort(8);
    serialKindOnEthernet->SetHostname("10.0.0.6");
    app.Store(*serialKindOnEthernet);
    // A port that is not set for I/O is only a warning, so the build still returns 1.
    ASSERT_EQ(app.document.CompileStrategy(1), 1) << ::testing::PrintToString(app.Messages().Texts());
    ASSERT_NE(app.LastLog(), nullptr);
    std::vector<std::string> warnings;
    for (const std::string& line : app.LastLog()->Lines())
        if (line.find("WARNING") != std::string::npos)
            warnings.push_back(line);
    // ElementsAre allows exactly one warning. Rack and Rack2 must both stay silent: Rack is not of
    // a serial kind, and Rack2 is of a serial kind but is reached through port 8 with a hostname.
    EXPECT_THAT(warnings, ::testing::ElementsAre("    WARNING - Serial port 5 is being used by I/O Unit 'S5' but "
                                                 "has not been configured for I/O."));
}

TEST(StrategyBuild, RedundantInitialisationSection) {
    BuildApp app;
    StoreGoldenStrategy(app);
    app.document.AddFeatureFlags(0x40);
    // The initialisation section is written directly, with no compile before it. The flag added
    // above is the only difference from the main golden fixture, and the result has a golden file
    // of its own.
    ASSERT_EQ(app.document.WriteIoInitialisation(), 1);
    const std::string actual = ReadFile(app.Path(".crn3"));
    EXPECT_EQ(Bytes(actual), NxGoldenBytes("strategy/build/my-plant.redundant.crn3", Bytes(actual)))
        << actual;
    EXPECT_EQ(actual.find("CONFIG_PORTS"), std::string::npos);
    EXPECT_EQ(actual.find("W_INIT_IO"), std::string::npos);
}

TEST(StrategyBuild, RunFileStampsAreWrittenAfterAFailedAppend) {
    BuildApp app;
    app.StorePowerup();
    // A full build comes first so that each piece the run file is put together from exists.
    // Removing one of them afterwards leaves a single cause for the failure.
    ASSERT_EQ(app.document.CompileStrategy(1), 1);
    QFile::remove(QString::fromStdString(app.folder + "Powerup.ccd"));
    // BuildRunFile only joins existing pieces and does not recompile the chart, so the deleted
    // .ccd file makes it return 0.
    EXPECT_EQ(app.document.BuildRunFile(), 0);
    const std::string crn = ReadFile(app.Path(".crn"));
    // The stamps and the closing commands are still expected in the file after the failure, as one
    // unbroken run of text. The date, time and checksum are fixed values, so they can be compared
    // literally.
    EXPECT_NE(crn.find(": DATESTAMP .\" 12/14/26 \" ;\r\n: TIMESTAMP .\" 05:06:07 \" ;\r\n: CRCSTAMP  .\" "
                       "00112233445566778899AABBCCDDEEFF \" ;\r\nMAKECHECK\r\nCLEAR.BREAKS\r\n"),
              std::string::npos)
        << crn;
    EXPECT_EQ(crn.find("Powerup LOCAL.ALLOC"), std::string::npos);
}

TEST(StrategyBuild, ProgressRangeAndTheTagPhase) {
    BuildApp app;
    app.StorePowerup();
    // Even without force this first build does all the work, since nothing has been generated yet
    // and the tags still need compiling.
    ASSERT_EQ(app.document.CompileStrategy(0), 1);
    EXPECT_EQ(app.LastLog()->GetUpper(), 4) << "2 tags + 1 chart + 0 subroutines + 1";
    EXPECT_EQ(app.progress.LoggingTitles().back(), "Compile Progress");
    EXPECT_EQ(app.document.GetTagsNeedCompiling(), 0);
    EXPECT_EQ(app.LastLog()->GetWaitCount(), 0) << "a quiet build closes at once";
    EXPECT_EQ(app.LastLog()->Lines().back(), "0 error(s), 0 warning(s)");

    ASSERT_EQ(app.document.CompileStrategy(0), 1);
    // With the tags up to date their 2 steps drop out of the range: 1 chart + 0 subroutines + 1 =
    // 2.
    EXPECT_EQ(app.LastLog()->GetUpper(), 2);
    EXPECT_THAT(app.LastLog()->Lines(), ::testing::Not(::testing::Contains("Compiling tags...")));

    // A missing head makes the next build run the tag phase again.
    QFile::remove(QString::fromStdString(app.Path(".crn1")));
    ASSERT_EQ(app.document.CompileStrategy(0), 1);
    EXPECT_THAT(app.LastLog()->Lines(), ::testing::Contains("Compiling tags..."));
    EXPECT_TRUE(Exists(app.Path(".crn1")));
}

TEST(StrategyBuild, ChartWithoutCodeFileIsRecompiled) {
    BuildApp app;
    app.StorePowerup();
    ASSERT_EQ(app.document.CompileStrategy(1), 1);
    // The document's log gathers steps over successive builds, so it is emptied here to show only
    // what the next build does.
    app.document.log.clear();
    ASSERT_EQ(app.document.CompileStrategy(0), 1);
    // An unforced build right after a full one compiles no chart. Without this check the recompile
    // below could not be put down to the missing code file.
    EXPECT_TRUE(app.document.log.empty());
    QFile::remove(QString::fromStdString(app.folder + "Powerup.ccd"));
    ASSERT_EQ(app.document.CompileStrategy(0), 1);
    EXPECT_EQ(app.document.log, (std::vector<std::string>{"chart Powerup", "close Powerup"}));
}

TEST(StrategyBuild, NoToPendingOnlineChangesTouchesNothing) {
    BuildApp app;
    app.StorePowerup();
    app.document.SetOnlineChangesPending(1);
    // The answer has to be queued before the build starts, because the question is asked inside
    // CompileStrategy.
    app.Messages().QueueAnswer(IDNO);
    // Answering No must end the build before its first side effect: the pending flag stays at 1,
    // Save All is not run and the folder stays empty.
    EXPECT_EQ(app.document.CompileStrategy(1), 0);
    EXPECT_EQ(app.document.GetOnlineChangesPending(), 1);
    EXPECT_EQ(app.saveAlls, 0);
    EXPECT_TRUE(QDir(QString::fromStdString(app.folder)).isEmpty());
    // The expected sentence is exactly 40 characters long, so only the opening of the message is
    // compared.
    EXPECT_EQ(app.Messages().Last().text.substr(0, 40), "The strategy has online changes pending.");

    // Answering Yes lets the same build go on, and a successful build clears the pending flag.
    app.Messages().QueueAnswer(IDYES);
    EXPECT_EQ(app.document.CompileStrategy(1), 1);
    EXPECT_EQ(app.document.GetOnlineChangesPending(), 0);
}

TEST(StrategyBuild, SubroutineNamingChangeRecompilesCallers) {
    BuildApp app;
    app.StorePowerup();
    app.Include("SubA");
    app.Include("SubB");
    // Only SubA is called by the chart. SubB is included but called by nobody, which the checks on
    // the first run file rely on.
    app.document.chartCalls["Powerup"] = {"SubA"};
    ASSERT_EQ(app.document.CompileStrategy(1), 1);
    // No subroutine calls another one yet, so the long names are kept and the run file needs no
    // pointer section.
    EXPECT_EQ(app.document.GetUseShortSubroutineNames(), 0);
    EXPECT_EQ(ReadFile(app.folder + "SubA.isc"), "SUBR &SubA\r\n");
    const std::string plain = ReadFile(app.Path(".crn"));
    EXPECT_EQ(plain.find("Pointers to Subroutines"), std::string::npos);
    EXPECT_LT(plain.find("SUBR &SubA"), plain.find("0 TASK  &_INIT_IO")) << "subroutine code precedes .crn2";
    EXPECT_EQ(plain.find("SUBR &SubB"), std::string::npos) << "an uncalled subroutine adds no code";

    // SubA now calls SubB: the short names are needed, every subroutine and every calling chart
    // is compiled again, and the tag phase runs.
    app.document.GetIncludedSubroutines().FindByName("SubA")->GetCallList().Add([] {
        auto call = std::make_unique<NxLumenObject>();
        call->SetName("SubB");
        return call;
    }());
    app.document.log.clear();
    ASSERT_EQ(app.document.CompileStrategy(0), 1);
    EXPECT_EQ(app.document.GetUseShortSubroutineNames(), 1);
    EXPECT_THAT(app.LastLog()->Lines(), ::testing::Contains("Compiling tags..."));
    EXPECT_EQ(app.document.log,
              (std::vector<std::string>{"chart Powerup", "close Powerup", "subroutine SubA", "close SubA",
                                        "subroutine SubB", "close SubB", "close Powerup"}))
        << "the call tree opens the chart once more";
    const std::string crn = ReadFile(app.Path(".crn"));
    // Both subroutines now get a pointer, SubB too, since it is reached through SubA although no
    // chart calls it.
    EXPECT_NE(crn.find("nullTASK $04000000 POINTER _pSubA\r\nnullTASK $04000000 POINTER _pSubB\r\n"),
              std::string::npos);
    EXPECT_NE(crn.find("1 &Powerup LOCAL.ALLOC"), std::string::npos);
}

TEST(StrategyBuild, UsedSubroutinesAreListedOnceAndStaleCodeIsRecompiled) {
    BuildApp app;
    app.StorePowerup();
    // SubA and SubB call each other, so a walk through the calls has to stop at names it has
    // already seen. SubC is called by nobody and must not appear in the list.
    app.Include("SubA", {"SubB"});
    app.Include("SubB", {"SubA"});
    app.Include("SubC");
    app.document.chartCalls["Powerup"] = {"SubA", "SubB"};
    // The flag is worked out here by a direct call, so it can be checked before any build has run.
    app.document.UpdateSubroutinePointerFlag();
    EXPECT_EQ(app.document.GetUsedSubroutines(), (std::vector<NxLumenString>{"SubA", "SubB"}));
    EXPECT_EQ(app.document.GetUseShortSubroutineNames(), 1);

    ASSERT_EQ(app.document.CompileStrategy(1), 1);
    app.document.log.clear();
    // SubB's head is newer than its code file.
    const int64_t codeTime =
        QFileInfo(QString::fromStdString(app.folder + "SubB.isc")).lastModified().toSecsSinceEpoch();
    // The second value is a time in seconds. Putting it 100 seconds after the code file's own time
    // makes SubB stale without waiting or touching the file.
    app.document.headers["SubB"] = {0, codeTime + 100};
    ASSERT_EQ(app.document.CompileStrategy(0), 1);
    // Only the stale subroutine is compiled. SubA and the chart are left alone, and the last entry
    // is the call tree opening and closing the chart.
    EXPECT_EQ(app.document.log, (std::vector<std::string>{"subroutine SubB", "close SubB", "close Powerup"}));
}

TEST(StrategyBuild, CancelIsSeenAtTheNextStep) {
    BuildApp app;
    app.StorePowerup();
    app.progress.SetLoggingCancelAfterSteps(1);
    EXPECT_EQ(app.document.CompileStrategy(1), 0);
    EXPECT_FALSE(Exists(app.Path(".per"))) << "cancelled at the tag phase's first step";
    EXPECT_FALSE(Exists(app.Path(".crn")));
    // The tags stay marked, so the build after a cancelled one runs the tag phase again.
    EXPECT_EQ(app.document.GetTagsNeedCompiling(), 1);
}

TEST(StrategyBuild, RefusalsAndFailures) {
    {
        // A second build while one runs is refused.
        BuildApp app;
        app.StorePowerup();
        // The start value -1 is not a result the test expects from a build, so a 0 afterwards
        // shows that the nested call really ran and was refused.
        int inner = -1;
        app.document.onCompile = [&] { inner = app.document.CompileStrategy(1); };
        // Refusing the inner build must not disturb the outer one, which still finishes with 1.
        EXPECT_EQ(app.document.CompileStrategy(1), 1);
        EXPECT_EQ(inner, 0);
    }
    {
        // A title that would break the controller text fails the build before any file.
        BuildApp app("My\"Plant");
        app.StorePowerup();
        EXPECT_EQ(app.document.CompileStrategy(1), 0);
        EXPECT_FALSE(Exists(app.folder + "My\"Plant.per"));
        EXPECT_NE(app.Messages().Texts().front().find("cannot be written into controller code"),
                  std::string::npos);
    }
    {
        // A failing chart leaves the run file unbuilt and the tags to be compiled again.
        BuildApp app;
        app.StorePowerup();
        app.document.chartResult = 0;
        EXPECT_EQ(app.document.CompileStrategy(1), 0);
        EXPECT_FALSE(Exists(app.Path(".crn")));
        EXPECT_EQ(app.document.GetTagsNeedCompiling(), 1);
    }
}

// An included subroutine whose file cannot be read fails the build with an error in the log
// that names the file and the cause, so the window stays until Close.
TEST(StrategyBuild, AnUnreadableSubroutineFileIsAnErrorOfTheLog) {
    struct Case {
        const char* name;
        const char* bytes; // null: no file
        int force;
        const char* cause;
    };
    const Case cases[] = {
        {"missing, Compile Changes", nullptr, 0, "the file does not exist"},
        {"missing, Compile All", nullptr, 1, "the file does not exist"},
        {"not a subroutine file", "not a subroutine", 1, "it is not a subroutine file or is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildApp app;
        app.StorePowerup();
        app.Include("SubA");
        app.document.chartCalls["Powerup"] = {"SubA"};
        // The headers have to come from the .isb files in this test, because a missing or damaged
        // file is the very case being tried.
        app.document.realHeaders = true;
        if (c.bytes)
            WriteFile(app.folder + "SubA.isb", c.bytes);
        EXPECT_EQ(app.document.CompileStrategy(c.force), 0);
        EXPECT_FALSE(Exists(app.Path(".crn")));
        ScriptedLoggingProgressWindow* log = app.LastLog();
        ASSERT_NE(log, nullptr);
        // SubA is both included and called by the chart, yet its unreadable file must be counted
        // as one error, not once for each use.
        EXPECT_EQ(log->GetErrorCount(), 1);
        EXPECT_THAT(log->Lines(), ::testing::Contains("    ERROR - The subroutine file \"" + app.folder +
                                                      "SubA.isb\" cannot be read: " + c.cause + "."));
        EXPECT_EQ(log->Lines().back(), "1 error(s), 0 warning(s)");
        EXPECT_EQ(log->GetWaitCount(), 1) << "the window stays until Close";
    }
}

TEST(StrategyBuild, ForcedBuildsOwedAfterAnOldFile) {
    BuildApp app;
    app.StorePowerup();
    // One forced build is owed. The three builds below are forced but failing, successful but not
    // forced, and both forced and successful; only the last may bring the count to 0.
    app.document.GetSettings().m_nSavesPendingAfterCompile = 1;
    app.document.chartResult = 0;
    EXPECT_EQ(app.document.CompileStrategy(1), 0);
    EXPECT_EQ(app.document.GetSettings().m_nSavesPendingAfterCompile, 1) << "only a successful build counts";
    app.document.chartResult = 1;
    ASSERT_EQ(app.document.CompileStrategy(0), 1);
    EXPECT_EQ(app.document.GetSettings().m_nSavesPendingAfterCompile, 1) << "only a forced build counts";
    // The earlier builds have raised the counter too, so the check below compares with the value
    // taken here.
    const int saves = app.saveAlls;
    ASSERT_EQ(app.document.CompileStrategy(1), 1);
    EXPECT_EQ(app.document.GetSettings().m_nSavesPendingAfterCompile, 0);
    EXPECT_EQ(app.saveAlls, saves + 2) << "Save All before the build and once more when none is owed";
}

namespace {

// Items whose public names the check refuses, each named "bad name".
struct BadPublicName {
    // The label shown in the test trace, not the name of the stored item.
    const char* name;
    // Puts the item into an application that already holds the Powerup chart. Both tests that loop
    // over the table call it once on a fresh application.
    std::function<void(BuildApp&)> store;
};

// The two rows cover the two ways an item becomes public: through an entry in the public access
// list, and through a read flag on the item itself.
const BadPublicName kBadPublicNames[] = {
    {"publicFloatTable",
     [](BuildApp& app) {
         NxFloatTable table;
         table.SetId(5);
         table.SetName("bad name");
         table.SetNumberOfElements(4);
         app.Store(table);
         auto publicAccess = std::make_unique<NxPublicAccessRepresentationList>();
         auto representation = std::make_unique<NxPublicAccessRepresentation>();
         // The mask is taken from the table itself and the id repeats the 5 set above. The row has
         // to point at the stored table for its name to be checked.
         representation->m_OwnerTypeMask = table.GetTypeMask();
         representation->m_IdOfOwner = 5;
         publicAccess->AddTail(std::move(representation));
         app.document.SetPublicAccessList(std::move(publicAccess));
     }},
    {"floatVariableWithPublicRead",
     [](BuildApp& app) {
         NxFloatVariable level;
         level.SetId(5);
         level.SetName("bad name");
         level.SetPublicAccessRead();
         app.Store(level);
     }},
};

} // namespace

TEST(StrategyBuild, PublicNamesAreCheckedAsVariableNamesAre) {
    for (const BadPublicName& row : kBadPublicNames) {
        SCOPED_TRACE(row.name);
        BuildApp app;
        app.StorePowerup();
        row.store(app);
        // The writer puts its text into this string, so no file is needed. The string is declared
        // first because it has to outlive the writer that holds its address.
        std::string sink;
        NxTextFileWriter file(&sink);
        EXPECT_EQ(app.document.CollectPublicTagNames(file), 0);
        // A refused name must not leave a partly filled list of public tags behind.
        EXPECT_TRUE(app.GetPublicTags().empty());
        EXPECT_NE(app.Messages().Last().text.find("\"bad name\" is not a valid name"), std::string::npos);
    }
}

// A public name the check refuses stops the build at the persistent file: the refusal naming
// the item is the only message, and no persistent file is left to claim there are no public tags.
TEST(StrategyBuild, AnInvalidPublicNameStopsTheBuildWithOneMessageAndNoPersistentFile) {
    for (const BadPublicName& row : kBadPublicNames) {
        SCOPED_TRACE(row.name);
        BuildApp app;
        app.StorePowerup();
        row.store(app);
        // An earlier .per file is put in place so that its absence at the end shows it was
        // removed, and not merely that none was written.
        WriteFile(app.Path(".per"), "a persistent file of an earlier build\r\n");
        EXPECT_EQ(app.document.CompileStrategy(/*force=*/1), 0);
        // Exactly one message is allowed: the steps that fail because of the refusal must not add
        // reports of their own.
        ASSERT_EQ(app.Messages().Count(), 1u) << ::testing::PrintToString(app.Messages().Texts());
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // the message begins with this text.
        EXPECT_EQ(
            app.Messages().Last().text.rfind("Compile error: The variable name \"bad name\" is not a valid "
                                             "name.",
                                             0),
            0u)
            << app.Messages().Last().text;
        EXPECT_FALSE(Exists(app.Path(".per")));
        EXPECT_FALSE(Exists(app.Path(".crn2"))) << "the tag phase stopped at the first refusal";
    }
}

// A persistent file the refusal cannot remove is reported after it: left there, it would pass
// for a whole section. (A folder holding a file takes the name once the file's place is checked:
// no one, the superuser included, removes it as a file.)
TEST(StrategyBuild, APersistentFileTheRefusalCannotRemoveIsReported) {
    BuildApp app;
    app.StorePowerup();
    // Either row would do, since what matters is that a name is refused while the persistent file
    // is being made.
    kBadPublicNames[0].store(app);
    const QString per = QString::fromStdString(app.Path(".per"));
    // The hook is used for its timing only: it runs when the build is about to create a file. It
    // returns false, so no fault is simulated, and the folder it makes is the real obstacle. The
    // path is captured by reference and must outlive this scope.
    const NxFaultScope folderInTheWay([&per](NxFault fault, const QString& path) {
        if (fault == NxFault::fileCreate && path == per)
            QDir().mkpath(per + QStringLiteral("/kept"));
        return false;
    });
    EXPECT_EQ(app.document.CompileStrategy(/*force=*/1), 0);
    const std::vector<std::string> texts = app.Messages().Texts();
    // The order matters: the refused name comes first because it is the cause, and the file that
    // could not be removed comes second.
    ASSERT_EQ(texts.size(), 2u) << ::testing::PrintToString(texts);
    EXPECT_EQ(texts[0].rfind("Compile error: The variable name \"bad name\"", 0), 0u) << texts[0];
    EXPECT_EQ(texts[1], "Compile error: Cannot populate persistent file \"" + app.Path(".per") + "\"");
    EXPECT_FALSE(Exists(app.Path(".crn2")));
}

namespace build_test {
namespace {

// A chart name read from a strategy is also a file name: one that is not a valid item name
// stops the build with a message naming it, and nothing is written for it.
TEST(StrategyBuild, AChartNameThatCannotBeAFileNameStopsTheBuildWithAMessage) {
    // The names try a step up to the parent folder, an absolute path, a subfolder, a space and a
    // line break.
    for (const char* name : {"../Spill", "/tmp/Spill", "Sub/Spill", "Fill Tank", "Fill\nTank"}) {
        SCOPED_TRACE(name);
        BuildApp app;
        app.StorePowerup();
        NxChart chart;
        chart.SetId(1);
        chart.SetName(name);
        app.Store(chart);
        // Messages raised while the chart was being stored are counted here, so the check after
        // the build proves that the last message came from the build itself.
        const size_t messages = app.Messages().Count();
        EXPECT_EQ(app.document.CompileStrategy(1), 0);
        ASSERT_GT(app.Messages().Count(), messages);
        EXPECT_NE(app.Messages().Last().text.find("is not a valid name"), std::string::npos)
            << app.Messages().Last().text;
        // The log names each chart as it is compiled, so an entry with Spill in it would mean work
        // had begun on the refused chart.
        for (const std::string& step : app.document.log)
            EXPECT_EQ(step.find("Spill"), std::string::npos) << step;
        // Folders are listed as well as files, because a name such as Sub/Spill could also leave a
        // directory. The first pattern covers the three Spill names and the second the two Fill
        // Tank ones.
        EXPECT_EQ(QDir(app.dir.path())
                      .entryList({QStringLiteral("*Spill*"), QStringLiteral("*Tank*")},
                                 QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList());
    }
}

} // namespace
} // namespace build_test
