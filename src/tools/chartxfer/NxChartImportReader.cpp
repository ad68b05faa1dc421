#include "tools/chartxfer/NxChartImportReader.h"

#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "charts/NxActionBlock.h"
#include "charts/NxChart.h"
#include "charts/NxConditionBlock.h"
#include "core/CursorService.h"
#include "core/MessageService.h"
#include "core/NxFileName.h"
#include "core/NxTypeMaskWords.h"
#include "core/ProgressService.h"
#include "database/NxDataDude.h"
#include "instructions/NxSubroutineInfo.h"
#include "items/NxPublicAccessRepresentationList.h"
#include "platform/archive/NxArchive.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"
#include "strategy/CStrategyDoc.h"
#include "strategy/NxIncludedInstructions.h"
#include "strategy/NxReferenceCounting.h"
#include "tools/chartxfer/NxChartExportFile.h"
#include "tools/chartxfer/NxChartImportEngine.h"

#include <QString>

#include <algorithm>
#include <memory>

using namespace NxTypeMaskWords;

namespace {

constexpr int kNewerVersionString = 2662;
constexpr int kProgressTitleString = 3016;
constexpr int kProgressBarAndStatus = 1;

const NxStringEntry kImportReaderStrings[] = {
    {kNewerVersionString, "Export File version %s can't be read by this version (%s) of Zel Control."},
    {kProgressTitleString, "Importing Chart"},
};
NX_REGISTER_STRINGS(kImportReaderStrings)

constexpr char kNotExportFileText[] = "Selected file is not a Zel Control Chart Export File";
constexpr char kLegacyUnitsLine[] =
    "This chart contains references to Vintra I/O Units which are not currently enabled. To enable "
    "them, go to File -> Strategy Options... and choose the Legacy tab.";

const NxTypeMask kChartKind(0, kChart, 0, 0, 0);
// The kinds that may carry public-access representations.
// The progress window of the import; the import goes on without one when none can be made.
class ImportProgress {
public:
    ImportProgress() {
        if (NxAppCore* app = NxGetAppCore())
            m_window = app->GetProgressService().Open(NxStrings::Get(kProgressTitleString), kProgressBarAndStatus);
        if (m_window) {
            m_window->SetPos(1);
            m_window->SetStatusText("Importing chart file...");
        }
    }
    void Status(const NxLumenString& text) {
        if (m_window) {
            m_window->SetStatusText(text);
            m_window->PumpMessages();
        }
    }
    void Close() { m_window.reset(); }

private:
    std::unique_ptr<ProgressWindow> m_window;
};

// While it lives, what relinking the chart's calls reports goes into the import report.
class RelinkIntoReport {
public:
    explicit RelinkIntoReport(NxRichTextDocument* report) { NxIncludedInstructions::SetRelinkReport(true, report); }
    ~RelinkIntoReport() { NxIncludedInstructions::SetRelinkReport(false, nullptr); }
    RelinkIntoReport(const RelinkIntoReport&) = delete;
    RelinkIntoReport& operator=(const RelinkIntoReport&) = delete;
};

bool IsInstructionBlock(const NxLumenGraphic& graphic) {
    return dynamic_cast<const NxActionBlock*>(&graphic) || dynamic_cast<const NxConditionBlock*>(&graphic);
}

// The report lines of the subroutines and extension files the chart uses and the strategy does
// not include; the import goes on without them.
void ReportMissingIncludes(const NxChartExportContent& content, const CStrategyDoc& strategy,
                           NxChartImportEngine& engine) {
    auto report = [&](const NxChartExportContent::ObjectList& used, auto& included, const char* format) {
        for (size_t i = 0; i < used.GetCount(); ++i)
            if (!included.FindByName(used.GetAt(i)->GetName()))
                engine.AddReportLine(NxFormat(format, used.GetAt(i)->GetName().c_str()));
    };
    report(*content.m_pSubroutines, strategy.GetIncludedSubroutines(), "Subroutine %s is not included in Strategy.");
    report(*content.m_pActionFiles, strategy.GetExternalActionFiles(),
           "External Action %s is not included in Strategy.");
    report(*content.m_pConditionFiles, strategy.GetExternalConditionFiles(),
           "External Condition %s is not included in Strategy.");
}

void CopyList(const NxChartExportContent::ObjectList& from, NxLumenObjectList<NxLumenObject>& to) {
    to.DeleteAll();
    for (size_t i = 0; i < from.GetCount(); ++i)
        to.Add(from.GetAt(i)->Clone());
}

} // namespace

NxChartImportReader::NxChartImportReader(std::function<void(bool)> showCaller)
    : m_showCaller(std::move(showCaller)) {}

