/*
 * Steps through matches one at a time and replaces what a step found. SearchNext picks the chart
 * or subroutine, WalkGraphics goes through its graphics from the last to the first, SearchBlock
 * through one block, and a match ends in RecordHit. The scope, block and position kept there tell
 * the next SearchNext where to resume and ReplaceAll what to edit, so a replacement has to follow
 * its search. Edited blocks are put back through CommitBlock, and MoveReference keeps the items'
 * reference records in step. ReplaceTagNames works without this walk and changes item names in the
 * database.
 */
#include "tools/find/NxReplaceEngine.h"

#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxActionBlock.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxScriptBlock.h"
#include "compiler/script/ScriptCompileContext.h"
#include "compiler/script/ScriptScanner.h"
#include "core/MessageService.h"
#include "core/NxLumenGraphicList.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "definitions/NxAppDefinitions.h"
#include "definitions/NxDefinitionLists.h"
#include "instructions/NxAction.h"
#include "instructions/NxInstruction.h"
#include "instructions/NxOperandSpecifier.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"
#include "strategy/CStrategyDoc.h"
#include "strategy/NxReferenceCounting.h"
#include "tools/find/NxFindScopeDocument.h"
#include "tools/find/NxScriptFindTokens.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

namespace words = NxTypeMaskWords;

constexpr int kObjectNotFound = 388;
constexpr int kEndOfChart = 389;
constexpr int kEndOfStrategy = 390;
constexpr int kSomeNotReplaced = 2657;
constexpr int kNotANamePart = 5054;
const NxTypeMask kCharts(0, words::kChart, 0, 0, 0);
// Every kind: a name token matches by its name alone.
const NxTypeMask kAnyKind(~0u, ~0u, ~0u, ~0u, ~0u);

const NxInstructionDefinition* FindCommand(int definitionId, bool action) {
    NxAppDefinitions* definitions = NxGetAppDefinitions();
    if (!definitions)
        return nullptr;
    NxDefinitionLists& lists = definitions->GetDefinitionLists();
    if (action)
        return lists.m_Actions.FindById(definitionId);
    return lists.m_Conditions.FindById(definitionId);
}

// The kinds the command's operand at the position accepts; every kind without a command.
NxTypeMask AllowedKinds(const NxInstruction& instruction, size_t position) {
    const bool action = dynamic_cast<const NxAction*>(&instruction) != nullptr;
    const NxInstructionDefinition* definition = FindCommand(instruction.GetIdOfDefinition(), action);
    if (!definition)
        return kAnyKind;
    const auto& operands = definition->GetOperands();
    // An operand beyond the definition's list gets a default mask: only a missing command lifts
    // the restriction.
    if (position >= operands.GetCount())
        return NxTypeMask();
    return operands.GetAt(position)->GetTypeMask();
}

} // namespace

NxReplaceEngine::NxReplaceEngine(Client& client, int scopeKind, int scopeId)
    : m_nScopeKind(scopeKind), m_IdOfScope(scopeId), m_client(client) {}

int NxReplaceEngine::GraphicScope() const {
    return m_nScopeKind == 2 ? NxScopeSubroutine : NxScopeChart;
}

void NxReplaceEngine::RestartWalk() {
    m_bResumeInScope = 0;
    m_bFoundInPass = 0;
}

// Position -1 goes with the cleared hit, so that the next walk begins at the last graphic, and a
// global one at the first chart.
void NxReplaceEngine::ResetWalk() {
    RestartWalk();
    m_bWalkingCharts = 0;
    m_bHitValid = 0;
    m_nHitPosition = -1;
}

int NxReplaceEngine::Ask(int textId, unsigned buttons) {
    m_client.LowerWindow();
    const int answer = NxMessageBox(NxStrings::Get(textId), buttons);
    m_client.RaiseWindow();
    return answer;
}

// ---- The walk ----

