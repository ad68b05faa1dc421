#pragma once
// The kind of a module or channel slot of an I/O unit, tested on its mask in this order:
// digital input (word 0 from kPlainDigitalInput up), digital output (kDigitalOutputs), analog
// input (kAnalogInput), analog output (kAnalogOutput), serial (kSerialChannel); with what the
// module and point tree and the module dialog take from it.

#include "core/NxTypeMask.h"

class NxDefinitionLists;
class NxIoModuleDefinition;
class NxLumenItem;
class NxTLMModuleDefinition;

namespace NxModPtSlotKinds {

enum class Kind { None, DigitalInput, DigitalOutput, AnalogInput, AnalogOutput, Serial };

Kind KindOf(const NxTypeMask& mask);
// The older family's module definition of the kind with the id (null for no kind or none).
const NxIoModuleDefinition* FindModuleDefinition(NxDefinitionLists& lists, Kind kind, int id);
// The picture of a channel row of the kind: a point or serial channel, or the empty channel of
// a module of that kind.
int ChannelPicture(Kind kind, bool empty);
// The definition id of a point or serial channel (-1 for other items).
int DefinitionIdOf(const NxLumenItem& item);
// The first channel type listed for the module's first channel (0 when none is listed).
int FirstChannelTypeId(const NxTLMModuleDefinition& module);

} // namespace NxModPtSlotKinds
