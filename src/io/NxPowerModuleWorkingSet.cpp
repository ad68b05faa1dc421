/*
 * Holds a power module's 64 analog points as editable copies and translates the dialog's settings
 * into fields of those points and back. Construction loads the points that the unit's slots name
 * and fills the gaps with defaults, so later code can dereference m_Points[c] without a null
 * check. Edits stay in memory until Commit, which folds the master name, description and
 * measurement mode into channels 0 and 1, compares the copies with fresh ones from the database,
 * plans a step per channel and then writes. An id of -1 marks a point not yet stored.
 */
#include "io/NxPowerModuleWorkingSet.h"

#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "database/NxStrategyDocumentSeam.h"
#include "definitions/NxTLMChannelDefinition.h"
#include "definitions/NxTLMChannelDefinitionList.h"
#include "definitions/NxTLMModuleDefinition.h"
#include "io/NxPointConfigurations.h"
#include "io/NxPowerModuleChannels.h"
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

using namespace NxPowerModuleChannels;

const NxTypeMask kAnalogKinds(0, words::kAnalogInputOrOutput, 0, 0, 0);
const NxTypeMask kAnalogInput(0, words::kAnalogInput, 0, 0, 0);

std::string Format(const char* format, int channel) {
    char text[160];
    std::snprintf(text, sizeof text, format, channel);
    return text;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return NxEqualsNoCase(a, b);
}

// Both ends count, so six type ids qualify, 0x6000009A to 0x6000009F. Default points of these
// types get the extended mask in the constructor.
bool IsEnergyType(int typeId) {
    return typeId >= 0x6000009A && typeId <= 0x6000009F;
}

// Leaves offset and gain alone: on the voltage channels they hold the phase's minimum voltage and
// PT turns ratio, which have to survive a change of voltage type.
void TakeType(NxAnalogPoint& point, const NxTLMChannelDefinition& type) {
    point.SetDefinitionId(type.GetTypeId());
    point.SetScaled(0);
    point.SetReadings(type.GetRangeLow(), type.GetRangeLow(), type.GetRangeHigh(), type.GetRangeHigh());
    point.SetScaleValues(type.GetRangeLow(), type.GetRangeHigh());
    point.SetUnits(type.GetUnits());
}

void SetOffset(NxAnalogPoint& point, float offset) {
    point.SetOffsetGain(1, offset, point.GetGain());
}

} // namespace

