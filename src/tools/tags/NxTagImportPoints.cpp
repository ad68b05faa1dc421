// The point records (AIN, AOUT, DIN, DOUT) and the SERIALCHANNEL record of the tag database
// import.

#include "core/NxTypeMaskWords.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "definitions/NxDefinitionCodes.h"
#include "definitions/NxDefinitionLists.h"
#include "io/NxAnalogPoint.h"
#include "io/NxDigitalPoint.h"
#include "io/NxIoUnit.h"
#include "items/NxSerialChannel.h"
#include "platform/text/NxNoCase.h"
#include "tools/tags/NxTagDatabaseFile.h"
#include "tools/tags/NxTagImport.h"
#include "tools/tags/NxTagImportTexts.h"

#include <climits>

using namespace NxTagFile;
namespace Texts = ImportTexts;

// The values of an analog record after its channel field. The initial values stand in for optional
// fields that the line leaves out, and ApplyTo writes the whole set, so on an update a short line
// also resets those settings, for example gain to 1 and offset to 0.
struct NxTagImport::AnalogValues {
    bool hasDefault = false;
    float defaultValue = 0.0f;
    bool watchdog = false;
    float watchdogValue = 0.0f;
    bool enabled = false;
    float zeroScale = 0.0f;
    float fullScale = 0.0f;
    bool scaled = false;
    NxLumenString units;
    float lowerReal = 0.0f;
    float lowerScaled = 0.0f;
    float upperReal = 0.0f;
    float upperScaled = 0.0f;
    float coefficients[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    bool offsetGain = false;
    float offset = 0.0f;
    float gain = 1.0f;
    bool filter = false;
    float filterWeight = 0.0f;
    bool quality = true;
    // Not applied to the point itself: PointRecord passes it on as the module slot's value on
    // channel-type units. It stays -1 when the line does not reach this field.
    int32_t typeWord = -1;
    bool average = false;
    int32_t samples = 0;

    // Used for new and updated points alike; it sets neither name, channel, owner nor definition,
    // which AddPoint gives to new points only.
    void ApplyTo(NxAnalogPoint& point) const {
        point.SetDefaultValue(hasDefault, defaultValue);
        point.SetWatchdogEnabled(watchdog);
        point.SetWatchdogValue(watchdogValue);
        point.SetEnabled(enabled);
        point.SetScaleValues(zeroScale, fullScale);
        point.SetScaled(scaled);
        point.SetUnits(units);
        point.SetReadings(lowerReal, lowerScaled, upperReal, upperScaled);
        for (int i = 0; i < 4; ++i)
            point.SetCoefficient(i, coefficients[i]);
        point.SetOffsetGain(offsetGain, offset, gain);
        point.SetFilter(filter, filterWeight);
        point.SetQualityIndicatorEnabled(quality);
        point.SetMovingAverage(average, samples);
    }
};

// The values of a digital record after its channel field, for inputs and outputs. Unlike the
// analog set, the output settings of a short line come from members of the import and not from the
// zeros here.
struct NxTagImport::DigitalValues {
    int32_t defaultState = 0;
    bool watchdog = false;
    int32_t watchdogState = 0;
    bool enabled = false;
    // The output settings A to E.
    float period = 0.0f;
    float param2 = 0.0f;
    float param3 = 0.0f;
    int32_t param4 = 0;
    bool param5 = false;
    bool quality = true;
    int32_t typeWord = -1;