bool NxChartImportReader::NeedsLegacyUnits(const NxChartExportContent& content, uint32_t featureFlags) {
    if (featureFlags & kLegacyUnitsFeature)
        return false;
    const NxItemListsManager::ItemList* units =
        content.m_pItems->FindListForType(NxChartExportFile::ItemSections()[0].mask);
    for (size_t i = 0; units && i < units->GetCount(); ++i)
        if (units->GetAt(i)->GetTypeMask().GetWord(2) & kOlderUnits)
            return true;
    return false;
}

namespace {

// One import from OK to its result; the reader's steps in order.
class ChartImport {
public:
    ChartImport(NxChartImportRequest& request, NxLumenApp& app, CStrategyDoc& strategy,
                std::function<void(bool)> showCaller)
        : m_request(request), m_app(app), m_strategy(strategy), m_database(app.GetDataDude()),
          m_showCaller(std::move(showCaller)) {}
    ~ChartImport() { Finish(/*imported=*/false); }

    int Run() {
        if (!ReadAndCheckFile())
            return 0;
        // The file has passed: from here on the strategy changes.
        m_strategy.AddFeatureFlags(m_content.m_dwDisplayFilter);
        m_engine->SetProgress([this](const NxLumenString& text) { m_progress.Status(text); });
        m_engine->MatchImportedItems();
        ReportMissingIncludes(m_content, m_strategy, *m_engine);
        if (m_request.m_bCreateNew ? !MakeNewChart() : !EmptyTargetChart()) {
            Finish(/*imported=*/false);
            return 0;
        }
        m_engine->SetTargetChart(m_request.m_nTargetChartId, m_request.m_strTargetName);
        m_engine->AddImportedLiterals();
        m_engine->AddReferencesOfAddedItems();
        PlaceGraphics();
        BringRepresentations();
        RepointOperands();
        Finish(/*imported=*/true);
        return 1;
    }

private:
    // Reads the whole file and refuses it (with its message) when it cannot be imported; opens a
    // chart to be replaced. Nothing of the strategy changes here.
    bool ReadAndCheckFile() {
        try {
            NxArchive ar = NxArchive::FromFile(NxFileName(m_request.m_strPath).ToNativePath());
            switch (m_content.Read(ar)) {
            case NxChartExportContent::ReadResult::read:
                break;
            case NxChartExportContent::ReadResult::notExportFile:
                return Refuse(kNotExportFileText);
            case NxChartExportContent::ReadResult::newerVersion:
                return Refuse(NxFormat(NxStrings::Get(kNewerVersionString).c_str(),
                                       m_content.m_strProgramVersion.c_str(), NxChartExportFile::kProgramVersion));
            case NxChartExportContent::ReadResult::badTrailer:
                return Refuse(NxFormat("The file %s is damaged: it does not end as a Zel Control Chart Export "
                                       "File does.\nThe chart was not imported.",
                                       m_request.m_strPath.c_str()));
            }
        } catch (const NxArchiveException& error) {
            return Refuse(NxFormat("The chart export file %s cannot be read:\n%s", m_request.m_strPath.c_str(),
                                   error.what()));
        }
        // The legacy check sees the bits the file brings without storing them yet.
        const bool legacyUnits = NxChartImportReader::NeedsLegacyUnits(
            m_content, m_strategy.GetFeatureFlags() | m_content.m_dwDisplayFilter);
        if (!legacyUnits) {
            if (m_request.m_bCreateNew) {
                if (m_strategy.GetChartFile(m_request.m_strTargetName, ".cht").empty())
                    return Refuse(NxChart::InvalidNameText(m_request.m_strTargetName));
            } else {
                // The chart to be replaced must be there before anything changes.
                m_pDocument = m_app.FindChartDoc(m_request.m_nTargetChartId);
                if (!m_pDocument)
                    m_pDocument = m_strategy.OpenChart(m_request.m_strTargetName, /*makeVisible=*/1);
                if (!m_pDocument)
                    return Refuse(NxFormat("The chart %s cannot be opened; nothing was imported.",
                                           m_request.m_strTargetName.c_str()));
            }
        }
        // The report begins once the file has been read whole.
        m_engine = std::make_unique<NxChartImportEngine>(*m_content.m_pItems, m_request.m_nTargetChartId,
                                                         m_request.m_strTargetName);
        m_engine->AddReportLine(NxFormat("Importing from file: %s\n", m_request.m_strPath.c_str()));
        if (legacyUnits) {
            m_engine->AddReportLine(kLegacyUnitsLine);
            Finish(/*imported=*/false);
            return false;
        }
        return true;
    }

    // A refusal with its message; no report was begun.
    bool Refuse(const NxLumenString& text) {
        m_progress.Close();
        NxMessageBox(text, MB_OK | MB_ICONSTOP);
        Finish(/*imported=*/false);
        return false;
    }

