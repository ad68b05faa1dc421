// Strategy archives: one zip of every file the strategy consists of, assembled in a private
// staging folder of its own and removed again whatever happens.

#include "strategy/CStrategyDoc.h"

#include "charts/NxChart.h"
#include "core/CursorService.h"
#include "core/MessageService.h"
#include "core/NxAppCore.h"
#include "database/NxAppDatabase.h"
#include "database/NxControllerList.h"
#include "database/NxDataDude.h"
#include "instructions/NxSubroutineInfo.h"
#include "io/discovery/NxControllerDefinitions.h"
#include "platform/system/NxVersionText.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNativePath.h"
#include "platform/zip/NxZipFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// Builds one zip of a strategy's files and returns its path, or an empty string when the archive
// was given up. ArchiveStrategy forms the zip name, creates a temporary staging folder and puts
// the files into it through StageFile, which links where it can and copies where it cannot. Lists
// are copied into local vectors before their files are staged. Zipping comes last, so an aborted
// staging step leaves no new zip behind. The staging folder belongs to a local object, whose
// destructor removes it on an early return.
constexpr const char* kProgramVersion = "R10.5c";
constexpr const char* kEdition = "Ondel";
constexpr int kBatchArchiveFailed = 71;
const NxTypeMask kCharts(0, NxChart::kChartKind, 0, 0, 0);

// Indexed directly by the archive kind. Kinds start at 1, so slot 0 is null, and the caller must
// check the range before it looks up a word.
const char* const kKindWords[] = {nullptr, "Download", "Archive", "Online", "Backup"};

// A name that may stand as one component of a path.
bool IsPathComponent(const NxLumenString& name) {
    // The test for two dots matches anywhere in the name, so "Line..2" is refused just like "..",
    // while "Line.2" passes. An empty name is refused because joining it to a folder would give
    // the folder itself.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

// A folder path as the model keeps it ('\' separated, ending in one) in native form.
QString Native(const NxLumenString& path) {
    return NxFileName(path).ToNativePath();
}

// Makes room for a file staged again under a name already staged (a later one wins).
void ClearTarget(const QString& target) {
    if (QFileInfo::exists(target)) {
        // Some platforms refuse to delete a read-only file, so the owner's write permission is
        // added before the removal.
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
        QFile::remove(target);
    }
}

// Stages source as target, over an existing target: a hard link where the file system allows,
// else a plain copy. Staged files are only read by the zip and then deleted, so they are never
// synced. normal clears a read-only attribute taken over from the source; a link shares the
// source's attributes, so such a source is copied instead. The staging folder starts empty, so
// the link is tried before anything is asked about the target.
bool StageFile(const QString& source, const QString& target, bool normal) {
    const std::filesystem::path from(NxNativePath::ToFileSystemBytes(source));
    const std::filesystem::path to(NxNativePath::ToFileSystemBytes(target));
    constexpr QFileDevice::Permissions kNormal = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    std::error_code error;
    // With normal set, a link is tried only if the owner can already read and write the source.
    // Otherwise the permissions would have to be changed on the link, and that would change the
    // source file too. With normal unset the attributes are left as they are, so a link is always
    // acceptable.
    if (!normal || (QFile::permissions(source) & kNormal) == kNormal) {
        // Only regular files are staged, as a copy would.
        if (std::filesystem::is_regular_file(from, error) && !error) {
            std::filesystem::create_hard_link(from, to, error);
            // The usual case costs one call, because the target is cleared only after the link
            // reports that the name is taken. The second attempt then decides.
            if (error == std::errc::file_exists) {
                ClearTarget(target);
                error.clear();
                std::filesystem::create_hard_link(from, to, error);
            }
            if (!error)
                return true;
        }
        // A failed link is not an error for the caller, for example when source and staging folder
        // lie on different volumes. The code is reset and the copy below decides the result.
        error.clear();
    }
    // copy_file without options fails on an existing target, so the target has to go first.
    ClearTarget(target);
    if (!std::filesystem::copy_file(from, to, error) || error)
        return false;
    // Reached only for a real copy, so the added permissions do not touch the source.
    if (normal)
        QFile::setPermissions(target, QFile::permissions(target) | kNormal);
    return true;
}

} // namespace

