// What values show, without a window: the display formats, handles, charts and points.

#include "debugger/engine/NxLivePollRecords.h"
#include "ui/watch/NxWatchValueText.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace NxWatchValueText;

TEST(WatchValueText, IntegersFollowTheDisplayFormat) {
    EXPECT_EQ(Int32Text("255", 0), "255");
    // Hex is zero-padded to the full width of the type: 255 takes eight digits here and sixteen as
    // a 64-bit value.
    EXPECT_EQ(Int32Text("255", NxWatchFormat::kHexIntegers), "0x000000FF");
    EXPECT_EQ(Int32Text("255", NxWatchFormat::kBinaryIntegers), "00000000 00000000 00000000 11111111");
    EXPECT_EQ(Int64Text("255", NxWatchFormat::kHexIntegers), "0x00000000000000FF");
    // The tab shows as a dot in plain display. In hex every byte is followed by a space, the last
    // one included.
    EXPECT_EQ(StringText("A\tB", 3, 0), "A.B");
    EXPECT_EQ(StringText("A\tB", 3, NxWatchFormat::kHexStrings), "41 09 42 ");
}

TEST(WatchValueText, HandlesAndChartsNameTheirStates) {
    EXPECT_EQ(CommHandleStatusText(-52), "Closed");
    EXPECT_EQ(CommHandleStatusText(1), "Open");
    EXPECT_EQ(CommHandleStatusText(0), "Locked");
    // Bit 0x01 alone reads Running; 0x02 or 0x20 set beside it turns that into Suspended or
    // Pending.
    EXPECT_EQ(ChartStatusText(0x03), "Suspended");
    EXPECT_EQ(ChartStatusText(0x21), "Pending");
    EXPECT_EQ(ChartStatusText(0x00), "Stopped");
    EXPECT_EQ(ChartStatusText(0x01), "Running");
}

// Row 0 is the point and rows 1 to 3 are its portions 1, 2 and 4, the last one closing the level.
NxWatchItems DigitalInputWithPortions() {
    NxWatchItems rows;
    auto point = std::make_unique<NxWatchItem>();
    point->m_TypeMask = NxTypeMask(0x40000000, 0, 0, 0, 0);
    point->m_nExpansionState = 2;
    rows.push_back(std::move(point));
    for (uint32_t portion : {1u, 2u, 4u}) {
        auto row = std::make_unique<NxWatchItem>();
        // The move above left point null, so the mask has to come from rows[0].
        row->m_TypeMask = rows[0]->m_TypeMask;
        row->m_uWatchMask = portion;
        row->m_bLastAtThisLevel = portion == 4;
        rows.push_back(std::move(row));
    }
    return rows;
}

TEST(WatchValueText, AnUnavailableExternalValueShowsDashesInEveryPortionRow) {
    const NxWatchItems rows = DigitalInputWithPortions();
    NxPointPollRecord record;
    record.m_value.block[0] = 1; // unavailable
    record.m_value.block[5] = 0x04 | 0x01;
    const std::vector<NxWatchCellWrite> cells =
        Format(record, 0, NxWatchKinds::ReadKindOf(rows[0]->m_TypeMask), rows, 0, 0, false);
    std::vector<std::pair<int, std::string>> ival, xval;
    // Any column other than 2 lands in xval, so a write to an unexpected column fails the xval
    // comparison.
    for (const NxWatchCellWrite& cell : cells)
        (cell.column == 2 ? ival : xval).emplace_back(cell.offset, cell.text);
    // Offsets count from the point's row. No offset 0 is listed, so a write to the point's own row
    // fails the test.
    EXPECT_EQ(ival, (std::vector<std::pair<int, std::string>>{{1, "ON"}, {2, "ON"}, {3, "OFF"}}));
    EXPECT_EQ(xval, (std::vector<std::pair<int, std::string>>{{1, kNoValue}, {2, kNoValue}, {3, kNoValue}}));
}

TEST(WatchValueText, AnEmptyRecordWritesNothing) {
    const NxWatchItems rows = DigitalInputWithPortions();
    EXPECT_TRUE(
        Format(NxDebugRecord(), 0, NxWatchKinds::ReadKindOf(rows[0]->m_TypeMask), rows, 0, 0, false).empty());
}

TEST(WatchValueText, AnOlderLoopsNonzeroModeWordReadsAutomatic) {
    NxWatchItems rows;
    auto loop = std::make_unique<NxWatchItem>();
    loop->m_TypeMask = NxTypeMask(0, 0x200, 0, 0, 0);
    loop->m_uWatchMask = 128;
    rows.push_back(std::move(loop));
    NxByteBlockPollRecord record(kPidBlockSize);
    const int32_t mode = 1;
    // The same word, 1, goes into both parts, at bytes 71 and 263, yet must read Automatic in the
    // first and Manual in the external one. The buffer must hold at least 267 bytes for these
    // copies.
    std::memcpy(record.m_bytes.data() + 3 + 68, &mode, sizeof mode);
    // The external part reads a zero mode word as Automatic for every loop.
    std::memcpy(record.m_bytes.data() + 195 + 68, &mode, sizeof mode);
    const std::vector<NxWatchCellWrite> cells =
        Format(record, 0, NxWatchKinds::ReadKindOf(rows[0]->m_TypeMask), rows, 0, 0, false);
    // A fatal check, because the lines below index both cells.
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].text, "Automatic");
    EXPECT_EQ(cells[1].text, "Manual");
}

} // namespace
