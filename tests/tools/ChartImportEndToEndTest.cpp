// A chart moves between real strategies in a temporary folder: exported from strategy A by the
// export command's writer, imported back into A (every item matched), into an empty strategy B
// (every item added under its own name) and into a strategy C whose units sit on the addresses
// of A's units (the units added on other addresses, with the report's note); the blocks'
// operands name the strategy's items afterwards, the report says what became of each, and
// each strategy compiles on the shipped definitions, the chart's code naming the items.

#include "strategy/StrategyLifecycleTestSupport.h"

#include "NxTestPaths.h"
#include "io/IoTestSupport.h"

#include "charts/CChartDoc.h"
#include "charts/NxActionBlock.h"
#include "core/NxPlainTextReport.h"
#include "core/uihooks/ChartUiHooks.h"
#include "instructions/NxAction.h"
#include "instructions/NxOperandSpecifier.h"
#include "io/NxAnalogPoint.h"
#include "io/NxDigitalPoint.h"
#include "items/NxFloatTable.h"
#include "items/NxFloatVariable.h"
#include "items/NxIntegerVariable.h"
#include "tools/chartxfer/NxChartExport.h"
#include "tools/chartxfer/NxChartImportReader.h"

#include <QFile>

#include <sstream>

namespace {

using lifecycle_test::kCharts;
const NxTypeMask kInteger(0, 0, 0, 0x8, 0);
const NxTypeMask kFloat(0, 0, 0, 0x10, 0);
const NxTypeMask kFloatTable(0, 0, 0, 0x200, 0);
// An analog unit on the network and a mixed unit on serial port 0, of the shipped types.
const NxTypeMask kNetworkUnit = io_test::W2(0x2000000);
const NxTypeMask kSerialUnit = io_test::W2(0x100);
constexpr char kRackHost[] = "10.0.0.5";
constexpr uint16_t kRackPort = 2001;
constexpr int kTurnOn = 50;
constexpr int kMove = 1;

class NamingHooks : public ChartUiHooks {
public:
    int EditFlowchartName(int, NxLumenString& name, NxLumenString& description) override {
        name = "Main";
        description = "Fills the tank";
        return 1;
    }
};

class ChartRoundTripTest : public lifecycle_test::LifecycleFixture {
protected:
    // Strategy A: Count, Level and Levels, and the chart Main whose block 1 names all three;
    // Main exported to Main.cxf.
    void SetUp() override {
        // The shipped definitions: the report names each item's kind and the strategies compile.
        const NxFileName folder(NxDefDir() + "/");
        ASSERT_EQ(app.ReadUnitTypeColumns(folder), 1);
        ASSERT_EQ(app.LoadDefinitionFiles(folder), 1);
    }
    // With units, A also has the network unit RACK (10.0.0.5, port 2001) with the analog input
    // Temp and the serial unit BRAIN (address 1) with the digital output Valve, and block 1
    // turns Valve on.
    void MakeSource(bool withUnits = false) {
        ASSERT_NE(CreateStrategy("A"), nullptr);
        // Ids that differ from those an empty strategy hands out first.
        for (int i = 0; i < 3; ++i) {
            int skipped = 0;
            for (const NxTypeMask& mask : {kInteger, kFloat, kFloatTable})
                app.GetDataDude().AllocateItemId(skipped, mask, NxScopeStrategy, -1);
        }
        NxIntegerVariable count(5);
        Add(count, "Count", kInteger);
        NxFloatVariable level(1.5f);
        Add(level, "Level", kFloat);
        NxFloatTable levels;
        levels.SetNumberOfElements(8);
        Add(levels, "Levels", kFloatTable);
        app.GetUiHooks().SetCharts(std::make_unique<NamingHooks>());
        app.OnNewChart();
        const int main = ChartId("Main");
        NxActionBlock block;
        block.SetId(1);
        block.SetName("Fill");
        block.SetOwnerId(main);
        auto action = std::make_unique<NxAction>();
        action->SetIdOfDefinition(1);
        for (const auto& [mask, id] : m_sourceIds)
            action->GetOperandList().AddTail(std::make_unique<NxOperandSpecifier>(mask, id, 1));
        block.GetInstructionList().AddTail(std::move(action));
        if (withUnits) {
            const int rack = AddUnit(kNetworkUnit, "RACK", 8, 0);
            const int brain = AddUnit(kSerialUnit, "BRAIN", 0, 1);
            const int temp = AddPoint<NxAnalogPoint>(rack, io_test::AnalogInput(), 0, 3, "Temp");
            const int valve = AddPoint<NxDigitalPoint>(brain, io_test::DigitalOutput(), 2, 52, "Valve");
            auto turnOn = std::make_unique<NxAction>();
            turnOn->SetIdOfDefinition(kTurnOn);
            turnOn->GetOperandList().AddTail(
                std::make_unique<NxOperandSpecifier>(io_test::DigitalOutput(), valve, 1));
            block.GetInstructionList().AddTail(std::move(turnOn));
            auto move = std::make_unique<NxAction>();
            move->SetIdOfDefinition(kMove);
            move->GetOperandList().AddTail(
                std::make_unique<NxOperandSpecifier>(io_test::AnalogInput(), temp, 1));
            move->GetOperandList().AddTail(
                std::make_unique<NxOperandSpecifier>(m_sourceIds[1].first, m_sourceIds[1].second, 1));
            block.GetInstructionList().AddTail(std::move(move));
        }
        ASSERT_EQ(app.GetDataDude().AddGraphic(block, NxScopeChart, main), 1);
        NxChartExportRequest request;
        request.m_nChartId = main;
        request.m_strPath = Path("Main.cxf");
        request.m_strDescription = "From A";
        NxLumenString error;
        ASSERT_EQ(WriteChartExportFile(request, &error), 1) << error;
    }
    void Add(NxLumenItem& item, const char* name, const NxTypeMask& mask) {
        int id = -1;
        app.GetDataDude().AllocateItemId(id, mask, NxScopeStrategy, -1);
        item.SetName(name);
        item.SetId(id);
        ASSERT_EQ(app.GetDataDude().AddItem(item, app.GetStrategyDoc(), 1, NxScopeStrategy, -1, 0), 1);
        m_sourceIds.emplace_back(mask, id);
    }
    // A unit of the open strategy on the controller port: a network unit at 10.0.0.5 port
    // 2001, a serial one at the address.
    int AddUnit(const NxTypeMask& kind, const char* name, uint8_t port, uint16_t address) {
        int id = -1;
        app.GetDataDude().AllocateItemId(id, kind, NxScopeStrategy, -1);
        auto unit =
            kind == kNetworkUnit
                ? std::unique_ptr<NxIoUnit>(io_test::MakeUnit<NxAnalogIoUnit>(kind, 16, 16, id, name))
                : std::unique_ptr<NxIoUnit>(io_test::MakeUnit<NxDigitalAnalogIoUnit>(kind, 64, 16, id, name));
        unit->SetControllerPort(port);
        if (kind == kNetworkUnit) {
            unit->SetEthernetPort(kRackPort);
            unit->SetHostname(kRackHost);
        } else {
            unit->SetAddress(address);
        }
        EXPECT_EQ(app.GetDataDude().AddItem(*unit, app.GetStrategyDoc(), 1, NxScopeStrategy, -1, 0), 1);
        return id;
    }
    // A point of the definition on the unit's channel; its id.
    template <class Point>
    int AddPoint(int unitId, const NxTypeMask& kind, int channel, int definition, const char* name) {
        int id = -1;
        app.GetDataDude().AllocateItemId(id, kind, NxScopeStrategy, -1);
        Point point;
        point.SetName(name);
        point.SetId(id);
        point.SetTypeMask(kind);
        point.SetOwningUnitId(unitId);
        point.SetChannel(channel);
        point.SetDefinitionId(definition);
        point.SetEnabled(1);
        std::unique_ptr<NxLumenItem> unit;
        app.GetDataDude().FindItemById(
            unit, unitId, kind == io_test::AnalogInput() ? kNetworkUnit : kSerialUnit, NxScopeStrategy, -1);
        auto* owner = dynamic_cast<NxIoUnit*>(unit.get());
        EXPECT_TRUE(owner);
        if (!owner)
            return -1;
        owner->AttachPoint(kind, id, channel, definition);
        EXPECT_EQ(app.GetDataDude().UpdateItem(*owner, app.GetStrategyDoc(), 0, NxScopeStrategy, -1, 0, 0),
                  1);
        EXPECT_EQ(app.GetDataDude().AddItem(point, app.GetStrategyDoc(), 1, NxScopeStrategy, -1, 0), 1);
        return id;
    }
    // Compile All of the open strategy: the chart's code, or what went wrong (the messages
    // shown, or that nothing was built).
    std::string CompiledChart(const char* chart) {
        const size_t before = app.m_Messages.Texts().size();
        const int built = app.GetStrategyDoc()->CompileStrategy(/*force=*/1);
        const std::vector<std::string> texts = app.m_Messages.Texts();
        if (!built || texts.size() != before)
            return "not built: " + ::testing::PrintToString(texts);
        QFile code(QString::fromStdString(app.GetStrategyDoc()->GetStrategyFolder() + chart + ".ccd"));
        return code.open(QIODevice::ReadOnly) ? code.readAll().toStdString() : "no code file";
    }
    int ChartId(const char* name) {
        std::unique_ptr<NxLumenItem> item;
        app.GetDataDude().FindItemByName(item, name, kCharts, NxScopeStrategy, -1);
        return item ? item->GetId() : -1;
    }
    int ItemId(const char* name, const NxTypeMask& mask) {
        std::unique_ptr<NxLumenItem> item;
        app.GetDataDude().FindItemByName(item, name, mask, NxScopeStrategy, -1);
        return item ? item->GetId() : -1;
    }
    int ImportAs(const char* name) {
        NxChartImportRequest request;
        request.m_strPath = Path("Main.cxf");
        request.m_strTargetName = name;
        return NxChartImportReader().ReadExportFile(request);
    }
    // The operand ids of the instruction of block 1 of the chart.
    std::vector<int> Operands(const char* chart, size_t instruction = 0) {
        std::unique_ptr<NxLumenGraphic> graphic;
        app.GetDataDude().FindGraphicById(graphic, 1, NxScopeChart, ChartId(chart));
        std::vector<int> ids;
        auto* block = dynamic_cast<NxActionBlock*>(graphic.get());
        if (!block)
            return ids;
        if (instruction >= block->GetInstructionList().GetCount())
            return ids;
        auto& operands = block->GetInstructionList().GetAt(instruction)->GetOperandList();
        for (size_t i = 0; i < operands.GetCount(); ++i)
            ids.push_back(operands.GetAt(i)->GetOperandId());
        return ids;
    }
    // Every line of the open reports, without line ends.
    std::vector<std::string> ReportText() {
        std::vector<std::string> lines;
        for (NxRichTextDocument* document : app.GetReportDocuments())
            if (auto* report = dynamic_cast<const NxPlainTextReport*>(document)) {
                std::istringstream text(report->GetText());
                for (std::string line; std::getline(text, line);)
                    lines.push_back(line.substr(0, line.find_last_not_of('\r') + 1));
            }
        return lines;
    }
    std::vector<std::string> ItemLines() {
        std::vector<std::string> lines;
        for (NxRichTextDocument* document : app.GetReportDocuments())
            if (auto* report = dynamic_cast<const NxPlainTextReport*>(document)) {
                std::istringstream text(report->GetText());
                for (std::string line; std::getline(text, line);)
                    if (line.find("] Was ") != std::string::npos)
                        lines.push_back(line.substr(0, line.find_last_not_of('\r') + 1));
            }
        return lines;
    }

