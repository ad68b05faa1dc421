// An interrupted save leaves a strategy that opens as it was before the save or as the save
// made it, never a mix of both. Each row of SaveSweepRows.h is saved by a child program
// (fakes/savesweep) that is ended, or whose step fails, at each file step of the save in
// turn (counted, not timed); the strategy is then opened here and looked at.

#include "strategy/SaveSweepRows.h"
#include "strategy/StrategyLifecycleTestSupport.h"

#include "fakes/NxTestRowName.h"

#include <QFileInfo>
#include <QProcess>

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

// The child program is built beside the test program.
QString ChildProgram() {
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget())
        .dir()
        .filePath(QStringLiteral("zel-save-sweep-child"));
}

class SaveSweepTest : public lifecycle_test::LifecycleFixture,
                      public ::testing::WithParamInterface<SweepCase> {
protected:
    // The strategy before the save: Tank with its Powerup chart open (and what the row
    // prepares), saved and closed; a copy of its folder starts every run.
    void MakeOldStrategy(const Row& row) {
        CStrategyDoc* strategy = CreateStrategy();
        ASSERT_NE(strategy, nullptr);
        if (row.prepare) {
            row.prepare(app, *strategy);
            ASSERT_EQ(strategy->SaveStrategy(), 1);
        }
        strategy->OnCloseDocument();
        CopyFiles(m_dir.path(), m_old.path());
    }
    void RestoreOldStrategy() {
        const QDir folder(m_dir.path());
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::remove(folder.filePath(name))) << name.toStdString();
        CopyFiles(m_old.path(), m_dir.path());
    }
    static void CopyFiles(const QString& from, const QString& to) {
        for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)))
                << name.toStdString();
    }
    // Runs the child; its exit code.
    int RunChild(const Row& row, bool kill, int step) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(ChildProgram(), {QString::fromUtf8(row.name), m_dir.path(),
                                     QString::fromUtf8(kill ? "kill" : "fail"), QString::number(step)});
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit)
            return -1;
        return child.exitCode();
    }
    // The sibling files a save writes before it replaces the old ones.
    QStringList Siblings() const {
        return QDir(m_dir.path())
            .entryList({QStringLiteral("*.$cht"), QStringLiteral("*.$inf")}, QDir::Files);
    }

    QTemporaryDir m_old;
};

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
        const int code = RunChild(row, sweep.kill, step);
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
