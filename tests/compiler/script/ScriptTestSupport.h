#pragma once
// A small strategy for the script front end: an application whose database holds one item of
// every kind the scripts name (strategy scope, and a subroutine scope with a parameter and a
// local), a catalogue of commands built field by field, a chart and a subroutine document, and
// a compile that returns the controller text and every message.

#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "compiler/script/ScriptCompileContext.h"
#include "core/NxLumenGraphic.h"
#include "core/NxSubroutineParameters.h"
#include "core/ScriptedLoggingProgressWindow.h"
#include "database/NxDataDude.h"
#include "definitions/NxActionDefinition.h"
#include "definitions/NxConditionDefinition.h"
#include "strategy/CStrategyDoc.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace script_test {

inline NxTypeMask W0(uint32_t bits) {
    return NxTypeMask(bits, 0, 0, 0, 0);
}
inline NxTypeMask W1(uint32_t bits) {
    return NxTypeMask(0, bits, 0, 0, 0);
}
inline NxTypeMask W2(uint32_t bits, uint32_t w4 = 0) {
    return NxTypeMask(0, 0, bits, 0, w4);
}
inline NxTypeMask W3(uint32_t bits) {
    return NxTypeMask(0, 0, 0, bits, 0);
}

// An item of any kind: its kind is its mask.
class ScriptTestItem : public NxLumenItem {
public:
    ScriptTestItem(const std::string& name, int id, NxTypeMask mask) {
        SetName(name);
        SetId(id);
        SetTypeMask(mask);
    }
    std::unique_ptr<NxLumenItem> Clone() const override { return std::make_unique<ScriptTestItem>(*this); }
};

// The block being compiled.
class ScriptTestBlock : public NxLumenGraphic {
public:
    ScriptTestBlock(int id, const std::string& name) {
        SetId(id);
        SetName(name);
    }
};

// One operand of a test command: its kinds, conversion type and controller text around it.
struct TestOperand {
    TestOperand(NxTypeMask kinds, int conversion, std::string prefix = {}, std::string suffix = {})
        : kinds(kinds), conversion(conversion), prefix(std::move(prefix)), suffix(std::move(suffix)) {}
    NxTypeMask kinds;
    int conversion;
    std::string prefix;
    std::string suffix;
};

// A catalogue command set field by field.
struct TestCommand {
    TestCommand(std::string scriptName, int id, std::string wordA, int wordPosition = 0,
                std::vector<TestOperand> operands = {})
        : scriptName(std::move(scriptName)), id(id), wordA(std::move(wordA)), wordPosition(wordPosition),
          operands(std::move(operands)) {}
    TestCommand& Words(std::string b, std::string c) {
        wordB = std::move(b);
        wordC = std::move(c);
        return *this;
    }
    TestCommand& Requires(uint32_t bits) {
        requirements = bits;
        return *this;
    }
    TestCommand& Origin(int from) {
        origin = from;
        return *this;
    }
    TestCommand& Selector(int operand) {
        selector = operand;
        return *this;
    }

    std::string scriptName;
    int id;
    std::string wordA;
    int wordPosition;
    std::vector<TestOperand> operands;
    std::string wordB = " ";
    std::string wordC = " ";
    uint32_t requirements = 0;
    int origin = NxInstructionDefinition::FromDefinitionFile;
    int selector = -1;
    uint64_t unitKinds = ~uint64_t(0);
};

template <class Base> class TestDefinition : public Base {
public:
    explicit TestDefinition(const TestCommand& command) {
        this->m_strName = command.scriptName + " command";
        this->m_Id = command.id;
        this->m_strScriptName = command.scriptName;
        this->m_strForthWord0 = command.wordA;
        this->m_strForthWord1 = command.wordB;
        this->m_strForthWord2 = command.wordC;
        this->m_byOperandCount = static_cast<uint8_t>(command.operands.size());
        this->m_byWordPosition = static_cast<uint8_t>(command.wordPosition);
        this->m_nSelectorOperand = command.selector;
        this->m_UnitTypeFilter = command.unitKinds;
        this->m_nOrigin = command.origin;
        this->SetFlags(command.requirements);
        for (const TestOperand& operand : command.operands) {
            auto description = std::make_unique<NxOperandDescription>();
            description->SetTypeMask(operand.kinds);
            description->SetConversionType(operand.conversion);
            description->SetForthPrefix(operand.prefix);
            description->SetForthSuffix(operand.suffix);
            this->m_Operands.AddTail(std::move(description));
        }
    }
};

