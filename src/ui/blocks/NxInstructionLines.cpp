/*
 * Builds an instruction's list line as one string of tagged segments, takes such a line apart
 * again, and makes plain clipboard text from the same instructions. BuildLine and
 * AppendInstructionText both walk the operand list and resolve each operand in the owner's scope,
 * but differ in operand order, quoting and escaping. SplitLine and CountSegments scan with the
 * same two-character step, so a line gives the same count in both. The functions share no state;
 * results leave as return values or through the caller's vector.
 */
#include "ui/blocks/NxInstructionLines.h"

#include "core/NxStringLiteralValue.h"
#include "core/NxTypeMaskWords.h"
#include "definitions/NxInstructionDefinition.h"
#include "definitions/NxTypeMaskNames.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"

namespace NxInstructionLines {
namespace {

constexpr int kOperandNotFoundString = 2453;

// A null definition or an index past its operands gives an empty prompt, so an instruction with
// more operands than its definition can still be shown.
NxLumenString Prompt(const NxInstructionDefinition* definition, size_t index) {
    if (!definition || index >= definition->GetOperands().GetCount())
        return NxLumenString();
    return definition->GetOperands().GetAt(index)->GetPrompt();
}

// Tests equality, not overlap: a mask that holds further kinds beside the string literal is not
// one here.
bool IsStringLiteralKind(const NxTypeMask& mask) {
    return mask == NxTypeMask(0, 0, 0, NxTypeMaskWords::kStringLiteral, 0);
}

// The fetched string serves as the format, so it must take the operand id first and the type name
// second.
std::string NotFoundText(const NxOperandSpecifier& operand) {
    const NxLumenString typeName = GetTypeName(operand.GetTypeMask(), 1);
    return NxFormat(NxStrings::Get(kOperandNotFoundString).c_str(), operand.GetOperandId(), typeName.c_str());
}

// The value of operand index as the list shows it: a string literal's text in double quotes,
// any other item's name.
std::string ListValue(const NxInstruction& instruction, size_t index, int ownerKind, int ownerId) {
    const NxOperandSpecifier& operand = *instruction.GetOperandList().GetAt(index);
    std::unique_ptr<NxLumenItem> item =
        instruction.GetOperandItem(static_cast<uint16_t>(index), ownerKind, ownerId);
    if (!item)
        return NotFoundText(operand);
    const NxStringLiteralValue* literal = NxStringLiteralValue::Of(*item);
    // Quotes need both the operand's kind and the item's own class to say string literal.
    if (!IsStringLiteralKind(operand.GetTypeMask()) || !literal)
        return item->GetName();
    NxLumenString text;
    literal->GetValue().ToString(text);
    return "\"" + text + "\"";
}

std::string OperandSegment(const NxInstruction& instruction, size_t index, int ownerKind, int ownerId) {
    std::string segment(kSegmentStart);
    segment += kOperandTag;
    segment += Prompt(instruction.GetDefinition(), index);
    segment += '\t';
    segment += ListValue(instruction, index, ownerKind, ownerId);
    return segment;
}

// An instruction without a definition counts as built in, as does any origin other than the two
// named.
int KindOfDefinition(const NxInstructionDefinition* definition) {
    if (!definition)
        return builtIn;
    switch (definition->GetOrigin()) {
    case NxInstructionDefinition::FromExtensionFile:
        return extension;
    case NxInstructionDefinition::FromSubroutineFile:
        return subroutineCall;
    default:
        return builtIn;
    }
}

} // namespace

std::string BuildLine(const NxInstruction& instruction, int blockKind, int ownerKind, int ownerId) {
    std::string line;
    const NxLumenString comment = instruction.GetDescription();
    if (!comment.empty()) {
        line += kSegmentStart;
        line += kCommentTag;
        line += comment;
    }
    const size_t count = instruction.GetOperandList().GetCount();
    // The index runs on from the condition's first operand into the last loop, so no operand is
    // written twice. A condition with operands A and B gives A, name, B: three segments, four
    // rows.
    size_t next = 0;
    // A condition reads operand, name, further operands.
    if (blockKind == conditionBlock && count > 0)
        line += OperandSegment(instruction, next++, ownerKind, ownerId);
    line += kSegmentStart;
    line += kInstructionTag;
    line += instruction.GetCommandName();
    for (; next < count; ++next)
        line += OperandSegment(instruction, next, ownerKind, ownerId);
    return line;
}

std::vector<Segment> SplitLine(std::string_view line) {
    std::vector<Segment> segments;
    size_t at = line.find(kSegmentStart);
    while (at != std::string_view::npos) {
        const size_t start = at + kSegmentStart.size();
        const size_t end = line.find(kSegmentStart, start);
        const std::string_view body = line.substr(start, end == std::string_view::npos ? end : end - start);
        Segment segment;
        // A body shorter than a tag is compared whole, matches none and stays other.
        const std::string_view tag = body.substr(0, std::min(kTagLength, body.size()));
        if (tag == kCommentTag)
            segment.tag = Segment::comment;
        else if (tag == kInstructionTag)
            segment.tag = Segment::instruction;
        else if (tag == kOperandTag)
            segment.tag = Segment::operand;
        // A known tag proves that the body has at least kTagLength characters, so substr cannot
        // throw; an unknown one leaves the text empty.
        if (segment.tag != Segment::other)
            segment.text = std::string(body.substr(kTagLength));
        segments.push_back(std::move(segment));
        at = end;
    }
    return segments;
}

// Each search resumes behind the two characters just matched, so "{{{{" counts as two and "{{{" as
// one.
int CountSegments(std::string_view line) {
    int count = 0;
    for (size_t at = line.find(kSegmentStart); at != std::string_view::npos;
         at = line.find(kSegmentStart, at + kSegmentStart.size()))
        ++count;
    return count;
}

int RowsOf(int segments) {
    return segments == 0 ? 1 : segments + 1;
}

std::vector<int> LineKinds(const NxInstructionObjectList<NxInstruction>& instructions, int blockKind) {
    const int marker = blockKind == conditionBlock ? kConditionCommentMarker : kActionCommentMarker;
    std::vector<int> kinds;
    // An odd count means an open comment block. For A, marker, B, marker, C the count runs 0, 1,
    // 1, 2, 2: A and C keep their own kinds, both markers and B become commentedOut. A block left
    // open runs to the end of the list.
    int markers = 0;
    for (size_t i = 0; i < instructions.GetCount(); ++i) {
        const NxInstruction& instruction = *instructions.GetAt(i);
        const bool isMarker = instruction.GetIdOfDefinition() == marker;
        if (isMarker)
            ++markers;
        kinds.push_back(isMarker || markers % 2 == 1 ? commentedOut
                                                     : KindOfDefinition(instruction.GetDefinition()));
    }
    return kinds;
}

void AppendInstructionText(const NxInstruction& instruction, int blockKind, int ownerKind, int ownerId,
                           std::vector<std::string>& lines) {
    if (!instruction.GetDescription().empty())
        lines.push_back(instruction.GetDescription());
    const bool commandBlock = blockKind == actionBlock || blockKind == conditionBlock;
    lines.push_back(commandBlock ? std::string(instruction.GetCommandName()) : std::string());
    const NxInstructionDefinition* definition = instruction.GetDefinition();
    for (size_t i = 0; i < instruction.GetOperandList().GetCount(); ++i) {
        const NxOperandSpecifier& operand = *instruction.GetOperandList().GetAt(i);
        // Without a definition the prompt is one blank; a definition that lacks this operand gives
        // an empty one.
        std::string text = definition ? std::string(Prompt(definition, i)) : std::string(" ");
        text += '\t';
        std::unique_ptr<NxLumenItem> item =
            instruction.GetOperandItem(static_cast<uint16_t>(i), ownerKind, ownerId);
        const NxStringLiteralValue* literal = item ? NxStringLiteralValue::Of(*item) : nullptr;
        if (!item) {
            text += NotFoundText(operand);
        } else if (literal && IsStringLiteralKind(operand.GetTypeMask())) {
            NxLumenString escaped;
            escaped.AssignEscaped(literal->GetValue());
            text += escaped;
        } else {
            text += item->GetName();
        }
        lines.push_back(std::move(text));
    }
}

std::string InstructionsText(const std::vector<const NxInstruction*>& instructions, int blockKind,
                             int ownerKind, int ownerId) {
    // The pointers must not be null. An empty list still yields the closing line with its blank.
    std::vector<std::string> lines;
    for (const NxInstruction* instruction : instructions)
        AppendInstructionText(*instruction, blockKind, ownerKind, ownerId, lines);
    lines.emplace_back(" ");
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

} // namespace NxInstructionLines
