// Items built by class: from a tag-database record's mask (AllocateItem) and new by kind
// (CreateItem).

#include "DatabaseTestSupport.h"

#include "charts/NxChart.h"
#include "core/NxRecordBytes.h"
#include "fakes/NxTestRowName.h"
#include "io/NxAnalogIoUnit.h"
#include "io/NxAnalogPoint.h"
#include "io/NxDigitalAnalogIoUnit.h"
#include "io/NxDigitalIoUnit.h"
#include "io/NxDigitalPoint.h"
#include "items/NxIntegerTable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxPointerTable.h"
#include "items/NxPointerVariable.h"
#include "items/NxStringVariable.h"
#include "items/NxTimerVariable.h"
#include "items/events/NxEventReactionGroup.h"
#include "items/pid/NxPidLoop.h"

#include <typeinfo>

namespace {

// The class of an item as a short text ("none" for no item).
std::string ClassOf(const NxLumenItem* item) {
    if (!item)
        return "none";
    // The order of the entries does not matter, because the comparison is on the exact dynamic
    // type: an object of a class derived from a listed one would not match that entry.
    const std::pair<const std::type_info*, const char*> classes[] = {
        {&typeid(NxPointerVariable), "pointer variable"},
        {&typeid(NxIntegerVariable), "integer variable"},
        {&typeid(NxTimerVariable), "timer"},
        {&typeid(NxStringVariable), "string variable"},
        {&typeid(NxIntegerTable), "integer table"},
        {&typeid(NxPointerTable), "pointer table"},
        {&typeid(NxDigitalIoUnit), "digital unit"},
        {&typeid(NxAnalogIoUnit), "analog unit"},
        {&typeid(NxDigitalAnalogIoUnit), "mixed unit"},
        {&typeid(NxDigitalPoint), "digital point"},
        {&typeid(NxAnalogPoint), "analog point"},
        {&typeid(NxPidLoop), "PID loop"},
        {&typeid(NxEventReactionGroup), "group"},
        {&typeid(NxChart), "chart"}};
    for (const auto& [type, name] : classes)
        if (typeid(*item) == *type)
            return name;
    // A class outside the list gives its raw type name, so a failed expectation still shows what
    // was built.
    return typeid(*item).name();
}

// One mask and the class it must give. The text "none" also stands for a refusal, where
// AllocateItem returns 0.
struct AllocateRow {
    const char* what;
    NxTypeMask mask;
    const char* expectedClass;
};
void PrintTo(const AllocateRow& row, std::ostream* os) {
    *os << row.what;
}

class AllocateItemTest : public DatabaseTest, public ::testing::WithParamInterface<AllocateRow> {};

TEST_P(AllocateItemTest, TheRecordsMaskChoosesTheClass) {
    const AllocateRow& row = GetParam();
    std::vector<uint8_t> record(26213, 0);
    // The five mask words go to offsets 187, 191, 195, 199 and 203. The rest of the record stays
    // zero, so nothing but the mask can decide the class.
    for (int w = 0; w < 5; ++w)
        NxRecordBytes::PutUInt32(record, 187 + 4 * w, row.mask.GetWord(w));
    std::unique_ptr<NxLumenItem> item;
    EXPECT_EQ(db.AllocateItem(record.data(), record.size(), item),
              std::string(row.expectedClass) == "none" ? 0 : 1);
    // After a refusal the item must still be null, which ClassOf turns into "none".
    EXPECT_EQ(ClassOf(item.get()), row.expectedClass);
}

// Several rows fix which bit wins. 0x80000008 holds the integer bit 0x8 as well, yet gives a
// pointer variable, and 0x8 in word 3 beats the chart bit 0x100 in word 1. Word 0 gives a point
// for 0x40000000 but nothing for 0x1, unlike CreateItem, which makes a digital point of that kind.
INSTANTIATE_TEST_SUITE_P(
    Masks, AllocateItemTest,
    ::testing::Values(
        AllocateRow{"pointer_to_integer", W3(0x80000008u), "pointer variable"},
        AllocateRow{"up_timer", W3(0x2000), "timer"}, AllocateRow{"down_timer", W3(0x20), "timer"},
        AllocateRow{"integer_literal_refused", W3(0x1), "none"},
        AllocateRow{"timer_table_bit_alone_refused", W3(0x400), "none"},
        AllocateRow{"word3_wins_over_chart", NxTypeMask(0, 0x100, 0, 0x8, 0), "integer variable"},
        AllocateRow{"integer_table", W3(0x100), "integer table"},
        AllocateRow{"pointer_table", W3(0x1000), "pointer table"},
        AllocateRow{"digital_unit", W2(0x1), "digital unit"},
        AllocateRow{"analog_unit", W2(0x8), "analog unit"},
        AllocateRow{"word4_only_is_mixed_unit", W2(0, 3), "mixed unit"},
        AllocateRow{"analog_point", W1(0x2), "analog point"}, AllocateRow{"pid", W1(0x4), "PID loop"},
        AllocateRow{"group", W1(0x80), "group"}, AllocateRow{"chart", W1(0x100), "chart"},
        AllocateRow{"digital_point", W0(0x40000000), "digital point"},
        AllocateRow{"word0_without_point_bits", W0(0x1), "none"},
        AllocateRow{"all_zero", NxTypeMask(), "none"}),
    NxTestRowName());

TEST_F(DatabaseTest, AShortRecordIsRefusedLikeAnUnknownKind) {
    std::vector<uint8_t> record(210, 0);
    // The mask ends at byte 206, so it fits in the 210 bytes, and word 3 at offset 199 names an
    // integer variable. The refusal therefore comes from the length of the record and not from its
    // kind.
    NxRecordBytes::PutUInt32(record, 187 + 12, 0x8);
    std::unique_ptr<NxLumenItem> item;
    EXPECT_EQ(db.AllocateItem(record.data(), record.size(), item), 0);
    EXPECT_EQ(item, nullptr);
}

struct CreateRow {
    const char* what;
    NxTypeMask kind;
    const char* expectedClass;
    NxTypeMask expectedMask; // empty: the kind itself
};
void PrintTo(const CreateRow& row, std::ostream* os) {
    *os << row.what;
}

class CreateItemTest : public DatabaseTest, public ::testing::WithParamInterface<CreateRow> {};

TEST_P(CreateItemTest, TheKindChoosesTheClassAndTheMask) {
    const CreateRow& row = GetParam();
    std::unique_ptr<NxLumenItem> item;
    const bool made = std::string(row.expectedClass) != "none";
    EXPECT_EQ(db.CreateItem(item, row.kind, "New", NxScopeStrategy, -1), made ? 1 : 0);
    EXPECT_EQ(ClassOf(item.get()), row.expectedClass);
    if (item) {
        // An empty expectedMask means the kind must come back unchanged. For the kind 0x10000 the
        // row expects 0x10010000, the kind with the bit 0x10000000 added.
        EXPECT_EQ(item->GetTypeMask(), row.expectedMask.IsNonEmpty() ? row.expectedMask : row.kind);
    }
}

// Word 0 is decided before word 3 here, so a kind with both gives a digital point. The literal bit
// 0x1 refuses 0x9 even though 0x8 alone makes an integer variable.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CreateItemTest,
    ::testing::Values(
        CreateRow{"output_bit_adds_digital_output", W0(0x10000), "digital point", W0(0x10010000)},
        CreateRow{"other_bit_adds_digital_input", W0(0x1), "digital point", W0(0x40000001)},
        CreateRow{"digital_input_unchanged", W0(0x40000000), "digital point", {}},
        CreateRow{"word0_wins_over_word3", NxTypeMask(0x40000000, 0, 0, 0x8, 0), "digital point", {}},
        CreateRow{"literal_row_first", W3(0x9), "none", {}}, CreateRow{"string_literal", W3(0x4), "none", {}},
        CreateRow{"pointer_kind_has_no_row", W3(0x80000000u), "none", {}},
        CreateRow{"analog_point", W1(0x1), "analog point", {}}, CreateRow{"pid", W1(0x200), "PID loop", {}},
        CreateRow{"chart", W1(0x100), "chart", {}}, CreateRow{"analog_unit", W2(0x8), "analog unit", {}},
        CreateRow{"word4_is_mixed_unit", W2(0, 1), "mixed unit", {}},
        CreateRow{"pointer_table", W3(0x1000), "pointer table", {}},
        CreateRow{"nothing", NxTypeMask(), "none", {}}),
    NxTestRowName());