// The unit must not be null, and m_pUnit has to stay declared before m_nBase, because members are
// initialised in declaration order and the base is read from the unit. With 64 channels per
// module, position 2 starts at channel 128.
NxPowerModuleWorkingSet::NxPowerModuleWorkingSet(NxDataDude& database, std::unique_ptr<NxIoUnit> unit,
                                                 int position, const NxTLMModuleDefinition& module,
                                                 const NxTLMChannelDefinitionList& types)
    : m_Database(database), m_pUnit(std::move(unit)), m_nPosition(position),
      m_nBase(m_pUnit->GetChannelsPerModule() * position), m_Module(module), m_Types(types) {
    m_strMasterName = DefaultMasterName(m_pUnit->GetId(), position, IsBuiltIntoRemoteUnit());
    for (int c = 0; c < kChannelCount; ++c) {
        const NxIoSlot* slot = m_pUnit->GetChannelSlot(m_nBase + c);
        if (!slot || slot->IsEmpty())
            continue;
        std::unique_ptr<NxAnalogPoint> stored = FindStored(slot->m_nId);
        if (!stored)
            continue; // the slot names a point the database no longer has: a default one below
        if (c == 0)
            m_nVoltageTypeId = stored->GetDefinitionId();
        // A single blank counts as no description, so the default master name stays.
        if (c == 1 && !stored->GetDescription().empty() && stored->GetDescription() != " ")
            m_strMasterName = stored->GetDescription();
        stored->SetClamps(1, stored->GetLowerClamp(), stored->GetUpperClamp());
        m_Points[c] = std::move(stored);
    }
    // Needs its own pass after the loading one: a default point's name is built from the master
    // name, which may come from channel 1. In a single pass channel 0 would be named before
    // channel 1 had been read.
    for (int c = 0; c < kChannelCount; ++c) {
        if (m_Points[c])
            continue;
        const NxTLMChannelDefinition* type = DefaultType(c);
        if (c == 0 && type)
            m_nVoltageTypeId = type->GetTypeId();
        // Id -1 keeps IsStored false, so Commit adds the point if it is configured and otherwise
        // passes it over.
        auto point = std::make_unique<NxAnalogPoint>(DefaultPointName(m_strMasterName, c), -1, m_nBase + c, type);
        point->SetTypeMask(type && IsEnergyType(type->GetTypeId())
                               ? NxTypeMask(0, words::kExtendedAnalogPoints | words::kAnalogInput, 0, 0, 0)
                               : kAnalogInput);
        point->SetEnabled(1);
        point->SetScaled(0);
        point->SetClamps(ConfiguredByDefault(c) ? 1 : 0, 0, 0);
        m_Points[c] = std::move(point);
    }
    // One of the two loops has filled m_Points[0] by now. For a default point the mode stays
    // kStandardMode.
    if (const NxAnalogPoint& first = *m_Points[0]; IsStored(0)) {
        m_strDescription = first.GetDescription();
        m_nMeasurementMode = first.GetMovingAverageSamples();
    }
}

bool NxPowerModuleWorkingSet::IsBuiltIntoRemoteUnit() const {
    return (m_pUnit->GetTypeMask().GetWord(4) & 4) != 0;
}

void NxPowerModuleWorkingSet::SetConfigured(int channel, bool configured) {
    NxAnalogPoint& point = *m_Points[channel];
    point.SetClamps(configured ? 1 : 0, point.GetLowerClamp(), point.GetUpperClamp());
}

// Ownership moves to the returned pointer by release, once the cast has succeeded. An item of
// another class is destroyed on return and the result is null, just as when nothing was found.
std::unique_ptr<NxAnalogPoint> NxPowerModuleWorkingSet::FindStored(int id) const {
    std::unique_ptr<NxLumenItem> item;
    m_Database.FindItemById(item, id, kAnalogKinds, NxScopeStrategy, -1);
    auto* point = dynamic_cast<NxAnalogPoint*>(item.get());
    if (!point)
        return nullptr;
    item.release();
    return std::unique_ptr<NxAnalogPoint>(point);
}

std::vector<const NxTLMChannelDefinition*> NxPowerModuleWorkingSet::AllowedTypes(int channel) const {
    std::vector<const NxTLMChannelDefinition*> allowed;
    if (const NxTLMChannelTypeList* list = m_Module.GetChannelSlots().GetChannelTypes(channel))
        for (const auto& type : *list)
            allowed.push_back(type.get());
    return allowed;
}

std::vector<std::string> NxPowerModuleWorkingSet::CtTypeNames() const {
    std::vector<std::string> names;
    for (const NxTLMChannelDefinition* type : AllowedTypes(1))
        if (type->GetName() != "Disabled")
            names.push_back(type->GetName());
    return names;
}

const NxTLMChannelDefinition* NxPowerModuleWorkingSet::DefaultType(int channel) const {
    return m_Types.FindByTypeId(m_Module.GetChannelSlots().GetDefaultChannelTypeId(channel));
}

void NxPowerModuleWorkingSet::ApplyVoltageType(const NxTLMChannelDefinition& type) {
    m_nVoltageTypeId = type.GetTypeId();
    for (int p : {0, 18, 36})
        TakeType(*m_Points[p], type);
}

