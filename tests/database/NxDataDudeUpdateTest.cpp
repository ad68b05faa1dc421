// Writing edited items back: copy in place or re-insertion, the references carried over, the
// tree, script and chart work around a re-insertion, and the copy table's word rule.

#include "DatabaseTestSupport.h"

#include "database/NxItemCopyTable.h"
#include "fakes/ScriptedMessageService.h"

#include "platform/text/NxNoCase.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Each of these two masks has bits in one word only, so that word alone picks the copy table row:
// word 3 for kIntVar, word 1 for kGroup.
const NxTypeMask kIntVar = W3(0x8);
const NxTypeMask kGroup = W1(0x80);

// The rows use designated initializers, which must follow the declaration order, so a new field
// belongs where every existing row stays in order. The defaults describe an update with a document
// that succeeds by copying in place and logs nothing; a row names only what differs.
struct UpdateCase {
    const char* what;
    // The stored item "Tank" (id 10, value 1) between "Alpha" and "Zulu" of the same kind.
    NxTypeMask mask;
    int kind = NxScopeStrategy, scopeId = -1;
    // The edit: the name and kind written back (the value always becomes 2).
    std::string newName = "Tank";
    // An empty mask means the kind is left alone, because the test calls SetTypeMask only for a
    // non-empty one.
    NxTypeMask newMask = NxTypeMask();
    // The script flag governs the "scripts remove" and "scripts add" calls. "scripts rename" also
    // appears in rows that leave it at 0, as for the event/reaction group, so a row must not tie
    // that call to this flag.
    int treeFlag = 0, scriptFlag = 0, forceFlag = 0;
    bool withDocument = true;
    // When set, all script calls of a rename disappear, even with script flag 1; the tree calls
    // stay.
    bool noScriptSearchOnRename = false;
    // Expected.
    int result = 1;
    // Checked by address: true means that the list must hold a different object under id 10 after
    // the update.
    bool reinserted = false;
    // The whole log is compared, in order. An empty list therefore demands that no tree, script or
    // chart call was made.
    std::vector<std::string> calls = {};
    // Expected rename mark on the document. It stays 0 for a rename copied in place, and also for
    // one made without a document, since nothing was handed over to mark.
    int renamedFlag = 0;
};

// Chart 1 is already open, so it is retyped and marked but neither saved nor closed. Chart 2 has
// to be opened first, and is then saved and closed again. The log prints the new mask word in
// decimal: 0x10 appears as 16.
const std::vector<std::string> kRetypeCalls = {"chart 1 retype Tank to w3 16",
                                               "chart 1 modified 1",
                                               "chart 1 needs compile 1",
                                               "open chart 2",
                                               "chart 2 retype Tank to w3 16",
                                               "chart 2 save C:\\plant\\chart2.cht",
                                               "chart 2 close"};

