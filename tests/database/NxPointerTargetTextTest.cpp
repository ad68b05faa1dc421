/*
 * Runs DecodePointerTargetText over a table of texts and checks the name and the type mask it
 * leaves behind. A leading sign or prefix tells the kind, but * and ~ are shared by two kinds
 * each, so those rows depend on the items the fixture first puts in the strategy scope.
 */
#include "database/NxPointerTargetText.h"

#include "DatabaseTestSupport.h"

namespace {

// The application's database with a string variable Msg, a communication handle Handle, an
// analog point Pump and a digital point Valve in the strategy scope.
class NxPointerTargetTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        NxDataDude& db = m_app.GetDataDude();
        db.SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
        int id = 1;
        for (auto [name, mask] : {std::pair{"Msg", W3(0x40)}, std::pair{"Handle", W3(0x40000)},
                                  std::pair{"Pump", W1(0x1)}, std::pair{"Valve", W0(0x40000000)}}) {
            DbTestItem item(name, id++, mask);
            ASSERT_EQ(db.AddItem(item, nullptr, 0, NxScopeStrategy, -1, 0), 1) << name;
        }
    }
    FakeApp m_app;
};

TEST_F(NxPointerTargetTextTest, TextsDecodeToNameAndKind) {
    // A nonzero start value tells a mask left alone from one that was cleared: a plain name keeps
    // it, while "*Nothing" ends with an empty mask.
    const NxTypeMask before(1, 2, 3, 4, 5);
    const NxTypeMask ioUnits(0, 0, 0xFFFF733F, 0, 7);
    // When a shared sign finds no item of a fitting kind, the text keeps its sign. "~Msg" is such
    // a case, as Msg exists but is a string variable.
    const struct {
        const char* name;
        const char* text;
        const char* decoded;
        NxTypeMask mask;
    } cases[] = {
        {"numericVariable", "^Level", "Level", W3(0x6038)},
        {"numericTable", "}Setpoints", "Setpoints", W3(0x10700)},
        {"stringTable", "{Names", "Names", W3(0x800)},
        {"eventReaction", "%~HighTemp", "HighTemp", W1(0x78)},
        {"ioUnit", "%Rack1", "Rack1", ioUnits},
        {"loneIoUnitSign", "%", "", ioUnits},
        {"chart", "&Main", "Main", W1(0x100)},
        {"eventReactionGroup", ")Alarms", "Alarms", W1(0x80)},
        {"pidLoop", "|Loop1", "Loop1", W1(0x204)},
        {"stringVariable", "*Msg", "Msg", W3(0x40)},
        {"communicationHandle", "*Handle", "Handle", W3(0x40000)},
        {"neitherStringNorHandle", "*Nothing", "*Nothing", NxTypeMask()},
        {"analogPoint", "~Pump", "Pump", W1(3)},
        {"digitalPoint", "~Valve", "Valve", W0(0xF0000000)},
        {"neitherPoint", "~Msg", "~Msg", NxTypeMask()},
        {"pointer", "PTR_Ptr1", "Ptr1", W3(0x80000000)},
        {"pointerTable", "PTBL_Tab", "Tab", W3(0x1000)},
        {"null", "null", "<null>", before},
        {"nullWithMore", "null (0)", "<null>", before},
        {"lowerCasePointer", "ptr_Ptr1", "ptr_Ptr1", before},
        {"empty", "", "", before},
        {"plainName", "Level", "Level", before},
    };
    for (const auto& c : cases) {
        // The call changes both arguments in place, so each row starts from fresh copies.
        NxLumenString text = c.text;
        NxTypeMask mask = before;
        DecodePointerTargetText(text, mask);
        EXPECT_EQ(text, c.decoded) << c.name;
        EXPECT_EQ(mask, c.mask) << c.name;
    }
}

} // namespace
