// "Export Chart" driven through its controls: the chart list, the file name rule, the empty
// path, the corrected name and the written file.

#include "io/IoTestSupport.h"
#include "ui/controls/DialogTestSupport.h"

#include "charts/CChartDoc.h"
#include "charts/NxChart.h"
#include "fakes/ScriptedFileDialogService.h"
#include "platform/archive/NxArchive.h"
#include "tools/chartxfer/NxChartExportFile.h"
#include "ui/controls/NxBalloon.h"
#include "ui/exchange/NxDlgExportChart.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Drives the chart export dialog with clicks and keystrokes on a strategy of three stored charts
// and checks what it shows, asks and writes. The fixture replaces the file dialog service with a
// scripted one, so a path is queued before the click on Select that asks for it, while message
// boxes are recorded in m_messages. A written export is read back through NxChartExportContent.
// The last test opens no dialog: it installs a recorder and looks at the chart id the menu command
// passes on.
const NxTypeMask kChartKind(0, 0x100, 0, 0, 0);

// An open strategy with the charts Powerup (1), Main (7) and Fill (9); Main's window is open.
class ExportDialogApp : public io_test::IoTestApp {
public:
    ExportDialogApp() {
        // The ids 1, 7, 9 run in another order than the names, so a list reading Fill, Main,
        // Powerup proves sorting by name rather than by id or order of storing.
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
        m_main.SetTitle("Main");
    }
    // Chart 7 alone has a document; 1 and 9 answer null, as charts without an open window. The
    // const_cast is needed because the override is const but returns a mutable document. The
    // pointer refers to a member, so the caller must not delete it.
    CChartDoc* FindChartDoc(int chartId) const override {
        return chartId == 7 ? const_cast<CChartDoc*>(&m_main) : nullptr;
    }
    CChartDoc m_main{7};
};

class ExportChartDialogTest : public BasicDialogTest<ExportDialogApp> {
protected:
    void SetUp() override {
        BasicDialogTest::SetUp();
        // The app takes the service over; m_files only points at it, for queuing answers and
        // reading requests.
        m_files = &m_app.SetFileDialogService(std::make_unique<ScriptedFileDialogService>());
    }
    ScriptedFileDialogService* m_files = nullptr;
    QTemporaryDir m_folder;
};

// CheckFileName corrects its argument in place and returns 1 if it changed something. Blanks and
// hyphens become underscores, and a name that does not start with a letter gets "A_" in front:
// "_Tank" keeps its own underscore and ends as "A__Tank", and an empty name becomes just "A_".
TEST_F(ExportChartDialogTest, FileNameRule) {
    struct Case {
        const char* name;
        const char* corrected;
        int changed;
    } cases[] = {{"My Chart 2", "My_Chart_2", 1}, {"2Charts", "A_2Charts", 1},     {"_Tank", "A__Tank", 1},
                 {"Tank-Level", "Tank_Level", 1}, {"Tank_Level", "Tank_Level", 0}, {"", "A_", 1}};
    for (const Case& c : cases) {
        NxLumenString name = c.name;
        EXPECT_EQ(NxDlgExportChart::CheckFileName(name), c.changed) << c.name;
        EXPECT_EQ(name, c.corrected);
    }
}

TEST_F(ExportChartDialogTest, ListsTheChartsAndOffersThePresetOne) {
    // Neither -1 nor 42 is the id of a stored chart, so both fall back to the first row, Fill.
    struct Case {
        int preset;
        const char* chosen;
        const char* description;
    } cases[] = {{1, "Powerup", ""}, {-1, "Fill", "Fills the tank"}, {42, "Fill", "Fills the tank"}};
    for (const Case& c : cases) {
        NxDlgExportChart dialog;
        dialog.SetChartId(c.preset);
        ASSERT_TRUE(ShowActive(&dialog));
        auto* charts = Control<QComboBox>(dialog, NxDlgExportChart::kChartId);
        ASSERT_EQ(charts->count(), 3);
        // In the database's order (by name).
        EXPECT_EQ(charts->itemText(0), "Fill");
        EXPECT_EQ(charts->itemText(1), "Main");
        EXPECT_EQ(charts->itemText(2), "Powerup");
        EXPECT_EQ(charts->currentText(), c.chosen);
        auto* from = Control<QPlainTextEdit>(dialog, NxDlgExportChart::kFromDescriptionId);
        EXPECT_EQ(from->toPlainText(), c.description);
        EXPECT_TRUE(from->isReadOnly());
        auto* path = Control<QLineEdit>(dialog, NxDlgExportChart::kToNameId);
        EXPECT_TRUE(path->text().isEmpty());
        // Both take no typing, and look so: on the dialog's face, not on a field's white.
        EXPECT_TRUE(path->isReadOnly());
        for (QWidget* field : {static_cast<QWidget*>(from), static_cast<QWidget*>(path)})
            EXPECT_EQ(field->palette().color(QPalette::Base), dialog.palette().color(QPalette::Window))
                << field->objectName().toStdString();
        // Row 1 is Main; its description has to follow a change of the selection, not just the
        // opening.
        charts->setCurrentIndex(1);
        EXPECT_EQ(from->toPlainText(), "Runs the plant");
        dialog.reject();
    }
}