int NxReplaceEngine::SearchNext(int scopeId, int targetId, const NxTypeMask& mask, bool askWrap) {
    // Goes to the next match after the recorded hit and returns 1, or returns 0 once the scope is
    // used up and no new round is wanted. The first part serves a single scope, the second runs
    // through the strategy's charts.
    NxLumenApp* app = NxGetApp();
    if (!app)
        return 0;
    if (scopeId != -1 || m_nScopeKind == 2) {
        NxFlowchartDocument* openedHere = nullptr;
        OpenFindScopeDocument(m_nScopeKind, scopeId, openedHere);
        int found = 0;
        for (;;) {
            found = WalkGraphics(GraphicScope(), scopeId, targetId, mask);
            if (found)
                break;
            bool again = false;
            // A failed walk that began afresh has seen the whole scope, so the object is not
            // there. One that resumed has merely reached the end after an earlier hit, and askWrap
            // decides whether to offer another round.
            if (!m_bResumeInScope)
                Ask(kObjectNotFound, MB_OK);
            else if (askWrap)
                again = Ask(kEndOfChart, MB_YESNO) == IDYES;
            // With the flag cleared a new round starts from the last graphic; if that one fails
            // too, it ends in the not-found message, so the loop runs at most twice.
            m_bResumeInScope = 0;
            if (!again)
                break;
        }
        if (openedHere)
            openedHere->OnCloseDocument();
        return found;
    }

    NxDataDude& database = app->GetDataDude();
    std::unique_ptr<NxLumenItem> chart;
    if (!m_bWalkingCharts) {
        database.GetFirstItem(chart, kCharts, NxScopeStrategy, -1, /*typeTest=*/0);
        m_bWalkingCharts = chart ? 1 : 0;
    } else {
        database.FindItemById(chart, m_IdOfHitScope, kCharts, NxScopeStrategy, -1);
    }
    for (;;) {
        while (chart) {
            const int chartId = chart->GetId();
            NxFlowchartDocument* openedHere = nullptr;
            OpenFindScopeDocument(m_nScopeKind, chartId, openedHere);
            const int found = WalkGraphics(NxScopeChart, chartId, targetId, mask);
            // The next chart has to start from its own last graphic, not from the hit block of the
            // chart just finished.
            if (!found)
                m_bResumeInScope = 0;
            if (openedHere)
                openedHere->OnCloseDocument();
            if (found)
                return 1;
            database.GetItemAfter(chart, chartId, kCharts, NxScopeStrategy, -1, /*typeTest=*/0);
        }
        m_bWalkingCharts = 0;
        bool again = false;
        // m_bFoundInPass covers the whole pass over the charts, which m_bResumeInScope cannot, as
        // it is cleared whenever a chart gives no further hit.
        if (!m_bFoundInPass)
            Ask(kObjectNotFound, MB_OK);
        else if (askWrap)
            again = Ask(kEndOfStrategy, MB_YESNO) == IDYES;
        m_bFoundInPass = 0;
        if (!again)
            return 0;
        database.GetFirstItem(chart, kCharts, NxScopeStrategy, -1, /*typeTest=*/0);
        m_bWalkingCharts = chart ? 1 : 0;
    }
}

int NxReplaceEngine::WalkGraphics(int graphicScope, int scopeId, int targetId, const NxTypeMask& mask) {
    NxDataDude& database = NxGetApp()->GetDataDude();
    NxDataDude::GraphicCopy graphic;
    // The hit block itself is visited again because it may hold more matches behind the recorded
    // position.
    if (m_bResumeInScope)
        database.FindGraphicById(graphic, m_IdOfHitBlock, graphicScope, scopeId);
    else
        database.GetLastGraphic(graphic, graphicScope, scopeId);
    while (graphic) {
        if (auto* block = dynamic_cast<NxInstructionBlock*>(graphic.get()))
            if (SearchBlock(*block, scopeId, targetId, mask))
                return 1;
        const int id = graphic->GetId();
        database.GetGraphicBefore(graphic, id, graphicScope, scopeId);
    }
    return 0;
}

