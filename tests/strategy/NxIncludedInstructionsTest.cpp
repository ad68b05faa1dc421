// Included instructions: loading extension and subroutine files into the catalogue, usage
// lists with their tree nodes, file removal and the unloading of a closing owner.

#include "IncludesTestSupport.h"

#include "instructions/NxSubroutineAction.h"

#include <gtest/gtest.h>

namespace {

using namespace includes_test;
using II = NxIncludedInstructions;

// GoogleTest builds a new fixture object for each test, so a test starts with empty definition
// lists, and the first id that a load hands out is -2. Expected texts such as "Act -2" below rest
// on that.
class IncludedInstructionsTest : public ::testing::Test, public IncludesFixture {
protected:
    // One action and one condition of the file, with an open subroutine holding lists.
    NxFileName ValvesFile() {
        // The third field of a record is the group and decides the kind: 5 makes "Open Valve" an
        // action, 150 makes "Valve Open?" a condition. Tests that load this file therefore expect
        // two definitions, one in each list.
        return Write("valves.xid", "Open Valve,0,5,OPEN, ,0,0,0;\nValve Open?,0,150,OPEN?, ,0,0,0;\nEND;");
    }
    CSubroutineDoc* OpenSubroutine(int id, const std::string& file) {
        auto document = std::make_unique<CSubroutineDoc>(id);
        document->SetPathName(NxFileName(Path(file)));
        return static_cast<CSubroutineDoc*>(app.GetSubroutineDocTemplate()->AddDocument(std::move(document)));
    }
    CChartDoc* OpenChart(int id) {
        auto document = std::make_unique<CChartDoc>(id);
        return static_cast<CChartDoc*>(app.GetChartTemplate()->AddDocument(std::move(document)));
    }
    std::string LastText() { return app.messages.Count() ? app.messages.Last().text : std::string(); }
};

TEST_F(IncludedInstructionsTest, RefusedFilesReportWhyAndAddNothing) {
    // "Long," has 5 characters and the filler 1019, which makes a record of 1024 before its
    // closing semicolon, the length that must be refused.
    const std::string longRecord = "Long," + std::string(1019, 'x') + ";";
    struct Case {
        const char* name;
        std::string text; // null-free file contents; "-" for a missing file
        std::string message;
    };
    // Three cases put a valid "Good" record before the faulty one. A loader that stored records as
    // it read them would leave "Good" in the lists, so these cases show that a refused file is
    // taken back as a whole.
    const Case cases[] = {
        {"empty file", "", "There are no definitions in file: %s"},
        {"only END", "END;", "There are no definitions in file: %s"},
        {"a record of 1024 characters", "Good,0,5,GOOD, ,0,0,0;" + longRecord,
         "Unable to load subroutine file.\n%s\n"},
        {"a bad record after a good one", "Good,0,5,GOOD, ,0,0,0;Broken;",
         "Unable to load subroutine file.\n%s\n"},
        {"missing file", "-", "Unable to load subroutine file.\n%s\n"},
        {"group 250 with file id 2 after a good action", "Good,0,5,GOOD, ,0,0,0;Odd,2,250,ODD, ,0,0,0;",
         "Unable to add instruction \"Odd\" from %s. \nInvalid instruction group and instruction Id "
         "combination. "},
        {"two conditions of one name", "Twice,0,150,T1, ,0,0,0;Twice,0,150,T2, ,0,0,0;",
         "Duplicate subroutine name detected.\n\nTwice\n%s\n%s"},
    };
    // The cases share one fixture and run in this order, so the count checks at the end of a case
    // also guard the start of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NxFileName path(Path(std::string(c.name) + ".xid"));
        if (c.text != "-")
            Write(std::string(c.name) + ".xid", c.text);
        const int next = app.GetNextExternalId();
        EXPECT_EQ(II::LoadInstructionFile(0, -1, path), 0);
        std::string expected = c.message;
        // Each pass fills the leftmost "%s". The duplicate message has two, both replaced with the
        // same path since both "Twice" records stand in one file. The loop ends because the path
        // itself contains no "%s".
        for (size_t at = expected.find("%s"); at != std::string::npos; at = expected.find("%s"))
            expected.replace(at, 2, path);
        EXPECT_EQ(LastText(), expected);
        EXPECT_EQ(Actions().GetCount(), 0u);
        EXPECT_EQ(Conditions().GetCount(), 0u);
        EXPECT_EQ(app.strategy.GetExternalActionFiles().GetCount(), 0u);
        EXPECT_EQ(app.strategy.GetExternalConditionFiles().GetCount(), 0u);
        // Ids count down, so a refused load that had already used some leaves a lower value. The
        // check allows that and fails only if the counter moved back up, which would let two
        // definitions share an id.
        EXPECT_LE(app.GetNextExternalId(), next); // ids are never handed out twice
    }
}

