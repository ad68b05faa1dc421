/*
 * Clone goes through the copy constructor, so a copy made through a base pointer stays an
 * NxConditionDefinition.
 */
#include "definitions/NxConditionDefinition.h"

NX_IMPLEMENT_DYNAMIC(NxConditionDefinition, NxInstructionDefinition, 0)

std::unique_ptr<NxInstructionDefinition> NxConditionDefinition::Clone() const {
    return std::make_unique<NxConditionDefinition>(*this);
}
