#pragma once
// The open strategy document. Only the members its users need so far are here: for the
// strategy database the included-subroutine test, the workspace tree, opening a chart by id,
// the view update and the flags that the item update and the rename set; for the items the
// public-access list and the deleted items; for the I/O model the controller ports and the
// channel renumbering of a load. The defaults stand for a strategy without included
// subroutines, tree, charts or views.
//
// One class in several files by topic: each section below names the CStrategyDoc<Topic>.cpp
// that defines it, and a topic's state is grouped in a part the document owns. A new topic
// adds its section, its file and, where it has state, its part.

#include "charts/CChartDoc.h"
#include "core/NxFileName.h"
#include "core/NxLumenDefaults.h"
#include "database/NxStrategyDocumentSeam.h"
#include "database/NxVintraController.h"
#include "io/NxIoDocumentSeam.h"
#include "items/NxDeletedItemsDocumentSeam.h"
#include "items/NxPublicAccessDocumentSeam.h"
#include "strategy/CStrategyDocChanges.h"

#include <cstdint>
#include <memory>
#include <string>

class NxChannelRenumbering;
struct NxCmdUI;
class NxControllerList;
class NxControllerPorts;
class NxDebugDudeSeam;
class NxDeletedItemList;
class NxLumenPort;
class NxPublicAccessRepresentationList;
class NxStrategyTree;
class NxStrategyViewSeam;
class NxSubroutineInfo;

