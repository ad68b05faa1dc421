// "Import Chart" driven through its controls: the preview, the target kinds, the checks before
// the import in their order, manual mode, a whole import on a real strategy with its report,
// and the commands that open the dialog.

#include "NxTestPaths.h"
#include "io/IoTestSupport.h"
#include "strategy/StrategyLifecycleTestSupport.h"
#include "ui/controls/DialogTestSupport.h"

#include "application/NxChartExchangeDialogs.h"
#include "charts/CChartDoc.h"
#include "charts/NxActionBlock.h"
#include "charts/NxChart.h"
#include "core/uihooks/ChartUiHooks.h"
#include "definitions/NxDefinitionLists.h"
#include "fakes/ScriptedFileDialogService.h"
#include "items/NxIntegerVariable.h"
#include "platform/archive/NxArchive.h"
#include "tools/chartxfer/NxChartExportFile.h"
#include "ui/controls/NxBalloon.h"
#include "ui/exchange/NxDlgImportChart.h"
#include "ui/exchange/NxDlgManualChartImport.h"
#include "ui/reports/NxRichTextFrameWnd.h"
#include "ui/reports/QtRichTextDocument.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// Exercises the chart import dialog on two kinds of strategy, with WriteExportFile producing the
// files to import. ImportChartDialogTest works on stored charts and by default feeds in a file
// with a wrong magic, so OK runs through the dialog's checks and then stops at the import's
// refusal. ImportOnDiskTest opens a strategy document, lets a good file through and looks for the
// new chart and the report. In both, the file answer is queued before Select is clicked. The menu
// command is tested with a recorder in place of the dialogs.
const NxTypeMask kChartKind(0, 0x100, 0, 0, 0);

// A chart export file with the description; with another magic the import refuses it after
// the dialog's checks have passed.
std::string WriteExportFile(const QTemporaryDir& folder, const char* name, const char* description,
                            const char* magic = NxChartExportFile::kMagic, bool withItems = false) {
    NxChartExportContent content;
    if (withItems) {
        // Two variables for the report to name, and a subroutine the strategy does not include.
        for (auto [id, itemName] : {std::pair{3, "Level"}, std::pair{4, "Count"}}) {
            // Each variable is moved into the list of its type, so its name and id must be set
            // before Add; the pointer is empty afterwards.
            auto variable = std::make_unique<NxIntegerVariable>(id);
            variable->SetName(itemName);
            variable->SetId(id);
            content.m_pItems->FindListForType(NxTypeMask(0, 0, 0, 0x8, 0))->Add(std::move(variable));
        }
        auto subroutine = std::make_unique<NxLumenObject>();
        subroutine->SetName("Blend");
        content.m_pSubroutines->Add(std::move(subroutine));
    }
    // The magic is part of the content, so it has to be replaced before Write. The default
    // argument keeps the value the import accepts.
    content.m_strMagic = magic;
    content.m_strDescription = description;
    // Both forms of the file carry this one block; withItems adds just the variables and the
    // subroutine.
    auto block = std::make_unique<NxActionBlock>();
    block->SetId(0);
    block->SetName("Start");
    content.m_pGraphics->Add(std::move(block));
    NxArchive ar;
    // The content must be complete here: Write puts it into the archive, and SaveToFile then puts
    // the archive on disk.
    content.Write(ar);
    const std::string path = folder.filePath(name).toStdString();
    ar.SaveToFile(QString::fromStdString(path));
    return path;
}

// An open strategy with the charts Powerup (1), Main (7) and Fill (9) and the variable Level.
class ImportDialogApp : public io_test::IoTestApp {
public:
    ImportDialogApp() {
        // Stored in the order 1, 7, 9, while the first chart by name is Fill (9). That tells a
        // fallback to the first row of the list apart from a fallback to the first chart stored.
        for (auto [id, name, description] :
             {std::tuple{1, "Powerup", ""}, std::tuple{7, "Main", "Runs the plant"},
              std::tuple{9, "Fill", "Fills the tank"}}) {
            NxChart chart;
            chart.SetName(name);
            chart.SetId(id);
            chart.SetTypeMask(kChartKind);
            chart.SetDescription(description);
            Store(chart);
        }
        // A variable, not a chart: it lets a test show that a new chart's name must also differ
        // from the names of other items.
        NxIntegerVariable level;
        level.SetName("Level");
        level.SetId(3);
        Store(level);
    }
};

