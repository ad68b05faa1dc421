#pragma once
// The I/O unit inspection window (template 2452; 2453 for a unit passed to a subroutine, with
// its chart context): the unit's identity, error and communication state, and on tabs its
// channels or points (detailed and compact), its PID loops, its event/reactions and an
// information page with the unit's status area, all refreshed from the engine's records.
//
// What the engine reads is decided here before the window registers: the request kind of the
// page (m_nInspectPage), the areas of the channel pages (the request flags) and the length of
// the records the page receives; the engine's thread copies the flags of the page
// (GetSectionRequest) from what the window published when the page changed, never from the
// widgets. A page change unregisters, rebuilds the list, starts a new last record and drains
// the queued records before registering again.
//
// A record equal to the last one costs one comparison and changes no control; a changed one is
// unpacked once (NxDebugDude::UnpackIoUnitData) and only cells whose text changed are written.
//
// One class in three files: NxDlgUnitDisplay.cpp (opening, tabs, scanning, commands, closing),
// NxDlgUnitDisplayPages.cpp (the page builders), NxDlgUnitDisplayValues.cpp (the records and
// the value writers).

#include "debugger/engine/NxIoUnitRecords.h"
#include "ui/controls/NxListModel.h"
#include "ui/inspect/NxLiveInspectDialog.h"
#include "ui/inspect/NxUnitDisplayKinds.h"

#include <array>
#include <memory>
#include <mutex>
#include <vector>

class NxBoardListCtrl;
class NxIoUnit;
namespace Ui {
class NxDlgUnitDisplay;
}

class NxDlgUnitDisplay : public NxLiveInspectDialog {
public:
    static constexpr int kTemplateId = 2452;
    static constexpr int kParameterTemplateId = 2453;
    static constexpr int kNameId = 3351;
    static constexpr int kTypeId = 3352;
    static constexpr int kPrimaryId = 3353;
    static constexpr int kCommId = 3354;
    static constexpr int kErrorId = 3355;
    static constexpr int kViewId = 3359;
    static constexpr int kListId = 3360;
    static constexpr int kCommSpinId = 3361;
    static constexpr int kApplyId = 3362;
    static constexpr int kPortId = 3364;
    static constexpr int kStoreId = 3365;
    static constexpr int kFirmwareId = 3366;
    static constexpr int kClearId = 3367;
    static constexpr int kAddWatchId = 3368;
    static constexpr int kGlobalNameId = 3371;
    static constexpr int kInspectGlobalId = 3387;
    static constexpr int kTabsId = 3396;
    static constexpr int kIvalsId = 3403;
    static constexpr int kXvalsId = 3404;
    static constexpr int kCellTextId = 3406;
    static constexpr int kChartId = 3922;
    static constexpr int kSubroutineId = 3924;

    // Pages (NxUnitDisplayKinds::Page).
    using Page = NxUnitDisplayKinds::Page;

    // Opens the window on a copy of the unit. openAs: empty (the unit's Inspect), the PID loop kinds
    // (a watch window's PID loop row: the PID Loops page), the event/reaction kinds (an event/reaction row:
    // the Event/Reactions page), or the unit kinds.
    NxDlgUnitDisplay(const NxIoUnit& unit, const NxTypeMask& openAs);
    ~NxDlgUnitDisplay() override;

    int GetHelpTopicId() const override { return 15001; }
    void GetSectionRequest(int32_t* flags) const override;

    // ---- What tests and the bench look at ----
    int CurrentPage() const { return m_nPage; }
    int BlockLength() const { return m_nBlockLength; }
    const NxUnitDisplayKinds::RequestFlags& Requested() const { return m_Request.flags; }
    NxBoardListCtrl* List() const;
    // The tab texts in order, and the tab of a page (-1 when it has none).
    QStringList TabTexts() const;
    int TabOfPage(int page) const;
    // Chooses a tab as the user does.
    void ChooseTab(int index);
    // The row that shows a channel on the channel page (-1: none).
    int ChannelRow(int channel) const;
    const NxUnitViewRecord& LastValues() const { return *m_pValues; }

