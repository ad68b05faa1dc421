#pragma once
// The fixture of the instruction windows' tests: an application with an open strategy, a chart
// "Mixer" whose document is open, an included subroutine "Filler" whose document is open, a
// small command catalogue in groups, named kinds, a few strategy variables, and scripted editors
// for the items the operand panel creates on the fly.

#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxActionBlock.h"
#include "charts/NxConditionBlock.h"
#include "core/NxLookupScope.h"
#include "core/uihooks/VariableUiHooks.h"
#include "database/NxDataDude.h"
#include "definitions/NxActionDefinition.h"
#include "definitions/NxActionGroupDefinition.h"
#include "definitions/NxConditionDefinition.h"
#include "definitions/NxConditionGroupDefinition.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxTypeMaskDefinition.h"
#include "instructions/NxAction.h"
#include "instructions/NxExternalDefInfo.h"
#include "instructions/NxSubroutineInfo.h"
#include "items/NxFloatVariable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxPointerVariable.h"
#include "items/NxStringVariable.h"
#include "platform/docview/NxDocTemplate.h"
#include "strategy/CStrategyDoc.h"
#include "ui/controls/DialogTestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace block_test {

inline NxTypeMask W1(uint32_t bits) {
    return NxTypeMask(0, bits, 0, 0, 0);
}
inline NxTypeMask W3(uint32_t bits) {
    return NxTypeMask(0, 0, 0, bits, 0);
}

constexpr int kMixer = 5;
constexpr int kReferenceTopic = 10018;
constexpr int kFiller = -2;
// Kinds.
constexpr uint32_t kInt = 0x8, kFloat = 0x10, kString = 0x40, kIntLit = 0x1, kFloatLit = 0x2, kStrLit = 0x4,
                   kInt64Lit = 0x8000, kPointer = 0x80000000u;
// Command ids.
constexpr int kAddId = 100, kMoveId = 101, kNoOperandsId = 102, kAppendId = 103, kPrintId = 104,
              kMoveToPointerId = 465, kStartChartId = 105, kConfigureId = 106, kPumpStartId = -20,
              kEqualId = 200;

// A command of the catalogue made in the test.
template <class Base> class TestCommand : public Base {
public:
    TestCommand(const char* name, int id, int group, std::vector<std::pair<const char*, NxTypeMask>> operands,
                const char* scriptName = "", uint32_t flags = 0, int origin = 0) {
        this->SetName(name);
        this->SetId(id);
        this->SetGroup(static_cast<uint16_t>(group));
        this->SetFlags(flags);
        this->m_strScriptName = scriptName;
        this->m_nOrigin = origin;
        // Every command opens one topic of the shipped command reference.
        this->m_nHelpId = kReferenceTopic;
        this->m_byOperandCount = static_cast<uint8_t>(operands.size());
        for (const auto& [prompt, mask] : operands) {
            auto description = std::make_unique<NxOperandDescription>();
            description->SetPrompt(prompt);
            description->SetTypeMask(mask);
            this->GetOperands().AddTail(std::move(description));
        }
    }
};
using TestAction = TestCommand<NxActionDefinition>;
using TestCondition = TestCommand<NxConditionDefinition>;

template <class Group> std::unique_ptr<Group> MakeGroup(const char* name, int number) {
    auto group = std::make_unique<Group>();
    group->SetName(name);
    group->SetId(number);
    return group;
}

// The variable editor: creates the pending item's name as a variable of the first allowed kind
// in the scope and stores its id in the pending item (answer OK), or answers Cancel.
class ScriptedVariableHooks : public VariableUiHooks {
public:
    int RunEditVariableDialog(int addMode, int, const NxTypeMask& allowedKinds, int scope,
                              int owningDocumentId, int& resultId) override;
    bool m_bCreate = true;
    int m_nCalls = 0;
    int m_nScope = -1;
};

// A chart document that remembers whether it needs a compile.
class RecordingChartDoc : public CChartDoc {
public:
    explicit RecordingChartDoc(int chartId) : CChartDoc(chartId) {}
    void SetNeedsCompile(int needsCompile) override { m_nNeedsCompile = needsCompile; }
    int m_nNeedsCompile = 0;
};

class BlockTestApp : public NxLumenApp {
public:
    BlockTestApp();
    CStrategyDoc* GetStrategyDoc() const override { return &m_Document; }
    mutable CStrategyDoc m_Document;
    ScriptedVariableHooks* m_pVariables = nullptr;
};

class BlockDialogTest : public BasicDialogTest<BlockTestApp> {
protected:
    NxDataDude& Db() { return m_app.GetDataDude(); }
    RecordingChartDoc* Chart() { return static_cast<RecordingChartDoc*>(m_app.FindChartDoc(kMixer)); }
    CSubroutineDoc* Filler() { return m_app.FindSubroutineDoc(kFiller); }

    // A strategy variable; returns its id.
    int StoreVariable(std::unique_ptr<NxLumenItem> item, const char* name, int kind = NxScopeStrategy,
                      int scopeId = -1);
    std::unique_ptr<NxLumenItem> Find(int id, uint32_t kind, int scope = NxScopeStrategy, int scopeId = -1) {
        std::unique_ptr<NxLumenItem> item;
        Db().FindItemById(item, id, W3(kind), scope, scopeId);
        return item;
    }
    // An action block of the chart (or of the subroutine).
    std::unique_ptr<NxActionBlock> ActionBlock(bool inSubroutine = false) {
        auto block = std::make_unique<NxActionBlock>();
        block->SetOwnerKind(inSubroutine ? NxInstructionBlock::ownerSubroutine
                                         : NxInstructionBlock::ownerChart);
        block->SetOwnerId(inSubroutine ? kFiller : kMixer);
        return block;
    }
    // The names of the scope's literals of the kinds.
    std::vector<std::string> Literals(uint32_t kinds, int scope = NxScopeChart, int scopeId = kMixer);
    // An instruction of the command with operands (kind, id, global) and a comment, counted as
    // the block's.
    std::unique_ptr<NxInstruction> MakeInstruction(int definitionId,
                                                   std::vector<std::tuple<uint32_t, int, int>> operands,
                                                   const char* comment = "");
};

// Replaces the text of an editable combo box with the text, typed.
inline void TypeInto(QComboBox* combo, const QString& text) {
    QLineEdit* edit = combo->lineEdit();
    edit->setFocus();
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
}

} // namespace block_test
