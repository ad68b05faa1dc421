// The chart item: its tag-database record, task declarations, watch kinds, archive form and
// its row of the item update.

#include "charts/NxChart.h"
#include "charts/ChartsTestSupport.h"
#include "core/NxGoldenBytes.h"
#include "core/NxRecordBytes.h"
#include "platform/archive/NxArchive.h"
#include "platform/text/NxTextFileWriter.h"

#include <gtest/gtest.h>

#include <array>

// Checks a chart object through its initial values, its fixed-size byte record, the text it writes
// for a controller, its archive and a database update. Expected bytes and lines are spelled out by
// hand, so a changed field order or width shows up as a mismatch. The placement, scroll and zoom
// fields travel through the record, while the archive adds only a class entry to the item part.
// Each test builds its own objects, and those that use a ChartsApp create it before the chart.
TEST(NxChart, NewChartNeedsCompilingAndHasAnEmptyPlacement) {
    const NxChart chart;
    EXPECT_EQ(chart.GetTypeMask(), NxTypeMask(0, 0x100, 0, 0, 0));
    EXPECT_EQ(chart.m_bNeedsCompile, 1);
    EXPECT_EQ(chart.m_bOpen, 0);
    // 44 is the byte size of a Win32 WINDOWPLACEMENT: three 32-bit values, two points and a
    // rectangle, 12 + 16 + 16.
    EXPECT_EQ(chart.m_WindowPlacement.length, 44u);
    EXPECT_EQ(chart.m_WindowPlacement.showCmd, 0u);
    EXPECT_EQ(chart.m_nZoom, 0);
}

TEST(NxChart, RecordHoldsTheDocumentFieldsAfterTheItemHead) {
    NxChart chart;
    chart.SetName("Main");
    chart.SetId(4);
    chart.m_bNeedsCompile = 0;
    chart.m_bOnlineChange = 1;
    chart.m_nUnstored = {7, 8};
    chart.m_bOpen = 1;
    chart.m_WindowPlacement.flags = 2;
    chart.m_WindowPlacement.showCmd = 3;
    chart.m_WindowPlacement.ptMinPosition = {-1, -2};
    chart.m_WindowPlacement.ptMaxPosition = {-3, -4};
    chart.m_WindowPlacement.rcNormalPosition = {10, 20, 300, 400};
    chart.m_nReserved = {11, 12, 13, 14};
    chart.m_ptScrollOrigin = {-64, 128};
    chart.m_nZoom = 75;
    std::array<uint8_t, NxChart::kRecordSize> record{};
    chart.ToRecord(record);

    // The qualified call bypasses virtual dispatch and writes only the base item's part, which
    // serves as the reference for the first 212 bytes.
    const std::array<uint8_t, NxChart::kRecordSize> head = [&] {
        std::array<uint8_t, NxChart::kRecordSize> bytes{};
        chart.NxLumenItem::ToRecord(bytes);
        return bytes;
    }();
    EXPECT_TRUE(std::equal(record.begin(), record.begin() + 212, head.begin()));
    const NxGoldenBytes tail = NxGoldenBytes()
                                   .I32(0) // 212 needs compile
                                   .I32(1) // 216 online change
                                   .I32(1) // 220 open
                                   .U32(44)
                                   .U32(2)
                                   .U32(3)
                                   .I32(-1)
                                   .I32(-2)
                                   .I32(-3)
                                   .I32(-4)
                                   .I32(10)
                                   .I32(20)
                                   .I32(300)
                                   .I32(400)
                                   .I32(11) // 268
                                   .I32(12)
                                   .I32(13)
                                   .I32(14)
                                   .I32(-64) // 284
                                   .I32(128)
                                   .I32(75); // 292
    // Comparing up to record.end() also pins the record size: 21 values of 4 bytes follow the
    // head, so 212 + 84 = 296.
    EXPECT_EQ(std::vector<uint8_t>(record.begin() + 212, record.end()), tail.Get());

    // Offset 224 is 212 plus three 4-byte flags. The 60 written there must not survive the read:
    // the chart comes back with 44, while the placement fields after it are still taken from the
    // record.
    NxRecordBytes::PutUInt32(record, 224, 60); // a damaged placement length
    const NxChart read(record);
    EXPECT_EQ(read.GetName(), "Main");
    EXPECT_EQ(read.GetId(), 4);
    EXPECT_EQ(read.m_WindowPlacement.length, 44u);
    EXPECT_EQ(read.m_WindowPlacement.rcNormalPosition, (NxRect{10, 20, 300, 400}));
    EXPECT_EQ(read.m_nReserved, (std::array<int32_t, 4>{11, 12, 13, 14}));
    EXPECT_EQ(read.m_ptScrollOrigin, (NxPoint{-64, 128}));
    EXPECT_EQ(read.m_nZoom, 75);
    EXPECT_EQ(read.m_bOnlineChange, 1);
    EXPECT_EQ(read.m_nUnstored, (std::array<int32_t, 2>{0, 0}));
    EXPECT_EQ(NxChart(chart).m_nUnstored, (std::array<int32_t, 2>{7, 8})) << "copies carry them";
    // One byte less than the 212-byte head, so not even the base part fits.
    std::array<uint8_t, 211> shortRecord{};
    EXPECT_THROW(NxChart{std::span<const uint8_t>(shortRecord)}, std::out_of_range);
}

