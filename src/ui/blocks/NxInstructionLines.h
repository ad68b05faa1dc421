#pragma once
// How the block instructions dialog shows an instruction, decided without a widget: the text of
// its list line, a small markup of tagged segments ("{{NxCOMM:" the comment, "{{NxINST:" the
// command's name, "{{NxOPER:" an operand's prompt, a tab and its value), the kind that colours
// each line, and the plain text the instruction clipboard puts beside its package.
//
// A condition reads operand, name, further operands: its first operand segment comes before the
// name. A line of n segments is n + 1 text rows high (the last row separates the instructions).

#include "core/NxInstructionObjectList.h"
#include "instructions/NxInstruction.h"

#include <string>
#include <string_view>
#include <vector>

namespace NxInstructionLines {

// The tags, all of one length.
inline constexpr std::string_view kSegmentStart = "{{";
inline constexpr std::string_view kCommentTag = "NxCOMM:";
inline constexpr std::string_view kInstructionTag = "NxINST:";
inline constexpr std::string_view kOperandTag = "NxOPER:";
inline constexpr size_t kTagLength = 7;

// Line kinds: the colour of the command's name.
enum LineKind { builtIn = 2, extension = 3, subroutineCall = 4, commentedOut = 5 };
// The commands that open and close a comment block in action and in condition blocks.
inline constexpr int kActionCommentMarker = 159;
inline constexpr int kConditionCommentMarker = 27;
// Block kinds as the dialog counts them.
enum BlockKind { actionBlock = 0, conditionBlock = 1, continueBlock = 2, scriptBlock = 3, syncBlock = 4 };

struct Segment {
    enum Tag { comment, instruction, operand, other };
    Tag tag = other;
    std::string text;
};

// The line of the instruction of a block of the kind; operands are looked up in the owner's
// scope (global ones in the strategy's).
std::string BuildLine(const NxInstruction& instruction, int blockKind, int ownerKind, int ownerId);
// The segments of a line: text before the first "{{" is dropped; an unknown tag is a segment of
// kind other (it still takes a row).
std::vector<Segment> SplitLine(std::string_view line);
// The number of segments: the occurrences of "{{".
int CountSegments(std::string_view line);
// The number of text rows the line takes: 1 without segments, else segments + 1.
int RowsOf(int segments);
// The kind of every instruction line, in order, with the comment blocks' markers counted.
std::vector<int> LineKinds(const NxInstructionObjectList<NxInstruction>& instructions, int blockKind);

// The clipboard's text lines of one instruction: its comment when there is one, its name (empty
// for a block of another kind than action or condition), then "prompt\tvalue" per operand in
// operand order (a string literal escaped, without quotes).
void AppendInstructionText(const NxInstruction& instruction, int blockKind, int ownerKind, int ownerId,
                           std::vector<std::string>& lines);
// The text of several instructions: each instruction's lines, each ended by a line feed, then a
// line holding one blank.
std::string InstructionsText(const std::vector<const NxInstruction*>& instructions, int blockKind,
                             int ownerKind, int ownerId);

} // namespace NxInstructionLines
