// Scopes, lookups, walks, counts, adding and removing, ids and the whole-scope operations of
// the strategy database.

#include "DatabaseTestSupport.h"

#include "core/NxNumericLiteral.h"
#include "platform/text/NxTextFileWriter.h"

#include <gtest/gtest.h>

namespace {

// 0x6038 contains the 0x8 and 0x10 of the next two masks, and all three lead to the same list of a
// scope. Which items of that list count is decided by the type test: without it a call with
// kIntVar also meets the float variables.
const NxTypeMask kNumVars = W3(0x6038);
const NxTypeMask kIntVar = W3(0x8);
const NxTypeMask kFloatVar = W3(0x10);
const NxTypeMask kStringVar = W3(0x40);
const NxTypeMask kNumTable = W3(0x100);
const NxTypeMask kPid = W1(0x4);
const NxTypeMask kIntLiteral = W3(0x1);
const NxTypeMask kFloatLiteral = W3(0x2);
const NxTypeMask kStringLiteral = W3(0x4);

// ---- Scopes ----

TEST_F(DatabaseTest, ScopesAreFoundByKindAndIdInTheOrderTheyWereAdded) {
    FakeChartDoc chart5(log, 5, /*changes=*/false), chart7(log, 7, /*changes=*/false),
        chart9(log, 9, /*changes=*/false);
    CSubroutineDoc subroutine(-3);
    ASSERT_EQ(db.AddScope("Five", NxScopeChart, 5, &chart5), 1);
    ASSERT_EQ(db.AddScope("Seven", NxScopeChart, 7, &chart7), 1);
    ASSERT_EQ(db.AddScope("Nine", NxScopeChart, 9, &chart9), 1);
    ASSERT_EQ(db.AddScope("Sub", NxScopeSubroutine, -3, &subroutine), 1);

    // The position counts only scopes of the same kind, in the order of adding, and is -1 for the
    // strategy and for a scope that is not found.
    struct Case {
        int kind, id;
        bool found;
        int position;
    } cases[] = {
        {NxScopeStrategy, -1, true, -1},  {NxScopeStrategy, 12345, true, -1}, // the id is not looked at
        {NxScopeChart, 5, true, 0},       {NxScopeChart, 7, true, 1},         {NxScopeChart, 9, true, 2},
        {NxScopeChart, -3, false, -1}, // kinds keep apart
        {NxScopeSubroutine, -3, true, 0}, {NxScopeSubroutine, 7, false, -1},  {NxScopeChart, 8, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.id));
        // It starts at a value that no row expects, so a FindScope that left it alone on a miss
        // would show.
        int position = 99;
        NxDataDude::DD* scope = db.FindScope(c.kind, c.id, &position);
        EXPECT_EQ(scope != nullptr, c.found);
        EXPECT_EQ(position, c.position);
    }
    // A chart holds the two literal lists, a subroutine 17 lists; both have graphics, the strategy none.
    EXPECT_EQ(db.GetScopeItemLists(NxScopeChart, 7)->GetCount(), 2);
    EXPECT_EQ(db.GetScopeItemLists(NxScopeSubroutine, -3)->GetCount(), 17);
    // The strategy has the subroutine's lists without the two for literals, 17 - 2 = 15, which is
    // why adding a literal to it fails in the tests below.
    EXPECT_EQ(db.GetScopeItemLists(NxScopeStrategy, -1)->GetCount(), 15);
    EXPECT_NE(db.GetScopeGraphics(NxScopeChart, 7), nullptr);
    EXPECT_NE(db.GetScopeGraphics(NxScopeSubroutine, -3), nullptr);
    EXPECT_EQ(db.GetScopeGraphics(NxScopeStrategy, -1), nullptr);
    // Each new chart gets its start block and its view centred on it; a subroutine only the block.
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"create block '' 0 at 0,0", "center view", "create block '' 0 at 0,0",
                                        "center view", "create block '' 0 at 0,0", "center view"}));
}

TEST_F(DatabaseTest, RemoveScopeKeepsTheOrderOfTheOthersAndTheStrategyRecord) {
    for (int id : {5, 7, 9})
        db.AddScope("", NxScopeChart, id, nullptr);
    EXPECT_EQ(db.RemoveScope(NxScopeChart, 7), 1);
    EXPECT_EQ(db.RemoveScope(NxScopeChart, 7), 1); // absent: still 1
    int position = -1;
    EXPECT_NE(db.FindScope(NxScopeChart, 5, &position), nullptr);
    EXPECT_EQ(position, 0);
    EXPECT_NE(db.FindScope(NxScopeChart, 9, &position), nullptr);
    // Chart 9 had position 2 and moves up to 1, so a position must not be kept across a removal.
    EXPECT_EQ(position, 1);
    EXPECT_EQ(db.FindScope(NxScopeChart, 7), nullptr);

    Add("Pump", kIntVar, 1);
    // The strategy's record stays when it is removed; the call only drops its lists. Afterwards
    // GetScopeItemLists answers null, and lookups such as Find have to cope with a scope that has
    // no lists.
    EXPECT_EQ(db.RemoveScope(NxScopeStrategy, -1), 1);
    EXPECT_NE(db.FindScope(NxScopeStrategy, -1), nullptr);
    EXPECT_EQ(db.GetScopeItemLists(NxScopeStrategy, -1), nullptr);
    EXPECT_EQ(Find(1, kIntVar), nullptr);
}

