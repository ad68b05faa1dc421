#pragma once
// The part of the strategy document that its settings file keeps besides the compile and
// online state: the frame placement, the watch windows, the download and archive options, the
// QA switch, the find-box history and the layout of the workspace pane. The defaults are
// those of a new strategy.

#include "core/NxLumenString.h"
#include "core/uihooks/StrategyUiHooks.h"
#include "platform/gdi/NxWindowPlacement.h"

#include <cstdint>
#include <vector>

// The recent watch-window files, most recent first, at most kCapacity.
class NxRecentWatchWindows {
public:
    static constexpr size_t kCapacity = 9;
    // Puts the path first (once; an equal path further down is dropped) and drops the oldest
    // beyond the capacity. Empty paths are ignored.
    void Add(const NxLumenString& path);
    const std::vector<NxLumenString>& GetEntries() const { return m_Entries; }
    void Clear() { m_Entries.clear(); }
    // Drops the entry at the index (nothing beyond the end).
    void RemoveAt(size_t index) {
        if (index < m_Entries.size())
            m_Entries.erase(m_Entries.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // Drops the most recent entry (nothing when empty).
    void RemoveMostRecent() {
        if (!m_Entries.empty())
            m_Entries.erase(m_Entries.begin());
    }

private:
    std::vector<NxLumenString> m_Entries;
};

struct CStrategyDocSettings {
    CStrategyDocSettings() { m_WndPlacement.rcNormalPosition.right = -1; }

    // Frame placement: length 44, normal right edge -1 (no placement known).
    NxWindowPlacement m_WndPlacement;
    int32_t m_nModeAtSave = 0;
    int32_t m_bSubroutineStepping = 0;
    int32_t m_bDebugLevelChanged = 0;
    int32_t m_nSavesPendingAfterCompile = 0;
    NxRecentWatchWindows m_RecentWatchWindows;
    std::vector<NxLumenString> m_lstWatchWindows;
    // Download
    int32_t m_nDownloadCompression = 10;
    int32_t m_bSavePermanentAfterDownload = 1;
    int32_t m_bSetAutorunAfterDownload = 0;
    int32_t m_bStartAfterDownload = 0;
    int32_t m_nBackgroundDownload = 0;
    // Archive
    int32_t m_bArchiveToEngine = 0;
    int32_t m_bArchiveOnClose = 0;
    int32_t m_bArchiveOnDownload = 1;
    int32_t m_nEngineArchiveSize = 0;
    NxLumenString m_strEngineArchivePath;
    // QA: 1 disables the automatic stack clean-up at the end of every block.
    int32_t m_bDisableStackCleanup = 0;
    std::vector<NxLumenString> m_arrFindHistory;
    // Workspace pane layout
    int32_t m_bLayoutPresent = 1;
    NxPaneLayout m_PaneLayout;
};
