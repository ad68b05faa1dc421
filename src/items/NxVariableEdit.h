#pragma once
// One edit of a variable or table, as the Edit Variable dialog makes it: the dialog fills the
// record (a working copy of the stored item and of its public-access representations, then the
// item its OK built), and CommitVariableEdit applies it to the strategy database, the strategy's
// representation list and the owning document. The dialog never changes the strategy itself.
//
// Working representations use their owner id as a state: -1 added in the dialog, -2 removed
// there, else the owning item's id. They are numbered and handed to the strategy's list only
// after the item itself is stored, so a refused item leaves no representation behind.

#include "core/NxTypeMask.h"
#include "core/NxTypeMaskWords.h"
#include "items/NxLumenVariable.h"
#include "items/NxPublicAccessRepresentationList.h"

#include <cstdint>
#include <memory>

// Kind groups of public access (word 3 of the owner's kind).
namespace NxPublicAccessKinds {
// Pointer variables, communication handles and pointer tables: no public access.
inline constexpr uint32_t kNone =
    NxTypeMaskWords::kPointer | NxTypeMaskWords::kCommunicationHandle | NxTypeMaskWords::kPointerTable;
// True when the kind (word 3) is published through representations.
inline bool HasRepresentations(uint32_t kind) {
    return (kind & kNone) == 0 && (kind & NxTypeMaskWords::kPublicAccessKinds) != 0;
}
} // namespace NxPublicAccessKinds

struct NxVariableEdit {
    NxVariableEdit();
    ~NxVariableEdit();
    NxVariableEdit(const NxVariableEdit&) = delete;
    NxVariableEdit& operator=(const NxVariableEdit&) = delete;

    // ---- What the dialog opened on (OpenVariableEdit) ----
    int addMode = 1;
    // Adding: the kinds the caller allows; editing: the stored item's kind (m_maskType).
    NxTypeMask maskType;
    // 0 global, 1 persistent, 2 chart, 3 subroutine (m_nScope).
    int scope = 0;
    int owningDocumentId = -1;
    // Editing: a copy of the stored item (m_pItemCopy).
    std::unique_ptr<NxLumenVariable> stored;
    // Public access is offered: the scope is 0 or 1 (m_bPublicAccess).
    bool publicAccessOffered = false;
    // The working representations of the item (m_pRepresentations).
    NxPublicAccessRepresentationList representations;
    // A representation was added, changed or removed, or a public flag changed.
    bool publicAccessModified = false;

    // ---- What OK hands over ----
    // The item built from the dialog's fields, with name, scope, description and flags.
    std::unique_ptr<NxLumenVariable> edited;
    // Editing: the kind changed (Integer 32, Integer 64 and Float switch among themselves).
    bool typeChanged = false;
    // After a commit: the stored item's id (m_idResult); -1 before.
    int resultId = -1;
};

// Fills the record for adding (itemId unused) or editing the item with the id and kind in the
// scope: the copy of the stored item and, for a representation kind with public access
// offered, copies of its representations from the strategy's list, in list order. False when
// the item to edit is not found.
bool OpenVariableEdit(NxVariableEdit& edit, int addMode, int itemId, const NxTypeMask& mask, int scope,
                      int owningDocumentId);

// What OK found changed against the stored item (adding always counts as changed).
enum class NxVariableChange { none, descriptionOnly, changed };
NxVariableChange CompareVariableEdit(const NxVariableEdit& edit);

// The outcome of CommitVariableEdit.
enum class NxVariableCommit {
    stored,       // the item (and its representations) were stored; resultId holds its id
    invalidName,  // the name breaks the name rules (string 449)
    nameInUse,    // another item of the scope has the name (450)
    reservedName, // a reserved script word, instruction or subroutine name (2922)
    declined,     // the user kept the name of an item deleted since the last save
    refused,      // no id left, or the database refused the item (a kind change was undone)
};

// Stores the edited item: the name rules (skipped for a change of letter case only), then the
// item (added, updated, or for a kind change removed and added again, undone when the add
// fails), then the representations (numbered, re-tagged to the new kind; Integer 64 bit
// views above bit 31 are dropped for Integer 32, all are dropped for a kind without them), and
// finally the pending new item's id. Nothing is stored unless the result is stored.
NxVariableCommit CommitVariableEdit(NxVariableEdit& edit);

// Marks the owner of an edit that changed something: a chart or subroutine document as
// modified and needing a compile; the strategy document as modified, and needing a compile
// unless only the description changed.
void MarkVariableEditOwner(const NxVariableEdit& edit, NxVariableChange change);

// The outcome of RemoveVariable.
enum class NxVariableRemoval { removed, missing, referenced };

// Deletes the variable or table with the id from the lookup scope of the variable scope
// (0 or 3) and owner: refused while it is referenced, unless allowReferenced and the item is
// a strategy item (a subroutine's items are never deleted while referenced). A strategy item
// goes to the strategy's deleted items and takes its representations along; the owner is
// marked modified and needing a compile.
NxVariableRemoval RemoveVariable(int id, const NxTypeMask& kind, int scope, int ownerId,
                                 bool allowReferenced);
