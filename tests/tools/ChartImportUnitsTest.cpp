// The chart import's I/O units: the unit comparison, an import back into the exporting
// strategy, points placed on a matched unit, a failed attempt withdrawn, and points that find no
// channel.

#include "strategy/PasteTestSupport.h"

#include "core/NxPlainTextReport.h"
#include "fakes/ScriptedMessageService.h"
#include "tools/chartxfer/NxChartImportEngine.h"

namespace paste_test {
namespace {

constexpr uint32_t kMixedKind = 0x10;
constexpr uint32_t kFamilyLessEr = 0x20;
// A point kind that takes two channels, an even one and the odd one after it. The tests use it to
// check how room is counted and in which order points are placed.
const NxTypeMask kPaired = W0(0x40000002);

// Returns the report's entries without its heading, so a test can count them and address them by
// index. Without a plain-text report the result is empty.
std::vector<std::string> ReportLines(NxChartImportEngine& engine) {
    std::vector<std::string> lines;
    const auto* report = dynamic_cast<const NxPlainTextReport*>(engine.GetReportDocument());
    if (!report)
        return lines;
    const std::string& text = report->GetText();
    size_t start = text.find(std::string(80, '_'));
    // The rule of 80 underscores ends the heading, and reading starts on the line after it. If
    // there is no rule, the whole text counts.
    start = start == std::string::npos ? 0 : text.find('\n', start) + 1;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            lines.push_back(text.substr(start, end - start));
        // Skips the two characters of the line ending. On a last line without one this moves past
        // the end of the text and stops the loop: "A\r\nB" gives start 0, 3, then 6 with size 4.
        start = end + 2;
    }
    return lines;
}

struct PointAt {
    NxTypeMask kind;
    const char* name;
    int channel;
};

// The tests compare or import units against a strategy held by PasteApp. Carried items stand for
// the file, stored items for the strategy, and the engine works between the two. The two sides get
// different ids in most tests, so a reference that was not translated shows up as a wrong id.
class ChartImportUnits : public testing::Test {
protected:
    ChartImportUnits() : m_messages(m_app.SetMessageService(std::make_unique<ScriptedMessageService>())) {
        m_app.AddUnitType("10", 16, 16, /*pidLoops=*/2);
        // The counter outlives an engine, so it is reset before each test. Only then does the
        // first renamed item reliably end in _IMP0.
        NxChartImportEngine::UniqueNameCounter() = 0;
    }
    // A digital unit of the kind with its points; they are stored in the strategy (ids from
    // firstId) or carried in the lists.
    std::unique_ptr<NxDigitalIoUnit> Unit(uint32_t kind, int id, const char* name,
                                          const std::vector<PointAt>& points, NxItemListsManager* carried,
                                          int firstId = 10, int channels = 4) {
        auto unit = MakeUnit<NxDigitalIoUnit>(W2(kind), channels, channels, id, name);
        int pointId = firstId;
        for (const PointAt& p : points) {
            // Slot and point must agree on kind, id and channel, as each refers to the other. The
            // id is used here first and raised on the next line, so three points from firstId 10
            // get 10, 11 and 12.
            unit->SetChannelSlot(p.channel, p.kind, pointId);
            auto point = MakePoint(p.kind, pointId++, id, p.channel, -1, p.name);
            // Only the points are placed here. The unit itself is returned, and the caller must
            // store or carry it where the test needs that.
            if (carried)
                Carry(*carried, *point);
            else
                m_app.Store(*point);
        }
        return unit;
    }
    // The unit must be in the lists: the result of the search is dereferenced without a check. The
    // reference stays tied to the lists' own item.
    const NxIoUnit& CarriedUnit(NxItemListsManager& lists, int id) {
        return dynamic_cast<const NxIoUnit&>(*lists.FindListForType(Units())->FindById(id));
    }
    // The point on the channel of the stored unit: its name, "-" when the channel is free.
    std::string NameOnChannel(int unitId, int channel) {
        // Follows the stored unit's slot to the stored point, so it checks both ends of the link.
        // A slot that names a point which no longer exists gives "?", and an unknown unit gives
        // "-" like a free channel.
        std::unique_ptr<NxIoUnit> unit = m_app.FindUnit(unitId);
        const NxIoSlot* slot = unit ? unit->GetChannelSlot(channel) : nullptr;
        if (!slot || slot->IsEmpty())
            return "-";
        std::unique_ptr<NxLumenItem> point = m_app.Find(slot->m_nId, slot->m_Mask);
        return point ? point->GetName() : "?";
    }

