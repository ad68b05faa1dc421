// The batch commands that add variables and switch their public access, each success checked
// in the strategy saved and opened again.

#include "application/BatchTestSupport.h"

#include "application/NxBatchKeywords.h"
#include "core/NxOwnedAs.h"
#include "core/NxTypeMaskWords.h"
#include "items/NxFloatVariable.h"
#include "items/NxIntegerTable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxPublicAccessRepresentationList.h"
#include "items/NxStringTable.h"
#include "items/NxStringVariable.h"
#include "items/NxTimerVariable.h"

using namespace batch_test;
using namespace NxTypeMaskWords;

namespace {

// One command of a batch run with the error number expected after it. A number of 0 stands for
// success, any other for one particular refusal.
struct Step {
    const char* command;
    std::string argument;
    int number;
};

class BatchCommandsFixture : public BatchFixture {
protected:
    // The strategy open as a batch run opens it.
    void OpenForCommands() {
        // Batch mode and the batch message service are set before the strategy is opened, so the
        // opening itself already runs under them.
        app.SetBatchMode(1);
        app.SetMessageService(std::make_unique<BatchMessageService>());
        ASSERT_NE(Open(m_strategyPath), nullptr);
    }
    // Steps run in order on the one open strategy, so an item added by one step is there for the
    // next. Both the error number and the return value are checked: 1 goes with number 0, and 0
    // with any other number. The checks are EXPECTs, so one wrong step does not hide the results
    // of the later ones.
    void RunSteps(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            const int ok = app.RunBatchCommand(step.command, step.argument.c_str(), nullptr);
            EXPECT_EQ(app.GetBatchErrorNumber(), step.number) << step.command << " " << step.argument;
            EXPECT_EQ(ok, step.number == 0 ? 1 : 0) << step.command << " " << step.argument;
        }
    }
    // The saved strategy opened again, ready for Find.
    void SaveAndReopen() {
        // The strategy has to be closed before it is opened again, so that what Find returns
        // afterwards comes from the file and not from the objects the commands built.
        app.CloseBatchStrategy();
        ASSERT_NE(Reopen(), nullptr);
    }
    // The kind goes into the fourth of the mask's five words, and the same name under another kind
    // is not what is asked for. The caller owns the result, which is null when nothing is found;
    // the check on "Good" relies on that.
    template <class T> std::unique_ptr<T> Find(const std::string& name, uint32_t kind) {
        std::unique_ptr<NxLumenItem> item;
        app.GetDataDude().FindItemByName(item, name, NxTypeMask(0, 0, 0, kind, 0), NxScopeStrategy, -1);
        return NxOwnedAs<T>(std::move(item));
    }
    // The representations of the owner, as (write capability) in list order.
    std::vector<int> Records(int ownerId, uint32_t kind) {
        // Stays empty both when the strategy has no list at all and when the owner has no record
        // in it.
        std::vector<int> writes;
        if (NxPublicAccessRepresentationList* list = app.GetStrategyDoc()->GetPublicAccessList())
            list->VisitOwnedBy(ownerId, NxTypeMask(0, 0, 0, kind, 0),
                               [&](const NxPublicAccessRepresentation& record) {
                                   writes.push_back(record.m_bWriteCapability);
                                   return 1;
                               });
        return writes;
    }
};

TEST(BatchKeywords, Tables) {
    EXPECT_EQ(ParseVariableTypeKeyword("int32_var"), 0x8);
    // The pointer form has the top bit set, so as an int32_t it is negative; the cast gives both
    // sides of the comparison the same signed type.
    EXPECT_EQ(ParseVariableTypeKeyword("STR_TBL_PTR"), static_cast<int32_t>(0x80000800u));
    // The type parser reports no match with 0, while the two parsers below report it with -1, so a
    // caller's failure test cannot be shared between them.
    EXPECT_EQ(ParseVariableTypeKeyword(""), 0);
    EXPECT_EQ(ParseVariableTypeKeyword(" INT32_VAR"), 0) << "not trimmed";
    // Unlike the type keyword, the init kind is accepted with blanks and tabs around it. Both
    // ignore case.
    EXPECT_EQ(ParseInitKindKeyword(" \tpersistent "), 4);
    EXPECT_EQ(ParseInitKindKeyword("On_Run"), 1);
    EXPECT_EQ(ParseInitKindKeyword(""), -1);
    EXPECT_EQ(ParsePointKindKeyword(""), -1);
    EXPECT_EQ(ParsePointKindKeyword("dig_out"), 0x10000000);
    EXPECT_EQ(ParsePointKindKeyword("ANA_IN"), 1);
}

