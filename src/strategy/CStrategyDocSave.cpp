// Creating, saving and closing a strategy: the new strategy's tag database, the settings file,
// the save with its pending deletions, the question before the strategy is left and the close
// with everything that hangs on the strategy.

#include "strategy/CStrategyDoc.h"

#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxChart.h"
#include "core/FileDialogService.h"
#include "core/MessageService.h"
#include "core/NxAppCore.h"
#include "core/UiHooks.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "instructions/NxExternalDefInfo.h"
#include "instructions/NxSubroutineInfo.h"
#include "items/NxDeletedItemList.h"
#include "platform/docview/NxDocTemplate.h"
#include "platform/docview/NxFrame.h"
#include "platform/docview/NxView.h"
#include "platform/strings/NxStrings.h"
#include "platform/system/NxFileLock.h"
#include "platform/system/NxFileStamp.h"
#include "strategy/NxStrategyViewSeam.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kStringAskSave = 2117;
constexpr int kStringQuestionMark = 373;
constexpr int kStringNewStrategyTitle = 2100;
constexpr int kStringNewStrategyFilter = 2101;
constexpr int kStringFolderHasStrategy = 2621;
constexpr int kStringApplicationTitle = 57344;
constexpr int kModeConfigure = 0;

const NxTypeMask kCharts(0, NxChart::kChartKind, 0, 0, 0);

std::vector<CChartDoc*> OpenChartDocuments() {
    std::vector<CChartDoc*> charts;
    NxAppDatabase* app = NxGetAppDatabase();
    NxDocTemplate* chartTemplate = app ? app->GetChartTemplate() : nullptr;
    if (!chartTemplate)
        return charts;
    for (NxDocument* document : chartTemplate->GetDocuments())
        if (auto* chart = dynamic_cast<CChartDoc*>(document))
            charts.push_back(chart);
    return charts;
}

// The title for a question: every "*" a blank, trailing blanks removed.
std::string PlainTitle(std::string title) {
    std::replace(title.begin(), title.end(), '*', ' ');
    while (!title.empty() && title.back() == ' ')
        title.pop_back();
    return title;
}

} // namespace

void CStrategyDoc::KeepSavedState() {
    m_Lifecycle.m_bSavedNeedsCompile = m_Changes.m_bNeedsToBeCompiled;
    m_Lifecycle.m_bSavedOnlineChangesPending = m_bOnlineChangesPending;
    m_Lifecycle.m_pSavedSubroutines = m_pIncludedSubroutines->Clone();
    m_Lifecycle.m_pSavedActions = m_pExternalActions->Clone();
    m_Lifecycle.m_pSavedConditions = m_pExternalConditions->Clone();
}

void CStrategyDoc::ReportSaveLoadException(const std::string& path, const std::exception& error, bool) {
    NxMessageBox(path + "\n\n" + error.what(), MB_OK | MB_ICONSTOP);
}

// ---- Creating ----

int CStrategyDoc::OnNewDocument() {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return 0;
    FileDialogRequest request;
    request.title = NxStrings::Get(kStringNewStrategyTitle);
    request.filter = NxStrings::Get(kStringNewStrategyFilter);
    request.defaultExtension = "idb";
    request.options = FileDialogRequest::hideReadOnly | FileDialogRequest::overwritePrompt |
                      FileDialogRequest::pathMustExist;
    std::string path;
    for (;;) {
        const std::vector<std::string> chosen = app->GetFileDialogService().GetOpenFileNames(request);
        if (chosen.empty())
            return 0;
        path = chosen.front();
        const QString folder = QFileInfo(NxFileName(path).ToNativePath()).absolutePath();
        if (QDir(folder).entryList({QStringLiteral("*.idb")}, QDir::Files).isEmpty())
            break;
        NxMessageBox(kStringFolderHasStrategy, MB_OK);
    }

    m_bClosing = 0;
    if (!NxDocument::OnNewDocument())
        return 0;
    SetStrategyPath(NxFileName(path));
    if (!app->GetDataDude().CreateDatabase(path, m_nDatabaseWord, this))
        return 0;
    SetPathName(path);
    app->AddToRecentFileList(path);
    SetTitle(NxFileName(path).GetFileName(false));
    m_Lifecycle.m_bNewStrategy = 1;
    KeepSavedState();
    if (!TakeStrategyLock(0))
        return 0;
    return 1;
}

// ---- Saving ----

void CStrategyDoc::OnFileSaveStrategy() {
    OnSaveDocument(std::string());
    m_Lifecycle.m_bNewStrategy = 0;
}