TEST_F(DatabaseTest, SetScopeItemListsAppendsAMissingScopeWithGraphics) {
    // The manager's argument chooses the set of lists: 1 gives the chart's 2 and 2 gives the
    // subroutine's 17. The call takes ownership of the manager and does not hold it against the
    // scope kind, so chart 4 ends with 17 lists.
    db.SetScopeItemLists(std::make_unique<NxItemListsManager>(1), NxScopeChart, 4);
    EXPECT_EQ(db.GetScopeItemLists(NxScopeChart, 4)->GetCount(), 2);
    EXPECT_NE(db.GetScopeGraphics(NxScopeChart, 4), nullptr);
    db.SetScopeItemLists(std::make_unique<NxItemListsManager>(2), NxScopeChart, 4);
    EXPECT_EQ(db.GetScopeItemLists(NxScopeChart, 4)->GetCount(), 17);
    int position = -1;
    db.FindScope(NxScopeChart, 4, &position);
    EXPECT_EQ(position, 0); // replaced, not appended a second time
}

// ---- Lookups hand out copies ----

TEST_F(DatabaseTest, LookupsHandOutDistinctCopiesAndLeaveTheStoredItemAlone) {
    Add("Pump", kIntVar, 3, NxScopeStrategy, -1, 10);
    std::unique_ptr<DbTestItem> first = Find(3, kIntVar);
    std::unique_ptr<DbTestItem> second = Find(3, kIntVar);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    // The change to one copy shows that neither the stored item nor the second copy follows.
    // UpdateItem is the way back into the database, and only after it do lookups give 99 and the
    // new description.
    first->m_nValue = 99;
    first->SetDescription("changed");
    EXPECT_EQ(second->m_nValue, 10);
    EXPECT_EQ(Find(3, kIntVar)->m_nValue, 10);
    EXPECT_EQ(Find(3, kIntVar)->GetDescription(), " ");

    ASSERT_EQ(db.UpdateItem(*first, nullptr, 0, NxScopeStrategy, -1, 0, 0), 1);
    EXPECT_EQ(Find(3, kIntVar)->m_nValue, 99);
    EXPECT_EQ(Find(3, kIntVar)->GetDescription(), "changed");
}

TEST_F(DatabaseTest, FindItemByIdAnswersZeroForMissingItemsListsAndScopes) {
    Add("Pump", kIntVar, 3);
    struct Case {
        const char* what;
        int id;
        NxTypeMask mask;
        int kind, scopeId;
    } cases[] = {
        {"unknown id", 4, kIntVar, NxScopeStrategy, -1},
        {"no list for the mask", 3, kIntLiteral, NxScopeStrategy, -1},
        {"missing chart", 3, kIntVar, NxScopeChart, 42},
        {"empty mask", 3, NxTypeMask(), NxScopeStrategy, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The item starts out filled, because a miss has to reset it: callers that test the
        // pointer and not the result would otherwise take the old item for a hit.
        std::unique_ptr<NxLumenItem> item = std::make_unique<DbTestItem>("stale", 0, kIntVar);
        EXPECT_EQ(db.FindItemById(item, c.id, c.mask, c.kind, c.scopeId), 0);
        EXPECT_EQ(item, nullptr);
        EXPECT_FALSE(db.ViewItemById(c.id, c.mask, c.kind, c.scopeId));
        // Only the rows with id 3 miss by name as well. The row with id 4 uses the list that does
        // hold Pump, so a search for that name would succeed there.
        if (c.id == 3) {
            EXPECT_FALSE(db.ViewItemByName("Pump", c.mask, c.kind, c.scopeId));
        }
    }
}

TEST_F(DatabaseTest, ViewsByIdAndByNameShowTheStoredItemItself) {
    Add("Pump", kIntVar, 3, NxScopeStrategy, -1, 10);
    Add("Valve", kIntVar, 4, NxScopeStrategy, -1, 20);
    const NxDataDude::ItemView pump = db.ViewItemById(3, kIntVar, NxScopeStrategy, -1);
    ASSERT_TRUE(pump);
    // A view refers to the stored object, so its address equals the one that FindNameInScope
    // answers; FindItemById would give a copy at another address.
    EXPECT_EQ(&*pump, db.FindNameInScope("Pump", NxScopeStrategy, -1));
    EXPECT_EQ(dynamic_cast<const DbTestItem&>(*pump).m_nValue, 10);
    const NxDataDude::ItemView valve = db.ViewItemById(4, kIntVar, NxScopeStrategy, -1);
    ASSERT_TRUE(valve);
    EXPECT_EQ(valve->GetName(), "Valve");
    const NxDataDude::ItemView byName = db.ViewItemByName("PUMP", kIntVar, NxScopeStrategy, -1);
    ASSERT_TRUE(byName);
    EXPECT_EQ(&*byName, &*pump);
    EXPECT_FALSE(db.ViewItemByName("Tank", kIntVar, NxScopeStrategy, -1));
}

TEST_F(DatabaseTest, FindNameInScopeReturnsTheStoredItemAndNothingForAnEmptyName) {
    Add("Pump", kIntVar, 3);
    // An item with an empty name is in the scope, so the null for an empty search text comes from
    // a rule of the lookup and not from a lack of matches.
    Add("", kStringVar, 4);
    const NxLumenItem* stored = db.FindNameInScope("PUMP", NxScopeStrategy, -1);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored, db.FindNameInScope("pump", NxScopeStrategy, -1));
    EXPECT_EQ(stored->GetName(), "Pump");
    EXPECT_EQ(db.FindNameInScope("", NxScopeStrategy, -1), nullptr);
    EXPECT_EQ(db.FindNameInScope("Valve", NxScopeStrategy, -1), nullptr);
    EXPECT_EQ(db.FindNameInScope("Pump", NxScopeChart, 1), nullptr);
}

