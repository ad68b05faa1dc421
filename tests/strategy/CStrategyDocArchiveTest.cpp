/*
 * Runs archiving and Save As of a CStrategyDoc on real files in a temporary folder, then looks at
 * the zips, folders, messages and locks they leave. The archive tests start from FullStrategy;
 * ArchiveStrategy gathers the files in a staging folder, by default below TMPDIR, and the zip ends
 * up in the Archives folder beside the strategy. The Save As tests build a smaller strategy and
 * use fault scopes to make one step on one file fail. TMPDIR, batch mode and the message list last
 * through a test, so loops set or clear them for each case.
 */
#include "StrategyLifecycleTestSupport.h"

#include "core/BatchMessageService.h"
#include "database/NxControllerList.h"
#include "instructions/NxSubroutineInfo.h"
#include "io/discovery/NxControllerDefinitions.h"
#include "platform/settings/Settings.h"
#include "platform/system/NxFaultSim.h"
#include "platform/system/NxFileLock.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

using lifecycle_test::LifecycleFixture;

// Lists the names in a zip, where folder entries end with a slash. A set leaves the order of the
// entries out of the comparison. A zip that cannot be opened gives one marker name, which then
// shows up in the failed comparison.
std::set<std::string> ZipEntries(const std::string& path) {
    std::set<std::string> names;
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive)
        return {"<cannot open " + path + ">"};
    // The names belong to the open archive, so they are copied into the set before it is closed.
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        names.insert(zip_get_name(archive, i, 0));
    zip_close(archive);
    return names;
}

