// A copied script block brings the items its text names into the copy package.

#include "ScriptTestSupport.h"

#include "charts/NxScriptBlock.h"
#include "core/NxItemListsManager.h"

#include <gtest/gtest.h>

namespace script_test {
namespace {

// Every collected item's name, list by list (each list sorted by name).
std::vector<std::string> CollectedNames(const NxItemListsManager& lists) {
    // Goes through the lists by index and through each list in its stored order, so an expected
    // result depends on which list holds an item as well as on its name.
    std::vector<std::string> names;
    for (int k = 0; k < lists.GetCount(); ++k)
        for (size_t i = 0; i < lists.GetAt(k)->GetCount(); ++i)
            names.push_back(lists.GetAt(k)->GetAt(i)->GetName());
    return names;
}

TEST(ScriptBlockCopy, TheNamedItemsAreCollectedOnceInTheBlocksScope) {
    ScriptEnv env;
    struct Case {
        const char* name;
        int ownerKind;
        std::string code;
        std::vector<std::string> collected;
    };
    // In the second case "pi" follows "y" because it lies in a later list, and "x" appears once
    // although the script names it twice.
    const Case cases[] = {
        {"names of no item", NxScriptBlock::ownerChart, "// x\r\nnothing = 1;\r\nBeep", {}},
        {"every named item once", NxScriptBlock::ownerChart, "x = y + x;\r\nf = *pi;", {"f", "x", "y", "pi"}},
        {"a subroutine's own scope",
         NxScriptBlock::ownerSubroutine,
         "nLocal = nLevel;",
         {"nLevel", "nLocal"}},
    };
    for (const Case& c : cases) {
        NxScriptBlock block;
        block.SetOwnerKind(c.ownerKind);
        // The id must match the owner kind, as the two together say in which scope the names are
        // looked up.
        block.SetOwnerId(c.ownerKind == NxScriptBlock::ownerChart ? kChartId : kSubroutineId);
        block.SetCode(c.code);
        // Made anew for each case, so no item is carried over from the one before.
        NxItemListsManager lists(2);
        block.CollectReferencedItems(lists);
        EXPECT_EQ(CollectedNames(lists), c.collected) << c.name;
    }
}

} // namespace
} // namespace script_test
