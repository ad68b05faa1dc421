// The chart compiler against copying its output. A chart of 2,000 blocks in a repeating mix
// (action blocks with arithmetic, moves and increments, AND and OR condition blocks with a
// backward FALSE exit, script blocks with an if and a loop, sync blocks and continue blocks) is
// compiled with CChartDoc::CompileChart on the shipped command catalogue; then the code file it
// wrote is copied into a new file with plain read() and write() calls, ten times (one copy takes
// a fraction of a millisecond, too short to time alone on a busy machine). Nine runs of each, in
// turn so both see the same load, in the processor time of the process; prints the medians, the
// output rate of each and the median of the paired ratios of the rates (compiler / copying), and
// exits with 2 when it is below the goal: the compile at most 40 times one plain copy of what it
// writes. The copy is mostly the kernel's work and costs up to twice as much on a busy machine as
// on a quiet one (the ratio measured 0.039 quiet, 0.076 busy): 40 times holds on a quiet machine,
// and a compile half as fast again fails there.
//
//   ChartCompileBench [blocks, default 2000]

#include "BenchFigures.h"
#include "BenchVerdict.h"
#include "PlainCopy.h"
#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "charts/NxActionBlock.h"
#include "charts/NxChart.h"
#include "charts/NxCheckpointBlock.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxConnection.h"
#include "charts/NxContinueBlock.h"
#include "charts/NxScriptBlock.h"
#include "compiler/build/NxChartCompile.h"
#include "database/NxDataDude.h"
#include "instructions/NxAction.h"
#include "instructions/NxCondition.h"
#include "items/NxFloatVariable.h"
#include "items/NxIntegerVariable.h"
#include "strategy/CStrategyDoc.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

constexpr int kRuns = 9;
constexpr int kCopies = 10;
constexpr int kChartId = 5;
constexpr int kIntegers = 10;
constexpr int kFloats = 5;
// Compiling a chart at most 40 times the cost of copying the code it writes.
constexpr double kRequiredRatio = 0.025;

// Shipped commands: Add, Move, Increment Variable; Greater?, Variable True?.
constexpr int kAdd = 130;
constexpr int kMove = 1;
constexpr int kIncrement = 135;
constexpr int kGreater = 32;
constexpr int kIsTrue = 19;

// Connection source kinds: an action's exit, a condition's TRUE and FALSE, a script's and a
// sync block's exit.
constexpr int kFromAction = 1;
constexpr int kFromTrue = 2;
constexpr int kFromFalse = 3;
constexpr int kFromScript = 4;
constexpr int kFromSync = 5;

class BenchApp : public NxLumenApp {
public:
    CStrategyDoc* GetStrategyDoc() const override { return &strategy; }
    mutable CStrategyDoc strategy;
};

NxTypeMask Integer() {
    return NxTypeMask(0, 0, 0, 0x8, 0);
}
NxTypeMask Float() {
    return NxTypeMask(0, 0, 0, 0x10, 0);
}

// Integers have ids 0..9 (x0..x9), floats 10..14 (f0..f4).
template <class T>
void Add(NxInstructionBlock& block, int definition, std::vector<std::pair<NxTypeMask, int>> operands) {
    auto instruction = std::make_unique<T>();
    instruction->SetIdOfDefinition(definition);
    for (const auto& [mask, id] : operands)
        instruction->GetOperandList().AddTail(std::make_unique<NxOperandSpecifier>(mask, id, 1));
    block.GetInstructionList().AddTail(std::move(instruction));
}

template <class Block> std::unique_ptr<Block> Make(int id) {
    auto block = std::make_unique<Block>();
    block->SetId(id);
    block->SetName("Block " + std::to_string(id));
    if constexpr (std::is_base_of_v<NxInstructionBlock, Block>) {
        block->SetOwnerId(kChartId);
        block->SetOwnerKind(NxInstructionBlock::ownerChart);
    }
    return block;
}

bool Connect(NxDataDude& db, int id, int sourceKind, int source, int destination) {
    NxConnection connection;
    connection.SetId(id);
    connection.SetSourceKind(sourceKind);
    connection.SetSourceBlockId(source);
    connection.SetDestinationBlockId(destination);
    connection.SetDestinationKind(1);
    return db.AddGraphic(connection, NxScopeChart, kChartId) == 1;
}