// Of the flag values tried only 1 ignores case; 2 compares exactly, as 0 does, so a caller cannot
// pass just any nonzero value. The mask picks the list, and a name in another list or in a missing
// one counts as not used.
TEST_F(DatabaseTest, IsNameUsedInKindComparesByTheCaseFlag) {
    Add("Pump1", kIntVar, 3);
    struct Case {
        const char* name;
        NxTypeMask mask;
        int ignoreCase;
        int expected;
    } cases[] = {
        {"PUMP1", kIntVar, 1, 1},     {"PUMP1", kIntVar, 0, 0},    {"Pump1", kIntVar, 0, 1},
        {"PUMP1", kIntVar, 2, 0},     {"Pump1", kStringVar, 1, 0}, // another kind's list
        {"Pump1", kIntLiteral, 1, 0},                              // no such list in the strategy
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " flag " + std::to_string(c.ignoreCase));
        EXPECT_EQ(db.IsNameUsedInKind(c.name, c.mask, NxScopeStrategy, -1, c.ignoreCase), c.expected);
    }
}

// By id in any kind the PID loops come before the variables, so id 7 gives level and not Other,
// though the numeric list has index 1 and the loops have 7. The search by name in any kind keeps
// the plain index order and meets the variable first. The parameter search accepts only ids below
// -1.
TEST_F(DatabaseTest, SearchesInAnyListVisitTheVariableAndTableListsLast) {
    db.AddScope("", NxScopeSubroutine, -3, nullptr);
    const int sub = -3;
    // Level is a parameter (id below -1) among the numeric variables and a PID loop with id 7;
    // Other is a numeric variable with the PID loop's id.
    Add("Level", kIntVar, -5, NxScopeSubroutine, sub);
    Add("Other", kIntVar, 7, NxScopeSubroutine, sub);
    Add("level", kPid, 7, NxScopeSubroutine, sub);

    std::unique_ptr<NxLumenItem> item;
    EXPECT_EQ(db.FindItemByIdAnyKind(item, 7, NxScopeSubroutine, sub), 1);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetName(), "level"); // the PID loop list comes before the variables

    EXPECT_EQ(db.FindParameterByName(item, "LEVEL", NxScopeSubroutine, sub), 1);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetId(), -5); // the PID loop has no parameter id: passed over

    EXPECT_EQ(db.FindItemByNameAnyKind(item, "LEVEL", NxScopeSubroutine, sub), 1);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetId(), -5); // plain manager order: numeric variables (1) before PID loops (7)

    EXPECT_EQ(db.FindItemByName(item, "LEVEL", kPid, NxScopeSubroutine, sub), 1);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetId(), 7);

    // A missing scope also clears the item that the search before it left behind.
    EXPECT_EQ(db.FindItemByIdAnyKind(item, 7, NxScopeSubroutine, -99), 0);
    EXPECT_EQ(item, nullptr);
}

// ---- Counting ----

