/*
 * Carries one variable edit from opening to storing, with an NxVariableEdit record as the state
 * the steps share. OpenVariableEdit fills the record with copies, CompareVariableEdit tells what
 * differs, CommitVariableEdit checks the name and stores the item, and MarkVariableEditOwner flags
 * the owning document, which the commit does not do itself. Inside a commit the item needs its id
 * before representations are stamped with it, and the strategy's list is changed only after the
 * database has taken the item. RemoveVariable needs no record and does its own flagging.
 */
#include "items/NxVariableEdit.h"

#include "core/MessageService.h"
#include "core/NxLookupScope.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "database/NxFlowchartDocumentSeam.h"
#include "database/NxStrategyDocumentSeam.h"
#include "items/NxDeletedItemsDocumentSeam.h"
#include "items/NxFloatTable.h"
#include "items/NxFloatVariable.h"
#include "items/NxInteger64Table.h"
#include "items/NxInteger64Variable.h"
#include "items/NxIntegerTable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxPointerTable.h"
#include "items/NxPointerVariable.h"
#include "items/NxPublicAccessDocumentSeam.h"
#include "items/NxPublicAccessNumbering.h"
#include "items/NxStringTable.h"
#include "items/NxStringVariable.h"
#include "language/NxReservedWords.h"
#include "platform/system/NxFaultSim.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNoCase.h"

#include <vector>

using namespace NxTypeMaskWords;

