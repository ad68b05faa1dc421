// The reference-count rebuild over real chart files, its repairs of duplicate ids and of I/O
// channel slots, and the script-block walks of adds and renames.

#include "strategy/NxReferenceCounting.h"
#include "application/NxLumenApp.h"
#include "charts/NxActionBlock.h"
#include "charts/NxChart.h"
#include "charts/NxContinueBlock.h"
#include "charts/NxScriptBlock.h"
#include "core/NxItemListsManager.h"
#include "core/NxLumenDefaults.h"
#include "database/NxDataDude.h"
#include "fakes/ScriptedMessageService.h"
#include "fakes/ScriptedProgressService.h"
#include "instructions/NxAction.h"
#include "instructions/NxOperandSpecifier.h"
#include "io/NxDigitalIoUnit.h"
#include "io/NxDigitalPoint.h"
#include "items/NxIntegerVariable.h"
#include "items/pid/NxPidLoop.h"
#include "strategy/CStrategyDoc.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Type masks of five words. The tests stamp the unit, point and loop masks on the items they build
// and pass the same masks back in lookups; the integer variables are only looked up by theirs.
const NxTypeMask kIntegers(0, 0, 0, 0x8, 0);
const NxTypeMask kUnitKind(0, 0, 0x2, 0, 0);
const NxTypeMask kDigitalIn(0x40000000u, 0, 0, 0, 0);
const NxTypeMask kPidLoop(0, 0x4, 0, 0, 0);
constexpr int kMain = 3;
constexpr int kIdle = 4;
constexpr int kSubroutine = -5;

// Counts strategy saves. SaveStrategy does not touch the modified flag, so a test that clears the
// flag first can tell from IsModified whether the walk under test set it.
class RecordingStrategyDoc : public CStrategyDoc {
public:
    int saves = 0;
    int SaveStrategy() override { return ++saves; }
    // No tag database is open here: a chart save's commit into it succeeds as if written.
    int CommitChartChanges(int chartId, const std::string&) override {
        // Takes the chart off the changed list; a test that expects GetChangedCharts to be empty
        // after the rebuild depends on this.
        RemoveChangedChart(chartId);
        return 1;
    }
};

// A subroutine document that records its saves instead of writing a file.
class RecordingSubroutineDoc : public CSubroutineDoc {
public:
    RecordingSubroutineDoc() : CSubroutineDoc(kSubroutine) { SetPathName("/plant/Fill Tank.sub"); }
    int saves = 0;
    // The file name is ignored and nothing reaches the disk. The flag is cleared and the new save
    // count returned, which is non-zero from the first save on.
    int OnSaveDocument(const NxFileName&) override {
        SetModifiedFlag(0);
        return ++saves;
    }
};

// The application the code under test runs against. The base is built first, then the two scripted
// services, then the documents, in the order the members are declared; the constructor body
// installs the strategy's item lists last. The services are handed over by unique_ptr, and the
// class keeps only references to them for the assertions.
class CountingApp : public NxLumenApp {
public:
    CountingApp()
        : messages(SetMessageService(std::make_unique<ScriptedMessageService>())),
          progress(SetProgressService(std::make_unique<ScriptedProgressService>())) {
        // Scope kind NxScopeStrategy with id -1 is the default target of the fixture's Add
        // helpers, so it has to exist before a test adds its first item.
        GetDataDude().SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
    }
    CStrategyDoc* GetStrategyDoc() const override { return &strategy; }
    // Knows a single subroutine; an unknown id gives null.
    CSubroutineDoc* FindSubroutineDoc(int id) const override {
        return id == kSubroutine ? &subroutine : nullptr;
    }

    ScriptedMessageService& messages;
    ScriptedProgressService& progress;
    // Mutable because the const getters above hand out non-const pointers to these documents.
    mutable RecordingStrategyDoc strategy;
    mutable RecordingSubroutineDoc subroutine;
};