// The order of the steps is part of the test. The second Count is refused only because the first
// was added, and "NOPE;9bad" gives 11 where "NOPE;Good" gives 12, so a bad name is reported ahead
// of an unknown type. Powerup and Repeat are refused with 11 although no step adds them. Every
// step that names "Good" must fail, which the last check of the test depends on.
TEST_F(BatchCommandsFixture, AddVariableNumbersAndTheItemsSaved) {
    OpenForCommands();
    const std::string longText(128, 'd');
    // The limits are tried from both sides. "abc" is refused with a string length of 2 and taken
    // with 3, and lengths 0 and 1025 are refused too. A table may have 1000000 elements but not
    // 1000001 or -1, and a string table given a length of 10 but no element count fails with 16.
    RunSteps({
        {"/AV", "INT32_VAR;Count;\"\";ON_RUN;0", 0},
        {"/av", "INT32_VAR;Count;\"\";ON_RUN;0", 11},
        {"/av", "INT32_VAR;Powerup;\"\";ON_RUN;0", 11},
        {"/av", "INT32_VAR;9bad;\"\";ON_RUN;0", 11},
        {"/av", "INT32_VAR;Repeat;\"\";ON_RUN;0", 11},
        {"/av", "INT32_VAR;" + std::string(51, 'N') + ";\"\";ON_RUN;0", 11}, // over 50 characters
        {"/av", "INT32_VAR;" + std::string(50, 'N') + ";\"\";ON_RUN;0", 0},
        {"/av", "NOPE;Good;\"\";ON_RUN;0", 12},
        {"/av", "NOPE;9bad;\"\";ON_RUN;0", 11},
        {"/av", ";Good;\"\";ON_RUN;0", 10},
        {"/av", "INT32_VAR_PTR;Good;\"\";ON_RUN;0", 10},
        {"/av", "INT32_VAR;Good; ;ON_RUN;0", 12},
        {"/av", "INT32_VAR;Good;" + longText + ";ON_RUN;0", 12},
        {"/av", "INT32_VAR;Good;\"\";SOON;0", 13},
        {"/av", "INT32_VAR;Good;\"\";ON_RUN;", 14},
        {"/av", "STR_VAR;S2;\"\";ON_RUN;\"abc\";2", 15},
        {"/av", "STR_VAR;S3;\"\";ON_RUN;\"abc\";3", 0},
        {"/av", "STR_VAR;S0;\"\";ON_RUN;\"\";0", 15},
        {"/av", "STR_VAR;S9;\"\";ON_RUN;x;1025", 15},
        {"/av", "STR_TBL;St;\"\";ON_RUN;\"a\";10", 16},
        {"/av", "STR_TBL;St;\"a table\";ON_DOWNLOAD;\"a\";10;5", 0},
        {"/av", "INT32_TBL;Big;\"\";ON_RUN;7;1000000", 0},
        {"/av", "INT32_TBL;Bigger;\"\";ON_RUN;7;1000001", 16},
        {"/av", "INT32_TBL;Negative;\"\";ON_RUN;7;-1", 16},
        {"/av", "DNTMR_VAR;Down;\"d\";ON_DOWNLOAD;5", 0},
        {"/av", "UPTMR_VAR;Up;\"u\"", 0},
        {"/av", "INT32_VAR;Kept;\"\";PERSISTENT;3", 0},
        {"/av", "FLOAT_VAR;Level;\"tank level\";ON_DOWNLOAD;2.5", 0},
    });
    SaveAndReopen();

    auto count = Find<NxIntegerVariable>("Count", kInteger32Variable);
    ASSERT_NE(count, nullptr);
    // An empty quoted description is stored as a single blank, not as an empty text.
    EXPECT_EQ(count->GetDescription(), " ");
    EXPECT_EQ(count->GetInitKind(), NxInitKind::OnRun);
    EXPECT_EQ(count->GetInitializeValue(), 0);
    auto text = Find<NxStringVariable>("S3", kStringVariable);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetMaxStringLength(), 3);
    // The quotes around the value in the command are not part of the value. Data and length are
    // read together, so extra characters would show.
    EXPECT_EQ(std::string(text->GetInitializeValue().GetData(), text->GetInitializeValue().GetLength()),
              "abc");
    auto table = Find<NxStringTable>("St", kStringTable);
    ASSERT_NE(table, nullptr);
    // Of the two numbers that end the STR_TBL command, 10 is the string length and 5 the number of
    // elements.
    EXPECT_EQ(table->GetNumberOfElements(), 5u);
    EXPECT_EQ(table->GetMaxStringLength(), 10);
    EXPECT_EQ(table->GetDescription(), "a table");
    auto big = Find<NxIntegerTable>("Big", kInteger32Table);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->GetNumberOfElements(), 1000000u);
    auto down = Find<NxTimerVariable>("Down", kDownTimerVariable);
    ASSERT_NE(down, nullptr);
    // The command said ON_DOWNLOAD, yet the timer comes back as OnRun, so a timer does not keep
    // the init kind it was given. "Up" was accepted without any init fields.
    EXPECT_EQ(down->GetInitKind(), NxInitKind::OnRun);
    auto up = Find<NxTimerVariable>("Up", kUpTimerVariable);
    ASSERT_NE(up, nullptr);
    // The whole mask is compared, so a stray bit in any of its words would fail here.
    EXPECT_EQ(up->GetTypeMask(), NxTypeMask(0, 0, 0, kUpTimerVariable, 0));
    auto kept = Find<NxIntegerVariable>("Kept", kInteger32Variable);
    ASSERT_NE(kept, nullptr);
    // PERSISTENT decides the variable's scope as well as its init kind, and both must survive the
    // save.
    EXPECT_EQ(kept->GetScope(), NxVariableScope::GlobalPersistent);
    EXPECT_EQ(kept->GetInitKind(), NxInitKind::Persistent);
    auto level = Find<NxFloatVariable>("Level", kFloatVariable);
    ASSERT_NE(level, nullptr);
    EXPECT_FLOAT_EQ(level->GetInitializeValue(), 2.5f);
    // Four of the refused commands would have made an INT32_VAR of this name; none may leave an
    // item behind.
    EXPECT_EQ(Find<NxLumenVariable>("Good", kInteger32Variable), nullptr);
}