TEST_F(DatabaseTest, CountItemsAndHasItemsOfKindFollowTheChartFallbackRules) {
    Add("A", kIntVar, 1);
    Add("B", kFloatVar, 2);
    Add("C", kIntVar, 3);
    db.AddScope("", NxScopeChart, 5, nullptr);
    Add("1", kIntLiteral, 1, NxScopeChart, 5);
    Add("2.5", kFloatLiteral, 2, NxScopeChart, 5);

    // The fallback needs a chart that exists: chart 5 has no variable list and gets the strategy's
    // 3 items, or 2 with the type test, while the missing chart 99 gets 0. scopeOnly switches the
    // fallback off.
    struct CountCase {
        const char* what;
        NxTypeMask mask;
        int kind, scopeId, typeTest, scopeOnly;
        int result, count;
    } counts[] = {
        {"strategy variables", kIntVar, NxScopeStrategy, -1, 0, 0, 1, 3},
        {"strategy int variables only", kIntVar, NxScopeStrategy, -1, 1, 0, 1, 2},
        {"chart literals (strategy has no literal list)", W3(0x8003), NxScopeChart, 5, 0, 0, 1, 2},
        {"chart without a variable list gets the strategy's", kIntVar, NxScopeChart, 5, 0, 0, 1, 3},
        {"chart fallback keeps the type test", kIntVar, NxScopeChart, 5, 1, 0, 1, 2},
        {"chart only", kIntVar, NxScopeChart, 5, 0, 1, 0, 0},
        {"missing chart: no fallback", kIntVar, NxScopeChart, 99, 0, 0, 0, 0},
        {"missing subroutine", kIntVar, NxScopeSubroutine, -7, 0, 0, 0, 0},
    };
    for (const CountCase& c : counts) {
        SCOPED_TRACE(c.what);
        // CountItems sets the count to 0 when it fails; starting from -1 makes that visible.
        int count = -1;
        EXPECT_EQ(db.CountItems(count, c.mask, c.kind, c.scopeId, c.typeTest, c.scopeOnly), c.result);
        EXPECT_EQ(count, c.count);
    }

    // HasItemsOfKind treats two cases the other way round from CountItems: an existing chart
    // without the list answers 0 at once, while a missing chart asks the strategy unless scopeOnly
    // is set. For chart 5 and kIntVar this one answers 0 where CountItems finds 3, so the two
    // cannot stand in for each other.
    struct HasCase {
        const char* what;
        NxTypeMask mask;
        int kind, scopeId, scopeOnly;
        int expected;
    } has[] = {
        {"strategy variables", kIntVar, NxScopeStrategy, -1, 0, 1},
        {"strategy string variables (empty)", kStringVar, NxScopeStrategy, -1, 0, 0},
        {"chart literals", W3(0x8003), NxScopeChart, 5, 0, 1},
        {"chart without such a list answers 0 at once", kIntVar, NxScopeChart, 5, 0, 0},
        {"missing chart asks the strategy", kIntVar, NxScopeChart, 99, 0, 1},
        {"missing chart, scope only", kIntVar, NxScopeChart, 99, 1, 0},
        {"empty chart list, strategy has none either", kStringLiteral, NxScopeChart, 5, 0, 0},
        {"missing subroutine", kIntVar, NxScopeSubroutine, -7, 0, 0},
    };
    for (const HasCase& c : has) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(db.HasItemsOfKind(c.mask, c.kind, c.scopeId, c.scopeOnly), c.expected);
    }
}

// ---- Walks ----

TEST_F(DatabaseTest, WalksStepFromAnIdInBothDirectionsWithTheTypeTest) {
    Add("A", kIntVar, 1);
    Add("B", kFloatVar, 2);
    Add("C", kIntVar, 3);
    Add("D", kIntVar, 4);

    enum Op { After, Before, Last };
    // A step starts from the item with the id and gives the nearest one that passes. After 1 comes
    // B, but with kIntVar and the type test B is passed over as a float variable and C is next. An
    // id that is not in the list, such as 99, gives no item rather than the first or last.
    struct Case {
        Op op;
        int id;
        NxTypeMask mask;
        int typeTest;
        const char* expected; // null: no item
    } cases[] = {
        {After, 1, kNumVars, 0, "B"},      {After, 1, kIntVar, 1, "C"},
        {After, 4, kNumVars, 0, nullptr},  {After, 99, kNumVars, 0, nullptr},
        {Before, 4, kNumVars, 0, "C"},     {Before, 3, kIntVar, 1, "A"},
        {Before, 1, kNumVars, 0, nullptr}, {Before, 99, kNumVars, 0, nullptr},
        {Last, 0, kNumVars, 0, "D"},       {Last, 0, kFloatVar, 1, "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.op) + " from " + std::to_string(c.id));
        std::unique_ptr<NxLumenItem> item;
        int result = 0;
        if (c.op == After)
            result = db.GetItemAfter(item, c.id, c.mask, NxScopeStrategy, -1, c.typeTest);
        else if (c.op == Before)
            result = db.GetItemBefore(item, c.id, c.mask, NxScopeStrategy, -1, c.typeTest);
        else
            result = db.GetLastItem(item, c.mask, NxScopeStrategy, -1, c.typeTest);
        // The result is 1 also at the end of a list and for an unknown id; the end shows only in
        // the null item, so the loops below test the item. A 0 means that the scope has no such
        // list, as the last check of the test shows.
        EXPECT_EQ(result, 1);
        EXPECT_EQ(item ? item->GetName() : "(none)", c.expected ? c.expected : "(none)");
    }

    // A forward walk with the type test, and a backward one from the last item.
    std::vector<std::string> names;
    std::unique_ptr<NxLumenItem> item;
    for (db.GetFirstItem(item, kIntVar, NxScopeStrategy, -1, /*typeTest=*/1); item;
         db.GetNextItem(item, kIntVar, NxScopeStrategy, -1, /*typeTest=*/1))
        names.push_back(item->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "C", "D"}));
    names.clear();
    for (db.GetLastItem(item, kNumVars, NxScopeStrategy, -1, /*typeTest=*/0); item;
         db.GetPreviousItem(item, kNumVars, NxScopeStrategy, -1, /*typeTest=*/0))
        names.push_back(item->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"D", "C", "B", "A"}));

    EXPECT_EQ(db.GetFirstItem(item, kIntLiteral, NxScopeStrategy, -1, 0), 0); // no such list
}

