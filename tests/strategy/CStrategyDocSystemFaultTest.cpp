// A save whose real system calls fail, below every buffer of Qt and sqlite3. The fault shim
// (fakes/faultshim), preloaded into the save sweep's child program (fakes/savesweep), fails the
// Nth write, pwrite64, fdatasync or unlink on a file of the strategy folder, for every N the
// save reaches; or it lets the folder's files fill a small file system. A save that answers
// failure says so and leaves the old strategy; one that answers success leaves the new one; the
// tag database passes sqlite3's integrity check after every run; the user's settings file,
// written silently, is never left half written.

#include "strategy/SaveSweepFixture.h"

#include "fakes/NxTestRowName.h"
#include "platform/settings/Settings.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace save_sweep;

// The shim is not built beside a sanitizer's runtime, which must come first among the
// libraries a program loads.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kShimBuilt = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kShimBuilt = false;
#else
constexpr bool kShimBuilt = true;
#endif
#else
constexpr bool kShimBuilt = true;
#endif

QString Shim() {
    return BesideTestProgram("zel-fault-shim.so");
}

class SystemFaultFixture : public SaveSweepFixture {
protected:
    void SetUp() override {
        if (!kShimBuilt)
            GTEST_SKIP() << "the fault shim is not built with a sanitizer";
        ASSERT_TRUE(QFileInfo::exists(ChildProgram())) << ChildProgram().toStdString();
        ASSERT_TRUE(QFileInfo::exists(Shim())) << Shim().toStdString();
    }
    QProcessEnvironment ShimEnvironment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LD_PRELOAD"), Shim());
        environment.insert(QStringLiteral("ZEL_FAULT_FOLDER"), QFileInfo(m_dir.path()).canonicalFilePath());
        return environment;
    }
    // The strategy the row saved, opened and looked at: whether its file part and its database
    // part are new. A strategy saved under a new name and not there reads as old.
    std::pair<bool, bool> Reopen(const Row& row) {
        if (!QFileInfo::exists(QString::fromStdString(Path(row.saved))))
            return {false, false};
        const size_t messages = app.m_Messages.Count();
        CStrategyDoc* strategy = Open(Path(row.saved));
        EXPECT_NE(strategy, nullptr) << (app.m_Messages.Count() ? app.m_Messages.Last().text : "");
        if (!strategy)
            return {false, false};
        EXPECT_EQ(app.m_Messages.Count(), messages) << app.m_Messages.Last().text;
        const std::pair<bool, bool> shows = row.shows(app, *strategy);
        EXPECT_EQ(shows.first, shows.second) << "the file part is " << (shows.first ? "new" : "old")
                                             << ", the database part " << (shows.second ? "new" : "old");
        EXPECT_TRUE(Siblings().isEmpty()) << Siblings().join(' ').toStdString();
        strategy->OnCloseDocument();
        EXPECT_EQ(IntegrityCheck(Path(row.saved)), "ok");
        return shows;
    }
};

struct CallSweep {
    const char* what;
    const Row* row;
    const char* call;
};

void PrintTo(const CallSweep& sweep, std::ostream* out) {
    *out << sweep.what;
}

const CallSweep kCallSweeps[] = {
    {"chart save write", &kChartSave, "write"},
    {"chart save pwrite64", &kChartSave, "pwrite64"},
    {"chart save fdatasync", &kChartSave, "fdatasync"},
    {"chart save unlink", &kChartSave, "unlink"},
    {"strategy save write", &kStrategySave, "write"},
    {"strategy save pwrite64", &kStrategySave, "pwrite64"},
    {"strategy save fdatasync", &kStrategySave, "fdatasync"},
    {"strategy save unlink", &kStrategySave, "unlink"},
    {"save as write", &kStrategySaveAs, "write"},
    {"save as pwrite64", &kStrategySaveAs, "pwrite64"},
    {"save as fdatasync", &kStrategySaveAs, "fdatasync"},
    {"save as unlink", &kStrategySaveAs, "unlink"},
    {"close write", &kStrategyClose, "write"},
    {"close pwrite64", &kStrategyClose, "pwrite64"},
    {"close fdatasync", &kStrategyClose, "fdatasync"},
    {"close unlink", &kStrategyClose, "unlink"},
};

class SystemCallSweepTest : public SystemFaultFixture, public ::testing::WithParamInterface<CallSweep> {};