int CStrategyDoc::OnSaveDocument(const std::string& path) {
    std::vector<CChartDoc*> modified;
    for (CChartDoc* chart : OpenChartDocuments()) {
        // A text still in its editor is part of the chart's changes.
        chart->EndTextEdits();
        if (chart->IsModified())
            modified.push_back(chart);
    }
    if (!modified.empty()) {
        NxAppCore* app = NxGetAppCore();
        std::vector<std::string> titles;
        for (CChartDoc* chart : modified)
            titles.push_back(chart->GetTitle());
        std::vector<bool> chosen(modified.size(), true);
        if (!app || app->GetUiHooks().Strategy().RunSaveStrategyDialog(titles, chosen) != IDOK)
            return 0;
        // A chart whose save failed has said so and stays modified; the others and the strategy
        // are saved all the same, but the answer is failure, so that nobody (a close, an open over
        // this strategy) goes on as if the chart's changes were kept.
        bool chartsSaved = true;
        for (size_t c = 0; c < modified.size(); ++c)
            if (c < chosen.size() && chosen[c] && !modified[c]->OnSaveDocument(std::string()))
                chartsSaved = false;
        const int saved = path.empty() ? SaveStrategy() : SaveStrategy(path);
        return chartsSaved ? saved : 0;
    }
    return path.empty() ? SaveStrategy() : SaveStrategy(path);
}

int CStrategyDoc::SaveStrategy() {
    return SaveStrategy(GetPathName());
}

int CStrategyDoc::SaveStrategy(const std::string& path) {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app || (!path.empty() && path != GetPathName()))
        return 0;
    NxDataDude& database = app->GetDataDude();
    // The settings file is written whole beside the old one first and replaces it only after
    // the database commit that records its stamp: an interrupted save leaves the old pair or
    // one that the next open completes (RecoverSettingsFile).
    const bool withSettings = !GetStrategyPath().empty();
    std::string settingsStamp;
    if (withSettings) {
        settingsStamp = WriteSettingsSibling();
        if (settingsStamp.empty()) {
            SetModifiedFlag(1);
            return 0;
        }
    }
    if (m_Changes.m_bItemRenamed) {
        std::unique_ptr<NxLumenItem> item;
        std::vector<std::unique_ptr<NxLumenItem>> charts;
        database.GetFirstItem(item, kCharts, NxScopeStrategy, -1, 0);
        while (item) {
            charts.push_back(item->Clone());
            database.GetNextItem(item, kCharts, NxScopeStrategy, -1, 0);
        }
        for (auto& chart : charts) {
            if (auto* chartItem = dynamic_cast<NxChart*>(chart.get())) {
                chartItem->m_bNeedsCompile = 1;
                database.UpdateItem(*chartItem, this, /*treeFlag=*/0, NxScopeStrategy, -1, /*scriptFlag=*/0,
                                    /*forceFlag=*/0);
            }
        }
        m_Changes.m_bItemRenamed = 0;
    }
    // The chart windows as they show now are part of what the save keeps: the close that
    // stores them comes after the save, too late for the database file.
    for (CChartDoc* chart : OpenChartDocuments())
        chart->StoreViewStateInItem();
    RestoreReferencedDeletedItems(0, -1);
    const int saved = withSettings
                          ? database.SaveDatabaseWithStamp(m_Changes.m_bNeedsToBeCompiled,
                                                           NxDataDude::kSettingsFileStampKey, settingsStamp)
                          : database.SaveDatabase(m_Changes.m_bNeedsToBeCompiled);
    if (!saved) {
        // The deleted items stay listed, so a later save or a discard still has them; the
        // written settings file goes, and the database names the old one still.
        if (withSettings)
            QFile::remove(GetStrategyFileWithExtension(".$inf").ToNativePath());
        SetModifiedFlag(1);
        return 0;
    }
    CommitDeletedItems();
    ClearDeletedItems();
    if (withSettings) {
        if (!ReplaceSettingsFile()) {
            SetModifiedFlag(1);
            return 0;
        }
        KeepSavedState();
    }
    if (m_Changes.m_ChangedCharts.empty()) {
        SetModifiedFlag(0);
        UpdateAllViews();
    }
    return 1;
}

std::string CStrategyDoc::WriteSettingsSibling() {
    const int wasModified = IsModified();
    if (m_pStrategyView)
        SetFindHistory(m_pStrategyView->GetFindHistory());
    const NxFileName sibling = GetStrategyFileWithExtension(".$inf").WithNativeSeparators();
    std::string stamp;
    if (NxDocument::OnSaveDocument(sibling)) {
        stamp = NxFileContentStamp(sibling.ToFileSystemPath(), GetSavedSize());
        if (stamp.empty())
            ReportSaveLoadException(
                sibling, NxArchiveException(NxArchiveException::badFile, "cannot read back " + sibling),
                true);
    }
    // The framework's save clears the flag.
    if (wasModified)
        SetModifiedFlag(1);
    return stamp;
}

