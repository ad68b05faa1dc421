// The strategy database at scale: a strategy scope of 100,000 items of mixed kinds. Measures
// the lookup by id (the debugger's and most callers' path), the lookups by name, the name
// test and full walks. Baseline in the same run: a linear scan of the largest list, which is
// what an id lookup would cost if the lists walked.

#include "core/NxLumenItem.h"
#include "database/NxDataDude.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

class BenchItem : public NxLumenItem {
public:
    BenchItem(std::string name, int id, NxTypeMask mask) {
        SetName(std::move(name));
        SetId(id);
        SetTypeMask(mask);
    }
    std::unique_ptr<NxLumenItem> Clone() const override { return std::make_unique<BenchItem>(*this); }
};

struct Kind {
    const char* prefix;
    NxTypeMask mask;
    int count;
};

// 100,000 items in 13 kinds; the numeric variables are the largest list.
const Kind kKinds[] = {
    {"Num", NxTypeMask(0, 0, 0, 0x8, 0), 15000},    {"Flt", NxTypeMask(0, 0, 0, 0x10, 0), 15000},
    {"Str", NxTypeMask(0, 0, 0, 0x40, 0), 10000},   {"Tbl", NxTypeMask(0, 0, 0, 0x100, 0), 10000},
    {"STb", NxTypeMask(0, 0, 0, 0x800, 0), 5000},   {"Ptr", NxTypeMask(0, 0, 0, 0x80000008, 0), 5000},
    {"Hdl", NxTypeMask(0, 0, 0, 0x40000, 0), 3000}, {"Dig", NxTypeMask(0x10000000, 0, 0, 0, 0), 15000},
    {"Ana", NxTypeMask(0, 0x1, 0, 0, 0), 10000},    {"Rck", NxTypeMask(0, 0, 0x2, 0, 0), 2000},
    {"Pid", NxTypeMask(0, 0x4, 0, 0, 0), 3000},     {"Evt", NxTypeMask(0, 0x8, 0, 0, 0), 6000},
    {"Grp", NxTypeMask(0, 0x80, 0, 0, 0), 1000},
};

const NxTypeMask kNumericVariables(0, 0, 0, 0x8, 0);

struct Strategy {
    NxDataDude db;
    std::vector<int> numericIds;           // ids in the numeric-variable list
    std::vector<std::string> numericNames; // names in that list
    std::vector<std::string> allNames;     // every name of the strategy
    int itemCount = 0;

    Strategy() {
        db.SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
        std::mt19937 random(12345);
        struct Pending {
            std::string name;
            NxTypeMask mask;
        };
        std::vector<Pending> pending;
        for (const Kind& kind : kKinds)
            for (int i = 0; i < kind.count; ++i)
                pending.push_back({std::string(kind.prefix) + "_" + std::to_string(random() % 1000000) + "_" +
                                       std::to_string(i),
                                   kind.mask});
        std::shuffle(pending.begin(), pending.end(), random);
        for (const Pending& p : pending) {
            int id = 0;
            db.AllocateItemId(id, p.mask, NxScopeStrategy, -1);
            BenchItem item(p.name, id, p.mask);
            db.AddItem(item, nullptr, 0, NxScopeStrategy, -1, 0);
            allNames.push_back(p.name);
            if (p.mask == NxTypeMask(0, 0, 0, 0x8, 0) || p.mask == NxTypeMask(0, 0, 0, 0x10, 0)) {
                numericIds.push_back(id);
                numericNames.push_back(p.name);
            }
        }
        itemCount = static_cast<int>(pending.size());
        std::shuffle(numericIds.begin(), numericIds.end(), random);
        std::shuffle(numericNames.begin(), numericNames.end(), random);
        std::shuffle(allNames.begin(), allNames.end(), random);
    }
};

Strategy& TheStrategy() {
    static Strategy strategy;
    return strategy;
}

void BM_BuildStrategyScope(benchmark::State& state) {
    for (auto _ : state) {
        Strategy strategy;
        benchmark::DoNotOptimize(strategy.itemCount);
    }
    state.counters["items"] = TheStrategy().itemCount;
}
BENCHMARK(BM_BuildStrategyScope)->Iterations(1)->Unit(benchmark::kMillisecond);