// ---- Ids ----

TEST_F(DatabaseTest, IdsAreAllocatedPerListAndRefusedWithoutAList) {
    int id = -7;
    // The first id of a list is 0, and kIntVar and kFloatVar draw from one counter because they
    // share a list.
    EXPECT_EQ(db.AllocateItemId(id, kIntVar, NxScopeStrategy, -1), 1);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(db.AllocateItemId(id, kFloatVar, NxScopeStrategy, -1), 1); // the same list
    EXPECT_EQ(id, 1);
    EXPECT_EQ(db.AllocateItemId(id, kStringVar, NxScopeStrategy, -1), 1); // its own list
    EXPECT_EQ(id, 0);
    // The number given is taken as the last one used, so after 41 the next id is 42.
    EXPECT_EQ(db.SetNextItemId(41, kIntVar, NxScopeStrategy, -1), 1);
    EXPECT_EQ(db.AllocateItemId(id, kIntVar, NxScopeStrategy, -1), 1);
    EXPECT_EQ(id, 42);

    // No id can come from a list that is not there: the answer is 0 and the id stays as it was.
    id = 1234;
    EXPECT_EQ(db.AllocateItemId(id, kIntLiteral, NxScopeStrategy, -1), 0);
    EXPECT_EQ(db.AllocateItemId(id, kIntVar, NxScopeChart, 3), 0);
    EXPECT_EQ(db.SetNextItemId(5, kIntVar, NxScopeSubroutine, -9), 0);
    EXPECT_EQ(id, 1234);
}

// ---- Adding and removing ----

