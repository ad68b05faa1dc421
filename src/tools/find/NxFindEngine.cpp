/*
 * Walks the graphics of one subroutine, one chart or a series of charts and turns matches into
 * hits. SearchCharts picks the scopes and opens their documents, SearchGraphics takes a scope's
 * graphics in turn, SearchBlock chooses a match routine by the kind of search, and RecordHit
 * stores what that routine finds and tells the client. Both script routines share one scanner,
 * which they hold between BeginScriptCompile and EndScriptCompile, and the token memory
 * m_scriptTokens, which is emptied for each scope. Stopping works through a flag that the walk
 * reads after pumping messages.
 */
#include "tools/find/NxFindEngine.h"

#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxActionBlock.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxScriptBlock.h"
#include "compiler/script/ScriptCompileContext.h"
#include "compiler/script/ScriptScanner.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "definitions/NxAppDefinitions.h"
#include "definitions/NxDefinitionLists.h"
#include "instructions/NxInstruction.h"
#include "instructions/NxOperandSpecifier.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNoCase.h"
#include "strategy/CStrategyDoc.h"
#include "tools/find/NxFindScopeDocument.h"
#include "tools/find/NxScriptFindTokens.h"

namespace {

namespace words = NxTypeMaskWords;

const NxTypeMask kCharts(0, words::kChart, 0, 0, 0);
const NxTypeMask kPointerBit(0, 0, 0, words::kPointer, 0);

// The graphics of a chart belong to the chart scope, a subroutine's to the subroutine scope.
int GraphicScope(int scopeKind) {
    return scopeKind == 2 ? NxScopeSubroutine : NxScopeChart;
}

// Actions and conditions stand in separate lists, so an id has a meaning only together with the
// flag. The result is null without definitions, and callers take null as no match.
const NxInstructionDefinition* FindCommand(int definitionId, bool action) {
    NxAppDefinitions* definitions = NxGetAppDefinitions();
    if (!definitions)
        return nullptr;
    NxDefinitionLists& lists = definitions->GetDefinitionLists();
    if (action)
        return lists.m_Actions.FindById(definitionId);
    return lists.m_Conditions.FindById(definitionId);
}

} // namespace

// Asterisks turn to blanks before the trimming, so a trailing one disappears as well: "Main*"
// becomes "Main " and then "Main", while "A*B" becomes "A B". A title of nothing but asterisks and
// blanks comes out empty.
NxLumenString CleanDocumentTitle(const NxLumenString& title) {
    NxLumenString clean = title;
    clean.ReplaceChar('*', ' ');
    while (!clean.empty() && clean.back() == ' ')
        clean.pop_back();
    return clean;
}

// The flag is created on first use and shared by all engines in the process. The walk reads it but
// does not reset it: if it is still set from before, the walk returns -1 at the first graphic, so
// ClearStop belongs before a new walk.
std::atomic<int16_t>& NxFindEngine::StopFlag() {
    static std::atomic<int16_t> flag{0};
    return flag;
}

int NxFindEngine::SearchCharts(int scopeId, int targetId, const NxTypeMask& targetMask) {
    m_choices = m_client.ReadChoices();
    // Forgets the title kept from the previous walk, since it may have changed in between; the
    // first hit then looks it up again.
    m_nTitleScope = kNoScope;
    // A subroutine search has a single scope, so a Global choice is dropped and scopeId is used.
    if (m_nScopeKind != 1)
        m_choices.global = false;
    NxLumenApp* app = NxGetApp();
    if (!app)
        return 0;
    if (!m_choices.global) {
        NxFlowchartDocument* openedHere = nullptr;
        OpenFindScopeDocument(m_nScopeKind, scopeId, openedHere);
        const bool finished = SearchGraphics(scopeId, targetId, targetMask);
        if (openedHere)
            openedHere->OnCloseDocument();
        // The count is the size of the hit array, so entries left from before are counted too: 3
        // old and 2 new ones give 5.
        return finished ? static_cast<int>(m_arrHitScopeIds.size()) : -1;
    }
    NxDataDude& database = app->GetDataDude();
    std::unique_ptr<NxLumenItem> chart;
    database.GetFirstItem(chart, kCharts, NxScopeStrategy, -1, /*typeTest=*/0);
    while (chart) {
        // The id is kept apart from the item because GetItemAfter below refills chart and needs
        // the id to go on from.
        const int chartId = chart->GetId();
        NxFlowchartDocument* openedHere = nullptr;
        OpenFindScopeDocument(m_nScopeKind, chartId, openedHere);
        const bool finished = SearchGraphics(chartId, targetId, targetMask);
        if (openedHere)
            openedHere->OnCloseDocument();
        if (!finished)
            return -1;
        database.GetItemAfter(chart, chartId, kCharts, NxScopeStrategy, -1, /*typeTest=*/0);
    }
    return static_cast<int>(m_arrHitScopeIds.size());
}

