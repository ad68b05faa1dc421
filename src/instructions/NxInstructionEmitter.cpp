// The instruction code emitter: NxInstruction::Compile and NxInstruction::GenerateCode.

#include "core/LoggingProgressWindow.h"
#include "core/NxLumenGraphic.h"
#include "core/NxLumenItem.h"
#include "core/NxStringLiteralValue.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "definitions/NxAppDefinitions.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxInstructionDefinition.h"
#include "instructions/NxAction.h"
#include "instructions/NxCondition.h"
#include "instructions/NxInstruction.h"
#include "instructions/NxInstructionEmitSeam.h"
#include "instructions/NxOperandForms.h"
#include "language/NxOptionRequirement.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileWriter.h"

namespace words = NxTypeMaskWords;

namespace {

// Not owned: whoever installs an implementation keeps it alive until another one or null takes its
// place.
NxInstructionEmitSeam* g_seam = nullptr;

constexpr int kChartScope = 1;
constexpr uint8_t kNoParameters = 255;

// Commands with texts of their own.
constexpr int kCompareStringsAction = 465;
// Shares the line layout of 465 but not its check that the second operand's kind matches the
// first's.
constexpr int kCompareStringsAction2 = 467;
constexpr int kUnitAction = 531;
constexpr int kSplitCondition = 100;

// The id alone does not decide: GenerateCode also tests the class, so a condition numbered 707
// gets no assert text.
bool IsQaAssertAction(int id) {
    return id >= 707 && id <= 710;
}
bool IsQaAssertCondition(int id) {
    return id >= 118 && id <= 120;
}

// Goes after the command's own words: LNOT IF consumes the flag the command left and runs the
// logging words when that flag is zero. The IF stays open here; GenerateCode closes it in the way
// that suits an action or a condition. The placeholders take title, block and line in that order.
constexpr const char* kQaAssertText =
    " LNOT IF \" QA_ASSERT - chart='%s', block=%d, line=%d\" ^nNUMBER_OF_ERRORS @@ {stERROR_LOG $TABLE@  "
    "$MOVE ^nNUMBER_OF_ERRORS 1+@! ";

// Null when the application has no database. BlockPrefix then leaves the name empty, while
// GenerateCode fails for a command with operands.
NxDataDude* Database() {
    NxAppDatabase* app = NxGetAppDatabase();
    return app ? &app->GetDataDude() : nullptr;
}

// "Block #%d '%s', line %d: " with the name of the block (empty when it is not found).
std::string BlockPrefix(int blockId, int scopeKind, int scopeId, int lineNumber) {
    std::string blockName;
    if (NxDataDude* database = Database()) {
        NxDataDude::GraphicCopy block;
        if (database->FindGraphicById(block, blockId, scopeKind, scopeId) && block)
            blockName = block->GetName();
    }
    return NxFormat("Block #%d '%s', line %d: ", blockId, blockName.c_str(), lineNumber);
}

// The command word by what the operands fetched: the first word of the order that is not a
// single blank (an empty word counts as one), or one blank when all are.
std::string ChooseCommandWord(const NxEmitState& state, const NxInstructionDefinition& definition) {
    // Empty words become a single blank so that one comparison below skips both spellings of "no
    // word".
    auto word = [](const NxLumenString& text) { return text.empty() ? std::string(" ") : std::string(text); };
    const std::string a = word(definition.GetForthWord0());
    const std::string b = word(definition.GetForthWord1());
    const std::string c = word(definition.GetForthWord2());
    // What was really fetched outranks what the instruction merely uses: once a 32-bit fetch is
    // recorded, usesInt64 and usesFloat no longer change the order.
    const bool fetched =
        state.fetchedInt32 || state.fetchedFloat || state.fetchedInt64 || state.fetchedFloatAs64;
    // Word 0 serves 32-bit integers, word 1 64-bit integers and word 2 floats. With the words "+",
    // blank and "F+", a float fetch gives " F+", while a 64-bit fetch finds word 1 blank and falls
    // back to " +".
    const std::string* order[3] = {&a, &b, &c};
    if (state.fetchedInt64 || state.fetchedFloatAs64 || (!fetched && state.usesInt64)) {
        order[0] = &b, order[1] = &a, order[2] = &c;
    } else if (state.fetchedFloat || (!fetched && state.usesFloat)) {
        order[0] = &c, order[1] = &a, order[2] = &b;
    }
    for (const std::string* candidate : order)
        if (*candidate != " ")
            return " " + *candidate;
    return "  ";
}

// The call text of a subroutine-call definition; leading says whether it opens the line.
std::string SubroutineCallText(const std::string& wordA, bool leading) {
    // Pointer calls look the same at either place in the line; leading matters for the "&" form,
    // which needs a blank when operand text stands before it.
    if (NxGetInstructionEmitSeam().UsesSubroutinePointers())
        return "_p" + wordA + " CALL.SUB";
    return (leading ? "&" : " &") + wordA + " CALL.SUB";
}

} // namespace

