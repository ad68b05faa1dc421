#pragma once
// One remote I/O unit type, read from its JSON description file ("tlm-d9*.json", one file per
// unit type) with the line scanner of NxJsonLineScanner. Keys recognised (a key containing the
// word): "moduleid" (hex, unquoted), "productnumber" (unquoted), "numberofchannels" (decimal,
// 0 to 64) and "channeldescriptions".
//
// The module id names the unit type: 0xF0000022 is unit type word 4 = 1, 0xF000002C word 4 = 2
// and 0x6000002D word 4 = 4 (word 2 = 0 in each case); any other id gives unit type 0, which
// names no unit type.

#include "core/NxChannelDescription.h"
#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"
#include "definitions/NxDefinition.h"
#include "definitions/NxTLMChannelSlots.h"

#include <cstdint>

class NxDEXUnitDefinition : public NxDefinition {
    NX_DECLARE_DYNAMIC(NxDEXUnitDefinition)
public:
    static constexpr const char* FamilyName = "trelm Remote I/O";
    static constexpr const char* ControllerWord = "BBOARD";

    NxDEXUnitDefinition() = default;

    // Reads the whole file; 1, or 0 when the file is refused (it ends inside the channel
    // descriptions, names a channel range outside the 64 slots or more than 64 channels).
    // Whatever the result, the family name, controller word, count word and type mask are set.
    int ReadJsonFile(NxTextFileReader& file, const NxChannelDescriptionList& dictionary);

    // The unit type of a remote unit's module id (0 for an id that names none).
    static uint64_t UnitTypeFromModuleId(uint32_t moduleId);

    // The 64-bit unit type: low half type-mask word 2, high half word 4.
    uint64_t GetUnitType() const { return m_nUnitType; }
    int32_t GetModuleId() const { return m_nModuleId; }
    int32_t GetNumberOfChannels() const { return m_nNumberOfChannels; }
    int32_t GetCountWord() const { return m_nCountWord; }
    NxLumenString GetFamilyName() const { return m_strFamilyName; }
    NxLumenString GetProductNumber() const { return m_strProductNumber; }
    NxLumenString GetControllerWord() const { return m_strControllerWord; }
    NxTypeMask GetTypeMask() const { return m_TypeMask; }
    const NxTLMChannelSlots& GetChannelSlots() const { return m_ChannelSlots; }

    // The first channel type with that id among channels 0 to number of channels - 1, or null.
    const NxTLMChannelDefinition* FindChannelDefinitionByTypeId(int32_t typeId) const;

private:
    NxLumenString m_strFamilyName;
    NxLumenString m_strProductNumber;
    NxLumenString m_strControllerWord;
    int32_t m_nNumberOfChannels = 0;
    int32_t m_nCountWord = 0;
    int32_t m_nModuleId = 0;
    NxTypeMask m_TypeMask;
    uint64_t m_nUnitType = 0;
    NxTLMChannelSlots m_ChannelSlots;
};
