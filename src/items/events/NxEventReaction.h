#pragma once
// An event/reaction: a rule that an I/O unit of the legacy families evaluates by itself. When
// its event occurs the unit performs its reaction on an operand item with up to two values.
// The item belongs to one unit, sits at one of the unit's numbered positions (sixteen to a
// group, NxEventReactionGroup), and names an event definition and a reaction definition of
// the unit's family (NxDefinitionLists) with the operand items and values they ask for. Its
// kind is word 1 of its mask: 0x08 on a digital unit, 0x10 on an analog unit; the editor sets
// it. A value means something only under its definition's value type: 1 unsigned, 2 signed,
// 3 float, 4 the must-on mask in the low 16 bits and the must-off mask in the high 16 bits.
//
// Where a definition cannot be found, the steps that need it are left out: a value is then
// neither written into nor read from the record (it reads 0), and a copy keeps the values.
//
// Tag-database record (269 bytes): the item head, then little-endian: unit (212), position
// (216, a byte), interrupt on event (217), scan on run (221), event definition (225), event
// operand (229), event value (233), event value type (237), reaction definition (241),
// reaction operand (245), reaction value (249), reaction value type (253), second reaction
// value (257), reserved (261), enabled (265).

#include "core/NxLumenItem.h"
#include "core/NxTypeMaskWords.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class NxEventDefinition;
class NxReactionDefinition;

class NxEventReaction : public NxLumenItem {
    NX_DECLARE_SERIAL(NxEventReaction)
public:
    static constexpr uint32_t kDigitalKind = NxTypeMaskWords::kDigitalEventReaction;
    static constexpr uint32_t kAnalogKind = NxTypeMaskWords::kAnalogEventReaction;

    static constexpr size_t kUnitOffset = 212;
    static constexpr size_t kNumberOffset = 216;
    static constexpr size_t kInterruptOffset = 217;
    static constexpr size_t kScanOnRunOffset = 221;
    static constexpr size_t kEventDefinitionOffset = 225;
    static constexpr size_t kEventOperandOffset = 229;
    static constexpr size_t kEventValueOffset = 233;
    static constexpr size_t kEventValueTypeOffset = 237;
    static constexpr size_t kReactionDefinitionOffset = 241;
    static constexpr size_t kReactionOperandOffset = 245;
    static constexpr size_t kReactionValueOffset = 249;
    static constexpr size_t kReactionValueTypeOffset = 253;
    static constexpr size_t kReactionValue2Offset = 257;
    static constexpr size_t kReservedOffset = 261;
    static constexpr size_t kEnabledOffset = 265;
    static constexpr size_t kRecordSize = 269;

    // The kinds of every event/reaction (kEventReactions): the mask of their database list.
    static NxTypeMask AllEventReactions();

    // A new item: no unit, definitions or operands (-1), position 0, everything else 0; the
    // mask is left empty. The archive creates it with 1.
    explicit NxEventReaction(int isGlobal = 1);
    // The item part and every field, the three values included.
    NxEventReaction(const NxEventReaction& other);
    // From a tag-database record; the values by their value types (see ToRecord).
    explicit NxEventReaction(std::span<const uint8_t> record);
    ~NxEventReaction() override;
    // The item part and every field; the event value only when the other's event definition id
    // is 0 or more, the two reaction values only when its reaction definition id is (the
    // editor and the item update write an edited copy back with it).
    NxEventReaction& operator=(const NxEventReaction& other);

    // Schemas 1 and 2 hold the two definition ids only; 3 and later (and an archive without
    // a schema) every field.
    void Serialize(NxArchive& ar) override;
    // Each value is written only under a value type of 1 to 4 of its definition (found in the
    // family of the item's kind); otherwise its bytes stay 0.
    void ToRecord(std::span<uint8_t> record) const override;
    // Pass 1 declares the item, pass 2 defines it (four lines), pass 3 writes its array entry.
    int WriteControllerCode(NxTextFileWriter& file, int pass) override;
    // Opens "View Event/Reaction" for the item.
    NxInspectionWindow* Inspect() override;
    std::unique_ptr<NxLumenItem> Clone() const override;
    // The owning unit's own answer (looked up in the subroutine scope for kind 2, else in the
    // strategy scope); 0 without a unit.
    int QueryOwningUnit(int kind, int id) override;
    // 1 "Event Occurring", 2 "Event Occurred", 4 "Scan Status", 8 "Interrupt"; returns 1.
    int GetWatchTypes(std::vector<NxWatchType>& types) override;
    // Brings back what the item depends on when it is restored from the deleted items: its
    // unit (with one reference), its operands and the points its masks name; then takes its
    // references (AdjustReferenceCounts (1)).
    void CheckOwningUnit(int restore) override;