// Names below the folder that start with the staging folder's name.
std::vector<std::string> StagingFolders(const QString& folder) {
    std::vector<std::string> found;
    for (const QString& name : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        if (name.startsWith(QStringLiteral("~ZelControlArchiveTemp")))
            found.push_back(name.toStdString());
    return found;
}

class StrategyArchiveTest : public LifecycleFixture {
protected:
    // Points TMPDIR at a folder inside the test's own, where a staging folder left behind can be
    // found. The old value is read in the initializer, before the body replaces it.
    StrategyArchiveTest() : m_oldTemp(qgetenv("TMPDIR")) {
        QDir(m_dir.path()).mkpath("temp");
        qputenv("TMPDIR", Path("temp").c_str());
    }
    // The environment belongs to the whole process, so later tests would otherwise get a temporary
    // folder that no longer exists.
    ~StrategyArchiveTest() override { qputenv("TMPDIR", m_oldTemp); }

    // Tank with a subroutine (and its .ini), an engine with one file of each kind, a watch
    // window that exists and one that does not, and the tag database's text companion.
    CStrategyDoc* FullStrategy() {
        QDir(m_dir.path()).mkpath("subs");
        QDir(m_dir.path()).mkpath("engine");
        QDir(m_dir.path()).mkpath("default");
        app.GetSettings().WriteString("Software\\Velkor\\Zel Control\\General", "Controller Names Folder",
                                      Path("default"));
        // Null is passed on to the caller, which is why the tests assert on the result before
        // using it.
        CStrategyDoc* document = CreateStrategy();
        if (!document)
            return nullptr;
        WriteBytes(Path("subs/Fill.isb"), "sub");
        WriteBytes(Path("subs/Fill.ini"), "ini");
        WriteBytes(Path("engine/before.txt"), "before");
        WriteBytes(Path("engine/after.txt"), "after");
        WriteBytes(Path("Trend.wth"), "watch");
        WriteBytes(Path("Tank.idb.txt"), "text");
        auto sub = std::make_unique<NxLumenObject>();
        sub->SetName(Path("subs/Fill.isb"));
        document->GetIncludedSubroutineFiles().Add(std::move(sub));
        auto engine = std::make_unique<NxVintraController>();
        engine->SetName("Plant");
        // This file enters the zip only while downloading before the strategy is enabled; the
        // after-run file below is archived without that.
        engine->GetBeforeRunFiles().AddTail(std::make_unique<NxFileName>(Path("engine/before.txt")));
        engine->GetAfterRunFiles().AddTail(std::make_unique<NxFileName>(Path("engine/after.txt")));
        document->GetControllerList()->AddTail(std::move(engine));
        NxControllerDefinitionsLibrary().SetControllerNamesDirectory(nullptr);
        NxControllerDefinitionsLibrary().WriteCDef("Plant",
                                                   NxControllerDefinitions::MakeRecord("Plant", "10.0.0.5"));
        // Lost.wth is not written anywhere, so archiving has to report it and still go on.
        document->GetSettings().m_lstWatchWindows = {Path("Trend.wth"), Path("Lost.wth")};
        // A fixed clock makes the zip's name predictable: 4 July 2023, 15:30:05 becomes
        // D07042023.T153005, with the month first.
        document->SetArchiveClock([] { return QDateTime(QDate(2023, 7, 4), QTime(15, 30, 5)); });
        return document;
    }

    QByteArray m_oldTemp;
};

TEST_F(StrategyArchiveTest, FullStrategyArchiveHoldsEveryFileInItsPlace) {
    CStrategyDoc* document = FullStrategy();
    ASSERT_NE(document, nullptr);
    // Kind 2 with no version puts Archive and R10.5c into the name. Kind 4 below gives Backup, and
    // the version passed with it takes the place of R10.5c.
    const std::string zip = document->ArchiveStrategy(2, nullptr, nullptr);
    EXPECT_EQ(zip, Path("Archives/Tank.R10.5c.Ondel.Archive.D07042023.T153005.zip"));
    // Compared as a whole set, so an extra entry fails the test as much as a missing one. There is
    // no Before Run File folder yet, and Lost.wth is absent.
    const std::set<std::string> expected = {"Tank.idb",
                                            "Tank.inf",
                                            "Tank.idb.txt",
                                            "Powerup.cht",
                                            "Subs/",
                                            "Subs/Fill.isb",
                                            "Subs/Fill.ini",
                                            "Control Engine Files/",
                                            "Control Engine Files/ControllerNames.ini",
                                            "Control Engine Files/Plant/",
                                            "Control Engine Files/Plant/After Run File/",
                                            "Control Engine Files/Plant/After Run File/after.txt",
                                            "Watch Windows/",
                                            "Watch Windows/Trend.wth"};
    EXPECT_EQ(ZipEntries(zip), expected);
    // The missing watch window is the one thing reported.
    ASSERT_EQ(app.m_Messages.Count(), 1u);
    EXPECT_EQ(app.m_Messages.Last().text,
              "The Watch Window file: " + Path("Lost.wth") +
                  " could not be found.\n\nThe archive will continue but this file "
                  "will not be included.");
    EXPECT_TRUE(StagingFolders(QString::fromStdString(Path("temp"))).empty())
        << "the staging folder is removed";
    // No unfinished zip may stay beside the finished one.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(zip + ".partial")));
    EXPECT_EQ(document->IsArchiveInProgress(), 0);

    // With files downloaded before the strategy, and an old backup below R9.3c.
    app.SetEnableDownloadBefore(1);
    // The given version changes the content and not just the name: the text companion Tank.idb.txt
    // is left out for R9.2a.
    const std::string backup = document->ArchiveStrategy(4, "R9.2a", nullptr);
    EXPECT_EQ(backup, Path("Archives/Tank.R9.2a.Ondel.Backup.D07042023.T153005.zip"));
    const std::set<std::string> entries = ZipEntries(backup);
    EXPECT_TRUE(entries.count("Control Engine Files/Plant/Before Run File/before.txt"));
    EXPECT_FALSE(entries.count("Tank.idb.txt"));
}

// The bytes of the zip's entry; a marker text when it cannot be read.
QByteArray ZipEntryBytes(const std::string& zipPath, const std::string& entry) {
    int error = 0;
    zip_t* archive = zip_open(zipPath.c_str(), ZIP_RDONLY, &error);
    if (!archive)
        return "<cannot open the zip>";
    // Each failure has its own marker, so a failed comparison tells an unopened zip, a missing
    // entry and a short read apart.
    QByteArray bytes = "<no entry>";
    zip_stat_t stat;
    if (zip_stat(archive, entry.c_str(), 0, &stat) == 0) {
        if (zip_file_t* file = zip_fopen(archive, entry.c_str(), 0)) {
            // The buffer gets its full size before the read, since zip_fread fills memory that
            // must already be there. An error result of -1 also differs from the size and gives
            // the marker.
            bytes.resize(static_cast<qsizetype>(stat.size));
            if (zip_fread(file, bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size))
                bytes = "<short read>";
            zip_fclose(file);
        }
    }
    zip_close(archive);
    return bytes;
}

// However the files are staged (by links in the strategy's file system, by copies on another
// one), every file of the zip holds its source's bytes under the same name, and the sources keep
// their attributes: a read-only file that the archive stores as a normal one stays read-only.
TEST_F(StrategyArchiveTest, ArchivedFilesHoldTheirSourcesBytesHoweverStaged) {
    CStrategyDoc* document = FullStrategy();
    ASSERT_NE(document, nullptr);
    const QString readOnly = QString::fromStdString(Path("subs/Fill.ini"));
    // Without the owner's write permission, so a change made through a staged link to the source
    // would show in the check after each archive.
    const QFileDevice::Permissions sourcePermissions = QFileDevice::ReadOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(readOnly, sourcePermissions));
    // Pairs the name inside the zip with the source's path below the test folder; the two differ
    // for subroutines, run files and watch windows.
    const std::pair<const char*, std::string> sources[] = {
        {"Tank.idb", "Tank.idb"},
        {"Tank.inf", "Tank.inf"},
        {"Tank.idb.txt", "Tank.idb.txt"},
        {"Powerup.cht", "Powerup.cht"},
        {"Subs/Fill.isb", "subs/Fill.isb"},
        {"Subs/Fill.ini", "subs/Fill.ini"},
        {"Control Engine Files/Plant/After Run File/after.txt", "engine/after.txt"},
        {"Watch Windows/Trend.wth", "Trend.wth"},
    };
    // A hard link cannot cross file systems, so staging in /dev/shm forces copies when the
    // strategy's folder lies on another one.
    const struct {
        const char* what;
        std::string temp;
    } cases[] = {
        {"staged in the strategy's file system", Path("temp")},
        {"staged in another file system", "/dev/shm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Skips a staging place that this machine lacks or does not let the test write to.
        if (!QFileInfo(QString::fromStdString(c.temp)).isWritable())
            continue;
        qputenv("TMPDIR", c.temp.c_str());
        const std::string zip = document->ArchiveStrategy(2, nullptr, nullptr);
        ASSERT_NE(zip, "");
        // The 14 entries are the complete list of the full archive: nine files and five folders.
        EXPECT_EQ(ZipEntries(zip).size(), 14u);
        for (const auto& [entry, source] : sources) {
            QFile file(QString::fromStdString(Path(source)));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << source;
            EXPECT_EQ(ZipEntryBytes(zip, entry), file.readAll()) << entry;
        }
        // Qt also reports the current user's rights as separate bits. They are masked out, leaving
        // the owner and group bits that were set above.
        EXPECT_EQ(QFile::permissions(readOnly) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                  sourcePermissions);
    }
    QFile::setPermissions(readOnly, sourcePermissions | QFileDevice::WriteOwner);
}

// Two files of one name from different folders (watch windows here) go to one place in the
// zip: the one listed later is archived, whether it is staged by a link or by a copy.
TEST_F(StrategyArchiveTest, AFileStagedAgainUnderOneNameIsArchivedAsTheLaterOne) {
    CStrategyDoc* document = FullStrategy();
    ASSERT_NE(document, nullptr);
    QDir(m_dir.path()).mkpath("a");
    QDir(m_dir.path()).mkpath("b");
    WriteBytes(Path("a/Trend.wth"), "first");
    WriteBytes(Path("b/Trend.wth"), "second");
    // Both paths end in Trend.wth and so lead to the same entry, Watch Windows/Trend.wth.
    document->GetSettings().m_lstWatchWindows = {Path("a/Trend.wth"), Path("b/Trend.wth")};
    for (const std::string& temp : {Path("temp"), std::string("/dev/shm")}) {
        SCOPED_TRACE(temp);
        if (!QFileInfo(QString::fromStdString(temp)).isWritable())
            continue;
        qputenv("TMPDIR", temp.c_str());
        const std::string zip = document->ArchiveStrategy(2, nullptr, nullptr);
        ASSERT_NE(zip, "");
        EXPECT_EQ(ZipEntryBytes(zip, "Watch Windows/Trend.wth"), "second");
        // The clock is fixed, so both rounds ask for the same zip name. Removing the file makes
        // the second round start without the first one's result.
        QFile::remove(QString::fromStdString(zip));
    }
}

TEST_F(StrategyArchiveTest, FailuresAbortWithTheirMessageOrBatchLineAndLeaveNoStagingFolder) {
    CStrategyDoc* document = FullStrategy();
    ASSERT_NE(document, nullptr);
    // A missing run file ends the archive, unlike a missing watch window, which is reported and
    // left out.
    QFile::remove(QString::fromStdString(Path("engine/after.txt")));
    // In batch mode the failure goes to the log and the result code, so the replaced message
    // service must count no message.
    auto& batch = app.SetMessageService(std::make_unique<BatchMessageService>());
    app.SetBatchMode(1);
    std::FILE* log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(document->ArchiveStrategy(2, nullptr, log), "");
    EXPECT_EQ(app.GetBatchResultCode(), 71);
    EXPECT_EQ(batch.MessageCount(), 0u);
    std::rewind(log);
    // Reads up to 4096 bytes and cuts the string to the count really read, so the comparison
    // covers the entire log.
    std::string lines(4096, '\0');
    lines.resize(std::fread(lines.data(), 1, lines.size(), log));
    std::fclose(log);
    EXPECT_EQ(lines, "Error adding additional download file after.txt to archive\n");
    EXPECT_TRUE(StagingFolders(QString::fromStdString(Path("temp"))).empty());
    // The aborted archive leaves no file in Archives either, finished or partial.
    EXPECT_TRUE(QDir(QString::fromStdString(Path("Archives"))).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(document->IsArchiveInProgress(), 0);

    // A temporary folder with a blank: the staging folder goes into the strategy's folder.
    QDir(m_dir.path()).mkpath("with blank");
    qputenv("TMPDIR", Path("with blank").c_str());
    // Brings the missing run file back, so that the folder with the blank is the one unusual
    // condition left.
    WriteBytes(Path("engine/after.txt"), "after");
    EXPECT_NE(document->ArchiveStrategy(2, nullptr, nullptr), "");
    // Looks in the strategy's folder, where the staging folder was put this time, and not in the
    // temporary one.
    EXPECT_TRUE(StagingFolders(m_dir.path()).empty());
}

TEST_F(StrategyArchiveTest, SaveAsMovesTheStrategyAndItsFiles) {
    CStrategyDoc* document = CreateStrategy();
    ASSERT_NE(document, nullptr);
    QDir(m_dir.path()).mkpath("a");
    QDir(m_dir.path()).mkpath("b");
    QDir(m_dir.path()).mkpath("new");
    // Two watch windows share a name, so the copies need different names in the new folder: the
    // second becomes Trend_2.wth and keeps its own content.
    WriteBytes(Path("a/Trend.wth"), "first");
    WriteBytes(Path("b/Trend.wth"), "second");
    WriteBytes(Path("Powerup.ccd"), "code");
    auto& settings = document->GetSettings();
    // The third path has neither a folder nor a file, to show how Save As treats a window that is
    // gone.
    settings.m_lstWatchWindows = {Path("a/Trend.wth"), Path("b/Trend.wth"), Path("c/Gone.wth")};
    for (const char* recent : {"r1", "r2", "r3", "r4"})
        settings.m_RecentWatchWindows.Add(recent);

    // Paths are compared without regard to case, so this counts as saving onto itself. It answers
    // 0 before an archive is made, as the absent Archives folder shows.
    EXPECT_EQ(document->SaveStrategyAs(Path("TANK.IDB")), 0) << "the same file in another case";
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path("Archives"))));

    // The name is given without an ending, and .idb is added to it.
    ASSERT_EQ(document->SaveStrategyAs(Path("new/Pump")), 1);
    EXPECT_EQ(document->GetPathName(), Path("new/Pump.idb"));
    EXPECT_EQ(document->GetTitle(), "Pump");
    EXPECT_EQ(document->IsModified(), 0);
    // The moved strategy counts as saved but has to be compiled again.
    EXPECT_EQ(document->GetNeedsCompile(), 1);
    for (const char* file : {"new/Pump.idb", "new/Pump.inf", "new/Powerup.cht", "new/Powerup.ccd",
                             "new/Watch Windows/Trend.wth", "new/Watch Windows/Trend_2.wth"})
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(Path(file)))) << file;
    EXPECT_EQ(ReadBytes(Path("new/Watch Windows/Trend_2.wth")), "second");
    EXPECT_EQ(ReadBytes(Path("new/Pump.lidb")), "") << "the new lock is empty";
    // A second attempt to open the lock file must fail, which shows that the document holds the
    // new lock.
    NxFileLock probe;
    EXPECT_NE(probe.Open(Path("new/Pump.lidb")), NxFileLock::none) << "and held";
    // The path of a missing window is moved to the new folder like the others, although nothing
    // was copied there.
    EXPECT_EQ(settings.m_lstWatchWindows.back(), Path("new/Watch Windows/Gone.wth"));
    EXPECT_EQ(settings.m_RecentWatchWindows.GetEntries(), std::vector<NxLumenString>{"r1"});
    // (The archive made first reports the missing file; the copy does not.)
    for (const std::string& text : app.m_Messages.Texts())
        EXPECT_FALSE(text.rfind("These files could not be copied", 0) == 0) << text;
    // Save As makes one archive on the way.
    EXPECT_EQ(QDir(QString::fromStdString(Path("Archives"))).entryList(QDir::Files).size(), 1u);
    for (NxDocument* chart : app.GetChartTemplate()->GetDocuments())
        EXPECT_EQ(chart->GetPathName(), Path("new/Powerup.cht"));

    // Later saves go into the new database.
    AddChartItem("Later");
    // The item added after the move is looked up again once the strategy has been closed and
    // reopened from the new path. It can be found there only if this save went into the new
    // database.
    ASSERT_EQ(document->SaveStrategy(), 1);
    WriteBytes(Path("new/Later.cht"), "");
    document->OnCloseDocument();
    ASSERT_NE(Open(Path("new/Pump.idb")), nullptr);
    std::unique_ptr<NxLumenItem> later;
    app.GetDataDude().FindItemByName(later, "Later", lifecycle_test::kCharts, NxScopeStrategy, -1);
    EXPECT_NE(later, nullptr);
}

