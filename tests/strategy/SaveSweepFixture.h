#pragma once
// The parent's side of the save sweeps: a strategy saved and closed in the test folder, a copy
// of it that starts every run of the child program (fakes/savesweep), and the child run.

#include "strategy/SaveSweepRows.h"
#include "strategy/StrategyLifecycleTestSupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace save_sweep {

// A program built beside the test program.
inline QString BesideTestProgram(const char* name) {
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget())
        .dir()
        .filePath(QString::fromUtf8(name));
}

inline QString ChildProgram() {
    return BesideTestProgram("zel-save-sweep-child");
}

// What sqlite3's own check says of the database file ("ok" when it is sound).
inline std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string answer = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        answer = "cannot check";
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW)
            answer = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return answer;
}

class SaveSweepFixture : public lifecycle_test::LifecycleFixture {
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
    // Runs the child in the mode; its exit code, and what it printed where asked.
    int RunChild(const Row& row, const char* mode, int step,
                 const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                 std::string* printed = nullptr) {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(printed ? QProcess::ForwardedErrorChannel : QProcess::ForwardedChannels);
        child.start(ChildProgram(), {QString::fromUtf8(row.name), m_dir.path(), QString::fromUtf8(mode),
                                     QString::number(step)});
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit)
            return -1;
        if (printed)
            *printed = child.readAllStandardOutput().toStdString();
        return child.exitCode();
    }
    // The sibling files a save writes before it replaces the old ones.
    QStringList Siblings() const {
        return QDir(m_dir.path())
            .entryList({QStringLiteral("*.$cht"), QStringLiteral("*.$inf")}, QDir::Files);
    }

    QTemporaryDir m_old;
};

} // namespace save_sweep
