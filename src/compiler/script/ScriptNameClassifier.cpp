/*
 * Turns a name of a script into the token the grammar expects. ClassifyScriptName looks first in
 * the answers a plain compile has kept, then among the items of the lookup scope, and last in the
 * command catalogue, so an item hides a command of the same name. In the scan modes a find also
 * updates reference counts, cross references and option bits. The state lives in the compile
 * context, where the two command indexes are built at first need and the token value's text is set
 * along with the token.
 */
#include "compiler/script/ScriptNameClassifier.h"

#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "compiler/script/ScriptCompileContext.h"
#include "compiler/script/ScriptItemLookup.h"
#include "compiler/script/ScriptText.h"
#include "core/NxLumenGraphic.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "definitions/NxConditionDefinition.h"
#include "definitions/NxDefinitionLists.h"
#include "instructions/NxSubroutineAction.h"
#include "language/NxOptionRequirement.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNoCase.h"
#include "strategy/CStrategyDoc.h"

namespace words = NxTypeMaskWords;

namespace {

// The item classes in the order names are tried, with their tokens.
const NxTypeMask kStepMasks[] = {
    NxTypeMask(0, 0, 0, words::kNumericVariables, 0),              // numeric and timer variables
    NxTypeMask(0, 0, 0, words::kNumericTables, 0),                 // numeric tables
    NxTypeMask(0, 0, 0, words::kStringTable, 0),                   // string tables
    NxTypeMask(0, 0, 0, words::kStringVariable, 0),                // string variables
    NxTypeMask(words::kDigitalInputsOrOutputs, 0, 0, 0, 0),        // digital points
    NxTypeMask(0, words::kAnalogInputOrOutput, 0, 0, 0),           // analog points
    NxTypeMask(0, words::kChart, 0, 0, 0),                         // charts
    NxTypeMask(0, 0, words::kDigitalUnits, 0, 0),                  // I/O units of the first group
    NxTypeMask(0, 0, words::kAnalogUnits, 0, 0),                   // I/O units of the second group
    NxTypeMask(0, 0, words::kMixedUnits, 0, words::kAllUnitsHigh), // I/O units of the third group
    NxTypeMask(0, words::kEventReactions, 0, 0, 0),                // event/reactions
    NxTypeMask(0, words::kEventReactionGroup, 0, 0, 0),            // event/reaction groups
    NxTypeMask(0, words::kPidLoops, 0, 0, 0),                      // PID loops
    NxTypeMask(0, 0, 0, words::kCommunicationHandle, 0),           // communication handles
    NxTypeMask(0, 0, 0, words::kPointer, 0),                       // pointer variables
    NxTypeMask(0, 0, 0, words::kPointerTable, 0),                  // pointer tables
};
// Runs parallel to kStepMasks: entry n is the token for mask n. The assertion below checks only
// that the counts agree, so a new kind has to go into both at the same place. Digital and analog
// points share VAR_NUM with numeric variables.
constexpr int kStepTokens[] = {VAR_NUM,   TABLE_NUM, TABLE_STR, VAR_STR,  VAR_NUM, VAR_NUM,
                               VAR_CHART, VAR_DIO,   VAR_AIO,   VAR_MIO,  VAR_ER,  VAR_ERG,
                               VAR_PID,   VAR_COM,   VAR_PTR,   TABLE_PTR};
constexpr int kStepCount = sizeof(kStepTokens) / sizeof(kStepTokens[0]);
static_assert(sizeof(kStepMasks) / sizeof(kStepMasks[0]) == kStepCount);

// The only kind tried for a name written with a "*". It stands at namespace scope because
// FindScriptItem wants a static array.
const NxTypeMask kPointerMask(0, 0, 0, words::kPointer, 0);
constexpr size_t kMaxMessageLength = 100;

// Folds ASCII letters only. Index keys and looked-up names must both go through here, or a lookup
// would miss.
std::string LowerCase(std::string_view text) {
    std::string lower(text);
    for (char& ch : lower)
        ch = NxToLowerAscii(ch);
    return lower;
}

// Commands without a script name are left out. The index holds plain pointers taken from the list,
// so the definitions must outlive it.
template <class List>
void IndexByScriptName(const List& commands,
                       std::unordered_map<std::string, const NxInstructionDefinition*>& index) {
    index.reserve(commands.GetCount());
    for (size_t i = 0; i < commands.GetCount(); ++i) {
        const NxInstructionDefinition* command = commands.GetAt(i);
        if (!command->GetScriptName().empty())
            index.emplace(LowerCase(command->GetScriptName()), command); // the first keeps its place
    }
}

void BuildCommandIndex(ScriptCompileContext& c) {
    // Set before the definitions are fetched: when there are none, both indexes stay empty and no
    // later name tries to build them again.
    c.commandIndexBuilt = true;
    const NxAppDefinitions* definitions = NxGetAppDefinitions();
    if (!definitions)
        return;
    IndexByScriptName(definitions->GetDefinitionLists().m_Actions, c.actionsByScriptName);
    IndexByScriptName(definitions->GetDefinitionLists().m_Conditions, c.conditionsByScriptName);
}

const NxInstructionDefinition*
FindIn(const std::unordered_map<std::string, const NxInstructionDefinition*>& index,
       const std::string& lower) {
    const auto it = index.find(lower);
    return it == index.end() ? nullptr : it->second;
}

// The user of a command use: 1 for a chart document, 2 for a subroutine.
int UserKind(const ScriptCompileContext& c) {
    // A document that is not a chart counts as a subroutine. Without a document the scope kind
    // decides, and a kind other than 2 counts as a chart.
    if (c.document)
        return dynamic_cast<const CChartDoc*>(c.document) ? 1 : 2;
    return c.scopeKind == 2 ? 2 : 1;
}

// Side effects of the scan modes for an item just resolved. The stored item is not edited in
// place: a clone takes the changes and UpdateItem hands it to the database.
void OnScriptItemFound(ScriptCompileContext& c, const NxLumenItem& item) {
    // The write-back below may replace the stored item: take what is read of it first.
    const NxTypeMask mask = item.GetTypeMask();
    // With a filter, only the item that equals it in both kind and name is counted. The filter
    // does not hold back cross references.
    const bool counts = c.referenceCountMode &&
                        (!c.referenceFilter || (item.GetTypeMask() == c.referenceFilter->GetTypeMask() &&
                                                item.GetNameRef() == c.referenceFilter->GetNameRef()));
    if ((counts || c.crossReferenceMode) && c.database) {
        std::unique_ptr<NxLumenItem> copy = item.Clone();
        if (counts) {
            if (c.referenceCountAdd)
                copy->AddReference(c.lookupScopeId);
            else
                copy->RemoveReference(c.lookupScopeId);
        }
        if (c.crossReferenceMode) {
            NxLumenString title = c.document ? NxLumenString(c.document->GetTitle()) : NxLumenString();
            title.ReplaceChar('*', ' ');
            copy->AddCrossReference(title, c.block ? c.block->GetName() : NxLumenString(),
                                    NxFormat("Line #%d", c.tokenLocation.line));
        }
        c.database->UpdateItem(*copy, c.strategyDocument, /*treeFlag=*/0, c.lookupScopeKind, c.lookupScopeId,
                               /*scriptFlag=*/1, /*forceFlag=*/0);
    }
    // Works from the mask copied at the top, since the item may be gone by now. The bits are also
    // switched on in featureFlags, against which CheckRequirements tests later commands.
    if (c.featureScanMode) {
        uint32_t bits = 0;
        if (mask.Intersects(NxTypeMask(0, words::kLegacyVintraItems, words::kOlderUnits, 0, 0)))
            bits |= 0x8;
        if (mask.Intersects(NxTypeMask(0, 0, words::kLegacyEthernetUnits, 0, 0)))
            bits |= 0x2;
        c.featureFlags |= bits;
        c.featureScanBits |= bits;
    }
}

// A temporary instruction that calls the command, of the class an action block would hold for
// it, so the usage lists and the included lists know the call: a subroutine call, or the call of
// an extension file's action or condition.
std::unique_ptr<NxInstruction> MakeCallInstruction(const NxInstructionDefinition& command) {
    std::unique_ptr<NxInstruction> call;
    if (command.GetOrigin() == NxInstructionDefinition::FromSubroutineFile) {
        auto subroutineCall = std::make_unique<NxSubroutineAction>();
        subroutineCall->SetExternalInstructionName(command.GetName());
        call = std::move(subroutineCall);
    } else if (dynamic_cast<const NxConditionDefinition*>(&command)) {
        auto conditionCall = std::make_unique<NxExternalDefCondition>();
        conditionCall->SetExternalInstructionName(command.GetName());
        conditionCall->SetExternalDefFile(command.GetFileName());
        call = std::move(conditionCall);
    } else {
        auto actionCall = std::make_unique<NxExternalDefAction>();
        actionCall->SetExternalInstructionName(command.GetName());
        actionCall->SetExternalDefFile(command.GetFileName());
        call = std::move(actionCall);
    }
    call->SetIdOfDefinition(command.GetId());
    return call;
}

// An add pass records a call and a remove pass takes the same call back, so both must see the same
// text for the counts to balance. Nothing is recorded when the pass is limited to one item
// (referenceFilter) or when the command's origin is neither 1 nor 2.
void OnScriptCommandFound(ScriptCompileContext& c, const NxInstructionDefinition& command) {
    const int origin = command.GetOrigin();
    NxAppDatabase* app = NxGetAppDatabase();
    if (!c.referenceCountMode || c.referenceFilter || (origin != 1 && origin != 2) || !app)
        return;
    std::unique_ptr<NxInstruction> call = MakeCallInstruction(command);
    const int userKind = UserKind(c);
    // Non-null only when a subroutine calls a subroutine; then the caller's own count of called
    // subroutines moves too.
    auto* subroutine = origin == NxInstructionDefinition::FromSubroutineFile
                           ? dynamic_cast<CSubroutineDoc*>(c.document)
                           : nullptr;
    if (c.referenceCountAdd) {
        app->AddInstructionReference(userKind, c.flowchartId, *call, /*addReference=*/1);
        if (subroutine)
            subroutine->SetNumSubsCalledByThisSub(subroutine->GetNumSubsCalledByThisSub() + 1);
    } else {
        app->RemoveInstructionReference(userKind, c.flowchartId, *call);
        if (subroutine && subroutine->GetNumSubsCalledByThisSub() > 0)
            subroutine->SetNumSubsCalledByThisSub(subroutine->GetNumSubsCalledByThisSub() - 1);
    }
}

// The message about a name, its text cut so the whole message is at most 100 characters.
void ReportUnresolvedName(const char* format, std::string_view name) {
    // The "- 2" takes off the "%s" that the name replaces. The recursion message has 29 characters
    // of its own and leaves 71 for the name; the one for unknown names has 37 and leaves 63.
    const size_t room = kMaxMessageLength - (std::string_view(format).size() - 2);
    ReportScriptTokenError(FillScriptFormat(format, name.substr(0, room)));
}

// Returns 0 when no item has the name, which sends the caller on to the commands.
int ClassifyItem(ScriptCompileContext& c, std::string_view text) {
    if (!c.database)
        return 0;
    const bool dereferenced = !text.empty() && text[0] == '*';
    const NxLumenItem* held = nullptr;
    int firstStep = 0;
    if (dereferenced)
        held = FindScriptItem(text.substr(1), &kPointerMask, 1);
    else
        held = FindScriptItem(text, kStepMasks, kStepCount, &firstStep);
    if (!held)
        return 0;
    const NxTypeMask mask = held->GetTypeMask();
    // A plain name starts at the kind whose list held it. A dereferenced name starts at 0 and
    // takes the first kind its mask meets.
    for (int step = firstStep; step < kStepCount; ++step) {
        if (!mask.Intersects(kStepMasks[step]))
            continue;
        // Copied before the hook runs, since the hook may replace the stored item. The stored
        // spelling wins over the written one and the "*" is put back: "*PRATE" for an item stored
        // as pRate becomes "*pRate".
        c.tokenValue.text = dereferenced ? "*" + held->GetNameRef() : std::string(held->GetNameRef());
        OnScriptItemFound(c, *held);
        return kStepTokens[step];
    }
    return 0;
}

int ClassifyNameOnce(ScriptCompileContext& c, std::string_view text);

} // namespace