int CStrategyDoc::ReplaceSettingsFile() {
    const NxFileName target = GetStrategyFileWithExtension(".inf").WithNativeSeparators();
    const NxFileName sibling = GetStrategyFileWithExtension(".$inf").WithNativeSeparators();
    if (NxReplaceFileWithSibling(sibling.ToFileSystemPath(), target.ToFileSystemPath()))
        return 1;
    ReportSaveLoadException(target,
                            NxArchiveException(NxArchiveException::badFile,
                                               "cannot replace " + target + " by its new content " + sibling),
                            true);
    return 0;
}

int CStrategyDoc::WriteInfFile() {
    if (GetStrategyPath().empty()) {
        KeepSavedState();
        return 1;
    }
    if (WriteSettingsSibling().empty() || !ReplaceSettingsFile())
        return 0;
    KeepSavedState();
    return 1;
}

int CStrategyDoc::SaveModified() {
    NxAppDatabase* app = NxGetAppDatabase();
    const std::vector<CChartDoc*> charts = OpenChartDocuments();
    bool anyModified = IsModified() != 0;
    for (CChartDoc* chart : charts)
        anyModified = anyModified || chart->IsModified();
    if (!anyModified)
        return 1;
    const std::string question =
        NxStrings::Get(kStringAskSave) + PlainTitle(GetTitle()) + NxStrings::Get(kStringQuestionMark);
    switch (NxMessageBox(question, MB_YESNOCANCEL)) {
    case IDYES:
        if (!OnSaveDocument(std::string()))
            return 0;
        for (CChartDoc* chart : charts)
            chart->SetModifiedFlag(0);
        return 1;
    case IDNO:
        for (CChartDoc* chart : charts)
            chart->SetModifiedFlag(0);
        SetModifiedFlag(0);
        m_Changes.m_bNeedsToBeCompiled = m_Lifecycle.m_bSavedNeedsCompile;
        m_bOnlineChangesPending = m_Lifecycle.m_bSavedOnlineChangesPending;
        if (app)
            app->UnloadIncludedDefinitions(-1);
        if (m_Lifecycle.m_pSavedSubroutines)
            m_pIncludedSubroutines = m_Lifecycle.m_pSavedSubroutines->Clone();
        if (m_Lifecycle.m_pSavedActions)
            m_pExternalActions = m_Lifecycle.m_pSavedActions->Clone();
        if (m_Lifecycle.m_pSavedConditions)
            m_pExternalConditions = m_Lifecycle.m_pSavedConditions->Clone();
        return 1;
    default:
        return 0;
    }
}

// ---- Closing ----

void CStrategyDoc::OnCloseDocument() {
    NxAppDatabase* app = NxGetAppDatabase();
    m_bClosing = 1;
    ReleaseStrategyLock();
    // A strategy never saved writes no settings file and keeps its mode, but its chart and
    // subroutine documents go with it: a chart left open would stay bound to the closed database.
    // What its included files put into the catalogue goes too: the next strategy that includes
    // one of those files would find its instructions there already and lose the file.
    const bool isNew = m_Lifecycle.m_bNewStrategy != 0;
    if (app) {
        if (!isNew) {
            if (!app->IsBatchMode())
                WriteInfFile();
            if (app->GetMode() != kModeConfigure || m_nMode != kModeConfigure)
                app->OnModeConfigure();
            app->GetUiHooks().Strategy().DestroyAllScriptEditors();
        }
        if (NxDocTemplate* charts = app->GetChartTemplate())
            charts->CloseAllDocuments(false);
        // The reports made of the strategy would otherwise outlive it and show as windows of
        // the next one.
        for (NxRichTextDocument* report : app->GetReportDocuments())
            app->CloseReportDocument(report);
        app->UnloadIncludedDefinitions(-1);
        if (NxDocTemplate* subroutines = app->GetSubroutineDocTemplate()) {
            const std::vector<NxDocument*> documents = subroutines->GetDocuments();
            for (NxDocument* document : documents) {
                auto* subroutine = dynamic_cast<CSubroutineDoc*>(document);
                if (!subroutine)
                    continue;
                const NxView* view = subroutine->GetFirstView();
                const NxFrame* frame = view ? view->GetParentFrame() : nullptr;
                if (frame && frame->IsWindowVisible())
                    subroutine->ClearStrategyTreeItems();
                else
                    subroutine->OnCloseDocument();
            }
        }
    }
    if (app) {
        if (m_Settings.m_bArchiveOnClose)
            ArchiveStrategy(2, nullptr, nullptr);
        app->GetUiHooks().Strategy().SetMainWindowTitle(NxStrings::Get(kStringApplicationTitle));
        app->GetDataDude().CloseDatabase();
    }
    NxDocument::OnCloseDocument();
}
