#include "lower/Thing.h"

// A call in an initializer is no definition.
const int kMade = Thing::Make();

// The planted definition: a member of a lower folder's class defined above it.
int Thing::Extra() const { return kMade; }