    // A new chart item and document, listed in the tree, its scope empty.
    bool MakeNewChart() {
        const NxFileName path = m_strategy.GetChartFile(m_request.m_strTargetName, ".cht");
        auto* document = dynamic_cast<CChartDoc*>(m_app.GetChartTemplate()->OpenDocumentFile(std::string(), true));
        if (!document) {
            m_progress.Close();
            NxMessageBox(NxFormat("The chart %s cannot be made; the items of the file were added to the strategy.",
                                  m_request.m_strTargetName.c_str()),
                         MB_OK | MB_ICONSTOP);
            return false;
        }
        NxChart chart;
        int id = -1;
        m_database.AllocateItemId(id, kChartKind, NxScopeStrategy, -1);
        chart.SetId(id);
        chart.SetName(m_request.m_strTargetName);
        chart.SetDescription(m_request.m_strTargetDescription);
        chart.m_bOpen = 1;
        m_request.m_nTargetChartId = id;
        document->SetId(id);
        document->SetPathName(path);
        m_app.AddToRecentFileList(path);
        m_database.AddScope(m_request.m_strTargetName, NxScopeChart, id, document);
        document->SetModifiedFlag(1);
        chart.m_bNeedsCompile = 1;
        m_strategy.SetNeedsCompile(1);
        m_database.AddItem(chart, &m_strategy, /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/0);
        // The start block the new scope begins with makes way for the imported graphics.
        NxDataDude::GraphicCopy first;
        if (m_database.GetFirstGraphic(first, NxScopeChart, id) && first) {
            NxDataDude::GraphicCopy removed;
            m_database.RemoveGraphic(removed, first->GetId(), NxScopeChart, id);
            document->AddToUpdateRegion(*first);
        }
        m_pDocument = document;
        return true;
    }

    // The replaced chart keeps its id and name, takes the new description and loses every
    // graphic (the references are counted again from scratch when the import completes).
    bool EmptyTargetChart() {
        const int id = m_request.m_nTargetChartId;
        std::unique_ptr<NxLumenItem> found;
        m_database.FindItemByName(found, m_request.m_strTargetName, kChartKind, NxScopeStrategy, -1);
        if (auto* chart = dynamic_cast<NxChart*>(found.get())) {
            chart->SetDescription(m_request.m_strTargetDescription);
            chart->m_bNeedsCompile = 1;
            m_database.UpdateItem(*chart, &m_strategy, /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/0,
                                  /*forceFlag=*/0);
        }
        m_pDocument->ClearSelection();
        NxDataDude::GraphicCopy graphic;
        while (m_database.GetFirstGraphic(graphic, NxScopeChart, id) && graphic) {
            NxDataDude::GraphicCopy removed;
            m_database.RemoveGraphic(removed, graphic->GetId(), NxScopeChart, id);
            m_pDocument->AddToUpdateRegion(*graphic);
            if (!removed)
                break; // never loop on a graphic that does not go
        }
        m_pDocument->SetModifiedFlag(1);
        return true;
    }

    // The imported graphics with the ids they had, owned by the target chart; its calls of
    // subroutines and extension instructions linked to what the strategy includes.
    void PlaceGraphics() {
        const int id = m_request.m_nTargetChartId;
        CopyList(*m_content.m_pSubroutines, m_pDocument->GetUsedSubroutines());
        CopyList(*m_content.m_pActionFiles, m_pDocument->GetUsedActionFiles());
        CopyList(*m_content.m_pConditionFiles, m_pDocument->GetUsedConditionFiles());
        int highest = -1;
        for (size_t i = 0; i < m_content.m_pGraphics->GetCount(); ++i) {
            NxLumenGraphic& graphic = *m_content.m_pGraphics->GetAt(i);
            if (auto* block = dynamic_cast<NxInstructionBlock*>(&graphic))
                block->SetOwnerId(id);
            m_database.AddGraphic(graphic, NxScopeChart, id);
            m_pDocument->AddToUpdateRegion(graphic);
            highest = std::max(highest, graphic.GetId());
        }
        m_pDocument->SetNextGraphicId(highest + 1);
        {
            const RelinkIntoReport redirect(m_engine->GetReportDocument());
            m_strategy.RelinkExternalInstructions(NxIncludedInstructions::ownerChart, id);
        }
        m_pDocument->GetUsedSubroutines().ResetRefCounts();
        m_pDocument->GetUsedActionFiles().ResetRefCounts();
        m_pDocument->GetUsedConditionFiles().ResetRefCounts();
    }