int NxReplaceEngine::SearchBlock(NxInstructionBlock& block, int scopeId, int targetId, const NxTypeMask& mask) {
    if (auto* script = dynamic_cast<NxScriptBlock*>(&block)) {
        // A block reached afresh is read from its start, since its stored find position may come
        // from an earlier walk. After a hit in this block the position is kept.
        if (!m_bHitValid)
            script->SetFindPosition(0);
        const int found = m_nMode == operandMode ? MatchOperandInScript(*script, mask, targetId, scopeId)
                                                 : MatchCommandInScript(*script, targetId, scopeId);
        if (found)
            return 1;
        m_bHitValid = 0;
        m_client.CloseScriptEditor();
        return 0;
    }
    const bool operand = m_nMode == operandMode;
    if (!operand) {
        const bool wanted = m_client.IsActionChecked() ? dynamic_cast<NxActionBlock*>(&block) != nullptr
                                                       : dynamic_cast<NxConditionBlock*>(&block) != nullptr;
        // The button may have changed since the last step, so even the block of the last hit can
        // be unwanted now, and its position must not carry over to the next block.
        if (!wanted) {
            m_bHitValid = 0;
            return 0;
        }
    }
    const auto& instructions = block.GetInstructionList();
    // After a hit on instruction 2 the search goes on with 3, so further operands of instruction 2
    // are not reported separately.
    const size_t first = m_bHitValid ? static_cast<size_t>(m_nHitPosition + 1) : 0;
    for (size_t i = first; i < instructions.GetCount(); ++i) {
        const NxInstruction& instruction = *instructions.GetAt(i);
        const int line = static_cast<int>(i);
        const int found = operand ? MatchOperand(instruction, mask, targetId, line, block, scopeId)
                                  : MatchInstruction(instruction, targetId, line, block, scopeId);
        if (found)
            return 1;
    }
    m_bHitValid = 0;
    return 0;
}

// The position is an instruction index for an ordinary block, but for a script the number of
// characters scanned up to the token's end. The three flags are set together and cleared at
// different times: m_bHitValid when a block is used up, m_bResumeInScope with its scope,
// m_bFoundInPass with the pass over the charts.
void NxReplaceEngine::RecordHit(int scopeId, int blockId, int position) {
    m_IdOfHitScope = scopeId;
    m_IdOfHitBlock = blockId;
    m_nHitPosition = position;
    m_bHitValid = 1;
    m_bResumeInScope = 1;
    m_bFoundInPass = 1;
}

// ---- Matching ----

int NxReplaceEngine::MatchOperand(const NxInstruction& instruction, const NxTypeMask& mask, int itemId, int line,
                                  const NxInstructionBlock& block, int scopeId) {
    // The masks must be equal, the same test as in ReplaceOperands, so an instruction found here
    // has an operand for it to work on.
    const auto& operands = instruction.GetOperandList();
    for (size_t i = 0; i < operands.GetCount(); ++i) {
        const NxOperandSpecifier& operand = *operands.GetAt(i);
        if (operand.GetOperandId() == itemId && operand.GetTypeMask() == mask) {
            RecordHit(scopeId, block.GetId(), line);
            return 1;
        }
    }
    return 0;
}

int NxReplaceEngine::MatchInstruction(const NxInstruction& instruction, int definitionId, int line,
                                      const NxInstructionBlock& block, int scopeId) {
    if (instruction.GetIdOfDefinition() != definitionId)
        return 0;
    RecordHit(scopeId, block.GetId(), line);
    return 1;
}