TEST_F(ExportChartDialogTest, AnEmptyPathIsRefusedWithABalloon) {
    NxDlgExportChart dialog;
    dialog.SetChartId(7);
    ASSERT_TRUE(ShowActive(&dialog));
    auto* to = Control<QPlainTextEdit>(dialog, NxDlgExportChart::kToDescriptionId);
    // 140 keystrokes show the cut-off only while kDescriptionLimit is below 140; with a larger
    // limit the count must grow too.
    QTest::keyClicks(to, QString(140, 'x'));
    EXPECT_EQ(to->toPlainText().size(), NxDlgExportChart::kDescriptionLimit);
    QTest::mouseClick(Control<QPushButton>(dialog, NxLumenDialog::kOkId), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(GetBalloonMessage(), "Please specify a path for the Chart Export File.");
    EXPECT_EQ(m_messages->Count(), 0u);
    WriteSnapshot(&dialog, "NxDlgExportChart_EmptyPath", CurrentBalloon());
    dialog.reject();
}

TEST_F(ExportChartDialogTest, ACorrectedNameIsAskedForAndTheFileWritten) {
    NxDlgExportChart dialog;
    dialog.SetChartId(7);
    ASSERT_TRUE(ShowActive(&dialog));
    // The blanks are there to break the file name rule. The path box still shows the name as
    // chosen; the correction comes at OK.
    const QString chosen = m_folder.filePath("My Chart 2.cxf");
    m_files->QueueSaveAnswer(chosen.toStdString());
    QTest::mouseClick(Control<QPushButton>(dialog, NxDlgExportChart::kSelectId), Qt::LeftButton);
    ASSERT_EQ(m_files->Requests().size(), 1u);
    const FileDialogRequest& request = m_files->Requests()[0];
    EXPECT_EQ(request.title, "Select Destination for Export File");
    EXPECT_EQ(request.filter, "Zel Control Chart Export Files (*.cxf)|*.cxf||");
    EXPECT_EQ(request.defaultExtension, "cxf");
    EXPECT_TRUE(request.options & FileDialogRequest::overwritePrompt);
    EXPECT_EQ(Control<QLineEdit>(dialog, NxDlgExportChart::kToNameId)->text(), chosen);
    QTest::keyClicks(Control<QPlainTextEdit>(dialog, NxDlgExportChart::kToDescriptionId), "Nightly copy");
    WriteSnapshot(&dialog, "NxDlgExportChart");

    // Cancel at the question: nothing written, the dialog stays.
    m_messages->QueueAnswer(IDCANCEL);
    QTest::mouseClick(Control<QPushButton>(dialog, NxLumenDialog::kOkId), Qt::LeftButton);
    ASSERT_EQ(m_messages->Count(), 1u);
    EXPECT_EQ(m_messages->Texts()[0],
              "The file name My Chart 2.cxf does not conform to the required format\n of no "
              "leading numeric digit and no spaces.\n\nIt has been changed to "
              "My_Chart_2.cxf.\n\nDo you wish to continue?");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(QDir(m_folder.path()).entryList(QDir::Files).isEmpty());

    // OK is clicked a second time, so a second answer is queued. The folder must then hold the
    // corrected name and nothing under the chosen one.
    m_messages->QueueAnswer(IDOK);
    QTest::mouseClick(Control<QPushButton>(dialog, NxLumenDialog::kOkId), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files), QStringList{"My_Chart_2.cxf"});
    NxArchive in = NxArchive::FromFile(m_folder.filePath("My_Chart_2.cxf"));
    NxChartExportContent content;
    ASSERT_EQ(content.Read(in), NxChartExportContent::ReadResult::read);
    // The chart name in the file comes from the corrected file name, not from the exported chart,
    // which is called Main.
    EXPECT_EQ(content.m_strChartName, "My_Chart_2");
    EXPECT_EQ(content.m_strDescription, "Nightly copy");
}

TEST_F(ExportChartDialogTest, AFileThatCannotBeWrittenIsSaidAndTheDialogStays) {
    NxDlgExportChart dialog;
    dialog.SetChartId(7);
    ASSERT_TRUE(ShowActive(&dialog));
    // Backup1 already obeys the name rule, so no question comes up and the single message is the
    // failed write: the folder "missing" was never created.
    m_files->QueueSaveAnswer(m_folder.filePath("missing/Backup1.cxf").toStdString());
    QTest::mouseClick(Control<QPushButton>(dialog, NxDlgExportChart::kSelectId), Qt::LeftButton);
    QTest::mouseClick(Control<QPushButton>(dialog, NxLumenDialog::kOkId), Qt::LeftButton);
    ASSERT_EQ(m_messages->Count(), 1u);
    EXPECT_NE(m_messages->Texts()[0].find("Backup1.cxf"), std::string::npos) << m_messages->Texts()[0];
    EXPECT_TRUE(dialog.isVisible());
    dialog.reject();
}

TEST_F(ExportChartDialogTest, TheChartMenuCommandOffersNoChartWithoutAChartWindow) {
    struct Recording : NxChartExchangeDialogs {
        int RunExportChartDialog(int chartId) override {
            ids.push_back(chartId);
            return 2;
        }
        std::vector<int> ids;
    } dialogs;
    // The recorder is a local, so it has to be uninstalled before the test returns. The check in
    // between is an EXPECT for that reason: a failing ASSERT would leave the test early with the
    // recorder still installed.
    NxChartExchangeDialogs::Install(&dialogs);
    EXPECT_TRUE(m_app.RouteCommand(32777));
    NxChartExchangeDialogs::Install(nullptr);
    EXPECT_EQ(dialogs.ids, std::vector<int>{-1});
}

} // namespace
