#pragma once
// Module codes of older strategies. A unit's module slots hold the code of the module at each
// position: a module definition id, or on the newer module family a module or channel-type
// code. Older files hold codes that were merged, renumbered, or became channel-type codes;
// these translate them in place. Codes not in the tables stay as they are.

#include <cstdint>

// The translation every loader of a unit applies to its module codes: the merged definition
// ids (RenumberMergedDefinitionId) and the old codes of the module families that became
// channel-type codes.
void NormalizeModuleCode(int32_t& code);

// The smaller translation that the module-slot repair of the newer module family and the
// remote I/O family applies: the rows of NormalizeModuleCode whose codes became channel-type
// codes, without the merged definition ids and without the old remote-unit codes (3988 to
// 3999, 4998, 4999, 5496 to 5499, 5998, 5999).
void NormalizeModuleSlotCode(int32_t& code);
