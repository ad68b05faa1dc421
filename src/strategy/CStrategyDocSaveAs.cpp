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
#include "platform/text/NxFormat.h"
#include "platform/text/NxNoCase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <set>

namespace {

constexpr int kStringFileInUse = 2777;
const NxTypeMask kCharts(0, NxChart::kChartKind, 0, 0, 0);

bool CopyOver(const NxFileName& source, const NxFileName& target) {
    const QString to = target.ToNativePath();
    if (QFileInfo::exists(to))
        QFile::remove(to);
    return QFile::copy(source.ToNativePath(), to);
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
    if (!database.SaveDatabaseAs(newPath, m_nDatabaseWord) || !database.ReopenDatabaseAt(newPath))
        return 0;
    SetModifiedFlag(0);

    const NxLumenString oldFolder = oldPath.GetFolder();
    const NxLumenString newFolder = newPath.GetFolder();
    // Watch windows: files of the same name from different folders are kept apart.
    const NxLumenString watchFolder = newFolder + "Watch Windows/";
    std::set<std::string> taken;
    NxLumenString failed;
    for (NxLumenString& entry : m_Settings.m_lstWatchWindows) {
        if (taken.empty())
            QDir().mkpath(NxFileName(watchFolder).ToNativePath());
        const NxLumenString base = NxFileName(entry).GetFileName(false);
        NxLumenString name = base;
        for (int n = 2; taken.count(NxToLowerAscii(name)); ++n)
            name = NxFormat("%s_%d", base.c_str(), n);
        taken.insert(NxToLowerAscii(name));
        const NxFileName target(watchFolder + name + ".wth");
        if (!CopyOver(NxFileName(entry), target))
            failed += entry + "\n";
        entry = target;
        m_Settings.m_RecentWatchWindows.RemoveMostRecent();
    }
    if (!failed.empty())
        NxMessageBox("These watch window files could not be copied to the new strategy folder:\n\n" + failed,
                     MB_OK | MB_ICONEXCLAMATION);

    SetStrategyPath(newPath);
    SetPathName(newPath);
    app->AddToRecentFileList(newPath);
    SetTitle(newPath.GetFileName(false));

    if (!RelockStrategy())
        NxMessageBox(NxFormat(NxStrings::Get(kStringFileInUse).c_str(), newPath.c_str()), MB_OK);

    NxFileName oldInf = oldPath;
    oldInf.RenameExtension(".inf");
    CopyOver(oldInf, GetStrategyFileWithExtension(".inf"));
    // Only names that may become file names are copied (the open refuses a strategy with
    // another; nothing outside either folder is touched).
    for (const NxLumenString& chart : database.GetItemNames(kCharts, NxScopeStrategy, -1)) {
        for (const char* extension : {".cht", ".ccd"}) {
            const NxFileName source = NxChart::FileInFolder(oldFolder, chart, extension);
            if (!source.empty())
                CopyOver(source, NxChart::FileInFolder(newFolder, chart, extension));
        }
    }
    if (NxDocTemplate* charts = app->GetChartTemplate()) {
        const std::vector<NxDocument*> documents = charts->GetDocuments();
        for (NxDocument* document : documents) {
            auto* chart = dynamic_cast<CChartDoc*>(document);
            if (!chart)
                continue;
            const std::string path = newFolder + NxFileName(chart->GetPathName()).GetFileName(true);
            chart->SetPathName(path);
            app->AddToRecentFileList(path);
            chart->OnSaveDocument(std::string());
        }
    }
    app->GetUiHooks().Strategy().SetStrategyTabLabel(newPath);
    UpdateAllViews();
    // The strategy lives at the new path now; settings that could not be written there leave
    // it modified (the failure was reported).
    if (!WriteInfFile())
        SetModifiedFlag(1);
    return 1;
}
