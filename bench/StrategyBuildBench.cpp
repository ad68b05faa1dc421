// The strategy build against copying its output. A strategy of 20,000 variables (32-bit
// integers, floats and timers in turn) and 1,000 charts of 20 blocks (actions, conditions and
// scripts in turn, each working on the variables) is made once in a temporary folder with the
// shipped definitions, saved and opened again. Then, as the batch download-file command builds
// it: the strategy's archive, then CreateDownloadFile for its engine, force on, so every chart is
// compiled, then the controller download file is joined and stamped. Against that, every file
// the build wrote (the archive's zip too) is copied, file by file, into a new file with plain
// read() and write() calls. Five runs of each, in turn (build first, then copy first, and so on),
// in the processor time of the process; prints the medians and the median of the paired ratios
// (copying / building), and exits with 2 when it is below the goal of 0.5 (the build at least
// half the speed of the plain copy). Best against best would hang on the copy's luckiest run,
// the page cache's mood of the moment.
//
//   StrategyBuildBench [charts]     (1,000 charts unless given)

#include "BenchFigures.h"
#include "BenchVerdict.h"
#include "PlainCopy.h"
#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "charts/NxActionBlock.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxConnection.h"
#include "charts/NxScriptBlock.h"
#include "core/NxNumericLiteral.h"
#include "core/UiHooks.h"
#include "core/uihooks/ChartUiHooks.h"
#include "database/NxControllerList.h"
#include "database/NxDataDude.h"
#include "database/NxVintraController.h"
#include "fakes/ScriptedFileDialogService.h"
#include "fakes/ScriptedMessageService.h"
#include "instructions/NxAction.h"
#include "instructions/NxCondition.h"
#include "items/NxFloatVariable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxTimerVariable.h"
#include "strategy/CStrategyDoc.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kRuns = 5;
constexpr int kVariables = 20000;
constexpr int kDefaultCharts = 1000;
constexpr int kBlocksPerChart = 20;
// The whole build at least half the speed of a plain copy of what it writes.
constexpr double kRequiredRatio = 0.5;

// Commands of the catalogue the blocks use.
constexpr int kAddAction = 130;       // Add: value, plus, put result in
constexpr int kGreaterCondition = 32; // Greater?: is, greater than

const NxTypeMask kIntegers(0, 0, 0, 0x8, 0);
const NxTypeMask kIntegerLiterals(0, 0, 0, 0x1, 0);

class ChartNaming : public ChartUiHooks {
public:
    int EditFlowchartName(int /*kind*/, NxLumenString& name, NxLumenString& description) override {
        name = m_next;
        description = " ";
        return 1;
    }
    std::string m_next;
};

// The ids of the 32-bit integer variables, for the operands and scripts.
struct Variables {
    std::vector<int> integerIds;
    std::vector<std::string> integerNames;
};

Variables AddVariables(NxDataDude& db, CStrategyDoc& strategy) {
    Variables made;
    for (int i = 0; i < kVariables; ++i) {
        std::unique_ptr<NxLumenItem> item;
        if (i % 3 == 0)
            item = std::make_unique<NxIntegerVariable>(i);
        else if (i % 3 == 1)
            item = std::make_unique<NxFloatVariable>();
        else
            item = std::make_unique<NxTimerVariable>();
        int id = -1;
        db.AllocateItemId(id, item->GetTypeMask(), NxScopeStrategy, -1);
        item->SetId(id);
        item->SetName("v" + std::to_string(i));
        item->SetDescription(" ");
        db.AddItem(*item, &strategy, 1, NxScopeStrategy, -1, 0);
        if (i % 3 == 0) {
            made.integerIds.push_back(id);
            made.integerNames.push_back(item->GetName());
        }
    }
    return made;
}

std::unique_ptr<NxOperandSpecifier> Operand(const NxTypeMask& kind, int id, int isGlobal) {
    return std::make_unique<NxOperandSpecifier>(kind, id, isGlobal);
}