template <typename Names>
int NxReplaceEngine::StepToScriptToken(NxScriptBlock& block, int scopeId, Names names) {
    // Each step scans the script from the start and skips tokens that end at or before the stored
    // find position. With the position at 20, a token ending at 20 is passed over and one ending
    // at 27 is tested.
    int end = -1;
    for (int token; (token = yylex()) > 0;) {
        const auto offset = static_cast<int>(GetScriptCharactersScanned());
        if (offset <= block.GetFindPosition())
            continue;
        const ScriptTokenLocation& location = GetScriptTokenLocation();
        if (names(token, location.text)) {
            end = offset;
            m_nHitLine = location.line;
            m_nHitColumn = location.column;
            break;
        }
    }
    EndScriptCompile();
    if (end < 0)
        return 0;
    RecordHit(scopeId, block.GetId(), end);
    // The next step goes on after this token, also when the hit is not shown.
    block.SetFindPosition(end);
    NxFlowchartDocument::StoreGraphicIn(block, block.GetOwnerKind(), block.GetOwnerId());
    return 1;
}

int NxReplaceEngine::MatchOperandInScript(NxScriptBlock& block, const NxTypeMask& mask, int itemId, int scopeId) {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return 0;
    std::unique_ptr<NxLumenItem> item;
    if (m_nScopeKind == 2)
        app->GetDataDude().FindItemById(item, itemId, mask, NxScopeSubroutine, scopeId);
    else
        app->GetDataDude().FindItemById(item, itemId, mask, NxScopeStrategy, -1);
    if (!item)
        return 0;
    if (!BeginScriptCompile(&block, block.GetCode(), nullptr, nullptr, m_nScopeKind, scopeId, nullptr))
        return 0;
    return StepToScriptToken(block, scopeId, [&](int token, std::string_view written) {
        return ScriptTokenNamesItem(token, written, item->GetNameRef(), kAnyKind);
    });
}

int NxReplaceEngine::MatchCommandInScript(NxScriptBlock& block, int definitionId, int scopeId) {
    NxLumenApp* app = NxGetApp();
    const NxInstructionDefinition* command = FindCommand(definitionId, m_client.IsActionChecked());
    if (!app || !command)
        return 0;
    if (!BeginScriptCompile(&block, block.GetCode(), nullptr, nullptr, m_nScopeKind, scopeId, nullptr))
        return 0;
    return StepToScriptToken(block, scopeId, [&](int token, std::string_view written) {
        return ScriptTokenNamesCommand(token, written, command->GetScriptName(), /*ignoreCase=*/false);
    });
}

// ---- Replacing ----

void NxReplaceEngine::MoveReference(const NxInstructionBlock& block, int oldId, const NxTypeMask& oldMask,
                                    int newId, const NxTypeMask& newMask) {
    // Takes one use away from the old item and gives one to the new, so it is called for one
    // replaced operand or script token at a time.
    NxLumenApp* app = NxGetApp();
    if (!app)
        return;
    NxDataDude& database = app->GetDataDude();
    // Items used in a subroutine are looked up in that subroutine's own scope and carry a plain
    // count; strategy items record which chart refers to them.
    const bool subroutine = block.GetOwnerKind() == NxInstructionBlock::ownerSubroutine;
    const int kind = subroutine ? NxScopeSubroutine : NxScopeStrategy;
    const int scopeId = subroutine ? block.GetOwnerId() : -1;
    const int chartId = block.GetOwnerId();
    CStrategyDoc* strategy = app->GetStrategyDoc();
    std::unique_ptr<NxLumenItem> item;
    database.FindItemById(item, oldId, oldMask, kind, scopeId);
    if (item) {
        if (subroutine) {
            item->DecrementRefCount();
        } else {
            item->RemoveReference(chartId);
            if (strategy)
                strategy->AddChangedChart(chartId);
        }
        database.UpdateItem(*item, strategy, /*treeFlag=*/0, kind, scopeId, /*scriptFlag=*/0, /*forceFlag=*/0);
    }
    database.FindItemById(item, newId, newMask, kind, scopeId);
    if (item) {
        if (subroutine)
            item->IncrementRefCount();
        else
            item->AddReference(chartId);
        database.UpdateItem(*item, strategy, /*treeFlag=*/0, kind, scopeId, /*scriptFlag=*/0, /*forceFlag=*/0);
    }
}

