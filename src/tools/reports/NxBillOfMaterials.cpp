/*
 * Prints the parts list of a strategy: its brains and I/O modules with their quantities, totals
 * and ordering notes. PrintBillOfMaterials first seeds a Tally with the known unit types, then
 * CountUnits walks the strategy's units and fills it, and the Write functions turn it into report
 * lines. Lines follow the order of the definition lists, not the order in which units were met.
 * The report frame carries progress and cancellation through both phases: a cancel while counting
 * ends the run before the report is opened, a later one skips the module sections still to come.
 */
#include "tools/reports/NxBillOfMaterials.h"

#include "application/NxLumenApp.h"
#include "core/CursorService.h"
#include "core/NxRichTextDocument.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "definitions/NxDefinitionLists.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitKinds.h"
#include "platform/text/NxFormat.h"
#include "strategy/CStrategyDoc.h"
#include "tools/reports/NxReportFrame.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace words = NxTypeMaskWords;

constexpr uint32_t kNetworkPort = 8;
constexpr uint32_t kMarkedAnalogModule = 0x1000;
// Both values are tested against word 2 of a unit's type mask. They decide whether an analog
// module is counted by id or by group, and whether a serial module gets a count.
constexpr uint32_t kNewerFamily = NxTypeMaskWords::kModularUnits;
constexpr uint32_t kModuleBased = NxTypeMaskWords::kUnitsWithChannelDefinitions;

// Section title string ids.
constexpr uint32_t kBrainsTitle = 2966;
// The titles of the module sections stand in the section table in PrintBillOfMaterials.
constexpr uint32_t kTotalsTitle = 2971;

const char* const kNote = "NOTE: Controllers, power supplies, and mounting racks are not specified.  "
                          "Your distributor or Velkor can help you choose them and place your order.";
// Explains the star WriteModuleSection appends, so it is printed only when at least one line
// carries that star.
const char* const kMarkNote = "* Ask Velkor which signal conditioning these modules need.";
const char* const kContacts[] = {
    "Velkor Sales:             800-555-0142",       "Velkor Product Support:   800-555-0143",
    "Fax:                      800-555-0144",       "Email:                    support@velkor.example",
    "Web:                      www.velkor.example",
};

using Counts = std::map<int64_t, int>;

// The module counts of one kind: by module id and by group (the module number of the physical
// product, or the newer family's module id).
struct ModuleCounts {
    // CountAnalogModule puts a module into one of the two maps at most, so no module is counted
    // twice.
    Counts byId;
    Counts byGroup;
};

// Filled while the units are walked and only read afterwards. The totals can exceed the sum of the
// printed lines, because a brain of an unlisted type raises brainTotal without having a counter.
struct Tally {
    // Per unit type (its code), one counter per column.
    std::map<uint64_t, std::vector<int>> brains;
    std::set<std::string> brainsSeen;
    Counts digitalInputs;
    Counts digitalOutputs;
    ModuleCounts analogInputs;
    ModuleCounts analogOutputs;
    Counts serial;
    int brainTotal = 0;
    int moduleTotal = 0;
};

// Units with one key are one brain: a networked unit (the column of controller port 8) by its
// host name, or by its address when it has no host name; any other by its type, controller port
// and address block, as the strategy document builds the key.
std::string BrainKey(const NxIoUnit& unit, int column, int networkColumn,
                     const NxIoUnitAddressDefinition* definition) {
    // The prefixes "host", "address" and "brain" keep the three sorts of key apart in the one set
    // that holds them all.
    if (column == networkColumn) {
        const NxLumenString host = unit.GetHostname();
        if (!host.empty())
            return "host " + host;
        return NxFormat("address %u", unit.GetIpAddress(0));
    }
    // The digital four-address type takes the analog one's code, so a digital and an analog unit
    // on the same port and address block give one key and count as one brain.
    uint64_t code = unit.GetDefinitionId();
    if (code == words::kDigitalFourAddressUnit)
        code = words::kAnalogFourAddressUnit;
    // Units within one address span share a block: with a span of 4, addresses 4 to 7 give block 1
    // and address 8 gives block 2. A missing definition or a span of 0 falls back to 1, which
    // avoids a division by zero and makes each address its own block.
    const uint32_t blockSize =
        definition && definition->GetAddressSpan() > 0 ? definition->GetAddressSpan() : 1;
    const uint32_t portAndBlock =
        CStrategyDoc::MakePortAddressWord(unit.GetControllerPort(), unit.GetAddress() / blockSize);
    return NxFormat("brain %I64d", CStrategyDoc::MakeInt64(static_cast<int32_t>(static_cast<uint32_t>(code)),
                                                           static_cast<int32_t>(portAndBlock)));
}