// The first list is taken by value, so it can be extended and returned while the caller's list
// stays as it was.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(NxDataDudeUpdate, DecisionTable) {
    // Two effects are easy to miss. Changing 0x8 to 0x10 re-inserts the item even with tree flag
    // 0, and the item stays in the same list. The force flag re-inserts an unchanged item and logs
    // a tree insert with flag 1 although the row's tree flag is 0.
    const std::vector<UpdateCase> cases = {
        {.what = "unchanged copy with tree flag 1: copied in place",
         .mask = kIntVar,
         .treeFlag = 1,
         .scriptFlag = 1},
        {.what = "renamed with tree flag 1: re-inserted with tree and scripts",
         .mask = kIntVar,
         .newName = "Zz",
         .treeFlag = 1,
         .scriptFlag = 1,
         .reinserted = true,
         .calls = {"scripts remove Tank 0/-1", "tree delete 100", "scripts rename Tank -> Zz 0/-1",
                   "tree insert Zz flag 1 scope 0/-1 node 101", "scripts add Zz 0/-1"},
         .renamedFlag = 1},
        {.what = "renamed with tree flag 0 (batch): copied in place, moved to its sorted place",
         .mask = kIntVar,
         .newName = "Zz"},
        {.what = "renamed while script search on renaming is off",
         .mask = kIntVar,
         .newName = "Zz",
         .treeFlag = 1,
         .scriptFlag = 1,
         .noScriptSearchOnRename = true,
         .reinserted = true,
         .calls = {"tree delete 100", "tree insert Zz flag 1 scope 0/-1 node 101"},
         .renamedFlag = 1},
        {.what = "renamed without a document",
         .mask = kIntVar,
         .newName = "Zz",
         .treeFlag = 1,
         .scriptFlag = 1,
         .withDocument = false,
         .reinserted = true,
         .calls = {"scripts remove Tank 0/-1", "scripts rename Tank -> Zz 0/-1", "scripts add Zz 0/-1"}},
        {.what = "event/reaction group of the strategy renamed with tree flag 0: re-inserted",
         .mask = kGroup,
         .newName = "Zz",
         .reinserted = true,
         .calls = {"scripts rename Tank -> Zz 0/-1"},
         .renamedFlag = 1},
        {.what = "event/reaction group of a subroutine renamed with tree flag 0: copied in place",
         .mask = kGroup,
         .kind = NxScopeSubroutine,
         .scopeId = -3,
         .newName = "Zz"},
        {.what = "integer variable made a float variable: charts retyped, re-inserted",
         .mask = kIntVar,
         .newMask = W3(0x10),
         .reinserted = true,
         .calls = kRetypeCalls},
        {.what = "down timer made an up timer with tree flag 1",
         .mask = W3(0x20),
         .newMask = W3(0x2000),
         .treeFlag = 1,
         .scriptFlag = 1,
         .reinserted = true,
         .calls = Join({"chart 1 retype Tank to w3 8192", "chart 1 modified 1", "chart 1 needs compile 1",
                        "open chart 2", "chart 2 retype Tank to w3 8192",
                        "chart 2 save C:\\plant\\chart2.cht", "chart 2 close"},
                       {"scripts remove Tank 0/-1", "tree delete 100",
                        "tree insert Tank flag 1 scope 0/-1 node 101", "scripts add Tank 0/-1"})},
        {.what = "force flag without change: re-inserted, tree rebuilt",
         .mask = kIntVar,
         .forceFlag = 1,
         .reinserted = true,
         .calls = {"tree delete 100", "tree insert Tank flag 1 scope 0/-1 node 101"}},
        {.what = "renamed item of a subroutine the strategy does not include: no tree work",
         .mask = kIntVar,
         .kind = NxScopeSubroutine,
         .scopeId = -4,
         .newName = "Zz",
         .treeFlag = 1,
         .reinserted = true,
         .calls = {"included? C:\\plant\\Other.sub", "scripts rename Tank -> Zz 2/-4"},
         .renamedFlag = 1},
        {.what = "renamed item of an included subroutine: tree work",
         .mask = kIntVar,
         .kind = NxScopeSubroutine,
         .scopeId = -3,
         .newName = "Zz",
         .treeFlag = 1,
         .reinserted = true,
         .calls = {"included? C:\\plant\\Included.sub", "tree delete 100", "scripts rename Tank -> Zz 2/-3",
                   "included? C:\\plant\\Included.sub", "tree insert Zz flag 1 scope 2/-3 node 101"},
         .renamedFlag = 1},
        {.what = "first non-zero word decides: w3 0x400 with w1 0x80 has no row",
         .mask = NxTypeMask(0, 0x80, 0, 0x400, 0),
         .result = 0},
        {.what = "a literal's row needs the literal class",
         .mask = W3(0x1),
         .kind = NxScopeChart,
         .scopeId = 5,
         .result = 0},
        {.what = "kind moved to another list: not found there",
         .mask = kIntVar,
         .newMask = W3(0x40),
         .result = 0},
    };

    // Each row gets a fresh environment, so node numbers start again: the setup insert takes node
    // 100 and a re-insertion takes 101. Sharing one environment would shift the numbers in the
    // expected calls.
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.what);
        DatabaseEnv env;
        // The two charts stand for the two routes of a retype: chart 1 is registered with the
        // application as open, chart 2 can only be reached by opening it through the document.
        FakeChartDoc chart1(env.log, 1, true), chart2(env.log, 2, false);
        env.app.m_charts = {{1, &chart1}};
        env.doc.m_closedCharts = {{2, &chart2}};
        // The chart items must be in the database as well, because retyping goes through these
        // items to learn which charts to visit.
        env.Add("Chart1", W1(0x100), 1);
        env.Add("Chart2", W1(0x100), 2);
        // Both subroutines are known to the application, but only the path of -3 is among the
        // included ones. The update asks by path, so the paths here must match the included list
        // and the "included?" calls exactly.
        CSubroutineDoc included(-3), other(-4);
        included.SetPathName("C:\\plant\\Included.sub");
        other.SetPathName("C:\\plant\\Other.sub");
        env.app.m_subroutines = {{-3, &included}, {-4, &other}};
        env.doc.m_included = {{"C:\\plant\\Included.sub", 1}};
        env.app.SetDoNotSearchScriptsWhenRenaming(c.noScriptSearchOnRename ? 1 : 0);
        // Only the strategy scope exists from the start; a chart or subroutine scope has to be
        // added before items can be put in it.
        if (c.kind == NxScopeChart)
            env.db.AddScope("", NxScopeChart, c.scopeId, nullptr);
        if (c.kind == NxScopeSubroutine)
            env.db.AddScope("", NxScopeSubroutine, c.scopeId, nullptr);

        // The neighbours make a move visible: Tank sorts between them, while Zz sorts behind Zulu.
        env.Add("Alpha", c.mask, 11, c.kind, c.scopeId);
        env.Add("Zulu", c.mask, 12, c.kind, c.scopeId);
        DbTestItem tank("Tank", 10, c.mask, 1);
        // A subroutine's item is made local to its owner. That changes how references are counted,
        // which the last check of the loop relies on.
        if (c.kind == NxScopeSubroutine) {
            tank.SetGlobal(0);
            tank.SetOwningDocumentId(c.scopeId);
        }
        // Added with tree flag 1 so that, given a document and a scope shown in the tree, there is
        // a node 100 for the update to delete.
        ASSERT_EQ(env.db.AddItem(tank, c.withDocument ? &env.doc : nullptr, 1, c.kind, c.scopeId, 0), 1);
        // Looked up by the old mask and kept across the update. This works for kind changes within
        // one list; in the row that moves to 0x40, the item must still be found here, unchanged.
        NxDataDude::ItemList* list = env.db.GetScopeItemLists(c.kind, c.scopeId)->FindListForType(c.mask);
        // After the update this pointer serves only for comparing addresses, as a re-insertion
        // puts another object in the list.
        NxLumenItem* stored = list->FindById(10);
        // Two references of its own and three pending ones of chart document 7.
        stored->SetRefCount(2);
        for (int i = 0; i < 3; ++i)
            stored->AddReference(7);
        // Drops the calls made while setting up, such as the tree insert of Tank, so that only the
        // update's own calls are compared.
        env.log.calls.clear();

        // This is a separate copy: editing it leaves the stored item alone until UpdateItem writes
        // it back. It is taken after the references were set, so it starts from that state.
        std::unique_ptr<DbTestItem> edited = env.Find(10, c.mask, c.kind, c.scopeId);
        ASSERT_TRUE(edited);
        edited->SetName(c.newName);
        if (c.newMask.IsNonEmpty())
            edited->SetTypeMask(c.newMask);
        // Changed in every row, so a write-back can be seen even where name and kind stay the
        // same.
        edited->m_nValue = 2;
        const int result = env.db.UpdateItem(*edited, c.withDocument ? &env.doc : nullptr, c.treeFlag, c.kind,
                                             c.scopeId, c.scriptFlag, c.forceFlag);

        EXPECT_EQ(result, c.result);
        EXPECT_EQ(env.log.calls, c.calls);
        EXPECT_EQ(env.doc.GetRenamedItemFlag(), c.renamedFlag);
        NxLumenItem* after = list->FindById(10);
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after != stored, c.reinserted);
        // A refused update must leave the stored item whole: value 1 and the name Tank.
        EXPECT_EQ(static_cast<DbTestItem*>(after)->m_nValue, c.result ? 2 : 1);
        const std::string name = c.result ? c.newName : "Tank";
        // Whichever way it was written back, the item is where its name sorts (a rename to Zz
        // moves it behind Zulu) and is found by it.
        std::vector<std::string> sorted = {"Alpha", name, "Zulu"};
        // Sorted by the case-blind comparison, so one check serves both outcomes: Alpha, Tank,
        // Zulu stays as it is, while Alpha, Zz, Zulu becomes Alpha, Zulu, Zz.
        std::sort(sorted.begin(), sorted.end(),
                  [](const std::string& a, const std::string& b) { return NxCompareNoCase(a, b) < 0; });
        EXPECT_EQ(env.Names(c.mask, c.kind, c.scopeId), sorted);
        // Lookup by name must give the very object found by id, so a name entry left pointing at
        // the replaced object would fail here.
        EXPECT_EQ(env.db.FindNameInScope(name, c.kind, c.scopeId), after);
        EXPECT_EQ(env.db.IsNameUsedInKind(name, c.mask, c.kind, c.scopeId, 1), 1);
        // The references are carried over as they were: two own, three pending for document 7
        // (a local item counts them all as its own).
        EXPECT_EQ(after->GetReferenceCount(), 5);
        // A global item keeps its own 2 apart from the 3 pending ones; a local item reports 2 + 3
        // = 5.
        EXPECT_EQ(after->GetRefCount(), after->IsGlobal() ? 2 : 5);
    }
}

