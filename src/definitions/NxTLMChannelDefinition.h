#pragma once
// One channel type of the newer I/O module family, built from an entry of the channel-type
// dictionary. The type id's top bits classify the channel: 0x40000000 input, 0x80000000
// output, 0x10000000 digital, 0x20000000 analog.
//
// The channel type has its own name field, and the channel-type list keys its elements by
// that name and by the type id: GetName, GetNameRef and GetId below stand in for the object's
// name (which stays empty) and id in the list's lookups.

#include "core/NxLumenString.h"
#include "definitions/NxDefinition.h"

#include <cstdint>
#include <memory>

struct NxChannelDescription;

class NxTLMChannelDefinition : public NxDefinition {
    NX_DECLARE_DYNAMIC(NxTLMChannelDefinition)
public:
    static constexpr uint32_t InputBit = 0x40000000u;
    static constexpr uint32_t OutputBit = 0x80000000u;
    static constexpr uint32_t DigitalBit = 0x10000000u;
    static constexpr uint32_t AnalogBit = 0x20000000u;

    NxTLMChannelDefinition() = default;
    NxTLMChannelDefinition(int32_t typeId, NxLumenString name);
    NxTLMChannelDefinition(int32_t typeId, NxLumenString name, NxLumenString units, float firstRangeValue,
                           float rangeLow, float rangeHigh, float fourthRangeValue, int32_t isTemperature);

    // The channel type of a dictionary record under the given name: an analog type (AnalogBit)
    // with the record's units, range values and temperature flag, any other with its id only.
    static std::unique_ptr<NxTLMChannelDefinition> FromDescription(const NxChannelDescription& record,
                                                                   NxLumenString name);

    int32_t GetTypeId() const { return m_nTypeId; }
    // The channel type's name.
    NxLumenString GetName() const { return m_strTypeName; }
    const NxLumenString& GetNameRef() const { return m_strTypeName; }
    // The type id, the key of the channel-type list.
    int GetId() const { return m_nTypeId; }
    NxLumenString GetUnits() const { return m_strUnits; }
    float GetFirstRangeValue() const { return m_fRangeValues[0]; }
    // The low and high end of the channel's full range.
    float GetRangeLow() const { return m_fRangeValues[1]; }
    float GetRangeHigh() const { return m_fRangeValues[2]; }
    float GetFourthRangeValue() const { return m_fRangeValues[3]; }
    int32_t IsTemperature() const { return m_bIsTemperature; }

    // "DI: name", "DO: name", "AI: name", "AO: name" by the type id, ": name" otherwise.
    NxLumenString GetDisplayName() const;

    bool SetTypeId(int32_t typeId);
    bool SetName(NxLumenString name);
    bool SetUnits(NxLumenString units);
    bool SetRangeValues(float first, float low, float high, float fourth);
    bool SetTemperature(int32_t isTemperature);

private:
    int32_t m_nTypeId = 0;
    NxLumenString m_strTypeName;
    NxLumenString m_strUnits;
    float m_fRangeValues[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int32_t m_bIsTemperature = 0;
};