    // Every representation whose owner the import matched or added follows its owner and joins
    // the strategy's list. Each is re-pointed once, from the owner id it had in the file, so an
    // owner's new id that is another record's old id cannot move it twice; one whose owner the
    // import did not bring names an item of the exporting strategy and stays out.
    void BringRepresentations() {
        NxPublicAccessRepresentationList& imported = *m_content.m_pRepresentations;
        auto& records = m_engine->GetImportList();
        std::vector<std::unique_ptr<NxPublicAccessRepresentation>> taken;
        for (size_t i = 0; i < imported.GetCount();) {
            NxPublicAccessRepresentation& representation = *imported.GetAt(i);
            int newOwner = -1;
            for (size_t r = 0; r < records.GetCount() && newOwner < 0; ++r) {
                const NxLumenImportItem& record = *records.GetAt(r);
                if ((record.m_TypeMask.GetWord(3) & kPublicAccessKinds) &&
                    record.m_TypeMask == representation.m_OwnerTypeMask &&
                    record.m_SourceId == representation.m_IdOfOwner)
                    newOwner = record.m_TargetId;
            }
            if (newOwner < 0) {
                ++i;
                continue;
            }
            representation.m_IdOfOwner = newOwner;
            taken.push_back(imported.RemoveAt(i));
        }
        if (taken.empty())
            return;
        if (!m_strategy.GetPublicAccessList())
            m_strategy.SetPublicAccessList(std::make_unique<NxPublicAccessRepresentationList>());
        for (std::unique_ptr<NxPublicAccessRepresentation>& representation : taken)
            m_strategy.GetPublicAccessList()->AddTail(std::move(representation));
        m_strategy.SetModifiedFlag(1);
    }

    // Every instruction block of the chart, in order: operands re-pointed and written back. The
    // references they take are counted when the import completes (Finish).
    void RepointOperands() {
        const int id = m_request.m_nTargetChartId;
        NxDataDude::GraphicCopy graphic;
        m_database.GetFirstGraphic(graphic, NxScopeChart, id);
        while (graphic) {
            if (IsInstructionBlock(*graphic)) {
                m_engine->RepointBlockReferences(static_cast<NxInstructionBlock&>(*graphic));
                m_database.UpdateGraphic(*graphic, NxScopeChart, id);
            }
            const int graphicId = graphic->GetId();
            if (!m_database.GetGraphicAfter(graphic, graphicId, NxScopeChart, id))
                break;
        }
        m_pDocument->FlushUpdateRegion();
    }

    // The end of every import: the working lists go, the references are counted again after a
    // completed import and the chart is saved, the caller shows again and the report comes up
    // (closed unseen while it has no line).
    void Finish(bool imported) {
        if (m_bFinished)
            return;
        m_bFinished = true;
        if (m_engine)
            m_engine->DeleteImportLists();
        m_progress.Close();
        if (imported) {
            ReleaseFileContent();
            CountReferencesAndSave();
        }
        if (m_showCaller)
            m_showCaller(true);
        if (m_engine)
            m_engine->ShowImportReport();
    }

    // What was read from the file has been copied into the strategy by now; letting it go
    // before the saves lets them reuse its memory.
    void ReleaseFileContent() {
        for (int l = 0; l < m_content.m_pItems->GetCount(); ++l)
            m_content.m_pItems->GetAt(l)->DeleteAll();
        m_content.m_pGraphics->DeleteAll();
    }

    // The strategy's rebuild of the reference counts saves every chart it finds open, the
    // imported one too, and then the strategy: a save of the chart before it would write the
    // same file and commit the same items once more. The chart is saved here only when the
    // rebuild cannot reach its document (it would read the chart from its file) or did not run.
    void CountReferencesAndSave() {
        const bool rebuildSavesChart = m_app.FindChartDoc(m_request.m_nTargetChartId) == m_pDocument;
        if (!rebuildSavesChart)
            m_pDocument->OnSaveDocument(NxFileName());
        if (!RegenerateReferenceCounts(NxScopeStrategy, -1, /*finish=*/1) && rebuildSavesChart)
            m_pDocument->OnSaveDocument(NxFileName());
    }

    NxChartImportRequest& m_request;
    NxLumenApp& m_app;
    CStrategyDoc& m_strategy;
    NxDataDude& m_database;
    std::function<void(bool)> m_showCaller;
    bool m_bFinished = false;
    const NxWaitCursor m_wait;
    ImportProgress m_progress;
    NxChartExportContent m_content;
    std::unique_ptr<NxChartImportEngine> m_engine;
    CChartDoc* m_pDocument = nullptr;
};

} // namespace

int NxChartImportReader::ReadExportFile(NxChartImportRequest& request) {
    auto* app = dynamic_cast<NxLumenApp*>(NxGetAppCore());
    CStrategyDoc* strategy = app ? app->GetStrategyDoc() : nullptr;
    if (!strategy) {
        NxMessageBox("No strategy is open.", MB_OK | MB_ICONSTOP);
        return 0;
    }
    if (m_showCaller)
        m_showCaller(false);
    ChartImport import(request, *app, *strategy, m_showCaller);
    return import.Run();
}
