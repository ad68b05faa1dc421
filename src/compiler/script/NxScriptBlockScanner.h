#pragma once
// The script compiler's scanner as script blocks ask for it: one pass of yylex over a block's
// text in the reference-counting or the feature mode, or listing the item names, begun and ended within the
// call. The application installs it (NxSetScriptScanner).

#include "charts/NxScriptScanner.h"

class NxScriptBlockScanner : public NxScriptScanner {
public:
    void CountReferences(const NxScriptBlock& block, const NxLumenString& code, int add,
                         const NxLumenItem* ioUnit) override;
    int ScanFeatures(const NxScriptBlock& block, const NxLumenString& code) override;
    void CollectCrossReferences(const NxScriptBlock& block, const NxLumenString& code) override;
    void ListItemNames(const NxScriptBlock& block, const NxLumenString& code,
                       std::vector<NxLumenString>& names) override;
    int GetLastTokenLine() const override;
    int GetLastTokenColumn() const override;
};
