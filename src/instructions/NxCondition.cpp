/*
 * Implements the instruction whose command comes from the condition catalogue: archiving, copying,
 * tooltip text and listing. Both text writers put the command line after the first operand, and
 * each codes that rule itself, so a change to the order has to be made in both.
 */
#include "instructions/NxCondition.h"

#include "database/NxAppDatabase.h"
#include "core/NxLumenItem.h"
#include "core/NxRichTextDocument.h"
#include "definitions/NxDefinitionLists.h"
#include "platform/text/NxFormat.h"

NX_IMPLEMENT_SERIAL(NxCondition, NxInstruction, 2 | NxVersionableSchema)

void NxCondition::Serialize(NxArchive& ar) {
    SerializeWithoutOwnPart(ar, "<NxCondition>", "</NxCondition>");
}

std::unique_ptr<NxInstruction> NxCondition::Clone() const {
    return std::make_unique<NxCondition>(*this);
}

NxInstructionDefinition* NxCondition::GetDefinition() const {
    NxAppDatabase* app = NxGetAppDatabase();
    // The id counts within the condition catalogue only; NxAction looks its ids up in a different
    // list.
    return app ? app->GetDefinitionLists().m_Conditions.FindById(m_IdOfDefinition) : nullptr;
}

NxLumenString NxCondition::GetCodePreview(int ownerKind, int ownerId) const {
    const NxInstructionDefinition* definition = GetDefinition();
    // Built ahead of the loop because it is used at one of two places, after operand 0 or after an
    // empty list.
    const NxLumenString commandLine = GetCommandName() + "\n";
    NxLumenString text = GetPreviewHeading();
    for (size_t i = 0; i < m_pOperandList->GetCount(); ++i) {
        const NxOperandSpecifier& operand = *m_pOperandList->GetAt(i);
        if (std::unique_ptr<NxLumenItem> item = FindOperandItem(operand, ownerKind, ownerId)) {
            text += GetPreviewPromptColumn(definition, i);
            text += GetOperandValueText(*item);
        } else {
            // No indent here; without a definition the empty prompt still fills 32 blanks.
            text += NxFormat("%-32s", GetOperandPrompt(definition, i).c_str());
            text += GetOperandNotFoundText(operand);
        }
        text += "\n";
        // A condition reads "operand command operand", so the name follows the first operand.
        if (i == 0)
            text += commandLine;
    }
    // Without operands the loop never reaches index 0, so the command is added here. The two
    // places exclude each other, and the name appears exactly once.
    if (m_pOperandList->IsEmpty())
        text += commandLine;
    // Adds an empty line at the end, which the preview of an action does not have.
    text += "\n";
    return text;
}

void NxCondition::WriteListing(NxRichTextDocument& report, int ownerKind, int ownerId) const {
    const NxInstructionDefinition* definition = GetDefinition();
    const NxLumenString commandLine = kListingIndent + GetCommandName() + "\r\n";
    // Written even when the description is empty, which leaves a line with the indent alone.
    report.AppendString(kListingIndent + m_strDescription + "\r\n", NxRichTextDocument::italic);
    for (size_t i = 0; i < m_pOperandList->GetCount(); ++i) {
        WriteListingOperand(report, i, definition, ownerKind, ownerId);
        report.AppendNewLine();
        // The operand's line is ended first, so the command gets its own: three operands give
        // operand 0, command, operand 1, operand 2.
        if (i == 0)
            report.AppendString(commandLine, NxRichTextDocument::bold);
    }
    if (m_pOperandList->IsEmpty())
        report.AppendString(commandLine, NxRichTextDocument::bold);
    report.AppendNewLine();
}
