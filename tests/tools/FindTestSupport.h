/*
 * Builds a complete strategy in a temporary folder and keeps it alive for one test. FindStrategy
 * is the entry point: its constructor links the documents to the application, fills the command
 * and item lists, saves the charts through real chart documents and finally opens Main from its
 * file. FindApp and FindStrategyDoc replace the few services that would need a running program or
 * a tag database. The block ids, names, operands and script lines are repeated as expected values
 * in the tests that include this header, so a change here has to be followed there.
 */
#pragma once
// A small strategy on disk for the find and replace tests: charts "Main" (open before the walk),
// "Pump" (closed, opened hidden by a walk) and "Spare" (closed, no blocks), a subroutine with
// one block, items of a few kinds and a catalogue of a few actions and conditions.
//
//   Main (1):  Text 9 (free text); action 10 "Fill<CR LF>Tank": Move(nCount, nCount), Move(nLevel,
//              nCount); condition 11: IsOn(diPump), True exit connected, False open; condition 12:
//              no instructions, both exits connected; action 13: no instructions, exit connected;
//              script 14 (see kMainScript).
//   Pump (2):  action 20: ClearPtr(pLevel as pointer to float), ClearPtr(pLevel as pointer to
//              integer); script 21 (see kPumpScript), exit connected.
//   Spare (3): nothing.
//   subroutine Fill (-5): action 30: Move(nLocal, nLocal).

#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxActionBlock.h"
#include "charts/NxChart.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxGraphicText.h"
#include "charts/NxScriptBlock.h"
#include "core/NxItemListsManager.h"
#include "database/NxDataDude.h"
#include "definitions/NxActionDefinition.h"
#include "definitions/NxConditionDefinition.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxOperandDescription.h"
#include "fakes/ScriptedMessageService.h"
#include "instructions/NxAction.h"
#include "instructions/NxCondition.h"
#include "instructions/NxOperandSpecifier.h"
#include "items/NxFloatVariable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxPointerVariable.h"
#include "strategy/CStrategyDoc.h"

#include "NxTestPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace find_test {

// W0, W1 and W3 fill one of the five words of a type mask, counted from 0, and leave the others
// zero.
inline NxTypeMask W0(uint32_t bits) {
    return NxTypeMask(bits, 0, 0, 0, 0);
}
inline NxTypeMask W1(uint32_t bits) {
    return NxTypeMask(0, bits, 0, 0, 0);
}
inline NxTypeMask W3(uint32_t bits) {
    return NxTypeMask(0, 0, 0, bits, 0);
}

const NxTypeMask kInteger = W3(0x8);
const NxTypeMask kFloat = W3(0x10);
const NxTypeMask kDigitalInput = W0(0x1);
// A pointer kind is the kind it points to plus the top bit of word 3: float is 0x10, so a pointer
// to float is 0x80000010. AddItem tests the same bit to recognise a pointer.
const NxTypeMask kPointerToFloat = W3(0x80000010);
const NxTypeMask kPointerToInteger = W3(0x80000008);
const NxTypeMask kAnyNumber = W3(0x6038) | W0(0xF0000000) | W1(0x3);
const NxTypeMask kAnyPointer = W3(0x80006038);

// Charts, items and commands are looked up in different lists, so a value may occur twice: kMain
// and kMove are both 1. Within one group the values have to differ.
enum Ids : int {
    kMain = 1,
    kPump = 2,
    kSpare = 3,
    kSubroutine = -5,
    // Items.
    kCount = 40,
    kLevel = 41,
    kPumpOn = 42,
    kPointer = 43,
    kLocal = 44,
    kSpeed = 45,
    // Commands.
    kMove = 1,
    kClearPointer = 2,
    kBeep = 3,
    kIsOn = 101,
};

// "Count" twice on line 1, once starred on line 2 (nCount is no pointer: the scanner does not
// resolve it), "move" in another case on line 3.
inline const char* const kMainScript = "nCount = nCount + 1;\r\n"
                                       "*pLevel = 2.0;\r\n"
                                       "move(nLevel, nCount);\r\n";
// A name in another letter case and a pointer by its bare name and dereferenced.
inline const char* const kPumpScript = "ncount = 3;\r\n"
                                       "ClearPtr(pLevel);\r\n"
                                       "Beep();\r\n";