void NxReplaceEngine::CommitBlock(const NxInstructionBlock& block) {
    // The editMarksModified flag sets this store apart from the one in StepToScriptToken, which
    // saves just a find position.
    NxFlowchartDocument::StoreGraphicIn(block, block.GetOwnerKind(), block.GetOwnerId(),
                                        NxFlowchartDocument::editMarksModified);
    if (NxFlowchartDocument* document =
            NxFlowchartDocument::FindOpen(block.GetOwnerKind(), block.GetOwnerId()))
        document->SetNeedsCompile(1);
}

// Works through the matching operands of one instruction. If operands 0 and 2 match and just 2
// accepts the new kind, the result is one replaced and unsuitable 0; with stopAtUnsuitable the
// loop ends at 0 and nothing is replaced.
NxReplaceEngine::OperandReplacement NxReplaceEngine::ReplaceOperands(NxInstructionBlock& block, int index,
                                                                     int findId, const NxTypeMask& findMask,
                                                                     int replacementId,
                                                                     const NxTypeMask& replacementMask,
                                                                     bool stopAtUnsuitable) {
    OperandReplacement result;
    auto& instructions = block.GetInstructionList();
    if (index < 0 || static_cast<size_t>(index) >= instructions.GetCount())
        return result;
    NxInstruction& instruction = *instructions.GetAt(static_cast<size_t>(index));
    auto& operands = instruction.GetOperandList();
    for (size_t n = 0; n < operands.GetCount(); ++n) {
        NxOperandSpecifier& operand = *operands.GetAt(n);
        if (operand.GetOperandId() != findId || operand.GetTypeMask() != findMask)
            continue;
        if (!(replacementMask & AllowedKinds(instruction, n)).IsNonEmpty()) {
            if (result.unsuitable < 0)
                result.unsuitable = static_cast<int>(n);
            if (stopAtUnsuitable)
                break;
            continue;
        }
        MoveReference(block, findId, findMask, replacementId, replacementMask);
        operand.SetOperandId(replacementId);
        operand.SetTypeMask(replacementMask);
        ++result.replaced;
        CommitBlock(block);
    }
    return result;
}

void NxReplaceEngine::ReplaceNameInScript(NxLumenString& code, int endOffset, int line, size_t oldLength,
                                          const NxLumenString& newName) {
    // The offset counts a CR LF pair as one character: every line before adds its CR.
    const long start = static_cast<long>(endOffset) + (line - 1) - static_cast<long>(oldLength);
    if (start < 0 || static_cast<size_t>(start) + oldLength > code.size())
        return;
    code.replace(static_cast<size_t>(start), oldLength, newName);
}

