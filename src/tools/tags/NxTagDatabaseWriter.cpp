/*
 * Turns one I/O unit into comma-separated lines of the tag database file. WriteIoUnitTags builds a
 * short-lived UnitTagWriter, whose Write puts out the unit record, walks the channel slots and
 * ends with the PID loops of the unit. A slot holds only an id and a type mask, so the item itself
 * is fetched from the strategy database, and its type name comes from the definition lists. Texts
 * inside a record pass through TextField: NxTagLineFields drops empty fields, so an empty one
 * would shift the fields after it. The order of arguments in each format call is therefore the
 * file format.
 */
#include "tools/tags/NxTagDatabaseWriter.h"

#include "core/NxTypeMaskWords.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "definitions/NxDefinitionCodes.h"
#include "definitions/NxDefinitionLists.h"
#include "io/NxAnalogPoint.h"
#include "io/NxDigitalPoint.h"
#include "io/NxIoUnit.h"
#include "items/NxSerialChannel.h"
#include "items/pid/NxPidLoop.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileWriter.h"
#include "tools/tags/NxTagDatabaseFile.h"
#include "tools/tags/NxTagFields.h"

#include <memory>
#include <string>
#include <vector>

using namespace NxTagFile;

namespace {

namespace words = NxTypeMaskWords;

// The %f and %e conversions take a double. Widening a float is exact, so the value printed is the
// one stored.
double Wide(float value) {
    return static_cast<double>(value);
}

// Where an item sits on its unit, as its records give it.
struct Position {
    // The defaults are what a record shows when a lookup fails: the type name stays one blank,
    // which still counts as a field, and a typeWord of -1 is printed by 0x%08X as 0xFFFFFFFF.
    int module = 0;
    int inModule = 0;
    int fourPerModule = 0;
    int typeWord = -1;          // the module slot's word
    std::string typeName = " "; // the module type (or channel type) name, as a field
    bool wide = false;          // more than four channels on the module
};

// Holds references only, so the file, unit, database and lists must outlive it. The family and the
// channels per module are read once in the constructor and steer the choice of record form and the
// channel arithmetic.
class UnitTagWriter {
public:
    UnitTagWriter(NxTextFileWriter& file, const NxIoUnit& unit, NxDataDude& database,
                  NxDefinitionLists& lists)
        : m_file(file), m_unit(unit), m_database(database), m_lists(lists),
          m_code(NxIoUnitKinds::UnitTypeOf(unit.GetTypeMask())), m_channelTypes(IsChannelTypeFamily(m_code)),
          m_perModule(unit.GetChannelsPerModule()) {}

    void Write() {
        // The result may be null for an unknown definition id. WriteUnitRecord then writes a blank
        // as the type name and the rest of the unit still follows.
        const NxIoUnitAddressDefinition* definition = m_lists.m_IoUnits.FindByCode(m_unit.GetDefinitionId());
        WriteUnitRecord(definition);
        // The unit's own channels: a 64-channel legacy rack is held with 512 once it was loaded.
        if (m_perModule >= 1)
            WriteChannels(m_unit.GetNumPts());
        // Stands outside the check on m_perModule: loops are found by unit id, not through
        // channels, so a unit without modules still gets its loop records.
        WritePidLoops();
    }

private:
    // Tells WriteChannels how far to move on: skipOne passes over the channel after the one just
    // written.
    enum class Next { channel, skipOne };

