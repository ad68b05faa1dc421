// The reports of a flowchart document: the instructions report, the cross references of the
// items its instructions use, and the XML dump of its file.

#include "charts/NxActionBlock.h"
#include "charts/NxCheckpointBlock.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxContinueBlock.h"
#include "charts/NxFlowchartDocument.h"
#include "charts/NxScriptBlock.h"
#include "charts/NxScriptScanner.h"
#include "core/NxRichTextDocument.h"
#include "core/NxXmlDump.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "platform/strings/NxStrings.h"

#include <QFile>

#include <fstream>

namespace {

constexpr int kActionsHeading = 2697;    // "ACTIONS"
constexpr int kNoActions = 2698;         // "There are no action blocks in this flowchart.\r\n"
constexpr int kConditionsHeading = 2699; // "CONDITIONS"
constexpr int kNoConditions = 2700;      // "There are no condition blocks in this flowchart.\r\n"
constexpr int kContinueHeading = 2701;   // "CONTINUE BLOCKS"
constexpr int kNoContinues = 2702;       // "There are no continue blocks in this flowchart.\r\n"
constexpr int kScriptsHeading = 2910;    // "SCRIPTS"
constexpr int kNoScripts = 2911;         // "There are no VelkScript blocks in this flowchart.\r\n"
constexpr int kSyncHeading = 3137;       // "SYNC BLOCKS"

constexpr uint32_t kHeadingStyle = NxRichTextDocument::bold | NxRichTextDocument::underline;

// Null when there is no application database. CollectBlocksOfKind then adds nothing, so
// PrintInstructions still writes its headings with the texts for no blocks, and
// PrintCrossReference does nothing.
NxDataDude* Database() {
    NxAppDatabase* app = NxGetAppDatabase();
    return app ? &app->GetDataDude() : nullptr;
}

// The class of the blocks of a report section (kinds 1 to 5 in section order).
const NxRuntimeClass* ClassOfKind(int kind) {
    switch (kind) {
    case NxFlowchartDocument::reportActions:
        return NX_RUNTIME_CLASS(NxActionBlock);
    case NxFlowchartDocument::reportScripts:
        return NX_RUNTIME_CLASS(NxScriptBlock);
    case NxFlowchartDocument::reportConditions:
        return NX_RUNTIME_CLASS(NxConditionBlock);
    case NxFlowchartDocument::reportContinues:
        return NX_RUNTIME_CLASS(NxContinueBlock);
    case NxFlowchartDocument::reportSyncs:
        return NX_RUNTIME_CLASS(NxCheckpointBlock);
    default:
        return nullptr;
    }
}

// Picks the WriteReportEntry of the block's own class. The casts are unchecked: they hold because
// CollectBlocksOfKind admits just blocks whose class is exactly the one ClassOfKind gives for the
// same kind, so a new kind needs its case in both switches.
void WriteEntry(const NxLumenGraphic& block, int kind, NxRichTextDocument& report) {
    switch (kind) {
    case NxFlowchartDocument::reportActions:
        static_cast<const NxActionBlock&>(block).WriteReportEntry(report);
        break;
    case NxFlowchartDocument::reportScripts:
        static_cast<const NxScriptBlock&>(block).WriteReportEntry(report);
        break;
    case NxFlowchartDocument::reportConditions:
        static_cast<const NxConditionBlock&>(block).WriteReportEntry(report);
        break;
    case NxFlowchartDocument::reportContinues:
        static_cast<const NxContinueBlock&>(block).WriteReportEntry(report);
        break;
    case NxFlowchartDocument::reportSyncs:
        static_cast<const NxCheckpointBlock&>(block).WriteReportEntry(report);
        break;
    default:
        break;
    }
}

} // namespace

