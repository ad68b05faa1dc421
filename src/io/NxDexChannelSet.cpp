/*
 * Loads the points of a unit's channels into editable rows, applies type and name edits to the
 * rows' working copies, and writes the result to the database. The constructor fills the rows from
 * the unit's slots; ChangeType and SetName then touch the rows alone. Commit compares a row with
 * the point stored under its pointId and initialMask and picks a step for it. The writes then go
 * row by row and keep the slots of m_Unit in line with the database.
 */
#include "io/NxDexChannelSet.h"

#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "database/NxStrategyDocumentSeam.h"
#include "definitions/NxTLMChannelDefinition.h"
#include "definitions/NxTLMChannelSlots.h"
#include "io/NxAnalogPoint.h"
#include "io/NxDigitalPoint.h"
#include "io/NxIoUnit.h"
#include "io/NxPointConfigurations.h"
#include "items/NxDeletedItemsDocumentSeam.h"
#include "language/NxReservedWords.h"
#include "platform/system/NxFaultSim.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxNoCase.h"

#include <QString>

#include <algorithm>
#include <cstdio>

namespace words = NxTypeMaskWords;

namespace {

// The top four bits of a type id tell its kind. 0x50000001 and 0x50000002 agree in them,
// 0x50000001 and 0x90000001 do not.
constexpr uint32_t kKindBits = 0xF0000000u;

std::string Format(const char* format, int row) {
    char text[160];
    std::snprintf(text, sizeof text, format, row);
    return text;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return NxEqualsNoCase(a, b);
}

bool IsUnconfigured(const std::string& text) {
    return SameIgnoringCase(text, "Unconfigured");
}

// Two points' stored settings: 0 the same, 1 the description only, 2 the configuration.
int Difference(const NxIoPoint& stored, const NxIoPoint& working) {
    // Stays false when one point is digital and the other analog, so a change of kind counts as a
    // configuration change.
    bool same = false;
    const auto* storedDigital = dynamic_cast<const NxDigitalPoint*>(&stored);
    const auto* workingDigital = dynamic_cast<const NxDigitalPoint*>(&working);
    const auto* storedAnalog = dynamic_cast<const NxAnalogPoint*>(&stored);
    const auto* workingAnalog = dynamic_cast<const NxAnalogPoint*>(&working);
    if (storedDigital && workingDigital)
        same = AreDigitalPointConfigurationsEqual(*storedDigital, *workingDigital);
    else if (storedAnalog && workingAnalog)
        same = ArePointConfigurationsEqual(*storedAnalog, *workingAnalog);
    if (!same)
        return 2;
    return stored.GetDescription() != working.GetDescription() ? 1 : 0;
}

const std::string kRefusedRemove = "An I/O channel with a RefCount greater than zero cannot be removed";
const std::string kRefusedRetype =
    "An I/O channel whose RefCount is greater than zero cannot have its channel type changed";

} // namespace

// A slot is looked up by channel number (base + row), but the allowed types by row: with base 32,
// row 3 reads slot 35 and type list 3.
NxDexChannelSet::NxDexChannelSet(NxDataDude& database, NxIoUnit& unit, const NxTLMChannelSlots& channelSlots,
                                 int channelCount, int base)
    : m_Database(database), m_Unit(unit), m_ChannelSlots(channelSlots), m_nBase(base) {
    m_Entries.resize(static_cast<size_t>(std::max(channelCount, 0)));
    for (int row = 0; row < Count(); ++row) {
        NxDexChannelEntry& entry = m_Entries[row];
        const NxIoSlot* slot = m_Unit.GetChannelSlot(Channel(row));
        if (!slot || slot->m_nId == -1)
            continue;
        std::unique_ptr<NxIoPoint> point = FindStored(slot->m_nId, slot->m_Mask);
        if (!point) {
            m_Unit.SetChannelSlot(Channel(row), NxTypeMask(), -1);
            entry.released = true;
            continue;
        }
        entry.pointId = slot->m_nId;
        // initialMask stays as loaded, because together with pointId it is the key to the stored
        // point; currentMask follows a change of kind.
        entry.initialMask = entry.currentMask = slot->m_Mask;
        entry.typeId = point->GetDefinitionId();
        entry.typeText = TypeName(row, entry.typeId);
        entry.nameText = point->GetName();
        entry.working = std::move(point);
    }
}

