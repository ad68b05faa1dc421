// The event/reaction: construction, copy, stored forms and the small operations. Its controller
// code is in NxEventReactionCode.cpp, its references and restore in
// NxEventReactionReferences.cpp, its report block in NxEventReactionReport.cpp.

#include "items/events/NxEventReaction.h"

#include "core/NxAppCore.h"
#include "core/NxRecordBytes.h"
#include "core/NxTypeMaskWords.h"
#include "core/UiHooks.h"
#include "database/NxDataDude.h"
#include "database/NxItemCopyTable.h"
#include "definitions/NxDefinitionLists.h"
#include "items/NxItemAccess.h"
#include "platform/archive/NxArchive.h"

// Moves one event/reaction between its three shapes: the object, the archive stream and the fixed
// tag-database record. The archive carries the fields as they are, while the record carries a
// value only if the definition found for the item says that it holds one. Both record paths
// therefore go through FindEventDefinition and FindReactionDefinition, which need the type mask
// and the definition ids to be set first. Copy construction and assignment differ on the three
// values, so they cannot stand in for each other. The remaining operations answer from the fields
// or pass the item on to the UI hooks.
NX_IMPLEMENT_SERIAL(NxEventReaction, NxLumenItem, 3 | NxVersionableSchema)
NX_REGISTER_ITEM_COPY(21, NxEventReaction::AllEventReactions(), NxEventReaction);

namespace {

// Value types whose value the item holds (and the record carries).
bool HoldsValue(int valueType) {
    // Types 0 and -1 fall outside: the controller code writes them as the fixed texts "0" and
    // "-1", so there is no value to keep.
    return valueType >= 1 && valueType <= 4;
}

// The value as the record carries it under the value type: 0 when the type holds no value.
uint32_t ValueOfType(std::span<const uint8_t> record, size_t offset, int valueType) {
    return HoldsValue(valueType) ? NxRecordBytes::GetUInt32(record, offset) : 0;
}

} // namespace

NxTypeMask NxEventReaction::AllEventReactions() {
    return NxTypeMask(0, NxTypeMaskWords::kEventReactions, 0, 0, 0);
}

// Must-on 0x0003 (channels 0 and 1) with must-off 0x0010 (channel 4) gives 0x00100003. Widening
// before the shift matters: a uint16_t would promote to a signed int, and channel 15 of must-off
// would land on its sign bit. The controller text has the halves the other way round, here
// $00030010.
uint32_t NxEventReaction::MustOnOffValue(uint16_t mustOn, uint16_t mustOff) {
    return uint32_t{mustOn} | uint32_t{mustOff} << 16;
}

NxEventReaction::NxEventReaction(int isGlobal) : NxLumenItem(isGlobal) {}

NxEventReaction::NxEventReaction(const NxEventReaction& other) = default;

// The value type fields read here are the stored selections; they do not decide whether a value is
// read. That comes from the definitions' own value types.
NxEventReaction::NxEventReaction(std::span<const uint8_t> record)
    : NxLumenItem(record), m_IdOfIoUnit(NxRecordBytes::GetInt32(record, kUnitOffset)),
      m_byNumber(NxRecordBytes::GetUInt8(record, kNumberOffset)),
      m_bInterruptOnEvent(NxRecordBytes::GetInt32(record, kInterruptOffset)),
      m_bScanOnRun(NxRecordBytes::GetInt32(record, kScanOnRunOffset)),
      m_IdOfEventDefinition(NxRecordBytes::GetInt32(record, kEventDefinitionOffset)),
      m_IdOfEventOperand(NxRecordBytes::GetInt32(record, kEventOperandOffset)),
      m_nEventValueType(NxRecordBytes::GetInt32(record, kEventValueTypeOffset)),
      m_IdOfReactionDefinition(NxRecordBytes::GetInt32(record, kReactionDefinitionOffset)),
      m_IdOfReactionOperand(NxRecordBytes::GetInt32(record, kReactionOperandOffset)),
      m_nReactionValueType(NxRecordBytes::GetInt32(record, kReactionValueTypeOffset)),
      m_dwReserved(NxRecordBytes::GetUInt32(record, kReservedOffset)),
      m_bIsEnabled(NxRecordBytes::GetInt32(record, kEnabledOffset)) {
    // The lookups use the type mask and the definition ids, so they can run only once the item
    // part and those members are initialised. That is why the three values are set in the body and
    // not in the list above.
    const NxEventDefinition* event = FindEventDefinition();
    const NxReactionDefinition* reaction = FindReactionDefinition();
    // Without its definition a value reads as a value type that holds none.
    m_dwEventValue = ValueOfType(record, kEventValueOffset, event ? event->GetValueType() : 0);
    m_dwReactionValue = ValueOfType(record, kReactionValueOffset, reaction ? reaction->GetValueType() : 0);
    // The second value has a value type of its own, so one reaction value can be read while the
    // other becomes 0.
    m_dwReactionValue2 = ValueOfType(record, kReactionValue2Offset, reaction ? reaction->GetValue2Type() : 0);
}

