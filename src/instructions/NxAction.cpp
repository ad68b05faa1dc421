/*
 * Implements the instruction whose command comes from the action catalogue: archiving, copying,
 * tooltip text and listing. Both text writers fetch the definition once, put the command name
 * ahead of the operands and then walk the operand list, using the index to match an operand with
 * its prompt. The definition may be null, and the writers carry on without it.
 */
#include "instructions/NxAction.h"

#include "database/NxAppDatabase.h"
#include "core/NxLumenItem.h"
#include "core/NxRichTextDocument.h"
#include "definitions/NxDefinitionLists.h"

NX_IMPLEMENT_SERIAL(NxAction, NxInstruction, 2 | NxVersionableSchema)

void NxAction::Serialize(NxArchive& ar) {
    SerializeWithoutOwnPart(ar, "<NxAction>", "</NxAction>");
}

std::unique_ptr<NxInstruction> NxAction::Clone() const {
    // Copies exactly an NxAction; a derived class needs its own override, or its additional
    // members would be lost in the copy.
    return std::make_unique<NxAction>(*this);
}

NxInstructionDefinition* NxAction::GetDefinition() const {
    NxAppDatabase* app = NxGetAppDatabase();
    return app ? app->GetDefinitionLists().m_Actions.FindById(m_IdOfDefinition) : nullptr;
}

NxLumenString NxAction::GetCodePreview(int ownerKind, int ownerId) const {
    const NxInstructionDefinition* definition = GetDefinition();
    NxLumenString text = GetPreviewHeading();
    text += GetCommandName() + "\n";
    for (size_t i = 0; i < m_pOperandList->GetCount(); ++i) {
        const NxOperandSpecifier& operand = *m_pOperandList->GetAt(i);
        // The item lives only for this pass, so its text is appended before it is destroyed.
        if (std::unique_ptr<NxLumenItem> item = FindOperandItem(operand, ownerKind, ownerId)) {
            text += GetPreviewPromptColumn(definition, i);
            text += GetOperandValueText(*item);
        } else {
            // The prompt is not padded here; without a definition 35 blanks stand in for it.
            text += definition ? kPreviewIndent + GetOperandPrompt(definition, i) : NxLumenString(35, ' ');
            text += GetOperandNotFoundText(operand);
        }
        text += "\n";
    }
    return text;
}

void NxAction::WriteListing(NxRichTextDocument& report, int ownerKind, int ownerId) const {
    const NxInstructionDefinition* definition = GetDefinition();
    report.AppendString(kListingIndent + m_strDescription + "\r\n", NxRichTextDocument::italic);
    report.AppendString(kListingIndent + GetCommandName() + "\r\n", NxRichTextDocument::bold);
    for (size_t i = 0; i < m_pOperandList->GetCount(); ++i) {
        WriteListingOperand(report, i, definition, ownerKind, ownerId);
        report.AppendNewLine();
    }
    // Each operand line has been ended already, so this leaves an empty line after the
    // instruction.
    report.AppendNewLine();
}
