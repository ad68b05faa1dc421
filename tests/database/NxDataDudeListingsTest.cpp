// The cross-reference listing of a scope, the item pickers' combo-box fill and the workspace
// tree fill of a subroutine scope.

#include "DatabaseTestSupport.h"

#include "core/NxItemTypeArrays.h"
#include "fakes/NxFakeItemDataList.h"
#include "fakes/NxRecordingReport.h"
#include "fakes/ScriptedProgressService.h"
#include "instructions/NxSubOperandDescription.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

const NxTypeMask kIntVar = W3(0x8);
const NxTypeMask kFloatVar = W3(0x10);
const NxTypeMask kStringVar = W3(0x40);
const NxTypeMask kCommHandle = W3(0x40000);
const NxTypeMask kIntLiteral = W3(0x1);
const NxTypeMask kStringLiteral = W3(0x4);
// A pointer's mask is the bit of the kind it points to plus 0x80000000: 0x80000008 carries the 0x8
// of kIntVar. The combo-box rows rely on this, since a filter of kIntVar with pointers included
// offers PtrInt but not PtrText.
const NxTypeMask kPointerToInt = W3(0x80000008u);
const NxTypeMask kPointerToString = W3(0x80000040u);
const NxTypeMask kDigitalInput = W0(0x40000000u);
const NxTypeMask kAnalogInput = W1(0x1);

// Its where-used block is "<name:abandon>"; an item with a negative value fails its block.
class XrefItem : public DbTestItem {
public:
    using DbTestItem::DbTestItem;
    // AddXref passes an item from its own stack and the database keeps a copy, so the copy has to
    // be an XrefItem too. A Clone that returned the base class would lose the override below, and
    // the listing would no longer show the item's block.
    std::unique_ptr<NxLumenItem> Clone() const override { return std::make_unique<XrefItem>(*this); }
    int PrintCrossReference(NxRichTextDocument& report, int abandon) override {
        report.AppendString("<" + GetName() + ":" + std::to_string(abandon) + ">");
        return m_nValue >= 0 ? 1 : 0;
    }
};

// A point standing on the unit with the id.
class UnitPoint : public DbTestItem {
public:
    UnitPoint(const std::string& name, int id, NxTypeMask mask, int unitId)
        : DbTestItem(name, id, mask), m_nUnitId(unitId) {}
    std::unique_ptr<NxLumenItem> Clone() const override { return std::make_unique<UnitPoint>(*this); }
    int GetOwningUnitId() const override { return m_nUnitId; }

private:
    int m_nUnitId;
};

// The expected headings follow a number of blanks that falls with the heading's length: 48 for 16
// characters, 47 for 17 and 45 for 21. All three agree with (112 - length) / 2 rounded down, so a
// changed heading text needs a new count.
std::string Blanks(int count) {
    return std::string(static_cast<size_t>(count), ' ');
}
// Three breaks follow a heading and two close a list, while each item's block ends with one break
// of its own. A list with one item therefore reads heading, kBreaks3, block, one break, kBreaks2.
const std::string kBreaks3 = "\r\n\r\n\r\n";
const std::string kBreaks2 = "\r\n\r\n";

class ListingTest : public DatabaseTest {
protected:
    // A subroutine scope has lists for literals and for variables, where a chart has only the two
    // literal lists and the strategy has none for literals. One scope can therefore hold every
    // kind that the listing tests mix.
    static constexpr int kSub = -3;

    ListingTest() { db.AddScope("", NxScopeSubroutine, kSub, nullptr); }

    void AddXref(const std::string& name, NxTypeMask mask, int id, int value = 0) {
        XrefItem item(name, id, mask, value);
        ASSERT_EQ(db.AddItem(item, nullptr, 0, NxScopeSubroutine, kSub, 0), 1) << name;
    }
};

} // namespace

// ---- Cross-reference listing ----

