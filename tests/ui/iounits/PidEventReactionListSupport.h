#pragma once
// What the tests of a unit's PID loop and event/reaction lists share: the unit fixture of the
// editors' tests, unit types with their PID loop and event/reaction counts, and the texts of a
// list's rows.

#include "ui/variables/UnitDialogTestSupport.h"

#include "definitions/NxDefinitionLists.h"
#include "definitions/NxIoUnitAddressDefinition.h"
#include "ui/controls/NxListViewControl.h"

#include <cstdio>
#include <string>
#include <vector>

namespace unit_list_test {

using namespace unit_dialog_test;

class UnitListTest : public UnitDialogTest {
protected:
    // A unit type with the code (word 2, hexadecimal), its PID loops and its event/reactions.
    void AddUnitType(uint32_t code, const std::string& name, int pidLoops, int eventReactions) {
        auto definition = std::make_unique<NxIoUnitAddressDefinition>(0);
        char codeText[16];
        std::snprintf(codeText, sizeof codeText, "%X", code);
        ASSERT_EQ(
            definition->ParseRecordLines(std::string(codeText) + ";0;" + name + ";" + name + " unit;x", "2",
                                         "16;16;FFFF;FFFF;0;F00F03FF;0;" + std::to_string(eventReactions) +
                                             ";" + std::to_string(pidLoops) + ";1"),
            1);
        m_app.GetDefinitionLists().m_IoUnits.Add(std::move(definition));
    }
    // Stores a unit of the class with the id, name, kind (word 2) and type.
    template <class Unit = NxAnalogIoUnit>
    void AddUnit(int id, const std::string& name, uint32_t kind, uint64_t type, int eventReactions = 0) {
        Unit unit;
        unit.SetName(name);
        unit.SetId(id);
        unit.SetTypeMask(NxTypeMask(0, 0, kind, 0, 0));
        unit.SetDefinitionId(type);
        unit.SetNumPts(16);
        unit.AllocateChannels(16, 1);
        unit.SetNumERs(eventReactions);
        unit.AllocateErGroups(eventReactions);
        Store(unit);
    }
    // Gives the fixture's unit U1 the type.
    void SetUnitType(uint64_t type) {
        std::unique_ptr<NxLumenItem> item = Find(kUnitId, AllUnits());
        auto* unit = dynamic_cast<NxIoUnit*>(item.get());
        ASSERT_NE(unit, nullptr);
        unit->SetDefinitionId(type);
        Database().UpdateItem(*unit, nullptr, 0, NxScopeStrategy, -1, 0, 0);
    }
    // The texts of a row, joined with "|".
    static std::string RowText(const NxListViewControl& list, int row) {
        std::string text;
        for (int column = 0; column < list.GetColumnCount(); ++column) {
            if (column > 0)
                text += "|";
            text += list.GetModel()->index(row, column).data().toString().toStdString();
        }
        return text;
    }
};

} // namespace unit_list_test
