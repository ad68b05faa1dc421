#pragma once
// What the strategy database, the instructions and the items ask of the open strategy
// document. The strategy document (strategy) implements it; the folders below it never name
// the document class itself.

#include "core/NxFileName.h"

#include <string>

class NxFlowchartDocumentSeam;
class NxLumenDefaults;
class NxStrategyTree;
class NxSubroutineInfo;

class NxStrategyDocumentSeam {
public:
    virtual ~NxStrategyDocumentSeam() = default;

    // 1 when the path is in the strategy's included-subroutine list (compared without regard
    // to case), copying the entry into info when given; else 0.
    virtual int FindIncludedSubroutine(const NxFileName& path, NxSubroutineInfo* info = nullptr) = 0;
    // The workspace tree while the strategy view has one; null otherwise.
    virtual NxStrategyTree* GetStrategyTree() = 0;
    // Opens the document of the chart with that id (or activates it); null when it cannot.
    virtual NxFlowchartDocumentSeam* OpenChartById(int chartId, int flag) = 0;
    // Redraws every view of the strategy.
    virtual void UpdateAllViews() = 0;

    // Set when a re-inserted item's name changed; the next save marks every chart for
    // recompilation and clears it.
    virtual void SetRenamedItemFlag(int renamed) = 0;
    // The strategy must be compiled again before the next download.
    virtual void SetNeedsCompile(int needsCompile) = 0;
    // The modified flag of the document (the next close asks to save).
    virtual void SetModifiedFlag(int modified = 1) = 0;

    // Lists the chart among those whose reference data changed (once per id), marks the
    // document modified and answers 1. The instructions' reference bookkeeping calls it.
    virtual int AddChangedChart(int chartId) = 0;
    // The chart leaves that list (nothing when it is not listed); answers 1.
    virtual int RemoveChangedChart(int chartId) = 0;
    // The items deleted in the chart since it was last saved go back into the strategy
    // (discarding the chart's changes).
    virtual void RestoreChartDeletedItems(int chartId) = 0;

    // The document's title (with the modified mark).
    virtual std::string GetTitle() const = 0;
    // The strategy's mode: 0 configure, 1 debug, 2 online.
    virtual int GetMode() const = 0;
    // The strategy's flowchart defaults (kind 1); new charts and subroutines start from them.
    virtual const NxLumenDefaults& GetDefaults() const = 0;
};
