#pragma once
// Every definition list of the application, one per definition kind, created empty with the
// application and filled once at start-up from the definition files. The lists own their
// definitions; users hold plain pointers to them or take clones.

#include "definitions/NxActionDefinition.h"
#include "definitions/NxActionGroupDefinition.h"
#include "definitions/NxAnalogModuleDefinitionList.h"
#include "definitions/NxConditionDefinition.h"
#include "definitions/NxConditionGroupDefinition.h"
#include "definitions/NxDEXDefinitionList.h"
#include "definitions/NxDefinitionList.h"
#include "definitions/NxDigitalFeatureDefinition.h"
#include "definitions/NxDigitalModuleDefinitionList.h"
#include "definitions/NxEventDefinition.h"
#include "definitions/NxInstructionList.h"
#include "definitions/NxIoUnitDefinitionList.h"
#include "definitions/NxReactionDefinition.h"
#include "definitions/NxSerialModuleDefinitionList.h"
#include "definitions/NxTLMChannelDefinitionList.h"
#include "definitions/NxTLMModuleDefinitionList.h"
#include "definitions/NxTypeMaskDefinition.h"

class NxDefinitionLists {
public:
    // Event and reaction definitions come in pairs of lists; the event and reaction files fill
    // the first two pairs, one per I/O unit family.
    static constexpr int EventReactionPairCount = 4;
    static constexpr int DigitalUnitPair = 0;
    static constexpr int AnalogUnitPair = 1;
    // Neither: an event/reaction or I/O unit of no legacy family.
    static constexpr int NoPair = -1;

    // The pair of an event/reaction by its kind (type-mask word 1): a digital event/reaction the
    // digital pair, an analog one the analog pair, else none.
    static int PairOfEventReactionKind(const NxTypeMask& kind);
    // The pair of an I/O unit by its kind (type-mask word 2): the digital family (kDigitalUnits),
    // else the analog family (kAnalogUnits), else none. The families share no bit.
    static int PairOfUnitKind(uint32_t unitKindWord2);

    // The definition with the id in the event (reaction) list of the pair; null for no pair or
    // when the list has none. The list keeps the definition.
    NxEventDefinition* FindEventDefinition(int pair, int id);
    NxReactionDefinition* FindReactionDefinition(int pair, int id);

    NxDefinitionLists() = default;
    NxDefinitionLists(const NxDefinitionLists&) = delete;
    NxDefinitionLists& operator=(const NxDefinitionLists&) = delete;

    NxDefinitionList<NxDigitalFeatureDefinition> m_InputFeatures;
    NxDefinitionList<NxDigitalFeatureDefinition> m_OutputFeatures;
    NxDefinitionList<NxEventDefinition> m_Events[EventReactionPairCount];
    NxDefinitionList<NxReactionDefinition> m_Reactions[EventReactionPairCount];
    NxDefinitionList<NxTypeMaskDefinition> m_TypeMasks;
    NxDefinitionList<NxActionGroupDefinition> m_ActionGroups;
    NxDefinitionList<NxConditionGroupDefinition> m_ConditionGroups;
    NxInstructionList<NxActionDefinition> m_Actions;
    NxInstructionList<NxConditionDefinition> m_Conditions;
    NxIoUnitDefinitionList m_IoUnits;
    NxDEXDefinitionList m_RemoteUnits;
    NxTLMModuleDefinitionList m_TLMModules;
    NxTLMChannelDefinitionList m_TLMChannels;
    NxDigitalModuleDefinitionList m_DigitalInputs;
    NxDigitalModuleDefinitionList m_DigitalOutputs;
    NxAnalogModuleDefinitionList m_AnalogInputs;
    NxAnalogModuleDefinitionList m_AnalogOutputs;
    NxSerialModuleDefinitionList m_SerialModules;
};
