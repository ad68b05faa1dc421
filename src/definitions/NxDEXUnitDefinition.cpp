/*
 * Fills one remote unit type from its JSON file. ReadJsonFile passes its members by reference to
 * ScanUnitFile, which goes through the lines and picks values by key; the fixed values are set
 * afterwards. Values read before a refusal stay in the object, so the result has to be checked.
 */
#include "definitions/NxDEXUnitDefinition.h"

#include "core/NxTypeMaskWords.h"
#include "definitions/NxJsonLineScanner.h"
#include "platform/text/NxScan.h"

namespace words = NxTypeMaskWords;

NX_IMPLEMENT_DYNAMIC(NxDEXUnitDefinition, NxDefinition, 0)

namespace {

int ScanUnitFile(NxJsonLineScanner& scanner, const NxChannelDescriptionList& dictionary, int32_t& moduleId,
                 uint64_t& unitType, NxLumenString& productNumber, int32_t& channelCount,
                 NxTLMChannelSlots& channelSlots) {
    while (scanner.NextLine()) {
        const std::string key = scanner.GetKey();
        // Keys match by containing the word, and the first branch that fits takes the line. A line
        // with another key is skipped.
        if (key.find("moduleid") != std::string::npos) {
            uint32_t id = 0;
            if (NxScan(scanner.GetUnquotedValue(), "%X", &id) == 1) {
                // The id and the unit type change together, and a value that is not hex leaves
                // both alone. Ids with the top bit set are stored as negative numbers: 0xF0000022
                // becomes -268435422.
                moduleId = static_cast<int32_t>(id);
                unitType = NxDEXUnitDefinition::UnitTypeFromModuleId(id);
            }
        } else if (key.find("productnumber") != std::string::npos) {
            const std::string value = scanner.GetUnquotedValue();
            if (!value.empty())
                productNumber = value;
        } else if (key.find("numberofchannels") != std::string::npos) {
            int32_t count = 0;
            if (NxScan(scanner.GetValue(), "%d", &count) == 1) {
                // Refuses a count beyond the slots before it is stored, since the channel reading
                // and the later lookup both use it.
                if (count < 0 || count > NxTLMChannelSlots::kChannelCount)
                    return 0;
                channelCount = count;
            }
        } else if (key.find("channeldescriptions") != std::string::npos) {
            // Works with the count read so far, which is still 0 in a new definition if the
            // channel count comes later in the file.
            if (!scanner.ReadChannelDescriptions(channelCount, dictionary, channelSlots))
                return 0;
        }
    }
    return 1;
}

} // namespace

uint64_t NxDEXUnitDefinition::UnitTypeFromModuleId(uint32_t moduleId) {
    switch (moduleId) {
    case 0xF0000022u:
        // Widened to 64 bits before the shift, because shifting a 32-bit value by 32 is undefined.
        // Word 4 = 1 gives 0x100000000.
        return uint64_t{words::kRemoteMixedUnit} << 32;
    case 0xF000002Cu:
        return uint64_t{words::kRemoteExpandedMixedUnit} << 32;
    case 0x6000002Du:
        return uint64_t{words::kRemoteAnalogInputUnit} << 32;
    default:
        return 0;
    }
}

int NxDEXUnitDefinition::ReadJsonFile(NxTextFileReader& file, const NxChannelDescriptionList& dictionary) {
    NxJsonLineScanner scanner(file);
    const int result = ScanUnitFile(scanner, dictionary, m_nModuleId, m_nUnitType, m_strProductNumber,
                                    m_nNumberOfChannels, m_ChannelSlots);
    m_strFamilyName = FamilyName;
    m_strControllerWord = ControllerWord;
    m_nCountWord = 4;
    m_TypeMask = NxTypeMask(0, words::kUnitDefinitionMarker, 0, 0, 0);
    return result;
}

const NxTLMChannelDefinition* NxDEXUnitDefinition::FindChannelDefinitionByTypeId(int32_t typeId) const {
    return m_ChannelSlots.FindChannelDefinitionByTypeId(typeId, m_nNumberOfChannels);
}
