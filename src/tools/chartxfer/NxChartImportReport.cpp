// The chart import report and the re-pointing of the imported blocks' operands
// (NxChartImportEngine).

#include "tools/chartxfer/NxChartImportEngine.h"

#include "charts/NxInstructionBlock.h"
#include "core/MessageService.h"
#include "core/NxAppCore.h"
#include "core/NxRichTextDocument.h"
#include "core/NxStringLiteralValue.h"
#include "core/NxTypeMaskWords.h"
#include "definitions/NxTypeMaskNames.h"
#include "instructions/NxInstruction.h"
#include "instructions/NxOperandSpecifier.h"
#include "items/NxItemAccess.h"
#include "platform/strings/NxStrings.h"
#include "strategy/CStrategyDoc.h"

#include <algorithm>

namespace {

constexpr int kReportFailedString = 2661;
constexpr char kReportTitle[] = "Chart Import Report";
constexpr int kReportMargin = 100;
// The type names of unmatched operands: every definition of the first four feature groups.
constexpr uint32_t kOperandTypeFilter = 15;

const NxStringEntry kImportReportStrings[] = {
    {kReportFailedString, "Couldn't create an NxRichTextDocument\nfor reporting import messages."},
};
NX_REGISTER_STRINGS(kImportReportStrings)

// Set once the message about a report that cannot be made was shown; for the whole run.
bool g_reportFailureShown = false;

NxLumenString FirstTypeName(const NxTypeMask& mask, uint32_t filter) {
    std::vector<NxTypeMask> masks;
    std::vector<NxLumenString> names;
    ListMatchingTypes(mask, masks, names, filter);
    return names.empty() ? NxLumenString() : names.front();
}

uint32_t StrategyFeatureFlags() {
    const auto* strategy = dynamic_cast<const CStrategyDoc*>(NxItemAccess::StrategyDocument());
    return strategy ? strategy->GetFeatureFlags() : 0;
}

} // namespace

NxRichTextDocument* NxChartImportEngine::GetReportDocument() const {
    NxAppCore* app = NxGetAppCore();
    if (!m_pReportDoc || !app)
        return nullptr;
    // The user may have closed the report window since: such a report is never written to.
    const std::vector<NxRichTextDocument*> open = app->GetReportDocuments();
    return std::find(open.begin(), open.end(), m_pReportDoc) != open.end() ? m_pReportDoc : nullptr;
}

void NxChartImportEngine::AddReportLine(const NxLumenString& line) {
    m_pReportDoc = GetReportDocument();
    if (!m_pReportDoc) {
        NxAppCore* app = NxGetAppCore();
        m_pReportDoc = app ? app->OpenReportDocument() : nullptr;
        if (!m_pReportDoc) {
            if (!g_reportFailureShown) {
                g_reportFailureShown = true;
                NxMessageBox(kReportFailedString, MB_OK);
            }
            return;
        }
        m_bReportEmpty = 1;
        m_pReportDoc->SetPrintMargins(kReportMargin, kReportMargin, kReportMargin, kReportMargin);
        const NxLumenString title = "Imported to Chart " + m_strTargetChartName;
        m_pReportDoc->WriteReportHeader(title.c_str(), nullptr, nullptr, nullptr);
        m_pReportDoc->SetTitle(kReportTitle);
        m_pReportDoc->AppendNewLine();
    }
    m_pReportDoc->AppendString(line);
    m_pReportDoc->AppendNewLine();
    m_bReportEmpty = 0;
}

void NxChartImportEngine::ShowImportReport() {
    m_pReportDoc = GetReportDocument();
    if (!m_pReportDoc)
        return;
    if (m_bReportEmpty) {
        NxGetAppCore()->CloseReportDocument(m_pReportDoc);
        m_pReportDoc = nullptr;
        return;
    }
    m_pReportDoc->ShowFrame();
}

void NxChartImportEngine::ReportItemResult(const NxLumenItem& imported, const NxLumenItem& target,
                                           int added) {
    const NxTypeMask mask = imported.GetTypeMask();
    NxLumenString type = FirstTypeName(mask, StrategyFeatureFlags());
    if (mask.GetWord(3) & NxTypeMaskWords::kPointer)
        type = "Pointer Variable - " + type;
    NxLumenString name = imported.GetName();
    if (mask == NxTypeMask(0, 0, 0, NxTypeMaskWords::kStringLiterals, 0))
        if (const NxStringLiteralValue* literal = NxStringLiteralValue::Of(imported))
            literal->GetValue().ToString(name);
    NxLumenString line = type + " [" + name + (added ? "] Was Added" : "] Was Matched");
    if (target.GetName() != imported.GetName())
        line += (added ? " as [" : " with [") + target.GetName() + "].";
    else
        line += ".";
    if (m_bUnitMatchPending)
        m_arrPendingReportLines.push_back(std::move(line));
    else
        AddReportLine(line);
}

void NxChartImportEngine::ReportUnmatchedReference(NxTypeMask mask, int oldId,
                                                   const NxLumenString& blockName) {
    const NxLumenString type = FirstTypeName(mask, kOperandTypeFilter);
    const NxLumenImportItem* record = m_ImportList.FindByKindAndOldId(0, mask, oldId);
    if (record)
        AddReportLine(type + " [" + record->m_strName + "], referenced in block [" + blockName +
                      "], Was NOT Matched!");
    else
        AddReportLine(type + " Mis-match in block [" + blockName + "] !");
}

void NxChartImportEngine::RepointBlockReferences(NxInstructionBlock& block) {
    NxInstructionBlock::InstructionList& instructions = block.GetInstructionList();
    for (size_t i = 0; i < instructions.GetCount(); ++i) {
        auto& operands = instructions.GetAt(i)->GetOperandList();
        for (size_t k = 0; k < operands.GetCount(); ++k) {
            NxOperandSpecifier& operand = *operands.GetAt(k);
            const int oldId = operand.GetOperandId();
            const int newId = GetNewIdOfImportedItem(1, operand.GetTypeMask(), oldId);
            operand.SetOperandId(newId);
            if (newId == -1)
                ReportUnmatchedReference(operand.GetTypeMask(), oldId, block.GetName());
        }
    }
}
