// An interrupted save leaves a strategy that opens as it was before the save or as the save
// made it, never a mix of both. Each row of SaveSweepRows.h is saved by a child program
// (fakes/savesweep) that is ended, or whose step fails, at each file step of the save in
// turn (counted, not timed); the strategy is then opened here and looked at.

#include "strategy/SaveSweepFixture.h"

#include "fakes/NxTestRowName.h"

#include <gtest/gtest.h>

namespace {

using namespace save_sweep;

struct SweepCase {
    const char* what;
    const Row* row;
    bool kill; // the child is ended at the step; otherwise the step fails
};

void PrintTo(const SweepCase& sweep, std::ostream* out) {
    *out << sweep.what;
}

const SweepCase kSweeps[] = {
    {"chart save killed", &kChartSave, true},
    {"chart save failing", &kChartSave, false},
    {"chart save of changed records killed", &kChartSaveOfChangedRecords, true},
    {"chart save of changed records failing", &kChartSaveOfChangedRecords, false},
    {"strategy save killed", &kStrategySave, true},
    {"strategy save failing", &kStrategySave, false},
};

class SaveSweepTest : public SaveSweepFixture, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(SaveSweepTest, EveryStepOfTheSaveLeavesTheStrategyOldOrNew) {
    const SweepCase& sweep = GetParam();
    const Row& row = *sweep.row;
    ASSERT_TRUE(QFileInfo::exists(ChildProgram())) << ChildProgram().toStdString();
    MakeOldStrategy(row);
    int oldSeen = 0;
    int newSeen = 0;
    for (int step = 1;; ++step) {
        ASSERT_LT(step, 100) << "the save has no last step";
        SCOPED_TRACE("step " + std::to_string(step));
        RestoreOldStrategy();
        const int code = RunChild(row, sweep.kill ? "kill" : "fail", step);
        ASSERT_TRUE(code == kKilled || (code >= kAnswered && code < kAnswered + 16)) << "exit code " << code;
        const bool killed = code == kKilled;
        const int outcome = killed ? 0 : code - kAnswered;
        const bool reached = killed || (outcome & kStepReached) != 0;
        const bool saved = !killed && (outcome & kSaved) != 0;
        if (!killed) {
            EXPECT_EQ(saved, (outcome & kModified) == 0)
                << "unmodified exactly when the save answered success";
            if (!saved) {
                EXPECT_NE(outcome & kMessage, 0) << "a failed save says so";
            }
        }

        const size_t messages = app.m_Messages.Count();
        CStrategyDoc* strategy = Open(Path("Tank.idb"));
        ASSERT_NE(strategy, nullptr) << (app.m_Messages.Count() ? app.m_Messages.Last().text : "");
        EXPECT_EQ(app.m_Messages.Count(), messages) << app.m_Messages.Last().text;
        const auto [fileIsNew, databaseIsNew] = row.shows(app, *strategy);
        EXPECT_EQ(fileIsNew, databaseIsNew) << "the file part is " << (fileIsNew ? "new" : "old")
                                            << ", the database part " << (databaseIsNew ? "new" : "old");
        if (saved) {
            EXPECT_TRUE(fileIsNew && databaseIsNew) << "the save answered success";
        }
        EXPECT_TRUE(Siblings().isEmpty()) << Siblings().join(' ').toStdString();
        ++(fileIsNew ? newSeen : oldSeen);
        strategy->OnCloseDocument();
        if (!reached)
            break; // the save ran to its end before the step: every step was tried
    }
    EXPECT_GT(oldSeen, 0) << "no step left the old strategy";
    EXPECT_GT(newSeen, 0) << "no step left the new strategy";
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveSweepTest, ::testing::ValuesIn(kSweeps), NxTestRowName());

} // namespace
