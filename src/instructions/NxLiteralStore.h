#pragma once
// A literal operand's own item in a chart or subroutine scope: the instruction editor's typed
// literal and a pasted instruction's literals are stored the same way.

class NxLumenItem;
class NxTypeMask;

// Stores a new literal of the kind (a numeric literal named by its value text, or a string
// literal) in the scope under a new id, without a tree node. The new id, or -1 when the scope
// has no list for the kind or the database refused the literal.
int NxStoreLiteral(NxLumenItem& literal, const NxTypeMask& kind, int scopeKind, int scopeId);
