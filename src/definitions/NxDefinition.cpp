/*
 * Registers the definition base's run-time class and gives it a reader that consumes nothing and
 * refuses.
 */
#include "definitions/NxDefinition.h"

NX_IMPLEMENT_DYNAMIC(NxDefinition, NxLumenObject, 0)

int NxDefinition::ReadRecord(NxTextFileReader&) {
    return 0;
}
