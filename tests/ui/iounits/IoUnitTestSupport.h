/*
 * Builds the world the unit tests run in. Constructing the application opens a document with an
 * empty strategy scope. Tests then add unit types to the definition list and units to the
 * database, and read units back by id or count. StoreUnit writes the kind as the unit's definition
 * id, so a unit meets its type when AddUnitType was given the same number as its hex code.
 */
#pragma once
// The I/O unit windows' tests: an application with an open strategy whose ports 0 to 3 are
// serial and 8 to 10 Ethernet, unit types written as their file records, and units stored in one
// call.

#include "core/NxItemListsManager.h"
#include "core/NxOwnedAs.h"
#include "database/NxDataDude.h"
#include "definitions/NxDefinitionLists.h"
#include "io/NxDigitalAnalogIoUnit.h"
#include "io/NxDigitalIoUnit.h"
#include "io/NxIoUnitKinds.h"
#include "io/NxLumenPort.h"
#include "strategy/CStrategyDoc.h"
#include "ui/controls/DialogTestSupport.h"

#include <memory>
#include <string>

namespace iounits_test {

class IoUnitDialogApp : public NxLumenApp {
public:
    IoUnitDialogApp() {
        GetDataDude().SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
        m_document = std::make_unique<CStrategyDoc>();
        // Ports 0 to 32 are 33 objects, and each one is told its own number before the modes below
        // are set.
        for (int number = 0; number <= 32; ++number)
            m_document->GetPort(number)->SetPort(static_cast<uint8_t>(number));
        m_document->SetPortMode(0, 1);
        m_document->SetPortBaudRate(0, 115200);
        m_document->SetPortMode(1, -1);
        // Cleared after the port settings, so a flag found set later comes from what the test did
        // and not from this set-up.
        m_document->SetNeedsCompile(0);
        m_document->SetModifiedFlag(0);
    }
    CStrategyDoc* GetStrategyDoc() const override { return m_document.get(); }
    CStrategyDoc& Document() { return *m_document; }

    // A unit type of "boards.zel.def": code (hex), filter flags, connection kinds (0x2 serial,
    // 0x8 Ethernet), channels, module positions, option word, event/reactions.
    const NxIoUnitAddressDefinition& AddUnitType(const std::string& code, const std::string& name,
                                                 int connections, int channels = 16, int modules = 16,
                                                 unsigned flags = 0, unsigned options = 0,
                                                 int eventReactions = 0) {
        auto definition = std::make_unique<NxIoUnitAddressDefinition>(0);
        char flagText[16], optionText[16];
        std::snprintf(flagText, sizeof flagText, "%X", flags);
        std::snprintf(optionText, sizeof optionText, "%X", options);
        // AddUnitType("1", "Brain", 8) parses "1;0;Brain;Brain description;x", "8" and
        // "16;16;FFFF;FFFF;0;F00F03FF;0;0;0;1". The connection kinds go in as a decimal number,
        // the code, flags and option word as hex.
        EXPECT_EQ(definition->ParseRecordLines(
                      code + ";" + flagText + ";" + name + ";" + name + " description;x",
                      std::to_string(connections),
                      std::to_string(channels) + ";" + std::to_string(modules) + ";FFFF;FFFF;0;F00F03FF;" +
                          optionText + ";" + std::to_string(eventReactions) + ";0;1"),
                  1)
            << code;
        // Bound before the move empties the pointer; it refers to the definition on the heap,
        // which the list takes over.
        const NxIoUnitAddressDefinition& added = *definition;
        GetDefinitionLists().m_IoUnits.Add(std::move(definition));
        return added;
    }

    // Stores a unit of the class with the kind (word 2), name, port and address.
    template <class Unit = NxDigitalAnalogIoUnit>
    void StoreUnit(int id, const char* name, uint32_t kind, uint8_t port, const char* host = "",
                   uint16_t address = 0, int channels = 16) {
        Unit unit;
        unit.SetId(id);
        unit.SetName(name);
        unit.SetDescription(" ");
        unit.SetTypeMask(NxTypeMask(0, 0, kind, 0, 0));
        unit.SetDefinitionId(kind);
        unit.SetControllerPort(port);
        unit.SetHostname(host);
        unit.SetAddress(address);
        unit.SetNumPts(channels);
        // One module position per channel up to 16 positions: 8 channels give 8, and 64 channels
        // still give 16.
        unit.SetNumModules(channels > 16 ? 16 : channels);
        unit.AllocateChannels(channels, 1);
        // A failure here leaves this helper but not the test that called it, and the id counter
        // below is then not touched.
        ASSERT_EQ(GetDataDude().AddItem(unit, nullptr, 0, NxScopeStrategy, -1, 0), 1);
        int next = 0;
        GetDataDude().AllocateItemId(next, NxIoUnitKinds::AllUnits(), NxScopeStrategy, -1);
        // The test picks the id itself, so the counter is raised to at least that id: id 7 with 1
        // allocated sets 7, while 12 allocated stays 12.
        GetDataDude().SetNextItemId(std::max(id, next), NxIoUnitKinds::AllUnits(), NxScopeStrategy, -1);
    }
    std::unique_ptr<NxIoUnit> FindUnit(int id) {
        std::unique_ptr<NxLumenItem> item;
        GetDataDude().FindItemById(item, id, NxIoUnitKinds::AllUnits(), NxScopeStrategy, -1);
        return NxOwnedAs<NxIoUnit>(std::move(item));
    }
    int CountUnits() {
        int count = 0;
        GetDataDude().CountItems(count, NxIoUnitKinds::AllUnits(), NxScopeStrategy, -1, 0, 1);
        return count;
    }

private:
    std::unique_ptr<CStrategyDoc> m_document;
};

} // namespace iounits_test
