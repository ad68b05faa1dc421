/*
 * Builds the environment in which the chart and subroutine compile tests run, along with helpers
 * that read and write the code files byte for byte. The constructor points the strategy, chart and
 * subroutine at one temporary folder and registers the chart's scope and item. A test then makes
 * blocks with Add, fills them through the returned reference and calls Store, which puts them into
 * the database and ends those references. Connect writes its connection at once, without Store.
 * For calls between subroutines, Include and OpenSubroutine must be given the same name, since the
 * path built from it ties the list entry to the document.
 */
#pragma once
// The strategy of the chart and subroutine compiler tests: the script compiler's strategy
// (items, catalogue, chart "Main" 5 and subroutine -7) with the chart item, both scopes, the
// flowcharts' files in a temporary folder, a few commands the compilers test by number,
// recorded messages and subroutine documents found by their paths.

#include "../script/ScriptTestSupport.h"

#include "charts/NxActionBlock.h"
#include "charts/NxChart.h"
#include "charts/NxCheckpointBlock.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxConnection.h"
#include "charts/NxContinueBlock.h"
#include "charts/NxScriptBlock.h"
#include "core/NxOwnedAs.h"
#include "fakes/ScriptedMessageService.h"
#include "instructions/NxAction.h"
#include "instructions/NxCondition.h"
#include "instructions/NxSubroutineAction.h"
#include "instructions/NxSubroutineInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <initializer_list>
#include <string>
#include <type_traits>

namespace compile_test {

using namespace script_test;

// Opens the file without text mode, so CR LF pairs arrive unchanged. A file that cannot be opened
// gives a marker instead of an empty string, which keeps it apart from an empty file in a
// comparison.
inline std::string ReadBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll().toStdString();
}