// One chart: start block 0 leads to blocks 1 to 20 in a chain, the last back to block 1.
// Block n is an action (Add), a condition (Greater?) or a script, in turn; the operands are
// integer variables and one literal of the chart.
bool AddChart(NxLumenApp& app, CStrategyDoc& strategy, ChartNaming& naming, int number,
              const Variables& variables) {
    naming.m_next = "Chart" + std::to_string(number);
    app.OnNewChart();
    auto* chart = dynamic_cast<CChartDoc*>(app.GetChartTemplate()->GetDocuments().back());
    if (!chart)
        return false;
    NxDataDude& db = app.GetDataDude();
    const int chartId = chart->GetId();
    NxNumericLiteral literal(0);
    int literalId = -1;
    if (!db.AllocateItemId(literalId, kIntegerLiterals, NxScopeChart, chartId))
        return false;
    literal.SetId(literalId);
    literal.SetName(std::to_string(number));
    literal.SetTypeMask(kIntegerLiterals);
    if (!db.AddItem(literal, &strategy, 0, NxScopeChart, chartId, 0))
        return false;

    const size_t count = variables.integerIds.size();
    auto variable = [&](int block, int k) {
        return (static_cast<size_t>(number) * 61 + block * 7 + k) % count;
    };
    for (int id = 1; id <= kBlocksPerChart; ++id) {
        std::unique_ptr<NxLumenGraphic> graphic;
        if (id % 3 == 1) {
            auto block = std::make_unique<NxActionBlock>();
            auto add = std::make_unique<NxAction>();
            add->SetIdOfDefinition(kAddAction);
            add->GetOperandList().AddTail(Operand(kIntegers, variables.integerIds[variable(id, 0)], 1));
            add->GetOperandList().AddTail(Operand(kIntegerLiterals, literalId, 0));
            add->GetOperandList().AddTail(Operand(kIntegers, variables.integerIds[variable(id, 1)], 1));
            block->GetInstructionList().AddTail(std::move(add));
            block->SetOwnerId(chartId);
            block->SetOwnerKind(NxScopeChart);
            graphic = std::move(block);
        } else if (id % 3 == 2) {
            auto block = std::make_unique<NxConditionBlock>();
            auto greater = std::make_unique<NxCondition>();
            greater->SetIdOfDefinition(kGreaterCondition);
            greater->GetOperandList().AddTail(Operand(kIntegers, variables.integerIds[variable(id, 0)], 1));
            greater->GetOperandList().AddTail(Operand(kIntegerLiterals, literalId, 0));
            block->GetInstructionList().AddTail(std::move(greater));
            block->SetOwnerId(chartId);
            block->SetOwnerKind(NxScopeChart);
            graphic = std::move(block);
        } else {
            auto block = std::make_unique<NxScriptBlock>();
            const std::string& a = variables.integerNames[variable(id, 0)];
            const std::string& b = variables.integerNames[variable(id, 1)];
            const std::string& c = variables.integerNames[variable(id, 2)];
            block->SetCode(a + " = " + b + " + " + c + " * 2;\nif (" + a + " > " + c + ") then\n  " + b +
                           " = 0;\nendif\n");
            graphic = std::move(block);
        }
        graphic->SetId(id);
        graphic->SetName("Block " + std::to_string(id));
        // Sized as the drawing tools make blocks: the build of a real chart repairs no size.
        const NxLumenDefaults& defaults = chart->GetDefaults();
        const NxSize size = id % 3 == 1   ? defaults.m_szActionBlock
                            : id % 3 == 2 ? defaults.m_szConditionBlock
                                          : defaults.m_szScriptBlock;
        graphic->SetRect(200, 100 * id, 200 + size.cx, 100 * id + size.cy);
        if (!db.AddGraphic(*graphic, NxScopeChart, chartId))
            return false;
    }
    int graphicId = kBlocksPerChart + 1;
    auto connect = [&](int exit, int from, int to) {
        NxConnection connection;
        connection.SetId(graphicId++);
        connection.SetSourceKind(exit);
        connection.SetSourceBlockId(from);
        connection.SetDestinationBlockId(to);
        connection.SetDestinationKind(1);
        return db.AddGraphic(connection, NxScopeChart, chartId) == 1;
    };
    bool connected = connect(1, 0, 1);
    for (int id = 1; id <= kBlocksPerChart; ++id) {
        const int next = id % kBlocksPerChart + 1;
        if (id % 3 == 2)
            connected = connect(2, id, next) && connect(3, id, next) && connected;
        else
            connected = connect(1, id, next) && connected;
    }
    chart->SetNextGraphicId(graphicId);
    chart->SetModifiedFlag(1);
    return connected;
}

// Makes the strategy in the folder, saves and closes it.
bool MakeStrategy(NxLumenApp& app, ScriptedFileDialogService& dialogs, const std::string& path, int charts) {
    dialogs.QueueOpenAnswer({path});
    auto* strategy =
        dynamic_cast<CStrategyDoc*>(app.GetStrategyTemplate().OpenDocumentFile(std::string(), false));
    if (!strategy)
        return false;
    NxControllerList& engines = *strategy->GetControllerList();
    engines.AddTail(std::make_unique<NxVintraController>("Plant", "10.0.0.5"));
    strategy->SetActiveController(engines.GetAt(engines.GetCount() - 1));
    const Variables variables = AddVariables(app.GetDataDude(), *strategy);
    auto hooks = std::make_unique<ChartNaming>();
    ChartNaming& naming = *hooks;
    app.GetUiHooks().SetCharts(std::move(hooks));
    for (int c = 0; c < charts; ++c)
        if (!AddChart(app, *strategy, naming, c, variables))
            return false;
    // Saved with every chart closed, so that opening the strategy opens none, as after a day
    // of editing that ends with the charts closed.
    app.OnFileSaveAll();
    for (NxDocument* chart : std::vector<NxDocument*>(app.GetChartTemplate()->GetDocuments()))
        chart->OnCloseDocument();
    strategy->OnFileSaveStrategy();
    strategy->OnCloseDocument();
    return true;
}

