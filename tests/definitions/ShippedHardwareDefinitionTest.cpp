// The shipped hardware, event and reaction definition files: every file loads, and the files
// agree with each other.

#include "NxTestPaths.h"
#include "application/NxLumenApp.h"
#include "definitions/NxAnalogModuleDefinitionList.h"
#include "definitions/NxDEXDefinitionList.h"
#include "definitions/NxDigitalFeatureDefinition.h"
#include "definitions/NxDigitalModuleDefinitionList.h"
#include "definitions/NxEventDefinition.h"
#include "definitions/NxEventReactionDefinitionFiles.h"
#include "definitions/NxIoUnitDefinitionList.h"
#include "definitions/NxReactionDefinition.h"
#include "definitions/NxSerialModuleDefinitionList.h"
#include "definitions/NxTLMChannelDefinitionList.h"
#include "definitions/NxTLMModuleDefinitionList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <set>

namespace {

// Puts a name under the definition directory. Wildcards such as "tlm-d9*.json" pass through as
// they are, for the readers that take several files.
NxFileName Shipped(const char* name) {
    return NxFileName((NxDefDir() + "/") + name);
}

// Loads the whole shipped set afresh for each test. A failed ASSERT in SetUp ends the loading
// there and GoogleTest skips the test body, so the tests can rely on every list having been read.
class ShippedHardware : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(m_app.ReadUnitTypeColumns(NxFileName((NxDefDir() + "/"))), 1);
        ASSERT_EQ(m_units.ReadFile(Shipped("boards.zel.def"), 1), 1);
        // The dictionary, the remote units and the modules are all read with the same m_records.
        ASSERT_EQ(m_channels.ReadDictionary(Shipped("channel-type-dictionary.json"), m_records), 1);
        ASSERT_EQ(m_remoteUnits.ReadFiles(Shipped("tlm-d9*.json"), m_records), 1);
        ASSERT_EQ(m_modules.ReadFiles(Shipped("tlm/tlm-*.json"), m_records), 1);
        ASSERT_EQ(m_analogInputs.ReadFile(Shipped("ains.zel.def"), 0), 1);
        ASSERT_EQ(m_analogOutputs.ReadFile(Shipped("aouts.zel.def"), 0), 1);
        ASSERT_EQ(m_digitalInputs.ReadFile(Shipped("dins.zel.def"), 0), 1);
        ASSERT_EQ(m_digitalOutputs.ReadFile(Shipped("douts.zel.def"), 0), 1);
        ASSERT_EQ(m_inputFeatures.ReadFile(Shipped("dinfeat.zel.def"), 1), 1);
        ASSERT_EQ(m_outputFeatures.ReadFile(Shipped("doutfeat.zel.def"), 1), 1);
        ASSERT_EQ(m_serialModules.ReadFile(Shipped("SerialModules.zel.def"), 0), 1);
        // One file fills two lists, and the index is the unit family the entries belong to;
        // EventsAndReactionsSitInTheirUnitFamily checks the bits for one family of each.
        ASSERT_EQ(NxReadEventReactionDefinitionFile(Shipped("events.zel.def"), m_events[0], m_events[1]), 1);
        ASSERT_EQ(
            NxReadEventReactionDefinitionFile(Shipped("reactions.zel.def"), m_reactions[0], m_reactions[1]),
            1);
    }

    NxLumenApp m_app;
    // Declared ahead of the lists that are read with it, so it is destroyed after them.
    NxChannelDescriptionList m_records;
    NxIoUnitDefinitionList m_units;
    NxTLMChannelDefinitionList m_channels;
    NxDEXDefinitionList m_remoteUnits;
    NxTLMModuleDefinitionList m_modules;
    NxAnalogModuleDefinitionList m_analogInputs;
    NxAnalogModuleDefinitionList m_analogOutputs;
    NxDigitalModuleDefinitionList m_digitalInputs;
    NxDigitalModuleDefinitionList m_digitalOutputs;
    NxDefinitionList<NxDigitalFeatureDefinition> m_inputFeatures;
    NxDefinitionList<NxDigitalFeatureDefinition> m_outputFeatures;
    NxSerialModuleDefinitionList m_serialModules;
    NxDefinitionList<NxEventDefinition> m_events[2];
    NxDefinitionList<NxReactionDefinition> m_reactions[2];
};

