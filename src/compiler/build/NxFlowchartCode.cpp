/*
 * Writes the code held inside one flowchart block and finds the subroutines a block calls. A
 * compiler loops over its blocks, writes the word around each one itself and calls in here for the
 * contents, passing the file and an NxFlowchartCodeScope. Success comes back as 1 and failure as
 * 0, so the caller decides whether to drop the file. The call walk and OpenCalledSubroutine work
 * as a pair: the walk yields list entries, and the second function turns an entry into a document.
 */
#include "compiler/build/NxFlowchartCode.h"

#include "charts/CSubroutineDoc.h"
#include "charts/NxActionBlock.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxScriptBlock.h"
#include "compiler/script/ScriptCompileContext.h"
#include "compiler/script/ScriptParser.h"
#include "core/LoggingProgressWindow.h"
#include "database/NxAppDatabase.h"
#include "instructions/NxInstruction.h"
#include "instructions/NxSubroutineInfo.h"
#include "platform/docview/NxDocTemplate.h"
#include "platform/text/NxTextFileWriter.h"
#include "strategy/CStrategyDoc.h"

namespace {

// Conditions after which no "LAND"/"LOR" follows: they leave no truth value of their own.
bool CombinesWithPrevious(int definitionId) {
    // 27 is also kDefinitionConditionOddCount, so the instruction counted for the closing line of
    // a condition block never gets a combining word.
    return definitionId != 26 && definitionId != 27 && definitionId != 115;
}

} // namespace

int WriteBlockInstructions(NxTextFileWriter& file, const NxInstructionBlock& block,
                           const NxFlowchartCodeScope& scope, int conditionOperator, bool stopAtFailure) {
    // Operator 0 joins with LAND and 1 with LOR; another value from 0 up still counts as a
    // condition but writes no combining word.
    const bool condition = conditionOperator >= 0;
    const int counted = condition ? kDefinitionConditionOddCount : kDefinitionActionOddCount;
    int result = 1;
    int countedInstructions = 0;
    int line = 0;
    const NxInstructionBlock::InstructionList& instructions = block.GetInstructionList();
    for (size_t index = 0; index < instructions.GetCount(); ++index) {
        const NxInstruction* instruction = instructions.GetAt(index);
        ++line;
        if (instruction->GetIdOfDefinition() == counted)
            ++countedInstructions;
        if (scope.lineNumbers)
            file.WriteFormat("\n%d LINE.NUM\n", line);
        if (!instruction->Compile(file, scope.scopeKind, scope.scopeId, block.GetId(), line,
                                  scope.progress)) {
            // Without stopAtFailure the remaining instructions are still compiled and can report
            // their own errors, while the result stays 0.
            result = 0;
            if (stopAtFailure)
                break;
        }
        if (condition && CombinesWithPrevious(instruction->GetIdOfDefinition())) {
            if (conditionOperator == 0)
                file.Write("LAND\n");
            else if (conditionOperator == 1)
                file.Write("LOR\n");
        }
    }
    // Three counted instructions give 3 % 2 = 1 and write the line; two write nothing. An
    // instruction is counted before it compiles, so a failed one counts too.
    if (countedInstructions % 2 != 0)
        file.Write(" \\\\ \n");
    return result;
}

int WriteScriptBlockCode(NxTextFileWriter& file, const NxScriptBlock& block,
                         const NxFlowchartCodeScope& scope) {
    // When the compile cannot begin there is nothing to end, so this path must not reach
    // EndScriptCompile.
    if (!BeginScriptCompile(&block, block.GetCode(), nullptr, &file, scope.scopeKind, scope.scopeId,
                            scope.progress))
        return 0;
    yyparse();
    EndScriptCompile();
    // The count is read after EndScriptCompile, which therefore has to leave it standing.
    return GetScriptErrorCount() == 0 ? 1 : 0;
}

void ForEachCalledSubroutine(const NxLumenGraphic& block, bool referencedOnly,
                             const std::function<bool(NxSubroutineInfo& entry, bool fromScript)>& visit) {
    NxAppDatabase* app = NxGetAppDatabase();
    auto* strategy = app ? dynamic_cast<CStrategyDoc*>(app->GetStrategyDoc()) : nullptr;
    if (!strategy)
        return;
    CStrategyDoc::SubroutineList& included = strategy->GetIncludedSubroutines();
    if (const auto* action = dynamic_cast<const NxActionBlock*>(&block)) {
        const NxInstructionBlock::InstructionList& instructions = action->GetInstructionList();
        for (size_t index = 0; index < instructions.GetCount(); ++index) {
            const NxInstruction* instruction = instructions.GetAt(index);
            if (!instruction->IsSubroutineCall())
                continue;
            // A call naming a subroutine that is not included is passed over without a message.
            NxSubroutineInfo* entry = included.FindByName(instruction->GetExternalInstructionName());
            if (entry && !visit(*entry, false))
                return;
        }
        return;
    }
    const auto* script = dynamic_cast<const NxScriptBlock*>(&block);
    if (!script)
        return;
    NxLumenString code = script->GetCode();
    StripScriptComments(code);
    // By index: a nested check walks the same list.
    for (size_t index = 0; index < included.GetCount(); ++index) {
        NxSubroutineInfo* entry = included.GetAt(index);
        // This filter applies to script blocks; the action branch above does not look at
        // referencedOnly.
        if (referencedOnly && entry->GetReferenceCount() == 0)
            continue;
        // A script yields a subroutine once however often it names it, while an action block
        // yields one visit per call instruction.
        if (code.FindCommandWord(entry->GetName()) >= 0 && !visit(*entry, true))
            return;
    }
}

CSubroutineDoc* OpenCalledSubroutine(const NxSubroutineInfo& entry, bool& openedHere) {
    openedHere = false;
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return nullptr;
    // A document that is already open keeps openedHere false, so the caller leaves it open.
    if (auto* open = dynamic_cast<CSubroutineDoc*>(app->FindSubroutineDocByPath(entry.GetFileName())))
        return open;
    NxDocTemplate* subroutines = app->GetSubroutineDocTemplate();
    if (!subroutines)
        return nullptr;
    auto* opened = dynamic_cast<CSubroutineDoc*>(
        subroutines->OpenDocumentFile(entry.GetFileName().WithNativeSeparators(), /*makeVisible=*/false));
    openedHere = opened != nullptr;
    return opened;
}
