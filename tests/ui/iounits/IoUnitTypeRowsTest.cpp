// The type list of the I/O unit editor, without a widget: the add-mode filters and headings and
// the edit-mode table of allowed type changes.

#include "IoUnitTestSupport.h"

#include "ui/iounits/NxIoUnitTypeRows.h"

namespace iounits_test {
namespace {

// The rows as texts: "-" a blank heading, "[text]" a heading, the type's name otherwise.
std::vector<std::string> Texts(const std::vector<NxIoUnitTypeRow>& rows) {
    std::vector<std::string> texts;
    for (const NxIoUnitTypeRow& row : rows)
        texts.push_back(row.kind == NxIoUnitTypeRow::Kind::heading
                            ? (row.text.empty() ? "-" : "[" + row.text + "]")
                            : row.text);
    return texts;
}

// The expected lists below name these types in the order SetUp adds them, so a type added or moved
// here changes the expectations of both tests.
class IoUnitTypeRowsTest : public BasicDialogTest<IoUnitDialogApp> {
protected:
    void SetUp() override {
        BasicDialogTest::SetUp();
        m_app.AddUnitType("4000000", "Tlm", 8);
        m_app.AddUnitType("1", "Brain", 8);
        m_app.AddUnitType("10000000", "Rack", 8);
        m_app.AddUnitType("20000000", "RackB", 8);
        // This code needs more than 32 bits: its upper half is 4 and its lower half 0. The three
        // types after it carry a filter flag, the ones before it none.
        m_app.AddUnitType("400000000", "Remote", 8);
        m_app.AddUnitType("10", "Older", 8, 16, 16, /*flags=*/0x2);
        m_app.AddUnitType("20", "Family", 8, 16, 16, /*flags=*/0x8);
        m_app.AddUnitType("100", "Hidden", 8, 16, 16, /*flags=*/0x100);
    }
    const NxIoUnitDefinitionList& Types() { return m_app.GetDefinitionLists().m_IoUnits; }
};

TEST_F(IoUnitTypeRowsTest, AddModeFiltersByFeatureFlagsAndRedundancyWithHeadingsBeforeTheGroups) {
    struct Row {
        const char* name;
        uint32_t featureFlags;
        std::vector<std::string> texts;
    };
    // The flags are bits that combine: 0x108 is 0x100 and 0x8, which brings in "Hidden" and
    // "Family", while "Older" with 0x2 stays out and the closing row about older products remains.
    // With 0x2 set, "Older" itself takes the place of that row.
    const Row rows[] = {
        {"plain", 0, {"Tlm", "Brain", "-", "Rack", "RackB", "Remote", "-", "Looking for older products?"}},
        {"olderShown", 0x2, {"Tlm", "Brain", "-", "Rack", "RackB", "Remote", "-", "Older"}},
        {"familyAndFeature",
         0x108,
         {"Tlm", "Brain", "-", "Rack", "RackB", "Remote", "-", "Family", "Hidden", "-",
          "Looking for older products?"}},
        {"redundancy", 0x40, {"Tlm", "Brain", "-", "Rack", "RackB", "Remote"}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Texts(NxIoUnitTypeRows::ForAdd(Types(), row.featureFlags)), row.texts) << row.name;
    const auto plain = NxIoUnitTypeRows::ForAdd(Types(), 0);
    // Texts prints this row like a type's name, so its kind has to be checked separately.
    EXPECT_EQ(plain.back().kind, NxIoUnitTypeRow::Kind::olderProducts);
    EXPECT_EQ(plain.front().second, "Tlm description");
}

TEST_F(IoUnitTypeRowsTest, EditModeOffersTheAllowedChangesAndDropsTheHeadingsWhenThereAreNone) {
    struct Row {
        const char* name;
        uint64_t type;
        std::vector<std::string> texts;
    };
    // No type was added with code 0x2, so that case has no current type to show and keeps a single
    // heading.
    const Row rows[] = {
        {"rackToOthers",
         0x10000000,
         {"[Current Type]", "Rack", "[Other Possible Types]", "RackB", "Older", "Family"}},
        {"noChangeAllowed", 0x1, {"Brain"}},
        {"unknownType", 0x2, {"[Other Possible Types]"}},
    };
    for (const Row& row : rows) {
        // The low half of the code becomes word 2 and the high half word 4; 0x10000000 gives
        // 0x10000000 and 0.
        const NxTypeMask mask(0, 0, static_cast<uint32_t>(row.type), 0,
                              static_cast<uint32_t>(row.type >> 32));
        EXPECT_EQ(Texts(NxIoUnitTypeRows::ForEdit(Types(), row.type, mask)), row.texts) << row.name;
    }
}

} // namespace
} // namespace iounits_test