// Save As whose copy of one existing file fails answers failure and names the file; the
// strategy stays at its old path and opens there as it was. A failed save of an open chart
// after the move is reported by the chart and answers failure too; the new folder holds the
// copy of the chart as last saved, so it opens.
TEST_F(StrategyArchiveTest, SaveAsThatCannotCopyAFileAnswersFailure) {
    struct Case {
        const char* name;
        const char* refused;  // below the folder: the file whose creation fails
        const char* reported; // the file the report names
        // True where the failure comes after the strategy has taken its new path; the document
        // then stays there although the answer is failure.
        bool moved;
    };
    // The first four rows refuse one of the copies made before the move. The last refuses
    // Powerup.$cht, which is created when the open chart saves itself in the new folder, so the
    // report names the chart and not a file.
    const Case cases[] = {
        {"settings file", "new/Pump.inf", "Tank.inf", false},
        {"chart file", "new/Powerup.cht", "Powerup.cht", false},
        {"chart's code file", "new/Powerup.ccd", "Powerup.ccd", false},
        {"watch window", "new/Watch Windows/Trend.wth", "a/Trend.wth", false},
        {"open chart's save", "new/Powerup.$cht", "Powerup", true},
    };
    QDir(m_dir.path()).mkpath("a");
    WriteBytes(Path("a/Trend.wth"), "watch");
    WriteBytes(Path("Powerup.ccd"), "code");
    CStrategyDoc* document = CreateStrategy();
    ASSERT_NE(document, nullptr);
    document->OnCloseDocument();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty target folder, so files from the case before cannot stand
        // in for missing copies.
        QDir(QString::fromStdString(Path("new"))).removeRecursively();
        QDir(m_dir.path()).mkpath("new");
        document = Open(Path("Tank.idb"));
        ASSERT_NE(document, nullptr) << app.m_Messages.Last().text;
        document->GetSettings().m_lstWatchWindows = {Path("a/Trend.wth"), Path("a/Gone.wth")};
        if (app.GetChartTemplate()->GetDocuments().empty())
            ASSERT_NE(document->OpenChart("Powerup", 0), nullptr);
        // A changed chart has to be saved after the move, which the last case needs for its
        // failure.
        app.GetChartTemplate()->GetDocuments().front()->SetModifiedFlag(1);
        app.m_Messages.Clear();
        {
            // Matches the step and the exact path, so the creation of other files goes through.
            NxFaultScope refused([&](NxFault fault, const QString& path) {
                return fault == NxFault::fileCreate && path == QString::fromStdString(Path(c.refused));
            });
            EXPECT_EQ(document->SaveStrategyAs(Path("new/Pump")), 0);
        }
        const std::vector<std::string> texts = app.m_Messages.Texts();
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& text) {
            return text.find(c.reported) != std::string::npos;
        })) << ::testing::PrintToString(texts);
        for (const std::string& text : texts)
            if (text.rfind("These files could not be copied", 0) == 0)
                EXPECT_EQ(text.find("Gone.wth"), std::string::npos) << "a missing watch window stays silent";
        EXPECT_EQ(document->GetPathName(), Path(c.moved ? "new/Pump.idb" : "Tank.idb"));
        // Tells whether the database has reached the new folder, which must agree with the path
        // that the document reports.
        EXPECT_EQ(QFileInfo::exists(QString::fromStdString(Path("new/Pump.idb"))), c.moved)
            << "the tag database moves only after every copy";

        // Whichever folder the strategy is in opens with its charts.
        for (NxDocument* chart : app.GetChartTemplate()->GetDocuments())
            chart->SetModifiedFlag(0);
        document->SetModifiedFlag(0);
        app.SetBatchMode(1);
        document->OnCloseDocument();
        app.SetBatchMode(0);
        app.m_Messages.Clear();
        // The old strategy must open in every case, even after a move, because Save As leaves its
        // files in place. The new one is tried only where the move took place.
        for (const char* strategy : {"Tank.idb", "new/Pump.idb"}) {
            if (!c.moved && std::string(strategy) == "new/Pump.idb")
                continue;
            CStrategyDoc* opened = Open(Path(strategy));
            ASSERT_NE(opened, nullptr) << strategy << ": " << app.m_Messages.Last().text;
            EXPECT_TRUE(app.m_Messages.Texts().empty()) << strategy << ": " << app.m_Messages.Last().text;
            app.SetBatchMode(1);
            opened->OnCloseDocument();
            app.SetBatchMode(0);
        }
    }
}

