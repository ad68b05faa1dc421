#pragma once
// The script compiler's scanner as script blocks ask for it: one pass of yylex over a block's
// text in the reference-counting or the feature mode, listing the item names or placing the
// names for a rename, begun and ended within the call. The application installs it (NxSetScriptScanner).

#include "charts/NxScriptScanner.h"

class NxScriptBlockScanner : public NxScriptScanner {
public:
    void CountReferences(const NxScriptBlock& block, const NxLumenString& code, int add,
                         const NxLumenItem* ioUnit) override;
    int ScanFeatures(const NxScriptBlock& block, const NxLumenString& code) override;
    void CollectCrossReferences(const NxScriptBlock& block, const NxLumenString& code) override;
    void ListItemNames(const NxScriptBlock& block, const NxLumenString& code,
                       std::vector<NxLumenString>& names) override;
    int ReplaceItemName(const NxScriptBlock& block, const NxLumenString& code, const NxLumenString& oldName,
                        const NxLumenString& newName, NxLumenString& renamed) override;
    void ListExportNames(const NxScriptBlock& block, const NxLumenString& code,
                         std::vector<NxLumenString>& names) override;
    int GetLastTokenLine() const override;
    int GetLastTokenColumn() const override;
};
