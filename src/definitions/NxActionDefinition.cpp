/*
 * Clone goes through the copy constructor, so a copy made through a base pointer stays an
 * NxActionDefinition.
 */
#include "definitions/NxActionDefinition.h"

NX_IMPLEMENT_DYNAMIC(NxActionDefinition, NxInstructionDefinition, 0)

std::unique_ptr<NxInstructionDefinition> NxActionDefinition::Clone() const {
    return std::make_unique<NxActionDefinition>(*this);
}