class RecordingStrategyDoc : public CStrategyDoc {
public:
    void ClearFeatureFlags() { m_nFeatureFlags = 0; }
};

class TestParameters : public NxSubroutineParameters {
public:
    int GetParameterCount() const override { return static_cast<int>(m_Masks.size()); }
    NxTypeMask GetParameterMask(int index) const override {
        return index >= 0 && index < GetParameterCount() ? m_Masks[static_cast<size_t>(index)] : NxTypeMask();
    }
    std::vector<NxTypeMask> m_Masks;
};

class ScriptTestApp : public NxLumenApp {
public:
    CStrategyDoc* GetStrategyDoc() const override { return m_strategy; }
    CChartDoc* FindChartDoc(int id) const override {
        auto it = m_charts.find(id);
        return it == m_charts.end() ? nullptr : it->second;
    }
    CSubroutineDoc* FindSubroutineDoc(int id) const override {
        auto it = m_subroutines.find(id);
        return it == m_subroutines.end() ? nullptr : it->second;
    }
    const NxSubroutineParameters* FindSubroutineParameters(int id) const override {
        auto it = m_parameters.find(id);
        return it == m_parameters.end() ? nullptr : it->second;
    }
    // Records the uses of subroutine and extension-file commands ("add action -2 by 1/5 tree 1").
    int AddInstructionReference(int ownerKind, int documentId, const NxInstruction& instruction,
                                int addReference) override;
    void RemoveInstructionReference(int ownerKind, int documentId, const NxInstruction& instruction) override;
    std::vector<std::string> m_Uses;

    CStrategyDoc* m_strategy = nullptr;
    std::map<int, CChartDoc*> m_charts;
    std::map<int, CSubroutineDoc*> m_subroutines;
    std::map<int, const NxSubroutineParameters*> m_parameters;
};

class RecordingErrorList : public NxScriptErrorList {
public:
    void AddLine(const std::string& text, int line) override {
        m_Lines.push_back(text + " @" + std::to_string(line));
    }
    std::vector<std::string> m_Lines;
};

// What one compile gave.
struct CompileResult {
    std::string output;                // the controller text, line ends as written (CR LF)
    std::string text;                  // the same with LF line ends
    std::vector<std::string> messages; // error list lines with their item data ("text @line")
    std::vector<std::string> report;   // compile report lines
    int errors = 0;
    int warnings = 0;
    int parseResult = -1;
};

constexpr int kChartId = 5;
constexpr int kSubroutineId = -7;

// The strategy: every named kind once, commands of every form, a chart "Main" (id 5) and a
// subroutine "Fill" (id -7) with parameter "nLevel" (by value) and "fResult" (by reference)
// and a local "nLocal".
class ScriptEnv {
public:
    ScriptEnv();
    ~ScriptEnv();

    void AddItem(const std::string& name, NxTypeMask mask, int scopeKind = 0, int scopeId = -1);
    void AddItem(std::unique_ptr<NxLumenItem> item, int scopeKind = 0, int scopeId = -1);
    void AddCommand(const TestCommand& command, bool condition = false);

    // Compiles the script as a block of the chart (scope kind 1) or the subroutine (2).
    CompileResult Compile(const std::string& script, int scopeKind = 1);
    // Opens a scan of the script (the caller runs yylex and EndScriptCompile).
    void BeginScan(const std::string& script, int scopeKind = 1);

    ScriptTestApp app;
    RecordingStrategyDoc strategy;
    CChartDoc chart{kChartId};
    CSubroutineDoc subroutine{kSubroutineId};
    TestParameters parameters;
    ScriptTestBlock block{3, "Block 3"};
    NxDataDude& db;
    int nextId = 100;
};

} // namespace script_test
