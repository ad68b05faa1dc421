// A Global operand search over a strategy of 200 closed charts of 50 blocks each (two thirds action
// blocks of three instructions, one third script blocks of eight lines), every chart naming the
// wanted variable. The find engine opens each chart hidden, walks its blocks, scans its scripts and
// closes it again; it must never hold more than one extra chart open. Baseline, in the same run:
// opening the same 200 chart files hidden through the strategy and closing them again, without
// searching. Prints the medians of 5 runs and the median of their paired ratios. Times are the
// processor time of the thread: other work on a busy machine does not stretch either side.
//
// Goals (exit code 1 when one is missed): the search takes at most 1.5 times the baseline, and no
// more than one chart is open at any time of the walk.
//
//   FindBench [chart count]

#include "BenchFigures.h"

#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "charts/NxActionBlock.h"
#include "charts/NxChart.h"
#include "charts/NxScriptBlock.h"
#include "core/NxItemListsManager.h"
#include "database/NxDataDude.h"
#include "definitions/NxActionDefinition.h"
#include "definitions/NxDefinitionLists.h"
#include "fakes/ScriptedMessageService.h"
#include "instructions/NxAction.h"
#include "instructions/NxOperandSpecifier.h"
#include "items/NxIntegerVariable.h"
#include "strategy/CStrategyDoc.h"
#include "tools/find/NxFindEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kBlocksPerChart = 50;
constexpr int kRuns = 5;
constexpr double kRatioGoal = 1.5;
constexpr int kVariables = 20;
constexpr int kMove = 1;
const NxTypeMask kIntegers(0, 0, 0, 0x8, 0);
const NxTypeMask kCharts(0, NxChart::kChartKind, 0, 0, 0);

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "FindBench: %s failed\n", what);
    std::exit(1);
}

class MoveDefinition : public NxActionDefinition {
public:
    MoveDefinition() {
        m_strName = "Move";
        m_Id = kMove;
        m_strScriptName = "Move";
        m_strForthWord0 = "MOVE";
        m_byOperandCount = 2;
        m_byWordPosition = 2;
    }
};

std::string VariableName(int index) {
    return "nValue" + std::to_string(index);
}

// Every script line names two variables; the wanted one (index 0) on every fourth line.
std::string ScriptText(int seed) {
    std::string text;
    for (int line = 0; line < 8; ++line) {
        const int a = line % 4 == 0 ? 0 : (seed + line) % kVariables;
        const int b = (seed * 3 + line) % kVariables;
        text += VariableName(a) + " = " + VariableName(b) + " + " + std::to_string(line) + ";\r\n";
    }
    return text;
}

class Strategy {
public:
    Strategy(NxLumenApp& app, CStrategyDoc& strategy, int charts) : m_app(app), m_strategy(strategy) {
        strategy.SetStrategyPath(NxFileName(QDir(m_folder.path()).filePath("Bench.idb").toStdString()));
        NxDataDude& db = app.GetDataDude();
        db.SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
        app.GetDefinitionLists().m_Actions.Add(std::make_unique<MoveDefinition>());
        for (int v = 0; v < kVariables; ++v) {
            NxIntegerVariable variable;
            variable.SetName(VariableName(v));
            variable.SetId(100 + v);
            db.AddItem(variable, nullptr, 0, NxScopeStrategy, -1, 0);
        }
        for (int c = 0; c < charts; ++c)
            WriteChart(c + 1, "Chart" + std::to_string(c + 1));
    }

private:
    void WriteChart(int id, const std::string& name) {
        NxDataDude& db = m_app.GetDataDude();
        NxChart chart;
        chart.SetName(name);
        chart.SetId(id);
        db.AddItem(chart, nullptr, 0, NxScopeStrategy, -1, 0);
        db.AddScope("", NxScopeChart, id, nullptr);
        for (int b = 0; b < kBlocksPerChart; ++b) {
            if (b % 3 == 2) {
                NxScriptBlock script;
                script.SetId(b);
                script.SetName("Script " + std::to_string(b));
                script.SetOwnerId(id);
                script.SetCode(ScriptText(id + b));
                db.AddGraphic(script, NxScopeChart, id);
                continue;
            }
            NxActionBlock block;
            block.SetId(b);
            block.SetName("Block " + std::to_string(b));
            block.SetOwnerId(id);
            for (int i = 0; i < 3; ++i) {
                auto action = std::make_unique<NxAction>();
                action->SetIdOfDefinition(kMove);
                const int a = (id + b + i) % kVariables;
                action->GetOperandList().AddTail(std::make_unique<NxOperandSpecifier>(kIntegers, 100 + a, 1));
                action->GetOperandList().AddTail(
                    std::make_unique<NxOperandSpecifier>(kIntegers, 100 + (a + 1) % kVariables, 1));
                block.GetInstructionList().AddTail(std::move(action));
            }
            db.AddGraphic(block, NxScopeChart, id);
        }
        CChartDoc writer(id);
        writer.OnNewDocument();
        writer.SetPathName(m_strategy.GetChartFile(name, ".cht").ToNativePath().toStdString());
        if (!writer.OnSaveDocument(NxFileName()))
            Fail("writing a chart");
        db.RemoveScope(NxScopeChart, id);
    }

