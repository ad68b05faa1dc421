/*
 * Defines Make and Size; the definition of Extra sits in upper/Panel.cpp.
 */
#include "lower/Thing.h"

int Thing::Make() { return 1; }

int Thing::Size() const { return 2; }
