#pragma once
// The event and reaction definition files, loaded at start-up after the seventeen files of the
// definition load order, each in its own step: step 18 reads "events.zel.def" with
// NxReadEventReactionDefinitionFile<NxEventDefinition> and, when it cannot be loaded, shows
// "Fatal Error: Unable to load event definitions."; step 19 reads "reactions.zel.def" with
// NxReadEventReactionDefinitionFile<NxReactionDefinition> and shows "Fatal Error: Unable to
// load reaction definitions.".
//
// Neither file has a check word. Each is a counted definition file (the record count, then one
// record a line) holding the definitions of both unit families; the reader hands each to the
// list of its family: the digital list when its unit kinds (type-mask word 2) meet kDigitalUnits,
// the analog list when they meet kAnalogUnits. A record of both families or of neither refuses
// the file, and then neither list receives anything from it. The two further list pairs of
// the application stay empty.

#include "core/NxFileName.h"
#include "core/NxTypeMaskWords.h"
#include "definitions/NxDefinitionList.h"

#include <cstdint>

namespace NxEventReactionDefinitionFiles {
inline constexpr const char* EventFileName = "events.zel.def";
inline constexpr const char* ReactionFileName = "reactions.zel.def";
} // namespace NxEventReactionDefinitionFiles

// 1 when the file was read and every definition went to its family's list, else 0.
// The file by its native path: the program's own folder may hold letters the code page cannot.
template <class T>
int NxReadEventReactionDefinitionFile(const QString& nativePath, NxDefinitionList<T>& digitalList,
                                      NxDefinitionList<T>& analogList) {
    using NxTypeMaskWords::kAnalogUnits;
    using NxTypeMaskWords::kDigitalUnits;
    NxDefinitionList<T> read;
    if (!read.ReadFile(nativePath, 0))
        return 0;
    for (size_t i = 0; i < read.GetCount(); ++i) {
        const uint32_t unitKinds = read.GetAt(i)->GetUnitTypeMask().GetWord(2);
        const bool digital = (unitKinds & kDigitalUnits) != 0;
        const bool analog = (unitKinds & kAnalogUnits) != 0;
        if (digital == analog)
            return 0;
    }
    // The head is always the first definition with its own id, so this takes them in order.
    while (T* head = read.GetHead()) {
        const bool digital = (head->GetUnitTypeMask().GetWord(2) & kDigitalUnits) != 0;
        std::unique_ptr<T> definition = read.RemoveById(head->GetId());
        (digital ? digitalList : analogList).Add(std::move(definition));
    }
    return 1;
}

template <class T>
int NxReadEventReactionDefinitionFile(const NxFileName& path, NxDefinitionList<T>& digitalList,
                                      NxDefinitionList<T>& analogList) {
    return NxReadEventReactionDefinitionFile(path.ToNativePath(), digitalList, analogList);
}
