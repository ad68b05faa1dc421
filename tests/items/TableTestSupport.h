#pragma once
// Shared pieces of the table and pointer tests: items named for a test, and the float
// variable "F" of the strategy that the pointers point to.

#include "ItemsTestSupport.h"

#include "database/NxDataDude.h"
#include "items/NxFloatVariable.h"
#include "items/NxLumenTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace items_test {

// The id of the pointers' target "F".
constexpr int kFloatVariableId = 7;

// The item named, of id 1; a table also gets its number of elements.
template <class T> std::unique_ptr<T> Named(std::unique_ptr<T> item, const char* name, uint32_t count = 0) {
    item->SetName(name);
    item->SetId(1);
    if constexpr (std::is_base_of_v<NxLumenTable, T>)
        item->SetNumberOfElements(count);
    return item;
}

// Gives the application's database a strategy scope holding the float variable "F".
inline void AddPointerTarget(TestApp& app) {
    NxDataDude& database = app.GetDataDude();
    database.SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
    NxFloatVariable target;
    target.SetName("F");
    target.SetId(kFloatVariableId);
    ASSERT_EQ(database.AddItem(target, nullptr, 0, NxScopeStrategy, -1, 0), 1);
}

} // namespace items_test