TEST_F(ListingTest, ListsEveryListFromTheLastToTheFirstUnderItsHeading) {
    // Lists without items leave no trace in the text. Beta and Alpha share the numeric list and
    // come out by name, not by id or order of adding. An occupied literal list has no heading and
    // no blocks yet still writes its breaks, so the string literal adds five breaks between the
    // handles and the variables.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, NxTypeMask>> items;
        std::string expected;
    } cases[] = {
        {"empty scope writes nothing", {}, ""},
        {"two numeric variables",
         {{"Beta", kFloatVar}, {"Alpha", kIntVar}},
         Blanks(47) + "NUMERIC VARIABLES" + kBreaks3 + "<Alpha:0>\r\n<Beta:0>\r\n" + kBreaks2},
        {"a literal list writes only its line breaks", {{"12", kIntLiteral}}, kBreaks3 + kBreaks2},
        {"lists in reverse order",
         {{"Count", kIntVar}, {"'ok'", kStringLiteral}, {"Link", kCommHandle}},
         Blanks(45) + "COMMUNICATION HANDLES" + kBreaks3 + "<Link:0>\r\n" + kBreaks2 +  // list 15
             kBreaks3 + kBreaks2 +                                                      // list 10
             Blanks(47) + "NUMERIC VARIABLES" + kBreaks3 + "<Count:0>\r\n" + kBreaks2}, // list 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scope is dropped and added again so that each row starts with empty lists. The last
        // row's items stay in the scope after the loop, and the checks on the runs need them: they
        // expect the heading with 45 blanks first, so another row at the end would break them.
        db.RemoveScope(NxScopeSubroutine, kSub);
        db.AddScope("", NxScopeSubroutine, kSub, nullptr);
        int id = 0;
        for (const auto& [name, mask] : c.items)
            AddXref(name, mask, id++);
        NxRecordingReport report;
        EXPECT_EQ(db.PrintCrossReference(report, nullptr, NxScopeSubroutine, kSub), 1);
        EXPECT_EQ(report.Text(), c.expected);
    }

    // The blanks are plain, the heading bold and underlined.
    NxRecordingReport report;
    db.PrintCrossReference(report, nullptr, NxScopeSubroutine, kSub);
    ASSERT_GE(report.Runs().size(), 2u);
    EXPECT_EQ(report.Runs()[0], (NxRecordingReport::Run{Blanks(45), NxRichTextDocument::plain}));
    EXPECT_EQ(report.Runs()[1], (NxRecordingReport::Run{"COMMUNICATION HANDLES", 5}));

    // A scope that does not exist answers 0, unlike an empty one, which answers 1 and writes
    // nothing.
    EXPECT_EQ(db.PrintCrossReference(report, nullptr, NxScopeSubroutine, -99), 0);
}

TEST_F(ListingTest, ProgressShowsEachHeadingsStatusStepsAndBreathesAfterEveryList) {
    AddXref("Link", kCommHandle, 1);
    AddXref("Count", kIntVar, 2);
    AddXref("12", kIntLiteral, 3);

    ScriptedProgressService progress;
    std::unique_ptr<ProgressWindow> window = progress.Open("Listing", 1);
    NxRecordingReport report;
    EXPECT_EQ(db.PrintCrossReference(report, window.get(), NxScopeSubroutine, kSub), 1);
    const ScriptedProgressService::Record& record = *progress.Records()[0];
    // Communication handles show the string variables' text.
    EXPECT_EQ(record.statusTexts,
              (std::vector<std::string>{"Processing String Variables", "Processing Numeric Variables"}));
    // Three lists have items, but only the two with a heading set a status and take a step. The
    // pump count covers all 17 lists of the subroutine, the empty ones too, so it changes with the
    // number of lists.
    EXPECT_EQ(record.steps, 2);
    EXPECT_EQ(record.pumps, 17);
}