    // Writes one of two forms. Units of the channel type family get kIoUnit2, which has no
    // definition id field; the others get kIoUnit with the id ahead of the type name. The
    // remaining fields have the same order in both, so a change to one belongs in the other too.
    void WriteUnitRecord(const NxIoUnitAddressDefinition* definition) {
        const std::string typeName = TextField(definition ? definition->GetName() : NxLumenString());
        const bool serial = IsSerialUnit(m_code);
        // A serial unit is addressed by number and the others by host name, both in the same
        // field.
        const std::string address =
            serial ? NxFormat("%d", m_unit.GetAddress()) : TextField(m_unit.GetHostname());
        // The backup host name is the last field, so it may stay empty without moving another
        // field. It is left empty for serial units.
        const std::string backup = serial ? std::string() : LastTextField(m_unit.GetBackupHostname());
        const char* temperature = !IsDigitalOnlyUnit(m_code) && m_unit.GetExtraFlag() ? "1" : "0";
        const std::string name = TextField(m_unit.GetName());
        const std::string description = TextField(m_unit.GetDescription());
        if (m_channelTypes) {
            m_file.WriteFormat("%s,%s,%s,%s,%d,%d,%s,%s,%f,%s,%s,%s\n", kIoUnit2, typeName.c_str(),
                               name.c_str(), description.c_str(), m_unit.GetControllerPort(),
                               m_unit.GetEthernetPort(), address.c_str(),
                               BoolWord(m_unit.IsWatchdogEnabled()), Wide(m_unit.GetWatchdogTimeout()),
                               BoolWord(m_unit.IsEnabled()), temperature, backup.c_str());
            return;
        }
        m_file.WriteFormat("%s,%ld,%s,%s,%s,%d,%d,%s,%s,%f,%s,%s,%s\n", kIoUnit,
                           static_cast<int32_t>(m_unit.GetDefinitionId()), typeName.c_str(), name.c_str(),
                           description.c_str(), m_unit.GetControllerPort(), m_unit.GetEthernetPort(),
                           address.c_str(), BoolWord(m_unit.IsWatchdogEnabled()),
                           Wide(m_unit.GetWatchdogTimeout()), BoolWord(m_unit.IsEnabled()), temperature,
                           backup.c_str());
    }

    // Visits channels in ascending order and stops at the first one without a slot, so the unit's
    // table bounds the walk even when channelCount is larger. The caller makes sure that
    // m_perModule is at least 1, because the remainder below divides by it.
    void WriteChannels(int channelCount) {
        for (int channel = 0; channel < channelCount; ++channel) {
            const NxIoSlot* slot = m_unit.GetChannelSlot(channel);
            if (!slot)
                return;
            // An id of -1 marks a channel without an item. After a counter on channel 2, the extra
            // step here and the one of the loop make channel 4 the next one looked at.
            if (slot->m_nId != -1) {
                if (WriteChannelItem(*slot) == Next::skipOne)
                    ++channel;
            } else if (channel % m_perModule == 0 && RestOfModuleIsEmpty(channel)) {
                // A module record is written once, from the module's first channel, and only if
                // none of its channels has an item. With 4 channels per module, an empty module 1
                // is written at channel 4, while channels 5 to 7 fail the remainder test. If
                // channel 5 had a point, no module record would follow, as that point's record
                // already carries the module's word.
                WriteEmptyModule(m_unit.GetModuleOfChannel(channel));
            }
        }
    }

    // The caller has already found the first channel empty, so the search starts one later: for
    // first channel 8 and 4 channels per module it looks at 9, 10 and 11. A missing slot counts as
    // empty.
    bool RestOfModuleIsEmpty(int firstChannel) const {
        for (int channel = firstChannel + 1; channel < firstChannel + m_perModule; ++channel)
            if (const NxIoSlot* slot = m_unit.GetChannelSlot(channel); slot && slot->m_nId != -1)
                return false;
        return true;
    }

    void WriteEmptyModule(int module) {
        // In a module slot, m_nId is the word that Locate takes as typeWord, not the id of an
        // item. A slot with an empty mask or the id -1 has no module to report.
        const NxIoSlot* slot = m_unit.GetModuleSlot(module);
        if (!slot || !slot->m_Mask.IsNonEmpty() || slot->m_nId == -1)
            return;
        const uint32_t analog = slot->m_Mask.GetWord(1);
        // Analog kinds have their bits in word 1 and digital kinds in word 0. Only one word is
        // written, and the analog one wins when its input or output bit is set.
        const uint32_t kindWord = (analog & words::kAnalogInputOrOutput) ? analog : slot->m_Mask.GetWord(0);
        m_file.WriteFormat("%s,%d,0x%x,%d\n", kModule, module, kindWord, slot->m_nId);
    }