// p is a phase's first channel: 0, 18 or 36. The settings are spread over p to p + 3, so for p =
// 18 the CT is channel 19 and the phase compensation comes from channel 21. ctTypeName stays empty
// when the CT's type is not an allowed one.
NxPowerModuleWorkingSet::PhaseSettings NxPowerModuleWorkingSet::ReadPhase(int p) const {
    PhaseSettings settings;
    const NxAnalogPoint& voltage = *m_Points[p];
    const NxAnalogPoint& ct = *m_Points[p + 1];
    for (const NxTLMChannelDefinition* type : AllowedTypes(p + 1))
        if (type->GetTypeId() == ct.GetDefinitionId())
            settings.ctTypeName = type->GetName();
    settings.fullScaleCurrent = ct.GetGain();
    settings.minimumCurrent = ct.GetOffset();
    settings.phaseCompensation = m_Points[p + 3]->GetOffset();
    // The CT's moving average count carries the polarity: 2 means reversed, and WritePhase stores
    // 0 for normal.
    settings.reversePolarity = ct.GetMovingAverageSamples() == 2;
    settings.ptTurnsRatio = voltage.GetGain();
    settings.minimumVoltage = voltage.GetOffset();
    settings.powerCreep = m_Points[p + 2]->GetOffset();
    return settings;
}

void NxPowerModuleWorkingSet::WritePhase(int p, const PhaseSettings& settings) {
    NxAnalogPoint& voltage = *m_Points[p];
    NxAnalogPoint& ct = *m_Points[p + 1];
    voltage.SetOffsetGain(1, settings.minimumVoltage, settings.ptTurnsRatio);
    // The name is matched against channel 1's list, the one CtTypeNames draws on, whichever phase
    // p starts. A name without a match leaves the CT's type as it was.
    for (const NxTLMChannelDefinition* type : AllowedTypes(1))
        if (type->GetName() == settings.ctTypeName) {
            ct.SetDefinitionId(type->GetTypeId());
            break;
        }
    ct.SetOffsetGain(1, settings.minimumCurrent, settings.fullScaleCurrent);
    ct.SetMovingAverage(1, settings.reversePolarity ? 2 : 0);
    SetOffset(*m_Points[p + 2], settings.powerCreep);
    SetOffset(*m_Points[p + 3], settings.phaseCompensation);
}

// A CT of another type is left alone, and without a default type the disabled one stays.
void NxPowerModuleWorkingSet::RestoreDisabledCt(int p) {
    if (m_Points[p + 1]->GetDefinitionId() == kDisabledCtTypeId)
        if (const NxTLMChannelDefinition* type = DefaultType(p + 1))
            m_Points[p + 1]->SetDefinitionId(type->GetTypeId());
}

// The other modules' names come from the database, as the description of their channel 1. For
// module 3 with 64 channels each, that is channel 3 * 64 + 1 = 193. Case matters here, unlike in
// the check of point names.
bool NxPowerModuleWorkingSet::IsMasterNameOfAnotherModule(const std::string& name) const {
    const int perModule = m_pUnit->GetChannelsPerModule();
    for (int module = 0; module < m_pUnit->GetNumModules(); ++module) {
        const NxIoSlot* slot = m_pUnit->GetModuleSlot(module);
        if (module == m_nPosition || !slot || slot->m_nId != kModuleId)
            continue;
        const NxIoSlot* channel = m_pUnit->GetChannelSlot(module * perModule + 1);
        if (!channel || channel->IsEmpty())
            continue;
        if (std::unique_ptr<NxAnalogPoint> point = FindStored(channel->m_nId);
            point && point->GetDescription() == name)
            return true;
    }
    return false;
}

