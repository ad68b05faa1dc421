#pragma once
// A chart as a strategy item: its name, description and id for the strategy tree, the
// compiler and the debugger, and what its document needs to restore: whether it needs
// compiling, whether it changed in Online mode, whether a window shows it, and that window's
// placement, scroll origin and zoom. These fields live only in the item's tag-database record
// (296 bytes: the 212-byte item head, then the fields at offsets 212 to 295); the archive form
// adds nothing to the item's. Kind: second type-mask word kChart.

#include "core/NxFileName.h"
#include "core/NxLumenItem.h"
#include "core/NxTypeMaskWords.h"
#include "platform/gdi/NxGdiTypes.h"
#include "platform/gdi/NxWindowPlacement.h"

#include <array>
#include <cstdint>
#include <span>

class NxChart : public NxLumenItem {
    NX_DECLARE_SERIAL(NxChart)
public:
    static constexpr size_t kRecordSize = 296;
    static constexpr uint32_t kChartKind = NxTypeMaskWords::kChart; // second type-mask word

    // A chart that needs compiling, is not open, and has an empty placement of length 44.
    explicit NxChart(int isGlobal = 1);
    // Every stored field from the record, except the placement's length, which is always 44.
    explicit NxChart(std::span<const uint8_t> record);
    NxChart(const NxChart& other) = default;
    NxChart& operator=(const NxChart& other) = default;
    ~NxChart() override;

    void Serialize(NxArchive& ar) override;
    // The item head, then the chart's fields at offsets 212 to 295 (a record of 296 bytes).
    void ToRecord(std::span<uint8_t> record) const override;
    // The task declaration: pass 2 "<security> TASK &<name>" ("IRQ.TASK" for the chart named
    // Interrupt in any letter case), pass 3 "&<name> ,". Returns 1; 0 after the compile error
    // for a name that is not a valid item name (nothing written).
    int WriteControllerCode(NxTextFileWriter& file, int pass) override;
    std::unique_ptr<NxLumenItem> Clone() const override;
    // Status, Mode, Breakpoints and Block Paused At; returns 1.
    int GetWatchTypes(std::vector<NxWatchType>& types) override;

    // A chart's name is also the name of its files in the strategy folder ("<name>.cht",
    // "<name>.ccd"): only a valid item name (a letter, then letters, digits and underscores)
    // may become one, so that no name read from a file reaches outside the folder or splits a
    // controller line. The file "<folder><name><extension>", or an empty path for a name that
    // may not become one.
    static NxFileName FileInFolder(const NxLumenString& folder, const NxLumenString& name,
                                   const char* extension);
    // Why the name cannot be a chart's, for a message: "The chart name "A B" is not a valid
    // name. ..." (control characters shown as \xNN).
    static NxLumenString InvalidNameText(const NxLumenString& name);

    int32_t m_bNeedsCompile = 1;
    int32_t m_bOnlineChange = 0;
    // Carried along with copies; never stored.
    std::array<int32_t, 2> m_nUnstored{};
    int32_t m_bOpen = 0;
    NxWindowPlacement m_WindowPlacement;
    // Stored and copied unchanged; no further meaning.
    std::array<int32_t, 4> m_nReserved{};
    NxPoint m_ptScrollOrigin;
    int32_t m_nZoom = 0;
};
