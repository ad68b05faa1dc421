// The chart import's adding: names of added items across imports, literals, the address of an
// added unit, PID loops without a free index, and names a file may not bring.

#include "strategy/PasteTestSupport.h"

#include "charts/NxActionBlock.h"
#include "core/NxNumericLiteral.h"
#include "core/NxPlainTextReport.h"
#include "fakes/ScriptedMessageService.h"
#include "instructions/NxAction.h"
#include "instructions/NxOperandSpecifier.h"
#include "items/NxStringVariable.h"
#include "tools/chartxfer/NxChartImportEngine.h"

namespace paste_test {
namespace {

constexpr int kChartId = 2;
const NxTypeMask kFloat = W3(0x10);
const NxTypeMask kFloatLiteral = W3(0x2);

std::unique_ptr<NxFloatVariable> Float(const std::string& name, int id, float value) {
    auto item = std::make_unique<NxFloatVariable>(value);
    item->SetName(name);
    item->SetId(id);
    return item;
}

// The report's lines after its header rule.
std::vector<std::string> ReportLines(NxChartImportEngine& engine) {
    std::vector<std::string> lines;
    const auto* report = dynamic_cast<const NxPlainTextReport*>(engine.GetReportDocument());
    if (!report)
        return lines;
    const std::string& text = report->GetText();
    size_t start = text.find(std::string(80, '_'));
    start = start == std::string::npos ? 0 : text.find('\n', start) + 1;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

class ChartImportAdding : public testing::Test {
protected:
    ChartImportAdding() : m_messages(m_app.SetMessageService(std::make_unique<ScriptedMessageService>())) {
        m_app.GetDataDude().AddScope("Main", NxScopeChart, kChartId, nullptr);
        m_app.AddUnitType("8", 16, 16, /*pidLoops=*/1);
        NxChartImportEngine::UniqueNameCounter() = 0;
    }
    // The name of what the imported item (by kind and id in the file) became; "-" for nothing.
    std::string NewName(NxChartImportEngine& engine, const NxTypeMask& mask, int oldId) {
        const int newId = engine.GetNewIdOfImportedItem(1, mask, oldId);
        std::unique_ptr<NxLumenItem> item = m_app.Find(newId, mask);
        return item ? item->GetName() : "-";
    }

    PasteApp m_app;
    ScriptedMessageService& m_messages;
};

TEST_F(ChartImportAdding, AddedNamesStayFreeInTheirKindAcrossImports) {
    const std::string fifty(50, 'T');
    m_app.Store(*Float("LEVEL", 60, 1.0f));
    m_app.Store(*Float("Temp", 61, 1.0f));
    m_app.Store(*Float(fifty, 62, 1.0f));
    // The same names in another kind's list or in another scope's own items are no clash.
    NxStringVariable flow(NxVintraString("x", 1), 10);
    flow.SetName("Flow");
    flow.SetId(63);
    m_app.Store(flow);
    m_app.GetDataDude().AddScope("Fill", NxScopeSubroutine, 4, nullptr);
    auto local = Float("Local", 64, 1.0f);
    ASSERT_EQ(m_app.GetDataDude().AddItem(*local, nullptr, 0, NxScopeSubroutine, 4, 0), 1);

    NxItemListsManager first(2);
    Carry(first, *Float("Level", 5, 2.0f));
    Carry(first, *Float(fifty, 6, 2.0f));
    Carry(first, *Float("Flow", 7, 2.0f));
    Carry(first, *Float("Local", 8, 2.0f));
    NxChartImportEngine engine(first, kChartId, "Main");
    engine.MatchImportedItems();
    // The second import of the run finds Level_IMP0 taken; the counter stays where it got to.
    NxItemListsManager second(2);
    Carry(second, *Float("Level", 5, 3.0f));
    Carry(second, *Float("Temp", 9, 3.0f));
    NxChartImportEngine again(second, kChartId, "Main");
    again.MatchImportedItems();
    // Names the same import added before. The transfer list holds its namesakes as pump, PUMP,
    // Pump: the integer pump is added as it is; the float PUMP (another kind of the same list)
    // becomes PUMP_IMP1; the float Pump finds Pump and Pump_IMP1 taken and moves the counter
    // on. A string PUMP is in another list.
    NxItemListsManager third(2);
    Carry(third, *Float("Pump", 10, 1.0f));
    Carry(third, *Float("PUMP", 11, 2.0f));
    Carry(third, *IntegerVariable("pump", 12, 3));
    NxStringVariable text(NxVintraString("y", 1), 10);
    text.SetName("PUMP");
    text.SetId(13);
    Carry(third, text);
    NxChartImportEngine last(third, kChartId, "Main");
    last.MatchImportedItems();

    const NxTypeMask integer = W3(0x8);
    const NxTypeMask string = W3(0x40);
    struct Row {
        NxChartImportEngine* engine;
        NxTypeMask mask;
        int oldId;
        std::string name;
    } rows[] = {
        {&engine, kFloat, 5, "Level_IMP0"},
        {&engine, kFloat, 6, std::string(45, 'T') + "_IMP0"},
        {&engine, kFloat, 7, "Flow"},
        {&engine, kFloat, 8, "Local"},
        {&again, kFloat, 5, "Level_IMP1"},
        {&again, kFloat, 9, "Temp_IMP1"},
        {&last, integer, 12, "pump"},
        {&last, kFloat, 11, "PUMP_IMP1"},
        {&last, kFloat, 10, "Pump_IMP2"},
        {&last, string, 13, "PUMP"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(NewName(*row.engine, row.mask, row.oldId), row.name) << row.oldId;
    EXPECT_EQ(ReportLines(again),
              (std::vector<std::string>{"Float Variable [Level] Was Added as [Level_IMP1].",
                                        "Float Variable [Temp] Was Added as [Temp_IMP1]."}));
}

TEST_F(ChartImportAdding, LiteralsAreAlwaysNewItemsOfTheTargetChart) {
    NxNumericLiteral existing(0);
    existing.SetTypeMask(kFloatLiteral);
    existing.SetName("1.5");
    existing.SetId(0);
    ASSERT_EQ(m_app.GetDataDude().AddItem(existing, nullptr, 0, NxScopeChart, kChartId, 0), 1);
    m_app.GetDataDude().SetNextItemId(0, kFloatLiteral, NxScopeChart, kChartId);
    NxItemListsManager lists(2);
    NxNumericLiteral literal(0);
    literal.SetTypeMask(kFloatLiteral);
    literal.SetName("1.5");
    literal.SetId(7);
    Carry(lists, literal);
    NxChartImportEngine engine(lists, kChartId, "Main");
    engine.MatchImportedItems();
    EXPECT_EQ(engine.GetNewIdOfImportedItem(1, kFloatLiteral, 7), -1); // never matched

    engine.AddImportedLiterals();
    const int newId = engine.GetNewIdOfImportedItem(1, kFloatLiteral, 7);
    EXPECT_EQ(newId, 1);
    std::unique_ptr<NxLumenItem> added;
    m_app.GetDataDude().FindItemById(added, newId, kFloatLiteral, NxScopeChart, kChartId);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->GetName(), "1.5");             // its value, never renamed
    EXPECT_FALSE(m_app.Find(newId, kFloatLiteral)); // not in the strategy scope
}

// The lines from the first that holds the text on, count of them; empty when none holds it.
std::vector<std::string> LinesFrom(const std::vector<std::string>& lines, const std::string& text,
                                   size_t count) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos)
            return std::vector<std::string>(lines.begin() + i,
                                            lines.begin() + std::min(lines.size(), i + count));
    return {};
}

TEST_F(ChartImportAdding, AnAddedUnitMovesOffAnAddressInUse) {
    const NxTypeMask network = W2(0x1);
    const uint32_t ip = 0x0A000005; // 10.0.0.5
    auto other = MakeErUnit<NxDigitalIoUnit>(network, 16, 16, 40, "OTHER");
    other->SetControllerPort(8);
    other->SetEthernetPort(2001);
    other->SetIpAddress(1, ip); // its backup address
    m_app.Store(*other);
    // Serial port 0: addresses 0, 1 and 5 are taken.
    for (auto [id, address] : {std::pair{41, 0}, std::pair{42, 1}, std::pair{43, 5}}) {
        auto unit = MakeErUnit<NxAnalogIoUnit>(W2(0x8), 16, 16, id, ("S" + std::to_string(id)).c_str());
        unit->SetAddress(static_cast<uint16_t>(address));
        m_app.Store(*unit);
    }
    const std::vector<std::string> note{
        "  NOTE: Unable to use original IP address and port.",
        "        Address 10.0.0.5 with port 2001 is already in use.",
        "        The address has been cleared and will need to be changed",
        "        before compiling.",
    };
    struct Case {
        const char* name;
        uint32_t featureFlags;
        uint32_t expectedIp;
        bool noted;
        int serialAddress;
    } cases[] = {
        {"Clash", 0, 0, true, 2},
        {"Allowed", 0x10, ip, false, 3}, // the strategy allows duplicate I/O addresses
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_app.Document().AddFeatureFlags(c.featureFlags);
        NxItemListsManager lists(2);
        auto rack = MakeErUnit<NxDigitalIoUnit>(network, 16, 16, 1, c.name);
        rack->SetControllerPort(8);
        rack->SetEthernetPort(2001);
        rack->SetIpAddress(0, ip);
        Carry(lists, *rack);
        auto serial =
            MakeErUnit<NxAnalogIoUnit>(W2(0x8), 16, 16, 2, (std::string(c.name) + "Serial").c_str());
        serial->SetAddress(5);
        Carry(lists, *serial);
        NxChartImportEngine engine(lists, kChartId, "Main");
        engine.MatchImportedItems();

        std::unique_ptr<NxIoUnit> added = m_app.FindUnit(engine.GetNewIdOfImportedItem(0, Units(), 1));
        ASSERT_TRUE(added);
        EXPECT_EQ(added->GetIpAddress(0), c.expectedIp);
        const std::vector<std::string> lines =
            LinesFrom(ReportLines(engine), "[" + std::string(c.name) + "] Was Added", 5);
        ASSERT_FALSE(lines.empty());
        const std::vector<std::string> after(lines.begin() + 1, lines.end());
        if (c.noted)
            EXPECT_EQ(after, note);
        else
            EXPECT_TRUE(after.empty() || after.front().find("NOTE") == std::string::npos) << after.front();
        // The serial unit moves to the port's first free address (the first case took 2), without
        // a note.
        std::unique_ptr<NxIoUnit> serialAdded = m_app.FindUnit(engine.GetNewIdOfImportedItem(0, Units(), 2));
        ASSERT_TRUE(serialAdded);
        EXPECT_EQ(serialAdded->GetAddress(), c.serialAddress);
    }
}

TEST_F(ChartImportAdding, APidLoopNeedsAFreeIndexOnItsUnit) {
    // Unit type 8 runs one PID loop; FULL has it in use, EMPTY not.
    for (auto [id, name] : {std::pair{40, "FULL"}, std::pair{41, "EMPTY"}})
        m_app.Store(*MakeErUnit<NxAnalogIoUnit>(W2(0x8), 16, 16, id, name));
    m_app.Store(*MakeLoop(50, "USED", 40, -1, -1, 0));
    NxItemListsManager lists(2);
    for (auto [unitId, name] : {std::pair{1, "Full"}, std::pair{2, "Empty"}})
        Carry(lists, *MakeErUnit<NxAnalogIoUnit>(W2(0x8), 16, 16, unitId, name));
    NxChartImportEngine engine(lists, kChartId, "Main");
    NxItemListsManager::ItemList& units = *lists.FindListForType(Units());
    engine.RecordImportedItem(*units.FindById(1), *m_app.FindUnit(40), 0);
    engine.RecordImportedItem(*units.FindById(2), *m_app.FindUnit(41), 0);

    EXPECT_EQ(engine.AddUnmatchedPidLoop(*MakeLoop(5, "L1", 1, -1, -1, 0)), 0);
    EXPECT_EQ(engine.GetNewIdOfImportedItem(0, PidKinds(), 5), -1);
    EXPECT_EQ(engine.GetImportList().GetCount(), 2u); // no record
    EXPECT_EQ(engine.AddUnmatchedPidLoop(*MakeLoop(6, "L2", 2, -1, -1, 0)), 1);
    std::unique_ptr<NxLumenItem> loop =
        m_app.Find(engine.GetNewIdOfImportedItem(0, PidKinds(), 6), PidKinds());
    ASSERT_TRUE(loop);
    EXPECT_EQ(dynamic_cast<NxPidLoop&>(*loop).GetUnitId(), 41);
}

// A name a file brings that is no valid item name never reaches the strategy; what names the
// item is reported as not matched.
TEST_F(ChartImportAdding, AnInvalidNameFromTheFileIsNotAdded) {
    NxItemListsManager lists(2);
    Carry(lists, *Float("2 Tanks", 5, 1.0f));
    auto unit = MakeErUnit<NxDigitalIoUnit>(W2(0x1), 16, 16, 1, "Rack;STOP");
    unit->SetChannelSlot(0, DigitalInput(), 10);
    Carry(lists, *unit);
    Carry(lists, *MakePoint(DigitalInput(), 10, 1, 0, -1, "DI0"));
    NxChartImportEngine engine(lists, kChartId, "Main");
    engine.MatchImportedItems();

    NxActionBlock block;
    block.SetName("Fill");
    auto action = std::make_unique<NxAction>();
    for (auto [mask, id] : {std::pair{kFloat, 5}, std::pair{DigitalInput(), 10}})
        action->GetOperandList().AddTail(std::make_unique<NxOperandSpecifier>(mask, id, 1));
    block.GetInstructionList().AddTail(std::move(action));
    engine.RepointBlockReferences(block);

    EXPECT_FALSE(m_app.Find(0, kFloat));
    EXPECT_FALSE(m_app.FindUnit(0));
    // Each line once, the refusals before the operands.
    const std::vector<std::string> lines = ReportLines(engine);
    ASSERT_EQ(lines.size(), 5u);
    const std::vector<std::string> refusals(lines.begin(), lines.begin() + 3);
    const std::vector<std::string> operands(lines.begin() + 3, lines.end());
    for (auto [part, text] :
         {std::pair{&refusals, "Float Variable [2 Tanks] Was NOT Added: the name is not a valid item name."},
          std::pair{&refusals, "[Rack;STOP] Was NOT Added: the name is not a valid item name."},
          std::pair{&refusals, "Digital Input [DI0] Was NOT Added: its I/O unit was not added."},
          std::pair{&operands, "Float Variable [2 Tanks], referenced in block [Fill], Was NOT Matched!"},
          std::pair{&operands, "Digital Input [DI0], referenced in block [Fill], Was NOT Matched!"}})
        EXPECT_EQ(
            std::count_if(part->begin(), part->end(),
                          [text = text](const std::string& line) { return line.find(text) != std::string::npos; }),
            1)
            << text;
}

} // namespace
} // namespace paste_test