void NxPowerModuleWorkingSet::ReplaceMasterName(const std::string& oldName, const std::string& newName) {
    if (oldName.empty() || oldName == newName)
        return;
    for (auto& point : m_Points) {
        std::string name = point->GetName();
        bool changed = false;
        // The search resumes behind the inserted text, since the new name may contain the old one.
        // Turning "PM1" into "PM10" in "PM1.PM1" gives "PM10.PM1", goes on from index 4 and ends
        // with "PM10.PM10"; resuming at 0 would match forever.
        for (size_t at = name.find(oldName); at != std::string::npos; at = name.find(oldName, at + newName.size())) {
            name.replace(at, oldName.size(), newName);
            changed = true;
        }
        if (changed)
            point->SetName(name);
    }
}

// An empty result means the name is accepted. The number in the texts is the channel within the
// module, 0 to 63, not the one on the unit.
std::string NxPowerModuleWorkingSet::CheckName(int channel) const {
    const std::string& name = m_Points[channel]->GetName();
    if (name.empty())
        return Format("The name for channel #%d is empty. Please enter a name.", channel);
    if (!IsValidItemName(name))
        return Format("The name for channel #%d is invalid. Please enter another name.", channel);
    if (IsReservedScriptName(name, /*includeSubroutines=*/1))
        return Format("The name for channel #%d is reserved. Please enter another name.", channel);
    return {};
}

// A name is taken when another configured row has it (any case), or when an item of the
// strategy has it that is not one of this module's points giving the name up.
bool NxPowerModuleWorkingSet::IsNameTaken(int channel) const {
    const std::string& name = m_Points[channel]->GetName();
    for (int other = 0; other < kChannelCount; ++other)
        if (other != channel && IsConfigured(other) && SameIgnoringCase(m_Points[other]->GetName(), name))
            return true;
    // The database still holds the names from before the edit, so a hit on one of this module's
    // own points is no clash if that row is the channel itself, is no longer configured or has
    // been renamed. The kind is tested along with the id, as the lookups do.
    const NxLumenItem* found = m_Database.FindNameInScope(name, NxScopeStrategy, -1);
    if (!found)
        return false;
    for (int c = 0; c < kChannelCount; ++c)
        if (IsStored(c) && m_Points[c]->GetId() == found->GetId() &&
            found->GetTypeMask().Intersects(kAnalogKinds))
            return c != channel && IsConfigured(c) && SameIgnoringCase(m_Points[c]->GetName(), name);
    return true;
}