bool NxFindEngine::SearchGraphics(int scopeId, int targetId, const NxTypeMask& targetMask) {
    NxDataDude& database = NxGetApp()->GetDataDude();
    const int kind = GraphicScope(m_nScopeKind);
    // A name's kind depends on the scope's items and options: it is looked up again in each.
    m_scriptTokens.clear();
    // The graphics' ids in drawing order. Each graphic is read where it is stored when its turn
    // comes (no copy), under the lock; the pump between graphics runs without it, and a graphic
    // deleted meanwhile is passed over.
    std::vector<int> ids;
    {
        auto lock = database.Lock();
        if (const NxDataDude::GraphicList* graphics = database.GetScopeGraphics(kind, scopeId))
            for (size_t i = 0; i < graphics->GetCount(); ++i)
                ids.push_back(graphics->GetAt(i)->GetId());
    }
    for (int id : ids) {
        m_client.PumpMessages();
        // Checked right after the pump, because a stop request made by user input arrives through
        // it.
        if (IsStopRequested())
            return false;
        auto lock = database.Lock();
        NxDataDude::GraphicList* graphics = database.GetScopeGraphics(kind, scopeId);
        const NxLumenGraphic* graphic = graphics ? graphics->FindById(id) : nullptr;
        if (const auto* block = dynamic_cast<const NxInstructionBlock*>(graphic))
            SearchBlock(*block, scopeId, targetId, targetMask);
    }
    return true;
}

void NxFindEngine::SearchBlock(const NxInstructionBlock& block, int scopeId, int targetId,
                               const NxTypeMask& targetMask) {
    switch (m_choices.kind) {
    case missingConnections:
        MatchMissingConnection(block, scopeId);
        return;
    case emptyConditionBlocks:
        MatchEmptyConditionBlock(block, scopeId);
        return;
    case operandSearch:
    case instructionSearch:
        break;
    }
    const bool operand = m_choices.kind == operandSearch;
    // Scripts are handled before the action and condition filter, which would otherwise drop them
    // although their code can name both sorts of command.
    if (dynamic_cast<const NxScriptBlock*>(&block)) {
        if (operand)
            FindOperandInScript(targetId, targetMask, block, scopeId);
        else
            MatchCommandInScript(targetId, block, scopeId);
        return;
    }
    if (!operand) {
        const bool wanted = m_choices.action ? dynamic_cast<const NxActionBlock*>(&block) != nullptr
                                             : dynamic_cast<const NxConditionBlock*>(&block) != nullptr;
        if (!wanted)
            return;
    }
    const auto& instructions = block.GetInstructionList();
    for (size_t i = 0; i < instructions.GetCount(); ++i) {
        const NxInstruction& instruction = *instructions.GetAt(i);
        if (operand)
            MatchOperand(instruction, targetId, targetMask, static_cast<int>(i), block, scopeId);
        else
            MatchInstruction(instruction, targetId, block, static_cast<int>(i), scopeId);
    }
}