// Baseline: find an id by walking the 30,000 numeric variables.
void BM_Baseline_LinearScanOfTheLargestList(benchmark::State& state) {
    Strategy& s = TheStrategy();
    NxDataDude::ItemList* list =
        s.db.GetScopeItemLists(NxScopeStrategy, -1)->FindListForType(kNumericVariables);
    size_t next = 0;
    for (auto _ : state) {
        const int id = s.numericIds[next++ % s.numericIds.size()];
        const NxLumenItem* found = nullptr;
        for (size_t i = 0; i < list->GetCount() && !found; ++i)
            if (list->GetAt(i)->GetId() == id)
                found = list->GetAt(i);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_Baseline_LinearScanOfTheLargestList)->Unit(benchmark::kMicrosecond);

void BM_FindItemById(benchmark::State& state) {
    Strategy& s = TheStrategy();
    size_t next = 0;
    std::unique_ptr<NxLumenItem> item;
    for (auto _ : state) {
        s.db.FindItemById(item, s.numericIds[next++ % s.numericIds.size()], kNumericVariables,
                          NxScopeStrategy, -1);
        benchmark::DoNotOptimize(item.get());
    }
}
BENCHMARK(BM_FindItemById)->Unit(benchmark::kNanosecond);

void BM_FindItemByName(benchmark::State& state) {
    Strategy& s = TheStrategy();
    size_t next = 0;
    std::unique_ptr<NxLumenItem> item;
    for (auto _ : state) {
        s.db.FindItemByName(item, s.numericNames[next++ % s.numericNames.size()], kNumericVariables,
                            NxScopeStrategy, -1);
        benchmark::DoNotOptimize(item.get());
    }
}
BENCHMARK(BM_FindItemByName)->Unit(benchmark::kNanosecond);

// The name test of the item editors: every list of the scope, no copy.
void BM_FindNameInScope(benchmark::State& state) {
    Strategy& s = TheStrategy();
    size_t next = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            s.db.FindNameInScope(s.allNames[next++ % s.allNames.size()], NxScopeStrategy, -1));
}
BENCHMARK(BM_FindNameInScope)->Unit(benchmark::kNanosecond);

void BM_IsNameUsedInKind_Missing(benchmark::State& state) {
    Strategy& s = TheStrategy();
    int n = 0;
    for (auto _ : state) {
        const std::string name = "Absent_" + std::to_string(n++ % 1000);
        benchmark::DoNotOptimize(s.db.IsNameUsedInKind(name, kNumericVariables, NxScopeStrategy, -1, 1));
    }
}
BENCHMARK(BM_IsNameUsedInKind_Missing)->Unit(benchmark::kNanosecond);

// The rename walk over all 100,000 items, one copy each.
void BM_FullNamedWalk(benchmark::State& state) {
    Strategy& s = TheStrategy();
    for (auto _ : state) {
        int count = 0;
        std::unique_ptr<NxLumenItem> item;
        for (s.db.GetFirstNamedItem(item); item; s.db.GetNextNamedItem(item))
            ++count;
        if (count != s.itemCount)
            state.SkipWithError("the walk missed items");
    }
    state.counters["items"] = s.itemCount;
}
BENCHMARK(BM_FullNamedWalk)->Unit(benchmark::kMillisecond);

// A walk that survives edits: GetItemAfter by id over the largest list.
void BM_WalkByIdOverTheLargestList(benchmark::State& state) {
    Strategy& s = TheStrategy();
    for (auto _ : state) {
        int count = 0;
        std::unique_ptr<NxLumenItem> item;
        s.db.GetFirstItem(item, kNumericVariables, NxScopeStrategy, -1, 0);
        while (item) {
            ++count;
            const int id = item->GetId();
            s.db.GetItemAfter(item, id, kNumericVariables, NxScopeStrategy, -1, 0);
        }
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_WalkByIdOverTheLargestList)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace
