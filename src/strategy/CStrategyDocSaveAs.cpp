// Save Strategy As: the strategy moves to a new tag-database path with its settings file,
// charts and watch windows; the open documents, the lock and the titles follow it.

#include "strategy/CStrategyDoc.h"

#include "charts/CChartDoc.h"
#include "charts/NxChart.h"
#include "core/MessageService.h"
#include "core/NxAppCore.h"
#include "core/UiHooks.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "database/NxStrategyTree.h"
#include "platform/docview/NxDocTemplate.h"
#include "platform/strings/NxStrings.h"
#include "platform/system/NxFaultSim.h"
#include "platform/system/NxFileLock.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNativePath.h"
#include "platform/text/NxNoCase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kStringFileInUse = 2777;
const NxTypeMask kCharts(0, NxChart::kChartKind, 0, 0, 0);

// The strategy's files that Save As copies into the new folder, each with its target.
struct FileCopy {
    NxFileName source;
    NxFileName target;
};

// A copy Save As puts into the new folder. It is written under a temporary name beside its
// target and takes the target's name only once the tag database has been copied; a file of
// that name that was there before (the user's own) is copied aside first, so a Save As that
// fails can put it back byte for byte.
struct StagedCopy {
    NxFileName target;
    QString staged; // the copy under its temporary name
    QString kept;   // the file that was there, copied aside; empty when there was none
    bool placed = false;
};

QString StagedName(const QString& target) {
    return target + QStringLiteral(".~saveas");
}

// The name says whose file it is while it waits; a Save As that ends removes it.
QString KeptName(const QString& target) {
    return target + QStringLiteral(".~before-save-as");
}

// Copies the file to the name; a stale file of that name (left by an interrupted Save As) goes
// first. The file layer's refusal to read the source or create the copy fails it.
bool CopyFileTo(const QString& source, const QString& copy, const QString& faultPath) {
    if (NxFaultSim(NxFault::fileRead, source) || NxFaultSim(NxFault::fileCreate, faultPath))
        return false;
    if (QFileInfo::exists(copy) && !QFile::remove(copy))
        return false;
    return QFile::copy(source, copy);
}

// Copies every file that exists to its temporary name; a source that does not exist (the code
// file of a chart never compiled, a watch window deleted since) is left out without a word.
// Answers the sources whose copy failed; staged receives the copies written.
std::vector<std::string> StageExistingFiles(const std::vector<FileCopy>& copies,
                                            std::vector<StagedCopy>& staged) {
    std::vector<std::string> failed;
    for (const FileCopy& copy : copies) {
        const QString source = copy.source.ToNativePath();
        if (!QFileInfo::exists(source))
            continue;
        const QString target = copy.target.ToNativePath();
        // The copy stands for the target: a refused create is asked about the target's name.
        if (CopyFileTo(source, StagedName(target), target))
            staged.push_back({copy.target, StagedName(target), QString(), false});
        else
            failed.push_back(copy.source.WithNativeSeparators());
    }
    return failed;
}

// Puts every staged copy in its target's place, the file that was there copied aside first.
// Answers the target that could not be replaced, empty when all were.
std::string PlaceStagedFiles(std::vector<StagedCopy>& staged) {
    for (StagedCopy& copy : staged) {
        const QString target = copy.target.ToNativePath();
        if (QFileInfo::exists(target)) {
            if (!CopyFileTo(target, KeptName(target), KeptName(target)))
                return copy.target.WithNativeSeparators();
            copy.kept = KeptName(target);
        }
        // One rename replaces the target: there is never a moment without it.
        if (!NxReplaceFileWithSibling(NxNativePath::ToFileSystemBytes(copy.staged),
                                      NxNativePath::ToFileSystemBytes(target)))
            return copy.target.WithNativeSeparators();
        copy.placed = true;
    }
    return std::string();
}

