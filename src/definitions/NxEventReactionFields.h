#pragma once
// The fields that event and reaction records have in common: both are one line of
// ','-separated fields that starts with code, id, unit kinds and name, names its operand kinds
// by a type-mask word index and the kinds in that word, and ends, for the analog unit kinds
// (NxTypeMaskWords::kAnalogUnits) only, with the has-value-type flag.

#include "core/NxTypeMask.h"

#include <cstdint>
#include <string_view>

class NxDefinition;
class NxRecordFields;

namespace NxEventReactionFields {

inline constexpr std::string_view kSeparator = ",";

// How a kinds field (hex) that holds no hexadecimal number is taken: reaction records are
// refused, event records read it as 0.
enum class UnreadableKinds { refuse, readAsZero };

// Code, id, unit kinds (hex, type-mask word 2) and name. Sets the definition's id and name;
// false when a field is missing or malformed.
bool TakeHead(NxRecordFields& fields, NxDefinition& definition, int32_t& code, uint32_t& unitKinds,
              UnreadableKinds rule);
// The operand word index (0 to 3) and the operand kinds (hex): a mask with the kinds in that
// word. False when a field is missing or malformed or the index is out of range.
bool TakeOperandMask(NxRecordFields& fields, NxTypeMask& mask, UnreadableKinds rule);
// The has-value-type flag, the last field of records of the analog unit kinds; true without
// reading for other records.
bool TakeHasValueType(NxRecordFields& fields, uint32_t unitKinds, int32_t& hasValueType);

} // namespace NxEventReactionFields