// Exact counts, so a dropped or doubled entry in a shipped file shows up here even if it loads
// without an error. Adding an entry to a file means raising its number here.
TEST_F(ShippedHardware, ListsHoldTheShippedCounts) {
    EXPECT_EQ(m_app.GetUnitColumnCount(), 5);
    EXPECT_EQ(m_units.GetCount(), 16u);
    EXPECT_EQ(m_channels.GetCount(), 40u);
    EXPECT_EQ(m_remoteUnits.GetCount(), 3u);
    EXPECT_EQ(m_modules.GetCount(), 8u);
    EXPECT_EQ(m_analogInputs.GetCount(), 16u);
    EXPECT_EQ(m_analogOutputs.GetCount(), 7u);
    EXPECT_EQ(m_digitalInputs.GetCount(), 9u);
    EXPECT_EQ(m_digitalOutputs.GetCount(), 6u);
    EXPECT_EQ(m_inputFeatures.GetCount(), 11u);
    EXPECT_EQ(m_outputFeatures.GetCount(), 5u);
    EXPECT_EQ(m_serialModules.GetCount(), 3u);
    EXPECT_EQ(m_events[0].GetCount(), 5u);
    EXPECT_EQ(m_events[1].GetCount(), 4u);
    EXPECT_EQ(m_reactions[0].GetCount(), 8u);
    EXPECT_EQ(m_reactions[1].GetCount(), 5u);

    // The part number depends on the column asked for: the same unit gives the "-S" part in column
    // 1 and the "-E" part in column 3.
    const NxIoUnitAddressDefinition* rack = m_units.FindByCode(0x2000);
    ASSERT_NE(rack, nullptr);
    EXPECT_EQ(rack->GetPartNumber(1), "ZB-D16F-S");
    EXPECT_EQ(rack->GetPartNumber(3), "ZB-D16F-E");
    EXPECT_EQ(rack->GetAddressSpan(), 4);
}

// A unit type's code is a 64-bit value with exactly one bit set, unique among the units. The other
// tests depend on this when they combine codes into a mask of known units.
TEST_F(ShippedHardware, UnitTypesAreSingleKindsThatFitTheirGeometry) {
    std::set<uint64_t> codes;
    for (size_t i = 0; i < m_units.GetCount(); ++i) {
        const NxIoUnitAddressDefinition* unit = m_units.GetAt(i);
        const uint64_t code = unit->GetCode();
        // The single bit lies in one half only, so either low or high is zero. A nonzero high
        // marks a unit that must also have a remote unit definition.
        const auto low = static_cast<uint32_t>(code);
        const auto high = static_cast<uint32_t>(code >> 32);
        SCOPED_TRACE(unit->GetName());
        EXPECT_TRUE(codes.insert(code).second);
        EXPECT_EQ(std::popcount(code), 1);
        // The complement of the mask is 0x8CC0, so bits 6, 7, 10, 11 and 15 must stay unused in
        // the low half.
        EXPECT_EQ(low & ~0xFFFF733Fu, 0u);
        // With one bit set overall, this leaves 0, 1, 2 or 4 for the high half.
        EXPECT_LE(high, 7u);
        // Channels must divide evenly over the modules: 16 channels on 4 modules pass, 18 on 4
        // leave 2 and fail.
        EXPECT_EQ(unit->GetChannelCount() % unit->GetModuleCount(), 0);
        EXPECT_NE(unit->GetConnectionMask() & (NxIoUnitAddressDefinition::SerialConnection |
                                               NxIoUnitAddressDefinition::EthernetConnection),
                  0);
        // Units whose channels are their module positions need a position bit for each.
        const bool moduleBased = (low & 0xF0FE6330u) || (low & 0x0C000000u) || high;
        // Of the low bits allowed above, those left here are 0 to 3, 12, 16, 24 and 25. Units with
        // these codes have exactly one channel per module.
        if (!moduleBased) {
            EXPECT_EQ(unit->GetChannelCount(), unit->GetModuleCount());
        }
        // The unit list and the remote unit files describe the same hardware twice, so the code
        // must be found in both, with equal channel counts and the unit's name equal to the
        // product number.
        if (high) {
            const NxDEXUnitDefinition* remote = m_remoteUnits.FindByCode(code);
            ASSERT_NE(remote, nullptr);
            EXPECT_EQ(remote->GetNumberOfChannels(), unit->GetChannelCount());
            EXPECT_EQ(remote->GetProductNumber(), unit->GetName());
        }
    }
}

