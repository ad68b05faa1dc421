#pragma once
// Finding a name among the items of the compile's lookup scope: in the item lists that a set
// of kinds selects, tried in the order of the kinds (a list that two kinds select is searched
// once). The lists of a set are resolved once per compile, since a scope keeps its lists while
// it compiles; each lookup holds the database lock. The item found is the stored one, read on
// the user-interface thread (which makes every change) before anything changes the database.
// A compile that writes nothing back (no reference or cross-reference scan) keeps what each
// spelling found and answers its next occurrences from that.

#include "core/NxTypeMask.h"

#include <string_view>

class NxLumenItem;

// The stored item of that name (without regard to case), or null; kindIndex (when given)
// receives the index of the first kind whose list holds it. kinds must be a static array.
const NxLumenItem* FindScriptItem(std::string_view name, const NxTypeMask* kinds, int kindCount,
                                  int* kindIndex = nullptr);