// Returns the path of the finished zip, or an empty string on failure. oldVersion may be null,
// which counts as the current version when the file set is chosen. batchLog may be null as well,
// and then the lines meant for it are dropped.
NxLumenString CStrategyDoc::ArchiveStrategy(int kind, const char* oldVersion, FILE* batchLog) {
    const NxWaitCursor wait;
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return {};
    const bool batch = app->IsBatchMode() != 0;
    // The clock is read once and both date and time come from that value, so the name cannot mix
    // two days around midnight. A clock set in m_Archive takes the place of the system clock.
    const QDateTime now = m_Archive.m_Clock ? m_Archive.m_Clock() : QDateTime::currentDateTime();
    // Kind 2 gives "R10.5c.Ondel.Archive". Kind 4 puts oldVersion in front instead, so "R9.3c"
    // gives "R9.3c.Ondel.Backup". A kind outside 1 to 4 leaves the text empty.
    NxLumenString kindText;
    if (kind >= 1 && kind <= 3)
        kindText = NxFormat("%s.%s.%s", kProgramVersion, kEdition, kKindWords[kind]);
    else if (kind == 4)
        kindText = NxFormat("%s.%s.%s", oldVersion ? oldVersion : "", kEdition, kKindWords[kind]);

    const NxLumenString strategyFolder = GetStrategyFolder();
    const NxLumenString archiveFolder = strategyFolder + "Archives\\";
    if (!QDir().mkpath(Native(archiveFolder))) {
        NxMessageBox("Could not create the Archive directory at the following location:\r\n\r\n" +
                         archiveFolder,
                     MB_OK | MB_ICONEXCLAMATION);
        return {};
    }
    const NxLumenString stem = GetStrategyStem();
    const QDate date = now.date();
    const QTime time = now.time();
    // Month comes before day, and the year follows without padding. The 7th of March at 09:05:02
    // gives D0307 plus the year, then T090502.
    const NxLumenString zipPath = NxFormat("%s%s.%s.D%02d%02d%d.T%02d%02d%02d.zip", archiveFolder.c_str(),
                                           stem.c_str(), kindText.c_str(), date.month(), date.day(),
                                           date.year(), time.hour(), time.minute(), time.second());

    // A fresh private staging folder per archive, removed on every path.
    QString base = QDir::tempPath();
    // A temporary path that is empty or contains a space is not used; the staging folder is then
    // created inside the strategy folder.
    if (base.isEmpty() || base.contains(QLatin1Char(' ')))
        base = Native(strategyFolder);
    // QTemporaryDir replaces the six X characters with a unique suffix and deletes the folder with
    // its contents in its destructor.
    QTemporaryDir staging(QDir(base).filePath(QStringLiteral("~ZelControlArchiveTemp-XXXXXX")));
    if (!staging.isValid())
        return {};
    const QDir stage(staging.path());
    // Shown in messages only; the staging folder lies in a model folder, so the code page holds it.
    const NxLumenString stagingText =
        NxCodePage::FromQStringLossy(QDir::toNativeSeparators(staging.path())) + "/";
    // Neither a hard link nor copy_file creates missing parent folders, so these must exist before
    // files are staged into them.
    for (const char* sub : {"Subs", "Control Engine Files", "Watch Windows"})
        stage.mkpath(QString::fromLatin1(sub));
    const QString enginesFolder = stage.filePath(QStringLiteral("Control Engine Files"));

    // Shows the message and returns the empty result, so that a caller can report and abort in one
    // return statement.
    auto copyFailed = [&](const NxLumenString& source) {
        NxMessageBox("Error adding file: " + source + "\n\nThe archive operation has been aborted.\n\n" +
                         "The temporary archive directory (" + stagingText +
                         ") may need to be manually deleted.",
                     MB_OK | MB_ICONEXCLAMATION);
        return NxLumenString();
    };
    // The source is a path in the model's form and is converted here, while the target must
    // already be native.
    auto add = [&](const NxLumenString& source, const QString& target, bool normal) {
        return StageFile(Native(source), target, normal);
    };
    auto fileName = [](const NxLumenString& path) {
        return NxCodePage::ToQString(NxFileName(path).GetFileName(true));
    };

    const NxLumenString idb = GetStrategyFileWithExtension(".idb");
    const NxLumenString inf = GetStrategyFileWithExtension(".inf");
    // The .idb keeps its attributes, so it can be linked even when it is read-only. The .inf is
    // staged with normal set and ends up writable.
    if (!add(idb, stage.filePath(fileName(idb)), false))
        return copyFailed(idb);
    if (!add(inf, stage.filePath(fileName(inf)), true))
        return copyFailed(inf);
    // The text companion is optional: "Plant.idb.txt" is staged if it exists, and its absence is
    // no error. Failing to stage an existing one aborts the archive. For an oldVersion below R9.3c
    // it is not looked for at all.
    if (!oldVersion || IsVersionAtLeast(oldVersion, "R9.3c")) {
        const NxLumenString text = idb + ".txt";
        if (QFileInfo::exists(Native(text)) && !add(text, stage.filePath(fileName(text)), true))
            return copyFailed(text);
    }

    // Raised only after the strategy's own files are staged. The guard below holds a reference to
    // the flag and lowers it on each later return, so new exits need no code for it.
    m_Archive.m_bArchiveInProgress = 1;
    struct ClearFlag {
        std::atomic<int32_t>& flag;
        ~ClearFlag() { flag = 0; }
    } clearFlag{m_Archive.m_bArchiveInProgress};

    // The lists are snapshots taken now, not walks over the shared lists.
    for (const NxLumenString& chart : app->GetDataDude().GetItemNames(kCharts, NxScopeStrategy, -1)) {
        const NxFileName source = GetChartFile(chart, ".cht");
        // An empty path means that no file path could be formed from the chart's name. The message
        // then shows the path put together by hand.
        if (source.empty())
            return copyFailed(strategyFolder + chart + ".cht");
        if (!add(source, stage.filePath(NxCodePage::ToQString(chart + ".cht")), false))
            return copyFailed(source);
    }
    // The names are used as source paths below. They are copied first so that the loop does not
    // depend on the shared list while files are staged.
    std::vector<NxLumenString> subroutines;
    for (size_t s = 0; s < m_pIncludedSubroutineFiles->GetCount(); ++s)
        subroutines.push_back(m_pIncludedSubroutineFiles->GetAt(s)->GetName());
    const QDir subs(stage.filePath(QStringLiteral("Subs")));
    for (const NxLumenString& file : subroutines) {
        if (!add(file, subs.filePath(fileName(file)), true))
            return copyFailed(file);
        // Both companions are optional. For a subroutine "Mixer" they are Mixer.ini and Mixer.irf
        // next to it, and only an existing one that cannot be staged aborts the archive.
        for (const char* extension : {".ini", ".irf"}) {
            NxFileName companion(file);
            companion.RenameExtension(extension);
            if (QFileInfo::exists(companion.ToNativePath()) &&
                !add(companion, subs.filePath(fileName(companion)), true))
                return copyFailed(companion);
        }
    }

    // Holds copies of an engine's name and file lists, so the loops below no longer touch the
    // controller list.
    struct EngineFiles {
        NxLumenString name;
        std::vector<NxLumenString> before;
        std::vector<NxLumenString> after;
    };
    std::vector<EngineFiles> engines;
    if (NxControllerList* list = GetControllerList()) {
        for (size_t e = 0; e < list->GetCount(); ++e) {
            const NxVintraController& engine = *list->GetAt(e);
            EngineFiles files{engine.GetName(), {}, {}};
            for (size_t f = 0; f < engine.GetBeforeRunFiles().GetCount(); ++f)
                files.before.push_back(*engine.GetBeforeRunFiles().GetAt(f));
            for (size_t f = 0; f < engine.GetAfterRunFiles().GetCount(); ++f)
                files.after.push_back(*engine.GetAfterRunFiles().GetAt(f));
            engines.push_back(std::move(files));
        }
    }
    NxControllerDefinitions& definitions = NxControllerDefinitionsLibrary();
    for (const EngineFiles& engine : engines) {
        std::vector<uint8_t> record;
        // The record is read before the directory is switched to the staging folder, and the
        // directory is set back to null before the next engine is read. Keep this order, or a read
        // would look in the staging folder. An engine whose record cannot be read is passed over.
        if (definitions.ReadCDef(engine.name, record) == 0) {
            definitions.SetControllerNamesDirectory(enginesFolder);
            definitions.WriteCDef(engine.name, record);
            definitions.SetControllerNamesDirectory(nullptr);
        }
    }
    // In batch mode a failed After Run file goes to the log and sets the batch result code. The
    // other cases show the message box. Both ways return the empty string, so the archive is
    // aborted either way.
    auto runFileFailed = [&](const NxLumenString& source, const NxLumenString& engineName, bool beforeRun) {
        if (!beforeRun && batch) {
            if (batchLog) {
                const NxLumenString line = NxFormat("Error adding additional download file %s to archive",
                                                    NxFileName(source).GetFileName(true).c_str());
                std::fputs((line + "\n").c_str(), batchLog);
            }
            app->SetBatchResultCode(kBatchArchiveFailed);
            return NxLumenString();
        }
        NxMessageBox(
            "The archive operation has been aborted.\n\nError adding file \"" + source + "\".\n\n" +
                "This is an additional download file for the \"" + engineName + "\" control engine.\n" +
                "For more information, double-click on the control engine and select Download Options.\n\n" +
                "The temporary archive directory (" + stagingText + ") may need to be manually deleted.",
            MB_OK | MB_ICONEXCLAMATION);
        return NxLumenString();
    };
    for (const EngineFiles& engine : engines) {
        // The name becomes a folder below the engines folder. One with a separator or two dots
        // could lead out of the staging folder, so it aborts the archive.
        if (!IsPathComponent(engine.name))
            return runFileFailed(engine.name, engine.name, true);
        const QDir folder(QDir(enginesFolder).filePath(NxCodePage::ToQString(engine.name)));
        folder.mkpath(QStringLiteral("."));
        if (app->GetEnableDownloadBefore()) {
            const QDir before(folder.filePath(QStringLiteral("Before Run File")));
            before.mkpath(QStringLiteral("."));
            // Only the file name is kept, so two entries with the same name from different folders
            // share one target and the later one replaces the earlier.
            for (const NxLumenString& file : engine.before)
                if (!add(file, before.filePath(fileName(file)), true))
                    return runFileFailed(file, engine.name, true);
        }
        const QDir after(folder.filePath(QStringLiteral("After Run File")));
        after.mkpath(QStringLiteral("."));
        for (const NxLumenString& file : engine.after)
            if (!add(file, after.filePath(fileName(file)), true))
                return runFileFailed(file, engine.name, false);
    }

    // Copied by value, so the loop stays valid if the settings change while a message is on
    // screen.
    const std::vector<NxLumenString> watchWindows = m_Settings.m_lstWatchWindows;
    const QDir watch(stage.filePath(QStringLiteral("Watch Windows")));
    for (const NxLumenString& file : watchWindows) {
        // A missing watch window file does not stop the archive. It is reported in a message or,
        // in batch mode, in the log, and then left out.
        if (!QFileInfo::exists(Native(file))) {
            if (!batch)
                NxMessageBox(
                    "The Watch Window file: " + file +
                        " could not be found.\n\nThe archive will continue but this file will not be "
                        "included.",
                    MB_OK | MB_ICONEXCLAMATION);
            else if (batchLog)
                std::fputs(
                    NxFormat(
                        "The Watch Window file: %s could not be found and was not included in the archive\n",
                        file.c_str())
                        .c_str(),
                    batchLog);
            continue;
        }
        // For kind 4 a watch window file that exists but cannot be staged is left out without a
        // message. For the other kinds it aborts the archive.
        if (!add(file, watch.filePath(fileName(file)), true) && kind != 4)
            return copyFailed(file);
    }

    if (std::string reason; NxZipFolder(staging.path(), Native(zipPath), &reason) != 0) {
        NxMessageBox("The archive " + zipPath + " could not be written: " + reason +
                         "\n\nThe archive operation has been aborted.",
                     MB_OK | MB_ICONEXCLAMATION);
        return {};
    }
    // Removed explicitly, because the destructor could not report a failure. The zip is complete
    // by now, so its path is returned even if the folder stays behind.
    if (!staging.remove() && !batch)
        NxMessageBox("Unable to delete temporary directory: " + stagingText +
                         "\n\nThis may cause problems the next time an archive is created.",
                     MB_OK | MB_ICONEXCLAMATION);
    // The archive's path as the model shows it, with the platform's separators.
    NxLumenString archivePath = zipPath;
    std::replace(archivePath.begin(), archivePath.end(), '\\', '/');
    return archivePath;
}
