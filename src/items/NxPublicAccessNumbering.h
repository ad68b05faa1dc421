#pragma once
// The numbering of public-access representations.
//
// A representation gets its number when the Edit Variable dialog commits it (NumberNewRepresentation).
// After a strategy's tag database has been opened the numbers are repaired
// (RenumberPublicAccessRepresentations; the tag-database load calls the same operation
// SynchronizePublicAccessNumbers, and the strategy database RenumberPublicAccessRepresentations:
// this is the one implementation of both).
//
// Numbers of 0 or below count as "not yet numbered". Comparing the default -1 as unsigned
// would make it the owner's highest number, so the next number handed out would wrap to 0.

#include <cstdint>

class NxStrategyDocumentSeam;
class NxDataDude;
class NxLumenVariable;
class NxPublicAccessRepresentation;
class NxPublicAccessRepresentationList;

// Gives the representation the owner's last number + 1 and stores that number in the owner
// (which the caller writes back). Returns the number handed out.
int32_t NumberNewRepresentation(NxPublicAccessRepresentation& representation, NxLumenVariable& owner);

// For each representation, in list order, whose owner (id and kind mask, strategy scope) is
// found and is a variable or table: an unnumbered one gets the owner's last number + 1 and
// the owner keeps it as its last number; a numbered one above the owner's last number raises
// it. Each changed owner is written back (UpdateItem, strategy scope, no tree, no scripts).
// When a number was handed out and a document is given, the document is marked modified and
// as needing a compile. Returns how many representations were given a number.
int RenumberPublicAccessRepresentations(NxPublicAccessRepresentationList& representations,
                                        NxDataDude& database, NxStrategyDocumentSeam* document);
