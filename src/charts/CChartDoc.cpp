#include "charts/CChartDoc.h"

#include "charts/NxChart.h"
#include "core/MessageService.h"
#include "core/NxRichTextDocument.h"
#include "core/NxXmlDump.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "database/NxStrategyDocumentSeam.h"
#include "platform/archive/NxArchive.h"
#include "platform/archive/NxArchiveException.h"
#include "platform/strings/NxStrings.h"
#include "platform/system/NxFileLock.h"

#include <QString>

#include <ctime>

namespace {

constexpr int kInstructionsTitleSuffix = 2607; // " - Instructions"
constexpr int kInstructionsReportTitle = 2608; // "Chart Block Instructions"

constexpr int kHeadSchemaWithLists = 3; // schemas 1 and 2 have no time and no usage lists

bool EndsWithNoCase(const std::string& text, std::string_view suffix) {
    if (text.size() < suffix.size())
        return false;
    for (size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - suffix.size() + i])) !=
            std::tolower(static_cast<unsigned char>(suffix[i])))
            return false;
    return true;
}

// The file name without its last extension.
NxLumenString BaseName(const NxFileName& path) {
    return path.GetFileName(false);
}

} // namespace

const NxRuntimeClass& CChartDoc::ArchiveClass() {
    static const NxRuntimeClass rc("CChartDoc", kHeadSchemaWithLists | NxVersionableSchema, nullptr, nullptr);
    return rc;
}

std::unique_ptr<NxChart> CChartDoc::FindChartItem() const {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return nullptr;
    std::unique_ptr<NxLumenItem> item;
    app->GetDataDude().FindItemById(item, m_Id, NxTypeMask(0, NxChart::kChartKind, 0, 0, 0), 0, -1);
    if (!dynamic_cast<NxChart*>(item.get()))
        return nullptr;
    return std::unique_ptr<NxChart>(static_cast<NxChart*>(item.release()));
}

void CChartDoc::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        if (const std::unique_ptr<NxChart> chart = FindChartItem(); chart && chart->m_bNeedsCompile)
            m_ModificationTimestamp = static_cast<int64_t>(std::time(nullptr));
        ar.WriteClass(&ArchiveClass());
        ar << m_ModificationTimestamp;
        NxXmlDump::OpenObject("<CChartDoc>");
        NxXmlDump::WriteTimeStamp(&m_ModificationTimestamp, "m_ModificationTimestamp");
        m_UsedSubroutines->Serialize(ar);
        m_UsedActionFiles->Serialize(ar);
        m_UsedConditionFiles->Serialize(ar);
        NxFlowchartDocument::Serialize(ar);
        NxXmlDump::CloseObject("</CChartDoc>");
        return;
    }
    ar.ReadClass(&ArchiveClass());
    if (ar.GetObjectSchema() >= kHeadSchemaWithLists) {
        ar >> m_ModificationTimestamp;
        m_UsedSubroutines->Serialize(ar);
        m_UsedActionFiles->Serialize(ar);
        m_UsedConditionFiles->Serialize(ar);
    }
    NxFlowchartDocument::Serialize(ar);
}

void CChartDoc::GetSavePaths(const NxFileName& path, NxFileName& target, NxFileName& temporary) const {
    NxFileName folderOf;
    if (NxAppDatabase* app = NxGetAppDatabase())
        if (const NxStrategyDocumentSeam* strategy = app->GetStrategyDoc())
            folderOf = strategy->GetStrategyPath();
    NxLumenString folder = folderOf.GetUncServer() + folderOf.GetDrive() + folderOf.GetDirectory();
    if (folder.empty())
        folder = path.GetFolder();
    if (folder.empty())
        folder = GetPathName().GetFolder();
    const NxLumenString name = BaseName(path.empty() ? GetPathName() : path);
    target = NxFileName(folder + name + ".cht");
    temporary = NxFileName(folder + name + ".$cht");
    if (EndsWithNoCase(name, ".cht")) {
        // A doubled extension: the name already is the file's.
        target = NxFileName(folder + name);
        temporary = target;
        temporary.RenameExtension(".$cht");
    }
}

