#include "compiler/script/NxScriptBlockScanner.h"

#include "charts/NxScriptBlock.h"
#include "compiler/script/ScriptCompileContext.h"
#include "compiler/script/ScriptScanner.h"

namespace {

// Runs the scanner over the code to its end with the mode the caller switches on; false when
// another compile or scan is open.
template <class Mode> bool ScanWith(const NxScriptBlock& block, const NxLumenString& code, Mode mode) {
    if (!BeginScriptCompile(&block, code, nullptr, nullptr, block.GetOwnerKind(), block.GetOwnerId(),
                            nullptr))
        return false;
    mode();
    while (yylex() > 0) {
    }
    EndScriptCompile();
    return true;
}

} // namespace

void NxScriptBlockScanner::CountReferences(const NxScriptBlock& block, const NxLumenString& code, int add,
                                           const NxLumenItem* ioUnit) {
    ScanWith(block, code, [&] { SetScriptReferenceCountMode(add, ioUnit); });
}

int NxScriptBlockScanner::ScanFeatures(const NxScriptBlock& block, const NxLumenString& code) {
    if (!ScanWith(block, code, [] { SetScriptFeatureScanMode(); }))
        return 0;
    return static_cast<int>(GetScriptFeatureScanBits());
}

void NxScriptBlockScanner::ListItemNames(const NxScriptBlock& block, const NxLumenString& code,
                                         std::vector<NxLumenString>& names) {
    if (!BeginScriptCompile(&block, code, nullptr, nullptr, block.GetOwnerKind(), block.GetOwnerId(),
                            nullptr))
        return;
    for (int token; (token = yylex()) > 0;)
        if (NxLumenString name = GetScriptTokenItemName(token); !name.empty())
            names.push_back(std::move(name));
    EndScriptCompile();
}

void NxScriptBlockScanner::CollectCrossReferences(const NxScriptBlock& block, const NxLumenString& code) {
    ScanWith(block, code, [] { SetScriptCrossReferenceMode(); });
}

int NxScriptBlockScanner::GetLastTokenLine() const {
    return GetScriptLastToken().line;
}

int NxScriptBlockScanner::GetLastTokenColumn() const {
    return GetScriptLastToken().column;
}