// One template serves both actions and conditions. Base depends on the template argument, so
// inherited members have to be reached through this->.
template <class Base> class FindDefinition : public Base {
public:
    FindDefinition(const std::string& scriptName, int id, std::vector<NxTypeMask> operands, int wordPosition) {
        // The display name differs from the script name ("Move command" against "Move"), so a test
        // can tell which of the two a report or a search used.
        this->m_strName = scriptName + " command";
        this->m_Id = id;
        this->m_strScriptName = scriptName;
        this->m_strForthWord0 = scriptName;
        this->m_strForthWord1 = " ";
        this->m_strForthWord2 = " ";
        this->m_byOperandCount = static_cast<uint8_t>(operands.size());
        this->m_byWordPosition = static_cast<uint8_t>(wordPosition);
        // One description per mask, in operand order, so the list agrees with the operand count
        // set above. The list takes over each description.
        for (const NxTypeMask& mask : operands) {
            auto description = std::make_unique<NxOperandDescription>();
            description->SetTypeMask(mask);
            this->m_Operands.AddTail(std::move(description));
        }
    }
};

class FindItem : public NxLumenItem {
public:
    FindItem(const std::string& name, int id, NxTypeMask mask) {
        SetName(name);
        SetId(id);
        SetTypeMask(mask);
    }
    // Copies the whole FindItem; a copy made as the base class would lose the type.
    std::unique_ptr<NxLumenItem> Clone() const override { return std::make_unique<FindItem>(*this); }
};

// A strategy whose database commits every chart save (it has no tag database file here).
class FindStrategyDoc : public CStrategyDoc {
public:
    // Reports success with 1 and notes the chart id, so a test can see which charts were committed
    // and in which order.
    int CommitChartChanges(int chartId, const std::string&) override {
        commits.push_back(chartId);
        return 1;
    }
    std::vector<int> commits;
};

// Answers the lookups for the strategy and the subroutine from plain pointers that a test can set
// or clear. It does not own what they point to.
class FindApp : public NxLumenApp {
public:
    // The base class is complete when this initializer runs, so the service can be installed here.
    // The application owns it, and messages refers to it for the tests.
    FindApp() : messages(SetMessageService(std::make_unique<ScriptedMessageService>())) {}
    CStrategyDoc* GetStrategyDoc() const override { return m_strategy; }
    CSubroutineDoc* FindSubroutineDoc(int id) const override {
        return m_subroutine && m_subroutine->GetId() == id ? m_subroutine : nullptr;
    }
    ScriptedMessageService& messages;
    CStrategyDoc* m_strategy = nullptr;
    CSubroutineDoc* m_subroutine = nullptr;
};

// Builds an action or a condition for the command id in definition. The pairs hold the type mask
// and the item id of each operand, in the order the command takes them.
inline std::unique_ptr<NxInstruction> MakeInstruction(bool action, int definition,
                                                      const std::vector<std::pair<NxTypeMask, int>>& operands) {
    std::unique_ptr<NxInstruction> instruction;
    if (action)
        instruction = std::make_unique<NxAction>();
    else
        instruction = std::make_unique<NxCondition>();
    instruction->SetIdOfDefinition(definition);
    for (const auto& [mask, id] : operands)
        instruction->GetOperandList().AddTail(std::make_unique<NxOperandSpecifier>(mask, id, 1));
    return instruction;
}

// Blocks stand one under another, each with a size (the chart reads a sizeless block as a
// fault of its file).
template <class Block> void Place(Block& block, int id, const std::string& name, int ownerKind, int ownerId) {
    // Block 10 reaches from 600 to 648 and block 11 starts at 660, so blocks with different ids do
    // not overlap.
    block.SetRect(0, 60 * id, 96, 60 * id + 48);
    block.SetId(id);
    block.SetName(name);
    block.SetOwnerKind(ownerKind);
    block.SetOwnerId(ownerId);
}