int GetScriptWordPosition(const NxInstructionDefinition& definition) {
    // With the stored 255 such a subroutine would match neither pattern in ClassifyNameOnce, as 0
    // operands equal neither 255 nor 256.
    if (definition.GetOrigin() == NxInstructionDefinition::FromSubroutineFile &&
        definition.GetOperandCount() == 0)
        return 0;
    return definition.GetWordPosition();
}

const NxInstructionDefinition* FindScriptCommand(std::string_view scriptName, bool& isCondition) {
    ScriptCompileContext& c = GetScriptCompileContext();
    if (!c.commandIndexBuilt)
        BuildCommandIndex(c);
    const std::string lower = LowerCase(scriptName);
    isCondition = false;
    if (const NxInstructionDefinition* action = FindIn(c.actionsByScriptName, lower))
        return action;
    // Stays true when neither index has the name, so callers must test the returned pointer before
    // they read isCondition.
    isCondition = true;
    return FindIn(c.conditionsByScriptName, lower);
}

int ClassifyScriptName(std::string_view text) {
    ScriptCompileContext& c = GetScriptCompileContext();
    // A plain compile classifies each spelling once: the answer depends only on the names and
    // the options, which do not change while it runs.
    const bool keep = !c.referenceCountMode && !c.crossReferenceMode && !c.featureScanMode;
    // In the scan modes each occurrence has to run in full, or repeated uses would go uncounted.
    if (keep) {
        if (const ScriptCompileContext::ClassifiedName* known = c.classifiedNames.Find(text)) {
            c.tokenValue.text = known->text;
            return known->token;
        }
    }
    const int token = ClassifyNameOnce(c, text);
    // A name that failed is not kept, so its next occurrence is looked up and reported again.
    if (keep && token != BAD_NAME)
        c.classifiedNames.Insert(text, ScriptCompileContext::ClassifiedName{token, c.tokenValue.text});
    return token;
}