    // Chooses the record by the slot's mask, with the digital bits of word 0 tested before word 1.
    // A slot of another kind writes nothing. Only a digital point can make the walk skip a
    // channel.
    Next WriteChannelItem(const NxIoSlot& slot) {
        const NxTypeMask& kind = slot.m_Mask;
        if (kind.GetWord(0) & words::kDigitalInputsOrOutputs)
            return WriteDigitalPoint(slot);
        if (kind.GetWord(1) & words::kAnalogInputOrOutput) {
            WriteAnalogPoint(slot);
        } else if (kind.GetWord(1) & words::kSerialChannel) {
            WriteSerialChannel(slot);
        }
        return Next::channel;
    }

    // Looks the item up and hands it over only if it really is an Item. The type is checked before
    // release, so an item of another class is still owned here and is freed when null is returned.
    // Callers then leave the record out.
    template <class Item> std::unique_ptr<Item> Find(int id, const NxTypeMask& kinds) {
        std::unique_ptr<NxLumenItem> item;
        m_database.FindItemById(item, id, kinds, NxScopeStrategy, -1);
        if (!dynamic_cast<Item*>(item.get()))
            return nullptr;
        return std::unique_ptr<Item>(static_cast<Item*>(item.release()));
    }

    // The module of the item's channel, and the definition that names its type.
    Position Locate(int channel, const NxIoModuleDefinition* definition,
                    const NxLumenString* channelTypeName) {
        Position at;
        DivideWithRemainder(channel, m_perModule, at.module, at.inModule);
        at.fourPerModule = ToLegacyChannel(channel, m_perModule, 4);
        if (const NxIoSlot* module = m_unit.GetModuleSlot(at.module))
            at.typeWord = module->m_nId;
        if (m_channelTypes) {
            // Channel type units always count as wide, and their type name belongs to the channel
            // rather than the module. Without a name the blank default stays.
            at.wide = true;
            if (channelTypeName)
                at.typeName = TextField(*channelTypeName);
        } else if (definition) {
            at.typeName = TextField(definition->GetName());
            // A definition with 4 channels gives false and one with 8 gives true. Without a
            // definition the flag stays false.
            at.wide = definition->GetChannelCount() > 4;
        }
        return at;
    }

    // Picks the list that names the type: the channel definitions for channel type units,
    // otherwise the module list passed in, which has to match the kind of the item. An unknown
    // code gives a null definition, which Locate accepts.
    template <class List> Position LocateIn(List& modules, int channel, int definitionCode) {
        if (m_channelTypes) {
            const NxTLMChannelDefinition* type = m_lists.m_TLMChannels.FindByTypeId(definitionCode);
            // The name is kept in a local because Locate takes a pointer to it. Locate copies the
            // text into the Position, so the pointer is not needed after the call.
            const NxLumenString name = type ? type->GetName() : NxLumenString();
            return Locate(channel, nullptr, type ? &name : nullptr);
        }
        return Locate(channel, modules.FindById(definitionCode), nullptr);
    }