// Units of neither family count by the slot's module id. For the others the id is looked up first
// and the count goes to the definition's group, so two ids that share a module number add up to 2
// under that number. An id the list does not hold adds no count.
void CountAnalogModule(const NxIoUnit& unit, int moduleId, NxAnalogModuleDefinitionList& definitions,
                       const NxTLMModuleDefinitionList& newer, ModuleCounts& counts) {
    const uint32_t kinds = unit.GetTypeMask().GetWord(2);
    if (!(kinds & (kNewerFamily | kModuleBased))) {
        ++counts.byId[moduleId];
    } else if (kinds & kNewerFamily) {
        if (const NxTLMModuleDefinition* definition = newer.FindByModuleId(moduleId))
            ++counts.byGroup[definition->GetModuleId()];
    } else if (const NxAnalogModuleDefinition* definition = definitions.FindById(moduleId)) {
        ++counts.byGroup[definition->GetModuleNumber()];
    }
}

void CountModules(const NxIoUnit& unit, NxDefinitionLists& lists, Tally& tally) {
    const uint32_t kinds = unit.GetTypeMask().GetWord(2);
    for (int module = 0; module < unit.GetNumModules(); ++module) {
        const NxIoSlot* slot = unit.GetModuleSlot(module);
        // Both forms of an empty slot, no slot object and id -1, are passed over before the mask
        // is read.
        if (!slot || slot->m_nId == -1)
            continue;
        const NxTypeMask& mask = slot->m_Mask;
        const int id = slot->m_nId;
        // The first matching kind wins, so a slot raises one counter at most. A slot of no listed
        // kind leaves through the continue and stays out of moduleTotal.
        if (mask.GetWord(0) & words::kDigitalInputs)
            ++tally.digitalInputs[id];
        else if (mask.GetWord(0) & words::kDigitalOutputs)
            ++tally.digitalOutputs[id];
        else if (mask.GetWord(1) & words::kAnalogInput)
            CountAnalogModule(unit, id, lists.m_AnalogInputs, lists.m_TLMModules, tally.analogInputs);
        else if (mask.GetWord(1) & words::kAnalogOutput)
            CountAnalogModule(unit, id, lists.m_AnalogOutputs, lists.m_TLMModules, tally.analogOutputs);
        else if (mask.GetWord(1) & words::kSerialChannel) {
            // A serial module in a unit of neither family gets no count of its own but still
            // reaches moduleTotal below.
            if (kinds & (kNewerFamily | kModuleBased))
                ++tally.serial[id];
        } else
            continue;
        ++tally.moduleTotal;
    }
}

// Counts every unit; false when the user cancelled.
bool CountUnits(NxReportFrame& frame, NxLumenApp& app, Tally& tally) {
    NxDataDude& db = app.GetDataDude();
    NxDefinitionLists& lists = app.GetDefinitionLists();
    const int columns = app.GetUnitColumnCount();
    const NxTypeMask unitKinds = NxIoUnitKinds::AllUnits();
    const int networkColumn = CStrategyDoc::GetPortColumn(kNetworkPort, columns);
    std::unique_ptr<NxLumenItem> item;
    db.GetFirstItem(item, unitKinds, NxScopeStrategy, -1, 0);
    while (item) {
        // The id is kept because the walk continues from it. The unit pointer refers to the object
        // item owns, so it must not be used once the next item has been fetched.
        const int id = item->GetId();
        const auto* unit = dynamic_cast<const NxIoUnit*>(item.get());
        // A negative column means the item is no I/O unit or its port has no column; it is then
        // skipped along with its modules and without a progress step.
        const int column = unit ? CStrategyDoc::GetPortColumn(unit->GetControllerPort(), columns) : -1;
        if (column >= 0) {
            // Stays null for a type the definitions do not list; BrainKey then treats each address
            // as its own block.
            const NxIoUnitAddressDefinition* definition = nullptr;
            for (size_t i = 0; i < lists.m_IoUnits.GetCount() && !definition; ++i)
                if (lists.m_IoUnits.GetAt(i)->GetCode() == unit->GetDefinitionId())
                    definition = lists.m_IoUnits.GetAt(i);
            // The insert succeeds only for the first unit of a brain, and that unit's type and
            // column pick the counter. Later units with the same key add nothing here, but their
            // modules are still counted below.
            if (tally.brainsSeen.insert(BrainKey(*unit, column, networkColumn, definition)).second) {
                ++tally.brainTotal;
                // A unit of a type the definitions do not list is a brain without a line.
                if (auto found = tally.brains.find(unit->GetDefinitionId()); found != tally.brains.end())
                    ++found->second[static_cast<size_t>(column)];
            }
            // A unit with a kind in mask word 4 counts as a brain, but its modules are left out.
            if (unit->GetTypeMask().GetWord(4) == 0)
                CountModules(*unit, lists, tally);
            // A true Step means the user cancelled. The tally is then incomplete, and the caller
            // drops it.
            if (frame.Step())
                return false;
        }
        db.GetItemAfter(item, id, unitKinds, NxScopeStrategy, -1, 0);
    }
    return true;
}

