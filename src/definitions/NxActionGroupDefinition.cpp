/*
 * Names NxDefinition as the run-time base, although the C++ base is NxCommandGroupDefinition.
 */
#include "definitions/NxActionGroupDefinition.h"

NX_IMPLEMENT_DYNAMIC(NxActionGroupDefinition, NxDefinition, 0)