namespace {

// The other mask words are zero, which gives the form used for a representation's owner mask and
// for the plain pointer test in HandIdToPendingItem.
NxTypeMask Word3(uint32_t bits) {
    return NxTypeMask(0, 0, 0, bits, 0);
}

// Null stands for three cases alike: no application, no strategy document, or a document without
// the public-access interface. Callers need just the one test.
NxPublicAccessDocumentSeam* PublicAccessDocument() {
    NxAppDatabase* app = NxGetAppDatabase();
    return dynamic_cast<NxPublicAccessDocumentSeam*>(app ? app->GetStrategyDoc() : nullptr);
}

NxStrategyDocumentSeam* StrategyDocument() {
    NxAppDatabase* app = NxGetAppDatabase();
    return app ? app->GetStrategyDoc() : nullptr;
}

// These two scopes share the strategy's own lists: public access is offered for them alone, and
// only their names are checked against deleted items.
bool IsStrategyScope(int scope) {
    return scope == NxVariableScope::Global || scope == NxVariableScope::GlobalPersistent;
}

// The document that owns an item of a chart (2) or subroutine (3) scope; null for the others.
NxFlowchartDocumentSeam* OwningFlowchart(int scope, int documentId) {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return nullptr;
    if (scope == NxVariableScope::Chart)
        return app->FindChartDoc(documentId);
    if (scope == NxVariableScope::Subroutine)
        return app->FindSubroutineDoc(documentId);
    return nullptr;
}

NxLumenString InitialValueText(const NxLumenVariable& item) {
    NxLumenString text;
    item.GetInitializeValueText(text);
    return text;
}

// The fields the change detection compares for the kind, beyond name and initialisation kind.
bool KindFieldsEqual(const NxLumenVariable& a, const NxLumenVariable& b, bool typeChanged) {
    const uint32_t kind = a.GetTypeMask().GetWord(3);
    // The pointer bit is tested with a mask, so a pointer whose word carries further bits is
    // caught here too. The switch below needs the whole word to match.
    if (kind & kPointer) {
        const auto* pa = dynamic_cast<const NxPointerVariable*>(&a);
        const auto* pb = dynamic_cast<const NxPointerVariable*>(&b);
        return pa && pb && pa->GetTargetTypeMask() == pb->GetTargetTypeMask() &&
               pa->GetInitializerId() == pb->GetInitializerId();
    }
    const auto* ta = dynamic_cast<const NxLumenTable*>(&a);
    const auto* tb = dynamic_cast<const NxLumenTable*>(&b);
    // A different length settles the answer for every table kind. Equal lengths still go on to the
    // value checks below.
    if (ta && tb && ta->GetNumberOfElements() != tb->GetNumberOfElements())
        return false;
    switch (kind) {
    case kInteger32Variable:
    case kInteger64Variable:
    case kFloatVariable:
        // A kind switch counts as a change even if both texts read the same, such as 5 kept while
        // going from Integer 32 to Integer 64.
        return !typeChanged && InitialValueText(a) == InitialValueText(b);
    case kDownTimerVariable:
    case kUpTimerVariable:
    case kPointerTable:
        // Nothing is left to compare: a timer has no initial value, and a pointer table's length
        // was dealt with above.
        return true;
    case kStringVariable:
    case kCommunicationHandle: {
        const auto* sa = dynamic_cast<const NxStringVariable*>(&a);
        const auto* sb = dynamic_cast<const NxStringVariable*>(&b);
        // A failed cast makes the items unequal, so a doubtful pair is treated as changed and not
        // silently skipped.
        return sa && sb && sa->GetMaxStringLength() == sb->GetMaxStringLength() &&
               InitialValueText(a) == InitialValueText(b);
    }
    case kStringTable: {
        const auto* sa = dynamic_cast<const NxStringTable*>(&a);
        const auto* sb = dynamic_cast<const NxStringTable*>(&b);
        return sa && sb && sa->GetMaxStringLength() == sb->GetMaxStringLength() &&
               InitialValueText(a) == InitialValueText(b);
    }
    default:
        // Numeric tables: the value text as stored (it carries the value as typed).
        return InitialValueText(a) == InitialValueText(b);
    }
}

// The kept working representations, re-tagged to the item's kind, owned by the id and
// numbered where new. Entries that the kind cannot hold are left out.
std::vector<std::unique_ptr<NxPublicAccessRepresentation>> KeptRepresentations(NxVariableEdit& edit,
                                                                               NxLumenVariable& item) {
    std::vector<std::unique_ptr<NxPublicAccessRepresentation>> kept;
    const uint32_t kind = item.GetTypeMask().GetWord(3);
    // An empty result is meaningful to the commit: it leaves the read flag cleared for a
    // representation kind and makes StoreRepresentations only delete.
    if (!edit.publicAccessOffered || !NxPublicAccessKinds::HasRepresentations(kind))
        return kept;
    // A new number lies above every number the item has used, also when its counter was never
    // rebuilt (an item whose numbers came from a file): numbers are never handed out twice.
    for (size_t i = 0; i < edit.representations.GetCount(); ++i) {
        // This pass has to finish before any new number is given. With a counter of 0 and entries
        // numbered 2 and 5, the counter rises to 5. Entries marked as removed count as well,
        // because the owner id is not looked at here, so removing number 5 does not free it.
        const int32_t number = edit.representations.GetAt(i)->m_nRepresentationNumber;
        // The test for a positive number comes before the cast, since a negative one would turn
        // into a huge unsigned value and push the counter up.
        if (number > 0 && static_cast<uint32_t>(number) > item.GetLastRepresentationNumber())
            item.SetLastRepresentationNumber(static_cast<uint32_t>(number));
    }
    for (size_t i = 0; i < edit.representations.GetCount(); ++i) {
        const NxPublicAccessRepresentation& entry = *edit.representations.GetAt(i);
        if (entry.m_IdOfOwner == -2)
            continue;
        // Integer 32 has bits 0 to 31, so a view of bit 31 stays and one of bit 32 is left out.
        // Views with another setting pass whatever their bit position holds.
        if (kind == kInteger32Variable &&
            entry.m_dwRepresentAsSetting == NxPublicAccessRepresentation::viewBit &&
            entry.m_dwBitPosition > 31)
            continue;
        // Changes go to a clone, so the working entries keep their owner state if the database
        // then refuses the item.
        auto copy = entry.Clone();
        copy->m_OwnerTypeMask = Word3(kind);
        // The owner id still holds the dialog's state here, so this test has to come before the id
        // is overwritten below. When adding, entries that already have a number are numbered
        // afresh too.
        if (edit.addMode || copy->m_IdOfOwner == -1 || !copy->IsNumbered())
            NumberNewRepresentation(*copy, item);
        copy->m_IdOfOwner = item.GetId();
        kept.push_back(std::move(copy));
    }
    return kept;
}

// Replaces the item's representations in the strategy's list (those under its old and its
// new kind) by the kept ones.
void StoreRepresentations(int id, uint32_t oldKind, uint32_t newKind,
                          std::vector<std::unique_ptr<NxPublicAccessRepresentation>> kept) {
    NxPublicAccessDocumentSeam* document = PublicAccessDocument();
    if (!document)
        return;
    if (!document->GetPublicAccessList()) {
        // With no list and nothing to put in it, the strategy is left without one.
        if (kept.empty())
            return;
        document->SetPublicAccessList(std::make_unique<NxPublicAccessRepresentationList>());
    }
    NxPublicAccessRepresentationList& list = *document->GetPublicAccessList();
    // The walk runs from the end because a removal shifts the later entries down. Removing index 2
    // of five moves only 3 and 4, which have been seen already.
    for (size_t i = list.GetCount(); i-- > 0;) {
        const NxPublicAccessRepresentation& entry = *list.GetAt(i);
        const uint32_t word = entry.m_OwnerTypeMask.GetWord(3);
        // The id must match together with the kind, so an entry with the same id under an
        // unrelated kind stays. The old kind is included because after a kind change the earlier
        // entries still carry it.
        if (entry.m_IdOfOwner == id && (word == oldKind || word == newKind))
            list.RemoveAt(i);
    }
    for (auto& entry : kept)
        list.AddTail(std::move(entry));
}

NxVariableCommit CheckName(const NxVariableEdit& edit, const NxLumenVariable& item, NxDataDude& database) {
    const NxLumenString& name = item.GetNameRef();
    // The item still stands in the database under this name, so the scope lookup below would find
    // the item itself and refuse it. The result stored means only that the name passes; nothing
    // has been written yet.
    if (!edit.addMode && edit.stored && NxEqualsNoCase(name, edit.stored->GetNameRef()))
        return NxVariableCommit::stored;
    if (!IsValidItemName(name))
        return NxVariableCommit::invalidName;
    if (database.FindNameInScope(name, ToLookupScope(item.GetScope()), item.GetOwningDocumentId()))
        return NxVariableCommit::nameInUse;
    if (IsReservedScriptName(name, 1))
        return NxVariableCommit::reservedName;
    // RemoveVariable hands only global items to the deleted items, so names in charts and
    // subroutines raise no question.
    if (IsStrategyScope(item.GetScope())) {
        NxDeletedItemsDocumentSeam* deleted = NxGetDeletedItemsDocument();
        if (deleted && deleted->ConfirmReuseOfDeletedName(name, item.GetTypeMask()) != 0)
            return NxVariableCommit::declined;
    }
    return NxVariableCommit::stored;
}

// Gives the instruction editor's pending new item the id when it waits for an item of this
// kind (or for any pointer).
void HandIdToPendingItem(const NxLumenVariable& item) {
    NxAppDatabase* app = NxGetAppDatabase();
    NxLumenItem* pending = app ? app->GetItemOnTheFly() : nullptr;
    if (!pending)
        return;
    const NxTypeMask mask = item.GetTypeMask();
    // A pending item whose mask is the pointer bit alone accepts a pointer with any further bits.
    // A more specific pending mask has to equal the new item's mask exactly.
    const bool barePointer = pending->GetTypeMask() == Word3(kPointer) && (mask.GetWord(3) & kPointer);
    if (pending->GetTypeMask() == mask || barePointer)
        pending->SetId(item.GetId());
}

// A kind change: the stored item leaves the database and the edited one takes its place under
// the same id. When the add fails the stored item goes back, so the strategy keeps the item.
bool ReplaceWithNewKind(NxVariableEdit& edit, NxLumenVariable& item, NxDataDude& database,
                        NxStrategyDocumentSeam* document, int lookup) {
    const int treeFlag = document ? 1 : 0;
    // Holds the old item to the end of the function: it goes back if the add fails, and otherwise
    // tells the retyping which item the operands named.
    std::unique_ptr<NxLumenItem> removed;
    // The removal uses the kind from the opening of the edit, under which the item is still
    // stored. The edited item's own mask already names the new kind.
    if (!database.RemoveItem(removed, item.GetId(), edit.maskType, document, treeFlag, lookup,
                             item.GetOwningDocumentId()) ||
        !removed)
        return false;
    const bool added =
        !NxFaultSim(NxFault::itemAdd, NxCodePage::ToQString(item.GetName())) &&
        database.AddItem(item, document, treeFlag, lookup, item.GetOwningDocumentId(), /*scriptFlag=*/0);
    if (!added) {
        database.AddItem(*removed, document, treeFlag, lookup, item.GetOwningDocumentId(), /*scriptFlag=*/0);
        // Our own text: the change is not made, and the user must know it.
        NxMessageBox(NxFormat("The type of \"%s\" could not be changed. The variable keeps its previous type "
                              "and settings.",
                              item.GetName().c_str()),
                     MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Chart operands that name the item take its new kind.
    std::vector<int> notRetyped;
    // This runs only after the add has succeeded, when the new kind is certain. Charts that could
    // not be retyped are reported, but they do not undo the change, and the result is still true.
    database.RetypeItemReferences(*removed, item.GetTypeMask(), &notRetyped);
    database.ReportChartsNotRetyped(*removed, notRetyped);
    return true;
}

} // namespace

NxVariableEdit::NxVariableEdit() = default;
NxVariableEdit::~NxVariableEdit() = default;

bool OpenVariableEdit(NxVariableEdit& edit, int addMode, int itemId, const NxTypeMask& mask, int scope,
                      int owningDocumentId) {
    // The caller's values are only a start. When editing, the kind, scope and owner are replaced
    // below by those of the item found, so later steps follow the item and not the arguments.
    edit.addMode = addMode;
    edit.maskType = mask;
    edit.scope = scope;
    edit.owningDocumentId = owningDocumentId;
    edit.resultId = -1;
    if (!addMode) {
        NxAppDatabase* app = NxGetAppDatabase();
        if (!app)
            return false;
        std::unique_ptr<NxLumenItem> found;
        app->GetDataDude().FindItemById(found, itemId, mask, ToLookupScope(scope), owningDocumentId);
        // The cast is tested while the base pointer still owns the item, so an item of another
        // class is freed on the early return. Only after that does ownership pass to the record,
        // without a moment of double ownership.
        auto* variable = dynamic_cast<NxLumenVariable*>(found.get());
        if (!variable)
            return false;
        found.release();
        edit.stored.reset(variable);
        edit.maskType = variable->GetTypeMask();
        edit.resultId = variable->GetId();
        edit.scope = variable->GetScope();
        edit.owningDocumentId = variable->GetOwningDocumentId();
    }
    // This has to follow the lookup, because editing may have replaced the scope.
    edit.publicAccessOffered = IsStrategyScope(edit.scope);
    edit.representations.DeleteAll();
    const uint32_t kind = edit.maskType.GetWord(3);
    if (!addMode && edit.publicAccessOffered && NxPublicAccessKinds::HasRepresentations(kind)) {
        NxPublicAccessDocumentSeam* document = PublicAccessDocument();
        const NxPublicAccessRepresentationList* list = document ? document->GetPublicAccessList() : nullptr;
        // A missing document or list gives zero passes, and the edit simply opens without
        // representations.
        for (size_t i = 0; list && i < list->GetCount(); ++i) {
            const NxPublicAccessRepresentation& entry = *list->GetAt(i);
            if (entry.m_IdOfOwner == edit.stored->GetId() && entry.m_OwnerTypeMask.GetWord(3) == kind)
                edit.representations.AddTail(entry.Clone());
        }
    }
    return true;
}

// The publicAccessModified flag is not read here, so an edit that touches only representations
// gives none. A caller that cares about those has to look at the flag itself.
NxVariableChange CompareVariableEdit(const NxVariableEdit& edit) {
    if (edit.addMode || !edit.stored || !edit.edited)
        return NxVariableChange::changed;
    const NxLumenVariable& now = *edit.edited;
    const NxLumenVariable& before = *edit.stored;
    if (now.GetNameRef() != before.GetNameRef() || now.GetInitKind() != before.GetInitKind() ||
        now.GetTypeMask() != before.GetTypeMask() || !KindFieldsEqual(now, before, edit.typeChanged))
        return NxVariableChange::changed;
    // The description is compared only after everything else was found equal, so descriptionOnly
    // rules out any other difference this function looks at.
    return now.GetDescription() == before.GetDescription() ? NxVariableChange::none
                                                           : NxVariableChange::descriptionOnly;
}

NxVariableCommit CommitVariableEdit(NxVariableEdit& edit) {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app || !edit.edited)
        return NxVariableCommit::refused;
    NxDataDude& database = app->GetDataDude();
    NxLumenVariable& item = *edit.edited;
    // The name is settled before an id is taken or the item is altered, so a name refusal leaves
    // the edit ready for another try.
    const NxVariableCommit named = CheckName(edit, item, database);
    if (named != NxVariableCommit::stored)
        return named;

    NxStrategyDocumentSeam* document = StrategyDocument();
    const int lookup = ToLookupScope(item.GetScope());
    const int owner = item.GetOwningDocumentId();
    const uint32_t newKind = item.GetTypeMask().GetWord(3);
    // When adding, this is the set of kinds the caller allows and not the kind of a stored item.
    // That is why hadList below leaves out add mode.
    const uint32_t oldKind = edit.maskType.GetWord(3);
    const bool listKind = edit.publicAccessOffered && NxPublicAccessKinds::HasRepresentations(newKind);
    const bool hadList =
        !edit.addMode && edit.publicAccessOffered && NxPublicAccessKinds::HasRepresentations(oldKind);

    if (edit.addMode) {
        int id = -1;
        // Both the return value and the id are tested, since -1 is the value for no id.
        if (!database.AllocateItemId(id, item.GetTypeMask(), lookup, owner) || id == -1)
            return NxVariableCommit::refused;
        item.SetId(id);
    } else {
        // The edited item was built from the dialog's fields, so what the dialog does not show is
        // carried over from the stored copy: id, tree item, references and the last representation
        // number.
        item.SetId(edit.stored->GetId());
        item.SetTreeItem(edit.stored->GetTreeItem());
        item.CopyReferencesFrom(*edit.stored);
        // The counter has to be in place before KeptRepresentations gives numbers. With a counter
        // of 7 and surviving entries up to 4, new numbers start above 7, not at 5.
        if (edit.stored->GetLastRepresentationNumber() > 0)
            item.SetLastRepresentationNumber(edit.stored->GetLastRepresentationNumber());
    }
    // The item carries its read flag and its last representation number when it is stored;
    // the representations follow once it is.
    auto kept = KeptRepresentations(edit, item);
    // The read flag is derived from the kept entries: set when at least one is left, cleared
    // otherwise. An item outside public access keeps whatever flag it came with.
    if (listKind) {
        item.ClearPublicAccessRead();
        if (!kept.empty())
            item.SetPublicAccessRead();
    }

    const int treeFlag = document ? 1 : 0;
    if (edit.addMode) {
        if (NxFaultSim(NxFault::itemAdd, NxCodePage::ToQString(item.GetName())) ||
            !database.AddItem(item, document, treeFlag, lookup, owner, /*scriptFlag=*/1))
            return NxVariableCommit::refused;
    } else if (!edit.typeChanged) {
        // The item keeps its kind and id here, so it is updated in place. A changed kind takes the
        // branch below, where the item is removed and added again.
        if (!database.UpdateItem(item, document, treeFlag, lookup, owner, /*scriptFlag=*/1, treeFlag))
            return NxVariableCommit::refused;
    } else if (!ReplaceWithNewKind(edit, item, database, document, lookup)) {
        return NxVariableCommit::refused;
    }

    // Either condition is enough. If the old kind had representations and the new one has none,
    // the kept list is empty and the call only deletes the old entries.
    if (listKind || hadList)
        StoreRepresentations(item.GetId(), oldKind, newKind, std::move(kept));
    if (edit.addMode)
        HandIdToPendingItem(item);
    edit.resultId = item.GetId();
    return NxVariableCommit::stored;
}

// The change is not tested for none, so this is to be called only for an edit that changed
// something. A chart or subroutine needs a compile even when only its variable's description
// changed.
void MarkVariableEditOwner(const NxVariableEdit& edit, NxVariableChange change) {
    if (NxFlowchartDocumentSeam* flowchart = OwningFlowchart(edit.scope, edit.owningDocumentId)) {
        flowchart->SetModifiedFlag(1);
        flowchart->SetNeedsCompile(1);
        return;
    }
    NxStrategyDocumentSeam* document = StrategyDocument();
    // A chart or subroutine scope whose document was not found also gets this far. The scope test
    // keeps it from marking the strategy instead.
    if (!document || !IsStrategyScope(edit.scope))
        return;
    document->SetModifiedFlag(1);
    if (change != NxVariableChange::descriptionOnly)
        document->SetNeedsCompile(1);
}

NxVariableRemoval RemoveVariable(int id, const NxTypeMask& kind, int scope, int ownerId,
                                 bool allowReferenced) {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return NxVariableRemoval::missing;
    NxDataDude& database = app->GetDataDude();
    const int lookup = ToLookupScope(scope);
    std::unique_ptr<NxLumenItem> found;
    // The lookup comes first so that a referenced item is refused while it is still in the
    // database.
    database.FindItemById(found, id, kind, lookup, ownerId);
    if (!found)
        return NxVariableRemoval::missing;
    const bool strategyItem = lookup == NxScopeStrategy;
    // With three references and allowReferenced set, a strategy item goes on to the removal, while
    // a subroutine's item still gives referenced.
    if (found->GetReferenceCount() > 0 && !(allowReferenced && strategyItem))
        return NxVariableRemoval::referenced;

    NxStrategyDocumentSeam* document = StrategyDocument();
    std::unique_ptr<NxLumenItem> removed;
    if (!database.RemoveItem(removed, id, kind, document, /*treeFlag=*/1, lookup, ownerId) || !removed)
        return NxVariableRemoval::missing;
    if (removed->IsGlobal()) {
        // The kind is read before the item is handed on below, since the move leaves the local
        // pointer empty.
        const uint32_t word = removed->GetTypeMask().GetWord(3);
        // The same kind serves as old and new, and the empty list adds nothing, so the call just
        // deletes the item's entries.
        if (NxPublicAccessKinds::HasRepresentations(word))
            StoreRepresentations(id, word, word, {});
        if (NxDeletedItemsDocumentSeam* deleted = NxGetDeletedItemsDocument())
            deleted->AddDeletedItem(std::move(removed));
        if (document) {
            document->SetModifiedFlag(1);
            document->SetNeedsCompile(1);
        }
    } else if (NxFlowchartDocumentSeam* flowchart = OwningFlowchart(scope, ownerId)) {
        // An item that is not global is not kept among the deleted items; it is destroyed when the
        // local pointer goes out of scope. Only its own chart or subroutine is flagged.
        flowchart->SetModifiedFlag(1);
        flowchart->SetNeedsCompile(1);
    }
    return NxVariableRemoval::removed;
}