TEST_F(ShippedHardware, ModuleTypesCarryTheCodesThePointsNeed) {
    // These five ids share code word 188 and differ in their coefficients; only 2199 has a zero
    // first coefficient.
    for (int id = 2199; id <= 2203; ++id) {
        const NxAnalogModuleDefinition* thermistor = m_analogInputs.FindById(id);
        ASSERT_NE(thermistor, nullptr) << id;
        EXPECT_EQ(thermistor->GetCodeWord(), 188u);
        EXPECT_EQ(thermistor->GetCoefficient(0) != 0.0f, id != 2199) << id;
    }
    // The extended modules carry a point code of their own, and input and output must not be
    // swapped.
    const NxAnalogModuleDefinition* extendedInput = m_analogInputs.FindById(1020);
    ASSERT_NE(extendedInput, nullptr);
    EXPECT_EQ(extendedInput->GetExtendedPointCode(), NxAnalogModuleDefinition::ExtendedInputPointCode);
    const NxAnalogModuleDefinition* extendedOutput = m_analogOutputs.FindById(1120);
    ASSERT_NE(extendedOutput, nullptr);
    EXPECT_EQ(extendedOutput->GetExtendedPointCode(), NxAnalogModuleDefinition::ExtendedOutputPointCode);

    // The kinds are compared as a whole mask, so a second point kind on this module would fail as
    // well as a missing one.
    const NxDigitalModuleDefinition* quadrature = m_digitalInputs.FindById(605);
    ASSERT_NE(quadrature, nullptr);
    EXPECT_EQ(quadrature->GetPointKinds(), NxTypeMask(0x2, 0, 0, 0, 0));
    EXPECT_EQ(quadrature->GetChannelCount(), 4);
    ASSERT_NE(m_digitalInputs.FindById(5), nullptr);
    EXPECT_EQ(m_digitalInputs.FindById(5)->GetChannelCount(), 2);

    // Every module type fits some unit type, and its channel mask stays within its channels.
    uint64_t allUnits = 0;
    // Since each code is a single bit, OR-ing them gives the set of unit types that exist, against
    // which the module masks below are tested.
    for (size_t i = 0; i < m_units.GetCount(); ++i)
        allUnits |= m_units.GetAt(i)->GetCode();
    for (NxAnalogModuleDefinitionList* list : {&m_analogInputs, &m_analogOutputs}) {
        for (size_t i = 0; i < list->GetCount(); ++i) {
            const NxAnalogModuleDefinition* d = list->GetAt(i);
            const NxTypeMask mask = d->GetCompatibleUnitMask();
            // Word 4 becomes the upper half and word 2 the lower, the layout of a unit code. A
            // mask with 1 in word 4 thus becomes 0x100000000 and meets the unit whose high half is
            // 1. A zero result means no shipped unit takes the module.
            EXPECT_NE((uint64_t{mask.GetWord(4)} << 32 | mask.GetWord(2)) & allUnits, 0u) << d->GetName();
            // With 4 channels, mask 0xF shifted right by 4 gives 0 and passes, while 0x1F gives 1
            // and fails. The guard is there because shifting a 32-bit value by 32 or more is
            // undefined; at 32 channels every bit is in use anyway.
            if (d->GetChannelCount() < 32) {
                EXPECT_EQ(d->GetChannelMask() >> d->GetChannelCount(), 0u) << d->GetName();
            }
            // Strictly less, so an empty range with equal ends fails too.
            EXPECT_LT(d->GetRangeLow(), d->GetRangeHigh()) << d->GetName();
        }
    }
    // Digital modules get the same unit check, but their unit bits come from GetTypeMask.
    for (NxDigitalModuleDefinitionList* list : {&m_digitalInputs, &m_digitalOutputs}) {
        for (size_t i = 0; i < list->GetCount(); ++i) {
            const NxTypeMask mask = list->GetAt(i)->GetTypeMask();
            EXPECT_NE((uint64_t{mask.GetWord(4)} << 32 | mask.GetWord(2)) & allUnits, 0u)
                << list->GetAt(i)->GetName();
        }
    }
}

