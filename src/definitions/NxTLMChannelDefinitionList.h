#pragma once
// The channel types of the newer I/O family, from the channel-type dictionary. The list's name-
// and id-based operations key the definitions by channel type name and type id.

#include "core/NxChannelDescription.h"
#include "definitions/NxDefinitionList.h"
#include "definitions/NxTLMChannelDefinition.h"

class NxTLMChannelDefinitionList : public NxDefinitionList<NxTLMChannelDefinition> {
public:
    // Reads the dictionary file into the records (appended to them; the module readers use
    // them afterwards) and adds one channel type per record, in record order: an analog type
    // (bit 0x20000000) with its units, range values and temperature flag, any other with its
    // id and name. 0 when the dictionary cannot be read.
    int ReadDictionary(const NxFileName& path, NxChannelDescriptionList& records);
    // The same by the native path (the program's own folder may hold letters the code page cannot).
    int ReadDictionary(const QString& nativePath, NxChannelDescriptionList& records);
    // The first channel type with the type id, or null; the position rule of the definition
    // lookups (NxDefinitionLookup.h).
    NxTLMChannelDefinition* FindByTypeId(int32_t typeId, int* position = nullptr) const;
};