    std::vector<std::pair<NxTypeMask, int>> m_sourceIds;
};

TEST_F(ChartRoundTripTest, BackIntoItsOwnStrategyEveryItemIsMatched) {
    MakeSource();
    ASSERT_EQ(ImportAs("Main2"), 1);
    EXPECT_EQ(ItemLines(), (std::vector<std::string>{"Float Table [Levels] Was Matched.",
                                                     "Integer 32 Variable [Count] Was Matched.",
                                                     "Float Variable [Level] Was Matched."}));
    std::vector<int> expected;
    for (const auto& [mask, id] : m_sourceIds)
        expected.push_back(id);
    EXPECT_EQ(Operands("Main2"), expected);
    EXPECT_EQ(Operands("Main"), expected) << "the exported chart is untouched";
    EXPECT_NE(CompiledChart("Main2").find("^Count @@"), std::string::npos) << CompiledChart("Main2");
}

TEST_F(ChartRoundTripTest, IntoAnEmptyStrategyEveryItemIsAddedUnderItsName) {
    MakeSource();
    app.GetStrategyDoc()->OnFileSaveStrategy();
    app.GetStrategyDoc()->OnCloseDocument();
    // A strategy has a folder of its own.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("B"));
    ASSERT_NE(CreateStrategy("B/B"), nullptr) << ::testing::PrintToString(app.m_Messages.Texts());
    ASSERT_EQ(ImportAs("Main"), 1);
    EXPECT_EQ(ItemLines(), (std::vector<std::string>{"Float Table [Levels] Was Added.",
                                                     "Integer 32 Variable [Count] Was Added.",
                                                     "Float Variable [Level] Was Added."}));
    const std::vector<int> expected = {ItemId("Count", kInteger), ItemId("Level", kFloat),
                                       ItemId("Levels", kFloatTable)};
    EXPECT_EQ(std::count(expected.begin(), expected.end(), -1), 0);
    EXPECT_EQ(Operands("Main"), expected);
    EXPECT_NE(CompiledChart("Main").find("^Count @@"), std::string::npos) << CompiledChart("Main");
}

TEST_F(ChartRoundTripTest, UnitsOnAddressesInUseAreAddedOnOthers) {
    MakeSource(/*withUnits=*/true);
    app.GetStrategyDoc()->OnFileSaveStrategy();
    app.GetStrategyDoc()->OnCloseDocument();
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("C"));
    ASSERT_NE(CreateStrategy("C/C"), nullptr) << ::testing::PrintToString(app.m_Messages.Texts());
    // C's own units: OTHER on RACK's network address and port, S0 and S1 on serial addresses 0
    // and 1 of port 0 (BRAIN's is 1).
    AddUnit(kNetworkUnit, "OTHER", 8, 0);
    AddUnit(kSerialUnit, "S0", 0, 0);
    AddUnit(kSerialUnit, "S1", 0, 1);
    ASSERT_EQ(ImportAs("Main"), 1) << ::testing::PrintToString(app.m_Messages.Texts())
                                   << ::testing::PrintToString(ReportText());