// A digital unit "Rack" with id 1 and 16 empty channels on 4 module positions.
std::unique_ptr<NxDigitalIoUnit> MakeRack() {
    auto unit = std::make_unique<NxDigitalIoUnit>();
    unit->SetName("Rack");
    unit->SetId(1);
    unit->SetTypeMask(kUnitKind);
    unit->SetNumPts(16);
    unit->SetNumModules(4);
    unit->AllocateChannels(16, 1);
    return unit;
}

// Builds a block 96 wide and 48 high at the given top and returns it to the caller; it is in no
// scope until AddGraphic. WriteChart uses tops 0, 100 and 200, so its blocks span 0-48, 100-148
// and 200-248 and do not overlap.
template <class Block> std::unique_ptr<Block> MakeBlock(int id, int owner, int ownerKind, int top) {
    auto block =
        std::make_unique<Block>(NxRect{0, top, 96, top + 48}, NxLumenDefaults::FactoryFont(), 0, 1, 0xFFC080);
    block->SetId(id);
    block->SetOwnerId(owner);
    block->SetOwnerKind(ownerKind);
    return block;
}

// Each test gets a fresh temporary directory and application. Strategy items go straight into the
// database, while charts are written to files first, so that the code under test has to open them.
// Keep m_dir declared before app: the constructor builds a path from it, and the application is
// then destroyed before the directory is removed.
class ReferenceCountingTest : public ::testing::Test {
protected:
    ReferenceCountingTest() { app.strategy.SetStrategyPath(NxFileName(Path("Plant.idb"))); }
    std::string Path(const char* name) const { return QDir(m_dir.path()).filePath(name).toStdString(); }
    NxDataDude& db() { return app.GetDataDude(); }

    // A failed ASSERT leaves only this helper, not the calling test, which carries on without the
    // item.
    void Add(NxLumenItem& item, int kind = NxScopeStrategy, int scopeId = -1) {
        ASSERT_EQ(db().AddItem(item, nullptr, 0, kind, scopeId, 0), 1);
    }
    void AddVariable(const char* name, int id, int staleReferences = 0, int kind = NxScopeStrategy,
                     int scopeId = -1) {
        NxIntegerVariable variable;
        variable.SetName(name);
        variable.SetId(id);
        // Seeds a wrong starting count. A rebuild that added to it instead of clearing it first
        // would end too high.
        for (int i = 0; i < staleReferences; ++i)
            variable.AddReference(-1);
        Add(variable, kind, scopeId);
    }
    void AddChart(const char* name, int id) {
        NxChart chart;
        chart.SetName(name);
        chart.SetId(id);
        Add(chart);
    }
    // Looks in the strategy scope only and returns null if nothing matches; the subroutine tests
    // therefore do their own lookups.
    std::unique_ptr<NxLumenItem> Find(int id, NxTypeMask mask) {
        std::unique_ptr<NxLumenItem> item;
        db().FindItemById(item, id, mask, NxScopeStrategy, -1);
        return item;
    }
    // Gives -1 for a missing item, so that it cannot be mistaken for an item with a count of 0.
    int References(int id, NxTypeMask mask = kIntegers) {
        auto item = Find(id, mask);
        return item ? item->GetReferenceCount() : -1;
    }
    // Writes the chart file (its scope leaves the database again): an action block using the
    // variable 7 with a stale continue count, a continue block jumping to it and, when given, a
    // script block.
    void WriteChart(const char* file, int id, const char* script) {
        // The scope must exist before graphics are added to it and must stay until the document is
        // saved. Removing it at the end leaves the file as the source for a later OpenChart.
        db().AddScope("", NxScopeChart, id, nullptr);
        auto action = MakeBlock<NxActionBlock>(0, id, NxInstructionBlock::ownerChart, 0);
        auto instruction = std::make_unique<NxAction>();
        instruction->GetOperandList().AddTail(std::make_unique<NxOperandSpecifier>(kIntegers, 7, 1));
        action->GetInstructionList().AddTail(std::move(instruction));
        // Five counted references against the single real jump below, so a correct recount gives
        // 1.
        for (int i = 0; i < 5; ++i)
            action->AddContinueBlockRef();
        db().AddGraphic(*action, NxScopeChart, id);
        auto jump = MakeBlock<NxContinueBlock>(1, id, NxInstructionBlock::ownerChart, 100);
        // Block 0 is the action block above.
        jump->SetTarget(0);
        db().AddGraphic(*jump, NxScopeChart, id);
        if (script) {
            auto block = MakeBlock<NxScriptBlock>(2, id, NxInstructionBlock::ownerChart, 200);
            block->SetCode(script);
            db().AddGraphic(*block, NxScopeChart, id);
        }
        CChartDoc writer(id);
        writer.SetPathName(Path(file));
        // One above the highest graphic id in use, 2, which belongs to the script block. The value
        // stays 3 when no script is given.
        writer.SetNextGraphicId(3);
        ASSERT_EQ(writer.OnSaveDocument(NxFileName()), 1);
        db().RemoveScope(NxScopeChart, id);
    }
    // The chart's code of block 2 and continue count of block 0, read from its file.
    std::pair<std::string, int> ReadChart(const char* name, int id) {
        // Reads through a newly opened document and closes it again. The pair for a chart that did
        // not open matches no expected value, so the failing comparison shows the reason.
        CChartDoc* doc = app.strategy.OpenChart(name, 0);
        if (!doc)
            return {"not opened", -1};
        NxDataDude::GraphicCopy graphic;
        db().FindGraphicById(graphic, 0, NxScopeChart, id);
        // Read now, because the lookup of block 2 reuses the same holder.
        const int continues = dynamic_cast<NxInstructionBlock&>(*graphic).GetContinueBlockRefCount();
        std::string code;
        // A chart without a script block yields empty code rather than a failure.
        if (db().FindGraphicById(graphic, 2, NxScopeChart, id) && graphic)
            code = dynamic_cast<NxScriptBlock&>(*graphic).GetCode();
        doc->OnCloseDocument();
        return {code, continues};
    }

