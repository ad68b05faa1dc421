#pragma once
// The document of one subroutine; its flowchart id is the subroutine's id (below -1) and its
// graphics are the subroutine scope (kind 2) of the strategy database.

#include "charts/NxFlowchartDocument.h"

#include <atomic>
#include <cstdint>

class CSubroutineDoc : public NxFlowchartDocument {
public:
    CSubroutineDoc() = default;
    explicit CSubroutineDoc(int subroutineId) : NxFlowchartDocument(subroutineId) {}
    Kind GetArchiveDocumentKind() const override { return Kind::Subroutine; }
    int GetScopeKind() const override { return 2; }

    // The subroutine's feature-flag word (the strategy's bits); bits are only ever added, and
    // adding always marks the document modified.
    uint32_t GetFeatureFlags() const { return m_nDisplayFilters; }
    void AddFeatureFlags(uint32_t bits) {
        m_nDisplayFilters |= bits;
        SetModifiedFlag(1);
    }
    // The count of calls to other subroutines that the subroutine's script and instruction
    // references hold.
    int GetNumSubsCalledByThisSub() const { return m_nNumSubsCalledByThisSub; }
    void SetNumSubsCalledByThisSub(int count) { m_nNumSubsCalledByThisSub = count; }

    // The subroutine's name as the control engine knows it. Until the strategy's included
    // subroutine records give the short name, the file's name without its extension.
    virtual NxLumenString GetEngineName() const { return GetPathName().GetFileName(/*withExtension=*/false); }

    // The chart chosen in the subroutine's window for debugging: the subroutine's parameters
    // and locals are read in that chart's call (-1: none chosen).
    int GetDebugChartId() const override { return m_nDebugChartId; }
    void SetDebugChartId(int chartId) { m_nDebugChartId = chartId; }

protected:
    int32_t m_nNumSubsCalledByThisSub = 0;
    uint32_t m_nDisplayFilters = 0;
    std::atomic<int32_t> m_nDebugChartId{-1};
};