// Reports an instruction at most once: the first fitting operand ends the loop, so an item used as
// operand 0 and 2 gives one row.
int NxFindEngine::MatchOperand(const NxInstruction& instruction, int itemId, const NxTypeMask& mask,
                               int instructionIndex, const NxInstructionBlock& block, int scopeId) {
    const bool pointer = mask.Intersects(kPointerBit);
    const auto& operands = instruction.GetOperandList();
    for (size_t i = 0; i < operands.GetCount(); ++i) {
        const NxOperandSpecifier& operand = *operands.GetAt(i);
        if (operand.GetOperandId() != itemId)
            continue;
        // Ordinary kinds need one bit in common, so a wanted mask of two kinds accepts an operand
        // of either. With the pointer bit the masks must be equal, which keeps a pointer apart
        // from a plain item it shares a kind with.
        const bool kindFits = pointer ? operand.GetTypeMask() == mask : operand.GetTypeMask().Intersects(mask);
        if (!kindFits)
            continue;
        RecordHit(scopeId, block, instructionIndex, instruction.GetCommandName());
        return 1;
    }
    return 0;
}

int NxFindEngine::MatchInstruction(const NxInstruction& instruction, int definitionId,
                                   const NxInstructionBlock& block, int instructionIndex, int scopeId) {
    if (instruction.GetIdOfDefinition() != definitionId)
        return 0;
    RecordHit(scopeId, block, instructionIndex, instruction.GetCommandName());
    return 1;
}

void NxFindEngine::FindOperandInScript(int itemId, const NxTypeMask& mask, const NxInstructionBlock& block,
                                       int scopeId) {
    const auto* script = dynamic_cast<const NxScriptBlock*>(&block);
    NxLumenApp* app = NxGetApp();
    if (!script || !app)
        return;
    NxLumenString name;
    {
        const NxDataDude::ItemView item =
            m_nScopeKind == 2 ? app->GetDataDude().ViewItemById(itemId, mask, NxScopeSubroutine, scopeId)
                              : app->GetDataDude().ViewItemById(itemId, mask, NxScopeStrategy, -1);
        if (!item)
            return;
        name = item->GetNameRef();
    }
    // A token names the item only where its name is written: a script without it is not scanned.
    if (std::string_view(script->GetCode()).find(std::string_view(name)) == std::string_view::npos)
        return;
    // When the scan cannot begin there is nothing to end, so this return skips EndScriptCompile;
    // past this point it has to be reached.
    if (!BeginScriptCompile(script, script->GetCode(), nullptr, nullptr, m_nScopeKind, scopeId, nullptr))
        return;
    // Only the item's own spellings need their kinds; the other names are not looked up.
    const std::string_view wanted(name);
    // Accepts the name and the name behind one '*'. For "fSpeed" that is "fSpeed" and "*fSpeed";
    // "xfSpeed" has the right length but the wrong first character, and "fSpeed2" the wrong
    // ending.
    const auto isWanted = [wanted](std::string_view written) {
        return written == wanted ||
               (written.size() == wanted.size() + 1 && written[0] == '*' && written.ends_with(wanted));
    };
    // Answers the scanner name by name: 0 for a name of no interest, the token remembered from an
    // earlier script of this scope, or kLookUpScriptName to have it determined.
    SetScriptWantedNames([this, &isWanted](std::string_view written) {
        if (!isWanted(written))
            return 0;
        const auto known = m_scriptTokens.find(written);
        return known == m_scriptTokens.end() ? kLookUpScriptName : known->second;
    });
    // Hits are collected first: recording one asks for the document's title, which must not
    // happen while the scan holds the front end.
    std::vector<int> lines;
    for (int token; (token = yylex()) > 0;) {
        const ScriptTokenLocation& location = GetScriptTokenLocation();
        if (!isWanted(location.text))
            continue;
        if (m_scriptTokens.find(location.text) == m_scriptTokens.end())
            m_scriptTokens.emplace(location.text, token);
        if (ScriptTokenNamesItem(token, location.text, name, mask))
            lines.push_back(location.line);
    }
    EndScriptCompile();
    // There is one hit for each matching token, so a line that names the item twice gives two
    // equal rows.
    for (int line : lines)
        RecordHit(scopeId, block, line, NxFormat("Line #%d", line));
}