// Each variable takes its own path. Count is set to read twice, raised to read and write, then set
// to read again. Tbl and Other get both and lose write. Dt is a down timer: naming it as an up
// timer gives 81, asking for write 82 and clearing write 84, while read alone is accepted.
// "CMHDL_VAR;9bad" gives 11 and not 85, so the name is checked before that type is refused.
TEST_F(BatchCommandsFixture, VariablePublicAccess) {
    OpenForCommands();
    RunSteps({
        {"/av", "INT32_VAR;Count;\"\";ON_RUN;0", 0},
        {"/av", "INT32_TBL;Tbl;\"\";ON_RUN;0;10", 0},
        {"/av", "DNTMR_VAR;Dt;\"\"", 0},
        {"/av", "FLOAT_VAR;Level;\"\";ON_RUN;1", 0},
        {"/av", "FLOAT_VAR;Other;\"\";ON_RUN;1", 0},
        {"/pasvr", "INT32_VAR;Count", 0},
        {"/pasvr", "INT32_VAR;Count", 0},
        {"/pasvrw", "INT32_VAR;Count", 0},
        {"/pasvr", "INT32_VAR;Count", 0},
        {"/pasvrw", "INT32_TBL;Tbl", 0},
        {"/pacvw", "INT32_TBL;Tbl", 0},
        {"/pasvrw", "UPTMR_VAR;Dt", 81},
        {"/pasvrw", "DNTMR_VAR;Dt", 82},
        {"/pacvw", "DNTMR_VAR;Dt", 84},
        {"/pasvr", "DNTMR_VAR;Dt", 0},
        {"/pasvr", "CMHDL_VAR;Good", 85},
        {"/pasvr", "CMHDL_VAR;9bad", 11},
        {"/pasvr", "FLOAT_VAR;Missing", 80},
        {"/pasvr", "INT32_VAR_PTR;Count", 10},
        {"/pasvrw", "float_var;Level", 0},
        {"/pasvrw", "FLOAT_VAR;Other", 0},
        {"/pacvw", "FLOAT_VAR;Other", 0},
    });
    SaveAndReopen();

    auto count = Find<NxIntegerVariable>("Count", kInteger32Variable);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->IsPublicAccessRead(), 1);
    // The last command on Count was the read-only one, yet the write capability stays 1. Four
    // commands on the same variable still leave a single record.
    EXPECT_EQ(Records(count->GetId(), kInteger32Variable), std::vector<int>{1})
        << "one record, never lowered";
    auto table = Find<NxIntegerTable>("Tbl", kInteger32Table);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->IsPublicAccessRead(), 1);
    // Clearing write keeps the record and sets its capability to 0, so the table can still be
    // read.
    EXPECT_EQ(Records(table->GetId(), kInteger32Table), std::vector<int>{0});
    EXPECT_EQ(Find<NxTimerVariable>("Dt", kDownTimerVariable)->IsPublicAccessRead(), 1);
    auto level = Find<NxFloatVariable>("Level", kFloatVariable);
    // A sum of 2 stands for read and write both being set. Level was named with a lower-case type
    // keyword, which is accepted.
    EXPECT_EQ(level->IsPublicAccessRead() + level->IsPublicAccessWrite(), 2);
    auto other = Find<NxFloatVariable>("Other", kFloatVariable);
    EXPECT_EQ(other->IsPublicAccessRead(), 1);
    EXPECT_EQ(other->IsPublicAccessWrite(), 0);

    // Clearing read and write removes every record of the owner and its read flag.
    app.SetBatchMode(1);
    // Tbl enters with a read-only record and Count with a read and write one, so the command is
    // tried on both.
    RunSteps({{"/pacvrw", "INT32_TBL;Tbl", 0}, {"/pacvrw", "INT32_VAR;Count", 0}});
    SaveAndReopen();
    // The table found earlier dates from before this second save, so it has to be looked up again.
    table = Find<NxIntegerTable>("Tbl", kInteger32Table);
    EXPECT_EQ(table->IsPublicAccessRead(), 0);
    EXPECT_TRUE(Records(table->GetId(), kInteger32Table).empty());
    EXPECT_TRUE(
        Records(Find<NxIntegerVariable>("Count", kInteger32Variable)->GetId(), kInteger32Variable).empty());
}

} // namespace