TEST_F(DatabaseTest, AddItemInsertsACopyWithItsTreeNodeAndScriptReferences) {
    // Included.sub has a document and is in the strategy's inclusion map, Other.sub has a document
    // but is not in the map, and scope -5 has no document at all. The rows use them to show when
    // the flag passed on to the tree is 1 and when it is 0.
    CSubroutineDoc includedSub(-3), otherSub(-4);
    includedSub.SetPathName("C:\\plant\\Included.sub");
    otherSub.SetPathName("C:\\plant\\Other.sub");
    app.m_subroutines = {{-3, &includedSub}, {-4, &otherSub}};
    doc.m_included = {{"C:\\plant\\Included.sub", 1}};
    db.AddScope("", NxScopeSubroutine, -3, nullptr);
    db.AddScope("", NxScopeSubroutine, -4, nullptr);
    db.AddScope("", NxScopeSubroutine, -5, nullptr);

    // Each row lists the exact calls in order, the tree before the scripts. The scripts are
    // touched only with scriptFlag 1 and the option off, the tree only with treeFlag 1 and a tree
    // control. The flag in the insert text is 1 for an item of the strategy or of an included
    // subroutine; for a subroutine that is not open it is 0 without the inclusion being asked for.
    struct Case {
        const char* what;
        int owner, treeFlag, scriptFlag, kind, scopeId;
        bool hasTree, noScriptOption;
        std::vector<std::string> calls;
    } cases[] = {
        {"strategy item",
         -1,
         1,
         1,
         0,
         -1,
         true,
         false,
         {"tree insert Pump flag 1 scope 0/-1 node 100", "scripts add Pump 0/-1"}},
        {"no tree flag", -1, 0, 1, 0, -1, true, false, {"scripts add Pump 0/-1"}},
        {"no tree control", -1, 1, 0, 0, -1, false, false, {}},
        {"script search switched off",
         -1,
         1,
         1,
         0,
         -1,
         true,
         true,
         {"tree insert Pump flag 1 scope 0/-1 node 100"}},
        {"item of an included subroutine",
         -3,
         1,
         0,
         2,
         -3,
         true,
         false,
         {"included? C:\\plant\\Included.sub", "tree insert Pump flag 1 scope 2/-3 node 100"}},
        {"item of a subroutine the strategy does not include",
         -4,
         1,
         0,
         2,
         -4,
         true,
         false,
         {"included? C:\\plant\\Other.sub", "tree insert Pump flag 0 scope 2/-4 node 100"}},
        {"item of a subroutine that is not open",
         -5,
         1,
         0,
         2,
         -5,
         true,
         false,
         {"tree insert Pump flag 0 scope 2/-5 node 100"}},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new document per row gives a new tree, which is why every expected node is 100. It
        // shares the log and copies the inclusion map of the fixture's document.
        FakeStrategyDoc document(log);
        document.m_included = doc.m_included;
        document.m_hasTree = c.hasTree;
        // The option belongs to the application, which all rows share, so every row sets it, also
        // back to 0.
        app.SetDoNotSearchScriptsWhenAdding(c.noScriptOption ? 1 : 0);
        log.calls.clear();
        DbTestItem item("Pump", ++id, kIntVar);
        item.SetGlobal(c.owner == -1);
        item.SetOwningDocumentId(c.owner);
        ASSERT_EQ(db.AddItem(item, &document, c.treeFlag, c.kind, c.scopeId, c.scriptFlag), 1);
        EXPECT_EQ(log.calls, c.calls);
        std::unique_ptr<DbTestItem> stored = Find(id, kIntVar, c.kind, c.scopeId);
        ASSERT_TRUE(stored);
        // The caller's item carries the handle of the stored item's node.
        EXPECT_EQ(item.GetTreeItem(), stored->GetTreeItem());
        std::unique_ptr<NxLumenItem> removed;
        db.RemoveItem(removed, id, kIntVar, nullptr, /*treeFlag=*/0, c.kind, c.scopeId);
    }
    DbTestItem literal("1", 1, kIntLiteral);
    EXPECT_EQ(db.AddItem(literal, &doc, 1, NxScopeStrategy, -1, 1), 0); // no literal list in the strategy
    EXPECT_EQ(db.AddItem(literal, &doc, 1, NxScopeChart, 77, 1), 0);    // no such scope
}

TEST_F(DatabaseTest, AddItemOfAHandedOverItemStoresThatObjectOrLeavesItWithTheCaller) {
    auto item = std::make_unique<DbTestItem>("Pump", 7, kIntVar);
    const NxLumenItem* object = item.get();
    // The overload empties the pointer it is given, so it needs a variable of the base pointer
    // type; a unique_ptr to DbTestItem would only convert to a temporary. The plain pointer taken
    // before the move lets the test compare the objects afterwards.
    std::unique_ptr<NxLumenItem> handed = std::move(item);
    const NxLumenItem* stored =
        db.AddItem(handed, &doc, /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/1);
    EXPECT_EQ(stored, object);
    EXPECT_FALSE(handed);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"tree insert Pump flag 1 scope 0/-1 node 100",
                                                   "scripts add Pump 0/-1"}));
    // Asking the list directly gives the stored object, whose address can be compared. Find on the
    // next line gives a copy, so only the tree handle is compared there.
    EXPECT_EQ(db.GetScopeItemLists(NxScopeStrategy, -1)->FindListForType(kIntVar)->FindById(7), object);
    EXPECT_EQ(object->GetTreeItem(), Find(7, kIntVar)->GetTreeItem());

    // No list for the kind in the scope: nothing is stored and the caller keeps its item.
    log.calls.clear();
    // Ownership moves only on success: with no list for the literal the answer is null, the caller
    // still holds the item, and neither the tree nor the scripts hear of it.
    std::unique_ptr<NxLumenItem> literal = std::make_unique<DbTestItem>("1", 1, kIntLiteral);
    EXPECT_EQ(db.AddItem(literal, &doc, 1, NxScopeStrategy, -1, 1), nullptr);
    ASSERT_TRUE(literal);
    EXPECT_EQ(literal->GetName(), "1");
    EXPECT_TRUE(log.calls.empty());
}

