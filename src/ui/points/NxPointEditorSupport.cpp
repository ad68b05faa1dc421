#include "ui/points/NxPointEditorSupport.h"

#include "application/NxLumenApp.h"
#include "compiler/language/NxReservedWords.h"
#include "database/NxDataDude.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxTLMChannelDefinition.h"
#include "io/NxIoAccess.h"
#include "io/NxIoUnit.h"
#include "items/NxDeletedItemsDocumentSeam.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "strategy/CStrategyDoc.h"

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
    const uint32_t bit = module >= 0 ? 1u << (module % 32) : 0;
    facts.canBeInput = facts.definition && (facts.definition->GetInputPositionMask() & bit) &&
                       !unit->ModuleHasDirection(1, channel);
    facts.canBeOutput = facts.definition && (facts.definition->GetOutputPositionMask() & bit) &&
                        !unit->ModuleHasDirection(0, channel);
    return facts;
}

int IndexOfComboData(const QComboBox& combo, const void* data) {
    for (int i = 0; data && i < combo.count(); ++i)
        if (NxComboItemList::DataOf(combo, i) == data)
            return i;
    return -1;
}

int AddChannelTypes(QComboBox& combo, const NxTLMChannelDefinition* current, int32_t wanted,
                    const NxTLMChannelTypeList* types,
                    const std::function<NxLumenString(const NxTLMChannelDefinition&)>& text) {
    int found = -1;
    NxComboItemList items(combo, /*sorted=*/false);
    for (size_t i = 0; types && i < types->size(); ++i) {
        NxTLMChannelDefinition* type = (*types)[i].get();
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

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

NxNameFault FindNameFault(const std::string& name, std::initializer_list<NxNameFault> order) {
    NxDataDude* database = NxIoAccess::Database();
    for (NxNameFault fault : order) {
        const bool found =
            fault == NxNameFault::used ? database && database->FindNameInScope(name, NxScopeStrategy, -1)
            : fault == NxNameFault::reserved ? IsReservedScriptName(name, /*includeSubroutines=*/1)
                                             : !IsValidItemName(name);
        if (found)
            return fault;
    }
    return NxNameFault::none;
}

int FindNameFaultText(const std::string& name, std::initializer_list<NxNameFault> order,
                      const NxNameFaultTexts& texts) {
    switch (FindNameFault(name, order)) {
    case NxNameFault::used:
        return texts.used;
    case NxNameFault::reserved:
        return texts.reserved;
    case NxNameFault::invalid:
        return texts.invalid;
    case NxNameFault::none:
        break;
    }
    return 0;
}

void FillDirectionCombo(QComboBox& combo, int inputTextId, int outputTextId, bool output) {
    combo.clear();
    combo.addItem(NxCodePage::ToQString(NxStrings::Get(inputTextId)));
    combo.addItem(NxCodePage::ToQString(NxStrings::Get(outputTextId)));
    combo.setCurrentIndex(output ? 1 : 0);
}

int DeclinesDeletedName(const std::string& name, const NxTypeMask& first, const NxTypeMask& second) {
    CStrategyDoc* document = NxGetApp() ? NxGetApp()->GetStrategyDoc() : nullptr;
    return document && (document->ConfirmReuseOfDeletedName(name, first) ||
                        document->ConfirmReuseOfDeletedName(name, second));
}

void HandNewItemToPending(const NxLumenItem& item) {
    NxLumenItem* pending = NxGetApp() ? NxGetApp()->GetItemOnTheFly() : nullptr;
    if (pending && (pending->GetTypeMask() & item.GetTypeMask()).IsNonEmpty()) {
        pending->SetId(item.GetId());
        pending->SetName(item.GetName());
    }
}

void MarkStrategyChanged(bool descriptionOnly) {
    CStrategyDoc* document = NxGetApp() ? NxGetApp()->GetStrategyDoc() : nullptr;
    if (!document)
        return;
    document->SetModifiedFlag(1);
    if (!descriptionOnly)
        document->SetNeedsCompile(1);
}