class FindStrategy {
public:
    // The order matters: the strategy scope needs its lists before an item can be added, and the
    // chart files must be written before Main can be opened.
    FindStrategy() : db(app.GetDataDude()) {
        // The application gets its documents first, because the steps below work through it.
        app.m_strategy = &strategy;
        app.m_subroutine = &subroutine;
        strategy.SetStrategyPath(NxFileName(Path("Plant.idb")));
        // A constructor cannot use ASSERT_EQ, so a failure is only recorded here. The helpers
        // below do use it, but a failure leaves just the helper and the constructor carries on.
        EXPECT_EQ(app.GetDefinitionLists().m_TypeMasks.ReadFile(NxFileName(NxDefDir() + "/bitmskid.zel.def"),
                                                                /*hasCheckWord=*/1),
                  1);
        db.SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
        AddCommands();
        AddItems();
        AddChart("Main", kMain);
        AddChart("Pump", kPump);
        AddChart("Spare", kSpare);
        WriteMain();
        WritePump();
        // The fill adds nothing, but the file is still needed: Spare has to open as a chart
        // without blocks and not fail to open.
        WriteChart(kSpare, "Spare.cht", [](NxDataDude&) {});
        AddSubroutine();
        main = strategy.OpenChartById(kMain, /*visible=*/0);
        EXPECT_NE(main, nullptr);
    }
    // Closes the chart documents that are still open while the database, the strategy and the
    // folder exist. A chart that is not open gives null and is passed over.
    ~FindStrategy() {
        for (int id : {kMain, kPump, kSpare})
            if (CChartDoc* open = app.FindChartDoc(id))
                open->OnCloseDocument();
    }

    std::string Path(const char* name) const { return QDir(folder.path()).filePath(name).toStdString(); }

    // Variables and pointers are the program's own classes (the database keeps their counts);
    // other kinds are plain items.
    void AddItem(const std::string& name, int id, NxTypeMask mask, int kind = NxScopeStrategy, int scope = -1) {
        std::unique_ptr<NxLumenItem> item;
        // Compares the full mask, so a pointer to integer (0x80000008) is not taken for an integer
        // (0x8) and goes on to the test of the pointer bit.
        if (mask == kInteger)
            item = std::make_unique<NxIntegerVariable>();
        else if (mask == kFloat)
            item = std::make_unique<NxFloatVariable>();
        else if (mask.Intersects(W3(0x80000000)))
            item = std::make_unique<NxPointerVariable>(-1, 0, -1, mask);
        else
            item = std::make_unique<FindItem>(name, id, mask);
        item->SetName(name);
        item->SetId(id);
        item->SetTypeMask(mask);
        ASSERT_EQ(db.AddItem(*item, nullptr, 0, kind, scope, 0), 1) << name;
    }
    // Adds the chart's entry to the strategy but writes no file. A chart added by this alone is
    // listed and cannot be opened.
    void AddChart(const char* name, int id) {
        NxChart chart;
        chart.SetName(name);
        chart.SetId(id);
        ASSERT_EQ(db.AddItem(chart, nullptr, 0, NxScopeStrategy, -1, 0), 1);
    }
    // Stores what fill adds to the chart's scope as the chart's file.
    template <class Fill> void WriteChart(int id, const char* file, Fill fill) {
        // The blocks need a chart scope to go into before fill runs, and the writer then saves the
        // scope with the same id.
        db.AddScope("", NxScopeChart, id, nullptr);
        fill(db);
        CChartDoc writer(id);
        writer.OnNewDocument();
        writer.SetPathName(Path(file));
        ASSERT_EQ(writer.OnSaveDocument(NxFileName()), 1);
        // Drops the blocks from the database again, so that a later open has to read them from the
        // file.
        db.RemoveScope(NxScopeChart, id);
    }

