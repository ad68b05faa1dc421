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
#include "platform/docview/NxDocTemplate.h"
#include "platform/strings/NxStrings.h"
#include "platform/system/NxFaultSim.h"
#include "platform/text/NxFormat.h"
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

bool CopyOver(const NxFileName& source, const NxFileName& target) {
    const QString to = target.ToNativePath();
    // A copy creates its target: the file layer's refusal to create it fails the copy.
    if (NxFaultSim(NxFault::fileCreate, to))
        return false;
    if (QFileInfo::exists(to))
        QFile::remove(to);
    return QFile::copy(source.ToNativePath(), to);
}

// The strategy's files that Save As copies into the new folder, each with its target.
struct FileCopy {
    NxFileName source;
    NxFileName target;
};

// Copies every file that exists; a source that does not exist (the code file of a chart never
// compiled, a watch window deleted since) is left out without a word. Answers the sources whose
// copy failed; copied receives the targets written.
std::vector<std::string> CopyExistingFiles(const std::vector<FileCopy>& copies,
                                           std::vector<QString>& copied) {
    std::vector<std::string> failed;
    for (const FileCopy& copy : copies) {
        if (!QFileInfo::exists(copy.source.ToNativePath()))
            continue;
        if (CopyOver(copy.source, copy.target))
            copied.push_back(copy.target.ToNativePath());
        else
            failed.push_back(copy.source.ToNativePath().toStdString());
    }
    return failed;
}

// A Save As that fails takes back what it put into the new folder: the files it wrote and the
// folders it made (while they are empty), nothing that was there before.
void RemoveWrittenFiles(const std::vector<QString>& files, const std::vector<QString>& folders) {
    for (const QString& file : files)
        QFile::remove(file);
    for (const QString& folder : folders)
        QDir().rmdir(folder);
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
    std::vector<QString> written;
    if (const std::vector<std::string> failed = CopyExistingFiles(copies, written); !failed.empty()) {
        RemoveWrittenFiles(written, madeFolders);
        NxLumenString names;
        for (const std::string& name : failed)
            names += name + "\n";
        NxMessageBox("These files could not be copied to the new strategy folder:\n\n" + names +
                         "\nThe strategy was not saved under the new name.",
                     MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }

    // The database library writes the copy and says nothing when it cannot: the report is here.
    const QString newDatabase = newPath.ToNativePath();
    const bool databaseWasThere = QFileInfo::exists(newDatabase);
    if (!database.SaveDatabaseAs(newPath, m_nDatabaseWord) || !database.ReopenDatabaseAt(newPath)) {
        if (!databaseWasThere)
            written.push_back(newDatabase);
        RemoveWrittenFiles(written, madeFolders);
        NxMessageBox("The strategy database could not be written to the new strategy folder:\n\n" +
                         newDatabase.toStdString() + "\n\nThe strategy was not saved under the new name.",
                     MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    SetModifiedFlag(0);

    for (size_t i = 0; i < watchTargets.size(); ++i) {
        m_Settings.m_lstWatchWindows[i] = watchTargets[i];
        m_Settings.m_RecentWatchWindows.RemoveMostRecent();
    }

    SetStrategyPath(newPath);
    SetPathName(newPath);
    app->AddToRecentFileList(newPath);
    SetTitle(newPath.GetFileName(false));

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
    if (!WriteInfFile()) {
        SetModifiedFlag(1);
        return 0;
    }
    return chartsSaved ? 1 : 0;
}