NxInstructionEmitSeam& NxGetInstructionEmitSeam() {
    // The fallback is a local static, so callers get a valid reference at any time and need no
    // null check.
    static NxInstructionEmitSeam none;
    return g_seam ? *g_seam : none;
}

void NxSetInstructionEmitSeam(NxInstructionEmitSeam* seam) {
    g_seam = seam;
}

int NxInstruction::Compile(NxTextFileWriter& file, int scopeKind, int scopeId, int blockId, int lineNumber,
                           LoggingProgressWindow* log) const {
    // The class picks the catalogue, not the id. Anything that is no action is looked up among the
    // conditions.
    const bool isAction = dynamic_cast<const NxAction*>(this) != nullptr;
    NxAppDefinitions* app = NxGetAppDefinitions();
    const NxInstructionDefinition* definition = nullptr;
    if (app) {
        NxDefinitionLists& lists = app->GetDefinitionLists();
        definition =
            isAction ? static_cast<const NxInstructionDefinition*>(lists.m_Actions.FindById(m_IdOfDefinition))
                     : lists.m_Conditions.FindById(m_IdOfDefinition);
    }
    if (definition) {
        if (GenerateCode(file, *definition, scopeKind, scopeId, blockId, lineNumber, log))
            return 1;
        // This general line follows whatever GenerateCode logged itself, so a command refused for
        // its options can leave two lines. Negative ids take their name from the instruction
        // instead of the definition.
        const std::string name = m_IdOfDefinition >= 0 ? std::string(definition->GetName())
                                                       : std::string(GetExternalInstructionName());
        if (log && !name.empty())
            log->AddError(BlockPrefix(blockId, scopeKind, scopeId, lineNumber) +
                          NxFormat("unknown error with \"%s\".", name.c_str()));
        return 0;
    }
    if (!log)
        return 0;
    // With no definition the id decides the message. A negative id that is no subroutine call
    // returns 0 without a log line.
    if (m_IdOfDefinition >= 0) {
        log->AddError(BlockPrefix(blockId, scopeKind, scopeId, lineNumber) +
                      NxFormat("Cannot locate instruction definition #%d.", m_IdOfDefinition));
    } else if (IsSubroutineCall()) {
        // Tells two cases apart: the strategy includes a subroutine of that name but no definition
        // was found, or the subroutine is not included at all.
        const bool included = NxGetInstructionEmitSeam().IsSubroutineIncluded(GetExternalInstructionName());
        log->AddError(BlockPrefix(blockId, scopeKind, scopeId, lineNumber) +
                      (included ? "IDS_INSTRCTN_CANT_FIND_SUB2_INSTRUCTION."
                                : "IDS_INSTRCTN_CANT_FIND_SUB1_INSTRUCTION."));
    }
    return 0;
}