TEST_F(IncludedInstructionsTest, GroupAndFileIdDecideTheKindAndIdsCountDown) {
    // File id and group together pick the kind: 0 with 5 and 0 with 250 give actions, 0 with 150
    // and 1 with 250 give conditions. "Never" is a record after END, and its absence from the
    // lists shows that reading stops there.
    const NxFileName path = Write("mixed.xid", "Act,0,5,A, ,0,0,0;\n"
                                               "Cond,0,150,C, ,0,0,0;\n"
                                               "Late Cond,1,250,LC, ,0,0,0;\n"
                                               "Late Act,0,250,LA, ,0,0,0;\n"
                                               "END;Never,0,5,N, ,0,0,0;");
    ASSERT_EQ(II::LoadInstructionFile(0, -1, path), 1);
    EXPECT_EQ(app.messages.Count(), 0u);
    // One counter serves both kinds in file order: Act -2, Cond -3, Late Cond -4, Late Act -5.
    // Each list therefore skips the ids that the other kind took.
    EXPECT_EQ(Names(Actions()), (std::vector<std::string>{"Act -2", "Late Act -5"}));
    EXPECT_EQ(Names(Conditions()), (std::vector<std::string>{"Cond -3", "Late Cond -4"}));
    EXPECT_EQ(Names(app.strategy.GetExternalActionFiles()),
              (std::vector<std::string>{"Act -2", "Late Act -5"}));
    const NxExternalDefInfo& entry = *app.strategy.GetExternalConditionFiles().GetAt(0);
    EXPECT_EQ(entry.GetFileName(), path);
    EXPECT_EQ(entry.GetCheckDefinitions(), 1);
    EXPECT_EQ(entry.GetReferenceCount(), 0);

    // Unloaded and loaded again: fresh ids.
    II::UnloadIncludedDefinitions(-1);
    EXPECT_EQ(Actions().GetCount() + Conditions().GetCount(), 0u);
    app.strategy.GetExternalActionFiles().DeleteAll();
    app.strategy.GetExternalConditionFiles().DeleteAll();
    ASSERT_EQ(II::LoadInstructionFile(0, -1, path), 1);
    // The first load used -2 to -5, so the second continues at -6, and "Late Act", the fourth
    // record, gets -9.
    EXPECT_EQ(Names(Actions()), (std::vector<std::string>{"Act -6", "Late Act -9"}));
}