// Goes through the sections in the order of their kinds. For each it prints the heading, fills
// m_pReportList through CollectBlocksOfKind, and writes the entries in the list's order or a line
// saying there are none. The list is shared by both methods and exists only during this call.
void NxFlowchartDocument::PrintInstructions(NxRichTextDocument& report, int byName) {
    m_pReportList = std::make_unique<NxLumenObjectList<NxLumenGraphic>>(
        byName ? NxLumenObjectListBase::sortedByName : NxLumenObjectListBase::sortedById);
    struct Section {
        int heading;
        int none;
    };
    // Indexed by kind - 1, so the rows must stay in the order of the kinds: reportActions takes
    // row 0 and reportSyncs the last one. The zeros there are never looked up, since both uses of
    // a row leave out the sync kind.
    static constexpr Section kSections[] = {{kActionsHeading, kNoActions},
                                            {kScriptsHeading, kNoScripts},
                                            {kConditionsHeading, kNoConditions},
                                            {kContinueHeading, kNoContinues},
                                            {0, 0}};
    for (int kind = reportActions; kind <= reportSyncs; ++kind) {
        const Section& section = kSections[kind - 1];
        // The sync section's heading comes only with its blocks; an empty line stands for it.
        if (kind != reportActions && kind != reportSyncs)
            report.AppendNewLines(2);
        if (kind != reportSyncs)
            report.AppendText("    ");
        report.AppendText(kind == reportSyncs ? "" : NxStrings::Get(section.heading).c_str(), kHeadingStyle);
        report.AppendNewLine();

        CollectBlocksOfKind(kind);
        if (m_pReportList->GetCount() > 0) {
            if (kind == reportSyncs) {
                report.AppendNewLines(2);
                report.AppendText("    ");
                report.AppendText(NxStrings::Get(kSyncHeading).c_str(), kHeadingStyle);
                report.AppendNewLine();
            }
            for (size_t i = 0; i < m_pReportList->GetCount(); ++i)
                WriteEntry(*m_pReportList->GetAt(i), kind, report);
            // Emptied for the next kind; a block left over would be cast to the wrong class by
            // WriteEntry.
            m_pReportList->DeleteAll();
        } else if (kind != reportSyncs) {
            if (kind != reportActions)
                report.AppendNewLine();
            report.AppendText("        ");
            report.AppendText(NxStrings::Get(section.none).c_str(), NxRichTextDocument::bold);
        }
    }
    m_pReportList.reset();
}

// Adds copies of the blocks of one kind to m_pReportList by walking all graphics of this
// document's scope in the database. A block of a derived class is left out, because the class must
// match exactly.
void NxFlowchartDocument::CollectBlocksOfKind(int kind) {
    NxDataDude* db = Database();
    const NxRuntimeClass* cls = ClassOfKind(kind);
    if (!db || !cls || !m_pReportList)
        return;
    const int scopeKind = GetScopeKind();
    NxDataDude::GraphicCopy graphic;
    db->GetFirstGraphic(graphic, scopeKind, m_Id);
    while (graphic) {
        // Read before the graphic may be moved into the list, because the next step finds its
        // place by this id.
        const int id = graphic->GetId();
        if (graphic->IsExactly(cls))
            m_pReportList->Add(std::move(graphic));
        db->GetGraphicAfter(graphic, id, scopeKind, m_Id);
    }
}

// Walks the document's graphics in the database and records the items they use. Script code goes
// to the scanner; an instruction block passes on its instructions one by one, with the title,
// block name and owner. Other graphics are passed over.
void NxFlowchartDocument::PrintCrossReference() {
    NxDataDude* db = Database();
    if (!db)
        return;
    const NxLumenString title = PlainTitle();
    const int scopeKind = GetScopeKind();
    // Scope kind 2 stays 2 as owner kind; any other scope kind, 1 for instance, becomes 0.
    const int ownerKind = scopeKind == 2 ? 2 : 0;
    NxDataDude::GraphicCopy graphic;
    db->GetFirstGraphic(graphic, scopeKind, m_Id);
    while (graphic) {
        // The script test comes first, so a block that passes it never reaches the instruction
        // branch, even when there is no scanner.
        if (const auto* script = NxDynamicDowncast<NxScriptBlock>(graphic.get())) {
            if (NxScriptScanner* scanner = NxGetScriptScanner())
                scanner->CollectCrossReferences(*script, script->GetCode());
        } else if (const auto* block = NxDynamicDowncast<NxInstructionBlock>(graphic.get())) {
            const auto& instructions = block->GetInstructionList();
            for (size_t i = 0; i < instructions.GetCount(); ++i)
                instructions.GetAt(i)->AddCrossReferences(title, block->GetName(), ownerKind, m_Id);
        }
        // Found again by id: the writes of the cross references must not end the walk.
        const int id = graphic->GetId();
        db->GetGraphicAfter(graphic, id, scopeKind, m_Id);
    }
}

// Produces the XML by running the document's save while a dump scope is open: Serialize methods
// such as that of NxGraphicText write XML elements beside the archive data. Returns 0 when the
// document has no path, its file cannot be read or the output cannot be opened.
int NxFlowchartDocument::WriteXmlDump() {
    const NxLumenString path = GetPathName();
    {
        // Opened just to prove that the file exists and is readable; the block closes it again
        // before the save below uses the same path.
        QFile file(NxFileName(path).ToNativePath());
        if (path.empty() || !file.open(QIODevice::ReadOnly))
            return 0;
    }
    std::ofstream output(NxFileName(NxXmlDump::MakeXmlPath(path)).ToFileSystemPath(),
                         std::ios::out | std::ios::trunc);
    if (!output)
        return 0;
    {
        NxXmlDumpScope dump(output);
        OnSaveDocument(GetPathName());
    }
    return 1;
}
