/*
 * Builds the text to insert from a command's definition: its bare script name or a call with
 * commented prompts.
 */
#include "ui/blocks/NxScriptInsertText.h"

#include "definitions/NxInstructionDefinition.h"
#include "definitions/NxOperandDescription.h"

std::string BuildScriptInsertText(const NxInstructionDefinition& definition, bool condition, bool withHelps) {
    if (!withHelps)
        return definition.GetScriptName();
    const int position = definition.GetWordPosition();
    std::string text;
    // With three operands and word position 2, an action gets the result comment and lists two
    // prompts; at position 1 it gets no result comment and lists one.
    if (condition || definition.GetOperandCount() - 1 == position)
        text = "/* Result = */ ";
    text += definition.GetScriptName();
    text += "(";
    const auto& operands = definition.GetOperands();
    for (size_t i = 0; i < operands.GetCount(); ++i) {
        if (!condition && static_cast<int>(i) == position)
            break;
        // The prompt is copied, so trimming leaves the definition unchanged.
        NxLumenString prompt = operands.GetAt(i)->GetPrompt();
        prompt.Trim();
        if (i > 0)
            text += ", ";
        text += "/*" + prompt + "*/";
    }
    text += ");\n";
    return text;
}