namespace {

// A command's token follows from its operand count and word position. A command that fits neither
// pattern, or whose unmet requirement yields no message, ends in the report at the bottom.
int ClassifyNameOnce(ScriptCompileContext& c, std::string_view text) {
    if (const int token = ClassifyItem(c, text))
        return token;

    c.tokenValue.text.assign(text);
    if (!c.commandIndexBuilt)
        BuildCommandIndex(c);
    const std::string lower = LowerCase(text);
    bool recursive = false;
    bool isCondition = false;
    const NxInstructionDefinition* command = FindIn(c.actionsByScriptName, lower);
    // A subroutine may not call itself; its own name is recognised by the document's file name. A
    // condition of that name is still tried before the recursion message appears.
    if (command && command->GetOrigin() == NxInstructionDefinition::FromSubroutineFile && c.document &&
        NxEqualsNoCase(text, c.document->GetPathName().GetFileName(/*withExtension=*/false))) {
        recursive = true;
        command = nullptr;
    }
    if (!command) {
        command = FindIn(c.conditionsByScriptName, lower);
        isCondition = command != nullptr;
    }
    if (command) {
        // Recorded before the requirements are tested, so a command refused below is counted as
        // well.
        OnScriptCommandFound(c, *command);
        if (c.featureScanMode) {
            c.featureFlags |= command->GetFlags();
            c.featureScanBits |= command->GetFlags();
        }
        int32_t missing = 0;
        if (command->CheckRequirements(static_cast<int32_t>(c.featureFlags), &missing)) {
            // The result of a condition counts as one more operand. An action with 3 operands is a
            // procedure at position 3 and a function at position 2; a condition with no operands
            // at position 0 has 1 == 0 + 1 and becomes COMMAND_FUNCTION_NO_ARGS.
            const int operands = command->GetOperandCount() + (isCondition ? 1 : 0);
            const int position = GetScriptWordPosition(*command);
            if (operands == position)
                return operands == 0 ? COMMAND_PROCEDURE_NO_ARGS : COMMAND_PROCEDURE;
            if (operands == position + 1)
                return operands == 1 ? COMMAND_FUNCTION_NO_ARGS : COMMAND_FUNCTION;
        } else {
            NxLumenString message;
            FormatOptionRequirement(static_cast<uint32_t>(missing), text, message);
            if (!message.empty()) {
                ReportScriptTokenError(message);
                return BAD_NAME;
            }
        }
    }
    if (recursive)
        ReportUnresolvedName("Recursive call not allowed - %s", text);
    else
        ReportUnresolvedName("Unable to find variable or command \"%s\"", text);
    return BAD_NAME;
}

} // namespace