// The result tells whether the list was there, not whether an item was removed: the unknown id 9
// answers 1 with a null item, and the literal mask answers 0. A caller has to look at the item.
TEST_F(DatabaseTest, RemoveItemHandsOverTheStoredObjectAndDeletesItsTreeNodeWhenAsked) {
    DbTestItem pump("Pump", 1, kIntVar);
    db.AddItem(pump, &doc, /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/0); // node 100
    DbTestItem valve("Valve", 2, kIntVar);
    db.AddItem(valve, &doc, /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/0); // node 101
    log.calls.clear();

    std::unique_ptr<NxLumenItem> removed;
    EXPECT_EQ(db.RemoveItem(removed, 9, kIntVar, &doc, 1, NxScopeStrategy, -1), 1);
    EXPECT_EQ(removed, nullptr);
    EXPECT_EQ(db.RemoveItem(removed, 1, kIntVar, nullptr, 1, NxScopeStrategy, -1), 1); // no document: no tree
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->GetName(), "Pump");
    EXPECT_TRUE(log.calls.empty());

    // FindNameInScope and ViewItemByName ignore case, but this removal does not, so VALVE misses
    // Valve. The miss also resets the pointer that still held Pump.
    EXPECT_EQ(db.RemoveItemByName(removed, "VALVE", kIntVar, &doc, 1, NxScopeStrategy, -1),
              1); // exact names only
    EXPECT_EQ(removed, nullptr);
    EXPECT_EQ(db.RemoveItemByName(removed, "Valve", kIntVar, &doc, 1, NxScopeStrategy, -1), 1);
    ASSERT_TRUE(removed);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"tree delete 101", "update views"}));
    EXPECT_EQ(db.RemoveItem(removed, 1, kIntLiteral, &doc, 1, NxScopeStrategy, -1), 0);
    EXPECT_TRUE(Names(kIntVar).empty());
}

// ---- Whole-scope operations ----

TEST_F(DatabaseTest, PurgeUnusedLiteralsDeletesOnlyUnreferencedLiterals) {
    db.AddScope("", NxScopeChart, 5, nullptr);
    // Both literal lists get items with and without references, so the purge has to delete
    // neighbours of items that stay: of 1, 2, 3.5 and 9 in the numeric list only 2 and 9 are left.
    struct Literal {
        const char* name;
        NxTypeMask mask;
        int refs;
    } literals[] = {{"1", kIntLiteral, 0}, {"2", kIntLiteral, 2},      {"3.5", kFloatLiteral, 0},
                    {"9", W3(0x8000), 1},  {"abc", kStringLiteral, 0}, {"xyz", kStringLiteral, 3}};
    int id = 0;
    for (const Literal& l : literals) {
        NxNumericLiteral literal;
        literal.SetName(l.name);
        literal.SetId(++id);
        literal.SetTypeMask(l.mask);
        literal.SetRefCount(l.refs);
        db.AddItem(literal, nullptr, /*treeFlag=*/0, NxScopeChart, 5, /*scriptFlag=*/0);
    }
    EXPECT_EQ(db.PurgeUnusedLiterals(NxScopeChart, 5), 1);
    EXPECT_EQ(Names(W3(0x8003), NxScopeChart, 5), (std::vector<std::string>{"2", "9"}));
    EXPECT_EQ(Names(kStringLiteral, NxScopeChart, 5), (std::vector<std::string>{"xyz"}));
    // Everything referenced: nothing changes.
    EXPECT_EQ(db.PurgeUnusedLiterals(NxScopeChart, 5), 1);
    EXPECT_EQ(Names(W3(0x8003), NxScopeChart, 5), (std::vector<std::string>{"2", "9"}));
    // A scope without literal lists has nothing to purge and still answers 1; a missing scope
    // answers 0.
    EXPECT_EQ(db.PurgeUnusedLiterals(NxScopeStrategy, -1), 1); // no literal lists there
    EXPECT_EQ(db.PurgeUnusedLiterals(NxScopeChart, 6), 0);
}

TEST_F(DatabaseTest, DocumentReferenceOperationsReachEveryStrategyItem) {
    Add("Pump", kIntVar, 1);
    Add("Loop", kPid, 2);
    for (int id : {1, 2}) {
        // Find gives a copy, so the references have to be written back with UpdateItem. They do
        // not show in the reference count yet: AddDocumentRefCounts(7) brings it to 2, one for
        // each of the two references from document 7.
        std::unique_ptr<DbTestItem> copy = Find(id, id == 1 ? kIntVar : kPid);
        copy->AddReference(7);
        copy->AddReference(7);
        copy->AddReference(8);
        ASSERT_EQ(db.UpdateItem(*copy, nullptr, 0, NxScopeStrategy, -1, 0, 0), 1);
    }
    db.AddDocumentRefCounts(7);
    EXPECT_EQ(Find(1, kIntVar)->GetRefCount(), 2);
    EXPECT_EQ(Find(2, kPid)->GetRefCount(), 2);
    db.SubtractDocumentRefCounts(7);
    EXPECT_EQ(Find(2, kPid)->GetRefCount(), 0);
    // Of the references 7, 7 and 8 only the 8 is left after this call, while -1 below removes
    // those of every document.
    db.RemoveDocumentReferences(7);
    EXPECT_EQ(Find(1, kIntVar)->GetReferenceCount(), 1);
    db.RemoveDocumentReferences(-1);
    EXPECT_EQ(Find(2, kPid)->GetReferenceCount(), 0);

    // The count is set on the stored object through its list; on a copy from Find it would be lost
    // and the reset would have nothing to show.
    db.GetScopeItemLists(0, -1)->FindListForType(kIntVar)->FindById(1)->SetRefCount(4);
    EXPECT_EQ(db.ResetReferences(NxScopeStrategy, -1), 1);
    EXPECT_EQ(Find(1, kIntVar)->GetRefCount(), 0);
    EXPECT_EQ(db.ResetReferences(NxScopeChart, 3), 0);
    EXPECT_EQ(db.PrepareReferenceCounts(NxScopeStrategy, -1), 1);
}