    QTemporaryDir m_dir;
    CountingApp app;
};

// Sets up one chart that is closed and one already open, both marked as changed, and gives the
// items stale counts. This checks the counts, the progress display, which documents stay open, and
// what reaches the files.
TEST_F(ReferenceCountingTest, StrategyRebuildRecountsEveryChartAndIoOwnerAndSavesWhatItTouched) {
    AddVariable("Tank", 7, /*staleReferences=*/4);
    AddVariable("Level", 8, /*staleReferences=*/2);
    auto unit = MakeRack();
    unit->AddReference(-1);
    Add(*unit);
    NxDigitalPoint point;
    point.SetName("Pump");
    point.SetId(0);
    point.SetTypeMask(kDigitalIn);
    point.SetOwningUnitId(1);
    point.SetChannel(3);
    Add(point);
    NxPidLoop loop;
    loop.SetName("Flow");
    // Shares id 0 with the point; lookups tell the two apart by type mask.
    loop.SetId(0);
    loop.SetUnitId(1);
    loop.SetTypeMask(kPidLoop);
    Add(loop);
    NxPidLoop orphan; // names a unit the strategy does not have: passed over
    orphan.SetName("Lost");
    orphan.SetId(1);
    orphan.SetUnitId(9);
    orphan.SetTypeMask(kPidLoop);
    Add(orphan);
    AddChart("Main", kMain);
    AddChart("Idle", kIdle);
    WriteChart("Main.cht", kMain, "Level = 1;\r\n");
    WriteChart("Idle.cht", kIdle, nullptr);
    // Opened beforehand to show that the rebuild leaves a user's open chart open, unlike Main,
    // which it opens itself.
    CChartDoc* idle = app.strategy.OpenChart("Idle", 0);
    ASSERT_NE(idle, nullptr);
    app.strategy.AddChangedChart(kMain);
    app.strategy.AddChangedChart(kIdle);
    // Cleared after the setup, so that the IsModified check below reflects the rebuild alone.
    app.strategy.SetModifiedFlag(0);

    ASSERT_EQ(RegenerateReferenceCounts(NxScopeStrategy, -1, 1), 1);

    ASSERT_EQ(app.progress.Records().size(), 1u);
    const ScriptedProgressService::Record& progress = *app.progress.Records()[0];
    EXPECT_EQ(progress.title, "Regenerating Reference Counts");
    EXPECT_EQ(progress.lower, 0);
    EXPECT_EQ(progress.upper, 12) << "two charts + 10";
    // 4 + 5 + 2 + 1 = 12, which matches the upper bound.
    EXPECT_EQ(progress.steps, 12) << "steps 3 to 6, five I/O walks, two charts, the finish";
    // Idle is processed before Main although Main was added first and has the lower id.
    EXPECT_EQ(progress.statusTexts,
              (std::vector<std::string>{"Clearing Old Reference Counts", "Processing I/O Units",
                                        "Processing Chart: Idle", "Processing Chart: Main"}));
    EXPECT_TRUE(progress.closed);

    // Hand count: Tank by the instruction of each chart, Level by Main's script, the unit by
    // its point and its PID loop.
    EXPECT_EQ(References(7), 2);
    EXPECT_EQ(References(8), 1);
    EXPECT_EQ(References(1, kUnitKind), 2);

    // Must come before ReadChart, which opens and closes Main itself.
    EXPECT_EQ(app.FindChartDoc(kMain), nullptr) << "opened for the rebuild, closed again";
    ASSERT_EQ(app.FindChartDoc(kIdle), idle) << "open before, left open";
    EXPECT_FALSE(idle->IsModified()) << "and saved";
    EXPECT_TRUE(app.strategy.GetChangedCharts().empty());
    EXPECT_EQ(app.strategy.saves, 1);
    EXPECT_TRUE(app.strategy.IsModified());
    idle->OnCloseDocument();
    EXPECT_EQ(ReadChart("Main", kMain), (std::pair<std::string, int>{"Level = 1;\r\n", 1}))
        << "the stale continue count of 5 is counted again and saved";
    EXPECT_EQ(app.messages.Count(), 0u);

    // The range of a subroutine rebuild does not depend on the charts: 5 here, with two charts in
    // the strategy.
    EXPECT_EQ(RegenerateReferenceCounts(NxScopeSubroutine, kSubroutine, 0), 1);
    EXPECT_EQ(app.progress.Records()[1]->upper, 5);
}