std::unique_ptr<NxIoPoint> NxDexChannelSet::FindStored(int id, const NxTypeMask& mask) const {
    std::unique_ptr<NxLumenItem> item;
    m_Database.FindItemById(item, id, mask, NxScopeStrategy, -1);
    auto* point = dynamic_cast<NxIoPoint*>(item.get());
    if (!point)
        return nullptr;
    // Ownership is given up only after the cast has succeeded; an item of another class is still
    // freed by item on the early return.
    item.release();
    return std::unique_ptr<NxIoPoint>(point);
}

std::vector<std::string> NxDexChannelSet::Choices(int row) const {
    std::vector<std::string> choices = {"Unconfigured"};
    if (const NxTLMChannelTypeList* types = m_ChannelSlots.GetChannelTypes(row))
        for (const auto& type : *types)
            choices.push_back(type->GetDisplayName());
    return choices;
}

const NxTLMChannelDefinition* NxDexChannelSet::FindAllowedType(int row, int typeId) const {
    if (const NxTLMChannelTypeList* types = m_ChannelSlots.GetChannelTypes(row))
        for (const auto& type : *types)
            if (type->GetTypeId() == typeId)
                return type.get();
    return nullptr;
}

std::string NxDexChannelSet::TypeName(int row, int typeId) const {
    const NxTLMChannelDefinition* type = FindAllowedType(row, typeId);
    return type ? type->GetDisplayName() : "Unconfigured";
}

// The text is kept even for a row without a working copy, so that NewPoint can use it if a type is
// chosen later.
void NxDexChannelSet::SetName(int row, const std::string& text) {
    NxDexChannelEntry& entry = m_Entries[row];
    entry.nameText = text;
    if (entry.working)
        entry.working->SetName(text);
}

// The kind comes from the high bits of the type id: 0x5 in the top digit gives a digital input,
// 0x9 a digital output, 0xA an analog output, and what is left an analog input. For 0x60000001 the
// digital tests fail and masking with 0xA0000000 leaves 0x20000000, so it becomes an analog input.
// Commit allocates the point's id when it adds it.
std::unique_ptr<NxIoPoint> NxDexChannelSet::NewPoint(int row, const NxTLMChannelDefinition& type) const {
    const auto id = static_cast<uint32_t>(type.GetTypeId());
    const std::string& name = m_Entries[row].nameText;
    std::unique_ptr<NxIoPoint> point;
    if ((id & 0x50000000u) == 0x50000000u || (id & 0x90000000u) == 0x90000000u) {
        auto digital = std::make_unique<NxDigitalPoint>(name, m_Unit.GetId(), Channel(row), &type, 1);
        digital->SetTypeMask((id & 0x50000000u) == 0x50000000u
                                 ? NxTypeMask(words::kPlainDigitalInput, 0, 0, 0, 0)
                                 : NxTypeMask(words::kPlainDigitalOutput, 0, 0, 0, 0));
        point = std::move(digital);
    } else {
        const bool output = (id & 0xA0000000u) == 0xA0000000u;
        auto analog = std::make_unique<NxAnalogPoint>(name, m_Unit.GetId(), Channel(row), &type, 1);
        analog->SetTypeMask(NxTypeMask(0, output ? 2u : 1u, 0, 0, 0));
        analog->SetScaled(0);
        analog->SetUnits(type.GetUnits());
        analog->SetReadings(type.GetRangeLow(), type.GetRangeLow(), type.GetRangeHigh(), type.GetRangeHigh());
        analog->SetScaleValues(type.GetRangeLow(), type.GetRangeHigh());
        if (output)
            analog->SetClamps(0, type.GetRangeLow(), type.GetRangeHigh());
        point = std::move(analog);
    }
    point->SetName(name);
    point->SetEnabled(1);
    point->SetQualityIndicatorEnabled(1);
    point->SetDefinitionId(type.GetTypeId());
    point->SetChannel(Channel(row));
    point->SetOwningUnitId(m_Unit.GetId());
    return point;
}

