// The batch commands on variables: adding one, and the public access of variables, tables and
// I/O points.

#include "application/NxLumenApp.h"

#include "application/NxBatchKeywords.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "io/NxIoPoint.h"
#include "items/NxFloatTable.h"
#include "items/NxFloatVariable.h"
#include "items/NxInteger64Table.h"
#include "items/NxInteger64Variable.h"
#include "items/NxIntegerTable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxPublicAccessRepresentationList.h"
#include "items/NxStreamVariable.h"
#include "items/NxStringTable.h"
#include "items/NxStringVariable.h"
#include "items/NxTimerVariable.h"
#include "language/NxReservedWords.h"
#include "platform/strings/NxStrings.h"
#include "platform/system/NxTextFields.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNoCase.h"

#include <cstdlib>

namespace {

using namespace NxTypeMaskWords;

// Creates strategy variables and switches public access on or off for variables, tables and I/O
// points. The three commands split their argument at semicolons and set the number of a step
// before trying it, so an early return leaves the number of the step that failed. A new item is
// completed in memory before it gets an id and is added; an existing one is looked up, changed and
// then written back. Integer variables and tables also need a record in the strategy's public
// access list, which is replaced after the item has been written.
constexpr int kMaxDescription = 127;
// Largest width a string or string table may be given, and the fixed length of a communication
// handle, whose argument has no width field.
constexpr int kMaxStringWidth = 1024;
// Largest number of elements accepted for a table; the limit itself is allowed.
constexpr int kMaxTableLength = 1000000;
constexpr int kStringUpTimer = 913;

std::string Field(const char* argument, int number) {
    return GetDelimitedField(argument, number, ';', false);
}

// The kind goes into the fourth word of the mask, the one BatchVariableAccess reads back with
// GetWord(3).
NxTypeMask VariableMask(uint32_t kind) {
    return NxTypeMask(0, 0, 0, kind, 0);
}

// The C library's atoi: optional blanks and sign, then the leading digits; 0 when none.
int64_t LeadingInteger(const std::string& text) {
    // A number too large for 64 bits is held at the limit of the type instead of wrapping, so the
    // range checks on width and length still refuse it.
    return std::strtoll(text.c_str(), nullptr, 10);
}

// The length is passed as 16 bits, so longer text is cut to 65535 bytes first. Without the cut,
// 65536 bytes would wrap to a length of 0.
NxVintraString Bytes(const std::string& text) {
    return NxVintraString(text.data(), static_cast<uint16_t>(std::min<size_t>(text.size(), 0xFFFF)));
}

// A name a new item may take or a command may look up: valid and not the script language's.
bool IsUsableName(const std::string& name) {
    return !name.empty() && IsValidItemName(name) && !IsReservedScriptName(name, 1);
}

// The new item of the type, before its name and description; null for a type this command does
// not make, or a string whose initial value the variable refuses.
std::unique_ptr<NxLumenVariable> MakeVariable(uint32_t kind, int initKind, const std::string& value,
                                              uint16_t width) {
    // Plain variables get their initial value here; tables and communication handles are made
    // without one and get it from SetTypeFields after the name and description are set.
    switch (kind) {
    case kInteger32Variable: {
        auto item = std::make_unique<NxIntegerVariable>(static_cast<int32_t>(LeadingInteger(value)), true,
                                                        NxVariableScope::Global, initKind, -1);
        return item;
    }
    case kInteger64Variable:
        return std::make_unique<NxInteger64Variable>(LeadingInteger(value), true, NxVariableScope::Global,
                                                     initKind, -1);
    case kFloatVariable:
        return std::make_unique<NxFloatVariable>(static_cast<float>(std::atof(value.c_str())), true,
                                                 NxVariableScope::Global, initKind, -1);
    case kStringVariable: {
        // The string starts empty and gets its value through the setter, because the setter can
        // report a refusal and a constructor has no return value for it.
        auto item = std::make_unique<NxStringVariable>(NxVintraString(), width, true, NxVariableScope::Global,
                                                       initKind, -1);
        if (!item->SetInitializeValue(Bytes(value)))
            return nullptr;
        return item;
    }
    case kCommunicationHandle:
        return std::make_unique<NxStreamVariable>(true, NxVariableScope::Global, initKind, -1);
    case kInteger32Table:
        return std::make_unique<NxIntegerTable>(true, NxVariableScope::Global, initKind, -1);
    case kInteger64Table:
        return std::make_unique<NxInteger64Table>(true, NxVariableScope::Global, initKind, -1);
    case kFloatTable:
        return std::make_unique<NxFloatTable>(true, NxVariableScope::Global, initKind, -1);
    case kStringTable:
        return std::make_unique<NxStringTable>(true, NxVariableScope::Global, initKind, -1);
    // Timers end here too: BatchAddVariable makes them itself and does not call this function for
    // them.
    default:
        return nullptr;
    }
}

// The setters that follow the name and description; false when the item refuses its value.
bool SetTypeFields(NxLumenVariable& item, uint32_t kind, const std::string& value, uint16_t width,
                   uint32_t length) {
    // The casts are unchecked, so kind must be the one the item was made with. On a refusal the
    // item is left half set, and the caller drops it.
    switch (kind) {
    case kInteger32Table: {
        auto& table = static_cast<NxIntegerTable&>(item);
        table.SetInitializeValue(static_cast<int32_t>(LeadingInteger(value)));
        table.SetNumberOfElements(length);
        return true;
    }
    case kInteger64Table: {
        auto& table = static_cast<NxInteger64Table&>(item);
        table.SetInitializeValue(LeadingInteger(value));
        table.SetNumberOfElements(length);
        return true;
    }
    case kFloatTable: {
        auto& table = static_cast<NxFloatTable&>(item);
        table.SetInitializeValue(static_cast<float>(std::atof(value.c_str())));
        table.SetNumberOfElements(length);
        return true;
    }
    case kStringTable: {
        auto& table = static_cast<NxStringTable&>(item);
        // The width is set before the initial value, so the value is offered to a table that
        // already has its final string length.
        table.SetMaxStringLength(width);
        if (!table.SetInitializeValue(Bytes(value)))
            return false;
        table.SetNumberOfElements(length);
        return true;
    }
    case kCommunicationHandle: {
        // MakeVariable makes an NxStreamVariable for this kind, so the cast relies on that class
        // being an NxStringVariable.
        auto& handle = static_cast<NxStringVariable&>(item);
        handle.SetMaxStringLength(kMaxStringWidth);
        return handle.SetInitializeValue(Bytes(value));
    }
    default:
        return true;
    }
}

// Tells which types carry an init kind and a value in fields 4 and 5. The list must match the
// cases of MakeVariable: a type listed only here would pass this test and then fail with 17.
bool HasInitKind(uint32_t kind) {
    switch (kind) {
    case kInteger32Variable:
    case kInteger64Variable:
    case kFloatVariable:
    case kStringVariable:
    case kCommunicationHandle:
    case kInteger32Table:
    case kInteger64Table:
    case kFloatTable:
    case kStringTable:
        return true;
    default:
        return false;
    }
}

// Decides two things: whether BatchAddVariable reads a length field, and whether
// BatchVariableAccess works through the strategy's public access list.
bool IsTable(uint32_t kind) {
    return kind == kInteger32Table || kind == kInteger64Table || kind == kFloatTable || kind == kStringTable;
}

} // namespace

