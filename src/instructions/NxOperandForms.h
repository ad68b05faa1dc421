#pragma once
// The operand steps of the instruction code emitter: the classification of an operand's kind
// into numeric class, form and pointer flag; the operand's text; its fetch text; and the
// conversion, fetch or store words of its description's conversion type. Each step works on
// the emitter's NxEmitState and appends to a text; false means the instruction cannot be
// written.

#include "core/NxTypeMask.h"
#include "instructions/NxEmitState.h"

#include <functional>
#include <string>
#include <string_view>

class NxLumenItem;

// What the classification needs to know of the instruction beyond the operand's own kind.
struct NxClassifyContext {
    std::string_view wordA;    // the definition's word A (analog points of the logic commands)
    bool isUnitAction = false; // an action of definition 531 (64-bit units with 0x10000000 read as 32-bit)
    // The numeric class of an event/reaction operand that is no pointer: 0 or 2, or -1 when its
    // item is missing (the classification then fails). Called only for such operands.
    std::function<int(const NxTypeMask& operandMask)> eventReactionClass;
};

// Fills class, form and pointer flag of operand i from the operand's kind mask and may raise
// usesFloat or usesInt64; false when the kind has no form.
bool ClassifyOperand(NxEmitState& state, size_t i, const NxTypeMask& operandMask, int conversionType,
                     const NxClassifyContext& context);

// The operand text and the parameter-reference flag of an item found for an operand, written
// into the state. A subroutine parameter (id below -1) needs the parameter list of the open
// subroutine document scopeId; false when that document is not open.
bool BuildOperandText(NxEmitState& state, const NxLumenItem& item, int scopeId);

// Appends the fetch text of operand i: its sigil and text, the pointer name of a pointer
// operand (nothing under conversion type 13), or the line of a string literal. The literal's
// value is given by stringLiteralText, which answers false when it cannot be written. False
// when the form is unknown or the literal fails.
bool AppendFetchText(NxEmitState& state, size_t i, int conversionType,
                     const std::function<bool(std::string& value)>& stringLiteralText, std::string& out);

// Appends the words of conversion type conversionType for operand i and records the kinds
// fetched; false for a combination that cannot be converted. subroutineCall is the
// definition's subroutine-call marker.
bool AppendConversionWords(NxEmitState& state, size_t i, int conversionType, bool subroutineCall,
                           std::string& out);

// The kinds a subroutine call may pass for a parameter of that kind.
NxTypeMask GetSubroutineArgumentMask(const NxTypeMask& parameterMask);