int NxFindEngine::MatchCommandInScript(int definitionId, const NxInstructionBlock& block, int scopeId) {
    const auto* script = dynamic_cast<const NxScriptBlock*>(&block);
    if (!script)
        return 0;
    const NxInstructionDefinition* command = FindCommand(definitionId, m_client.IsActionChecked());
    if (!command)
        return 0;
    const std::string_view scriptName(command->GetScriptName());
    // An empty script name would be found in any text, so it is ruled out first. The text test
    // ignores case and spares a scan where the name does not occur.
    if (scriptName.empty() || NxFindNoCase(script->GetCode(), scriptName) == std::string_view::npos)
        return 0;
    if (!BeginScriptCompile(script, script->GetCode(), nullptr, nullptr, m_nScopeKind, scopeId, nullptr))
        return 0;
    SetScriptWantedNames([this, scriptName](std::string_view written) {
        if (!NxEqualsNoCase(written, scriptName))
            return 0;
        const auto known = m_scriptTokens.find(written);
        return known == m_scriptTokens.end() ? kLookUpScriptName : known->second;
    });
    std::vector<int> lines;
    for (int token; (token = yylex()) > 0;) {
        const ScriptTokenLocation& location = GetScriptTokenLocation();
        if (!NxEqualsNoCase(location.text, scriptName))
            continue;
        // The key is the spelling as written, so "Move" and "MOVE" are remembered separately even
        // though both can match.
        if (m_scriptTokens.find(location.text) == m_scriptTokens.end())
            m_scriptTokens.emplace(location.text, token);
        if (ScriptTokenNamesCommand(token, location.text, command->GetScriptName(), /*ignoreCase=*/true))
            lines.push_back(location.line);
    }
    EndScriptCompile();
    for (int line : lines)
        RecordHit(scopeId, block, line, command->GetScriptName());
    return lines.empty() ? 0 : 1;
}

int NxFindEngine::MatchMissingConnection(const NxInstructionBlock& block, int scopeId) {
    if (block.HasFreeExit() == 0)
        return 0;
    RecordHit(scopeId, block, 0, " ");
    return 1;
}

int NxFindEngine::MatchEmptyConditionBlock(const NxInstructionBlock& block, int scopeId) {
    if (!dynamic_cast<const NxConditionBlock*>(&block) || block.GetInstructionList().GetCount() != 0)
        return 0;
    RecordHit(scopeId, block, 0, " ");
    return 1;
}

void NxFindEngine::RecordHit(int scopeId, const NxInstructionBlock& block, int line,
                             const NxLumenString& command) {
    // The three arrays grow together, before the client is called, so OnHit can already read the
    // entry it is told about.
    m_arrHitScopeIds.push_back(scopeId);
    m_arrHitBlockIds.push_back(block.GetId());
    m_arrHitLines.push_back(line);
    // The title is looked up once per chart: a walk may record thousands of hits in one.
    if (scopeId != m_nTitleScope) {
        // Remembered before the lookup, so a scope without an open document costs one try and its
        // rows share an empty title.
        m_nTitleScope = scopeId;
        m_strTitle.clear();
        if (NxLumenApp* app = NxGetApp()) {
            NxFlowchartDocument* document =
                m_nScopeKind == 1 ? static_cast<NxFlowchartDocument*>(app->FindChartDoc(scopeId))
                                  : static_cast<NxFlowchartDocument*>(app->FindSubroutineDoc(scopeId));
            if (document)
                m_strTitle = CleanDocumentTitle(document->GetTitle());
        }
    }
    Row row;
    row.chart = m_strTitle;
    row.blockName = block.GetName().JoinLines();
    row.blockId = std::to_string(block.GetId());
    row.command = command;
    m_client.OnHit(static_cast<int>(m_arrHitScopeIds.size()) - 1, row);
}