// A Save As that fails takes back what it put into the new folder: the copies it placed (a file
// that was there before comes back in its place), the copies still waiting, the files it wrote
// and the folders it made (while they are empty). Answers the files of the user's it could not
// put back: they stay under their kept names.
std::vector<std::string> TakeBack(const std::vector<StagedCopy>& staged, const std::vector<QString>& files,
                                  const std::vector<QString>& folders) {
    std::vector<std::string> notRestored;
    for (const StagedCopy& copy : staged) {
        const QString target = copy.target.ToNativePath();
        if (copy.placed && copy.kept.isEmpty())
            QFile::remove(target);
        else if (copy.placed && !NxReplaceFileWithSibling(NxNativePath::ToFileSystemBytes(copy.kept),
                                                          NxNativePath::ToFileSystemBytes(target)))
            notRestored.push_back(copy.target.WithNativeSeparators());
        else if (!copy.kept.isEmpty())
            QFile::remove(copy.kept);
        QFile::remove(copy.staged);
    }
    for (const QString& file : files)
        QFile::remove(file);
    for (const QString& folder : folders)
        QDir().rmdir(folder);
    return notRestored;
}

// After a Save As that succeeded: the copies of the user's files it replaced go.
void RemoveKeptFiles(const std::vector<StagedCopy>& staged) {
    for (const StagedCopy& copy : staged)
        if (!copy.kept.isEmpty())
            QFile::remove(copy.kept);
}

// The words added to a failure's report when files of the user's could not be put back.
std::string NotRestoredText(const std::vector<std::string>& files) {
    if (files.empty())
        return std::string();
    std::string text = "\n\nThese files could not be put back; each is kept beside itself under its name "
                       "followed by \".~before-save-as\":\n\n";
    for (const std::string& file : files)
        text += file + "\n";
    return text;
}

} // namespace

