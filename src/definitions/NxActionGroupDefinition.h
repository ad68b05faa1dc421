#pragma once
// A named group of action commands: a record of "agroups.zel.def" ("name,number"). The group
// number is also the object's id.

#include "definitions/NxCommandGroupDefinition.h"

class NxActionGroupDefinition : public NxCommandGroupDefinition {
    NX_DECLARE_DYNAMIC(NxActionGroupDefinition)
public:
    NxActionGroupDefinition() = default;
};
