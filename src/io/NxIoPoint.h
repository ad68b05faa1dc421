#pragma once
// The base of every I/O point item: the analog point and the digital point. A point sits on one
// channel (counted over the whole unit) of one I/O unit and names the type of its module, or
// on the newer unit kinds the type of its channel, by a definition code. The kind of a point is
// read from its type mask, never from its class: analog points in word 1 (0x1 input, 0x2
// output), digital points in word 0 (0xC0000000 the input kinds, 0x30000000 the output kinds).
//
// Definition codes are normalised (NormalizeDefinitionCode) wherever they enter: the
// constructor from a module definition, the copy, the record and the archive.
//
// Tag-database record: the item head (0-211), then 32-bit little-endian fields: owning unit
// (212), definition code (216), channel (220), the unit's channel capacity (224, written only),
// enabled (228), watchdog enabled (232), high-density module (236, written only), quality
// indicator (240), public access (244), public writes (248); the kinds append theirs from 252.
//
// Controller code: the base writes the array entry of pass 3; the kinds write the declaration
// (pass 2, ending in the position words below), the initial value (pass 5) and the public tag
// name (pass 8).

#include "core/NxLumenItem.h"
#include "items/NxChannelItem.h"
#include "items/NxPublicTagNames.h"

#include <cstdint>
#include <memory>
#include <span>

class NxIoModuleDefinition;
class NxIoUnit;
class NxIoUnitChangeNotify;
class NxTLMChannelDefinition;

class NxIoPoint : public NxLumenItem, public NxChannelItem {
    NX_DECLARE_SERIAL(NxIoPoint)
public:
    static constexpr size_t kOwningUnitOffset = 212;
    static constexpr size_t kDefinitionOffset = 216;
    static constexpr size_t kChannelOffset = 220;
    static constexpr size_t kCapacityOffset = 224;
    static constexpr size_t kEnabledOffset = 228;
    static constexpr size_t kWatchdogEnabledOffset = 232;
    static constexpr size_t kHighDensityOffset = 236;
    static constexpr size_t kQualityIndicatorOffset = 240;
    static constexpr size_t kPublicAccessOffset = 244;
    static constexpr size_t kPublicWritesOffset = 248;
    // Where the point part ends and the kinds' fields start.
    static constexpr size_t kPointPartSize = 252;

    // The kinds of the points.
    static NxTypeMask AnalogPoints();
    static NxTypeMask DigitalPoints();

    // A point without unit or definition, all flags 0; the archive creates it with 1.
    explicit NxIoPoint(int isGlobal = 1);
    // A point on a channel of the unit, enabled, with the module definition's id (normalised)
    // as definition code, -1 without a definition.
    NxIoPoint(NxLumenString name, int owningUnitId, int channel, const NxIoModuleDefinition* moduleDefinition,
              int isGlobal = 1);
    // The same with the type id of a newer-family channel type as definition code (as it is).
    NxIoPoint(NxLumenString name, int owningUnitId, int channel, const NxTLMChannelDefinition* channelType,
              int isGlobal = 1);
    // The item part and the eight fields; the definition code is normalised.
    NxIoPoint(const NxIoPoint& other);
    // From a tag-database record. While the open strategy document's load widens the owning unit
    // (NxChannelRenumbering), the channel moves from the 4-per-module to the 32-per-module
    // numbering.
    explicit NxIoPoint(std::span<const uint8_t> record);
    ~NxIoPoint() override;
    // The item part and the eight fields as they are.
    NxIoPoint& operator=(const NxIoPoint& other);

    void Serialize(NxArchive& ar) override;
    // Also derives the unit's channel capacity and the high-density flag from the owning unit.
    void ToRecord(std::span<uint8_t> record) const override;
    // WritePointCode with the extended flag 0.
    int WriteControllerCode(NxTextFileWriter& file, int pass) override;
    std::unique_ptr<NxLumenItem> Clone() const override;
    // The owning unit's own answer (looked up in the subroutine scope for kind 2, else in the
    // strategy scope); 0 without a unit.
    int QueryOwningUnit(int kind, int id) override;
    // Restores the point's place on its unit: attaches it to the unit in the database, or brings
    // the unit back from the deleted items (taken off the list when restore is nonzero) and adds
    // it to the database again with the point attached.
    void CheckOwningUnit(int restore) override;

    // The base writes the array entry "~name ,\n" in pass 3 and nothing in the other passes; 0
    // for a file that is not open (or a point name that cannot be written).
    int WritePointCode(NxTextFileWriter& file, int pass, int extended) override;
    // The kinds fill and keep in step the other channels of a point's channel group.
    virtual void FillChannelGroup();
    virtual void SyncChannelGroup();