// Text that matches no allowed type is handled like "Unconfigured", as chosen stays null. The
// match is by exact display name. A working copy is then dropped, kept with new type data or
// replaced, depending on the kinds compared below.
std::string NxDexChannelSet::ChangeType(int row, const std::string& text, bool allowReferenced) {
    NxDexChannelEntry& entry = m_Entries[row];
    entry.typeText = text;
    const NxTLMChannelDefinition* chosen = nullptr;
    if (!IsUnconfigured(text))
        if (const NxTLMChannelTypeList* types = m_ChannelSlots.GetChannelTypes(row))
            for (const auto& type : *types)
                if (type->GetDisplayName() == text) {
                    chosen = type.get();
                    break;
                }
    const int newTypeId = chosen ? chosen->GetTypeId() : -1;
    if (entry.working) {
        if (entry.typeId == newTypeId)
            return {};
        const bool referenced = entry.working->GetReferenceCount() > 0 && !allowReferenced;
        if (!chosen) {
            if (referenced)
                return kRefusedRemove;
            // pointId and initialMask stay, and that is how Commit knows there is a stored point
            // to remove.
            entry.working.reset();
            entry.typeId = -1;
            return {};
        }
        // Within a kind the point object and its id survive, so references are no obstacle:
        // 0x50000001 to 0x50000002 ends here, 0x50000001 to 0x90000001 goes on to the replacement.
        if ((static_cast<uint32_t>(newTypeId) & kKindBits) == (static_cast<uint32_t>(entry.typeId) & kKindBits)) {
            entry.typeId = newTypeId;
            entry.working->SetDefinitionId(newTypeId);
            if (auto* analog = dynamic_cast<NxAnalogPoint*>(entry.working.get())) {
                analog->SetScaled(0);
                analog->SetClamps(0, analog->GetLowerClamp(), analog->GetUpperClamp());
                analog->SetUnits(chosen->GetUnits());
                analog->SetReadings(chosen->GetRangeLow(), chosen->GetRangeLow(), chosen->GetRangeHigh(),
                                    chosen->GetRangeHigh());
            }
            return {};
        }
        if (referenced)
            return kRefusedRetype;
        // From here on the row is treated as empty. The new point takes its name from nameText;
        // the old copy's other settings are lost.
        entry.working.reset();
    }
    if (!chosen) {
        entry.typeId = -1;
        return {};
    }
    entry.working = NewPoint(row, *chosen);
    entry.currentMask = entry.working->GetTypeMask();
    entry.typeId = newTypeId;
    return {};
}

// Rows without a working copy do not count, even if their name cell still holds text.
bool NxDexChannelSet::IsNameTakenByAnotherRow(int row, const std::string& name) const {
    for (int other = 0; other < Count(); ++other)
        if (other != row && m_Entries[other].working && SameIgnoringCase(m_Entries[other].nameText, name))
            return true;
    return false;
}

// Returns the first refusal found. The row comparison at the end catches names that are in the
// dialog but not stored yet.
std::string NxDexChannelSet::CheckName(int row, const std::string& name) const {
    if (name.empty())
        return Format("The name for channel #%d is empty. Please enter a name.", row);
    if (!IsValidItemName(name))
        return Format("The name for channel #%d is invalid. Please enter another name.", row);
    // A name this set's own stored points give up does not clash.
    if (const NxLumenItem* found = m_Database.FindNameInScope(name, NxScopeStrategy, -1)) {
        // The name is free if the point found belongs to a row that dropped, replaced or renamed
        // it. Example: row 2 held "Pump" and is now Unconfigured, so row 5 may take "Pump". Id and
        // mask are both compared, as in the lookups.
        bool givenUp = false;
        for (const NxDexChannelEntry& entry : m_Entries)
            if (entry.pointId != -1 && entry.pointId == found->GetId() &&
                found->GetTypeMask() == entry.initialMask &&
                (!entry.working || entry.working->GetId() != entry.pointId || !SameIgnoringCase(entry.nameText, name)))
                givenUp = true;
        if (!givenUp)
            return Format("The name for channel #%d is already used. Please enter a unique name.", row);
    }
    if (IsReservedScriptName(name, /*includeSubroutines=*/1))
        return Format("The name for channel #%d is reserved. Please enter another name.", row);
    if (IsNameTakenByAnotherRow(row, name))
        return Format("The name for channel #%d is already used. Please enter a unique name.", row);
    return {};
}

