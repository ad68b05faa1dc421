// The subroutine compiler (a subroutine definition around one word per block) and the check of
// the subroutine calls a chart's call reaches.

#include "compiler/build/NxSubroutineCompile.h"

#include "charts/CSubroutineDoc.h"
#include "charts/NxActionBlock.h"
#include "charts/NxBlockTable.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxContinueBlock.h"
#include "charts/NxScriptBlock.h"
#include "compiler/build/NxFlowchartCode.h"
#include "core/LoggingProgressWindow.h"
#include "core/MessageService.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "instructions/NxSubOperandDescription.h"
#include "instructions/NxSubroutineInfo.h"
#include "language/NxNullObjectName.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNoCase.h"
#include "platform/text/NxTextFileWriter.h"
#include "strategy/CStrategyDoc.h"

#include <algorithm>

namespace words = NxTypeMaskWords;

namespace {

constexpr int kStringCannotOpenRunFile = 2806;
// Calls deeper than this are refused.
constexpr int kMaxCallDepth = 16;

// The kinds of the local declarations, in the order they are written (fourth kind word).
constexpr uint32_t kLocalDeclarationKinds[] = {
    words::kNumericVariables, words::kStringVariable, words::kCommunicationHandle, words::kPointer,
    words::kNumericTables,    words::kStringTable,    words::kPointerTable};

// Null when there is no application database or no open strategy document; callers have to test
// it.
CStrategyDoc* OpenStrategy() {
    NxAppDatabase* app = NxGetAppDatabase();
    return app ? dynamic_cast<CStrategyDoc*>(app->GetStrategyDoc()) : nullptr;
}

// With short names in use, another included subroutine whose short name equals this one's
// would be the same controller word: a message names both, and the answer is false.
bool CheckShortNameUnique(CStrategyDoc& strategy, const NxFileName& path) {
    NxSubroutineInfo own;
    // The entry is looked up by file path. Without short names, or for a subroutine the strategy
    // does not include, there is nothing to compare.
    if (!strategy.GetUseShortSubroutineNames() || !strategy.FindIncludedSubroutine(path, &own))
        return true;
    const NxLumenString shortName = own.GetShortName();
    CStrategyDoc::SubroutineList& included = strategy.GetIncludedSubroutines();
    for (size_t index = 0; index < included.GetCount(); ++index) {
        const NxSubroutineInfo& other = *included.GetAt(index);
        // The list contains the subroutine itself, so the entry with the same name, ignoring case,
        // is skipped. Short names are compared with their own operator, not through
        // NxEqualsNoCase.
        if (NxEqualsNoCase(other.GetName(), own.GetName()) || other.GetShortName() != shortName)
            continue;
        // Our own text: two names whose short names collide cannot both be compiled.
        NxMessageBox(NxFormat("Compile error: The subroutines \"%s\" and \"%s\" have the same short name "
                              "\"%s\".\nRename one of them.",
                              own.GetName().c_str(), other.GetName().c_str(), shortName.c_str()),
                     MB_OK | MB_ICONSTOP);
        // The first collision ends the check, so one message appears even when several subroutines
        // share the short name.
        return false;
    }
    return true;
}

} // namespace

