// Chart > Copy of an open chart of 5,000 action blocks and 5,000 connections in a strategy in a
// temporary folder: the new chart made, every graphic copied into it with its references
// counted again, the charts and the strategy saved. Baseline in the same run: saving alone, the
// copied chart and the strategy marked modified again and saved as the copy saves them, so that
// the ratio is the cost of the copy over writing its result. Each is the median of 5, in the
// processor time of the process; goal: at most 3 times the baseline. Exits non-zero when the goal
// is missed or a copy holds another count of graphics.
//
//   ChartCopyBench

#include "BenchFigures.h"
#include "application/NxChartCopyDialog.h"
#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "charts/NxActionBlock.h"
#include "charts/NxChart.h"
#include "charts/NxConnection.h"
#include "core/uihooks/ChartUiHooks.h"
#include "database/NxDataDude.h"
#include "fakes/ScriptedFileDialogService.h"
#include "fakes/ScriptedMessageService.h"
#include "strategy/CStrategyDoc.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kGraphics = 10000;
constexpr int kPasses = 5;
constexpr double kGoalRatio = 3.0;
const NxTypeMask kCharts(0, NxChart::kChartKind, 0, 0, 0);

class NamingHooks : public ChartUiHooks {
public:
    int EditFlowchartName(int, NxLumenString& name, NxLumenString& description) override {
        name = "Mixing";
        description = "Mixes the batch";
        return 1;
    }
};

// Copies "Mixing" to the name the pass sets.
class CopyDialog : public NxChartCopyDialog {
public:
    int Run(NxLumenString& source, NxLumenString& name, NxLumenString& description) override {
        source = "Mixing";
        name = m_name;
        description = "A copy";
        return 1;
    }
    std::string m_name;
};

int GraphicCount(NxDataDude& database, int chartId) {
    int count = 0;
    std::unique_ptr<NxLumenGraphic> graphic;
    database.GetFirstGraphic(graphic, NxScopeChart, chartId);
    for (; graphic; database.GetNextGraphic(graphic, NxScopeChart, chartId))
        ++count;
    return count;
}

int Fail(const char* why) {
    std::fprintf(stderr, "ChartCopyBench: %s\n", why);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication qt(argc, argv);
    QTemporaryDir folder;
    CopyDialog dialog;
    NxChartCopyDialog::Install(&dialog);
    NxLumenApp app;
    app.SetMessageService(std::make_unique<ScriptedMessageService>());
    auto& dialogs = app.SetFileDialogService(std::make_unique<ScriptedFileDialogService>());
    dialogs.QueueOpenAnswer({QDir(folder.path()).filePath("Tank.idb").toStdString()});
    auto* strategy =
        dynamic_cast<CStrategyDoc*>(app.GetStrategyTemplate().OpenDocumentFile(std::string(), false));
    if (!strategy)
        return Fail("cannot create the strategy");
    strategy->OnFileSaveStrategy();
    app.GetUiHooks().SetCharts(std::make_unique<NamingHooks>());
    app.OnNewChart();
    auto* source = dynamic_cast<CChartDoc*>(app.GetChartTemplate()->GetDocuments().back());
    if (!source)
        return Fail("cannot create the chart");
    NxDataDude& database = app.GetDataDude();
    for (int i = 1; i <= kGraphics; ++i) {
        if (i % 2) {
            NxActionBlock block;
            block.SetId(i);
            database.AddGraphic(block, NxScopeChart, source->GetId());
        } else {
            NxConnection connection;
            connection.SetId(i);
            database.AddGraphic(connection, NxScopeChart, source->GetId());
        }
    }
    const int sourceGraphics = GraphicCount(database, source->GetId());

    std::vector<double> ours, baseline;
    for (int pass = 0; pass < kPasses; ++pass) {
        dialog.m_name = "Copy" + std::to_string(pass);
        double start = ProcessSeconds();
        app.OnChartCopy();
        ours.push_back((ProcessSeconds() - start) * 1000.0);
        std::unique_ptr<NxLumenItem> copy;
        database.FindItemByName(copy, dialog.m_name, kCharts, NxScopeStrategy, -1);
        CChartDoc* document = copy ? app.FindChartDoc(copy->GetId()) : nullptr;
        if (!document || GraphicCount(database, copy->GetId()) != sourceGraphics)
            return Fail("the copied chart holds another count of graphics");

        document->SetModifiedFlag(1);
        strategy->SetModifiedFlag(1);
        start = ProcessSeconds();
        app.OnFileSaveAll();
        strategy->SaveStrategy();
        baseline.push_back((ProcessSeconds() - start) * 1000.0);
    }
    NxChartCopyDialog::Install(nullptr);
    const double ratio = PairedRatio(ours, baseline);
    std::printf("Chart > Copy of %d graphics: %.1f ms; saving its result alone: %.1f ms; ratio %.2f "
                "(goal <= %.1f)\n",
                sourceGraphics, Median(ours), Median(baseline), ratio, kGoalRatio);
    return ratio <= kGoalRatio ? 0 : 1;
}
