// Lookups and fills of the hardware definition lists.

#include "definitions/NxAnalogModuleDefinitionList.h"
#include "definitions/NxDigitalFeatureDefinition.h"
#include "definitions/NxDigitalModuleDefinitionList.h"
#include "definitions/NxIoUnitDefinitionList.h"
#include "definitions/NxSerialModuleDefinitionList.h"
#include "fakes/NxFakeItemDataList.h"

#include <gtest/gtest.h>

namespace {

// A refused line is reported but does not stop the test; the definition is returned anyway, so the
// pointer is never null.
template <class T> std::unique_ptr<T> Parsed(const std::string& line) {
    auto definition = std::make_unique<T>();
    EXPECT_EQ(definition->ParseRecordLine(line), 1) << line;
    return definition;
}

std::unique_ptr<NxIoUnitAddressDefinition> Unit(const std::string& code, const std::string& name,
                                                const std::string& numbers) {
    // Made with two part number columns. The connection mask "0" marks neither of them, so the
    // second record line needs no part numbers after it.
    auto unit = std::make_unique<NxIoUnitAddressDefinition>(2);
    EXPECT_EQ(unit->ParseRecordLines(code + ";0;" + name + ";Type;Text", "0", numbers), 1);
    return unit;
}

// Builds a full record of twenty fields. The module number and unit kinds are hexadecimal texts,
// the id is decimal. Since the separator is a semicolon, the last text may contain commas.
std::string Analog(int id, const std::string& moduleNumber, const std::string& unitKinds,
                   const std::string& name, const std::string& last = "Voltage") {
    return "0x10;" + std::to_string(id) + ";" + moduleNumber + ";0;" + unitKinds + ";0;" + name +
           ";V;0;0;10;10;4;F;0;0;0;0;0;" + last;
}

TEST(NxIoUnitDefinitionList, FindsByCodeAndName) {
    NxIoUnitDefinitionList list;
    int position = -1;
    EXPECT_EQ(list.FindByCode(8, &position), nullptr);
    // In an empty list a miss sets the position to 0, so the position alone does not tell whether
    // something was found.
    EXPECT_EQ(position, 0);

    list.Add(Unit("8", "ZB-A4S", "4;4;F;F;0;0;6;16;4;1"));
    // The code is hexadecimal: 100000008 is 1 << 32 with 8 in the lower half. The third unit
    // repeats the code 8, and the lookup still returns the first one.
    list.Add(Unit("100000008", "ZB-A4S-X", "4;4;F;F;0;0;6;16;4;1"));
    list.Add(Unit("8", "ZB-A4S-B", "4;4;F;F;0;0;6;16;4;1"));
    EXPECT_EQ(list.FindByCode(8, &position), list.GetAt(0));
    EXPECT_EQ(position, 0);
    EXPECT_EQ(list.FindByCode((uint64_t{1} << 32) | 8, &position), list.GetAt(1));
    EXPECT_EQ(position, 1);
    EXPECT_EQ(list.FindByCode((uint64_t{2} << 32) | 8, &position), nullptr); // low half alone is not enough
    EXPECT_EQ(position, 2);
    EXPECT_EQ(list.FindByCode(0x10), nullptr);

    // The exact lookup respects case, the plain one ignores it.
    EXPECT_EQ(list.FindByNameExact("ZB-A4S-B"), list.GetAt(2));
    EXPECT_EQ(list.FindByNameExact("zb-a4s-b"), nullptr);
    EXPECT_EQ(list.FindByName("zb-a4s-b"), list.GetAt(2));
}

TEST(NxAnalogModuleDefinitionList, EnumeratesOneModuleNumber) {
    NxAnalogModuleDefinitionList list;
    EXPECT_EQ(list.FindByModuleNumber(0x102), nullptr);
    list.Add(Parsed<NxAnalogModuleDefinition>(Analog(1010, "102", "330", "MA-VI4: voltage")));
    list.Add(Parsed<NxAnalogModuleDefinition>(Analog(1001, "101", "330", "MA-V4: voltage")));
    list.Add(Parsed<NxAnalogModuleDefinition>(Analog(1011, "102", "330", "MA-VI4: current")));

    std::vector<int> ids;
    // The second call takes no position, so the list itself remembers where the enumeration
    // stands. Another search by module number inside the loop would move that place. The module
    // 0x101 between the two matches is skipped.
    for (NxAnalogModuleDefinition* d = list.FindByModuleNumber(0x102); d;
         d = list.FindNextByModuleNumber(0x102))
        ids.push_back(d->GetId());
    EXPECT_EQ(ids, (std::vector<int>{1010, 1011}));
    EXPECT_EQ(list.FindByModuleNumber(0x999), nullptr);
    EXPECT_EQ(list.FindById(1011), list.GetAt(2));
}

TEST(NxAnalogModuleDefinitionList, FillsCombosAndModuleLists) {
    NxAnalogModuleDefinitionList list;
    NxFakeItemDataList emptyCombo;
    NxFakeItemDataReportList emptyRows;
    EXPECT_EQ(list.FillComboForUnitTypes(emptyCombo, 0x8), 0);
    EXPECT_EQ(list.FillModuleList(emptyRows, 0), 0);

    list.Add(Parsed<NxAnalogModuleDefinition>(Analog(1, "1", "2005008", "AI-V10: +/-10 V input")));
    list.Add(
        Parsed<NxAnalogModuleDefinition>(Analog(1010, "102", "330", "MA-VI4: mixed", "Voltage, Current")));
    list.Add(
        Parsed<NxAnalogModuleDefinition>(Analog(1011, "102", "330", "MA-VI4: mixed", "Voltage, Current")));
    list.Add(Parsed<NxAnalogModuleDefinition>(Analog(7, "7", "100000008", "NoColon")));

    NxFakeItemDataList combo(/*sorted=*/true);
    // For the combo one common bit is enough: 0x330 contains 0x10, and 0x100000008 contains 1 <<
    // 32. The first module, 0x2005008, has neither. Definitions with equal names are listed
    // separately, unlike in the module list.
    EXPECT_EQ(list.FillComboForUnitTypes(combo, (uint64_t{1} << 32) | 0x10), 3);
    EXPECT_EQ(combo.Texts(), (std::vector<std::string>{"MA-VI4: mixed", "MA-VI4: mixed", "NoColon"}));
    NxFakeItemDataList analogOnly;
    EXPECT_EQ(list.FillComboForUnitTypes(analogOnly, 0x4000), 1);
    EXPECT_EQ(analogOnly.GetItemData(0), list.GetAt(0));

    NxFakeItemDataReportList rows;
    // A unit mask of 0 excludes nothing. Four definitions give three rows because 1010 and 1011
    // share module number 0x102, and the row's data points to the first of them.
    EXPECT_EQ(list.FillModuleList(rows, 0), 3); // one row per module number
    ASSERT_EQ(rows.GetItemCount(), 3);
    EXPECT_EQ(rows.Rows()[0].columns, (std::vector<std::string>{"AI-V10", "4", "Voltage"}));
    EXPECT_EQ(rows.Rows()[1].columns, (std::vector<std::string>{"MA-VI4", "4", "Voltage, Current"}));
    EXPECT_EQ(rows.Rows()[1].data, list.GetAt(1));
    EXPECT_EQ(rows.Rows()[2].columns[0], ""); // a name without ':' gives an empty "Part"

    NxFakeItemDataReportList fitting;
    EXPECT_EQ(list.FillModuleList(fitting, 0x8), 2); // every unit type bit must be held
    EXPECT_EQ(fitting.Rows()[1].data, list.GetAt(3));
    NxFakeItemDataReportList none;
    // No module holds both 0x8 and 0x10, so nothing is listed, although the combo's rule of one
    // common bit would accept all four.
    EXPECT_EQ(list.FillModuleList(none, 0x18), 0);
}

TEST(NxDigitalModuleDefinitionList, FillsByUnitKindClassAndPosition) {
    NxDigitalModuleDefinitionList list;
    list.Add(Parsed<NxDigitalModuleDefinition>("0x258,601,60,0,42010,DI-DC4: 4-channel input ,4,40000000,1"));
    list.Add(
        Parsed<NxDigitalModuleDefinition>("0x310,1210,71,0,10,DI-HD32:  32-channel input,32,40000000,2"));
    list.Add(Parsed<NxDigitalModuleDefinition>("0x311,1211,71,0,10,DI-HD32B,32,40000000,2"));
    list.Add(Parsed<NxDigitalModuleDefinition>("1,1,1,0,1000003,DI-AC: input,1,40000000,1"));
    list.Add(Parsed<NxDigitalModuleDefinition>("0x312,1212,72,0,2000,DI-X32: input,32,40000000,2"));

    NxFakeItemDataList combo;
    // The first three modules contain 0x10 in their unit kinds; 0x1000003 and 0x2000 do not.
    EXPECT_EQ(list.FillComboForUnitTypes(combo, 0x10), 3);
    EXPECT_EQ(combo.GetItemData(2), list.GetAt(2));

    // A mixed unit: four-channel positions 0-1, class 2 positions (input or output) 2-3.
    std::unique_ptr<NxIoUnitAddressDefinition> mixed = Unit("10", "ZB-M64", "64;16;4;8;3;F00F03FF;6;0;16;1");
    // The unit's masks decide the positions: 3 gives the four-channel positions 0 and 1, output
    // mask 4 gives position 2 and input mask 8 gives position 3. DI-X32 has the right class for 2
    // and 3 but not the unit kind 0x10. Positions outside the masks, beyond the unit or negative,
    // give no rows.
    const struct {
        int position;
        std::vector<std::string> parts;
    } cases[] = {
        {0, {"DI-DC4"}}, {1, {"DI-DC4"}}, {2, {"DI-HD32", "DI-HD32B"}}, {3, {"DI-HD32", "DI-HD32B"}}, {4, {}},
        {40, {}},        {-1, {}},
    };
    for (const auto& c : cases) {
        NxFakeItemDataReportList rows;
        EXPECT_EQ(list.FillModuleList(rows, *mixed, c.position), c.parts.size()) << c.position;
        std::vector<std::string> parts;
        for (const auto& row : rows.Rows())
            parts.push_back(row.columns[0]);
        EXPECT_EQ(parts, c.parts) << c.position;
    }
    NxFakeItemDataReportList rows;
    list.FillModuleList(rows, *mixed, 2);
    EXPECT_EQ(rows.Rows()[0].columns, (std::vector<std::string>{"DI-HD32", "32", "32-channel input"}));
    // Without a colon the whole name becomes the part and the description stays empty; the analog
    // and serial lists leave the part empty instead.
    EXPECT_EQ(rows.Rows()[1].columns, (std::vector<std::string>{"DI-HD32B", "32", ""}));
    EXPECT_EQ(rows.Rows()[0].data, list.GetAt(1));

    // Class 2 modules need a unit kind of the class 2 set, even where the mask allows them.
    std::unique_ptr<NxIoUnitAddressDefinition> rack = Unit("2000", "ZB-D16F", "16;4;F;F;1;F00F03FF;0;64;0;4");
    NxFakeItemDataReportList rackRows;
    // DI-DC4 fits because 0x42010 contains 0x2000 and position 0 is in the four-channel mask 1.
    // DI-X32 also has the unit kind 0x2000 but is class 2, so position 1 stays empty.
    EXPECT_EQ(list.FillModuleList(rackRows, *rack, 0), 1);
    EXPECT_EQ(list.FillModuleList(rackRows, *rack, 1), 0);
}

TEST(NxSerialModuleDefinitionList, ListsOneRowPerModuleNumber) {
    NxSerialModuleDefinitionList list;
    list.Add(Parsed<NxSerialModuleDefinition>("1;10;C0;40000330;SM-232: RS-232;2;1;RS-232"));
    list.Add(Parsed<NxSerialModuleDefinition>("2;11;C0;40000330;SM-232B: RS-232;2;1;RS-232"));
    list.Add(Parsed<NxSerialModuleDefinition>("3;12;C2;330;SM-WIE;2;3;Wiegand"));
    NxFakeItemDataReportList rows;
    // All three modules fit 0x10, but the first two share module number 0xC0 and make one row.
    // With 0x40000000 the third drops out, as its kinds are 0x330.
    EXPECT_EQ(list.FillModuleList(rows, 0x10), 2);
    EXPECT_EQ(rows.Rows()[0].columns, (std::vector<std::string>{"SM-232", "2", "RS-232"}));
    EXPECT_EQ(rows.Rows()[1].columns, (std::vector<std::string>{"", "2", "Wiegand"}));
    NxFakeItemDataReportList highDensity;
    EXPECT_EQ(list.FillModuleList(highDensity, 0x40000000), 1);
    EXPECT_EQ(highDensity.Rows()[0].data, list.GetAt(0));
}

TEST(NxDigitalFeatureDefinitionList, FillsByPointTypes) {
    NxDefinitionList<NxDigitalFeatureDefinition> list;
    list.Add(Parsed<NxDigitalFeatureDefinition>("0,0,None,State,Standard,DIN"));
    list.Add(Parsed<NxDigitalFeatureDefinition>("1,0,Counter,Counts,Counter,COUNTER"));
    list.Add(Parsed<NxDigitalFeatureDefinition>("2,0,Quadrature Counter,Counts,Quadrature,QUADRATURE"));
    NxFakeItemDataList withUntyped;
    // The last argument 1 lets in the entry with id 0, which has no bit to compare. The others
    // need a common bit: 0x40000002 contains 2 but not 1, so Counter is left out.
    EXPECT_EQ(list.FillComboForPointTypes(withUntyped, 0x40000002, 1), 2);
    EXPECT_EQ(withUntyped.Texts(), (std::vector<std::string>{"None", "Quadrature Counter"}));
    NxFakeItemDataList typedOnly;
    // With 0 as the last argument the entry without a type is left out, and mask 0x3 selects ids 1
    // and 2.
    EXPECT_EQ(list.FillComboForPointTypes(typedOnly, 0x3, 0), 2);
    EXPECT_EQ(typedOnly.GetItemData(0), list.GetAt(1));
}

} // namespace
