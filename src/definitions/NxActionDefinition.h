#pragma once
// A command of the action catalogue: an instruction definition that keeps its class when copied.

#include "definitions/NxInstructionDefinition.h"

class NxActionDefinition : public NxInstructionDefinition {
    NX_DECLARE_DYNAMIC(NxActionDefinition)
public:
    NxActionDefinition() = default;
    NxActionDefinition(const NxActionDefinition& other) = default;
    NxActionDefinition& operator=(const NxActionDefinition& other) = default;
    // The strategy document turns a plain definition read from an extension file into one of
    // the action catalogue by assigning it to a new object of this class.
    using NxInstructionDefinition::operator=;
    ~NxActionDefinition() override = default;

    std::unique_ptr<NxInstructionDefinition> Clone() const override;
};
