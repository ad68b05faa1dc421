#pragma once
// What a watch window keeps in its .wth file: the strategy's title, the rows in row order
// (children after their parent), the four column widths, the frame's placement and, when the
// window was docked, where. One archive in the framework's format, opened by the class record
// of the watch document ("NxWatchDoc", schema 1).

#include "core/NxLumenString.h"
#include "platform/gdi/NxWindowPlacement.h"
#include "strategy/watch/NxWatchItem.h"

#include <cstdint>
#include <memory>
#include <vector>

class NxArchive;
struct NxRuntimeClass;

class NxWatchFile {
public:
    // The dock bars a docked window records (the floating one opens undocked).
    static constexpr int32_t kBottomDockBar = 59422;
    static constexpr int32_t kFloatingDockBar = 59423;

    NxWatchFile();

    // The run-time class of the watch document's record, in the class registry.
    static const NxRuntimeClass& DocumentClass();
    // The strategy title as the file keeps it: cut before the first "[", then before the first
    // "*", trailing blanks removed.
    static NxLumenString StoredStrategyTitle(const NxLumenString& title);

    // Writes or reads the whole file. Reading replaces the rows and everything else; a file cut
    // short, naming an unknown class or holding absurd counts raises NxArchiveException and
    // leaves this record as it was.
    void Serialize(NxArchive& ar);

    NxLumenString m_strStrategyTitle;
    NxWatchItems m_arrWatchItems;
    // Name, Type, IVAL, XVAL.
    std::vector<uint16_t> m_arrColumnWidths{175, 175, 125, 125};
    NxWindowPlacement m_WndPlacement;
    uint32_t m_bDocked = 0;
    int32_t m_nRow = 0;
    int32_t m_nColumn = 0;
    int32_t m_nDockbarId = 0;
    float m_fPctWidth = 0.0f;
    int32_t m_nHeight = 0;
    // The window's own docking record: what its frame wrote, read back as it was.
    std::vector<uint8_t> m_BarInfo;
};
