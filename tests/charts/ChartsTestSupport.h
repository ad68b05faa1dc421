#pragma once
// What the chart tests share: an application that knows the open chart and subroutine
// documents and records the usage-list calls, a strategy document that records what it is
// asked, and builders of blocks and connections.

#include "application/NxLumenApp.h"
#include "charts/NxActionBlock.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxConnection.h"
#include "database/NxDataDude.h"
#include "fakes/NxFakeChartUiHooks.h"
#include "fakes/ScriptedMessageService.h"
#include "instructions/NxAction.h"
#include "instructions/NxCondition.h"
#include "strategy/CStrategyDoc.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class ChartsStrategyDoc : public CStrategyDoc {
public:
    std::vector<std::string> calls;
    void RestoreChartDeletedItems(int chartId) override {
        calls.push_back("restore deleted items of " + std::to_string(chartId));
    }
    int RemoveChangedChart(int chartId) override {
        calls.push_back("remove changed chart " + std::to_string(chartId));
        return CStrategyDoc::RemoveChangedChart(chartId);
    }
    void SetMode(int mode) { m_nMode = mode; }
    // What relinking a chart just read answers: 1 when a call no longer fits.
    int relinkAnswer = 0;
    int RelinkExternalInstructions(int, int) override { return relinkAnswer; }
};

class ChartsApp : public NxLumenApp {
public:
    ChartsApp();

    CStrategyDoc* GetStrategyDoc() const override { return strategy; }
    CChartDoc* FindChartDoc(int id) const override {
        auto it = charts.find(id);
        return it == charts.end() ? nullptr : it->second;
    }
    CSubroutineDoc* FindSubroutineDoc(int id) const override {
        auto it = subroutines.find(id);
        return it == subroutines.end() ? nullptr : it->second;
    }
    int AddInstructionReference(int ownerKind, int documentId, const NxInstruction& instruction,
                                int addReference) override;
    void RemoveInstructionReference(int ownerKind, int documentId, const NxInstruction& instruction) override;

    CStrategyDoc* strategy = nullptr;
    std::map<int, CChartDoc*> charts;
    std::map<int, CSubroutineDoc*> subroutines;
    std::vector<std::string> usage;
    NxFakeChartUiHooks* hooks;
    ScriptedMessageService* messages;
};

// A block of the kind at the rectangle with the id, owned by chart 3.
template <class Block> std::unique_ptr<Block> MakeBlock(int id, NxRect rect, NxColorRef color = 0xFFC080) {
    auto block = std::make_unique<Block>(rect, NxLumenDefaults::FactoryFont(), 0x000000, 1, color);
    block->SetId(id);
    block->SetOwnerId(3);
    block->SetOwnerKind(NxInstructionBlock::ownerChart);
    return block;
}

// An instruction of the class with the definition id and description.
template <class Instruction>
std::unique_ptr<NxInstruction> MakeInstruction(int definitionId, const char* text = "") {
    auto instruction = std::make_unique<Instruction>();
    instruction->SetIdOfDefinition(definitionId);
    instruction->SetDescription(text);
    return instruction;
}

// A connection through the points.
NxConnection MakeConnection(int id, int sourceKind, int sourceBlock, int destinationBlock,
                            std::initializer_list<NxPoint> points);