// B writes its text before it fails, so the output ends with its "B:2;" and C is never asked. What
// a failed run has written is incomplete and is not taken back.
TEST_F(DatabaseTest, WriteItemsCodeStopsAtTheFirstFailure) {
    Add("A", kIntVar, 1, NxScopeStrategy, -1, 0);
    Add("B", kIntVar, 2, NxScopeStrategy, -1, -1); // fails
    Add("C", kIntVar, 3, NxScopeStrategy, -1, 0);
    std::string text;
    {
        NxTextFileWriter file(&text);
        EXPECT_EQ(db.WriteItemsCode(file, 2, kIntVar, NxScopeStrategy, -1), 0);
        file.Close();
    }
    EXPECT_EQ(text, "A:2;B:2;");
    NxTextFileWriter file(&text);
    EXPECT_EQ(db.WriteItemsCode(file, 1, kStringVar, NxScopeStrategy, -1), 1);  // empty list
    EXPECT_EQ(db.WriteItemsCode(file, 1, kIntLiteral, NxScopeStrategy, -1), 0); // no list
}

// The flags follow the units present: 0x2 brings 0x8 and 0x40000 brings 0x6, together 0xE.
// Removing the first unit takes its 0x8 away again, so the flags are not merely collected as units
// are added.
TEST_F(DatabaseTest, IoUnitFeatureFlagsFollowTheUnitKinds) {
    EXPECT_EQ(db.GetIoUnitFeatureFlags(), 0u);
    Add("Rack1", W2(0x2), 1);
    EXPECT_EQ(db.GetIoUnitFeatureFlags(), 0x8u);
    Add("Rack2", W2(0x40000), 2);
    EXPECT_EQ(db.GetIoUnitFeatureFlags(), 0xEu);
    std::unique_ptr<NxLumenItem> removed;
    db.RemoveItem(removed, 1, W2(0x2), nullptr, /*treeFlag=*/0, NxScopeStrategy, -1);
    EXPECT_EQ(db.GetIoUnitFeatureFlags(), 0x6u);
    Add("Rack3", W2(0x1), 3); // neither
    EXPECT_EQ(db.GetIoUnitFeatureFlags(), 0x6u);
}

TEST_F(DatabaseTest, TreeHandlesAreKeptPerListAndPerScope) {
    auto handle = [](intptr_t value) { return static_cast<NxTreeHandle>(value); };
    NxTreeHandle read = 0;
    // The handle belongs to the list and not to the exact mask, so one set through kFloatVar is
    // read back through kIntVar. A list whose handle was never set answers 1 and gives 0; only a
    // missing list or scope answers 0.
    EXPECT_EQ(db.SetListTreeItem(handle(11), kFloatVar, NxScopeStrategy, -1), 1);
    EXPECT_EQ(db.GetListTreeItem(read, kIntVar, NxScopeStrategy, -1), 1); // the same list
    EXPECT_EQ(read, handle(11));
    EXPECT_EQ(db.GetListTreeItem(read, kStringVar, NxScopeStrategy, -1), 1);
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(db.SetScopeTreeItem(handle(22), NxScopeStrategy, -1), 1);
    EXPECT_EQ(db.GetScopeTreeItem(read, NxScopeStrategy, -1), 1);
    EXPECT_EQ(read, handle(22));
    EXPECT_EQ(db.GetScopeTreeItem(read, NxScopeChart, 3), 0);
    EXPECT_EQ(db.SetListTreeItem(handle(1), kIntLiteral, NxScopeStrategy, -1), 0);
}

// The limit is 50 characters, so 50 letters pass and 51 fail. In the last row the hex escape ends
// before the t, which is not a hex digit, so the name is two characters long and its first one,
// 0xC9, is what makes it invalid.
TEST(IsValidItemName, AcceptsLettersThenLettersDigitsAndUnderscores) {
    struct Case {
        std::string name;
        bool valid;
    } cases[] = {
        {"Pump", true},
        {"P", true},
        {"Tank_Level_2", true},
        {std::string(50, 'a'), true},
        {std::string(51, 'a'), false},
        {"", false},
        {"2Pump", false},
        {"_Pump", false},
        {"Tank Level", false},
        {"Tank-Level", false},
        {"Caf\xE9", false}, // code-page letters are not letters here
        {"\xC9t", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidItemName(c.name), c.valid) << c.name;
}

} // namespace
