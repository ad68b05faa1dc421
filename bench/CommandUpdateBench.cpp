// An update pass over every command of the main window (each routed through the active view,
// its frame and the application, as the menus and toolbars ask) in Configure mode with 200
// charts open, the last one active. Baseline in the same run: the same pass with one chart open;
// the pass must not grow with the charts the user has open. Each figure is 100 passes, the
// median of 5, in the processor time of the thread; goal: at most 1.5 times the baseline, and
// prints the time of one pass. Exits non-zero when the goal is missed.
//
//   CommandUpdateBench

#include "BenchFigures.h"
#include "app/NxProgramSetup.h"
#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "fakes/NxTestDocumentFrame.h"
#include "fakes/ScriptedFileDialogService.h"
#include "fakes/ScriptedMessageService.h"
#include "platform/docview/NxCommandTarget.h"
#include "strategy/CStrategyDoc.h"
#include "ui/frame/CMainFrame.h"
#include "ui/frame/NxCommandActions.h"
#include "ui/frame/NxCommandCatalogue.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kCharts = 200;
constexpr int kPassesPerFigure = 100;
constexpr int kFigures = 5;
constexpr double kGoalRatio = 1.5;

// The active document window is the one the bench names.
class BenchApp : public NxLumenApp {
public:
    NxFrame* GetActiveFrame() const override { return m_window.Frame(); }
    void Activate(NxDocument* document) { m_window.Activate(document); }
    NxTestActiveWindow m_window;
};

// Milliseconds for one update pass, the median of the figures.
double PassMs(BenchApp& app, const std::vector<uint32_t>& ids) {
    std::vector<double> figures;
    for (int figure = 0; figure < kFigures; ++figure) {
        const double start = ThreadSeconds();
        for (int pass = 0; pass < kPassesPerFigure; ++pass) {
            for (uint32_t id : ids) {
                NxCmdUI ui(id);
                app.RouteUpdate(ui);
            }
        }
        figures.push_back((ThreadSeconds() - start) * 1000.0 / kPassesPerFigure);
    }
    return Median(figures);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    QTemporaryDir folder;
    qputenv("XDG_CONFIG_HOME", folder.path().toUtf8());
    {
        BenchApp app;
        app.SetMessageService(std::make_unique<ScriptedMessageService>());
        auto& dialogs = app.SetFileDialogService(std::make_unique<ScriptedFileDialogService>());
        // The windows the program installs, and the main window's actions for every command.
        NxProgramSetup setup(app, NxProgramSetup::windows);
        CMainFrame frame;
        std::vector<uint32_t> ids;
        for (const NxCommandInfo& info : NxCommandInfos()) {
            frame.GetCommands().Action(info.id);
            ids.push_back(info.id);
        }
        dialogs.QueueOpenAnswer({QDir(folder.path()).filePath("Tank.idb").toStdString()});
        auto* strategy =
            dynamic_cast<CStrategyDoc*>(app.GetStrategyTemplate().OpenDocumentFile(std::string(), false));
        if (!strategy) {
            std::fprintf(stderr, "CommandUpdateBench: cannot create the strategy\n");
            return 2;
        }
        strategy->OnFileSaveStrategy();
        app.SetMode(0);
        strategy->SetMode(0);

        app.Activate(app.GetChartTemplate()->AddDocument(std::make_unique<CChartDoc>(0)));
        const double one = PassMs(app, ids);
        for (int id = 1; id < kCharts; ++id)
            app.GetChartTemplate()->AddDocument(std::make_unique<CChartDoc>(id));
        app.Activate(app.GetChartTemplate()->GetDocuments().back());
        const double many = PassMs(app, ids);
        app.Activate(nullptr);

        const double ratio = many / one;
        std::printf(
            "update pass over %zu commands: %.1f us with %d charts open, %.1f us with one; ratio %.2f "
            "(goal <= %.1f)\n",
            ids.size(), many * 1000.0, kCharts, one * 1000.0, ratio, kGoalRatio);
        return ratio <= kGoalRatio ? 0 : 1;
    }
}
