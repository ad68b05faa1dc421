#pragma once
// What the digital and analog point editors share: the facts of the point's unit they read when
// they are made, the channel-type lists of the newer and remote units, combo entries found by
// their definition, and the direction combo.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"
#include "core/NxTypeMaskWords.h"
#include "definitions/NxTLMChannelSlots.h"
#include "ui/controls/NxSortedItemLists.h"

#include <QComboBox>

#include <cstdint>
#include <functional>
#include <string>

class NxIoUnit;
class NxIoUnitAddressDefinition;

struct NxPointUnitFacts {
    NxTypeMask unitKind;
    const NxIoUnitAddressDefinition* definition = nullptr;
    // The unit definition's 64-bit code (the unit's family bit).
    uint64_t featureMask = 0;
    // The channel's module position takes a point of the direction now.
    int canBeInput = 0;
    int canBeOutput = 0;
    // The unit reports its temperature channels in degrees Fahrenheit.
    int fahrenheit = 0;

    bool IsNewerUnit() const { return (unitKind.GetWord(2) & NxTypeMaskWords::kModularUnits) != 0; }
    bool IsRemoteUnit() const { return unitKind.GetWord(4) != 0; }
    // The low half shares a bit with low, or the high half one with high.
    bool HasFeatureBits(uint32_t low, uint32_t high) const {
        return (static_cast<uint32_t>(featureMask) & low) != 0 || ((featureMask >> 32) & high) != 0;
    }
    // The unit family with the quality indicator.
    bool HasQualityFamily() const {
        return HasFeatureBits(NxTypeMaskWords::kModularUnits, NxTypeMaskWords::kAllUnitsHigh);
    }
};

// The facts of the unit for the channel; empty ones without a unit.
NxPointUnitFacts ReadPointUnitFacts(const NxIoUnit* unit, int channel);

// The definition of the combo's current entry (the fill's item data), or null.
template <class T> const T* CurrentComboData(const QComboBox& combo) {
    const int index = combo.currentIndex();
    return index < 0 ? nullptr : static_cast<const T*>(NxComboItemList::DataOf(combo, index));
}
// The index of the entry whose data is the definition; -1 when none is (or for null).
int IndexOfComboData(const QComboBox& combo, const void* data);
// Selects the entry (or the first when index is -1) and gives the definition it holds.
template <class T> const T* SelectComboEntry(QComboBox& combo, int index) {
    combo.setCurrentIndex(index >= 0 ? index : combo.count() > 0 ? 0 : -1);
    return CurrentComboData<T>(combo);
}

// Adds the channel types of a module place or remote channel to the box, by the text given for
// each; with a current type only those of its class (the type id's top four bits). Returns the
// index of the first entry whose type id is wanted, -1 when none is.
int AddChannelTypes(QComboBox& combo, const NxTLMChannelDefinition* current, int32_t wanted,
                    const NxTLMChannelTypeList* types,
                    const std::function<NxLumenString(const NxTLMChannelDefinition&)>& text);

// The channel types a remote unit allows at the channel; null without them.
const NxTLMChannelTypeList* RemoteChannelTypes(const NxIoUnit* unit, int channel);

// "Input" and "Output" (the editor's text ids), the direction's entry selected.
void FillDirectionCombo(QComboBox& combo, int inputTextId, int outputTextId, bool output);
