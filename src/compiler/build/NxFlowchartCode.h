#pragma once
// What the chart and subroutine compilers share: the code of an instruction block's
// instructions, the code of a script block, and the subroutine calls a block makes.

#include "core/NxLumenString.h"

#include <functional>

class CSubroutineDoc;
class LoggingProgressWindow;
class NxInstructionBlock;
class NxLumenGraphic;
class NxScriptBlock;
class NxSubroutineInfo;
class NxTextFileWriter;

// Where a block's code goes and how it is written.
struct NxFlowchartCodeScope {
    int scopeKind = 1;
    int scopeId = -1;
    // "LINE.NUM" marks before each instruction.
    bool lineNumbers = true;
    LoggingProgressWindow* progress = nullptr;
};

// Instruction definitions the block writer tests by number.
enum : int {
    kDefinitionConditionOddCount = 27,
    kDefinitionActionOddCount = 159,
};

// Writes the instructions of the block in list order (line marks, each instruction's code, for
// a condition block "LAND"/"LOR" after it), then the line " \\ " when an odd number of them
// had the counted definition. conditionOperator is -1 for an action block, else the condition
// block's operator. With stopAtFailure the loop ends at the first instruction that fails. 1
// when every instruction written succeeded.
int WriteBlockInstructions(NxTextFileWriter& file, const NxInstructionBlock& block,
                           const NxFlowchartCodeScope& scope, int conditionOperator, bool stopAtFailure);

// Compiles the script block's code into the file; 1 when the script compiler reported no error.
int WriteScriptBlockCode(NxTextFileWriter& file, const NxScriptBlock& block,
                         const NxFlowchartCodeScope& scope);

// Calls visit with every included subroutine of the open strategy that the block calls: for an
// action block each call instruction naming an included subroutine, for a script block each
// included subroutine (in list order) named as a command word outside comments, only those
// referenced somewhere when referencedOnly is set. fromScript tells where the call was found.
// visit answers false to stop the walk.
void ForEachCalledSubroutine(const NxLumenGraphic& block, bool referencedOnly,
                             const std::function<bool(NxSubroutineInfo& entry, bool fromScript)>& visit);

// The open subroutine document of the included entry's file, or that file opened without a
// window (openedHere 1: the caller closes it); null when it cannot be opened.
CSubroutineDoc* OpenCalledSubroutine(const NxSubroutineInfo& entry, bool& openedHere);