    Next WriteDigitalPoint(const NxIoSlot& slot) {
        const bool input = (slot.m_Mask.GetWord(0) & words::kDigitalInputs) != 0;
        if (!input && !(slot.m_Mask.GetWord(0) & words::kDigitalOutputs))
            return Next::channel;
        // When the point can't be found, the walk goes on with the very next channel, since
        // nothing was written that could cover two.
        const auto point = Find<NxDigitalPoint>(slot.m_nId, DigitalPoints());
        if (!point)
            return Next::channel;
        const Position at = LocateIn(input ? m_lists.m_DigitalInputs : m_lists.m_DigitalOutputs,
                                     point->GetChannel(), point->GetDefinitionId());
        // Only the feature bits go into the record. The counter test below compares this masked
        // value as a whole, so the direction bits must not be in it unless kFeatureBits holds
        // them.
        const uint32_t feature = point->GetTypeMask().GetWord(0) & kFeatureBits;
        const std::string name = TextField(point->GetName());
        const std::string description = TextField(point->GetDescription());
        if (input) {
            m_file.WriteFormat("%s,%d,0x%x,%s,%s,%s,%d,%d,%s,%d,%d,%s,%s,0x%08X\n", kDigitalInput,
                               point->GetDefinitionId(), feature, at.typeName.c_str(), name.c_str(),
                               description.c_str(), at.fourPerModule, point->GetDefaultState(),
                               BoolWord(point->IsEnabled()), at.module, at.inModule, BoolWord(at.wide),
                               BoolWord(point->IsQualityIndicatorEnabled()), at.typeWord);
            // A quadrature counter takes its channel and the next one.
            return feature == words::kQuadratureCounter ? Next::skipOne : Next::channel;
        }
        m_file.WriteFormat("%s,%d,0x%x,%s,%s,%s,%d,%d,%s,%d,%s,%d,%d,%s,%f,%f,%f,%d,%s,%s,0x%08X\n",
                           kDigitalOutput, point->GetDefinitionId(), feature, at.typeName.c_str(),
                           name.c_str(), description.c_str(), at.fourPerModule, point->GetDefaultState(),
                           BoolWord(point->IsWatchdogEnabled()), point->GetWatchdogState(),
                           BoolWord(point->IsEnabled()), at.module, at.inModule, BoolWord(at.wide),
                           Wide(point->GetPeriod()), Wide(point->GetParam2()), Wide(point->GetParam3()),
                           point->GetParam4(), BoolWord(point->GetParam5()),
                           BoolWord(point->IsQualityIndicatorEnabled()), at.typeWord);
        return Next::channel;
    }

    void WriteAnalogPoint(const NxIoSlot& slot) {
        // The whole mask is compared here, not a single bit: only the exact analog input mask
        // selects the input list and keyword, and any other mask that reaches this method is
        // written as an output.
        const bool input = slot.m_Mask == NxTypeMask(0, words::kAnalogInput, 0, 0, 0);
        const auto point = Find<NxAnalogPoint>(slot.m_nId, AnalogPoints());
        if (!point)
            return;
        const Position at = LocateIn(input ? m_lists.m_AnalogInputs : m_lists.m_AnalogOutputs,
                                     point->GetChannel(), point->GetDefinitionId());
        const std::string name = TextField(point->GetName());
        const std::string description = TextField(point->GetDescription());
        const std::string units = TextField(point->GetUnits());
        // The coefficients use %e because %f stops at six decimals: 0.00000015 would become
        // 0.000000, whereas %e writes 1.500000e-07.
        m_file.WriteFormat(
            "%s,%d,%s,%s,%s,%d,%s,%f,%s,%f,%s,%f,%f,%s,%s,%f,%f,%f,%f,%d,%d,%s,%e,%e,%e,%e,%s,%f,%f,%s,%f,%s,"
            "0x%08X,%s,%d\n",
            input ? kAnalogInput : kAnalogOutput, point->GetDefinitionId(), at.typeName.c_str(), name.c_str(),
            description.c_str(), at.fourPerModule, BoolWord(point->HasDefaultValue()),
            Wide(point->GetDefaultValue()), BoolWord(point->IsWatchdogEnabled()),
            Wide(point->GetWatchdogValue()), BoolWord(point->IsEnabled()), Wide(point->GetZeroScaleValue()),
            Wide(point->GetFullScaleValue()), BoolWord(point->IsScaled()), units.c_str(),
            Wide(point->GetLowerRealReading()), Wide(point->GetLowerScaledReading()),
            Wide(point->GetUpperRealReading()), Wide(point->GetUpperScaledReading()), at.module, at.inModule,
            BoolWord(at.wide), Wide(point->GetCoefficient(0)), Wide(point->GetCoefficient(1)),
            Wide(point->GetCoefficient(2)), Wide(point->GetCoefficient(3)), BoolWord(point->UsesOffsetGain()),
            Wide(point->GetOffset()), Wide(point->GetGain()), BoolWord(point->UsesFilter()),
            Wide(point->GetFilterWeight()), BoolWord(point->IsQualityIndicatorEnabled()), at.typeWord,
            BoolWord(point->UsesMovingAverage()), point->GetMovingAverageSamples());
    }