TEST_F(ShippedHardware, FeaturesCoverPlainPointsAndUseTheirOwnKindBits) {
    // A feature id is a set of bits: inputs may use bits 0 to 9, outputs bits 16 to 19. The ranges
    // do not overlap, so an input feature listed among the outputs is caught unless its id is 0.
    const struct {
        NxDefinitionList<NxDigitalFeatureDefinition>* list;
        uint32_t bits;
    } lists[] = {{&m_inputFeatures, 0x3FF}, {&m_outputFeatures, 0xF0000}};
    for (const auto& l : lists) {
        // Id 0 is the point without a feature, and both lists must offer it.
        ASSERT_NE(l.list->FindById(0), nullptr);
        for (size_t i = 0; i < l.list->GetCount(); ++i) {
            const NxDigitalFeatureDefinition* feature = l.list->GetAt(i);
            EXPECT_EQ(static_cast<uint32_t>(feature->GetId()) & ~l.bits, 0u) << feature->GetName();
            EXPECT_FALSE(feature->GetControllerWord().empty()) << feature->GetName();
        }
    }
}

TEST_F(ShippedHardware, ModuleFilesNameDictionaryChannelTypes) {
    // Checks each channel's type list and default type against the dictionary. The ASSERTs return
    // from this lambda only: the rest of the failing module is skipped, and the callers' loops go
    // on to the next one.
    auto checkSlots = [this](const NxTLMChannelSlots& channelSlots, int channels, const std::string& name) {
        for (int channel = 0; channel < channels; ++channel) {
            const NxTLMChannelTypeList* types = channelSlots.GetChannelTypes(channel);
            ASSERT_NE(types, nullptr) << name << " channel " << channel;
            EXPECT_NE(m_channels.FindByTypeId(channelSlots.GetDefaultChannelTypeId(channel)), nullptr)
                << name;
            for (const auto& type : *types) {
                const NxTLMChannelDefinition* entry = m_channels.FindByTypeId(type->GetTypeId());
                ASSERT_NE(entry, nullptr) << name << " " << std::hex << type->GetTypeId();
                // rfind with position 0 tests for a prefix. A module may add to the dictionary's
                // name but not replace it: "10 to 32 V DC" would admit "10 to 32 V DC on/off
                // only".
                EXPECT_EQ(type->GetName().rfind(entry->GetName(), 0), 0u) << name;
            }
        }
    };
    std::set<int32_t> moduleIds;
    for (size_t i = 0; i < m_modules.GetCount(); ++i) {
        const NxTLMModuleDefinition* module = m_modules.GetAt(i);
        EXPECT_TRUE(moduleIds.insert(module->GetModuleId()).second);
        EXPECT_TRUE(module->GetTypeMask().IsNonEmpty()) << module->GetProductNumber();
        // 0xE2 is the first byte of typographic dashes and quotes in UTF-8, so descriptions must
        // have had these replaced by plain characters.
        EXPECT_EQ(module->GetDescription().find('\xE2'), std::string::npos);
        checkSlots(module->GetChannelSlots(), module->GetNumberOfChannels(), module->GetProductNumber());
    }
    for (size_t i = 0; i < m_remoteUnits.GetCount(); ++i) {
        const NxDEXUnitDefinition* unit = m_remoteUnits.GetAt(i);
        checkSlots(unit->GetChannelSlots(), unit->GetNumberOfChannels(), unit->GetProductNumber());
    }
    const NxTLMModuleDefinition* digital = m_modules.FindByModuleId(0x5000001A);
    ASSERT_NE(digital, nullptr);
    // Asserted first because the next line dereferences the result of the same lookup.
    ASSERT_NE(digital->FindChannelDefinitionByTypeId(0x5400000B), nullptr);
    EXPECT_EQ(digital->FindChannelDefinitionByTypeId(0x5400000B)->GetName(), "10 to 32 V DC on/off only");
    const NxTLMChannelDefinition* thermocouple = m_channels.FindByTypeId(0x6000001F);
    ASSERT_NE(thermocouple, nullptr);
    EXPECT_EQ(thermocouple->GetName(), "Type J Thermocouple");
    EXPECT_EQ(thermocouple->GetUnits(), "Degrees C");
    EXPECT_EQ(thermocouple->IsTemperature(), 1);
    EXPECT_EQ(m_channels.FindByTypeId(0x50000011)->GetName(), "2.5 - 28 V DC Fast");
}

