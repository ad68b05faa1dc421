// Print All Graphics from the program's own start-up: every chart prints through its flowchart
// view as a job of its own on the current printer, with no print dialog. The printer writes PDF
// files here, one per job.

#include "MainWindowSessionSupport.h"
#include "NamingChartHooks.h"
#include "NxTestPaths.h"
#include "ui/controls/DialogTestSupport.h"

#include "charts/CChartDoc.h"
#include "fakes/ScriptedFileDialogService.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

constexpr uint32_t kNewChart = 32771;
constexpr uint32_t kPrintAllGraphics = 32985;
constexpr uint32_t kPrintPreviewAllGraphics = 32986;

int CountPdfPages(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(file.readAll());
    return static_cast<int>(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

class PrintAllGraphicsSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        DialogTestApp();
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
        m_setup = std::make_unique<NxProgramSetup>(m_app, NxProgramSetup::windows);
        m_app.SetMessageService(std::make_unique<ScriptedMessageService>());
        m_dialogs = &m_app.SetFileDialogService(std::make_unique<ScriptedFileDialogService>());
        m_charts = &m_app.GetUiHooks().SetCharts(std::make_unique<NamingChartHooks>());
        ASSERT_EQ(m_app.LoadStartupDefinitions(NxFileName(NxDefDir() + "/")), 1);
        InstallSessionMainWindow(m_app);
        // The current printer writes a PDF file per job.
        QPrinter& printer = m_charts->GetCurrentPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        m_charts->SetJobStarter([this](QPrinter& target) {
            m_jobs.push_back(m_dir.filePath(QStringLiteral("job%1.pdf").arg(m_jobs.size() + 1)));
            target.setOutputFileName(m_jobs.back());
        });
    }
    std::string Path(const std::string& name) const {
        return m_dir.filePath(QString::fromStdString(name)).toStdString();
    }
    void Choose(uint32_t command) { ChooseSessionCommand(m_app, command); }

    QTemporaryDir m_dir;
    NxLumenApp m_app;
    std::unique_ptr<NxProgramSetup> m_setup;
    ScriptedFileDialogService* m_dialogs = nullptr;
    NamingChartHooks* m_charts = nullptr;
    QStringList m_jobs;
};

TEST_F(PrintAllGraphicsSessionTest, EveryChartPrintsAsItsOwnJobWithoutADialog) {
    ASSERT_TRUE(RunSession(m_app, [this] {
        m_dialogs->QueueOpenAnswer({Path("Plant.idb")});
        auto* strategy =
            dynamic_cast<CStrategyDoc*>(m_app.GetStrategyTemplate().OpenDocumentFile(std::string(), false));
        ASSERT_NE(strategy, nullptr);
        m_charts->next = "Pump";
        Choose(kNewChart);
        // No menu offers the preview of all charts; sent anyway, it does nothing.
        EXPECT_TRUE(m_app.OnCommand(kPrintPreviewAllGraphics));
        EXPECT_TRUE(m_jobs.isEmpty());
        Choose(kPrintAllGraphics);
        EXPECT_EQ(strategy->IsPrintingAllGraphics(), 0);
    }));
    ASSERT_EQ(m_jobs.size(), 2) << "Powerup and Pump";
    for (const QString& job : m_jobs)
        EXPECT_GE(CountPdfPages(job), 1) << job.toStdString();

    // The first page of the first job as a picture, where the tool is at hand.
    const QString converter = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    const QByteArray folder = qgetenv("ZEL_UI_SNAPSHOTS");
    if (converter.isEmpty() || folder.isEmpty())
        return;
    const QString picture =
        QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("PrintAllGraphics_Page1"));
    QProcess::execute(converter, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"),
                                  QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-singlefile"),
                                  m_jobs[0], picture});
    EXPECT_TRUE(QFile::exists(picture + ".png"));
}

} // namespace
