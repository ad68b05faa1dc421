#pragma once
// The working half of the Find window: one walk over the flowcharts of the open strategy (every
// chart, or one chart) or of one open subroutine, block by block, that collects every place
// matching one of four searches:
//   - an operand: the uses of one strategy item as an instruction operand or a name in scripts;
//   - an instruction: the uses of one action or condition command, in instructions and scripts;
//   - missing connections: blocks with an exit that leads nowhere;
//   - empty condition blocks: condition blocks without instructions.
// Every hit is one entry of the three hit arrays (scope, block, line) and one row handed to the
// client as it is found. The walk keeps the user interface alive through the client's pump
// before every graphic and ends early when the process-wide stop flag is set.
//
// Charts that are not open are opened hidden one at a time and closed after their walk (also
// when the walk stops), so a walk never holds more than one extra chart document; documents open
// before the walk stay open.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class NxFlowchartDocument;
class NxInstruction;
class NxInstructionBlock;

class NxFindEngine {
public:
    enum SearchKind { operandSearch, instructionSearch, missingConnections, emptyConditionBlocks };

    // What the Find window's radio buttons say when a walk starts.
    struct Choices {
        SearchKind kind = operandSearch;
        bool global = false; // every chart (strategy scope only)
        bool action = true;  // an instruction search looks for an action, else a condition
    };

    // One row of the result list.
    struct Row {
        NxLumenString chart;     // document title, '*' as blanks, trailing blanks removed
        NxLumenString blockName; // CR LF pairs as one blank
        NxLumenString blockId;   // decimal
        NxLumenString command;   // the command name, "Line #n" or " "
    };

    // The window the engine works for.
    class Client {
    public:
        virtual ~Client() = default;
        virtual Choices ReadChoices() const = 0;
        // Read again for every script block of a command search: the button may change while the
        // walk runs.
        virtual bool IsActionChecked() const = 0;
        // Lets waiting user input through; called before every graphic, never inside a scan.
        virtual void PumpMessages() {}
        // A hit was recorded as entry index of the hit arrays.
        virtual void OnHit(int /*index*/, const Row& /*row*/) {}
    };

    // scopeKind: 1 the strategy's charts, 2 one subroutine.
    NxFindEngine(Client& client, int scopeKind) : m_client(client), m_nScopeKind(scopeKind) {}

    // One walk. scopeId: -1 Global, else the chart id (scope kind 1) or the subroutine id
    // (scope kind 2); targetId the wanted item's id (operand search) or definition's id
    // (instruction search); targetMask the kinds a matching operand must have. Returns the number
    // of hits, -1 when the walk was stopped. The hit arrays are the caller's to empty before.
    int SearchCharts(int scopeId, int targetId, const NxTypeMask& targetMask);

    // ---- Match routines (one block or instruction; each records its hits) ----
    int MatchOperand(const NxInstruction& instruction, int itemId, const NxTypeMask& mask, int instructionIndex,
                     const NxInstructionBlock& block, int scopeId);
    int MatchInstruction(const NxInstruction& instruction, int definitionId, const NxInstructionBlock& block,
                         int instructionIndex, int scopeId);
    void FindOperandInScript(int itemId, const NxTypeMask& mask, const NxInstructionBlock& block, int scopeId);
    int MatchCommandInScript(int definitionId, const NxInstructionBlock& block, int scopeId);
    int MatchMissingConnection(const NxInstructionBlock& block, int scopeId);
    int MatchEmptyConditionBlock(const NxInstructionBlock& block, int scopeId);

    // ---- The process-wide stop flag: 0 run, 1 stop requested ----
    static void ClearStop() { StopFlag() = 0; }
    static void RequestStop() { StopFlag() = 1; }
    static bool IsStopRequested() { return StopFlag() != 0; }

    // The hits of the last walk: element i of each array describes hit i. Lines: the instruction
    // index (from 0), the script line (from 1), or 0 for a block hit.
    std::vector<int> m_arrHitScopeIds;
    std::vector<int> m_arrHitBlockIds;
    std::vector<int> m_arrHitLines;

private:
    static std::atomic<int16_t>& StopFlag();
    // Walks the graphics of one chart or the subroutine; false when the walk was stopped.
    bool SearchGraphics(int scopeId, int targetId, const NxTypeMask& targetMask);
    void SearchBlock(const NxInstructionBlock& block, int scopeId, int targetId, const NxTypeMask& targetMask);
    void RecordHit(int scopeId, const NxInstructionBlock& block, int line, const NxLumenString& command);

    static constexpr int kNoScope = -2147483647 - 1;

    Client& m_client;
    int m_nScopeKind;
    Choices m_choices;
    // The cleaned title of the document of the scope last recorded.
    int m_nTitleScope = kNoScope;
    NxLumenString m_strTitle;
    // The tokens the scripts of the scope being walked gave the wanted spellings: each spelling
    // is looked up once a scope, not once a script.
    std::map<std::string, int, std::less<>> m_scriptTokens;
};

// A document title as find results and reports show it: '*' as blanks, trailing blanks removed.
NxLumenString CleanDocumentTitle(const NxLumenString& title);
