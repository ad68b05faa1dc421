#pragma once
// A named group of condition commands: a record of "cgroups.zel.def" ("name,number"). The group
// number is also the object's id.

#include "definitions/NxCommandGroupDefinition.h"

class NxConditionGroupDefinition : public NxCommandGroupDefinition {
    NX_DECLARE_DYNAMIC(NxConditionGroupDefinition)
public:
    NxConditionGroupDefinition() = default;
};
