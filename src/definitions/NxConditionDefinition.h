#pragma once
// A command of the condition catalogue: an instruction definition that keeps its class when copied.

#include "definitions/NxInstructionDefinition.h"

class NxConditionDefinition : public NxInstructionDefinition {
    NX_DECLARE_DYNAMIC(NxConditionDefinition)
public:
    NxConditionDefinition() = default;
    NxConditionDefinition(const NxConditionDefinition& other) = default;
    NxConditionDefinition& operator=(const NxConditionDefinition& other) = default;
    // The strategy document turns a plain definition read from an extension file into one of
    // the condition catalogue by assigning it to a new object of this class.
    using NxInstructionDefinition::operator=;
    ~NxConditionDefinition() override = default;

    std::unique_ptr<NxInstructionDefinition> Clone() const override;
    // A condition never comes from a subroutine file: 0.
    int BuildFromSubroutine(NxFileName, int&) override { return 0; }
};
