/*
 * Holds a named block of positions of one I/O unit as a strategy item and carries it between
 * memory, the archive and a flat database record. In each form NxLumenItem handles the item part,
 * and the unit id and the two positions are added beside it. The unit is kept by id, so the
 * declaration line and the ownership calls reach it through NxItemAccess when they need it. A
 * registered copy row lets the item copy table overwrite a stored group with an edited one through
 * CopyFrom.
 */
#include "items/events/NxEventReactionGroup.h"

#include "core/NxRecordBytes.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "database/NxItemCopyTable.h"
#include "items/NxControllerText.h"
#include "items/NxItemAccess.h"
#include "items/NxLumenVariable.h"
#include "platform/archive/NxArchive.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileWriter.h"

NX_IMPLEMENT_SERIAL(NxEventReactionGroup, NxLumenItem, 2 | NxVersionableSchema)

namespace {

// The casts are unchecked, so both items must really be groups when this is called.
void CopyGroup(NxLumenItem& stored, const NxLumenItem& edited) {
    static_cast<NxEventReactionGroup&>(stored).CopyFrom(static_cast<const NxEventReactionGroup&>(edited));
}

const NxItemCopyTable::Registration kCopyRow(NxItemCopyTable::Row{
    22, NxEventReactionGroup::GroupKind(), &NxItemCopyAccepts<NxEventReactionGroup>, &CopyGroup});

} // namespace

NxTypeMask NxEventReactionGroup::GroupKind() {
    return NxTypeMask(0, NxTypeMaskWords::kEventReactionGroup, 0, 0, 0);
}

NxEventReactionGroup::NxEventReactionGroup(int isGlobal) : NxLumenItem(isGlobal) {
    m_TypeMask = GroupKind();
}

NxEventReactionGroup::NxEventReactionGroup(const NxEventReactionGroup& other) = default;

NxEventReactionGroup::NxEventReactionGroup(std::span<const uint8_t> record)
    : NxLumenItem(record), m_IdOfIoUnit(NxRecordBytes::GetInt32(record, kUnitOffset)),
      m_byFirstEventReaction(NxRecordBytes::GetUInt8(record, kFirstOffset)),
      m_byLastEventReaction(NxRecordBytes::GetUInt8(record, kLastOffset)) {}

NxEventReactionGroup::~NxEventReactionGroup() = default;

NxEventReactionGroup& NxEventReactionGroup::CopyFrom(const NxEventReactionGroup& other) {
    if (this == &other)
        return *this;
    NxLumenItem::operator=(other);
    m_IdOfIoUnit = other.m_IdOfIoUnit;
    m_byFirstEventReaction = other.m_byFirstEventReaction;
    m_byLastEventReaction = other.m_byLastEventReaction;
    return *this;
}

std::unique_ptr<NxLumenItem> NxEventReactionGroup::Clone() const {
    return std::make_unique<NxEventReactionGroup>(*this);
}

void NxEventReactionGroup::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        // The own fields go ahead of the item part, and the loading half below extracts them in
        // the same order; a change to one half needs the same change in the other.
        ar << m_IdOfIoUnit << m_byFirstEventReaction << m_byLastEventReaction;
        ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenItem));
        NxLumenItem::Serialize(ar);
        return;
    }
    ar.GetObjectSchema();
    ar >> m_IdOfIoUnit >> m_byFirstEventReaction >> m_byLastEventReaction;
    ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenItem));
    NxLumenItem::Serialize(ar);
}

void NxEventReactionGroup::ToRecord(std::span<uint8_t> record) const {
    NxLumenItem::ToRecord(record);
    NxRecordBytes::PutInt32(record, kUnitOffset, m_IdOfIoUnit);
    NxRecordBytes::PutUInt8(record, kFirstOffset, m_byFirstEventReaction);
    NxRecordBytes::PutUInt8(record, kLastOffset, m_byLastEventReaction);
}

int NxEventReactionGroup::WriteControllerCode(NxTextFileWriter& file, int pass) {
    if (!file.IsOpen())
        return 0;
    std::string text;
    switch (pass) {
    case NxControllerPass::Declarations: {
        // A group whose unit is gone cannot be declared: the compile stops.
        std::unique_ptr<NxLumenItem> unit =
            NxItemAccess::FindStrategyItem(m_IdOfIoUnit, NxItemAccess::AllUnits());
        if (!unit)
            return 0;
        // Only the first position is written. A group G of positions 16 to 31 on unit U with
        // security 0 gives "16 %U 0 E/RGroup )G".
        text = NxFormat("%d %%%s %d E/RGroup )%s\n", static_cast<int>(m_byFirstEventReaction),
                        unit->GetName().c_str(), static_cast<int>(m_bySecurity), m_strName.c_str());
        break;
    }
    case NxControllerPass::ArrayEntries:
        text = NxFormat(")%s ,\n", m_strName.c_str());
        break;
    case NxControllerPass::Enables:
        text = NxFormat(")%s ENABLE\n", m_strName.c_str());
        break;
    // A pass without a line for groups counts as done and returns before the name check, so a bad
    // name cannot fail it.
    default:
        return 1;
    }
    // The name is checked after the line is built but before it is written, so a refused name
    // leaves nothing of this group in the file for the pass.
    if (!NxControllerText::CheckItemName(m_strName, "event/reaction group"))
        return 0;
    return file.Write(text) ? 1 : 0;
}

int NxEventReactionGroup::QueryOwningUnit(int kind, int id) {
    return NxItemAccess::QueryUnitOwner(m_IdOfIoUnit, kind, id);
}

void NxEventReactionGroup::CheckOwningUnit(int restore) {
    NxItemAccess::RestoreUnitReference(m_IdOfIoUnit, restore);
}