// Block i takes the kind i % 10 of the mix and leads to block i + 1; a condition's FALSE exit
// goes three blocks back, a continue block eight back.
bool BuildChart(NxDataDude& db, int blocks) {
    int nextConnection = blocks;
    for (int i = 0; i < blocks; ++i) {
        const int a = i % kIntegers, b = (i * 7 + 3) % kIntegers, c = (i * 3 + 1) % kIntegers;
        const int f = kIntegers + i % kFloats;
        std::unique_ptr<NxLumenGraphic> block;
        int exitKind = kFromAction;
        switch (i % 10) {
        case 0:
        case 1:
        case 2: {
            auto action = Make<NxActionBlock>(i);
            Add<NxAction>(*action, kAdd, {{Integer(), a}, {Integer(), b}, {Integer(), c}});
            Add<NxAction>(*action, kMove, {{Integer(), b}, {Float(), f}});
            Add<NxAction>(*action, kIncrement, {{Integer(), c}});
            block = std::move(action);
            break;
        }
        case 3:
        case 4: {
            auto condition = Make<NxConditionBlock>(i);
            condition->SetOperatorType(i % 2);
            Add<NxCondition>(*condition, kGreater, {{Integer(), a}, {Integer(), b}});
            Add<NxCondition>(*condition, kIsTrue, {{Integer(), c}});
            block = std::move(condition);
            exitKind = kFromTrue;
            if (!Connect(db, nextConnection++, kFromFalse, i, i - 3))
                return false;
            break;
        }
        case 5:
        case 6: {
            auto script = Make<NxScriptBlock>(i);
            const std::string x = "x" + std::to_string(a), y = "x" + std::to_string(b);
            script->SetCode(x + " = " + y + " * 3 + " + std::to_string(i % 100) + ";\nif (" + x +
                            " > 50) then\n  " + y + " = 0;\nelse\n  " + y + " = " + y +
                            " + 1;\nendif\nwhile (" + x + " > 0) " + x + " = " + x + " - 7; wend\n");
            block = std::move(script);
            exitKind = kFromScript;
            break;
        }
        case 7:
            block = Make<NxCheckpointBlock>(i);
            exitKind = kFromSync;
            break;
        case 8: {
            auto next = Make<NxContinueBlock>(i);
            next->SetTarget(i - 8);
            block = std::move(next);
            exitKind = 0;
            break;
        }
        default: {
            auto action = Make<NxActionBlock>(i);
            Add<NxAction>(*action, kMove, {{Float(), f}, {Integer(), a}});
            block = std::move(action);
            break;
        }
        }
        if (db.AddGraphic(*block, NxScopeChart, kChartId) != 1)
            return false;
        if (exitKind != 0 && i + 1 < blocks && !Connect(db, nextConnection++, exitKind, i, i + 1))
            return false;
    }
    return true;
}

double Rate(size_t bytes, qint64 nanoseconds) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0) / (static_cast<double>(nanoseconds) / 1e9);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication qt(argc, argv);
    const int blocks = argc > 1 ? std::max(10, std::atoi(argv[1])) : 2000;
    BenchApp app;
    app.SetBatchMode(1);
    if (!app.LoadDefinitionFiles(NxFileName(ZEL_DEF_DIR "/"))) {
        std::fprintf(stderr, "The command catalogue did not load from %s\n", ZEL_DEF_DIR);
        return 1;
    }
    NxDataDude& db = app.GetDataDude();
    db.SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
    NxChart main;
    main.SetId(kChartId);
    main.SetName("Main");
    db.AddItem(main, nullptr, 0, NxScopeStrategy, -1, 0);
    for (int i = 0; i < kIntegers + kFloats; ++i) {
        std::unique_ptr<NxLumenItem> item;
        if (i < kIntegers)
            item = std::make_unique<NxIntegerVariable>(i);
        else
            item = std::make_unique<NxFloatVariable>();
        item->SetId(i);
        item->SetName(i < kIntegers ? "x" + std::to_string(i) : "f" + std::to_string(i - kIntegers));
        db.AddItem(*item, nullptr, 0, NxScopeStrategy, -1, 0);
    }
    db.SetScopeItemLists(std::make_unique<NxItemListsManager>(1), NxScopeChart, kChartId);
    if (!BuildChart(db, blocks)) {
        std::fprintf(stderr, "The chart could not be stored\n");
        return 1;
    }

    QTemporaryDir folder;
    CChartDoc chart(kChartId);
    chart.SetPathName(folder.filePath(QStringLiteral("Main.cht")).toStdString());
    const QString code = folder.filePath(QStringLiteral("Main.ccd"));
    const QString copy = folder.filePath(QStringLiteral("Copy.ccd"));
    PairedRuns runs; // seconds: the compile, one copy
    size_t bytes = 0;
    std::vector<char> buffer;
    for (int run = 0; run < kRuns; ++run) {
        ProcessorTimer timer;
        timer.start();
        if (!CompileChartDocument(chart, nullptr)) {
            std::fprintf(stderr, "The chart did not compile: %s\n", app.GetLastErrorText().c_str());
            return 1;
        }
        const qint64 compileTime = timer.nsecsElapsed();

        timer.restart();
        for (int copies = 0; copies < kCopies; ++copies) {
            bytes = 0;
            if (!PlainCopy(code.toStdString(), copy.toStdString(), buffer, bytes)) {
                std::fprintf(stderr, "The copy could not be written\n");
                return 1;
            }
        }
        runs.Add(compileTime / 1e9, timer.nsecsElapsed() / 1e9 / kCopies);
    }
    std::printf("%d blocks, %zu bytes of code, medians of %d runs\n", blocks, bytes, kRuns);
    std::printf("compile: %.2f ms, %.1f MB/s; plain copy of the code: %.3f ms, %.1f MB/s\n",
                runs.Ours() * 1e3, Rate(bytes, static_cast<qint64>(runs.Ours() * 1e9)), runs.Baseline() * 1e3,
                Rate(bytes, static_cast<qint64>(runs.Baseline() * 1e9)));
    BenchVerdict verdict;
    verdict.AtLeast("rate of the compiler / rate of copying (median of the paired ratios)",
                    runs.InverseRatio(), kRequiredRatio);
    return verdict.ExitCode(2);
}
