// The reports that walk the charts: All Chart Instructions, Cross Reference, the QA command
// usage file and Print All Graphics' flag, on the find tests' strategy ("Main" open with an
// unsaved block, "Pump" and "Spare" closed).

#include "FindTestSupport.h"
#include "ReportTestSupport.h"

#include "application/NxStrategyReports.h"
#include "fakes/ScriptedProgressService.h"
#include "tools/reports/NxChartInstructionsReport.h"
#include "tools/reports/NxCrossReferenceReport.h"
#include "tools/reports/NxPrintAllGraphics.h"
#include "tools/reports/NxQaReport.h"
#include "tools/reports/NxStrategyReportsTool.h"

#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace {

using namespace find_test;
using report_test::Masked;
using report_test::Reports;

// A block only the open "Main" document holds: its name sorts first, its id comes last.
constexpr int kUnsavedBlock = 16;

// Gives a test its own strategy on disk and swaps in a scripted progress service, so that a test
// can cancel a report part way and read afterwards what the progress display was told. Finished
// reports are read back through the application's list of report documents.
class ChartReportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The titles expected below start with "Tank - ", so the reports have to drop the " *" at
        // the end of the document's title.
        strategy.strategy.SetTitle("Tank *");
        NxActionBlock unsaved;
        Place(unsaved, kUnsavedBlock, "Aaa Unsaved", 1, kMain);
        unsaved.GetInstructionList().AddTail(
            MakeInstruction(true, kMove, {{kInteger, kLevel}, {kInteger, kLevel}}));
        // The block goes into the open chart's scope in the database and no save follows, so
        // Main.cht does not hold it. A report that read the file instead of the open document
        // would miss "Aaa Unsaved".
        ASSERT_EQ(strategy.db.AddGraphic(unsaved, NxScopeChart, kMain), 1);
    }
    std::string OnlyReportText(const char* what) {
        const auto reports = Reports(strategy.app);
        EXPECT_EQ(reports.size(), 1u) << what;
        // EXPECT_EQ does not leave the function, so this guard keeps reports[0] from being read
        // from an empty list. The caller then gets an empty text after the recorded failure.
        if (reports.size() != 1 || !reports[0])
            return {};
        EXPECT_TRUE(reports[0]->IsShown()) << what;
        return Masked(reports[0]->GetText());
    }
    // Leaves the strategy without charts.
    void RemoveCharts() {
        for (int id : {kMain, kPump, kSpare}) {
            if (CChartDoc* open = strategy.app.FindChartDoc(id))
                open->OnCloseDocument();
            std::unique_ptr<NxLumenItem> removed;
            ASSERT_EQ(strategy.db.RemoveItem(removed, id, W1(0x100), nullptr, 0, NxScopeStrategy, -1), 1);
        }
    }
    // OnlyReportText accepts exactly one open report, so a test that runs a report again has to
    // call this between the runs.
    void CloseReports() {
        for (NxRichTextDocument* report : strategy.app.GetReportDocuments())
            strategy.app.CloseReportDocument(report);
    }

    FindStrategy strategy;
    // Has to stay declared after strategy, because its initializer calls into strategy.app. The
    // application owns the service; the fixture keeps the reference that SetProgressService hands
    // back.
    ScriptedProgressService& progress =
        strategy.app.SetProgressService(std::make_unique<ScriptedProgressService>());
};

