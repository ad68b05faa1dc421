// Renaming an item in a script block changes exactly the names the compiler reads: the
// scanner's own rules tell names from comments, strings, character literals and inline code.

#include "ScriptTestSupport.h"

#include "charts/NxScriptBlock.h"

#include <gtest/gtest.h>

namespace script_test {
namespace {

// A name is matched whole and without regard to case, and the new name goes in exactly as given,
// so "TANK" becomes "Vessel". A leading underscore is not part of a name, so "_Tank" becomes
// "_Vessel", while "x_Tank" is one longer name and stays. An unclosed string ends with its line,
// so the name on the next line is replaced.
TEST(ScriptBlockRename, OnlyTheNamesTheCompilerReadsAreReplaced) {
    ScriptEnv env;
    struct Case {
        const char* name;
        const char* code;
        const char* renamed;
    } cases[] = {
        {"names in any case, not longer names, comments or strings",
         "tank = Tank2 + TANK; // Tank\r\ns = \"Tank\"; /* Tank */ x = a / b * Tank",
         "Vessel = Tank2 + Vessel; // Tank\r\ns = \"Tank\"; /* Tank */ x = a / b * Vessel"},
        {"a name at the very end", "x=Tank", "x=Vessel"},
        {"an underscore starts no name", "_Tank = 1", "_Vessel = 1"},
        {"a name holding the old one", "x_Tank = 1; Tank2 = TankTank", "x_Tank = 1; Tank2 = TankTank"},
        {"a block comment running to the end", "/* Tank", "/* Tank"},
        {"a character literal of a double quote", "c = '\"'; Tank = 1; s = \"x\"; Tank = Tank + 1;",
         "c = '\"'; Vessel = 1; s = \"x\"; Vessel = Vessel + 1;"},
        {"a character literal of an apostrophe", "c = '''; Tank = 1;", "c = '''; Vessel = 1;"},
        {"a string holding an apostrophe and the name", "s = \"it's Tank\"; Tank = 1;",
         "s = \"it's Tank\"; Vessel = 1;"},
        {"a string that ends at its line", "s = \"Tank\r\nTank = 1;", "s = \"Tank\r\nVessel = 1;"},
        {"a dereferenced pointer", "x = *Tank;", "x = *Vessel;"},
        {"inline controller code", "__velkforth__\r\nTank @@\r\n__endvelkforth__\r\nTank = 1;",
         "__velkforth__\r\nTank @@\r\n__endvelkforth__\r\nVessel = 1;"},
        {"line ends kept as they are", "Tank = 1;\r\n\r\nx = Tank;\r\n",
         "Vessel = 1;\r\n\r\nx = Vessel;\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NxScriptBlock block;
        // No owner is set, since the replacement works on the text alone.
        block.SetCode(c.code);
        EXPECT_EQ(block.ReplaceItemName("Tank", "Vessel"), 1);
        EXPECT_EQ(block.GetCode(), c.renamed);
    }
}

} // namespace
} // namespace script_test
