/*
 * Checks that a strategy document holds a lock file next to its strategy, so Plant.idb is guarded
 * by Plant.lidb, and that chart references can be folded into a subroutine's count and taken out
 * again. The lock tests share a fixture that points the document at a path in a temporary
 * directory. A second NxFileLock plays the competing holder, and injected faults make the file
 * layer refuse a create. Results are read back through return codes, recorded messages, the batch
 * result code and the bytes of the lock file.
 */
#include "StrategyTestSupport.h"
#include "fakes/NxTestFileBytes.h"

#include "core/BatchMessageService.h"
#include "instructions/NxSubroutineInfo.h"
#include "platform/system/NxFaultSim.h"
#include "platform/system/NxFileLock.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using strategy_test::StrategyTestApp;

class StrategyLockTest : public ::testing::Test {
protected:
    StrategyLockTest() { app.Document().SetStrategyPath(NxFileName(Path("Plant.idb"))); }
    std::string Path(const char* name) const { return QDir(m_dir.path()).filePath(name).toStdString(); }

    // Declared before the application, so it is destroyed after it: the directory is removed only
    // once the document is gone.
    QTemporaryDir m_dir;
    StrategyTestApp app;
};

TEST_F(StrategyLockTest, LeftoverLockIsTakenRewrittenAndKeptAfterRelease) {
    QFile leftover(QString::fromStdString(Path("Plant.lidb")));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    // This text is 42 bytes and the lock text is 31, so the comparison below also fails if the old
    // content is overwritten without being cut off.
    leftover.write("from an earlier run that did not end well\n");
    leftover.close();

    ASSERT_EQ(app.Document().TakeStrategyLock(1), 1);
    EXPECT_EQ(ReadBytes(Path("Plant.lidb")), "Zel Control Strategy Lock File\n");
    EXPECT_TRUE(app.Messages().Texts().empty());
    app.Document().ReleaseStrategyLock();
    EXPECT_EQ(ReadBytes(Path("Plant.lidb")).size(), 31u);
}

TEST_F(StrategyLockTest, RefusedLocksGiveTheirMessage) {
    const std::string idb = Path("Plant.idb");
    const std::string inUse = "File " + idb + " is already in use.";
    const std::string denied =
        "Cannot open " + idb + " most likely because \nthe directory is write protected.";
    struct Case {
        const char* name;
        bool held; // else the file layer refuses the create
        int opening;
        std::string message;
    };
    // A held lock gives the same message either way, but a refused create is reported as write
    // protection only when opening; at creation it too reads as already in use.
    const Case cases[] = {
        {"held at opening", true, 1, inUse},
        {"held at creation", true, 0, inUse},
        {"denied at opening", false, 1, denied},
        {"denied at creation", false, 0, inUse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NxFileLock other; // the lock of a second running copy
        if (c.held) {
            ASSERT_EQ(other.Open(Path("Plant.lidb")), NxFileLock::none);
        }
        // Refuses creates only in the cases without a holder, so each case has a single cause for
        // its refusal.
        NxFaultScope faults(
            [&](NxFault fault, const QString&) { return !c.held && fault == NxFault::fileCreate; });
        EXPECT_EQ(app.Document().TakeStrategyLock(c.opening), 0);
        ASSERT_FALSE(app.Messages().Texts().empty());
        // Messages pile up over the cases, so the newest is compared, and only as far as the
        // expected text reaches.
        EXPECT_EQ(app.Messages().Texts().back().substr(0, c.message.size()), c.message);
    }
}

TEST_F(StrategyLockTest, BatchRunsGetTheResultCodeAndNoMessage) {
    auto& batch = app.SetMessageService(std::make_unique<BatchMessageService>());
    app.SetBatchMode(1);
    NxFileLock other;
    ASSERT_EQ(other.Open(Path("Plant.lidb")), NxFileLock::none);
    EXPECT_EQ(app.Document().TakeStrategyLock(1), 0);
    EXPECT_EQ(app.GetBatchResultCode(), 72);
    EXPECT_EQ(batch.MessageCount(), 0u);

    // The other holder has to let go first, or the second attempt would end in 72 again and not
    // reach the refused create, which gives 73.
    other.Close();
    NxFaultScope faults([](NxFault fault, const QString&) { return fault == NxFault::fileCreate; });
    EXPECT_EQ(app.Document().TakeStrategyLock(1), 0);
    EXPECT_EQ(app.GetBatchResultCode(), 73);
}

TEST_F(StrategyLockTest, SaveAsHoldsAnEmptyLockOfTheNewNameAndFreesTheOld) {
    ASSERT_EQ(app.Document().TakeStrategyLock(1), 1);
    // The new path must be set before relocking, because RelockStrategy takes its lock name from
    // the document's current path.
    app.Document().SetStrategyPath(NxFileName(Path("Copy.idb")));
    ASSERT_EQ(app.Document().RelockStrategy(), 1);
    EXPECT_EQ(ReadBytes(Path("Copy.lidb")), "");
    NxFileLock probe;
    EXPECT_EQ(probe.Open(Path("Copy.lidb")), NxFileLock::sharingViolation);
    EXPECT_EQ(probe.Open(Path("Plant.lidb")), NxFileLock::none);
}

} // namespace

namespace {

TEST(StrategyChartSave, FoldedCountsAreTakenBackExactly) {
    StrategyTestApp app;
    auto entry = std::make_unique<NxSubroutineInfo>();
    entry->SetName("Fill Tank");
    entry->AddReference(-1); // the strategy's own
    entry->AddReference(3);  // two calls in chart 3, one in chart 4
    entry->AddReference(3);
    entry->AddReference(4);
    app.Document().GetIncludedSubroutines().Add(std::move(entry));
    NxSubroutineInfo& stored = *app.Document().GetIncludedSubroutines().GetAt(0);
    // Taken after all four references are added, so the checks measure only what folding changes:
    // chart 3 has two calls, giving own + 2 and then own again.
    const int own = stored.GetRefCount();

    app.Document().FoldChartReferenceCounts(3, 1);
    EXPECT_EQ(stored.GetRefCount(), own + 2);
    app.Document().FoldChartReferenceCounts(3, 0);
    EXPECT_EQ(stored.GetRefCount(), own);

    app.Document().DropChartReferences(3);
    ASSERT_EQ(stored.GetDocumentReferences().GetCount(), 1u);
    EXPECT_EQ(stored.GetDocumentReferences().GetAt(0)->GetId(), 4);
}

} // namespace