TEST_F(ChartReportsTest, AllChartInstructionsListEveryChartFromItsDocument) {
    strategy.AddChart("Ghost", 7); // no file: it cannot be opened
    PrintChartInstructions(strategy.strategy, /*byName=*/1);
    const auto reports = Reports(strategy.app);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]->GetTitle(), "Tank - All Chart Instructions");
    EXPECT_EQ(reports[0]->GetPrintMargins(), (std::array<int, 4>{100, 100, 100, 100}));
    EXPECT_EQ(reports[0]->GetCaretPosition(), 0);
    const std::string text = OnlyReportText("instructions");
    report_test::ExpectGoldenText(text, "ChartInstructions.txt");
    EXPECT_NE(text.find("STRATEGY: Tank\r\n"), std::string::npos);
    EXPECT_NE(text.find("ERROR WHILE OPENING CHART: Ghost\r\n"), std::string::npos);
    // The open chart stays open, the one opened for the report is closed again.
    EXPECT_EQ(strategy.app.FindChartDoc(kMain), strategy.main);
    EXPECT_EQ(strategy.app.FindChartDoc(kPump), nullptr);
    ASSERT_EQ(progress.Records().size(), 1u);
    const auto& record = *progress.Records()[0];
    EXPECT_EQ(record.title, "Chart Instructions");
    // The four charts are Main, Pump, Spare and Ghost. Ghost cannot be opened but still takes its
    // step, so the step count reaches the upper limit as well.
    EXPECT_EQ(record.upper, 4);
    EXPECT_EQ(record.steps, 4);
    EXPECT_NE(std::find(record.statusTexts.begin(), record.statusTexts.end(), "Processing Chart: Main"),
              record.statusTexts.end());
    EXPECT_TRUE(record.closed);

    // By block id the unsaved block, the last id, follows the others.
    CloseReports();
    PrintChartInstructions(strategy.strategy, /*byName=*/0);
    const std::string byId = OnlyReportText("by id");
    // By name "Aaa Unsaved" comes ahead of "Fill" (block 10); by id its 16 puts it behind "Idle"
    // (block 13). The first text was taken before CloseReports, so both orders can be compared
    // here.
    EXPECT_LT(text.find("Aaa Unsaved"), text.find("Fill"));
    EXPECT_GT(byId.find("Aaa Unsaved"), byId.find("Idle"));
}

TEST_F(ChartReportsTest, ACancelledReportIsClosedUnseen) {
    // The cancel takes effect at the first pump, while the first chart is being handled. The
    // report must then be closed and leave the list, not stay behind half written.
    progress.CancelAfterPumps(1);
    PrintChartInstructions(strategy.strategy, 1);
    EXPECT_TRUE(strategy.app.GetReportDocuments().empty());
    ASSERT_EQ(progress.Records().size(), 1u);
    EXPECT_EQ(progress.Records()[0]->steps, 1) << "stopped after the first chart";
}

TEST_F(ChartReportsTest, AStrategyWithoutChartsGivesTheHeaderAlone) {
    RemoveCharts();
    PrintChartInstructions(strategy.strategy, 1);
    const std::string text = OnlyReportText("no charts");
    // The 86 characters are the 80 underscores of the rule plus three line ends of two characters
    // each. Matching them at the very end of the text shows that nothing follows the header.
    EXPECT_EQ(text.substr(text.size() - 86), std::string(80, '_') + "\r\n\r\n\r\n");
    ASSERT_EQ(progress.Records().size(), 1u);
    EXPECT_EQ(progress.Records()[0]->lower, 0);
    EXPECT_EQ(progress.Records()[0]->upper, 0);
}

// Five runs share one application. If a completed, cancelled or failed run left collected
// references behind, a later text would differ from the first.
TEST_F(ChartReportsTest, CrossReferenceGivesTheSameTextEachRunAndAfterACancelOrAFailure) {
    PrintCrossReference(strategy.strategy);
    const std::string first = OnlyReportText("first");
    report_test::ExpectGoldenText(first, "CrossReference.txt");
    EXPECT_EQ(Reports(strategy.app)[0]->GetTitle(), "Tank - Cross Reference");
    EXPECT_EQ(Reports(strategy.app)[0]->GetPrintMargins(), (std::array<int, 4>{75, 75, -1, 75}));
    CloseReports();

    PrintCrossReference(strategy.strategy);
    EXPECT_EQ(OnlyReportText("second"), first);
    CloseReports();

    progress.CancelAfterPumps(1);
    PrintCrossReference(strategy.strategy);
    EXPECT_TRUE(strategy.app.GetReportDocuments().empty()) << "cancelled";
    // Turns the scripted cancel off again, so that the runs below can reach their end.
    progress.CancelAfterPumps(-1);

    // A factory that returns null stands for a report document that cannot be created. The empty
    // factory set afterwards lets the last run get a document again.
    strategy.app.SetReportDocumentFactory([] { return std::unique_ptr<NxRichTextDocument>(); });
    PrintCrossReference(strategy.strategy);
    EXPECT_TRUE(strategy.app.GetReportDocuments().empty()) << "no report document";
    strategy.app.SetReportDocumentFactory({});

    PrintCrossReference(strategy.strategy);
    EXPECT_EQ(OnlyReportText("after the cancel and the failure"), first);
}