// After a cancel the listing still writes every block and answers 1, but the items get the flag 1
// in place of 0. In the second row list 16 makes the first pump and list 15 the second, so Link
// was printed with 0 before the cancel and Count in list 1 gets 1.
TEST_F(ListingTest, ACancelIsHandedToTheItemsAndStopsStatusAndStepsButNotTheListing) {
    AddXref("Link", kCommHandle, 1);
    AddXref("Count", kIntVar, 2);
    struct Case {
        const char* name;
        bool cancelledBefore;
        int cancelAfterPumps;
        std::vector<std::string> statusTexts;
        int steps;
        std::string linkBlock, countBlock;
    } cases[] = {
        {"cancelled before the start", true, 1, {}, 0, "<Link:1>", "<Count:1>"},
        // Pumped after the serial channels (the last list) and the communication handles: the
        // cancel comes between lists.
        {"cancelled after the communication handles",
         false,
         2,
         {"Processing String Variables"},
         1,
         "<Link:0>",
         "<Count:1>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedProgressService progress;
        progress.CancelAfterPumps(c.cancelAfterPumps);
        std::unique_ptr<ProgressWindow> window = progress.Open("Listing", 1);
        // One pump before the listing uses up the single pump that the first row allows, so the
        // window is already cancelled when the listing starts.
        if (c.cancelledBefore)
            window->PumpMessages();
        NxRecordingReport report;
        EXPECT_EQ(db.PrintCrossReference(report, window.get(), NxScopeSubroutine, kSub), 1);
        EXPECT_EQ(report.Text(), Blanks(45) + "COMMUNICATION HANDLES" + kBreaks3 + c.linkBlock + "\r\n" +
                                     kBreaks2 + Blanks(47) + "NUMERIC VARIABLES" + kBreaks3 + c.countBlock +
                                     "\r\n" + kBreaks2);
        EXPECT_EQ(progress.Records()[0]->statusTexts, c.statusTexts);
        EXPECT_EQ(progress.Records()[0]->steps, c.steps);
    }
}

// The order is Link, Bad, Later, Count. Bad's text is written before its 0 comes back, but without
// the line break that follows a good block, and neither Later nor the numeric list is reached. The
// answer is 0 although part of the report is written.
TEST_F(ListingTest, AFailedBlockEndsTheWholeListing) {
    AddXref("Link", kCommHandle, 1);
    AddXref("Bad", kStringVar, 2, /*value=*/-1);
    AddXref("Later", kStringVar, 3);
    AddXref("Count", kIntVar, 4);
    NxRecordingReport report;
    EXPECT_EQ(db.PrintCrossReference(report, nullptr, NxScopeSubroutine, kSub), 0);
    EXPECT_EQ(report.Text(), Blanks(45) + "COMMUNICATION HANDLES" + kBreaks3 + "<Link:0>\r\n" + kBreaks2 +
                                 Blanks(48) + "STRING VARIABLES" + kBreaks3 + "<Bad:0>");
}

// ---- Combo-box fill ----

namespace {

constexpr uint32_t kAllOnes = 0xFFFFFFFFu;

class ComboFillTest : public DatabaseTest {
protected:
    // The points refer to the units by the ids 10 and 11, so those numbers have to match in both
    // groups of lines. The literals go into a chart because the strategy has no list for them.
    ComboFillTest() {
        Add("Count", kIntVar, 1);
        Add("Rate", kFloatVar, 2);
        Add("Name", kStringVar, 3);
        Add("PtrInt", kPointerToInt, 4);
        Add("PtrText", kPointerToString, 5);
        Add("Brain", W2(0x1), 10);   // a unit of the low kind 0x1
        Add("Rack", W2(0, 0x4), 11); // a unit of the high kind 0x4
        AddPoint("DinBrain", kDigitalInput, 20, 10);
        AddPoint("DinRack", kDigitalInput, 21, 11);
        AddPoint("DinNowhere", kDigitalInput, 22, 99); // its unit is not in the scope
        AddPoint("AinRack", kAnalogInput, 23, 11);
        db.AddScope("", NxScopeChart, 5, nullptr);
        Add("7", kIntLiteral, 0, NxScopeChart, 5);
        Add("'x'", kStringLiteral, 1, NxScopeChart, 5);
    }
    void AddPoint(const std::string& name, NxTypeMask mask, int id, int unitId) {
        UnitPoint point(name, id, mask, unitId);
        ASSERT_EQ(db.AddItem(point, nullptr, 0, NxScopeStrategy, -1, 0), 1);
    }
};

} // namespace

// Entries come list by list and by name within a list. Chart 5 with variables and literals gives 7
// and then the strategy's Count; with scopeOnly it stops after 7. A chart that does not exist
// gives 0 and no entries, without turning to the strategy.
TEST_F(ComboFillTest, OffersTheItemsOfTheFilterFromTheScopeAndThenTheStrategy) {
    // Digital and analog points have their bits in different words of the mask, so one filter
    // draws on two lists. The unit masks then drop points by the kind of their unit: with low 0x1
    // and high 0 only Brain matches, so DinRack and AinRack go. DinNowhere stays in both narrowed
    // rows, as its unit 99 cannot be looked up.
    const NxTypeMask points = kDigitalInput | kAnalogInput;
    struct Case {
        const char* name;
        NxTypeMask filter;
        int includePointers;
        int kind, scopeId, scopeOnly;
        uint32_t unitsLow, unitsHigh;
        int result;
        std::vector<std::string> names; // after "Before", the entry the box had already
    } cases[] = {
        {"empty filter", NxTypeMask(), 1, NxScopeStrategy, -1, 0, kAllOnes, kAllOnes, 0, {}},
        {"numeric variables",
         W3(0x6038),
         0,
         NxScopeStrategy,
         -1,
         0,
         kAllOnes,
         kAllOnes,
         1,
         {"Count", "Rate"}},
        {"pointers to the kind included",
         kIntVar,
         1,
         NxScopeStrategy,
         -1,
         0,
         kAllOnes,
         kAllOnes,
         1,
         {"Count", "PtrInt"}},
        {"pointers left out", kIntVar, 0, NxScopeStrategy, -1, 0, kAllOnes, kAllOnes, 1, {"Count"}},
        {"chart literals then strategy",
         kIntVar | kIntLiteral,
         0,
         NxScopeChart,
         5,
         0,
         kAllOnes,
         kAllOnes,
         1,
         {"7", "Count"}},
        {"chart scope only", kIntVar | kIntLiteral, 0, NxScopeChart, 5, 1, kAllOnes, kAllOnes, 1, {"7"}},
        {"every unit",
         points,
         0,
         NxScopeStrategy,
         -1,
         0,
         kAllOnes,
         kAllOnes,
         1,
         {"DinBrain", "DinNowhere", "DinRack", "AinRack"}},
        {"low unit kind", points, 0, NxScopeStrategy, -1, 0, 0x1, 0, 1, {"DinBrain", "DinNowhere"}},
        {"high unit kind",
         points,
         0,
         NxScopeStrategy,
         -1,
         0,
         0,
         0x4,
         1,
         {"DinNowhere", "DinRack", "AinRack"}},
        {"missing scope", kIntVar, 0, NxScopeChart, 77, 0, kAllOnes, kAllOnes, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NxFakeItemDataList combo;
        // The entry put in first shows that the fill appends to the box and does not clear it,
        // also when it answers 0.
        combo.AddString("Before");
        EXPECT_EQ(db.FillComboWithItems(c.filter, combo, c.includePointers, nullptr, c.kind, c.scopeId,
                                        c.scopeOnly, c.unitsLow, c.unitsHigh),
                  c.result);
        std::vector<std::string> expected{"Before"};
        expected.insert(expected.end(), c.names.begin(), c.names.end());
        EXPECT_EQ(combo.Texts(), expected);
    }

    NxFakeItemDataList empty;
    EXPECT_EQ(
        db.FillComboWithItems(kCommHandle, empty, 0, nullptr, NxScopeStrategy, -1, 0, kAllOnes, kAllOnes), 0);
}

TEST_F(ComboFillTest, EntriesCarryTheIdAndTheArraysStayParallelInASortedBox) {
    Add("alpha", kIntVar, 30);
    Add("beta", kFloatVar, 31);
    DbTestItem local("Gamma", 32, kIntVar);
    local.SetGlobal(0);
    ASSERT_EQ(db.AddItem(local, nullptr, 0, NxScopeStrategy, -1, 0), 1);

    // A sorted box chooses the index of each new entry, so the arrays must take theirs at that
    // same index and not at the end. alpha goes in first at 0; Count, added third, then lands at 0
    // and pushes alpha and beta down.
    NxFakeItemDataList combo(/*sorted=*/true);
    NxItemTypeVectors arrays;
    ASSERT_EQ(
        db.FillComboWithItems(W3(0x6038), combo, 0, &arrays, NxScopeStrategy, -1, 1, kAllOnes, kAllOnes), 1);
    // The list gives alpha, beta, Count, Gamma, Rate; the box sorts them with capitals first.
    ASSERT_EQ(combo.Texts(), (std::vector<std::string>{"Count", "Gamma", "Rate", "alpha", "beta"}));
    const std::vector<intptr_t> ids{1, 32, 2, 30, 31};
    const std::vector<NxTypeMask> masks{kIntVar, kIntVar, kFloatVar, kIntVar, kFloatVar};
    const std::vector<int> globals{1, 0, 1, 1, 1};
    for (int i = 0; i < combo.GetCount(); ++i)
        EXPECT_EQ(reinterpret_cast<intptr_t>(combo.GetItemData(i)), ids[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(arrays.GetMasks(), masks);
    EXPECT_EQ(arrays.GetGlobalFlags(), globals);
}

// ---- Workspace-tree fill ----

namespace {

// A tree that walks the list of the item it inserts, as a tree that sorts its entries would.
class WalkingTree : public FakeTree {
public:
    WalkingTree(CallLog& log, NxDataDude& db) : FakeTree(log), m_db(db) {}
    void InsertItem(int flag, NxLumenItem& item, int scopeKind, int scopeId) override {
        // The insert is logged before the walk, which then runs through the same list to its end
        // with the database's own walk calls. A fill that depended on a position these calls move
        // would lose its place after its first item.
        FakeTree::InsertItem(flag, item, scopeKind, scopeId);
        std::unique_ptr<NxLumenItem> other;
        for (m_db.GetFirstItem(other, item.GetTypeMask(), scopeKind, scopeId, 0); other;
             m_db.GetNextItem(other, item.GetTypeMask(), scopeKind, scopeId, 0)) {
        }
    }

private:
    NxDataDude& m_db;
};

class WalkingTreeStrategy : public FakeStrategyDoc {
public:
    WalkingTreeStrategy(CallLog& log, NxDataDude& db) : FakeStrategyDoc(log), m_tree(log, db) {}
    NxStrategyTree* GetStrategyTree() override { return &m_tree; }

private:
    WalkingTree m_tree;
};

std::unique_ptr<NxSubOperandDescription> Parameter(const std::string& name) {
    auto parameter = std::make_unique<NxSubOperandDescription>();
    parameter->SetOperandPseudoName(name);
    return parameter;
}

} // namespace

TEST_F(DatabaseTest, TreeFillAddsLocalItemsInListOrderThenTheDeclaredParameters) {
    constexpr int kSub = -3;
    CSubroutineDoc subroutine(kSub);
    app.m_subroutines[kSub] = &subroutine;
    db.AddScope("", NxScopeSubroutine, kSub, nullptr);
    // The ids decide the branch: 0 and above are local items, below -1 are parameters, and -1 is
    // neither, so Negative never reaches the tree. The literal is left out too. Amount precedes
    // Total because they share the numeric list, which is in name order.
    Add("Total", kIntVar, 0, NxScopeSubroutine, kSub);
    Add("Amount", kFloatVar, 3, NxScopeSubroutine, kSub);
    Add("Text", kStringVar, 1, NxScopeSubroutine, kSub);
    Add("12", kIntLiteral, 2, NxScopeSubroutine, kSub);
    Add("Negative", kIntVar, -1, NxScopeSubroutine, kSub);
    Add("ParB", kIntVar, -2, NxScopeSubroutine, kSub);
    Add("ParA", kStringVar, -4, NxScopeSubroutine, kSub);
    // The parameters follow this declared order, so ParA comes before ParB although its list comes
    // later. Missing has no stored item and Total has id 0; both are passed over without ending
    // the fill.
    for (const char* name : {"ParA", "Missing", "Total", "ParB"})
        subroutine.GetParameters().AddTail(Parameter(name));

    WalkingTreeStrategy strategy(log, db);
    db.FillStrategyTree(&strategy, NxScopeSubroutine, kSub);
    EXPECT_EQ(log.calls, (std::vector<std::string>{
                             "tree insert Amount flag 1 scope 2/-3 node 100",
                             "tree insert Total flag 1 scope 2/-3 node 101",
                             "tree insert Text flag 1 scope 2/-3 node 102",
                             // "Total" is a local item, not a parameter (id 0)
                             "tree insert ParA flag 1 scope 2/-3 node 103",
                             "tree insert ParB flag 1 scope 2/-3 node 104",
                         }));
    // The local items keep their nodes; the parameters' nodes went to copies.
    EXPECT_EQ(Find(0, kIntVar, NxScopeSubroutine, kSub)->GetTreeItem(), static_cast<NxTreeHandle>(101));
    EXPECT_EQ(Find(-2, kIntVar, NxScopeSubroutine, kSub)->GetTreeItem(), 0u);

    log.calls.clear();
    // Neither a document without a tree nor a scope that does not exist may lead to an insert. The
    // log was cleared first so that the five earlier calls do not count.
    doc.m_hasTree = false;
    db.FillStrategyTree(&doc, NxScopeSubroutine, kSub);
    db.FillStrategyTree(&strategy, NxScopeSubroutine, -99);
    EXPECT_TRUE(log.calls.empty());
}
