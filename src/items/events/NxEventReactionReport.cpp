// The block of an event/reaction in the database report.

#include "items/events/NxEventReaction.h"

#include "core/NxRichTextDocument.h"
#include "core/NxTypeMaskWords.h"
#include "definitions/NxDefinitionLists.h"
#include "items/NxIoUnitView.h"
#include "items/NxItemAccess.h"
#include "platform/text/NxFormat.h"

#include <bit>
#include <initializer_list>

namespace words = NxTypeMaskWords;

namespace {

constexpr uint32_t kLabelWidth = 20;
// The value type whose 32-bit value packs a must-on and a must-off mask; it is printed as two rows
// by MaskRows, not by ValueRow.
constexpr int kMustOnOffValueType = 4;

// Lays out one block in a report it does not own, so the report must outlive it. PrintDetails also
// appends to the same report directly, which means that the order of the calls is the layout.
class DetailsBlock {
public:
    explicit DetailsBlock(NxRichTextDocument& report) : m_report(report) {}

    // Leaves the line open: the caller has to append a value and a new line, or close the block
    // with EndEarly.
    void Label(const NxLumenString& label) {
        m_report.AppendString(NxEventReaction::StripAccelerator(label), NxRichTextDocument::bold,
                              kLabelWidth);
    }
    void Row(const NxLumenString& label, const NxLumenString& value,
             uint32_t style = NxRichTextDocument::plain) {
        Label(label);
        m_report.AppendString(value, style);
        m_report.AppendNewLine();
    }
    // A value row by the value type; a type that holds no number shows the label alone.
    void ValueRow(const NxLumenString& prompt, int valueType, uint32_t value) {
        // An empty prompt means there is no such value to show, so not even an empty row is
        // written.
        if (prompt.empty())
            return;
        switch (valueType) {
        case 1:
            Row(prompt, NxFormat("%u", value));
            return;
        case 2:
            // The same 32 bits read as signed: 0xFFFFFFFF prints as -1 here and as 4294967295
            // under value type 1.
            Row(prompt, NxFormat("%d", static_cast<int32_t>(value)));
            return;
        case 3:
            // The bits are reinterpreted as a float, not converted from an integer: 0x3F800000
            // prints as 1.000.
            Row(prompt, NxFormat("%0.3f", static_cast<double>(std::bit_cast<float>(value))));
            return;
        default:
            Row(prompt, "");
            return;
        }
    }
    void MaskRows(uint32_t value) {
        Row("MUST ON MASK: ", NxFormat("%d", NxEventReaction::MustOnMask(value)));
        Row("MUST OFF MASK: ", NxFormat("%d", NxEventReaction::MustOffMask(value)));
    }
    // Ends a block whose unit or operand is missing: the open row's line and the blank lines
    // that part the blocks.
    void EndEarly() {
        m_report.AppendNewLine();
        End();
    }
    void End() { m_report.AppendNewLines(2); }

private:
    NxRichTextDocument& m_report;
};

// The name of the operand item: first as an analog point, then as a digital point, then as
// an item of the operand kinds; empty when none is found.
NxLumenString FindOperandName(int operandId, const NxTypeMask& operandKinds, bool asPointFirst) {
    // The first mask that finds the id wins, so an id that exists both as an analog and as a
    // digital point gives the analog point's name.
    if (asPointFirst) {
        const NxTypeMask analogPoints(0, words::kAnalogInput | words::kAnalogOutput, 0, 0, 0);
        const NxTypeMask digitalPoints(words::kDigitalInputsOrOutputs, 0, 0, 0, 0);
        for (const NxTypeMask* points : {&analogPoints, &digitalPoints}) {
            if (std::unique_ptr<NxLumenItem> item = NxItemAccess::FindStrategyItem(operandId, *points))
                return item->GetName();
        }
    }
    std::unique_ptr<NxLumenItem> item = NxItemAccess::FindStrategyItem(operandId, operandKinds);
    return item ? item->GetName() : NxLumenString();
}

} // namespace