    std::unique_ptr<NxLumenItem> rack;
    app.GetDataDude().FindItemByName(rack, "RACK", kNetworkUnit, NxScopeStrategy, -1);
    ASSERT_TRUE(dynamic_cast<NxIoUnit*>(rack.get())) << ::testing::PrintToString(ReportText());
    EXPECT_EQ(static_cast<NxIoUnit&>(*rack).GetHostname(), "") << "the address is cleared";
    EXPECT_EQ(static_cast<NxIoUnit&>(*rack).GetEthernetPort(), kRackPort);
    std::unique_ptr<NxLumenItem> brain;
    app.GetDataDude().FindItemByName(brain, "BRAIN", kSerialUnit, NxScopeStrategy, -1);
    ASSERT_TRUE(dynamic_cast<NxIoUnit*>(brain.get()));
    EXPECT_EQ(static_cast<NxIoUnit&>(*brain).GetAddress(), 2) << "the port's first free address";

    const std::vector<std::string> text = ReportText();
    const auto added = std::find_if(text.begin(), text.end(), [](const std::string& line) {
        return line.find("[RACK] Was Added.") != std::string::npos;
    });
    ASSERT_NE(added, text.end()) << ::testing::PrintToString(text);
    EXPECT_EQ(std::vector<std::string>(added + 1, added + std::min<std::ptrdiff_t>(5, text.end() - added)),
              (std::vector<std::string>{
                  "  NOTE: Unable to use original IP address and port.",
                  "        Address 10.0.0.5 with port 2001 is already in use.",
                  "        The address has been cleared and will need to be changed",
                  "        before compiling.",
              }));
    EXPECT_EQ(std::count_if(text.begin(), text.end(),
                            [](const std::string& line) { return line.find("NOTE") != std::string::npos; }),
              1)
        << "the serial unit moves without a note";
    // Block 1 turns on the Valve of C's new BRAIN.
    std::unique_ptr<NxLumenItem> valve;
    app.GetDataDude().FindItemByName(valve, "Valve", io_test::DigitalOutput(), NxScopeStrategy, -1);
    ASSERT_TRUE(valve);
    EXPECT_EQ(Operands("Main", 1), std::vector<int>{valve->GetId()});
    // The build names what the user must fix; once RACK has an address of its own, C builds.
    EXPECT_NE(CompiledChart("Main").find("of the I/O unit \\\"RACK\\\" is empty"), std::string::npos)
        << CompiledChart("Main");
    auto& cleared = static_cast<NxIoUnit&>(*rack);
    cleared.SetHostname("10.0.0.6");
    ASSERT_EQ(app.GetDataDude().UpdateItem(cleared, app.GetStrategyDoc(), 0, NxScopeStrategy, -1, 0, 0), 1);
    const std::string code = CompiledChart("Main");
    EXPECT_NE(code.find("~Valve  TURN.ON"), std::string::npos) << code;
    EXPECT_NE(code.find("Temp"), std::string::npos) << code;
}

} // namespace
