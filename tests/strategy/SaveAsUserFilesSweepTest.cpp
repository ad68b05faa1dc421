// Save As into a folder where the user keeps files of the names it writes, ended or failing at
// each of its file steps in turn (the child program of fakes/savesweep, counted steps): no file
// of the user's is ever missing or cut short. Each is as the user left it or, once the tag
// database has been copied, the strategy's own file of that name; a copy set aside meanwhile
// holds the user's bytes under a name that says so, and a Save As that ends leaves none.

#include "strategy/SaveSweepFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace save_sweep;

struct UserFile {
    const char* name;
    const char* bytes;
    const char* strategysFile; // the strategy's file the Save As copies to this name; null: none
};

const UserFile kUserFiles[] = {
    {"new/Powerup.cht", "the user's chart", "Powerup.cht"},
    {"new/Pump.inf", "the user's settings", "Tank.inf"},
    {"new/readme.txt", "the user's notes", nullptr},
};

class SaveAsUserFilesSweepTest : public SaveSweepFixture {
protected:
    void PutUsersFiles() {
        QDir(QString::fromStdString(Path("new"))).removeRecursively();
        QDir(m_dir.path()).mkpath("new");
        for (const UserFile& file : kUserFiles)
            WriteBytes(Path(file.name), file.bytes);
    }
    // The files a Save As writes beside its targets (its copies, and the user's files it set
    // aside), below the new folder.
    std::vector<std::string> Beside() const {
        std::vector<std::string> found;
        for (const QString& name :
             QDir(QString::fromStdString(Path("new"))).entryList(QDir::Files | QDir::Hidden))
            if (name.endsWith(QStringLiteral(".~saveas")) ||
                name.endsWith(QStringLiteral(".~before-save-as")))
                found.push_back("new/" + name.toStdString());
        return found;
    }
};

TEST_F(SaveAsUserFilesSweepTest, EveryStepKeepsEachOfTheUsersFilesWholeOrTheStrategysCopy) {
    ASSERT_TRUE(QFileInfo::exists(ChildProgram())) << ChildProgram().toStdString();
    MakeOldStrategy(kSaveAsOverUsersFiles);
    for (const char* mode : {"kill", "fail"}) {
        int keptSeen = 0;
        int replacedSeen = 0;
        for (int step = 1;; ++step) {
            ASSERT_LT(step, 200) << "the Save As has no last step";
            SCOPED_TRACE(std::string(mode) + " at step " + std::to_string(step));
            RestoreOldStrategy();
            PutUsersFiles();
            const int code = RunChild(kSaveAsOverUsersFiles, mode, step);
            ASSERT_TRUE(code == kKilled || (code >= kAnswered && code < kAnswered + 16))
                << "exit code " << code;
            const bool killed = code == kKilled;
            const int outcome = killed ? 0 : code - kAnswered;

            const bool databaseCopied = QFileInfo::exists(QString::fromStdString(Path("new/Pump.idb")));
            for (const UserFile& file : kUserFiles) {
                const std::string bytes = ReadBytes(Path(file.name));
                const bool replaced = bytes != file.bytes;
                if (replaced) {
                    ASSERT_TRUE(file.strategysFile && databaseCopied) << file.name << " holds " << bytes;
                    EXPECT_EQ(bytes, ReadBytes(Path(file.strategysFile))) << file.name;
                }
                ++(replaced ? replacedSeen : keptSeen);
            }
            for (const std::string& beside : Beside()) {
                EXPECT_TRUE(killed) << beside << " is left behind";
                for (const UserFile& file : kUserFiles)
                    if (beside == std::string(file.name) + ".~before-save-as")
                        EXPECT_EQ(ReadBytes(Path(beside)), file.bytes) << beside;
            }
            if (!killed && !(outcome & kSaved))
                EXPECT_NE(outcome & kMessage, 0) << "a failed Save As says so";
            if (!killed && !(outcome & kStepReached))
                break; // the Save As ran to its end before the step: every step was tried
        }
        EXPECT_GT(keptSeen, 0) << mode;
        EXPECT_GT(replacedSeen, 0) << mode;
    }
}

} // namespace