// The fields are type, name, description, init kind and value, followed by a width for strings, a
// length for numeric tables, or a width and then a length for string tables. A timer uses just the
// first three. Numbers 10 to 19 mark the steps.
int NxLumenApp::BatchAddVariable(const char* argument) {
    NxDataDude& database = GetDataDude();
    SetBatchResultCode(10);
    const std::string typeField = Field(argument, 1);
    const int32_t type = ParseVariableTypeKeyword(typeField);
    if (typeField.empty() || type < 0)
        return 0;
    const uint32_t kind = static_cast<uint32_t>(type);

    SetBatchResultCode(11);
    const std::string name = Field(argument, 2);
    // A malformed name, a reserved word and a name already taken in the strategy all end with 11.
    if (!IsUsableName(name) || database.FindNameInScope(name, NxScopeStrategy, -1))
        return 0;

    SetBatchResultCode(12);
    std::string description = Field(argument, 3);
    if (description.empty())
        return 0;
    // Emptiness is tested before the quotes are taken off, so a description given as "" passes and
    // is stored as one blank further down. The length is tested afterwards, so the quotes do not
    // count towards the 127.
    StripEnclosingQuotes(description);
    if (static_cast<int>(description.size()) > kMaxDescription)
        return 0;

    // A type whose keyword is known but which this command does not make leaves here with 12, the
    // number still set from the description.
    const bool timer = kind == kDownTimerVariable || kind == kUpTimerVariable;
    if (!timer && !HasInitKind(kind))
        return 0;

    std::unique_ptr<NxLumenVariable> item;
    // Timers keep this default, which also keeps them out of the persistent branch below.
    int initKind = NxInitKind::OnRun;
    std::string value;
    uint16_t width = 0;
    uint32_t length = 0;
    if (timer) {
        SetBatchResultCode(17);
        auto made = std::make_unique<NxTimerVariable>(true, NxVariableScope::Global, -1);
        // The up timer's mask and type text replace those from the constructor. The mask has to be
        // right before the id is allocated, since the allocation is given the item's mask.
        if (kind == kUpTimerVariable) {
            made->SetTypeMask(VariableMask(kUpTimerVariable));
            made->SetTypeText(NxStrings::Get(kStringUpTimer));
        }
        item = std::move(made);
    } else {
        SetBatchResultCode(13);
        initKind = ParseInitKindKeyword(Field(argument, 4));
        if (initKind < 0)
            return 0;
        SetBatchResultCode(14);
        // The value is tested before its quotes are removed, so "" is the way to give an empty
        // string, while a field left out is refused with 14. A numeric value without digits
        // becomes 0.
        value = Field(argument, 5);
        if (value.empty())
            return 0;
        if (kind == kStringVariable || kind == kStringTable || kind == kCommunicationHandle)
            StripEnclosingQuotes(value);
        if (kind == kStringVariable || kind == kStringTable) {
            SetBatchResultCode(15);
            // The range test uses the 64-bit number, not the narrowed width: 65537 would narrow to
            // 1 and pass otherwise. The value is measured without its quotes, so "abc" fits a
            // width of 3 and is refused with 2.
            const int64_t given = LeadingInteger(Field(argument, 6));
            width = static_cast<uint16_t>(given);
            if (given < 1 || given > kMaxStringWidth || value.size() > width)
                return 0;
        }
        if (IsTable(kind)) {
            SetBatchResultCode(16);
            // A string table has its width in field 6, which moves its length to field 7.
            const int64_t given = LeadingInteger(Field(argument, kind == kStringTable ? 7 : 6));
            if (given < 1 || given > kMaxTableLength)
                return 0;
            length = static_cast<uint32_t>(given);
        }
        SetBatchResultCode(17);
        item = MakeVariable(kind, initKind, value, width);
        if (!item)
            return 0;
    }

    item->SetName(name);
    // Items are made with global scope; a persistent init kind needs the matching scope as well,
    // and it is set before the item goes to the database.
    if (initKind == NxInitKind::Persistent)
        item->SetScope(NxVariableScope::GlobalPersistent);
    item->SetDescription(description.empty() ? " " : description);
    // The number is still 17 here, so a value refused by a table or handle is reported like a
    // failed creation.
    if (!SetTypeFields(*item, kind, value, width, length))
        return 0;
    if (timer)
        item->SetInitKind(NxInitKind::OnRun);

    SetBatchResultCode(18);
    int id = -1;
    // An id of -1 counts as a failure even when the call itself reports success. The item must
    // have its id before AddItem receives it.
    if (!database.AllocateItemId(id, item->GetTypeMask(), NxScopeStrategy, -1) || id == -1)
        return 0;
    item->SetId(id);

    SetBatchResultCode(19);
    CStrategyDoc* strategy = GetStrategyDoc();
    if (!database.AddItem(*item, strategy, /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/0))
        return 0;
    SetBatchResultCode(0);
    // The modified flag is what makes CloseBatchStrategy save the strategy at the end of the batch
    // run.
    if (strategy)
        strategy->SetModifiedFlag(1);
    return 1;
}

