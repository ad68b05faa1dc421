/*
 * Checks the lock file that keeps a second copy of the program off the same data, and the
 * replacing of a file by a sibling. Open takes the lock and empties the file, Write then puts in
 * the text, and Close, the destructor or an Open of another name releases it. The file itself
 * stays on disk, so what counts is the lock held on it and not its existence. Each test works in a
 * temporary folder of its own.
 */
#include "platform/system/NxFileLock.h"
#include "fakes/NxTestFileBytes.h"
#include "platform/system/NxFaultSim.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class NxFileLockTest : public ::testing::Test {
protected:
    std::string PathOf(const char* name) const { return QDir(m_dir.path()).filePath(name).toStdString(); }
    QTemporaryDir m_dir;
};

TEST_F(NxFileLockTest, TakenLockHoldsItsTextAndStaysOnDisk) {
    struct Case {
        const char* name;
        std::string_view text;
        size_t size;
    };
    // The sizes are written out beside the texts, so a change to one of the constants does not
    // pass unnoticed.
    const Case cases[] = {
        {"strategy", NxFileLock::kStrategyText, 31},
        {"new subroutine", NxFileLock::kNewSubroutineText, 33},
        {"opened subroutine", NxFileLock::kOpenSubroutineText, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same name in each round, so the second and third rounds start with the file the
        // round before left.
        const std::string path = PathOf("Tank.lidb");
        {
            NxFileLock lock;
            ASSERT_EQ(lock.Open(path), NxFileLock::none);
            EXPECT_TRUE(lock.IsOpen());
            ASSERT_TRUE(lock.Write(c.text));
            EXPECT_EQ(ReadBytes(path).size(), c.size);
            EXPECT_EQ(ReadBytes(path), std::string(c.text));
        }
        // Released by the destructor, never deleted: the next round takes the leftover file.
        EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
    }
}

TEST_F(NxFileLockTest, HeldLockRefusesASecondOpenAndKeepsItsText) {
    const std::string path = PathOf("Tank.lidb");
    NxFileLock first;
    ASSERT_EQ(first.Open(path), NxFileLock::none);
    ASSERT_TRUE(first.Write(NxFileLock::kStrategyText));

    // One process plays both copies of the program: the lock is per open file description.
    NxFileLock second;
    EXPECT_EQ(second.Open(path), NxFileLock::sharingViolation);
    EXPECT_FALSE(second.IsOpen());
    // Without an open file Write returns false, and the text of the holder stays as it is.
    EXPECT_FALSE(second.Write("x"));
    EXPECT_EQ(ReadBytes(path), std::string(NxFileLock::kStrategyText));

    first.Close();
    EXPECT_EQ(second.Open(path), NxFileLock::none);
}

TEST_F(NxFileLockTest, LeftoverLockIsTakenAndEmptied) {
    const std::string path = PathOf("Tank.lidb");
    // Longer than the new text, so a file that was overwritten without being emptied would show
    // its old tail.
    WriteBytes(path, "left behind by an earlier run, longer than the new text\n");
    NxFileLock lock;
    ASSERT_EQ(lock.Open(path), NxFileLock::none);
    // Taking without writing (the lock of a new name after a save-as) leaves it empty.
    EXPECT_EQ(ReadBytes(path), "");
    ASSERT_TRUE(lock.Write(NxFileLock::kStrategyText));
    EXPECT_EQ(ReadBytes(path), std::string(NxFileLock::kStrategyText));

    // Taking another name releases the first lock.
    ASSERT_EQ(lock.Open(PathOf("Other.lidb")), NxFileLock::none);
    // A second lock object proves the release: it could not open the path while the first still
    // held it.
    NxFileLock again;
    EXPECT_EQ(again.Open(path), NxFileLock::none);
}

TEST_F(NxFileLockTest, LinkInTheLocksPlaceIsReplacedNeverWrittenThrough) {
    struct Case {
        const char* name;
        bool targetExists;
        bool hardLink;
    };
    const Case cases[] = {{"link to a file", true, false},
                          {"dangling link", false, false},
                          {"hard link to a file", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = PathOf("elsewhere.txt");
        // Clears what the round before left. Removing the lock path below takes away the link
        // itself, not the file it points to.
        QFile::remove(QString::fromStdString(target));
        if (c.targetExists)
            WriteBytes(target, "somebody else's file\n");
        const QString lockPath = QString::fromStdString(PathOf("Tank.lidb"));
        QFile::remove(lockPath);
        if (c.hardLink)
            ASSERT_EQ(::link(target.c_str(), lockPath.toLocal8Bit().constData()), 0);
        else
            ASSERT_TRUE(QFile::link(QString::fromStdString(target), lockPath));

        NxFileLock lock;
        ASSERT_EQ(lock.Open(lockPath.toStdString()), NxFileLock::none);
        ASSERT_TRUE(lock.Write(NxFileLock::kStrategyText));
        // A hard link never counts as a symbolic one, so for that row the proof is the untouched
        // target checked below.
        EXPECT_FALSE(QFileInfo(lockPath).isSymLink());
        EXPECT_EQ(ReadBytes(lockPath.toStdString()), std::string(NxFileLock::kStrategyText));
        // ReadBytes gives "<missing>" for a file that is not there. The dangling link expects
        // this, since writing through it would have created the target.
        EXPECT_EQ(ReadBytes(target), c.targetExists ? "somebody else's file\n" : "<missing>");
    }
}

TEST_F(NxFileLockTest, SomethingNotAPlainFileIsRefusedWithoutBlocking) {
    // A pipe in the lock's place: opened for writing with no reader it would block the open.
    const std::string path = PathOf("Tank.lidb");
    ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
    NxFileLock lock;
    EXPECT_NE(lock.Open(path), NxFileLock::none);
    EXPECT_FALSE(lock.IsOpen());
}

TEST_F(NxFileLockTest, RefusedOpensGiveTheirCause) {
    {
        // Only the creation step is made to fail, and only inside this block, so the open after it
        // meets the real file system.
        NxFaultScope denied([](NxFault fault, const QString&) { return fault == NxFault::fileCreate; });
        NxFileLock lock;
        EXPECT_EQ(lock.Open(PathOf("Tank.lidb")), NxFileLock::accessDenied);
        EXPECT_FALSE(lock.IsOpen());
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(PathOf("Tank.lidb"))));
    NxFileLock lock;
    // The folder does not exist, which gives a cause of its own, apart from a refused access.
    EXPECT_EQ(lock.Open(PathOf("missing/Tank.lidb")), NxFileLock::badPath);
}

TEST_F(NxFileLockTest, SiblingReplacesTargetOnlyWhenTheReplaceSucceeds) {
    const std::string target = PathOf("Main.cht");
    const std::string temporary = PathOf("Main.$cht");
    WriteBytes(target, "old");
    WriteBytes(temporary, "new");
    {
        // Fails the final replacing step. Both files must keep their contents, so the new text is
        // not lost and the call can be repeated, as it is below.
        NxFaultScope refused([](NxFault fault, const QString&) { return fault == NxFault::fileCommit; });
        EXPECT_FALSE(NxReplaceFileWithSibling(temporary, target));
    }
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_EQ(ReadBytes(temporary), "new");

    EXPECT_TRUE(NxReplaceFileWithSibling(temporary, target));
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(temporary)));

    // A missing sibling (its write failed) is reported and the target stays.
    EXPECT_FALSE(NxReplaceFileWithSibling(temporary, target));
    EXPECT_EQ(ReadBytes(target), "new");
}

} // namespace