// The power-monitoring module: voltage types on each phase's first channel, CT types (one of
// them "Disabled") on its second, and a fixed type on every other channel.
TEST_F(ShippedHardware, PowerAndMixedModulesCarryTheirChannelTypes) {
    const NxTLMModuleDefinition* power = m_modules.FindByModuleId(0x6000002A);
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->GetNumberOfChannels(), 64);
    const NxTLMChannelSlots& powerSlots = power->GetChannelSlots();
    // The phases start 18 channels apart, so voltage is checked on channels 0, 18 and 36,
    // transformers on 1, 19 and 37, and a fixed type on 2, 20 and 38.
    for (int phase : {0, 18, 36}) {
        SCOPED_TRACE(phase);
        std::set<int32_t> voltage;
        for (const auto& type : *powerSlots.GetChannelTypes(phase))
            voltage.insert(type->GetTypeId());
        // Only these three ids are required; further voltage types would not fail the test.
        EXPECT_TRUE(voltage.contains(0x60000087) && voltage.contains(0x60000088) && voltage.contains(0x6000008A));
        std::vector<std::string> transformers;
        for (const auto& type : *powerSlots.GetChannelTypes(phase + 1))
            transformers.push_back(type->GetName());
        EXPECT_NE(std::find(transformers.begin(), transformers.end(), "Disabled"), transformers.end());
        EXPECT_NE(power->FindChannelDefinitionByTypeId(0x600000A3), nullptr);
        EXPECT_EQ(powerSlots.GetChannelTypes(phase + 2)->size(), 1u);
    }
    std::set<int32_t> energy;
    for (int channel = 0; channel < 64; ++channel)
        energy.insert(powerSlots.GetDefaultChannelTypeId(channel));
    // Each of the six ids from 0x9A to 0x9F must be the default of at least one channel, whichever
    // it is.
    for (int32_t id = 0x6000009A; id <= 0x6000009F; ++id)
        EXPECT_TRUE(energy.contains(id)) << std::hex << id;
    EXPECT_EQ(m_channels.FindByTypeId(0x600000A3)->GetName(), "Disabled");

    // Every channel of the mixed module takes digital and analog, input and output types.
    const NxTLMModuleDefinition* mixed = m_modules.FindByModuleId(static_cast<int32_t>(0xF000002Bu));
    ASSERT_NE(mixed, nullptr);
    for (int channel = 0; channel < mixed->GetNumberOfChannels(); ++channel) {
        // The top four bits of a type id give its kind: 0x5400000B is kind 5, 0x6000001F kind 6.
        // Each kind sets one bit, so the four expected ones make 0x660, and a fifth kind fails
        // just like a missing one. The cast to unsigned comes first because ids from 0x80000000 up
        // are negative as int32_t and would shift in sign bits.
        uint32_t kinds = 0;
        for (const auto& type : *mixed->GetChannelSlots().GetChannelTypes(channel))
            kinds |= 1u << (static_cast<uint32_t>(type->GetTypeId()) >> 28);
        EXPECT_EQ(kinds, (1u << 5) | (1u << 9) | (1u << 6) | (1u << 0xA)) << channel;
    }
}

TEST_F(ShippedHardware, EventsAndReactionsSitInTheirUnitFamily) {
    // An event of this family must name at least one unit with bit 3, 12, 14 or 25. The mask for
    // the reactions below shares no bit with this one, as it stands for the other family.
    for (size_t i = 0; i < m_events[1].GetCount(); ++i)
        EXPECT_NE(m_events[1].GetAt(i)->GetUnitTypeMask().GetWord(2) & 0x02005008u, 0u);
    for (size_t i = 0; i < m_reactions[0].GetCount(); ++i)
        EXPECT_NE(m_reactions[0].GetAt(i)->GetUnitTypeMask().GetWord(2) & 0x01172007u, 0u);
    // This event has a value type but an empty operand mask, so it names no operand type.
    const NxEventDefinition* pattern = m_events[0].FindById(4);
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->GetValueType(), 4);
    EXPECT_FALSE(pattern->GetOperandTypeMask().IsNonEmpty());
    const NxReactionDefinition* ramp = m_reactions[1].FindById(104);
    ASSERT_NE(ramp, nullptr);
    // The ampersand belongs to the stored prompt; it is the usual mark for a dialog's access key.
    EXPECT_EQ(ramp->GetValue2Prompt(), "&Rate");
}

} // namespace