void WriteLine(NxRichTextDocument& report, int count, const std::string& text) {
    report.AppendFormat("%5d  ", count);
    report.AppendString(text);
    report.AppendNewLine();
}

// Gives the whole name when the stop character does not occur: with '(' as the stop, "ABC(12)"
// becomes "ABC" and "ABC" stays as it is.
std::string CutBefore(const NxLumenString& name, char stop) {
    const size_t at = name.find(stop);
    return at == std::string::npos ? std::string(name) : name.substr(0, at);
}

// Writes one line per unit type and column with a count above zero, because the part number
// depends on the column as well as the type.
void WriteBrains(NxRichTextDocument& report, NxLumenApp& app, const Tally& tally) {
    CStrategyDoc::WriteReportSectionTitle(report, kBrainsTitle);
    NxIoUnitDefinitionList& units = app.GetDefinitionLists().m_IoUnits;
    for (size_t i = 0; i < units.GetCount(); ++i) {
        const NxIoUnitAddressDefinition* definition = units.GetAt(i);
        const auto counts = tally.brains.find(definition->GetCode());
        if (counts == tally.brains.end())
            continue;
        for (size_t column = 0; column < counts->second.size(); ++column) {
            if (counts->second[column] <= 0)
                continue;
            const uint64_t code = definition->GetCode();
            // The two four-address types print under one fixed name, in line with their shared key
            // in BrainKey, yet each keeps its own counters and part numbers.
            const std::string name =
                code == words::kDigitalFourAddressUnit || code == words::kAnalogFourAddressUnit
                    ? "K7700 KORA Analog/Digital   "
                    : CutBefore(definition->GetName(), '(');
            WriteLine(report, counts->second[column],
                      name + "(" + definition->GetPartNumber(static_cast<int>(column)) + ")");
        }
    }
}

// One module section: the definitions of its kind, then the newer family's. A definition
// without a count of its own prints its group's count the first time its group is met.
struct ModuleSection {
    // String id of the section's title.
    uint32_t title;
    const Counts* byId;
    const Counts* byGroup; // null: counted by id only
    // Names are cut at the first ':', which drops whatever text follows it.
    bool shortNames;
    bool markGroup; // lines of the marked analog module group end in "  *"
};

// A template because each module kind has its own list class. The title is written even when no
// line follows it. The marked flag is only ever set here, so it carries over from section to
// section until WriteClosing reads it.
template <class List>
void WriteModuleSection(NxRichTextDocument& report, const ModuleSection& section, List& definitions,
                        const NxTLMModuleDefinitionList& newer, bool& marked) {
    CStrategyDoc::WriteReportSectionTitle(report, section.title);
    // Several definitions can share one group, whose count belongs to them together. If three
    // share a group with count 5, the first prints 5 and the other two print nothing.
    std::set<int64_t> printedGroups;
    // A count by id is taken first and leaves printedGroups alone, so a definition with its own
    // count does not use up its group's line; a later definition of that group can still print it.
    const auto countOf = [&](int64_t id, int64_t group, int& count) {
        if (auto found = section.byId->find(id); found != section.byId->end()) {
            count = found->second;
            return true;
        }
        if (!section.byGroup)
            return false;
        auto found = section.byGroup->find(group);
        // The order of the two tests matters: only a group that has a count is recorded as
        // printed.
        if (found == section.byGroup->end() || !printedGroups.insert(group).second)
            return false;
        count = found->second;
        return true;
    };
    for (size_t i = 0; i < definitions.GetCount(); ++i) {
        const auto* definition = definitions.GetAt(i);
        int count = 0;
        if (!countOf(definition->GetId(), definition->GetModuleNumber(), count))
            continue;
        std::string text = section.shortNames ? CutBefore(definition->GetName(), ':') : definition->GetName();
        if (section.markGroup && definition->GetModuleNumber() == kMarkedAnalogModule) {
            text += "  *";
            marked = true;
        }
        WriteLine(report, count, text);
    }
    for (size_t i = 0; i < newer.GetCount(); ++i) {
        // The module id serves as both id and group, so this finds digital counts kept by id as
        // well as analog counts kept by group.
        const NxTLMModuleDefinition* definition = newer.GetAt(i);
        int count = 0;
        if (countOf(definition->GetModuleId(), definition->GetModuleId(), count))
            WriteLine(report, count, definition->GetProductNumber());
    }
}

