// The documents' side of their controller code: the compiler writes it through the installed
// NxFlowchartCompileSeam; the subroutine's code name stays here, as the debugger's breakpoints
// name the same words.

#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxFlowchartCompileSeam.h"
#include "database/NxAppDatabase.h"
#include "database/NxStrategyDocumentSeam.h"
#include "instructions/NxSubroutineInfo.h"

#include <algorithm>

namespace {

// Plain ASCII range checks keep the result independent of the locale, and a negative char matches
// no range, so it counts as neither letter nor digit.
bool IsAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

// Without an installed compiler the result is 0, which callers read as a failed compile because
// success is 1.
int CChartDoc::Compile(LoggingProgressWindow* progress) {
    const NxFlowchartCompileSeam* compiler = NxFlowchartCompileSeam::Get();
    return compiler ? compiler->CompileChart(*this, progress) : 0;
}

int CChartDoc::WriteLocalAllocation(NxTextFileWriter& file) {
    const NxFlowchartCompileSeam* compiler = NxFlowchartCompileSeam::Get();
    return compiler ? compiler->WriteLocalAllocation(*this, file) : 0;
}

int CSubroutineDoc::Compile(LoggingProgressWindow* progress) {
    const NxFlowchartCompileSeam* compiler = NxFlowchartCompileSeam::Get();
    return compiler ? compiler->CompileSubroutine(*this, progress) : 0;
}

NxLumenString CSubroutineDoc::GetCodeName() const {
    NxLumenString name = GetSubroutineName();
    NxAppDatabase* app = NxGetAppDatabase();
    // The short name replaces the full one only if a strategy is open, has the option on and finds
    // this document's path among its included subroutines; otherwise the full name stays.
    if (NxStrategyDocumentSeam* strategy = app ? app->GetStrategyDoc() : nullptr;
        strategy && strategy->GetUseShortSubroutineNames()) {
        NxSubroutineInfo entry;
        if (strategy->FindIncludedSubroutine(GetPathName(), &entry))
            name = entry.GetShortName();
    }
    // Runs last so that short names are cleaned too. Each replaced character gives one underscore,
    // so the length stays: "Fill #2" becomes "Fill__2".
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !IsAsciiLetterOrDigit(c); }, '_');
    return name;
}