// Writes the header and parameter kinds, the local declarations, one word per block, and last the
// CODE section with the parameter copies and the list of block words. A failure in a block or in
// closing the file returns 0 before the document is touched.
int CompileSubroutineDocument(CSubroutineDoc& document, LoggingProgressWindow* progress) {
    const int32_t subroutineId = document.GetId();
    CStrategyDoc* strategy = OpenStrategy();
    // Checked before the file is opened, so a name collision leaves no half-written output to
    // discard.
    if (strategy && !CheckShortNameUnique(*strategy, document.GetPathName()))
        return 0;
    const NxLumenString codeName = document.GetCodeName();
    // With an open strategy the code goes to the strategy folder under the subroutine's name;
    // otherwise it takes the document's own path. RenameExtension then turns either into an .isc
    // path.
    NxFileName path = strategy ? NxFileName(strategy->GetStrategyFolder() + document.GetSubroutineName())
                               : document.GetPathName();
    path.RenameExtension(".isc");

    // The file is written only when the writer is closed: a failed compile discards it and the
    // previous file stays whole.
    NxTextFileWriter file;
    if (!file.Open(path.ToNativePath(), NxTextFileWriter::Intermediate)) {
        NxMessageBox(NxFormat(NxStrings::Get(kStringCannotOpenRunFile).c_str(), path.c_str()), MB_OK);
        return 0;
    }

    // With short names codeName differs from the subroutine's name, so the heading shows both; the
    // words below use codeName throughout.
    if (strategy && strategy->GetUseShortSubroutineNames())
        file.WriteFormat("\n\\   ++++++++++ SUB name=\"%s\" Short name=\"%s\" ++++++++++\n\n",
                         document.GetSubroutineName().c_str(), codeName.c_str());
    else
        file.WriteFormat("\n\\   ++++++++++ SUB name=\"%s\" ++++++++++\n\n", codeName.c_str());
    file.WriteFormat("0 SUBR &%s\n", codeName.c_str());

    // The parameter kinds, last parameter first, the status result left out.
    file.Write("SUB.CODE ");
    const CSubroutineDoc::ParameterList& parameters = document.GetParameters();
    // The index is unsigned, so it is tested before it is lowered: three parameters give 2, 1, 0,
    // and an empty list never enters the body.
    for (size_t index = parameters.GetCount(); index-- > 0;) {
        const NxSubOperandDescription& parameter = *parameters.GetAt(index);
        if (parameter.GetSubResult())
            continue;
        NxLumenString name;
        NxLumenString sign;
        GetNullObjectName(parameter.GetTypeMask(), name, sign);
        file.WriteFormat("%s ", name.c_str());
    }
    file.WriteFormat("&%s\n", codeName.c_str());

    NxDataDude& database = NxGetAppDatabase()->GetDataDude();
    for (uint32_t kind : kLocalDeclarationKinds)
        if (!database.WriteItemsCode(file, /*pass=*/7, NxTypeMask(0, 0, 0, kind, 0), NxScopeSubroutine,
                                     subroutineId))
            break;
    file.Write("\n");

    int count = 0;
    std::unique_ptr<BlockTableEntry[]> table;
    // A failed table build leaves result 0, which skips the block loop and reaches the return
    // below it.
    int result = BuildBlockTable(count, table, codeName, NxScopeSubroutine, subroutineId, progress);
    NxFlowchartCodeScope scope;
    scope.scopeKind = NxScopeSubroutine;
    scope.scopeId = subroutineId;
    // Line marks are written for full debugging alone; without an open strategy they are left out.
    scope.lineNumbers = strategy && strategy->GetDebugLevel() == CStrategyDoc::FullDebug;
    scope.progress = progress;
    // A block that fails sets result to 0 and ends the loop, so later blocks are not compiled.
    for (int index = 0; result && index < count; ++index) {
        const BlockTableEntry& entry = table[index];
        NxDataDude::GraphicCopy block;
        database.FindGraphicById(block, entry.blockId, NxScopeSubroutine, subroutineId);
        if (const auto* condition = dynamic_cast<const NxConditionBlock*>(block.get())) {
            // The starting value is neutral for the operator, because each combining word follows
            // its instruction. Two conditions a and b under operator 0 give TRUE a LAND b LAND,
            // and under operator 1 FALSE a LOR b LOR.
            if (condition->GetOperatorType() == 0)
                file.WriteFormat(": &%s.%d\nTRUE\n", codeName.c_str(), entry.blockId);
            else if (condition->GetOperatorType() == 1)
                file.WriteFormat(": &%s.%d\nFALSE\n", codeName.c_str(), entry.blockId);
            result = WriteBlockInstructions(file, *condition, scope, condition->GetOperatorType(),
                                            /*stopAtFailure=*/true);
            // The combined truth value picks the exit: exits 3 and 7 give "IF 3 JUMP ELSE 7 JUMP
            // THEN ;", so the first exit is the one taken when the condition holds.
            file.WriteFormat("IF %d JUMP ELSE ", entry.firstExit);
            file.WriteFormat("%d JUMP THEN ;\n", entry.secondExit);
        } else if (const auto* action = dynamic_cast<const NxActionBlock*>(block.get())) {
            file.WriteFormat(": &%s.%d\n", codeName.c_str(), entry.blockId);
            result = WriteBlockInstructions(file, *action, scope, /*conditionOperator=*/-1,
                                            /*stopAtFailure=*/true);
            file.WriteFormat("%d JUMP ;\n", entry.firstExit);
        } else if (const auto* script = dynamic_cast<const NxScriptBlock*>(block.get())) {
            file.WriteFormat(": &%s.%d\n", codeName.c_str(), entry.blockId);
            result = WriteScriptBlockCode(file, *script, scope);
            file.WriteFormat("%d JUMP ;\n", entry.firstExit);
        } else if (dynamic_cast<const NxContinueBlock*>(block.get())) {
            // A continue block has no instructions, but it still needs a word because the list
            // after DUMMY names it like the others.
            file.WriteFormat(": &%s.%d\n", codeName.c_str(), entry.blockId);
            file.WriteFormat("%d JUMP ;\n", entry.firstExit);
        }
        // The copy is released before messages are pumped, so it is not held while their handlers
        // run.
        block.reset();
        if (progress)
            progress->PumpMessages();
    }
    if (!result)
        return 0; // the writer is dropped: the previous code file stays

    file.Write("\nCODE\n");
    // By-value parameters are copied into their local variables; the others are used in place.
    const int parameterCount = static_cast<int>(parameters.GetCount());
    for (int position = 0; position < parameterCount; ++position) {
        const NxSubOperandDescription& parameter = *parameters.GetAt(static_cast<size_t>(position));
        // Slots count down as positions go up: with four parameters positions 0, 1 and 2 get slots
        // 2, 1 and 0. The last position would get -1, so the numbering relies on the last entry
        // not being a by-value parameter.
        const int slot = parameterCount - position - 2;
        // The kind word has to equal one literal kind exactly. A word that combines several kinds
        // matches none of these tests and gets no copy.
        const uint32_t kind = parameter.GetTypeMask().GetWord(3);
        if (kind == words::kInteger32Literal || kind == words::kFloatLiteral ||
            kind == words::kInteger64Literal)
            file.WriteFormat("%d PARAM @@ ^%s @! \n", slot, parameter.GetOperandPseudoName().c_str());
        else if (kind == words::kStringLiteral)
            file.WriteFormat("%d PARAM *%s $MOVE \n", slot, parameter.GetOperandPseudoName().c_str());
    }
    file.Write("\nDUMMY\n");
    // The block words are listed in table order, the same order in which they were defined above.
    for (int index = 0; index < count; ++index)
        file.WriteFormat("&%s.%d\n", codeName.c_str(), table[index].blockId);
    file.Write("ENDCODE\n");
    // Closing is what puts the file in place. If it fails, the document keeps its needs-compile
    // state because the lines below are not reached.
    if (!file.Close())
        return 0;

    // The flag is cleared before saving so that the saved document already carries the new state.
    document.ClearNeedsToBeCompiled();
    document.SetModifiedFlag(1);
    document.OnSaveDocument(NxFileName());
    return 1;
}