int NxInstruction::GenerateCode(NxTextFileWriter& file, const NxInstructionDefinition& definition,
                                int scopeKind, int scopeId, int blockId, int lineNumber,
                                LoggingProgressWindow* log) const {
    NxInstructionEmitSeam& seam = NxGetInstructionEmitSeam();
    const bool isAction = dynamic_cast<const NxAction*>(this) != nullptr;
    const bool isCondition = dynamic_cast<const NxCondition*>(this) != nullptr;
    const int id = m_IdOfDefinition;
    const bool lineBreakBeforeWord =
        (isAction && (id == kCompareStringsAction || id == kCompareStringsAction2)) ||
        (isCondition && id == kSplitCondition);
    const bool subroutineCall = definition.GetOrigin() == NxInstructionDefinition::FromSubroutineFile;
    auto reportError = [&](const std::string& text) {
        if (log)
            log->AddError(BlockPrefix(blockId, scopeKind, scopeId, lineNumber) + text);
    };

    // A command the strategy's options do not allow fails, reported or not.
    int32_t missing = 0;
    // Runs before any text is built. When the formatted requirement comes back empty nothing is
    // logged here, but the command still fails.
    if (!definition.CheckRequirements(seam.GetFeatureFlags(scopeKind, scopeId), &missing)) {
        NxLumenString requirement;
        FormatOptionRequirement(static_cast<uint32_t>(missing), definition.GetName(), requirement);
        if (!requirement.empty())
            reportError("Command " + requirement);
        return 0;
    }

    std::string text;
    const bool annotate = seam.IsInstructionAnnotationOn() != 0;
    // The backslash starts a Forth comment that runs to the end of the line, so the line break is
    // needed to keep the code after it from being swallowed.
    if (annotate)
        text += " \\ INSTRUCTION: " + std::string(definition.GetName()) + " \n";

    const std::string wordA =
        definition.GetForthWord0().empty() ? " " : std::string(definition.GetForthWord0());
    uint8_t wordPosition = definition.GetWordPosition();
    // A subroutine call must always write its call text, so position 255 is turned into 0 and the
    // call opens the line.
    if (subroutineCall && wordPosition == kNoParameters)
        wordPosition = 0;
    // Position 0 puts the word before the operands; position n puts it after operand n, counted
    // from 1, in the second loop below.
    if (wordPosition == 0)
        text += subroutineCall ? SubroutineCallText(wordA, /*leading=*/true) : wordA;

    const size_t count = definition.GetOperandCount();
    if (count == 0) {
        text += "\n";
    } else {
        const auto& descriptions = definition.GetOperands();
        const auto& specifiers = GetOperandList();
        // The definition's count rules. Surplus operands in the instruction are ignored, missing
        // ones fail. The database is asked for after this point, so a command without operands can
        // be generated when there is none.
        if (descriptions.GetCount() < count || specifiers.GetCount() < count)
            return 0;
        NxDataDude* database = Database();
        if (!database)
            return 0;
        // The operand's item read in place: the emitter only reads its id, name and mask.
        auto viewItem = [&](const NxOperandSpecifier& s, const NxTypeMask& mask) {
            // A global operand is read from the strategy scope (0, -1) when a chart owns the
            // block. In a subroutine the global flag is not consulted and the subroutine's own
            // scope is searched.
            const bool strategyScope = scopeKind == kChartScope && s.IsGlobal();
            return database->ViewItemById(s.GetOperandId(), mask, strategyScope ? 0 : scopeKind,
                                          strategyScope ? -1 : scopeId);
        };

        NxEmitState state(count);
        NxClassifyContext context;
        context.wordA = definition.GetForthWord0();
        context.isUnitAction = isAction && id == kUnitAction;
        // Classification is a pass of its own because the conversion words of one operand depend
        // on the others. With an integer variable first and a float variable second, usesFloat
        // must already be set when the integer is written, so that it is fetched with " @@F".
        for (size_t i = 0; i < count; ++i) {
            const NxOperandSpecifier& s = *specifiers.GetAt(i);
            const int conversion = descriptions.GetAt(i)->GetConversionType();
            // Rebuilt for each operand because it refers to that operand's s and conversion;
            // ClassifyOperand calls it within the same turn of the loop.
            context.eventReactionClass = [&](const NxTypeMask& mask) {
                const NxDataDude::ItemView item = viewItem(s, mask);
                if (!item)
                    return -1;
                // Ids below -1 are subroutine parameters, which name no concrete reaction to look
                // up, so they count as 32-bit integers.
                if (item->GetId() < -1)
                    return int(NUM_INT32);
                // The position in this table is also the index into m_Reactions, so both must keep
                // the same order.
                static constexpr uint32_t kKinds[NxDefinitionLists::EventReactionPairCount] = {
                    words::kDigitalEventReaction, words::kAnalogEventReaction, words::kMixedEventReaction,
                    words::kSerialEventReaction};
                const uint32_t w1 = s.GetTypeMask().GetWord(1);
                NxAppDefinitions* definitions = NxGetAppDefinitions();
                for (int list = 0; list < NxDefinitionLists::EventReactionPairCount; ++list) {
                    if (!(w1 & kKinds[list]))
                        continue;
                    const NxReactionDefinition* reaction =
                        definitions ? definitions->GetDefinitionLists().m_Reactions[list].FindById(
                                          seam.GetReactionDefinitionId(*item))
                                    : nullptr;
                    if (reaction && reaction->IsFloat()) {
                        // Conversion type 4 stores into the operand. A destination must not turn
                        // the whole instruction into a float one.
                        state.usesFloat |= conversion != 4;
                        return int(NUM_FLOAT);
                    }
                    return int(NUM_INT32);
                }
                return int(NUM_INT32);
            };
            if (!ClassifyOperand(state, i, s.GetTypeMask(), conversion, context))
                return 0;
        }

        // The order inside this loop matters: prefix, operand text, conversion words and suffix,
        // then the command word when its position is reached. The conversion words set the fetched
        // flags that ChooseCommandWord reads, so the word sees the fetches of operands up to its
        // own place.
        for (size_t i = 0; i < count; ++i) {
            const NxOperandSpecifier& s = *specifiers.GetAt(i);
            const NxOperandDescription& d = *descriptions.GetAt(i);
            bool mismatch = false;
            bool operandText = false;
            {
                // Released before the error goes to the log.
                const NxDataDude::ItemView item = viewItem(s, s.GetTypeMask());
                if (!item)
                    return 0;
                // The selector operand's class fixes the command word directly. It has to stand at
                // or before the word position, since selectedWord is still empty until its turn;
                // an empty selected word falls back to ChooseCommandWord.
                if (static_cast<int32_t>(i) == definition.GetSelectorOperand()) {
                    const int numericClass = state.numericClass[i];
                    state.selectedWord = numericClass == NUM_INT32   ? definition.GetForthWord0()
                                         : numericClass == NUM_INT64 ? definition.GetForthWord1()
                                                                     : definition.GetForthWord2();
                }
                // A subroutine argument may be of more kinds than the parameter declares, for
                // instance a variable where a numeric literal is declared.
                const NxTypeMask allowed =
                    subroutineCall ? GetSubroutineArgumentMask(d.GetTypeMask()) : d.GetTypeMask();
                mismatch = !item->GetTypeMask().Intersects(allowed);
                // Action 465 also requires its second operand to share a kind with the first,
                // whatever the descriptions allow.
                if (isAction && id == kCompareStringsAction) {
                    if (i == 0)
                        state.firstOperandKind = item->GetTypeMask();
                    else if (i == 1 && !item->GetTypeMask().Intersects(state.firstOperandKind))
                        mismatch = true;
                }
                operandText = BuildOperandText(state, *item, scopeId);
            }
            // A mismatch is logged but does not end the instruction; generation goes on with the
            // operand's text.
            if (mismatch)
                reportError(NxFormat("Type mismatch in command \"%s\".", definition.GetName().c_str()));
            if (!operandText)
                return 0;

            text += " " + std::string(d.GetForthPrefix());
            auto literalText = [&](std::string& value) {
                std::unique_ptr<NxLumenItem> literal;
                database->FindItemById(literal, s.GetOperandId(), s.GetTypeMask(), scopeKind, scopeId);
                const NxStringLiteralValue* literalValue =
                    literal ? NxStringLiteralValue::Of(*literal) : nullptr;
                // Returning false makes AppendFetchText fail, and with it the whole instruction,
                // before anything reaches the file.
                if (!literalValue || !seam.CheckStringLiteral(*literal))
                    return false;
                NxLumenString valueText;
                literalValue->GetValue().ToString(valueText);
                value = valueText;
                return true;
            };
            if (!AppendFetchText(state, i, d.GetConversionType(), literalText, text))
                return 0;
            if (!AppendConversionWords(state, i, d.GetConversionType(), subroutineCall, text))
                return 0;
            text += " " + std::string(d.GetForthSuffix());

            if (wordPosition == i + 1) {
                if (lineBreakBeforeWord)
                    text += "\n";
                if (subroutineCall)
                    text += SubroutineCallText(wordA, /*leading=*/false);
                else if (!state.selectedWord.empty())
                    text += " " + state.selectedWord;
                else
                    text += ChooseCommandWord(state, definition);
            }
            // Ordinary commands put each operand on its own line. The three special commands keep
            // operands together, break once before the word and once at the end.
            if (!lineBreakBeforeWord)
                text += "\n";
        }
        if (lineBreakBeforeWord)
            text += "\n";
    }

    // The text's IF has used up the command's flag. An action needs no value afterwards and ends
    // with THEN; a condition must leave a result, so a failed check leaves 0 and a passed one 1.
    if ((isAction && IsQaAssertAction(id)) || (isCondition && IsQaAssertCondition(id))) {
        const std::string title = seam.GetDocumentTitle(scopeKind, scopeId);
        text += NxFormat(kQaAssertText, title.c_str(), blockId, lineNumber);
        text += isAction ? "THEN " : "0 ELSE 1 THEN ";
    }
    if (annotate)
        text += "\n";
    return file.Write(text) ? 1 : 0;
}
