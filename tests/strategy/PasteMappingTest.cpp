// Mapping carried items without an I/O unit onto the target strategy: match tests, the "imp_"
// names, charts, pointers, a paste into a subroutine, and the report lines.

#include "PasteTestSupport.h"

#include "charts/NxChart.h"

namespace paste_test {
namespace {

// Tests fill a target strategy with stored items, put copies of other items into a package, and
// run MapPastedItems over the two. The results are then read from three places: the table of
// source and target ids, the report lines, and the target's own items. Next ids are fixed before
// the mapping, so an added item's id can be asserted exactly. Two match functions are also called
// directly, one of them on a table that a mapping has already filled.
class PasteMapping : public testing::Test {
protected:
    static std::unique_ptr<NxLumenItem> Float(const char* name, int id, float value) {
        auto variable = std::make_unique<NxFloatVariable>(value);
        variable->SetName(name);
        variable->SetId(id);
        return variable;
    }
    // Timers carry no initial value of their own.
    static std::unique_ptr<NxLumenItem> Timer(const char* name, int id, uint32_t kind) {
        auto timer = std::make_unique<NxTimerVariable>();
        timer->SetName(name);
        timer->SetId(id);
        // One class serves both directions, so the mask alone tells a down timer (0x20) from an up
        // timer (0x2000).
        timer->SetTypeMask(W3(kind));
        return timer;
    }
    static std::unique_ptr<NxLumenItem> Chart(const char* name, int id) {
        auto chart = std::make_unique<NxChart>();
        chart->SetName(name);
        chart->SetId(id);
        return chart;
    }
    // The default scope and document id are the ones SetNextId uses for the strategy. The caller
    // owns the returned item, which lives to the end of the full expression when it is
    // dereferenced in place.
    std::unique_ptr<NxLumenItem> FindByName(const char* name, const NxTypeMask& mask, int kind = 0,
                                            int id = -1) {
        std::unique_ptr<NxLumenItem> item;
        m_app.GetDataDude().FindItemByName(item, name, mask, kind, id);
        return item;
    }