// Walks depth first through the called subroutines, with names as the stack of the current calling
// sequence. On return names holds what it held on entry, whatever the result.
int CheckSubroutineCallDepth(CSubroutineDoc& document, std::vector<NxLumenString>& names, int depth) {
    const int32_t subroutineId = document.GetId();
    // A subroutine that calls nothing answers its own depth.
    int result = depth;
    int count = 0;
    std::unique_ptr<BlockTableEntry[]> table;
    // When the table cannot be built the subroutine counts as one without calls. This return comes
    // before the push, so names needs no cleanup.
    if (!BuildBlockTable(count, table, document.PlainTitle(), NxScopeSubroutine, subroutineId, nullptr))
        return depth;
    const NxLumenString title = document.GetSubroutineName();
    // Pushed before the walk, so a subroutine that calls itself is found as recursion too.
    names.push_back(title);
    NxDataDude& database = NxGetAppDatabase()->GetDataDude();
    // A refusal ends the inner walk through its false answer and this loop through the -1; both
    // are needed to stop.
    for (int index = 0; index < count && result != -1; ++index) {
        NxDataDude::GraphicCopy block;
        database.FindGraphicById(block, table[index].blockId, NxScopeSubroutine, subroutineId);
        if (!block)
            continue;
        ForEachCalledSubroutine(
            *block, /*referencedOnly=*/false, [&](NxSubroutineInfo& entry, bool fromScript) {
                const NxLumenString& callee = entry.GetName();
                const uint32_t icon = fromScript ? MB_ICONSTOP : MB_ICONEXCLAMATION;
                // The callee is compared with the whole calling sequence, not just its direct
                // caller, so A calling B calling A is caught at the second A.
                const bool recursion =
                    std::any_of(names.begin(), names.end(),
                                [&](const NxLumenString& name) { return NxEqualsNoCase(name, callee); });
                // Tells the user why the call is refused and ends the walk with -1.
                auto refuse = [&](const char* format) {
                    NxMessageBox(NxFormat(format, title.c_str(), callee.c_str()), MB_OK | icon);
                    result = -1;
                    return false;
                };
                if (recursion)
                    return refuse("Zel Control does not support subroutine recursion.\n\nThe subroutine %s "
                                  "is attempting to call %s which is already in the calling sequence.");
                // From depth 15 a call to depth 16 is still accepted; from depth 16 the sum is 17
                // and the call is refused.
                if (depth + 1 > kMaxCallDepth)
                    return refuse("Maximum Call Depth Reached!\n\nThe subroutine %s is attempting to call %s "
                                  "which exceeds the maximum nested subroutine call depth of 16.");
                bool openedHere = false;
                CSubroutineDoc* called = OpenCalledSubroutine(entry, openedHere);
                // A callee that cannot be opened is passed over and the walk goes on with the next
                // call.
                if (!called)
                    return true;
                const int nested = CheckSubroutineCallDepth(*called, names, depth + 1);
                // Closed before the nested result is examined, so a document opened here is also
                // closed after a refusal further down.
                if (openedHere)
                    called->OnCloseDocument();
                // The nested call has already shown its message, so the -1 is handed up without
                // another one.
                if (nested == -1) {
                    result = -1;
                    return false;
                }
                // Keeps the deepest branch: at depth 1, callees that reach 2 and 4 give max(max(1,
                // 2), 4) = 4.
                result = std::max(result, nested);
                return true;
            });
    }
    // Reached after a refusal as well, since the loop ends by its condition and not by a return.
    names.pop_back();
    return result;
}