class ImportChartDialogTest : public BasicDialogTest<ImportDialogApp> {
protected:
    void SetUp() override {
        BasicDialogTest::SetUp();
        m_files = &m_app.SetFileDialogService(std::make_unique<ScriptedFileDialogService>());
    }
    // The automatic dialog shown, the file chosen through Select....
    void Open(NxDlgImportChart& dialog, int presetChart = -1, const char* magic = "Refused") {
        // The preset chart and the mode are set before the dialog is shown, and the answer is
        // queued before Select asks for it. The default magic "Refused" keeps a click on OK from
        // changing the strategy. The file is written anew on each call, so tests can open several
        // dialogs in a row.
        dialog.SetTargetChartId(presetChart);
        dialog.SetAutomatic(1);
        ASSERT_TRUE(ShowActive(&dialog));
        m_files->QueueOpenAnswer({WriteExportFile(m_folder, "Pump.cxf", "Pumps the tank dry", magic)});
        QTest::mouseClick(Control<QPushButton>(dialog, NxDlgImportChart::kSelectId), Qt::LeftButton);
    }
    void ClickOk(NxDlgImportChart& dialog) {
        QTest::mouseClick(Control<QPushButton>(dialog, NxLumenDialog::kOkId), Qt::LeftButton);
    }
    QLineEdit* NameBox(NxDlgImportChart& dialog) { return Control<QLineEdit>(dialog, NxDlgImportChart::kNewNameId); }
    QComboBox* Charts(NxDlgImportChart& dialog) { return Control<QComboBox>(dialog, NxDlgImportChart::kChartId); }
    QPlainTextEdit* ToDescription(NxDlgImportChart& dialog) {
        return Control<QPlainTextEdit>(dialog, NxDlgImportChart::kToDescriptionId);
    }

    ScriptedFileDialogService* m_files = nullptr;
    QTemporaryDir m_folder;
};

TEST_F(ImportChartDialogTest, TheFileIsChosenAndItsDescriptionPreviewed) {
    NxDlgImportChart dialog;
    Open(dialog);
    ASSERT_EQ(m_files->Requests().size(), 1u);
    const FileDialogRequest& request = m_files->Requests()[0];
    EXPECT_EQ(request.title, "Select File to Import");
    EXPECT_EQ(request.filter, "Zel Control Chart Export Files (*.cxf)|*.cxf||");
    EXPECT_EQ(request.defaultExtension, "cxf");
    EXPECT_TRUE(request.options & FileDialogRequest::fileMustExist);
    EXPECT_EQ(Control<QLineEdit>(dialog, NxDlgImportChart::kFromNameId)->text(), m_folder.filePath("Pump.cxf"));
    EXPECT_EQ(Control<QPlainTextEdit>(dialog, NxDlgImportChart::kFromDescriptionId)->toPlainText(),
              "Pumps the tank dry");
    // Both take no typing, and look so: on the dialog's face, as Export's do.
    for (const int id : {NxDlgImportChart::kFromNameId, NxDlgImportChart::kFromDescriptionId})
        EXPECT_EQ(Control(dialog, id)->palette().color(QPalette::Base),
                  dialog.palette().color(QPalette::Window))
            << id;
    EXPECT_EQ(dialog.windowTitle(), "Automatic Chart Import");
    // Without a preset chart the dialog starts on creating a new one: the name box shows and the
    // chart list is hidden.
    EXPECT_TRUE(NameBox(dialog)->isVisible());
    EXPECT_FALSE(Charts(dialog)->isVisible());
    // The box filters while typing. Of "Pump-2 x" the hyphen is dropped and the blank replaced,
    // giving "Pump2_x". Export's file name rule differs: there "Tank-Level" becomes "Tank_Level".
    QTest::keyClicks(NameBox(dialog), "Pump-2 x");
    EXPECT_EQ(NameBox(dialog)->text(), "Pump2_x") << "no hyphen can be typed; a blank becomes '_'";
    QTest::keyClicks(ToDescription(dialog), "From the old plant");
    WriteSnapshot(&dialog, "NxDlgImportChart");
    dialog.reject();
}

TEST_F(ImportChartDialogTest, TheChecksOfOkInTheirOrder) {
    // Each refused name is chosen to hit one check, so the balloon tells which one stopped it:
    // "Level" and "Fill" are well formed but taken, "com3" is well formed and free but reserved
    // whatever its case. A focusId of -1 goes with an empty balloon and is not read. The last row
    // uses the name refused further up, which passes because replacing a chart takes no new name.
    struct Case {
        const char* name;
        bool replace;
        const char* newName;
        const char* balloon; // empty: the checks pass and the import refuses the file
        int focusId;
    } cases[] = {
        {"an empty name", false, "", "Please specify the chart to import to.", NxDlgImportChart::kNewNameId},
        {"a variable's name", false, "Level",
         "This name already exists. Please enter a\nunique name for the chart.\n", NxDlgImportChart::kNewNameId},
        {"a chart's name", false, "Fill",
         "This name already exists. Please enter a\nunique name for the chart.\n", NxDlgImportChart::kNewNameId},
        {"a leading digit", false, "2Pump",
         "The name must start with a letter.\n\nAfter the first letter, any combination of letters, numbers, "
         "\nand underscores may be used.\n",
         NxDlgImportChart::kNewNameId},
        {"a blank", false, "Pump 2",
         "The name must start with a letter.\n\nAfter the first letter, any combination of letters, numbers, "
         "\nand underscores may be used.\n",
         NxDlgImportChart::kNewNameId},
        {"a device name in any case", false, "com3",
         "The name is unavailable. The system has reserved the following file names:\nCON, PRN, AUX, CLOCK$, "
         "NUL, COM1 - COM9, LPT1 - LPT9.",
         NxDlgImportChart::kNewNameId},
        {"a good name", false, "Pump_2", "", -1},
        {"replacing checks no name", true, "2Pump", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The message recorder is shared by the cases; without clearing it, the counts of 0 and 1
        // below would include earlier refusals.
        m_messages->Clear();
        NxDlgImportChart dialog;
        Open(dialog, 7);
        // Setting the text goes round the typing filter. Typed, "Pump 2" would become "Pump_2" and
        // the check at OK would have no blank to find.
        NameBox(dialog)->setText(c.newName); // as pasted: the box keeps what it is given
        if (c.replace)
            QTest::mouseClick(Control<QRadioButton>(dialog, NxDlgImportChart::kReplaceId), Qt::LeftButton);
        ClickOk(dialog);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), 0);
        // A failed check shows a balloon, no message box, and moves the focus to the field at
        // fault. If the checks pass, the import itself runs and refuses the file's magic in a
        // message box, so that one message is the proof that the name was accepted.
        if (*c.balloon) {
            EXPECT_EQ(GetBalloonMessage(), c.balloon);
            EXPECT_EQ(m_messages->Count(), 0u);
            EXPECT_EQ(dialog.focusWidget(), Control<QWidget>(dialog, c.focusId));
        } else {
            ASSERT_EQ(m_messages->Count(), 1u);
            EXPECT_EQ(m_messages->Texts()[0], "Selected file is not a Zel Control Chart Export File");
            EXPECT_TRUE(dialog.isEnabled()) << "the dialog is back for another try";
        }
        dialog.reject();
    }
}

TEST_F(ImportChartDialogTest, AnEmptyPathComesFirst) {
    NxDlgImportChart dialog;
    // Open is not used here, so no file has been chosen. The new chart's name is empty as well,
    // yet the balloon speaks of the path: that check runs before the one for the name.
    dialog.SetAutomatic(1);
    ASSERT_TRUE(ShowActive(&dialog));
    ClickOk(dialog);
    EXPECT_EQ(GetBalloonMessage(), "Please specify a path for the file being imported.");
    EXPECT_EQ(dialog.focusWidget(), Control<QWidget>(dialog, NxDlgImportChart::kFromNameId));
    dialog.reject();
}

TEST_F(ImportChartDialogTest, SwitchingTheTargetKindKeepsTheNewChartsDescription) {
    struct Case {
        // 42 and -1 belong to no stored chart and end on Fill, the first by name; 7 selects Main.
        int preset;
        const char* chosen;
        const char* description;
    } cases[] = {{7, "Main", "Runs the plant"}, {42, "Fill", "Fills the tank"}, {-1, "Fill", "Fills the tank"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        NxDlgImportChart dialog;
        Open(dialog, c.preset);
        // This text has to survive the round trip. Switching to Replace fills the box with the
        // selected chart's description, and choosing Powerup, which has none, empties it.
        // Switching back must bring the typed text, so it cannot live in the box alone.
        QTest::keyClicks(ToDescription(dialog), "Typed for the new chart");
        QTest::mouseClick(Control<QRadioButton>(dialog, NxDlgImportChart::kReplaceId), Qt::LeftButton);
        EXPECT_FALSE(NameBox(dialog)->isVisible());
        EXPECT_TRUE(Charts(dialog)->isVisible());
        EXPECT_EQ(Charts(dialog)->currentText(), c.chosen) << "a preset id of no chart selects the first";
        EXPECT_EQ(ToDescription(dialog)->toPlainText(), c.description);
        Charts(dialog)->setCurrentIndex(Charts(dialog)->findText("Powerup"));
        EXPECT_EQ(ToDescription(dialog)->toPlainText(), "");
        // One picture is enough, so it is taken in the first case only.
        if (c.preset == 7)
            WriteSnapshot(&dialog, "NxDlgImportChart_Replace");
        QTest::mouseClick(Control<QRadioButton>(dialog, NxDlgImportChart::kCreateNewId), Qt::LeftButton);
        EXPECT_TRUE(NameBox(dialog)->isVisible());
        EXPECT_EQ(ToDescription(dialog)->toPlainText(), "Typed for the new chart");
        dialog.reject();
    }
}

TEST_F(ImportChartDialogTest, ManualModeImportsNothingAndStaysOpen) {
    NxDlgImportChart dialog;
    // SetAutomatic is not called, so the dialog opens in manual mode. Path and name are both
    // empty, which automatic mode would refuse with a balloon; here OK ends at the message before
    // such a check.
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "Manual Chart Import");
    WriteSnapshot(&dialog, "NxDlgImportChart_Manual");
    ClickOk(dialog);
    ASSERT_EQ(m_messages->Count(), 1u);
    EXPECT_EQ(m_messages->Texts()[0], "Manual Import is not yet implemented.");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(GetBalloonMessage(), "") << "no check ran";
    dialog.reject();
}

TEST_F(ImportChartDialogTest, TheManualChoiceDialogRecordsAChoiceOrAsksBeforeAborting) {
    NxDlgManualChartImport dialog("Level", "Integer 32 Variable");
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_EQ(Control<QLineEdit>(dialog, NxDlgManualChartImport::kItemNameId)->text(), "Level");
    EXPECT_EQ(Control<QLabel>(dialog, NxDlgManualChartImport::kNoMatchTextId)->text(),
              "No Matching Item was found in strategy.");
    // accept() is called directly, with no choice made yet, and must leave the dialog open.
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible()) << "OK without a choice does nothing";
    // Answering No to the question keeps the dialog open, so the same dialog can go on to a choice
    // below.
    m_messages->QueueAnswer(IDNO);
    QTest::mouseClick(Control<QPushButton>(dialog, NxLumenDialog::kCancelId), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(m_messages->Texts().back(), "Are you sure you want to abort the Chart Import?");
    // Create New records the choice and closes the dialog in one click; no separate OK is needed.
    QTest::mouseClick(Control<QPushButton>(dialog, NxDlgManualChartImport::kCreateNewId), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.HasChoice());
}

TEST_F(ImportChartDialogTest, TheChartMenuCommandOffersTheActiveChartOrNone) {
    struct Recording : NxChartExchangeDialogs {
        int RunImportChartDialog(int chartId, int automatic) override {
            calls.emplace_back(chartId, automatic);
            return 2;
        }
        std::vector<std::pair<int, int>> calls;
    } dialogs;
    // Uninstalled again two lines on, since the recorder is a local of this test. The command is
    // checked with EXPECT so that a failure still reaches that line.
    NxChartExchangeDialogs::Install(&dialogs);
    EXPECT_TRUE(m_app.RouteCommand(32988));
    NxChartExchangeDialogs::Install(nullptr);
    // No chart is active, so the command passes -1 for the chart, together with 1 for automatic
    // mode.
    EXPECT_EQ(dialogs.calls, (std::vector<std::pair<int, int>>{{-1, 1}}));
}

// ---- A whole import on a real strategy ----

class NamingHooks : public ChartUiHooks {
public:
    // Answers in place of the user when a new chart asks for its name: both texts go back through
    // the reference parameters, and the 1 lets the chart be made.
    int EditFlowchartName(int, NxLumenString& name, NxLumenString& description) override {
        name = "Main";
        description = "Runs the plant";
        return 1;
    }
};

class ImportOnDiskTest : public BasicDialogTest<lifecycle_test::LifecycleApp> {
protected:
    void SetUp() override {
        BasicDialogTest::SetUp();
        m_files = &m_app.SetFileDialogService(std::make_unique<ScriptedFileDialogService>());
        m_app.SetReportDocumentFactory([] { return std::make_unique<QtRichTextDocument>(); });
        m_app.GetDefinitionLists().m_TypeMasks.ReadFile(NxFileName(NxDefDir() + "/bitmskid.zel.def"), 1);
        // The order of these steps matters. The strategy's file name is queued before the document
        // is opened, and the naming hooks are installed before OnNewChart, which would otherwise
        // have no name from them. The pointer is asserted before the save uses it.
        m_files->QueueOpenAnswer({m_folder.filePath("Plant.idb").toStdString()});
        m_strategy =
            dynamic_cast<CStrategyDoc*>(m_app.GetStrategyTemplate().OpenDocumentFile(std::string(), false));
        ASSERT_NE(m_strategy, nullptr);
        m_strategy->OnFileSaveStrategy();
        m_app.GetUiHooks().SetCharts(std::make_unique<NamingHooks>());
        m_app.OnNewChart();
    }
    void TearDown() override {
        // A report stays open after the import dialog has closed, so it is closed here, while the
        // app still exists.
        for (NxRichTextDocument* report : m_app.GetReportDocuments())
            m_app.CloseReportDocument(report);
    }
    ScriptedFileDialogService* m_files = nullptr;
    QTemporaryDir m_folder;
    CStrategyDoc* m_strategy = nullptr;
};

TEST_F(ImportOnDiskTest, OkImportsTheChartClosesTheDialogAndShowsTheReport) {
    NxDlgImportChart dialog;
    dialog.SetAutomatic(1);
    ASSERT_TRUE(ShowActive(&dialog));
    // This file has the accepted magic and the extra items, so the import runs to its end and the
    // report has something to name.
    m_files->QueueOpenAnswer(
        {WriteExportFile(m_folder, "Pump.cxf", "Pumps the tank dry", NxChartExportFile::kMagic, true)});
    QTest::mouseClick(Control<QPushButton>(dialog, NxDlgImportChart::kSelectId), Qt::LeftButton);
    QTest::keyClicks(Control<QLineEdit>(dialog, NxDlgImportChart::kNewNameId), "Pump");
    QTest::mouseClick(Control<QPushButton>(dialog, NxLumenDialog::kOkId), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The text is read only if there is a message, because the failure output would otherwise
    // index an empty list.
    EXPECT_EQ(m_messages->Count(), 0u) << (m_messages->Count() ? m_messages->Texts()[0] : "");
    std::unique_ptr<NxLumenItem> chart;
    // The chart is looked up by name and kind in the database, so the test does not rely on the
    // dialog's word that the import worked.
    m_app.GetDataDude().FindItemByName(chart, "Pump", kChartKind, NxScopeStrategy, -1);
    ASSERT_NE(chart, nullptr);
    // No target was set beforehand; after the import the dialog gives the id of the chart it
    // created.
    EXPECT_EQ(dialog.GetTargetChartId(), chart->GetId());
    std::vector<NxRichTextDocument*> reports = m_app.GetReportDocuments();
    ASSERT_EQ(reports.size(), 1u);
    // The cast holds because SetUp made the report factory produce QtRichTextDocument; it is
    // needed to reach the frame and the title.
    auto* report = dynamic_cast<QtRichTextDocument*>(reports[0]);
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->GetFrame().isVisible());
    EXPECT_EQ(report->GetTitle(), "Chart Import Report");
    WriteSnapshot(&report->GetFrame(), "NxDlgImportChart_Report");
}

} // namespace