// Replaces the whole file. The function returns void because ASSERT_TRUE needs that, and a failed
// assertion leaves only this helper: the calling test goes on.
inline void WriteBytes(const std::string& path, const std::string& bytes) {
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path;
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

class CompileEnv : public ScriptEnv {
public:
    CompileEnv() {
        // The application owns the service; the raw pointer is kept so that tests can read the
        // recorded messages.
        messages = &app.SetMessageService(std::make_unique<ScriptedMessageService>());
        // The trailing slash lets file names be appended directly, as in folder + "Main.cht".
        folder = dir.path().toStdString() + "/";
        strategy.SetStrategyPath(NxFileName(folder + "Plant.idb"));
        chart.SetPathName(folder + "Main.cht");
        subroutine.SetPathName(folder + "Fill.isb");
        // Registered under kChartId, the scope id that Add and Connect use by default.
        db.SetScopeItemLists(std::make_unique<NxItemListsManager>(1), NxScopeChart, kChartId);
        NxChart item;
        item.SetId(kChartId);
        item.SetName("Main");
        AddItem(item.Clone());
        // Commands the compilers test by number.
        AddCommand(TestCommand("OddAction", 159, "ODD.ACTION"));
        AddCommand(TestCommand("Latch", 26, "LATCH?"), /*condition=*/true);
        AddCommand(TestCommand("OddCondition", 27, "ODD.COND?"), /*condition=*/true);
        AddCommand(TestCommand("Ready", 40, "READY?"), /*condition=*/true);
        AddCommand(TestCommand("Window", 115, "WINDOW?"), /*condition=*/true);
    }
    // Walks a copy of the document list, because each removal changes the template's own list. The
    // body runs before the members and the base are destroyed, so the documents leave while the
    // application and the folder still exist.
    ~CompileEnv() {
        for (NxDocument* document : std::vector<NxDocument*>(app.GetSubroutineTemplate().GetDocuments()))
            app.GetSubroutineTemplate().RemoveDocument(document);
    }

    // Makes a block that waits in pending, so the caller can go on changing it through the
    // reference until Store. The name follows the id: id 3 gives "Block 3".
    template <class Block> Block& Add(int id, int scopeKind = NxScopeChart, int scopeId = kChartId) {
        auto block = std::make_unique<Block>();
        block->SetId(id);
        block->SetName("Block " + std::to_string(id));
        // For a type not derived from NxInstructionBlock these calls are not compiled at all, so
        // such a block need not have the setters.
        if constexpr (std::is_base_of_v<NxInstructionBlock, Block>) {
            block->SetOwnerId(scopeId);
            block->SetOwnerKind(scopeKind);
        }
        // Taken before the move. The block itself stays where it is on the heap when pending
        // grows, so earlier references stay valid.
        Block& kept = *block;
        pending.push_back({std::move(block), scopeKind, scopeId});
        return kept;
    }
    // Instructions without operands of the definitions, in order.
    template <class Instruction>
    static void Fill(NxInstructionBlock& block, std::initializer_list<int> definitions) {
        // Only the number is set here, which lets a test ask for a command that has no definition.
        for (int id : definitions) {
            auto instruction = std::make_unique<Instruction>();
            instruction->SetIdOfDefinition(id);
            block.GetInstructionList().AddTail(std::move(instruction));
        }
    }
    // Holds the callee by name only, so a caller can be built before the subroutine it calls is
    // included or opened.
    static void CallSubroutine(NxInstructionBlock& block, const std::string& name) {
        auto call = std::make_unique<NxSubroutineAction>();
        call->SetExternalInstructionName(name);
        block.GetInstructionList().AddTail(std::move(call));
    }
    void Connect(int sourceKind, int source, int destination, int scopeKind = NxScopeChart,
                 int scopeId = kChartId) {
        NxConnection connection;
        connection.SetId(nextGraphicId++);
        connection.SetSourceKind(sourceKind);
        connection.SetSourceBlockId(source);
        connection.SetDestinationBlockId(destination);
        connection.SetDestinationKind(1);
        ASSERT_EQ(db.AddGraphic(connection, scopeKind, scopeId), 1);
    }
    // Stores the blocks made so far.
    void Store() {
        // An add that does not return 1 ends the loop with pending still filled. After a full run
        // the clear destroys the blocks, and the references Add returned must not be used any
        // more.
        for (Pending& block : pending)
            ASSERT_EQ(db.AddGraphic(*block.graphic, block.kind, block.scopeId), 1) << block.graphic->GetId();
        pending.clear();
    }
    // The chart is itself an item of the strategy, so it is looked up in the strategy scope and
    // not in its own. The search fills a pointer to the base type, and NxOwnedAs passes the
    // ownership on as NxChart.
    std::unique_ptr<NxChart> ChartItem() {
        std::unique_ptr<NxLumenItem> item;
        db.FindItemById(item, kChartId, W1(0x100), NxScopeStrategy, -1);
        return NxOwnedAs<NxChart>(std::move(item));
    }
    // Includes the subroutine file of the name in the strategy.
    NxSubroutineInfo& Include(const std::string& name) {
        // Adds the list entry only: no file is written and no document is opened. The strategy's
        // list owns the entry behind the returned reference.
        auto entry = std::make_unique<NxSubroutineInfo>();
        entry->SetName(name);
        entry->SetFileName(NxFileName(folder + name + ".isb"));
        NxSubroutineInfo& kept = *entry;
        strategy.GetIncludedSubroutines().Add(std::move(entry));
        return kept;
    }
    // An open subroutine document of the name (found by its path) with its own scope.
    CSubroutineDoc& OpenSubroutine(const std::string& name, int id) {
        // The id names the document's scope as well, so each open subroutine needs its own. The
        // template keeps the document until the destructor removes it.
        auto document = std::make_unique<CSubroutineDoc>(id);
        document->SetPathName(folder + name + ".isb");
        document->SetTitle(name);
        db.SetScopeItemLists(std::make_unique<NxItemListsManager>(2), NxScopeSubroutine, id);
        return static_cast<CSubroutineDoc&>(*app.GetSubroutineTemplate().AddDocument(std::move(document)));
    }

    // The scope is kept beside the block because Add sets an owner on instruction blocks only.
    struct Pending {
        std::unique_ptr<NxLumenGraphic> graphic;
        int kind;
        int scopeId;
    };
    QTemporaryDir dir;
    std::string folder;
    ScriptedMessageService* messages = nullptr;
    std::vector<Pending> pending;
    // Shared by the connections of all scopes: the first gets 50, the next 51, clear of the small
    // block ids the tests use.
    int nextGraphicId = 50;
};

} // namespace compile_test