    // Declared first and so destroyed last: the files stay in place until the documents and the
    // application are gone.
    QTemporaryDir folder;
    FindApp app;
    // Refers into app and therefore has to be declared after it.
    NxDataDude& db;
    FindStrategyDoc strategy;
    CSubroutineDoc subroutine{kSubroutine};
    // Main's open document, not owned here. Tests compare it with FindChartDoc to see that a walk
    // left the same document open.
    CChartDoc* main = nullptr;

private:
    // The last argument, the word position, equals the number of operands in all four commands.
    // IsOn goes to the conditions list, which is separate from the actions.
    void AddCommands() {
        NxDefinitionLists& lists = app.GetDefinitionLists();
        lists.m_Actions.Add(std::make_unique<FindDefinition<NxActionDefinition>>(
            "Move", kMove, std::vector<NxTypeMask>{kAnyNumber, W3(0x6038)}, 2));
        lists.m_Actions.Add(std::make_unique<FindDefinition<NxActionDefinition>>(
            "ClearPtr", kClearPointer, std::vector<NxTypeMask>{kAnyPointer}, 1));
        lists.m_Actions.Add(
            std::make_unique<FindDefinition<NxActionDefinition>>("Beep", kBeep, std::vector<NxTypeMask>{}, 0));
        lists.m_Conditions.Add(std::make_unique<FindDefinition<NxConditionDefinition>>(
            "IsOn", kIsOn, std::vector<NxTypeMask>{W0(0xF0000000)}, 1));
    }
    void AddItems() {
        AddItem("nCount", kCount, kInteger);
        AddItem("nLevel", kLevel, kInteger);
        AddItem("diPump", kPumpOn, kDigitalInput);
        AddItem("pLevel", kPointer, kPointerToFloat);
        AddItem("fSpeed", kSpeed, kFloat);
    }
    void WriteMain() {
        WriteChart(kMain, "Main.cht", [](NxDataDude& db) {
            // The text has no instructions, yet the walk visits it as a graphic, so it counts
            // among the pumps of a search.
            NxGraphicText text;
            text.SetId(9);
            ASSERT_EQ(db.AddGraphic(text, NxScopeChart, kMain), 1);
            NxActionBlock fill;
            Place(fill, 10, "Fill\r\nTank", 1, kMain);
            // The same item in both operands: a search for nCount must list this instruction once.
            fill.GetInstructionList().AddTail(MakeInstruction(true, kMove, {{kInteger, kCount}, {kInteger, kCount}}));
            fill.GetInstructionList().AddTail(MakeInstruction(true, kMove, {{kInteger, kLevel}, {kInteger, kCount}}));
            fill.SetExit(1);
            ASSERT_EQ(db.AddGraphic(fill, NxScopeChart, kMain), 1);
            NxConditionBlock running;
            Place(running, 11, "Running?", 1, kMain);
            running.GetInstructionList().AddTail(MakeInstruction(false, kIsOn, {{kDigitalInput, kPumpOn}}));
            // Exit 2 stays open, which makes this block the one hit of the missing connections
            // search.
            running.SetExit(1);
            ASSERT_EQ(db.AddGraphic(running, NxScopeChart, kMain), 1);
            // Both exits are connected, so this block shows up among the empty condition blocks
            // and not among the missing connections.
            NxConditionBlock empty;
            Place(empty, 12, "Nothing", 1, kMain);
            empty.SetExit(1);
            empty.SetExit(2);
            ASSERT_EQ(db.AddGraphic(empty, NxScopeChart, kMain), 1);
            // Empty like block 12, but an action block, which the search for empty condition
            // blocks must leave out.
            NxActionBlock idle;
            Place(idle, 13, "Idle", 1, kMain);
            idle.SetExit(1);
            ASSERT_EQ(db.AddGraphic(idle, NxScopeChart, kMain), 1);
            NxScriptBlock script;
            Place(script, 14, "Count", 1, kMain);
            script.SetCode(kMainScript);
            script.SetExit(1);
            ASSERT_EQ(db.AddGraphic(script, NxScopeChart, kMain), 1);
        });
    }
    void WritePump() {
        WriteChart(kPump, "Pump.cht", [](NxDataDude& db) {
            NxActionBlock clear;
            Place(clear, 20, "Clear", 1, kPump);
            // The two instructions use the same pointer item under different kinds, so a search
            // has to compare the operand's mask and not just its id.
            clear.GetInstructionList().AddTail(MakeInstruction(true, kClearPointer, {{kPointerToFloat, kPointer}}));
            clear.GetInstructionList().AddTail(
                MakeInstruction(true, kClearPointer, {{kPointerToInteger, kPointer}}));
            clear.SetExit(1);
            ASSERT_EQ(db.AddGraphic(clear, NxScopeChart, kPump), 1);
            NxScriptBlock script;
            Place(script, 21, "Pump script", 1, kPump);
            script.SetCode(kPumpScript);
            script.SetExit(1);
            ASSERT_EQ(db.AddGraphic(script, NxScopeChart, kPump), 1);
        });
    }
    void AddSubroutine() {
        subroutine.SetTitle("Fill*");
        // The subroutine has its own scope, which must have its lists before nLocal and the block
        // can be added.
        db.SetScopeItemLists(std::make_unique<NxItemListsManager>(2), NxScopeSubroutine, kSubroutine);
        AddItem("nLocal", kLocal, kInteger, NxScopeSubroutine, kSubroutine);
        NxActionBlock local;
        // Owner kind 2 marks a block of a subroutine, where the chart blocks pass 1.
        Place(local, 30, "Local", 2, kSubroutine);
        local.GetInstructionList().AddTail(MakeInstruction(true, kMove, {{kInteger, kLocal}, {kInteger, kLocal}}));
        // Goes straight into the database and is not saved to a file, so a search finds it in the
        // subroutine's scope.
        ASSERT_EQ(db.AddGraphic(local, NxScopeSubroutine, kSubroutine), 1);
    }
};

} // namespace find_test
