// Copy and paste of chart graphics through the flowchart view: 1,000 action blocks and 1,000
// connections selected and copied (package, archive bytes, picture, clipboard), then pasted
// from "another strategy" into a second chart together with 500 integer variables the package
// carries (each added to the strategy and reported). Baseline in the same run: writing the same
// package to its bytes alone, and reading those bytes back alone. Timed in the processor time
// of the thread, five runs in turn; prints the medians and the median of the paired ratios, and
// fails when the copy or the paste takes 1 s or more or the paste takes more than 5 times the
// bare read.
//
// The variables are put into the copied package by the bench: the blocks carry no instructions
// naming them (building instructions needs the definition files), so the copy itself collects
// no items; the paste does all of its matching, adding and reporting for them.
//
//   ChartClipboardBench

#include "BenchVerdict.h"

#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "charts/NxActionBlock.h"
#include "charts/NxConnection.h"
#include "core/NxLumenDefaults.h"
#include "database/NxDataDude.h"
#include "fakes/NxTestDocumentFrame.h"
#include "fakes/ScriptedMessageService.h"
#include "instructions/NxClipboardPackage.h"
#include "items/NxIntegerVariable.h"
#include "ui/flowchart/CLumenChartView.h"
#include "ui/flowchart/NxChartClipboard.h"
#include "ui/flowchart/NxFlowchartView.h"
#include "ui/flowchart/NxFlowchartWnd.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

namespace {

constexpr int kSourceChart = 0;
constexpr int kTargetChart = 1;
constexpr int kBlocks = 1000;
constexpr int kItems = 500;
constexpr int kRuns = 5;
constexpr double kLimitMs = 1000.0;
constexpr double kGoalRatio = 5.0;
constexpr auto kGraphics = NxClipboardPackage::Content::Graphics;

double ThreadMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

template <class Work> double Time(Work&& work) {
    const double start = ThreadMs();
    work();
    return ThreadMs() - start;
}

// Blocks in rows of 50, each connected to the next.
void Fill(NxDataDude& db) {
    for (int i = 0; i < kBlocks; ++i) {
        const int x = (i % 50) * 120;
        const int y = (i / 50) * 80;
        NxActionBlock block({x, y, x + 96, y + 48}, NxLumenDefaults::FactoryFont(), 0, 1,
                            NxRGB(128, 192, 255));
        block.SetId(2 * i);
        block.SetName("Block " + std::to_string(i));
        block.SetOwnerId(kSourceChart);
        if (i + 1 < kBlocks)
            block.SetExit(1);
        db.AddGraphic(block, NxScopeChart, kSourceChart);
    }
    for (int i = 0; i < kBlocks; ++i) {
        const int next = (i + 1) % kBlocks;
        NxConnection connection;
        connection.SetId(2 * i + 1);
        connection.SetSourceKind(1);
        connection.SetSourceBlockId(2 * i);
        connection.SetDestinationKind(1);
        connection.SetDestinationBlockId(2 * next);
        connection.AddVertex((i % 50) * 120 + 48, (i / 50) * 80 + 48);
        connection.AddVertex((next % 50) * 120 + 48, (next / 50) * 80);
        db.AddGraphic(connection, NxScopeChart, kSourceChart);
    }
}

// A chart document shown in its window, the way the program shows it.
struct Shown {
    explicit Shown(int id) : chart(id) {
        chart.OnNewDocument();
        view = NxMakeFlowchartView(frame, chart);
        host.SetView(view);
        chart.AddView(view);
        host.SetReady();
        host.resize(1000, 800);
        host.show();
        QCoreApplication::processEvents();
        view->OnInitialUpdate();
    }
    ~Shown() { chart.RemoveView(view); }
    CChartDoc chart;
    NxTestDocumentFrame frame;
    NxFlowchartWnd host;
    NxFlowchartView* view = nullptr;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    NxLumenApp app;
    ScriptedMessageService& messages = app.SetMessageService(std::make_unique<ScriptedMessageService>());
    NxDataDude& db = app.GetDataDude();
    db.AddScope("Source", NxScopeChart, kSourceChart, nullptr);
    db.AddScope("Target", NxScopeChart, kTargetChart, nullptr);
    Fill(db);
    Shown source(kSourceChart);
    Shown target(kTargetChart);

    PairedRuns copies, pastes; // ms: the copy against the bare write, the paste against the bare read
    size_t bytes = 0;
    for (int run = 0; run < kRuns; ++run) {
        db.SelectGraphicsByKind(0, &source.chart, NxScopeChart, kSourceChart);
        const double copy = Time([&] { source.view->OnEditCopy(); });

        // The package as it arrives from another strategy, with its variables.
        std::unique_ptr<NxCopyPasteInformation> package =
            NxClipboardPackage::ReadPackage(NxChartClipboard::ClipboardPackage(), kGraphics);
        if (!package) {
            std::fprintf(stderr, "ChartClipboardBench: the copy left no package\n");
            return 1;
        }
        package->m_strSourcePath = "/elsewhere/Other.idb";
        for (int i = 0; i < kItems; ++i) {
            NxIntegerVariable variable(i);
            variable.SetName("Var" + std::to_string(run) + "_" + std::to_string(i));
            variable.SetId(i + 1);
            package->m_pItemLists->FindListForType(variable.GetTypeMask())->Add(variable.Clone());
        }
        QByteArray written;
        copies.Add(copy, Time([&] { written = NxClipboardPackage::WritePackage(*package); }));
        bytes = static_cast<size_t>(written.size());
        const double read = Time([&] {
            if (!NxClipboardPackage::ReadPackage(written, kGraphics))
                std::fprintf(stderr, "ChartClipboardBench: the bare read failed\n");
        });
        QApplication::clipboard()->setMimeData(NxChartClipboard::MakeMimeData(written, QImage()).release());

        messages.QueueAnswer(IDYES); // keep the block names
        int before = 0;
        db.GetGraphicCount(before, NxScopeChart, kTargetChart);
        pastes.Add(Time([&] { target.view->OnEditPaste(); }), read);
        int after = 0;
        db.GetGraphicCount(after, NxScopeChart, kTargetChart);
        if (after - before != 2 * kBlocks) {
            std::fprintf(stderr, "ChartClipboardBench: the paste added %d graphics, not %d\n", after - before,
                         2 * kBlocks);
            return 1;
        }
        source.chart.ClearSelection();
        target.chart.ClearSelection();
        for (NxRichTextDocument* report : app.GetReportDocuments())
            app.CloseReportDocument(report);
    }

    std::printf("Chart clipboard, %d blocks, %d connections, %d items, package %zu bytes (medians of %d)\n",
                kBlocks, kBlocks, kItems, bytes, kRuns);
    std::printf("copy  %8.2f ms   bare package write %8.2f ms\n", copies.Ours(), copies.Baseline());
    std::printf("paste %8.2f ms   bare package read  %8.2f ms\n", pastes.Ours(), pastes.Baseline());
    BenchVerdict verdict;
    verdict.AtMost("copy, ms", copies.Ours(), kLimitMs);
    verdict.AtMost("paste, ms", pastes.Ours(), kLimitMs);
    verdict.AtMost("paste / bare package read (median of the paired ratios)", pastes.Ratio(), kGoalRatio);
    return verdict.ExitCode();
}