    int GetChannel() const override { return m_nChannel; }
    void SetChannel(int channel) override { m_nChannel = channel; }
    int GetOwningUnitId() const override { return m_IdOfOwningIoUnit; }
    void SetOwningUnitId(int unitId) { m_IdOfOwningIoUnit = unitId; }
    int GetDefinitionId() const { return m_IdOfDefinition; }
    void SetDefinitionId(int definitionId) { m_IdOfDefinition = definitionId; }
    int IsEnabled() const { return m_bIsEnabled; }
    void SetEnabled(int enabled) { m_bIsEnabled = enabled; }
    int IsWatchdogEnabled() const { return m_bIsWatchdogEnabled; }
    void SetWatchdogEnabled(int enabled) { m_bIsWatchdogEnabled = enabled; }
    int IsQualityIndicatorEnabled() const { return m_bIsQualityIndicatorEnabled; }
    void SetQualityIndicatorEnabled(int enabled) { m_bIsQualityIndicatorEnabled = enabled; }
    int GetPublicAccess() const { return m_bPublicAccess; }
    void SetPublicAccess() { m_bPublicAccess = 1; }
    void ClearPublicAccess() { m_bPublicAccess = 0; }
    int GetPublicAccessWrites() const { return m_bPublicAccessWrites; }
    void SetPublicAccessWrites() { m_bPublicAccessWrites = 1; }
    void ClearPublicAccessWrites() { m_bPublicAccessWrites = 0; }

    // A copy of the owning unit (all unit kinds, strategy scope), or null; 1 when the database
    // has its unit list.
    int GetOwningUnit(std::unique_ptr<NxIoUnit>& unit) const;
    // The module definition with the point's definition code in the list the point's kind
    // selects (the list's own entry); null when no kind matches or no definition has the code.
    const NxIoModuleDefinition* GetModuleDefinition() const;

    // The text of a point status code reported by the controller; "Bad" for codes outside the
    // table.
    static NxLumenString GetStatusText(int code);

    // ---- Editor entry points ----
    // Each looks the unit up, refuses a missing unit or a channel outside it, asks the strategy
    // document whether a deleted point's channel may be reused, opens the point editor, and
    // after OK attaches the stored point to its unit and stores the unit.

    // A new point of the unit's kind on the channel; its id, or -1 (missing unit, channel out
    // of range, a mixed unit, the location refused, cancelled, the point not found after the
    // edit). The notify window, when given, is told that the unit changed.
    static int AddPointAtChannel(int unitId, int channel, NxIoUnitChangeNotify* notify);
    // The same with the kind from the caller's mask (analog or digital); the digital editor is
    // told whether the unit has no module slots.
    static int AddPointOfKindAtChannel(NxTypeMask kindMask, int editorOption, int unitId, int channel);
    // Edits this point on the unit's channel: its id, -1 when cancelled, out of range or not
    // found after the edit; 0 for a missing unit.
    int EditPointAtChannel(int unitId, int channel);

    // ---- The frame of the kinds' declarations ----

    // "%2d %2d %%%s %d POINT.TNG ~%s\n": channel within the module, module, unit name,
    // security level and point name (the tail of a point declaration).
    std::string FormatPositionWords(const NxIoUnit& unit) const;
    // "%2d %2d %%%s %d ": the head of the extended declaration, to which the kind adds its words
    // and then FormatExtendedDeclarationEnd.
    std::string FormatExtendedPositionWords(const NxIoUnit& unit) const;
    // "$%X POINT.TNGX ~%s\n" with the kind's option bits.
    std::string FormatExtendedDeclarationEnd(uint32_t optionBits) const;
    // "%d %%%s %d POINT ~%s\n" with the legacy point index.
    std::string FormatLegacyPosition(const NxIoUnit& unit) const;
    // The channel in the legacy numbering: the 32-per-module channel mapped back to 4 per module
    // on units with wide modules, the channel x 4 on units of kind 0x02000000, else the channel.
    int GetLegacyPointIndex(const NxIoUnit& unit) const;

protected:
    // The channel groups of the kinds: the size channels from the point's channel rounded down
    // to a multiple of size, on an owning unit of the unit kinds (word 2; any other unit: nothing
    // is done). Fill adds a copy of this point on every empty channel of the group, in ascending
    // order: named by MakeUniqueName, with a new id of pointKinds, no references, added to the
    // database and attached to the unit (written back); it stops when no name or id is given.
    // Sync gives every other point of the group (looked up with pointKinds) this point's
    // definition code.
    void FillChannelGroupOf(uint32_t unitKindsW2, int size, const NxTypeMask& pointKinds) const;
    void SyncChannelGroupOf(uint32_t unitKindsW2, int size, const NxTypeMask& pointKinds) const;
    // Appends the point's public tag name (pass 8) while public access is on; 0 for a name that
    // cannot be written.
    int AddPublicTagName(NxPublicTagForm form) const;
    // True when the name can be written into controller code; otherwise reports it and stops the
    // compile (false).
    bool CheckNameForControllerCode() const;

    int32_t m_IdOfOwningIoUnit = -1;
    int32_t m_IdOfDefinition = -1;
    int32_t m_nChannel = 0;
    int32_t m_bIsEnabled = 0;
    int32_t m_bIsWatchdogEnabled = 0;
    int32_t m_bIsQualityIndicatorEnabled = 0;
    int32_t m_bPublicAccess = 0;
    int32_t m_bPublicAccessWrites = 0;
};
