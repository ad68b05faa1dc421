/*
 * Fills a module type from its JSON description file, line by line, and derives the type mask from
 * the module id. ReadJsonFile chooses a branch by the word found in a line's key, stores the
 * value, and passes the channel slots to the scanner when the channel entries begin. Fields set
 * before a refusal keep their new values, so an object whose read returned 0 may be partly filled.
 */
#include "definitions/NxTLMModuleDefinition.h"

#include "core/NxTypeMaskWords.h"
#include "definitions/NxJsonLineScanner.h"
#include "platform/system/NxTextFields.h"
#include "platform/text/NxScan.h"

namespace words = NxTypeMaskWords;

NX_IMPLEMENT_DYNAMIC(NxTLMModuleDefinition, NxDefinition, 0)

NxTypeMask NxTLMModuleDefinition::TypeMaskFromModuleId(uint32_t moduleId) {
    // The whole pattern must be present, because the patterns share bits: 0x60000000 and
    // 0x50000000 both contain 0x40000000. The id 0x60000000 therefore gives analog input alone,
    // while 0x70000000 contains both patterns and gives analog and digital input.
    auto has = [moduleId](uint32_t bits) { return (moduleId & bits) == bits; };
    uint32_t w0 = 0;
    uint32_t w1 = 0;
    if (has(0x60000000u))
        w1 |= words::kAnalogInput;
    if (has(0xA0000000u))
        w1 |= words::kAnalogOutput;
    if (has(0x50000000u))
        w0 |= words::kPlainDigitalInput;
    if (has(0x90000000u))
        w0 |= words::kPlainDigitalOutput;
    if (moduleId & 0x08000000u)
        w1 |= words::kSerialChannel;
    return NxTypeMask(w0, w1, 0, 0, 0);
}

int NxTLMModuleDefinition::ReadJsonFile(NxTextFileReader& file, const NxChannelDescriptionList& dictionary) {
    NxJsonLineScanner scanner(file);
    while (scanner.NextLine()) {
        const std::string key = scanner.GetKey();
        uint32_t hex = 0;
        if (key.find("moduleid") != std::string::npos) {
            // An unreadable value leaves both the id and the mask as they were; the two change
            // together here.
            if (NxScan(scanner.GetUnquotedValue(), "%X", &hex) == 1) {
                m_nModuleId = static_cast<int32_t>(hex);
                m_TypeMask = TypeMaskFromModuleId(hex);
            }
        } else if (key.find("productnumber") != std::string::npos) {
            const std::string value = scanner.GetUnquotedValue();
            if (!value.empty())
                m_strProductNumber = value;
        } else if (key.find("numberofchannels") != std::string::npos) {
            int32_t count = 0;
            if (NxScan(scanner.GetValue(), "%d", &count) == 1) {
                // The limit is the size of the slot arrays, and the count is checked before it is
                // stored.
                if (count < 0 || count > NxTLMChannelSlots::kChannelCount)
                    return 0;
                m_nNumberOfChannels = count;
            }
        } else if (key.find("productdescription") != std::string::npos) {
            // The value stands on the line after its key, so the scanner moves on inside the
            // branch. A file that ends here or after the value leaves the loop and still counts as
            // read.
            if (!scanner.NextLine())
                break;
            std::string description = scanner.GetUnquotedValue();
            CleanUtf8Text(description);
            if (!description.empty())
                m_strDescription = description;
            if (!scanner.NextLine())
                break;
        } else if (key.find("enhanceddigitalchanneltypeid") != std::string::npos) {
            if (NxScan(scanner.GetUnquotedValue(), "%X", &hex) == 1)
                m_nEnhancedDigitalChannelTypeId = static_cast<int32_t>(hex);
        } else if (key.find("channeldescriptions") != std::string::npos) {
            // The scanner gets the channel count as read so far, so a "numberofchannels" line
            // further down has no effect on this call.
            if (!scanner.ReadChannelDescriptions(m_nNumberOfChannels, dictionary, m_ChannelSlots))
                return 0;
        }
    }
    // Keys that are missing from the file are no error; their fields keep the values they had.
    return 1;
}

const NxTLMChannelDefinition* NxTLMModuleDefinition::FindChannelDefinitionByTypeId(int32_t typeId) const {
    return m_ChannelSlots.FindChannelDefinitionByTypeId(typeId, m_nNumberOfChannels);
}

// Leaves the type mask alone, unlike the "moduleid" key in ReadJsonFile; a caller that needs a
// matching mask sets it with SetTypeMask.
bool NxTLMModuleDefinition::SetModuleId(int32_t moduleId) {
    if (moduleId < 1)
        return false;
    m_nModuleId = moduleId;
    return true;
}

bool NxTLMModuleDefinition::SetEnhancedDigitalChannelTypeId(int32_t typeId) {
    if (typeId == 0)
        return false;
    m_nEnhancedDigitalChannelTypeId = typeId;
    return true;
}

bool NxTLMModuleDefinition::SetNumberOfChannels(int32_t count) {
    m_nNumberOfChannels = count;
    return true;
}

bool NxTLMModuleDefinition::SetProductNumber(NxLumenString productNumber) {
    m_strProductNumber = std::move(productNumber);
    return true;
}

bool NxTLMModuleDefinition::SetDescription(NxLumenString description) {
    m_strDescription = std::move(description);
    return true;
}

bool NxTLMModuleDefinition::SetTypeMask(NxTypeMask mask) {
    m_TypeMask = mask;
    return true;
}
