#pragma once
// What the strategy database, the instructions and the items ask of the open strategy
// document. The strategy document (strategy) implements it; the folders below it never name
// the document class itself.

#include "core/NxFileName.h"
#include "database/TagVault.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class NxControllerList;
class NxFlowchartDocumentSeam;
class NxVintraController;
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

    // 1 while the controller knows the included subroutines by their short names; the default
    // document uses the full names.
    virtual int GetUseShortSubroutineNames() const { return 0; }

    // ---- What the tag database reads and fills (defaults: a document without them) ----

    // The path of the strategy file.
    virtual NxFileName GetStrategyPath() const { return {}; }
    // ORs bits into the strategy's feature flags.
    virtual void AddFeatureFlags(uint32_t) {}
    // The control engines; null when the document has no list.
    virtual NxControllerList* GetControllerList() { return nullptr; }
    // The active control engine; null when there is none.
    virtual const NxVintraController* GetActiveEngine() const { return nullptr; }
    // Gives every port record of the strategy the kind its number stands for.
    virtual void ResetPortKinds() {}
    // Public access: whether the document has the list; its records (48 bytes each, in list
    // order) appended to records, answering the count; the records read appended as new
    // entries and numbered again when any was read.
    virtual int HasPublicAccessRecords() const { return 0; }
    virtual int StorePublicAccessRecords(std::vector<uint8_t>&) const { return 0; }
    virtual void LoadPublicAccessRecords(std::span<const uint8_t>, int) {}
    // The save time (local calendar time).
    virtual TagVaultTime GetSaveTime() const { return {}; }
    virtual void SetSaveTime(const TagVaultTime&) {}
    // Set when the load skipped records whose names were taken; the document then regenerates
    // the reference counts.
    virtual void SetSkippedDuplicateNames(int) {}
    // 1 for a strategy saved by one of the 7.2 pre-releases (its units need converting).
    virtual int IsPreRelease72Strategy() const { return 0; }
    // The end of a tag-database load: the units widened by it are forgotten.
    virtual void ClearChannelRenumbering() {}
    // Whether a close rewrites the chart table: the workspace view still exists and the user
    // answered Yes to saving the changes.
    virtual int RewritesChartsOnClose() const { return 0; }
    // Makes an archive of the strategy of the kind (4 backup) for the file's version text.
    virtual int ArchiveStrategy(int /*kind*/, const NxLumenString& /*versionText*/) { return 0; }
    // Creates the strategy's first chart ("Powerup") in the strategy scope.
    virtual int CreatePowerupChart(const NxFileName& /*path*/) { return 0; }

    // Ties the entries of the subroutine document's folder of called subroutines in the
    // workspace tree to its list of them (after its items were added to the tree).
    virtual void SyncSubroutineTreeItems(NxFlowchartDocumentSeam& /*subroutine*/) {}

    // ---- Chart saves ----
    // The per-document reference counts of a chart on every entry of the strategy's included
    // subroutines and external action and condition files: fold them in (add nonzero) or take
    // them back; DropChartReferences forgets the chart's per-document references.
    virtual void FoldChartReferenceCounts(int /*chartId*/, int /*add*/) {}
    virtual void DropChartReferences(int /*chartId*/) {}
    // Writes the chart's pending item changes into the strategy's tag database; 0 on failure.
    // The stamp of the chart file just written beside its target (NxFileContentStamp) goes
    // into the same commit, so an open after an interrupted save knows which file the
    // database was committed with.
    virtual int CommitChartChanges(int /*chartId*/, const std::string& /*fileStamp*/) { return 1; }

    // ---- Chart documents opening and closing ----
    // 1 while the strategy itself closes (its chart documents then keep their open flags).
    virtual int IsClosing() const { return 0; }
    // Re-attaches the calls of subroutines and external instructions of the chart (owner kind
    // 1) or subroutine (2) just read to the current definitions, reporting the calls that no
    // longer fit into the document's invalid-reference report; 1 when a call was marked
    // invalid. Until the included instructions do it, nothing is marked (0).
    virtual int RelinkExternalInstructions(int /*ownerKind*/, int /*documentId*/) { return 0; }
    // Frees the breakpoint slots of the flowchart (ownerId -1: every slot); flags 0x1 the
    // slots, 0x2 also the control engine's.
    virtual void ClearBreakpoints(int /*ownerId*/, int /*flags*/) {}
    // Has the debugger switch the chart's breakpoints off in the control engine.
    virtual void SwitchChartBreakpointsOff(int /*chartId*/) {}
    // Changes made in Online mode wait for the next online download.
    virtual void SetOnlineChangesPending(int /*pending*/) {}
};