int CChartDoc::OnSaveDocument(const NxFileName& path) {
    NxFileName target;
    NxFileName temporary;
    GetSavePaths(path, target, temporary);
    if (!NxFlowchartDocument::OnSaveDocument(temporary))
        return 0;
    NxAppDatabase* app = NxGetAppDatabase();
    NxStrategyDocumentSeam* strategy = app ? app->GetStrategyDoc() : nullptr;
    if (strategy) {
        strategy->FoldChartReferenceCounts(m_Id, 1);
        if (!strategy->CommitChartChanges(m_Id)) {
            // The old file stays and the written one waits beside it; the chart still has
            // unsaved changes.
            strategy->FoldChartReferenceCounts(m_Id, 0);
            SetModifiedFlag(1);
            return 0;
        }
    }
    const std::string nativeTarget = target.ToNativePath().toStdString();
    if (!NxReplaceFileWithSibling(temporary.ToNativePath().toStdString(), nativeTarget)) {
        ReportSaveLoadException(nativeTarget,
                                NxArchiveException(NxArchiveException::badFile,
                                                   "cannot replace " + nativeTarget + " by its new content"),
                                true);
        SetModifiedFlag(1);
        return 0;
    }
    if (strategy)
        strategy->DropChartReferences(m_Id);
    return 1;
}

int CChartDoc::ReadChartFileHeader(const std::string& path, int64_t* time,
                                   NxLumenObjectList<NxLumenObject>* subroutines,
                                   NxLumenObjectList<NxLumenObject>* actionFiles,
                                   NxLumenObjectList<NxLumenObject>* conditionFiles) {
    NxLumenObjectList<NxLumenObject> read[3];
    int64_t storedTime = 0;
    bool withLists = false;
    try {
        NxArchive ar = NxArchive::FromFile(QString::fromStdString(path));
        ar.ReadClass(&ArchiveClass());
        if (ar.GetObjectSchema() >= kHeadSchemaWithLists) {
            withLists = true;
            ar >> storedTime;
            for (auto& list : read)
                list.Serialize(ar);
        }
    } catch (const NxArchiveException&) {
        return 0;
    }
    if (time && withLists)
        *time = storedTime;
    NxLumenObjectList<NxLumenObject>* outputs[3] = {subroutines, actionFiles, conditionFiles};
    for (int l = 0; l < 3; ++l) {
        if (!outputs[l])
            continue;
        outputs[l]->DeleteAll();
        for (size_t i = 0; i < read[l].GetCount(); ++i) {
            const NxLumenObject& entry = *read[l].GetAt(i);
            auto copy = std::make_unique<NxLumenObject>();
            copy->SetName(entry.GetName());
            copy->SetId(entry.GetId());
            copy->SetRefCount(entry.GetRefCount());
            outputs[l]->Add(std::move(copy));
        }
    }
    return 1;
}

void CChartDoc::ReportSaveLoadException(const std::string& path, const std::exception& error, bool) {
    NxMessageBox(path + "\n\n" + error.what(), MB_OK | MB_ICONSTOP);
}

void CChartDoc::OnViewPrintInstructions() {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return;
    int byName = 1;
    if (!app->GetUiHooks().Charts().ChooseInstructionsSort(byName))
        return;
    NxRichTextDocument* report = app->OpenReportDocument();
    if (!report)
        return;
    const NxLumenString chart = PlainTitle();
    report->SetTitle(chart + NxStrings::Get(kInstructionsTitleSuffix));
    report->SetPrintMargins(100, 100, 100, 100);
    NxLumenString strategy;
    if (const NxStrategyDocumentSeam* strategyDoc = app->GetStrategyDoc()) {
        strategy = strategyDoc->GetTitle();
        strategy.ReplaceChar('*', ' ');
        strategy.Trim();
    }
    report->WriteReportHeader(NxStrings::Get(kInstructionsReportTitle).c_str(), strategy.c_str(),
                              chart.c_str(), nullptr);
    report->AppendNewLines(1);
    report->AppendNewLines(1);
    PrintInstructions(*report, byName);
    report->SetCaretPosition(0);
    report->ShowFrame();
}