    PasteApp m_app;
    ScriptedMessageService& m_messages;
};

TEST_F(ChartImportUnits, CompareFollowsTypeNamesChannelsAndRoom) {
    const NxTypeMask in = DigitalInput();
    struct Case {
        const char* name;
        std::vector<PointAt> imported;
        std::vector<PointAt> candidate;
        const char* candidateName;
        uint32_t candidateKind;
        // 1 means same unit with each point in place, 2 same name and type with points to move or
        // add, 3 fitting but under another name, 0 unusable. Names compare without regard to case,
        // as u1 and p0 show. A pair needs an even channel and the next odd one, so free channels 1
        // and 2 do not hold it although two are free.
        int expected;
    } cases[] = {
        {"same name, every point on its channel",
         {{in, "P0", 0}, {in, "P1", 1}},
         {{in, "p0", 0}, {in, "P1", 1}},
         "u1",
         0x1,
         1},
        {"a point on another channel", {{in, "P0", 0}}, {{in, "P0", 3}}, "U1", 0x1, 2},
        {"a missing point with a free channel",
         {{in, "P0", 0}, {in, "P1", 1}},
         {{in, "P0", 0}},
         "U1",
         0x1,
         2},
        {"another name", {{in, "P0", 0}}, {{in, "P0", 0}}, "U2", 0x1, 3},
        {"another unit type", {{in, "P0", 0}}, {{in, "P0", 0}}, "U1", 0x2, 0},
        {"a pair while only 1 and 2 are free",
         {{kPaired, "Q", 0}},
         {{in, "A", 0}, {in, "B", 3}},
         "U1",
         0x1,
         0},
        {"a pair with 2 and 3 free", {{kPaired, "Q", 0}}, {{in, "A", 0}, {in, "B", 1}}, "U1", 0x1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh strategy for each case; points stored by the previous case would otherwise reuse
        // the same ids and names.
        m_app.NewStrategy();
        NxItemListsManager lists(2);
        auto imported = Unit(0x1, 1, "U1", c.imported, &lists);
        // The candidate's points start at 20 and the imported ones at 10, so equal ids cannot pass
        // for a match by name.
        auto candidate = Unit(c.candidateKind, 2, c.candidateName, c.candidate, nullptr, 20);
        NxChartImportEngine engine(lists, 2, "Main");
        EXPECT_EQ(engine.CompareIoUnits(*imported, *candidate), c.expected);
    }
}

TEST_F(ChartImportUnits, BackIntoItsOwnStrategyEverythingIsMatched) {
    m_app.StoreStrategy();
    NxItemListsManager lists(2);
    for (auto [mask, id] : {std::pair{DigitalInput(), int(kInputPoint)},
                            std::pair{AnalogInput(), int(kAnalogIn)}, std::pair{PidKinds(), int(kLoop)},
                            std::pair{GroupKinds(), int(kGroup)}, std::pair{ErKinds(), int(kTargetEr)}}) {
        std::unique_ptr<NxLumenItem> item = m_app.Find(id, mask);
        ASSERT_TRUE(item) << id;
        // Collecting also brings in what an item belongs to. No unit is listed above, yet the
        // digital unit is found in the lists below, and five collected items give at least eight
        // records.
        CollectCopiedItem(item, lists);
    }
    NxChartImportEngine engine(lists, 2, "Main");
    EXPECT_EQ(engine.CompareIoUnits(CarriedUnit(lists, kDigitalUnit), *m_app.FindUnit(kDigitalUnit)), 1);
    engine.MatchImportedItems();

    ASSERT_GE(engine.GetImportList().GetCount(), 8u);
    for (size_t i = 0; i < engine.GetImportList().GetCount(); ++i) {
        const NxLumenImportItem& record = *engine.GetImportList().GetAt(i);
        EXPECT_EQ(record.m_nMatchState, 0) << record.m_strName;
        // Source and target ids are equal because the exported items are still in the strategy. A
        // differing id would mean that a copy was made or another item was taken.
        EXPECT_EQ(record.m_TargetId, record.m_SourceId) << record.m_strName;
    }
    const std::vector<std::string> lines = ReportLines(engine);
    // One line for each record: nothing is reported twice and nothing is passed over in silence.
    EXPECT_EQ(lines.size(), engine.GetImportList().GetCount());
    for (const std::string& line : lines)
        EXPECT_NE(line.find("] Was Matched."), std::string::npos) << line;
}

TEST_F(ChartImportUnits, MissingPointsLandOnTheFirstFreeChannelsOfTheMatchedUnit) {
    const NxTypeMask in = DigitalInput();
    // The target has P0 in place, but X holds channel 1, where the file has P1. P1 therefore
    // cannot keep its channel and has to move.
    m_app.Store(*Unit(0x1, 2, "U1", {{in, "P0", 0}, {in, "X", 1}}, nullptr, 20, 8));
    m_app.Store(*Unit(0x2, 3, "OTHER", {{in, "P1", 0}}, nullptr, 30)); // holds the name P1
    // New points are numbered from 40, clear of the stored 20, 21 and 30.
    m_app.SetNextId(in, 40);
    NxItemListsManager lists(2);
    // The points get the file ids 10 for P0, 11 for P1 and 12 for Q. The lookup near the end of
    // the test uses that 11.
    Carry(lists, *Unit(0x1, 1, "U1", {{in, "P0", 0}, {in, "P1", 1}, {kPaired, "Q", 2}}, &lists, 10, 8));
    NxChartImportEngine engine(lists, 2, "Main");
    engine.MatchImportedItems();

    // The pair goes first, onto the first free even/odd pair (2 and 3); P1 then takes the first
    // free channel (Q's point kind has no two-channel module here, so 3 stays free).
    EXPECT_EQ(NameOnChannel(2, 2), "Q");
    EXPECT_EQ(NameOnChannel(2, 0), "P0");
    EXPECT_EQ(ReportLines(engine).size(), 4u);
    const std::vector<std::string> lines = ReportLines(engine);
    EXPECT_NE(lines[0].find("[U1] Was Matched."), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("[Q] Was Added."), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("[P0] Was Matched."), std::string::npos) << lines[2];
    // P1 is renamed although its own unit has no such point, because unit 3 already holds the
    // name. Point names must therefore be free across the strategy and not just within a unit.
    EXPECT_NE(lines[3].find("[P1] Was Added as [P1_IMP0]."), std::string::npos) << lines[3];
    EXPECT_EQ(NameOnChannel(2, 1), "X");
    EXPECT_EQ(NameOnChannel(2, 3), "P1_IMP0");
    // Translates the file id 11 into the strategy's id, then checks that the stored point itself
    // knows its new channel and unit, not only that the unit's slot names the point.
    std::unique_ptr<NxIoPoint> p1 = m_app.FindPoint(engine.GetNewIdOfImportedItem(0, in, 11), in);
    ASSERT_TRUE(p1);
    EXPECT_EQ(p1->GetChannel(), 3);
    EXPECT_EQ(p1->GetOwningUnitId(), 2);
}

TEST_F(ChartImportUnits, AFailedAttemptLeavesNothingBehind) {
    NxItemListsManager lists(2);
    auto imported = MakeErUnit<NxDigitalAnalogIoUnit>(W2(kMixedKind), 16, 16, 3, "M1", 16);
    imported->SetChannelSlot(0, DigitalInput(), 10);
    imported->SetChannelSlot(1, AnalogInput(), 20);
    Carry(lists, *imported);
    Carry(lists, *MakePoint(DigitalInput(), 10, 3, 0, -1, "DI0"));
    Carry(lists, *MakePoint(AnalogInput(), 20, 3, 1, -1, "AI1"));
    Carry(lists, *MakeLoop(50, "LOOP", 3, 20, -1, 0));
    Carry(lists, *UnitItemsApp::MakeGroup(40, "G1", 3, 0, 15));
    Carry(lists, *UnitItemsApp::MakeEr(W1(kFamilyLessEr), 30, "E1", 3, 4));
    // The namesake lacks DI0 and has room for it, but all sixteen event/reaction indexes are used.
    auto namesake = MakeErUnit<NxDigitalAnalogIoUnit>(W2(kMixedKind), 16, 16, 100, "M1", 16);
    namesake->SetChannelSlot(1, AnalogInput(), 200);
    // An arbitrary count that differs from zero, so the check after the import can tell a restored
    // count from one that was reset.
    namesake->SetRefCount(3);
    m_app.Store(*namesake);
    m_app.Store(*MakePoint(AnalogInput(), 200, 100, 1, -1, "AI1"));
    // Fills indexes 0 to 15 on the namesake. E1 needs one more, so the attempt can fail only after
    // point, loop and group have been placed.
    for (int number = 0; number < 16; ++number)
        m_app.Store(*UnitItemsApp::MakeEr(W1(kFamilyLessEr), 300 + number,
                                          ("X" + std::to_string(number)).c_str(), 100,
                                          static_cast<uint8_t>(number)));
    // Fixed starting ids make the withdrawn items easy to find: the attempt's first point, loop
    // and group would be 500, 600 and 700.
    m_app.SetNextId(Units(), 110);
    m_app.SetNextId(DigitalInput(), 500);
    m_app.SetNextId(PidKinds(), 600);
    m_app.SetNextId(GroupKinds(), 700);
    NxChartImportEngine engine(lists, 2, "Main");
    // The comparison gives 2 even though no event/reaction index is left, so it does not take them
    // into account. This is what makes the engine start an attempt that it later has to undo.
    EXPECT_EQ(engine.CompareIoUnits(*imported, *m_app.FindUnit(100)), 2);
    engine.MatchImportedItems();

    // The attempt put DI0 (500), LOOP (600) and G1 (700) on the namesake; all of it went again.
    std::unique_ptr<NxIoUnit> kept = m_app.FindUnit(100);
    // Everything the attempt changed on the unit must be back: the slot empty, the group word at
    // -1 and the reference count at 3. Removing the items alone would leave the unit pointing at
    // ids that no longer exist.
    EXPECT_TRUE(kept->GetChannelSlot(0)->IsEmpty());
    EXPECT_EQ(kept->GetErGroupWord(0), -1);
    EXPECT_EQ(kept->GetReferenceCount(), 3);
    for (auto [id, mask] : {std::pair{500, DigitalInput()}, {600, PidKinds()}, {700, GroupKinds()}})
        EXPECT_FALSE(m_app.Find(id, mask)) << id;
    // No line of the attempt: the unit was added with its parts.
    const std::vector<std::string> lines = ReportLines(engine);
    // One line each for the unit, DI0, AI1, LOOP, G1 and E1. Lines written during the withdrawn
    // attempt would raise the number.
    ASSERT_EQ(lines.size(), 6u);
    for (const std::string& line : lines)
        EXPECT_NE(line.find("] Was Added"), std::string::npos) << line;
    EXPECT_NE(lines[0].find("[M1] Was Added as [M1_IMP0]."), std::string::npos) << lines[0];
    EXPECT_EQ(engine.GetNewIdOfImportedItem(0, Units(), 3), 110);
    std::unique_ptr<NxIoUnit> added = m_app.FindUnit(110);
    ASSERT_TRUE(added);
    // The unit's group word has to hold the new id of G1, not the file's 40.
    EXPECT_EQ(added->GetErGroupWord(0), engine.GetNewIdOfImportedItem(0, GroupKinds(), 40));
    EXPECT_EQ(NameOnChannel(110, 0), "DI0");
}

TEST_F(ChartImportUnits, APointWithoutAChannelFailsTheAttemptAndIsSkippedOnANewUnit) {
    const NxTypeMask in = DigitalInput();
    // Module-based units of two modules of four channels, both modules alike.
    auto moduleUnit = [&](int id, const char* name) {
        auto unit = MakeUnit<NxDigitalAnalogIoUnit>(W2(0x20), 8, 2, id, name);
        // Both modules get the same kind, so a point is not kept off a channel by the module it
        // lands on.
        for (int module = 0; module < 2; ++module)
            unit->SetModuleSlot(module, in, 7);
        return unit;
    };
    auto candidate = moduleUnit(2, "U1");
    candidate->SetChannelSlot(1, in, 20);
    m_app.Store(*candidate);
    m_app.Store(*MakePoint(in, 20, 2, 1, -1, "A"));
    // The file's Z sits in slot 3 but names channel 9, which neither unit has (a damaged file):
    // the candidate compares 2, yet Z finds no channel on it.
    NxItemListsManager lists(2);
    auto imported = moduleUnit(1, "U1");
    imported->SetChannelSlot(0, in, 10);
    // The unit's slot says 3 while the point itself, carried below, says 9. The comparison still
    // gives 2, and the conflict appears only when Z is placed.
    imported->SetChannelSlot(3, in, 12);
    Carry(lists, *imported);
    Carry(lists, *MakePoint(in, 10, 1, 0, -1, "S"));
    Carry(lists, *MakePoint(in, 12, 1, 9, -1, "Z"));
    NxChartImportEngine engine(lists, 2, "Main");
    ASSERT_EQ(engine.CompareIoUnits(*imported, *candidate), 2);
    engine.MatchImportedItems();

    // The attempt put S on the candidate's channel 0 and took it away again.
    EXPECT_EQ(NameOnChannel(2, 0), "-");
    const int newUnit = engine.GetNewIdOfImportedItem(0, Units(), 1);
    // A different id shows that the engine gave up on the candidate and added a unit of its own.
    ASSERT_NE(newUnit, 2);
    EXPECT_EQ(NameOnChannel(newUnit, 0), "S");
    // A skipped point has no counterpart in the strategy, and -1 says so. On a new unit the
    // missing channel costs only this point; S and the unit are kept.
    EXPECT_EQ(engine.GetNewIdOfImportedItem(0, in, 12), -1);
    const std::vector<std::string> lines = ReportLines(engine);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("[U1] Was Added as [U1_IMP0]."), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("[S] Was Added."), std::string::npos) << lines[1];
    // The line names the unit by its new name, U1_IMP0, the one under which it can be found in the
    // strategy.
    EXPECT_NE(lines[2].find("[Z] Was NOT Added: no channel of I/O unit [U1_IMP0] takes it."),
              std::string::npos)
        << lines[2];
}

} // namespace
} // namespace paste_test
