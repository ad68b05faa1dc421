/*
 * Holds one channel type, whose id carries its direction and signal kind in the top bits.
 * FromDescription reads those bits to choose which constructor fits a dictionary record, and
 * GetDisplayName reads them again to choose a prefix. Nothing is cached, so a new type id changes
 * the prefix at the next call.
 */
#include "definitions/NxTLMChannelDefinition.h"

#include "core/NxChannelDescription.h"
#include "platform/text/NxFormat.h"

NX_IMPLEMENT_DYNAMIC(NxTLMChannelDefinition, NxDefinition, 0)

NxTLMChannelDefinition::NxTLMChannelDefinition(int32_t typeId, NxLumenString name)
    : m_nTypeId(typeId), m_strTypeName(std::move(name)) {}

NxTLMChannelDefinition::NxTLMChannelDefinition(int32_t typeId, NxLumenString name, NxLumenString units,
                                               float firstRangeValue, float rangeLow, float rangeHigh,
                                               float fourthRangeValue, int32_t isTemperature)
    : m_nTypeId(typeId), m_strTypeName(std::move(name)),
      m_strUnits(std::move(units)), m_fRangeValues{firstRangeValue, rangeLow, rangeHigh, fourthRangeValue},
      m_bIsTemperature(isTemperature) {}

std::unique_ptr<NxTLMChannelDefinition>
NxTLMChannelDefinition::FromDescription(const NxChannelDescription& record, NxLumenString name) {
    // An output id has its highest bit set and so turns negative as int32_t; the bits themselves
    // are kept.
    const auto typeId = static_cast<int32_t>(record.m_nId);
    // Without the analog bit the record's units, ranges and temperature flag are not copied, and
    // the members keep their empty and zero defaults.
    if (!(record.m_nId & AnalogBit))
        return std::make_unique<NxTLMChannelDefinition>(typeId, std::move(name));
    return std::make_unique<NxTLMChannelDefinition>(
        typeId, std::move(name), record.m_strUnits, record.m_fValues[0], record.m_fValues[1],
        record.m_fValues[2], record.m_fValues[3], record.m_bIsTemperature);
}

NxLumenString NxTLMChannelDefinition::GetDisplayName() const {
    const auto id = static_cast<uint32_t>(m_nTypeId);
    // Both bits must be present. A plain non-zero test would accept an analog input as "DI",
    // because it shares the input bit.
    auto has = [id](uint32_t bits) { return (id & bits) == bits; };
    const char* prefix = "";
    // The first match wins, digital before analog and input before output. An id of 0x60000005
    // holds 0x40000000 and 0x20000000, so it gives "AI"; one without a direction bit keeps the
    // empty prefix.
    if (has(InputBit | DigitalBit))
        prefix = "DI";
    else if (has(OutputBit | DigitalBit))
        prefix = "DO";
    else if (has(InputBit | AnalogBit))
        prefix = "AI";
    else if (has(OutputBit | AnalogBit))
        prefix = "AO";
    return NxFormat("%s: %s", prefix, m_strTypeName.c_str());
}

bool NxTLMChannelDefinition::SetTypeId(int32_t typeId) {
    m_nTypeId = typeId;
    return true;
}

bool NxTLMChannelDefinition::SetName(NxLumenString name) {
    m_strTypeName = std::move(name);
    return true;
}

bool NxTLMChannelDefinition::SetUnits(NxLumenString units) {
    m_strUnits = std::move(units);
    return true;
}

bool NxTLMChannelDefinition::SetRangeValues(float first, float low, float high, float fourth) {
    // The order is that of the constructor; GetRangeLow and GetRangeHigh rely on positions 1 and
    // 2. The values are stored as given, with no check that low is below high.
    m_fRangeValues[0] = first;
    m_fRangeValues[1] = low;
    m_fRangeValues[2] = high;
    m_fRangeValues[3] = fourth;
    return true;
}

bool NxTLMChannelDefinition::SetTemperature(int32_t isTemperature) {
    m_bIsTemperature = isTemperature;
    return true;
}