    void WriteSerialChannel(const NxIoSlot& slot) {
        const auto channel = Find<NxSerialChannel>(slot.m_nId, SerialChannels());
        if (!channel)
            return;
        const Position at =
            LocateIn(m_lists.m_SerialModules, channel->GetChannel(), channel->GetDefinitionId());
        const std::string name = TextField(channel->GetName());
        const std::string description = TextField(channel->GetDescription());
        m_file.WriteFormat("%s,0x%08X,%s,%s,%s,%d,%d\n", kSerialChannel, channel->GetDefinitionId(),
                           at.typeName.c_str(), name.c_str(), description.c_str(), at.module, at.inModule);
    }

    // ---- PID loops ----

    void WritePidLoops() {
        // The loops are copied during the visit and written after it, because writing a loop looks
        // up names in the same database. The copies keep the order of the visit.
        std::vector<std::unique_ptr<NxLumenItem>> loops;
        m_database.VisitItems(NxPidLoop::AllPidLoops(), NxScopeStrategy, -1, [&](NxLumenItem& item) {
            if (auto* loop = dynamic_cast<NxPidLoop*>(&item); loop && loop->GetUnitId() == m_unit.GetId())
                loops.push_back(loop->Clone());
            return true;
        });
        for (const auto& item : loops) {
            // The cast needs no check, as only clones of NxPidLoop objects were put into the list.
            const auto& loop = static_cast<const NxPidLoop&>(*item);
            // Only a loop whose mask equals NewerPidLoops takes the newer record; every other loop
            // of the unit is written as kPidVintra.
            if (loop.GetTypeMask() == NewerPidLoops())
                WritePidLoop(loop);
            else
                WritePidVintra(loop);
        }
    }

    // The name of the item with the id in the kinds' list (exactly of the kind when exact is
    // set), as a field; a blank when there is none.
    std::string ItemName(int id, const NxTypeMask& kinds, bool exact = false) {
        std::unique_ptr<NxLumenItem> item;
        m_database.FindItemById(item, id, kinds, NxScopeStrategy, -1);
        if (!item || (exact && item->GetTypeMask() != kinds))
            return " ";
        return TextField(item->GetName());
    }

    // A source or destination as two neighbouring fields: the keyword of its kind, and then a
    // name, a value or a blank.
    struct Source {
        const char* word;
        std::string text;
    };

    // The text depends on the kind. A host source gives its value, so 12.5 becomes 12.500000; a
    // loop source gives the loop's name; any other kind is taken as an analog point.
    Source DescribeSource(int kind, int id, float hostValue) {
        switch (kind) {
        case PidSourceKind::Host:
            return {kSourceHost, NxFormat("%f", Wide(hostValue))};
        case PidSourceKind::PidLoop:
            // The exact match limits this to newer loops. An id that leads to an item of another
            // kind yields a blank instead of a misleading name.
            return {kSourcePid, ItemName(id, NewerPidLoops(), /*exact=*/true)};
        default:
            return {kSourceIo, ItemName(id, AnalogPoints())};
        }
    }

    // The output point is looked up in the list of the kinds the loop keeps for it, so that a
    // digital output point is named as well as an analog one.
    Source DescribeOutput(const NxPidLoop& loop) {
        if (loop.GetOutputDestination() == PidOutputKind::Host)
            return {kSourceHost, " "};
        return {kSourceIo, ItemName(loop.GetOutputPointId(), loop.GetOutputTypeMask())};
    }

    // The texts both loop records carry.
    struct LoopTexts {
        std::string name;
        std::string description;
        Source input;
        Source setpoint;
        Source output;
    };
    // Gathers the texts by value, so they outlive the lookups and their c_str pointers hold until
    // the record is written.
    LoopTexts DescribeLoop(const NxPidLoop& loop) {
        return {TextField(loop.GetName()), TextField(loop.GetDescription()),
                DescribeSource(loop.GetInputSource(), loop.GetInputId(), loop.GetInputHostValue()),
                DescribeSource(loop.GetSetpointSource(), loop.GetSetpointId(), loop.GetSetpointHostValue()),
                DescribeOutput(loop)};
    }