// The four commands are two yes-or-no choices: set or clear, and with readWrite or without.
// Without it, setting grants read access alone, while clearing takes write access alone and leaves
// reading as it was.
int NxLumenApp::BatchVariableAccess(const std::string& command, const char* argument) {
    const bool readWrite = NxEqualsNoCase(command, "/pasvrw") || NxEqualsNoCase(command, "/pacvrw");
    const bool set = NxEqualsNoCase(command, "/pasvrw") || NxEqualsNoCase(command, "/pasvr");
    NxDataDude& database = GetDataDude();

    SetBatchResultCode(10);
    const std::string typeField = Field(argument, 1);
    const int32_t type = ParseVariableTypeKeyword(typeField);
    if (typeField.empty() || type < 0)
        return 0;
    const uint32_t kind = static_cast<uint32_t>(type);
    SetBatchResultCode(11);
    const std::string name = Field(argument, 2);
    if (!IsUsableName(name))
        return 0;
    const bool timer = kind == kDownTimerVariable || kind == kUpTimerVariable;
    // Timers, floats and strings keep their access in the item itself; integers and tables also
    // have a record in the strategy's list. A communication handle belongs to neither group and
    // ends with 85.
    const bool ownFlags = timer || kind == kFloatVariable || kind == kStringVariable;
    const bool representations = kind == kInteger32Variable || kind == kInteger64Variable || IsTable(kind);
    if (!ownFlags && !representations) {
        SetBatchResultCode(85);
        return 0;
    }

    SetBatchResultCode(80);
    const NxTypeMask mask = VariableMask(kind);
    std::unique_ptr<NxLumenItem> found;
    database.FindItemByName(found, name, mask, NxScopeStrategy, -1);
    auto* item = dynamic_cast<NxLumenVariable*>(found.get());
    if (!item)
        return 0;
    SetBatchResultCode(81);
    // The mask must be equal, not merely contain the kind, so an item that carries further type
    // bits is refused with 81.
    if (item->GetTypeMask() != mask)
        return 0;

    CStrategyDoc* strategy = GetStrategyDoc();
    NxPublicAccessRepresentationList* list = strategy ? strategy->GetPublicAccessList() : nullptr;
    if (timer) {
        // A timer has no write access to set or to clear. Setting read/write ends with 82 and
        // clearing write with 84, which leaves setting read and clearing both to go through.
        if (set && readWrite) {
            SetBatchResultCode(82);
            return 0;
        }
        if (!set && !readWrite) {
            SetBatchResultCode(84);
            return 0;
        }
        set ? item->SetPublicAccessRead() : item->ClearPublicAccessRead();
    } else if (ownFlags) {
        // Setting read access on an item that already has write access leaves the write access in
        // place.
        if (set) {
            item->SetPublicAccessRead();
            if (readWrite)
                item->SetPublicAccessWrite();
        } else {
            // Write access is cleared in both cases and read access just for read/write, so
            // clearing does not leave an item that can be written but not read.
            if (readWrite)
                item->ClearPublicAccessRead();
            item->ClearPublicAccessWrite();
        }
    } else {
        // The list belongs to the strategy, so without one there is nothing to change, and the
        // number is that of a failed write.
        SetBatchResultCode(83);
        if (!strategy)
            return 0;
        // The list changes only once the item is written back, so a refused write leaves both.
        std::unique_ptr<NxPublicAccessRepresentationList> changed =
            list ? list->Copy() : std::make_unique<NxPublicAccessRepresentationList>();
        if (set) {
            NxPublicAccessRepresentation* record = nullptr;
            // The loop stops at the first record with this owner's mask and id. Both are compared,
            // so a record of another type with the same id is not taken.
            for (size_t index = 0; index < changed->GetCount() && !record; ++index) {
                NxPublicAccessRepresentation* candidate = changed->GetAt(index);
                if (candidate->m_OwnerTypeMask == mask && candidate->m_IdOfOwner == item->GetId())
                    record = candidate;
            }
            if (record) {
                // An existing record is raised to write access but not lowered: setting read on a
                // writable item changes nothing in the list.
                if (readWrite && record->m_bWriteCapability == 0)
                    record->m_bWriteCapability = 1;
            } else {
                item->SetPublicAccessRead();
                auto added = std::make_unique<NxPublicAccessRepresentation>();
                added->m_IdOfOwner = item->GetId();
                added->m_OwnerTypeMask = mask;
                added->m_bWriteCapability = readWrite ? 1 : 0;
                added->m_dwRepresentAsSetting = 0;
                changed->AddTail(std::move(added));
            }
        } else {
            // Running backwards keeps the remaining positions valid after a removal: with three
            // records the order is 2, 1, 0, and removing 2 does not move 1 or 0. An empty list is
            // not entered, as the index is compared before it is lowered.
            for (size_t index = changed->GetCount(); index-- > 0;) {
                NxPublicAccessRepresentation* record = changed->GetAt(index);
                if (record->m_IdOfOwner != item->GetId() || record->m_OwnerTypeMask.GetWord(3) != kind)
                    continue;
                // Clearing write keeps the record as a read-only one; clearing read/write removes
                // it, together with the item's read flag below.
                if (record->m_bWriteCapability == 1)
                    record->m_bWriteCapability = 0;
                if (readWrite)
                    changed->RemoveAt(index);
            }
            if (readWrite)
                item->ClearPublicAccessRead();
        }
        if (!database.UpdateItem(*item, strategy, /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/0,
                                 /*forceFlag=*/0))
            return 0;
        strategy->SetPublicAccessList(std::move(changed));
        SetBatchResultCode(0);
        strategy->SetModifiedFlag(1);
        return 1;
    }

    // Reached by timers, floats and strings, whose changed flags have so far been set on the item
    // held here.
    SetBatchResultCode(83);
    if (!database.UpdateItem(*item, strategy, /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/0,
                             /*forceFlag=*/0))
        return 0;
    SetBatchResultCode(0);
    if (strategy)
        strategy->SetModifiedFlag(1);
    return 1;
}