// Save As whose copy of the tag database fails, in any file step, says so once and takes back
// what it put into the new folder; the strategy stays at its old path and saves there.
TEST_F(StrategyArchiveTest, SaveAsWhoseDatabaseCopyFailsLeavesTheNewFolderAsItWas) {
    QDir(m_dir.path()).mkpath("a");
    WriteBytes(Path("a/Trend.wth"), "watch");
    WriteBytes(Path("Powerup.ccd"), "code");
    CStrategyDoc* document = CreateStrategy();
    ASSERT_NE(document, nullptr);
    document->GetSettings().m_lstWatchWindows = {Path("a/Trend.wth")};
    QDir(m_dir.path()).mkpath("new");
    // Was in the folder before Save As. Taking back the copies must not remove it or the folder
    // itself.
    WriteBytes(Path("new/notes.txt"), "the user's");
    // Lists files and folders at every depth, relative to the test folder. The walk has no fixed
    // order, so the list is sorted to make two of them comparable.
    const auto folderContent = [this] {
        std::vector<std::string> entries;
        QDirIterator walk(QString::fromStdString(Path("new")), QDir::AllEntries | QDir::NoDotAndDotDot,
                          QDirIterator::Subdirectories);
        while (walk.hasNext())
            entries.push_back(QDir(m_dir.path()).relativeFilePath(walk.next()).toStdString());
        std::sort(entries.begin(), entries.end());
        return entries;
    };
    const std::vector<std::string> before = folderContent();
    const std::string report = "The strategy database could not be written to the new strategy folder:\n\n" +
                               Path("new/Pump.idb") + "\n\nThe strategy was not saved under the new name.";
    // Creating, writing and committing the database file fail in turn. Since each round must leave
    // the folder unchanged, one starting listing serves for all three.
    for (const NxFault step : {NxFault::fileCreate, NxFault::fileWrite, NxFault::fileCommit}) {
        SCOPED_TRACE(static_cast<int>(step));
        app.m_Messages.Clear();
        NxFaultScope refused([&](NxFault fault, const QString& path) {
            return fault == step && path == QString::fromStdString(Path("new/Pump.idb"));
        });
        // The queued answer takes the place of the file dialog, so the command runs from its menu
        // handler on.
        app.m_Dialogs.QueueSaveAnswer(Path("new/Pump"));
        app.OnFileSaveAs();
        // Comparing the whole list makes a second message from either the document or the command
        // fail the test.
        EXPECT_EQ(app.m_Messages.Texts(), std::vector<std::string>{report});
        EXPECT_EQ(folderContent(), before);
        EXPECT_EQ(document->GetPathName(), Path("Tank.idb"));
        EXPECT_EQ(document->GetTitle(), "Tank");
    }
    {
        NxFaultScope refused([&](NxFault fault, const QString& path) {
            return fault == NxFault::fileCommit && path == QString::fromStdString(Path("new/Pump.idb"));
        });
        // Calls the document directly this time, because the menu command does not hand back an
        // answer to check.
        EXPECT_EQ(document->SaveStrategyAs(Path("new/Pump")), 0);
    }
    NxFileLock probe;
    EXPECT_NE(probe.Open(Path("Tank.lidb")), NxFileLock::none) << "the old lock is kept";
    AddChartItem("Later");
    WriteBytes(Path("Later.cht"), "");
    // The failed attempts must leave a document that still saves to its old database; reopening
    // Tank.idb and finding the new item shows this.
    ASSERT_EQ(document->SaveStrategy(), 1);
    document->OnCloseDocument();
    ASSERT_NE(Open(Path("Tank.idb")), nullptr) << app.m_Messages.Last().text;
    std::unique_ptr<NxLumenItem> later;
    app.GetDataDude().FindItemByName(later, "Later", lifecycle_test::kCharts, NxScopeStrategy, -1);
    EXPECT_NE(later, nullptr);
}

} // namespace