TEST_F(ChartReportsTest, QaReportCountsBlockAndScriptUsesOfEveryCommand) {
    // An action of an instruction extension file has no line.
    class ExtensionAction : public FindDefinition<NxActionDefinition> {
    public:
        ExtensionAction() : FindDefinition("Extra", 60, {}, 0) { SetOrigin(FromExtensionFile); }
    };
    strategy.app.GetDefinitionLists().m_Actions.Add(std::make_unique<ExtensionAction>());
    // The file name is built from local time, so the zone is fixed to make it predictable:
    // 1710495012 then gives D031524 (month, day, year) and T093012. The setting stays in force for
    // the rest of the process.
    setenv("TZ", "UTC", 1);
    tzset();
    WriteQaReport(strategy.strategy, [] { return std::time_t{1710495012}; });
    QFile file(QString::fromStdString(strategy.Path("PlantQaReport_D031524_T093012.csv")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const std::string pad(58, ' ');
    // Pads the command name to 58 characters, the same width as the blank first cell of the
    // heading row, and then adds the count.
    const auto line = [](std::string name, int count) {
        name.resize(58, ' ');
        return name + ", " + std::to_string(count) + "\r\n";
    };
    // Move is counted 4 times: two instructions in "Fill Tank", one in the unsaved block and
    // "move" in Main's script. ClearPtr has two instructions and one script line in Pump. The Move
    // in the subroutine is not part of the 4.
    EXPECT_EQ(file.readAll().toStdString(), pad + ", Plant\r\n" + line("Move command", 4) +
                                                line("ClearPtr command", 3) + line("Beep command", 1) +
                                                line("IsOn command", 1));
}

TEST_F(ChartReportsTest, QaReportNamesAFileItCannotWrite) {
    // The folder "missing" is not created, so neither the report nor a closed chart can be reached
    // through this path. Main is already open and needs no file, which makes Pump the first chart
    // to fail.
    strategy.strategy.SetStrategyPath(NxFileName(strategy.Path("missing/Plant.idb")));
    WriteQaReport(strategy.strategy, [] { return std::time_t{0}; });
    // The charts are not in that folder either: the walk ends at the first with a message.
    const std::vector<std::string> texts = strategy.app.messages.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Can't open chart Pump"), texts.end());
    // The failed write is reported after the chart message, so it has to be the last one. Only the
    // start of the file name is checked, which is why the clock value does not matter here.
    EXPECT_NE(strategy.app.messages.Last().text.find("could not be written to "), std::string::npos);
    EXPECT_NE(strategy.app.messages.Last().text.find("PlantQaReport_D"), std::string::npos);
}

TEST_F(ChartReportsTest, PrintAllGraphicsWithoutChartsLeavesTheFlagDown) {
    RemoveCharts();
    PrintAllGraphics(strategy.strategy);
    EXPECT_EQ(strategy.strategy.IsPrintingAllGraphics(), 0);
}

TEST_F(ChartReportsTest, TheCommandsDoNothingWithoutAStrategy) {
    NxStrategyReportsTool tool;
    NxStrategyReports::Install(&tool);
    // Clears only the application's pointer. The strategy document itself lives on in the fixture,
    // and each command has to notice the null from GetStrategyDoc before it creates a report or a
    // progress display.
    strategy.app.m_strategy = nullptr;
    for (uint32_t id : {NxCommandId::kPrintAllChartInstructions, NxCommandId::kPrintDatabase,
                        NxCommandId::kPrintCrossReference, NxCommandId::kPrintBillOfMaterials,
                        NxCommandId::kPrintIoPointMappings, NxCommandId::kPrintAllGraphics,
                        NxCommandId::kPrintPreviewAllGraphics})
        strategy.app.OnCommand(id);
    // The tool is a local object, so it is uninstalled before it goes out of scope and the
    // installed pointer would dangle.
    NxStrategyReports::Install(nullptr);
    EXPECT_TRUE(strategy.app.GetReportDocuments().empty());
    EXPECT_TRUE(progress.Records().empty());
}

} // namespace
