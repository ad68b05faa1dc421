/*
 * Names NxDefinition as the run-time base, although the C++ base is NxCommandGroupDefinition.
 */
#include "definitions/NxConditionGroupDefinition.h"

NX_IMPLEMENT_DYNAMIC(NxConditionGroupDefinition, NxDefinition, 0)
