/*
 * Sorts modules and channels into input, output and serial kinds, and answers the questions that
 * depend on the kind. KindOf derives the kind from an item's type mask; FindModuleDefinition then
 * uses it to pick the definition list, and ChannelPicture to pick the index in the picture strip.
 */
#include "ui/iounits/NxModPtSlotKinds.h"

#include "core/NxTypeMaskWords.h"
#include "definitions/NxDefinitionLists.h"
#include "io/NxIoPoint.h"
#include "items/NxSerialChannel.h"

namespace words = NxTypeMaskWords;

namespace NxModPtSlotKinds {

Kind KindOf(const NxTypeMask& mask) {
    // A comparison, not a bit test: any word 0 at or above this value counts as digital input,
    // whatever lower bits are set. It must come before the output test, which would otherwise
    // claim masks that also hold an output bit.
    if (mask.GetWord(0) >= words::kPlainDigitalInput)
        return Kind::DigitalInput;
    if (mask.GetWord(0) & words::kDigitalOutputs)
        return Kind::DigitalOutput;
    if (mask.GetWord(1) & words::kAnalogInput)
        return Kind::AnalogInput;
    if (mask.GetWord(1) & words::kAnalogOutput)
        return Kind::AnalogOutput;
    if (mask.GetWord(1) & words::kSerialChannel)
        return Kind::Serial;
    return Kind::None;
}

// The id is searched only in the list of the given kind, so a wrong kind can miss or find a
// different module.
const NxIoModuleDefinition* FindModuleDefinition(NxDefinitionLists& lists, Kind kind, int id) {
    switch (kind) {
    case Kind::DigitalInput:
        return lists.m_DigitalInputs.FindById(id);
    case Kind::DigitalOutput:
        return lists.m_DigitalOutputs.FindById(id);
    case Kind::AnalogInput:
        return lists.m_AnalogInputs.FindById(id);
    case Kind::AnalogOutput:
        return lists.m_AnalogOutputs.FindById(id);
    case Kind::Serial:
        return lists.m_SerialModules.FindById(id);
    case Kind::None:
        break;
    }
    return nullptr;
}

int ChannelPicture(Kind kind, bool empty) {
    switch (kind) {
    case Kind::DigitalInput:
        return empty ? 18 : 14;
    case Kind::DigitalOutput:
        return empty ? 19 : 15;
    case Kind::AnalogInput:
        return empty ? 20 : 16;
    case Kind::AnalogOutput:
        return empty ? 21 : 17;
    case Kind::Serial:
        return empty ? 26 : 27;
    case Kind::None:
        break;
    }
    // No picture for this kind; NxModPtPictures::Picture answers a negative index with a null
    // image.
    return -1;
}

// Points and serial channels share no accessor here, so each class is tried in turn; other items
// give -1.
int DefinitionIdOf(const NxLumenItem& item) {
    if (const auto* point = dynamic_cast<const NxIoPoint*>(&item))
        return point->GetDefinitionId();
    if (const auto* channel = dynamic_cast<const NxSerialChannel*>(&item))
        return channel->GetDefinitionId();
    return -1;
}

// Looks at channel slot 0 only. A missing list, an empty list or a null first entry gives 0.
int FirstChannelTypeId(const NxTLMModuleDefinition& module) {
    const NxTLMChannelTypeList* types = module.GetChannelSlots().GetChannelTypes(0);
    return types && !types->empty() && types->front() ? types->front()->GetTypeId() : 0;
}

} // namespace NxModPtSlotKinds
