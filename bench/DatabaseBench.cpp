// The strategy database's lookups as the strategy grows: strategy scopes of 25,000, 100,000 and
// 400,000 items in 13 kinds (numeric variables the largest list). Measures the lookup by id (the
// debugger's and most callers' path), the lookups by name, the name test and full walks.
// Baselines in the same run, the same lookups the plain way: for the lookups that copy the item,
// a hash map from the lower-case name (or from the id) to the item, the query folded (into a
// buffer kept across lookups), and the same copy of what was found; for the read-only lookup
// by name (ViewItemByName, the lookup itself), a bare std::unordered_map<std::string, int> from
// the lower-case names to the ids, the query folded alike.
//
// Prints Google Benchmark's table (5 rounds of every benchmark, processor time of the thread),
// then for each lookup the median time at each size and the median of the rounds' ratios
// against its baseline. Goal (exit code 1
// when one is missed): each lookup at most 1.5x its baseline at every size from 25,000 to
// 400,000 items; a lookup whose run fails misses its goal. The goals are ratios because the times
// themselves grow with the size for the plain hash map too (memory, not the algorithm). The runs
// and their medians are BenchGoals.h's; the table by size is this program's own.
//
//   DatabaseBench [Google Benchmark options]

#include "core/NxLumenItem.h"
#include "database/NxDataDude.h"

#include "BenchGoals.h"
#include "PlainFoldCase.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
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
    int count; // per 100,000 items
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
const int64_t kSizes[] = {25000, 100000, 400000};
constexpr double kRatioGoal = 1.5;

struct Strategy {
    NxDataDude db;
    std::vector<int> numericIds;           // ids in the numeric-variable list
    std::vector<std::string> numericNames; // names in that list
    std::vector<std::string> allNames;     // every name of the strategy
    int itemCount = 0;
    // The baselines' indexes of the numeric variables (lists hold their items in no other place).
    std::unordered_map<std::string, const NxLumenItem*> plainByName;
    std::unordered_map<int, const NxLumenItem*> plainById;
    std::unordered_map<std::string, int> bareIdByName;

    explicit Strategy(int64_t size) {
        db.SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
        std::mt19937 random(12345);
        struct Pending {
            std::string name;
            NxTypeMask mask;
        };
        std::vector<Pending> pending;
        for (const Kind& kind : kKinds)
            for (int64_t i = 0; i < kind.count * size / 100000; ++i)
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
            if (p.mask == kNumericVariables) {
                numericIds.push_back(id);
                numericNames.push_back(p.name);
            }
        }
        itemCount = static_cast<int>(pending.size());
        NxDataDude::ItemList* list =
            db.GetScopeItemLists(NxScopeStrategy, -1)->FindListForType(kNumericVariables);
        for (size_t i = 0; i < list->GetCount(); ++i) {
            plainByName.emplace(FoldCase(list->GetAt(i)->GetName()), list->GetAt(i));
            bareIdByName.emplace(FoldCase(list->GetAt(i)->GetName()), list->GetAt(i)->GetId());
            plainById.emplace(list->GetAt(i)->GetId(), list->GetAt(i));
        }
        std::shuffle(numericIds.begin(), numericIds.end(), random);
        std::shuffle(numericNames.begin(), numericNames.end(), random);
        std::shuffle(allNames.begin(), allNames.end(), random);
    }
};

// One strategy per size, made once (main makes them all first) and kept.
Strategy& TheStrategy(int64_t size) {
    static std::map<int64_t, std::unique_ptr<Strategy>> strategies;
    std::unique_ptr<Strategy>& strategy = strategies[size];
    if (!strategy)
        strategy = std::make_unique<Strategy>(size);
    return *strategy;
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
    for (int64_t size : kSizes)
        benchmark->Arg(size);
}

