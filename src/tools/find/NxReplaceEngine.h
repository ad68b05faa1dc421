#pragma once
// The working half of the Find and Replace window. It walks the strategy's charts (or one chart,
// or one subroutine) from hit to hit: every Find Next continues after the previous hit, blocks
// from the topmost to the bottom one, instructions in list order and script text token by token.
// The walk's position lives only in the walk state below and in each script block's find
// position, never on the stack between calls. At the end of a chart or of the strategy it asks
// whether to start again (only when the caller lets it ask) or says "Object Not Found.".
//
// Replacing: an operand's item by another (instructions and script names, with the reference
// counts moved item by item), every hit at once (Replace All), and tag names by substrings.
// Showing a hit in a block editor and replacing the one shown are the window's work.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"

#include <vector>

class NxFlowchartDocument;
class NxInstruction;
class NxInstructionBlock;
class NxInstructionDefinition;
class NxLumenGraphic;
class NxScriptBlock;

class NxReplaceEngine {
public:
    enum Mode { operandMode = 0, instructionMode = 1, tagMode = 2 };

    // The window the engine works for.
    class Client {
    public:
        virtual ~Client() = default;
        // Whether an instruction search looks for an action (else a condition).
        virtual bool IsActionChecked() const = 0;
        // Around every message box of the engine: the window to the bottom of the window order
        // and back to the top.
        virtual void LowerWindow() {}
        virtual void RaiseWindow() {}
        // A script block without a hit: an open script editor showing a hit closes with OK.
        virtual void CloseScriptEditor() {}
        // Around the reference rebuild after a tag rename.
        virtual void HideWindow() {}
        virtual void ShowWindow() {}
    };

    // What replacing the operands of one instruction did.
    struct OperandReplacement {
        int replaced = 0;
        // The first operand whose command does not accept the replacement's kind (-1: none).
        int unsuitable = -1;
    };

    // scopeKind 1: the strategy's charts; 2: the subroutine scopeId.
    NxReplaceEngine(Client& client, int scopeKind, int scopeId);

    // ---- Walking ----
    // One step: scopeId -1 (Global) or the chart or subroutine id; targetId the item id
    // (operand mode) or definition id (instruction mode); mask the item's kind (operand mode).
    // 1 on a hit (the walk state holds it).
    int SearchNext(int scopeId, int targetId, const NxTypeMask& mask, bool askWrap);
    // The next search starts at the top of the chart and a new pass (the criteria changed).
    void RestartWalk();
    // Forgets the walk entirely: the next search starts at the first chart, at the first
    // instruction of every block and at the start of every script.
    void ResetWalk();

    // ---- Matching (each records its hit) ----
    int MatchOperand(const NxInstruction& instruction, const NxTypeMask& mask, int itemId, int line,
                     const NxInstructionBlock& block, int scopeId);
    int MatchInstruction(const NxInstruction& instruction, int definitionId, int line,
                         const NxInstructionBlock& block, int scopeId);
    int MatchOperandInScript(NxScriptBlock& block, const NxTypeMask& mask, int itemId, int scopeId);
    int MatchCommandInScript(NxScriptBlock& block, int definitionId, int scopeId);

    // ---- Replacing ----
    // Replaces the item (findId, findMask) by the replacement in the operands of the block's
    // instruction at index, moving the references and storing the block after each operand.
    // An operand whose command does not accept the replacement's kind stops the replacement
    // when stopAtUnsuitable is set, else it is left as it is and noted.
    OperandReplacement ReplaceOperands(NxInstructionBlock& block, int index, int findId, const NxTypeMask& findMask,
                                       int replacementId, const NxTypeMask& replacementMask, bool stopAtUnsuitable);
    // Every hit of the operand search from the first chart of the scope on (Global: the first
    // chart of the strategy), replaced without showing; charts opened for it are saved and
    // closed when the walk leaves them. Answers whether an operand was left unchanged (the
    // message then has been shown).
    bool ReplaceAll(int scopeId, int findId, const NxTypeMask& findMask, int replacementId,
                    const NxTypeMask& replacementMask, const NxLumenString& oldName, const NxLumenString& newName);
    // Renames the strategy's tags that contain the search text; refused names are named to the
    // user and the reference counts are rebuilt. A replacement with a character no name may hold
    // renames nothing: the user is told why (false).
    bool ReplaceTagNames(const NxLumenString& search, const NxLumenString& replacement);
    // Whether every character of the text may stand in a name (letters, digits, '_').
    static bool IsNamePart(const NxLumenString& text);

    // The old item's reference leaves the block's chart (or subroutine), the new one's joins.
    static void MoveReference(const NxInstructionBlock& block, int oldId, const NxTypeMask& oldMask, int newId,
                              const NxTypeMask& newMask);
    // Stores the block, refreshes the document's working copy when the block is selected and
    // marks the document modified and in need of a compile.
    static void CommitBlock(const NxInstructionBlock& block);
    // The stored script text with the name that ends at the hit (an offset in the text with
    // CR LF as LF, on the 1-based line) replaced; a star before it stays.
    static void ReplaceNameInScript(NxLumenString& code, int endOffset, int line, size_t oldLength,
                                    const NxLumenString& newName);
    // The message naming the tags that kept their names.
    static NxLumenString TagFailureMessage(const std::vector<NxLumenString>& failures);

    // ---- The walk state ----
    int m_nScopeKind;
    int m_IdOfScope;
    int m_IdOfHitScope = -1;
    int m_IdOfHitBlock = -1;
    int m_nHitPosition = -1; // instruction index, or the end offset of a script hit
    int m_nHitLine = 0;      // a script hit's 1-based line and the column after it
    int m_nHitColumn = 0;
    int m_bWalkingCharts = 0;
    int m_bHitValid = 0;
    int m_bResumeInScope = 0;
    int m_bFoundInPass = 0;
    int m_nMode = operandMode;

private:
    // The graphics walk of one chart or the subroutine from the resume block (or the topmost);
    // 1 on a hit.
    int WalkGraphics(int graphicScope, int scopeId, int targetId, const NxTypeMask& mask);
    int SearchBlock(NxInstructionBlock& block, int scopeId, int targetId, const NxTypeMask& mask);
    void RecordHit(int scopeId, int blockId, int position);
    int Ask(int textId, unsigned buttons);
    // Scans the block's script (begun by the caller) from after its find position to the first
    // token names(token, text) accepts: records it as the hit and moves the position past it;
    // 1 on a hit. Ends the scan either way.
    template <typename Names>
    int StepToScriptToken(NxScriptBlock& block, int scopeId, Names names);
    int GraphicScope() const;

    Client& m_client;
};
