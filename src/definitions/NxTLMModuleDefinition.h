#pragma once
// One module type of the newer I/O family, read from its JSON description file
// ("tlm/tlm-*.json", one file per module type) with the line scanner of NxJsonLineScanner.
// Keys recognised at any level (a key containing the word, tested in this order):
//   "moduleid"                      hex, unquoted; also sets the type mask (below)
//   "productnumber"                 unquoted
//   "numberofchannels"              decimal, 0 to 64
//   "productdescription"            the value of the next line, unquoted, en dashes as '-';
//                                   the line after that is skipped
//   "enhanceddigitalchanneltypeid"  hex, unquoted
//   "channeldescriptions"           the channel description entries follow
// The type mask carries the point kinds of the module's channels, derived from the module id:
// word 1 0x1 for id bits 0x60000000 (analog input), word 1 0x2 for 0xA0000000 (analog
// output), word 0 0x40000000 for 0x50000000 (digital input), word 0 0x10000000 for
// 0x90000000 (digital output), word 1 0x400 for bit 0x08000000 (serial); they add up.
//
// The list of these definitions keys them by module id: GetId stands in for the object id.

#include "core/NxChannelDescription.h"
#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"
#include "definitions/NxDefinition.h"
#include "definitions/NxTLMChannelSlots.h"

#include <cstdint>

class NxTLMModuleDefinition : public NxDefinition {
    NX_DECLARE_DYNAMIC(NxTLMModuleDefinition)
public:
    NxTLMModuleDefinition() = default;

    // Reads the whole file; 1, or 0 when the file is refused (it ends inside the channel
    // descriptions, names a channel range outside the 64 slots or more than 64 channels).
    int ReadJsonFile(NxTextFileReader& file, const NxChannelDescriptionList& dictionary);

    // The point kinds that a module of this id carries.
    static NxTypeMask TypeMaskFromModuleId(uint32_t moduleId);

    int32_t GetModuleId() const { return m_nModuleId; }
    int GetId() const { return m_nModuleId; }
    int32_t GetNumberOfChannels() const { return m_nNumberOfChannels; }
    int32_t GetEnhancedDigitalChannelTypeId() const { return m_nEnhancedDigitalChannelTypeId; }
    NxLumenString GetProductNumber() const { return m_strProductNumber; }
    NxLumenString GetDescription() const { return m_strDescription; }
    NxTypeMask GetTypeMask() const { return m_TypeMask; }
    const NxTLMChannelSlots& GetChannelSlots() const { return m_ChannelSlots; }

    // The first channel type with that id among channels 0 to number of channels - 1, or null.
    const NxTLMChannelDefinition* FindChannelDefinitionByTypeId(int32_t typeId) const;

    // Refuses (false) a module id below 1.
    bool SetModuleId(int32_t moduleId);
    // Refuses (false) 0.
    bool SetEnhancedDigitalChannelTypeId(int32_t typeId);
    bool SetNumberOfChannels(int32_t count);
    bool SetProductNumber(NxLumenString productNumber);
    bool SetDescription(NxLumenString description);
    bool SetTypeMask(NxTypeMask mask);

private:
    NxTLMChannelSlots m_ChannelSlots;
    NxLumenString m_strDescription;
    NxLumenString m_strProductNumber;
    int32_t m_nNumberOfChannels = 0;
    int32_t m_nModuleId = 0;
    NxTypeMask m_TypeMask;
    int32_t m_nEnhancedDigitalChannelTypeId = 0;
};