TEST_F(ReferenceCountingTest, SubroutineRebuildRecountsItsBlocksAndSavesIt) {
    db().AddScope("Fill Tank", NxScopeSubroutine, kSubroutine, nullptr);
    AddVariable("Count", 4, /*staleReferences=*/3, NxScopeSubroutine, kSubroutine);
    auto script = MakeBlock<NxScriptBlock>(0, kSubroutine, NxInstructionBlock::ownerSubroutine, 0);
    script->SetCode("Count = 2;\r\n");
    db().AddGraphic(*script, NxScopeSubroutine, kSubroutine);
    // The script calls no subroutine, so this seeded 3 has to drop to 0.
    app.subroutine.SetNumSubsCalledByThisSub(3);

    RegenerateReferenceCounts(NxScopeSubroutine, kSubroutine, 1);

    const ScriptedProgressService::Record& progress = *app.progress.Records().at(0);
    EXPECT_EQ(progress.upper, 5);
    EXPECT_EQ(progress.steps, 6) << "steps 3 to 6, the recount, the finish";
    EXPECT_EQ(progress.statusTexts,
              (std::vector<std::string>{"Clearing Old Reference Counts", "Processing Instructions"}));
    EXPECT_EQ(app.subroutine.saves, 1);
    EXPECT_EQ(app.subroutine.GetNumSubsCalledByThisSub(), 0);
    std::unique_ptr<NxLumenItem> count;
    db().FindItemById(count, 4, kIntegers, NxScopeSubroutine, kSubroutine);
    ASSERT_NE(count, nullptr);
    // The seeded 3 is gone and the script's one use counted; adding to it would give 4.
    EXPECT_EQ(count->GetReferenceCount(), 1);
}