// The fields are point kind and name. The four commands split into set and readWrite in the same
// way as in BatchVariableAccess.
int NxLumenApp::BatchChannelAccess(const std::string& command, const char* argument) {
    const bool readWrite = NxEqualsNoCase(command, "/pascrw") || NxEqualsNoCase(command, "/paccrw");
    const bool set = NxEqualsNoCase(command, "/pascrw") || NxEqualsNoCase(command, "/pascr");
    NxDataDude& database = GetDataDude();

    SetBatchResultCode(10);
    const std::string kindField = Field(argument, 1);
    // Here -1 alone means an unknown keyword. Any other value, even a negative one, is used as
    // mask bits, unlike the variable types, where everything below 0 is refused.
    const int32_t pointKind = ParsePointKindKeyword(kindField);
    if (kindField.empty() || pointKind == -1)
        return 0;
    SetBatchResultCode(11);
    const std::string name = Field(argument, 2);
    if (!IsUsableName(name))
        return 0;
    // Kinds 1 and 2 go into the second word of the mask and all others into the first, so the same
    // number can mean different things in the two words.
    const bool analog = pointKind == 1 || pointKind == 2;
    const auto bits = static_cast<uint32_t>(pointKind);
    const NxTypeMask mask = analog ? NxTypeMask(0, bits, 0, 0, 0) : NxTypeMask(bits, 0, 0, 0, 0);

    SetBatchResultCode(90);
    std::unique_ptr<NxLumenItem> found;
    database.FindItemByName(found, name, mask, NxScopeStrategy, -1);
    auto* point = dynamic_cast<NxIoPoint*>(found.get());
    if (!point)
        return 0;
    SetBatchResultCode(91);
    // The point must have all bits of the kind but may have more: with kind bits 2, a point with
    // bits 6 passes, since 6 & 2 is 2. Variables are held to an exact match instead.
    if ((point->GetTypeMask() & mask) != mask)
        return 0;

    // Kind 2 and the plain digital output are the kinds that can be given write access; the rest
    // are treated as read-only.
    const bool output = pointKind == 2 || bits == kPlainDigitalOutput;
    if (output) {
        if (set) {
            point->SetPublicAccess();
            if (readWrite)
                point->SetPublicAccessWrites();
        } else {
            if (readWrite)
                point->ClearPublicAccess();
            point->ClearPublicAccessWrites();
        }
    } else {
        // For a read-only kind, setting read/write ends with 92 and clearing write with 94. Both
        // return before the point is changed.
        if (set && readWrite) {
            SetBatchResultCode(92);
            return 0;
        }
        if (!set && !readWrite) {
            SetBatchResultCode(94);
            return 0;
        }
        set ? point->SetPublicAccess() : point->ClearPublicAccess();
    }

    // The access was changed on the point held here, so a refused update returns 93 without
    // flagging the strategy as modified.
    SetBatchResultCode(93);
    CStrategyDoc* strategy = GetStrategyDoc();
    if (!database.UpdateItem(*point, strategy, /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/0,
                             /*forceFlag=*/0))
        return 0;
    SetBatchResultCode(0);
    if (strategy)
        strategy->SetModifiedFlag(1);
    return 1;
}
