#pragma once
// One channel of a serial communication module installed in an I/O unit. It names its unit, its
// channel (counted over the whole unit) and the channel's definition: on units of the newer
// module family and the remote units the channel type id (NxTLMChannelDefinition), on the other
// units the id of its serial module definition. The unit writes its declaration with its points
// (a point's position words with the word SERCHANL and the sigil '@').
//
// Tag-database record, 224 bytes: the item head (0-211), the unit id (212), the definition id
// (216, old codes 10 to 18 normalised when loaded) and the channel (220). Archive schema 1.

#include "core/NxLumenItem.h"
#include "items/NxChannelItem.h"

#include <cstdint>
#include <memory>
#include <span>

class NxIoUnitChangeNotify;
class NxSerialModuleDefinition;
class NxTLMChannelDefinition;

class NxSerialChannel : public NxLumenItem, public NxChannelItem {
    NX_DECLARE_SERIAL(NxSerialChannel)
public:
    static constexpr size_t kUnitOffset = 212;
    static constexpr size_t kDefinitionOffset = 216;
    static constexpr size_t kChannelOffset = 220;
    static constexpr size_t kRecordSize = 224;

    // The kind of every serial channel (word 1 0x400): the mask of its database list.
    static NxTypeMask Kind();

    explicit NxSerialChannel(int isGlobal = 1);
    // A channel of a new module (the automatic point creation): the definition id is the serial
    // module's id or the channel type's type id; -1 without a definition.
    NxSerialChannel(NxLumenString name, int unitId, int channel, const NxSerialModuleDefinition* definition,
                    int isGlobal = 1);
    NxSerialChannel(NxLumenString name, int unitId, int channel, const NxTLMChannelDefinition* channelType,
                    int isGlobal = 1);
    NxSerialChannel(const NxSerialChannel& other);
    NxSerialChannel& operator=(const NxSerialChannel& other) = default;
    // Raises std::out_of_range for a record shorter than kRecordSize.
    explicit NxSerialChannel(std::span<const uint8_t> record);
    ~NxSerialChannel() override;
    // The item part and the three members of the other channel.
    NxSerialChannel& CopyFrom(const NxSerialChannel& other);

    void Serialize(NxArchive& ar) override;
    void ToRecord(std::span<uint8_t> record) const override;
    // WritePointCode (file, pass, 0).
    int WriteControllerCode(NxTextFileWriter& file, int pass) override;
    std::unique_ptr<NxLumenItem> Clone() const override;
    // The owning unit's own answer; 0 without the unit.
    int QueryOwningUnit(int kind, int id) override;

    // Pass 2 the declaration (0 when the unit or the channel's module definition is missing),
    // pass 3 the array entry, other passes nothing. The extended flag is not used.
    int WritePointCode(NxTextFileWriter& file, int pass, int extended) override;
    int GetOwningUnitId() const override { return m_IdOfOwningIoUnit; }
    int GetChannel() const override { return m_nChannel; }
    void SetChannel(int channel) override { m_nChannel = channel; }

    int GetDefinitionId() const { return m_IdOfDefinition; }
    void SetDefinitionId(int id) { m_IdOfDefinition = id; }
    void SetOwningUnitId(int unitId) { m_IdOfOwningIoUnit = unitId; }

    // The serial channel editor in add mode on the unit's channel. On OK the new channel is
    // recorded on the unit with the module the editor chose, the unit is written back and the
    // notify target told. The new id, or -1 (missing unit, channel outside, cancelled).
    static int AddWithDialog(const NxTypeMask& moduleMask, int moduleDefinitionId, int unitId, int channel,
                             NxIoUnitChangeNotify* notify);
    // The editor on this channel: the channel's id on OK, -1 for a position outside the unit or
    // a cancel, 0 when the unit is missing. Recording the channel again gives back the reference
    // that the recording takes.
    int EditWithDialog(int unitId, int channel);

private:
    // Records the stored channel with the id on the unit (module code from the editor) and
    // writes the unit back; the channel's id, or -1 when it is missing. With giveBack the
    // reference the recording took is given back (the channel was on the unit already).
    static int RecordOnUnit(int channelId, int unitId, int moduleCode, bool giveBack);

    int32_t m_IdOfOwningIoUnit = -1;
    int32_t m_IdOfDefinition = -1;
    int32_t m_nChannel = 0;
};