// Both variables start with id 7, and only Beta is used by the script. The save has to separate
// the ids and also replace Beta's stale count of 3.
TEST_F(ReferenceCountingTest, SubroutineSaveRepairsDuplicateIdsAndRecountsItsBlocksFirst) {
    db().AddScope("Fill Tank", NxScopeSubroutine, kSubroutine, nullptr);
    AddVariable("Alpha", 7, 0, NxScopeSubroutine, kSubroutine);
    AddVariable("Beta", 7, /*staleReferences=*/3, NxScopeSubroutine, kSubroutine);
    auto script = MakeBlock<NxScriptBlock>(0, kSubroutine, NxInstructionBlock::ownerSubroutine, 0);
    script->SetCode("Beta = 2;\r\n");
    db().AddGraphic(*script, NxScopeSubroutine, kSubroutine);

    // The document's own save, not the recording one.
    ASSERT_EQ(app.subroutine.CSubroutineDoc::OnSaveDocument(NxFileName(Path("Fill Tank.isb"))), 1);

    std::unique_ptr<NxLumenItem> beta;
    // Found by name, since the id is what the repair changes.
    db().FindItemByName(beta, "Beta", kIntegers, NxScopeSubroutine, kSubroutine);
    ASSERT_NE(beta, nullptr);
    // The highest id is 7, so numbering starts at 8 and the replacement is one above that, 9.
    EXPECT_EQ(beta->GetId(), 9) << "a duplicate id is replaced above the highest";
    EXPECT_EQ(beta->GetReferenceCount(), 1) << "counted again from the script block";
    ASSERT_EQ(app.messages.Count(), 1u);
    EXPECT_NE(app.messages.Texts()[0].find("\"Fill Tank\""), std::string::npos);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(Path("Fill Tank.isb"))));
}

TEST_F(ReferenceCountingTest, DuplicateIdsGetNewIdsAboveTheHighest) {
    struct Case {
        const char* name;
        int kind;
        int scopeId;
        std::string message;
    };
    // The three spaces before the line breaks belong to the text, because the whole message is
    // compared for equality.
    const std::string common =
        "Objects with duplicate id's were found and fixed.   \n\nVelkor suggests that you "
        "check all instructions in ";
    const Case cases[] = {
        {"strategy", NxScopeStrategy, -1,
         common + "this   \nstrategy to verify that they contain the correct parameters."},
        {"subroutine", NxScopeSubroutine, kSubroutine,
         common + "subroutine   \n\"Fill Tank\" to verify that they contain the correct parameters."},
    };
    // Both cases share one application. The same names and ids can be reused because each case has
    // its own scope, and the messages are cleared so that each counts from 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.kind == NxScopeSubroutine)
            db().AddScope("Fill Tank", NxScopeSubroutine, kSubroutine, nullptr);
        AddVariable("Alpha", 7, 0, c.kind, c.scopeId);
        AddVariable("Beta", 7, 0, c.kind, c.scopeId);
        AddVariable("Gamma", 9, 0, c.kind, c.scopeId);
        AddVariable("Delta", 3, 0, c.kind, c.scopeId);
        app.messages.Clear();

        RepairDuplicateIds(c.kind, c.scopeId);

        std::unique_ptr<NxLumenItem> item;
        // The first holder of id 7 keeps it; the later one moves. With 9 as the highest id,
        // numbering starts at 10 and Beta gets 11, so the next free id is 12.
        db().FindItemByName(item, "Alpha", kIntegers, c.kind, c.scopeId);
        EXPECT_EQ(item->GetId(), 7);
        db().FindItemByName(item, "Beta", kIntegers, c.kind, c.scopeId);
        EXPECT_EQ(item->GetId(), 11) << "N starts at 10";
        int next = 0;
        db().AllocateItemId(next, kIntegers, c.kind, c.scopeId);
        EXPECT_EQ(next, 12);
        ASSERT_EQ(app.messages.Count(), 1u);
        EXPECT_EQ(app.messages.Texts()[0], c.message);

        // Nothing left to repair: no message, the next id one above the next a load gives.
        RepairDuplicateIds(c.kind, c.scopeId);
        EXPECT_EQ(app.messages.Count(), 1u);
        db().AllocateItemId(next, kIntegers, c.kind, c.scopeId);
        // The 12 allocated above was given to no item, so 11 is still the highest: a load would
        // give 12, and one above that is 13.
        EXPECT_EQ(next, 13);
    }
}