TEST(NxDataDudeUpdate, NothingIsWrittenForAMissingScopeListOrItem) {
    DatabaseEnv env;
    env.Add("Tank", kIntVar, 10);
    struct Case {
        const char* what;
        int id;
        NxTypeMask mask;
        int kind, scopeId;
    } cases[] = {
        {"unknown id", 11, kIntVar, NxScopeStrategy, -1},
        {"no list for the kind", 10, W3(0x1), NxScopeStrategy, -1},
        {"missing scope", 10, kIntVar, NxScopeSubroutine, -9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DbTestItem edited("Changed", c.id, c.mask, 5);
        // Tree, script and force flags are all 1, so no flag holds work back: the failed lookup
        // alone must stop it before any call is logged.
        EXPECT_EQ(env.db.UpdateItem(edited, &env.doc, 1, c.kind, c.scopeId, 1, 1), 0);
        EXPECT_TRUE(env.log.calls.empty());
        // Looked up in the strategy scope under the original id and kind, whatever the row asked
        // for, to show that the real item was not touched.
        EXPECT_EQ(env.Find(10, kIntVar)->GetName(), "Tank");
    }
}

TEST(NxDataDudeUpdate, ANumericLiteralIsCopiedInPlaceByItsOwnClass) {
    DatabaseEnv env;
    env.db.AddScope("", NxScopeChart, 5, nullptr);
    // The object has to be a real NxNumericLiteral. In the decision table, a test item with a
    // literal's mask is refused because its class does not fit the row.
    NxNumericLiteral literal;
    literal.SetName("2.5");
    literal.SetId(3);
    literal.SetTypeMask(W3(0x2));
    env.db.AddItem(literal, nullptr, 0, NxScopeChart, 5, 0);
    NxLumenItem* stored = env.db.GetScopeItemLists(NxScopeChart, 5)->GetAt(0)->FindById(3);

    literal.SetRefCount(4);
    literal.SetDescription("used twice");
    EXPECT_EQ(env.db.UpdateItem(literal, nullptr, 1, NxScopeChart, 5, 1, 0), 1);
    // The same address proves a copy in place, even with tree and script flags set, since neither
    // name nor kind changed.
    EXPECT_EQ(env.db.GetScopeItemLists(NxScopeChart, 5)->GetAt(0)->FindById(3), stored);
    // The count comes from the edited literal: a copy in place writes the reference count along
    // with the description.
    EXPECT_EQ(stored->GetRefCount(), 4);
    EXPECT_EQ(stored->GetDescription(), "used twice");
}

TEST(NxDataDudeUpdate, RetypingPassesOverChartsThatCannotBeOpened) {
    DatabaseEnv env;
    FakeChartDoc chart3(env.log, 3, true);
    // Charts 1 and 2 are neither open nor available as closed charts, so opening them fails; only
    // chart 3 can be reached.
    env.doc.m_closedCharts = {{3, &chart3}};
    for (int id : {1, 2, 3})
        env.Add("Chart" + std::to_string(id), W1(0x100), id);
    // Never added to the database: retyping works from the item passed in and the charts found
    // there.
    DbTestItem tank("Tank", 10, kIntVar);
    std::vector<int> notRetyped;
    // The result is 1 although two charts were missed. Callers learn of those only through the
    // list, which receives their ids in the order they were tried.
    EXPECT_EQ(env.db.RetypeItemReferences(tank, W3(0x10), &notRetyped), 1);
    EXPECT_EQ(notRetyped, (std::vector<int>{1, 2}));
    EXPECT_EQ(env.log.calls,
              (std::vector<std::string>{"open chart 1", "open chart 2", "open chart 3",
                                        "chart 3 retype Tank to w3 16", "chart 3 modified 1",
                                        "chart 3 needs compile 1", "chart 3 save C:\\plant\\chart3.cht",
                                        "chart 3 close"}));
}

// A kind change that cannot reach every chart tells the user which charts keep the old kind.
TEST(NxDataDudeUpdate, AKindChangeNamesTheChartsItCouldNotOpen) {
    for (bool allOpen : {false, true}) {
        SCOPED_TRACE(allOpen ? "every chart opens" : "two charts do not open");
        DatabaseEnv env;
        // The service must be in place before the update, which reports through it. The
        // application takes ownership; the reference is kept to read the messages afterwards.
        auto& messages = env.app.SetMessageService(std::make_unique<ScriptedMessageService>());
        FakeChartDoc chart1(env.log, 1, true), chart2(env.log, 2, true), chart3(env.log, 3, true);
        env.doc.m_closedCharts = {{3, &chart3}};
        // Chart 3 opens in both runs, so the runs differ only in whether charts 1 and 2 can be
        // reached.
        if (allOpen)
            env.app.m_charts = {{1, &chart1}, {2, &chart2}};
        env.Add("Boiler", W1(0x100), 1);
        env.Add("Cooler", W1(0x100), 2);
        env.Add("Dryer", W1(0x100), 3);
        env.Add("Tank", kIntVar, 10);
        std::unique_ptr<DbTestItem> edited = env.Find(10, kIntVar);
        edited->SetTypeMask(W3(0x10));

        // The update succeeds in both runs: charts that cannot be opened lead to a message, not to
        // a refused kind change.
        EXPECT_EQ(env.db.UpdateItem(*edited, &env.doc, 1, NxScopeStrategy, -1, 1, 0), 1);
        if (allOpen) {
            EXPECT_EQ(messages.Count(), 0u);
            continue;
        }
        // Must stop the test on failure, because the next line reads the last message and needs
        // one to exist.
        ASSERT_EQ(messages.Count(), 1u);
        const std::string text = messages.Last().text;
        EXPECT_NE(text.find("\"Tank\""), std::string::npos) << text;
        EXPECT_NE(text.find("Boiler"), std::string::npos) << text;
        EXPECT_NE(text.find("Cooler"), std::string::npos) << text;
        // The message lists only the charts left behind; Dryer was opened and retyped, so naming
        // it would mislead the user.
        EXPECT_EQ(text.find("Dryer"), std::string::npos) << text;
    }
}

// The words are tried in the order 3, 2, 1, 0, with word 4 counted together with word 2. An empty
// mask gives -1. Once a word is chosen, a missing row ends the search: with 0x400 in word 3, the
// 0x80 in word 1 is not used.
TEST(NxItemCopyTable, TheFirstNonZeroWordDecides) {
    struct Case {
        NxTypeMask mask;
        int word;
        bool copies;
    } cases[] = {
        {W3(0x8), 3, true},
        {NxTypeMask(0, 0x80, 0, 0x400, 0), 3, false}, // no row for 0x400; word 1 is not tried
        {NxTypeMask(0, 0x80, 0x1, 0, 0), 2, true},
        {NxTypeMask(0, 0, 0, 0, 0x4), 2, true}, // word 4 alone: the mixed-unit row
        {NxTypeMask(0x1, 0x80, 0, 0, 0), 1, true},
        {W0(0x1), 0, false}, // only 0xF0000000 has a row in word 0
        {W0(0x10000000), 0, true},
        {NxTypeMask(), -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.word));
        DbTestItem stored("A", 1, c.mask, 1), edited("B", 1, c.mask, 2);
        EXPECT_EQ(NxItemCopyTable::DecidingWord(c.mask), c.word);
        EXPECT_EQ(NxItemCopyTable::CopyInPlace(stored, edited), c.copies ? 1 : 0);
        // Confirms the return value by its effect: the edited 2 arrives only if a row copied,
        // otherwise the stored 1 remains.
        EXPECT_EQ(stored.m_nValue, c.copies ? 2 : 1);
    }
}