int CStrategyDoc::SaveStrategyAs(const std::string& requested) {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return 0;
    const NxFileName newPath(WithStrategyExtension(requested, false));
    const NxFileName oldPath = GetStrategyPath();
    if (NxEqualsNoCase(oldPath, newPath))
        return 0;
    NxDataDude& database = app->GetDataDude();

    ArchiveStrategy(2, nullptr, nullptr);
    WriteInfFile();
    SetNeedsCompile(1);

    // The files go first: a copy that fails leaves the strategy where it was, complete.
    const NxLumenString oldFolder = oldPath.GetFolder();
    const NxLumenString newFolder = newPath.GetFolder();
    std::vector<FileCopy> copies;
    // Watch windows: files of the same name from different folders are kept apart.
    const NxLumenString watchFolder = newFolder + "Watch Windows/";
    std::vector<NxFileName> watchTargets;
    std::set<std::string> taken;
    for (const NxLumenString& entry : m_Settings.m_lstWatchWindows) {
        const NxLumenString base = NxFileName(entry).GetFileName(false);
        NxLumenString name = base;
        for (int n = 2; taken.count(NxToLowerAscii(name)); ++n)
            name = NxFormat("%s_%d", base.c_str(), n);
        taken.insert(NxToLowerAscii(name));
        watchTargets.emplace_back(watchFolder + name + ".wth");
        copies.push_back({NxFileName(entry), watchTargets.back()});
    }
    std::vector<QString> madeFolders;
    if (const QString folder = NxFileName(watchFolder).ToNativePath();
        !watchTargets.empty() && !QFileInfo::exists(folder) && QDir().mkpath(folder))
        madeFolders.push_back(folder);
    NxFileName oldInf = oldPath;
    oldInf.RenameExtension(".inf");
    NxFileName newInf = newPath;
    newInf.RenameExtension(".inf");
    copies.push_back({oldInf, newInf});
    // Only names that may become file names are copied (the open refuses a strategy with
    // another; nothing outside either folder is touched).
    for (const NxLumenString& chart : database.GetItemNames(kCharts, NxScopeStrategy, -1)) {
        for (const char* extension : {".cht", ".ccd"}) {
            const NxFileName source = NxChart::FileInFolder(oldFolder, chart, extension);
            if (!source.empty())
                copies.push_back({source, NxChart::FileInFolder(newFolder, chart, extension)});
        }
    }
    std::vector<StagedCopy> staged;
    if (const std::vector<std::string> failed = StageExistingFiles(copies, staged); !failed.empty()) {
        TakeBack(staged, {}, madeFolders);
        NxLumenString names;
        for (const std::string& name : failed)
            names += name + "\n";
        NxMessageBox("These files could not be copied to the new strategy folder:\n\n" + names +
                         "\nThe strategy was not saved under the new name.",
                     MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }

    // The database library writes the copy and says nothing when it cannot: the report is here.
    // The copies take their targets' names only once the database copy is complete, and the
    // database opens at its new path only once they have.
    const QString newDatabase = newPath.ToNativePath();
    const bool databaseWasThere = QFileInfo::exists(newDatabase);
    std::vector<QString> written;
    if (!databaseWasThere)
        written.push_back(newDatabase);
    // A failure after this point puts back every file of the user's before it says so.
    const auto fail = [&](const std::string& what) {
        const std::vector<std::string> notRestored = TakeBack(staged, written, madeFolders);
        NxMessageBox(what + "\n\nThe strategy was not saved under the new name." +
                         NotRestoredText(notRestored),
                     MB_OK | MB_ICONEXCLAMATION);
        return 0;
    };
    const std::string databaseNotWritten =
        "The strategy database could not be written to the new strategy folder:\n\n" +
        newPath.WithNativeSeparators();
    if (!database.SaveDatabaseAs(newPath, m_nDatabaseWord))
        return fail(databaseNotWritten);
    if (const std::string refused = PlaceStagedFiles(staged); !refused.empty())
        return fail("This file could not be replaced in the new strategy folder:\n\n" + refused);
    if (!database.ReopenDatabaseAt(newPath))
        return fail(databaseNotWritten);
    RemoveKeptFiles(staged);
    SetModifiedFlag(0);

    for (size_t i = 0; i < watchTargets.size(); ++i) {
        m_Settings.m_lstWatchWindows[i] = watchTargets[i];
        m_Settings.m_RecentWatchWindows.RemoveMostRecent();
    }

    SetStrategyPath(newPath);
    SetPathName(newPath);
    app->AddToRecentFileList(newPath);
    SetTitle(newPath.GetFileName(false));
    if (NxStrategyTree* tree = GetStrategyTree())
        tree->SetRootText(newPath.GetFileName(false));

    if (!RelockStrategy())
        NxMessageBox(NxFormat(NxStrings::Get(kStringFileInUse).c_str(), newPath.c_str()), MB_OK);

    // The open charts save their changes over the copies; a save that fails has said so and
    // leaves the copy of the old chart, which opens.
    bool chartsSaved = true;
    if (NxDocTemplate* charts = app->GetChartTemplate()) {
        const std::vector<NxDocument*> documents = charts->GetDocuments();
        for (NxDocument* document : documents) {
            auto* chart = dynamic_cast<CChartDoc*>(document);
            if (!chart)
                continue;
            const std::string path = newFolder + NxFileName(chart->GetPathName()).GetFileName(true);
            chart->SetPathName(path);
            app->AddToRecentFileList(path);
            if (!chart->OnSaveDocument(std::string()))
                chartsSaved = false;
        }
    }
    app->GetUiHooks().Strategy().SetStrategyTabLabel(newPath);
    UpdateAllViews();
    // The strategy lives at the new path now; settings that could not be written there leave
    // it modified (the failure was reported).
    // A chart whose save failed keeps the strategy modified, as after a plain save.
    if (!WriteInfFile() || !chartsSaved) {
        SetModifiedFlag(1);
        return 0;
    }
    return 1;
}
