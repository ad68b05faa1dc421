#pragma once
// An event/reaction group: the name by which the controller code refers to one block of
// sixteen event/reaction positions of a legacy I/O unit together. A reaction may act on a group
// (sigil ")"), each event/reaction's definition line names the group of its position, and the
// compiler enables every group. The naming dialog makes the group of block k with the positions
// 16k to 16k + 15 and records it in the unit's group word k; nothing here enforces the block
// shape (the positions are an inclusive range). Its kind is word 1 0x80.
//
// Tag-database record (218 bytes): the item head, then the unit (212, 32-bit little-endian),
// the first (216) and the last (217) position, a byte each.

#include "core/NxLumenItem.h"

#include <cstdint>
#include <memory>
#include <span>

class NxEventReactionGroup : public NxLumenItem {
    NX_DECLARE_SERIAL(NxEventReactionGroup)
public:
    static constexpr size_t kUnitOffset = 212;
    static constexpr size_t kFirstOffset = 216;
    static constexpr size_t kLastOffset = 217;
    static constexpr size_t kRecordSize = 218;

    // The kind of the groups (word 1 0x80): the mask of their database list.
    static NxTypeMask GroupKind();

    // A group of no unit for the positions 0 to 0, with its kind; the archive creates it with 1.
    explicit NxEventReactionGroup(int isGlobal = 1);
    NxEventReactionGroup(const NxEventReactionGroup& other);
    explicit NxEventReactionGroup(std::span<const uint8_t> record);
    ~NxEventReactionGroup() override;

    // Every schema holds the same three fields.
    void Serialize(NxArchive& ar) override;
    void ToRecord(std::span<uint8_t> record) const override;
    // Pass 2 declares the group on its unit (0 when the unit is missing), pass 3 writes its
    // array entry, pass 4 enables it.
    int WriteControllerCode(NxTextFileWriter& file, int pass) override;
    std::unique_ptr<NxLumenItem> Clone() const override;
    // The owning unit's own answer (looked up in the subroutine scope for kind 2, else in the
    // strategy scope); 0 without a unit.
    int QueryOwningUnit(int kind, int id) override;
    // Brings the owning unit back with one reference when the group is restored.
    void CheckOwningUnit(int restore) override;

    // The item part and the three fields of the other group.
    virtual NxEventReactionGroup& CopyFrom(const NxEventReactionGroup& other);

    int GetUnitId() const { return m_IdOfIoUnit; }
    void SetUnitId(int unitId) { m_IdOfIoUnit = unitId; }
    uint8_t GetFirstEventReaction() const { return m_byFirstEventReaction; }
    uint8_t GetLastEventReaction() const { return m_byLastEventReaction; }
    void SetPositions(uint8_t first, uint8_t last) {
        m_byFirstEventReaction = first;
        m_byLastEventReaction = last;
    }
    // True when the group is the unit's and its positions hold the position.
    bool Holds(int unitId, int position) const {
        return unitId == m_IdOfIoUnit && m_byFirstEventReaction <= position &&
               position <= m_byLastEventReaction;
    }

private:
    int32_t m_IdOfIoUnit = -1;
    uint8_t m_byFirstEventReaction = 0;
    uint8_t m_byLastEventReaction = 0;
};