void BM_BuildStrategyScope(benchmark::State& state) {
    for (auto _ : state) {
        Strategy strategy(state.range(0));
        benchmark::DoNotOptimize(strategy.itemCount);
    }
}
BENCHMARK(BM_BuildStrategyScope)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FindItemById(benchmark::State& state) {
    Strategy& s = TheStrategy(state.range(0));
    size_t next = 0;
    std::unique_ptr<NxLumenItem> item;
    for (auto _ : state) {
        s.db.FindItemById(item, s.numericIds[next++ % s.numericIds.size()], kNumericVariables,
                          NxScopeStrategy, -1);
        benchmark::DoNotOptimize(item.get());
    }
}
BENCHMARK(BM_FindItemById)->Apply(Sizes)->Unit(benchmark::kNanosecond);

// Baseline: the id in a hash map, and the copy.
void BM_Baseline_FindItemById(benchmark::State& state) {
    Strategy& s = TheStrategy(state.range(0));
    size_t next = 0;
    std::unique_ptr<NxLumenItem> item;
    for (auto _ : state) {
        auto it = s.plainById.find(s.numericIds[next++ % s.numericIds.size()]);
        item = it == s.plainById.end() ? nullptr : it->second->Clone();
        benchmark::DoNotOptimize(item.get());
    }
}
BENCHMARK(BM_Baseline_FindItemById)->Apply(Sizes)->Unit(benchmark::kNanosecond);

void BM_FindItemByName(benchmark::State& state) {
    Strategy& s = TheStrategy(state.range(0));
    size_t next = 0;
    std::unique_ptr<NxLumenItem> item;
    for (auto _ : state) {
        s.db.FindItemByName(item, s.numericNames[next++ % s.numericNames.size()], kNumericVariables,
                            NxScopeStrategy, -1);
        benchmark::DoNotOptimize(item.get());
    }
}
BENCHMARK(BM_FindItemByName)->Apply(Sizes)->Unit(benchmark::kNanosecond);

// Baseline: the folded name in a hash map, and the copy.
void BM_Baseline_FindItemByName(benchmark::State& state) {
    Strategy& s = TheStrategy(state.range(0));
    size_t next = 0;
    std::unique_ptr<NxLumenItem> item;
    std::string folded;
    for (auto _ : state) {
        auto it = s.plainByName.find(FoldCaseInto(folded, s.numericNames[next++ % s.numericNames.size()]));
        item = it == s.plainByName.end() ? nullptr : it->second->Clone();
        benchmark::DoNotOptimize(item.get());
    }
}
BENCHMARK(BM_Baseline_FindItemByName)->Apply(Sizes)->Unit(benchmark::kNanosecond);

// The read-only lookup by name: the stored item shown under the lock, no copy.
void BM_ViewItemByName(benchmark::State& state) {
    Strategy& s = TheStrategy(state.range(0));
    size_t next = 0;
    for (auto _ : state) {
        const NxDataDude::ItemView view = s.db.ViewItemByName(s.numericNames[next++ % s.numericNames.size()],
                                                              kNumericVariables, NxScopeStrategy, -1);
        benchmark::DoNotOptimize(view->GetId());
    }
}
BENCHMARK(BM_ViewItemByName)->Apply(Sizes)->Unit(benchmark::kNanosecond);

// Baseline: the folded name in a bare hash map of the names to the ids.
void BM_Baseline_ViewItemByName(benchmark::State& state) {
    Strategy& s = TheStrategy(state.range(0));
    size_t next = 0;
    std::string folded;
    for (auto _ : state) {
        auto it = s.bareIdByName.find(FoldCaseInto(folded, s.numericNames[next++ % s.numericNames.size()]));
        benchmark::DoNotOptimize(it == s.bareIdByName.end() ? -1 : it->second);
    }
}
BENCHMARK(BM_Baseline_ViewItemByName)->Apply(Sizes)->Unit(benchmark::kNanosecond);

// The name test of the item editors: every list of the scope, no copy.
void BM_FindNameInScope(benchmark::State& state) {
    Strategy& s = TheStrategy(state.range(0));
    size_t next = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            s.db.FindNameInScope(s.allNames[next++ % s.allNames.size()], NxScopeStrategy, -1));
}
BENCHMARK(BM_FindNameInScope)->Apply(Sizes)->Unit(benchmark::kNanosecond);