// Removes the first ampersand and leaves later ones: "&Gain" becomes "Gain" and "A && B" becomes
// "A & B". A label without one comes back unchanged.
NxLumenString NxEventReaction::StripAccelerator(const NxLumenString& label) {
    NxLumenString stripped = label;
    const size_t ampersand = stripped.find('&');
    if (ampersand != NxLumenString::npos)
        stripped.erase(ampersand, 1);
    return stripped;
}

void NxEventReaction::PrintDetails(NxRichTextDocument& report, int withDescription) const {
    DetailsBlock block(report);
    block.Row("NAME: ", m_strName, NxRichTextDocument::italic);
    if (withDescription)
        block.Row("DESCRIPTION: ", m_strDescription);

    // The unit is needed for more than its name: its definition id selects the table pair for both
    // definitions. Without the unit the block ends here, after the name and the optional
    // description.
    NxItemAccess::UnitCopy unit(m_IdOfIoUnit);
    if (!unit) {
        block.Label("I/O UNIT: ");
        block.EndEarly();
        return;
    }
    block.Row("I/O UNIT: ", unit.Item().GetName());

    // The definitions of the family of the unit's type (its low half is the kind's word 2).
    const int pair = NxDefinitionLists::PairOfUnitKind(static_cast<uint32_t>(unit.View().GetDefinitionId()));
    NxDefinitionLists* lists = NxItemAccess::Definitions();
    const NxEventDefinition* event =
        lists ? lists->FindEventDefinition(pair, m_IdOfEventDefinition) : nullptr;
    const NxReactionDefinition* reaction =
        lists ? lists->FindReactionDefinition(pair, m_IdOfReactionDefinition) : nullptr;

    block.Row("SCAN ON RUN: ", m_bScanOnRun ? "Yes" : "No");
    block.Row("INTERRUPT ON EVENT: ", m_bInterruptOnEvent ? "Yes" : "No");

    // A definition that is not found drops its own section, and the rows after it are still
    // printed.
    if (event) {
        block.Row("EVENT TYPE: ", event->GetName());
        // The operand prompt decides the form. With a prompt, the operand and its value are shown;
        // without one, a value appears only as mask rows, so any other value type leaves just the
        // event's name.
        if (!event->GetOperandPrompt().empty()) {
            const NxLumenString operand =
                FindOperandName(m_IdOfEventOperand, event->GetOperandTypeMask(), true);
            block.Label(event->GetOperandPrompt());
            // The label's line is still open at this point. EndEarly closes it and ends the block,
            // so the reaction, enable, security and reference count rows are left out.
            if (operand.empty()) {
                block.EndEarly();
                return;
            }
            report.AppendString(operand);
            report.AppendNewLine();
            block.ValueRow(event->GetValuePrompt(), event->GetValueType(), m_dwEventValue);
        } else if (event->GetValueType() == kMustOnOffValueType) {
            block.MaskRows(m_dwEventValue);
        }
    }

    if (reaction) {
        block.Row("REACTION TYPE: ", reaction->GetName());
        if (!reaction->GetOperandPrompt().empty()) {
            // Unlike the event's operand, this one is looked up by the definition's operand mask
            // alone, without trying the point masks first.
            const NxLumenString operand =
                FindOperandName(m_IdOfReactionOperand, reaction->GetOperandTypeMask(), false);
            block.Label(reaction->GetOperandPrompt());
            if (operand.empty()) {
                block.EndEarly();
                return;
            }
            report.AppendString(operand);
            report.AppendNewLine();
            block.ValueRow(reaction->GetValuePrompt(), reaction->GetValueType(), m_dwReactionValue);
            // A reaction can carry a second value with a prompt and type of its own; either row
            // disappears when its prompt is empty.
            block.ValueRow(reaction->GetValue2Prompt(), reaction->GetValue2Type(), m_dwReactionValue2);
        } else if (reaction->GetValueType() == kMustOnOffValueType) {
            block.MaskRows(m_dwReactionValue);
        }
    }

    block.Row("ENABLE: ", m_bIsEnabled ? "Enabled" : "Disabled");
    block.Row("SECURITY: ", NxFormat("%d", static_cast<int>(m_bySecurity)));
    block.Row("\tREFERENCE COUNT: ", NxFormat("%d", GetReferenceCount()));
    block.End();
}
