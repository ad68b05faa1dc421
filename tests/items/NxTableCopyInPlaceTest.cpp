// NxDataDude::UpdateItem copies an edited table, pointer or string literal into the stored one
// through the row of its kind.

#include "ItemsTestSupport.h"

#include "database/NxDataDude.h"
#include "database/NxItemCopyTable.h"
#include "fakes/NxTestRowName.h"
#include "items/NxFloatTable.h"
#include "items/NxInteger64Table.h"
#include "items/NxIntegerTable.h"
#include "items/NxPointerTable.h"
#include "items/NxPointerVariable.h"
#include "items/NxStringLiteral.h"
#include "items/NxStringTable.h"

#include <gtest/gtest.h>

#include <functional>

using namespace items_test;

namespace {

// The same id has to appear as the literal's owning document, as the id the chart lists are
// registered under and as the scope id of the calls; if one differed, the literal would be looked
// up in a scope that does not hold it. Strategy rows use -1 instead.
constexpr int kChartId = 4;

// One row describes one kind of item. The test body knows it only as NxLumenItem, so whatever
// depends on the concrete class sits in the three functions.
struct CopyCase {
    const char* what;
    int row; // the order number of the row that copies
    int scopeKind;
    std::function<std::unique_ptr<NxLumenItem>()> make;
    // Changes the edited copy; the same change is then read back from the stored item.
    std::function<void(NxLumenItem&)> edit;
    // Receives the stored item, not the edited one, and looks at the field that edit changed. The
    // description is common to the kinds and is compared in the test body.
    std::function<void(const NxLumenItem&)> check;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CopyCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const CopyCase& row, std::ostream* os) {
    *os << row.what;
}

// The cast is to a reference, so a row whose make and edit disagree about the class throws
// std::bad_cast and fails, where a pointer cast would hand on null.
template <class T> T& As(NxLumenItem& item) {
    return dynamic_cast<T&>(item);
}
template <class T> const T& As(const NxLumenItem& item) {
    return dynamic_cast<const T&>(item);
}

// The edited values are picked so that a lossy copy shows. The literal "a\0b" is given with length
// 3: a copy that stopped at the zero byte would come back with length 1.
const CopyCase kCases[] = {
    {"pointer variable", 1, NxScopeStrategy,
     [] { return std::make_unique<NxPointerVariable>(-1, 0, -1, W3(0x80000010)); },
     [](NxLumenItem& item) { As<NxPointerVariable>(item).SetInitializerId(12); },
     [](const NxLumenItem& item) { EXPECT_EQ(As<NxPointerVariable>(item).GetInitializerId(), 12); }},
    {"string literal", 3, NxScopeChart,
     [] {
         // The one row in the chart scope. The mask must be set before the item is added, because
         // the test finds both the item and its list by GetTypeMask.
         auto literal = std::make_unique<NxStringLiteral>(0);
         literal->SetTypeMask(W3(0x4));
         literal->SetOwningDocumentId(kChartId);
         return literal;
     },
     [](NxLumenItem& item) { As<NxStringLiteral>(item).SetValue(NxVintraString("a\0b", 3)); },
     [](const NxLumenItem& item) { EXPECT_EQ(As<NxStringLiteral>(item).GetValue().GetLength(), 3); }},
    {"integer table", 10, NxScopeStrategy, [] { return std::make_unique<NxIntegerTable>(); },
     [](NxLumenItem& item) { As<NxIntegerTable>(item).SetInitializeValue(26, "0x1A"); },
     [](const NxLumenItem& item) { EXPECT_EQ(As<NxIntegerTable>(item).GetInitializeValueText(), "0x1A"); }},
    {"64-bit table", 11, NxScopeStrategy, [] { return std::make_unique<NxInteger64Table>(); },
     [](NxLumenItem& item) { As<NxInteger64Table>(item).SetInitializeValue(4294967296LL); },
     [](const NxLumenItem& item) {
         // 4294967296 is 2 to the power 32, so its low word is 0. A copy that went through 32 bits
         // would give 0 here.
         EXPECT_EQ(As<NxInteger64Table>(item).GetInitializeValue(), 4294967296LL);
     }},
    {"float table", 12, NxScopeStrategy, [] { return std::make_unique<NxFloatTable>(); },
     [](NxLumenItem& item) { As<NxFloatTable>(item).SetNumberOfElements(9); },
     [](const NxLumenItem& item) { EXPECT_EQ(As<NxFloatTable>(item).GetNumberOfElements(), 9u); }},
    {"string table", 13, NxScopeStrategy, [] { return std::make_unique<NxStringTable>(); },
     [](NxLumenItem& item) {
         // The width goes first because SetInitializeValue cuts the text to the width in force at
         // that moment. "hello" has exactly the 5 characters allowed.
         auto& table = As<NxStringTable>(item);
         table.SetMaxStringLength(5);
         table.SetInitializeValue(NxVintraString("hello", 5));
     },
     [](const NxLumenItem& item) { EXPECT_EQ(As<NxStringTable>(item).GetInitializeValueString(), "hello"); }},
    {"pointer table", 14, NxScopeStrategy,
     [] { return std::make_unique<NxPointerTable>(-1, 0, -1, W3(0x10)); },
     [](NxLumenItem& item) { As<NxPointerTable>(item).SetInitializerId(3); },
     [](const NxLumenItem& item) { EXPECT_EQ(As<NxPointerTable>(item).GetInitializerId(), 3); }},
};

class CopyInPlace : public ::testing::TestWithParam<CopyCase> {};

// Adds an item, fetches a copy, edits the copy and writes it back. Two things are then proved
// apart: which copy row is chosen for the pair, and that UpdateItem carries the values over.
TEST_P(CopyInPlace, UpdateItemCopiesThroughTheKindsRow) {
    const CopyCase& c = GetParam();
    TestApp app;
    NxDataDude& database = app.GetDataDude();
    // Both scopes are registered whatever the row needs, so one body serves strategy and chart
    // rows.
    database.SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
    database.SetScopeItemLists(std::make_unique<NxItemListsManager>(1), NxScopeChart, kChartId);
    const int scopeId = c.scopeKind == NxScopeChart ? kChartId : -1;

    std::unique_ptr<NxLumenItem> item = c.make();
    item->SetName("Item");
    // This id is the key for FindItemById and for the list's FindById further down, so the three
    // must agree.
    item->SetId(5);
    ASSERT_EQ(database.AddItem(*item, nullptr, 0, c.scopeKind, scopeId, 0), 1);

    // The result arrives in a unique_ptr, so the test owns this object and can edit it without
    // touching the one in the list.
    std::unique_ptr<NxLumenItem> edited;
    database.FindItemById(edited, 5, item->GetTypeMask(), c.scopeKind, scopeId);
    ASSERT_TRUE(edited);
    c.edit(*edited);
    // Description is a field shared by the kinds. Changing it along with the kind's own field
    // shows that the copy covers the common part too.
    edited->SetDescription("edited");

    // The list keeps ownership of the stored item; the raw pointer is taken before the update so
    // that its address can be compared afterwards.
    NxDataDude::ItemList* list =
        database.GetScopeItemLists(c.scopeKind, scopeId)->FindListForType(item->GetTypeMask());
    NxLumenItem* stored = list->FindById(5);
    // The row is looked up before UpdateItem runs, on the same pair of objects. The assertion has
    // to stop the test on an empty optional, since the next line dereferences it.
    const std::optional<NxItemCopyTable::Row> row = NxItemCopyTable::FindRow(*stored, *edited);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->order, c.row);

    EXPECT_EQ(database.UpdateItem(*edited, nullptr, 0, c.scopeKind, scopeId, 0, 0), 1);
    // Copied in place: the stored object is the same one, now with the edited values.
    EXPECT_EQ(list->FindById(5), stored);
    EXPECT_EQ(stored->GetDescription(), "edited");
    c.check(*stored);
}

// ValuesIn makes one test per element, so a new kind needs just another entry in kCases.
INSTANTIATE_TEST_SUITE_P(Rows, CopyInPlace, ::testing::ValuesIn(kCases), NxTestRowName());

} // namespace