void WriteClosing(NxRichTextDocument& report, bool marked) {
    report.AppendNewLine();
    report.AppendText(kNote);
    report.AppendNewLines(2);
    if (marked) {
        report.AppendText(kMarkNote);
        report.AppendNewLine();
    }
    report.AppendNewLine();
    for (const char* contact : kContacts) {
        report.AppendText(contact);
        report.AppendNewLine();
    }
}

} // namespace

void PrintBillOfMaterials(CStrategyDoc& strategy) {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return;
    const NxWaitCursor wait;
    NxReportFrame frame(*app, strategy);
    NxDataDude& db = app->GetDataDude();
    int units = 0;
    // Needed only to size the progress range; CountUnits makes its own walk over the units.
    db.CountItems(units, NxIoUnitKinds::AllUnits(), NxScopeStrategy, -1, /*typeTest=*/0, /*scopeOnly=*/1);
    if (!frame.OpenProgress("Bill of Materials", units + 5))
        return;

    Tally tally;
    NxDefinitionLists& lists = app->GetDefinitionLists();
    // Must run before CountUnits, which only looks types up and never adds one. Each type gets a
    // zero for every column, so the column can index the vector directly.
    for (size_t i = 0; i < lists.m_IoUnits.GetCount(); ++i)
        tally.brains[lists.m_IoUnits.GetAt(i)->GetCode()].assign(app->GetUnitColumnCount(), 0);
    if (!CountUnits(frame, *app, tally)) {
        frame.Finish(/*cancelled=*/true);
        return;
    }
    // Opened only after counting has finished, so a cancel up to this point leaves no half-written
    // report.
    if (!frame.OpenReport({"Bill of Materials", 0, {100, 75, 100, 75}, " - Bill of Materials"}))
        return;
    NxRichTextDocument& report = frame.Report();
    WriteBrains(report, *app, tally);
    // From here on a cancel only skips the remaining module sections. The totals and closing notes
    // are still written, and Finish is told of the cancel.
    bool cancelled = frame.Step();
    bool marked = false;
    if (tally.moduleTotal > 0 && !cancelled) {
        // The entries point into tally, which outlives them. Digital modules are counted by id
        // alone and keep their full names; only the analog input section marks its group.
        const ModuleSection sections[] = {
            {2967, &tally.digitalInputs, nullptr, false, false},
            {2968, &tally.digitalOutputs, nullptr, false, false},
            {2969, &tally.analogInputs.byId, &tally.analogInputs.byGroup, true, true},
            {2970, &tally.analogOutputs.byId, &tally.analogOutputs.byGroup, true, false},
            {3043, &tally.serial, &tally.serial, true, false},
        };
        // Each table entry must be passed with the definition list of the same kind. The calls are
        // written out one by one because those lists differ in type, so a plain loop over the
        // table could not supply them.
        WriteModuleSection(report, sections[0], lists.m_DigitalInputs, lists.m_TLMModules, marked);
        cancelled = frame.Step();
        if (!cancelled) {
            WriteModuleSection(report, sections[1], lists.m_DigitalOutputs, lists.m_TLMModules, marked);
            cancelled = frame.Step();
        }
        if (!cancelled) {
            WriteModuleSection(report, sections[2], lists.m_AnalogInputs, lists.m_TLMModules, marked);
            cancelled = frame.Step();
        }
        if (!cancelled) {
            WriteModuleSection(report, sections[3], lists.m_AnalogOutputs, lists.m_TLMModules, marked);
            cancelled = frame.Step();
        }
        if (!cancelled) {
            WriteModuleSection(report, sections[4], lists.m_SerialModules, lists.m_TLMModules, marked);
            cancelled = frame.Step();
        }
    }
    CStrategyDoc::WriteReportSectionTitle(report, kTotalsTitle);
    report.AppendFormat("Total Brains: %d", tally.brainTotal);
    report.AppendNewLine();
    if (tally.moduleTotal > 0) {
        report.AppendFormat("Total Modules: %d", tally.moduleTotal);
        report.AppendNewLine();
    }
    WriteClosing(report, marked);
    // CheckCancel is asked only when no earlier step reported a cancel, which catches one made
    // after the last step.
    frame.Finish(cancelled || frame.CheckCancel());
}
