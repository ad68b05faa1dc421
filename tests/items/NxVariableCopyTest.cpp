// Copies of the variable kinds: Clone, and the strategy database's copy in place of an edited
// copy (the kinds' rows of the item copy table).

#include "ItemsTestSupport.h"

#include "core/NxItemListsManager.h"
#include "database/NxDataDude.h"
#include "database/NxItemCopyTable.h"
#include "items/NxFloatVariable.h"
#include "items/NxInteger64Variable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxStreamVariable.h"
#include "items/NxStringVariable.h"
#include "items/NxTimerVariable.h"

#include <gtest/gtest.h>

#include <functional>

using namespace items_test;

namespace {

// Checks that copying a variable keeps its fields, both through Clone and through the database's
// update of a stored item. One table supplies, for each kind, a factory and an edit, and both copy
// tests walk it and hand their results to the same comparison. The update test adds an item,
// fetches a copy, edits that copy, writes it back and fetches again, so the item lists must be
// installed before the first add. A last test calls the copy table directly to see which pairs of
// kinds it accepts.
struct CopyCase {
    const char* what;
    std::function<std::unique_ptr<NxLumenVariable>()> make;
    // Changes a field of the kind's own (or, for kinds without one, of the variable base).
    std::function<void(NxLumenVariable&)> edit;
};

// The edits move a kind's own data away from what its factory set, so a copy that keeps the old
// value shows up in the comparison. The timers have no such field and change the init kind or the
// public read flag instead. The 32-bit integer gets a number and a text, the 64-bit one a number
// with a null text.
const CopyCase kCopyCases[] = {
    {"32-bit integer", [] { return std::make_unique<NxIntegerVariable>(1); },
     [](NxLumenVariable& v) { static_cast<NxIntegerVariable&>(v).SetInitializeValue(26, "0x1A"); }},
    {"64-bit integer", [] { return std::make_unique<NxInteger64Variable>(1); },
     [](NxLumenVariable& v) { static_cast<NxInteger64Variable&>(v).SetInitializeValue(-5, nullptr); }},
    {"float", [] { return std::make_unique<NxFloatVariable>(1.0f); },
     [](NxLumenVariable& v) { static_cast<NxFloatVariable&>(v).SetInitializeValue(2.5f); }},
    {"down timer", [] { return std::make_unique<NxTimerVariable>(); },
     [](NxLumenVariable& v) { v.SetInitKind(1); }},
    {"up timer", [] { return NewUpTimer(); }, [](NxLumenVariable& v) { v.SetPublicAccessRead(); }},
    {"string", [] { return std::make_unique<NxStringVariable>(Bytes("a"), 10); },
     [](NxLumenVariable& v) {
         // Width and text both change, from 10 and "a" to 20 and "changed", so neither can be left
         // behind unnoticed.
         auto& text = static_cast<NxStringVariable&>(v);
         text.SetMaxStringLength(20);
         text.SetInitializeValue(Bytes("changed"));
     }},
    {"communication handle", [] { return std::make_unique<NxStreamVariable>(); },
     [](NxLumenVariable& v) {
         static_cast<NxStreamVariable&>(v).SetInitializeValue(Bytes("tcp:1.2.3.4:22"));
         v.SetScope(1);
     }},
};

// Every field of both objects, through the kinds' own comparison and the fields it leaves out.
void ExpectSameVariable(const NxLumenVariable& actual, const NxLumenVariable& expected) {
    // Comes first because equal fields mean little if the copy has become another kind.
    EXPECT_EQ(actual.GetRuntimeClass(), expected.GetRuntimeClass());
    EXPECT_TRUE(actual.IsEqualTo(expected));
    EXPECT_EQ(actual.GetDescription(), expected.GetDescription());
    EXPECT_EQ(actual.GetLastRepresentationNumber(), expected.GetLastRepresentationNumber());
    EXPECT_EQ(actual.GetTypeMask(), expected.GetTypeMask());
    EXPECT_EQ(actual.GetId(), expected.GetId());
    EXPECT_EQ(actual.GetSecurity(), expected.GetSecurity());
    EXPECT_EQ(actual.IsGlobal(), expected.IsGlobal());
    // The pointer cast yields null for an item that is not a string variable, which skips the
    // block. String values are compared through NxVintraString::IsEqual, apart from the general
    // comparison above.
    if (const auto* text = dynamic_cast<const NxStringVariable*>(&expected)) {
        const auto& actualText = static_cast<const NxStringVariable&>(actual);
        EXPECT_TRUE(NxVintraString::IsEqual(actualText.GetInitializeValue(), text->GetInitializeValue()));
    }
}

// Id, security and representation number get the distinct values 3, 4 and 6, so a clone that
// leaves one out or swaps two of them fails.
TEST(VariableCopy, CloneCopiesEveryField) {
    for (const CopyCase& c : kCopyCases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<NxLumenVariable> item = c.make();
        item->SetName("V");
        item->SetId(3);
        item->SetDescription("described");
        item->SetSecurity(4);
        item->SetLastRepresentationNumber(6);
        c.edit(*item);
        const std::unique_ptr<NxLumenItem> clone = item->Clone();
        // A cast to a reference throws std::bad_cast on a wrong type, so a clone that is not a
        // variable fails the test here instead of being compared.
        ExpectSameVariable(dynamic_cast<const NxLumenVariable&>(*clone), *item);
    }
}

TEST(VariableCopy, UpdateItemCopiesAnEditedCopyInPlace) {
    for (const CopyCase& c : kCopyCases) {
        SCOPED_TRACE(c.what);
        // A new app for each row gives an empty database, so every kind can use id 3 and the name
        // "V" again.
        TestApp app;
        NxDataDude& database = app.GetDataDude();
        // The strategy's lists have to be in place before AddItem, which is called with the same
        // scope and the same -1.
        database.SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
        std::unique_ptr<NxLumenVariable> item = c.make();
        item->SetName("V");
        item->SetId(3);
        ASSERT_EQ(database.AddItem(*item, nullptr, 0, NxScopeStrategy, -1, 0), 1);

        std::unique_ptr<NxLumenItem> copy;
        // The lookup needs the type mask as well as the id, and the result is owned by the caller.
        database.FindItemById(copy, 3, item->GetTypeMask(), NxScopeStrategy, -1);
        auto* edited = dynamic_cast<NxLumenVariable*>(copy.get());
        ASSERT_TRUE(edited);
        c.edit(*edited);
        edited->SetDescription("edited");
        edited->SetLastRepresentationNumber(11);
        // Makes sure the fetched copy now differs from the item that was added; otherwise the
        // update below would pass without having copied anything. A difference in the description
        // is enough.
        ASSERT_FALSE(edited->IsEqualTo(*item) && edited->GetDescription() == item->GetDescription());

        EXPECT_EQ(database.UpdateItem(*edited, nullptr, 0, NxScopeStrategy, -1, 0, 0), 1);
        // Fetched again after the update, so the comparison sees what the database holds and not
        // the object passed to it.
        std::unique_ptr<NxLumenItem> stored;
        database.FindItemById(stored, 3, item->GetTypeMask(), NxScopeStrategy, -1);
        ASSERT_TRUE(stored);
        ExpectSameVariable(dynamic_cast<const NxLumenVariable&>(*stored), *edited);
    }
}

// The first argument is the target and the second the source. A pair of different kinds returns 0,
// as with a 32-bit and a 64-bit integer. Timers are the exception: both directions of counting
// share one row, and copying an up timer into a down timer changes its type text and type mask as
// well.
TEST(VariableCopy, CopyTableRowsServeOnlyTheirOwnClass) {
    NxStringVariable text(Bytes("a"), 10);
    NxStreamVariable handle;
    handle.SetInitializeValue(Bytes("b"));
    // A communication handle's row needs a handle on both sides.
    EXPECT_EQ(NxItemCopyTable::CopyInPlace(text, handle), 0);
    NxIntegerVariable narrow(1);
    NxInteger64Variable wide(2);
    EXPECT_EQ(NxItemCopyTable::CopyInPlace(narrow, wide), 0);
    NxTimerVariable down;
    const std::unique_ptr<NxLumenVariable> up = NewUpTimer();
    EXPECT_EQ(NxItemCopyTable::CopyInPlace(down, *up), 1) << "the timer row serves both timer kinds";
    EXPECT_EQ(down.GetTypeText(), "Up Timer");
    EXPECT_EQ(down.GetTypeMask(), W3(0x2000));

    // Pins the position of each kind's row, 4 to 9, with 7 appearing twice because both timers
    // resolve to the same row.
    const struct {
        std::unique_ptr<NxLumenVariable> item;
        int order;
    } rows[] = {
        {std::make_unique<NxIntegerVariable>(), 4},
        {std::make_unique<NxInteger64Variable>(), 5},
        {std::make_unique<NxFloatVariable>(), 6},
        {std::make_unique<NxTimerVariable>(), 7},
        {NewUpTimer(), 7},
        {std::make_unique<NxStringVariable>(), 8},
        {std::make_unique<NxStreamVariable>(), 9},
    };
    for (const auto& row : rows) {
        // The same item is passed for both sides, since a row is chosen from the pair and not from
        // one item alone.
        const auto found = NxItemCopyTable::FindRow(*row.item, *row.item);
        // Has to stop the test on failure, because the next line dereferences the optional.
        ASSERT_TRUE(found.has_value()) << row.item->GetTypeText();
        EXPECT_EQ(found->order, row.order) << row.item->GetTypeText();
    }
}

} // namespace