// Pass 2 writes the security number and the task name, pass 3 the name alone, and passes 1 and 4
// write nothing yet still return 1. The name interrupt is matched whole and without regard to
// case: INTERRUPT gives IRQ.TASK, but Interrupt2 stays an ordinary TASK.
TEST(NxChart, TaskDeclarationsOfPassesTwoAndThree) {
    struct Case {
        const char* name;
        int security;
        int pass;
        const char* line;
    } cases[] = {
        {"Main", 3, 2, "3 TASK &Main\n"},
        {"Main", 3, 3, "&Main ,\n"},
        {"interrupt", 0, 2, "0 IRQ.TASK &interrupt\n"},
        {"INTERRUPT", 255, 2, "255 IRQ.TASK &INTERRUPT\n"},
        {"Interrupt2", 1, 2, "1 TASK &Interrupt2\n"},
        {"Main", 3, 1, ""},
        {"Main", 3, 4, ""},
    };
    ChartsApp app;
    for (const Case& c : cases) {
        NxChart chart;
        chart.SetName(c.name);
        chart.SetSecurity(static_cast<uint8_t>(c.security));
        std::string out;
        NxTextFileWriter file(&out);
        EXPECT_EQ(chart.WriteControllerCode(file, c.pass), 1) << c.name;
        file.Close();
        std::string expected = c.line;
        // The writer ends a line with CR LF while the table has a bare newline, so the CR goes in
        // before the last character.
        if (!expected.empty())
            expected.insert(expected.size() - 1, "\r");
        EXPECT_EQ(out, expected) << c.name << " pass " << c.pass;
    }
}

TEST(NxChart, WatchKindsAndArchiveForm) {
    ChartsApp app;
    NxChart chart;
    std::vector<NxWatchType> types;
    EXPECT_EQ(chart.GetWatchTypes(types), 1);
    // The loop below runs to types.size() and indexes a four-entry array, so a wrong count has to
    // stop the test here.
    ASSERT_EQ(types.size(), 4u);
    const std::pair<int, const char*> expected[] = {
        {1, "Status"}, {2, "Mode"}, {4, "Breakpoints"}, {8, "Block Paused At"}};
    for (size_t i = 0; i < types.size(); ++i) {
        EXPECT_EQ(types[i].m_nCode, expected[i].first);
        EXPECT_EQ(types[i].m_strLabel, expected[i].second);
    }

    chart.SetName("Main");
    chart.SetId(4);
    chart.m_bOpen = 1;
    NxArchive out;
    out.WriteObject(&chart);
    NxArchive itemOnly;
    // The item part opens with its own class entry, so that is written first and the base
    // Serialize second; together they are what must follow the chart's class entry.
    itemOnly.SerializeClass(NX_RUNTIME_CLASS(NxLumenItem));
    chart.NxLumenItem::Serialize(itemOnly);
    NxGoldenBytes expectedBytes;
    expectedBytes.NewClass(2, "NxChart");
    std::vector<uint8_t> golden = expectedBytes.Get();
    golden.insert(golden.end(), itemOnly.GetBuffer().begin(), itemOnly.GetBuffer().end());
    EXPECT_EQ(out.GetBuffer(), golden) << "nothing of its own beside the item part";

    NxArchive in(out.GetBuffer());
    std::unique_ptr<NxChart> loaded(in.ReadObjectAs<NxChart>());
    EXPECT_EQ(loaded->GetName(), "Main");
    EXPECT_EQ(loaded->m_bOpen, 0) << "the document fields live only in the record";
}

TEST(NxChart, ItemUpdateCopiesAChartInPlace) {
    ChartsApp app;
    NxDataDude& db = app.GetDataDude();
    db.SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
    NxChart chart;
    chart.SetName("Main");
    chart.SetId(0);
    ASSERT_EQ(db.AddItem(chart, nullptr, 0, NxScopeStrategy, -1, 0), 1);
    // Set after AddItem, so the stored item can show these values only if UpdateItem carried them
    // over.
    chart.m_bOpen = 1;
    chart.m_nZoom = 50;
    EXPECT_EQ(db.UpdateItem(chart, nullptr, 0, NxScopeStrategy, -1, 0, 0), 1);
    std::unique_ptr<NxLumenItem> stored;
    db.FindItemById(stored, 0, chart.GetTypeMask(), NxScopeStrategy, -1);
    // The cast gives null both for an item that was not found and for one that is not a chart;
    // stored keeps the ownership.
    auto* storedChart = dynamic_cast<NxChart*>(stored.get());
    ASSERT_NE(storedChart, nullptr);
    EXPECT_EQ(storedChart->m_bOpen, 1);
    EXPECT_EQ(storedChart->m_nZoom, 50);
}
