// The owning lists at the scale of a large strategy: 100,000 items written to and read from
// an archive, a name-sorted list built by sorted insertion, and 100,000 lookups by name and by
// id. Baselines in the same run: the lookups the plain way, a hash map from the lower-case name
// (the query folded) or from the id to the item, and the id of the item found read (the list
// reads it to check the candidate). Goals (exit code 1 when one is missed), per
// lookup in processor time: by name, the name test and by id (no position) each at most 1.5x
// its hash map. The archive and the sorted insertion have no baseline and only print their times.

#include "core/NxLumenItem.h"
#include "core/NxLumenItemList.h"
#include "platform/text/NxNoCase.h"

#include "BenchGoals.h"
#include "PlainFoldCase.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kItemCount = 100000;
using ItemList = NxLumenItemList<NxLumenItem>;

std::string ItemName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "Tank_Level_%06d", i);
    return name;
}

std::unique_ptr<NxLumenItem> MakeItem(int i) {
    auto item = std::make_unique<NxLumenItem>(1);
    item->SetName(ItemName(i));
    item->SetId(i);
    item->SetTypeMask(NxTypeMask(0, 0, 0, 0x8, 0));
    item->SetDescription("level of a tank");
    return item;
}

// The ids 0 .. count-1 in a fixed random order.
std::vector<int> ShuffledIds(int count, unsigned seed) {
    std::vector<int> ids(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        ids[static_cast<size_t>(i)] = i;
    std::shuffle(ids.begin(), ids.end(), std::mt19937(seed));
    return ids;
}

// A name-sorted list of every item, built once.
ItemList& SortedList() {
    static std::unique_ptr<ItemList> list = [] {
        auto l = std::make_unique<ItemList>(NxTypeMask(0, 0, 0, 0x6038, 0), ItemList::sortedByName);
        for (int id : ShuffledIds(kItemCount, 1))
            l->Add(MakeItem(id));
        return l;
    }();
    return *list;
}

const std::vector<uint8_t>& StoredList() {
    static const std::vector<uint8_t> bytes = [] {
        NxArchive ar;
        SortedList().Serialize(ar);
        return ar.TakeBuffer();
    }();
    return bytes;
}

// The names to look up, spelled in another case, in random order.
const std::vector<std::string>& LookupNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (int id : ShuffledIds(kItemCount, 2))
            v.push_back(NxToUpperAscii(ItemName(id)));
        return v;
    }();
    return names;
}

void BM_AddSorted(benchmark::State& state) {
    const std::vector<int> ids = ShuffledIds(kItemCount, 3);
    for (auto _ : state) {
        ItemList list(NxTypeMask(0, 0, 0, 0x6038, 0), ItemList::sortedByName);
        for (int id : ids)
            list.Add(MakeItem(id));
        benchmark::DoNotOptimize(list.GetHead());
    }
    state.SetItemsProcessed(state.iterations() * kItemCount);
}
BENCHMARK(BM_AddSorted)->Unit(benchmark::kMillisecond);

// The usual case: items arrive in name order (a list read back, a clone), so each one appends.
void BM_AddSortedInOrder(benchmark::State& state) {
    for (auto _ : state) {
        ItemList list(NxTypeMask(0, 0, 0, 0x6038, 0), ItemList::sortedByName);
        for (int id = 0; id < kItemCount; ++id)
            list.Add(MakeItem(id));
        benchmark::DoNotOptimize(list.GetHead());
    }
    state.SetItemsProcessed(state.iterations() * kItemCount);
}
BENCHMARK(BM_AddSortedInOrder)->Unit(benchmark::kMillisecond);

void BM_WriteArchive(benchmark::State& state) {
    ItemList& list = SortedList();
    size_t bytes = 0;
    for (auto _ : state) {
        NxArchive ar;
        list.Serialize(ar);
        bytes = ar.GetBuffer().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kItemCount);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_WriteArchive)->Unit(benchmark::kMillisecond);

void BM_ReadArchive(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = StoredList();
    for (auto _ : state) {
        ItemList list(NxTypeMask(), ItemList::unsorted);
        NxArchive ar(bytes);
        list.Serialize(ar);
        if (list.GetCount() != static_cast<size_t>(kItemCount))
            state.SkipWithError("the archive did not load every item");
    }
    state.SetItemsProcessed(state.iterations() * kItemCount);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadArchive)->Unit(benchmark::kMillisecond);