NxDexChannelSet::Outcome NxDexChannelSet::Commit(NxStrategyDocumentSeam* document,
                                                 NxDeletedItemsDocumentSeam* deleted, bool allowReferenced) {
    Outcome outcome;
    enum class Step { none, add, remove, replace, update };
    std::vector<Step> steps(m_Entries.size(), Step::none);
    std::vector<std::unique_ptr<NxIoPoint>> stored(m_Entries.size());
    bool pointsChanged = false, descriptionsChanged = false;
    for (int row = 0; row < Count(); ++row) {
        NxDexChannelEntry& entry = m_Entries[row];
        if (entry.pointId == -1) {
            if (!entry.working)
                continue;
            if (std::string refusal = CheckName(row, entry.nameText); !refusal.empty()) {
                outcome.refusal = refusal;
                return outcome;
            }
            entry.working->SetName(entry.nameText);
            steps[row] = Step::add;
            pointsChanged = true;
            continue;
        }
        // Read again, so the comparison below is with what the database holds now. The result can
        // be null and is tested before use.
        stored[row] = FindStored(entry.pointId, entry.initialMask);
        if (!entry.working) {
            steps[row] = Step::remove;
            pointsChanged = true;
            continue;
        }
        if (entry.working->GetReferenceCount() > 0 && !allowReferenced && entry.currentMask != entry.initialMask) {
            outcome.refusal = kRefusedRetype;
            return outcome;
        }
        // A name that differs from the stored one in case alone ("pump" to "Pump") skips the
        // check, unless another row has it. If the lookup in CheckName found the row's own point,
        // it would refuse, since the row does not give that name up.
        if (stored[row] && entry.nameText != stored[row]->GetName() &&
            !(SameIgnoringCase(entry.nameText, stored[row]->GetName()) && !IsNameTakenByAnotherRow(row, entry.nameText)))
            if (std::string refusal = CheckName(row, entry.nameText); !refusal.empty()) {
                outcome.refusal = refusal;
                return outcome;
            }
        entry.working->SetName(entry.nameText);
        // The id test catches a detour through Unconfigured: choosing it and then the old kind
        // again gives a new point with an equal mask, yet the stored one must still be replaced.
        if (entry.currentMask != entry.initialMask || entry.working->GetId() != entry.pointId) {
            steps[row] = Step::replace;
            pointsChanged = true;
        } else if (stored[row]) {
            // A change to the description alone is written but does not ask for a compile.
            const int difference = Difference(*stored[row], *entry.working);
            if (difference == 2)
                pointsChanged = true;
            else if (difference == 1)
                descriptionsChanged = true;
            if (difference)
                steps[row] = Step::update;
        }
    }
    outcome.anything = pointsChanged || descriptionsChanged;
    outcome.needsCompile = pointsChanged;
    if (!outcome.anything)
        return outcome;

    // The writes; a refused step puts back what was written, the unit included.
    const std::unique_ptr<NxLumenItem> unitBefore = m_Unit.Clone();
    // These three record what a row has done so far: the item taken out, the id of a point added,
    // and whether the working copy was written in place of the stored one. restore reads them to
    // undo it.
    std::vector<std::unique_ptr<NxLumenItem>> removed(m_Entries.size());
    std::vector<int> addedIds(m_Entries.size(), -1);
    std::vector<bool> updated(m_Entries.size(), false);
    // Runs from the failed row back to row 0 and, within a row, takes out the written item before
    // it puts the old one back. An updated row is restored from stored, because its removed entry
    // was emptied on success; a failed update still has its entry.
    auto restore = [&](int upTo) {
        for (int row = upTo; row >= 0; --row) {
            if (addedIds[row] != -1) {
                std::unique_ptr<NxLumenItem> gone;
                m_Database.RemoveItem(gone, addedIds[row], m_Entries[row].working->GetTypeMask(), document,
                                      /*treeFlag=*/1, NxScopeStrategy, -1);
                m_Entries[row].working->SetId(m_Entries[row].pointId);
            }
            if (updated[row]) {
                std::unique_ptr<NxLumenItem> gone;
                m_Database.RemoveItem(gone, m_Entries[row].pointId, m_Entries[row].initialMask, document,
                                      /*treeFlag=*/1, NxScopeStrategy, -1);
                if (stored[row])
                    m_Database.AddItem(*stored[row], document, /*treeFlag=*/1, NxScopeStrategy, -1,
                                       /*scriptFlag=*/0);
            }
            if (removed[row])
                m_Database.AddItem(*removed[row], document, /*treeFlag=*/1, NxScopeStrategy, -1,
                                   /*scriptFlag=*/0);
        }
        if (auto* before = dynamic_cast<NxIoUnit*>(unitBefore.get()))
            m_Unit = *before;
        outcome.MarkFailed();
    };
    // The point is new to the database and needs a fresh id. addedIds and the unit's slot are set
    // after AddItem has succeeded, so restore does not try to take out a point that never went in.
    auto add = [&](int row) {
        NxIoPoint& point = *m_Entries[row].working;
        int id = 0;
        if (!m_Database.AllocateItemId(id, point.GetTypeMask(), NxScopeStrategy, -1))
            return false;
        const int oldId = point.GetId();
        point.SetId(id);
        if (NxFaultSim(NxFault::itemAdd, NxCodePage::ToQString(point.GetName())) ||
            !m_Database.AddItem(point, document, /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/0)) {
            point.SetId(oldId);
            return false;
        }
        addedIds[row] = id;
        m_Unit.AttachPoint(point.GetTypeMask(), id, Channel(row), point.GetDefinitionId());
        return true;
    };
    for (int row = 0; row < Count(); ++row) {
        NxDexChannelEntry& entry = m_Entries[row];
        bool ok = true;
        // For a replacement the old point leaves the database and the unit's slot first, because
        // add attaches the new one to the same channel.
        if (steps[row] == Step::remove || steps[row] == Step::replace) {
            m_Database.RemoveItem(removed[row], entry.pointId, entry.initialMask, document, /*treeFlag=*/1,
                                  NxScopeStrategy, -1);
            if (removed[row]) {
                const auto* point = dynamic_cast<const NxIoPoint*>(removed[row].get());
                // The definition id comes from the item just removed, as entry.typeId may already
                // name the new type.
                m_Unit.DetachPoint(entry.initialMask, Channel(row), point ? point->GetDefinitionId() : -1);
            }
        }
        if (steps[row] == Step::add || steps[row] == Step::replace)
            ok = add(row);
        if (steps[row] == Step::update) {
            // Written as the point moves are: taken out and the working copy added back.
            m_Database.RemoveItem(removed[row], entry.pointId, entry.initialMask, document, /*treeFlag=*/1,
                                  NxScopeStrategy, -1);
            ok = !NxFaultSim(NxFault::itemAdd, NxCodePage::ToQString(entry.working->GetName())) &&
                 m_Database.AddItem(*entry.working, document, /*treeFlag=*/1, NxScopeStrategy, -1,
                                    /*scriptFlag=*/0);
            if (ok) {
                removed[row].reset(); // the same point: nothing to hand over as deleted
                updated[row] = true;
            }
        }
        if (!ok) {
            // The failing row is included: its old point may already be out when the new one is
            // refused.
            restore(row);
            return outcome;
        }
    }
    // One write covers the slot changes of all rows. It comes after them, so a failed row leaves
    // no half-changed unit in the database.
    m_Database.UpdateItem(m_Unit, document, /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/0,
                          /*forceFlag=*/0);
    FinishIoCommit(outcome, removed, document, deleted);
    return outcome;
}