// The files a build writes, by name pattern.
QStringList BuildOutputs(const QString& folder) {
    return QDir(folder).entryList({"*.ccd", "*.per", "*.crn*", "*.inc", "*.cdf"}, QDir::Files, QDir::Name);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication qt(argc, argv);
    const int charts = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultCharts;
    QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("copy"));
    NxLumenApp app;
    auto& messages = app.SetMessageService(std::make_unique<ScriptedMessageService>());
    auto& dialogs = app.SetFileDialogService(std::make_unique<ScriptedFileDialogService>());
    if (app.LoadStartupDefinitions(NxFileName(std::string(ZEL_DEF_DIR) + "/")) != 1) {
        std::fprintf(stderr, "cannot load the definitions of %s\n", ZEL_DEF_DIR);
        return 1;
    }
    const std::string path = QDir(folder.path()).filePath("Plant.idb").toStdString();
    ProcessorTimer making;
    making.start();
    if (!MakeStrategy(app, dialogs, path, charts)) {
        std::fprintf(stderr, "cannot make the strategy\n");
        return 1;
    }
    const double makingTime = making.nsecsElapsed() / 1e6;

    // As the batch command does: open the strategy, build for its engine.
    app.SetBatchMode(1);
    auto* strategy = dynamic_cast<CStrategyDoc*>(app.GetStrategyTemplate().OpenDocumentFile(path, false));
    if (!strategy || !strategy->GetActiveController()) {
        std::fprintf(stderr, "cannot open the strategy\n");
        return 1;
    }
    PairedRuns runs; // milliseconds: the build, the copy
    size_t bytes = 0;
    int files = 0;
    std::vector<char> buffer;
    std::string archive; // the last build's
    // Copies every file the last build wrote; the processor time in nanoseconds, -1 on a failure.
    auto copyOutputs = [&]() -> qint64 {
        const QStringList outputs = BuildOutputs(folder.path());
        std::vector<std::pair<std::string, std::string>> paths;
        for (const QString& name : outputs)
            paths.emplace_back(folder.filePath(name).toStdString(),
                               folder.filePath(QStringLiteral("copy/") + name).toStdString());
        paths.emplace_back(archive, folder.filePath(QStringLiteral("copy/archive.zip")).toStdString());
        ProcessorTimer timer;
        timer.start();
        bytes = 0;
        for (const auto& [from, to] : paths) {
            if (!PlainCopy(from, to, buffer, bytes)) {
                std::fprintf(stderr, "cannot copy %s\n", from.c_str());
                return -1;
            }
        }
        const qint64 copyTime = timer.nsecsElapsed();
        files = static_cast<int>(paths.size());
        return copyTime;
    };
    // The archive, the build and the download file; the processor time in nanoseconds, -1 on a
    // failure. The last build's archive goes first: each build makes a new one.
    auto build = [&]() -> qint64 {
        if (!archive.empty())
            QFile::remove(QString::fromStdString(archive));
        ProcessorTimer timer;
        timer.start();
        archive = strategy->ArchiveStrategy(2, nullptr, nullptr);
        if (archive.empty()) {
            std::fprintf(stderr, "The archive failed\n");
            return -1;
        }
        if (!strategy->CreateDownloadFile(strategy->GetActiveController(), 1, 1)) {
            std::fprintf(stderr, "The build failed: %s\n", app.GetLastErrorText().c_str());
            for (const std::string& text : messages.Texts())
                std::fprintf(stderr, "  %s\n", text.c_str());
            return -1;
        }
        return timer.nsecsElapsed();
    };
    // The first pair builds first (there is nothing to copy yet); then the order alternates, so
    // that neither side always runs in the other's wake (a warm page cache, a freed heap). Every
    // build writes the same files, so a copy before a build copies what the last build wrote.
    for (int run = 0; run < kRuns; ++run) {
        const bool buildFirst = run % 2 == 0;
        qint64 copyTime = buildFirst ? 0 : copyOutputs();
        const qint64 buildTime = copyTime < 0 ? -1 : build();
        if (buildFirst && buildTime >= 0)
            copyTime = copyOutputs();
        if (buildTime < 0 || copyTime < 0)
            return 1;
        runs.Add(buildTime / 1e6, copyTime / 1e6);
    }
    QFile::remove(QString::fromStdString(archive));
    std::printf("%d variables, %d charts of %d blocks (made and saved in %.0f ms)\n", kVariables, charts,
                kBlocksPerChart, makingTime);
    std::printf("%d files, %zu bytes of output\n", files, bytes);
    std::printf(
        "archive, build and download file: %.1f ms, plain copy of the output: %.1f ms (medians of %d)\n",
        runs.Ours(), runs.Baseline(), kRuns);
    BenchVerdict verdict;
    verdict.AtLeast("copy / build, processor time (median of the paired ratios)", runs.InverseRatio(),
                    kRequiredRatio);
    return verdict.ExitCode(2);
}