TEST_P(SystemCallSweepTest, EachFailingCallLeavesTheOldStrategyAndSaysSo) {
    const CallSweep& sweep = GetParam();
    const Row& row = *sweep.row;
    MakeOldStrategy(row);
    QProcessEnvironment environment = ShimEnvironment();
    environment.insert(QStringLiteral("ZEL_FAULT_CALL"), QString::fromUtf8(sweep.call));
    int failedSaves = 0;
    for (int nth = 1;; ++nth) {
        ASSERT_LT(nth, 400) << "the save has no last call";
        SCOPED_TRACE(std::string(sweep.call) + " " + std::to_string(nth));
        RestoreOldStrategy();
        environment.insert(QStringLiteral("ZEL_FAULT_NTH"), QString::number(nth));
        const int code = RunChild(row, "shim", 1, environment);
        ASSERT_TRUE(code >= kAnswered && code < kAnswered + 16) << "exit code " << code;
        const int outcome = code - kAnswered;
        const bool saved = (outcome & kSaved) != 0;
        EXPECT_EQ(saved, (outcome & kModified) == 0) << "unmodified exactly when the save answered success";
        if (!saved) {
            EXPECT_NE(outcome & kMessage, 0) << "a failed save says so";
            ++failedSaves;
        }
        const auto [fileIsNew, databaseIsNew] = Reopen(row);
        if (saved) {
            EXPECT_TRUE(fileIsNew && databaseIsNew) << "the save answered success";
        } else if (std::string(row.saved) == "Tank.idb") {
            EXPECT_FALSE(fileIsNew || databaseIsNew) << "the save answered failure";
        }
        const QString settings = QDir(m_dir.path()).filePath(QStringLiteral("settings.ini"));
        if (QFileInfo::exists(settings)) {
            EXPECT_TRUE(Settings(settings).LoadErrors().empty()) << "the settings file is whole";
        }
        if ((outcome & kStepReached) == 0)
            break; // the save made fewer such calls: every one was failed once
    }
    EXPECT_GT(failedSaves, 0) << "no call of the save failed it";
}

INSTANTIATE_TEST_SUITE_P(Saves, SystemCallSweepTest, ::testing::ValuesIn(kCallSweeps), NxTestRowName());

// A file system that fills during the save and has room again after it, in one session: the
// first save fails and leaves the old strategy, the second writes the new one whole. The room
// grows page by page from what the old strategy takes to what the new one needs.
TEST_F(SystemFaultFixture, ASaveOnAFillingDiskFailsWholeAndTheNextSaveAfterSpaceIsFreedSucceeds) {
    const Row& row = kStrategySaveOfMany;
    MakeOldStrategy(row);
    qint64 oldBytes = 0;
    for (const QFileInfo& file : QDir(m_old.path()).entryInfoList(QDir::Files | QDir::Hidden))
        oldBytes += file.size();
    const QString first = m_dir.path() + QStringLiteral(".first");
    int failedFirst = 0;
    for (qint64 room = 0;; room += 4096) {
        ASSERT_LT(room, 1024 * 1024) << "the save never fits";
        SCOPED_TRACE("room " + std::to_string(room));
        RestoreOldStrategy();
        QDir(first).removeRecursively();
        QProcessEnvironment environment = ShimEnvironment();
        environment.insert(QStringLiteral("ZEL_FAULT_SPACE"), QString::number(oldBytes + room));
        std::string printed;
        ASSERT_EQ(RunChild(row, "fill", 1, environment, &printed), kAnswered);
        std::istringstream words(printed);
        std::string firstWord;
        std::string secondWord;
        int firstOutcome = 0;
        int secondOutcome = 0;
        ASSERT_TRUE(words >> firstWord >> firstOutcome >> secondWord >> secondOutcome) << printed;
        EXPECT_EQ(secondOutcome & (kSaved | kModified), kSaved) << "the save after space was freed";
        const bool firstSaved = (firstOutcome & kSaved) != 0;
        if (!firstSaved) {
            EXPECT_NE(firstOutcome & kMessage, 0) << "a failed save says so";
            ++failedFirst;
        }

        // After the second save: the new strategy.
        const auto [secondFile, secondDatabase] = Reopen(row);
        EXPECT_TRUE(secondFile && secondDatabase) << "after the second save";

        // As the first save left it (the child's copy): the old strategy, unless that save
        // answered success.
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::remove(QDir(m_dir.path()).filePath(name)));
        CopyFiles(first, m_dir.path());
        const auto [firstFile, firstDatabase] = Reopen(row);
        EXPECT_EQ(firstFile && firstDatabase, firstSaved) << "after the first save";
        QDir(first).removeRecursively();
        if (firstSaved)
            break;
    }
    EXPECT_GT(failedFirst, 0) << "the disk never filled during the save";
}

} // namespace
