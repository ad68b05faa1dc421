// The names a chart export collects from a script: the items it names, and the communication
// handle that the literal argument of SetCommunicationHandleValue names.

#include "ScriptTestSupport.h"

#include "charts/NxScriptBlock.h"
#include "compiler/script/NxScriptBlockScanner.h"

#include <gtest/gtest.h>

namespace script_test {
namespace {

TEST(ScriptExportNames, HandleNamedBySetCommunicationHandleValueIsListed) {
    ScriptEnv env;
    env.AddItem("Handle5", W3(0x40000));
    env.AddItem("Handle6", W3(0x40000));
    // The second parameter takes the type bit 0x40000 that both handles carry, so they are
    // accepted as its argument.
    env.AddCommand(
        TestCommand("SetCommunicationHandleValue", 40, "COM.HANDLE!", 2, {{W3(0x44), 0}, {W3(0x40000), 0}}));
    struct Case {
        const char* name;
        std::string code;
        std::vector<std::string> names;
    } cases[] = {
        {"a literal naming a handle",
         "SetCommunicationHandleValue(\"@Handle5:tcp:10.0.0.5:22001\", Handle6);",
         {"Handle5", "Handle6"}},
        {"a literal without the at sign",
         "SetCommunicationHandleValue(\"tcp:10.0.0.5:22001\", Handle6);",
         {"Handle6"}},
        {"a variable as the value", "SetCommunicationHandleValue(s, Handle6);", {"s", "Handle6"}},
        {"names elsewhere",
         "x = y;\r\nSetCommunicationHandleValue(\"@Handle6:ftp:x\", Handle5);",
         {"x", "y", "Handle6", "Handle5"}},
    };
    NxScriptBlockScanner scanner;
    for (const Case& c : cases) {
        NxScriptBlock block;
        block.SetOwnerKind(NxScriptBlock::ownerChart);
        block.SetOwnerId(kChartId);
        std::vector<NxLumenString> names;
        // The scanner is shared by the cases, while the block and the name list are new each time.
        // The block carries just its owner, and the code is passed separately.
        scanner.ListExportNames(block, c.code, names);
        // The order counts: in the last case Handle6, named inside the literal, comes before the
        // argument Handle5 that follows it.
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()), c.names) << c.name;
    }
}

} // namespace
} // namespace script_test