    // An input gets its watchdog switched off, and its watchdog state, period and parameters are
    // left untouched, since an input record has no such fields.
    void ApplyTo(NxDigitalPoint& point, bool output) const {
        point.SetDefaultState(defaultState);
        point.SetWatchdogEnabled(output && watchdog);
        if (output) {
            point.SetWatchdogState(watchdogState);
            point.SetPeriod(period);
            point.SetParams(param2, param3, param4, param5);
        }
        point.SetEnabled(enabled);
        point.SetQualityIndicatorEnabled(quality);
    }
};

namespace {

namespace words = NxTypeMaskWords;

// The range test must come first, because shifting by a negative count or by 32 or more is
// undefined. A module number outside 0 to 31 thus counts as a position that is not allowed.
bool HasBit(uint32_t mask, int index) {
    return index >= 0 && index < 32 && (mask & (1u << index)) != 0;
}

// For fields that are on unless they say otherwise: text other than FALSE, an empty field
// included, leaves the setting on.
bool IsFalseField(std::string_view field) {
    return NxEqualsNoCase(field, "FALSE");
}

// module x channels per module + channel in module; -1 (out of every range) when it does not
// fit an int.
int ChannelOf(int module, int perModule, int inModule) {
    // Multiplied in 64 bits so that a huge module number from the file cannot overflow: 600000000
    // x 4 is 2400000000, above INT_MAX, and gives -1 instead of a wrapped channel.
    const int64_t channel = int64_t{module} * perModule + inModule;
    return channel < INT_MIN || channel > INT_MAX ? -1 : static_cast<int>(channel);
}

// A slot that does not exist counts as free, so callers that need a real slot have to test the
// pointer themselves.
bool IsOccupied(const NxIoSlot* slot) {
    return slot && slot->m_nId != -1;
}

// Takes over the item and returns it under its checked type. On a mismatch, or for null, the
// result is null and the item is destroyed with the parameter.
template <class Item> std::unique_ptr<Item> As(std::unique_ptr<NxLumenItem> item) {
    if (!dynamic_cast<Item*>(item.get()))
        return nullptr;
    return std::unique_ptr<Item>(static_cast<Item*>(item.release()));
}

// The point definition a record names: in the list of its kind.
const NxIoModuleDefinition* FindPointDefinition(NxDefinitionLists& lists, bool analog, bool input,
                                                int32_t code) {
    if (analog)
        return (input ? lists.m_AnalogInputs : lists.m_AnalogOutputs).FindById(code);
    return (input ? lists.m_DigitalInputs : lists.m_DigitalOutputs).FindById(code);
}

// The I/O unit kinds that accept the definition's modules.
NxTypeMask UnitKindsOf(const NxIoModuleDefinition& definition) {
    // An analog definition has a separate mask of the units it fits; for the others the type mask
    // itself is compared with the unit's.
    if (const auto* analog = dynamic_cast<const NxAnalogModuleDefinition*>(&definition))
        return analog->GetCompatibleUnitMask();
    return definition.GetTypeMask();
}

} // namespace

// Works in the order of the line: type and feature, name, description, channel, then the values of
// the family. Placement is checked only once the line has been read, and StorePoint runs last, so
// a refused record stores no point. The channel members are set along the way and stay set for the
// next record.
NxTagImport::Outcome NxTagImport::PointRecord(const PointKind& kind) {
    NxIoUnit* unit = CurrentUnit();
    if (!unit)
        return Outcome::accepted;
    // On these units no definition is looked up. The pointer stays null, and CheckPlacement passes
    // over the checks that need one.
    const bool channelTypes = m_unitChannelTypes;
    // How the type checks leave a record: a digital input's only ends it.
    const Effect typeEffect = !kind.analog && kind.input ? Effect::ends : Effect::rejects;

    std::string_view field;
    if (!Take(field))
        return Outcome::rejected;
    // Keeps the text as written for messages, because field is reused and the code may be changed
    // by normalizing.
    const std::string_view codeField = field;
    int32_t code = ReadDecimalField(field);
    if (kind.analog)
        NormalizeDefinitionCode(code);
    uint32_t feature = 0;
    std::string_view featureField;
    // Only digital records carry this field. For analog ones nothing is taken here, and the next
    // field is already the module type name.
    if (!kind.analog) {
        if (!Take(field))
            return Outcome::rejected;
        featureField = field;
        feature = static_cast<uint32_t>(ReadCodeField(field));
    }

    const NxIoModuleDefinition* definition = nullptr;
    if (!channelTypes) {
        definition = FindPointDefinition(m_lists, kind.analog, kind.input, code);
        if (!definition) {
            if (kind.analog)
                return Fail(typeEffect,
                            kind.input ? Texts::kAnalogInputTypeMissing : Texts::kAnalogOutputTypeMissing,
                            codeField);
            return Fail(typeEffect,
                        kind.input ? Texts::kDigitalInputTypeMissing : Texts::kDigitalOutputTypeMissing,
                        code);
        }
        // One unit kind in common is enough; an empty intersection means that the module does not
        // fit the current unit.
        if (!(UnitKindsOf(*definition) & unit->GetTypeMask()).IsNonEmpty()) {
            if (kind.analog)
                return Fail(typeEffect,
                            kind.input ? Texts::kAnalogInputTypeWrong : Texts::kAnalogOutputTypeWrong,
                            codeField);
            return Fail(typeEffect,
                        kind.input ? Texts::kDigitalInputTypeWrong : Texts::kDigitalOutputTypeWrong, code);
        }
        // Each requested feature bit must be among the definition's kinds: feature 6 against kinds
        // 2 leaves bit 4 over and is refused.
        if (const auto* digital = dynamic_cast<const NxDigitalModuleDefinition*>(definition);
            digital && (feature & ~digital->GetPointKinds().GetWord(0)) != 0)
            return Fail(typeEffect, Texts::kFeatureWrongForType, featureField);
    }
    // Only the feature bits of the unit's digital point kinds name features it supports.
    if (!kind.analog && (feature & ~(m_definition->GetDigitalPointKinds() & kFeatureBits)) != 0)
        return Fail(typeEffect, Texts::kFeatureWrongForUnit, featureField);
    // Analog kinds live in word 1 and digital kinds, joined with the feature bits, in word 0.
    // AddPoint and CheckModuleConsistency tell the families apart by these words, so the unused
    // one must stay 0.
    const NxTypeMask mask =
        kind.analog
            ? NxTypeMask(0, kind.input ? words::kAnalogInput : words::kAnalogOutput, 0, 0, 0)
            : NxTypeMask(feature | (kind.input ? words::kPlainDigitalInput : words::kPlainDigitalOutput), 0,
                         0, 0, 0);

    if (!Take(field)) // the module type name, not used
        return Outcome::rejected;
    if (!Take(field))
        return Outcome::rejected;
    const NxLumenString name(field);
    if (!CheckName(name, Texts::kPointNameFormat, field))
        return Outcome::rejected;
    bool updating = false;
    // This finds a name held by an item of whatever sort. Without updating that is already a
    // refusal; with it, only the other point family is refused here, and a name held by something
    // that is no point ends in StorePoint without a change.
    if (m_database.FindNameInScope(name, NxScopeStrategy, -1)) {
        if (!m_update)
            return Fail(Effect::rejects, Texts::kPointNameUsed, field);
        const NxTypeMask otherFamily = kind.analog ? DigitalPoints() : AnalogPoints();
        if (m_database.IsNameUsedInKind(name, otherFamily, NxScopeStrategy, -1, /*ignoreCase=*/1))
            return Fail(Effect::rejects,
                        kind.analog ? Texts::kPointNameUsedByDigital : Texts::kPointNameUsedByAnalog, field);
        updating = true;
    }
    if (!Take(field))
        return Outcome::rejected;
    const NxLumenString description(field);

    // The channel in the four-per-module numbering, or "-1" for the channel of the record
    // before. A value that the numbering cannot hold is refused rather than cut.
    if (!Take(field))
        return Outcome::rejected;
    const int perModule = m_unitPerModule;
    // The divisions by perModule below rely on this.
    if (perModule < 1)
        return Outcome::rejected;
    // With "-1" the channel, module and position members keep what the previous record left in
    // them.
    if (field != "-1") {
        const int value = ReadDecimalField(field);
        if (value < 0 || value > 255)
            return Fail(Effect::rejects, Texts::kChannelOutOfRange, value);
        // The field counts four channels per module whatever the unit has. Value 6 is module 1,
        // position 2: with 8 channels per module it becomes channel 1 x 8 + 2 = 10.
        m_channel = ChannelOf(value / 4, perModule, value % 4);
        // Derived again from the channel, as position 2 may not exist in the unit's own numbering:
        // with 1 channel per module, value 6 gives channel 3, hence module 3, position 0.
        m_module = m_channel / perModule;
        m_inModule = m_channel % perModule;
    }

    AnalogValues analog;
    DigitalValues digital;
    bool moduleGiven = false;
    int module = 0;
    int inModule = 0;
    const Outcome read = kind.analog ? ReadAnalogValues(analog, moduleGiven, module, inModule)
                                     : ReadDigitalValues(kind, digital, moduleGiven, module, inModule);
    if (read != Outcome::accepted)
        return read;
    // An explicit module and position override the channel field read earlier. Module 5, position
    // 9 on a unit with 32 channels per module is channel 169.
    if (moduleGiven) {
        m_module = module;
        m_inModule = inModule;
        m_channel = ChannelOf(module, perModule, inModule);
    }

    // Has to come before StorePoint, which adds the point and fills the unit's slot without
    // checking either again.
    if (const auto stop = CheckPlacement(kind, *unit, definition, code, updating, name))
        return *stop;
    // The module slot of a new point's channel takes the module type word on units of the
    // channel-type family and the point's definition code on the others.
    const int32_t moduleValue = channelTypes ? (kind.analog ? analog.typeWord : digital.typeWord) : code;
    return StorePoint(kind, *unit, code, moduleValue, mask, updating, name, description, analog, digital);
}

// The fields up to the four readings are required, and a line that lacks one is rejected. From the
// module field on, reading stops at the first field that is absent and the record is accepted with
// what it has.
NxTagImport::Outcome NxTagImport::ReadAnalogValues(AnalogValues& v, bool& moduleGiven, int& module,
                                                   int& inModule) {
    std::string_view f;
    // The required flag chooses between Take, whose failure rejects the line, and TakeOptional,
    // whose failure merely ends the reading.
    const auto flag = [&](bool& value, bool required) {
        if (!(required ? Take(f) : TakeOptional(f)))
            return false;
        value = IsTrueField(f);
        return true;
    };
    const auto number = [&](float& value, bool required) {
        if (!(required ? Take(f) : TakeOptional(f)))
            return false;
        value = ReadFloatField(f);
        return true;
    };
    if (!flag(v.hasDefault, true) || !number(v.defaultValue, true) || !flag(v.watchdog, true) ||
        !number(v.watchdogValue, true) || !flag(v.enabled, true) || !number(v.zeroScale, true) ||
        !number(v.fullScale, true) || !flag(v.scaled, true))
        return Outcome::rejected;
    if (!Take(f))
        return Outcome::rejected;
    v.units = NxLumenString(f);
    if (!number(v.lowerReal, true) || !number(v.lowerScaled, true) || !number(v.upperReal, true) ||
        !number(v.upperScaled, true))
        return Outcome::rejected;

    // The rest may be missing; each missing field keeps its default.
    std::string_view moduleField;
    std::string_view inModuleField;
    // Both fields are needed. A module without a position counts as not given, and the caller then
    // keeps the channel it has already worked out.
    moduleGiven = TakeOptional(moduleField) && TakeOptional(inModuleField);
    if (!moduleGiven)
        return Outcome::accepted;
    module = ReadDecimalField(moduleField);
    inModule = ReadDecimalField(inModuleField);
    if (!TakeOptional(f)) // more than four channels: not used
        return Outcome::accepted;
    // Coefficients read before the line runs out are kept, and the remaining ones stay 0.
    for (float& coefficient : v.coefficients)
        if (!number(coefficient, false))
            return Outcome::accepted;
    if (!flag(v.offsetGain, false) || !number(v.offset, false) || !number(v.gain, false) ||
        !flag(v.filter, false) || !number(v.filterWeight, false))
        return Outcome::accepted;
    if (!TakeOptional(f))
        return Outcome::accepted;
    v.quality = !IsFalseField(f);
    if (!TakeOptional(f))
        return Outcome::accepted;
    v.typeWord = ReadCodeField(f);
    if (!flag(v.average, false) || !TakeOptional(f))
        return Outcome::accepted;
    v.samples = ReadDecimalField(f);
    return Outcome::accepted;
}

// An input line is shorter: it has no watchdog fields and no output settings, so each of those
// blocks is skipped as a whole to keep the later fields in step.
NxTagImport::Outcome NxTagImport::ReadDigitalValues(const PointKind& kind, DigitalValues& v,
                                                    bool& moduleGiven, int& module, int& inModule) {
    std::string_view f;
    if (!Take(f))
        return Outcome::rejected;
    v.defaultState = ReadDecimalField(f);
    if (!kind.input) {
        if (!Take(f))
            return Outcome::rejected;
        v.watchdog = IsTrueField(f);
        // A watchdog is refused only when it is switched on; on these boards a line that carries
        // the field as off still passes.
        if (v.watchdog && (static_cast<uint32_t>(m_definition->GetCode()) & kSimpleBoards))
            return Fail(Effect::rejects, ImportTexts::kWatchdogOnSimpleBoard, f);
        if (!Take(f))
            return Outcome::rejected;
        v.watchdogState = ReadDecimalField(f);
    }
    if (!Take(f))
        return Outcome::rejected;
    v.enabled = IsTrueField(f);

    // The output settings A to E that a record leaves out are those of the output before it.
    const auto useOutputSettings = [&] {
        // Copies from the members even when the line gave settings itself, because those were
        // stored in the members first.
        v.period = m_outputSettingA;
        v.param2 = m_outputSettingB;
        v.param3 = m_outputSettingC;
        v.param4 = m_outputSettingD;
        v.param5 = m_outputSettingE;
        return Outcome::accepted;
    };
    // Each accepting exit after the required fields has to go through here. An output that
    // returned directly would be stored with the zero settings of DigitalValues.
    const auto done = [&] { return kind.input ? Outcome::accepted : useOutputSettings(); };

    std::string_view moduleField;
    std::string_view inModuleField;
    moduleGiven = TakeOptional(moduleField) && TakeOptional(inModuleField);
    if (!moduleGiven)
        return done();
    module = ReadDecimalField(moduleField);
    inModule = ReadDecimalField(inModuleField);
    if (!TakeOptional(f)) // more than four channels: not used
        return done();
    // Each setting goes straight into its member, so it also becomes the value for later outputs.
    // A line that ends after setting A changes A and takes B to E from the outputs before it.
    if (!kind.input) {
        if (!TakeOptional(f))
            return done();
        m_outputSettingA = ReadFloatField(f);
        if (!TakeOptional(f))
            return done();
        m_outputSettingB = ReadFloatField(f);
        if (!TakeOptional(f))
            return done();
        m_outputSettingC = ReadFloatField(f);
        if (!TakeOptional(f))
            return done();
        m_outputSettingD = ReadDecimalField(f);
        if (!TakeOptional(f))
            return done();
        m_outputSettingE = IsTrueField(f);
    }
    if (!TakeOptional(f))
        return done();
    v.quality = !IsFalseField(f);
    // The last field that is read; without it typeWord remains -1.
    if (TakeOptional(f))
        v.typeWord = ReadCodeField(f);
    return done();
}

// Returns nothing when the point may be placed, otherwise the outcome with which PointRecord has
// to leave. The unit is only read. The existence of the slot is tested first, since the checks
// after it work with that channel and its module.
std::optional<NxTagImport::Outcome> NxTagImport::CheckPlacement(const PointKind& kind, const NxIoUnit& unit,
                                                                const NxIoModuleDefinition* definition,
                                                                int32_t code, bool updating,
                                                                const NxLumenString& name) {
    // Where the placement checks leave a record: an analog point's are rejected.
    const Effect effect = kind.analog ? Effect::rejects : Effect::ends;
    // The unit's own channels count: a loaded 64-channel legacy rack holds 512, more than its
    // unit type says. An existing unit's table shorter than its type's is never written past.
    if (!unit.GetChannelSlot(m_channel)) {
        // A channel outside the unit type's count is treated by the rule of the point family. One
        // that the type has but this unit's table lacks is rejected for both.
        const bool pastType = m_channel < 0 || m_channel >= m_definition->GetChannelCount();
        return Fail(pastType ? effect : Effect::rejects, Texts::kChannelOutOfRange, m_channel);
    }
    // One bit stands for each module position, with separate masks for inputs and outputs: module
    // 3 needs bit 3 of the mask for its direction.
    const uint32_t positions =
        kind.input ? m_definition->GetInputPositionMask() : m_definition->GetOutputPositionMask();
    if (!HasBit(positions, m_module)) {
        const char* text =
            kind.analog ? (kind.input ? Texts::kAnalogInputNotAllowed : Texts::kAnalogOutputNotAllowed)
                        : (kind.input ? Texts::kDigitalInputNotAllowed : Texts::kDigitalOutputNotAllowed);
        return Fail(effect, text, m_module);
    }
    // Null for analog definitions and also when no definition was looked up, so both pass the
    // digital checks below.
    const auto* digitalDefinition = dynamic_cast<const NxDigitalModuleDefinition*>(definition);
    if (digitalDefinition && digitalDefinition->GetModuleClass() != 2 &&
        !HasBit(m_definition->GetFourChannelPositionMask(), m_module))
        return Fail(Effect::ends, Texts::kDigitalPointNotAllowed, m_module);
    // A new point never takes the place of another item, also when its unit is updated.
    if (!updating) {
        // Skipped on an update, where the slot is expected to hold the very point being updated.
        if (IsOccupied(unit.GetChannelSlot(m_channel)))
            return Fail(effect, Texts::kChannelTaken, m_channel);
        // A two-channel module of a unit without module positions takes the next channel too.
        const bool takesNext = digitalDefinition && digitalDefinition->GetChannelCount() == 2 &&
                               !NxIoUnitKinds::IsModuleBased(unit.GetTypeMask());
        // If the unit has no next slot, IsOccupied gives false and this check passes.
        if (takesNext && IsOccupied(unit.GetChannelSlot(m_channel + 1)))
            return Fail(effect, Texts::kChannelTaken, m_channel + 1);
    }
    // With one channel per module there is no neighbour that could disagree.
    if (definition && m_unitPerModule > 1)
        if (const auto stop = CheckModuleConsistency(kind, unit, *definition, code))
            return stop;
    // Digital inputs are exempt from this limit. For the rest, a definition with 2 channels on a
    // unit with 4 per module accepts positions 0 and 1 and refuses 2 and 3.
    if (definition && (kind.analog || !kind.input)) {
        const int channels = definition->GetChannelCount();
        if (m_unitPerModule > channels && m_inModule >= channels)
            return Fail(effect, Texts::kWrongPosition, m_inModule);
    }
    constexpr int32_t kQuadratureInput = 605;
    // This input has to sit on an even channel: 4 is accepted, 5 is not.
    if (!kind.analog && kind.input && code == kQuadratureInput && m_channel % 2 != 0)
        return Fail(Effect::ends, Texts::kQuadraturePosition, m_channel);
    if (kind.analog && updating) {
        // StorePoint leaves the channel of an updated point alone, so a line that names a
        // different channel is stopped here instead of being applied in part. If no such point is
        // found, StorePoint makes no change.
        const auto existing = As<NxIoPoint>(FindByName(name, AnalogPoints()));
        if (existing && existing->GetChannel() != m_channel)
            return Fail(Effect::ends, Texts::kPointChannelDiffers, m_channel);
    }
    return std::nullopt;
}

// Compares the new point with each occupied channel of its module and stops at the first conflict.
// One module cannot mix analog with digital points or hold points of different modules. The caller
// makes sure that perModule is above 1.
std::optional<NxTagImport::Outcome>
NxTagImport::CheckModuleConsistency(const PointKind& kind, const NxIoUnit& unit,
                                    const NxIoModuleDefinition& definition, int32_t code) {
    const int perModule = m_unitPerModule;
    // Integer division rounds down to the module's first channel: channel 6 with 4 per module
    // gives 4, and the loop visits 4 to 7.
    const int first = m_channel / perModule * perModule;
    for (int channel = first; channel < first + perModule; ++channel) {
        const NxIoSlot* slot = unit.GetChannelSlot(channel);
        if (!IsOccupied(slot))
            continue;
        const bool slotDigital = (slot->m_Mask.GetWord(0) & words::kDigitalInputsOrOutputs) != 0;
        const bool slotAnalog = (slot->m_Mask.GetWord(1) & words::kAnalogInputOrOutput) != 0;
        if (kind.analog ? slotDigital : slotAnalog)
            return Fail(Effect::ends, Texts::kAnalogAndDigital, m_module);
        // An item that is neither analog nor digital, such as a serial channel, is left out of the
        // comparison.
        if (!(kind.analog ? slotAnalog : slotDigital))
            continue;
        PointFacts other;
        // An item whose facts cannot be had is passed over and does not block the new point.
        if (!GetPointFacts(kind.analog, channel, slot->m_nId, other))
            continue;
        bool different = false;
        if (kind.analog) {
            // Analog modules are alike when their definitions share the module number.
            const bool otherInput = (other.w1 & words::kAnalogInput) != 0;
            // The neighbour may have the other direction, so its own bits decide which list its
            // code is looked up in. Input and output may share a module as long as the module
            // numbers agree.
            const NxAnalogModuleDefinition* otherDefinition =
                (otherInput ? m_lists.m_AnalogInputs : m_lists.m_AnalogOutputs).FindById(other.definition);
            different =
                !otherDefinition || otherDefinition->GetModuleNumber() != definition.GetModuleNumber();
        } else {
            const uint32_t otherDirection = kind.input ? words::kDigitalOutputs : words::kDigitalInputs;
            // Input and output codes are looked up in separate lists, so an equal code does not
            // prove the same module; the direction has to match as well.
            different = other.definition != code || (other.w0 & otherDirection) != 0;
        }
        if (different)
            return Fail(Effect::ends, Texts::kDifferentTypes, m_module);
    }
    return std::nullopt;
}

// Answers from m_channelFacts where it can, so that filling a module does not load its earlier
// points from the database for each record. Returns false, with facts untouched, for a channel
// outside the table or an id that is no point of the family.
bool NxTagImport::GetPointFacts(bool analog, int channel, int id, PointFacts& facts) {
    if (channel < 0 || static_cast<size_t>(channel) >= m_channelFacts.size())
        return false;
    PointFacts& known = m_channelFacts[static_cast<size_t>(channel)];
    // The id is the key of the entry. When the slot holds a different item than the one
    // remembered, the entry is loaded anew; a failed load leaves it as it was.
    if (known.id != id) {
        std::unique_ptr<NxLumenItem> item;
        m_database.FindItemById(item, id, analog ? AnalogPoints() : DigitalPoints(), NxScopeStrategy, -1);
        const auto* point = dynamic_cast<const NxIoPoint*>(item.get());
        if (!point)
            return false;
        const NxTypeMask kinds = point->GetTypeMask();
        known = PointFacts{id, kinds.GetWord(0), kinds.GetWord(1), point->GetDefinitionId()};
    }
    facts = known;
    return true;
}

// The last step for a record that passed the checks. An update changes the stored point alone,
// while a new point is built here and goes through AddPoint, which also fills the unit's slot.
NxTagImport::Outcome NxTagImport::StorePoint(const PointKind& kind, NxIoUnit& unit, int32_t code,
                                             int32_t moduleValue, const NxTypeMask& mask, bool updating,
                                             const NxLumenString& name, const NxLumenString& description,
                                             const AnalogValues& analog, const DigitalValues& digital) {
    const NxTypeMask kinds = kind.analog ? AnalogPoints() : DigitalPoints();
    if (updating) {
        // The point of that name, whichever unit holds it; owner, definition, kind, name and
        // channel stay.
        const auto point = As<NxIoPoint>(FindByName(name, kinds));
        // Reached when the name belongs to an item that is no point of this family; the record
        // then counts as accepted and nothing is written.
        if (!point)
            return Outcome::accepted;
        point->SetDescription(description);
        // The class of the stored item decides which value set is applied; only the set that the
        // record filled fits, which the lookup by family ensures.
        if (auto* analogPoint = dynamic_cast<NxAnalogPoint*>(point.get()))
            analog.ApplyTo(*analogPoint);
        else if (auto* digitalPoint = dynamic_cast<NxDigitalPoint*>(point.get()))
            digital.ApplyTo(*digitalPoint, /*output=*/!kind.input);
        m_database.UpdateItem(*point, m_app.GetStrategyDoc(), /*treeFlag=*/0, NxScopeStrategy, -1,
                              /*scriptFlag=*/0, /*forceFlag=*/0);
        return Outcome::accepted;
    }
    if (kind.analog) {
        // The values are applied before AddPoint, because that call already adds the point to the
        // database.
        NxAnalogPoint point(1);
        analog.ApplyTo(point);
        AddPoint(point, unit, code, moduleValue, mask, name, description);
    } else {
        NxDigitalPoint point(1);
        digital.ApplyTo(point, /*output=*/!kind.input);
        AddPoint(point, unit, code, moduleValue, mask, name, description);
    }
    return Outcome::accepted;
}

// Gives the new point its identity, stores it and ties it to its channel. The id has to be set
// before AddItem and AttachPoint, as the point is stored and attached under it.
void NxTagImport::AddPoint(NxIoPoint& point, NxIoUnit& unit, int32_t code, int32_t moduleValue,
                           const NxTypeMask& mask, const NxLumenString& name,
                           const NxLumenString& description) {
    point.SetOwningUnitId(m_unitId);
    point.SetDefinitionId(code);
    point.SetTypeMask(mask);
    point.SetName(name);
    point.SetChannel(m_channel);
    point.SetDescription(description);
    int id = -1;
    // A nonzero word 1 marks an analog point, so each family draws from its own ids. If none can
    // be allocated, the point keeps the id from its construction.
    if (m_database.AllocateItemId(id, mask.GetWord(1) ? AnalogPoints() : DigitalPoints(), NxScopeStrategy,
                                  -1))
        point.SetId(id);
    m_database.AddItem(point, m_app.GetStrategyDoc(), /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/0);
    // From here on the slot counts as occupied for the records that follow, which CheckPlacement
    // and CheckModuleConsistency depend on.
    unit.AttachPoint(mask, point.GetId(), m_channel, moduleValue);
    MarkUnitChanged();
    // Remembers the new point at once, so the next record for this module needs no database
    // lookup. A channel beyond the table is simply not remembered.
    if (static_cast<size_t>(m_channel) < m_channelFacts.size())
        m_channelFacts[static_cast<size_t>(m_channel)] =
            PointFacts{point.GetId(), mask.GetWord(0), mask.GetWord(1), code};
}

// Follows the pattern of a point record in one method: type, name, description, then module and
// position. The channel is always given as a module and a position here, without the
// four-per-module numbering of point records.
NxTagImport::Outcome NxTagImport::SerialChannelRecord() {
    NxIoUnit* unit = CurrentUnit();
    if (!unit)
        return Outcome::accepted;
    const bool channelTypes = m_unitChannelTypes;
    // The module slot's word of a serial channel on units of the channel-type family.
    constexpr int32_t kChannelTypeSerialModule = 0x0C00001E;

    std::string_view field;
    if (!Take(field))
        return Outcome::rejected;
    const std::string_view codeField = field;
    // Read as a code and then normalized, so messages quote codeField, the text as it stands in
    // the line.
    int32_t code = ReadCodeField(field);
    NormalizeSerialChannelCode(code);
    // Stays in force for channel-type units; on the others it is replaced by the definition's code
    // once that has been found and fits the unit.
    int32_t moduleValue = kChannelTypeSerialModule;
    if (channelTypes) {
        // Here the type only has to exist in the list; there is no unit mask to compare.
        if (!m_lists.m_TLMChannels.FindByTypeId(code))
            return Fail(Effect::ends, Texts::kSerialTypeMissing, codeField);
    } else {
        const NxSerialModuleDefinition* definition = m_lists.m_SerialModules.FindById(code);
        if (!definition)
            return Fail(Effect::ends, Texts::kSerialTypeMissing, codeField);
        if (!(definition->GetTypeMask() & unit->GetTypeMask()).IsNonEmpty())
            return Fail(Effect::ends, Texts::kSerialTypeWrong, codeField);
        moduleValue = code;
    }
    if (!Take(field)) // the module type name, not used
        return Outcome::rejected;
    if (!Take(field))
        return Outcome::rejected;
    const NxLumenString name(field);
    if (!CheckName(name, Texts::kChannelNameFormat, field))
        return Outcome::rejected;
    const NameHolder holder = WhoHolds(name, SerialChannels());
    // A name held by another sort of item is refused even when updating; a serial channel of that
    // name is refused only when updating is off.
    if (holder == NameHolder::other || (holder == NameHolder::ofKinds && !m_update))
        return Fail(Effect::rejects, Texts::kChannelNameUsed, field);
    const bool updating = holder == NameHolder::ofKinds;
    if (!Take(field))
        return Outcome::rejected;
    const NxLumenString description(field);
    if (!Take(field))
        return Outcome::rejected;
    const int module = ReadDecimalField(field);
    if (!Take(field))
        return Outcome::rejected;
    const int inModule = ReadDecimalField(field);
    // What a point record with "-1" as its channel takes next.
    m_module = module;
    m_channel = inModule;
    const int perModule = m_unitPerModule;
    // Refuses a unit without a usable channel count before the channel is worked out from it.
    if (perModule < 1)
        return Outcome::rejected;
    // Module 2, position 1 with 4 channels per module is channel 9. A result that does not fit an
    // int arrives as -1 and is meant to fail the slot test below.
    const int channel = ChannelOf(module, perModule, inModule);
    if (!unit->GetChannelSlot(channel))
        return Fail(Effect::rejects, Texts::kChannelOutOfRange, channel);

    if (updating) {
        const auto existing = As<NxSerialChannel>(FindByName(name, SerialChannels()));
        // No serial channel could be loaded under that name: the record is accepted without a
        // change.
        if (!existing)
            return Outcome::accepted;
        // An update changes the description only. A line that places the channel elsewhere is
        // stopped instead of moving it.
        if (existing->GetChannel() != channel)
            return Fail(Effect::ends, Texts::kSerialChannelDiffers, channel);
        existing->SetDescription(description);
        m_database.UpdateItem(*existing, m_app.GetStrategyDoc(), /*treeFlag=*/0, NxScopeStrategy, -1,
                              /*scriptFlag=*/0, /*forceFlag=*/0);
        return Outcome::accepted;
    }
    // A new channel never takes the place of another item.
    if (IsOccupied(unit->GetChannelSlot(channel)))
        return Fail(Effect::rejects, Texts::kChannelTaken, channel);
    NxSerialChannel serial(1);
    serial.SetOwningUnitId(m_unitId);
    serial.SetDefinitionId(code);
    serial.SetTypeMask(SerialChannels());
    serial.SetName(name);
    serial.SetChannel(channel);
    serial.SetDescription(description);
    int id = -1;
    // The id is settled before the channel is added and entered in the unit, since both steps use
    // it.
    if (m_database.AllocateItemId(id, SerialChannels(), NxScopeStrategy, -1))
        serial.SetId(id);
    m_database.AddItem(serial, m_app.GetStrategyDoc(), /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/0);
    // Fills the unit's slot, so that later points and serial channels find this channel taken. The
    // module value is the fixed word or the definition code chosen above.
    unit->SetModuleAt(SerialChannels(), serial.GetId(), channel, moduleValue);
    MarkUnitChanged();
    return Outcome::accepted;
}