void BM_FindByName(benchmark::State& state) {
    ItemList& list = SortedList();
    const std::vector<std::string>& names = LookupNames();
    for (auto _ : state) {
        for (const std::string& name : names) {
            if (!list.FindByName(name))
                state.SkipWithError("a name was not found");
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
}
BENCHMARK(BM_FindByName)->Unit(benchmark::kMillisecond);

void BM_FindById(benchmark::State& state) {
    ItemList& list = SortedList();
    const std::vector<int> ids = ShuffledIds(kItemCount, 4);
    for (auto _ : state) {
        for (int id : ids) {
            int pos = 0;
            if (!list.FindById(id, &pos))
                state.SkipWithError("an id was not found");
            benchmark::DoNotOptimize(pos);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ids.size()));
}
BENCHMARK(BM_FindById)->Unit(benchmark::kMillisecond);

// What the strategy database asks most: the item with an id, no position wanted.
void BM_FindByIdNoPosition(benchmark::State& state) {
    ItemList& list = SortedList();
    const std::vector<int> ids = ShuffledIds(kItemCount, 4);
    for (auto _ : state) {
        for (int id : ids) {
            if (!list.FindById(id))
                state.SkipWithError("an id was not found");
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ids.size()));
}
BENCHMARK(BM_FindByIdNoPosition)->Unit(benchmark::kMillisecond);

void BM_ContainsName(benchmark::State& state) {
    ItemList& list = SortedList();
    const std::vector<std::string>& names = LookupNames();
    for (auto _ : state) {
        for (const std::string& name : names)
            benchmark::DoNotOptimize(list.ContainsName(name, 1));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
}
BENCHMARK(BM_ContainsName)->Unit(benchmark::kMillisecond);

// Baselines: the same lookups the plain way, a hash map from the lower-case name (the query
// folded) or from the id to the item, the item found read as the list reads it.
const std::unordered_map<std::string, const NxLumenItem*>& PlainByName() {
    static const std::unordered_map<std::string, const NxLumenItem*> map = [] {
        std::unordered_map<std::string, const NxLumenItem*> m;
        ItemList& list = SortedList();
        for (size_t i = 0; i < list.GetCount(); ++i)
            m.emplace(FoldCase(list.GetAt(i)->GetName()), list.GetAt(i));
        return m;
    }();
    return map;
}

void BM_Baseline_FindByName(benchmark::State& state) {
    const auto& map = PlainByName();
    const std::vector<std::string>& names = LookupNames();
    std::string folded;
    for (auto _ : state) {
        for (const std::string& name : names) {
            auto it = map.find(FoldCaseInto(folded, name));
            if (it == map.end())
                state.SkipWithError("a name was not found");
            benchmark::DoNotOptimize(it);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
}
BENCHMARK(BM_Baseline_FindByName)->Unit(benchmark::kMillisecond);

const std::unordered_map<int, const NxLumenItem*>& PlainById() {
    static const std::unordered_map<int, const NxLumenItem*> map = [] {
        std::unordered_map<int, const NxLumenItem*> m;
        ItemList& list = SortedList();
        for (size_t i = 0; i < list.GetCount(); ++i)
            m.emplace(list.GetAt(i)->GetId(), list.GetAt(i));
        return m;
    }();
    return map;
}

void BM_Baseline_FindById(benchmark::State& state) {
    const auto& map = PlainById();
    const std::vector<int> ids = ShuffledIds(kItemCount, 4);
    for (auto _ : state) {
        for (int id : ids) {
            auto it = map.find(id);
            if (it == map.end())
                state.SkipWithError("an id was not found");
            // What FindById hands back is an item whose id it has read: the list checks each
            // candidate's id, as a walk would, so an id changed in place never answers.
            benchmark::DoNotOptimize(it->second->GetId());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ids.size()));
}
BENCHMARK(BM_Baseline_FindById)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The list, its archive, the names and the baselines' maps are made before the first
    // benchmark, in one order, so that they lie in memory alike in every run whichever
    // benchmarks run before a lookup (made on first use, they took places other benchmarks had
    // just freed, and a lookup's time swung with them).
    SortedList();
    StoredList();
    LookupNames();
    PlainByName();
    PlainById();
    return RunBenchmarksWithGoals(
        argc, argv,
        {{"BM_FindByName", "BM_Baseline_FindByName", "a hash map of the lower-case names", 1.5},
         {"BM_ContainsName", "BM_Baseline_FindByName", "a hash map of the lower-case names", 1.5},
         {"BM_FindByIdNoPosition", "BM_Baseline_FindById", "a hash map of the ids", 1.5}});
}