class CStrategyDoc : public NxStrategyDocumentSeam,
                     public NxPublicAccessDocumentSeam,
                     public NxDeletedItemsDocumentSeam,
                     public NxIoDocumentSeam {
public:
    CStrategyDoc();
    CStrategyDoc(const CStrategyDoc&) = delete;
    CStrategyDoc& operator=(const CStrategyDoc&) = delete;
    ~CStrategyDoc() override;

    // ---- Document framework (CStrategyDoc.cpp) ----

    // 1 when the path is in the strategy's included-subroutine list (compared without regard
    // to case), copying the entry into info when given; else 0.
    int FindIncludedSubroutine(const NxFileName& path, NxSubroutineInfo* info = nullptr) override;
    // The workspace tree while the strategy view has one; null otherwise.
    NxStrategyTree* GetStrategyTree() override;
    // Opens the document of the chart with that id (or activates it); null when it cannot.
    CChartDoc* OpenChartById(int chartId, int flag) override;
    // Redraws every view of the strategy.
    void UpdateAllViews() override;

    // ---- Changes since the last save (CStrategyDocChanges.cpp) ----

    // Set when a re-inserted item's name changed; the next save marks every chart for
    // recompilation and clears it.
    int GetRenamedItemFlag() const { return m_Changes.m_bItemRenamed; }
    void SetRenamedItemFlag(int renamed) override { m_Changes.m_bItemRenamed = renamed; }
    // Set by the rename by text replacement; the save passes it on as the time-stamp flag.
    int GetNeedsCompile() const { return m_Changes.m_bNeedsCompile; }
    void SetNeedsCompile(int needsCompile) override { m_Changes.m_bNeedsCompile = needsCompile; }

    // The modified flag of the document (the next close asks to save).
    int IsModified() const { return m_Changes.m_bModified; }
    void SetModifiedFlag(int modified = 1) override { m_Changes.m_bModified = modified; }

    // Lists the chart among those whose reference data changed (once per id), marks the
    // document modified and answers 1. The instructions' reference bookkeeping calls it.
    int AddChangedChart(int chartId) override;
    int IsChartChanged(int chartId) const;
    int RemoveChangedChart(int chartId) override;

    // ---- Public access (CStrategyDocPublicAccess.cpp) ----

    // The strategy's public-access representations in the order added; null while the
    // strategy has none (the list may be absent).
    NxPublicAccessRepresentationList* GetPublicAccessList() const override {
        return m_pPublicAccessList.get();
    }
    void SetPublicAccessList(std::unique_ptr<NxPublicAccessRepresentationList> list);

    // ---- Title, mode, defaults and debugging (inline) ----

    // Nothing to restore until the strategy keeps its deleted items per chart.
    void RestoreChartDeletedItems(int) override {}

    std::string GetTitle() const override { return m_strTitle; }
    void SetTitle(std::string title) { m_strTitle = std::move(title); }
    int GetMode() const override { return m_nMode; }
    // The strategy's flowchart defaults: a copy of the program-wide record, kind 1.
    const NxLumenDefaults& GetDefaults() const override { return m_Defaults; }
    NxLumenDefaults& GetDefaults() { return m_Defaults; }

    // Switches the breakpoints of every chart that holds a breakpoint slot on again in the
    // control engine, once per chart; the debugger engine calls it after the engine had to
    // clear its powerup state. The breakpoint slots come with the document's services.
    virtual void ResendChartBreakpoints() {}

    // ---- Controller ports (CStrategyDocPorts.cpp) ----

    // The record of port number 0 to 32 (the document's own); null above.
    NxLumenPort* GetPort(int number);
    // The serial I/O settings of a control-engine port: baud rate (230400 by default) and mode
    // word (-1 not configured for I/O, 0 ASCII, other values binary).
    int32_t GetPortBaudRate(int port) const;
    int32_t GetPortMode(int port) const;
    void SetPortBaudRate(int port, int32_t baudRate);
    void SetPortMode(int port, int32_t mode);
    NxControllerPorts& GetControllerPorts() override { return *m_pControllerPorts; }
    // The units widened by the tag-database load under way; the load clears it when it ends.
    NxChannelRenumbering& GetChannelRenumbering() override { return *m_pChannelRenumbering; }

    // ---- Deleted items (CStrategyDocDeletedItems.cpp) ----

    // The items deleted since the last save, in name order.
    NxDeletedItemList& GetDeletedItems() override { return *m_pDeletedItems; }
    void AddDeletedItem(std::unique_ptr<NxLumenItem> item) override;
    // 0: the position may be used. Nothing asks the user yet, so every position may.
    int ConfirmReuseOfDeletedLocation(NxTypeMask kind, int unitId, int position) override;

    // ---- Control engines (CStrategyDocControllers.cpp) ----

    // The strategy's active control engine, or null when none is configured.
    NxVintraController* GetActiveController() override;
    // Makes the engine the active one (the document keeps it); null for none.
    void SetActiveController(std::unique_ptr<NxVintraController> controller);

    // ---- Options the compilers read ----

    // The feature-flag word: 0x1 QA asserts, 0x2 legacy Ethernet I/O, 0x4 legacy HDD, 0x8
    // legacy Vintra, 0x40 and 0x10000 controller redundancy.
    uint32_t GetFeatureFlags() const { return m_nFeatureFlags; }
    // ORs the bits in; a new bit marks the document modified.
    void AddFeatureFlags(uint32_t bits) override {
        if ((m_nFeatureFlags | bits) != m_nFeatureFlags)
            SetModifiedFlag(1);
        m_nFeatureFlags |= bits;
    }
    // 0 Full Debug, 1 Minimal Debug (no "LINE.NUM" marks in the generated code).
    enum DebugLevel { FullDebug = 0, MinimalDebug = 1 };
    int GetDebugLevel() const { return m_nDebugLevel; }
    void SetDebugLevel(int level) { m_nDebugLevel = level; }
    // Set by the build when a used subroutine calls further subroutines: subroutines are then
    // compiled under their short names and called through their pointer words.
    int GetUseShortSubroutineNames() const { return m_bUseShortSubroutineNames; }
    void SetUseShortSubroutineNames(int use) { m_bUseShortSubroutineNames = use; }

    // ---- Debug mode (CStrategyDocDebug.cpp) ----

    // The document's first view (the workspace pane), or null while it has none.
    virtual NxStrategyViewSeam* GetFirstView() const { return nullptr; }
    // The debugger engine, present exactly while the strategy is in Debug mode; null otherwise.
    NxDebugDudeSeam* GetDebugDude() const { return m_pDebugDude.get(); }
    // Takes the engine (null forgets it: the engine's thread is ended and the engine deleted).
    void SetDebugDude(std::unique_ptr<NxDebugDudeSeam> engine);
    // The status-bar pane of the controller the engine polls: " Controller 1 ", " Controller 2 "
    // or empty (no engine, or none picked yet).
    void UpdateControllerPane(NxCmdUI& pane);
    // The status-bar pane of the redundancy state the engine read last (empty without an
    // engine). With a main window the pane is touched only when its text changes.
    void UpdateRedundancyStatePane(NxCmdUI& pane);
    // The text of a redundancy state number: empty for -1, "Unknown: %d" for a number without
    // a name.
    static NxLumenString RedundancyStateText(int state);

    // ---- Tag database (CStrategyDocTagDatabase.cpp) ----

    // The path of the strategy file.
    NxFileName GetStrategyPath() const override { return m_strPathName; }
    void SetStrategyPath(const NxFileName& path) { m_strPathName = path; }
    // The version text of the program that last saved the strategy.
    const NxLumenString& GetVersionText() const { return m_strVersionText; }
    void SetVersionText(const NxLumenString& text) { m_strVersionText = text; }
    // 1 for the pre-releases "A7.2a", "B7.2a" and "B7.2b".
    int IsPreRelease72Strategy() const override;
    // The database word: 0 for a new strategy, given to the tag database at create and
    // save-as, read back at open.
    int32_t GetDatabaseWord() const { return m_nDatabaseWord; }
    void SetDatabaseWord(int32_t word) { m_nDatabaseWord = word; }
    TagVaultTime GetSaveTime() const override { return m_SaveTime; }
    void SetSaveTime(const TagVaultTime& time) override { m_SaveTime = time; }
    // Set when a load skipped records with taken names (the reference counts are then
    // regenerated).
    int GetSkippedDuplicateNames() const { return m_bSkippedDuplicateNames; }
    void SetSkippedDuplicateNames(int skipped) override { m_bSkippedDuplicateNames = skipped; }
    // The control engines (always present).
    NxControllerList* GetControllerList() override { return m_pControllers.get(); }
    void ResetPortKinds() override;
    int HasPublicAccessRecords() const override { return m_pPublicAccessList != nullptr; }
    int StorePublicAccessRecords(std::vector<uint8_t>& records) const override;
    void LoadPublicAccessRecords(std::span<const uint8_t> records, int count) override;
    void ClearChannelRenumbering() override;

protected:
    CStrategyDocChanges m_Changes;
    std::string m_strTitle;
    int32_t m_nMode = 0;
    NxLumenDefaults m_Defaults{NxLumenDefaults::strategy};
    uint32_t m_nFeatureFlags = 0;
    int32_t m_nDebugLevel = FullDebug;
    int32_t m_bUseShortSubroutineNames = 0;
    std::unique_ptr<NxPublicAccessRepresentationList> m_pPublicAccessList;
    std::unique_ptr<NxControllerPorts> m_pControllerPorts;
    std::unique_ptr<NxChannelRenumbering> m_pChannelRenumbering;
    std::unique_ptr<NxDeletedItemList> m_pDeletedItems;
    std::unique_ptr<NxDebugDudeSeam> m_pDebugDude;
    // Tag database
    NxFileName m_strPathName;
    NxLumenString m_strVersionText;
    int32_t m_nDatabaseWord = 0;
    TagVaultTime m_SaveTime;
    int32_t m_bSkippedDuplicateNames = 0;
    std::unique_ptr<NxControllerList> m_pControllers;
    std::unique_ptr<NxVintraController> m_pActiveController;
};
