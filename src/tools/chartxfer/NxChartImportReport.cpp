// The chart import report and the re-pointing of the imported blocks' operands
// (NxChartImportEngine).

#include "tools/chartxfer/NxChartImportEngine.h"

#include "charts/NxInstructionBlock.h"
#include "core/NxRichTextDocument.h"
#include "core/NxStringLiteralValue.h"
#include "core/NxTypeMaskWords.h"
#include "definitions/NxTypeMaskNames.h"
#include "instructions/NxInstruction.h"
#include "instructions/NxOperandSpecifier.h"
#include "items/NxItemAccess.h"
#include "strategy/CStrategyDoc.h"

namespace {

// The type names of unmatched operands: every definition of the first four feature groups.
constexpr uint32_t kOperandTypeFilter = 15;

// Only the first name ListMatchingTypes gives for the mask under this filter is used; a mask with
// no matching definition gives an empty name.
NxLumenString FirstTypeName(const NxTypeMask& mask, uint32_t filter) {
    std::vector<NxTypeMask> masks;
    std::vector<NxLumenString> names;
    ListMatchingTypes(mask, masks, names, filter);
    return names.empty() ? NxLumenString() : names.front();
}

} // namespace

// Looks a name up once per pair of mask and filter and keeps it in m_typeNames. The filter is part
// of the key because it takes part in choosing the name. An empty name is kept as well, so it is
// not looked up again. Each caller here is done with the returned reference before another lookup
// can add an entry.
const NxLumenString& NxChartImportEngine::TypeName(const NxTypeMask& mask, uint32_t filter) {
    for (const TypeNameEntry& entry : m_typeNames)
        if (entry.filter == filter && entry.mask == mask)
            return entry.name;
    m_typeNames.push_back({mask, filter, FirstTypeName(mask, filter)});
    return m_typeNames.back().name;
}

// Without an open document, or with one that is no CStrategyDoc, the flags are 0.
uint32_t NxChartImportEngine::StrategyFeatureFlags() {
    const auto* strategy = dynamic_cast<const CStrategyDoc*>(StrategyDocument());
    return strategy ? strategy->GetFeatureFlags() : 0;
}

NxRichTextDocument* NxChartImportEngine::GetReportDocument() const {
    return m_report.GetDocument();
}

void NxChartImportEngine::AddReportLine(const NxLumenString& line) {
    // Append fails only when there is no report and none can be made: then the report is
    // empty; otherwise it holds this line.
    m_bReportEmpty = m_report.Append(line, m_strReportHeaderTitle) ? 0 : 1;
}

void NxChartImportEngine::ShowImportReport() {
    NxRichTextDocument* document = m_report.GetDocument();
    if (!document)
        return;
    // A report marked empty is closed instead of shown, so the user does not get a blank window.
    if (m_bReportEmpty) {
        m_report.Close();
        return;
    }
    document->ShowFrame();
}

// With the imported name Pump and the target name Pump_1, an added item gives "<type> [Pump] Was
// Added as [Pump_1]."; if the names are equal, the line ends after "Was Added" with a full stop.
void NxChartImportEngine::ReportItemResult(const NxLumenItem& imported, const NxLumenItem& target,
                                           int added) {
    const NxTypeMask mask = imported.GetTypeMask();
    const NxLumenString& type = TypeName(mask, StrategyFeatureFlags());
    const NxLumenString& importedName = imported.GetNameRef();
    const NxLumenString& targetName = target.GetNameRef();
    // A string literal is named by its value.
    NxLumenString literalText;
    const NxStringLiteralValue* literal = mask == NxTypeMask(0, 0, 0, NxTypeMaskWords::kStringLiterals, 0)
                                              ? NxStringLiteralValue::Of(imported)
                                              : nullptr;
    if (literal)
        literal->GetValue().ToString(literalText);
    const NxLumenString& name = literal ? literalText : importedName;
    // A line per imported item: written in place, one allocation.
    NxLumenString line;
    // The fixed text needs at most 43 characters (19 for the pointer prefix, 2 + 13 around the
    // name, 7 + 2 around the target name), so 48 extra is enough for the longest line.
    line.reserve(type.size() + name.size() + targetName.size() + 48);
    if (mask.GetWord(3) & NxTypeMaskWords::kPointer)
        line += "Pointer Variable - ";
    line.append(type).append(" [").append(name).append(added ? "] Was Added" : "] Was Matched");
    if (targetName != importedName)
        line.append(added ? " as [" : " with [").append(targetName).append("].");
    else
        line += ".";
    // While a unit is being tried on a candidate, the line waits: TryUnitCandidate writes the
    // waiting lines when the candidate takes the unit and drops them when it does not.
    if (m_bUnitMatchPending)
        m_arrPendingReportLines.push_back(std::move(line));
    else
        AddReportLine(line);
}

void NxChartImportEngine::ReportItemNotImported(const NxLumenItem& imported, const NxLumenString& why) {
    const NxLumenString line = TypeName(imported.GetTypeMask(), StrategyFeatureFlags()) + " [" +
                               imported.GetName() + "] Was NOT Added: " + why + ".";
    if (m_bUnitMatchPending)
        m_arrPendingReportLines.push_back(line);
    else
        AddReportLine(line);
}

void NxChartImportEngine::ReportUnmatchedReference(NxTypeMask mask, int oldId,
                                                   const NxLumenString& blockName) {
    const NxLumenString& type = TypeName(mask, kOperandTypeFilter);
    // A record means the item came with the file but has no place in the strategy, so it can be
    // named; without one, only its type and the block are known.
    const NxLumenImportItem* record = m_ImportList.FindByKindAndOldId(0, mask, oldId);
    if (record)
        AddReportLine(type + " [" + record->m_strName + "], referenced in block [" + blockName +
                      "], Was NOT Matched!");
    else
        AddReportLine(type + " Mis-match in block [" + blockName + "] !");
}

// Needs the records of the imported items to be in m_ImportList already. It must run once per
// block: afterwards the operands hold strategy ids, and a second run would look those up as ids of
// the file.
void NxChartImportEngine::RepointBlockReferences(NxInstructionBlock& block) {
    NxInstructionBlock::InstructionList& instructions = block.GetInstructionList();
    for (size_t i = 0; i < instructions.GetCount(); ++i) {
        auto& operands = instructions.GetAt(i)->GetOperandList();
        for (size_t k = 0; k < operands.GetCount(); ++k) {
            NxOperandSpecifier& operand = *operands.GetAt(k);
            // Kept because the operand's id is overwritten before the report looks the item up by
            // its id in the file.
            const int oldId = operand.GetOperandId();
            const int newId = GetNewIdOfImportedItem(1, operand.GetTypeMask(), oldId);
            // An operand without a target is set to -1 too, so it cannot go on naming whatever
            // strategy item happens to have the old id.
            operand.SetOperandId(newId);
            if (newId == -1)
                ReportUnmatchedReference(operand.GetTypeMask(), oldId, block.GetName());
        }
    }
}