TEST_F(ReferenceCountingTest, IoSlotRepairKeepsOnePointPerChannelAndNamesWhatItRemoved) {
    auto unit = MakeRack();
    unit->SetChannelSlot(9, kDigitalIn, 2); // "Stale" stands on channel 5: the slot empties
    Add(*unit);
    struct PointSpec {
        const char* name;
        int id;
        int unitId;
        int channel;
    };
    // Alarm and Backup both claim channel 3, and the order of this list decides which is met
    // first. Zombie names unit 9, which does not exist. Every slot but 9 starts empty, so the
    // repair also has to fill in slots 3 and 5.
    for (const PointSpec& p : {PointSpec{"Alarm", 0, 1, 3}, PointSpec{"Backup", 1, 1, 3},
                               PointSpec{"Stale", 2, 1, 5}, PointSpec{"Zombie", 3, 9, 0}}) {
        NxDigitalPoint point;
        point.SetName(p.name);
        point.SetId(p.id);
        point.SetTypeMask(kDigitalIn);
        point.SetOwningUnitId(p.unitId);
        point.SetChannel(p.channel);
        Add(point);
    }

    RepairIoUnitPointSlots();

    // Keeps the looked-up unit alive for as long as the reference below is used.
    auto repaired = Find(1, kUnitKind);
    const auto& rack = dynamic_cast<const NxIoUnit&>(*repaired);
    // Checks that the last of the 16 channels still exists before the other slots are
    // dereferenced.
    ASSERT_NE(rack.GetChannelSlot(15), nullptr);
    EXPECT_EQ(rack.GetChannelSlot(3)->m_nId, 0) << "the empty slot goes to the first point met";
    EXPECT_EQ(rack.GetChannelSlot(5)->m_nId, 2);
    // An id of -1 marks an empty slot.
    EXPECT_EQ(rack.GetChannelSlot(9)->m_nId, -1);
    EXPECT_EQ(Find(1, kDigitalIn), nullptr) << "a second point on a taken channel is removed";
    EXPECT_EQ(Find(3, kDigitalIn), nullptr) << "a point of a missing unit is removed";
    EXPECT_NE(Find(2, kDigitalIn), nullptr);
    ASSERT_EQ(app.messages.Count(), 1u);
    // The removed points are listed one per line, in the order they were met.
    EXPECT_NE(app.messages.Texts()[0].find("\nBackup\nZombie"), std::string::npos) << app.messages.Texts()[0];
}

// Neither chart is open beforehand, so both walks have to open the files, and close them again.
// Only Main has a script block.
TEST_F(ReferenceCountingTest, ScriptWalksCountAndRenameInChartsOpenedForThem) {
    AddVariable("Tank", 7);
    AddChart("Main", kMain);
    AddChart("Idle", kIdle);
    WriteChart("Main.cht", kMain, "tank = 2;\r\n");
    WriteChart("Idle.cht", kIdle, nullptr);

    std::unique_ptr<NxLumenItem> tank = Find(7, kIntegers);
    app.strategy.SetModifiedFlag(0);
    NxStrategyScriptBlockReferences walks;
    walks.UpdateScriptBlockReferences(*tank, 1, NxScopeStrategy, -1);
    // The action blocks of both charts use Tank as well, but this walk counts script blocks only;
    // otherwise the result would be 3.
    EXPECT_EQ(References(7), 1) << "a script that begins with the name, in another letter case";
    EXPECT_EQ(app.FindChartDoc(kMain), nullptr);
    EXPECT_EQ(app.FindChartDoc(kIdle), nullptr);
    EXPECT_TRUE(app.strategy.IsModified());

    // Works from the two names alone. The old name is matched whatever its letter case, so "tank"
    // is replaced, and the new name is written exactly as given.
    walks.RenameItemInScriptBlocks("Tank", "Vessel", NxScopeStrategy, -1);
    EXPECT_EQ(ReadChart("Main", kMain).first, "Vessel = 2;\r\n") << "the chart opened for it was saved";
    EXPECT_EQ(app.FindChartDoc(kMain), nullptr);
}

} // namespace