TEST_F(DatabaseTest, ANewSubroutineVariableIsLocalWithTheScopesNextId) {
    ASSERT_EQ(db.AddScope("", NxScopeSubroutine, -5, nullptr), 1);
    // This is the database's own list and not a copy, so the id set here is the one CreateItem
    // hands out, and the counter can be read back from it afterwards.
    NxDataDude::ItemList* list = db.GetScopeItemLists(NxScopeSubroutine, -5)->FindListForType(W3(0x8));
    list->SetNextId(7);
    std::unique_ptr<NxLumenItem> item;
    ASSERT_EQ(db.CreateItem(item, W3(0x8), "Count", NxScopeSubroutine, -5), 1);
    auto* variable = dynamic_cast<NxIntegerVariable*>(item.get());
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(variable->GetName(), "Count");
    EXPECT_EQ(variable->GetId(), 7);
    EXPECT_EQ(list->GetNextId(), 8);
    EXPECT_EQ(variable->IsGlobal(), 0);
    EXPECT_EQ(variable->GetScope(), 3);
    EXPECT_EQ(variable->GetOwningDocumentId(), -5);
    EXPECT_EQ(variable->GetDescription(), " ");
    // The search returns 1 although it finds nothing, so the empty item is the sign of a miss.
    // Clearing item also destroys the new variable, and the pointer taken from it above must not
    // be used after this call.
    EXPECT_EQ(db.FindItemByName(item, "Count", W3(0x8), NxScopeSubroutine, -5), 1);
    EXPECT_EQ(item, nullptr) << "the new item is not in the database";
}

TEST_F(DatabaseTest, TimersTakeTheTypeTextOfTheirKind) {
    std::unique_ptr<NxLumenItem> item;
    ASSERT_EQ(db.CreateItem(item, W3(0x2000), "Up", NxScopeStrategy, -1), 1);
    // The cast to a reference throws if the item is of another class, so a wrong class fails the
    // test here.
    EXPECT_EQ(dynamic_cast<NxTimerVariable&>(*item).GetTypeText(), "Up Timer");
    EXPECT_EQ(item->GetTypeMask(), W3(0x2000));
    // The same pointer is used again, so the up timer is replaced by the down timer.
    ASSERT_EQ(db.CreateItem(item, W3(0x20), "Down", NxScopeStrategy, -1), 1);
    EXPECT_EQ(dynamic_cast<NxTimerVariable&>(*item).GetTypeText(), "Down Timer");
}

TEST_F(DatabaseTest, CreateItemRefusesAMissingScope) {
    std::unique_ptr<NxLumenItem> item;
    // No scope with id -99 was added, whereas the kind 0x8 is one that CreateItem accepts in an
    // existing scope. The refusal is thus due to the scope.
    EXPECT_EQ(db.CreateItem(item, W3(0x8), "Lost", NxScopeSubroutine, -99), 0);
    EXPECT_EQ(item, nullptr);
}

} // namespace