    // Takes (1) or gives back (0) one reference on each item the event/reaction names: its
    // operands and the points on the channels (0 to 15) its must-on and must-off masks name,
    // once per mask. Its unit is not counted here. Stops at the first operand that cannot be
    // taken care of.
    void AdjustReferenceCounts(int add);
    // True when the id is the event's or the reaction's operand.
    bool UsesItem(int id) const;
    // The reaction's operand when the reaction acts on an event/reaction, else -1.
    int GetReactionTargetId() const;
    // ")" and the name of the group that holds the item's position on its unit, or "0".
    NxLumenString GetGroupWord() const;

    // The item's block of the database report.
    void PrintDetails(NxRichTextDocument& report, int withDescription) const;
    // The label without its first "&".
    static NxLumenString StripAccelerator(const NxLumenString& label);

    // Opens the editor on this item at the unit's position: the id the editor reports on OK,
    // else -1.
    int EditWithDialog(int unitId, int number);
    // "Configure I/O Units" for unit id -1, else "Configure Event/Reactions" of the unit.
    static void ShowConfigureDialog(int unitId);

    int GetUnitId() const { return m_IdOfIoUnit; }
    void SetUnitId(int unitId) { m_IdOfIoUnit = unitId; }
    uint8_t GetNumber() const { return m_byNumber; }
    void SetNumber(uint8_t number) { m_byNumber = number; }
    int IsInterruptOnEvent() const { return m_bInterruptOnEvent; }
    void SetInterruptOnEvent(int on) { m_bInterruptOnEvent = on; }
    int IsScanOnRun() const { return m_bScanOnRun; }
    void SetScanOnRun(int on) { m_bScanOnRun = on; }
    int GetEventDefinitionId() const { return m_IdOfEventDefinition; }
    void SetEventDefinitionId(int id) { m_IdOfEventDefinition = id; }
    int GetEventOperandId() const { return m_IdOfEventOperand; }
    void SetEventOperandId(int id) { m_IdOfEventOperand = id; }
    uint32_t GetEventValue() const { return m_dwEventValue; }
    void SetEventValue(uint32_t value) { m_dwEventValue = value; }
    int GetEventValueType() const { return m_nEventValueType; }
    void SetEventValueType(int selection) { m_nEventValueType = selection; }
    int GetReactionDefinitionId() const { return m_IdOfReactionDefinition; }
    void SetReactionDefinitionId(int id) { m_IdOfReactionDefinition = id; }
    int GetReactionOperandId() const { return m_IdOfReactionOperand; }
    void SetReactionOperandId(int id) { m_IdOfReactionOperand = id; }
    uint32_t GetReactionValue() const { return m_dwReactionValue; }
    void SetReactionValue(uint32_t value) { m_dwReactionValue = value; }
    int GetReactionValueType() const { return m_nReactionValueType; }
    void SetReactionValueType(int selection) { m_nReactionValueType = selection; }
    uint32_t GetReactionValue2() const { return m_dwReactionValue2; }
    void SetReactionValue2(uint32_t value) { m_dwReactionValue2 = value; }
    int IsEnabled() const { return m_bIsEnabled; }
    void SetEnabled(int enabled) { m_bIsEnabled = enabled; }

    // A value of value type 4 from its two channel masks, and back.
    static uint32_t MustOnOffValue(uint16_t mustOn, uint16_t mustOff);
    static uint16_t MustOnMask(uint32_t value) { return static_cast<uint16_t>(value & 0xFFFF); }
    static uint16_t MustOffMask(uint32_t value) { return static_cast<uint16_t>(value >> 16); }

private:
    // The definitions in the family of the item's kind (null when missing).
    const NxEventDefinition* FindEventDefinition() const;
    const NxReactionDefinition* FindReactionDefinition() const;
    // The four pass-2 lines; false at the first failure, with the lines before it written.
    bool WriteDefinition(NxTextFileWriter& file) const;
    // The channel masks of the must-on/must-off value types: event must-on, event must-off,
    // reaction must-on, reaction must-off (0 where the value type is not 4); false when
    // neither value type is 4.
    bool GetChannelMasks(const NxEventDefinition* event, const NxReactionDefinition* reaction,
                         uint16_t masks[4]) const;

    int32_t m_IdOfIoUnit = -1;
    uint8_t m_byNumber = 0;
    int32_t m_bInterruptOnEvent = 0;
    int32_t m_bScanOnRun = 0;
    int32_t m_IdOfEventDefinition = -1;
    int32_t m_IdOfEventOperand = -1;
    uint32_t m_dwEventValue = 0;
    int32_t m_nEventValueType = 0;
    int32_t m_IdOfReactionDefinition = -1;
    int32_t m_IdOfReactionOperand = -1;
    uint32_t m_dwReactionValue = 0;
    int32_t m_nReactionValueType = 0;
    uint32_t m_dwReactionValue2 = 0;
    uint32_t m_dwReserved = 0;
    int32_t m_bIsEnabled = 0;
};