TEST_F(IncludedInstructionsTest, ClashesAreRefusedWithTheirMessages) {
    // "Level Low?" takes id -2 and "Pump" -3, which is why the later check expects "Pump -3" as
    // the only action.
    const NxFileName first = Write("first.xid", "Level Low?,0,150,LL, ,0,0,0;Pump,0,5,PUMP, ,0,0,0;");
    ASSERT_EQ(II::LoadInstructionFile(1, -1, first), 1);
    struct Case {
        const char* name;
        std::string record;
        std::string message; // %p the file loaded, %f the first file
    };
    // The three clashes give three different texts. The first record is refused for its script
    // name "while", yet the message quotes the instruction name "Looping". The other two differ
    // from the loaded names only in letter case, so names are compared without regard to it.
    const Case cases[] = {
        {"script name is a keyword", "Looping,0,5,LOOP, ,0,0,0,W1,FF,while,,\n;",
         "A duplicate variable name, instruction name, or VelkScript keyword has been detected while loading "
         "file:\n%p\n\nThe name \"Looping\" already exists.\n\nLoading of all instructions has been "
         "aborted."},
        {"condition name taken", "level low?,0,150,X, ,0,0,0;",
         "A duplicate instruction name has been detected while loading file\n%p\n\nThe name\n\"level "
         "low?\"\nalready exists.\nIt was loaded from file\n%f\n\nLoading of all instructions is aborted."},
        {"action name taken", "PUMP,0,5,X, ,0,0,0;", "Duplicate subroutine name detected.\n\nPUMP\n%p\n%f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NxFileName path = Write(std::string(c.name) + ".xid", "New One,0,5,NEW, ,0,0,0;" + c.record);
        EXPECT_EQ(II::LoadInstructionFile(0, -1, path), 0);
        std::string expected = c.message;
        expected.replace(expected.find("%p"), 2, path);
        if (expected.find("%f") != std::string::npos)
            expected.replace(expected.find("%f"), 2, first);
        EXPECT_EQ(LastText(), expected);
        EXPECT_EQ(Names(Actions()), (std::vector<std::string>{"Pump -3"}));
    }
}

TEST_F(IncludedInstructionsTest, FileIncludedByAnotherOwnerTakesItsIds) {
    const NxFileName path = ValvesFile();
    CSubroutineDoc* other = OpenSubroutine(-20, "Other.isb");
    ASSERT_EQ(II::LoadInstructionFile(2, -20, path), 1);
    auto file = std::make_unique<NxLumenObject>();
    file->SetName(path);
    other->GetExtensionFiles().Add(std::move(file));
    EXPECT_EQ(Names(other->GetIncludedActionFiles()), (std::vector<std::string>{"Open Valve -2"}));

    // The same file is now loaded for the strategy. Its definitions are already in the catalogue,
    // but this isn't treated as a duplicate name: no message appears, the new entries take ids -2
    // and -3, and the catalogue still holds one action.
    ASSERT_EQ(II::LoadInstructionFile(0, -1, path), 1);
    EXPECT_EQ(app.messages.Count(), 0u);
    EXPECT_EQ(Names(app.strategy.GetExternalActionFiles()), (std::vector<std::string>{"Open Valve -2"}));
    EXPECT_EQ(Names(app.strategy.GetExternalConditionFiles()), (std::vector<std::string>{"Valve Open? -3"}));
    EXPECT_EQ(Actions().GetCount(), 1u);

    // The strategy closes: its external definitions stay while the subroutine includes them.
    II::UnloadIncludedDefinitions(-1);
    EXPECT_EQ(Actions().GetCount() + Conditions().GetCount(), 2u);
    // With the strategy out of the way, -20 is the last owner of the file, so its unloading
    // removes both definitions.
    app.hasStrategy = false;
    II::UnloadIncludedDefinitions(-20);
    EXPECT_EQ(Actions().GetCount() + Conditions().GetCount(), 0u);
}

TEST_F(IncludedInstructionsTest, SubroutineFileGivesOneActionFromItsHeader) {
    // The two operand kinds and the group 42 written here come back as the action's operand count
    // and group. The space in the file name stays in the name and becomes an underscore in the
    // script name.
    const NxFileName path = WriteSubroutine(Path("Fill Tank.isb"), {0x10, 0x8}, 42);
    WriteBytes(Path("Fill Tank.irf"), std::string("Drain\r\n"));
    ASSERT_EQ(II::LoadInstructionFile(0, -1, path), 1);
    ASSERT_EQ(Actions().GetCount(), 1u);
    const NxActionDefinition& call = *Actions().GetAt(0);
    EXPECT_EQ(call.GetName(), "Fill Tank");
    EXPECT_EQ(call.GetScriptName(), "Fill_Tank");
    EXPECT_EQ(call.GetGroup(), 42);
    EXPECT_EQ(call.GetOperandCount(), 2);
    EXPECT_EQ(call.GetOrigin(), NxInstructionDefinition::FromSubroutineFile);
    ASSERT_EQ(app.strategy.GetIncludedSubroutines().GetCount(), 1u);
    const NxSubroutineInfo& entry = *app.strategy.GetIncludedSubroutines().GetAt(0);
    EXPECT_EQ(entry.GetId(), call.GetId());
    EXPECT_EQ(entry.GetFileName(), path);
    EXPECT_EQ(entry.GetOperands().GetCount(), 2u);
    EXPECT_EQ(entry.GetCallList().GetCount(), 1u);

    // A second file of that name elsewhere clashes by its script name; a damaged one says why and
    // adds nothing.
    QDir().mkpath(QString::fromStdString(Path("other")));
    const NxFileName twin = WriteSubroutine(Path("other/Fill Tank.isb"), {0x10});
    EXPECT_EQ(II::LoadInstructionFile(0, -1, twin), 0);
    EXPECT_EQ(LastText(),
              "A duplicate variable name, instruction name, or VelkScript keyword has been detected while "
              "loading file:\n" +
                  twin +
                  "\n\nThe name \"Fill Tank\" already exists.\n\nLoading of all instructions has "
                  "been aborted.");
    const NxFileName damaged = Write("Damaged.isb", "not a subroutine");
    EXPECT_EQ(II::LoadInstructionFile(0, -1, damaged), 0);
    EXPECT_NE(LastText().find("Damaged.isb"), std::string::npos);
    EXPECT_EQ(Actions().GetCount(), 1u);
    EXPECT_EQ(app.strategy.GetIncludedSubroutines().GetCount(), 1u);
}

TEST_F(IncludedInstructionsTest, CutAndRandomFilesLoadWholeOrNotAtAll) {
    const std::string whole = "Set Rate,0,5,RATE, ,1,0,0,W1,FF,SetRate,1,\n0,0,0,10,0,Rate,PRE,SUF,\n;"
                              "Is Open?,1,250,OPEN?, ,0,0,0;/* note */;END;";
    std::vector<std::string> inputs;
    for (size_t cut = 0; cut <= whole.size(); ++cut)
        inputs.push_back(whole.substr(0, cut));
    // A fixed seed with wrapping 32-bit arithmetic produces the same 200 files on each run, so a
    // failure can be repeated.
    uint32_t seed = 12345;
    for (int i = 0; i < 200; ++i) {
        std::string bytes = whole;
        for (int flips = 0; flips < 4; ++flips) {
            seed = seed * 1103515245u + 12345u;
            bytes[(seed >> 8) % bytes.size()] = static_cast<char>(seed >> 24);
        }
        inputs.push_back(bytes);
    }
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input);
        const NxFileName path = Write("cut.xid", input);
        const int loaded = II::LoadInstructionFile(0, -1, path);
        const size_t entries = app.strategy.GetExternalActionFiles().GetCount() +
                               app.strategy.GetExternalConditionFiles().GetCount();
        // This is the rule under test: a refused file leaves no entry, and an accepted one has as
        // many entries as there are definitions. Both kinds are summed because a changed digit can
        // turn an action into a condition.
        EXPECT_EQ(entries, loaded ? Actions().GetCount() + Conditions().GetCount() : 0u);
        II::UnloadIncludedDefinitions(-1);
        app.strategy.GetExternalActionFiles().DeleteAll();
        app.strategy.GetExternalConditionFiles().DeleteAll();
        // An assertion that stops the test is used here, since definitions left over would distort
        // the results for the inputs that follow.
        ASSERT_EQ(Actions().GetCount() + Conditions().GetCount(), 0u);
    }
}