// A second class for the same kind: its row must never copy into a test item, and rows with one
// order number keep the order they were registered in.
class OtherIntegerItem : public DbTestItem {
public:
    using DbTestItem::DbTestItem;
    // Overridden so that a clone keeps this class; a base version could not know of it, and the
    // clone would no longer pass this class's row.
    std::unique_ptr<NxLumenItem> Clone() const override { return std::make_unique<OtherIntegerItem>(*this); }
};

// The casts are unchecked, so this may run only after the row's class test has accepted both
// objects. The added 100 shows which row served: an edited 2 would end up as 102.
void CopyOtherAndMark(NxLumenItem& stored, const NxLumenItem& edited) {
    static_cast<OtherIntegerItem&>(stored) = static_cast<const OtherIntegerItem&>(edited);
    static_cast<OtherIntegerItem&>(stored).m_nValue += 100;
}

TEST(NxItemCopyTable, ARowCopiesOnlyBetweenObjectsOfItsClass) {
    // A row holds its order number, the mask bits it serves, the class test and the copy function.
    // This one shares order 4 and the bit 0x8 with the test item's row, so only registration order
    // can decide between them.
    NxItemCopyTable::Registration row({4, W3(0x8), &NxItemCopyAccepts<OtherIntegerItem>, &CopyOtherAndMark});
    OtherIntegerItem storedOther("A", 1, W3(0x8), 1), editedOther("A", 1, W3(0x8), 2);
    DbTestItem storedPlain("A", 1, W3(0x8), 1), editedPlain("A", 1, W3(0x8), 2);

    // An OtherIntegerItem is also a DbTestItem: the earlier registered row of order 4 serves.
    EXPECT_EQ(NxItemCopyTable::CopyInPlace(storedOther, editedOther), 1);
    // 2 rather than 102: the marking function did not run, although its class would have fitted as
    // well.
    EXPECT_EQ(storedOther.m_nValue, 2);
    EXPECT_EQ(NxItemCopyTable::CopyInPlace(storedPlain, editedPlain), 1);
    EXPECT_EQ(storedPlain.m_nValue, 2);
    // Objects of different classes: only a row whose class both are of may copy.
    DbTestItem storedAgain("A", 1, W3(0x8), 1);
    // Both objects are test items, so the plain row accepts the pair. The row for OtherIntegerItem
    // must not, since the stored object lacks that class.
    EXPECT_EQ(NxItemCopyTable::CopyInPlace(storedAgain, editedOther), 1);
    NxNumericLiteral literal;
    // Given the integer's mask, the literal reaches the same rows as the test items, and only the
    // class tests can turn it away.
    literal.SetTypeMask(W3(0x8));
    EXPECT_EQ(NxItemCopyTable::CopyInPlace(literal, editedPlain), 0);
    // The reverse direction shows that the edited object's class is tested as well as the stored
    // one's.
    EXPECT_EQ(NxItemCopyTable::CopyInPlace(storedPlain, literal), 0);
}

TEST(NxItemCopyTable, RowsWithoutBitsOrFunctionsAreRefused) {
    using Table = NxItemCopyTable;
    // A row without bits could never match a mask, so the constructor throws instead of
    // registering it.
    EXPECT_THROW(Table::Registration(
                     {30, NxTypeMask(), &NxItemCopyAccepts<DbTestItem>, &NxItemCopyByAssignment<DbTestItem>}),
                 std::invalid_argument);
    // The class test is what makes the unchecked casts of a copy function permissible, so a row
    // without one is refused too.
    EXPECT_THROW(Table::Registration({30, W3(0x8), nullptr, &NxItemCopyByAssignment<DbTestItem>}),
                 std::invalid_argument);
}

} // namespace