NxEventReaction::~NxEventReaction() = default;

// Written out by hand because of the conditional values below, so a new field must be added here
// too, while the defaulted copy constructor picks it up by itself.
NxEventReaction& NxEventReaction::operator=(const NxEventReaction& other) {
    if (this == &other)
        return *this;
    NxLumenItem::operator=(other);
    m_IdOfIoUnit = other.m_IdOfIoUnit;
    m_byNumber = other.m_byNumber;
    m_bInterruptOnEvent = other.m_bInterruptOnEvent;
    m_bScanOnRun = other.m_bScanOnRun;
    m_IdOfEventDefinition = other.m_IdOfEventDefinition;
    m_IdOfEventOperand = other.m_IdOfEventOperand;
    m_nEventValueType = other.m_nEventValueType;
    m_IdOfReactionDefinition = other.m_IdOfReactionDefinition;
    m_IdOfReactionOperand = other.m_IdOfReactionOperand;
    m_nReactionValueType = other.m_nReactionValueType;
    m_dwReserved = other.m_dwReserved;
    m_bIsEnabled = other.m_bIsEnabled;
    // The id was copied above, so this tests the other item's id. If that is -1, the target keeps
    // its old value: a target holding 7 still holds 7 after assignment from an item with id -1 and
    // value 9.
    if (m_IdOfEventDefinition >= 0)
        m_dwEventValue = other.m_dwEventValue;
    if (m_IdOfReactionDefinition >= 0) {
        m_dwReactionValue = other.m_dwReactionValue;
        m_dwReactionValue2 = other.m_dwReactionValue2;
    }
    return *this;
}

std::unique_ptr<NxLumenItem> NxEventReaction::Clone() const {
    // Uses the copy constructor, so a clone has all three values even where a definition id is -1,
    // which assignment would not give.
    return std::make_unique<NxEventReaction>(*this);
}

// ---- Stored forms ----

void NxEventReaction::Serialize(NxArchive& ar) {
    // The order of the fields is the stored format: the loading branch must read them in exactly
    // this order, with the item part last.
    if (ar.IsStoring()) {
        ar << m_IdOfEventDefinition << m_IdOfReactionDefinition << m_IdOfIoUnit << m_byNumber
           << m_bInterruptOnEvent << m_bScanOnRun << m_IdOfEventOperand << m_dwEventValue << m_nEventValueType
           << m_IdOfReactionOperand << m_dwReactionValue << m_nReactionValueType << m_dwReactionValue2
           << m_dwReserved << m_bIsEnabled;
        ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenItem));
        NxLumenItem::Serialize(ar);
        return;
    }

    // An archive without a schema reads as the largest number: every field.
    const uint32_t schema = ar.GetObjectSchema();
    // The two ids come first because they are all that schemas 1 and 2 hold ahead of the item
    // part. A field placed before them would break the reading of those archives.
    ar >> m_IdOfEventDefinition >> m_IdOfReactionDefinition;
    // With schema 2 this block is skipped and the fields keep what the object had; on a new item
    // that is unit -1, position 0 and values 0.
    if (schema >= 3) {
        ar >> m_IdOfIoUnit >> m_byNumber >> m_bInterruptOnEvent >> m_bScanOnRun >> m_IdOfEventOperand >>
            m_dwEventValue >> m_nEventValueType >> m_IdOfReactionOperand >> m_dwReactionValue >>
            m_nReactionValueType >> m_dwReactionValue2 >> m_dwReserved >> m_bIsEnabled;
    }
    ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenItem));
    NxLumenItem::Serialize(ar);
}

