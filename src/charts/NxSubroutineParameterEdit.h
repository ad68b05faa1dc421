#pragma once
// The parameter dialog's result applied to a subroutine: the new parameter list, group and
// comment go into the document, and the local variables that carry the parameters inside the
// subroutine are made again with the ids their new positions give them (index j of n entries:
// j - n - 1), the subroutine's operands following their parameters.
//
// Everything that can refuse is settled before anything changes: a duplicate name, or a
// parameter whose local variable cannot be made, leaves the document, the database and the
// operands as they were.

#include "charts/CSubroutineDoc.h"

#include <cstdint>
#include <memory>

// The index of the later of the first two parameters whose names are equal ignoring case (pairs
// taken by first index, then by later index); -1 when every name differs.
int FindDuplicateParameter(const CSubroutineDoc::ParameterList& parameters);

// Takes the edited list (status parameter last; each element's working words say which local
// variable it keeps or converts), the group and the comment into the subroutine. A referenced
// parameter's local variable keeps its fields and references under its new id; a local variable
// converted into a parameter gives it its references and its operands. listModified: the list
// itself was edited (the subroutine then needs compiling); a changed group or comment only
// marks it modified. 1 when applied (the edited list is emptied); 0 with nothing changed for a
// duplicate name or a local variable that cannot be made (reported).
int ApplyParameterEdit(CSubroutineDoc& subroutine, CSubroutineDoc::ParameterList& edited, uint16_t group,
                       const NxLumenString& description, int listModified);
