/*
 * Checks what a strategy document does with items deleted since the last save. Deleted items wait
 * on a list, and some are also put back in the database for as long as a document still refers to
 * them. From there a commit removes them for good and frees what they held on their I/O unit,
 * discarding a chart restores them, and reusing their name or channel raises a question. The
 * fixture's Named and Delete helpers build that starting state, and Find reads the database
 * afterwards. Failed saves are covered too, and must leave list, counts and change marks as they
 * were.
 */
#include "StrategyTestSupport.h"

#include "charts/NxChart.h"
#include "core/NxTypeMaskWords.h"
#include "io/NxDigitalIoUnit.h"
#include "io/NxDigitalPoint.h"
#include "items/NxDeletedItemList.h"
#include "items/NxFloatVariable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxStringVariable.h"
#include "items/events/NxEventReaction.h"
#include "items/events/NxEventReactionGroup.h"
#include "items/pid/NxPidLoop.h"

#include <gtest/gtest.h>

namespace {

using strategy_test::StrategyTestApp;
using namespace NxTypeMaskWords;

// Each mask sets one of five words: digital points use the first, loops, event/reactions and their
// groups the second, units the third and variables the fourth. Lookups pass these masks along with
// the id, so the kind has to match as well.
const NxTypeMask kUnitKind(0, 0, 0x2, 0, 0);
const NxTypeMask kDigitalIn(kPlainDigitalInput, 0, 0, 0, 0);
const NxTypeMask kPidLoop(0, 0x4, 0, 0, 0);
const NxTypeMask kEventReaction(0, 0x8, 0, 0, 0);
const NxTypeMask kGroup(0, kEventReactionGroup, 0, 0, 0);
const NxTypeMask kIntegers(0, 0, 0, kInteger32Variable, 0);
const NxTypeMask kFloats(0, 0, 0, kFloatVariable, 0);
const NxTypeMask kStrings(0, 0, 0, kStringVariable, 0);

const char* const kPointQuestion =
    "A point has been deleted from this channel since the strategy \nwas last saved.  "
    "Continuing will cause the strategy and all \naffected charts to be saved.  Do you "
    "want to continue?";
const char* const kNameQuestion =
    "An item with this name has been deleted since the strategy \nwas last saved.  "
    "Continuing will cause the strategy and all \naffected charts to be saved.  Do you "
    "want to continue?";

class PendingChangesTest : public ::testing::Test {
protected:
    NxDataDude& db() { return app.GetDataDude(); }
    CStrategyDoc& doc() { return app.Document(); }
    // Gives null when nothing matches, which the tests use as proof of removal. The result belongs
    // to the caller, so look the item up again after an operation instead of relying on an earlier
    // result.
    std::unique_ptr<NxLumenItem> Find(int id, NxTypeMask mask) {
        std::unique_ptr<NxLumenItem> item;
        db().FindItemById(item, id, mask, NxScopeStrategy, -1);
        return item;
    }
    // An item deleted from the strategy: on the list, and (put back) in the database when asked.
    template <class Item>
    Item& Delete(Item item, bool putBack, std::initializer_list<int> referringDocuments = {}) {
        // References are added before the item is stored or copied, so the database item and the
        // list entry both start with the same referring documents.
        for (int document : referringDocuments)
            item.AddReference(document);
        if (putBack) {
            // An ASSERT here would not compile, since it returns without a value and this function
            // returns a reference.
            EXPECT_EQ(db().AddItem(item, nullptr, 0, NxScopeStrategy, -1, 0), 1);
        }
        // The list gets its own copy and the document takes ownership of it; the returned
        // reference points to that entry, not to the parameter.
        auto listed = std::make_unique<Item>(item);
        Item& entry = *listed;
        doc().AddDeletedItem(std::move(listed));
        return entry;
    }
    template <class Item> static Item Named(const char* name, int id, NxTypeMask mask) {
        Item item;
        item.SetName(name);
        item.SetId(id);
        item.SetTypeMask(mask);
        return item;
    }