// A call of the class T named name.
template <class T> std::unique_ptr<T> Call(const char* name, int id) {
    auto call = std::make_unique<T>();
    call->SetExternalInstructionName(name);
    call->SetIdOfDefinition(id);
    return call;
}

TEST_F(IncludedInstructionsTest, UsageListsCountCallsAndKeepTheirNodesInNameOrder) {
    CChartDoc* chart = OpenChart(3);
    const NxTreeHandle subroutines = app.strategy.tree.AddFolder("Subroutines");
    const NxTreeHandle extensions = app.strategy.tree.AddFolder("Extensions");
    chart->SetTreeFolders(subroutines, extensions);
    for (const char* name : {"Gamma", "Alpha", "Beta", "Aardvark", "Zulu"})
        WriteSubroutine(Path(std::string(name) + ".isb"), {});
    for (const char* name : {"Alpha", "Gamma", "Beta", "Aardvark", "Zulu"})
        ASSERT_EQ(II::LoadInstructionFile(0, -1, NxFileName(Path(std::string(name) + ".isb"))), 1);
    auto idOf = [&](const char* name) { return Actions().FindByName(name)->GetId(); };

    // The order exercises the insertion places: "Alpha" enters an empty folder, "Gamma" goes after
    // it, "Beta" between them, the second "Beta" only raises the count, "Aardvark" goes to the
    // front and "Zulu" to the end.
    for (const char* name : {"Alpha", "Gamma", "Beta", "Beta", "Aardvark", "Zulu"})
        EXPECT_EQ(II::AddInstructionReference(1, 3, *Call<NxSubroutineAction>(name, idOf(name)), 1), 1);
    const std::string beta = "Beta 3 " + std::to_string(idOf("Beta"));
    // A node's text is name, image and id. The 3 is the image used for subroutines, in the same
    // position as 24 and 23 below, and not the chart's id.
    auto node = [&](const char* name) { return std::string(name) + " 3 " + std::to_string(idOf(name)); };
    EXPECT_EQ(app.strategy.tree.Children(subroutines),
              (std::vector<std::string>{node("Aardvark"), node("Alpha"), beta, node("Gamma"), node("Zulu")}));
    ASSERT_EQ(chart->GetUsedSubroutines().FindByName("Beta")->GetRefCount(), 2);
    EXPECT_EQ(app.strategy.GetIncludedSubroutines().FindByName("Beta")->GetReferenceCount(), 2);

    // External calls take images 24 and 23 (the first of each list at the top of the folder); an
    // unresolved one gets id -1 and no node.
    const NxFileName valves = ValvesFile();
    ASSERT_EQ(II::LoadInstructionFile(0, -1, valves), 1);
    const int open = Actions().FindByName("Open Valve")->GetId();
    const int isOpen = Conditions().FindByName("Valve Open?")->GetId();
    II::AddInstructionReference(1, 3, *Call<NxExternalDefAction>("Open Valve", open), 1);
    II::AddInstructionReference(1, 3, *Call<NxExternalDefCondition>("Valve Open?", isOpen), 1);
    II::AddInstructionReference(1, 3, *Call<NxExternalDefAction>("Missing", -1), 1);
    // "Open Valve" was added first, and "Valve Open?" then took the top as the first of its own
    // list, which puts the condition above the action.
    EXPECT_EQ(app.strategy.tree.Children(extensions),
              (std::vector<std::string>{"Valve Open? 23 " + std::to_string(isOpen),
                                        "Open Valve 24 " + std::to_string(open)}));
    EXPECT_EQ(chart->GetUsedActionFiles().FindByName("Missing")->GetId(), -1);

    // Removal: the first Beta call keeps the node, the second deletes it.
    II::RemoveInstructionReference(1, 3, *Call<NxSubroutineAction>("Beta", idOf("Beta")));
    EXPECT_EQ(app.strategy.tree.Children(subroutines).size(), 5u);
    II::RemoveInstructionReference(1, 3, *Call<NxSubroutineAction>("Beta", idOf("Beta")));
    EXPECT_EQ(app.strategy.tree.Children(subroutines).size(), 4u);
    // At zero the chart's entry disappears, whereas the strategy's entry stays with count 0,
    // because the file remains included whether or not it is called.
    EXPECT_EQ(chart->GetUsedSubroutines().FindByName("Beta"), nullptr);
    EXPECT_EQ(app.strategy.GetIncludedSubroutines().FindByName("Beta")->GetReferenceCount(), 0);
}

TEST_F(IncludedInstructionsTest, SubroutineCallsGetNodesOnlyWhenTheStrategyIncludesTheSubroutine) {
    WriteSubroutine(Path("Drain.isb"), {});
    ASSERT_EQ(II::LoadInstructionFile(0, -1, NxFileName(Path("Drain.isb"))), 1);
    const int drain = Actions().GetAt(0)->GetId();
    CSubroutineDoc* loose = OpenSubroutine(-30, "Loose.isb");
    II::AddInstructionReference(2, -30, *Call<NxSubroutineAction>("Drain", drain), 1);
    EXPECT_EQ(loose->GetUsedSubroutines().FindByName("Drain")->GetRefCount(), 1);
    // A tree item of 0 means no node; the use itself is still counted.
    EXPECT_EQ(loose->GetUsedSubroutines().FindByName("Drain")->GetTreeItem(), 0u);
    EXPECT_TRUE(app.strategy.tree.nodes.empty());
}

TEST_F(IncludedInstructionsTest, FilesInUseAreKeptUnlessForced) {
    OpenChart(3);
    const NxFileName valves = ValvesFile();
    const NxFileName drain = WriteSubroutine(Path("Drain.isb"), {});
    ASSERT_EQ(II::LoadInstructionFile(0, -1, valves), 1);
    ASSERT_EQ(II::LoadInstructionFile(0, -1, drain), 1);
    const int isOpen = Conditions().FindByName("Valve Open?")->GetId();
    const int drainId = Actions().FindByName("Drain")->GetId();
    II::AddInstructionReference(1, 3, *Call<NxExternalDefCondition>("Valve Open?", isOpen), 1);
    II::AddInstructionReference(1, 3, *Call<NxSubroutineAction>("Drain", drainId), 1);

    // The last argument 0 asks for removal only if nothing in the file is in use. The message
    // names "Valve Open?" alone, as "Open Valve" from the same file has no caller.
    EXPECT_EQ(II::RemoveInstructionFile(0, -1, valves, 0), 0);
    EXPECT_EQ(LastText(),
              "This external instruction definition file cannot be removed.\nInstructions defined in the "
              "file are currently in use.  \n\nValve Open?");
    EXPECT_EQ(II::RemoveInstructionFile(0, -1, drain, 0), 0);
    EXPECT_EQ(LastText(),
              "This subroutine file cannot be removed.\nInstructions defined in the file are currently "
              "in use.  \n\nDrain");
    // Two definitions from the valves file and "Drain" make three: a refused removal takes away
    // nothing, not even the unused action.
    EXPECT_EQ(Actions().GetCount() + Conditions().GetCount(), 3u);

    EXPECT_EQ(II::RemoveInstructionFile(0, -1, drain, 1), 1);
    EXPECT_EQ(Actions().FindByName("Drain"), nullptr);
    EXPECT_EQ(app.strategy.GetIncludedSubroutines().GetCount(), 0u);
    // Releasing the only reference frees the whole file, so the removal without force now succeeds
    // and clears both kinds.
    II::RemoveInstructionReference(1, 3, *Call<NxExternalDefCondition>("Valve Open?", isOpen));
    EXPECT_EQ(II::RemoveInstructionFile(0, -1, valves, 0), 1);
    EXPECT_EQ(Actions().GetCount() + Conditions().GetCount(), 0u);
    EXPECT_EQ(app.strategy.GetExternalActionFiles().GetCount() +
                  app.strategy.GetExternalConditionFiles().GetCount(),
              0u);
}

} // namespace