void BM_IsNameUsedInKind_Missing(benchmark::State& state) {
    Strategy& s = TheStrategy(state.range(0));
    int n = 0;
    for (auto _ : state) {
        const std::string name = "Absent_" + std::to_string(n++ % 1000);
        benchmark::DoNotOptimize(s.db.IsNameUsedInKind(name, kNumericVariables, NxScopeStrategy, -1, 1));
    }
}
BENCHMARK(BM_IsNameUsedInKind_Missing)->Apply(Sizes)->Unit(benchmark::kNanosecond);

// The rename walk over every item, one copy each.
void BM_FullNamedWalk(benchmark::State& state) {
    Strategy& s = TheStrategy(state.range(0));
    for (auto _ : state) {
        int count = 0;
        std::unique_ptr<NxLumenItem> item;
        for (s.db.GetFirstNamedItem(item); item; s.db.GetNextNamedItem(item))
            ++count;
        if (count != s.itemCount)
            state.SkipWithError("the walk missed items");
    }
}
BENCHMARK(BM_FullNamedWalk)->Arg(100000)->Unit(benchmark::kMillisecond);

// A walk that survives edits: GetItemAfter by id over the largest list.
void BM_WalkByIdOverTheLargestList(benchmark::State& state) {
    Strategy& s = TheStrategy(state.range(0));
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
BENCHMARK(BM_WalkByIdOverTheLargestList)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Every strategy is made before the first benchmark, in one order, so that its items lie in
    // memory alike whichever benchmarks a run selects: made later, a strategy took the place a
    // benchmark before it had freed, and the same lookup timed up to twice as slow in a whole run
    // as alone.
    for (int64_t size : kSizes)
        TheStrategy(size);
    BenchMedianReporter reporter;
    if (!RunBenchmarksForMedians(argc, argv, reporter))
        return 1;

    bool met = true;
    bool measured = false;
    const struct {
        const char* lookup;
        const char* baseline;
    } lookups[] = {
        {"FindItemByName", "a hash map of the lower-case names to the items, and the copy"},
        {"FindItemById", "a hash map of the ids to the items, and the copy"},
        {"ViewItemByName", "a bare std::unordered_map<std::string, int> of the lower-case names"},
    };
    std::printf("\n%-18s %10s %10s %10s %8s\n", "lookup", "items", "ours ns", "plain ns", "ratio");
    for (const auto& [lookup, baseline] : lookups) {
        const std::string ours = "BM_" + std::string(lookup) + "/";
        const std::string plain = "BM_Baseline_" + std::string(lookup) + "/";
        bool failed = false;
        bool complete = true;
        for (int64_t size : kSizes) {
            const std::string arg = std::to_string(size);
            failed = failed || reporter.failed.count(ours + arg) || reporter.failed.count(plain + arg);
            complete = complete && reporter.medians.count(ours + arg) && reporter.medians.count(plain + arg);
        }
        if (failed) {
            std::printf("%-18s failed (see the table)  GOAL MISSED\n", lookup);
            measured = true;
            met = false;
            continue;
        }
        if (!complete)
            continue; // filtered out
        measured = true;
        double worst = 0;
        for (int64_t size : kSizes) {
            const std::string arg = std::to_string(size);
            const double oursTime = reporter.medians.at(ours + arg).cpuTime;
            const double plainTime = reporter.medians.at(plain + arg).cpuTime;
            const double ratio = reporter.PairedRatio(ours + arg, plain + arg);
            worst = std::max(worst, ratio);
            std::printf("%-18s %10lld %10.0f %10.0f %8.2f\n", lookup, static_cast<long long>(size), oursTime,
                        plainTime, ratio);
        }
        std::printf("%-18s against %s: at most %.2fx over the sizes, processor time (goal at most %.1fx at "
                    "every size)%s\n",
                    lookup, baseline, worst, kRatioGoal, worst <= kRatioGoal ? "" : "  GOAL MISSED");
        met = met && worst <= kRatioGoal;
    }
    if (!measured)
        return 0; // a filter left the goals out
    std::printf("%s\n", met ? "goals met" : "GOAL MISSED");
    return met ? 0 : 1;
}