bool NxReplaceEngine::ReplaceAll(int scopeId, int findId, const NxTypeMask& findMask, int replacementId,
                                 const NxTypeMask& replacementMask, const NxLumenString& oldName,
                                 const NxLumenString& newName) {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return false;
    // Every hit of the scope: the walk starts afresh whatever an earlier Find Next left.
    ResetWalk();
    // When there is no match at all, SearchNext has already told the user; false here means that
    // nothing was left unchanged, as it does at the end.
    if (!SearchNext(scopeId, findId, findMask, /*askWrap=*/false))
        return false;
    NxDataDude& database = app->GetDataDude();
    bool leftUnchanged = false;
    int documentScope = m_IdOfHitScope;
    NxFlowchartDocument* openedHere = nullptr;
    // Keeps the hit's chart open between replacements: SearchNext then finds it open and leaves it
    // so, and the edits of one chart are saved together when the walk leaves it.
    OpenFindScopeDocument(m_nScopeKind, documentScope, openedHere);
    for (;;) {
        NxDataDude::GraphicCopy graphic;
        database.FindGraphicById(graphic, m_IdOfHitBlock, GraphicScope(), m_IdOfHitScope);
        if (auto* script = dynamic_cast<NxScriptBlock*>(graphic.get())) {
            NxLumenString code = script->GetCode();
            ReplaceNameInScript(code, m_nHitPosition, m_nHitLine, oldName.size(), newName);
            script->SetCode(code);
            // Offsets behind the name move with its length. A hit ending at 20 with a name growing
            // from 6 to 9 characters gives 23, so the next scan passes over the new text instead
            // of matching inside what was just written.
            script->SetFindPosition(m_nHitPosition + static_cast<int>(newName.size()) -
                                    static_cast<int>(oldName.size()));
            MoveReference(*script, findId, findMask, replacementId, replacementMask);
            CommitBlock(*script);
        } else if (auto* block = dynamic_cast<NxInstructionBlock*>(graphic.get())) {
            const OperandReplacement result = ReplaceOperands(*block, m_nHitPosition, findId, findMask, replacementId,
                                                              replacementMask, /*stopAtUnsuitable=*/false);
            // An unsuitable operand stays as it is, and since the walk goes on behind this
            // instruction it is not met again.
            leftUnchanged = leftUnchanged || result.unsuitable >= 0;
        }
        const int found = SearchNext(scopeId, findId, findMask, /*askWrap=*/false);
        if (!found || m_IdOfHitScope != documentScope) {
            // Saving comes before closing and applies to a chart opened here; one that was open
            // before stays open and is not saved by this loop.
            if (openedHere) {
                openedHere->OnSaveDocument(openedHere->GetPathName());
                openedHere->OnCloseDocument();
            }
            if (!found)
                break;
            documentScope = m_IdOfHitScope;
            OpenFindScopeDocument(m_nScopeKind, documentScope, openedHere);
        }
    }
    if (leftUnchanged)
        Ask(kSomeNotReplaced, MB_OK);
    return leftUnchanged;
}

NxLumenString NxReplaceEngine::TagFailureMessage(const std::vector<NxLumenString>& failures) {
    NxLumenString names;
    for (const NxLumenString& name : failures)
        names += name + "; ";
    // The loop above leaves a separator at the end: "a; b; " is cut to "a; b".
    while (!names.empty() && (names.back() == ';' || names.back() == ' '))
        names.pop_back();
    return "Some tag names could not be changed: \n\n" + names +
           "\n\nTag names cannot be changed if they result in an invalid or duplicate name.";
}

bool NxReplaceEngine::IsNamePart(const NxLumenString& text) {
    // Empty text passes, so a search text can be removed from names, and so does "2", since the
    // part may land behind a letter. The cast to unsigned char is needed because std::isalnum is
    // undefined for other negative values than EOF; the limit of 0x80 keeps letters outside ASCII
    // out.
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x80 && (std::isalnum(byte) || c == '_');
    });
}

bool NxReplaceEngine::ReplaceTagNames(const NxLumenString& search, const NxLumenString& replacement) {
    NxLumenApp* app = NxGetApp();
    CStrategyDoc* strategy = app ? app->GetStrategyDoc() : nullptr;
    if (!strategy)
        return false;
    // Checked before any name is touched, so a refused text changes nothing.
    if (!IsNamePart(replacement)) {
        m_client.LowerWindow();
        NxMessageBox(NxFormat(NxStrings::Get(kNotANamePart).c_str(), replacement.c_str()), MB_OK | MB_ICONSTOP);
        m_client.RaiseWindow();
        return false;
    }
    std::vector<NxLumenString> failures;
    app->GetDataDude().ReplaceInItemNames(search, replacement, strategy, &failures);
    // Failed names are listed in one message and do not change the result, which is still true.
    if (!failures.empty()) {
        m_client.HideWindow();
        NxMessageBox(TagFailureMessage(failures), MB_OK | MB_SYSTEMMODAL);
        m_client.ShowWindow();
    }
    // The counts are rebuilt after the renaming even when some names failed, with the window
    // hidden meanwhile.
    m_client.HideWindow();
    RegenerateReferenceCounts(/*scopeKind=*/0, /*scopeId=*/-1, /*finish=*/0);
    m_client.ShowWindow();
    return true;
}
