#pragma once
// What the strategy database asks of the script blocks when it adds, removes or renames an
// item: count (or stop counting) the references that script blocks hold to the item, and
// rewrite the scripts that name it under its old name. The reference counting implements it
// and installs it in the database (NxDataDude::SetScriptBlockReferences); while none is
// installed no script block is searched.

#include "core/NxLumenString.h"

class NxLumenItem;

class NxScriptBlockReferences {
public:
    virtual ~NxScriptBlockReferences() = default;
    // Adds (add 1) or removes (add 0) the references that the script blocks of the scope hold
    // to the stored item.
    virtual void UpdateScriptBlockReferences(const NxLumenItem& item, int add, int scopeKind,
                                             int scopeId) = 0;
    // Rewrites every script of the scope that names the item by its old name.
    virtual void RenameItemInScriptBlocks(const NxLumenString& oldName, const NxLumenString& newName,
                                          int scopeKind, int scopeId) = 0;
};