    StrategyTestApp app;
};

TEST_F(PendingChangesTest, CommitReleasesWhatThePutBackItemsHeldOnTheirUnit) {
    NxDigitalIoUnit unit;
    unit.SetName("Rack");
    unit.SetId(1);
    unit.SetTypeMask(kUnitKind);
    unit.SetNumPts(16);
    unit.SetNumModules(4);
    unit.AllocateChannels(16, 1);
    unit.SetNumERs(64);
    unit.AllocateErGroups(64);
    // Channel 3 and group slot 2 are occupied beforehand, so finding them empty and -1 after the
    // commit shows that the commit released them.
    unit.SetChannelSlot(3, kDigitalIn, 0);
    unit.SetErGroupWord(2, 0);
    // One reference for each of the four items put back below: 4 - 4 leaves 0. If the integer that
    // is only listed were processed as well, or an item released twice, the count would not come
    // out right.
    for (int held = 0; held < 4; ++held)
        unit.AddReference(-1);
    ASSERT_EQ(db().AddItem(unit, nullptr, 0, NxScopeStrategy, -1, 0), 1);

    auto point = Named<NxDigitalPoint>("Pump", 0, kDigitalIn);
    point.SetOwningUnitId(1);
    point.SetChannel(3);
    Delete(point, true, {5});
    auto loop = Named<NxPidLoop>("Flow", 0, kPidLoop);
    loop.SetUnitId(1);
    Delete(loop, true, {5});
    auto group = Named<NxEventReactionGroup>("Alarms", 0, kGroup);
    group.SetUnitId(1);
    group.SetPositions(35, 40);
    Delete(group, true, {5});
    auto eventReaction = Named<NxEventReaction>("Trip", 0, kEventReaction);
    eventReaction.SetUnitId(1);
    Delete(eventReaction, true, {5});
    Delete(Named<NxIntegerVariable>("Gone", 4, kIntegers), false); // not put back: passed over

    doc().CommitDeletedItems();

    auto rack = Find(1, kUnitKind);
    ASSERT_NE(rack, nullptr);
    const auto& committed = dynamic_cast<const NxIoUnit&>(*rack);
    EXPECT_EQ(committed.GetReferenceCount(), 0) << "one reference each: point, loop, group, event/reaction";
    EXPECT_TRUE(committed.GetChannelSlot(3)->IsEmpty()) << "the point's channel is free";
    EXPECT_EQ(committed.GetErGroupWord(2), -1) << "group number 35 held slot 2";
    EXPECT_EQ(Find(0, kDigitalIn), nullptr);
    EXPECT_EQ(Find(0, kPidLoop), nullptr);
    EXPECT_EQ(Find(0, kGroup), nullptr);
    EXPECT_EQ(Find(0, kEventReaction), nullptr);
    EXPECT_EQ(doc().GetDeletedItems().GetCount(), 5u) << "the caller empties the list";
}

TEST_F(PendingChangesTest, ReuseQuestionsAskOnlyForTheSameFamilyOrPlace) {
    EXPECT_EQ(doc().ConfirmReuseOfDeletedName("Count", kFloats), 0) << "empty list";
    EXPECT_EQ(doc().ConfirmReuseOfDeletedLocation(kDigitalIn, 12, 3), 0);
    EXPECT_EQ(app.Messages().Count(), 0u);

    // These two entries are what every case is matched against. Integer Count clashes with a float
    // COUNT, so case is ignored and both numeric kinds share one family, while a string of that
    // name is free. The point clashes only when unit 12 and channel 3 both match.
    Delete(Named<NxIntegerVariable>("Count", 1, kIntegers), false);
    auto point = Named<NxDigitalPoint>("Pump", 2, kDigitalIn);
    point.SetOwningUnitId(12);
    point.SetChannel(3);
    Delete(point, false);

    struct Case {
        const char* name;
        std::function<int()> check;
        int answer; // 0: no question expected
        const char* question;
        // 1 tells the caller to stop and 0 lets it go on.
        int result;
    };
    const Case cases[] = {
        {"float COUNT after integer Count, No",
         [&] { return doc().ConfirmReuseOfDeletedName("COUNT", kFloats); }, IDNO, kNameQuestion, 1},
        // The database of this application is not open: the save after Yes fails, and the
        // caller must not go on (the lifecycle tests have the save that succeeds).
        {"float COUNT, Yes but the save fails",
         [&] { return doc().ConfirmReuseOfDeletedName("COUNT", kFloats); }, IDYES, kNameQuestion, 1},
        {"string Count", [&] { return doc().ConfirmReuseOfDeletedName("Count", kStrings); }, 0, nullptr, 0},
        {"channel 3 of unit 12", [&] { return doc().ConfirmReuseOfDeletedLocation(kDigitalIn, 12, 3); }, IDNO,
         kPointQuestion, 1},
        {"channel 4 of unit 12", [&] { return doc().ConfirmReuseOfDeletedLocation(kDigitalIn, 12, 4); }, 0,
         nullptr, 0},
        {"channel 3 of unit 11", [&] { return doc().ConfirmReuseOfDeletedLocation(kDigitalIn, 11, 3); }, 0,
         nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case so that the first recorded message is the question this case
        // raised.
        app.Messages().Clear();
        if (c.answer)
            app.Messages().QueueAnswer(c.answer);
        EXPECT_EQ(c.check(), c.result);
        if (!c.question) {
            EXPECT_EQ(app.Messages().Count(), 0u);
            continue;
        }
        // More than one message is allowed, because a Yes leads on to a save that fails; only the
        // first has to be the question.
        ASSERT_GE(app.Messages().Count(), 1u);
        EXPECT_EQ(app.Messages().Messages().front().text, c.question);
        EXPECT_EQ(app.Messages().Messages().front().flags, MB_YESNO);
    }
    EXPECT_EQ(doc().GetDeletedItems().GetCount(), 2u) << "the items stay listed until a save commits them";
}

TEST_F(PendingChangesTest, DiscardingAChartRestoresWhatOnlyThatChartReferred) {
    // Chart 5 is the one discarded. Alone is referred to by 5 only and comes back; Shared is still
    // referred to by 6, Unused by nothing and Other by 6 only, so those three stay deleted and
    // listed.
    Delete(Named<NxIntegerVariable>("Alone", 1, kIntegers), false, {5});
    Delete(Named<NxIntegerVariable>("Shared", 2, kIntegers), false, {5, 6});
    Delete(Named<NxIntegerVariable>("Unused", 3, kIntegers), false);
    Delete(Named<NxIntegerVariable>("Other", 4, kIntegers), false, {6});

    doc().RestoreChartDeletedItems(5);

    EXPECT_NE(Find(1, kIntegers), nullptr);
    for (int id : {2, 3, 4})
        EXPECT_EQ(Find(id, kIntegers), nullptr) << id;
    const NxDeletedItemList& listed = doc().GetDeletedItems();
    ASSERT_EQ(listed.GetCount(), 3u);
    for (size_t i = 0; i < listed.GetCount(); ++i)
        EXPECT_NE(listed.GetAt(i)->GetName(), "Alone");
}

// The database of this application is not open, so every save of it fails.
TEST_F(PendingChangesTest, FailedSavesLoseNothing) {
    Delete(Named<NxIntegerVariable>("Alone", 1, kIntegers), false, {5});
    Delete(Named<NxIntegerVariable>("Kept", 2, kIntegers), false, {5, 6});
    NxIntegerVariable used = Named<NxIntegerVariable>("Used", 3, kIntegers);
    used.AddReference(5); // the chart's pending reference
    ASSERT_EQ(db().AddItem(used, nullptr, 0, NxScopeStrategy, -1, 0), 1);
    doc().AddChangedChart(5);
    // Read before the commit, which folds chart 5's pending reference into the count, saves, and
    // must undo the fold when the save fails.
    const int referencesBefore = Find(3, kIntegers)->GetReferenceCount();

    EXPECT_EQ(doc().CommitChartChanges(5, "stamp"), 0);
    EXPECT_EQ(Find(3, kIntegers)->GetReferenceCount(), referencesBefore) << "the fold is taken back";
    EXPECT_EQ(doc().IsChartChanged(5), 1);

    EXPECT_EQ(doc().SaveStrategy(), 0);
    EXPECT_EQ(doc().GetDeletedItems().GetCount(), 2u) << "nothing committed, nothing forgotten";
    EXPECT_NE(Find(2, kIntegers), nullptr) << "put back while another document refers to it";
    EXPECT_EQ(doc().SaveStrategy(), 0);
    // Used was in the database from the start, and Alone and Kept have been put back by now, which
    // makes 3. Putting both back again on the second save would give 5.
    int count = 0;
    db().CountItems(count, kIntegers, NxScopeStrategy, -1, 0, 1);
    EXPECT_EQ(count, 3) << "a second failed save puts nothing back twice";

    // Discarding still works after the failed saves: Alone, referred to by chart 5 only, leaves
    // the list and remains in the database, while Kept stays listed because document 6 refers to
    // it.
    doc().RestoreChartDeletedItems(5);
    EXPECT_EQ(doc().GetDeletedItems().GetCount(), 1u);
    EXPECT_NE(Find(1, kIntegers), nullptr);
}

} // namespace