    void WritePidLoop(const NxPidLoop& loop) {
        // The names bind to the members of LoopTexts by position. The last three have the same
        // type, so reordering the struct would swap fields here and in WritePidVintra without a
        // compile error.
        const auto [name, description, input, setpoint, output] = DescribeLoop(loop);
        m_file.WriteFormat(
            "%s,%d,%s,%s,%s,%s,0x%X,%f,%f,%f,%s,%s,%s,%s,%f,%f,%f,%f,%f,%f,%s,%s,%f,%f,%f,%s,%f,%f,%s\n",
            kPidLoop, loop.GetPIDIndex(), name.c_str(), description.c_str(), BoolWord(loop.m_bIsEnabled),
            loop.m_Mode == 0 ? kAuto : kManual, loop.m_dwOptionMask, Wide(loop.m_fScanRate),
            Wide(loop.m_fInputLowerLimit), Wide(loop.m_fInputUpperLimit), input.word, input.text.c_str(),
            setpoint.word, setpoint.text.c_str(), Wide(loop.m_fOutputLowerLimit),
            Wide(loop.m_fOutputUpperLimit), Wide(loop.m_fMinOutputChange), Wide(loop.m_fMaxOutputChange),
            Wide(loop.m_fOutputWhenInputLo), Wide(loop.m_fOutputWhenInputHi), output.word,
            output.text.c_str(), Wide(loop.m_fGain), Wide(loop.m_fTuneI), Wide(loop.m_fTuneD),
            AlgorithmWord(loop.m_nAlgorithm), Wide(loop.m_fFeedFwdGain), Wide(loop.m_fFeedFwd),
            loop.GetWhenInitialized() == 0 ? kOnDownload : kOnRun);
    }

    void WritePidVintra(const NxPidLoop& loop) {
        const auto [name, description, input, setpoint, output] = DescribeLoop(loop);
        // The scan rate is an integer here, not a float as in kPidLoop. Both host values have
        // their own fields whatever the source is, and a host source repeats its value as the
        // text. The keyword of the output is not written, so a host output shows only as a blank.
        m_file.WriteFormat("%s,%d,%s,%s,%s,%s,%d,%f,%f,%f,%s,%s,%f,%f,%f,%s,%s,%f,%f,%f,%s,%f,%f,%f,%d,%d\n",
                           kPidVintra, loop.GetPIDIndex(), name.c_str(), description.c_str(),
                           BoolWord(loop.m_bIsEnabled), loop.m_Mode == 0 ? kAuto : kManual,
                           static_cast<int32_t>(loop.m_dwScanRate), Wide(loop.GetInputHostValue()),
                           Wide(loop.m_fInputLowerLimit), Wide(loop.m_fInputUpperLimit), input.word,
                           input.text.c_str(), Wide(loop.GetSetpointHostValue()),
                           Wide(loop.m_fSetpointLowerLimit), Wide(loop.m_fSetpointUpperLimit), setpoint.word,
                           setpoint.text.c_str(), Wide(loop.m_fMaxOutputChange),
                           Wide(loop.m_fOutputLowerLimit), Wide(loop.m_fOutputUpperLimit),
                           output.text.c_str(), Wide(loop.m_fGain), Wide(loop.m_fTuneI), Wide(loop.m_fTuneD),
                           loop.m_wBitsToChangeOnModeSwitchToAuto, loop.m_wBitsToChangeOnModeSwitchToManual);
    }

    NxTextFileWriter& m_file;
    const NxIoUnit& m_unit;
    NxDataDude& m_database;
    NxDefinitionLists& m_lists;
    // Must stay ahead of m_channelTypes: members are initialized in the order of declaration, and
    // the constructor derives that flag from this code.
    const uint64_t m_code;
    const bool m_channelTypes;
    const int m_perModule;
};

} // namespace

// Without an application database nothing is appended, and the result is still 1.
int WriteIoUnitTags(NxTextFileWriter& file, const NxIoUnit& unit) {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return 1;
    UnitTagWriter(file, unit, app->GetDataDude(), app->GetDefinitionLists()).Write();
    return 1;
}
