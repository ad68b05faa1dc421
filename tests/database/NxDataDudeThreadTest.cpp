// The debugger thread looks items up by id, copied or read in place, while the user-interface
// thread edits the same lists: every item it sees must be whole. A torn copy shows only by chance; the
// ThreadSanitizer build (ctest -L threads) reports any access the database lock does not
// order, whether or not it tore a copy.

#include "DatabaseTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

const NxTypeMask kIntVar = W3(0x8);
const NxTypeMask kChart = W1(0x100);

// Every item's name tells its value, and its value its id: a torn copy breaks the rule.
std::string NameFor(int value) {
    return "N" + std::to_string(value);
}

TEST(NxDataDudeThreads, FindItemByIdOnAnotherThreadWhileItemsAreEdited) {
    DatabaseEnv env;
    env.db.SetScriptBlockReferences(nullptr);
    constexpr int kItems = 200;
    for (int id = 0; id < kItems; ++id) {
        env.Add(NameFor(id * 1000), kIntVar, id, NxScopeStrategy, -1, id * 1000);
        env.Add(NameFor(id * 1000), kChart, id, NxScopeStrategy, -1, id * 1000);
    }

    // The editor starts once the reader has made its first lookup, and the reader goes on
    // until the editor is done, so the two overlap however the threads are scheduled.
    std::atomic<bool> stop{false};
    std::atomic<int> lookups{0}, found{0}, torn{0};
    std::thread debugger([&] {
        std::unique_ptr<NxLumenItem> item;
        for (int round = 0; round == 0 || !stop.load(); ++round) {
            const int id = round % (kItems + 20); // some ids come and go, some never exist
            const NxTypeMask mask = round % 3 ? kIntVar : kChart;
            const auto whole = [id](const NxLumenItem& seen) {
                const auto* read = dynamic_cast<const DbTestItem*>(&seen);
                return read && read->GetId() == id && read->m_nValue / 1000 == id &&
                       read->GetName() == NameFor(read->m_nValue);
            };
            if (round % 2) {
                ++lookups;
                const NxDataDude::ItemView view = env.db.ViewItemById(id, mask, NxScopeStrategy, -1);
                if (!view)
                    continue;
                ++found;
                torn += whole(*view) ? 0 : 1;
                continue;
            }
            env.db.FindItemById(item, id, mask, NxScopeStrategy, -1);
            ++lookups;
            if (!item)
                continue;
            ++found;
            torn += whole(*item) ? 0 : 1;
        }
    });

    // Ends the reader also when an assertion below leaves the test early.
    struct StopAndJoin {
        std::atomic<bool>& stop;
        std::thread& thread;
        ~StopAndJoin() {
            stop = true;
            if (thread.joinable())
                thread.join();
        }
    } stopAndJoin{stop, debugger};
    while (lookups.load() == 0)
        std::this_thread::yield();
    NxDataDude& db = env.db;
    for (int round = 1; round <= 1500; ++round) {
        const int id = round % kItems;
        // A rename copied in place (moved in its list) and one re-inserted.
        for (int treeFlag : {0, 1}) {
            std::unique_ptr<NxLumenItem> item;
            db.FindItemById(item, id, kIntVar, NxScopeStrategy, -1);
            ASSERT_TRUE(item);
            auto& edited = static_cast<DbTestItem&>(*item);
            edited.m_nValue = id * 1000 + (round * 2 + treeFlag) % 1000;
            edited.SetName(NameFor(edited.m_nValue));
            ASSERT_EQ(db.UpdateItem(edited, nullptr, treeFlag, NxScopeStrategy, -1, 0, 0), 1);
        }
        // Items that come and go.
        const int transient = kItems + round % 20;
        DbTestItem added(NameFor(transient * 1000), transient, kIntVar, transient * 1000);
        db.AddItem(added, nullptr, /*treeFlag=*/0, NxScopeStrategy, -1, /*scriptFlag=*/0);
        std::unique_ptr<NxLumenItem> removed;
        db.RemoveItem(removed, kItems + (round + 7) % 20, kIntVar, nullptr, /*treeFlag=*/0, NxScopeStrategy,
                      -1);
        // A walk on the same list moves its cursor under the reader.
        std::unique_ptr<NxLumenItem> walked;
        db.GetItemAfter(walked, id, kIntVar, NxScopeStrategy, -1, /*typeTest=*/0);
    }
    stop = true;
    debugger.join();
    EXPECT_GT(found.load(), 0);
    EXPECT_EQ(torn.load(), 0);
}

} // namespace
