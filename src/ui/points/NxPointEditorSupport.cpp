/*
 * Gathers what a point editor has to know about a channel of an I/O unit, and fills and searches
 * combo boxes whose entries carry definition pointers as item data. Definitions are looked up by
 * the unit's definition id in the lists from NxIoAccess::Definitions(). Without a unit, lists or a
 * match, the answers are empty facts, null or -1.
 */
#include "ui/points/NxPointEditorSupport.h"

#include "definitions/NxDefinitionLists.h"
#include "definitions/NxTLMChannelDefinition.h"
#include "io/NxIoAccess.h"
#include "io/NxIoUnit.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"

NxPointUnitFacts ReadPointUnitFacts(const NxIoUnit* unit, int channel) {
    NxPointUnitFacts facts;
    if (!unit)
        return facts;
    NxDefinitionLists* lists = NxIoAccess::Definitions();
    facts.unitKind = unit->GetTypeMask();
    facts.fahrenheit = unit->GetExtraFlag() == 1;
    facts.definition = lists ? lists->m_IoUnits.FindByCode(unit->GetDefinitionId()) : nullptr;
    facts.featureMask = facts.definition ? facts.definition->GetCode() : 0;
    const int module = unit->GetModuleOfChannel(channel);
    // A negative module gives no bit at all, so both directions are refused. Module 35 tests bit
    // 35 % 32 = 3.
    const uint32_t bit = module >= 0 ? 1u << (module % 32) : 0;
    // The position mask must allow the direction, and the module must not report direction 1 for
    // an input or 0 for an output.
    facts.canBeInput = facts.definition && (facts.definition->GetInputPositionMask() & bit) &&
                       !unit->ModuleHasDirection(1, channel);
    facts.canBeOutput = facts.definition && (facts.definition->GetOutputPositionMask() & bit) &&
                        !unit->ModuleHasDirection(0, channel);
    return facts;
}

int IndexOfComboData(const QComboBox& combo, const void* data) {
    // Testing data in the loop condition keeps null from matching an entry that has no data.
    for (int i = 0; data && i < combo.count(); ++i)
        if (NxComboItemList::DataOf(combo, i) == data)
            return i;
    return -1;
}

int AddChannelTypes(QComboBox& combo, const NxTLMChannelDefinition* current, int32_t wanted,
                    const NxTLMChannelTypeList* types,
                    const std::function<NxLumenString(const NxTLMChannelDefinition&)>& text) {
    int found = -1;
    // Unsorted, so entries added later don't shift the index kept in found.
    NxComboItemList items(combo, /*sorted=*/false);
    for (size_t i = 0; types && i < types->size(); ++i) {
        NxTLMChannelDefinition* type = (*types)[i].get();
        // XOR leaves the differing bits: 0x10000005 against 0x10000009 gives 0xC, masked to 0, so
        // the type stays; 0x20000005 against 0x10000009 leaves 0x30000000 and is skipped.
        if (!type || (current && ((type->GetTypeId() ^ current->GetTypeId()) & 0xF0000000)))
            continue;
        const int index = items.AddItem(text(*type), type);
        if (type->GetTypeId() == wanted && found < 0)
            found = index;
    }
    return found;
}

const NxTLMChannelTypeList* RemoteChannelTypes(const NxIoUnit* unit, int channel) {
    NxDefinitionLists* lists = NxIoAccess::Definitions();
    const NxDEXUnitDefinition* remote =
        unit && lists ? lists->m_RemoteUnits.FindByCode(unit->GetDefinitionId()) : nullptr;
    return remote ? remote->GetChannelSlots().GetChannelTypes(channel) : nullptr;
}

void FillDirectionCombo(QComboBox& combo, int inputTextId, int outputTextId, bool output) {
    combo.clear();
    combo.addItem(NxCodePage::ToQString(NxStrings::Get(inputTextId)));
    combo.addItem(NxCodePage::ToQString(NxStrings::Get(outputTextId)));
    combo.setCurrentIndex(output ? 1 : 0);
}
