/*
 * Each function consumes fields from the caller's reader, so they must be called in line order,
 * with the caller's own fields taken in between; the unit kinds from TakeHead later decide in
 * TakeHasValueType whether a last field is read.
 */
#include "definitions/NxEventReactionFields.h"

#include "core/NxTypeMaskWords.h"

#include "definitions/NxDefinition.h"
#include "definitions/NxRecordFields.h"

#include <string>

namespace NxEventReactionFields {

namespace {

bool TakeKinds(NxRecordFields& fields, uint32_t& kinds, UnreadableKinds rule) {
    return rule == UnreadableKinds::readAsZero ? fields.TakeHexOrZero(kSeparator, kinds)
                                               : fields.TakeHex(kSeparator, kinds);
}

} // namespace

bool TakeHead(NxRecordFields& fields, NxDefinition& definition, int32_t& code, uint32_t& unitKinds,
              UnreadableKinds rule) {
    int32_t id = 0;
    std::string name;
    if (!fields.TakeDecimal(kSeparator, code) || !fields.TakeDecimal(kSeparator, id) ||
        !TakeKinds(fields, unitKinds, rule) || !fields.TakeText(kSeparator, name))
        return false;
    // Set only once all four fields are read, so a refused head leaves the id and name alone.
    definition.SetId(id);
    definition.SetName(name);
    return true;
}

bool TakeOperandMask(NxRecordFields& fields, NxTypeMask& mask, UnreadableKinds rule) {
    int32_t wordIndex = 0;
    uint32_t operandKinds = 0;
    if (!fields.TakeDecimal(kSeparator, wordIndex) || wordIndex < 0 || wordIndex > 3 ||
        !TakeKinds(fields, operandKinds, rule))
        return false;
    uint32_t words[4] = {0, 0, 0, 0};
    // The range check above keeps this inside the array; index 1 with kinds 30 (hex) gives the
    // words 0, 0x30, 0, 0.
    words[wordIndex] = operandKinds;
    mask = NxTypeMask(words[0], words[1], words[2], words[3], 0);
    return true;
}

bool TakeHasValueType(NxRecordFields& fields, uint32_t unitKinds, int32_t& hasValueType) {
    return !(unitKinds & NxTypeMaskWords::kAnalogUnits) || fields.TakeDecimal(kSeparator, hasValueType);
}

} // namespace NxEventReactionFields