void NxEventReaction::ToRecord(std::span<uint8_t> record) const {
    NxLumenItem::ToRecord(record);
    NxRecordBytes::PutInt32(record, kUnitOffset, m_IdOfIoUnit);
    NxRecordBytes::PutUInt8(record, kNumberOffset, m_byNumber);
    NxRecordBytes::PutInt32(record, kInterruptOffset, m_bInterruptOnEvent);
    NxRecordBytes::PutInt32(record, kScanOnRunOffset, m_bScanOnRun);
    NxRecordBytes::PutInt32(record, kEventDefinitionOffset, m_IdOfEventDefinition);
    NxRecordBytes::PutInt32(record, kEventOperandOffset, m_IdOfEventOperand);
    NxRecordBytes::PutInt32(record, kEventValueTypeOffset, m_nEventValueType);
    NxRecordBytes::PutInt32(record, kReactionDefinitionOffset, m_IdOfReactionDefinition);
    NxRecordBytes::PutInt32(record, kReactionOperandOffset, m_IdOfReactionOperand);
    NxRecordBytes::PutInt32(record, kReactionValueTypeOffset, m_nReactionValueType);
    NxRecordBytes::PutUInt32(record, kReservedOffset, m_dwReserved);
    NxRecordBytes::PutInt32(record, kEnabledOffset, m_bIsEnabled);

    // The conditions below mirror those of the record constructor. If they drift apart, a value is
    // written that is not read back, or the other way round. A value left out here is not cleared
    // either, so its bytes keep what the buffer already held.
    const NxEventDefinition* event = FindEventDefinition();
    const NxReactionDefinition* reaction = FindReactionDefinition();
    if (event && HoldsValue(event->GetValueType()))
        NxRecordBytes::PutUInt32(record, kEventValueOffset, m_dwEventValue);
    if (reaction && HoldsValue(reaction->GetValueType()))
        NxRecordBytes::PutUInt32(record, kReactionValueOffset, m_dwReactionValue);
    if (reaction && HoldsValue(reaction->GetValue2Type()))
        NxRecordBytes::PutUInt32(record, kReactionValue2Offset, m_dwReactionValue2);
}

// ---- Definitions ----

const NxEventDefinition* NxEventReaction::FindEventDefinition() const {
    // The family comes from the item's own mask. WriteDefinition takes it from the unit's kind
    // instead, so an item whose mask does not fit its unit can find different definitions in the
    // two places.
    NxDefinitionLists* lists = NxItemAccess::Definitions();
    return lists ? lists->FindEventDefinition(NxDefinitionLists::PairOfEventReactionKind(m_TypeMask),
                                              m_IdOfEventDefinition)
                 : nullptr;
}

const NxReactionDefinition* NxEventReaction::FindReactionDefinition() const {
    NxDefinitionLists* lists = NxItemAccess::Definitions();
    return lists ? lists->FindReactionDefinition(NxDefinitionLists::PairOfEventReactionKind(m_TypeMask),
                                                 m_IdOfReactionDefinition)
                 : nullptr;
}

// ---- Small operations ----

NxInspectionWindow* NxEventReaction::Inspect() {
    NxAppCore* app = NxGetAppCore();
    return app ? app->GetUiHooks().Debug().OpenEventReactionView(*this) : nullptr;
}

int NxEventReaction::QueryOwningUnit(int kind, int id) {
    return NxItemAccess::QueryUnitOwner(m_IdOfIoUnit, kind, id);
}

int NxEventReaction::GetWatchTypes(std::vector<NxWatchType>& types) {
    // The numbers are separate bits, and the entries are appended to whatever the caller's list
    // already holds.
    types.push_back(NxWatchType{1, "Event Occurring"});
    types.push_back(NxWatchType{2, "Event Occurred"});
    types.push_back(NxWatchType{4, "Scan Status"});
    types.push_back(NxWatchType{8, "Interrupt"});
    return 1;
}

bool NxEventReaction::UsesItem(int id) const {
    // An operand that is not set is stored as -1, so an id of -1 matches such an item; pass a real
    // item id.
    return id == m_IdOfEventOperand || id == m_IdOfReactionOperand;
}

int NxEventReaction::GetReactionTargetId() const {
    const NxReactionDefinition* reaction = FindReactionDefinition();
    // Goes by the operand kinds the definition accepts, without looking up the operand item. The
    // result can therefore name an item that is no longer stored, or be -1 if no operand is set.
    if (reaction && reaction->GetOperandTypeMask().Intersects(AllEventReactions()))
        return m_IdOfReactionOperand;
    return -1;
}

int NxEventReaction::EditWithDialog(int unitId, int number) {
    NxAppCore* app = NxGetAppCore();
    if (!app)
        return -1;
    // Starts at -1 so that an answer of 1 without a reported id still returns -1.
    int resultId = -1;
    const int answer =
        app->GetUiHooks().Strategy().RunEditEventReactionDialog(/*mode=*/0, unitId, number, m_Id, resultId,
                                                                /*notify=*/nullptr);
    return answer == 1 ? resultId : -1;
}

void NxEventReaction::ShowConfigureDialog(int unitId) {
    NxAppCore* app = NxGetAppCore();
    if (!app)
        return;
    // Unit id -1 means that no unit is chosen yet, so the user is taken to the units and not to
    // the event/reactions of one.
    if (unitId == -1)
        app->GetUiHooks().Io().RunConfigureIoDialog(0);
    else
        app->GetUiHooks().Strategy().RunConfigureEventReactionsDialog(unitId, -1);
}