    // ---- Commands ----
    void OnView() { OpenSelectedItem(/*inspect=*/true); }
    void OnAddWatchEntry() { OpenSelectedItem(/*inspect=*/false); }
    void OnApply();
    void OnStoreConfiguration();
    void OnClearConfiguration();
    void OnInspectGlobal();

protected:
    void OnInitDialog() override;
    void OnDestroy() override;
    void SetScanning(bool on) override;
    void OnDebugValues(std::unique_ptr<NxDebugRecord> record, int64_t lParam) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const NxIoUnit& Unit() const;
    NxTypeMask Kind() const;

    // ---- Tabs and pages (NxDlgUnitDisplay.cpp) ----
    void CreateTabs();
    void OnTabChanged(int index);
    // Mode 0 the list, 1 the compact list with its Show controls, 2 the information page.
    void ArrangeControls(int mode);
    // The engine reads what the page needs from now on: request kind, flags and record length.
    void PublishRequest();
    void UpdateSelection();
    void OpenSelectedItem(bool inspect);
    std::unique_ptr<NxLumenItem> GetSelectedItem() const;
    void FillItemTables();
    void SaveColumnWidths();
    void RestoreColumnWidths(bool autoSizeFirst);
    void OnCommSpin(int position);
    void OnShowFormat();
    // The next record counts as changed: every value is written again.
    void ForgetLastBlock();

    // ---- Page builders (NxDlgUnitDisplayPages.cpp) ----
    bool BuildDetailedPage();
    bool BuildCompactPage();
    bool BuildPidPage();
    bool BuildEventReactionPage();
    bool BuildInformationPage();
    void SetColumns(const QStringList& headers);
    NxLumenString ModuleTypeText(int module, bool productNumberForRacks, bool* found) const;
    int ModuleImage(int module) const;
    std::unique_ptr<NxLumenItem> FindPoint(int channel) const;
    // Whether the channel gets a row on the channel pages.
    bool ChannelHasRow(int channel) const;

    // ---- Records and value writers (NxDlgUnitDisplayValues.cpp) ----
    void ShowChartContext(const NxUnitViewRecord& values);
    void ShowUnitError(int16_t status);
    void ShowCommEnabled(bool enabled);
    void ShowTargets(uint8_t enables, uint8_t active);
    void ShowFirmwareVersion(uint32_t version);
    void RefreshDetailedPage(int16_t status);
    void RefreshCompactPage(int16_t status);
    void RefreshPidPage(int16_t status);
    void RefreshInformationPage();
    void RefreshEventReactionPage(const std::vector<uint8_t>& block);
    void RefreshPidFromBoard(const std::vector<uint8_t>& block);
    // Blanks every value cell of the page (a record too short for its kind).
    void BlankPage();
    // Writes a cell only when its text or colour differs.
    void SetCell(int row, int column, const NxLumenString& text, NxCellColour colour);
    void SetFieldColour(QWidget* field, NxCellColour colour);

    std::unique_ptr<Ui::NxDlgUnitDisplay> m_ui;
    NxBoardListCtrl* m_pList = nullptr;
    int m_nPage = Page::kDetailedPage;
    NxUnitDisplayKinds::UnitRequest m_Request;
    // The flags the engine's thread copies (GetSectionRequest), published at each page change.
    NxUnitDisplayKinds::RequestFlags m_PublishedFlags{};
    mutable std::mutex m_publishedMutex;
    int m_nBlockLength = 0;
    std::vector<uint8_t> m_LastBlock;
    // The values of the last changed record.
    std::unique_ptr<NxUnitViewRecord> m_pValues;
    // Loops as {input, setpoint, output} of the older units' own PID record.
    std::array<std::array<float, 3>, 96> m_OlderPidValues{};
    std::array<int, 1024> m_ChannelRow{};
    std::array<int, 96> m_PidLoopIds{};
    std::array<int, 256> m_EventReactionIds{};
    int m_nEventReactionCount = 0;
    int m_nTabDetailed = -1;
    int m_nTabCompact = -1;
    int m_nTabPidLoops = -1;
    int m_nTabEventReactions = -1;
    int m_nTabInformation = -1;
    bool m_bLayoutReady = false;
    bool m_bCommFieldFromUser = true;
    bool m_bSkipCommFocus = false;
    bool m_bWasMinimized = false;
    bool m_bSettingSpin = false;
    NxCellColour m_crCommColor = kDefaultColour;
    NxCellColour m_crErrorColor = kDefaultColour;
};
