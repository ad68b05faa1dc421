// Controller code locations as the user reads them.

#include "application/NxLumenApp.h"

#include "core/NxLumenGraphic.h"
#include "database/NxDataDude.h"
#include "database/NxFlowchartDocumentSeam.h"
#include "instructions/NxSubroutineInfo.h"
#include "platform/archive/NxArchiveDocument.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxScan.h"

namespace {

// Turns a code location into text for the user: the name of the block it points to, or the block's
// id when no block is found. A location without a dot is looked up in the chart whose id leads it.
// One with a dot names a subroutine, whose name is put before the block. When the location does
// not parse, the answer is 0 and the caller's text stays as it was.
constexpr int kStringSub = 2637;
constexpr int kStringBlock = 2638;
constexpr int kStringBlockId = 2639;

} // namespace

int NxLumenApp::FindIncludedSubroutineId(const NxLumenString& name) const {
    const CStrategyDoc* strategy = GetStrategyDoc();
    return strategy ? strategy->FindIncludedSubroutineId(name) : -1;
}

int NxLumenApp::FormatCodeLocation(const NxLumenString& location, NxLumenString& text) const {
    int blockId = -1;
    if (!location.ParseCodeLocation(&blockId, nullptr, nullptr))
        return 0;
    NxDataDude& database = const_cast<NxLumenApp*>(this)->GetDataDude();
    NxDataDude::GraphicCopy block;
    NxLumenString result;
    const size_t dot = location.find('.');
    if (dot == NxLumenString::npos) {
        int chartId = -1;
        NxScan(location.c_str(), "%d", &chartId);
        database.FindGraphicById(block, blockId, NxScopeChart, chartId);
    } else {
        // The name lies between the first character and the dot: with the dot at index 5,
        // substr(1, 4) takes characters 1 to 4.
        NxLumenString name = location.substr(1, dot - 1);
        const CStrategyDoc* strategy = GetStrategyDoc();
        if (strategy && strategy->GetUseShortSubroutineNames())
            if (const NxSubroutineInfo* entry = strategy->FindIncludedSubroutineByShortName(name))
                name = entry->GetFileName().GetFileName(/*withExtension=*/false);
        result = NxStrings::Get(kStringSub) + name + " - ";
        // Without an open archive document for the name, the block stays empty and its id is
        // shown.
        auto* document = dynamic_cast<NxArchiveDocument*>(FindSubroutineDocByName(name));
        if (document)
            database.FindGraphicById(block, blockId, NxScopeSubroutine, document->GetFlowchartId());
        if (block)
            result += NxStrings::Get(kStringBlock);
    }
    if (block)
        result += block->GetName().JoinLines();
    else
        result += NxStrings::Get(kStringBlockId) + NxFormat("%d", blockId);
    text = result;
    return 1;
}