    PasteApp m_app;
    NxItemListsManager m_lists{2};
    NxPasteTable m_table;
    std::vector<NxPasteReportEntry> m_report;
};

TEST_F(PasteMapping, NumericVariablesMatchByKindNameAndValue) {
    struct Case {
        const char* name;
        std::unique_ptr<NxLumenItem> carried;
        std::unique_ptr<NxLumenItem> target;
        bool matches;
    };
    // The ids differ in every pair, so no match can come from equal ids. The "other kind" pair
    // shares its name and a zero value, which leaves the kind as the only difference.
    Case cases[] = {
        {"equal integer values", IntegerVariable("Count", 1, 5), IntegerVariable("Count", 2, 5), true},
        {"other integer value", IntegerVariable("Count", 1, 0), IntegerVariable("Count", 2, 5), false},
        {"names without regard to case", IntegerVariable("COUNT", 1, 5), IntegerVariable("count", 2, 5),
         true},
        {"other name", IntegerVariable("Count", 1, 5), IntegerVariable("Counter", 2, 5), false},
        {"equal floats", Float("T", 1, 0.1f), Float("T", 2, 0.1f), true},
        {"other float", Float("T", 1, 0.1f), Float("T", 2, 0.2f), false},
        {"other kind", IntegerVariable("T", 1, 0), Float("T", 2, 0.0f), false},
        {"down timers of one name", Timer("Wait", 1, 0x20), Timer("WAIT", 2, 0x20), true},
        {"up timers of one name", Timer("Up", 1, 0x2000), Timer("Up", 2, 0x2000), true},
        {"down and up timers", Timer("Wait", 1, 0x20), Timer("Wait", 2, 0x2000), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumericVariableMatches(*c.carried, *c.target), c.matches) << c.name;
}

TEST_F(PasteMapping, UnmatchedItemsAreAddedUnderFreeImpNamesAndChartsAreOnlyMatched) {
    // With "imp_" in front, 48 letters make 52 characters, two more than the 50 the added name
    // ends up with.
    const std::string longName(48, 'L');
    m_app.Store(*IntegerVariable("Count", 7, 5));
    m_app.Store(*IntegerVariable("imp_Count", 8, 9));
    m_app.Store(*Float("Temp", 9, 1.5f));
    m_app.Store(*IntegerVariable(longName.c_str(), 10, 1));
    m_app.Store(*Chart("Init", 4));
    m_app.SetNextId(W3(0x8), 20);

    // Count and the long name are taken in the target with other values, so both are added. The
    // float goes in between them, yet its record comes last of the three: the table follows the
    // kinds' lists, and carry order only within a list.
    Carry(m_lists, *IntegerVariable("Count", 1, 0));
    Carry(m_lists, *Float("temp", 2, 1.5f));
    Carry(m_lists, *IntegerVariable(longName.c_str(), 3, 2));
    Carry(m_lists, *Chart("Init", 5));
    Carry(m_lists, *Chart("Main", 6));
    MapPastedItems(m_table, m_lists, NxScopeChart, 4, m_report);

    const std::string cut = "imp_" + std::string(46, 'L');
    // Main has no chart of its name in the target. Its record still reads "matched" because the
    // match state is zero; the target id of -1 is what marks it as unmapped.
    EXPECT_EQ(TableText(m_table), (std::vector<std::string>{
                                      "Count 1->20 added unit -1",
                                      longName + " 3->21 added unit -1",
                                      "temp 2->9 matched unit -1",
                                      "Init 5->4 matched unit -1",
                                      "Main 6->-1 matched unit -1",
                                  }));
    EXPECT_EQ(ReportLines(m_report), (std::vector<std::string>{
                                         "Integer 32 Variable [Count] Was Added",
                                         "Integer 32 Variable [" + longName + "] Was Added",
                                         "Float Variable [temp] Was Matched",
                                         "Chart [Init] Was Matched",
                                         "Chart [Main] Was NOT Matched",
                                     }));
    std::unique_ptr<NxLumenItem> added = m_app.Find(20, W3(0x8));
    ASSERT_TRUE(added);
    // Both "Count" and "imp_Count" are taken, so a number is appended to the prefixed name.
    EXPECT_EQ(added->GetName(), "imp_Count1");
    EXPECT_EQ(added->GetReferenceCount(), 0);
    std::unique_ptr<NxLumenItem> shortened = m_app.Find(21, W3(0x8));
    ASSERT_TRUE(shortened);
    EXPECT_EQ(shortened->GetName(), cut);
    EXPECT_EQ(shortened->GetName().size(), 50u);
    EXPECT_EQ(FindMappedId(m_table, W1(0x100), 6), -1);
}

TEST_F(PasteMapping, PointersArePointedThroughTheTable) {
    m_app.Store(*Float("F", 9, 7.0f)); // another value: the carried F is added
    m_app.SetNextId(W3(0x10), 30);
    Carry(m_lists, *Float("F", 3, 2.0f));
    const NxTypeMask floatPointer = W3(0x80000010u);
    NxPointerVariable toCarried(3, 0, -1, floatPointer);
    toCarried.SetName("PF");
    toCarried.SetId(1);
    NxPointerVariable toMissing(44, 0, -1, floatPointer);
    toMissing.SetName("PX");
    toMissing.SetId(2);
    Carry(m_lists, toCarried);
    Carry(m_lists, toMissing);

    MapPastedItems(m_table, m_lists, NxScopeChart, 0, m_report);

    // Returns -99 when no such pointer exists, so that a missing item is not mistaken for the
    // valid answer -1, a pointer without a target.
    auto initializer = [&](const char* name) {
        std::unique_ptr<NxLumenItem> item = FindByName(name, floatPointer);
        const auto* pointer = dynamic_cast<const NxPointerVariable*>(item.get());
        return pointer ? pointer->GetInitializerId() : -99;
    };
    EXPECT_EQ(FindByName("imp_F", W3(0x10))->GetId(), 30);
    // Source id 3 became 30 when F was added, and PF follows it. Id 44 was not carried, so PX gets
    // -1. Neither name was taken, so both pointers keep theirs without the prefix.
    EXPECT_EQ(initializer("PF"), 30);
    EXPECT_EQ(initializer("PX"), -1);
    // A target pointer of that name and mapped target matches.
    EXPECT_TRUE(PointerVariableMatches(m_table, toCarried, *FindByName("PF", floatPointer)));
    EXPECT_FALSE(PointerVariableMatches(m_table, toMissing, *FindByName("PF", floatPointer)));
}

TEST_F(PasteMapping, IntoASubroutineVariablesTakeTheSubroutineScopeAndIds) {
    constexpr int kSubroutine = -5;
    m_app.GetDataDude().SetScopeItemLists(std::make_unique<NxItemListsManager>(2), NxScopeSubroutine,
                                          kSubroutine);
    // This call takes the last used id, so the next one is 41; SetNextId does that subtraction
    // itself.
    m_app.GetDataDude().SetNextItemId(40, W3(0x8), NxScopeSubroutine, kSubroutine);
    m_app.Store(*IntegerVariable("Count", 41, 0)); // the strategy's Count is not looked at
    Carry(m_lists, *IntegerVariable("Count", 1, 0));

    MapPastedItems(m_table, m_lists, NxScopeSubroutine, kSubroutine, m_report);

    // The name stays "Count" because only names in the subroutine's own scope count as taken.
    std::unique_ptr<NxLumenItem> added = FindByName("Count", W3(0x8), NxScopeSubroutine, kSubroutine);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->GetId(), 41);
    EXPECT_EQ(dynamic_cast<NxLumenVariable&>(*added).GetScope(), NxVariableScope::Subroutine);
    EXPECT_EQ(added->GetOwningDocumentId(), kSubroutine);
    // The strategy's Count also has id 41 and value 0, so this line would hold for a wrong match
    // too. The lookup in the subroutine scope and the "Was Added" line tell the two apart.
    EXPECT_EQ(FindMappedId(m_table, W3(0x8), 1), 41);
    EXPECT_EQ(ReportLines(m_report), std::vector<std::string>{"Integer 32 Variable [Count] Was Added"});
}

} // namespace
} // namespace paste_test