    NxLumenApp& m_app;
    CStrategyDoc& m_strategy;
    QTemporaryDir m_folder;
};

class BenchApp : public NxLumenApp {
public:
    CStrategyDoc* GetStrategyDoc() const override { return &m_strategy; }
    mutable CStrategyDoc m_strategy;
};

// Counts the hits and the most charts open at once.
class Client : public NxFindEngine::Client {
public:
    explicit Client(NxLumenApp& app) : m_app(app) {}
    NxFindEngine::Choices ReadChoices() const override { return {NxFindEngine::operandSearch, true, true}; }
    bool IsActionChecked() const override { return true; }
    void PumpMessages() override {
        mostOpen = std::max(mostOpen, static_cast<int>(m_app.GetChartTemplate()->GetDocuments().size()));
    }
    int mostOpen = 0;

private:
    NxLumenApp& m_app;
};

double TimeSearch(BenchApp& app, int& hits, int& mostOpen) {
    Client client(app);
    NxFindEngine engine(client, 1);
    NxFindEngine::ClearStop();
    const double start = ThreadSeconds();
    hits = engine.SearchCharts(-1, 100, kIntegers);
    const double ms = (ThreadSeconds() - start) * 1000.0;
    mostOpen = client.mostOpen;
    return ms;
}

// The same charts opened hidden and closed again, in list order, without a search.
double TimeOpening(BenchApp& app) {
    NxDataDude& db = app.GetDataDude();
    const double start = ThreadSeconds();
    std::unique_ptr<NxLumenItem> chart;
    db.GetFirstItem(chart, kCharts, NxScopeStrategy, -1, 0);
    while (chart) {
        const int id = chart->GetId();
        CChartDoc* document = app.m_strategy.OpenChartById(id, /*visible=*/0);
        if (!document)
            Fail("opening a chart");
        document->OnCloseDocument();
        db.GetItemAfter(chart, id, kCharts, NxScopeStrategy, -1, 0);
    }
    return (ThreadSeconds() - start) * 1000.0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication qt(argc, argv);
    const int charts = argc > 1 ? std::atoi(argv[1]) : 200;
    BenchApp app;
    app.SetMessageService(std::make_unique<ScriptedMessageService>());
    Strategy strategy(app, app.m_strategy, charts);

    std::vector<double> searches;
    std::vector<double> openings;
    int hits = 0;
    int mostOpen = 0;
    for (int run = 0; run < kRuns; ++run) {
        openings.push_back(TimeOpening(app));
        searches.push_back(TimeSearch(app, hits, mostOpen));
    }
    const double search = Median(searches);
    const double opening = Median(openings);
    const double ratio = PairedRatio(searches, openings);
    std::printf("%d charts of %d blocks: search %.1f ms (%d hits), opening and closing %.1f ms, ratio %.2f "
                "(goal at most %.1f); most charts open at once: %d (goal 1)\n",
                charts, kBlocksPerChart, search, hits, opening, ratio, kRatioGoal, mostOpen);
    const bool met = ratio <= kRatioGoal && mostOpen <= 1 && hits > 0;
    std::printf("%s\n", met ? "goals met" : "GOAL MISSED");
    return met ? 0 : 1;
}