// Runs in three stages: fold the settings into the points, check and plan, then write. Refusals
// return before the first write, but the points in memory keep whatever was folded in by then.
NxPowerModuleWorkingSet::Outcome NxPowerModuleWorkingSet::Commit(NxStrategyDocumentSeam* document,
                                                                 NxDeletedItemsDocumentSeam* deleted,
                                                                 bool allowReferencedDeletes) {
    Outcome outcome;
    bool descriptionsChanged = false, pointsChanged = false;
    NxAnalogPoint& first = *m_Points[0];
    NxAnalogPoint& second = *m_Points[1];
    if (second.GetDescription() != m_strMasterName) {
        second.SetDescription(m_strMasterName);
        descriptionsChanged = true;
    }
    if (first.GetDescription() != m_strDescription) {
        first.SetDescription(m_strDescription);
        descriptionsChanged = true;
    }
    if (first.GetMovingAverageSamples() != m_nMeasurementMode) {
        first.SetMovingAverage(1, m_nMeasurementMode);
        pointsChanged = true;
    }
    for (int c = 0; c < kChannelCount; ++c)
        if (IsConfigured(c))
            if (std::string refusal = CheckName(c); !refusal.empty()) {
                outcome.refusal = refusal;
                return outcome;
            }
    // Channel 37, phase C's CT, follows the measurement mode: a mode other than standard gives it
    // the type named "Disabled", and standard undoes that. This comes before the comparison below,
    // so that the new type is part of what is compared and written.
    if (m_nMeasurementMode == kStandardMode)
        RestoreDisabledCt(36);
    else if (const NxTLMChannelDefinition* disabled = [&]() -> const NxTLMChannelDefinition* {
                 for (const NxTLMChannelDefinition* type : AllowedTypes(1))
                     if (type->GetName() == "Disabled")
                         return type;
                 return nullptr;
             }())
        m_Points[kPhaseCCt]->SetDefinitionId(disabled->GetTypeId());

    // Every check first.
    enum class Step { none, update, remove, add };
    std::array<Step, kChannelCount> steps{};
    // These fresh copies serve twice: to find out what changed, and as the content that restore
    // puts back after a refused update.
    std::array<std::unique_ptr<NxAnalogPoint>, kChannelCount> stored;
    for (int c = 0; c < kChannelCount; ++c) {
        NxAnalogPoint& point = *m_Points[c];
        const bool configured = IsConfigured(c);
        if (IsStored(c)) {
            stored[c] = FindStored(point.GetId());
            if (configured) {
                // The name is looked up only when it differs by more than case from the stored
                // one, so changing "Volts" to "VOLTS" cannot clash with the point's own entry.
                if (stored[c] && !SameIgnoringCase(point.GetName(), stored[c]->GetName()) && IsNameTaken(c)) {
                    outcome.refusal = Format("The name for channel #%d is already used. Please enter a unique name.", c);
                    return outcome;
                }
                // Compared without the configured mark, which has a meaning only inside this set;
                // the writes below strip it in the same way.
                NxAnalogPoint candidate(point);
                candidate.SetClamps(0, candidate.GetLowerClamp(), candidate.GetUpperClamp());
                const bool same = stored[c] && ArePointConfigurationsEqual(*stored[c], candidate);
                if (!same)
                    pointsChanged = true;
                // If the configurations match and only the description differs, the point is still
                // written, but this channel does not ask for a compile.
                if (!same || stored[c]->GetDescription() != candidate.GetDescription())
                    steps[c] = Step::update;
            } else {
                if (!allowReferencedDeletes && point.GetReferenceCount() > 0) {
                    outcome.refusal = point.GetName() + " has a reference count greater than zero. It cannot be deleted";
                    return outcome;
                }
                steps[c] = Step::remove;
                pointsChanged = true;
            }
        } else if (configured) {
            if (IsNameTaken(c)) {
                outcome.refusal = Format("The name for channel #%d is already used. Please enter a unique name.", c);
                return outcome;
            }
            steps[c] = Step::add;
            pointsChanged = true;
        }
    }
    outcome.anything = pointsChanged || descriptionsChanged ||
                       std::any_of(steps.begin(), steps.end(), [](Step s) { return s != Step::none; });
    outcome.needsCompile = pointsChanged;
    if (!outcome.anything)
        return outcome;

    // Then the writes; a refused step puts back what was written.
    const NxIoUnit unitBefore(*m_pUnit);
    // Channels in the order they were changed; restore walks the list backwards, so the latest
    // change is undone first.
    std::vector<int> written;
    std::array<std::unique_ptr<NxLumenItem>, kChannelCount> removed;
    auto restore = [&] {
        for (auto it = written.rbegin(); it != written.rend(); ++it) {
            const int c = *it;
            if (steps[c] == Step::update && stored[c]) {
                std::unique_ptr<NxLumenItem> gone;
                // After a refused add nothing may be stored under this id, after a successful one
                // the new version is. Either way the id is cleared before the stored copy goes
                // back.
                m_Database.RemoveItem(gone, stored[c]->GetId(), stored[c]->GetTypeMask(), document,
                                      /*treeFlag=*/1, NxScopeStrategy, -1);
                m_Database.AddItem(*stored[c], document, /*treeFlag=*/1, NxScopeStrategy, -1,
                                   /*scriptFlag=*/0);
            } else if (steps[c] == Step::remove && removed[c]) {
                m_Database.AddItem(*removed[c], document, /*treeFlag=*/1, NxScopeStrategy, -1,
                                   /*scriptFlag=*/0);
            } else if (steps[c] == Step::add) {
                std::unique_ptr<NxLumenItem> gone;
                m_Database.RemoveItem(gone, m_Points[c]->GetId(), m_Points[c]->GetTypeMask(), document,
                                      /*treeFlag=*/1, NxScopeStrategy, -1);
                // Back to -1, so that IsStored is false again and another Commit plans an add, not
                // an update of an item that is gone.
                m_Points[c]->SetId(-1);
                m_Points[c]->SetOwningUnitId(-1);
            }
        }
        *m_pUnit = unitBefore;
        outcome.MarkFailed();
    };
    for (int c = 0; c < kChannelCount; ++c) {
        NxAnalogPoint& point = *m_Points[c];
        const int channel = m_nBase + c;
        if (steps[c] == Step::update) {
            NxAnalogPoint candidate(point);
            candidate.SetClamps(0, candidate.GetLowerClamp(), candidate.GetUpperClamp());
            std::unique_ptr<NxLumenItem> gone;
            m_Database.RemoveItem(gone, candidate.GetId(), candidate.GetTypeMask(), document, /*treeFlag=*/1,
                                  NxScopeStrategy, -1);
            // Noted before the add: if that is refused, the old point is already out and restore
            // has to put it back.
            written.push_back(c);
            // When NxFaultSim answers true, AddItem is not called and the same path runs as for a
            // real refusal.
            if (NxFaultSim(NxFault::itemAdd, NxCodePage::ToQString(candidate.GetName())) ||
                !m_Database.AddItem(candidate, document, /*treeFlag=*/1, NxScopeStrategy, -1,
                                    /*scriptFlag=*/0)) {
                restore();
                return outcome;
            }
        } else if (steps[c] == Step::remove) {
            // The removed item is kept because restore may still need it; FinishIoCommit gets it
            // at the end. The channel is detached only if an item came out.
            m_Database.RemoveItem(removed[c], point.GetId(), point.GetTypeMask(), document, /*treeFlag=*/1,
                                  NxScopeStrategy, -1);
            written.push_back(c);
            if (removed[c])
                m_pUnit->DetachPoint(point.GetTypeMask(), channel, point.GetDefinitionId());
        } else if (steps[c] == Step::add) {
            int id = 0;
            if (!m_Database.AllocateItemId(id, kAnalogKinds, NxScopeStrategy, -1)) {
                restore();
                return outcome;
            }
            NxAnalogPoint candidate(point);
            candidate.SetId(id);
            candidate.SetOwningUnitId(m_pUnit->GetId());
            candidate.SetClamps(0, candidate.GetLowerClamp(), candidate.GetUpperClamp());
            if (NxFaultSim(NxFault::itemAdd, NxCodePage::ToQString(candidate.GetName())) ||
                !m_Database.AddItem(candidate, document, /*treeFlag=*/1, NxScopeStrategy, -1,
                                    /*scriptFlag=*/0)) {
                restore();
                return outcome;
            }
            // The working point gets its id only after the add succeeded. A refused add leaves it
            // at -1 and is not in written, so restore has nothing to undo for it.
            point.SetId(id);
            point.SetOwningUnitId(m_pUnit->GetId());
            written.push_back(c);
            m_pUnit->AttachPoint(candidate.GetTypeMask(), id, channel, candidate.GetDefinitionId());
        }
    }
    // The unit is written once, after the loop has made its attach and detach changes in memory.
    if (!m_Database.UpdateItem(*m_pUnit, document, /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/0,
                               /*forceFlag=*/0) &&
        m_pUnit->GetId() != -1) {
        // UpdateItem answers 0 also when nothing changed; the unit is then as stored already.
        std::unique_ptr<NxLumenItem> check;
        m_Database.FindItemById(check, m_pUnit->GetId(), m_pUnit->GetTypeMask(), NxScopeStrategy, -1);
        if (!check) {
            restore();
            return outcome;
        }
    }
    FinishIoCommit(outcome, removed, document, deleted);
    return outcome;
}
